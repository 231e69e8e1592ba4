/*
 * Keeps an on/off state, draws it as one of two images with up to four labels, and reports the
 * user's changes as change codes. Clicks and keys meet in ExecuteToggle, which asks the static
 * DecideToggle what to do, flips the state if told to and then broadcasts. UpdateControl brings
 * the device's state in the other way and broadcasts nothing, so an update isn't echoed. The
 * mouse-over and pressed marks affect the label colours alone. Set the bounds before the labels,
 * whose rectangles are sized from the button's when they are set.
 */
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

#include "ui/toolkit/widgets/controls/ControlPainting.h"

QORToggleButton::QORToggleButton (
    juce::Rectangle<int>& bounds, int imageX, int imageY, const juce::Image& offImage, const juce::Image& onImage)
{
    // Has to run first: it may fill in the caller's bounds, and the image rectangle below falls
    // back to their size when neither image is valid.
    Initialise (bounds, offImage, onImage);

    const auto& sized = offImage.isValid() ? offImage : onImage;
    m_imageRect = sized.isValid() ? juce::Rectangle<int> (imageX, imageY, sized.getWidth(), sized.getHeight())
                                  : juce::Rectangle<int> (imageX, imageY, bounds.getWidth(), bounds.getHeight());
}

QORToggleButton::QORToggleButton (juce::Rectangle<int>& bounds,
                                  juce::Rectangle<int> imageRectangle,
                                  const juce::Image& offImage,
                                  const juce::Image& onImage)
{
    Initialise (bounds, offImage, onImage);
    // The images are stretched into this rectangle, whatever their own size.
    m_imageRect = imageRectangle;
}

void QORToggleButton::Initialise (juce::Rectangle<int>& bounds, const juce::Image& offImage, const juce::Image& onImage)
{
    setName ("QORToggleButton");
    m_offImage = offImage;
    m_onImage = onImage;

    // If either side is 0, the button takes the off image's size and moves to 0, 0, so the x and y
    // passed in are lost. The result is written back through the reference, and the caller sees
    // the final bounds. An invalid off image has no size and leaves the button empty.
    if (bounds.getWidth() == 0 || bounds.getHeight() == 0)
        bounds = { 0, 0, offImage.getWidth(), offImage.getHeight() };

    setBounds (bounds);
}

//==============================================================================
void QORToggleButton::SetLabel (LabelIndex index,
                                juce::Rectangle<int> rectangle,
                                int justification,
                                const juce::Font* font,
                                juce::uint32 argb,
                                float height,
                                const juce::String& text)
{
    auto& label = m_labels[index];
    label.rectangle = ControlPainting::SizedTo (rectangle, getLocalBounds());
    label.justification = justification;
    // A null font keeps the one the label already has. The colour set below shows only while the
    // label isn't coloured by state.
    if (font != nullptr)
        label.font = *font;
    label.colour = juce::Colour (argb);
    label.fontHeight = height;
    label.text = text;
    repaint();
}

void QORToggleButton::SetLabelInfo (juce::Rectangle<int> rectangle,
                                    int justification,
                                    const juce::Font* font,
                                    juce::uint32 argb,
                                    float height,
                                    const juce::String& text)
{
    SetLabel (primary, rectangle, justification, font, argb, height, text);
}

void QORToggleButton::SetSecondaryLabelPosition (juce::Rectangle<int> rectangle, int justification)
{
    // Copies the primary label whole, with its text, font and state colours, so set the primary up
    // first. Later changes to the primary don't carry over, and the copied text shows until
    // SetSecondaryLabelText replaces it.
    m_labels[secondary] = m_labels[primary];
    m_labels[secondary].rectangle = ControlPainting::SizedTo (rectangle, getLocalBounds());
    m_labels[secondary].justification = justification;
    repaint();
}

void QORToggleButton::SetLabelText (const juce::String& text)
{
    if (text == m_labels[primary].text)
        return;

    m_labels[primary].text = text;
    repaint();
}

void QORToggleButton::SetSecondaryLabelText (const juce::String& text)
{
    if (text == m_labels[secondary].text)
        return;

    m_labels[secondary].text = text;
    repaint();
}

void QORToggleButton::SetTextColours (juce::uint32 normal,
                                      juce::uint32 mouseOver,
                                      juce::uint32 pressed,
                                      juce::uint32 active)
{
    // The on and off legends are left as they are. From here on LabelColour ignores the single
    // colour of these two labels.
    for (auto index : { primary, secondary })
    {
        auto& label = m_labels[index];
        label.normal = juce::Colour (normal);
        label.mouseOver = juce::Colour (mouseOver);
        label.pressed = juce::Colour (pressed);
        label.active = juce::Colour (active);
        label.colouredByState = true;
    }

    repaint();
}

void QORToggleButton::SetOnLabel (juce::Rectangle<int> rectangle,
                                  int justification,
                                  const juce::Font* font,
                                  juce::uint32 argb,
                                  float height,
                                  const juce::String& text)
{
    SetLabel (onLegend, rectangle, justification, font, argb, height, text);
}

