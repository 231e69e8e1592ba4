/*
 * Draws a rotary knob and turns mouse, wheel and key input into change codes for its listeners.
 * The position is held only as an angle: a drag changes it here and then broadcasts, and GetValue
 * converts it to a parameter value on request. Wheel and key steps broadcast without moving the
 * pointer, which turns only when UpdateControl brings the new position. During a drag
 * UpdateControl leaves the angle alone unless a modifier drives the parameter, so late answers do
 * not pull the pointer from under the mouse. The readout and the global-mix button are children
 * whose events are published again as the knob's own.
 */
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"

#include "ui/toolkit/widgets/controls/ControlPainting.h"

#include <cmath>

namespace
{
    // The whole range of 4.8 radians takes 4.8 * 180 / 1.5 = 576 pixels of linear travel, or 8640
    // with the fine rate.
    constexpr float coarseDegreesPerPixel = 1.5f;
    constexpr float fineDegreesPerPixel = 0.1f;
    // Squared distance from the pivot below which the pointer's direction is too coarse to follow.
    constexpr float deadZone = 26.0f;
} // namespace

QORRotaryKnob::QORRotaryKnob (const juce::Rectangle<int>& bounds,
                              const juce::Image& base,
                              const juce::Rectangle<int>& baseRect,
                              const juce::Image& pointer,
                              const juce::Rectangle<int>& pointerRect)
    : m_base (base)
    , m_baseRect (baseRect)
    , m_pointer (pointer)
    , m_pointerRect (pointerRect)
{
    setBounds (bounds);
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);
}

QORRotaryKnob::~QORRotaryKnob()
{
    // The button is a member and is destroyed after this body, so the knob leaves its listener
    // list first.
    if (m_globalMixButton != nullptr)
        m_globalMixButton->removeListener (this);
}

//==============================================================================
void QORRotaryKnob::SetBackgroundImage (const juce::Image& image, const juce::Rectangle<int>& rectangle)
{
    m_background = image;
    m_backgroundRect = rectangle;
    repaint();
}

// The pointer is still drawn in the constructor's pointer rectangle; `rectangle` places only the
// two backgrounds. The resampled pointer needs no reset here, because ScaledPointer notices a
// different source at the next paint.
void QORRotaryKnob::SetModifierImage (const juce::Image& activeBackground,
                                      const juce::Image& inactiveBackground,
                                      const juce::Image& modifierPointer,
                                      const juce::Rectangle<int>& rectangle)
{
    m_modifierActiveBackground = activeBackground;
    m_modifierInactiveBackground = inactiveBackground;
    m_modifierPointer = modifierPointer;
    m_modifierRect = rectangle;
    repaint();
}

void QORRotaryKnob::SetLabelInfo (
    const juce::Rectangle<int>& rectangle, int justification, const juce::Font* font, juce::uint32 argb, float height)
{
    m_label.Place (rectangle, getLocalBounds(), justification, font, argb, height);
    repaint();
}

void QORRotaryKnob::SetLabelText (const juce::String& text)
{
    if (m_label.SetText (text))
        repaint();
}

void QORRotaryKnob::SetLabelFontColor (juce::uint32 argb)
{
    m_label.SetColour (argb);
    repaint();
}

void QORRotaryKnob::SetReadoutInfo (const juce::Rectangle<int>& rectangle,
                                    const juce::Image& background,
                                    const juce::Font* font,
                                    float fontHeight,
                                    juce::uint32 argb,
                                    int justification,
                                    const juce::Rectangle<int>& textRectangle,
                                    float minHorizontalScale)
{
    // Font colours and tooltip are not stored by the knob and are dropped when there is no
    // readout, so their setters must be called after this.
    m_readout.Replace (rectangle, background, font, fontHeight, argb, justification, textRectangle)
        .SetMinHorizontalScaling (minHorizontalScale);
}

bool QORRotaryKnob::ShowReadoutEditor()
{
    // The false result matters to keyPressed, which returns it so that an unused Return key
    // travels on to the parent.
    if (! m_readout.exists() || ! m_readoutEditable)
        return false;

    m_readout->displayEditor (true);
    return true;
}

void QORRotaryKnob::SetReadoutFontColors (juce::uint32 normal, juce::uint32 mouseOver)
{
    if (m_readout.exists())
        m_readout->SetExtendedFontColors (normal, mouseOver);
}

