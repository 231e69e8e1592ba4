/*
 * Builds a block look from the attributes of one skin element, pairing a border width with a
 * colour for the normal, mouse-over, pressed and bypassed states. Members not assigned here keep
 * the defaults of a new BLOCK_PROPERTIES, and the skin manager is needed for the icon alone.
 */
#include "ui/editors/grid/BlockPropertiesReading.h"

#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

BLOCK_PROPERTIES Skin_ReadBlockBorders (SkinManager* skin, const juce::XmlElement& e)
{
    using namespace SkinReading;
    namespace G = SkinGridAttribute;
    BLOCK_PROPERTIES block;
    block.borderWidth = Integer (e, G::borderWidth);
    block.borderColor = Colour (e, G::borderColor);
    block.borderWidthOver = Integer (e, G::borderWidthOver);
    block.borderColorOver = Colour (e, G::borderColorOver);
    block.borderWidthDown = Integer (e, G::borderWidthDown);
    block.borderColorDown = Colour (e, G::borderColorDown);
    block.borderWidthBypassed = Integer (e, G::borderWidthBypassed);
    block.borderColorBypassed = Colour (e, G::borderColorBypassed);
    block.bypassIcon = Image (skin, e, G::bypassIcon);
    return block;
}
