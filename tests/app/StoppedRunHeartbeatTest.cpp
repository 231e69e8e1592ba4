// What a run leaves behind when the device's own move stops it, and what a pending bundle is after one: on the
// program's heartbeat against the simulated XJ5, with the automatic pause on (as installed) and off. The engine sends
// one request at a time: a request of a run waits in its queue while another is in flight (a stopped stream's last
// message, whose answer is lost or garbled), and the device may move meanwhile.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

namespace
{
    using Fault = SimulatedXJ5::Fault;

    constexpr int otherPreset = 5, thirdPreset = 7;

    bool IsStream (juce::uint8 opcode)
    {
        return opcode == Op::patchStart || opcode == Op::patchData || opcode == Op::patchEnd;
    }
} // namespace

struct StoppedRunHeartbeat : HeartbeatFixture
{
    StoppedRunHeartbeat() { startInAnswerOrder(); }

    // The user clicks the paused layer where the automatic pause came, and the program reads the device again.
    bool resumeIfPaused() { return (! engine.IsOutgoingPaused() || resume()) && settle(); }

    // A row of a table: the preference it tries, the device on preset 0 as the program knows it, and past the time
    // any answer or confirmation the row before still expected could come.
    bool startRow (bool pauseOnDeviceChanges)
    {
        autoPause = pauseOnDeviceChanges;
        clock.advance (6100);
        device.changePresetOnPanel (0);
        const bool ready = settleOrPause() && resumeIfPaused();
        prompt.shown.clear();
        return ready;
    }

    // The heartbeat runs until any request in flight has had its time-out.
    void waitPastTimeOuts()
    {
        for (juce::uint32 ms = 0; ms < DeviceManager::requestTimeoutMs + 500; ms += tickMs)
            tick();
    }

    // The device announces its preset and the heartbeat reads the notice.
    bool panel (int preset)
    {
        const int before = noticesTaken;
        device.changePresetOnPanel (preset);
        return runUntil ([&] { return noticesTaken > before; });
    }

    bool alertNames (const juce::String& text) const
    {
        return std::any_of (prompt.shown.begin(), prompt.shown.end(),
                            [&] (const auto& shown) { return shown.text.contains (text); });
    }

    juce::String alerts() const
    {
        juce::String text;
        for (const auto& shown : prompt.shown)
            text << "\n--- alert:\n" << shown.text;
        return text;
    }

    // A preset and two cabinets, imported into the edit buffer and pending for the user's save.
    bool importTwoCabinetBundle()
    {
        return manager.PresetBundle_Import (2, 5, 0b0011, { &bundlePreset, &firstCabinet, &secondCabinet });
    }

    // The cabinets into user slots 8 and 9 (indexes 7 and 8), the preset into slot 30.
    void saveBundleIntoSlot30() { manager.PresetBundle_Save (0, 30, 7, true, 8, true, 0, false, 0, false); }

    juce::MemoryBlock bundlePreset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
    juce::MemoryBlock firstCabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    juce::MemoryBlock secondCabinet = SimulatedXJ5::cabinetStream (151, SimulatedXJ5::cabinetWords (151));
};