void QORRotaryKnob::SetReadoutEditable (bool editable)
{
    // Remembered apart from the readout's own state, so that enabling the knob again does not make
    // a read-only readout editable.
    m_readoutEditable = editable;
    if (m_readout.exists())
        m_readout->setEditable (editable);
}

void QORRotaryKnob::SetReadoutAlphaState (bool use, float alpha)
{
    m_readoutAlpha = use;
    m_readoutAlphaValue = alpha;
    // Called directly so that the new alpha shows at once and not only at the next change of the
    // enabled state.
    enablementChanged();
}

void QORRotaryKnob::SetReadoutTooltip (const juce::String& text)
{
    if (m_readout.exists())
        m_readout->setTooltip (text);
}

void QORRotaryKnob::SetDisableCtrlBasedOnReadoutText (bool disable, juce::juce_wchar character)
{
    m_disableOnReadoutText = disable;
    m_disableCharacter = character;
}

void QORRotaryKnob::SetReadoutText (const juce::String& text)
{
    // With the character 'O', "Off" disables the knob and "4.5" or an empty text enables it. This
    // works without a readout too, and a change of state passes through enablementChanged before
    // the text is set.
    if (m_disableOnReadoutText)
        setEnabled (! text.startsWithChar (m_disableCharacter));

    if (m_readout.exists())
        m_readout->setValue (text);
}

void QORRotaryKnob::SetGlobalMixButtonInfo (const juce::Image& up,
                                            const juce::Image& down,
                                            const juce::Image& over,
                                            const juce::Rectangle<int>& rectangle)
{
    // An earlier button must leave the listener and child lists before the assignment below
    // destroys it.
    if (m_globalMixButton != nullptr)
    {
        m_globalMixButton->removeListener (this);
        removeChildComponent (m_globalMixButton.get());
    }

    m_globalMixButton = std::make_unique<juce::DrawableButton> ("Global Mix", juce::DrawableButton::ImageStretched);

    // The button copies the drawables, so locals are enough. The first four arguments are normal,
    // over, down and disabled while off, the last four the same while on. The on state uses the
    // down image throughout, so it shows no mouse-over change.
    juce::DrawableImage upImage, downImage, overImage;
    upImage.setImage (up);
    downImage.setImage (down);
    overImage.setImage (over);
    m_globalMixButton->setImages (&upImage, &overImage, &downImage, &upImage, &downImage, &downImage, &downImage,
                                  &downImage);

    m_globalMixButton->setBounds (rectangle);
    // ScalingFactorChanged starts from these unscaled bounds each time, so repeated scaling does
    // not add up.
    m_globalMixDesignBounds = rectangle;
    // The button flips its own state before buttonClicked runs, so a listener that then asks
    // GetSecondaryValue gets the new state.
    m_globalMixButton->setClickingTogglesState (true);
    // The knob keeps the keyboard focus; G clicks the button.
    m_globalMixButton->setWantsKeyboardFocus (false);
    // Keeps the look-and-feel from filling the area behind the image while the button is on.
    m_globalMixButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    m_globalMixButton->addListener (this);
    addAndMakeVisible (m_globalMixButton.get());
}

bool QORRotaryKnob::ShowGlobalMixButton (bool show)
{
    // A hidden button still exists: HasGlobalMixButton stays true and its toggle state is kept.
    if (m_globalMixButton == nullptr)
        return false;

    m_globalMixButton->setVisible (show);
    return true;
}

void QORRotaryKnob::SetKnobPositionPercent (float fraction)
{
    // Streamed positions arrive for every modulated knob a hundred times a second, most of them unmoved.
    const auto angle = AngleFromFraction (fraction);
    // Exact comparison is enough, as the same fraction gives the same float. Nothing is broadcast
    // here, so a position from the device is not sent back to it.
    if (angle == m_angle)
        return;

    m_angle = angle;
    repaint();
}

//==============================================================================
float QORRotaryKnob::AngleFromFraction (float fraction)
{
    // 0.5 gives -2.4 + 0.5 * 4.8 = 0, straight up; 1.2 is clamped to 1 and gives 2.4.
    return minimumAngle + juce::jlimit (0.0f, 1.0f, fraction) * (maximumAngle - minimumAngle);
}

float QORRotaryKnob::FractionFromAngle (float angle)
{
    // An angle of 1.2 gives (1.2 + 2.4) / 4.8 = 0.75.
    return (juce::jlimit (minimumAngle, maximumAngle, angle) - minimumAngle) / (maximumAngle - minimumAngle);
}

