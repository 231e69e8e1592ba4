/*
 * Checks when the preset state machine stays on a state code and when it moves on. The walking
 * tests load a short list, call Trigger to clear the work data, set the fields under test, then
 * call MoveToNextState and read the current code. A state with work left, such as an unfinished
 * list, a running wait or a non-zero counter, stays current after the move. The tests play the
 * sequencer's part by hand: FinishCurrentItem for an answered item, IncrementRetryCount for a
 * time-out. Time comes from the fake clock, so waits pass without sleeping.
 */
#include "device/sequencing/PresetStateMachine.h"
#include "device/sequencing/PresetStates.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace
{
    struct PresetStateMachineTest : ::testing::Test
    {
        // Replaces the whole list, with the fail-on-time-out flag set for each code. Call Trigger
        // afterwards, before reading or moving the state.
        void SetStates (std::initializer_list<int> codes)
        {
            machine.RemoveAllStates();
            for (auto code : codes)
                machine.AddState (code, true);
        }

        // Walks the list the way the sequencer does for states that send nothing; returns the codes run.
        std::vector<int> RunToEnd (int maxSteps = 100)
        {
            // The completing code ends the walk and is not recorded, so the list 0, 60, 3, 1 gives
            // 0, 60, 3. maxSteps stops a loop that would never end.
            std::vector<int> visited;
            for (int i = 0; i < maxSteps && machine.GetState() != PS_COMPLETE_COMMUNICATIONS; ++i)
            {
                visited.push_back (machine.GetState());
                // The count must go up before the move, because the move compares it with
                // loopLimit to decide between jumping back and going on.
                if (machine.GetState() == PS_LOOP_END)
                    ++machine.loopCount;
                machine.MoveToNextState();
            }
            return visited;
        }

        // Declared before the machine, since members are built in declaration order and the
        // machine takes the clock.
        FakeClock clock;
        PresetStateMachine machine { clock };
    };
} // namespace

TEST_F (PresetStateMachineTest, InitClearsTheWorkDataButKeepsTheRenameText)
{
    machine.SetPatchRenameText ("INIT");
    // The first Trigger comes before the fields are filled, so the second one has to clear the
    // data of an earlier run.
    machine.Trigger();
    machine.effectId = 106;
    machine.paramAction = 7;
    machine.paramSetList.add ({ 106, 1, 2, 1 });
    machine.sceneData.fixed.scene = 3;
    machine.dataBlock.setSize (10);
    machine.waitPatchNum = true;
    machine.loopLimit = 4;

    machine.Trigger();

    EXPECT_EQ (machine.effectId, 0);
    // The cleared value is not zero everywhere: paramAction goes back to 1 and the scene to -1.
    EXPECT_EQ (machine.paramAction, 1);
    EXPECT_TRUE (machine.paramSetList.isEmpty());
    EXPECT_EQ (machine.sceneData.fixed.scene, -1);
    EXPECT_EQ (machine.dataBlock.getSize(), 0u);
    EXPECT_FALSE (machine.waitPatchNum);
    EXPECT_EQ (machine.loopLimit, 0u);
    EXPECT_EQ (machine.GetPatchRenameText(), "INIT");
}

TEST_F (PresetStateMachineTest, ALoopBodyRunsLoopLimitTimesAndOnceWithALimitOfZero)
{
    struct Case
    {
        juce::uint32 limit;
        int bodyRuns;
    };
    // A limit of 0 still gives one run, because the limit is tested at the loop end, after the
    // body has run.
    const Case cases[] = { { 0, 1 }, { 1, 1 }, { 3, 3 } };

    for (const auto& c : cases)
    {
        // Code 2 opens the loop and 3 closes it. With limit 3 the count reads 1 and 2 at the first
        // two ends, which jump back, and 3 at the last, which goes on.
        SetStates ({ 0, 70, 2, 60, 61, 3, 1 });
        machine.Trigger();
        // Set after Trigger, which resets the limit to 0.
        machine.loopLimit = c.limit;

        const auto visited = RunToEnd();
        EXPECT_EQ (std::count (visited.begin(), visited.end(), 60), c.bodyRuns) << c.limit;
        // Code 70 stands ahead of the loop start, so a single visit shows that the jump returns to
        // the start code and not to the head of the list.
        EXPECT_EQ (std::count (visited.begin(), visited.end(), 70), 1) << c.limit;
    }
}

TEST_F (PresetStateMachineTest, ALoopEndWithoutALoopStartAdvancesBelowTheLimit)
{
    SetStates ({ 0, 60, 3, 1 });
    machine.Trigger();
    // The count is 1 at the loop end, well below 5, yet with no start code to return to the
    // machine goes on.
    machine.loopLimit = 5;

    EXPECT_EQ (RunToEnd(), (std::vector<int> { 0, 60, 3 }));
}

