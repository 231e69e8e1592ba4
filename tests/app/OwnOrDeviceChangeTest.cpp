// A preset or scene change before an operation begins, or under a bundle the program holds, made either by the
// program itself (its recall, its scene change) or by the device on its own (its panel, a footswitch), seen by the
// heartbeat with the automatic pause on (as installed) and off. What the program asked for is where the operation
// writes; what the device chose on its own stops it, or drops what the device no longer holds.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

namespace
{
    constexpr auto delay = SimulatedXJ5::Fault::delay;

    // The user works on scene index 2, with scene index 6 copied; the device's panel goes to scene index 4.
    constexpr int userScene = 2, copiedScene = 6, panelScene = 4;
    constexpr int otherPreset = 5;

    const juce::String stoppedHead = "Communication stopped:\n\nXJ5-Edit was unable to complete the following "
                                     "communication request: ";

    juce::String MovedReport (const juce::String& name, const juce::String& noun, const juce::String& target)
    {
        return stoppedHead + name + "\n\nThe device changed to another preset or scene during the " + noun + ". The "
               + noun + " was stopped so that nothing is written to a " + target + " it was not meant for.";
    }

    // The device announced the preset it holds on its own: it may have reloaded it.
    juce::String ReannouncedReport (const juce::String& name, const juce::String& noun)
    {
        return stoppedHead + name + "\n\nThe device announced its preset again during the " + noun
               + " and may have reloaded it. The " + noun
               + " was stopped so that nothing is written to a preset it was not meant for.";
    }
} // namespace

struct OwnOrDeviceChange : HeartbeatFixture
{
    OwnOrDeviceChange()
    {
        // Values each scene has of its own, so that a write into another scene shows.
        for (int s = 0; s < 8; ++s)
            device.setSceneValues (s, { (juce::uint16) (100 + s), (juce::uint16) (200 + s), (juce::uint16) (10 + s),
                                        (juce::uint16) (20 + s), (juce::uint16) (s % 2), (juce::uint16) (1 - s % 2) });

        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
        prompt.shown.clear();
    }

    const PresetStateMachine& machine (PRESET_MACHINE id) const { return manager.GetStateMachine (id); }

    bool changeScene (int scene)
    {
        return manager.ChangeScene ((juce::uint16) scene) && settle() && device.currentScene() == scene;
    }

    bool runToEnd (PRESET_MACHINE id)
    {
        return runUntil ([&] { return ! machine (id).IsTriggered(); });
    }

    // Until nothing is left to do, or the automatic pause has come.
    bool settleOrPause()
    {
        return runUntil ([&, quiet = 0]() mutable
                         { return engine.IsOutgoingPaused() || (quiet = idle() ? quiet + 1 : 0) > 10; });
    }

    // The user resumes where the automatic pause came, and the program reads the device again.
    bool resumeIfPaused()
    {
        const bool paused = engine.IsOutgoingPaused();
        EXPECT_EQ (paused, autoPause) << "the automatic pause follows the device's own change, and only that";
        return (! paused || resume()) && settle();
    }

    // A row of a table: the preference it tries, and the device back on preset 0 as the program knows it.
    bool startRow (bool pauseOnDeviceChanges)
    {
        autoPause = pauseOnDeviceChanges;
        device.changePresetOnPanel (0);
        return settleOrPause() && resumeIfPaused();
    }

    bool setThreeAmpValues()
    {
        using Value = QORSysexMsg::PAYLOAD_PARAM_SET_OUT;
        constexpr auto set = (juce::uint8) QORSysexMsg::PARAM_OP_SET;
        return manager.SetMultiParameters (
            { Value { 106, 10, 100, set }, Value { 106, 11, 200, set }, Value { 106, 12, 300, set } });
    }

    bool threeAmpValuesSet() const
    {
        return device.parameterValue (106, 10) == 100 && device.parameterValue (106, 11) == 200
               && device.parameterValue (106, 12) == 300;
    }

