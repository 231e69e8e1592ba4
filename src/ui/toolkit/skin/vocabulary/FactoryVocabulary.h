/*
 * Holds attribute keys as literals in one flat namespace, grouped by kind of control. The file
 * includes nothing, so no key here is an alias and a rename elsewhere does not carry over. Because
 * the namespace is flat, a key can be declared just once even if several kinds of control carry
 * it.
 */
#pragma once

// Attributes of the fixed controls that the skin widget factories build from a view's `Widget` elements:
// drawable buttons, LEDs, readouts, text fields and labels.
namespace SkinFactoryAttribute
{
    // Drawable buttons.
    constexpr const char* upImage = "upImage";
    constexpr const char* overImage = "overImage";
    constexpr const char* downImage = "downImage";
    constexpr const char* disabledImage = "disabledImage";
    // The four states up, over, down and disabled are repeated with an On suffix, giving eight
    // image keys.
    constexpr const char* upImageOn = "upImageOn";
    constexpr const char* overImageOn = "overImageOn";
    constexpr const char* downImageOn = "downImageOn";
    constexpr const char* disabledImageOn = "disabledImageOn";
    // The capital T matters: the grid's jack keys begin with "tooltip" in lower case.
    constexpr const char* toolTip = "toolTip";
    constexpr const char* positionX = "positionX";
    constexpr const char* positionY = "positionY";
    constexpr const char* width = "width";
    constexpr const char* height = "height";
    constexpr const char* labelTextRect = "labelTextRect";
    constexpr const char* labelTextJustify = "labelTextJustify";
    constexpr const char* labelFont = "labelFont";
    constexpr const char* labelFontSize = "labelFontSize";
    constexpr const char* labelFontColor = "labelFontColor";
    // Over and down have label colours of their own, but there is no disabled variant to match
    // disabledImage.
    constexpr const char* labelFontColorOver = "labelFontColorOver";
    constexpr const char* labelFontColorDown = "labelFontColorDown";

    // LEDs and meters.
    constexpr const char* imageOn = "imageOn";
    constexpr const char* imageOff = "imageOff";
    constexpr const char* text = "text";

    // Readouts.
    constexpr const char* background = "background";
    constexpr const char* overlay = "overlay";
    constexpr const char* overlayBounds = "overlayBounds";
    constexpr const char* font = "font";
    constexpr const char* fontColor = "fontColor";
    constexpr const char* fontSize = "fontSize";
    constexpr const char* textRect = "textRect";
    constexpr const char* textJustify = "textJustify";
    // Labels use minHorzScale instead, a different key despite the similar name.
    constexpr const char* minHorzScaling = "minHorzScaling";

    // Text fields.
    constexpr const char* bounds = "bounds";
    // Text fields put "color" first, whereas labels put it last: colorBackground and
    // backgroundColor are two keys.
    constexpr const char* colorBackground = "colorBackground";
    constexpr const char* colorText = "colorText";
    constexpr const char* colorHighlight = "colorHighlight";
    constexpr const char* colorHighlightText = "colorHighlightText";
    constexpr const char* colorBoxOutline = "colorBoxOutline";
    constexpr const char* colorFocusOutline = "colorFocusOutline";
    constexpr const char* colorBoxShadow = "colorBoxShadow";

    // Labels, with their extended colours.
    constexpr const char* backgroundColor = "backgroundColor";
    constexpr const char* minHorzScale = "minHorzScale";
    // Normal, selected and mouse-over each have a text colour and a background colour, six keys in
    // all.
    constexpr const char* normalTextColor = "normalTextColor";
    constexpr const char* selectedTextColor = "selectedTextColor";
    constexpr const char* mouseOverTextColor = "mouseOverTextColor";
    constexpr const char* normalBgColor = "normalBgColor";
    constexpr const char* selectedBgColor = "selectedBgColor";
    constexpr const char* mouseOverBgColor = "mouseOverBgColor";
    // The switch and the value are separate keys, useAlpha and alpha.
    constexpr const char* useAlpha = "useAlpha";
    constexpr const char* alpha = "alpha";

    // Toggle buttons with a label.
    constexpr const char* ctrlBounds = "ctrlBounds";
    constexpr const char* positionBtnX = "positionBtnX";
    constexpr const char* positionBtnY = "positionBtnY";
    // On and off colours sit beside the plain labelFontColor, which remains a key of its own.
    constexpr const char* labelFontColorOn = "labelFontColorOn";
    constexpr const char* labelFontColorOff = "labelFontColorOff";
} // namespace SkinFactoryAttribute