TEST_F (PresetStateMachineTest, TheWaitAdvancesAtOnceWhenNoWaitWasAsked)
{
    SetStates ({ 119, 26 });
    machine.Trigger();
    // Trigger left waitPatchNum false, so no wait is started and the next move advances with no
    // time passed.
    EXPECT_FALSE (machine.WaitPatchnum_SetTimestamp());
    machine.MoveToNextState();
    EXPECT_EQ (machine.GetState(), 26);
}

TEST_F (PresetStateMachineTest, TheWaitHoldsUntilItsTimeHasPassedWhenTheMessageNeverComes)
{
    SetStates ({ 119, 26 });
    machine.Trigger();
    machine.waitPatchNum = true;
    machine.waitTimeMs = 2000;

    // The first call starts the wait and returns true; the repeat returns false because the wait
    // is already running.
    EXPECT_TRUE (machine.WaitPatchnum_SetTimestamp());
    EXPECT_FALSE (machine.WaitPatchnum_SetTimestamp());
    // The limit is inclusive: 1999 of 2000 ms still holds the state, and the next millisecond
    // releases it.
    clock.advance (1999);
    machine.MoveToNextState();
    EXPECT_EQ (machine.GetState(), 119);

    clock.advance (1);
    machine.MoveToNextState();
    EXPECT_EQ (machine.GetState(), 26);
    // Leaving the state clears the started mark, so a later wait can take its own start time.
    EXPECT_FALSE (machine.waitStarted);
    EXPECT_TRUE (machine.waitPatchNum); // a later wait of the same run waits again
}

TEST_F (PresetStateMachineTest, TheWaitEndsWhenThePresetNumberArrives)
{
    SetStates ({ 119, 26 });
    machine.Trigger();
    machine.waitPatchNum = true;
    machine.waitTimeMs = 2000;
    machine.WaitPatchnum_SetTimestamp();

    // The clock has not moved since the wait began, so only this flag can end it.
    machine.patchNumReceived = true;
    machine.MoveToNextState();
    EXPECT_EQ (machine.GetState(), 26);
    // The move uses up the flag; left set, it would end a later wait before its own message came.
    EXPECT_FALSE (machine.patchNumReceived);
}

TEST_F (PresetStateMachineTest, AListStateStaysCurrentUntilEveryItemIsFinished)
{
    // State 74 works through paramSetList from the head and is left only once that list is empty.
    SetStates ({ 74, 26 });
    machine.Trigger();
    machine.paramSetList.add ({ 106, 1, 10, 1 });
    machine.paramSetList.add ({ 106, 2, 20, 1 });

    // A time-out keeps the head: the retry sends the same item.
    machine.IncrementRetryCount();
    machine.MoveToNextState();
    EXPECT_EQ (machine.GetState(), 74);
    EXPECT_EQ (machine.paramSetList.getFirst().paramId, 1);

    // The answered item goes, and the next one starts with no retries counted.
    machine.FinishCurrentItem();
    machine.MoveToNextState();
    EXPECT_EQ (machine.GetState(), 74);
    EXPECT_EQ (machine.paramSetList.getFirst().paramId, 2);
    EXPECT_EQ (machine.GetRetryCount(), 0);

    machine.FinishCurrentItem();
    machine.MoveToNextState();
    EXPECT_EQ (machine.GetState(), 26);
}

TEST_F (PresetStateMachineTest, EachWalkingStateDrainsItsOwnList)
{
    struct Case
    {
        int code;
        // Puts a single entry in the list that belongs to the code. It has to run after Trigger,
        // which empties work lists.
        std::function<void (PresetStateMachine&)> addOne;
    };
    const Case cases[] = {
        { PS_EFFECT_INSERT,
          [] (auto& m) {
              m.insertList.add ({ 3, 0, 106 });
          } },
        { PS_EFFECT_SET_XY,
          [] (auto& m) {
              m.xyList.add ({ 106, 1, 1 });
          } },
        { PS_BLOCK_CONNECT,
          [] (auto& m) {
              m.connectList.add ({ 0, 4, 1 });
          } },
        { PS_BLOCK_PASTE_MODIFIER, [] (auto& m) { m.modifierList.add ({}); } },
        { PS_SET_PARAMS, [] (auto& m) { m.paramSetList.add ({}); } },
        { PS_SCENE_PASTE_XY,
          [] (auto& m) {
              m.sceneData.xyStates.add ({ 106, 1 });
          } },
        { PS_SCENE_PASTE_BYPASS,
          [] (auto& m) {
              m.sceneData.bypassStates.add ({ 106, 1 });
          } },
        { PS_MODIFIER_QUERY_VALUES, [] (auto& m) { m.paramIdList.add (4); } },
        { PS_SET_MODIFIER, [] (auto& m) { m.modifierSetList.add ({}); } },
        { PS_SET_MODIFIER_PARAM_DIRECT, [] (auto& m) { m.modParamDirectList.add ({}); } },
    };

    for (const auto& c : cases)
    {
        SetStates ({ c.code, 26 });
        machine.Trigger();
        c.addOne (machine);

        machine.MoveToNextState();
        EXPECT_EQ (machine.GetState(), c.code) << c.code;
        // The item is taken from the list chosen by the current code. Were another list drained,
        // the entry would remain and the state would not reach 26.
        machine.FinishCurrentItem();
        machine.MoveToNextState();
        EXPECT_EQ (machine.GetState(), 26) << c.code;
    }
}