// An audition whose stream start goes unanswered is stopped by the panel's move to preset 5; its stream start stays
// in flight until its time-out. Import Preset asked for then queues its own stream start behind it, and the panel
// re-selects preset 5 (reloading it) before that has gone out: the import stops, and nothing of its stream reaches the
// device afterwards; its report says the preset's data was not written. (The stream start went out about three seconds
// later with no run behind it.) With the automatic pause, the user resumes and the program reads the device before
// the import begins: the re-selection cuts its stream. The mirror: with no second move, the stream start queued
// behind the lost one (the pause off) goes out in its turn and the import completes.
TEST_F (StoppedRunHeartbeat, AnImportTheDevicesMoveStoppedSendsNothingOfItsStreamAfterItsStop)
{
    const auto auditioned = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (600, "AUDITION"));
    const auto imported = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (601, "IMPORTED"));

    for (const bool reselected : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (reselected ? "the panel re-selects the preset" : "nothing more")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));

            const int streamStarts = device.receivedCount (Op::patchStart);
            device.injectFaultOn (Fault::drop, Op::patchStart);
            ASSERT_TRUE (manager.PastePreset (127, 127, &auditioned, true));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchStart) > streamStarts; }));
            ASSERT_TRUE (panel (otherPreset));
            ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
            ASSERT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            if (pauseOnDeviceChanges)
            {
                // The user resumes, and the program reads the device again before it takes the import.
                ASSERT_TRUE (runUntil ([&] { return engine.IsOutgoingPaused(); }) && resume() && settle());
            }
            prompt.shown.clear();

            ASSERT_TRUE (manager.PastePreset (127, 127, &imported, false));
            ASSERT_TRUE (runUntil ([&] { return machine (PM_PASTE_PRESET).GetState() == PS_PRESET_PASTE_CHECK; }));
            if (reselected)
            {
                ASSERT_TRUE (panel (otherPreset));
                ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
                const auto stopped = device.heardCount();
                const auto editBuffer = device.editBufferData();
                EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                EXPECT_TRUE (alertNames ("Paste Preset")) << alerts();
                if (! pauseOnDeviceChanges)
                {
                    // It had sent nothing: the lost stream start was still in flight.
                    EXPECT_TRUE (alertNames ("Not written: the preset's data.")) << alerts();
                }
                ASSERT_TRUE (settleOrPause() && resumeIfPaused());
                waitPastTimeOuts();

                for (const auto& heard : device.heard (stopped))
                    EXPECT_FALSE (IsStream (heard.opcode())) << "a stream message went out after the import stopped";
                EXPECT_TRUE (device.editBufferData() == editBuffer);
            }
            else
            {
                ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
                ASSERT_TRUE (settleOrPause());
                EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (601, "IMPORTED"));
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
                EXPECT_FALSE (engine.IsOutgoingPaused());
            }
        }
}

// Import Preset's stream start gets a garbled answer and stays in flight until its time-out; the panel re-selects the
// preset (reloading it), which stops the import. The strip's Save asked for then begins and queues its store behind
// the stream start, and the panel goes to preset 5 before the store has gone out: the Save stores nothing, and says
// so. (The store went out once the stream start timed out, and stored preset 5's edit buffer into slot 0.) With the
// automatic pause the user resumes and saves at once: asked for before the program has read the device again, the
// Save stops before its store. The mirror: the panel goes to preset 5 once the store has gone out (its answer slow):
// the device stored preset 0 into slot 0 before it moved, and the Save completes.
TEST_F (StoppedRunHeartbeat, ASaveTheDeviceMovedBeforeItsStoreWentOutStoresNothing)
{
    const auto imported = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (601, "IMPORTED"));

    for (const bool storeSent : { false, true })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (storeSent ? "the store sent when the panel moves"
                                                  : "the store queued when the panel moves")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto from = device.heardCount();

            if (storeSent)
            {
                device.injectFaultOn (Fault::delay, Op::savePatch);
                ASSERT_TRUE (manager.SavePreset (0, 0));
                ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
            }
            else
            {
                const int streamStarts = device.receivedCount (Op::patchStart);
                device.injectFaultOn (Fault::garbled, Op::patchStart);
                ASSERT_TRUE (manager.PastePreset (127, 127, &imported, false));
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchStart) > streamStarts; }));
                ASSERT_TRUE (panel (0));
                ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
                ASSERT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                if (engine.IsOutgoingPaused())
                {
                    ASSERT_TRUE (resume());
                }
                prompt.shown.clear();
                ASSERT_TRUE (manager.SavePreset (0, 0));
                ASSERT_TRUE (runUntil ([&] { return machine (PM_SAVE_PRESET).GetState() == PS_PRESET_SAVE; }));
            }

            ASSERT_TRUE (panel (otherPreset));
            ASSERT_TRUE (runToEnd (PM_SAVE_PRESET));
            ASSERT_TRUE (settleOrPause() && resumeIfPaused());
            waitPastTimeOuts();

            int stores = 0;
            for (const auto& heard : device.heard (from))
                if (heard.opcode() == Op::savePatch)
                {
                    ++stores;
                    EXPECT_EQ (heard.preset, 0) << "preset " << heard.preset << " stored into slot 0";
                }

            const bool completed = machine (PM_SAVE_PRESET).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED;
            EXPECT_EQ (completed, stores == 1) << alerts();
            if (storeSent)
            {
                EXPECT_TRUE (completed);
            }
            if (! completed)
            {
                EXPECT_TRUE (alertNames ("Save Preset")) << alerts();
            }
            if (! storeSent && ! pauseOnDeviceChanges)
            {
                EXPECT_TRUE (alertNames ("Not written: the save into preset slot 000 (the device had changed to "
                                         "preset 005)."))
                    << alerts();
            }
        }
}