    // A preset and two cabinets imported into the edit buffer, pending for the user's save.
    bool importTwoCabinetBundle()
    {
        auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
        auto first = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        auto second = SimulatedXJ5::cabinetStream (151, SimulatedXJ5::cabinetWords (151));
        return manager.PresetBundle_Import (2, 5, 0b0011, { &preset, &first, &second }) && settle()
               && manager.PresetBundle_HasData();
    }

    // The cabinets into user slots 8 and 9 (indexes 7 and 8), the preset into slot 30.
    void saveBundleIntoSlot30() { manager.PresetBundle_Save (0, 30, 7, true, 8, true, 0, false, 0, false); }

    void expectSlot30Untouched() const
    {
        EXPECT_EQ (device.presetName (30), "Preset 030");
        EXPECT_TRUE (device.presetData (30) == SimulatedXJ5::presetValues (30, "Preset 030"));
    }
};

// A scene paste asked for on scene index 2. Before it begins, either the program's own scene change to index 4 is
// queued before it, or the device's panel selects index 4 and the program reads that: with the rereading that
// follows the device's resynchronisation (nothing else queued), with a read of the block states the paste waits
// behind, or, with the automatic pause, on the resume. The program's change is where the paste writes; the device's
// stops it before it writes anything, and neither scene changes.
TEST_F (OwnOrDeviceChange, AScenePasteWritesIntoTheSceneTheProgramChoseNeverIntoOneTheDeviceChoseOnItsOwn)
{
    enum class Before
    {
        programsSceneChange,
        panelThenResync,
        panelBehindAStatesRead,
    };
    struct Case
    {
        const char* name;
        Before before;
        bool autoPause;
    };
    // The automatic pause holds the rereading of a resynchronisation that nothing else is waited for: the
    // program does not learn of the scene before the paste, so that case runs with the pause off only.
    const Case cases[] = {
        { "the program's scene change, automatic pause", Before::programsSceneChange, true },
        { "the program's scene change", Before::programsSceneChange, false },
        { "the panel, reread after the resynchronisation", Before::panelThenResync, false },
        { "the panel, behind a states read, automatic pause and resumed", Before::panelBehindAStatesRead, true },
        { "the panel, behind a states read", Before::panelBehindAStatesRead, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        autoPause = c.autoPause;
        ASSERT_TRUE (changeScene (copiedScene) && manager.SceneClipboard_CopyScene() && changeScene (userScene));
        prompt.shown.clear();
        const auto copied = device.sceneValues (copiedScene);
        const auto before = device.sceneValues (panelScene), userBefore = device.sceneValues (userScene);

        switch (c.before)
        {
            case Before::programsSceneChange:
                ASSERT_TRUE (manager.ChangeScene (panelScene));
                ASSERT_TRUE (manager.SceneClipboard_PasteScene());
                break;

            case Before::panelThenResync:
                // The engine has taken the device's resynchronisation in when the paste is asked for.
                device.selectSceneOnPanel (panelScene);
                device.sendResync();
                engine.executeMidiProcessing();
                ASSERT_TRUE (manager.SceneClipboard_PasteScene());
                break;

            case Before::panelBehindAStatesRead:
                // The read's first answer is held while the paste is asked for and the panel changes.
                device.injectFaultOn (delay, Op::cpuLoad);
                ASSERT_TRUE (manager.QueryBlockStates());
                ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
                ASSERT_TRUE (manager.SceneClipboard_PasteScene());
                device.selectSceneOnPanel (panelScene);
                device.sendResync();
                device.releaseDelayed();
                break;
        }

        ASSERT_TRUE (settleOrPause());
        if (c.before == Before::programsSceneChange)
        {
            EXPECT_FALSE (engine.IsOutgoingPaused());
            EXPECT_EQ (machine (PM_SCENE_PASTE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
            EXPECT_EQ (device.sceneValues (panelScene), copied);
        }
        else
        {
            ASSERT_TRUE (resumeIfPaused());
            EXPECT_EQ (machine (PM_SCENE_PASTE).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            ASSERT_EQ (prompt.shown.size(), 1u);
            EXPECT_TRUE (prompt.shown[0].text.startsWith (MovedReport ("Scene Paste", "paste", "scene")))
                << prompt.shown[0].text;
            EXPECT_FALSE (prompt.shown[0].text.contains ("\n\nWritten: ")) << prompt.shown[0].text;
            EXPECT_EQ (device.sceneValues (panelScene), before);
        }
        EXPECT_EQ (device.sceneValues (userScene), userBefore);
        EXPECT_EQ (device.currentScene(), panelScene);
        ASSERT_TRUE (settle());
    }
}

// The other operations on scenes, asked for on scene index 2 behind a read of the block states, while the device's
// panel selects index 4: the read tells the program, and each stops before it writes anything, as the paste does.
TEST_F (OwnOrDeviceChange, EveryOperationOnScenesStopsWhenTheDeviceChoseAnotherSceneBeforeItBegan)
{
    struct Case
    {
        PRESET_MACHINE id;
        const char* name;
        const char* noun;
        std::function<bool (OwnOrDeviceChange&)> trigger;
    };
    const Case cases[] = {
        { PM_SCENE_PASTE_ALL, "Scene Paste All", "paste",
          [] (OwnOrDeviceChange& t) { return t.manager.SceneClipboard_PasteAll(); } },
        { PM_SCENE_SWAP, "Scene Swap", "swap",
          [] (OwnOrDeviceChange& t) { return t.manager.SceneClipboard_Swap (6); } },
        { PM_SCENE_BLOCK_BYPASS, "Scene Block Bypass", "operation",
          [] (OwnOrDeviceChange& t) { return t.manager.SceneClipboard_ToggleBypassState (106, true); } },
        { PM_SCENE_BLOCK_SET_XY, "Scene Block Set XY", "operation",
          [] (OwnOrDeviceChange& t) { return t.manager.SceneClipboard_SetXyState (106, XJ5::XY_STATE_Y); } },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            ASSERT_TRUE (changeScene (copiedScene) && manager.SceneClipboard_CopyScene() && changeScene (userScene));
            prompt.shown.clear();

            device.injectFaultOn (delay, Op::cpuLoad);
            ASSERT_TRUE (manager.QueryBlockStates());
            ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
            ASSERT_TRUE (c.trigger (*this));
            device.selectSceneOnPanel (panelScene);
            const auto content = device.editContent();
            device.sendResync();
            device.releaseDelayed();
            ASSERT_TRUE (settleOrPause() && resumeIfPaused());

            EXPECT_EQ (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            ASSERT_EQ (prompt.shown.size(), 1u);
            EXPECT_TRUE (prompt.shown[0].text.startsWith (MovedReport (c.name, c.noun, "scene")))
                << prompt.shown[0].text;
            EXPECT_FALSE (prompt.shown[0].text.contains ("\n\nWritten: ")) << prompt.shown[0].text;
            EXPECT_TRUE (device.editContent() == content);
        }
}

// An operation that keeps to one preset, asked for together with a preset change: the program's own (as the strip's
// preset buttons, the preset menu, the picker and the bank buttons ask for it, without waiting for the device's
// confirmation), or the device's panel. The device's answer to the program's recall is where the operation writes;
// the device's own change stops it before its first write.
TEST_F (OwnOrDeviceChange, AnOperationQueuedBehindTheProgramsOwnPresetChangeWritesIntoThatPreset)
{
    for (const bool programsChange : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (programsChange ? "the program's recall" : "the device's panel")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            for (const int paramId : { 10, 11, 12 })
                device.setParameter (106, paramId, 0);
            prompt.shown.clear();

            if (programsChange)
            {
                // Preset clicks closer than a second apart are dropped: this one is not.
                clock.advance (1000);
                ASSERT_TRUE (manager.ChangePreset (otherPreset, false, false));
            }
            else
            {
                device.changePresetOnPanel (otherPreset);
            }
            ASSERT_TRUE (setThreeAmpValues());
            ASSERT_TRUE (runToEnd (PM_SET_MULTIPLE_PARAMS));
            ASSERT_TRUE (settleOrPause());

            if (programsChange)
            {
                EXPECT_FALSE (engine.IsOutgoingPaused());
                EXPECT_EQ (machine (PM_SET_MULTIPLE_PARAMS).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
                EXPECT_TRUE (threeAmpValuesSet());
            }
            else
            {
                EXPECT_EQ (machine (PM_SET_MULTIPLE_PARAMS).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                ASSERT_EQ (prompt.shown.size(), 1u);
                EXPECT_EQ (prompt.shown[0].text, MovedReport ("Set Multiple Params", "operation", "preset")
                                                     + "\n\nNot written: 3 parameter values.");
                EXPECT_EQ (device.parameterValue (106, 10), 0);
                ASSERT_TRUE (resumeIfPaused());
            }
            EXPECT_EQ (device.currentPreset(), otherPreset);
            juce::uint16 preset = 0, scene = 0;
            ASSERT_TRUE (manager.getCurrentPresetNum (preset, scene));
            EXPECT_EQ (preset, otherPreset);
        }
}

// A recall whose answer did not come within the request's time is sent again, and the device answers it at once.
// The first send's answer may still come, and the device loads the preset again for it: as long as nothing was
// written since the recall, that reload holds exactly what the recall loaded. So until the recall has as many
// answers as sends, or its last send's time-out has passed (by when the answers arrived, not when the heartbeat got
// to them), every notice of its preset is the program's own and nothing is written; after that, a notice of the
// preset is the device's own. The recall is Manage Preset's (recall slot 20, paste, rename, store) or the strip's
// click on preset 5, which waits for nothing. The automatic pause is tried on and off.
TEST_F (OwnOrDeviceChange, ARetriedRecallKeepsEveryAnswerItsOwnUntilItIsAnsweredOrItsLastTimeOutPassed)
{
    enum class Then
    {
        firstAnswerInTheSameTick, // the held first answer reaches the engine with the retry's
        firstAnswerHeartbeatBusy, // it arrives 10 ms after the retry's was taken; the next tick comes 50 ms later
        firstAnswer100MsLater,    // the device took that long to load the preset again
        firstAnswerASecondLater,  //
        firstAnswerLost,          // nothing more comes: the run writes once the retry's time-out has passed
        reselectBeforeTheTimeOut, // first answer lost; the panel re-selects the preset 18 ms after the retry's answer
        reselectAfterTheRunWrote, // first answer lost; the panel re-selects it once the paste's stream is on its way
        reselectAfterTheTimeOut,  // first answer lost; the panel re-selects it after the retry's time-out
        reselectJustBeforeTheTimeOutReadAfterIt, // ... just before it, while the heartbeat is held past it
    };
    struct Case
    {
        const char* name;
        bool manage; // Manage Preset, else the strip's click
        Then then;
        bool devicesOwn; // the device's own change: the paste stops, the program pauses or reloads
    };
    const Case cases[] = {
        { "Manage Preset, both answers in one tick", true, Then::firstAnswerInTheSameTick, false },
        { "Manage Preset, 10 ms apart, heartbeat busy", true, Then::firstAnswerHeartbeatBusy, false },
        { "Manage Preset, 100 ms apart", true, Then::firstAnswer100MsLater, false },
        { "Manage Preset, first answer lost", true, Then::firstAnswerLost, false },
        { "Manage Preset, re-select before the time-out", true, Then::reselectBeforeTheTimeOut, false },
        { "Manage Preset, re-select once the stream is on its way", true, Then::reselectAfterTheRunWrote, true },
        { "strip click, both answers in one tick", false, Then::firstAnswerInTheSameTick, false },
        { "strip click, 10 ms apart, heartbeat busy", false, Then::firstAnswerHeartbeatBusy, false },
        { "strip click, a second apart", false, Then::firstAnswerASecondLater, false },
        { "strip click, re-select before the time-out", false, Then::reselectBeforeTheTimeOut, false },
        { "strip click, re-select after the time-out", false, Then::reselectAfterTheTimeOut, true },
        { "strip click, re-select just before the time-out, read after it", false,
          Then::reselectJustBeforeTheTimeOutReadAfterIt, false },
    };

    const juce::String name = "Kept Name";
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
    constexpr int managed = 20;

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            prompt.shown.clear();
            clock.advance (1100); // preset changes closer than 1001 ms are refused
            const auto id = c.manage ? PM_MANAGE_PRESET : PM_CHANGE_PRESET;
            device.setPresetName (managed, "Preset 020");
            const int recalled = c.manage ? managed : otherPreset;
            const bool held = c.then == Then::firstAnswerInTheSameTick || c.then == Then::firstAnswerHeartbeatBusy
                              || c.then == Then::firstAnswer100MsLater || c.then == Then::firstAnswerASecondLater;

            device.injectFaultOn (held ? delay : SimulatedXJ5::Fault::drop, Op::recallPatch);
            const int recalls = device.receivedCount (Op::recallPatch), gridReads = device.receivedCount (Op::getGrid);
            const int streams = device.receivedCount (Op::patchStart), streamed = device.receivedCount (Op::patchData);
            ASSERT_TRUE (c.manage ? manager.ManagePreset (managed, &stream, &name)
                                  : manager.ChangePreset (otherPreset, false, false));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) == recalls + 2; }));

            // The retry went out and is answered at once.
            if (c.then == Then::firstAnswerInTheSameTick)
                device.releaseDelayed();
            const int before = noticesTaken;
            ASSERT_TRUE (runUntil ([&] { return noticesTaken > before; }));
            const auto retryAnswered = clock.getMillisecondCounter();

            switch (c.then)
            {
                case Then::firstAnswerInTheSameTick:
                case Then::firstAnswerLost: break;
                case Then::firstAnswerHeartbeatBusy:
                    clock.advance (10);
                    device.releaseDelayed();
                    engine.executeMidiProcessing();
                    clock.advance (50);
                    break;
                case Then::firstAnswer100MsLater:
                case Then::firstAnswerASecondLater:
                    ASSERT_TRUE (runUntil (
                        [&]
                        {
                            return QORMillisecondClock::distance (clock.getMillisecondCounter(), retryAnswered)
                                   >= (c.then == Then::firstAnswer100MsLater ? 100u : 1000u);
                        }));
                    device.releaseDelayed();
                    break;
                case Then::reselectBeforeTheTimeOut:
                    tick();
                    clock.advance (8);
                    device.changePresetOnPanel (recalled);
                    break;
                case Then::reselectAfterTheRunWrote:
                    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchData) > streamed; }));
                    device.changePresetOnPanel (recalled);
                    break;
                case Then::reselectAfterTheTimeOut:
                    ASSERT_TRUE (settle());
                    clock.advance (3100);
                    device.changePresetOnPanel (recalled);
                    break;
                case Then::reselectJustBeforeTheTimeOutReadAfterIt:
                {
                    ASSERT_TRUE (settle());
                    const auto since = QORMillisecondClock::distance (clock.getMillisecondCounter(), retryAnswered);
                    ASSERT_LT (since, 2950u);
                    clock.advance (2950 - since);
                    device.changePresetOnPanel (recalled);
                    engine.executeMidiProcessing();
                    clock.advance (100);
                    break;
                }
            }

            // Nothing is written while an answer may still come.
            if (c.manage && c.then != Then::reselectAfterTheRunWrote)
            {
                ASSERT_TRUE (runUntil (
                    [&]
                    {
                        return QORMillisecondClock::distance (clock.getMillisecondCounter(), retryAnswered) > 2900
                               || ! machine (id).IsTriggered() || device.receivedCount (Op::patchStart) > streams;
                    }));
                if (c.then == Then::firstAnswerLost)
                {
                    EXPECT_EQ (device.receivedCount (Op::patchStart), streams) << "a write before the retry's time-out";
                }
            }
            ASSERT_TRUE (runToEnd (id));
            ASSERT_TRUE (settleOrPause());

            if (c.devicesOwn)
            {
                EXPECT_EQ (engine.IsOutgoingPaused(), pauseOnDeviceChanges);
                if (! pauseOnDeviceChanges)
                {
                    EXPECT_GT (device.receivedCount (Op::getGrid), gridReads + (c.manage ? 0 : 1))
                        << "the reloaded preset is read again";
                }
                if (c.manage)
                {
                    EXPECT_EQ (machine (id).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                    ASSERT_EQ (prompt.shown.size(), 1u);
                    EXPECT_TRUE (prompt.shown[0].text.startsWith (ReannouncedReport ("Manage Preset", "save")))
                        << prompt.shown[0].text;
                    EXPECT_EQ (device.presetName (managed), "Preset 020");
                }
                ASSERT_TRUE (resumeIfPaused());
                continue;
            }

            EXPECT_FALSE (engine.IsOutgoingPaused());
            EXPECT_EQ (machine (id).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
            EXPECT_EQ (device.receivedCount (Op::getGrid), gridReads + (c.manage ? 0 : 1))
                << "the recalled preset is read once, and only for the strip's click";
            if (c.manage)
            {
                EXPECT_EQ (device.presetName (managed), name);
                EXPECT_TRUE (device.presetData (managed) == SimulatedXJ5::presetValues (400, name));
            }
        }
}

