#include "StripFixture.h"

#include "device/model/tables/Xj5Utilities.h"
#include "support/Opcodes.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestWindow.h"
#include "ui/frontpanel/TapTempo.h"

#include <gtest/gtest.h>

namespace
{
    using Strip = StripFixture;

    // Every preset control of the strip, enabled or not.
    std::vector<juce::Component*> PresetControls (const ControlUnitContent& strip)
    {
        std::vector<juce::Component*> controls { strip.GetBankNumber(), strip.GetPresetNameField(),
                                                 strip.GetTempoField(), strip.GetTempoButton(),
                                                 strip.GetSaveButton(), strip.GetSnapshotButton() };
        for (int i = 0; i < 8; ++i)
        {
            controls.push_back (strip.GetSceneButton (i));
            controls.push_back (strip.GetPresetButton (i));
        }
        return controls;
    }

    bool AllEnabled (const ControlUnitContent& strip, bool enabled)
    {
        const auto controls = PresetControls (strip);
        return std::all_of (controls.begin(), controls.end(),
                            [enabled] (juce::Component* c) { return c != nullptr && c->isEnabled() == enabled; });
    }

    // The one lit button of a row of eight, scenes or presets (-1: none or more than one).
    using ButtonRow = QORDrawableButton* (ControlUnitContent::*) (int) const;
    int LitButton (const ControlUnitContent& strip, ButtonRow row)
    {
        int lit = -1;
        for (int i = 0; i < 8; ++i)
            if ((strip.*row) (i)->getToggleState())
            {
                if (lit >= 0)
                    return -1;
                lit = i;
            }
        return lit;
    }
} // namespace

TEST (TapTempoCounting, PairsOfTapsWithinTwoSecondsSetOneTempoHeldToTheDevicesRange)
{
    struct Case
    {
        const char* what;
        std::vector<double> taps;
        std::vector<std::optional<int>> expected;
    };
    const std::optional<int> none;
    const Case cases[] = {
        { "500 ms apart", { 0, 500, 1000, 1500, 2000, 2500 }, { none, 120, none, 120, none, 120 } },
        { "a pause of 2000 ms starts again", { 0, 2000, 2400 }, { none, none, 150 } },
        { "a pause of more starts again", { 0, 2500, 3500 }, { none, none, 60 } },
        { "100 ms apart", { 0, 100 }, { none, 250 } },
        { "two taps in one millisecond", { 7, 7 }, { none, 250 } },
        { "1999 ms apart", { 0, 1999 }, { none, 30 } },
    };
    for (const auto& c : cases)
    {
        TapTempo tap;
        for (size_t i = 0; i < c.taps.size(); ++i)
            EXPECT_EQ (tap.Tap (c.taps[i]), c.expected[i]) << c.what << ", tap " << i + 1;
    }
}

TEST_F (Strip, ALedStaysLitForMoreThanAHundredMillisecondsAfterActivityEnds)
{
    auto* led = strip.GetMidiInLed();
    ASSERT_NE (led, nullptr);
    strip.SetMidiInLED (true);
    EXPECT_TRUE (led->IsLit());

    strip.SetMidiInLED (false);
    clock.advance (100);
    strip.ProcessLoop();
    EXPECT_TRUE (led->IsLit());
    clock.advance (1);
    strip.ProcessLoop();
    EXPECT_FALSE (led->IsLit());

    // New activity while the switch-off waits cancels it.
    strip.SetMidiOutLED (true);
    strip.SetMidiOutLED (false);
    clock.advance (50);
    strip.SetMidiOutLED (true);
    clock.advance (200);
    strip.ProcessLoop();
    EXPECT_TRUE (strip.GetMidiOutLed()->IsLit());

    // The default skin has no tempo LED: its calls do nothing.
    strip.SetTempoLED (true);
    strip.SetTempoLED (false);
    clock.advance (200);
    strip.ProcessLoop();
}

TEST (StripAmpLine, NamesOnlyTheAmpsThereAre)
{
    EXPECT_EQ (ControlUnitContent::AmpLine ("Plexi", "Deluxe"), "Amp: Plexi    Amp 2: Deluxe");
    EXPECT_EQ (ControlUnitContent::AmpLine ("Plexi", ""), "Amp: Plexi    ");
    EXPECT_EQ (ControlUnitContent::AmpLine ("Not Used", "Not Used"), "Amp: Not Used    Amp 2: Not Used");
    EXPECT_EQ (ControlUnitContent::AmpLine ("", "Deluxe"), "Amp 2: Deluxe");
    EXPECT_EQ (ControlUnitContent::AmpLine ("", ""), "");
}

