// A recall of the program's own that the device takes (its status says so) and carries out, while the notice of the
// preset that should follow the status never comes, or comes cut short: the strip's click, the bank manager's Recall
// Preset, and its click that waits for the notice. The program must not go on as if the device still held the preset
// shown: nothing made on that preset is written until the device says where it is, and when no notice comes within the
// wait for it the program reads the preset and shows what the device holds. A notice is judged by the order the
// device sent it in: before or after the recall went out, before or after a later recall's answer, and a paste's
// confirmation before or after the device named another preset. On the program's heartbeat against the simulated
// XJ5, with the automatic pause on (as installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

#include <algorithm>
#include <optional>
#include <vector>

// Named apart: the unity batches put this file together with others.
namespace
{
    constexpr juce::uint16 ampBlock = 106, knobParam = 10;

    const juce::String stoppedHead = "Communication stopped:\n\nXJ5-Edit was unable to complete the following "
                                     "communication request: ";

    enum class RecallPath
    {
        click,      // the strip's click: Change Preset, which does not wait for the notice
        recall,     // the bank manager's Recall Preset
        waitedClick // the bank manager's click, which waits up to 2000 ms for the notice
    };

    const char* NameOf (RecallPath path)
    {
        switch (path)
        {
            case RecallPath::click: return "the strip's click";
            case RecallPath::recall: return "Recall Preset";
            case RecallPath::waitedClick: return "the bank manager's click";
        }
        return "";
    }

    PRESET_MACHINE MachineOf (RecallPath path)
    {
        return path == RecallPath::recall ? PM_RECALL_PRESET : PM_CHANGE_PRESET;
    }
} // namespace

struct UnannouncedRecall : HeartbeatFixture
{
    using Fault = SimulatedXJ5::Fault;

    UnannouncedRecall() { startInAnswerOrder(); }

    // A row begins on preset 0, shown, past every wait the row before left.
    bool startRow (bool pauseOnDeviceChanges)
    {
        const bool settled = startRowOnPresetZero (pauseOnDeviceChanges);
        heardFrom = device.heardCount();
        readsBefore = device.receivedCount (Op::patchNum);
        return settled;
    }

    // A row that begins on preset 5, which the panel selected, shown, with no alert.
    bool startRowOnPresetFive (bool pauseOnDeviceChanges)
    {
        if (! startRow (pauseOnDeviceChanges))
            return false;
        device.changePresetOnPanel (5);
        const bool onFive = settleResuming() && shown() == 5;
        prompt.shown.clear();
        return onFive;
    }

    // A row that begins once Brek-Manage's save into `slot` is done: the device holds that slot, named last, while the
    // program shows preset 0 until the bank manager's recall as it closes.
    bool startRowAfterManagedSave (bool pauseOnDeviceChanges, int slot)
    {
        const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (800, "MANAGED"));
        const juce::String name = "Managed";
        return startRow (pauseOnDeviceChanges) && manager.ManagePreset (slot, &stream, &name)
               && runToEnd (PM_MANAGE_PRESET) && device.currentPreset() == slot && shown() == 0;
    }

    bool recall (RecallPath path, int preset)
    {
        switch (path)
        {
            case RecallPath::click: return manager.ChangePreset (preset, false, false);
            case RecallPath::recall: return manager.RecallPreset (0, (juce::uint8) preset);
            case RecallPath::waitedClick: return manager.ChangePreset (preset, true, true);
        }
        return false;
    }

    // The recall goes out with `fault` armed on it, and runs until the device has answered it with its status.
    bool recallStruck (RecallPath path, int preset, Fault fault)
    {
        device.injectFaultOn (fault, Op::recallPatch);
        const int before = device.receivedCount (Op::recallPatch);
        return recall (path, preset) && runUntil ([&] { return device.receivedCount (Op::recallPatch) > before; })
               && runUntil ([&] { return machine (MachineOf (path)).GetCurrentStateIndex() > 1; });
    }

    // The notice of the preset the device holds, cut off before its end, as the program would get it.
    void sendCutNotice()
    {
        const auto whole = SimulatedXJ5::frame (Op::patchNum, { 0, (juce::uint8) device.currentPreset() });
        device.sendToProgram (
            juce::MidiMessage::createSysExMessage (whole.getSysExData(), whole.getSysExDataSize() - 2));
    }

    // The message thread held busy (the engine goes on reading the device) as the device answers the recall with its
    // status, and again, once the program took that status in, until the device sends the notice it held
    // (Fault::lastHeld): `heldMs` after the status, or as the thread is free again, 4000 ms after it.
    void holdThreadUntilHeldNotice (juce::uint32 heldMs)
    {
        const auto sentAt = std::min (heldMs, 4000u);
        holdMessageThread (1000);
        tick();
        holdMessageThread (sentAt - 1000);
        device.releaseDelayed();
        holdMessageThread (4000 - sentAt);
    }

    bool turnKnob() { return manager.SetParameter (ampBlock, knobParam, 1002); }

    // The presets the device held as it heard the knob's value since the row began.
    std::vector<int> turnsHeard()
    {
        std::vector<int> presets;
        for (const auto& h : device.heard (heardFrom))
            if (h.opcode() == Op::paramSet && SysexTest::septetField (h.message, 8, 2) == knobParam
                && SysexTest::septetField (h.message, 10, 3) == 1002)
                presets.push_back (h.preset);
        return presets;
    }

    int presetReads() const { return device.receivedCount (Op::patchNum) - readsBefore; }

    // A bundle of one preset and one cabinet, imported into the edit buffer (or asked for: `run` false).
    bool importBundle (bool run = true)
    {
        auto preset = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (700, "BUNDLE"));
        auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        return manager.PresetBundle_Import (0, 0, 0b0001, { &preset, &cabinet })
               && (! run || (runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE) && settleResuming()));
    }

    // A row that begins with a bundle pending, preset 0 named apart from it; `kept` receives what slot 0 holds.
    bool startRowWithBundle (bool pauseOnDeviceChanges, std::vector<juce::uint32>& kept)
    {
        if (! startRow (pauseOnDeviceChanges) || ! importBundle() || ! manager.PresetBundle_HasData())
            return false;
        clock.advance (1100);
        device.setPresetName (0, "Kept");
        kept = device.presetData (0);
        return true;
    }

    // The bundle's dialog saves the bundle pending into `slot`, its cabinet into user slot 30.
    void saveBundle (int slot)
    {
        manager.PresetBundle_Save (0, (juce::uint8) slot, 30, true, 0, false, 0, false, 0, false);
    }

    juce::String alerts() const
    {
        juce::String text;
        for (const auto& shown : prompt.shown)
            text << "\n--- alert:\n" << shown.text;
        return text;
    }

    size_t heardFrom = 0;
    int readsBefore = 0;
};

// The device takes the recall but its notice is lost, or comes cut short. The program reads the device's preset once
// the wait for the notice is over and shows it; a knob turned as the status came, on the preset shown then, is not
// written into the recalled preset: it waits for the read, and stops saying that the change of preset came first; a
// Save asked once the read told is made on the preset the device holds, and completes. (Before, the program kept
// showing preset 0, the turn went into preset 5 with no alert, and the Save was stopped as if a recall were still on
// its way.)
TEST_F (UnannouncedRecall, ARecallTakenWhoseNoticeNeverComesIsReadAndNothingMadeOnTheOldPresetLandsInTheNewOne)
{
    for (const auto path : { RecallPath::click, RecallPath::recall, RecallPath::waitedClick })
        for (const bool cutNotice : { false, true })
            for (const bool pauseOnDeviceChanges : { true, false })
            {
                SCOPED_TRACE (juce::String (NameOf (path)) + (cutNotice ? ", notice cut short" : ", notice lost")
                              + (pauseOnDeviceChanges ? ", automatic pause" : ""));
                ASSERT_TRUE (startRow (pauseOnDeviceChanges));

                ASSERT_TRUE (recallStruck (path, 5, Fault::truncate));
                if (cutNotice)
                    sendCutNotice();
                ASSERT_EQ (device.currentPreset(), 5);
                ASSERT_TRUE (turnKnob());
                ASSERT_TRUE (settleResuming());

                EXPECT_EQ (shown(), 5);
                EXPECT_EQ (presetReads(), 1);
                EXPECT_TRUE (turnsHeard().empty()) << "the turn made on preset 0 was written into preset 5";
                EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                ASSERT_EQ (prompt.shown.size(), 1u) << alerts();
                EXPECT_EQ (prompt.shown[0].text,
                           stoppedHead
                               + "Set Param\n\nThe change to preset 005 asked for before the operation was made first: "
                                 "the edit buffer no longer holds the preset the operation was asked for on. The "
                                 "operation was stopped so that nothing is written to a preset it was not meant for."
                                 "\n\nNot written: 1 parameter value.");
                EXPECT_FALSE (engine.IsOutgoingPaused());

                // The program now shows what the device holds: a Save stores it where it came from.
                prompt.shown.clear();
                const int stores = device.receivedCount (Op::savePatch);
                ASSERT_TRUE (manager.SavePreset (0, 5));
                ASSERT_TRUE (settleResuming());
                EXPECT_EQ (machine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                EXPECT_EQ (device.receivedCount (Op::savePatch), stores + 1);
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
}

// A turn asked for well after the click whose notice was lost is made on the preset the program shows by then, the one
// the device holds, and lands there with no alert.
TEST_F (UnannouncedRecall, AKnobTurnedOnceTheReadToldLandsInThePresetShown)
{
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "no pause");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        ASSERT_TRUE (recallStruck (RecallPath::click, 5, Fault::truncate));
        const auto until = clock.getMillisecondCounter() + 3100;
        ASSERT_TRUE (runUntil ([&] { return clock.getMillisecondCounter() >= until; }));
        EXPECT_EQ (shown(), 5);

        ASSERT_TRUE (turnKnob());
        ASSERT_TRUE (settleResuming());
        EXPECT_EQ (turnsHeard(), std::vector<int> { 5 });
        EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_TRUE (prompt.shown.empty()) << alerts();
    }
}