// A knob is turned and the strip's Save asked for; in the tick the store goes out, before the program has read the
// notice, the panel re-selects preset 0 (reloading it, the turn gone), goes to preset 5, or re-selects preset 0 and
// goes to preset 5 at the next tick. The device heard the store after that notice: the Save says the slot may hold the
// preset as it was before, or another preset, rather than completing, and lists the store as written. (After a
// re-select and a move the Save completed: the move's notice hid the re-select's; the store was listed as not written
// as well.) The mirror: the panel moves once the store's answer has come, and the Save completes.
TEST_F (StoppedRunHeartbeat, ASaveWhoseStoreTheDeviceHeardAfterItsOwnNoticeSaysTheSlotMayHoldAnotherPreset)
{
    enum class Then
    {
        reselect,
        move,
        reselectThenMove,
        moveOnceAnswered
    };
    struct Case
    {
        const char* name;
        Then then;
        const char* says;
    };
    const Case cases[] = {
        { "the re-select", Then::reselect, "announced its preset again before the save stored it" },
        { "the move to preset 5", Then::move, "the slot may hold another preset, or what the preset held before" },
        { "the re-select, then the move", Then::reselectThenMove,
          "the slot may hold another preset, or what the preset held before" },
        { "the move once the store was answered", Then::moveOnceAnswered, "" },
    };
    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            ASSERT_TRUE (manager.SetParameter (106, 10, 1234));
            ASSERT_TRUE (runToEnd (PM_SET_PARAM));
            const int stores = device.receivedCount (Op::savePatch);
            ASSERT_TRUE (manager.SavePreset (0, 0));
            if (c.then == Then::moveOnceAnswered)
            {
                ASSERT_TRUE (runToEnd (PM_SAVE_PRESET));
                ASSERT_TRUE (panel (otherPreset));
            }
            else
            {
                ASSERT_TRUE (runUntil ([&] { return machine (PM_SAVE_PRESET).GetState() == PS_PRESET_SAVE; }));
                ASSERT_EQ (device.receivedCount (Op::savePatch), stores) << "the store went out before the panel";
                device.changePresetOnPanel (c.then == Then::move ? otherPreset : 0);
                if (c.then == Then::reselectThenMove)
                {
                    tick();
                    device.changePresetOnPanel (otherPreset);
                }
            }
            ASSERT_TRUE (runToEnd (PM_SAVE_PRESET));
            ASSERT_TRUE (settleOrPause() && resumeIfPaused());

            ASSERT_EQ (device.receivedCount (Op::savePatch), stores + 1);
            const bool completed = machine (PM_SAVE_PRESET).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED;
            EXPECT_EQ (completed, c.then == Then::moveOnceAnswered) << alerts();
            if (! completed)
            {
                EXPECT_TRUE (alertNames (c.says)) << alerts();
                // The device heard the store: the report does not also list it as not written.
                EXPECT_TRUE (alertNames ("Written: the save into preset slot 000")) << alerts();
                EXPECT_FALSE (alertNames ("Not written")) << alerts();
            }
        }
}