void QORToggleButton::SetOffLabel (juce::Rectangle<int> rectangle,
                                   int justification,
                                   const juce::Font* font,
                                   juce::uint32 argb,
                                   float height,
                                   const juce::String& text)
{
    SetLabel (offLegend, rectangle, justification, font, argb, height, text);
}

void QORToggleButton::SetModifierImage (int x, int y, const juce::Image& inactiveImage, const juce::Image& activeImage)
{
    m_modifierInactive = inactiveImage;
    m_modifierActive = activeImage;
    // This rectangle is where the modifier image is drawn and also a second area that
    // HitTestButtonImages accepts as a hit.
    m_modifierRect = { x, y, inactiveImage.getWidth(), inactiveImage.getHeight() };
    repaint();
}

void QORToggleButton::SetButtonState (bool on, bool notify)
{
    // Setting the state it already has does nothing, and no code goes out even when notify is set.
    // The state is taken as given; the reversal in UpdateControl doesn't apply here.
    if (on == m_on)
        return;

    m_on = on;
    repaint();

    if (notify)
        broadcastChangeCode (PARAM_CHANGE_PRESSED, false, 0);
}

void QORToggleButton::SetMouseButtonButtonClick (bool left, bool right)
{
    m_leftButton = left;
    m_rightButton = right;
}

void QORToggleButton::AllowKeyboardToggle (bool arrows, bool space, bool returnKey)
{
    m_keyboard = { arrows, space, returnKey };
}

void QORToggleButton::FillBackground (bool fill, juce::uint32 argb)
{
    if (fill == m_fillBackground)
        return;

    m_fillBackground = fill;
    m_fillColour = juce::Colour (argb);
    repaint();
}

void QORToggleButton::UseAlpha (bool use)
{
    if (use == m_useAlpha)
        return;

    m_useAlpha = use;
    repaint();
}

//==============================================================================
bool QORToggleButton::HitTestButtonImages (const juce::MouseEvent& e)
{
    // An empty rectangle contains no point, so without a modifier image the main image alone can
    // be hit.
    const auto hit = m_imageRect.contains (e.getPosition()) || m_modifierRect.contains (e.getPosition());
    // Needs both a repeated click and the set-to-default mode; outside that mode a fast second
    // click is an ordinary press and flips the button back.
    const auto setToDefault = e.getNumberOfClicks() > 1 && IsSetToDefaultMode();
    return ExecuteToggle (hit, IsModifierRequestClick (e.mods), setToDefault);
}

bool QORToggleButton::ExecuteToggle (bool hit, bool modifierRequest, bool setToDefault)
{
    const auto outcome =
        DecideToggle (isEnabled(), GetModifierState(), GetHasModifier(), hit, modifierRequest, setToDefault);

    // The flip comes before the broadcast, so a listener that reads the state in answer finds the
    // new one.
    if (outcome.flip)
    {
        m_on = ! m_on;
        repaint();
    }

    if (outcome.code != PARAM_CHANGE_NONE)
        broadcastChangeCode (outcome.code, false, 0);

    return outcome.handled;
}

QORToggleButton::TOGGLE_OUTCOME QORToggleButton::DecideToggle (
    bool enabled, bool modifierActive, bool hasModifier, bool hit, bool modifierRequest, bool setToDefault)
{
    // The one outcome that counts as not handled. An enabled button reports the input as handled
    // even when nothing comes of it, such as a click beside the images.
    if (! enabled)
        return { false, false, PARAM_CHANGE_NONE };

    // Without a modifier to ask for, the request is dropped and the input goes on as an ordinary
    // press, which may still flip the switch.
    const auto requestsModifier = modifierRequest && hasModifier;

    // While a modifier drives the parameter the switch stays as the device says.
    if (modifierActive)
        return { true, false, requestsModifier ? PARAM_CHANGE_MODIFIER_REQUESTED : PARAM_CHANGE_NONE };

    // The order of these tests settles overlaps: a double click with the request keys held resets
    // to the default. Neither the reset nor the request needs a hit on an image, and neither flips
    // the switch here; the flip belongs to a plain hit.
    if (setToDefault)
        return { true, false, PARAM_CHANGE_RESET_TO_DEFAULT };
    if (requestsModifier)
        return { true, false, PARAM_CHANGE_MODIFIER_REQUESTED };
    if (hit)
        return { true, true, PARAM_CHANGE_PRESSED };

    return { true, false, PARAM_CHANGE_NONE };
}