// A bundle imported into the edit buffer waits for the user's save. The device then announces the preset it holds
// (it may have reloaded that slot into its edit buffer, and the simulated device does) or goes to another preset;
// the program did neither. The bundle is no longer pending: the user's save, asked for at once or while the
// automatic pause holds, stores nothing.
TEST_F (OwnOrDeviceChange, ABundleIsNoLongerPendingOnceTheDeviceAnnouncesAPresetOnItsOwn)
{
    for (const bool samePreset : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (samePreset ? "the same preset" : "another preset")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            ASSERT_TRUE (importTwoCabinetBundle());
            prompt.shown.clear();
            const int saves = device.receivedCount (Op::savePatch);

            const int before = noticesTaken;
            if (samePreset)
                device.announcePreset();
            else
                device.changePresetOnPanel (otherPreset);
            ASSERT_TRUE (runUntil ([&] { return noticesTaken > before; }));
            ASSERT_TRUE (settleOrPause());

            EXPECT_FALSE (manager.PresetBundle_HasData());
            saveBundleIntoSlot30();
            EXPECT_FALSE (machine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered());
            ASSERT_TRUE (resumeIfPaused());
            EXPECT_EQ (device.receivedCount (Op::savePatch), saves);
            expectSlot30Untouched();
        }
}

