/*
 * Checks the logic of QOREffectParam that needs no drawing: how held keys, mouse buttons and
 * ranges become codes and values, when its change operations run, and how a code reaches
 * listeners. The tests call setters on a bare control and read back getters or counters, many of
 * them row by row from a table. Held keys come from a scoped object that must exist before the
 * calls that depend on them. Queued broadcasts reach a recorder only once the pending messages are
 * dispatched.
 */
#include "ParamChangeRecorder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ScopedModifierKeys.h"

#include <gtest/gtest.h>

namespace
{
    using Keys = juce::ModifierKeys;
    constexpr int none = 0;
    constexpr int shift = Keys::shiftModifier;
    constexpr int cmd = Keys::commandModifier;
    constexpr int alt = Keys::altModifier;

    // A bare control that counts its change operations.
    struct CountingParam : QOREffectParam
    {
        juce::uint16 GetValue() override { return 0; }
        juce::uint16 GetSecondaryValue() override { return 0; }
        float GetValueDirect() override { return 0.0f; }
        void UpdateControl (juce::uint16, juce::uint16, const juce::String&) override {}
        void ModifierStateChanged() override { ++modifierState; }
        void UnitsChanged() override { ++units; }
        void MinMaxChanged() override { ++minMax; }
        void HasModifierChanged() override { ++hasModifier; }
        void MouseScrollingChanged() override { ++scrolling; }

        int modifierState = 0, units = 0, minMax = 0, hasModifier = 0, scrolling = 0;
    };
} // namespace

// Granularity 0 gives the _0 codes and 1 the _1 codes, and Cmd held alone swaps the two. Shift or
// Alt held with it cancels the swap: granularity 0 gives STEP_UP_1 with Cmd but STEP_UP_0 with Cmd
// and Shift. Granularity 2 gives the _1 codes with or without Cmd.
TEST (QOREffectParam, StepCodesFollowGranularityAndTheCmdKeyAlone)
{
    struct Case
    {
        int granularity;
        int keys;
        PARAM_CHANGE_CODE up, down;
    } const cases[] = {
        { 0, none, PARAM_CHANGE_STEP_UP_0, PARAM_CHANGE_STEP_DOWN_0 },
        { 1, none, PARAM_CHANGE_STEP_UP_1, PARAM_CHANGE_STEP_DOWN_1 },
        { 0, cmd, PARAM_CHANGE_STEP_UP_1, PARAM_CHANGE_STEP_DOWN_1 },
        { 1, cmd, PARAM_CHANGE_STEP_UP_0, PARAM_CHANGE_STEP_DOWN_0 },
        { 0, cmd | shift, PARAM_CHANGE_STEP_UP_0, PARAM_CHANGE_STEP_DOWN_0 },
        { 0, cmd | alt, PARAM_CHANGE_STEP_UP_0, PARAM_CHANGE_STEP_DOWN_0 },
        { 1, shift, PARAM_CHANGE_STEP_UP_1, PARAM_CHANGE_STEP_DOWN_1 },
        { 0, alt, PARAM_CHANGE_STEP_UP_0, PARAM_CHANGE_STEP_DOWN_0 },
        { 2, none, PARAM_CHANGE_STEP_UP_1, PARAM_CHANGE_STEP_DOWN_1 },
        { 2, cmd, PARAM_CHANGE_STEP_UP_1, PARAM_CHANGE_STEP_DOWN_1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("granularity " + std::to_string (c.granularity) + ", keys " + std::to_string (c.keys));
        CountingParam param;
        param.SetControlGranularity (static_cast<CONTROL_GRANULARITY> (c.granularity));
        // Needs a name: an unnamed temporary would be destroyed at the end of this line, before
        // the calls below.
        const TestGui::ScopedModifierKeys keys (c.keys);
        // The event's own keys are not what counts.
        EXPECT_EQ (param.GetStepChangeBroadcastCode (true, Keys (cmd)), c.up);
        // The up call passes an event with Cmd and the down call one without keys. If the event
        // were consulted, granularity 0 with no key held would give STEP_UP_1 above.
        EXPECT_EQ (param.GetStepChangeBroadcastCode (false, Keys()), c.down);
    }
}

// Each mode needs an exact match over Shift, Cmd and Alt together: Alt alone is alternate, Cmd
// alone swaps, none of the three is set-to-default. Shift alone or two keys at once match no mode.
TEST (QOREffectParam, KeyModesCompareShiftCmdAndAltWithTheirCombination)
{
    struct Case
    {
        int keys;
        bool alternate, swap, setToDefault;
    } const cases[] = {
        { none, false, false, true },
        { alt, true, false, false },
        { cmd, false, true, false },
        { shift, false, false, false },
        { alt | shift, false, false, false },
        { cmd | alt, false, false, false },
        // On Linux Ctrl is Cmd: Ctrl alone swaps the step size and is no set-to-default key.
        { Keys::ctrlModifier, false, true, false },
    };

    CountingParam param;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("keys " + std::to_string (c.keys));
        const TestGui::ScopedModifierKeys keys (c.keys);
        EXPECT_EQ (param.IsAlternateMode(), c.alternate);
        EXPECT_EQ (param.IsSwapGranularityMode(), c.swap);
        EXPECT_EQ (param.IsSetToDefaultMode(), c.setToDefault);
    }
}

