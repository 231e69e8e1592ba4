// The scene changes of the operations that write into every scene (a block's bypass or X/Y state, a paste into all
// scenes), whose answer from the device is cut short or garbled: on the program's heartbeat against the simulated
// XJ5, with the automatic pause on (as installed) and off. An answer that does not read is no answer: the scene change
// is sent again, and the device's scene is never guessed from it. The device answers a scene change with the scene and
// sends its resynchronisation notice with it, after the answer or before it; a series cut short loses the notice in
// the first case, the answer itself in the second.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

namespace
{
    // Where the operations start, and the scene the paste copies from.
    constexpr int sceneAnswerStartScene = 2, sceneAnswerCopiedScene = 5;

    const juce::String sceneAnswerStoppedHead =
        "Communication stopped:\n\nXJ5-Edit was unable to complete the following "
        "communication request: ";

    struct SceneAnswerOperation
    {
        const char* name;
        PRESET_MACHINE machine;
        const char* noun;
        bool (*trigger) (PresetManager&);
        // What the report lists as not written when the operation stops at its first scene change.
        const char* notWritten;
    };

    const SceneAnswerOperation sceneAnswerOperations[] = {
        { "Scene Block Bypass", PM_SCENE_BLOCK_BYPASS, "operation",
          [] (PresetManager& m) { return m.SceneClipboard_ToggleBypassState (106, true); },
          "1 bypass state, scenes 2 to 8" },
        { "Scene Block Set XY", PM_SCENE_BLOCK_SET_XY, "operation",
          [] (PresetManager& m) { return m.SceneClipboard_SetXyState (106, XJ5::XY_STATE_Y); },
          "1 X/Y state, scenes 2 to 8" },
        { "Scene Paste All", PM_SCENE_PASTE_ALL, "paste", [] (PresetManager& m) { return m.SceneClipboard_PasteAll(); },
          "3 X/Y states, 4 bypass states, 6 scene level or controller values, scenes 2 to 8" },
    };

    struct SceneAnswerFault
    {
        const char* name;
        SimulatedXJ5::Fault fault;
        bool resyncFirst;
        // The answer itself never comes: after its last send the run times out, rather than meets an answer it
        // cannot read.
        bool answerLost;
        // The answer reads whole (only the notice is lost): nothing to send again.
        bool answerWhole;
    };

    const SceneAnswerFault sceneAnswerFaults[] = {
        { "cut short, the notice lost", SimulatedXJ5::Fault::truncate, false, false, true },
        { "cut short, the answer lost", SimulatedXJ5::Fault::truncate, true, true, false },
        { "garbled", SimulatedXJ5::Fault::garbled, false, false, false },
    };

    struct SceneAnswerCase
    {
        const SceneAnswerOperation* operation;
        const SceneAnswerFault* fault;
        bool autoPause;
    };

    std::vector<SceneAnswerCase> SceneAnswerCases()
    {
        std::vector<SceneAnswerCase> cases;
        for (const auto& operation : sceneAnswerOperations)
            for (const auto& fault : sceneAnswerFaults)
                for (const bool autoPause : { true, false })
                    cases.push_back ({ &operation, &fault, autoPause });
        return cases;
    }

    std::string SceneAnswerCaseName (const ::testing::TestParamInfo<SceneAnswerCase>& info)
    {
        auto name = juce::String (info.param.operation->name) + " " + info.param.fault->name
                    + (info.param.autoPause ? " AutoPause" : "");
        return name.retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ")
            .replaceCharacter (' ', '_')
            .toStdString();
    }
} // namespace

// The device on scene index 2, the user's, with scene index 5 copied; values every scene has of its own, so that a
// paste into the wrong one shows.
struct SceneAnswerFixture : HeartbeatFixture
{
    explicit SceneAnswerFixture (bool pauseOnDeviceChanges)
    {
        autoPause = pauseOnDeviceChanges;
        for (int s = 0; s < 8; ++s)
            device.setSceneValues (s, { (juce::uint16) (100 + s), (juce::uint16) (200 + s), (juce::uint16) (10 + s),
                                        (juce::uint16) (20 + s), (juce::uint16) (s % 2), (juce::uint16) (1 - s % 2) });
        startInAnswerOrder();
        EXPECT_TRUE (changeScene (sceneAnswerCopiedScene) && manager.SceneClipboard_CopyScene()
                     && changeScene (sceneAnswerStartScene));
        prompt.shown.clear();
    }

