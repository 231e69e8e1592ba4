/*
 * Turns skin elements into ready-made controls for a view. Every factory follows the same path: it
 * returns nullptr when the element, or the skin where it takes one, is missing, reads the
 * attributes through the SkinReading helpers, constructs the control and then applies its optional
 * settings. The small helpers at the top cover the choices several factories share, such as a
 * missing tool tip or typeface. No state survives a call, so the factories can run in any order
 * and each result belongs to the caller alone.
 */
#include "ui/toolkit/factories/SkinWidgetFactories.h"

#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace A = SkinWidgetAttribute;
    namespace C = SkinControlAttribute;
    using namespace SkinReading;

    // An empty text skips the call, so a tool tip the control already carries is not wiped.
    void SetTooltip (juce::SettableTooltipClient& control, const Element& e)
    {
        const auto tip = Text (e, A::toolTip);
        if (tip.isNotEmpty())
            control.setTooltip (tip);
    }

    // The typeface's font at `height`; an empty name keeps the default font.
    juce::Font FontOrDefault (SkinManager& skin, const juce::String& typefaceFile, float height)
    {
        return typefaceFile.isNotEmpty() ? skin.getFontByFileName (typefaceFile, height) : juce::Font (height);
    }

    // Gives a non-null drawable even for an invalid image, which then simply paints nothing.
    // Callers that need to tell a missing picture apart must test the image before calling.
    std::unique_ptr<juce::Drawable> Drawable (const juce::Image& image)
    {
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        return drawable;
    }

    // A picture's drawable, or `fallback` without the picture.
    const juce::Drawable* PictureOr (const std::unique_ptr<juce::Drawable>& picture, const juce::Drawable* fallback)
    {
        // The returned pointer is borrowed and lives only as long as the unique_ptr it came from.
        return picture != nullptr ? picture.get() : fallback;
    }
} // namespace

std::unique_ptr<QORDrawableButton> CreateQorDrawableButton (SkinManager* skin,
                                                            const Element* element,
                                                            const juce::String& name,
                                                            juce::Button::Listener* listener,
                                                            bool allowRightClick)
{
    // Both pointers are tested before anything else because the next line dereferences the element
    // and the picture reads go through the skin.
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    // Kept as an image, not just wrapped in a drawable, because its size is needed again for the
    // bounds below.
    const auto up = Image (skin, e, A::upImage);
    // A picture the element names, or none.
    const auto picture = [&] (juce::StringRef attribute) -> std::unique_ptr<juce::Drawable>
    {
        // A missing picture becomes nullptr instead of an empty drawable, since PictureOr chooses
        // its fallback by testing for null.
        const auto image = Image (skin, e, attribute);
        return image.isValid() ? Drawable (image) : nullptr;
    };
    // The up, over and down images are always there, empty without their pictures.
    const auto normal = Drawable (up);
    const auto over = Drawable (Image (skin, e, A::overImage));
    const auto down = Drawable (Image (skin, e, A::downImage));
    const auto disabled = picture (A::disabledImage);
    const auto normalOn = picture (A::upImageOn);
    const auto overOn = picture (A::overImageOn);
    const auto downOn = picture (A::downImageOn);
    const auto disabledOn = picture (A::disabledImageOn);

    auto button = std::make_unique<QORDrawableButton> (name, juce::DrawableButton::ImageStretched);
    // The drawables are locals that die on return, so this relies on setImages making its own
    // copies, as juce::DrawableButton does. The fallbacks work per state: with upImageOn given but
    // overImageOn absent, the switched-on button shows the ordinary over picture while hovered.
    // Only the last argument can be null.
    button->setImages (normal.get(), over.get(), down.get(), PictureOr (disabled, down.get()),
                       PictureOr (normalOn, normal.get()), PictureOr (overOn, over.get()),
                       PictureOr (downOn, down.get()), disabledOn.get());
    SetTooltip (*button, e);

    const int width = Integer (e, SkinAttribute::width);
    const int height = Integer (e, SkinAttribute::height);
    // Width and height fall back separately. With a 64 by 32 up picture and only a width of 40 in
    // the skin, the button becomes 40 by 32. Without a picture either, the missing dimension is 0,
    // because an invalid juce::Image reports a size of 0.
    button->setBounds (Integer (e, C::positionX), Integer (e, C::positionY), width != 0 ? width : up.getWidth(),
                       height != 0 ? height : up.getHeight());
    // JUCE keeps listeners as plain pointers, so the listener must outlive the button or remove
    // itself first.
    if (listener != nullptr)
        button->addListener (listener);

    if (Has (e, C::labelTextRect))
    {
        // One size serves both the font and SetLabelInfo, so the two cannot drift apart.
        const auto size = Real (e, C::labelFontSize);
        const auto font = skin->getFontByFileName (Text (e, C::labelFont), size);
        const auto colour = Colour (e, C::labelFontColor);
        // The font is passed by address and is local to this block, so the pointer is good only
        // during the call.
        button->SetLabelInfo (Rect (e, C::labelTextRect), Integer (e, C::labelTextJustify), &font, colour, size);
        // The over and down colours fall back to the label's own colour, so a skin that gives just
        // one colour gets a label that does not change under the mouse.
        button->SetTextColours (colour, ColourOr (e, C::labelFontColorOver, colour),
                                ColourOr (e, C::labelFontColorDown, colour));
    }
    button->SetMouseButtonButtonClick (true, allowRightClick);
    return button;
}

