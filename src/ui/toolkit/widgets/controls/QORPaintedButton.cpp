/*
 * Draws a rounded button in code from three colour sets and works as a push button or a toggle.
 * Setters store a value and, in most cases, repaint; paint hands the current flags to ChooseLook,
 * which picks the colour set, gradient and opacity. Mouse release, Return and Space end in
 * ExecuteButtonPress, which flips a toggle, broadcasts the press and starts a timer that ends the
 * pressed look. UpdateControl sets the toggle state without broadcasting.
 */
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"

namespace
{
    // How long the pressed look outlasts a click.
    constexpr int flashMs = 100;

    const juce::Colour defaultBorder (0xff00674c);
    const juce::Colour defaultFill (0xff113a2f);
    const juce::Colour defaultLabel (0xfff5f5f5);

    // Stores the value; whether it changed.
    template <typename T>
    bool Assign (T& target, const T& value)
    {
        if (target == value)
            return false;

        target = value;
        return true;
    }
} // namespace

QORPaintedButton::QORPaintedButton (int x, int y, int width, int height)
    : m_normal { defaultBorder, defaultFill, defaultFill, defaultLabel }
    , m_over (m_normal)
    , m_down (m_normal)
{
    setBounds (x, y, width, height);
    SetDefaultBounds (getBounds());
}

//==============================================================================
void QORPaintedButton::SetCornerSize (float size)
{
    if (Assign (m_cornerSize, size))
        repaint();
}

void QORPaintedButton::SetBorderThickness (float thickness)
{
    if (Assign (m_borderThickness, thickness))
        repaint();
}

void QORPaintedButton::SetBorderColors (juce::uint32 normal, juce::uint32 down)
{
    // Both results are taken before the test: written directly into `||`, a changed first colour
    // would leave the second unassigned.
    const auto a = Assign (m_normal.border, juce::Colour (normal));
    const auto b = Assign (m_down.border, juce::Colour (down));
    if (a || b)
        repaint();
}

void QORPaintedButton::SetFillColors (juce::uint32 normal, juce::uint32 down)
{
    // Plain fills switch the normal and down gradients off, so a gradient has to be set after this
    // call to be seen.
    const auto a = Assign (m_normalGradient, false);
    const auto b = Assign (m_downGradient, false);
    const auto c = Assign (m_normal.fill1, juce::Colour (normal));
    const auto d = Assign (m_down.fill1, juce::Colour (down));
    if (a || b || c || d)
        repaint();
}

void QORPaintedButton::SetLabelColors (juce::uint32 normal, juce::uint32 down)
{
    const auto a = Assign (m_normal.label, juce::Colour (normal));
    const auto b = Assign (m_down.label, juce::Colour (down));
    if (a || b)
        repaint();
}

void QORPaintedButton::SetOverColors (juce::uint32 border, juce::uint32 fill, juce::uint32 label)
{
    const auto a = Assign (m_overGradient, false);
    const auto b = Assign (m_over.border, juce::Colour (border));
    const auto c = Assign (m_over.fill1, juce::Colour (fill));
    const auto d = Assign (m_over.label, juce::Colour (label));
    // Hovering has no look of its own until this flag is set.
    const auto e = Assign (m_overColoursSet, true);
    if (a || b || c || d || e)
        repaint();
}

void QORPaintedButton::SetNormalGradient (juce::uint32 colour1, juce::uint32 colour2)
{
    m_normalGradient = true;
    m_normal.fill1 = juce::Colour (colour1);
    m_normal.fill2 = juce::Colour (colour2);
    repaint();
}

void QORPaintedButton::SetDownGradient (juce::uint32 colour1, juce::uint32 colour2)
{
    m_downGradient = true;
    m_down.fill1 = juce::Colour (colour1);
    m_down.fill2 = juce::Colour (colour2);
    repaint();
}

void QORPaintedButton::SetOverGradient (juce::uint32 colour1, juce::uint32 colour2)
{
    // Seen only once SetOverColors has run, and to be set after it, because that call turns the
    // gradient off again.
    m_overGradient = true;
    m_over.fill1 = juce::Colour (colour1);
    m_over.fill2 = juce::Colour (colour2);
    repaint();
}