    bool changeScene (int scene)
    {
        return manager.ChangeScene ((juce::uint16) scene) && settle() && device.currentScene() == scene;
    }

    int shownScene()
    {
        juce::uint16 preset = 0, scene = 0;
        return manager.getCurrentPresetNum (preset, scene) ? (int) scene : -1;
    }

    // The scenes the device played as it took the operation's writes, each once in a row however many writes it took
    // there.
    std::vector<int> scenesWritten (size_t from) const
    {
        std::vector<int> scenes;
        int scene = -1;
        for (const auto& heard : device.heard (from))
        {
            const auto field = [&] (int index) { return (int) SysexTest::septetField (heard.message, index, 1); };
            bool write = false;
            switch (heard.opcode())
            {
                case Op::setScene:
                    if (field (6) != 127)
                        scene = field (6);
                    break;
                case Op::xy: write = true; break;
                case Op::paramSet: write = field (13) != 0; break;
                default: break;
            }
            if (write && (scenes.empty() || scenes.back() != scene))
                scenes.push_back (scene);
        }
        return scenes;
    }

    juce::String alerts() const
    {
        juce::String text;
        for (const auto& shown : prompt.shown)
            text << "\n--- alert:\n" << shown.text;
        return text;
    }
};

struct SceneChangeAnswerHeartbeat : SceneAnswerFixture, ::testing::WithParamInterface<SceneAnswerCase>
{
    SceneChangeAnswerHeartbeat() : SceneAnswerFixture (GetParam().autoPause)
    {
        device.setResyncBeforeSceneAnswer (GetParam().fault->resyncFirst);
    }

    const SceneAnswerOperation& operation() const { return *GetParam().operation; }
    const SceneAnswerFault& fault() const { return *GetParam().fault; }
};

