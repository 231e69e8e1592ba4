/*
 * Turns the attributes of one skin element into plain values and, for painted buttons, a record
 * into a finished control. PaintedButton does the reading and needs the engine for its font;
 * BuildPaintedButton works from the record alone, so it can run later and more than once for the
 * same look. Nothing is kept between calls: all state lives in the caller's record. The order of
 * steps matters in both, since some values are derived from earlier ones and some setters undo
 * others.
 */
#include "ui/toolkit/factories/SkinReading.h"

#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"

namespace SkinReading
{
    juce::Rectangle<int> PlaceAndSize (const Element& e)
    {
        namespace A = SkinControlAttribute;
        return { Integer (e, A::positionX), Integer (e, A::positionY), Integer (e, SkinAttribute::width),
                 Integer (e, SkinAttribute::height) };
    }

    juce::Image Image (SkinManager* skin, const Element& e, juce::StringRef attribute)
    {
        const auto name = Text (e, attribute);
        // An empty name stops here because the lookup answers unknown names with a fallback
        // picture, which would then appear where the skin asked for none.
        if (name.isEmpty() || skin == nullptr)
            return {};
        return skin->getImageFromHashcodeAndTest (Skin_ImageKey (name));
    }

    // Writes every field except `labelFont`, which keeps its old value when the attribute is
    // empty. Pass a freshly reset record, or a font from an earlier reading stays in place.
    void PaintedButton (SkinManager& skin, const Element& e, PAINTED_BTN_PROPS& p)
    {
        namespace A = SkinControlAttribute;

        p.present = true;
        p.bounds = PlaceAndSize (e);
        p.toggleMode = Skin_ReadBoolean (e, A::toggleMode);
        p.useFocusRect = Skin_ReadBoolean (e, A::useFocusRect);
        p.cornerSize = Real (e, A::buttonCornerSize);
        p.borderThickness = Real (e, A::borderThickness);

        // The normal colour stands for every state; the over and down attributes replace theirs when given.
        const auto byState = [&e] (juce::StringRef normal, juce::StringRef over, juce::StringRef down,
                                   juce::uint32& normalColour, juce::uint32& overColour, juce::uint32& downColour)
        {
            // Must be set first, as the next two lines fall back to it. With a normal colour of
            // 0xff202020, an over colour of 0xff404040 and no down colour, the results are
            // 0xff202020, 0xff404040 and 0xff202020.
            normalColour = Colour (e, normal);
            overColour = ColourOr (e, over, normalColour);
            downColour = ColourOr (e, down, normalColour);
        };
        byState (A::borderNormalColor, A::borderOverColor, A::borderDownColor, p.borderNormal, p.borderOver,
                 p.borderDown);
        // The gradient flags do not inherit as the colours do: each state reads its own attribute,
        // so a gradient for the normal state does not bring one for over or down.
        p.fillNormal.gradient = Skin_ReadBoolean (e, A::fillNormalGradient);
        p.fillOver.gradient = Skin_ReadBoolean (e, A::fillOverGradient);
        p.fillDown.gradient = Skin_ReadBoolean (e, A::fillDownGradient);
        byState (A::fillNormalColor1, A::fillOverColor1, A::fillDownColor1, p.fillNormal.colour1, p.fillOver.colour1,
                 p.fillDown.colour1);
        byState (A::fillNormalColor2, A::fillOverColor2, A::fillDownColor2, p.fillNormal.colour2, p.fillOver.colour2,
                 p.fillDown.colour2);
        byState (A::labelNormalColor, A::labelOverColor, A::labelDownColor, p.labelNormal, p.labelOver, p.labelDown);
        // Tests the attributes, not the values, because byState has already copied the normal
        // colours into missing over colours. One given attribute is enough; the others then pass
        // on their normal colour.
        p.hasOverColours = Has (e, A::borderOverColor) || Has (e, A::fillOverColor1) || Has (e, A::fillOverColor2)
                           || Has (e, A::labelOverColor);

        p.labelText = Text (e, A::labelText);
        p.labelJustification = Has (e, A::labelJustify) ? Integer (e, A::labelJustify) : 36;
        // Read before the font, which is built at this height.
        p.labelSize = Real (e, A::labelFontSize);
        if (Has (e, A::labelFont))
            p.labelFont = skin.getFontByFileName (Text (e, A::labelFont), p.labelSize);
        p.useOpacity = Skin_ReadBoolean (e, A::useOpacity);
        p.opacityNormal = Real (e, A::opacityNormal);
        p.opacityDown = Real (e, A::opacityDown);
        p.useAlpha = Skin_ReadBoolean (e, A::useAlpha);
        p.alphaEnabled = Real (e, A::alphaEnabled);
        p.alphaDisabled = Real (e, A::alphaDisabled);
    }

    // Expects a filled record and does not check `present`, so the caller has to; a default record
    // would give a button of size 0 by 0.
    std::unique_ptr<QORPaintedButton> BuildPaintedButton (const PAINTED_BTN_PROPS& p, bool wantsKeyboardFocus)
    {
        auto button = std::make_unique<QORPaintedButton> (p.bounds.getX(), p.bounds.getY(), p.bounds.getWidth(),
                                                          p.bounds.getHeight());
        button->SetToggleMode (p.toggleMode);
        button->SetOpacity (p.useOpacity, p.opacityNormal, p.opacityDown);
        button->SetAlpha (p.useAlpha, p.alphaEnabled, p.alphaDisabled);
        button->SetCornerSize (p.cornerSize);
        button->SetBorderThickness (p.borderThickness);
        button->SetBorderColors (p.borderNormal, p.borderDown);
        // Sets the plain fills from the first colours; a state with a gradient gets both its
        // colours further down.
        button->SetFillColors (p.fillNormal.colour1, p.fillDown.colour1);
        button->SetLabelColors (p.labelNormal, p.labelDown);
        button->SetLabelFont (&p.labelFont, p.labelSize, p.labelJustification);
        button->SetLabelText (p.labelText);
        button->setWantsKeyboardFocus (wantsKeyboardFocus);
        // The over colours switch the over gradient off, so they come before the gradients.
        if (p.hasOverColours)
            button->SetOverColors (p.borderOver, p.fillOver.colour1, p.labelOver);
        if (p.fillNormal.gradient)
            button->SetNormalGradient (p.fillNormal.colour1, p.fillNormal.colour2);
        if (p.fillDown.gradient)
            button->SetDownGradient (p.fillDown.colour1, p.fillDown.colour2);
        // Does not depend on `hasOverColours`: with the gradient flag set but no over colours
        // given, the gradient runs between the two normal fill colours that the record inherited.
        if (p.fillOver.gradient)
            button->SetOverGradient (p.fillOver.colour1, p.fillOver.colour2);
        button->EnableFocusRect (p.useFocusRect);
        return button;
    }
} // namespace SkinReading
