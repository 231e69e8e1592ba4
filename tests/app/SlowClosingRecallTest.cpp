// Brek-Manage's save has ended, and the bank manager, closing, recalls the preset the program shows. The device is slow
// to carry that recall out: the program's send times out, it sends the recall again and the device answers that at
// once, but loads the preset (and answers) for the first send seconds later, before the second send's time-out. The
// user meanwhile clicks another preset, then turns a knob or imports a preset into the edit buffer. The slow load
// reloads the closing recall's preset whenever it comes: neither the click's recall nor the write after it may go out
// before, or the device ends in the closing recall's preset with the user's work gone and nothing said. Mirrors: the
// slow send answered within its time-out (nothing is sent again and nothing waits for it), and the device's own panel
// going to the other preset instead of the click. Seen by the heartbeat with the automatic pause on (as installed) and
// off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

#include <optional>

namespace
{
    constexpr int otherPreset = 7;
    constexpr juce::uint16 turnedBlock = 106, turnedParam = 10, turnedValue = 1234;
    const juce::String savedName = "Managed";

    struct SlowClosingRecallCase
    {
        const char* name;
        bool autoPause;
        juce::uint32 slowLoadMs; // after the device heard the closing recall's first send
        bool panel;              // the device's own panel goes to the other preset instead of the user's click
        bool import;             // the user's write is an import into the edit buffer, else a knob's turn
    };
} // namespace

struct SlowClosingRecall : HeartbeatFixture, ::testing::WithParamInterface<SlowClosingRecallCase>
{
    SlowClosingRecall()
    {
        autoPause = GetParam().autoPause;
        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
        prompt.shown.clear();
    }
};

TEST_P (SlowClosingRecall, TheImportAndTheKnobTurnLandInThePresetTheUserChoseOrStopWithAnAlert)
{
    const auto managed = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (800, "MANAGED"));
    ASSERT_TRUE (manager.ManagePreset (5, &managed, &savedName));
    ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
    ASSERT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);

    // The bank manager closes: it reads the names it wrote and recalls the preset the program shows.
    const int closingPreset = shown();
    ASSERT_GE (closingPreset, 0);
    ASSERT_NE (closingPreset, otherPreset);
    device.injectFaultOn (SimulatedXJ5::Fault::slowLoad, Op::recallPatch);
    manager.RefreshPresetNames (127, 127);
    ASSERT_TRUE (manager.RecallPreset ((juce::uint8) (closingPreset / 128), (juce::uint8) (closingPreset % 128)));

    // The user clicks another preset as the bank manager closes; or the device's panel goes there once the recall was
    // answered (after it was sent again, when slow).
    if (GetParam().panel)
    {
        ASSERT_TRUE (
            runReleasingHeld (GetParam().slowLoadMs, [&] { return ! machine (PM_RECALL_PRESET).IsTriggered(); }));
        device.changePresetOnPanel (otherPreset);
        ASSERT_TRUE (runReleasingHeld (GetParam().slowLoadMs, [&] { return shown() == otherPreset; }));
    }
    else
    {
        ASSERT_TRUE (manager.ChangePreset (otherPreset, false, false));
    }

    // The user's write on the preset chosen: a knob's turn, or an import into the edit buffer.
    const auto alertsBefore = prompt.shown.size();
    const auto writesFrom = device.heardCount();
    const auto imported = SimulatedXJ5::presetValues (600, "IMPORTED");
    const auto importStream = SimulatedXJ5::presetStream (0, 0, imported);
    const auto writer = GetParam().import ? PM_PASTE_PRESET : PM_SET_PARAM;
    ASSERT_TRUE (GetParam().import ? manager.PastePreset (127, 127, &importStream, false)
                                   : manager.SetParameter (turnedBlock, turnedParam, turnedValue));

    // When the closing recall ended, and when the click's recall went out.
    std::optional<juce::uint32> recallEnded, clickHeardAt;
    const auto heardBefore = device.received().size();
    ASSERT_TRUE (runReleasingHeld (GetParam().slowLoadMs,
                                   [&]
                                   {
                                       const auto now = clock.getMillisecondCounter();
                                       if (! recallEnded && ! machine (PM_RECALL_PRESET).IsTriggered())
                                           recallEnded = now;
                                       const auto received = device.received();
                                       for (size_t i = heardBefore; i < received.size() && ! clickHeardAt; ++i)
                                           if (received[i].getRawDataSize() > 7
                                               && received[i].getRawData()[5] == Op::recallPatch
                                               && received[i].getRawData()[7] == otherPreset)
                                               clickHeardAt = now;
                                       return ! machine (writer).IsTriggered()
                                              && ! machine (PM_CHANGE_PRESET).IsTriggered() && ! device.holdsDelayed();
                                   }));
    ASSERT_TRUE (settle());

    // Nothing of the write went into the edit buffer of another preset than the one chosen.
    for (const auto& h : device.heard (writesFrom))
        if (const auto opcode = h.opcode();
            opcode == Op::patchStart || opcode == Op::patchData || opcode == Op::patchEnd
            || (opcode == Op::paramSet && SysexTest::septetField (h.message, 13, 1) != 0))
        {
            EXPECT_EQ (h.preset, otherPreset) << "a write of opcode " << (int) opcode << " landed in another preset";
        }

    const bool inTheChosenPreset = device.currentPreset() == otherPreset;
    const bool held = GetParam().import ? device.editBufferData() == imported
                                        : device.parameterValue (turnedBlock, turnedParam) == turnedValue;
    if (machine (writer).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED)
        EXPECT_TRUE (inTheChosenPreset && held) << "completed, but the device does not hold it";
    else
        EXPECT_GT (prompt.shown.size(), alertsBefore) << "stopped with no alert";
    EXPECT_EQ (shown(), device.currentPreset());

    // Answered within its time-out, the closing recall holds nothing back: the write is done as asked, and the click
    // goes out as soon as the recall has ended.
    if (! GetParam().panel && GetParam().slowLoadMs < 3000)
    {
        EXPECT_TRUE (prompt.shown.empty());
        EXPECT_EQ (machine (writer).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        ASSERT_TRUE (recallEnded && clickHeardAt);
        EXPECT_LT (QORMillisecondClock::distance (*clickHeardAt, *recallEnded), 500u);
    }
}

// The slow send's load comes 5 s after it, 4 s for an import (whose stream it would cut).
INSTANTIATE_TEST_SUITE_P (
    ClickAndPause,
    SlowClosingRecall,
    ::testing::Values (
        SlowClosingRecallCase { "turnAfterTheClickWithThePause", true, 5000, false, false },
        SlowClosingRecallCase { "turnAfterTheClickWithoutThePause", false, 5000, false, false },
        SlowClosingRecallCase { "importAfterTheClickWithThePause", true, 4000, false, true },
        SlowClosingRecallCase { "importAfterTheClickWithoutThePause", false, 4000, false, true },
        SlowClosingRecallCase { "turnAfterAnAnswerWithinItsTimeOutWithThePause", true, 2500, false, false },
        SlowClosingRecallCase { "importAfterAnAnswerWithinItsTimeOutWithoutThePause", false, 2500, false, true },
        SlowClosingRecallCase { "turnAfterTheDevicesPanelWithThePause", true, 5000, true, false },
        SlowClosingRecallCase { "turnAfterTheDevicesPanelWithoutThePause", false, 5000, true, false }),
    [] (const auto& param) { return std::string (param.param.name); });
