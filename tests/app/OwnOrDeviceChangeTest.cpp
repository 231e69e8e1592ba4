// A preset or scene change before an operation begins, or under a bundle the program holds, made either by the
// program itself (its recall, its scene change) or by the device on its own (its panel, a footswitch), seen by the
// heartbeat with the automatic pause on (as installed) and off. What the program asked for is where the operation
// writes; what the device chose on its own stops it, or drops what the device no longer holds.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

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

    bool changeScene (int scene)
    {
        return manager.ChangeScene ((juce::uint16) scene) && settle() && device.currentScene() == scene;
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
        // Past the time a confirmation or answer the row before still expected could come, so that the panel's
        // change is the device's own.
        clock.advance (3100);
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
        panelAway,                               // first answer lost; the panel goes to preset 7 before the time-out
        panelAwayAndBack, // ... and back to the recalled preset, the user resuming at once where the pause came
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
        { "strip click, the panel to another preset before the time-out", false, Then::panelAway, true },
        { "strip click, the panel to another preset and back before the time-out", false, Then::panelAwayAndBack,
          true },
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
            constexpr int awayPreset = 7;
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
                case Then::panelAway:
                    ASSERT_TRUE (settle());
                    device.changePresetOnPanel (awayPreset);
                    break;
                case Then::panelAwayAndBack:
                    tick();
                    device.changePresetOnPanel (awayPreset);
                    ASSERT_TRUE (settleOrPause() && resumeIfPaused());
                    ASSERT_LT (QORMillisecondClock::distance (clock.getMillisecondCounter(), retryAnswered), 2900u)
                        << "still inside the retried recall's window";
                    device.changePresetOnPanel (recalled);
                    break;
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
                juce::uint16 shown = 0, scene = 0;
                ASSERT_TRUE (manager.getCurrentPresetNum (shown, scene));
                EXPECT_EQ (shown, device.currentPreset()) << "the program shows the preset the device holds";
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

// The strip's click on preset 5: its first answer is lost, the recall is sent again and answered, so the first
// send's answer may still come (and the device load the preset again) until the retry's time-out. A write the user
// makes just after the retry's answer waits until then, whatever request carries it; and when the device goes to
// preset 7 on its own meanwhile, the write is not made into preset 7: the operation stops, saying so.
TEST_F (OwnOrDeviceChange, AWriteHeldBehindAnOpenRecallWaitsAndNeverLandsInAPresetTheDeviceWentToOnItsOwn)
{
    // What the device holds that the write changes (the simulated device keeps one set for every preset, so that
    // a change shows the write).
    const auto parameter = [] (OwnOrDeviceChange& t) { return juce::String (t.device.parameterValue (106, 10)); };
    const auto blockState = [] (OwnOrDeviceChange& t) { return juce::String (t.device.blockState (106)); };
    const auto modifier = [] (OwnOrDeviceChange& t)
    {
        juce::StringArray settings;
        for (const auto setting : t.device.modifier (100).settings)
            settings.add (juce::String (setting));
        return settings.joinIntoString (",");
    };
    struct Case
    {
        const char* name;
        const char* machineName;
        const char* notWritten;
        std::function<bool (OwnOrDeviceChange&)> write;
        std::function<juce::String (OwnOrDeviceChange&)> held;
    };
    const Case cases[] = {
        { "a knob turned", "Set Param", "1 parameter value",
          [] (OwnOrDeviceChange& t) { return t.manager.SetParameter (106, 10, 500); }, parameter },
        { "a knob stepped", "Set Param", "1 parameter value",
          [] (OwnOrDeviceChange& t) { return t.manager.SetParameterIncrement (106, 10, true, false); }, parameter },
        { "a value typed", "Set Param Direct", "1 parameter value",
          [] (OwnOrDeviceChange& t) { return t.manager.SetParameterDirect (106, 10, 500.0f); }, parameter },
        { "a block bypassed", "Bypass Block", "1 bypass state",
          [] (OwnOrDeviceChange& t) { return t.manager.ToggleBypassState (106, true); }, blockState },
        { "a block switched to its other side", "Set XY", "1 X/Y state",
          [] (OwnOrDeviceChange& t)
          {
              const bool xSet = (t.device.blockState (106) & (1u << 25)) != 0;
              return t.manager.SetEffectXyState (106, xSet ? XJ5::XY_STATE_Y : XJ5::XY_STATE_X);
          },
          blockState },
        { "a modifier setting turned", "Set Modifier", "1 modifier",
          [] (OwnOrDeviceChange& t) { return t.manager.SetModifier (106, 10, 3, 700); }, modifier },
        { "a modifier setting typed", "Set Modifier Direct", "1 modifier",
          [] (OwnOrDeviceChange& t) { return t.manager.SetModifierDirect (106, 10, 3, 70.0f); }, modifier },
    };
    constexpr int awayPreset = 7;

    for (const auto& c : cases)
        for (const bool panelMoves : { false, true })
            for (const bool pauseOnDeviceChanges : { true, false })
            {
                SCOPED_TRACE (juce::String (c.name) + (panelMoves ? ", the panel to another preset" : "")
                              + (pauseOnDeviceChanges ? ", automatic pause" : ""));
                ASSERT_TRUE (startRow (pauseOnDeviceChanges));
                prompt.shown.clear();
                clock.advance (1100); // preset changes closer than 1001 ms are refused

                device.injectFaultOn (SimulatedXJ5::Fault::drop, Op::recallPatch);
                const int recalls = device.receivedCount (Op::recallPatch);
                ASSERT_TRUE (manager.ChangePreset (otherPreset, false, false));
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) == recalls + 2; }));
                const int before = noticesTaken;
                ASSERT_TRUE (runUntil ([&] { return noticesTaken > before; }));
                const auto retryAnswered = clock.getMillisecondCounter();
                const auto sinceRetry = [&]
                { return QORMillisecondClock::distance (clock.getMillisecondCounter(), retryAnswered); };

                device.setParameter (106, 10, 0);
                device.setParameter (106, 255, 0);
                device.setModifier (100, { .effectId = 106,
                                           .paramId = 10,
                                           .settings = { 1 } }); // a source drives it: 0 leaves it unassigned
                const auto heldBefore = c.held (*this);
                const auto written = [&] { return c.held (*this) != heldBefore; };
                ASSERT_TRUE (c.write (*this));
                ASSERT_TRUE (runUntil ([&] { return sinceRetry() > 500 || written(); }));
                EXPECT_FALSE (written()) << "written while an answer may still come";

                if (! panelMoves)
                {
                    ASSERT_TRUE (runUntil (written));
                    EXPECT_GT (sinceRetry(), 2900u) << "written before the retry's time-out";
                    ASSERT_TRUE (settleOrPause());
                    EXPECT_FALSE (engine.IsOutgoingPaused());
                    EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
                    continue;
                }

                device.changePresetOnPanel (awayPreset);
                ASSERT_TRUE (settleOrPause());
                ASSERT_TRUE (resumeIfPaused());
                EXPECT_FALSE (written()) << "written into the preset the device went to";
                ASSERT_EQ (prompt.shown.size(), 1u);
                EXPECT_EQ (prompt.shown[0].text, MovedReport (c.machineName, "operation", "preset")
                                                     + "\n\nNot written: " + c.notWritten + ".");
                juce::uint16 shown = 0, scene = 0;
                ASSERT_TRUE (manager.getCurrentPresetNum (shown, scene));
                EXPECT_EQ (shown, awayPreset);
            }
}