// The mirrors. The notice comes late, within the wait: nothing is read, and the knob turned once the device took the
// recall, on the preset shown then, stops as it does when the notice never comes. The notice comes as the wait ends,
// beside the read's answer: one preset shown, one stop at most. Once the wait is over the recall counts as answered,
// and that notice cannot be told from the panel's re-select of the preset, which reloads the edit buffer: with the
// automatic pause it pauses, and the preset is read again. The device's own panel moves during the wait: the turn
// stops saying so, and the program shows where the panel went. A recall of the preset shown whose notice is lost reads
// back as the preset shown: nothing stops.
TEST_F (UnannouncedRecall, ANoticeThatComesLateOrTheDevicesOwnMoveDecidesAndARecallOfThePresetShownStopsNothing)
{
    enum class Then
    {
        noticeInWait,
        noticeAsWaitEnds,
        panelInWait,
        sameLost,
    };
    struct Case
    {
        const char* name;
        Then then;
        int shownAfter;
        bool turnCompletes;
        int reads;
        int readsWithPause; // -1: not counted
        const char* stopText = "";
    };
    const Case cases[] = {
        { "the notice 1000 ms late", Then::noticeInWait, 5, false, 0, 0,
          "The change to preset 005 asked for before the operation was made first" },
        { "the notice as the wait ends", Then::noticeAsWaitEnds, 5, false, 1, 2,
          "The change to preset 005 asked for before the operation was made first" },
        { "the panel during the wait", Then::panelInWait, 7, false, -1, -1,
          "The device changed to another preset or scene during the operation." },
        { "the preset shown, its notice lost", Then::sameLost, 0, true, 1, 1 },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const int recalled = c.then == Then::sameLost ? 0 : 5;
            const auto fault =
                c.then == Then::sameLost || c.then == Then::panelInWait ? Fault::truncate : Fault::lastHeld;
            ASSERT_TRUE (recallStruck (RecallPath::recall, recalled, fault));
            const auto tookAt = clock.getMillisecondCounter();
            ASSERT_TRUE (turnKnob());

            const auto after = [&] (juce::uint32 ms)
            { return QORMillisecondClock::distance (clock.getMillisecondCounter(), tookAt) >= ms; };
            switch (c.then)
            {
                case Then::noticeInWait:
                    ASSERT_TRUE (runUntil ([&] { return after (1000); }));
                    device.releaseDelayed();
                    break;
                case Then::noticeAsWaitEnds:
                    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchNum) > readsBefore; }));
                    device.releaseDelayed();
                    break;
                case Then::panelInWait:
                    ASSERT_TRUE (runUntil ([&] { return after (500); }));
                    device.changePresetOnPanel (7);
                    break;
                case Then::sameLost: break;
            }
            // Past the wait for the notice, which leaves nothing for the machines to do before it ends.
            ASSERT_TRUE (runUntil ([&] { return after (2100); }));
            ASSERT_TRUE (settleResuming());

            EXPECT_EQ (shown(), c.shownAfter);
            EXPECT_EQ (device.currentPreset(), c.shownAfter);
            if (const int reads = pauseOnDeviceChanges ? c.readsWithPause : c.reads; reads >= 0)
            {
                EXPECT_EQ (presetReads(), reads);
            }
            if (c.turnCompletes)
            {
                EXPECT_EQ (turnsHeard(), std::vector<int> { recalled });
                EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
            else
            {
                EXPECT_TRUE (turnsHeard().empty());
                EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                ASSERT_EQ (prompt.shown.size(), 1u) << alerts();
                EXPECT_TRUE (prompt.shown[0].text.contains (c.stopText)) << prompt.shown[0].text;
            }
        }
}

// Once the device took the program's recall, while its notice is still to come, the program shows the preset before: a
// knob turned then was made on it, whichever notice of the recalled preset comes next, the recall's own late or the
// panel re-selecting that preset (the program cannot tell them apart), and stops unwritten as when no notice comes. A
// knob turned behind the recall, before its status, follows the recall into the recalled preset either way. (Before,
// a turn made on preset 0 went into preset 5 with no alert once such a notice came within the wait.)
TEST_F (UnannouncedRecall, ARunAskedOnceTheDeviceTookTheRecallIsMadeOnThePresetShownWhicheverNoticeComes)
{
    struct Case
    {
        const char* name;
        bool panelNotice; // the panel's notice of the recalled preset, else the recall's own, late
        bool askedBehind; // asked behind the recall, before its status
    };
    const Case cases[] = {
        { "the recall's own notice, turned behind the recall", false, true },
        { "the recall's own notice, turned once the device took it", false, false },
        { "the panel's notice, turned behind the recall", true, true },
        { "the panel's notice, turned once the device took it", true, false },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto fault = c.panelNotice ? Fault::truncate : Fault::lastHeld;
            // Recall Preset sends nothing after its recall that would let a held notice go.
            if (c.askedBehind)
            {
                device.injectFaultOn (fault, Op::recallPatch);
                const int recallsBefore = device.receivedCount (Op::recallPatch);
                ASSERT_TRUE (recall (RecallPath::recall, 5));
                ASSERT_TRUE (turnKnob());
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recallsBefore; }));
                ASSERT_TRUE (runUntil ([&] { return machine (PM_RECALL_PRESET).GetCurrentStateIndex() > 1; }));
            }
            else
            {
                ASSERT_TRUE (recallStruck (RecallPath::recall, 5, fault));
                ASSERT_TRUE (turnKnob());
            }
            ASSERT_EQ (shown(), 0);
            const auto tookAt = clock.getMillisecondCounter();
            ASSERT_TRUE (runUntil (
                [&] { return QORMillisecondClock::distance (clock.getMillisecondCounter(), tookAt) >= 1000; }));
            if (c.panelNotice)
                device.changePresetOnPanel (5);
            else
                device.releaseDelayed();
            ASSERT_TRUE (settleResuming());

            EXPECT_EQ (shown(), 5);
            EXPECT_EQ (presetReads(), 0);
            if (c.askedBehind)
            {
                EXPECT_EQ (turnsHeard(), std::vector<int> { 5 });
                EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
            else
            {
                EXPECT_TRUE (turnsHeard().empty()) << "the turn made on preset 0 was written into preset 5";
                EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                ASSERT_EQ (prompt.shown.size(), 1u) << alerts();
                EXPECT_TRUE (prompt.shown[0].text.contains (
                    "The change to preset 005 asked for before the operation was made first"))
                    << prompt.shown[0].text;
            }
        }
}

// A bundle imported into the edit buffer is pending for the user's save; the click's recall is taken but its notice
// lost. The device reloaded the edit buffer: the bundle is dropped as the device takes the recall, and a bundle save
// asked in the wait finds none, and stores nothing into the slot shown. (Before, it stored preset 7's edit buffer into
// slot 0 as the bundle.)
TEST_F (UnannouncedRecall, ABundlePendingForTheOldEditBufferIsNotStoredFromTheRecalledPreset)
{
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "no pause");
        std::vector<juce::uint32> kept;
        ASSERT_TRUE (startRowWithBundle (pauseOnDeviceChanges, kept));

        ASSERT_TRUE (recallStruck (RecallPath::click, 7, Fault::truncate));
        saveBundle (0);
        ASSERT_TRUE (settleResuming());

        EXPECT_TRUE (device.presetData (0) == kept) << "slot 0 got preset 7's edit buffer as the bundle";
        EXPECT_NE (machine (PM_SAVE_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_FALSE (manager.PresetBundle_HasData());
        EXPECT_EQ (shown(), 7);
        EXPECT_TRUE (prompt.shown.empty()) << alerts();
    }
}