// A bundle is imported. Past its last write, while it reads the scratch pad's cabinet names or gives the outputs back,
// the panel goes to preset 7 or re-selects the held preset (reloading it): the edit buffer no longer holds the bundle,
// which is not pending once the import has ended, with the automatic pause before the resume: the bundle save the
// user asks for stores nothing. (The save stored preset 7's, or the reloaded preset's, edit buffer into slot 30 as the
// bundle, with no alert; with the pause the bundle was dropped only at the resume, or with the held preset never.)
// The mirrors: the same notices during the first cabinet's upload stop the import, saying so; with no notice the
// import's own input survives its run and the save stores the bundle.
TEST_F (StoppedRunHeartbeat, ABundleWhoseEditBufferTheDeviceLeftAsItWasImportedIsNotSavedAsTheBundle)
{
    constexpr int held = -1, none = -2;
    struct Case
    {
        const char* name;
        juce::uint8 opcode; // the request whose answer is held while the panel moves
        int occurrence;
        int panelPreset;
        bool stops, keeps;
    };
    const Case cases[] = {
        { "preset 7 while the scratch pad's names are read", Op::cabName, 0, thirdPreset, false, false },
        { "the held preset while the scratch pad's names are read", Op::cabName, 0, held, false, false },
        { "preset 7 while the outputs are given back", Op::mute, 1, thirdPreset, false, false },
        { "the held preset while the outputs are given back", Op::mute, 1, held, false, false },
        { "preset 7 during the first cabinet's upload", Op::cabirData, 3, thirdPreset, true, false },
        { "the held preset during the first cabinet's upload", Op::cabirData, 3, held, true, false },
        { "no notice", Op::cabName, 0, none, false, true },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto slot30 = device.presetData (30);
            const int saves = device.receivedCount (Op::savePatch);

            device.injectFaultOn (Fault::delay, c.opcode, c.occurrence);
            ASSERT_TRUE (importTwoCabinetBundle());
            ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
            if (c.panelPreset == none)
                device.releaseDelayed();
            else
            {
                ASSERT_TRUE (panel (c.panelPreset == held ? device.currentPreset() : c.panelPreset));
            }
            ASSERT_TRUE (runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE));
            ASSERT_TRUE (settleOrPause());

            EXPECT_EQ (machine (PM_IMPORT_PRESET_CAB_BUNDLE).GetExitCode(),
                       c.stops ? STATE_MACHINE_EXIT_ABORTED : STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_EQ (alertNames ("Import Preset-Cab Bundle"), c.stops) << alerts();
            EXPECT_EQ (manager.PresetBundle_HasData(), c.keeps);
            saveBundleIntoSlot30();
            ASSERT_TRUE (resumeIfPaused());
            EXPECT_EQ (manager.PresetBundle_HasData(), c.keeps);

            if (c.keeps)
            {
                EXPECT_EQ (device.receivedCount (Op::savePatch), saves + 1);
                EXPECT_EQ (device.presetName (30), "BUNDLE");
            }
            else
            {
                EXPECT_EQ (device.receivedCount (Op::savePatch), saves);
                EXPECT_TRUE (device.presetData (30) == slot30);
            }
        }
}