// The program's own paste: Import Preset of one preset, which does not wait for the device's confirmation, and an
// audition, which waits 2 s for it. The device confirms the preset it loaded a moment after the stream's status:
// in the same tick, a tick later, 200 ms later, after the audition's wait; each is the program's own, read in with
// no pause. After the stream end's time-out, a notice of the preset is the device's own again, and so is a re-select
// of the preset once the confirmation was taken.
TEST_F (OwnOrDeviceChange, APastesConfirmationIsItsOwnUntilItsTimeOutEvenAfterThePasteEnded)
{
    enum class Then
    {
        sameTick,
        aTickLater,
        ms200Later,
        ms2100Later,
        afterTheTimeOut,     // the held confirmation never comes; the panel re-selects the preset 3.1 s later
        reselectAfterItCame, // the confirmation in time, the panel re-selects the preset 100 ms later
    };
    struct Case
    {
        const char* name;
        bool audition;
        Then then;
        bool devicesOwn;
    };
    const Case cases[] = {
        { "Import Preset, confirmation with the status", false, Then::sameTick, false },
        { "Import Preset, confirmation a tick later", false, Then::aTickLater, false },
        { "Import Preset, confirmation 200 ms later", false, Then::ms200Later, false },
        { "Import Preset, confirmation 2.1 s later", false, Then::ms2100Later, false },
        { "Import Preset, the preset announced after the time-out", false, Then::afterTheTimeOut, true },
        { "Import Preset, re-selected after the confirmation", false, Then::reselectAfterItCame, true },
        { "audition, confirmation 200 ms later", true, Then::ms200Later, false },
        { "audition, confirmation after its wait", true, Then::ms2100Later, false },
        { "audition, the preset announced after the time-out", true, Then::afterTheTimeOut, true },
        { "audition, re-selected after the confirmation", true, Then::reselectAfterItCame, true },
    };
    const auto pasted = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (500, "PASTED"));

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            prompt.shown.clear();

            if (c.then == Then::afterTheTimeOut)
                device.injectFaultOn (SimulatedXJ5::Fault::truncate, Op::patchEnd);
            else if (c.then != Then::sameTick && c.then != Then::reselectAfterItCame)
                device.injectFaultOn (SimulatedXJ5::Fault::lastHeld, Op::patchEnd);
            const int gridReads = device.receivedCount (Op::getGrid), ends = device.receivedCount (Op::patchEnd);
            ASSERT_TRUE (manager.PastePreset (127, 127, &pasted, c.audition));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchEnd) > ends; }));
            const auto statusSent = clock.getMillisecondCounter();
            const auto after = [&] (juce::uint32 ms) {
                return runUntil (
                    [&] { return QORMillisecondClock::distance (clock.getMillisecondCounter(), statusSent) >= ms; });
            };

            switch (c.then)
            {
                case Then::sameTick: break;
                case Then::aTickLater:
                    tick();
                    device.releaseDelayed();
                    break;
                case Then::ms200Later:
                    ASSERT_TRUE (after (200));
                    device.releaseDelayed();
                    break;
                case Then::ms2100Later:
                    ASSERT_TRUE (after (2100));
                    EXPECT_FALSE (machine (PM_PASTE_PRESET).IsTriggered()) << "the paste has ended";
                    device.releaseDelayed();
                    break;
                case Then::afterTheTimeOut:
                    ASSERT_TRUE (after (3100));
                    device.announcePreset();
                    break;
                case Then::reselectAfterItCame:
                    ASSERT_TRUE (runToEnd (PM_PASTE_PRESET) && settle());
                    ASSERT_TRUE (after (100));
                    device.announcePreset();
                    break;
            }
            ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
            ASSERT_TRUE (settleOrPause());

            EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
            EXPECT_EQ (engine.IsOutgoingPaused(), c.devicesOwn && pauseOnDeviceChanges);
            // A confirmation the audition's wait takes is not read in: the audition has it.
            const bool takenByTheWait = c.audition && c.then == Then::ms200Later;
            if (! engine.IsOutgoingPaused() && ! takenByTheWait)
            {
                EXPECT_GT (device.receivedCount (Op::getGrid), gridReads) << "the pasted preset is read in";
            }
            ASSERT_TRUE (c.devicesOwn ? resumeIfPaused() : settle());
        }
}

