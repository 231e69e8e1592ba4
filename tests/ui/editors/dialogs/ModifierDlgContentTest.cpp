/*
 * Drives the modifier dialog against a simulated device and checks both ends: what its widgets,
 * curve and position marker show, and what the device stores or hears. One test needs no device
 * and computes curves from display texts alone. The others share a fixture in which modifier 100
 * on one amp parameter is the subject. Most of them connect the editor, put a modifier on the
 * device if they need one, open the dialog and make a gesture. They then let the traffic settle
 * before comparing, because sets, echoes and reads run over several steps.
 */
#include "DialogFixture.h"

#include "device/model/effects/ModifierValues.h"
#include "support/gui/Screenshot.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"

namespace
{
    using namespace DialogTests;
    using M = ModifierDlgContent;
    constexpr juce::uint16 target = 1; // the amp parameter the modifier drives

    // A modifier whose settings the device described with these display texts.
    std::unique_ptr<ModifierValues> Described (const std::vector<std::pair<juce::uint16, juce::String>>& texts)
    {
        auto modifier = std::make_unique<ModifierValues> (100);
        modifier->SetEffectId (amp, target);
        // The fourth field is 1 for every setting, so the cases of the curve test differ in
        // nothing but their texts.
        for (const auto& [setting, text] : texts)
            modifier->SetParamValue ({ amp, target, setting, 1, text });
        return modifier;
    }

    // Adds the modifier's own helpers to the shared dialog fixture. The helpers work on the open
    // dialog and on modifier 100, which the constructor empties so that a test begins without a
    // modifier unless it calls attachOnDevice.
    struct ModifierFixture : DialogFixture
    {
        // The device starts without the modifier it keeps on the amp's parameter 1.
        ModifierFixture() { device.setModifier (100, {}); }

        // The device's modifier 100 on the amp's parameter, read into the model.
        void attachOnDevice (std::array<juce::uint16, 15> values)
        {
            // The device has to hold the modifier before the query starts, since the query copies
            // the device's state into the model. A failed ASSERT leaves only this helper, not the
            // test that called it.
            device.setModifier (100, { amp, target, values });
            ASSERT_TRUE (manager.QueryModifyParameters (amp, { target }));
            ASSERT_TRUE (settleAll());
        }

        void open()
        {
            // Settling lets whatever the opening started finish, so the checks that follow see the
            // dialog at rest.
            modifier->DisplayModifierDlg ("Edit Modifier: Amp 1 - Drive", amp, target, target);
            ASSERT_TRUE (settleAll());
        }

        QOREffectParam& widget (juce::uint16 setting) const
        {
            // Needs an open dialog: while it is hidden its list of controls is empty and no
            // setting has a widget.
            auto* found = modifier->GetParamControl (setting);
            EXPECT_NE (found, nullptr) << setting;
            return *found;
        }

        // QOREffectParam is not itself a Component here, so the cast goes across to the widget's
        // other base. The reference form throws if a widget has no such base.
        static bool enabled (QOREffectParam& w) { return dynamic_cast<juce::Component&> (w).isEnabled(); }

        // The user picks `value` in a drop-down.
        void choose (juce::uint16 setting, juce::uint16 value)
        {
            // The widget must hold the new value before the gesture announces it. UpdateControl
            // alone stands for a change made by the program and not by the user.
            widget (setting).UpdateControl (value, 0, {});
            gesture (widget (setting), PARAM_CHANGE_VALUE_CHANGED);
        }

        // The user turns a knob to a fraction of its way; the value it sends.
        juce::uint16 turn (juce::uint16 setting, float fraction)
        {
            // Goes through the knob's own position, so the returned value is the one the knob
            // worked out from the fraction. Tests compare the device with that value and need not
            // repeat the conversion.
            auto* knob = dynamic_cast<QORRotaryKnob*> (&widget (setting));
            EXPECT_NE (knob, nullptr);
            knob->SetKnobPositionPercent (fraction);
            gesture (*knob, PARAM_CHANGE_VALUE_CHANGED);
            return knob->GetValue();
        }

        // The settings the device was told to set since the mark, as (setting, value); reads left out.
        std::vector<std::pair<int, int>> setsSince (size_t from) const
        {
            // The fields lie side by side in the message: the setting at 10 takes 2, the value at
            // 12 takes 3, and the flag at 15 is non-zero for a set and 0 for a read.
            std::vector<std::pair<int, int>> sets;
            for (const auto& m : heardOf (Op::modifierSet, from))
                if (field (m, 15, 1) != 0)
                    sets.push_back ({ field (m, 10, 2), field (m, 12, 3) });
            return sets;
        }

