/*
 * Writes the widgets that several skin sections have in common, turning a name, bounds and a few
 * choices into XML attributes with the shared colours and fonts of Look. Some controls are
 * picture-based: they hand SkinWriter a file name and a painter, and store what it returns as the
 * attribute. The file name must then tell apart everything the painter depends on, since widgets
 * that look alike share a name. Others are described by colours and sizes alone and need no
 * writer. The widget functions return their element, so a caller can add or override attributes,
 * while the two dialog functions write onto the section itself.
 */
#include "FactoryWidgets.h"

#include "Look.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    using Look::State;
} // namespace

// Writes a button made of pictures, three for a plain one and six for a toggle. The size in the
// bounds goes into the pictures and their names, and only the position is written from the bounds.
juce::XmlElement& DrawableButton (SkinWriter& skin,
                                  juce::XmlElement& section,
                                  const char* name,
                                  const juce::String& word,
                                  juce::Rectangle<int> bounds,
                                  const juce::String& tip,
                                  bool toggles)
{
    auto& e = SkinWriter::Widget (section, name);
    // Buttons of the same word and size look the same, so they share their pictures.
    const int width = bounds.getWidth(), height = bounds.getHeight();
    // A sign stands by its code, so "<" and ">" get pictures of their own.
    juce::String key;
    // Turns the word into a file name part. ASCII letters and digits stay, and other characters
    // become an underscore and their hex code: "MIDI" gives "midi" and "<" gives "_3c". The test
    // against 128 is needed because accented letters also count as letters, and they would
    // otherwise end up in the file name.
    for (const auto c : word.toLowerCase())
        key << (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128 ? juce::String::charToString (c)
                                                                         : "_" + juce::String::toHexString ((int) c));
    // A "Global" button of 100 x 24 gets "btn-global-100x24". The "-t" suffix keeps a toggle's
    // files apart from those of a plain button with the same word and size.
    const auto stem = "btn-" + key + "-" + juce::String (width) + "x" + juce::String (height) + (toggles ? "-t" : "");
    // Takes the state and returns its painter. Both lambdas capture by value, so the painter
    // carries its own copy of the word and size instead of referring to this function's
    // parameters.
    const auto draw = [=] (State state, bool on)
    {
        return [=] (juce::Graphics& g)
        {
            const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
            if (on)
            {
                // A switched-on button is a flat accent shape, solid under the mouse and slightly
                // translucent otherwise. Its normal and pressed pictures therefore look the same.
                g.setColour (Look::accent.withAlpha (state == State::over ? 1.0f : 0.85f));
                g.fillRoundedRectangle (area.reduced (0.5f), Look::controlRadius);
            }
            else
            {
                Look::Face (g, area, state);
            }
            // The switched-on case is tested first, since accent ink on the accent fill would not
            // be readable while hovering.
            const auto ink = on ? Look::window : state == State::over ? Look::accent : Look::text;
            // Text is 12 high at most and keeps 6 pixels of room in low buttons: a height of 24
            // gives 12, a height of 16 gives 10. The side inset of 3 keeps long words off the
            // border.
            Look::Text (g, word, area.reduced (3.0f, 0.0f), juce::jmin (12.0f, (float) height - 6.0f), ink);
        };
    };
    e.setAttribute (SkinWidgetAttribute::upImage,
                    skin.Image (stem + ".png", width, height, draw (State::normal, false)));
    e.setAttribute (SkinWidgetAttribute::overImage,
                    skin.Image (stem + "-over.png", width, height, draw (State::over, false)));
    e.setAttribute (SkinWidgetAttribute::downImage,
                    skin.Image (stem + "-down.png", width, height, draw (State::down, false)));
    // The switched-on pictures are requested only for toggles, so plain buttons carry no such
    // attributes.
    if (toggles)
    {
        e.setAttribute (SkinWidgetAttribute::upImageOn,
                        skin.Image (stem + "-on.png", width, height, draw (State::normal, true)));
        e.setAttribute (SkinWidgetAttribute::overImageOn,
                        skin.Image (stem + "-on-over.png", width, height, draw (State::over, true)));
        e.setAttribute (SkinWidgetAttribute::downImageOn,
                        skin.Image (stem + "-on-down.png", width, height, draw (State::down, true)));
    }
    e.setAttribute (SkinControlAttribute::positionX, bounds.getX());
    e.setAttribute (SkinControlAttribute::positionY, bounds.getY());
    // The size is written as 0 on purpose-built pictures; the real width and height are found only
    // in the images and their names.
    e.setAttribute (SkinAttribute::width, 0);
    e.setAttribute (SkinAttribute::height, 0);
    if (tip.isNotEmpty())
        e.setAttribute (SkinWidgetAttribute::toolTip, tip);
    return e;
}

