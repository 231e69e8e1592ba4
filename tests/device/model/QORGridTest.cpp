/*
 * Checks the grid of effect cells, its binary form and the iterator that walks it. A grid is
 * filled from two parallel lists, identifiers and connection flags, or from a memory block, and
 * either way a successful fill replaces the cells and empties the separate list of non-grid
 * effects. A refused fill leaves the previous cells in place, so several tests fill the grid first
 * and look for the old content afterwards. Identifier 0 marks an empty cell, and 300 to 335 are
 * shunts, which the effect count leaves out.
 */
#include "device/model/grid/QORGrid.h"
#include "device/model/grid/QORGridIterator.h"

#include "support/Bytes.h"

#include <gtest/gtest.h>

namespace
{
    // A full 48-cell grid: cell i holds identifier 100 + i and the flags i * 3 + 0x8000 (a carried high bit).
    void FillFullGrid (QORGrid& grid)
    {
        std::vector<juce::uint16> ids, flags;
        for (int i = 0; i < 48; ++i)
        {
            // The identifiers run from 100 to 147, so a full grid made here has neither an empty
            // cell nor a shunt and all 48 cells count as effects. The last cell gets flags 141 +
            // 0x8000 = 0x808D.
            ids.push_back (static_cast<juce::uint16> (100 + i));
            flags.push_back (static_cast<juce::uint16> (i * 3 + 0x8000));
        }
        ASSERT_TRUE (grid.InitializeFromPayload (ids, flags));
    }

    // Goes on from wherever the iterator stands, so the caller has to reset it first. Empty cells
    // are left out by this form of GetNext in both modes; skipShunts leaves out the shunts as
    // well.
    std::vector<juce::uint16> Walk (QORGridIterator& iterator, bool skipShunts)
    {
        std::vector<juce::uint16> ids;
        juce::uint16 id = 0;
        while (iterator.GetNext (skipShunts, id))
            ids.push_back (id);
        return ids;
    }
} // namespace

TEST (QORGrid, FillsFromTheTwoListsOfAGridReply)
{
    QORGrid grid;
    grid.AddNonGridEffect (139);
    ASSERT_TRUE (grid.InitializeFromPayload ({ 106, 0, 300 }, { 1, 2, 0x8004 }));

    EXPECT_EQ (grid.GetCount(), 3);
    EXPECT_EQ (grid.GetEffectId (0), 106);
    EXPECT_EQ (grid.GetConnectedFlag (2), 0x8004);
    EXPECT_EQ (grid.GetEffectCount(), 1) << "the non-grid list is emptied by the refill";

    EXPECT_FALSE (grid.InitializeFromPayload ({ 1, 2 }, { 1 }));
    EXPECT_EQ (grid.GetCount(), 3) << "lists of different lengths leave the grid unchanged";
}

TEST (QORGrid, OutOfRangeOffsetsAnswerNothing)
{
    QORGrid grid;
    FillFullGrid (grid);

    EXPECT_EQ (grid.GetEffectId (48), 0);
    EXPECT_EQ (grid.GetConnectedFlag (48), 0);
    EXPECT_EQ (grid.GetElement (-1), nullptr);
    EXPECT_NE (grid.GetElement (47), nullptr);
    EXPECT_EQ (grid.FindFirstEmptyBlock(), -1);

    QORGrid empty;
    // A grid without cells gives the same -1 as a full one: an empty block is a cell that holds 0,
    // not a place beyond the count.
    EXPECT_EQ (empty.FindFirstEmptyBlock(), -1);
    EXPECT_EQ (empty.GetEffectId (0), 0);
}

TEST (QORGrid, FindsIdentifiersAndTheFirstEmptyCellInCellsOnly)
{
    QORGrid grid;
    grid.InitializeFromPayload ({ 106, 300, 0, 112, 0 }, { 0, 0, 0, 0, 0 });
    grid.AddNonGridEffect (139);
    grid.AddNonGridEffect (1);
    grid.AddNonGridEffect (139);

    EXPECT_TRUE (grid.FindEffectId (112));
    EXPECT_FALSE (grid.FindEffectId (139)) << "the non-grid list is not searched";
    EXPECT_EQ (grid.FindFirstEmptyBlock(), 2);
    EXPECT_EQ (grid.GetEffectCount(), 4) << "106, 112, 139 and 1; the shunt, empties and the duplicate do not count";
}