TEST_F (PresetStateMachineTest, CounterWalksAdvanceOnlyWhenTheirCounterSaysSo)
{
    struct Case
    {
        int code;
        // Sets the counters to "work left" or to "done" directly, in place of the actions that
        // would move them.
        std::function<void (PresetStateMachine&, bool done)> set;
    };
    // Declared ahead of the cases because the last one captures it by reference; it is filled
    // before the loop runs them.
    QORGrid grid;
    const Case cases[] = {
        { PS_EFFECT_DELETE_ALL, [] (auto& m, bool done) { m.gridPos = done ? 0 : 5; } },
        { PS_PRESET_CSV_XY_RESTORE, [] (auto& m, bool done) { m.gridPos = done ? 0 : 1; } },
        { PS_GET_PARAM_INFO, [] (auto& m, bool done) { m.typeCounter = done ? 0 : 7; } },
        { PS_MODIFIER_QUERY_ALL_IDS, [] (auto& m, bool done) { m.modifierIndex = done ? 0 : 3; } },
        { PS_MODIFIER_QUERY_ALL_VALUES,
          [] (auto& m, bool done)
          {
              // With modifierIndex held at 0, itemIndex alone decides: 2 keeps the state, 0 lets
              // it go. Both must be 0 to advance.
              m.modifierIndex = 0;
              m.itemIndex = done ? 0 : 2;
          } },
        { PS_BLOCK_LIB_NEXT, [] (auto& m, bool done) { m.libraryReading = ! done; } },
        { PS_PRESET_PARAM_DUMP,
          [&grid] (auto& m, bool done)
          {
              // A freshly reset iterator counts as done. Taking the first block with GetNext puts
              // the walk in progress, which keeps the state current.
              m.gridIterator.SetGridObject (&grid);
              m.gridIterator.Reset (true);
              juce::uint16 id = 0;
              if (! done)
                  m.gridIterator.GetNext (id);
          } },
    };

    ASSERT_TRUE (grid.InitializeFromPayload ({ 106, 0 }, { 0, 0 }));
    for (const auto& c : cases)
    {
        SetStates ({ c.code, 26 });
        machine.Trigger();
        c.set (machine, false);
        machine.MoveToNextState();
        EXPECT_EQ (machine.GetState(), c.code) << c.code;
        c.set (machine, true);
        machine.MoveToNextState();
        EXPECT_EQ (machine.GetState(), 26) << c.code;
    }
}

TEST_F (PresetStateMachineTest, TheScratchPadNameStateRunsOncePerPadAndCountsOnlyFinishedPads)
{
    SetStates ({ PS_GET_CAB_NAME_SCRATCHPAD, 115 });
    machine.Trigger();

    int runs = 0;
    // The bound of 10 ends the test if the state never advances.
    for (; runs < 10 && machine.GetState() == PS_GET_CAB_NAME_SCRATCHPAD; ++runs)
    {
        // The first run finished pad 0, so the time-out hits index 1. Skipping FinishCurrentItem
        // is what keeps that index for the next run.
        if (runs == 1)
        {
            // A timed-out pad is asked again under the same index.
            machine.IncrementRetryCount();
            machine.MoveToNextState();
            EXPECT_EQ (machine.cabIndex, 1);
            continue;
        }
        machine.FinishCurrentItem();
        machine.MoveToNextState();
    }

    // Runs 0, 2, 3 and 4 finish one pad each and run 1 is the retry: four pads, five runs.
    EXPECT_EQ (runs, 5);
    EXPECT_EQ (machine.GetState(), 115);
}

TEST (PresetStateNames, EveryCodeHasItsTextAndTheTableEndsWithMinusOne)
{
    EXPECT_EQ (GetStringByValue (g_presetStateStrings, PS_SET_PARAM), "set_param");
    EXPECT_EQ (GetStringByValue (g_presetStateStrings, PS_GET_POSITION), "get_positon");
    EXPECT_EQ (GetStringByValue (g_presetStateStrings, PS_LAYOUT_GET_ALL), "layout_get_all");
    for (int code = 0; code < PS_STATE_COUNT; ++code)
        EXPECT_FALSE (GetStringByValue (g_presetStateStrings, code).isEmpty()) << code;
    // The end mark must sit right at index PS_STATE_COUNT, so a surplus row ahead of it fails
    // here.
    EXPECT_EQ (g_presetStateStrings[PS_STATE_COUNT].value, -1);
}
