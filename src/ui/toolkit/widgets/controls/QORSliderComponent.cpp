/*
 * Turns pointer, wheel and key input into change codes for listeners, and device updates into a
 * thumb position. A press or drag moves the thumb first and broadcasts after that; listeners then
 * call GetValue, which works the value out from where the thumb stands. Wheel and key steps
 * broadcast a code alone, and the thumb waits for the UpdateControl that follows. The thumb's
 * pixel position is thus the slider's stored value, while the direct value holds the number last
 * shown or typed in the readout.
 */
#include "ui/toolkit/widgets/controls/QORSliderComponent.h"

#include "ui/toolkit/widgets/controls/ControlPainting.h"

QORSliderComponent::QORSliderComponent (const juce::Rectangle<int>& boundsWithUnits,
                                        const juce::Rectangle<int>& boundsWithoutUnits,
                                        int trackX,
                                        int trackY,
                                        int thumbX,
                                        int thumbY,
                                        int travelStart,
                                        int travelEnd,
                                        const juce::String& thumbTooltip,
                                        bool vertical,
                                        const juce::Image& track,
                                        const juce::Image& thumb,
                                        const juce::Image& thumbPressed)
    : m_track (track)
    , m_trackRect (trackX, trackY, track.getWidth(), track.getHeight())
    , m_vertical (vertical)
    , m_travelStart (travelStart)
    , m_travelEnd (travelEnd)
    , m_boundsWithUnits (boundsWithUnits)
    , m_boundsWithoutUnits (boundsWithoutUnits)
{
    setName ("Slider");
    setBounds (boundsWithoutUnits);

    // The slider owns the thumb; addAndMakeVisible takes no ownership. The thumb keeps a plain
    // pointer back to the slider and must not outlive it.
    m_thumb = std::make_unique<QORSliderButton> (thumbX, thumbY, vertical, thumb, thumbPressed, this);
    m_thumb->setTooltip (thumbTooltip);
    addAndMakeVisible (m_thumb.get());

    // The thumb refuses the focus, so the slider has to take it for keyPressed to be called.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
}

QORSliderComponent::~QORSliderComponent() = default;

//==============================================================================
void QORSliderComponent::SetLabelInfo (
    const juce::Rectangle<int>& rectangle, int justification, const juce::Font* font, juce::uint32 argb, float height)
{
    m_label.Place (rectangle, getLocalBounds(), justification, font, argb, height);
    repaint();
}

void QORSliderComponent::SetLabelText (const juce::String& text)
{
    if (m_label.SetText (text))
        repaint();
}

void QORSliderComponent::SetLabelFontColor (juce::uint32 argb)
{
    m_label.SetColour (argb);
    repaint();
}

void QORSliderComponent::SetReadoutInfo (const juce::Rectangle<int>& rectangle,
                                         const juce::Image& background,
                                         const juce::Font* font,
                                         float fontHeight,
                                         juce::uint32 argb,
                                         int justification,
                                         const juce::Rectangle<int>& textRectangle)
{
    m_readout.Replace (rectangle, background, font, fontHeight, argb, justification, textRectangle);
}

void QORSliderComponent::SetReadoutFontColors (juce::uint32 normal, juce::uint32 mouseOver)
{
    if (m_readout.exists())
        m_readout->SetExtendedFontColors (normal, mouseOver);
}

void QORSliderComponent::SetReadoutText (const juce::String& text)
{
    if (! m_readout.exists())
        return;

    // Reads the leading number and ignores what follows: "-12.5 dB" gives -12.5, and text that
    // doesn't start with a number gives 0.
    m_directValue = text.getFloatValue();
    m_readout->setValue (text);
}

void QORSliderComponent::SetModifierImage (int x,
                                           int y,
                                           const juce::Image& inactiveImage,
                                           const juce::Image& activeImage)
{
    m_modifierInactive = inactiveImage;
    m_modifierActive = activeImage;
    // The inactive image sets the size for both states, and the active one is stretched into the
    // same rectangle. An invalid inactive image leaves it empty, and paint then uses the track's
    // rectangle.
    m_modifierRect = { x, y, inactiveImage.getWidth(), inactiveImage.getHeight() };
    repaint();
}