// The strip's click of the preset shown, taken with its notice cut: the recall reloaded the edit buffer all the same,
// and a bundle save into the slot shown follows the recall. A bundle pending goes as the device takes the recall, not
// with the notice it never sends: a save asked behind the click stops saying the bundle is no longer pending, and one
// asked in the wait for the notice finds none. (Before, either stored the reloaded edit buffer into slot 0 as the
// bundle.)
TEST_F (UnannouncedRecall, AClickOfThePresetShownTakenWithoutItsNoticeDropsTheBundlePending)
{
    for (const bool askedInTheWait : { false, true })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (askedInTheWait ? "save asked in the wait" : "save asked behind the click")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            std::vector<juce::uint32> kept;
            ASSERT_TRUE (startRowWithBundle (pauseOnDeviceChanges, kept));
            const int stores = device.receivedCount (Op::savePatch);
            prompt.shown.clear();

            if (askedInTheWait)
            {
                ASSERT_TRUE (recallStruck (RecallPath::click, 0, Fault::truncate));
                saveBundle (0);
            }
            else
            {
                device.injectFaultOn (Fault::truncate, Op::recallPatch);
                ASSERT_TRUE (recall (RecallPath::click, 0));
                saveBundle (0);
                ASSERT_TRUE (machine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered());
            }
            ASSERT_TRUE (settleResuming());

            EXPECT_EQ (device.receivedCount (Op::savePatch), stores) << "the reloaded edit buffer was stored";
            EXPECT_TRUE (device.presetData (0) == kept);
            EXPECT_FALSE (manager.PresetBundle_HasData());
            EXPECT_EQ (shown(), 0);
            if (askedInTheWait)
            {
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
            else
            {
                EXPECT_EQ (machine (PM_SAVE_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                ASSERT_EQ (prompt.shown.size(), 1u) << alerts();
                EXPECT_TRUE (prompt.shown[0].text.contains (
                    "Error: The preset-cabinet bundle is no longer pending. Nothing was saved."))
                    << alerts();
            }
        }
}

// The mirror: a bundle imported behind the recall that the device takes is the edit buffer's from then on, whether the
// notice comes at once or late within its wait, and is saved whole into the slot shown.
TEST_F (UnannouncedRecall, ABundleImportedBehindTheRecallTakenIsKeptAndSaved)
{
    for (const bool noticeLate : { false, true })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (noticeLate ? "notice 1000 ms late" : "notice at once")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            if (noticeLate)
                device.injectFaultOn (Fault::lastHeld, Op::recallPatch);
            ASSERT_TRUE (recall (RecallPath::click, 5));
            ASSERT_TRUE (importBundle (false));
            if (noticeLate)
            {
                ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
                const auto until = clock.getMillisecondCounter() + 1000;
                ASSERT_TRUE (runUntil ([&] { return clock.getMillisecondCounter() >= until; }));
                device.releaseDelayed();
            }
            ASSERT_TRUE (runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE) && settleResuming());
            EXPECT_EQ (machine (PM_IMPORT_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
            ASSERT_TRUE (manager.PresetBundle_HasData());
            EXPECT_EQ (shown(), 5);

            saveBundle (5);
            ASSERT_TRUE (settleResuming());
            EXPECT_EQ (machine (PM_SAVE_PRESET_CAB_BUNDLE).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
            EXPECT_TRUE (device.presetData (5) == SimulatedXJ5::presetValues (700, "BUNDLE"));
            EXPECT_TRUE (prompt.shown.empty()) << alerts();
        }
}

// The device goes while the program waits for the notice of a recall it took: nothing waits for that notice any more
// (the heartbeat rests while the device is away), and once the device is back the program shows the preset it holds.
TEST_F (UnannouncedRecall, ADeviceThatGoesDuringTheWaitForTheNoticeLeavesNothingWaiting)
{
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "no pause");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        ASSERT_TRUE (recallStruck (RecallPath::recall, 5, Fault::truncate));
        ASSERT_TRUE (manager.HasPendingWork());

        device.unplug();
        ASSERT_TRUE (runUntil ([&] { return ! decisions.IsConnected() && ! manager.HasPendingWork(); }));

        // Connected again, the program reads the device as the end of its version query has it do.
        device.plugIn();
        ASSERT_TRUE (runUntil ([&] { return decisions.IsConnected(); }));
        ASSERT_TRUE (manager.InitializeManager());
        ASSERT_TRUE (settleResuming());
        EXPECT_EQ (shown(), 5);
        EXPECT_EQ (device.currentPreset(), 5);
    }
}

// The device announces in the order it heard the program. The panel moves to preset 0 and then 5 as the strip's click
// of preset 0 is on its way, and the device takes the recall with its notice cut: the panel's notice of preset 0 came
// before the device heard the recall, and is not its answer; the program reads the preset once the wait is over, and
// shows preset 0. (Before, it took that notice for the recall's answer and went on showing preset 5.) The mirror: the
// panel moves once the device took the recall, and its notice of preset 5 comes last: the program shows preset 5.
TEST_F (UnannouncedRecall, ANoticeTheDeviceSentBeforeItHeardTheRecallIsNotItsAnswer)
{
    for (const bool panelFirst : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (panelFirst ? "the panel before the recall went out" : "the panel after it")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            if (panelFirst)
            {
                // The click's run begins at the next tick, and its recall goes out at the one after.
                device.injectFaultOn (Fault::truncate, Op::recallPatch);
                const int recalls = device.receivedCount (Op::recallPatch);
                ASSERT_TRUE (recall (RecallPath::click, 0));
                tick();
                ASSERT_EQ (device.receivedCount (Op::recallPatch), recalls);
                device.changePresetOnPanel (0);
                device.changePresetOnPanel (5);
            }
            else
            {
                ASSERT_TRUE (recallStruck (RecallPath::click, 0, Fault::truncate));
                device.changePresetOnPanel (0);
                device.changePresetOnPanel (5);
            }
            ASSERT_TRUE (settleResuming());

            const int holds = panelFirst ? 0 : 5;
            ASSERT_EQ (device.currentPreset(), holds);
            EXPECT_EQ (shown(), holds);
        }
}

// Brek-Manage's save into slot 20 begins; the panel selects preset 20 just before the save's recall of it goes out.
// That notice tells where the device was before it heard the recall: it is not the recall's answer, which comes
// after it, and the save completes. (Before, the panel's notice was taken for the answer and the answer itself for
// the panel re-selecting the preset, and the save stopped blaming the device.) Without the automatic pause: with it,
// the panel's move pauses the program as any move of the device's own.
TEST_F (UnannouncedRecall, ANoticeBeforeTheRecallWentOutIsNotTheAnswerItsRunWaitsFor)
{
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
    const juce::String name = "Kept Name";
    ASSERT_TRUE (startRow (false));
    const int recalls = device.receivedCount (Op::recallPatch);
    ASSERT_TRUE (manager.ManagePreset (20, &stream, &name));
    tick();
    ASSERT_EQ (device.receivedCount (Op::recallPatch), recalls);
    device.changePresetOnPanel (20);
    ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
    ASSERT_TRUE (settleResuming());

    EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
    EXPECT_EQ (device.presetName (20), name);
    EXPECT_TRUE (prompt.shown.empty()) << alerts();
}

// The strip's click of preset 7 is taken with its notice cut, and Brek-Manage's save into slot 5, asked behind it,
// does not wait for that notice: the panel re-selected the preset shown before the click went out, which moved it,
// and it recalls its own slot. The device answers that recall. It carries out recalls in the order it heard them:
// the notice of the click's recall can come no more. The panel then selects preset 7 while the save's stream is on
// its way: that is the device's own move, and the save stores nothing. (Before, the program took that notice for the
// click's late answer, and the stream went on into preset 7's edit buffer, which was stored into slot 5.) The
// mirror: without the panel's moves, the save completes. With the automatic pause on, the re-select that lets the save
// begin early pauses the program, which holds the save until the user resumes, by when the wait is over: the rows with
// the panel are made without the pause.
TEST_F (UnannouncedRecall, ALaterRecallsAnswerEndsTheWaitForTheNoticeOfARecallTheDeviceTook)
{
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
    const juce::String name = "Kept Name";
    for (const bool panel : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            if (panel && pauseOnDeviceChanges)
                continue;
            SCOPED_TRACE (juce::String (panel ? "the panel selects preset 7 during the stream" : "no panel")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            device.setPresetName (5, "Preset 005");
            const auto slotFive = device.presetData (5);
            const int streamed = device.receivedCount (Op::patchData);

            device.injectFaultOn (Fault::truncate, Op::recallPatch);
            ASSERT_TRUE (recall (RecallPath::click, 7));
            ASSERT_TRUE (manager.ManagePreset (5, &stream, &name));
            if (panel)
                device.changePresetOnPanel (0);
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchData) > streamed; }));
            ASSERT_EQ (device.currentPreset(), 5);
            if (panel)
                device.changePresetOnPanel (7);
            ASSERT_TRUE (settleResuming());

            if (panel)
            {
                EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                EXPECT_EQ (device.presetName (5), "Preset 005");
                EXPECT_TRUE (device.presetData (5) == slotFive) << "slot 5 got preset 7's edit buffer";
                EXPECT_EQ (shown(), 7);
            }
            else
            {
                EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                EXPECT_EQ (device.presetName (5), name);
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
        }
}

