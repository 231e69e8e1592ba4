/*
 * Paints one result row or cell at a time from the stored records, and turns JUCE's mouse,
 * selection and sort callbacks into reports on the owning list box. No click or sort state is kept
 * here: the owner holds the change code, the row and the sort order.
 */
#include "ui/exchange/table/BrekChangeTableListBoxModel.h"

#include "ui/exchange/table/BrekChangeTableListBox.h"

BrekChangeTableListBoxModel::BrekChangeTableListBoxModel (BrekChangeTableListBox& o) : owner (o) {}

void BrekChangeTableListBoxModel::setTableColors (juce::uint32 even, juce::uint32 odd, juce::uint32 selected)
{
    colours.rowColorEven = even;
    colours.rowColorOdd = odd;
    colours.rowColorSelected = selected;
}

void BrekChangeTableListBoxModel::setFont (const juce::Font* f)
{
    if (f != nullptr)
        font = *f;
}

void BrekChangeTableListBoxModel::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    g.fillAll (juce::Colour (BrekChangeTableData::GetRowColour (colours, row, selected)));
}

void BrekChangeTableListBoxModel::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    juce::String text;
    // Column ids start at 1 but identifiers are indexed from 0, so id 3 reads index 2. A failed
    // read leaves the cell with the row background only.
    if (! data.readSearchData (row, columnId - 1, text))
        return;

    g.setColour (fontColour);
    g.setFont (font);
    g.drawText (text, 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void BrekChangeTableListBoxModel::cellClicked (int row, int, const juce::MouseEvent&)
{
    // A disabled table swallows clicks and selection changes; sort requests further down are
    // passed on without this test.
    if (owner.isEnabled())
        owner.broadcastChangeCode (BrekChangeTableListBox::codeSelection, row);
}

void BrekChangeTableListBoxModel::cellDoubleClicked (int row, int, const juce::MouseEvent&)
{
    if (owner.isEnabled())
        owner.broadcastChangeCode (BrekChangeTableListBox::codeDoubleClick, row);
}

void BrekChangeTableListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    if (owner.isEnabled())
        owner.broadcastChangeCode (BrekChangeTableListBox::codeSelection, lastRowSelected);
}

void BrekChangeTableListBoxModel::sortOrderChanged (int columnId, bool isForwards)
{
    owner.handleSortOrderChanged (columnId, isForwards);
}
