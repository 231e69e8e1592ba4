/*
 * Keeps the state that ties a control to its device parameter and publishes what the user did with
 * that control. The setters for modifier, units and wheel direction return early when nothing
 * changes; otherwise they store first and then call the matching virtual operation, so an override
 * already reads the new state. A user action goes through broadcastChangeCode, which stores a code
 * and a value under a lock and then notifies the listeners, who fetch both with the getters. The
 * static functions work from their arguments alone.
 */
#include "ui/toolkit/widgets/QOREffectParam.h"

#include "device/model/tables/Xj5Utilities.h"

bool QOREffectParam::KEY_COMBINATION::Matches (const juce::ModifierKeys& keys) const
{
    // The match is exact in all three keys: with Alt alone required, Alt+Shift fails. A
    // combination of three false flags matches only while none of these keys is held.
    return keys.isShiftDown() == shift && keys.isCommandDown() == command && keys.isAltDown() == alt;
}

void QOREffectParam::SetControllerEventNumber (juce::uint16 number)
{
    m_controllerEvent = number;
    m_hasControllerEvent = true;
}

bool QOREffectParam::GetControllerEventNumber (juce::uint16& number) const
{
    // Without a stored number the caller's variable stays untouched, so the return value must be
    // checked before using it.
    if (m_hasControllerEvent)
        number = m_controllerEvent;

    return m_hasControllerEvent;
}

void QOREffectParam::SetSceneNumber (juce::uint16 number)
{
    m_scene = number;
    m_hasScene = true;
}

bool QOREffectParam::GetSceneNumber (juce::uint16& number) const
{
    if (m_hasScene)
        number = m_scene;

    return m_hasScene;
}

void QOREffectParam::SetModifierState (bool active)
{
    if (active == m_modifierActive)
        return;

    m_modifierActive = active;
    ModifierStateChanged();
}

void QOREffectParam::SetHasModifier (bool hasModifier)
{
    if (hasModifier == m_hasModifier)
        return;

    m_hasModifier = hasModifier;
    HasModifierChanged();
}

void QOREffectParam::SetUnits (PARAM_UNITS units)
{
    // The text is compared too: a custom units text stands beside an unchanged code and must still go.
    auto text = GetStringByValue (g_paramUnitsStrings, units);
    if (units == m_units && text == m_unitsText)
        return;

    m_units = units;
    m_unitsText = text;
    UnitsChanged();
}

void QOREffectParam::ReverseMouseScrollAction (bool reverse)
{
    if (reverse == m_reverseWheel)
        return;

    m_reverseWheel = reverse;
    MouseScrollingChanged();
}

void QOREffectParam::SetMinMaxValue (float minimum, float maximum, bool clamp)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_clampTypedEntry = clamp;
    MinMaxChanged();
}

void QOREffectParam::GetMinMaxValue (float& minimum, float& maximum) const
{
    minimum = m_minimum;
    maximum = m_maximum;
}

void QOREffectParam::AddParameterLock (juce::uint16 id)
{
    if (! ContainsParameterLock (id))
        m_parameterLocks.add (id);
}

bool QOREffectParam::ContainsParameterLock (juce::uint16 id) const
{
    return m_parameterLocks.contains (id);
}

void QOREffectParam::broadcastChangeCode (PARAM_CHANGE_CODE code, bool synchronous, unsigned int value)
{
    {
        // The lock covers only the store and is released before listeners are notified, so no
        // listener code runs while it is held. Queued change messages are merged, so after two
        // quick asynchronous broadcasts a listener may see only the second code.
        const juce::ScopedLock lock (m_changeLock);
        m_changeCode = code;
        m_changeValue = value;
    }

    if (synchronous)
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}

PARAM_CHANGE_CODE QOREffectParam::getChangeCode() const
{
    const juce::ScopedLock lock (m_changeLock);
    return m_changeCode;
}

unsigned int QOREffectParam::getChangeValue() const
{
    const juce::ScopedLock lock (m_changeLock);
    return m_changeValue;
}

bool QOREffectParam::IsAlternateMode() const
{
    return m_alternateKeys.Matches (juce::ModifierKeys::getCurrentModifiers());
}

bool QOREffectParam::IsSwapGranularityMode() const
{
    return m_swapGranularityKeys.Matches (juce::ModifierKeys::getCurrentModifiers());
}

bool QOREffectParam::IsSetToDefaultMode() const
{
    return m_setToDefaultKeys.Matches (juce::ModifierKeys::getCurrentModifiers());
}

PARAM_CHANGE_CODE QOREffectParam::GetStepChangeBroadcastCode (bool up, const juce::ModifierKeys&) const
{
    return StepCode (m_granularity, up, IsSwapGranularityMode());
}

bool QOREffectParam::CountsMouseButtons (bool left, bool right, const juce::ModifierKeys& mods)
{
    // For a control taking both buttons the result is true without consulting mods; for one taking
    // neither it is false.
    if (left)
        return right || mods.isLeftButtonDown();

    return right && mods.isRightButtonDown();
}

PARAM_CHANGE_CODE QOREffectParam::StepCode (CONTROL_GRANULARITY granularity, bool up, bool swapGranularity)
{
    auto g = static_cast<int> (granularity);
    // Swapping exchanges 0 and 1: granularity 0 with up and swap gives g = 1, hence
    // PARAM_CHANGE_STEP_UP_1.
    if (swapGranularity && (g == 0 || g == 1))
        g = 1 - g;

    if (up)
        return g == 0 ? PARAM_CHANGE_STEP_UP_0 : PARAM_CHANGE_STEP_UP_1;

    return g == 0 ? PARAM_CHANGE_STEP_DOWN_0 : PARAM_CHANGE_STEP_DOWN_1;
}

float QOREffectParam::FractionFromPosition (juce::uint16 position)
{
    // Position 127 already yields 1.0; the first branch keeps larger positions from exceeding it.
    return position >= 128 ? 1.0f : static_cast<float> (position) / 127.0f;
}

bool QOREffectParam::IsModifierRequestClick (const juce::ModifierKeys& mods)
{
    return mods.isPopupMenu();
}

bool QOREffectParam::IsModifierRequestKey (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    return (code == 'M' || code == 'm') && ! key.getModifiers().isCommandDown();
}

juce::uint16 QOREffectParam::ValueFromFraction (PARAM_TYPE type, float minimum, float maximum, float fraction)
{
    const auto f = juce::jlimit (0.0f, 1.0f, fraction);

    // A range of 0 to 0, the initial state, holds no steps, so such a stepped parameter uses the
    // continuous scale.
    if (type == PARAM_TYPE_STEPPED && ! (minimum == 0.0f && maximum == 0.0f))
    {
        // Full travel reaches the last step and no further, so the device never gets a value past max.
        const auto steps = f * (maximum - minimum);
        // Adding 0.5 before truncation rounds to the nearest step. At fraction 0.5, a range of 1
        // to 5 gives 1 + 2 = 3, while -12 to 12 gives 12, the count of steps above the minimum,
        // which keeps the unsigned result from going negative.
        const auto result =
            minimum < 0.0f ? static_cast<int> (steps + 0.5f) : static_cast<int> (minimum + steps + 0.5f);
        return static_cast<juce::uint16> (result);
    }

    return static_cast<juce::uint16> (static_cast<int> (f * continuousMaximum));
}