TEST_F (Strip, SequencerCodesEnableAndDisableThePresetControls)
{
    struct Case
    {
        int code;
        bool enabledBefore, enabledAfter;
    };
    const Case cases[] = {
        { 28, true, false },                         // Change Preset begins
        { 29, false, true },                         // and ends (also when it failed)
        { 1, false, false },                         // a time-out report changes nothing
        { 1, true, true },                           //
        { 12, true, true },                          // Query Current Preset Number: nothing
        { 13, false, false },                        //
        { 68, true, true },                          // Set Param begins: nothing
        { 69, false, false },                        // ends: only the CPU fields
        { 110, true, true },                         // Query Block States begins: nothing
        { 120, true, true },                         // Mute Outputs: nothing
        { 121, false, false }, { 26, true, false },  // Save Preset
        { 27, false, true },   { 136, true, false }, // Save Preset-Cab Bundle
        { 137, false, true },  { 24, true, false },  // Change Scene, with a refresh
        { 25, false, true },   { 44, true, false },  // Query Amp Names
        { 45, false, true },   { 141, false, true }, // Get Footswitch Grid ends
        { 142, false, false },                       // beyond the strip's codes
        { 0, true, true },
    };
    for (const auto& c : cases)
    {
        strip.EnablePresetControls (c.enabledBefore);
        strip.HandleSequencerCode (c.code);
        EXPECT_TRUE (AllEnabled (strip, c.enabledAfter)) << "code " << c.code;
    }
}

TEST_F (Strip, StartsDisconnectedAndALostConnectionZeroesTheReadoutsAndDisablesThePresetControlsOnce)
{
    // Made before any device is connected, it is drawn in that look from the first frame.
    EXPECT_TRUE (AllEnabled (strip, false));
    EXPECT_EQ (strip.GetTempoField()->getValueText(), "0");
    EXPECT_EQ (strip.GetCpuField()->getValueText(), "0 %");

    // Connected, the sequencer's codes enable the controls and fill the readouts.
    strip.UpdateMidiConnection (true);
    strip.EnablePresetControls (true);
    strip.GetTempoField()->setValue ("120");

    strip.UpdateMidiConnection (false);
    EXPECT_TRUE (AllEnabled (strip, false));
    EXPECT_EQ (strip.GetTempoField()->getValueText(), "0");
    EXPECT_EQ (strip.GetCpuField()->getValueText(), "0 %");

    // A repeated report acts no more.
    strip.EnablePresetControls (true);
    strip.UpdateMidiConnection (false);
    EXPECT_TRUE (AllEnabled (strip, true));
}

TEST_F (Strip, BankNumberTextsSelectAPresetOrRestoreTheField)
{
    connect();
    ASSERT_EQ (strip.GetBankNumber()->getValueText(), "1");

    struct Case
    {
        const char* typed;
        int preset; // -1: refused
    };
    const Case cases[] = { { "12-3", 90 }, { "7", 6 }, { "65", -1 }, { "00", -1 }, { "9-9", -1 } };
    for (const auto& c : cases)
    {
        const int before = device.currentPreset();
        clock.advance (1100); // preset changes closer than 1001 ms are refused
        Type (*strip.GetBankNumber(), c.typed);
        ASSERT_TRUE (settle());
        if (c.preset < 0)
        {
            EXPECT_EQ (device.currentPreset(), before) << c.typed;
            EXPECT_EQ (strip.GetBankNumber()->getValueText(), juce::String (before / 8 + 1)) << c.typed;
        }
        else
        {
            EXPECT_EQ (device.currentPreset(), c.preset) << c.typed;
            EXPECT_EQ (strip.GetBankNumber()->getValueText(), juce::String (c.preset / 8 + 1)) << c.typed;
            EXPECT_TRUE (strip.GetPresetButton (c.preset % 8)->getToggleState()) << c.typed;
        }
    }
}