// Only a position is read from the element. No width or height is passed on, so the constructor
// has just the position and the two pictures to work from.
std::unique_ptr<QORLedComponent> CreateSkinLED (SkinManager* skin, const Element* element, const juce::String& name)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    auto led = std::make_unique<QORLedComponent> (Integer (e, C::positionX), Integer (e, C::positionY), name,
                                                  Image (skin, e, C::imageOn), Image (skin, e, C::imageOff));
    led->setName (name);
    SetTooltip (*led, e);
    return led;
}

std::unique_ptr<BrekvoxReadout>
CreateReadOut (SkinManager* skin, const Element* element, const juce::String& name, juce::ChangeListener* listener)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    // The size is read once and used twice, for the font and as a separate constructor argument,
    // and the two must agree.
    const auto size = Real (e, A::fontSize);
    const auto font = skin->getFontByFileName (Text (e, A::font), size);
    // Position and size are read together here, unlike for the LED and the meter, because the
    // readout's constructor takes all four numbers.
    const auto place = PlaceAndSize (e);
    auto readout = std::make_unique<BrekvoxReadout> (
        place.getX(), place.getY(), place.getWidth(), place.getHeight(), name, Image (skin, e, C::background), &font,
        size, Colour (e, A::fontColor), Integer (e, A::textJustify), Rect (e, A::textRect));
    // The readout does not own the listener. As with any JUCE listener, it has to be removed
    // before it is destroyed if the readout lives longer.
    if (listener != nullptr)
        readout->addChangeListener (listener);
    SetTooltip (*readout, e);
    // The overlay's bounds are read only once its picture proves valid, so overlayBounds without a
    // picture has no effect.
    const auto overlay = Image (skin, e, A::overlay);
    if (overlay.isValid())
        readout->SetOverlayImage (overlay, Rect (e, A::overlayBounds));
    // In JUCE's horizontal scaling 1.0 is the full glyph width, so a skin has to give a smaller
    // value before text may be squeezed.
    readout->SetMinHorizontalScaling (Real (e, A::minHorzScaling, 1.0));
    return readout;
}

// Built like the LED, from a position and an on and an off picture, with the element's text as an
// extra constructor argument.
std::unique_ptr<BrekvoxMeter> CreateMeter (SkinManager* skin, const Element* element, const juce::String& name)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    auto meter =
        std::make_unique<BrekvoxMeter> (Integer (e, C::positionX), Integer (e, C::positionY), name, Text (e, A::text),
                                        Image (skin, e, C::imageOn), Image (skin, e, C::imageOff));
    SetTooltip (*meter, e);
    return meter;
}

std::unique_ptr<juce::TextEditor> CreateTextEditor (SkinManager* skin, const Element* element, const juce::String& name)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    // A field without a typeface still gets the skin's fontSize, applied to JUCE's default font.
    const auto font = FontOrDefault (*skin, Text (e, A::font), Real (e, A::fontSize));
    // The 0 is the password character, so typed text is shown as it is.
    auto editor = std::make_unique<juce::TextEditor> (name, 0);
    // JUCE applies word wrap only to multi-line editors, so the second argument has no effect
    // while the first is false.
    editor->setMultiLine (false, true);
    // Tab is left for moving the keyboard focus instead of being typed into the field.
    editor->setTabKeyUsedAsCharacter (false);
    // Return and Escape still reach the editor's listeners but are also passed on to the parent,
    // so a dialog can react to them.
    editor->setEscapeAndReturnKeysConsumed (false);
    editor->setCaretVisible (true);
    // In JUCE setFont governs text entered afterwards. The editor is still empty here, so the font
    // covers everything it will show.
    editor->setFont (font);
    editor->setBounds (Rect (e, A::bounds));

    // Pairs each skin attribute with the JUCE colour it sets. A further colour needs only another
    // row.
    const std::pair<const char*, int> colours[] = {
        { A::colorBackground, juce::TextEditor::backgroundColourId },
        { A::colorText, juce::TextEditor::textColourId },
        { A::colorHighlight, juce::TextEditor::highlightColourId },
        { A::colorHighlightText, juce::TextEditor::highlightedTextColourId },
        { A::colorBoxOutline, juce::TextEditor::outlineColourId },
        { A::colorFocusOutline, juce::TextEditor::focusedOutlineColourId },
        { A::colorBoxShadow, juce::TextEditor::shadowColourId },
    };
    // The Has test matters because setColour would otherwise override the look-and-feel's colour
    // even where the skin says nothing. In the call, the inner Colour is the skin reader and
    // juce::Colour wraps its number.
    for (const auto& [attribute, id] : colours)
        if (Has (e, attribute))
            editor->setColour (id, juce::Colour (Colour (e, attribute)));
    return editor;
}