// A bundle import whose paste's confirmation does not come in its wait: once the import has stopped waiting, a notice
// of the bundle's preset is its late confirmation or the panel's re-select of the preset (the confirmation cut off
// the end's answer), which reloads the edit buffer. The program cannot tell them apart: the bundle is dropped, so that
// no save stores the reloaded preset as the bundle. With no notice at all, nothing reloaded the edit buffer and the
// bundle stays; so it does with the confirmation in the wait. (Before, the re-select was taken for the late
// confirmation and the bundle kept for the reloaded edit buffer.)
TEST_F (OwnOrDeviceChange, ABundlesPreset_AnnouncedAfterItsImportStoppedWaiting_IsNoLongerTakenForTheBundle)
{
    enum class Then
    {
        reselectAfterTheWait, // the confirmation cut; the panel re-selects the preset within the end's time-out
        lateConfirmation,     // the confirmation held past the wait, within the end's time-out
        noNotice,             // the confirmation cut, nothing else
        confirmedInTheWait,   // the confirmation 200 ms after the end
    };
    struct Case
    {
        const char* name;
        Then then;
        bool kept;
    };
    const Case cases[] = {
        { "re-selected after the wait", Then::reselectAfterTheWait, false },
        { "confirmation after the wait", Then::lateConfirmation, false },
        { "no notice", Then::noNotice, true },
        { "confirmation in the wait", Then::confirmedInTheWait, true },
    };
    auto preset = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (300, "BUNDLE"));
    auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            prompt.shown.clear();

            const bool cut = c.then == Then::reselectAfterTheWait || c.then == Then::noNotice;
            device.injectFaultOn (cut ? SimulatedXJ5::Fault::truncate : SimulatedXJ5::Fault::lastHeld, Op::patchEnd);
            const int ends = device.receivedCount (Op::patchEnd);
            ASSERT_TRUE (manager.PresetBundle_Import (0, 0, 0b0001, { &preset, &cabinet }));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchEnd) > ends; }));
            const auto endSent = clock.getMillisecondCounter();
            const auto after = [&] (juce::uint32 ms) {
                return runUntil (
                    [&] { return QORMillisecondClock::distance (clock.getMillisecondCounter(), endSent) >= ms; });
            };

            switch (c.then)
            {
                case Then::reselectAfterTheWait:
                    ASSERT_TRUE (after (2200));
                    device.changePresetOnPanel (0);
                    break;
                case Then::lateConfirmation:
                    ASSERT_TRUE (after (2200));
                    device.releaseDelayed();
                    break;
                case Then::noNotice: break;
                case Then::confirmedInTheWait:
                    ASSERT_TRUE (after (200));
                    device.releaseDelayed();
                    break;
            }
            ASSERT_TRUE (runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE));
            ASSERT_TRUE (settleOrPause());
            // Both notices are taken as the paste's late confirmation, which they may be: nothing pauses.
            EXPECT_FALSE (engine.IsOutgoingPaused());
            ASSERT_TRUE ((! engine.IsOutgoingPaused() || resume()) && settle());

            EXPECT_EQ (machine (PM_IMPORT_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_EQ (manager.PresetBundle_HasData(), c.kept);
            if (c.then == Then::reselectAfterTheWait)
            {
                EXPECT_FALSE (device.editBufferData() == SimulatedXJ5::presetValues (300, "BUNDLE"))
                    << "the panel's re-select reloaded the edit buffer";
            }
            else
            {
                EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (300, "BUNDLE"));
            }
        }
}