void QORSliderComponent::SetTrackPixelExtents (int low, int high)
{
    m_trackLow = low;
    m_trackHigh = high;
}

void QORSliderComponent::GetTrackPixelExtents (bool inSliderCoordinates, int& low, int& high) const
{
    low = m_trackLow;
    high = m_trackHigh;

    // An unset end must stay -1, because MoveButtonPosition tests for it after this call. With the
    // track at y 20, a set low of 5 becomes 25.
    if (inSliderCoordinates && low != -1 && high != -1)
    {
        const auto shift = m_vertical ? m_trackRect.getY() : m_trackRect.getX();
        low += shift;
        high += shift;
    }
}

void QORSliderComponent::SetButtonIndicatorOffset (int x, int y)
{
    if (m_thumb != nullptr)
        m_thumb->SetIndicatorOffset (x, y);
}

//==============================================================================
void QORSliderComponent::SetKnobPositionPercent (float fraction)
{
    if (m_thumb == nullptr)
        return;

    // With travel from 10 to 110, no detents and a fraction of 0.25, a vertical thumb goes to y =
    // 110 - 25 = 85 and a horizontal one to x = 10 + 25 = 35. Nothing is broadcast here, so device
    // updates can use this without being echoed.
    const auto travel = static_cast<float> (m_travelEnd - m_travelStart) * SnapToDetent (fraction);
    if (m_vertical)
        m_thumb->setTopLeftPosition (m_thumb->getX(), static_cast<int> (static_cast<float> (m_travelEnd) - travel));
    else
        m_thumb->setTopLeftPosition (static_cast<int> (static_cast<float> (m_travelStart) + travel), m_thumb->getY());
}

float QORSliderComponent::GetKnobPositionPercent() const
{
    // Inverse of SetKnobPositionPercent, but only as fine as whole pixels: a travel of 100 gives
    // steps of 0.01. An empty or reversed travel reads as 0, which also avoids dividing by zero.
    const auto travel = m_travelEnd - m_travelStart;
    if (m_thumb == nullptr || travel <= 0)
        return 0.0f;

    const auto moved = m_vertical ? m_travelEnd - m_thumb->getY() : m_thumb->getX() - m_travelStart;
    return static_cast<float> (moved) / static_cast<float> (travel);
}

float QORSliderComponent::SnapToDetent (float fraction, juce::uint8 detents)
{
    const auto x = juce::jlimit (0.0f, 1.0f, fraction);
    if (detents == 0)
        return x;
    // A single detent has one position, and the division by detents - 1 below would be by zero.
    if (detents == 1)
        return 0.0f;

    // With 3 detents the bins end at 1/3 and 2/3, so 0.5 lands in bin 1 and returns 0.5, while 0.7
    // lands in bin 2 and returns 1. A value exactly on an edge stays in the lower bin. Snapping a
    // result again gives the same result, so callers may snap twice.
    int bin = 0;
    while (bin < detents - 1 && x > static_cast<float> (bin + 1) / static_cast<float> (detents))
        ++bin;

    return static_cast<float> (bin) / static_cast<float> (detents - 1);
}

bool QORSliderComponent::MoveButtonPosition (int coordinate)
{
    if (m_thumb == nullptr)
        return false;

    int low, high;
    GetTrackPixelExtents (true, low, high);
    // Without track extents the range is the thumb's travel, shifted to where its indicator runs.
    // With travel 10 to 110 and an offset of 15 that is 25 to 125. A pointer at y 75 on a vertical
    // slider without detents then gives (125 - 75) / 100 = 0.5, which puts the thumb at y 60 and
    // its indicator at 75.
    if (low == -1 || high == -1)
    {
        const auto offset = m_thumb->GetIndicatorOffset();
        low = m_travelStart + offset;
        high = m_travelEnd + offset;
    }

    const auto span = high - low;
    auto fraction = 0.0f;
    // An empty range leaves the fraction at 0, and jlimit needs low not to exceed high.
    if (span > 0)
    {
        const auto clamped = juce::jlimit (low, high, coordinate);
        fraction = static_cast<float> (m_vertical ? high - clamped : clamped - low) / static_cast<float> (span);
    }

    const auto before = m_thumb->getPosition();
    SetKnobPositionPercent (fraction);
    // Compared after snapping and rounding, so pointer movement inside one detent's bin reports no
    // move and callers broadcast nothing.
    return m_thumb->getPosition() != before;
}

