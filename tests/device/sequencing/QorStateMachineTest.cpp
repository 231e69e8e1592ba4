/*
 * Checks the base state machine: reading codes by position, moving the cursor, and recording a run
 * between Trigger and Stop. Positions outside the list still read as defined codes, so a walk that
 * runs off the end completes. Trigger resets the cursor and retry count but keeps the list, name
 * and codes. Run times are taken from the fake clock.
 */
#include "device/sequencing/QorStateMachine.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace
{
    struct QorStateMachineTest : ::testing::Test
    {
        FakeClock clock;
        QorStateMachine machine { clock };
    };
} // namespace

TEST_F (QorStateMachineTest, AnEmptyListReadsAsTheCompletingCodeSoTheFirstStepEndsIt)
{
    EXPECT_EQ (machine.GetState(), QorStateMachine::completeCommunications);
    // A position before the list reads as the beginning code, one past its end as the completing
    // code.
    EXPECT_EQ (machine.GetStateAt (-1), QorStateMachine::beginCommunications);
    EXPECT_FALSE (machine.GetStateFailOnTimeOut());
}

TEST_F (QorStateMachineTest, ReadsCodesAndFailFlagsByPositionAndOneAtTheEnd)
{
    machine.AddState (0, true);
    machine.AddState (13, true);
    machine.AddState (1, true);
    // The three codes added so far must vanish, so the count below is 3 and not 6.
    machine.RemoveAllStates();
    machine.AddState (0, true);
    machine.AddState (4, false);
    machine.AddState (5, true);

    EXPECT_EQ (machine.GetStateCount(), 3);
    ASSERT_TRUE (machine.SetCurrentStateIndex (1));
    EXPECT_EQ (machine.GetState(), 4);
    EXPECT_FALSE (machine.GetStateFailOnTimeOut());
    machine.MoveToNextState();
    EXPECT_EQ (machine.GetState(), 5);
    EXPECT_TRUE (machine.GetStateFailOnTimeOut());
    machine.MoveToNextState();
    // The cursor has passed the last entry. The list holds no code 1, so this is the completing
    // code, and its fail flag reads false.
    EXPECT_EQ (machine.GetState(), 1);
    EXPECT_FALSE (machine.GetStateFailOnTimeOut());
}

TEST_F (QorStateMachineTest, TheCursorIsSetOnlyInsideTheList)
{
    machine.AddState (0, true);
    machine.AddState (1, true);

    struct Case
    {
        int index;
        bool accepted;
        int cursorAfter;
    };
    // The rows share one machine and depend on their order: the refused 2 and -1 must leave the
    // cursor at the 1 set by the first row.
    const Case cases[] = {
        { 1, true, 1 },
        { 2, false, 1 },
        { -1, false, 1 },
        { 0, true, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (machine.SetCurrentStateIndex (c.index), c.accepted) << c.index;
        EXPECT_EQ (machine.GetCurrentStateIndex(), c.cursorAfter) << c.index;
    }
}

TEST_F (QorStateMachineTest, TriggerAndStopRecordTheRunAndKeepTheListAndPresentation)
{
    machine.AddState (0, true);
    machine.AddState (13, true);
    machine.SetName ("Recall Preset");
    machine.SetCodes (30, 31);
    machine.SetDisplayWaitCursor (false);

    machine.Trigger();
    const auto triggeredAt = clock.getMillisecondCounter();
    EXPECT_TRUE (machine.IsTriggered());
    EXPECT_EQ (machine.GetExitCode(), STATE_MACHINE_EXIT_RUNNING);

    machine.MoveToNextState();
    machine.IncrementRetryCount();
    clock.advance (40);
    machine.Stop (STATE_MACHINE_EXIT_TIMEOUT);

    EXPECT_FALSE (machine.IsTriggered());
    EXPECT_EQ (machine.GetExitCode(), STATE_MACHINE_EXIT_TIMEOUT);
    // The code that was current at Stop: one move had led from 0 to 13.
    EXPECT_EQ (machine.GetLastCmdExecuted(), 13);
    EXPECT_EQ (machine.GetStopTime(), triggeredAt + 40);
    EXPECT_EQ (machine.GetLastInvocationTime(), triggeredAt);

    clock.advance (10);
    machine.Trigger();
    EXPECT_EQ (machine.GetCurrentStateIndex(), 0);
    EXPECT_EQ (machine.GetRetryCount(), 0);
    EXPECT_EQ (machine.GetLastCmdExecuted(), 0);
    // The second run began 50 ms after the first, yet the value still names the start of the run
    // that was stopped.
    EXPECT_EQ (machine.GetLastInvocationTime(), triggeredAt);
    EXPECT_EQ (machine.GetStateCount(), 2);
    EXPECT_EQ (machine.GetName(), "Recall Preset");
    EXPECT_FALSE (machine.GetDisplayWaitCursor());
    EXPECT_EQ (machine.GetProgressText(), "Please wait... Communicating");

    juce::uint32 begin = 0, end = 0;
    machine.GetCodes (begin, end);
    EXPECT_EQ (begin, 30u);
    EXPECT_EQ (end, 31u);
}

TEST_F (QorStateMachineTest, TheMinimumRunTimeHasElapsedOnlyAfter125Milliseconds)
{
    machine.Trigger();
    // The limit is exclusive: exactly 125 ms is not enough, 126 is.
    clock.advance (125);
    EXPECT_FALSE (machine.HasMinimumRunTimeElapsed());
    clock.advance (1);
    EXPECT_TRUE (machine.HasMinimumRunTimeElapsed());
}

TEST (QorStateMachineClock, TheMinimumRunTimeIsMeasuredAcrossTheCounterWrap)
{
    // The counter starts 16 ms before it wraps, so 200 ms later it reads 184. Unsigned subtraction
    // of the start still gives 200, which is above 125.
    FakeClock clock (0xFFFFFFF0u);
    QorStateMachine machine (clock);
    machine.Trigger();
    clock.advance (200);
    EXPECT_TRUE (machine.HasMinimumRunTimeElapsed());
}