// The bank manager's save of a file's preset into slot 5 ends; closing, the bank manager reads the names it wrote and
// recalls preset 0, which the program shows. A bundle import asked for then begins after that recall, whatever the
// order of their machines, and imports into preset 0's edit buffer; slot 5 keeps the managed preset. (The import began
// first and went into preset 5's edit buffer, which the recall then left.) The mirrors: a strip's Save asked for after
// a click still stores the preset shown into its slot before the click's recall, and a bundle import asked for before
// a click imports into the preset shown before it.
TEST_F (StoppedRunHeartbeat, ABundleImportAskedForAfterAQueuedRecallGoesIntoTheRecalledPreset)
{
    const juce::String name = "Managed";
    const auto managed = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));

    struct Case
    {
        const char* name;
        std::function<bool (StoppedRunHeartbeat&)> ask;
        PRESET_MACHINE id;
        int writtenIn, endsOn;
    };
    const Case cases[] = {
        { "a bundle import after the bank manager's closing recall",
          [&] (StoppedRunHeartbeat& t)
          {
              juce::uint32 bank = 0, patch = 0;
              return t.manager.RefreshPresetNames (127, 127) && t.manager.getCurrentBankPatch (bank, patch)
                     && t.manager.RecallPreset ((juce::uint8) bank, (juce::uint8) patch) && t.importTwoCabinetBundle();
          },
          PM_IMPORT_PRESET_CAB_BUNDLE, 0, 0 },
        { "a strip's Save after a click",
          [] (StoppedRunHeartbeat& t)
          { return t.manager.ChangePreset (thirdPreset, false, false) && t.manager.SavePreset (0, 0); },
          PM_SAVE_PRESET, 0, thirdPreset },
        { "a bundle import before a click",
          [] (StoppedRunHeartbeat& t)
          { return t.importTwoCabinetBundle() && t.manager.ChangePreset (thirdPreset, false, false); },
          PM_IMPORT_PRESET_CAB_BUNDLE, 0, thirdPreset },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            clock.advance (1100); // preset changes closer than 1001 ms are refused

            ASSERT_TRUE (manager.ManagePreset (otherPreset, &managed, &name));
            ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
            ASSERT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            ASSERT_EQ (device.currentPreset(), otherPreset);
            if (c.id == PM_SAVE_PRESET || c.endsOn == thirdPreset)
            {
                // The click comes from preset 0, shown and held.
                ASSERT_TRUE (manager.RecallPreset (0, 0) && runToEnd (PM_RECALL_PRESET) && settle());
                clock.advance (1100);
            }
            const auto storedManaged = device.presetData (otherPreset);
            const auto from = device.heardCount();

            ASSERT_TRUE (c.ask (*this));
            ASSERT_TRUE (runToEnd (c.id));
            ASSERT_TRUE (settleOrPause());

            EXPECT_FALSE (engine.IsOutgoingPaused());
            EXPECT_EQ (machine (c.id).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (prompt.shown.empty()) << alerts();
            EXPECT_EQ (device.currentPreset(), c.endsOn);
            EXPECT_TRUE (device.presetData (otherPreset) == storedManaged);
            for (const auto& heard : device.heard (from))
                if (heard.opcode() == Op::patchStart || heard.opcode() == Op::savePatch)
                {
                    EXPECT_EQ (heard.preset, c.writtenIn);
                }
            if (c.id == PM_IMPORT_PRESET_CAB_BUNDLE && c.endsOn == c.writtenIn)
            {
                EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (300, "BUNDLE"));
                EXPECT_TRUE (manager.PresetBundle_HasData());
            }
            ASSERT_TRUE (resumeIfPaused());
        }
}