// Works from its arguments alone and changes no knob. `fine` and `last` count only in linear mode,
// `pivot` only in circular mode.
float QORRotaryKnob::DragAngle (KNOB_ROTATION mode,
                                bool fine,
                                float reference,
                                juce::Point<int> last,
                                juce::Point<int> pointer,
                                juce::Point<float> pivot)
{
    auto angle = reference;

    if (mode == KNOB_ROTATION_CIRCULAR)
    {
        const auto dx = static_cast<float> (pointer.x) - pivot.x;
        const auto dy = static_cast<float> (pointer.y) - pivot.y;

        if (dx * dx + dy * dy >= deadZone)
        {
            // Swapped arguments and a negated y measure the angle clockwise from straight up,
            // since screen y grows downwards. A pointer directly left of the pivot gives -1.57,
            // then 4.71; with a reference of -1.5 the difference exceeds pi, so a full turn comes
            // off and -1.57 is left.
            angle = std::atan2 (dx, -dy);
            if (angle < 0.0f)
                angle += juce::MathConstants<float>::twoPi;

            // The turn nearest the reference, so that crossing the gap at the bottom does not jump ends.
            if (std::abs (angle - reference) > juce::MathConstants<float>::pi)
                angle += angle > reference ? -juce::MathConstants<float>::twoPi : juce::MathConstants<float>::twoPi;
        }
    }
    else
    {
        // 10 pixels right and 20 up make a travel of 10 + 20 = 30, which is 30 * 1.5 / 180 = 0.25
        // radians, or about 5 percent of the range.
        const auto travel = static_cast<float> ((pointer.x - last.x) - (pointer.y - last.y));
        const auto degrees = fine ? fineDegreesPerPixel : coarseDegreesPerPixel;
        angle = reference + travel * degrees / 180.0f;
    }

    // In circular mode this holds the knob at its end: from a reference of 2.4, a pointer just
    // past the bottom measures 3.3, stays there as the nearest turn and is clamped back to 2.4.
    return juce::jlimit (minimumAngle, maximumAngle, angle);
}

QORRotaryKnob::KeyAction
QORRotaryKnob::GetKeyAction (const juce::KeyPress& key, bool hasModifier, bool hasGlobalMixButton)
{
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::upKey)
        return KeyAction::stepUp;
    if (code == juce::KeyPress::downKey)
        return KeyAction::stepDown;
    // Tested before G and Return, so a key that counts as a modifier request is never read as one
    // of those, even when the control has no modifier.
    if (IsModifierRequestKey (key))
        return hasModifier ? KeyAction::requestModifier : KeyAction::none;
    if (code == 'G' || code == 'g')
        return hasGlobalMixButton ? KeyAction::toggleGlobalMix : KeyAction::none;
    if (code == juce::KeyPress::returnKey)
        return KeyAction::openReadoutEditor;

    return KeyAction::none;
}

//==============================================================================
juce::uint16 QORRotaryKnob::GetValue()
{
    // Derived from the pointer's angle, so during a drag it gives the position under the mouse
    // before the device has answered.
    float minimum, maximum;
    GetMinMaxValue (minimum, maximum);
    return ValueFromFraction (GetParameterType(), minimum, maximum, GetKnobPositionPercent());
}

juce::uint16 QORRotaryKnob::GetSecondaryValue()
{
    return m_globalMixButton != nullptr && m_globalMixButton->getToggleState() ? 1 : 0;
}

float QORRotaryKnob::GetValueDirect()
{
    // Taken from the readout and not from the angle; a drag does not itself change it.
    return m_readout.exists() ? m_readout->GetValueDirect() : 0.0f;
}

void QORRotaryKnob::SetSecondaryValue (juce::uint16 value)
{
    // Without a notification buttonClicked does not run, so a value from the device is not
    // published as a user's click.
    if (m_globalMixButton != nullptr)
        m_globalMixButton->setToggleState (value != 0, juce::dontSendNotification);
}

void QORRotaryKnob::UpdateControl (juce::uint16, juce::uint16 position, const juce::String& text)
{
    // A modifier moves the parameter on its own, so its position wins even over the user's drag.
    if (GetModifierState() || (! m_dragging && ! IsDisplayOnly()))
        SetKnobPositionPercent (FractionFromPosition (position));

    // The text is shown even when the position was skipped, so the readout follows the device
    // during a drag.
    SetReadoutText (text);
}