// Writes an indicator with a lit and an unlit picture. There is no size parameter: the pictures
// are 14 x 14 and the lamp is centred at (7, 7).
juce::XmlElement& Led (SkinWriter& skin,
                       juce::XmlElement& section,
                       const char* name,
                       juce::Point<int> at,
                       juce::Colour colour,
                       const juce::String& tip)
{
    auto& e = SkinWriter::Widget (section, name);
    // The whole ARGB value goes into the name, so lamps of one colour share two files and a
    // different alpha counts as a different colour. Opaque red, for example, gives "led-ffff0000".
    const auto stem = "led-" + juce::String::toHexString ((juce::int64) colour.getARGB());
    const auto draw = [colour] (bool lit) {
        return [=] (juce::Graphics& g) { Look::Led (g, { 7.0f, 7.0f }, colour, lit); };
    };
    e.setAttribute (SkinControlAttribute::imageOn, skin.Image (stem + "-on.png", 14, 14, draw (true)));
    e.setAttribute (SkinControlAttribute::imageOff, skin.Image (stem + "-off.png", 14, 14, draw (false)));
    e.setAttribute (SkinControlAttribute::positionX, at.x);
    e.setAttribute (SkinControlAttribute::positionY, at.y);
    // Written even when the tip is empty, unlike in the button and the readout.
    e.setAttribute (SkinWidgetAttribute::toolTip, tip);
    return e;
}

// Writes a text display on a painted field. The background depends on the size alone, which is why
// its file name holds nothing else and readouts of equal size share it.
juce::XmlElement& Readout (SkinWriter& skin,
                           juce::XmlElement& section,
                           const char* name,
                           juce::Rectangle<int> bounds,
                           float fontSize,
                           int justification,
                           const juce::String& tip)
{
    auto& e = SkinWriter::Widget (section, name);
    const int width = bounds.getWidth(), height = bounds.getHeight();
    const auto file = "field-" + juce::String (width) + "x" + juce::String (height) + ".png";
    e.setAttribute (SkinControlAttribute::background,
                    skin.Image (file, width, height,
                                [=] (juce::Graphics& g) {
                                    // Uses the pressed face, so a readout looks different from a
                                    // button at rest.
                                    Look::Face (g, { 0.0f, 0.0f, (float) width, (float) height }, State::down);
                                }));
    e.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
    e.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
    e.setAttribute (SkinWidgetAttribute::fontSize, fontSize);
    // Leaves 4 pixels free on either side: a width of 100 gives text from 4 to 96. The rectangle
    // is relative to the readout, and the width has to exceed 8 for any text area to remain.
    e.setAttribute (SkinWidgetAttribute::textRect, SkinRect (4, 0, width - 8, height));
    e.setAttribute (SkinWidgetAttribute::textJustify, justification);
    e.setAttribute (SkinControlAttribute::positionX, bounds.getX());
    e.setAttribute (SkinControlAttribute::positionY, bounds.getY());
    e.setAttribute (SkinAttribute::width, width);
    e.setAttribute (SkinAttribute::height, height);
    e.setAttribute (SkinWidgetAttribute::overlayBounds, SkinRect (0, 0, 0, 0));
    // The label below sets the same limit through a differently named attribute, minHorzScale, so
    // a change to one does not reach the other.
    e.setAttribute (SkinWidgetAttribute::minHorzScaling, 0.7);
    if (tip.isNotEmpty())
        e.setAttribute (SkinWidgetAttribute::toolTip, tip);
    return e;
}