// Struck once, the operation's first scene change (to scene 1) is sent again when its answer did not come or did not
// read, and the operation writes every scene in turn, returns to the scene the user works on and completes, with no
// report and no pause.
TEST_P (SceneChangeAnswerHeartbeat, ASceneChangeWhoseAnswerIsCutShortOnceIsSentAgainAndTheOperationCompletes)
{
    const auto from = device.heardCount();
    const int changesBefore = device.receivedCount (Op::setScene);
    device.injectFaultOn (fault().fault, Op::setScene);
    ASSERT_TRUE (operation().trigger (manager));
    ASSERT_TRUE (runToEnd (operation().machine));
    ASSERT_TRUE (settleOrPause());

    EXPECT_EQ (machine (operation().machine).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_TRUE (prompt.shown.empty()) << alerts();
    EXPECT_FALSE (engine.IsOutgoingPaused());
    // Eight scenes and the return, and the first once more unless its answer read whole.
    EXPECT_EQ (device.receivedCount (Op::setScene) - changesBefore, fault().answerWhole ? 9 : 10);
    EXPECT_EQ (scenesWritten (from), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (device.currentScene(), sceneAnswerStartScene);
    EXPECT_EQ (shownScene(), sceneAnswerStartScene);
    if (operation().machine == PM_SCENE_PASTE_ALL)
    {
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (device.sceneValues (s), device.sceneValues (sceneAnswerCopiedScene)) << "scene index " << s;
    }
}

// Struck at every send, the first scene change gets no answer that reads. The operation writes nothing, and stops
// with one report that says what happened: the answer could not be read, or (lost each time) the request timed out;
// never that the device changed scene. The device may have changed scene all the same: the program reads which scene
// it plays. An answer that reads whole (only the notice lost) needs no second send, and the operation completes.
TEST_P (SceneChangeAnswerHeartbeat, ASceneChangeWhoseAnswerStaysUnreadableStopsTheOperationWithOneTrueReport)
{
    const auto from = device.heardCount();
    const int changesBefore = device.receivedCount (Op::setScene);
    for (int send = 0; send < 3; ++send)
        device.injectFaultOn (fault().fault, Op::setScene);
    ASSERT_TRUE (operation().trigger (manager));
    ASSERT_TRUE (runToEnd (operation().machine));
    ASSERT_TRUE (settleOrPause());
    EXPECT_FALSE (engine.IsOutgoingPaused());

    if (fault().answerWhole)
    {
        EXPECT_EQ (machine (operation().machine).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_TRUE (prompt.shown.empty()) << alerts();
        EXPECT_EQ (scenesWritten (from), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
        return;
    }

    EXPECT_EQ (device.receivedCount (Op::setScene) - changesBefore, 3);
    EXPECT_TRUE (scenesWritten (from).empty());
    ASSERT_EQ (prompt.shown.size(), 1u) << alerts();
    const auto& text = prompt.shown[0].text;
    const juce::String request = juce::String (operation().name) + " : scene_change\n\n";
    if (fault().answerLost)
    {
        EXPECT_EQ (machine (operation().machine).GetExitCode(), STATE_MACHINE_EXIT_TIMEOUT);
        EXPECT_TRUE (text.startsWith ("Communication time-out:\n\nXJ5-Edit was unable to complete the following "
                                      "communication request: "
                                      + request.trimEnd()))
            << text;
    }
    else
    {
        EXPECT_EQ (machine (operation().machine).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
        EXPECT_EQ (text, sceneAnswerStoppedHead + request
                             + "The device's answer to the scene change could not be read, also when asked again. The "
                             + operation().noun
                             + " was stopped so that nothing is written to a scene it was not meant for.\n\nNot "
                               "written: "
                             + operation().notWritten + ".");
    }
    EXPECT_FALSE (text.contains ("changed to another preset or scene")) << text;
    EXPECT_EQ (device.currentScene(), 0) << "the device carried the change out";
    EXPECT_EQ (shownScene(), device.currentScene()) << "the program shows the scene the device plays";
}

INSTANTIATE_TEST_SUITE_P (Operations,
                          SceneChangeAnswerHeartbeat,
                          ::testing::ValuesIn (SceneAnswerCases()),
                          SceneAnswerCaseName);

// Every scene change of the operations on scenes, the return to the user's scene included, and the user's own change
// of scene: each in turn gets a garbled answer, is sent again, and the operation completes with no report, back on
// the scene it was meant to end on.
struct EverySceneChangeAnswer : SceneAnswerFixture, ::testing::WithParamInterface<bool>
{
    EverySceneChangeAnswer() : SceneAnswerFixture (GetParam()) {}
};

TEST_P (EverySceneChangeAnswer, EverySceneChangeOfARunIsSentAgainAfterAGarbledAnswer)
{
    struct Run
    {
        const char* name;
        PRESET_MACHINE machine;
        std::function<bool (PresetManager&)> trigger;
        int sceneChanges;
        int endScene;
    };
    const Run runs[] = {
        { "Scene Block Bypass", PM_SCENE_BLOCK_BYPASS,
          [] (PresetManager& m) { return m.SceneClipboard_ToggleBypassState (106, true); }, 9, sceneAnswerStartScene },
        { "Scene Block Set XY", PM_SCENE_BLOCK_SET_XY,
          [] (PresetManager& m) { return m.SceneClipboard_SetXyState (106, XJ5::XY_STATE_Y); }, 9,
          sceneAnswerStartScene },
        { "Scene Paste All", PM_SCENE_PASTE_ALL, [] (PresetManager& m) { return m.SceneClipboard_PasteAll(); }, 9,
          sceneAnswerStartScene },
        { "Scene Swap", PM_SCENE_SWAP, [] (PresetManager& m) { return m.SceneClipboard_Swap (6); }, 2,
          sceneAnswerStartScene },
        { "Change Scene", PM_CHANGE_SCENE, [] (PresetManager& m) { return m.ChangeScene (6); }, 1, 6 },
    };

    for (const auto& run : runs)
        for (int struck = 0; struck < run.sceneChanges; ++struck)
        {
            SCOPED_TRACE (juce::String (run.name) + ", scene change " + juce::String (struck + 1));
            ASSERT_TRUE (changeScene (sceneAnswerStartScene));
            prompt.shown.clear();
            const int changesBefore = device.receivedCount (Op::setScene);
            device.injectFaultOn (SimulatedXJ5::Fault::garbled, Op::setScene, struck);
            ASSERT_TRUE (run.trigger (manager));
            ASSERT_TRUE (runToEnd (run.machine));
            ASSERT_TRUE (settleOrPause());

            EXPECT_EQ (machine (run.machine).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (prompt.shown.empty()) << alerts();
            EXPECT_FALSE (engine.IsOutgoingPaused());
            EXPECT_EQ (device.receivedCount (Op::setScene) - changesBefore, run.sceneChanges + 1);
            EXPECT_EQ (device.currentScene(), run.endScene);
            EXPECT_EQ (shownScene(), run.endScene);
        }
}

// The user's change of scene, whose answer stays garbled: it writes nothing and tells so, and the program shows the
// scene the device plays, read again.
TEST_P (EverySceneChangeAnswer, AChangeOfSceneWhoseAnswerStaysGarbledSaysSoAndShowsTheScenePlayed)
{
    for (int send = 0; send < 3; ++send)
        device.injectFaultOn (SimulatedXJ5::Fault::garbled, Op::setScene);
    ASSERT_TRUE (manager.ChangeScene (6));
    ASSERT_TRUE (runToEnd (PM_CHANGE_SCENE));
    ASSERT_TRUE (settleOrPause());

    EXPECT_EQ (machine (PM_CHANGE_SCENE).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    ASSERT_EQ (prompt.shown.size(), 1u) << alerts();
    EXPECT_EQ (prompt.shown[0].text, sceneAnswerStoppedHead
                                         + "Change Scene : scene_change\n\nThe device's answer to the scene change "
                                           "could not be read, also when asked again.");
    EXPECT_EQ (device.currentScene(), 6);
    EXPECT_EQ (shownScene(), 6);
}

INSTANTIATE_TEST_SUITE_P (AutomaticPause,
                          EverySceneChangeAnswer,
                          ::testing::Values (true, false),
                          [] (const auto& param) { return param.param ? "On" : "Off"; });

// The mirror: the device's own scene change still stops an operation whose scene change was sent again. The swap's
// change to scene index 6 is answered garbled and sent again; while the device's answer to that is on its way, its
// panel selects scene index 4, which the swap reads with the block states that follow. The swap stops before it writes
// with the guard's report, and scene index 4 keeps its values.
struct SceneChangeAnswerMirror : SceneAnswerFixture, ::testing::WithParamInterface<bool>
{
    SceneChangeAnswerMirror() : SceneAnswerFixture (GetParam()) {}
};

TEST_P (SceneChangeAnswerMirror, TheDevicesOwnSceneChangeStillStopsAnOperationWhoseSceneChangeWasSentAgain)
{
    const auto panelBefore = device.sceneValues (4);

    const int changesBefore = device.receivedCount (Op::setScene);
    device.injectFaultOn (SimulatedXJ5::Fault::garbled, Op::setScene, 0);
    device.injectFaultOn (SimulatedXJ5::Fault::delay, Op::setScene, 1);
    ASSERT_TRUE (manager.SceneClipboard_Swap (6));
    ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
    ASSERT_EQ (device.receivedCount (Op::setScene) - changesBefore, 2) << "the garbled answer's change sent again";
    device.selectSceneOnPanel (4);
    device.releaseDelayed();
    ASSERT_TRUE (runToEnd (PM_SCENE_SWAP));
    ASSERT_TRUE (settleOrPause());

    EXPECT_EQ (machine (PM_SCENE_SWAP).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.shown[0].text.startsWith (
        sceneAnswerStoppedHead
        + "Scene Swap\n\nThe device changed to another preset or scene during the swap. The swap was stopped so that "
          "nothing is written to a scene it was not meant for."))
        << prompt.shown[0].text;
    EXPECT_EQ (device.sceneValues (4), panelBefore);
    EXPECT_EQ (device.currentScene(), 4);
}

INSTANTIATE_TEST_SUITE_P (AutomaticPause,
                          SceneChangeAnswerMirror,
                          ::testing::Values (true, false),
                          [] (const auto& param) { return param.param ? "On" : "Off"; });