        int codesSeen (int code) const
        {
            // Counts over the whole recorded list, with no starting mark. A test that has already
            // caused reads must take a baseline first and compare against it.
            return (int) std::count_if (codes.begin(), codes.end(), [code] (const Code& c) { return c.code == code; });
        }
    };
} // namespace

// Each case turns its texts into a modifier, computes the curve and samples it. A sample at index
// i stands for x = i / 127, so 0 and 127 are the two ends of the curve.
TEST (ModifierCurve, TheTransferCurveFollowsTheDisplayTextsOfTheSettings)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<juce::uint16, juce::String>> texts;
        // Worked samples for slope 75: index 32 lies 64/127 = 0.504 of the way through the left
        // half, where (0.504² + 0.504) / 2 = 0.379, and half of that is 0.1895. Index 96 lies
        // 65/127 = 0.512 into the right half, where (3 × 0.512 - 0.512²) / 2 = 0.637, and 0.5 +
        // 0.637 / 2 gives 0.8184.
        std::vector<std::pair<int, float>> samples;
    };
    // Scaling works around the middle value 0.5. With scale 2 and offset -50 the start becomes 0.5
    // + 2 × (0 - 0.5) - 0.25 = -0.75 and the end 0.5 + 2 × (1 - 0.5) - 0.25 = 1.25. With scale 0
    // just the 0.5 remains.
    const Case cases[] = {
        { "straight line",
          { { M::settingStart, "0" },
            { M::settingMid, "50" },
            { M::settingEnd, "100" },
            { M::settingSlope, "50 %" },
            { M::settingScale, "1.00" },
            { M::settingOffset, "0" } },
          { { 0, 0.0f }, { 32, 64.0f / 127.0f * 0.5f + 0.0f / 127.0f * 0.5f + 0.0f }, { 127, 1.0f } } },
        // Slope 75: the left half is y = x²/2 + 3x/2, the right half y = -x²/2 + 3x/2.
        { "steep slope",
          { { M::settingStart, "0" },
            { M::settingMid, "50" },
            { M::settingEnd, "100" },
            { M::settingSlope, "75" },
            { M::settingScale, "1" },
            { M::settingOffset, "0" } },
          { { 0, 0.0f }, { 32, 0.1894724f }, { 96, 0.8183706f }, { 127, 1.0f } } },
        // Scale and offset move the line and are not clipped: x + 1/4.
        { "scaled and offset",
          { { M::settingStart, "0" },
            { M::settingMid, "50" },
            { M::settingEnd, "100" },
            { M::settingSlope, "50" },
            { M::settingScale, "2" },
            { M::settingOffset, "-50" } },
          { { 0, -0.75f }, { 127, 1.25f } } },
        // Texts without a number read as 0; a scale of 0 flattens the curve to the middle.
        { "no numbers", { { M::settingStart, "Off" } }, { { 0, 0.5f }, { 64, 0.5f }, { 127, 0.5f } } },
    };

    for (const auto& c : cases)
    {
        M::CURVE curve {};
        M::CalculateGraphData (Described (c.texts).get(), curve);
        for (const auto& [index, expected] : c.samples)
            EXPECT_NEAR (curve[(size_t) index], expected, 1e-5f) << c.what << " sample " << index;
    }

    // A null modifier is valid input and gives the same flat middle line as a scale of 0. The
    // dialog shows that line while no modifier is attached.
    M::CURVE flat {};
    M::CalculateGraphData (nullptr, flat);
    for (const float sample : flat)
        EXPECT_FLOAT_EQ (sample, 0.5f);
}