// The same notice while an operation on a bundle writes its first cabinet, which no preset owns and which goes on
// whole. The save stops before it points the Cab block at the cabinets or stores the edit buffer, naming the cabinet
// it stored; the import, whose preset the device may have reloaded, stops before its next cabinet, naming both.
// Neither leaves a bundle pending.
TEST_F (OwnOrDeviceChange, AnOperationOnABundleStopsWhenTheDeviceAnnouncesThePresetOnItsOwn)
{
    auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
    auto first = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    auto second = SimulatedXJ5::cabinetStream (151, SimulatedXJ5::cabinetWords (151));

    struct Case
    {
        PRESET_MACHINE id;
        const char* name;
        const char* noun;
        const char* lists;
    };
    const Case cases[] = {
        { PM_SAVE_PRESET_CAB_BUNDLE, "Save Preset-Cab Bundle", "save",
          "\n\nWritten: User cabinet U008.\n\nNot written: User cabinet U009, 2 parameter values, the save into "
          "preset slot 030." },
        { PM_IMPORT_PRESET_CAB_BUNDLE, "Import Preset-Cab Bundle", "import",
          "\n\nWritten: the preset's data, 2 parameter values, Scratch-pad cabinet S001.\n\nNot written: Scratch-pad "
          "cabinet S002." },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const bool save = c.id == PM_SAVE_PRESET_CAB_BUNDLE;
            if (save)
            {
                ASSERT_TRUE (importTwoCabinetBundle());
            }
            prompt.shown.clear();

            device.injectFaultOn (delay, Op::cabirData, 3);
            if (save)
            {
                saveBundleIntoSlot30();
            }
            else
            {
                ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0011, { &preset, &first, &second }));
            }
            ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
            const int before = noticesTaken;
            device.announcePreset();
            ASSERT_TRUE (runUntil ([&] { return noticesTaken > before; }));
            device.releaseDelayed();
            ASSERT_TRUE (runToEnd (c.id));
            ASSERT_TRUE (settleOrPause());

            EXPECT_EQ (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            ASSERT_EQ (prompt.shown.size(), 1u);
            EXPECT_EQ (prompt.shown[0].text, ReannouncedReport (c.name, c.noun) + c.lists);
            EXPECT_FALSE (manager.PresetBundle_HasData());
            if (save)
            {
                EXPECT_TRUE (device.uploadedCabinet (7) == SimulatedXJ5::cabinetWords (150));
                EXPECT_TRUE (device.uploadedCabinet (8).empty());
                expectSlot30Untouched();
            }
            ASSERT_TRUE (resumeIfPaused());
        }
}