// A preset click that the sequencer refuses moves neither the device nor the lit button off the device's preset:
// one while the click before waits for its first step, one as soon as that change has ended, which is less than
// the spacing of preset changes after it.
TEST_F (Strip, APresetClickTheSequencerRefusesLeavesTheDevicesPresetLit)
{
    struct Case
    {
        const char* refused;
        int accepted, refusedButton;
        bool afterTheChange;
    };
    const Case cases[] = {
        { "while the change before waits", 2, 5, false },
        { "inside the spacing", 6, 3, true },
    };
    connect();
    for (const auto& c : cases)
    {
        clock.advance (1100); // preset changes closer than 1001 ms are refused
        const int changes = device.receivedCount (Op::recallPatch);
        strip.GetPresetButton (c.accepted)->triggerClick();
        TestGui::DispatchPendingMessages();
        for (int ticks = 0; c.afterTheChange && ticks < 1000; ++ticks)
        {
            if (! manager.GetStateMachine (PM_CHANGE_PRESET).IsTriggered()
                && strip.GetPresetButton (c.refusedButton)->isEnabled())
                break;
            tick();
        }
        ASSERT_TRUE (strip.GetPresetButton (c.refusedButton)->isEnabled()) << c.refused;
        strip.GetPresetButton (c.refusedButton)->triggerClick();
        TestGui::DispatchPendingMessages();
        EXPECT_EQ (LitButton (strip, &ControlUnitContent::GetPresetButton), device.currentPreset() % 8) << c.refused;

        ASSERT_TRUE (settle());
        EXPECT_EQ (device.currentPreset(), c.accepted) << c.refused;
        EXPECT_EQ (device.receivedCount (Op::recallPatch), changes + 1) << c.refused;
        EXPECT_EQ (LitButton (strip, &ControlUnitContent::GetPresetButton), c.accepted) << c.refused;
    }
    TestGui::WriteScreenshot (TestGui::PaintComponent (strip, 1024, 116), "frontpanel-strip-refused-preset-click");
}

// A bundle imported into the edit buffer waits for the user's save. A click on the lit preset button sends nothing
// and keeps it pending; the held preset's number typed into the number field recalls that preset, which the device
// reloads into its edit buffer: the import is gone, and so is the pending bundle.
TEST_F (Strip, ARecallOfTheHeldPresetDropsAPendingBundleWhichTheLitPresetButtonKeeps)
{
    connect();
    auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (261, "BUNDLE"));
    auto cab = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0001, { &preset, &cab }));
    ASSERT_TRUE (settle());
    ASSERT_TRUE (manager.PresetBundle_HasData());

    const int held = device.currentPreset(), recalls = device.receivedCount (Op::recallPatch);
    clock.advance (1100); // preset changes closer than 1001 ms are refused
    strip.GetPresetButton (held % 8)->triggerClick();
    TestGui::DispatchPendingMessages();
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.receivedCount (Op::recallPatch), recalls);
    EXPECT_TRUE (manager.PresetBundle_HasData());

    clock.advance (1100);
    Type (*strip.GetBankNumber(), juce::String (held / 8 + 1) + "-" + juce::String (held % 8 + 1));
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.receivedCount (Op::recallPatch), recalls + 1);
    EXPECT_EQ (device.currentPreset(), held);
    EXPECT_FALSE (manager.PresetBundle_HasData());
}

// A scene click that is not carried out leaves lit the scene the device last confirmed. The sequencer refuses no
// scene change: a click while the change before waits for its first step takes its place. The device may refuse
// one; the simulated device moves before it says so, so the strip is held to the sequencer's scene.
TEST_F (Strip, ASceneClickThatIsNotCarriedOutLeavesTheDevicesSceneLit)
{
    struct Case
    {
        const char* what;
        int before, clicked; // before: a click that waits when the clicked one comes (-1: none)
        bool deviceRefuses;
        STATE_MACHINE_EXIT_CODE exit;
        int lit;
    };
    const Case cases[] = {
        { "while the change before waits", 2, 5, false, STATE_MACHINE_EXIT_COMPLETED, 5 },
        { "refused by the device", -1, 3, true, STATE_MACHINE_EXIT_ABORTED, 5 },
    };
    connect();
    for (const auto& c : cases)
    {
        const int changes = device.receivedCount (Op::setScene);
        if (c.deviceRefuses)
            device.injectFaultOn (SimulatedXJ5::Fault::refuse, Op::setScene);
        for (const int scene : { c.before, c.clicked })
            if (scene >= 0)
                strip.GetSceneButton (scene)->triggerClick();
        TestGui::DispatchPendingMessages();

        ASSERT_TRUE (settle()) << c.what;
        EXPECT_EQ (manager.GetStateMachine (PM_CHANGE_SCENE).GetExitCode(), c.exit) << c.what;
        EXPECT_EQ (device.receivedCount (Op::setScene), changes + 1) << c.what;
        juce::uint16 preset = 0, scene = 0;
        ASSERT_TRUE (manager.getCurrentPresetNum (preset, scene)) << c.what;
        EXPECT_EQ (scene, c.lit) << c.what;
        EXPECT_EQ (LitButton (strip, &ControlUnitContent::GetSceneButton), c.lit) << c.what;
    }
    TestGui::WriteScreenshot (TestGui::PaintComponent (strip, 1024, 116), "frontpanel-strip-refused-scene-click");
}