QORSliderComponent::KeyAction
QORSliderComponent::GetKeyAction (const juce::KeyPress& key, bool hasModifier, bool hasReadout)
{
    // Return without a readout, or a modifier request without a modifier, gives none rather than a
    // handled key, so keyPressed can let it go on.
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::upKey)
        return KeyAction::stepUp;
    if (code == juce::KeyPress::downKey)
        return KeyAction::stepDown;
    if (code == juce::KeyPress::returnKey)
        return hasReadout ? KeyAction::openReadoutEditor : KeyAction::none;
    if (IsModifierRequestKey (key))
        return hasModifier ? KeyAction::requestModifier : KeyAction::none;

    return KeyAction::none;
}

//==============================================================================
juce::uint16 QORSliderComponent::GetValue()
{
    // The thumb stands on whole pixels, so its fraction can be slightly off a detent; snapping
    // brings it back before the value is computed.
    const auto fraction = SnapToDetent (GetKnobPositionPercent());

    float minimum, maximum;
    GetMinMaxValue (minimum, maximum);

    // A switch slider counts its detents from the minimum.
    const auto stepped = GetParameterType() == PARAM_TYPE_STEPPED && ! (minimum == 0.0f && maximum == 0.0f);
    // With 5 detents and a minimum of 2, the fraction 0.75 gives 0.75 * 4 + 2 = 5. Fewer than two
    // detents leave no steps to count, and a range of 0 to 0 counts as none; both go to the
    // general conversion below.
    if (stepped && minimum >= 0.0f && m_detents >= 2)
        return static_cast<juce::uint16> (static_cast<int> (fraction * static_cast<float> (m_detents - 1) + minimum));

    return ValueFromFraction (GetParameterType(), minimum, maximum, fraction);
}

void QORSliderComponent::UpdateControl (juce::uint16, juce::uint16 position, const juce::String& text)
{
    // Unlike the knob's, the user's drag wins over a modifier's movement.
    const auto dragging = m_thumb != nullptr && m_thumb->IsDragging();
    // The thumb follows the position argument; the value argument is ignored. The readout text
    // below is refreshed even during a drag or on a display-only slider.
    if (! dragging && ! IsDisplayOnly())
        SetKnobPositionPercent (FractionFromPosition (position));

    SetReadoutText (text);
}

void QORSliderComponent::HideReadoutEditor()
{
    m_readout.HideEditor();
}

bool QORSliderComponent::IsReadoutEditing()
{
    return m_readout.IsEditing();
}

void QORSliderComponent::UnitsChanged()
{
    // Changes the size alone; the slider's top left corner stays where it is.
    const auto& size = GetUnits() != PARAM_UNITS_NONE ? m_boundsWithUnits : m_boundsWithoutUnits;
    setSize (size.getWidth(), size.getHeight());
    m_readout.ApplyUnits (GetUnitsText());
    repaint();
}

void QORSliderComponent::MinMaxChanged()
{
    m_readout.ApplyRange (*this);
}

void QORSliderComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);

    if (m_readout.exists())
        m_readout->SetScalingFactor (GetScalingFactor(), applyTransform);
    if (m_thumb != nullptr)
        m_thumb->SetScalingFactor (GetScalingFactor(), applyTransform);
}

void QORSliderComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The readout reports to the slider, which sends the change on as its own, so listeners need
    // to watch the slider alone. Codes other than the two below are dropped.
    if (! m_readout.IsSource (source))
        return;

    const auto code = m_readout->getChangeCode();
    if (code == PARAM_CHANGE_SELECTED)
    {
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
    }
    else if (code == PARAM_CHANGE_VALUE_TYPED)
    {
        // Stored before the broadcast, so a listener that calls GetValueDirect in answer gets the
        // typed number.
        m_directValue = m_readout->GetValueDirect();
        broadcastChangeCode (PARAM_CHANGE_VALUE_TYPED, false, 0);
    }
}

//==============================================================================
void QORSliderComponent::PaintLabel (juce::Graphics& g)
{
    m_label.Paint (g);
}