// A bundle imported into the edit buffer waits for the user's save. It belongs to the edit buffer its import wrote:
// whatever else the program puts there afterwards takes it away (an audition in the picker or in Brek-Manage, a paste
// that waits for its confirmation, whether that comes or not; Import Preset of a single preset, a paste that does
// not; a click on a preset; a recall of the preset the device holds, which reloads it), and the user's save then
// stores nothing. The import's own confirmation and an edit of the edit buffer keep it: the save stores the bundle.
// Nothing here is the device's own doing: nothing pauses.
TEST_F (OwnOrDeviceChange, OnlyTheBundleImportsOwnConfirmationKeepsItPendingAnythingElseInTheEditBufferDropsIt)
{
    const auto pasted = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (500, "PASTED"));
    struct Case
    {
        const char* name;
        std::function<bool (OwnOrDeviceChange&)> then; // null: nothing more
        bool keeps;
    };
    const Case cases[] = {
        { "nothing more: the import's own confirmation", nullptr, true },
        { "a knob turned", [] (OwnOrDeviceChange& t) { return t.manager.SetParameter (106, 10, 500); }, true },
        { "an audition, a paste that waits for its confirmation",
          [&] (OwnOrDeviceChange& t) { return t.manager.PastePreset (127, 127, &pasted, true); }, false },
        { "an audition whose confirmation is lost",
          [&] (OwnOrDeviceChange& t)
          {
              t.device.injectFaultOn (SimulatedXJ5::Fault::truncate, Op::patchEnd);
              return t.manager.PastePreset (127, 127, &pasted, true);
          },
          false },
        { "Import Preset of one preset, a paste that does not wait",
          [&] (OwnOrDeviceChange& t) { return t.manager.PastePreset (127, 127, &pasted, false); }, false },
        { "a click on another preset",
          [] (OwnOrDeviceChange& t) { return t.manager.ChangePreset (otherPreset, false, false); }, false },
        { "a recall of the held preset",
          [] (OwnOrDeviceChange& t) { return t.manager.ChangePreset (t.device.currentPreset(), false, false); },
          false },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            ASSERT_TRUE (importTwoCabinetBundle());
            prompt.shown.clear();
            const int saves = device.receivedCount (Op::savePatch);
            const auto slot30 = device.presetData (30);

            if (c.then)
            {
                clock.advance (1100); // preset changes closer than 1001 ms are refused
                ASSERT_TRUE (c.then (*this));
                ASSERT_TRUE (settleOrPause());
                EXPECT_FALSE (engine.IsOutgoingPaused()) << "the program's own doing";
            }

            EXPECT_EQ (manager.PresetBundle_HasData(), c.keeps);
            saveBundleIntoSlot30();
            ASSERT_TRUE (settle());
            if (c.keeps)
            {
                EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
                EXPECT_EQ (device.receivedCount (Op::savePatch), saves + 1);
                EXPECT_EQ (device.presetName (30), "BUNDLE");
                EXPECT_TRUE (device.uploadedCabinet (7) == SimulatedXJ5::cabinetWords (150));
                EXPECT_TRUE (device.uploadedCabinet (8) == SimulatedXJ5::cabinetWords (151));
            }
            else
            {
                EXPECT_EQ (device.receivedCount (Op::savePatch), saves);
                EXPECT_TRUE (device.presetData (30) == slot30);
            }
        }
}