// The strip's click of preset 0, shown, is taken with its notice cut, and Brek-Manage's save into slot 5 asked behind
// it waits for that notice; the panel's selecting preset 7 ends the wait. The save's recall of its slot is taken with
// its notice cut as well, and the panel then selects preset 0 again: a move of the device's own, after it heard the
// save's recall. Whether the program reads that notice before the recall's status (both came in one tick) or after,
// it is no late notice of the click's recall: the device answers in the order it heard the program. The save stops
// and nothing is streamed into preset 0 nor stored into slot 5. (Before, the notice read first was taken for the
// click's, the save followed it and streamed its preset into preset 0.) The mirror: without the panel's second move
// the save completes into slot 5.
TEST_F (UnannouncedRecall, ANoticeSentAfterALaterRecallsStatusIsNoLateNoticeOfAnEarlierRecall)
{
    enum class Then
    {
        panelReadFirst,
        panelReadAfter,
        nothing,
    };
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
    const juce::String name = "Kept Name";
    for (const auto then : { Then::panelReadFirst, Then::panelReadAfter, Then::nothing })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (then == Then::panelReadFirst   ? "the panel's notice read before the status"
                                        : then == Then::panelReadAfter ? "the panel's notice read after the status"
                                                                       : "no second move")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            device.setPresetName (5, "Preset 005");
            const auto slotFive = device.presetData (5);
            const int recalls = device.receivedCount (Op::recallPatch);
            const auto recallsHeard = [&] (int count)
            {
                return runUntil (
                    [&]
                    {
                        if (engine.IsOutgoingPaused())
                            resume();
                        return device.receivedCount (Op::recallPatch) == recalls + count;
                    });
            };

            device.injectFaultOn (Fault::truncate, Op::recallPatch, 0);
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 1);
            ASSERT_TRUE (recall (RecallPath::click, 0));
            ASSERT_TRUE (manager.ManagePreset (5, &stream, &name));
            ASSERT_TRUE (recallsHeard (1));
            ASSERT_TRUE (runToEnd (PM_CHANGE_PRESET));
            device.changePresetOnPanel (7);
            ASSERT_TRUE (recallsHeard (2));
            if (then == Then::panelReadAfter)
            {
                ASSERT_TRUE (runUntil ([&] { return machine (PM_MANAGE_PRESET).GetState() != PS_PRESET_RECALL; }));
            }
            if (then != Then::nothing)
                device.changePresetOnPanel (0);
            ASSERT_TRUE (settleResuming());

            std::vector<int> streamedInto;
            for (const auto& h : device.heard (heardFrom))
                if (h.opcode() == Op::patchStart)
                    streamedInto.push_back (h.preset);
            if (then != Then::nothing)
            {
                EXPECT_TRUE (streamedInto.empty()) << "the save's preset was streamed into preset " << streamedInto[0];
                EXPECT_NE (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (device.presetData (5) == slotFive);
                EXPECT_EQ (device.presetName (5), "Preset 005");
                EXPECT_EQ (shown(), 0);
            }
            else
            {
                EXPECT_EQ (streamedInto, std::vector<int> { 5 });
                EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                EXPECT_EQ (device.presetName (5), name);
            }
        }
}

// Recall Preset of preset 5 is taken with its notice cut; the strip's click of preset 7 and a knob turned, asked
// behind it, follow the click. The device refuses the click: the turn goes back to the preset the user saw, preset 0,
// which the device no longer holds. Whether the panel's re-select of preset 5 comes within the wait for the notice
// (the program cannot tell it from the recall's) or no notice comes, the turn does not follow the earlier recall into
// preset 5: it stops unwritten. (Before, it was written into preset 5 with no alert.) The mirror: the click answered,
// the turn lands in preset 7.
TEST_F (UnannouncedRecall, ARunAFailedRecallSentBackDoesNotFollowAnEarlierRecallWhoseNoticeIsLate)
{
    enum class Then
    {
        reselect,
        noNotice,
        clickAnswered,
    };
    struct Case
    {
        const char* name;
        Then then;
    };
    const Case cases[] = {
        { "the click refused, the panel re-selects preset 5 in the wait", Then::reselect },
        { "the click refused, no notice", Then::noNotice },
        { "the click answered", Then::clickAnswered },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 0);
            if (c.then != Then::clickAnswered)
                device.injectFaultOn (Fault::refuse, Op::recallPatch, 1);
            const int recallsBefore = device.receivedCount (Op::recallPatch);
            ASSERT_TRUE (recall (RecallPath::recall, 5));
            ASSERT_TRUE (recall (RecallPath::click, 7));
            ASSERT_TRUE (turnKnob());
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) == recallsBefore + 2; }));
            ASSERT_TRUE (runToEnd (PM_CHANGE_PRESET));
            if (c.then == Then::reselect)
                device.changePresetOnPanel (5);
            ASSERT_TRUE (settleResuming());

            if (c.then == Then::clickAnswered)
            {
                EXPECT_EQ (turnsHeard(), std::vector<int> { 7 });
                EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                EXPECT_EQ (shown(), 7);
                continue;
            }
            EXPECT_TRUE (turnsHeard().empty()) << "the turn made on preset 0 was written into preset 5";
            EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            EXPECT_EQ (shown(), 5);
            EXPECT_EQ (device.currentPreset(), 5);
        }
}

// A paste into the edit buffer that waits for the device's confirmation (as an audition does); its end goes unheard,
// and while the program waits for the confirmation the panel selects preset 5
// and then preset 0. The notice of preset 0 may be the paste's confirmation, come late after the device's own notice,
// or the panel going back: the program reads where the device is, and shows preset 0. (Before, it took it for the
// confirmation, which says nothing of where the device is, and went on showing preset 5.) The mirror: the panel
// selects preset 5 only.
TEST_F (UnannouncedRecall, APastesConfirmationAfterTheDeviceNamedAnotherPresetLeavesItsPresetToBeRead)
{
    const auto preset = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (600, "PASTED"));
    for (const bool andBack : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (andBack ? "to preset 5 and back to 0" : "to preset 5")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            device.injectFaultOn (Fault::unheard, Op::patchEnd);
            const int ends = device.receivedCount (Op::patchEnd);
            ASSERT_TRUE (manager.PastePreset (127, 127, &preset, true));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchEnd) > ends; }));
            device.changePresetOnPanel (5);
            if (andBack)
                device.changePresetOnPanel (0);
            ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
            ASSERT_TRUE (settleResuming());

            const int holds = andBack ? 0 : 5;
            ASSERT_EQ (device.currentPreset(), holds);
            EXPECT_EQ (shown(), holds);
            EXPECT_NE (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        }
}

// The device is slow to carry out the strip's click of preset 5: the recall times out. Before it goes out again, the
// device loads preset 5 and answers, and its panel then selects preset 7; the recall sent again is taken with its
// notice cut, and takes the device back to preset 5. The first send's answer came before the send again went out: it
// is not the send again's, whose notice never comes, and the program reads the preset after the wait and shows preset
// 5. (Before, it counted the recall as answered and went on showing preset 7.)
TEST_F (UnannouncedRecall, ARecallSentAgainIsAnsweredOnlyByANoticeAfterItWentOut)
{
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "no pause");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        device.injectFaultOn (Fault::slowLoad, Op::recallPatch, 0);
        device.injectFaultOn (Fault::truncate, Op::recallPatch, 1);
        const int recalls = device.receivedCount (Op::recallPatch);
        ASSERT_TRUE (recall (RecallPath::click, 5));
        ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recalls; }));
        ASSERT_TRUE (runUntil ([&] { return machine (PM_CHANGE_PRESET).GetRetryCount() > 0; }));
        ASSERT_EQ (device.receivedCount (Op::recallPatch), recalls + 1) << "the device heard the send again already";
        device.changePresetOnPanel (7);
        ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recalls + 1; }));
        ASSERT_TRUE (settleResuming());

        ASSERT_EQ (device.currentPreset(), 5);
        EXPECT_EQ (shown(), 5);
    }
}