std::unique_ptr<QORLabelComponent> CreateLabel (SkinManager* skin, const Element* element, const juce::String& name)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    // Two values are kept on purpose. Without normalTextColor, textColour takes fontColor while
    // normalText stays 0, and it is normalText that becomes the base of the extended colours
    // below.
    const auto normalText = ColourOr (e, A::normalTextColor, 0);
    const auto textColour = Has (e, A::normalTextColor) ? normalText : Colour (e, A::fontColor);
    const auto place = PlaceAndSize (e);
    // The label starts with an empty text; the real one is set further down.
    auto label = std::make_unique<QORLabelComponent> (skin, place.getX(), place.getY(), place.getWidth(),
                                                      place.getHeight(), name, juce::String(), Text (e, A::font),
                                                      Real (e, A::fontSize), textColour, Integer (e, A::textJustify));
    if (Has (e, SkinAttribute::backgroundColor))
        label->setColour (juce::Label::backgroundColourId, juce::Colour (Colour (e, SkinAttribute::backgroundColor)));
    // dontSendNotification keeps this first text from being reported to label listeners as a
    // change.
    label->setText (Text (e, A::text), juce::dontSendNotification);
    // By default the text may shrink to 70 percent of its normal width before JUCE shortens it.
    label->setMinimumHorizontalScale (Real (e, C::minHorzScale, 0.7));
    label->UseAlpha (Skin_ReadBoolean (e, C::useAlpha, true));
    label->setAlpha (Real (e, A::alpha, 1.0));

    const char* const extended[] = { A::normalTextColor, A::selectedTextColor, A::mouseOverTextColor,
                                     A::normalBgColor,   A::selectedBgColor,   A::mouseOverBgColor };
    // One attribute out of the six is enough to pass on the whole set. With only selectedBgColor
    // given, the selected background takes it, the mouse-over background takes the normal one and
    // all three text colours are 0.
    if (std::any_of (std::begin (extended), std::end (extended), [&e] (const char* a) { return Has (e, a); }))
    {
        const auto normalBackground = Colour (e, A::normalBgColor);
        label->SetExtendedColors (normalText, normalBackground, ColourOr (e, A::selectedTextColor, normalText),
                                  ColourOr (e, A::selectedBgColor, normalBackground),
                                  ColourOr (e, A::mouseOverTextColor, normalText),
                                  ColourOr (e, A::mouseOverBgColor, normalBackground));
    }
    return label;
}

std::unique_ptr<QORToggleButton> CreateToggleButton (SkinManager* skin, const Element* element, bool wantsKeyboardFocus)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    // The off picture alone decides the size, so an on picture of another size does not change the
    // bounds.
    const auto off = Image (skin, e, C::imageOff);
    juce::Rectangle<int> bounds (Integer (e, C::positionX), Integer (e, C::positionY), off.getWidth(), off.getHeight());
    // The two zeros put the button picture at the top-left corner of the bounds, where the
    // labelled variant passes positionBtnX and positionBtnY.
    auto toggle = std::make_unique<QORToggleButton> (bounds, 0, 0, off, Image (skin, e, C::imageOn));
    toggle->setWantsKeyboardFocus (wantsKeyboardFocus);
    return toggle;
}

