// A scene paste on the running program while the device changes preset on its own.

#include "RunningApplication.h"

#include "support/SysexFrames.h"
#include "support/gui/MessagePump.h"

#include <gtest/gtest.h>

using namespace AppTest;

namespace
{
    // Waits until `done` holds and the sequencer has nothing left to do: no operation triggered, no request,
    // change code or report outstanding.
    bool RunUntilIdle (const std::function<bool()>& done)
    {
        auto* sequencer = PresetManager::getInstance();
        return TestGui::RunMessageLoopUntil ([&] { return done() && ! sequencer->HasPendingWork(); },
                                             RunningApplication::connectionPatienceMs);
    }

    // A scene chosen on the device's panel, which the program learns with the block states it reads.
    bool SelectSceneOnPanel (RunningApplication& run, int scene)
    {
        run.device.selectSceneOnPanel (scene);
        auto* sequencer = PresetManager::getInstance();
        return sequencer->QueryBlockStates()
               && RunUntilIdle (
                   [&]
                   {
                       juce::uint16 preset = 0, current = 0;
                       return sequencer->getCurrentPresetNum (preset, current) && current == scene;
                   });
    }

    // The parameters the program set (not queried) from the `from`-th message the device heard on:
    // {effect, parameter}.
    std::vector<std::pair<int, int>> ParametersSet (const RunningApplication& run, size_t from)
    {
        std::vector<std::pair<int, int>> set;
        const auto heard = run.device.received();
        for (size_t i = from; i < heard.size(); ++i)
            if (heard[i].getSysExDataSize() > 13 && heard[i].getSysExData()[4] == Op::paramSet
                && SysexTest::septetField (heard[i], 13, 1) == 1)
                set.push_back (
                    { (int) SysexTest::septetField (heard[i], 6, 2), (int) SysexTest::septetField (heard[i], 8, 2) });
        return set;
    }

    int CountOf (const RunningApplication& run, size_t from, juce::uint8 opcode)
    {
        const auto heard = run.device.received();
        int count = 0;
        for (size_t i = from; i < heard.size(); ++i)
            count += heard[i].getSysExDataSize() > 5 && heard[i].getSysExData()[4] == opcode ? 1 : 0;
        return count;
    }
} // namespace

// The device's notice goes through the heartbeat's own decision while a write of the paste waits for its answer,
// with the automatic pause on device changes as installed (on) and off: nothing more is written, and the user is
// told what was and what was not.
struct ScenePasteApp : ::testing::TestWithParam<bool>
{
};

TEST_P (ScenePasteApp, APresetChangedOnTheDeviceDuringAPasteStopsItAndSaysWhatWasWritten)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    const bool autoPause = GetParam();
    RunningApplication run ([autoPause] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld&)
                            { settings.checkAutoPauseOnResync = autoPause; });
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* sequencer = PresetManager::getInstance();
    ASSERT_TRUE (RunUntilIdle ([] { return true; }));

    // Scene 3 chosen in the program (which reads its values) and copied, then scene 5 chosen on the panel.
    ASSERT_TRUE (sequencer->ChangeScene (2));
    ASSERT_TRUE (RunUntilIdle ([&] { return run.device.currentScene() == 2; }));
    ASSERT_TRUE (sequencer->SceneClipboard_CopyScene());
    ASSERT_TRUE (SelectSceneOnPanel (run, 4));

    // The paste mutes, sets two X/Y states, then three bypass states: the answer to the second bypass
    // state is held while the device goes to preset 7 on its own.
    const auto from = run.device.received().size();
    const auto alerts = run.prompt.shown.size();
    run.device.injectFaultAt (SimulatedXJ5::Fault::delay, 4);
    ASSERT_TRUE (sequencer->SceneClipboard_PasteScene());
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.holdsDelayed(); }));
    run.device.sendPresetChange (7);
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return sequencer->GetStateMachine (PM_SCENE_PASTE).movedTo == 7; }));
    run.device.releaseDelayed();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil (
        [&]
        {
            return ! sequencer->GetStateMachine (PM_SCENE_PASTE).IsTriggered() && ! sequencer->HasRunToFinish()
                   && run.prompt.shown.size() > alerts;
        },
        RunningApplication::connectionPatienceMs));

    EXPECT_EQ (CountOf (run, from, Op::xy), 2);
    const std::vector<std::pair<int, int>> bypassesSent { { 37, 255 }, { 106, 255 } };
    EXPECT_EQ (ParametersSet (run, from), bypassesSent) << "nothing after the change, scene 1's values least of all";
    EXPECT_EQ (CountOf (run, from, Op::mute), 2) << "the outputs are given back";

    ASSERT_EQ (run.prompt.shown.size(), alerts + 1);
    EXPECT_EQ (run.prompt.shown.back().text,
               "Communication stopped:\n\nXJ5-Edit was unable to complete the following communication request: "
               "Scene Paste\n\nThe device changed to another preset or scene during the paste. The paste was "
               "stopped so that nothing is written to a scene it was not meant for.\n\nWritten: 2 X/Y states, 2 "
               "bypass states.\n\nNot written: 1 bypass state, 6 scene level or controller values.");
}

INSTANTIATE_TEST_SUITE_P (AutomaticPause,
                          ScenePasteApp,
                          ::testing::Values (true, false),
                          [] (const auto& param) { return param.param ? "On" : "Off"; });

// The program's own scene changes, with the preferences as installed (the automatic pause on device changes on):
// the device's resynchronisation notice of each, even one that comes before the change's answer, is the
// program's own and never pauses it.
TEST (SceneChangeApp, TheProgramsOwnSceneChangesNeverPauseIt)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    ASSERT_TRUE (RunUntilIdle ([] { return true; }));
    run.device.setResyncBeforeSceneAnswer (true);

    auto* sequencer = PresetManager::getInstance();
    for (int i = 0; i < 24; ++i)
    {
        const int scene = (i * 3 + 1) % 8;
        ASSERT_TRUE (sequencer->ChangeScene ((juce::uint16) scene)) << i;
        ASSERT_TRUE (RunUntilIdle ([&] { return run.device.currentScene() == scene; })) << i;
        ASSERT_FALSE (QORMidiProcessing::getInstance()->IsOutgoingPaused()) << "after scene change " << i + 1;
    }
}