// Orderings that generated sessions of the guard found (GuardPropertyTest), as rows of their own.

// A bundle import asked for just after the strip's click, whose recall is answered before the import begins: the
// import pastes the bundle into the recalled preset and keeps it pending for the user's save. (The recall's answer
// took the bundle away before the import had read it, and the import pasted an empty preset.)
TEST_F (OwnOrDeviceChange, ABundleImportAskedForBehindTheStripsClickImportsTheBundleIntoTheRecalledPreset)
{
    auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
    auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));

    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        prompt.shown.clear();
        clock.advance (1100); // preset changes closer than 1001 ms are refused

        const int recalls = device.receivedCount (Op::recallPatch);
        ASSERT_TRUE (manager.ChangePreset (otherPreset, false, false));
        ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recalls; }));
        ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0001, { &preset, &cabinet }));
        ASSERT_TRUE (runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE));
        ASSERT_TRUE (settleOrPause());

        EXPECT_FALSE (engine.IsOutgoingPaused());
        EXPECT_EQ (machine (PM_IMPORT_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
        EXPECT_EQ (device.currentPreset(), otherPreset);
        EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (300, "BUNDLE"));
        EXPECT_TRUE (device.uploadedCabinet (SimulatedXJ5::userCabs) == SimulatedXJ5::cabinetWords (150));
        EXPECT_TRUE (manager.PresetBundle_HasData());
    }
}