TEST_F (ModifierFixture, TheDropDownsListTheSourcesEngageModesAndResetChoicesNumbered)
{
    struct Case
    {
        juce::uint16 setting;
        int rows;
        // The numbers are padded to the width of the longest one: 26 sources start at "01", 7
        // engage modes at "1".
        const char* firstNumber;
        const char* lastText;
    };
    const Case cases[] = { { M::settingSource, 26, "01  ", "Control Switch 2" },
                           { M::settingAutoEngage, 7, "1  ", "Fast Position" },
                           { M::settingPcReset, 2, "1  ", "On" } };
    for (const auto& c : cases)
    {
        juce::StringArray numbers, names;
        juce::Array<juce::uint16> values;
        juce::Array<bool> flags;
        ASSERT_TRUE (modifier->GetDropDownMenuFromParamId (0, c.setting, numbers, names, values, flags));
        EXPECT_EQ (names.size(), c.rows);
        EXPECT_EQ (numbers[0], c.firstNumber);
        EXPECT_EQ (names[c.rows - 1], c.lastText);
        // The shown numbers count from 1 but the values from 0, so the last of 26 sources has the
        // value 25.
        EXPECT_EQ (values[c.rows - 1], c.rows - 1);
    }

    juce::StringArray numbers, names;
    juce::Array<juce::uint16> values;
    juce::Array<bool> flags;
    // Min is set with a knob, so there is no list to give and the call reports false.
    EXPECT_FALSE (modifier->GetDropDownMenuFromParamId (0, M::settingMin, numbers, names, values, flags));
}

// Without a source the other settings have nothing to act on, so the source drop-down is the one
// way in. The test samples five of the other settings.
TEST_F (ModifierFixture, OpeningItForAParameterWithoutAModifierLeavesOnlyTheSourceEnabledAndTheCurveFlat)
{
    connectEditor();
    open();

    ASSERT_EQ (modifier->GetParamControls().size(), 13u);
    EXPECT_EQ (modifier->GetTitle(), "Edit Modifier: Amp 1 - Drive");
    EXPECT_TRUE (enabled (widget (M::settingSource)));
    for (const auto setting :
         { M::settingMin, M::settingStart, M::settingSlope, M::settingAutoEngage, M::settingOffset })
        EXPECT_FALSE (enabled (widget (setting))) << setting;
    for (const float sample : modifier->GetCurve())
        EXPECT_FLOAT_EQ (sample, 0.5f);
    EXPECT_FALSE (modifier->IsPositionMarkerOn());
    // An index of -1 means that the device has not been asked to broadcast a modifier's position.
    EXPECT_EQ (device.broadcastModifierIndex(), -1);
    EXPECT_NE (modifier->GetGraph(), nullptr);

    // Min and Max take no typing; the other knobs do.
    auto* minimum = dynamic_cast<QORRotaryKnob*> (&widget (M::settingMin));
    auto* start = dynamic_cast<QORRotaryKnob*> (&widget (M::settingStart));
    ASSERT_NE (minimum, nullptr);
    ASSERT_NE (start, nullptr);
    EXPECT_FALSE (minimum->ShowReadoutEditor());
    EXPECT_TRUE (minimum->GetReadout()->getTooltip().startsWith ("Min and Max can not be edited"));
    EXPECT_TRUE (start->ShowReadoutEditor());
    start->HideReadoutEditor();
}

// Going from no source to a source makes the dialog read the whole modifier again, which shows as
// one begin code and one end code. After that the widgets are enabled and the device broadcasts
// the position.
TEST_F (ModifierFixture, ChoosingASourceRereadsTheModifierAndFollowsItsPositionUntilClosed)
{
    connectEditor();
    open();

    choose (M::settingSource, 1); // "LFO 1A"
    ASSERT_TRUE (settleAll());

    EXPECT_EQ (device.modifier (100).settings[0], 1);
    EXPECT_EQ (codesSeen (PCC_MODIFIER_QUERY_VALUES_BEGIN), 1);
    EXPECT_EQ (codesSeen (PCC_MODIFIER_QUERY_VALUES_END), 1);
    for (const auto& w : modifier->GetParamControls())
        EXPECT_TRUE (enabled (*w)) << w->GetParameterId();
    EXPECT_TRUE (modifier->IsPositionMarkerOn());
    EXPECT_EQ (device.broadcastModifierIndex(), 0);

    auto* graph = modifier->GetGraph();
    ASSERT_NE (graph, nullptr);
    for (const int position : { 12, 90 })
    {
        // The position takes three hops: the device sends it, an engine pass takes it in, and the
        // test fetches it and hands it to the dialog itself. The marker index equals the position
        // sent.
        device.sendModifierPosition (position);
        pass();
        QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER broadcast;
        ASSERT_TRUE (engine.QueryBroadcastModifier (&broadcast));
        modifier->BroadcastLfo_UpdateValue (broadcast);
        EXPECT_EQ (graph->GetDisplay().GetMarkerIndex(), position);
    }

    // Another source is no move between none and a source: nothing is read again.
    choose (M::settingSource, 2);
    ASSERT_TRUE (settleAll());
    EXPECT_EQ (codesSeen (PCC_MODIFIER_QUERY_VALUES_BEGIN), 1);
    EXPECT_EQ (device.modifier (100).settings[0], 2);

    // Hiding has to reach the device too, so the traffic settles before the broadcast index is
    // checked. The widgets are gone afterwards, and references taken from widget() no longer hold.
    modifier->HideModifierDlg();
    ASSERT_TRUE (settleAll());
    EXPECT_EQ (device.broadcastModifierIndex(), -1);
    EXPECT_EQ (modifier->GetChangeCode(), 2);
    EXPECT_TRUE (modifier->GetParamControls().empty());
}