void QORRotaryKnob::HideReadoutEditor()
{
    m_readout.HideEditor();
}

bool QORRotaryKnob::IsReadoutEditing()
{
    return m_readout.IsEditing();
}

void QORRotaryKnob::UnitsChanged()
{
    m_readout.ApplyUnits (GetUnitsText());
    repaint();
}

void QORRotaryKnob::MinMaxChanged()
{
    m_readout.ApplyRange (*this);
}

void QORRotaryKnob::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);

    if (m_readout.exists())
        m_readout->SetScalingFactor (GetScalingFactor(), applyTransform);

    if (applyTransform && m_globalMixButton != nullptr)
    {
        juce::Rectangle<int> scaled;
        ScaleBounds (m_globalMixDesignBounds, GetScalingFactor(), scaled);
        m_globalMixButton->setBounds (scaled);
    }
}

void QORRotaryKnob::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Past this check the source is the knob's current readout, so its change code can be read.
    if (! m_readout.IsSource (source))
        return;

    const auto code = m_readout->getChangeCode();
    // These two codes go out as the knob's own, so its owner need not listen to the readout; other
    // codes stop here.
    if (code == PARAM_CHANGE_SELECTED || code == PARAM_CHANGE_VALUE_TYPED)
        broadcastChangeCode (code, false, 0);
}

void QORRotaryKnob::buttonClicked (juce::Button* button)
{
    if (button == m_globalMixButton.get())
        broadcastChangeCode (PARAM_CHANGE_SECONDARY_VALUE, false, 0);
}

//==============================================================================
const juce::Image& QORRotaryKnob::ScaledPointer()
{
    // Having a modifier selects the pointer, whether or not the modifier is active; only the
    // background in paint depends on its activity.
    const auto& source = GetHasModifier() ? m_modifierPointer : m_pointer;
    const auto w = m_pointerRect.getWidth();
    const auto h = m_pointerRect.getHeight();

    if (! source.isValid() || w <= 0 || h <= 0)
    {
        // The invalid image tells paint to draw no pointer, and forgetting the source forces a
        // fresh resample later.
        m_scaledPointer = {};
        m_scaledPointerSource = {};
        return m_scaledPointer;
    }

    // Images compare by the pixel data they share, which is cheap, but drawing into the same image
    // would go unnoticed.
    if (source != m_scaledPointerSource || m_scaledPointer.getWidth() != w || m_scaledPointer.getHeight() != h)
    {
        // Done once per source and size, because repaints come at the rate of streamed positions
        // and a resample for each would be costly.
        m_scaledPointer = source.rescaled (w, h, juce::Graphics::mediumResamplingQuality);
        m_scaledPointerSource = source;
    }

    return m_scaledPointer;
}

juce::Point<float> QORRotaryKnob::PointerCentre() const
{
    // The same point paint rotates about: for a rectangle at x 10 with width 41, both get 30.5.
    // Integer arithmetic would put the drag pivot half a pixel off.
    return m_pointerRect.toFloat().getCentre();
}

void QORRotaryKnob::paint (juce::Graphics& g)
{
    // Later layers cover earlier ones: background, base or modifier image, pointer, label. The
    // child components are painted after this method, on top.
    ControlPainting::DrawStretched (g, m_background, m_backgroundRect);

    if (GetHasModifier())
        ControlPainting::DrawStretched (
            g, GetModifierState() ? m_modifierActiveBackground : m_modifierInactiveBackground, m_modifierRect);
    else
        ControlPainting::DrawStretched (g, m_base, m_baseRect);

    const auto& pointer = ScaledPointer();
    if (pointer.isValid())
    {
        const auto w = static_cast<float> (pointer.getWidth());
        const auto h = static_cast<float> (pointer.getHeight());
        // The rotation about the image's own centre comes first and the move into place second;
        // the other way round the pointer would swing about a wrong point.
        g.drawImageTransformed (pointer, juce::AffineTransform::rotation (m_angle, w / 2.0f, h / 2.0f)
                                             .translated (static_cast<float> (m_pointerRect.getX()),
                                                          static_cast<float> (m_pointerRect.getY())));
    }

    m_label.Paint (g);
}

void QORRotaryKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto inside = m_pointerRect.contains (e.getPosition());

    // Handled before the drag is set up and always left by a return, so a double-click starts no
    // drag. While a modifier drives the parameter it counts only inside the pointer rectangle.
    if (e.getNumberOfClicks() > 1)
    {
        if (! inside && GetModifierState())
            return;

        if (IsSetToDefaultMode())
            broadcastChangeCode (PARAM_CHANGE_RESET_TO_DEFAULT, false, 0);
        else
            ShowReadoutEditor();
        return;
    }

    if (! inside)
        return;

    // The same click on a control without a modifier falls through and starts an ordinary drag.
    if (IsModifierRequestClick (e.mods) && GetHasModifier())
    {
        broadcastChangeCode (PARAM_CHANGE_MODIFIER_REQUESTED, false, 0);
        return;
    }

    // From here UpdateControl holds back positions. The start point and reference angle are taken
    // together, as DragAngle measures travel from one and adds it to the other.
    m_dragging = true;
    m_last = e.getPosition();
    m_referenceAngle = m_angle;
}

void QORRotaryKnob::mouseDrag (const juce::MouseEvent& e)
{
    // A modifier can take over in mid-drag; the drag then stays open but moves nothing.
    if (! isEnabled() || GetModifierState() || ! m_dragging)
        return;

    // The swap holds for this event only and leaves the chosen rotation mode as it was.
    auto mode = m_rotation;
    if (IsAlternateMode())
        mode = mode == KNOB_ROTATION_LINEAR ? KNOB_ROTATION_CIRCULAR : KNOB_ROTATION_LINEAR;

    const auto angle =
        DragAngle (mode, IsSwapGranularityMode(), m_referenceAngle, m_last, e.getPosition(), PointerCentre());
    // At an end stop m_last is not moved, so a linear drag 20 pixels past the end must come back
    // those 20 pixels before the knob turns again.
    if (angle == m_angle)
        return;

    // Angle, reference and last point advance together, so each linear step adds only its own
    // travel and a switch to fine mode does not rescale earlier movement. The angle is set before
    // the broadcast because GetValue reads it.
    m_angle = m_referenceAngle = angle;
    m_last = e.getPosition();
    broadcastChangeCode (PARAM_CHANGE_VALUE_CHANGED, false, 0);
    repaint();
}

void QORRotaryKnob::mouseUp (const juce::MouseEvent&)
{
    // The next UpdateControl may move the pointer again, to the position the device really took.
    m_dragging = false;
}

void QORRotaryKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A sideways scroll carries no step.
    if (isEnabled() && ! GetModifierState() && wheel.deltaY != 0.0f)
        broadcastChangeCode (GetStepChangeBroadcastCode ((wheel.deltaY < 0.0f) != IsMouseScrollReversed(), e.mods),
                             false, 0);

    // The base class passes the wheel on to the parent, whether or not a step was published.
    juce::Component::mouseWheelMove (e, wheel);
}

bool QORRotaryKnob::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    switch (GetKeyAction (key, GetHasModifier(), HasGlobalMixButton()))
    {
        case KeyAction::stepUp:
            broadcastChangeCode (GetStepChangeBroadcastCode (true, key.getModifiers()), false, 0);
            return true;
        case KeyAction::stepDown:
            broadcastChangeCode (GetStepChangeBroadcastCode (false, key.getModifiers()), false, 0);
            return true;
        case KeyAction::requestModifier: broadcastChangeCode (PARAM_CHANGE_MODIFIER_REQUESTED, false, 0); return true;
        // GetKeyAction gives this action only when the button exists, so the pointer is not null.
        // The click is posted as a message and takes effect after this method has returned.
        case KeyAction::toggleGlobalMix: m_globalMixButton->triggerClick(); return true;
        case KeyAction::openReadoutEditor: return ShowReadoutEditor();
        case KeyAction::none: break;
    }

    return false;
}

void QORRotaryKnob::focusGained (FocusChangeType cause)
{
    // Focus set directly by code publishes nothing; only a click or the Tab key counts as a
    // selection.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
}

void QORRotaryKnob::enablementChanged()
{
    const auto enabled = isEnabled();

    if (m_readout.exists())
    {
        if (m_readoutEditable)
            m_readout->setEditable (enabled);
        // A child's alpha multiplies with its parent's, so a disabled knob's readout goes back to
        // 1 and is dimmed only by the knob's own alpha set below.
        if (m_readoutAlpha)
            m_readout->setAlpha (enabled ? m_readoutAlphaValue : 1.0f);
    }

    setAlpha (enabled ? GetEnabledAlpha() : GetDisabledAlpha());
}