// The device goes to another preset on its own while a run is going (here a read of the block states whose answer
// is slow): the automatic pause waits for the run, and the program goes on showing the preset before. An operation
// the user asks for meanwhile was made on that preset: it stops before its first write, saying so. (It was aimed at
// the preset the device announced, and the strip's Save stored that preset's edit buffer into the slot the user saw.)
TEST_F (OwnOrDeviceChange, AnOperationAskedForWhileTheAutomaticPauseWaitsKeepsToThePresetTheProgramShows)
{
    struct Case
    {
        PRESET_MACHINE id;
        const char* machineName;
        const char* noun;
        std::function<bool (OwnOrDeviceChange&)> operation;
    };
    const Case cases[] = {
        { PM_SET_PARAM_DIRECT, "Set Param Direct", "operation",
          [] (OwnOrDeviceChange& t) { return t.manager.SetParameterDirect (106, 11, 2345 / 65534.0f); } },
        { PM_SAVE_PRESET, "Save Preset", "save", [] (OwnOrDeviceChange& t) { return t.manager.SavePreset (0, 0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.machineName);
        ASSERT_TRUE (startRow (true));
        device.setParameter (106, 11, 0);
        prompt.shown.clear();
        const auto slot0 = device.presetData (0);
        const int saves = device.receivedCount (Op::savePatch);

        device.injectFaultOn (delay, Op::cpuLoad);
        ASSERT_TRUE (manager.QueryBlockStates());
        ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
        const int before = noticesTaken;
        device.changePresetOnPanel (otherPreset);
        ASSERT_TRUE (runUntil ([&] { return noticesTaken > before; }));
        ASSERT_FALSE (engine.IsOutgoingPaused()) << "the pause waits for the run";
        juce::uint16 shown = 0, scene = 0;
        ASSERT_TRUE (manager.getCurrentPresetNum (shown, scene));
        ASSERT_EQ (shown, 0) << "the program still shows the preset before";

        ASSERT_TRUE (c.operation (*this));
        device.releaseDelayed();
        ASSERT_TRUE (settleOrPause() && resumeIfPaused());
        ASSERT_TRUE (runToEnd (c.id));

        EXPECT_EQ (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_TRUE (prompt.shown[0].text.startsWith (MovedReport (c.machineName, c.noun, "preset")))
            << prompt.shown[0].text;
        EXPECT_EQ (device.parameterValue (106, 11), 0);
        EXPECT_EQ (device.receivedCount (Op::savePatch), saves);
        EXPECT_TRUE (device.presetData (0) == slot0);
    }
}

// An operation the user asks for just before or beside the strip's click runs after the click's recall, whose
// answer moved every run not yet begun to the recalled preset: the operation was made on the preset the program
// showed, and does not land in the recalled one. (A strip's Save asked for while the click's recall is on its way
// stores the slot the user saw, never the recalled preset's edit buffer into it.)
TEST_F (OwnOrDeviceChange, AnOperationAskedForBeforeTheProgramShowsItsRecalledPresetNeverLandsInThatPreset)
{
    const auto pasted = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (500, "PASTED"));
    struct Case
    {
        const char* name;
        PRESET_MACHINE id;
        juce::uint8 opcode;                              // of its write
        std::function<bool (OwnOrDeviceChange&)> before; // what runs while the operation and the click are asked for
        std::function<bool (OwnOrDeviceChange&)> operation;
        bool clickFirst;
    };
    const Case cases[] = {
        { "the strip's Save just after the click", PM_SAVE_PRESET, Op::savePatch, nullptr,
          [] (OwnOrDeviceChange& t) { return t.manager.SavePreset (0, 0); }, true },
        { "a knob turned behind Import Preset, then the click", PM_SET_PARAM, Op::paramSet,
          [&] (OwnOrDeviceChange& t) { return t.manager.PastePreset (127, 127, &pasted, false); },
          [] (OwnOrDeviceChange& t) { return t.manager.SetParameter (106, 10, 1234); }, false },
        { "a value typed behind the strip's Save, then the click", PM_SET_PARAM_DIRECT, Op::setParamDirect,
          [] (OwnOrDeviceChange& t) { return t.manager.SavePreset (0, 0); },
          [] (OwnOrDeviceChange& t) { return t.manager.SetParameterDirect (106, 11, 2345 / 65534.0f); }, false },
    };
    constexpr int recalled = 7;

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            prompt.shown.clear();
            clock.advance (1100);
            const auto slot0 = device.presetData (0);
            const auto heardFrom = device.heardCount();

            if (c.before)
            {
                ASSERT_TRUE (c.before (*this));
                tick();
            }
            if (c.clickFirst)
            {
                // The click's run has begun: the operation waits behind it.
                const int recalls = device.receivedCount (Op::recallPatch);
                ASSERT_TRUE (manager.ChangePreset (recalled, false, false));
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recalls; }));
            }
            ASSERT_TRUE (c.operation (*this));
            if (! c.clickFirst)
            {
                ASSERT_TRUE (manager.ChangePreset (recalled, false, false));
            }
            ASSERT_TRUE (runToEnd (c.id));
            ASSERT_TRUE (settleOrPause());

            // Each write of the operation went where the device held preset 0, or it stopped, saying so. (A
            // parameter request with operation 0 only reads.)
            bool wrote = false;
            for (const auto& heard : device.heard (heardFrom))
                if (heard.opcode() == c.opcode
                    && (c.opcode != Op::paramSet || SysexTest::septetField (heard.message, 13, 1) != 0))
                {
                    wrote = true;
                    EXPECT_EQ (heard.preset, 0) << "written into the recalled preset";
                }
            if (machine (c.id).GetExitCode() != STATE_MACHINE_EXIT_COMPLETED || ! wrote)
            {
                EXPECT_FALSE (prompt.shown.empty());
            }
            EXPECT_TRUE (device.presetData (0) == slot0 || c.id != PM_SAVE_PRESET);
            EXPECT_FALSE (engine.IsOutgoingPaused()) << "all of it the program's own doing";
            ASSERT_TRUE (settle());
        }
}