// Writes static text. It takes no writer because nothing is painted for it, and bold selects
// another font asset rather than setting a style flag.
juce::XmlElement& TextLabel (juce::XmlElement& section,
                             const char* name,
                             const juce::String& text,
                             juce::Rectangle<int> bounds,
                             float fontSize,
                             juce::Colour colour,
                             int justification,
                             bool bold)
{
    auto& e = SkinWriter::Widget (section, name);
    e.setAttribute (SkinWidgetAttribute::font, bold ? SkinAsset::sansBoldFont : SkinAsset::sansFont);
    e.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (colour));
    e.setAttribute (SkinWidgetAttribute::fontSize, fontSize);
    e.setAttribute (SkinControlAttribute::positionX, bounds.getX());
    e.setAttribute (SkinControlAttribute::positionY, bounds.getY());
    e.setAttribute (SkinAttribute::width, bounds.getWidth());
    e.setAttribute (SkinAttribute::height, bounds.getHeight());
    e.setAttribute (SkinWidgetAttribute::textJustify, justification);
    e.setAttribute (SkinWidgetAttribute::text, text);
    e.setAttribute (SkinControlAttribute::minHorzScale, 0.7);
    return e;
}

// Writes an editable field. Its place goes into one bounds attribute instead of separate position
// and size attributes, so code that adjusts the element afterwards has to replace the whole
// rectangle.
juce::XmlElement& TextField (juce::XmlElement& section, const char* name, juce::Rectangle<int> bounds, float fontSize)
{
    auto& e = SkinWriter::Widget (section, name);
    e.setAttribute (SkinWidgetAttribute::bounds, SkinRect (bounds));
    e.setAttribute (SkinWidgetAttribute::colorBackground, SkinColour (Look::faceDown));
    e.setAttribute (SkinWidgetAttribute::colorText, SkinColour (Look::text));
    e.setAttribute (SkinWidgetAttribute::colorHighlight, SkinColour (Look::accent.withAlpha (0.4f)));
    e.setAttribute (SkinWidgetAttribute::colorHighlightText, SkinColour (Look::text));
    e.setAttribute (SkinWidgetAttribute::colorBoxOutline, SkinColour (Look::hairline));
    // Keyboard focus shows only as the outline changing from hairline to accent, so the two
    // colours must stay distinct.
    e.setAttribute (SkinWidgetAttribute::colorFocusOutline, SkinColour (Look::accent));
    e.setAttribute (SkinWidgetAttribute::colorBoxShadow, SkinColour (juce::Colours::transparentBlack));
    e.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
    e.setAttribute (SkinWidgetAttribute::fontSize, fontSize);
    return e;
}

