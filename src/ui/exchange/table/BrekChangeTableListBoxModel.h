/*
 * Holds what the table needs to draw itself, the records with their column identifiers plus
 * colours and font, and hands it to JUCE through the model callbacks. The list box owns the model
 * and the model refers back to it, so reports travel from here to the owner.
 */
#pragma once

#include "online/table/BrekChangeTableData.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BrekChangeTableListBox;

// What a result table draws: striped rows (at least a screenful), one text per cell from the result
// records, and the clicks it reports to its list box.
class BrekChangeTableListBoxModel : public juce::TableListBoxModel
{
public:
    explicit BrekChangeTableListBoxModel (BrekChangeTableListBox& owner);

    void setTableColors (juce::uint32 even, juce::uint32 odd, juce::uint32 selected);
    void setFont (const juce::Font* font);
    void setFontColor (const juce::Colour& colour) { fontColour = colour; }
    void setIdentifiers (const juce::Array<BREK_CHANGE_IDENTIFIER>& list) { data.setIdentifiers (list); }

    void setSearchData (const juce::var& results) { data.setSearchData (results); }
    int getNumSearchResults() const { return data.getNumSearchResults(); }
    // The index counts from 0, while JUCE's column ids count from 1; paintCell subtracts 1 before
    // it calls the same reader.
    bool readSearchData (int row, int columnIndex, juce::String& text) const
    {
        return data.readSearchData (row, columnIndex, text);
    }

    // This may exceed getNumSearchResults, because the stripes fill a screenful even for few
    // results.
    int getNumRows() override { return data.getNumRows(); }
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent& e) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent& e) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void sortOrderChanged (int columnId, bool isForwards) override;

private:
    BrekChangeTableListBox& owner;
    BrekChangeTableData data;
    BrekChangeTableData::SKIN colours;
    juce::Font font;
    juce::Colour fontColour;

    JUCE_DECLARE_NON_COPYABLE (BrekChangeTableListBoxModel)
};
