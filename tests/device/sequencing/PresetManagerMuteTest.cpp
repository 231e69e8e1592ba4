#include "ClipboardSequencerFixture.h"
#include "support/Opcodes.h"

// Runs that mute the device's outputs while they work give them back even when they do not complete.

namespace
{

    struct PresetManagerMute : ClipboardSequencerFixture
    {
        // The mute operations the device heard from the `first`-th message on (0 muted, 1 restored).
        std::vector<int> mutesHeardSince (size_t first) const
        {
            std::vector<int> operations;
            const auto all = device.received();
            for (size_t i = first; i < all.size(); ++i)
                if (all[i].getRawDataSize() > 6 && all[i].getRawData()[5] == Op::mute)
                    operations.push_back (all[i].getRawData()[6]);
            return operations;
        }

        void losePort()
        {
            device.unplug();
            engine.RefreshDeviceList();
            checkPortsLater();
            ASSERT_FALSE (engine.QueryMidiConnections());
        }

        // The engine reopens the port at one check and reports it connected at the next.
        void regainPort()
        {
            device.plugIn();
            engine.RefreshDeviceList();
            checkPortsLater();
            checkPortsLater();
            ASSERT_TRUE (engine.QueryMidiConnections());
        }
    };
} // namespace

TEST_F (PresetManagerMute, OutputsMutedByARunThatLostTheConnectionAreRestoredFirstWhenItReturns)
{
    mirrorBlockStates();
    ASSERT_TRUE (manager.SceneClipboard_CopyScene());
    auto& paste = manager.GetStateMachine (PM_SCENE_PASTE);
    const auto first = device.received().size();
    ASSERT_TRUE (manager.SceneClipboard_PasteScene());
    ASSERT_TRUE (runUntil ([&] { return paste.GetState() == PS_SCENE_PASTE_BYPASS; }));
    ASSERT_EQ (mutesHeardSince (first), (std::vector<int> { 0 }));

    losePort();
    for (int i = 0; i < 10 && paste.IsTriggered(); ++i)
    {
        tick();
        timeOutRequestInFlight();
    }
    ASSERT_EQ (paste.GetExitCode(), STATE_MACHINE_EXIT_NO_MIDI);
    for (int i = 0; i < 5; ++i)
        tick (true);

    // Something else was asked for meanwhile; the restore still goes first.
    ASSERT_TRUE (manager.SetParameter (106, 1, 77));
    const auto back = device.received().size();
    regainPort();
    ASSERT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_SET_PARAM).IsTriggered(); }));

    const auto heardAfter = device.received();
    ASSERT_GT (heardAfter.size(), back);
    EXPECT_EQ (heardAfter[back].getRawData()[5], Op::mute);
    EXPECT_EQ (mutesHeardSince (back), (std::vector<int> { 1 }));
    EXPECT_EQ (manager.GetStateMachine (PM_MUTE_OUTPUTS).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);

    // Given back once: a later loss of the connection restores nothing more.
    losePort();
    tick();
    regainPort();
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_EQ (mutesHeardSince (back), (std::vector<int> { 1 }));
}

TEST_F (PresetManagerMute, TheRestoreAfterAnAbortedRunOutlastsTheStopModeTicksThatFollow)
{
    CLIPBOARD_BLOCK block;
    block.effectId = 113;
    block.params = SimulatedXJ5::blockStream (113, std::vector<juce::uint32> (70, 9));
    auto& paste = manager.GetStateMachine (PM_BLOCK_PASTE);
    const auto first = device.received().size();
    ASSERT_TRUE (manager.BlockClipboard_PasteBlock (113, &block));
    ASSERT_TRUE (runUntil (
        [&]
        {
            return paste.GetState() == PS_BLOCK_PASTE_CHECK
                   && manager.Uploader().GetTimerState() == SysExMultiMsgTimer::running;
        }));

    for (int i = 0; i < 5; ++i)
        tick (true);
    EXPECT_EQ (paste.GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_TRUE (manager.GetStateMachine (PM_MUTE_OUTPUTS).IsTriggered());

    EXPECT_EQ (finish (PM_MUTE_OUTPUTS), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (mutesHeardSince (first), (std::vector<int> { 0, 1 }));
}