// Once the wait for the notice of a recall the device took is over, the program reads the preset; a notice of the
// recalled preset that arrives after that read went out is newer than its answer, and is the device's own (the panel
// re-selecting it). The recall sent once, or sent again after its first answer was lost: either way the program shows
// preset 5. (Before, a recall sent twice counted that notice as a repeated answer, which changes nothing, while the
// read's answer was put aside as older: the program went on showing preset 0.)
TEST_F (UnannouncedRecall, ANoticeAfterTheReadThatEndedTheWaitIsTheDevicesOwnHoweverOftenTheRecallWentOut)
{
    for (const bool sentAgain : { false, true })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (sentAgain ? "sent again" : "sent once")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            if (sentAgain)
                device.injectFaultOn (Fault::drop, Op::recallPatch, 0);
            device.injectFaultOn (Fault::truncate, Op::recallPatch, sentAgain ? 1 : 0);
            ASSERT_TRUE (recall (RecallPath::click, 5));
            ASSERT_TRUE (runUntil ([&] { return presetReads() > 0; }));
            device.changePresetOnPanel (5);
            ASSERT_TRUE (settleResuming());

            ASSERT_EQ (device.currentPreset(), 5);
            EXPECT_EQ (shown(), 5);
        }
}

// On preset 5, shown: Recall Preset of preset 5 is taken with its notice cut; the strip's click of preset 5 goes out
// before the wait for that notice ends, the device is slow to carry it out, and the click's recall is sent again and
// taken, its notice cut too. The end of the first wait does not end the click's: its first send may still reload the
// edit buffer until the send again's time-out, so a preset pasted into the edit buffer meanwhile waits and lands whole.
// (Before, the first wait's end closed the click's recall too: the paste went out before the slow load, which reloads
// the edit buffer, and its notice was taken for the click's answer: the paste was reported done.)
TEST_F (UnannouncedRecall, ALaterRecallOfTheSamePresetKeepsItsWaitWhenTheWaitForAnEarlierOnesNoticeEnds)
{
    const auto values = SimulatedXJ5::presetValues (600, "PASTED");
    const auto preset = SimulatedXJ5::presetStream (0, 0, values);
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "no pause");
        ASSERT_TRUE (startRowOnPresetFive (pauseOnDeviceChanges));
        device.injectFaultOn (Fault::slowLoad, Op::recallPatch, 1);
        device.injectFaultOn (Fault::truncate, Op::recallPatch, 2);
        const int recalls = device.receivedCount (Op::recallPatch);
        ASSERT_TRUE (recallStruck (RecallPath::recall, 5, Fault::truncate));
        ASSERT_TRUE (recall (RecallPath::click, 5));
        ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) == recalls + 3; }));

        const int streams = device.receivedCount (Op::patchStart);
        const auto sentAgain = clock.getMillisecondCounter();
        ASSERT_TRUE (manager.PastePreset (127, 127, &preset, true));
        ASSERT_TRUE (runUntil (
            [&]
            {
                return device.receivedCount (Op::patchStart) > streams
                       || QORMillisecondClock::distance (clock.getMillisecondCounter(), sentAgain) >= 1000;
            }));
        EXPECT_EQ (device.receivedCount (Op::patchStart), streams) << "the stream went out before the slow load";
        device.releaseDelayed();
        ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
        ASSERT_TRUE (settleResuming());

        ASSERT_EQ (device.currentPreset(), 5);
        EXPECT_EQ (shown(), 5);
        EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
        EXPECT_TRUE (device.editBufferData() == values);
    }
}

// The strip's click of preset 7 is taken with its notice cut; Brek-Manage's save into slot 5, asked behind it and
// moved by the panel's re-select of preset 0 before the click went out (so it does not wait for the click's notice),
// recalls preset 5, which the device takes with its notice cut too; then the panel selects preset 7. The device answers
// in the order it heard the program: once it took the save's recall, the click's notice comes no more, and the panel's
// notice of preset 7 is the device's own move. Nothing of the save lands in preset 7. With the automatic pause on, the
// re-select pauses the program and the resume reads the preset while the click's notice is still owed: that answer
// ends the wait for it just as well. (Before, that notice was taken for the click's answer, the save followed the
// click there, and its stream went into preset 7.) The same when the device's own move comes between: the save into
// slot 20 is asked for once the click was taken, and waits for its notice; the panel selects preset 5 meanwhile.
// (Before, that notice ended the program's record of the click's recall but left it open, with the same outcome.)
TEST_F (UnannouncedRecall, ALaterRecallTheDeviceTookEndsTheWaitForTheNoticeOfAnEarlierOne)
{
    const auto values = SimulatedXJ5::presetValues (800, "MANAGED");
    const auto stream = SimulatedXJ5::presetStream (0, 0, values);
    const juce::String name = "Managed";
    for (const bool moveBetween : { false, true })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (moveBetween ? "the panel moves while the save waits" : "the panel re-selects")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto slot7 = device.presetData (7);
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 0);
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 1);
            const int recalls = device.receivedCount (Op::recallPatch);
            const int slot = moveBetween ? 20 : 5;
            ASSERT_TRUE (recall (RecallPath::click, 7));
            if (moveBetween)
            {
                ASSERT_TRUE (runUntil ([&] { return ! machine (PM_CHANGE_PRESET).IsTriggered(); }));
                ASSERT_TRUE (manager.ManagePreset (slot, &stream, &name));
                for (int i = 0; i < 10; ++i)
                    tick();
                ASSERT_EQ (device.receivedCount (Op::recallPatch), recalls + 1) << "the save waits for the notice";
            }
            else
            {
                ASSERT_TRUE (manager.ManagePreset (slot, &stream, &name));
            }
            device.changePresetOnPanel (moveBetween ? 5 : 0);
            ASSERT_TRUE (runUntil (
                [&]
                {
                    if (engine.IsOutgoingPaused())
                        resume();
                    return device.receivedCount (Op::recallPatch) == recalls + 2;
                }));
            ASSERT_TRUE (runUntil ([&] { return machine (PM_MANAGE_PRESET).GetCurrentStateIndex() > 1; }));
            device.changePresetOnPanel (7);
            ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
            ASSERT_TRUE (settleResuming());

            for (const auto& h : device.heard (heardFrom))
                EXPECT_FALSE (h.opcode() == Op::patchStart && h.preset == 7) << "the save's stream went into preset 7";
            EXPECT_TRUE (device.presetData (7) == slot7);
            EXPECT_EQ (shown(), device.currentPreset());
            if (machine (PM_MANAGE_PRESET).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED)
            {
                EXPECT_TRUE (device.presetData (slot) == values);
            }
            else
            {
                EXPECT_FALSE (prompt.shown.empty()) << "a save stopped says so";
            }
        }
}