TEST_F (ModifierFixture, SettingTheSourceBackToNoneReleasesTheModifierWithoutARead)
{
    connectEditor();
    attachOnDevice ({ 1, 0, 0, 0, 50, 100, 50, 0, 0, 0, 0, 0, 0, 1, 0 });
    open();
    ASSERT_TRUE (modifier->IsPositionMarkerOn());
    // Attaching has already run a read, so the check below compares with this baseline and not
    // with 0.
    const int reads = codesSeen (PCC_MODIFIER_QUERY_VALUES_BEGIN);

    choose (M::settingSource, 0);
    ASSERT_TRUE (settleAll());

    EXPECT_EQ (codesSeen (PCC_MODIFIER_QUERY_VALUES_BEGIN), reads);
    // The device lets go of the whole assignment, effect included, and does not merely store a
    // source of 0.
    EXPECT_EQ (device.modifier (100).effectId, 0);
    EXPECT_TRUE (enabled (widget (M::settingSource)));
    EXPECT_FALSE (enabled (widget (M::settingMid)));
    EXPECT_FALSE (modifier->IsPositionMarkerOn());
    EXPECT_EQ (device.broadcastModifierIndex(), -1);
    for (const float sample : modifier->GetCurve())
        EXPECT_FLOAT_EQ (sample, 0.5f);
}

// While one set runs, further values are refused. This keeps a fast drag from flooding the device,
// yet the device must still end on the last value of the drag.
TEST_F (ModifierFixture, TheNewestValueOfADragIsSentAgainAfterTheEchoOfTheSetThatRan)
{
    connectEditor();
    attachOnDevice ({ 1, 0, 0, 0, 50, 100, 50, 0, 0, 0, 0, 0, 0, 1, 0 });
    open();

    struct Case
    {
        std::vector<float> drag;
        std::vector<int> sentOfDrag; // indexes into the drag of the values sent, in order
    };
    // The first value goes out; the ones refused while it runs are dropped but the newest, which follows
    // the echo; the echo of that resend ends the exchange.
    const Case cases[] = { { { 0.25f }, { 0, 0 } }, { { 0.5f, 0.625f, 0.75f }, { 0, 2 } } };
    for (const auto& c : cases)
    {
        // The mark is taken for each case, so the sets of the case before it are not counted
        // again.
        const auto from = mark();
        std::vector<int> values;
        // Nothing settles between the turns, so the first set is still running when the next
        // values arrive. With 0.5, 0.625 and 0.75 the device hears 0.5 and then 0.75.
        for (const auto fraction : c.drag)
            values.push_back (turn (M::settingStart, fraction));
        ASSERT_TRUE (settleAll());

        std::vector<std::pair<int, int>> expected;
        for (const auto index : c.sentOfDrag)
            expected.push_back ({ M::settingStart, values[(size_t) index] });
        EXPECT_EQ (setsSince (from), expected) << c.drag.size() << " values";
        EXPECT_EQ (device.modifier (100).settings[3], values.back());
    }
}

