/*
 * Shows search results in a table whose columns, colours and font come from the skin. Results go
 * into the model, which supplies the rows, while selections and sort changes are stored as a
 * change code under the lock and announced by a change message. Listeners then read the code, row
 * or sort order back through the getters.
 */
#include "ui/exchange/table/BrekChangeTableListBox.h"

#include "ui/exchange/table/BrekChangeTableSkin.h"

#include "ui/toolkit/skin/SkinManager.h"

BrekChangeTableListBox::BrekChangeTableListBox (const juce::XmlElement* skinElement, SkinManager* s)
    : juce::TableListBox ({}, nullptr)
    , skin (s)
{
    if (skinElement != nullptr)
        initializeSkinComponents (*skinElement);
}

BrekChangeTableListBox::~BrekChangeTableListBox()
{
    // Detaches the model before the members go, as the base class keeps a plain pointer to it and
    // is destroyed later.
    setModel (nullptr);
}

void BrekChangeTableListBox::initializeSkinComponents (const juce::XmlElement& element)
{
    const auto read = BrekChangeTableSkin::Read (&element);

    getHeader().setSize (getHeader().getWidth(), read.headerHeight);
    for (const auto& column : read.columns)
    {
        getHeader().addColumn (column.text, column.columnId, column.width, column.minWidth, column.maxWidth,
                               column.properties);
        // Kept in the order of the header's columns; handleSortOrderChanged looks up column id n
        // at index n - 1.
        columns.add (column.identifier);
    }

    setAutoSizeMenuOptionShown (false);

    // The columns are still shown without a model, but displaySearchData then does nothing.
    if (! read.hasModel || skin == nullptr)
        return;

    auto fresh = std::make_unique<BrekChangeTableListBoxModel> (*this);
    fresh->setTableColors (read.rowColorEven, read.rowColorOdd, read.rowColorSelected);
    if (read.font.isNotEmpty())
    {
        const auto font = skin->getFontByFileName (read.font, read.fontSize);
        fresh->setFont (&font);
    }
    fresh->setFontColor (juce::Colour (read.fontColor));
    fresh->setIdentifiers (read.modelIdentifiers);

    // Must come before the move, which leaves `fresh` null.
    setModel (fresh.get());
    model = std::move (fresh);
}

void BrekChangeTableListBox::displaySearchData (const juce::var& results, bool selectFirst)
{
    if (model == nullptr)
        return;

    model->setSearchData (results);
    // Makes the list box ask the model for its row count again, so the new data must already be
    // set.
    updateContent();
    repaint();

    if (selectFirst)
        selectRow (0);
    else
        broadcastChangeCode (codeSelection, 0);
}

int BrekChangeTableListBox::getNumSearchResults() const
{
    return model != nullptr ? model->getNumSearchResults() : 0;
}

int BrekChangeTableListBox::getChangeCode() const
{
    const juce::ScopedLock sl (lock);
    return changeCode;
}

int BrekChangeTableListBox::getChangeRow() const
{
    const juce::ScopedLock sl (lock);
    return changeRow;
}

void BrekChangeTableListBox::getSortOrder (juce::String& key, bool& forwards) const
{
    // One lock covers both values, so the key and the direction belong to the same sort change.
    const juce::ScopedLock sl (lock);
    key = sortKey;
    forwards = sortForwards;
}

void BrekChangeTableListBox::broadcastChangeCode (int code, int row)
{
    {
        const juce::ScopedLock sl (lock);
        changeCode = code;
        changeRow = row;
    }
    sendChangeMessage();
}

void BrekChangeTableListBox::handleSortOrderChanged (int columnId, bool forwards)
{
    {
        const juce::ScopedLock sl (lock);
        changeCode = codeSortOrder;
        // Id 1 reads columns[0]. An id outside the columns, such as JUCE's 0 for no sorted column,
        // keeps the former key and direction, yet the message is still sent.
        if (columnId >= 1 && columnId <= columns.size())
        {
            sortKey = columns.getReference (columnId - 1).identifier.toString();
            sortForwards = forwards;
        }
    }
    sendChangeMessage();
}

void BrekChangeTableListBox::setScrollbarThickness (int thickness)
{
    if (auto* view = getViewport())
        view->setScrollBarThickness (thickness);
}

void BrekChangeTableListBox::setScrollbarSingleStepSizes (int horizontal, int vertical)
{
    if (auto* view = getViewport())
        view->setSingleStepSizes (horizontal, vertical);
}

void BrekChangeTableListBox::setBackgroundColor (juce::Colour colour)
{
    setColour (juce::ListBox::backgroundColourId, colour);
}

void BrekChangeTableListBox::setEnabled (bool enable)
{
    // JUCE's setEnabled is not virtual, so a call through a base pointer does not pass here.
    getHeader().setEnabled (enable);
    juce::TableListBox::setEnabled (enable);
}