// Turns a whole section into a dialog: a full-size backdrop with the box painted in, a title bar
// and a close button. The backdrop depends on the box, so dialogs with different boxes need
// different background names. The last argument is the name of the attribute that receives the
// title's typeface, not a font.
void OverlayDialog (SkinWriter& skin,
                    juce::XmlElement& section,
                    const juce::String& background,
                    juce::Rectangle<int> box,
                    const juce::String& title,
                    const char* titleFont)
{
    namespace O = SkinOverlayAttribute;
    constexpr int titleHeight = 24;
    section.setAttribute (SkinViewAttribute::background,
                          skin.Image (background, DesignArea::width, DesignArea::height,
                                      [box] (juce::Graphics& g)
                                      {
                                          Look::Overlay (g, box);
                                          g.setColour (Look::hairline);
                                          // The line starts one pixel in and is two shorter than
                                          // the box, which keeps it inside the border. For a box
                                          // at (200, 100) of 400 x 300 it runs from x 201 to 599
                                          // at y 124.
                                          g.fillRect (box.getX() + 1, box.getY() + titleHeight, box.getWidth() - 2, 1);
                                      }));
    // The picture covers the entire design area, so the section sits at the origin and the box can
    // be used unchanged as the dialog's bounds.
    section.setAttribute (SkinViewAttribute::positionX, 0);
    section.setAttribute (SkinViewAttribute::positionY, 0);
    section.setAttribute (SkinAttribute::dlgBounds, SkinRect (box));
    // One less than the title height, because the bar starts one pixel down. It thus ends exactly
    // where the dividing line begins: in the example above it covers y 101 to 123.
    section.setAttribute (O::titleBarBounds,
                          SkinRect (box.getX() + 1, box.getY() + 1, box.getWidth() - 2, titleHeight - 1));
    section.setAttribute (titleFont, SkinAsset::sansBoldFont);
    // The views name the title's size and colour attributes after the typeface attribute's own style.
    const bool plain = juce::String (titleFont) == O::titleBarFont;
    section.setAttribute (plain ? SkinWidgetAttribute::fontSize : O::titleFontSize, 14);
    section.setAttribute (plain ? SkinWidgetAttribute::fontColor : O::titleFontColor, SkinColour (Look::text));
    section.setAttribute (O::titleString, title);
    // An 18-pixel button placed 22 from the right edge leaves a margin of 4, and starting 3 down
    // it ends at 21, within the 24-pixel title bar.
    DrawableButton (skin, section, O::Close, "x", { box.getRight() - 22, box.getY() + 3, 18, 18 }, "Close");
}

// Writes a button described by colours instead of pictures, so its text and size can vary without
// new files. The toggle flag sets the mode and also decides how the down state looks.
juce::XmlElement& PaintedButton (
    juce::XmlElement& section, const char* name, const juce::String& text, juce::Rectangle<int> bounds, bool toggles)
{
    namespace C = SkinControlAttribute;
    auto& e = SkinWriter::Widget (section, name);
    e.setAttribute (SkinControlAttribute::positionX, bounds.getX());
    e.setAttribute (SkinControlAttribute::positionY, bounds.getY());
    e.setAttribute (SkinAttribute::width, bounds.getWidth());
    e.setAttribute (SkinAttribute::height, bounds.getHeight());
    e.setAttribute (C::toggleMode, toggles ? "true" : "false");
    e.setAttribute (C::useFocusRect, "true");
    e.setAttribute (C::buttonCornerSize, Look::controlRadius);
    e.setAttribute (C::borderThickness, 1);
    e.setAttribute (C::borderNormalColor, SkinColour (Look::hairline));
    e.setAttribute (C::borderOverColor, SkinColour (Look::textSecondary));
    e.setAttribute (C::borderDownColor, SkinColour (Look::accent));
    e.setAttribute (C::fillNormalGradient, "true");
    e.setAttribute (C::fillOverGradient, "true");
    e.setAttribute (C::fillDownGradient, "false");
    e.setAttribute (C::fillNormalColor1, SkinColour (Look::face.brighter (0.08f)));
    e.setAttribute (C::fillNormalColor2, SkinColour (Look::face));
    e.setAttribute (C::fillOverColor1, SkinColour (Look::faceOver.brighter (0.08f)));
    e.setAttribute (C::fillOverColor2, SkinColour (Look::faceOver));
    // A toggle's down state takes the same translucent accent as the switched-on picture buttons,
    // a plain button just the pressed face. Both gradient ends are equal, in keeping with the
    // gradient being off for this state.
    e.setAttribute (C::fillDownColor1, SkinColour (toggles ? Look::accent.withAlpha (0.85f) : Look::faceDown));
    e.setAttribute (C::fillDownColor2, SkinColour (toggles ? Look::accent.withAlpha (0.85f) : Look::faceDown));
    e.setAttribute (C::labelNormalColor, SkinColour (Look::text));
    e.setAttribute (C::labelOverColor, SkinColour (Look::accent));
    // Follows the fill chosen above: window-coloured text on the accent, normal text on the
    // pressed face. Changing one without the other risks an unreadable label.
    e.setAttribute (C::labelDownColor, SkinColour (toggles ? Look::window : Look::text));
    e.setAttribute (C::labelText, text);
    e.setAttribute (C::labelJustify, Justify::centred);
    e.setAttribute (C::labelFont, SkinAsset::sansFont);
    e.setAttribute (C::labelFontSize, 12);
    // Disabled buttons draw the same shape at 40%.
    e.setAttribute (C::useOpacity, "true");
    // Opacity stays full in both states, so the fading of a disabled button comes from
    // alphaDisabled alone.
    e.setAttribute (C::opacityNormal, 1.0);
    e.setAttribute (C::opacityDown, 1.0);
    e.setAttribute (C::useAlpha, "true");
    e.setAttribute (C::alphaEnabled, 1.0);
    e.setAttribute (C::alphaDisabled, 0.4);
    return e;
}