// Import Preset ends without the notice that confirms its paste (cut off its end's answer, or held a moment), and a
// bundle import streams into the same edit buffer at once. The device answers in the order it heard the program: once
// it has acknowledged a message of the bundle's stream, a notice of the preset is no late confirmation of the first
// paste but the panel's re-select, which reloads the edit buffer under the stream: the bundle import stops and says so.
// The mirror: the confirmation held until the bundle's stream began comes before the device's first acknowledgement of
// it, and the import completes. (Before, the re-select was taken for the first paste's confirmation and the bundle
// import completed on a reloaded edit buffer.)
TEST_F (UnannouncedRecall, ANoticeAfterTheNextStreamWasAcknowledgedIsNoLateConfirmationOfAPasteBefore)
{
    const auto preset = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (600, "PASTED"));
    for (const bool reselect : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (reselect ? "the panel's re-select in the stream" : "the confirmation held")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            device.injectFaultOn (reselect ? Fault::truncate : Fault::lastHeld, Op::patchEnd);
            const int streams = device.receivedCount (Op::patchStart);
            ASSERT_TRUE (manager.PastePreset (127, 127, &preset, false));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchStart) > streams; }));
            ASSERT_TRUE (importBundle (false));
            if (reselect)
            {
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchStart) == streams + 2; }));
                const int messages = device.receivedCount (Op::patchData);
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchData) > messages + 2; }));
                device.changePresetOnPanel (0);
            }
            else
            {
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchStart) == streams + 2; }));
                device.releaseDelayed();
            }
            ASSERT_TRUE (runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE));
            ASSERT_TRUE (settleResuming());

            const auto& bundle = machine (PM_IMPORT_PRESET_CAB_BUNDLE);
            if (reselect)
            {
                EXPECT_NE (bundle.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_FALSE (prompt.shown.empty());
                EXPECT_FALSE (manager.PresetBundle_HasData());
            }
            else
            {
                EXPECT_EQ (bundle.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                EXPECT_TRUE (manager.PresetBundle_HasData());
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
        }
}

// Import Preset into preset 5 ends with its confirmation cut off, and the program reads the pasted preset in. A second
// Import Preset begins, and the panel re-selects preset 5 (reloading it) as its stream starts. The device answered the
// program's reads after the first paste's end: that paste's confirmation comes no more, so the notice is the panel's,
// and the second import stops rather than complete into a reloaded edit buffer. (Before, the notice was taken for the
// first paste's late confirmation and the import completed, its stream's start reloaded away.) The mirror: the first
// confirmation held a moment, sent before the answers that follow it: it is that paste's, and both imports complete.
// The re-select comes as the device hears the stream's start, or a tick later: its notice is then read with the start's
// acknowledgement, and judged once the stream has sent its next message on it. (Before, that acknowledgement was
// forgotten as the stream went on, and the import completed.)
TEST_F (UnannouncedRecall, APastesConfirmationIsOwedNoMoreOnceTheDeviceAnsweredAnotherRunsRequest)
{
    const auto first = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (600, "FIRST"));
    const auto second = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (610, "SECOND"));
    struct Row
    {
        bool cut;
        int ticksAfterStart;
    };
    for (const auto row : { Row { true, 0 }, Row { true, 1 }, Row { false, 0 } })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            const bool cut = row.cut;
            SCOPED_TRACE (juce::String (cut ? "the first confirmation cut, the panel's re-select"
                                            : "the first confirmation held a moment")
                          + (row.ticksAfterStart > 0 ? " a tick after the stream's start" : "")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRowOnPresetFive (pauseOnDeviceChanges));
            device.injectFaultOn (cut ? Fault::truncate : Fault::lastHeld, Op::patchEnd);
            ASSERT_TRUE (manager.PastePreset (127, 127, &first, false));
            ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
            ASSERT_TRUE (settleOrPause());
            ASSERT_FALSE (engine.IsOutgoingPaused());
            const int streams = device.receivedCount (Op::patchStart);
            ASSERT_TRUE (manager.PastePreset (127, 127, &second, false));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchStart) > streams; }));
            for (int t = 0; t < row.ticksAfterStart; ++t)
                tick();
            if (cut)
                device.changePresetOnPanel (5);
            ASSERT_TRUE (runToEnd (PM_PASTE_PRESET));
            ASSERT_TRUE (settleResuming());

            ASSERT_EQ (device.currentPreset(), 5);
            EXPECT_EQ (shown(), 5);
            if (cut)
            {
                EXPECT_NE (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED)
                    << "the second import completed into a reloaded edit buffer";
                EXPECT_FALSE (prompt.shown.empty());
            }
            else
            {
                EXPECT_EQ (machine (PM_PASTE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                EXPECT_TRUE (device.editBufferData() == SimulatedXJ5::presetValues (610, "SECOND"));
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
        }
}

// Brek-Manage's save into slot 5: the device answers its recall with a garbled status and the notice of preset 5, the
// panel selects preset 7, and the recall sent again is taken with its notice cut. The save streams its preset into
// preset 5's edit buffer, and the device holds the confirmation of its paste until the save waits for it; the panel
// re-selects preset 5 as that confirmation goes. The device acknowledged the stream after it took the recall: the
// recall's notice comes no more, so the re-select's notice is the device's own, which reloaded the edit buffer, and the
// save stops before its store; slot 5 keeps its preset. (Before, the confirmation was taken for the recall's late
// notice and the re-select for the confirmation: the reloaded preset was stored into slot 5 under the new name, the
// save completed.) The mirror: the confirmation alone, and the save completes.
TEST_F (UnannouncedRecall, ARecallsNoticeComesNoMoreOnceTheDeviceAcknowledgedAStreamAfterIt)
{
    const auto values = SimulatedXJ5::presetValues (800, "MANAGED");
    const auto stream = SimulatedXJ5::presetStream (0, 0, values);
    const juce::String name = "Managed";
    for (const bool reselect : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (reselect ? "the panel re-selects preset 5 with the confirmation"
                                                 : "the confirmation alone")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto slot5 = device.presetData (5);
            device.injectFaultOn (Fault::garbled, Op::recallPatch, 0);
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 1);
            device.injectFaultOn (Fault::lastHeld, Op::patchEnd);
            const int recalls = device.receivedCount (Op::recallPatch);
            ASSERT_TRUE (manager.ManagePreset (5, &stream, &name));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recalls; }));
            for (int t = 0; t < 150; ++t)
                tick();
            device.changePresetOnPanel (7);
            const int ends = device.receivedCount (Op::patchEnd);
            ASSERT_TRUE (runUntil (
                [&]
                {
                    if (engine.IsOutgoingPaused())
                        resume();
                    return device.receivedCount (Op::patchEnd) > ends;
                }));
            ASSERT_EQ (device.receivedCount (Op::recallPatch), recalls + 2);
            ASSERT_TRUE (runUntil ([&] { return machine (PM_MANAGE_PRESET).GetState() == PS_WAIT_PATCHNUM; }));
            device.releaseDelayed();
            if (reselect)
                device.changePresetOnPanel (5);
            ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
            ASSERT_TRUE (settleResuming());

            EXPECT_EQ (shown(), device.currentPreset());
            if (reselect)
            {
                EXPECT_NE (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_TRUE (device.presetData (5) == slot5) << "the reloaded edit buffer was stored into slot 5";
                EXPECT_FALSE (prompt.shown.empty());
            }
            else
            {
                EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                EXPECT_TRUE (device.presetData (5) == SimulatedXJ5::presetValues (800, name));
            }
        }
}

// On preset 5, shown: Recall Preset of preset 0 is taken with its notice cut; the strip's click of preset 5, asked
// after it, is refused at its only send; a knob is turned after the click. The turn was made on preset 5, where the
// click was to keep the device: it follows no recall asked for before the click, so the device's going to preset 0
// stops it, saying so, and nothing is written into preset 0. (Before, the click's refusal left the turn following the
// earlier recall, and it was written into preset 0 once that recall's wait ended.)
TEST_F (UnannouncedRecall, ARunBehindARefusedRecallDoesNotFollowAnEarlierRecallTaken)
{
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "no pause");
        ASSERT_TRUE (startRowOnPresetFive (pauseOnDeviceChanges));
        device.injectFaultOn (Fault::truncate, Op::recallPatch, 0);
        device.injectFaultOn (Fault::refuse, Op::recallPatch, 1);
        ASSERT_TRUE (recall (RecallPath::recall, 0));
        ASSERT_TRUE (recall (RecallPath::click, 5));
        ASSERT_TRUE (turnKnob());
        ASSERT_TRUE (settleResuming());

        ASSERT_EQ (device.currentPreset(), 0);
        EXPECT_EQ (shown(), 0);
        EXPECT_TRUE (turnsHeard().empty()) << "the turn was written into preset 0";
        EXPECT_TRUE (alerts().contains ("asked for before the")) << alerts();
    }
}