// The device changes its preset on its own just as a write goes out: the write lands in the preset it went to. The
// notice of that preset arrived before the write's answer, so the program knows: the operation does not end as done
// (a strip's Save left the other preset's edit buffer in the slot the user saw, and said nothing).
TEST_F (OwnOrDeviceChange, AWriteTheDeviceTookInAnotherPresetAsItChangedIsNotReportedAsDone)
{
    struct Case
    {
        const char* name;
        PRESET_MACHINE id;
        juce::uint8 opcode;
        std::function<bool (OwnOrDeviceChange&)> operation;
    };
    const Case cases[] = {
        { "the strip's Save", PM_SAVE_PRESET, Op::savePatch,
          [] (OwnOrDeviceChange& t) { return t.manager.SavePreset (0, 0); } },
        { "a typed value", PM_SET_PARAM_DIRECT, Op::setParamDirect,
          [] (OwnOrDeviceChange& t) { return t.manager.SetParameterDirect (106, 11, 2345 / 65534.0f); } },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            prompt.shown.clear();
            const auto heardFrom = device.heardCount();

            ASSERT_TRUE (c.operation (*this));
            tick();
            device.changePresetOnPanel (otherPreset);
            ASSERT_TRUE (runToEnd (c.id));
            ASSERT_TRUE (settleOrPause());

            int landed = -1;
            for (const auto& heard : device.heard (heardFrom))
                if (heard.opcode() == c.opcode)
                    landed = heard.preset;
            ASSERT_EQ (landed, otherPreset) << "the write went out as the device changed";
            EXPECT_NE (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_FALSE (prompt.shown.empty());
            ASSERT_TRUE (resumeIfPaused());
        }
}

// Brek-Manage's save into slot 20 recalls that slot: the device holds it while the bank manager is open, and the
// program goes on showing the preset before. Closing, the bank manager recalls the shown preset; when the device
// refuses that recall, it still holds preset 20. The strip's Save of the preset the program shows then never stores
// preset 20's edit buffer into the shown slot. (It did, and said nothing.)
TEST_F (OwnOrDeviceChange, AStripSaveAfterTheBankManagersClosingRecallWasRefusedNeverStoresAnotherPresetsEditBuffer)
{
    const juce::String name = "Kept Name";
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
    constexpr int managed = 20;

    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        prompt.shown.clear();

        ASSERT_TRUE (manager.ManagePreset (managed, &stream, &name));
        ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
        ASSERT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);

        // The bank manager closes.
        juce::uint32 bank = 0, patch = 0;
        ASSERT_TRUE (manager.getCurrentBankPatch (bank, patch));
        device.injectFaultOn (SimulatedXJ5::Fault::refuse, Op::recallPatch);
        ASSERT_TRUE (manager.RecallPreset ((juce::uint8) bank, (juce::uint8) patch));
        ASSERT_TRUE (runToEnd (PM_RECALL_PRESET) && settle());
        ASSERT_EQ (device.currentPreset(), managed);

        juce::uint16 shown = 0, scene = 0;
        ASSERT_TRUE (manager.getCurrentPresetNum (shown, scene));
        const auto heardFrom = device.heardCount();
        if (shown != managed)
        {
            ASSERT_TRUE (manager.SavePreset ((juce::uint8) (shown / 128), (juce::uint8) (shown % 128)));
            ASSERT_TRUE (runToEnd (PM_SAVE_PRESET));
        }
        ASSERT_TRUE (settleOrPause());

        for (const auto& heard : device.heard (heardFrom))
            if (heard.opcode() == Op::savePatch)
            {
                EXPECT_EQ (heard.preset, (int) shown) << "preset 20's edit buffer stored into slot " << shown;
            }
        if (engine.IsOutgoingPaused())
        {
            ASSERT_TRUE (resume() && settle());
        }
    }
}