// The caller chooses the width, which has to hold the text as well as the box; the height is fixed
// at 24.
juce::XmlElement&
CheckBox (juce::XmlElement& section, const char* name, const juce::String& text, juce::Point<int> at, int width)
{
    auto& e = SkinWriter::Widget (section, name);
    e.setAttribute (SkinControlAttribute::positionX, at.x);
    e.setAttribute (SkinControlAttribute::positionY, at.y);
    e.setAttribute (SkinAttribute::width, width);
    e.setAttribute (SkinAttribute::height, 24);
    e.setAttribute (SkinWidgetAttribute::text, text);
    e.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
    e.setAttribute (SkinWidgetAttribute::fontSize, 12);
    e.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
    e.setAttribute (SkinShellAttribute::focusedOutlineColor, SkinColour (Look::accent));
    e.setAttribute (SkinShellAttribute::buttonColor, SkinColour (Look::accent));
    e.setAttribute (SkinShellAttribute::disabledOpacity, 0.4);
    return e;
}

// A colour sample is a label without text whose background carries the colour. The font settings
// passed on only complete the label's attributes.
juce::XmlElement& Swatch (juce::XmlElement& section, const char* name, juce::Rectangle<int> bounds, juce::Colour colour)
{
    auto& e = TextLabel (section, name, {}, bounds, 11.0f, Look::text, Justify::centredLeft);
    e.setAttribute (SkinAttribute::backgroundColor, SkinColour (colour));
    return e;
}

// The bar needs no pictures: accent for the finished part over the same pressed-face colour that
// text fields use as background.
juce::XmlElement& ProgressBar (juce::XmlElement& section, const char* name, juce::Rectangle<int> bounds)
{
    auto& e = SkinWriter::Widget (section, name);
    e.setAttribute (SkinLibrarianAttribute::foregroundColor, SkinColour (Look::accent));
    e.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::faceDown));
    e.setAttribute (SkinControlAttribute::positionX, bounds.getX());
    e.setAttribute (SkinControlAttribute::positionY, bounds.getY());
    e.setAttribute (SkinAttribute::width, bounds.getWidth());
    e.setAttribute (SkinAttribute::height, bounds.getHeight());
    return e;
}

// Describes the colour dialog with plain colours, so unlike OverlayDialog it paints no backdrop
// and adds no title or close button.
void ColourDialog (juce::XmlElement& section, juce::Rectangle<int> box)
{
    section.setAttribute (SkinAttribute::backgroudBounds, SkinRect (0, 0, DesignArea::width, DesignArea::height));
    section.setAttribute (SkinAttribute::dlgBounds, SkinRect (box));
    // The layer behind the dialog spans the whole design area at 88% opacity, so the view beneath
    // stays faintly visible.
    section.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::window.withAlpha (0.88f)));
    section.setAttribute (SkinAttribute::dlgColor, SkinColour (Look::panel));
}
