#include "online/table/BrekChangeTableData.h"

#include "online/exchange/ExchangeJson.h"

namespace
{
    // Words of a result table's skin element.
    namespace TableSkin
    {
        constexpr const char* widget = "Widget";
        constexpr const char* name = "name";
        constexpr const char* header = "tableHeader";
        constexpr const char* model = "tableModel";
        constexpr const char* column = "Column";
        constexpr const char* headerHeight = "headerHeight";
        constexpr const char* text = "text";
        constexpr const char* width = "width";
        constexpr const char* minWidth = "minWidth";
        constexpr const char* maxWidth = "maxWidth";
        constexpr const char* columnProperties = "columnProperties";
        constexpr const char* identifier = "identifier";
        constexpr const char* identifierType = "identifierType";
        constexpr const char* rowColorEven = "rowColorEven";
        constexpr const char* rowColorOdd = "rowColorOdd";
        constexpr const char* rowColorSelected = "rowColorSelected";
        constexpr const char* fontColor = "fontColor";
        constexpr const char* font = "font";
        constexpr const char* fontSize = "fontSize";
    } // namespace TableSkin

    juce::uint32 readColour (const juce::XmlElement& element, const char* attribute)
    {
        return (juce::uint32) element.getStringAttribute (attribute).getHexValue32();
    }

    // As the framework reads a value as a number: texts are parsed too.
    juce::int32 toInt32 (const juce::var& value)
    {
        return value.isString() ? value.toString().getIntValue() : ExchangeJson::ToInt32 (value);
    }
} // namespace

BrekChangeTableData::SKIN BrekChangeTableData::ReadSkin (const juce::XmlElement* tableElement)
{
    SKIN skin;
    if (tableElement == nullptr)
        return skin;

    for (const auto* child : tableElement->getChildWithTagNameIterator (TableSkin::widget))
    {
        const auto name = child->getStringAttribute (TableSkin::name);
        if (name == TableSkin::header)
        {
            skin.headerHeight = child->getIntAttribute (TableSkin::headerHeight);
            for (const auto* element : child->getChildWithTagNameIterator (TableSkin::column))
            {
                COLUMN column;
                column.text = element->getStringAttribute (TableSkin::text);
                column.columnId = skin.columns.size() + 1;
                column.width = element->getIntAttribute (TableSkin::width);
                column.minWidth = element->getIntAttribute (TableSkin::minWidth);
                column.maxWidth = element->getIntAttribute (TableSkin::maxWidth);
                column.properties = element->getIntAttribute (TableSkin::columnProperties);
                column.identifier.identifier = element->getStringAttribute (TableSkin::identifier);
                column.identifier.identifierType = element->getStringAttribute (TableSkin::identifierType);
                skin.columns.add (column);
            }
        }
        else if (name == TableSkin::model)
        {
            skin.hasModel = true;
            skin.rowColorEven = readColour (*child, TableSkin::rowColorEven);
            skin.rowColorOdd = readColour (*child, TableSkin::rowColorOdd);
            skin.rowColorSelected = readColour (*child, TableSkin::rowColorSelected);
            skin.fontColor = readColour (*child, TableSkin::fontColor);
            skin.font = child->getStringAttribute (TableSkin::font);
            skin.fontSize = (float) child->getDoubleAttribute (TableSkin::fontSize);

            // The model copies the columns read so far.
            skin.modelIdentifiers.clear();
            for (const auto& column : skin.columns)
                skin.modelIdentifiers.add (column.identifier);
        }
    }
    return skin;
}

void BrekChangeTableData::setSearchData (const juce::var& results)
{
    searchData = results;
    const auto* array = searchData.getArray();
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
    return row % 2 != 0 ? skin.rowColorEven : skin.rowColorOdd;
}