// The program asks the device which preset it holds (as it does after a resume, or as the bank manager closes). The
// device answers (preset 0), and before the heartbeat gets to that answer the panel chooses preset 5: the heartbeat
// reads the notice of preset 5 first, then the older answer. The answer does not take the program back to preset 0,
// where the device no longer is: the program shows preset 5, and Import Preset asked for then is not pasted into
// preset 5 as if it were preset 0. (The answer overrode the notice.)
TEST_F (OwnOrDeviceChange, AnAnswerOfThePresetReadAfterANewerNoticeDoesNotTakeTheProgramBackToThePresetBefore)
{
    const auto pasted = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (500, "PASTED"));

    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        prompt.shown.clear();

        const int queries = device.receivedCount (Op::patchNum);
        ASSERT_TRUE (manager.QueryCurrentPresetNumber());
        ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchNum) > queries; }));
        device.changePresetOnPanel (otherPreset);
        tick();

        const auto heardFrom = device.heardCount();
        ASSERT_TRUE (manager.PastePreset (127, 127, &pasted, false));
        ASSERT_TRUE (settleOrPause());
        if (engine.IsOutgoingPaused())
        {
            ASSERT_TRUE (resume() && settle());
        }

        for (const auto& heard : device.heard (heardFrom))
            if (heard.opcode() == Op::patchStart)
            {
                EXPECT_NE (heard.preset, otherPreset) << "pasted into preset 5 as if the device held preset 0";
            }
        juce::uint16 shown = 0, scene = 0;
        ASSERT_TRUE (manager.getCurrentPresetNum (shown, scene));
        EXPECT_EQ (shown, otherPreset);
    }
}

// The device refuses the strip's click on preset 5: it stays on preset 0, and announces nothing for that recall. When
// its panel chooses preset 5 two seconds later, that is its own doing: a knob turned on preset 0 just before the
// program reads the notice is not written into preset 5, as the answer to the program's own recall would have it.
// (The refused recall stayed open and took the panel's notice for its answer.)
TEST_F (OwnOrDeviceChange, ARefusedRecallTakesNoLaterNoticeOfItsPresetForItsAnswer)
{
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        prompt.shown.clear();
        clock.advance (1100);

        device.injectFaultOn (SimulatedXJ5::Fault::refuse, Op::recallPatch);
        ASSERT_TRUE (manager.ChangePreset (otherPreset, false, false));
        ASSERT_TRUE (runToEnd (PM_CHANGE_PRESET) && settle());
        ASSERT_EQ (device.currentPreset(), 0);
        const auto refused = clock.getMillisecondCounter();
        ASSERT_TRUE (
            runUntil ([&] { return QORMillisecondClock::distance (clock.getMillisecondCounter(), refused) >= 2000; }));

        device.changePresetOnPanel (otherPreset);
        tick();
        const auto heardFrom = device.heardCount();
        ASSERT_TRUE (manager.SetParameter (106, 10, 1234));
        ASSERT_TRUE (settleOrPause());
        if (engine.IsOutgoingPaused())
        {
            ASSERT_TRUE (resume() && settle());
        }

        for (const auto& heard : device.heard (heardFrom))
            if (heard.opcode() == Op::paramSet && SysexTest::septetField (heard.message, 13, 1) != 0)
            {
                EXPECT_NE (heard.preset, otherPreset) << "the knob turned on preset 0 written into preset 5";
            }
    }
}
