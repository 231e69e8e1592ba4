/*
 * Turns an array of search results into the cell texts of a table and picks the row colours.
 * setSearchData keeps the results and their count, which bounds the rows readSearchData accepts;
 * each column then names the property to read and how to show it.
 */
#include "online/table/BrekChangeTableData.h"

#include "online/exchange/ExchangeJson.h"

namespace
{
    // As the framework reads a value as a number: texts are parsed too.
    juce::int32 toInt32 (const juce::var& value)
    {
        return value.isString() ? value.toString().getIntValue() : ExchangeJson::ToInt32 (value);
    }
} // namespace

void BrekChangeTableData::setSearchData (const juce::var& results)
{
    searchData = results;
    const auto* array = searchData.getArray();
    // Results that are not an array count as no rows, so every read is refused.
    resultCount = array != nullptr ? array->size() : 0;
}

bool BrekChangeTableData::readSearchData (int row, int columnIndex, juce::String& text) const
{
    text = {};
    if (! juce::isPositiveAndBelow (row, resultCount) || ! juce::isPositiveAndBelow (columnIndex, identifiers.size()))
        return false;

    const auto& column = identifiers.getReference (columnIndex);
    if (column.identifier.isNull() || column.identifier.toString().isEmpty())
        return false;

    // A missing property is not a failure: a "string" column then shows empty text and the call
    // returns true.
    const auto value = searchData[row].getProperty (column.identifier, {});
    if (column.identifierType == "string")
        text = value.isObject() || value.isArray() ? juce::String() : value.toString();
    else if (column.identifierType == "int")
        text = juce::String (toInt32 (value));
    else if (column.identifierType == "bool")
        text = ExchangeJson::ToBoolean (value) ? "Y" : "N";
    else
        return false;

    return true;
}

juce::uint32 BrekChangeTableData::GetRowColour (const SKIN& skin, int row, bool selected)
{
    if (selected)
        return skin.rowColorSelected;
    // Rows count from 0, so the first row, 0, takes the odd colour and row 1 the even one.
    return row % 2 != 0 ? skin.rowColorEven : skin.rowColorOdd;
}
