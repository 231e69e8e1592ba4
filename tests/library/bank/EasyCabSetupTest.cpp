/*
 * Checks that used entries with a scratchpad become cab parameters numbered from a given first
 * cab, and that other entries give none.
 */
#include "library/bank/EasyCabSetup.h"

#include <gtest/gtest.h>

TEST (EasyCabSetup, PointsTheUsedEntriesAtTheirScratchpadsWithTheMicrophoneReset)
{
    EASY_CAB_DATA record;
    record.used[0] = record.used[1] = true; // Cab 1 stereo, no Cab 2
    record.scratchpad[0] = 0;
    record.scratchpad[1] = 1;
    record.scratchpad[2] = 3; // not used: no change

    const auto list = EasyCabSetup::BuildParameterList (record, 612);

    // Scratchpad 0 gives 612 and scratchpad 1 gives 613; a row of 0 follows each.
    const int expected[][3] = { { 108, 0, 612 }, { 108, 1, 0 }, { 108, 2, 613 }, { 108, 3, 0 } };
    ASSERT_EQ (list.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (list[i].effectId, expected[i][0]);
        EXPECT_EQ (list[i].paramId, expected[i][1]);
        EXPECT_EQ (list[i].value, expected[i][2]);
        EXPECT_EQ (list[i].operation, 1);
    }

    // The entries are still used, but -1 names no scratchpad.
    record.scratchpad[0] = record.scratchpad[1] = -1;
    EXPECT_TRUE (EasyCabSetup::BuildParameterList (record, 612).isEmpty());
}