std::unique_ptr<QORToggleButton>
CreateToggleButtonWithLabel (SkinManager* skin, const Element* element, bool wantsKeyboardFocus)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    // The bounds come from the skin and not from the picture, because they have to hold both the
    // button picture and the label beside it.
    auto bounds = Rect (e, A::ctrlBounds);
    auto toggle = std::make_unique<QORToggleButton> (bounds, Integer (e, C::positionBtnX), Integer (e, C::positionBtnY),
                                                     Image (skin, e, C::imageOff), Image (skin, e, C::imageOn));
    const auto typeface = Text (e, C::labelFont);
    // The typeface decides whether there is a label at all: without labelFont the element's text
    // is not passed on either.
    if (typeface.isNotEmpty())
    {
        const auto size = Real (e, C::labelFontSize);
        const auto font = skin->getFontByFileName (typeface, size);
        toggle->SetLabelInfo (Rect (e, C::labelTextRect), Integer (e, C::labelTextJustify), &font,
                              Colour (e, C::labelFontColor), size, Text (e, A::text));
    }
    // A separate test from the one for the label, so the colours are passed on even when no
    // typeface was given.
    if (Has (e, A::labelFontColorOn) || Has (e, A::labelFontColorOff) || Has (e, C::labelFontColorOver)
        || Has (e, C::labelFontColorDown))
    {
        const auto on = Colour (e, A::labelFontColorOn);
        // The on colour is the fallback for the other three and goes in last. With white for on
        // and grey for off, over and down both turn white.
        toggle->SetTextColours (ColourOr (e, A::labelFontColorOff, on), ColourOr (e, C::labelFontColorOver, on),
                                ColourOr (e, C::labelFontColorDown, on), on);
    }
    toggle->setWantsKeyboardFocus (wantsKeyboardFocus);
    return toggle;
}

std::unique_ptr<QORPaintedButton>
CreatePaintedButton (SkinManager* skin, const Element* element, bool wantsKeyboardFocus)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    // The record must be filled first: both the button and the size of its two fonts come from it.
    PAINTED_BTN_PROPS props;
    SkinReading::PaintedButton (*skin, e, props);
    auto button = BuildPaintedButton (props, wantsKeyboardFocus);
    const auto primary = FontOrDefault (*skin, Text (e, C::labelFont), props.labelSize);
    // The secondary label has its own typeface but shares the primary label's size.
    const auto secondary = FontOrDefault (*skin, Text (e, A::labelFontSecondary), props.labelSize);
    // Both fonts are locals passed by address, so the pointers are good only during these calls.
    button->SetLabelFontPrimary (&primary);
    button->SetLabelFontSecondary (&secondary);
    SetTooltip (*button, e);
    return button;
}

std::unique_ptr<QORWindowSplitter> CreateWindowSplitter (const Element* element)
{
    if (element == nullptr)
        return nullptr;

    namespace S = SkinAttribute;
    const auto& e = *element;
    // Used twice: its corner places the splitter and the whole rectangle becomes the constraints.
    // The splitter's own size comes from width and height instead.
    const auto constraints = Rect (e, S::windowBounds);

    auto splitter = std::make_unique<QORWindowSplitter>();
    splitter->setBounds (constraints.getX(), constraints.getY(), Integer (e, S::width), Integer (e, S::height));
    splitter->SetOrientation (Skin_ReadBoolean (e, S::vertical));
    splitter->SetConstraints (constraints);
    splitter->SetCenterStripeThickness (Integer (e, S::centerStripeWidth));
    splitter->SetCenterDotDimensions (Integer (e, S::centerDotWidth), Integer (e, S::centerDotHeight));
    splitter->SetDefaultPosition (Skin_ReadReal (e, S::defaultPosition));
    splitter->SetColors (Colour (e, S::clrBackground), Colour (e, S::clrCenterStripe), Colour (e, S::clrCenterDot));
    return splitter;
}

std::unique_ptr<QORCheckBox> CreateCheckBox (SkinManager* skin, const Element* element)
{
    if (element == nullptr || skin == nullptr)
        return nullptr;
    const auto& e = *element;

    // The constructor takes a whole-number size, so it is read as an int and widened only for the
    // font lookup.
    const int size = Integer (e, A::fontSize);
    auto checkBox = std::make_unique<QORCheckBox> (
        Text (e, A::text), skin->getFontByFileName (Text (e, A::font), static_cast<float> (size)), size);
    checkBox->setBounds (PlaceAndSize (e));
    checkBox->setColour (juce::ToggleButton::textColourId, juce::Colour (Colour (e, A::fontColor)));
    // The colour the check box draws its focus frame with.
    checkBox->setColour (QORCheckBox::focusOutlineColourId, juce::Colour (Colour (e, A::focusedOutlineColor)));
    // JUCE stores component colours by identifier, so an identifier of TextButton can be set on a
    // check box. It shows only where the drawing code looks up that identifier.
    checkBox->setColour (juce::TextButton::buttonColourId, juce::Colour (Colour (e, A::buttonColor)));
    checkBox->SetDisabledOpacity (Real (e, A::disabledOpacity, 0.5));
    return checkBox;
}