TEST_F (Strip, TypedTempiAreHeldToThirtyToTwoHundredFifty)
{
    connect();
    const std::pair<const char*, int> cases[] = { { "300", 250 }, { "5", 30 }, { "120", 120 } };
    for (auto [typed, expected] : cases)
    {
        Type (*strip.GetTempoField(), typed);
        ASSERT_TRUE (settle());
        EXPECT_EQ (device.parameterValue (XJ5::ID_CONTROL, 32), expected) << typed;
    }
}

TEST_F (Strip, TwoTapsHalfASecondApartSetTheTempoTo120)
{
    connect();
    strip.OnBtnTempo();
    clock.advance (500);
    strip.OnBtnTempo();
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.parameterValue (XJ5::ID_CONTROL, 32), 120);
}

TEST_F (Strip, SceneButtonThreeChangesTheDevicesScene)
{
    connect();
    strip.GetSceneButton (2)->triggerClick();
    TestGui::DispatchPendingMessages();
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.currentScene(), 2);
    EXPECT_TRUE (strip.GetSceneButton (2)->getToggleState());
}

TEST_F (Strip, BeforeThePresetIsKnownTheFirstButtonsDoNothing)
{
    strip.EnablePresetControls (true);
    strip.GetSceneButton (0)->triggerClick();
    strip.GetPresetButton (0)->triggerClick();
    TestGui::DispatchPendingMessages();
    EXPECT_FALSE (AnyMachineTriggered (manager));

    strip.GetSceneButton (1)->triggerClick();
    TestGui::DispatchPendingMessages();
    EXPECT_TRUE (manager.GetStateMachine (PM_CHANGE_SCENE).IsTriggered());
}

TEST_F (Strip, ARenameReachesTheDevice)
{
    connect();
    Type (*strip.GetPresetNameField(), "Crunch Lead");
    ASSERT_TRUE (settle());
    const auto heard = device.received (Op::setName);
    ASSERT_FALSE (heard.empty());
    const auto& last = heard.back();
    EXPECT_TRUE (juce::String::fromUTF8 ((const char*) last.getRawData() + 6, last.getRawDataSize() - 8)
                     .startsWith ("Crunch Lead"));
}

TEST_F (Strip, CommandButtonsRunTheirCommands)
{
    const auto click = [] (juce::Component* c) { dynamic_cast<juce::Button*> (c)->triggerClick(); };
    strip.EnablePresetControls (true);
    click (strip.GetSaveButton());
    click (strip.GetSnapshotButton());
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (window.commands, (std::vector<juce::uint32> { 1118, 1000 }));
}

TEST_F (Strip, AFileDragShowsTheOutlineOnlyForOneFile)
{
    EXPECT_FALSE (strip.isInterestedInFileDrag ({ "a.syx", "b.syx" }));
    EXPECT_TRUE (strip.isInterestedInFileDrag ({ "a.syx" }));

    juce::File dropped;
    strip.fileDragEnter ({ "a.syx" }, 0, 0);
    EXPECT_TRUE (strip.IsDragHovering());
    strip.fileDragExit ({ "a.syx" });
    EXPECT_FALSE (strip.IsDragHovering());
}

TEST_F (Strip, DrawsItsPanelWithLedsLitAndABubble)
{
    // The window (and with it the display) first: the bubble goes after two seconds of real time, which a
    // wait for the display could use up.
    TestGui::TestWindow window2 (1024, 160);
    window2.addAndMakeVisible (strip);

    connect();
    strip.SetMidiInLED (true);
    strip.SetMidiOutLED (true);
    strip.SetEditLED (true);
    strip.HandleSequencerCode (PCC_SAVE_PRESET_END);
    EXPECT_TRUE (strip.GetBubble().isVisible());

    TestGui::DispatchPendingMessages();
    const auto image = TestGui::PaintComponent (strip, 1024, 116);
    TestGui::WriteScreenshot (image, "frontpanel-strip");
}