// The read's begin code disables the widgets and its end code has to enable them even when the
// read failed; otherwise the dialog would stay locked after a timeout.
TEST_F (ModifierFixture, AFailedReadEnablesTheWidgetsAgain)
{
    connectEditor();
    attachOnDevice ({ 1, 0, 0, 0, 50, 100, 50, 0, 0, 0, 0, 0, 0, 1, 0 });
    open();

    device.unplug(); // every request of the read times out
    const auto before = codes.size();
    ASSERT_TRUE (manager.QueryModifyParameters (amp, { target }));
    // One step and one delivery are enough for the begin code to reach the dialog, while the
    // requests are still waiting for an answer.
    step();
    deliver();
    EXPECT_FALSE (enabled (widget (M::settingSource)));
    // Each round moves the simulated clock on by 500 until the read gives up. The limit of 200
    // rounds ends the loop if it never does.
    for (int i = 0; i < 200 && anyTriggered(); ++i)
    {
        clock.advance (500);
        step();
    }
    device.plugIn();
    ASSERT_TRUE (settleAll());

    std::vector<std::pair<int, bool>> seen;
    for (auto i = before; i < codes.size(); ++i)
        seen.push_back ({ codes[i].code, codes[i].ok });
    // The end code comes after the timeout as well, but with its ok flag false.
    const std::vector<std::pair<int, bool>> failed { { PCC_MODIFIER_QUERY_VALUES_BEGIN, true },
                                                     { PCC_TIME_OUT, false },
                                                     { PCC_MODIFIER_QUERY_VALUES_END, false } };
    EXPECT_EQ (seen, failed);
    EXPECT_TRUE (enabled (widget (M::settingSource)));
    EXPECT_TRUE (enabled (widget (M::settingMid)));
}

TEST_F (ModifierFixture, SequencerCodesWhileItIsHiddenChangeNothing)
{
    // The dialog has not been opened, so it must ignore both codes and neither build widgets nor
    // ask the device for a broadcast.
    modifier->HandleSequencerCode (PCC_MODIFIER_QUERY_VALUES_BEGIN);
    modifier->HandleSequencerCode (PCC_SET_MODIFIER_END);
    EXPECT_FALSE (modifier->IsPositionMarkerOn());
    EXPECT_TRUE (device.received().empty() || device.broadcastModifierIndex() == -1);
    EXPECT_TRUE (modifier->GetParamControls().empty());
}

TEST_F (ModifierFixture, TheDialogWithItsCurveAndMarkerIsDrawnForReview)
{
    connectEditor();
    attachOnDevice ({ 1, 0, 100, 0, 30, 100, 70, 0, 0, 0, 2, 1, 0, 1, 0 });
    open();
    ASSERT_NE (modifier->GetGraph(), nullptr);
    modifier->GetGraph()->SetLfoPosition (40);

    // The bounds come first, because the image takes its size from the component.
    modifier->setBounds (modifier->GetContentPosition());
    const auto image = TestGui::PaintComponent (*modifier, modifier->getWidth(), modifier->getHeight());
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "modifier-dialog").existsAsFile());

    // Every widget and the graph lie inside the box.
    const auto box = modifier->GetDialogBounds();
    for (const auto& w : modifier->GetParamControls())
        EXPECT_TRUE (box.contains (dynamic_cast<juce::Component&> (*w).getBounds())) << w->GetParameterId();
    EXPECT_TRUE (box.contains (modifier->GetGraph()->getBounds()));
}

TEST_F (ModifierFixture, ATypedValueIsClampedToTheWidgetsRangeBeforeItIsSent)
{
    connectEditor();
    attachOnDevice ({ 1, 0, 0, 0, 50, 100, 50, 0, 0, 0, 0, 0, 0, 1, 0 });
    open();
    auto* start = dynamic_cast<QORRotaryKnob*> (&widget (M::settingStart));
    ASSERT_NE (start, nullptr);

    // A typed 5 in the range 0 to 0.5 is sent as 0.5 and stored as 32767. A typed 0.125 in the
    // range 0.25 to 0.5 is raised to 0.25, stored as 16384. With minimum equal to maximum the same
    // 0.125 goes out unchanged as 8192.
    struct Case
    {
        float minimum, maximum;
        const char* typed;
        int stored; // the fraction sent, as the device stores it
    };
    const Case cases[] = {
        { 0.0f, 0.5f, "5", 32767 },      // above the range: its maximum
        { 0.25f, 0.5f, "0.125", 16384 }, // below: its minimum
        { 0.0f, 0.0f, "0.125", 8192 },   // no range known: as typed
    };
    for (const auto& c : cases)
    {
        start->SetMinMaxValue (c.minimum, c.maximum, false);
        // The text must be in the readout before the gesture, which only says that something was
        // typed.
        start->GetReadout()->setValue (juce::String (c.typed));
        gesture (*start, PARAM_CHANGE_VALUE_TYPED);
        ASSERT_TRUE (settleAll());
        EXPECT_EQ (device.modifier (100).settings[3], c.stored) << c.typed;
    }
}