void QORSliderComponent::paint (juce::Graphics& g)
{
    if (! GetHasModifier())
    {
        ControlPainting::DrawStretched (g, m_track, m_trackRect);
    }
    else
    {
        // The modifier image takes the place of the track instead of lying over it. Image and
        // rectangle fall back to the track's separately, so a missing image for one state still
        // leaves a track in view.
        const auto& chosen = GetModifierState() ? m_modifierActive : m_modifierInactive;
        const auto& image = chosen.isValid() ? chosen : m_track;
        const auto useModifierRect = m_modifierRect.getWidth() > 0 && m_modifierRect.getHeight() > 0;
        ControlPainting::DrawStretched (g, image, useModifierRect ? m_modifierRect : m_trackRect);
    }

    PaintLabel (g);
}

void QORSliderComponent::HandlePress (const juce::MouseEvent& e, bool onThumb)
{
    if (! isEnabled())
        return;

    // Tested before the modifier state, so the request still gets through while a modifier is
    // active and the slider ignores other presses.
    if (IsModifierRequestClick (e.mods))
    {
        if (GetHasModifier())
            broadcastChangeCode (PARAM_CHANGE_MODIFIER_REQUESTED, false, 0);
        return;
    }

    if (GetModifierState())
        return;

    // The first click of a double click has already taken the path below and may have moved the
    // thumb; the second asks for the default and moves nothing itself.
    if (e.getNumberOfClicks() > 1)
    {
        broadcastChangeCode (PARAM_CHANGE_RESET_TO_DEFAULT, false, 0);
        return;
    }

    // A press on the thumb counts even where the thumb reaches beyond the track image. The thumb
    // jumps to put its indicator under the pointer, so pressing it off the indicator can already
    // change the value.
    if ((onThumb || m_trackRect.contains (e.getPosition())) && MoveButtonPosition (AxisCoordinate (e.getPosition())))
        broadcastChangeCode (PARAM_CHANGE_VALUE_CHANGED, false, 0);
}

void QORSliderComponent::HandleThumbDrag (const juce::MouseEvent& e)
{
    // There is no track test here: the pointer may leave the track during a drag, and
    // MoveButtonPosition holds it to the ends.
    if (isEnabled() && MoveButtonPosition (AxisCoordinate (e.getPosition())))
        broadcastChangeCode (PARAM_CHANGE_VALUE_CHANGED, false, 0);
}

void QORSliderComponent::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the thumb go to the thumb, which calls HandlePress itself, so what arrives here
    // was beside it.
    HandlePress (e, false);
}

void QORSliderComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A sideways scroll carries no step.
    if (isEnabled() && ! GetModifierState() && wheel.deltaY != 0.0f)
        broadcastChangeCode (GetStepChangeBroadcastCode ((wheel.deltaY < 0.0f) != IsMouseScrollReversed(), e.mods),
                             false, 0);

    // JUCE's base method offers the wheel movement to the parent.
    juce::Component::mouseWheelMove (e, wheel);
}

bool QORSliderComponent::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    // The readout's presence goes into the decision, so openReadoutEditor can't come back without
    // a readout to open.
    switch (GetKeyAction (key, GetHasModifier(), m_readout.exists()))
    {
        case KeyAction::stepUp:
            broadcastChangeCode (GetStepChangeBroadcastCode (true, key.getModifiers()), false, 0);
            return true;
        case KeyAction::stepDown:
            broadcastChangeCode (GetStepChangeBroadcastCode (false, key.getModifiers()), false, 0);
            return true;
        case KeyAction::requestModifier: broadcastChangeCode (PARAM_CHANGE_MODIFIER_REQUESTED, false, 0); return true;
        case KeyAction::openReadoutEditor: m_readout->displayEditor (true); return true;
        case KeyAction::none: break;
    }

    // An unhandled key goes on to the parent component.
    return false;
}

void QORSliderComponent::focusGained (FocusChangeType cause)
{
    // Focus given by code announces no selection; a click or the tab key does.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
}

void QORSliderComponent::enablementChanged()
{
    if (m_readout.exists())
        m_readout->setEnabled (isEnabled());

    // JUCE applies a component's alpha to its children too, so the thumb and the readout fade with
    // the slider.
    setAlpha (isEnabled() ? GetEnabledAlpha() : GetDisabledAlpha());
}
