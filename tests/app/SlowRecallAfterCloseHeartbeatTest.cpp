// Brek-Manage's save whose recall the device is slow to carry out, its send again refused: the save stops, and the
// bank manager, closing, recalls the preset the program shows. The device then carries out the slow recall after the
// closing one, and holds the managed slot; or it carried it out before the closing recall went out, and holds the
// preset shown. Either way the program ends showing the preset the device holds: the device announces its loads in
// the order it makes them. On the program's heartbeat against the simulated XJ5, with the automatic pause on (as
// installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

// Named apart: the unity batches put this file together with others.
namespace
{
    struct SlowRecallAfterCloseCase
    {
        const char* name;
        bool autoPause;
        bool loadedAfterClosingRecall; // else before the closing recall went out
    };
} // namespace

struct SlowRecallAfterClose : HeartbeatFixture, ::testing::WithParamInterface<SlowRecallAfterCloseCase>
{
    static constexpr int managedSlot = 5;

    SlowRecallAfterClose()
    {
        autoPause = GetParam().autoPause;
        startInAnswerOrder();
    }

    int shown()
    {
        juce::uint16 preset = 0, scene = 0;
        return manager.getCurrentPresetNum (preset, scene) ? (int) preset : -1;
    }
};

TEST_P (SlowRecallAfterClose, TheProgramShowsThePresetTheDeviceLoadedLast)
{
    using Fault = SimulatedXJ5::Fault;
    const juce::String name = "Kept Name";
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (800, "MANAGED"));

    // The save's recall is slow, its send again refused; the closing recall's notice comes a moment late.
    device.injectFaultOn (Fault::slowLoad, Op::recallPatch);
    device.injectFaultOn (Fault::refuse, Op::recallPatch);
    device.injectFaultOn (Fault::lastHeld, Op::recallPatch);
    ASSERT_TRUE (manager.ManagePreset (managedSlot, &stream, &name));
    ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
    ASSERT_NE (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
    ASSERT_EQ (device.currentPreset(), 0);
    if (! GetParam().loadedAfterClosingRecall)
    {
        device.releaseDelayed();
        ASSERT_TRUE (settleResuming());
    }

    // The bank manager closes and recalls the preset the program shows.
    const int closing = shown();
    ASSERT_GE (closing, 0);
    ASSERT_TRUE (manager.RecallPreset ((juce::uint8) (closing / 128), (juce::uint8) (closing % 128)));
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) == 3; }));
    device.releaseDelayed();
    ASSERT_TRUE (settleResuming());

    EXPECT_EQ (device.currentPreset(), GetParam().loadedAfterClosingRecall ? managedSlot : closing);
    EXPECT_EQ (shown(), device.currentPreset());
}

INSTANTIATE_TEST_SUITE_P (
    LoadAndPause,
    SlowRecallAfterClose,
    ::testing::Values (SlowRecallAfterCloseCase { "loadedAfterTheClosingRecallWithThePause", true, true },
                       SlowRecallAfterCloseCase { "loadedAfterTheClosingRecallWithoutThePause", false, true },
                       SlowRecallAfterCloseCase { "loadedBeforeTheClosingRecallWithThePause", true, false },
                       SlowRecallAfterCloseCase { "loadedBeforeTheClosingRecallWithoutThePause", false, false }),
    [] (const auto& param) { return std::string (param.param.name); });