TEST (QORGrid, WritesTheMemoryFormByteForByte)
{
    QORGrid empty;
    juce::MemoryBlock block;
    // The form is a four-byte count, two bytes of identifier and two of flags for each cell, low
    // byte first, then one byte that is the exclusive or of all bytes before it. With no cells
    // that leaves five zeros.
    empty.WriteToMemoryBlock (block);
    EXPECT_EQ (block, blockOf ({ 0x00, 0x00, 0x00, 0x00, 0x00 }));

    // Count 2; 300 = 0x012C with flags 1; 169 = 0xA9 with flags 0x8005; checksum 02^2C^01^01^A9^05^80 = 0x02.
    QORGrid grid;
    grid.InitializeFromPayload ({ 300, 169 }, { 0x0001, 0x8005 });
    block.reset();
    grid.WriteToMemoryBlock (block);
    EXPECT_EQ (block, blockOf ({ 0x02, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x01, 0x00, 0xA9, 0x00, 0x05, 0x80, 0x02 }));
}

TEST (QORGrid, AReplyOfMoreCellsThanTheGridHasIsRefusedAndTheGridKept)
{
    QORGrid grid;
    ASSERT_TRUE (grid.InitializeFromPayload ({ 106, 0, 300 }, { 1, 2, 0x8004 }));

    // One more than the 48 cells a grid can hold, with both lists equally long, so that the
    // refusal comes from the size and not from a mismatch.
    const std::vector<juce::uint16> ids (49, 106), flags (49, 1);
    EXPECT_FALSE (grid.InitializeFromPayload (ids, flags));
    EXPECT_EQ (grid.GetCount(), 3);
    EXPECT_EQ (grid.GetEffectId (2), 300);

    // The 48 cells it has write a block that reads back.
    FillFullGrid (grid);
    juce::MemoryBlock block;
    ASSERT_TRUE (grid.WriteToMemoryBlock (block));
    QORGrid back;
    EXPECT_TRUE (back.ReadFromMemoryBlock (block));
    EXPECT_EQ (back.GetCount(), 48);
}

TEST (QORGrid, FullGridRoundTripsThroughMemory)
{
    QORGrid grid;
    FillFullGrid (grid);
    grid.AddNonGridEffect (139);

    juce::MemoryBlock block;
    grid.WriteToMemoryBlock (block);
    // 4 bytes of count + 48 * 4 bytes of cells + 1 byte of checksum = 197, which leaves no room
    // for the non-grid effect added above: that list is not written.
    EXPECT_EQ (block.getSize(), 197u);

    QORGrid copy;
    copy.AddNonGridEffect (141);
    ASSERT_TRUE (copy.ReadFromMemoryBlock (block));
    ASSERT_EQ (copy.GetCount(), 48);
    for (int i = 0; i < 48; ++i)
    {
        EXPECT_EQ (copy.GetEffectId (i), grid.GetEffectId (i));
        EXPECT_EQ (copy.GetConnectedFlag (i), grid.GetConnectedFlag (i));
    }
    EXPECT_EQ (copy.GetEffectCount(), 48) << "the non-grid list is empty after a read";
}

TEST (QORGrid, RefusesBadBlocksAndKeepsTheGrid)
{
    // The block for 49 cells (0x31) carries the right checksum, as does the one for 0xFFFFFFFF,
    // whose four equal bytes cancel to 0. Their count alone is therefore the ground for refusal.
    // In the first checksum case 01^6A^03 gives 0x68, not the stored 0x69.
    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    } const cases[] = {
        { "no data", {} },
        { "wrong checksum", blockOf ({ 0x01, 0x00, 0x00, 0x00, 0x6A, 0x00, 0x03, 0x00, 0x69 }) },
        { "49 cells", blockOf ({ 0x31, 0x00, 0x00, 0x00, 0x31 }) },
        { "count 0xFFFFFFFF", blockOf ({ 0xFF, 0xFF, 0xFF, 0xFF, 0x00 }) },
        { "count 0x80000030", blockOf ({ 0x30, 0x00, 0x00, 0x80, 0x30 }) },
    };

    for (const auto& c : cases)
    {
        QORGrid grid;
        grid.InitializeFromPayload ({ 106 }, { 1 });
        EXPECT_FALSE (grid.ReadFromMemoryBlock (c.block)) << c.what;
        EXPECT_EQ (grid.GetCount(), 1) << c.what;
        EXPECT_EQ (grid.GetEffectId (0), 106) << c.what;
    }
}

