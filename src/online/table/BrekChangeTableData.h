#pragma once

#include "online/exchange/ExchangeTypes.h"

// The data side of a result table's model: the columns and style its skin element names, the result
// records of the shown page, and the text of each cell. The table component draws what this gives.
class BrekChangeTableData
{
public:
    // Rows shown below the results, so the table is always filled with stripes.
    static constexpr int minimumRows = 23;

    // One header column: caption, size limits (maxWidth -1: none), the framework's column property
    // flags, and the key and type of what it shows. Column n has the identifier n (from 1).
    struct COLUMN
    {
        juce::String text;
        int columnId = 0;
        int width = 0, minWidth = 0, maxWidth = 0, properties = 0;
        BREK_CHANGE_IDENTIFIER identifier;
    };

    // What a table's skin element holds (read by the exchange view, BrekChangeTableSkin). The model exists
    // only with a "tableModel" element, and its column list is the columns read before that element.
    struct SKIN
    {
        int headerHeight = 0;
        juce::Array<COLUMN> columns;
        bool hasModel = false;
        juce::Array<BREK_CHANGE_IDENTIFIER> modelIdentifiers;
        juce::uint32 rowColorEven = 0, rowColorOdd = 0, rowColorSelected = 0, fontColor = 0;
        juce::String font;
        float fontSize = 0.0f;
    };

    void setIdentifiers (const juce::Array<BREK_CHANGE_IDENTIFIER>& list) { identifiers = list; }
    int getNumColumns() const { return identifiers.size(); }

    // Keeps the result array; anything that is not an array holds no results.
    void setSearchData (const juce::var& results);
    int getNumSearchResults() const { return resultCount; }
    int getNumRows() const { return juce::jmax (resultCount, minimumRows); }

    // The text of a cell (0-based column index): empty outside the results or the columns, or for a
    // column without a key; "string" as text, "int" in decimal, "bool" "Y" for true or a non-zero number.
    bool readSearchData (int row, int columnIndex, juce::String& text) const;

    // The background of a row: the selected colour, else the first row (index 0) takes the odd colour.
    static juce::uint32 GetRowColour (const SKIN& skin, int row, bool selected);

private:
    juce::Array<BREK_CHANGE_IDENTIFIER> identifiers;
    juce::var searchData;
    int resultCount = 0;
};
