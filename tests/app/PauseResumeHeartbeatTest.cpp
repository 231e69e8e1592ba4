// The pause of communication around a run that muted the device's outputs, in the main window's tick decisions
// over the real engine and sequencer against the simulated XJ5: the pause waits for the run, and the resume waits
// for nothing, so that what the pause held back can run after it.

#include "HeartbeatFixture.h"

#include "support/Opcodes.h"
#include "support/SysexFrames.h"

namespace
{
    constexpr juce::uint32 muteOutputs = 0, restoreOutputs = 1;

    // The mute messages of one operation (mute or restore) the device heard from its `from`-th message on.
    int CountMuteMessages (const SimulatedXJ5& device, size_t from, juce::uint32 operation)
    {
        const auto heard = device.received (Op::mute, from);
        return (int) std::count_if (heard.begin(), heard.end(),
                                    [operation] (const juce::MidiMessage& message)
                                    { return SysexTest::septetField (message, 6, 1) == operation; });
    }
} // namespace

struct PauseResumeHeartbeat : HeartbeatFixture
{
    PauseResumeHeartbeat()
    {
        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
    }

    bool importBundleIntoEditBuffer()
    {
        auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
        auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        return manager.PresetBundle_Import (2, 5, 0b0001, { &preset, &cabinet });
    }
};

// A pause is asked for while an import that muted the outputs runs, and waits for it. The port drops: the import ends
// without giving the outputs back (that waits for the reconnection) and the pause is applied. Back on the port, the
// restore is due but cannot start while paused. The user's resume is not held back by it: the program resumes, gives
// the outputs back, reads the device again and is not left paused.
TEST_F (PauseResumeHeartbeat, AResumeAfterTheLostPortIsNotHeldBackByTheRestoreItLetsRun)
{
    struct Case
    {
        const char* name;
        bool autoPause;
        std::function<void (PauseResumeHeartbeat&)> askForPause;
    };
    // The device's resync pauses only with the automatic pause on (off, it reloads the preset): no row of it off.
    const Case cases[] = {
        { "the user's pause, automatic pause on", true, [] (PauseResumeHeartbeat& t) { t.decisions.RequestPause(); } },
        { "the user's pause, automatic pause off", false,
          [] (PauseResumeHeartbeat& t) { t.decisions.RequestPause(); } },
        { "the device's resync, automatic pause on", true, [] (PauseResumeHeartbeat& t) { t.device.sendResync(); } },
    };

    const auto& import = manager.GetStateMachine (PM_IMPORT_PRESET_CAB_BUNDLE);
    const auto& restore = manager.GetStateMachine (PM_MUTE_OUTPUTS);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        autoPause = c.autoPause;
        const auto started = device.received().size();

        // The import's stream is held at its first data message, after the mute.
        device.injectFaultOn (SimulatedXJ5::Fault::delay, Op::patchData);
        ASSERT_TRUE (importBundleIntoEditBuffer());
        ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
        ASSERT_EQ (CountMuteMessages (device, started, muteOutputs), 1);

        c.askForPause (*this);
        ASSERT_TRUE (runUntil ([&] { return decisions.IsPauseRequested(); }));
        tick();
        EXPECT_FALSE (engine.IsOutgoingPaused()) << "the pause waits for the import";

        device.unplug();
        ASSERT_TRUE (runUntil ([&] { return ! import.IsTriggered() && engine.IsOutgoingPaused(); }));
        ASSERT_EQ (CountMuteMessages (device, started, restoreOutputs), 0);

        device.plugIn();
        device.releaseDelayed();
        ASSERT_TRUE (runUntil ([&] { return decisions.IsConnected() && restore.IsTriggered(); }));

        const auto resumedAt = device.received().size();
        ASSERT_TRUE (resume());
        ASSERT_TRUE (settle());

        EXPECT_EQ (CountMuteMessages (device, started, restoreOutputs),
                   CountMuteMessages (device, started, muteOutputs))
            << "the outputs are given back";
        EXPECT_FALSE (device.received (Op::patchNum, resumedAt).empty()) << "the preset is read again";
        EXPECT_FALSE (engine.IsOutgoingPaused());
        EXPECT_FALSE (decisions.IsPauseRequested());
        prompt.shown.clear();
    }
}