QORToggleButton::KeyAction
QORToggleButton::GetKeyAction (const juce::KeyPress& key, bool on, KEYBOARD_TOGGLES allowed, bool hasModifier)
{
    const auto code = key.getKeyCode();

    // Up can only switch on and down only off, so a held or repeated arrow key doesn't make the
    // button flicker. Return and space flip it either way.
    if (code == juce::KeyPress::upKey)
        return allowed.arrows && ! on ? KeyAction::toggle : KeyAction::none;
    if (code == juce::KeyPress::downKey)
        return allowed.arrows && on ? KeyAction::toggle : KeyAction::none;
    if (code == juce::KeyPress::returnKey)
        return allowed.returnKey ? KeyAction::toggle : KeyAction::none;
    if (code == juce::KeyPress::spaceKey)
        return allowed.space ? KeyAction::toggle : KeyAction::none;
    if (IsModifierRequestKey (key))
        return hasModifier ? KeyAction::requestModifier : KeyAction::none;

    return KeyAction::none;
}

//==============================================================================
void QORToggleButton::UpdateControl (juce::uint16 value, juce::uint16, const juce::String&)
{
    // The comparison inverts the value when reversed: a value of 1 gives on normally and off when
    // reversed, and 0 the other way round.
    const auto on = (value != 0) != m_reverse;
    if (on == m_on)
        return;

    m_on = on;
    repaint();
}

void QORToggleButton::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

//==============================================================================
juce::Colour QORToggleButton::LabelColour (const LABEL_PROPS& label) const
{
    if (! label.colouredByState)
        return label.colour;
    // Pressed wins over mouse-over, and both win over on and off, so a label shows the button's
    // state once the pointer has left and the button is released.
    if (m_pressed)
        return label.pressed;
    if (m_mouseOver)
        return label.mouseOver;
    return m_on ? label.active : label.normal;
}

void QORToggleButton::paint (juce::Graphics& g)
{
    if (m_fillBackground)
    {
        g.setColour (m_fillColour);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
        // JUCE draws images with the opacity of the current colour, so a half transparent fill
        // would otherwise fade the images drawn next.
        g.setOpacity (1.0f);
    }

    // Drawn before the button's own image, which covers it where the two rectangles overlap.
    if (GetHasModifier())
        ControlPainting::DrawStretched (g, GetModifierState() ? m_modifierActive : m_modifierInactive, m_modifierRect);

    ControlPainting::DrawStretched (g, m_on ? m_onImage : m_offImage, m_imageRect);

    // Labels with text are drawn whether the button is on or off, later ones over earlier ones.
    for (const auto& label : m_labels)
        if (label.text.isNotEmpty())
            ControlPainting::DrawLabel (g, label.text, label.font, label.fontHeight, LabelColour (label),
                                        label.rectangle, juce::Justification (label.justification));
}

void QORToggleButton::RepaintForStateColours()
{
    if (m_labels[primary].colouredByState || m_labels[secondary].colouredByState || m_labels[offLegend].colouredByState)
        repaint();
}

void QORToggleButton::mouseEnter (const juce::MouseEvent&)
{
    // The mark is kept even when no label uses it, so state colours set while the pointer is over
    // the button come out right at once.
    m_mouseOver = true;
    RepaintForStateColours();
}

void QORToggleButton::mouseExit (const juce::MouseEvent&)
{
    m_mouseOver = false;
    RepaintForStateColours();
}

void QORToggleButton::mouseDown (const juce::MouseEvent& e)
{
    // Presses with a mouse button that isn't counted leave both the pressed look and the state
    // alone.
    if (! CountsMouseButtons (m_leftButton, m_rightButton, e.mods))
        return;

    m_pressed = true;
    RepaintForStateColours();
    // The button acts on the press; the release ends the pressed look and decides nothing. A press
    // beside the images still shows as pressed, since the mark is set before the hit test.
    HitTestButtonImages (e);
}

void QORToggleButton::mouseUp (const juce::MouseEvent& e)
{
    // In JUCE a mouse-up event still carries the button that was let go, so the test that accepted
    // the press fits the release too.
    if (! CountsMouseButtons (m_leftButton, m_rightButton, e.mods))
        return;

    m_pressed = false;
    RepaintForStateColours();
}

bool QORToggleButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    switch (GetKeyAction (key, m_on, m_keyboard, GetHasModifier()))
    {
        // A key has no position, so the hit is passed as true. DecideToggle can still refuse the
        // flip: while a modifier is active the key counts as handled but changes nothing.
        case KeyAction::toggle: return ExecuteToggle (true, false, false);
        // With the hit passed as false, this path can ask for the modifier but never flip the
        // switch.
        case KeyAction::requestModifier: return ExecuteToggle (false, true, false);
        case KeyAction::none: break;
    }

    return false;
}

void QORToggleButton::focusGained (FocusChangeType cause)
{
    // Grabbing the focus from code stays silent, so listeners hear of a selection when the user
    // clicks or tabs to the button.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
}

void QORToggleButton::enablementChanged()
{
    // Without the alpha option the button looks the same when disabled; DecideToggle and
    // keyPressed refuse its input either way.
    if (m_useAlpha)
        setAlpha (isEnabled() ? GetEnabledAlpha() : GetDisabledAlpha());
}