// A bundle is imported, and the user clicks preset 7 while it is pending; before the click's recall has been answered
// (which reloads the edit buffer and drops the bundle) the user saves the bundle into slot 30 and imports another
// bundle. The save stores nothing, neither preset nor cabinets, and says that the bundle is no longer pending; the
// second bundle is imported and pending. (The save took the second bundle for its own: it wrote that bundle's
// cabinets into user slots 8 and 9 and stored an edit buffer that held neither bundle into slot 30 as the bundle, with
// no alert.) The mirror: with no click, the second bundle imported once the save has begun its first cabinet, the
// save stores its own bundle, and the second import follows it.
TEST_F (StoppedRunHeartbeat, ABundleSaveWhoseBundleWasDroppedDoesNotSaveTheNextImportedBundle)
{
    const auto secondPreset = SimulatedXJ5::presetStream (2, 6, SimulatedXJ5::presetValues (310, "SECOND"));
    const auto thirdCabinet = SimulatedXJ5::cabinetStream (152, SimulatedXJ5::cabinetWords (152));
    const auto fourthCabinet = SimulatedXJ5::cabinetStream (153, SimulatedXJ5::cabinetWords (153));

    for (const bool click : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (click ? "a click before the save" : "no click")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            clock.advance (1100); // preset changes closer than 1001 ms are refused
            ASSERT_TRUE (importTwoCabinetBundle());
            ASSERT_TRUE (runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE) && settle());
            ASSERT_TRUE (manager.PresetBundle_HasData());
            const auto slot30 = device.presetData (30);
            const auto userCab8 = device.uploadedCabinet (7), userCab9 = device.uploadedCabinet (8);
            const int saves = device.receivedCount (Op::savePatch);

            if (click)
            {
                device.injectFaultOn (Fault::delay, Op::recallPatch);
                ASSERT_TRUE (manager.ChangePreset (thirdPreset, false, false));
                ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
            }
            saveBundleIntoSlot30();
            ASSERT_TRUE (machine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered());
            const int cabinetsBefore = device.receivedCount (Op::cabirStart);
            if (! click)
            {
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::cabirStart) > cabinetsBefore; }));
            }
            juce::MemoryBlock preset (secondPreset), cab1 (thirdCabinet), cab2 (fourthCabinet);
            ASSERT_TRUE (manager.PresetBundle_Import (2, 6, 0b0011, { &preset, &cab1, &cab2 }));
            if (click)
                device.releaseDelayed();
            ASSERT_TRUE (runToEnd (PM_SAVE_PRESET_CAB_BUNDLE) && runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE));
            ASSERT_TRUE (settleOrPause() && resumeIfPaused());

            EXPECT_EQ (machine (PM_IMPORT_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (manager.PresetBundle_HasData());
            if (click)
            {
                EXPECT_NE (machine (PM_SAVE_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (alertNames ("The preset-cabinet bundle is no longer pending")) << alerts();
                EXPECT_EQ (device.receivedCount (Op::savePatch), saves);
                EXPECT_TRUE (device.presetData (30) == slot30);
                EXPECT_TRUE (device.uploadedCabinet (7) == userCab8);
                EXPECT_TRUE (device.uploadedCabinet (8) == userCab9);
            }
            else
            {
                EXPECT_EQ (machine (PM_SAVE_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
                EXPECT_EQ (device.presetName (30), "BUNDLE");
                EXPECT_TRUE (device.uploadedCabinet (7) == SimulatedXJ5::cabinetWords (150));
                EXPECT_TRUE (device.uploadedCabinet (8) == SimulatedXJ5::cabinetWords (151));
            }
        }
}

// The user saves the pending bundle into slot 30 and, before the save has begun, imports another bundle or recalls
// preset 7 in the bank manager. Each is carried out in the order asked: the save stores its own bundle, preset and
// cabinets, and then the import makes the second bundle pending, or the recall loads 7. (The import went first and
// the save, finding its bundle replaced, stored nothing and said the bundle was no longer pending; the recall's ask
// dropped the bundle the same way.) The mirror: the device reloads its preset from its panel before the save has
// begun; the edit buffer may no longer hold the bundle, and the save stores nothing and says so, whatever was asked
// after it.
TEST_F (StoppedRunHeartbeat, AnOperationAskedBehindABundleSaveDoesNotTakeItsBundleAway)
{
    juce::MemoryBlock preset (SimulatedXJ5::presetStream (2, 6, SimulatedXJ5::presetValues (310, "SECOND")));
    juce::MemoryBlock cabinet (SimulatedXJ5::cabinetStream (152, SimulatedXJ5::cabinetWords (152)));

    for (const bool import : { true, false })
        for (const bool reload : { false, true })
            for (const bool pauseOnDeviceChanges : { true, false })
            {
                SCOPED_TRACE (juce::String (import ? "another import" : "the bank manager's recall")
                              + (reload ? ", the panel reloads the preset" : "")
                              + (pauseOnDeviceChanges ? ", automatic pause" : ""));
                ASSERT_TRUE (startRow (pauseOnDeviceChanges));
                clock.advance (1100); // preset changes closer than 1001 ms are refused
                ASSERT_TRUE (importTwoCabinetBundle());
                ASSERT_TRUE (runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE) && settle());
                const int saves = device.receivedCount (Op::savePatch);
                const auto slot30 = device.presetData (30);
                const auto userCab8 = device.uploadedCabinet (7);

                saveBundleIntoSlot30();
                ASSERT_TRUE (machine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered());
                const auto later = import ? PM_IMPORT_PRESET_CAB_BUNDLE : PM_RECALL_PRESET;
                ASSERT_TRUE (import ? manager.PresetBundle_Import (2, 6, 0b0001, { &preset, &cabinet })
                                    : manager.RecallPreset (0, thirdPreset));
                if (reload)
                {
                    ASSERT_TRUE (panel (0));
                    ASSERT_TRUE (settleOrPause() && resumeIfPaused());
                }
                ASSERT_TRUE (runToEnd (PM_SAVE_PRESET_CAB_BUNDLE) && runToEnd (later));
                ASSERT_TRUE (settleOrPause() && resumeIfPaused());

                if (reload)
                {
                    EXPECT_NE (machine (PM_SAVE_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                    EXPECT_EQ (device.receivedCount (Op::savePatch), saves);
                    EXPECT_TRUE (device.presetData (30) == slot30);
                    EXPECT_TRUE (device.uploadedCabinet (7) == userCab8);
                    EXPECT_TRUE (alertNames ("Save Preset-Cab Bundle")) << alerts();
                    continue;
                }
                EXPECT_EQ (machine (PM_SAVE_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_EQ (machine (later).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
                EXPECT_EQ (device.receivedCount (Op::savePatch), saves + 1);
                EXPECT_EQ (device.presetName (30), "BUNDLE");
                EXPECT_TRUE (device.uploadedCabinet (7) == SimulatedXJ5::cabinetWords (150));
                EXPECT_TRUE (device.uploadedCabinet (8) == SimulatedXJ5::cabinetWords (151));
                EXPECT_EQ (manager.PresetBundle_HasData(), import);
                EXPECT_EQ (device.currentPreset(), import ? 0 : thirdPreset);
                if (import)
                {
                    EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (310, "SECOND"));
                }
            }
}

// The user turns a knob, or imports a preset into the edit buffer, and saves before the program's next tick: the
// save stores the edit buffer with what was asked for before it. (The save came first in the table's order and stored
// the preset without the edit, which then went into the edit buffer after the store, and the save said it was done.)
// The mirror: the save asked for first stores the preset as it was, and the edit asked for after it follows.
TEST_F (StoppedRunHeartbeat, ASaveStoresWhatWasAskedForBeforeIt)
{
    const auto imported = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (320, "IMPORTED"));
    for (const bool paste : { false, true })
        for (const bool editFirst : { true, false })
            for (const bool pauseOnDeviceChanges : { true, false })
            {
                SCOPED_TRACE (juce::String (paste ? "Import Preset" : "a turn")
                              + (editFirst ? " asked for before the save" : " asked for after the save")
                              + (pauseOnDeviceChanges ? ", automatic pause" : ""));
                ASSERT_TRUE (startRow (pauseOnDeviceChanges));
                const auto from = device.heardCount();
                const auto edit = [&] {
                    return paste ? manager.PastePreset (127, 127, &imported, false)
                                 : manager.SetParameter (106, 10, 1234);
                };
                const auto edited = paste ? PM_PASTE_PRESET : PM_SET_PARAM;

                ASSERT_TRUE (editFirst ? edit() : manager.SavePreset (0, 0));
                ASSERT_TRUE (editFirst ? manager.SavePreset (0, 0) : edit());
                ASSERT_TRUE (runToEnd (PM_SAVE_PRESET) && runToEnd (edited));
                ASSERT_TRUE (settleOrPause() && resumeIfPaused());

                EXPECT_EQ (machine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_EQ (machine (edited).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
                // Where the store came among what the device heard: after the edit's last write, or before its first.
                const auto heard = device.heard (from);
                const auto at = [&] (juce::uint8 opcode)
                {
                    return std::find_if (heard.begin(), heard.end(),
                                         [&] (const auto& h) { return h.opcode() == opcode; })
                           - heard.begin();
                };
                const auto store = at (Op::savePatch);
                ASSERT_LT (store, (std::ptrdiff_t) heard.size());
                EXPECT_EQ (store > at (paste ? Op::patchEnd : Op::paramSet), editFirst);
                EXPECT_EQ (device.presetData (0) == device.editBufferData(), editFirst || ! paste);
            }
}