// With both sides chosen even the middle button counts; with one side chosen just that button
// does, and with neither none of the three.
TEST (QOREffectParam, MouseButtonsCountByTheLeftAndRightChoice)
{
    const int left = juce::ModifierKeys::leftButtonModifier;
    const int right = juce::ModifierKeys::rightButtonModifier;
    const int middle = juce::ModifierKeys::middleButtonModifier;
    struct Case
    {
        bool l, r;
        int buttons;
        bool counts;
    } const cases[] = {
        { true, true, left, true },    { true, true, right, true },    { true, true, middle, true },
        { true, false, left, true },   { true, false, right, false },  { true, false, middle, false },
        { false, true, left, false },  { false, true, right, true },   { false, true, middle, false },
        { false, false, left, false }, { false, false, right, false }, { false, false, middle, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QOREffectParam::CountsMouseButtons (c.l, c.r, juce::ModifierKeys (c.buttons)), c.counts)
            << c.l << c.r << " buttons " << c.buttons;
}

TEST (QOREffectParam, SteppedValuesStayWithinTheRangeAtFullTravel)
{
    struct Case
    {
        PARAM_TYPE type;
        float min, max, fraction;
        // A stepped fraction is scaled by the range and rounded: over 0..3, 0.16 gives 0.48 and so
        // 0, while 0.17 gives 0.51 and so 1. From a negative minimum the result counts the steps
        // above it, so -12..12 at 0.5 gives 12, not the value 0; 5..10 at 0 gives 5 itself.
        // Continuous results run from 0 to 65534.
        int expected;
    } const cases[] = {
        // stepped, counted from a negative minimum
        { PARAM_TYPE_STEPPED, -12, 12, 0.0f, 0 },
        { PARAM_TYPE_STEPPED, -12, 12, 0.5f, 12 },
        { PARAM_TYPE_STEPPED, -12, 12, 1.0f, 24 },
        // stepped, the value itself
        { PARAM_TYPE_STEPPED, 0, 3, 0.0f, 0 },
        { PARAM_TYPE_STEPPED, 0, 3, 0.5f, 2 },
        { PARAM_TYPE_STEPPED, 0, 3, 1.0f, 3 },
        { PARAM_TYPE_STEPPED, 0, 3, 0.16f, 0 },
        { PARAM_TYPE_STEPPED, 0, 3, 0.17f, 1 },
        { PARAM_TYPE_STEPPED, 5, 10, 0.0f, 5 },
        { PARAM_TYPE_STEPPED, 5, 10, 1.0f, 10 },
        // stepped type over an empty range is continuous
        { PARAM_TYPE_STEPPED, 0, 0, 0.5f, 32767 },
        // continuous, whatever the range
        { PARAM_TYPE_CONTINUOUS, 0, 3, 1.0f, 65534 },
        { PARAM_TYPE_CONTINUOUS, 0, 0, 0.5f, 32767 },
        { PARAM_TYPE_CONTINUOUS, 0, 0, 0.0f, 0 },
        { static_cast<PARAM_TYPE> (10), 0, 3, 1.0f, 65534 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type) + " " + std::to_string (c.min) + ".." + std::to_string (c.max)
                      + " at " + std::to_string (c.fraction));
        EXPECT_EQ (QOREffectParam::ValueFromFraction (c.type, c.min, c.max, c.fraction), c.expected);
    }
}

