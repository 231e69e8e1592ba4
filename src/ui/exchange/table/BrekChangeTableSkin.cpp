/*
 * Turns a result table's skin element into plain data: header height and columns from one child,
 * colours, font and the model's identifiers from another. Children are handled in document order,
 * so the model gets the columns of a header only if that header comes before it.
 */
#include "ui/exchange/table/BrekChangeTableSkin.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace T = SkinExchangeTable;
    namespace WA = SkinWidgetAttribute;

    juce::uint32 readColour (const juce::XmlElement& element, const char* attribute)
    {
        // getHexValue32 gives a signed int; the cast keeps the bits, so "ff000000" becomes
        // 0xff000000 with its top byte intact.
        return (juce::uint32) element.getStringAttribute (attribute).getHexValue32();
    }
} // namespace

BrekChangeTableData::SKIN BrekChangeTableSkin::Read (const juce::XmlElement* tableElement)
{
    BrekChangeTableData::SKIN skin;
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
                BrekChangeTableData::COLUMN column;
                column.text = element->getStringAttribute (WA::text);
                // Ids follow the reading order from 1, since JUCE's table header does not accept 0
                // as a column id: the third column gets id 3 and sits at index 2.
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
            // The element's mere presence sets this, even without attributes; a header alone
            // leaves the table without a model.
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
