#pragma once

#include "ui/exchange/table/BrekChangeTableListBoxModel.h"

class SkinManager;

// One result table of the exchange window: columns and colours from its skin element, rows from the
// result records of the shown page. It reports to the window as a change broadcaster; sorting is the
// server's, so a sort click only says which key and direction were asked for.
class BrekChangeTableListBox : public juce::TableListBox, public juce::ChangeBroadcaster
{
public:
    // BREKCHANGE_TABLE_LISTBOX_CHANGE_CODE
    enum
    {
        codeNone = 0,
        codeDoubleClick = 2,
        codeSelection = 3, // a click, a selection change or new data shown
        codeSortOrder = 4,
    };

    // A missing element gives a table without columns and without model.
    BrekChangeTableListBox (const juce::XmlElement* skinElement, SkinManager* skin);
    ~BrekChangeTableListBox() override;

    // Shows the results; `selectFirst` selects row 0 alone (which reports the selection), else code 3 is
    // reported with row 0 and the selection is left as it is. Nothing without a model.
    void displaySearchData (const juce::var& results, bool selectFirst);
    int getNumSearchResults() const;
    bool hasModel() const { return model != nullptr; }

    int getChangeCode() const;
    int getChangeRow() const;
    void getSortOrder (juce::String& key, bool& forwards) const;

    void broadcastChangeCode (int code, int row);
    void handleSortOrderChanged (int columnId, bool forwards);

    void setScrollbarThickness (int thickness);
    void setScrollbarSingleStepSizes (int horizontal, int vertical);
    void setBackgroundColor (juce::Colour colour);
    void setEnabled (bool enable);

    const juce::Array<BREK_CHANGE_IDENTIFIER>& getColumns() const { return columns; }

private:
    void initializeSkinComponents (const juce::XmlElement& element);

    SkinManager* skin;
    std::unique_ptr<BrekChangeTableListBoxModel> model;
    juce::Array<BREK_CHANGE_IDENTIFIER> columns;

    juce::CriticalSection lock;
    int changeCode = codeNone;
    int changeRow = -1;
    juce::String sortKey;
    bool sortForwards = false;

    JUCE_DECLARE_NON_COPYABLE (BrekChangeTableListBox)
};