// On preset 5, shown: the bank manager closes with preset 0 chosen in its list (it reads the names, then recalls preset
// 0), and the strip's click of preset 5, the preset shown, is asked for behind it; the panel selects preset 7 before
// either goes out, and once the program shows it a knob is turned (with the automatic pause, once resumed). The device
// takes the recall of preset 0 (its notice cut, or its answer late) and refuses the click. The turn, made on preset 7
// after the click, follows neither recall (the click was of the preset shown then, not of the one the turn was made
// on): it is never written into preset 0, and lands in preset 7 or stops with an alert. (Before, it followed the
// earlier recall into preset 0: at the recall's late notice, or once the wait for the cut one ended.) The mirrors: the
// click carried out, and the turn stops where the device left preset 7; the turn asked for before the click follows the
// recall into preset 0.
TEST_F (UnannouncedRecall, ARunAskedAfterALaterRecallItDoesNotFollowFollowsNoneBeforeIt)
{
    struct Case
    {
        const char* name;
        Fault closing;     // on the bank manager's recall of preset 0
        bool clickRefused; // at its only send
        bool turnFirst;    // the turn asked for before the click
    };
    const Case cases[] = {
        { "the recall's notice cut, the click refused", Fault::truncate, true, false },
        { "the recall answered late, the click refused", Fault::delay, true, false },
        { "the recall's notice cut, the click carried out", Fault::truncate, false, false },
        { "the turn asked for before the click", Fault::truncate, true, true },
    };

    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRowOnPresetFive (pauseOnDeviceChanges));
            clock.advance (1100); // preset clicks closer than a second apart are dropped
            device.injectFaultOn (c.closing, Op::recallPatch, 0);
            if (c.clickRefused)
                device.injectFaultOn (Fault::refuse, Op::recallPatch, 1);

            manager.RefreshPresetNames (127, 127);
            ASSERT_TRUE (recall (RecallPath::recall, 0));
            if (! c.turnFirst)
            {
                ASSERT_TRUE (recall (RecallPath::click, 5));
            }
            // With the automatic pause, the user resumes first, and turns the knob on the preset then shown.
            device.changePresetOnPanel (7);
            ASSERT_TRUE (runUntil ([&] { return shown() == 7 || engine.IsOutgoingPaused(); }));
            if (engine.IsOutgoingPaused())
            {
                ASSERT_TRUE (resume());
            }
            const int madeOn = shown();
            ASSERT_TRUE (pauseOnDeviceChanges || madeOn == 7);
            ASSERT_TRUE (turnKnob());
            if (c.turnFirst)
            {
                ASSERT_TRUE (recall (RecallPath::click, 5));
            }
            ASSERT_TRUE (runReleasingHeld (1000, [&] { return ! machine (PM_SET_PARAM).IsTriggered(); }));
            ASSERT_TRUE (settleResuming());

            const auto turns = turnsHeard();
            EXPECT_EQ (shown(), device.currentPreset());
            if (c.turnFirst && ! pauseOnDeviceChanges)
            {
                EXPECT_EQ (turns, std::vector<int> { 0 });
                EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                continue;
            }
            EXPECT_EQ (std::count_if (turns.begin(), turns.end(), [&] (int p) { return p != madeOn; }), 0)
                << "the turn made on preset " << madeOn << " went into another preset";
            if (machine (PM_SET_PARAM).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED)
            {
                EXPECT_EQ (turns, std::vector<int> { madeOn });
            }
            else
            {
                EXPECT_TRUE (alerts().contains ("Set Param")) << alerts();
            }
        }
}

// The strip's click of preset 5, a value typed, a knob turned and the strip's Save (made on preset 0) asked for behind
// it; the message thread is held busy (the engine goes on reading the device) as the click's status comes, and again,
// once the program took that status in, until the device sends the notice: 3100 ms after the status, past the
// recall's answer window, or as the thread is free again, 4000 ms after it. That notice answers no recall of the
// program's any more, so it confirms no click either: the Save never stores preset 5's edit buffer into slot 0, and the
// program shows where the device is. (Before, the click took the notice read as the thread was free for its
// confirmation while it moved none of the runs behind: the value and the turn went into preset 5 unchecked, and the
// Save stored preset 5 into slot 0.) The mirror: the notice 1500 ms after the status, within the window, is the click's
// confirmation: the turn follows the click into preset 5, the Save stops. The same for the bank manager's click, which
// waits for the notice (it takes the notice for its wait, and the strip is checked for the strip's click only).
TEST_F (UnannouncedRecall, ANoticeReadPastItsRecallsWindowByABusyMessageThreadConfirmsNoClick)
{
    for (const auto path : { RecallPath::click, RecallPath::waitedClick })
        for (const juce::uint32 heldMs : { 4000u, 3100u, 1500u })
            for (const bool pauseOnDeviceChanges : { true, false })
            {
                SCOPED_TRACE (juce::String (NameOf (path)) + ", the notice " + juce::String ((int) heldMs)
                              + " ms after the status" + (pauseOnDeviceChanges ? ", automatic pause" : ""));
                ASSERT_TRUE (startRow (pauseOnDeviceChanges));
                clock.advance (1100); // preset clicks closer than a second apart are dropped
                const auto slotZero = device.presetData (0);
                const int recallsBefore = device.receivedCount (Op::recallPatch);
                device.injectFaultOn (Fault::lastHeld, Op::recallPatch);
                ASSERT_TRUE (recall (path, 5));
                ASSERT_TRUE (manager.SetParameterDirect (ampBlock, knobParam + 1, 0.25f));
                tick();
                ASSERT_TRUE (turnKnob());
                ASSERT_TRUE (manager.SavePreset (0, 0));
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recallsBefore; }));
                holdThreadUntilHeldNotice (heldMs);
                ASSERT_TRUE (settleResuming());

                EXPECT_TRUE (device.presetData (0) == slotZero) << "preset 5's edit buffer was stored into slot 0";
                EXPECT_NE (machine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                ASSERT_EQ (device.currentPreset(), 5);
                if (path == RecallPath::click)
                {
                    EXPECT_EQ (shown(), 5);
                }
                const auto turns = turnsHeard();
                EXPECT_EQ (std::count_if (turns.begin(), turns.end(), [] (int p) { return p != 5; }), 0);
                if (heldMs < 3000 && ! pauseOnDeviceChanges)
                {
                    EXPECT_EQ (turns, std::vector<int> { 5 }) << alerts();
                }
            }
}

// The same for Brek-Manage's save into slot 5, whose recall of the slot waits for its notice, held as above: the save
// stores the preset it pasted into slot 5, or stops with an alert and leaves the slot as it was; it stores nothing
// else, and nothing into another slot. Within the window (1500 ms) the notice confirms the recall and the save
// completes.
TEST_F (UnannouncedRecall, ANoticeReadPastItsRecallsWindowByABusyMessageThreadLetsBrekManagesSaveStoreOnlyWhatItPasted)
{
    const juce::String name = "Managed";
    int row = 0;
    for (const juce::uint32 heldMs : { 4000u, 3100u, 1500u })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String ("the notice ") + juce::String ((int) heldMs) + " ms after the status"
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            // Each row pastes a preset of its own, so that the slot tells whether this row stored.
            const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (900 + ++row, "MANAGED"));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto slotZero = device.presetData (0);
            const auto slotFive = device.presetData (5);
            const int recallsBefore = device.receivedCount (Op::recallPatch);
            device.injectFaultOn (Fault::lastHeld, Op::recallPatch);
            ASSERT_TRUE (manager.ManagePreset (5, &stream, &name));
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > recallsBefore; }));
            holdThreadUntilHeldNotice (heldMs);
            ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
            ASSERT_TRUE (settleResuming());

            EXPECT_TRUE (device.presetData (0) == slotZero);
            if (machine (PM_MANAGE_PRESET).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED)
            {
                EXPECT_EQ (device.presetName (5), name);
                EXPECT_TRUE (device.presetData (5) != slotFive);
            }
            else
            {
                EXPECT_TRUE (device.presetData (5) == slotFive) << "the save stored into slot 5 after it stopped";
                EXPECT_TRUE (alerts().contains ("Manage Preset")) << alerts();
            }
            if (heldMs < 3000)
            {
                EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
            }
        }
}

// The mirror of the later recall that ends the wait for an earlier one's notice: Recall Preset of preset 7 is taken and
// its notice held a moment; the strip's click of preset 5 goes out meanwhile, and the device sends the held notice just
// before its answer to the click, both read in one tick. The notice came before that answer: it is Recall Preset's,
// not the device's own move: nothing pauses, nothing is reported, and the program shows preset 5.
TEST_F (UnannouncedRecall, AnEarlierRecallsNoticeThatComesJustBeforeALaterRecallsAnswerIsItsOwn)
{
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "no pause");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        device.injectFaultOn (Fault::lastHeld, Op::recallPatch, 0);
        ASSERT_TRUE (recall (RecallPath::recall, 7));
        ASSERT_TRUE (recall (RecallPath::click, 5));
        ASSERT_TRUE (settleOrPause());

        EXPECT_FALSE (engine.IsOutgoingPaused());
        ASSERT_EQ (device.currentPreset(), 5);
        EXPECT_EQ (shown(), 5);
        EXPECT_TRUE (prompt.shown.empty()) << alerts();
    }
}

