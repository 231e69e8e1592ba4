/*
 * Disturbs the sequencer with lost and late replies, stop mode, an unplugged device and preset
 * numbers that are wrong or missing. A case starts one or more operations on the manager, steps
 * the sequencer by hand and compares exit codes, change codes, alerts or what the device received.
 * A request has to reach the device before it can be timed out there, so the cases wait on
 * receivedCount() first. Calling tick (true) steps in stop mode, in which machines end as aborted.
 */
#include "SequencerFixture.h"

using Code = SequencerFixture::Code;

namespace
{
    struct PresetManagerFailure : SequencerFixture
    {
        // Drops the answers to the next `count` requests, letting each time out.
        void dropAnswers (int count, juce::uint8 opcode)
        {
            for (int i = 0; i < count; ++i)
            {
                // A retry carries the same opcode, so each pass waits for exactly one arrival more
                // than before and only then lets that request time out.
                const int before = device.receivedCount (opcode);
                device.injectFault (SimulatedXJ5::Fault::drop);
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (opcode) == before + 1; }));
                timeOutRequestInFlight();
            }
        }
    };

    // Answers the time-out alert by ticking the program again, as the modal loop's timers do.
    struct ReenteringPrompt : ScriptedUserPrompt
    {
        // Records the alert before ticking, so it is already in shown while the ticks run. With no
        // fixture set it behaves as the plain scripted prompt.
        void
        ShowAlert (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button) override
        {
            ScriptedUserPrompt::ShowAlert (icon, title, text, button);
            if (fixture != nullptr)
                for (int i = 0; i < 5; ++i)
                    fixture->tick();
        }

        SequencerFixture* fixture = nullptr;
    };
} // namespace

TEST_F (PresetManagerFailure, ThreeTimeOutsOfAStateStopItsMachineWithOneAlertAndAFalseEndCode)
{
    ASSERT_TRUE (manager.SetParameter (106, 4, 1234));
    dropAnswers (3, SYSEX_PARAM_SET);

    EXPECT_EQ (runToEnd (PM_SET_PARAM), STATE_MACHINE_EXIT_TIMEOUT);
    EXPECT_EQ (device.receivedCount (SYSEX_PARAM_SET), 3);
    // After the begin code 68, the failed run posts code 1 and then its end code 69, both false.
    EXPECT_EQ (codes, (std::vector<Code> { { 68, true, true }, { 1, false, false }, { 69, false, false } }));

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, UserPrompt::Icon::warning);
    EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
    EXPECT_EQ (prompt.shown[0].text,
               "Communication time-out:\n\nXJ5-Edit was unable to complete the following communication request: "
               "Set Param : set_param");
    EXPECT_FALSE (prompt.waitCursor);
}

