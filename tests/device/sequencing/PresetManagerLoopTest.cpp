/*
 * Steps the manager's state machines against the simulated XJ5 and checks which machine holds the
 * sequencer, what the device hears and which change codes come out. A test triggers operations on
 * manager, advances them with tick, runUntil or runToEnd, and compares codes, whose entries hold
 * the code, its success flag and whether it marks a beginning. Time-outs and the progress bar
 * depend on time, so the tests move the clock or time out a request themselves instead of waiting.
 */
#include "SequencerFixture.h"

using Code = SequencerFixture::Code;

namespace
{
    struct PresetManagerLoop : SequencerFixture
    {
    };
} // namespace

TEST_F (PresetManagerLoop, AMultiStepMachineCompletesWithItsBeginAndEndCodes)
{
    ASSERT_TRUE (manager.SavePreset (1, 5));
    clock.advance (200); // long enough for the progress bar

    EXPECT_EQ (runToEnd (PM_SAVE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (codes, (std::vector<Code> { { 26, true, true }, { 27, true, false } }));
    // The list is exact, so an action that ran twice or out of order would fail here.
    EXPECT_EQ (manager.actionsRun, (std::vector<int> { 34, 26, 27, 28 }));
    EXPECT_EQ (device.receivedCount (SYSEX_SAVE_PATCH), 1);
    EXPECT_EQ (device.receivedCount (SYSEX_GET_FLAGS), 1);
    // The text stays in lastText after the bar is hidden, which is how a finished run still shows
    // that the bar was up.
    EXPECT_EQ (progress.lastText, "Please wait... Communicating");
    EXPECT_FALSE (progress.visible);
    EXPECT_FALSE (prompt.waitCursor);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PresetManagerLoop, ARetryAfterADroppedReplySendsTheSameItemAgain)
{
    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> params;
    params.add ({ 106, 1, 10, 1 });
    params.add ({ 106, 2, 20, 1 });
    params.add ({ 106, 3, 30, 1 });
    ASSERT_TRUE (manager.SetMultiParameters (params));

    // Item 1 has to be heard before the fault is set, or the drop would hit its request instead of
    // that of item 2.
    ASSERT_TRUE (runUntil ([&] { return parameterSetsHeard().size() == 1; }));
    device.injectFault (SimulatedXJ5::Fault::drop);
    // A dropped request still counts as heard; only its reply is missing, so the count reaches 2
    // before the time-out.
    ASSERT_TRUE (runUntil ([&] { return parameterSetsHeard().size() == 2; }));
    timeOutRequestInFlight();

    EXPECT_EQ (runToEnd (PM_SET_MULTIPLE_PARAMS), STATE_MACHINE_EXIT_COMPLETED);
    // Parameter 2 appears twice, once unanswered and once as the retry. Item 1 is not sent again
    // and item 3 is not skipped.
    EXPECT_EQ (parameterSetsHeard(), (std::vector<int> { 1, 2, 2, 3 }));
    EXPECT_EQ (device.parameterValue (106, 2), 20);
    EXPECT_EQ (device.parameterValue (106, 3), 30);
    EXPECT_EQ (codes.back(), (Code { 71, true, false }));
}

TEST_F (PresetManagerLoop, RetriesAreCountedPerItem)
{
    // Two time-outs on each of two items stay within the limit of every item.
    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> params;
    params.add ({ 106, 1, 10, 1 });
    params.add ({ 106, 2, 20, 1 });
    ASSERT_TRUE (manager.SetMultiParameters (params));

    for (size_t send = 0; send < 6; ++send)
    {
        // Sends 0 and 1 are dropped and 2 is answered, then 3 and 4 are dropped and 5 is answered.
        // That makes four time-outs in the run but only two for each item, so a count carried over
        // from item 1 would show up on item 2.
        const bool drop = send % 3 != 2;
        if (drop)
            device.injectFault (SimulatedXJ5::Fault::drop);
        ASSERT_TRUE (runUntil ([&] { return parameterSetsHeard().size() == send + 1; }));
        if (drop)
            timeOutRequestInFlight();
    }

    EXPECT_EQ (runToEnd (PM_SET_MULTIPLE_PARAMS), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (parameterSetsHeard(), (std::vector<int> { 1, 1, 1, 2, 2, 2 }));
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PresetManagerLoop, WhileACodeIsPendingNoMachineStepsAndTheCodeGoesFirst)
{
    ASSERT_TRUE (manager.RefreshConfig());
    // ProcessLoop is called directly because tick also delivers the pending code, which would end
    // the situation under test.
    manager.ProcessLoop (false); // state 0 posts the begin code and moves on
    const auto index = manager.GetStateMachine (PM_REFRESH_CONFIG).GetCurrentStateIndex();

    manager.ProcessLoop (false);
    EXPECT_EQ (manager.GetStateMachine (PM_REFRESH_CONFIG).GetCurrentStateIndex(), index);

    // The code is delivered before the step within one tick; in the other order the pending code
    // would still have blocked the machine and the index would not have grown.
    tick();
    EXPECT_EQ (codes, (std::vector<Code> { { 14, true, true } }));
    EXPECT_GT (manager.GetStateMachine (PM_REFRESH_CONFIG).GetCurrentStateIndex(), index);
}

TEST_F (PresetManagerLoop, WhileTheQueueIsPausedNoMachineStartsAndTheStartedOneKeepsTheSequencer)
{
    ASSERT_TRUE (manager.SavePreset (0, 1));
    tick();
    tick(); // the save's request is queued
    engine.PauseOutgoingMessages (true);
    // Triggering succeeds during the pause; only the start is held back.
    ASSERT_TRUE (manager.RefreshConfig());
    ASSERT_TRUE (manager.ChangeScene (2));

    for (int i = 0; i < 20; ++i)
        tick();

    // The single begin code shows that the save has not ended and that neither waiting machine has
    // begun.
    EXPECT_EQ (codes, (std::vector<Code> { { 26, true, true } }));
    EXPECT_EQ (manager.GetStateMachine (PM_REFRESH_CONFIG).GetState(), PS_BEGIN_COMMUNICATIONS);

    engine.PauseOutgoingMessages (false);
    EXPECT_EQ (runToEnd (PM_SAVE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (runToEnd (PM_REFRESH_CONFIG), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (runToEnd (PM_CHANGE_SCENE), STATE_MACHINE_EXIT_COMPLETED);
}

TEST_F (PresetManagerLoop, AMachineTriggeredWhileAnotherRunsWaitsForItWhateverItsPriority)
{
    ASSERT_TRUE (manager.SavePreset (0, 1)); // priority 14
    tick();
    tick();
    ASSERT_TRUE (manager.MuteOutputs (0)); // priority 1

    EXPECT_EQ (runToEnd (PM_SAVE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (runToEnd (PM_MUTE_OUTPUTS), STATE_MACHINE_EXIT_COMPLETED);
    // The pairs do not interleave: the mute begins only after the save's end code, although its
    // priority number is lower.
    EXPECT_EQ (
        codes,
        (std::vector<Code> { { 26, true, true }, { 27, true, false }, { 120, true, true }, { 121, true, false } }));
}

TEST_F (PresetManagerLoop, WithNoMachineRunningTheFirstTriggeredInPriorityOrderStarts)
{
    ASSERT_TRUE (manager.SavePreset (0, 1));
    ASSERT_TRUE (manager.MuteOutputs (0));

    // Running the save to its end is enough to see the order, since the mute, triggered second but
    // with the lower number, has gone before it.
    EXPECT_EQ (runToEnd (PM_SAVE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (codes.front(), (Code { 120, true, true }));
}

TEST_F (PresetManagerLoop, ListenersReadEachPostedCodeFromTheChangeMessageOfTheTick)
{
    struct Listener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            bool ok = false, begin = false;
            // The cast holds because the listener is registered with the manager alone.
            const int code = static_cast<PresetManager*> (source)->getChangeCode (&ok, &begin);
            heard.push_back ({ code, ok, begin });
        }

        std::vector<Code> heard;
    } listener;

    manager.addChangeListener (&listener);
    ASSERT_TRUE (manager.MuteOutputs (0));
    for (int i = 0; i < 40; ++i)
    {
        // The main timer's order: deliver one code, then step.
        if (manager.hasPendingChangeCode())
            manager.sendSynchronousChangeMessage();
        manager.ProcessLoop (false);
        pass();
    }
    // The listener is a local that the manager outlives, so it must be removed before it goes out
    // of scope.
    manager.removeChangeListener (&listener);

    EXPECT_EQ (listener.heard, (std::vector<Code> { { 120, true, true }, { 121, true, false } }));
}

TEST_F (PresetManagerLoop, TheProgressBarShowsOnlyForMachinesThatAskForItAfter125Milliseconds)
{
    ASSERT_TRUE (manager.MuteOutputs (0));
    tick();
    EXPECT_FALSE (progress.visible);

    // One millisecond past the threshold, counted from a run that has already begun.
    clock.advance (126);
    tick();
    EXPECT_TRUE (progress.visible);
    EXPECT_EQ (progress.lastProgress, 1.0);
    EXPECT_TRUE (prompt.waitCursor);
    EXPECT_EQ (runToEnd (PM_MUTE_OUTPUTS), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_FALSE (progress.visible);
    EXPECT_FALSE (prompt.waitCursor);

    // The mute run left its text here. Once cleared, it stays empty only if the next run never
    // shows the bar, even with 500 ms gone by.
    progress.lastText.clear();
    ASSERT_TRUE (manager.SetParameter (106, 1, 5));
    clock.advance (500);
    EXPECT_EQ (runToEnd (PM_SET_PARAM), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_TRUE (progress.lastText.isEmpty());
}