void QORPaintedButton::SetLabelFont (const juce::Font* font, float size, int justification)
{
    m_labelFont = font != nullptr ? *font : juce::Font();
    m_labelFontSize = size;
    m_labelJustification = juce::Justification (justification);
    repaint();
}

void QORPaintedButton::SetLabelFontPrimary (const juce::Font* font)
{
    // Stored only; UseSecondaryFont makes it the label font.
    m_primaryFont = font != nullptr ? *font : juce::Font();
}

void QORPaintedButton::SetLabelFontSecondary (const juce::Font* font)
{
    m_secondaryFont = font != nullptr ? *font : juce::Font();
}

void QORPaintedButton::UseSecondaryFont (bool secondary)
{
    // A copy: the label font is replaced by the font it is made from.
    const auto font = secondary ? m_secondaryFont : m_primaryFont;
    SetLabelFont (&font, m_labelFontSize, m_labelJustification.getFlags());
}

void QORPaintedButton::SetLabelText (const juce::String& text)
{
    if (Assign (m_labelText, text))
        repaint();
}

void QORPaintedButton::SetToggleState (ToggleState state)
{
    // Assign stands first so that the state is kept even outside toggle mode, where it is not
    // drawn.
    if (Assign (m_toggleState, state) && m_toggleMode)
        repaint();
}

void QORPaintedButton::SetOpacity (bool use, float normal, float down)
{
    const auto a = Assign (m_opacityMode, use);
    const auto b = Assign (m_opacityNormal, normal);
    const auto c = Assign (m_opacityDown, down);
    if (a || b || c)
        repaint();
}

void QORPaintedButton::SetAlpha (bool use, float enabled, float disabled)
{
    // Nothing is applied here; enablementChanged uses the values at the next change.
    m_alphaMode = use;
    m_alphaEnabled = enabled;
    m_alphaDisabled = disabled;
}

void QORPaintedButton::EnableFocusRect (bool enable)
{
    if (Assign (m_focusRect, enable))
        repaint();
}

void QORPaintedButton::ExecuteButtonPress()
{
    // Flipped before the broadcast, so a listener that asks for the state gets the new one. A
    // state other than ToggleOff becomes ToggleOff.
    if (m_toggleMode)
        m_toggleState = m_toggleState == ToggleOff ? ToggleOn : ToggleOff;

    broadcastChangeCode (PARAM_CHANGE_PRESSED, false, 0);
    // A further press within the 100 ms starts the count again.
    startTimer (flashMs);
    repaint();
}

//==============================================================================
QORPaintedButton::LOOK QORPaintedButton::ChooseLook (const LOOK_INPUTS& in)
{
    // Toggle mode is decided first and ignores `pressed`; after it opacity mode comes before
    // pressed, and pressed before hover. With mouseOver and pressed both set, a plain button
    // therefore gets the down set.
    const auto over = in.mouseOver && in.overColoursSet;

    if (in.toggleMode)
    {
        // A toggle shows its state, so its gradient follows the normal look's alone.
        if (in.opacityMode)
            return { ColourSet::normal, in.normalGradient, true,
                     in.toggleState != ToggleOff ? in.opacityDown : in.opacityNormal };

        // Without a hover look ToggleOn gives the normal set and ToggleOff the down set; another
        // state keeps this initial value.
        auto set = ColourSet::normal;
        if (in.toggleState == ToggleOn)
            set = over ? ColourSet::over : ColourSet::normal;
        else if (in.toggleState == ToggleOff)
            set = over ? ColourSet::over : ColourSet::down;

        return { set, in.normalGradient, false, 1.0f };
    }

    // Here a press changes the opacity alone, and hovering changes nothing.
    if (in.opacityMode)
        return { ColourSet::normal, in.normalGradient, true, in.pressed ? in.opacityDown : in.opacityNormal };

    if (in.pressed)
        return { ColourSet::down, in.downGradient, false, 1.0f };
    if (over)
        return { ColourSet::over, in.overGradient, false, 1.0f };
    return { ColourSet::normal, in.normalGradient, false, 1.0f };
}

const QORPaintedButton::COLOUR_SET& QORPaintedButton::ColoursOf (ColourSet set) const
{
    switch (set)
    {
        case ColourSet::over: return m_over;
        case ColourSet::down: return m_down;
        case ColourSet::normal: break;
    }

    return m_normal;
}