TEST_F (PresetManagerFailure, ASkippableStateThatTimesOutThreeTimesLetsItsMachineComplete)
{
    ASSERT_TRUE (manager.DisconnectEditor());
    dropAnswers (3, SYSEX_EDITOR_DISCONNECT);

    // The state is skipped after its third lost reply, so the run counts as completed: its end
    // code 123 is true and no alert appears.
    EXPECT_EQ (runToEnd (PM_EDITOR_DISCONNECT), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (codes, (std::vector<Code> { { 122, true, true }, { 123, true, false } }));
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PresetManagerFailure, StopModeAbortsWaitingMachinesWithFalseEndCodesAndLetsTheRunningOneFinishItsRequest)
{
    ASSERT_TRUE (manager.SavePreset (0, 1));
    tick();
    // The reply is held back, not lost, so stop mode finds the save with its request still out.
    device.injectFault (SimulatedXJ5::Fault::delay);
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (SYSEX_SAVE_PATCH) == 1; }));
    ASSERT_TRUE (manager.RecallPreset (0, 2));

    // The recall is only waiting and ends at once; the save is kept until the reply to its request
    // is in.
    tick (true);
    EXPECT_TRUE (manager.GetStateMachine (PM_SAVE_PRESET).IsTriggered());
    EXPECT_EQ (manager.GetStateMachine (PM_RECALL_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);

    device.releaseDelayed();
    for (int i = 0; i < 10 && manager.GetStateMachine (PM_SAVE_PRESET).IsTriggered(); ++i)
        tick (true);
    // Codes are delivered one at a time and can outlast their machine, so the rest are drained
    // before the list is compared.
    for (int i = 0; i < 10; ++i)
        deliverCode();

    EXPECT_EQ (manager.GetStateMachine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    // The recall was aborted before it began, so it has an end code, 31, but no begin code. It
    // ended first, so 31 comes ahead of the save's 27.
    EXPECT_EQ (codes, (std::vector<Code> { { 26, true, true }, { 31, false, false }, { 27, false, false } }));
    EXPECT_FALSE (prompt.waitCursor);
}

TEST_F (PresetManagerFailure, ALostConnectionEndsTheMachineOnceItsRequestIsFinished)
{
    ASSERT_TRUE (manager.SavePreset (0, 1));
    clock.advance (200);
    tick();
    device.injectFault (SimulatedXJ5::Fault::drop);
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (SYSEX_SAVE_PATCH) == 1; }));
    device.unplug();
    // The refresh and the port check make the engine notice the unplugging; the assertion makes
    // sure of that before the sequencer is stepped again.
    engine.RefreshDeviceList();
    checkPortsLater();
    ASSERT_FALSE (engine.QueryMidiConnections());

    tick();
    EXPECT_TRUE (manager.GetStateMachine (PM_SAVE_PRESET).IsTriggered()); // its request is still out
    // No reply can come from an unplugged device, so a time-out is what finishes the request. The
    // machine then ends with NO_MIDI and is not retried.
    timeOutRequestInFlight();

    EXPECT_EQ (runToEnd (PM_SAVE_PRESET), STATE_MACHINE_EXIT_NO_MIDI);
    EXPECT_EQ (codes, (std::vector<Code> { { 26, true, true }, { 27, false, false } }));
    EXPECT_FALSE (prompt.waitCursor);
    EXPECT_FALSE (progress.visible);
}

TEST_F (PresetManagerFailure, ATimeOutAlertDoesNotLetTheTickReEnterTheSequencer)
{
    ReenteringPrompt reentering;
    reentering.fixture = this;

    ASSERT_TRUE (manager.SetParameter (106, 4, 1234));
    device.injectFault (SimulatedXJ5::Fault::drop);
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (SYSEX_PARAM_SET) == 1; }));
    ASSERT_TRUE (manager.MuteOutputs (1)); // waits for the running machine
    timeOutRequestInFlight();
    // The first time-out is made by hand because the mute has to be queued while that request is
    // out; these two bring the total to the three that raise the alert.
    dropAnswers (2, SYSEX_PARAM_SET);
    ASSERT_TRUE (runUntil ([&] { return ! reentering.shown.empty(); }));

    // The ticks run from inside the alert delivered codes but stepped nothing.
    EXPECT_EQ (device.receivedCount (SYSEX_MUTE), 0);
    EXPECT_EQ (reentering.shown.size(), 1u);
    // With the alert closed, ordinary ticks start the waiting mute.
    EXPECT_EQ (runToEnd (PM_MUTE_OUTPUTS), STATE_MACHINE_EXIT_COMPLETED);
}