TEST (QORGrid, ReadsShortBlocksAsFarAsTheyGo)
{
    QORGrid grid;
    grid.InitializeFromPayload ({ 106 }, { 1 });

    ASSERT_TRUE (grid.ReadFromMemoryBlock (blockOf ({ 0x00, 0x00, 0x00, 0x00, 0x00 })));
    EXPECT_EQ (grid.GetCount(), 0);

    grid.InitializeFromPayload ({ 106 }, { 1 });
    // The last byte is still taken as the checksum, and it matches the single byte before it. One
    // byte cannot hold the count, so the count reads as 0 and the grid is emptied rather than the
    // block refused.
    ASSERT_TRUE (grid.ReadFromMemoryBlock (blockOf ({ 0x05, 0x05 })));
    EXPECT_EQ (grid.GetCount(), 0) << "no room for a count";

    // Count 2 but only one identifier: the missing fields read 0. Checksum 02^6A = 0x68.
    ASSERT_TRUE (grid.ReadFromMemoryBlock (blockOf ({ 0x02, 0x00, 0x00, 0x00, 0x6A, 0x00, 0x68 })));
    ASSERT_EQ (grid.GetCount(), 2);
    EXPECT_EQ (grid.GetEffectId (0), 0x6A);
    EXPECT_EQ (grid.GetConnectedFlag (0), 0);
    EXPECT_EQ (grid.GetEffectId (1), 0);
}

TEST (QORGrid, HandsOutTheLowestFreeShunt)
{
    QORGrid grid;
    grid.InitializeFromPayload ({ 300, 106, 301 }, { 0, 0, 0 });
    EXPECT_EQ (grid.GetNextAvailableShuntId (nullptr), 302);

    juce::Array<juce::uint16> reserved { 302 };
    EXPECT_EQ (grid.GetNextAvailableShuntId (&reserved), 303);

    std::vector<juce::uint16> all, flags;
    // These are all 36 shunt identifiers, and they fit in the 48 cells, so -1 here means that the
    // range is used up and not that the grid is full.
    for (juce::uint16 id = 300; id <= 335; ++id)
    {
        all.push_back (id);
        flags.push_back (0);
    }
    grid.InitializeFromPayload (all, flags);
    EXPECT_EQ (grid.GetNextAvailableShuntId (nullptr), -1);

    // Index 10 holds 300 + 10 = 310, which becomes the only free shunt. The flags must lose an
    // entry too: with unequal lists the refill would be refused, the grid would keep all 36 shunts
    // and the -1 below would prove nothing about the reserved list.
    all.erase (all.begin() + 10);
    flags.pop_back();
    grid.InitializeFromPayload (all, flags);
    reserved = { 310 };
    EXPECT_EQ (grid.GetNextAvailableShuntId (&reserved), -1);
}

TEST (QORGridIterator, WalksCellsThenNonGridEffects)
{
    QORGrid grid;
    grid.InitializeFromPayload ({ 106, 0, 300 }, { 0, 0, 0 });
    grid.AddNonGridEffect (139);
    grid.AddNonGridEffect (1);

    QORGridIterator iterator;
    juce::uint16 id = 7;
    EXPECT_FALSE (iterator.GetNext (id)) << "no grid attached";

    iterator.SetGridObject (&grid);
    EXPECT_TRUE (iterator.IsReset());

    // The form of GetNext without the shunt argument hands out every cell as it is, the 0 of an
    // empty one included.
    std::vector<juce::uint16> raw;
    while (iterator.GetNext (id))
        raw.push_back (id);
    EXPECT_EQ (raw, (std::vector<juce::uint16> { 106, 0, 300 })) << "cells only after attaching";
    EXPECT_FALSE (iterator.IsReset());
    EXPECT_FALSE (iterator.GetNext (id)) << "stays at the end until reset";

    // The argument of Reset limits the walk to the cells. With false the non-grid effects follow
    // in the order they were added, 139 before 1; with true the walk ends after the last cell.
    iterator.Reset (false);
    EXPECT_EQ (Walk (iterator, false), (std::vector<juce::uint16> { 106, 300, 139, 1 }));

    iterator.Reset (false);
    EXPECT_EQ (Walk (iterator, true), (std::vector<juce::uint16> { 106, 139, 1 }));

    iterator.Reset (true);
    EXPECT_EQ (Walk (iterator, true), (std::vector<juce::uint16> { 106 }));
}