// Brek-Manage's save into slot 5 leaves the device on preset 5 while the program shows preset 0; the bank manager's
// recall of preset 0 as it closes is taken with its notice cut. The strip's click of preset 5 is asked for, then the
// strip's Save, made on preset 0. The device answers the click with its status and the notice of preset 5, which the
// program reads before that status, or after it (held a moment), or reads while the status does not (garbled: the
// click is sent again). The device took the recall of preset 0 first: the Save followed it there, and the click's
// going to preset 5 moves the Save, which stops, saying the change of preset came first; slot 0 keeps its preset.
// (Before, the notice read before the click's status ended the wait for the earlier recall's notice without taking the
// Save to preset 0: it stored preset 5's edit buffer into slot 0.)
TEST_F (UnannouncedRecall, ALaterRecallsNoticeReadBeforeItsStatusEndsTheWaitForAnEarlierOnesNoticeAsTheStatusDoes)
{
    enum class Click
    {
        noticeFirst,
        noticeHeld,
        statusGarbled,
    };
    for (const auto click : { Click::noticeFirst, Click::noticeHeld, Click::statusGarbled })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            const bool noticeHeld = click == Click::noticeHeld;
            SCOPED_TRACE (juce::String (noticeHeld                      ? "the click's notice held"
                                        : click == Click::statusGarbled ? "the click's status garbled"
                                                                        : "the click's notice read first")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRowAfterManagedSave (pauseOnDeviceChanges, 5));
            const auto slot0 = device.presetData (0);

            device.injectFaultOn (Fault::truncate, Op::recallPatch, 0);
            if (noticeHeld)
                device.injectFaultOn (Fault::lastHeld, Op::recallPatch, 1);
            if (click == Click::statusGarbled)
                device.injectFaultOn (Fault::garbled, Op::recallPatch, 1);
            ASSERT_TRUE (recall (RecallPath::recall, 0));
            ASSERT_TRUE (recall (RecallPath::click, 5));
            ASSERT_TRUE (manager.SavePreset (0, 0));
            if (noticeHeld)
            {
                ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
                ASSERT_TRUE (runUntil ([&] { return machine (PM_CHANGE_PRESET).GetCurrentStateIndex() > 1; }));
                device.releaseDelayed();
            }
            ASSERT_TRUE (settleResuming());

            ASSERT_EQ (device.currentPreset(), 5);
            EXPECT_EQ (shown(), 5);
            EXPECT_TRUE (device.presetData (0) == slot0) << "preset 5's edit buffer was stored into slot 0";
            EXPECT_NE (machine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (alerts().contains ("asked for before the save was made first")) << alerts();
        }
}

// Brek-Manage's save into slot 5 leaves the device on preset 5, named last, while the program shows preset 0; the bank
// manager's recall of preset 0 as it closes, and then the strip's click of preset 5, are taken with their notices cut.
// A knob turned then was made on preset 0, shown: it waits for the click's notice and stops, saying the change of
// preset came first, and nothing is written into preset 5. The mirror: the click's notice comes, and a knob turned
// once it came lands in preset 5, shown. (Before, the turn was meant for preset 5, the one the device named last, and
// was written there while the program showed preset 0.)
TEST_F (UnannouncedRecall, ARunAskedInTheWaitForANoticeIsMadeOnThePresetShownNotTheOneNamedLast)
{
    for (const bool noticeCut : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (noticeCut ? "the click's notice cut" : "the click's notice comes")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRowAfterManagedSave (pauseOnDeviceChanges, 5));
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 0);
            if (noticeCut)
                device.injectFaultOn (Fault::truncate, Op::recallPatch, 1);
            ASSERT_TRUE (recall (RecallPath::recall, 0));
            ASSERT_TRUE (runToEnd (PM_RECALL_PRESET));
            ASSERT_TRUE (recall (RecallPath::click, 5));
            ASSERT_TRUE (runUntil ([&] { return ! machine (PM_CHANGE_PRESET).IsTriggered(); }));
            if (! noticeCut)
            {
                ASSERT_TRUE (runUntil ([&] { return shown() == 5; }));
            }
            ASSERT_TRUE (turnKnob());
            ASSERT_TRUE (settleResuming());

            ASSERT_EQ (device.currentPreset(), 5);
            EXPECT_EQ (shown(), 5);
            if (noticeCut)
            {
                EXPECT_TRUE (turnsHeard().empty()) << "the turn made on preset 0 was written into preset 5";
                EXPECT_TRUE (alerts().contains ("asked for before the operation was made first")) << alerts();
            }
            else
            {
                EXPECT_EQ (turnsHeard(), std::vector<int> { 5 });
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
        }
}

// The strip's click of preset 7 is taken with its notice cut, and Brek-Manage's save into slot 20, asked behind it,
// waits for that notice. The panel selects preset 20 and, as the save's own recall of slot 20 goes out (taken with
// its notice cut as well), preset 7, then 7 again. The device named preset 20 after it took the click, so the click's
// notice comes no more: the panel's notices of preset 7 are moves of the device's own, the program shows preset 7,
// and nothing of the save's stream goes into preset 7. (Before, the first was taken for the click's late notice, the
// save followed it to preset 7, and took the second for its own recall's notice: it streamed its preset into preset
// 7's edit buffer.) The mirror: the panel selects preset 7 only: once the device took the save's recall of slot 20
// the click's notice comes no more either, and the program shows preset 7 as well.
TEST_F (UnannouncedRecall, ANoticeOfAnotherPresetAfterARecallWasTakenEndsTheWaitForItsNotice)
{
    for (const bool panelOnTwentyFirst : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (panelOnTwentyFirst ? "the panel on preset 20 first" : "the panel on 7 only")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto slot7 = device.presetData (7);
            const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (800, "MANAGED"));
            const juce::String name = "Managed";
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 0);
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 1);
            ASSERT_TRUE (recall (RecallPath::click, 7));
            ASSERT_TRUE (manager.ManagePreset (20, &stream, &name));
            if (panelOnTwentyFirst)
            {
                const auto askedAt = clock.getMillisecondCounter();
                ASSERT_TRUE (runUntil (
                    [&] { return QORMillisecondClock::distance (clock.getMillisecondCounter(), askedAt) >= 1500; }));
                device.changePresetOnPanel (20);
                ASSERT_TRUE (runUntil ([&] { return engine.IsOutgoingPaused() || shown() == 20; }));
                if (engine.IsOutgoingPaused())
                {
                    ASSERT_TRUE (resume());
                }
            }
            ASSERT_TRUE (runUntil (
                [&] {
                    return ! machine (PM_MANAGE_PRESET).IsTriggered()
                           || machine (PM_MANAGE_PRESET).GetState() == PS_PRESET_RECALL;
                }));
            device.changePresetOnPanel (7);
            ASSERT_TRUE (runUntil (
                [&] {
                    return ! machine (PM_MANAGE_PRESET).IsTriggered()
                           || machine (PM_MANAGE_PRESET).GetState() == PS_WAIT_PATCHNUM;
                }));
            device.changePresetOnPanel (7);
            ASSERT_TRUE (settleResuming());

            ASSERT_EQ (device.currentPreset(), 7);
            EXPECT_EQ (shown(), 7);
            bool streamedIntoSeven = false;
            for (const auto& h : device.heard (heardFrom))
                streamedIntoSeven |= h.preset == 7 && (h.opcode() == Op::patchStart || h.opcode() == Op::patchData);
            EXPECT_FALSE (streamedIntoSeven) << "the save's stream went into preset 7" << alerts();
            EXPECT_TRUE (device.presetData (7) == slot7);
        }
}

// Brek-Manage's save into slot 5 recalls it, and the device takes the recall with its notice cut. As the save waits
// for that notice the panel selects preset 20 and then 5 again: once the device named preset 20 the recall's notice
// comes no more, so the notice of preset 5 is a move of the device's own, which the program shows, and the save
// stops. The mirror: the panel only re-selects preset 5, which no program can tell from the recall's late notice.
TEST_F (UnannouncedRecall, ANoticeOfTheRecalledPresetAfterTheDeviceNamedAnotherIsItsOwnMove)
{
    for (const bool panelOnTwentyFirst : { true, false })
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            SCOPED_TRACE (juce::String (panelOnTwentyFirst ? "the panel on preset 20 first" : "the panel on 5 only")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (800, "MANAGED"));
            const juce::String name = "Managed";
            device.injectFaultOn (Fault::truncate, Op::recallPatch, 0);
            ASSERT_TRUE (manager.ManagePreset (5, &stream, &name));
            ASSERT_TRUE (runUntil ([&] { return machine (PM_MANAGE_PRESET).GetState() == PS_WAIT_PATCHNUM; }));
            if (panelOnTwentyFirst)
            {
                device.changePresetOnPanel (20);
                ASSERT_TRUE (runUntil (
                    [&] {
                        return engine.IsOutgoingPaused() || shown() == 20 || ! machine (PM_MANAGE_PRESET).IsTriggered();
                    }));
            }
            device.changePresetOnPanel (5);
            ASSERT_TRUE (settleResuming());

            ASSERT_EQ (device.currentPreset(), 5);
            if (panelOnTwentyFirst)
            {
                EXPECT_EQ (shown(), 5);
                EXPECT_NE (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
                EXPECT_FALSE (prompt.shown.empty());
            }
            else
            {
                // The strip shows preset 0 until the bank manager recalls it as it closes.
                EXPECT_EQ (shown(), 0);
                EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
            }
        }
}