//==============================================================================
void QORPaintedButton::UpdateControl (juce::uint16 value, juce::uint16, const juce::String&)
{
    SetToggleState (value != 0 ? ToggleOn : ToggleOff);
}

void QORPaintedButton::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

//==============================================================================
void QORPaintedButton::paint (juce::Graphics& g)
{
    // The values are matched to the fields by position, and several neighbours are bools, so a
    // swapped pair would still compile.
    const auto look =
        ChooseLook ({ m_toggleMode, m_opacityMode, m_toggleState, m_pressed, m_mouseOver, m_overColoursSet,
                      m_normalGradient, m_overGradient, m_downGradient, m_opacityNormal, m_opacityDown });
    const auto& colours = ColoursOf (look.set);

    const auto t = m_borderThickness;
    const auto outer = getLocalBounds().toFloat();
    // The border is the part of the outer shape that this one leaves uncovered: 100 by 30 with a
    // thickness of 2 gives 96 by 26 at (2, 2). With a thickness over half the size, the inner size
    // is held at 0 instead of going negative.
    const juce::Rectangle<float> inner (t, t, juce::jmax (outer.getWidth() - 2.0f * t, 0.0f),
                                        juce::jmax (outer.getHeight() - 2.0f * t, 0.0f));

    g.setColour (colours.border);
    g.fillRoundedRectangle (outer, m_cornerSize);

    if (look.gradient)
        g.setGradientFill (
            juce::ColourGradient (colours.fill1, 0.0f, 0.0f, colours.fill2, 0.0f, inner.getHeight(), false));
    else
        g.setColour (colours.fill1);

    // After the fill is set, because setting a colour or a gradient starts from its own alpha. The
    // border below was drawn without this opacity and shows through.
    if (look.useOpacity)
        g.setOpacity (look.opacity);

    g.fillRoundedRectangle (inner, m_cornerSize);

    g.setFont (m_labelFont.withHeight (m_labelFontSize));
    // Multiplied, so a label colour that is already half transparent ends at a quarter with an
    // opacity of 0.5.
    g.setColour (colours.label.withMultipliedAlpha (look.useOpacity ? look.opacity : 1.0f));
    g.drawText (m_labelText, inner, m_labelJustification, true);

    if (m_focusRect && hasKeyboardFocus (false))
    {
        const juce::Rectangle<float> outline (inner.getX() + 1.0f, inner.getY() + 1.0f,
                                              juce::jmax (inner.getWidth() - 2.0f, 0.0f),
                                              juce::jmax (inner.getHeight() - 2.0f, 0.0f));
        g.setColour (colours.fill1.contrasting (1.0f).withMultipliedAlpha (look.useOpacity ? look.opacity : 1.0f));
        g.drawRoundedRectangle (outline, m_cornerSize, 0.75f);
    }
}

void QORPaintedButton::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    m_pressed = true;
    repaint();
}

void QORPaintedButton::mouseUp (const juce::MouseEvent& e)
{
    // A release outside the button cancels the press: no broadcast, and the pressed look ends at
    // once.
    if (isEnabled() && getLocalBounds().contains (e.getPosition()))
    {
        // The pressed look stays until the flash ends.
        ExecuteButtonPress();
        return;
    }

    m_pressed = false;
    repaint();
}

void QORPaintedButton::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    m_mouseOver = true;
    repaint();
}

void QORPaintedButton::mouseExit (const juce::MouseEvent&)
{
    // Cleared even when disabled, so that no stale hover look returns later.
    m_mouseOver = false;
    if (isEnabled())
        repaint();
}

bool QORPaintedButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::spaceKey))
    {
        ExecuteButtonPress();
        return true;
    }

    return false;
}

void QORPaintedButton::focusGained (FocusChangeType)
{
    repaint();
}

void QORPaintedButton::focusLost (FocusChangeType)
{
    repaint();
}

void QORPaintedButton::enablementChanged()
{
    if (m_alphaMode)
        setAlpha (isEnabled() ? m_alphaEnabled : m_alphaDisabled);

    // A button disabled under the mouse comes back without the hover look until the mouse enters
    // again.
    if (! isEnabled())
        m_mouseOver = false;
}

void QORPaintedButton::timerCallback()
{
    m_pressed = false;
    repaint();
    // A JUCE timer repeats until it is stopped; one tick is enough.
    stopTimer();
}