TEST_F (PresetManagerFailure, QuittingWaitsForAQueuedSaveBeforeDisconnecting)
{
    ASSERT_TRUE (manager.SavePreset (2, 7));
    ASSERT_TRUE (manager.DisconnectEditor());
    // A second quit is refused while the first still waits for the save.
    EXPECT_FALSE (manager.DisconnectEditor());
    EXPECT_TRUE (manager.IsUserSavePending());

    EXPECT_EQ (runToEnd (PM_SAVE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    // The disconnect machine is not triggered until the save has ended, so the test waits for it,
    // with a limit of 5, before running it to its end.
    ASSERT_TRUE (runUntil ([&] { return manager.GetStateMachine (PM_EDITOR_DISCONNECT).IsTriggered(); }, 5));
    EXPECT_EQ (runToEnd (PM_EDITOR_DISCONNECT), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (
        codes,
        (std::vector<Code> { { 26, true, true }, { 27, true, false }, { 122, true, true }, { 123, true, false } }));
    EXPECT_EQ (device.receivedCount (SYSEX_SAVE_PATCH), 1);
}

TEST_F (PresetManagerFailure, ASaveThatCannotFinishIsReportedToTheUser)
{
    ASSERT_TRUE (manager.SavePreset (2, 7));
    // Stop mode comes before any ordinary tick, so the save is aborted without having started.
    // That is why only the false end code 27 follows, with no begin code 26.
    tick (true);

    EXPECT_EQ (manager.GetStateMachine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].text,
               "Communication stopped:\n\nXJ5-Edit was unable to complete the following communication request: "
               "Save Preset");
    deliverCode();
    EXPECT_EQ (codes, (std::vector<Code> { { 27, false, false } }));
}

TEST_F (PresetManagerFailure, APresetNumberThatArrivesDuringTheWaitIsConsumedByIt)
{
    ASSERT_TRUE (manager.ChangePreset (130, false, true));
    ASSERT_TRUE (runUntil ([&] { return manager.GetStateMachine (PM_CHANGE_PRESET).GetState() == PS_WAIT_PATCHNUM; }));

    QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
    ASSERT_TRUE (engine.QueryPatchNum (&patchNum, nullptr));
    // False means that the number was consumed as the awaited confirmation; the next case shows
    // true for a number handled as a notice.
    EXPECT_FALSE (manager.UpdateFromSysexPatchNum (patchNum));
    EXPECT_EQ (manager.GetCountPatchNumIgnored(), 1);

    EXPECT_EQ (runToEnd (PM_CHANGE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_FALSE (manager.GetStateMachine (PM_LOAD_PRESET).IsTriggered());
    EXPECT_EQ (device.currentPreset(), 130);
}

// A notice of another preset (a footswitch pressed meanwhile) is no confirmation: it is taken in as any
// notice, and the wait goes on for the number it asked for.
TEST_F (PresetManagerFailure, TheWaitTakesOnlyThePresetNumberItAskedFor)
{
    ASSERT_TRUE (manager.ChangePreset (130, false, true));
    ASSERT_TRUE (runUntil ([&] { return manager.GetStateMachine (PM_CHANGE_PRESET).GetState() == PS_WAIT_PATCHNUM; }));

    QORSysexMsg::PAYLOAD_PATCHNUM confirmation;
    ASSERT_TRUE (engine.QueryPatchNum (&confirmation, nullptr));
    // The copy differs in the patch alone, so nothing else in the message can be why it is turned
    // down.
    QORSysexMsg::PAYLOAD_PATCHNUM other = confirmation;
    other.patch = (juce::uint8) (confirmation.patch + 1);

    EXPECT_TRUE (manager.UpdateFromSysexPatchNum (other));
    EXPECT_EQ (manager.GetCountPatchNumIgnored(), 0);
    // One more step shows that the other preset's number did not end the wait.
    tick();
    EXPECT_EQ (manager.GetStateMachine (PM_CHANGE_PRESET).GetState(), PS_WAIT_PATCHNUM);

    EXPECT_FALSE (manager.UpdateFromSysexPatchNum (confirmation));
    EXPECT_EQ (manager.GetCountPatchNumIgnored(), 1);
    EXPECT_EQ (runToEnd (PM_CHANGE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
}

TEST_F (PresetManagerFailure, TheWaitGivesUpAfterTwoSecondsWithoutThePresetNumber)
{
    ASSERT_TRUE (manager.ChangePreset (130, false, true));
    ASSERT_TRUE (runUntil ([&] { return manager.GetStateMachine (PM_CHANGE_PRESET).GetState() == PS_WAIT_PATCHNUM; }));
    // The clock stands still during these ticks, which shows that the limit is measured in time
    // and not in steps.
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ (manager.GetStateMachine (PM_CHANGE_PRESET).GetState(), PS_WAIT_PATCHNUM);

    clock.advance (2000);
    // A missing number is not treated as a failure: the change still ends as completed.
    EXPECT_EQ (runToEnd (PM_CHANGE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
}
