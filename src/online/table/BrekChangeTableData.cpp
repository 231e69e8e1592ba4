#include "online/table/BrekChangeTableData.h"

#include "online/exchange/ExchangeJson.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace T = SkinExchangeTable;
    namespace WA = SkinWidgetAttribute;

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

    for (const auto* child : tableElement->getChildWithTagNameIterator (SkinElement::Widget))
    {
        const auto name = child->getStringAttribute (SkinAttribute::name);
        if (name == T::tableHeader)
        {
            skin.headerHeight = child->getIntAttribute (T::headerHeight);
            for (const auto* element : child->getChildWithTagNameIterator (T::Column))
            {
                COLUMN column;
                column.text = element->getStringAttribute (WA::text);
                column.columnId = skin.columns.size() + 1;
                column.width = element->getIntAttribute (SkinAttribute::width);
                column.minWidth = element->getIntAttribute (T::minWidth);
                column.maxWidth = element->getIntAttribute (T::maxWidth);
                column.properties = element->getIntAttribute (T::columnProperties);
                column.identifier.identifier = element->getStringAttribute (T::identifier);
                column.identifier.identifierType = element->getStringAttribute (T::identifierType);
                skin.columns.add (column);
            }
        }
        else if (name == T::tableModel)
        {
            skin.hasModel = true;
            skin.rowColorEven = readColour (*child, T::rowColorEven);
            skin.rowColorOdd = readColour (*child, T::rowColorOdd);
            skin.rowColorSelected = readColour (*child, T::rowColorSelected);
            skin.fontColor = readColour (*child, WA::fontColor);
            skin.font = child->getStringAttribute (WA::font);
            skin.fontSize = (float) child->getDoubleAttribute (WA::fontSize);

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