TEST (QOREffectParam, ChangeOperationsRunOnlyWhenTheValueChanges)
{
    CountingParam param;

    // In each pair the first call leaves the initial value and the second repeats it, so a counter
    // of 1 shows that the repeat was ignored.
    param.SetModifierState (true);
    param.SetModifierState (true);
    param.SetHasModifier (true);
    param.SetHasModifier (true);
    param.SetUnits (PARAM_UNITS_DB);
    param.SetUnits (PARAM_UNITS_DB);
    param.ReverseMouseScrollAction (true);
    param.ReverseMouseScrollAction (true);
    param.SetMinMaxValue (0, 10, false);
    param.SetMinMaxValue (0, 10, false);

    EXPECT_EQ (param.modifierState, 1);
    EXPECT_EQ (param.hasModifier, 1);
    EXPECT_EQ (param.units, 1);
    EXPECT_EQ (param.scrolling, 1);
    // The range differs from the others: setting 0..10 twice runs MinMaxChanged twice, as equal
    // limits are not filtered out.
    EXPECT_EQ (param.minMax, 2);
    EXPECT_EQ (param.GetUnitsText(), "dB");

    // Back to the initial values: each changes once more.
    param.SetModifierState (false);
    param.SetHasModifier (false);
    param.SetUnits (PARAM_UNITS_NONE);
    EXPECT_EQ (param.modifierState, 2);
    EXPECT_EQ (param.hasModifier, 2);
    EXPECT_EQ (param.units, 2);
    EXPECT_EQ (param.GetUnitsText(), "");
}

TEST (QOREffectParam, KeepsBindingsAndParameterLocksWithoutDuplicates)
{
    CountingParam param;
    // A marker value: while nothing is bound, the getters must return false and leave the argument
    // alone, so 99 has to survive both calls.
    juce::uint16 number = 99;

    EXPECT_EQ (param.GetParameterId(), 0xFFFF);
    EXPECT_EQ (param.GetModifierParameterId(), 0xFFFF);
    EXPECT_FALSE (param.GetControllerEventNumber (number));
    EXPECT_FALSE (param.GetSceneNumber (number));
    EXPECT_EQ (number, 99);

    // Zero is a valid number, so a caller must tell bound from unbound by the returned bool and
    // not by the number.
    param.SetControllerEventNumber (0);
    param.SetSceneNumber (7);
    EXPECT_TRUE (param.GetControllerEventNumber (number));
    EXPECT_EQ (number, 0);
    EXPECT_TRUE (param.GetSceneNumber (number));
    EXPECT_EQ (number, 7);

    param.AddParameterLock (12);
    param.AddParameterLock (12);
    param.AddParameterLock (3);
    EXPECT_TRUE (param.ContainsParameterLock (12));
    EXPECT_TRUE (param.ContainsParameterLock (3));
    EXPECT_FALSE (param.ContainsParameterLock (4));

    float min = 0, max = 0;
    param.SetMinMaxValue (-12, 12, true);
    param.GetMinMaxValue (min, max);
    EXPECT_EQ (min, -12);
    EXPECT_EQ (max, 12);
    EXPECT_TRUE (param.GetClampTypedEntry());
}

TEST (QOREffectParam, ACodePersistsAndListenersSeeOnlyTheLastOfSeveral)
{
    CountingParam param;
    // Declared after the param, so it is destroyed first and can still remove itself from a live
    // control.
    ParamChangeRecorder recorder (param);
    EXPECT_EQ (param.getChangeCode(), PARAM_CHANGE_NONE);

    param.broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
    // With false as second argument both calls are queued, and the later code and value replace
    // the earlier before delivery. The recorder reads the code when the message arrives, so
    // SELECTED is not seen.
    param.broadcastChangeCode (PARAM_CHANGE_VALUE_CHANGED, false, 17);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());

    EXPECT_EQ (recorder.codes, std::vector<PARAM_CHANGE_CODE> { PARAM_CHANGE_VALUE_CHANGED });
    EXPECT_EQ (param.getChangeCode(), PARAM_CHANGE_VALUE_CHANGED);
    EXPECT_EQ (param.getChangeValue(), 17u);
    // Read a second time to show that reading does not clear the code.
    EXPECT_EQ (param.getChangeCode(), PARAM_CHANGE_VALUE_CHANGED);
}

TEST (QOREffectParam, ASynchronousBroadcastReachesListenersBeforeItReturns)
{
    CountingParam param;
    ParamChangeRecorder recorder (param);

    // No messages are dispatched here: with true the listener must already have run when the call
    // returns.
    param.broadcastChangeCode (PARAM_CHANGE_RESET_TO_DEFAULT, true, 0);
    EXPECT_EQ (recorder.codes, std::vector<PARAM_CHANGE_CODE> { PARAM_CHANGE_RESET_TO_DEFAULT });
}
