/*
 * Checks the routing grid's decisions with plain values: which cables exist and how they are
 * shaped and hit, which jacks may join, what a drop, an arrow key or a sequencer code leads to,
 * when to poll, and how a jack is painted. The grid has 4 rows and 12 columns stored column by
 * column, so offset = row + 4 * column. A connection takes three steps, each tested by itself:
 * TargetCells lists candidates, Validate puts the two ends in signal order, left to right, and
 * PlanConnection turns them into shunt inserts and connect records.
 */
#include "device/model/grid/QORGrid.h"
#include "ui/editors/grid/BlockStatePoll.h"
#include "ui/editors/grid/GridCables.h"
#include "ui/editors/grid/GridCodeTable.h"
#include "ui/editors/grid/GridConnectionRule.h"
#include "ui/editors/grid/GridDropDecision.h"
#include "ui/editors/grid/GridNavigation.h"
#include "ui/editors/grid/JackPainting.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// The grid's geometry and decisions, checked as tables without components or events.

namespace
{
    using Loc = GridLocation;
    // Columns beyond the cells, one step left of column 0 and one step right of column 11. Their
    // places have a row but no offset among the 48 cells, so a connect record cannot name them.
    constexpr int in = GridLocation::inputColumn, out = GridLocation::outputColumn;

    // A grid built from (row, column) -> {effect, mask}; every other cell empty.
    struct Cell
    {
        juce::uint16 effect = 0;
        // Bit n stands for a cable from row n of the column to the left: 0b1000 in column 5 means
        // fed from (3, 4).
        juce::uint16 mask = 0;
    };

    // Hands over all 48 cells, so a test can refill a grid it has used. Keys must stay within rows
    // 0 to 3 and columns 0 to 11, because the offset indexes the vectors unchecked. A failing
    // ASSERT_TRUE leaves only this helper, and the calling test goes on.
    void Fill (QORGrid& grid, const std::map<std::pair<int, int>, Cell>& cells)
    {
        std::vector<juce::uint16> ids (48), masks (48);
        for (const auto& [at, cell] : cells)
        {
            const auto offset = at.first + 4 * at.second;
            ids[(size_t) offset] = cell.effect;
            masks[(size_t) offset] = cell.mask;
        }
        ASSERT_TRUE (grid.InitializeFromPayload (ids, masks));
    }
} // namespace

TEST (GridCables, AColumnZeroMaskGivesOneCableFromTheGridInputPerSetBitAndColumnElevenFeedsTheOutput)
{
    QORGrid grid;
    Fill (grid, { { { 1, 0 }, { 106, 0b0101 } },
                  { { 2, 11 }, { 110, 0 } },
                  { { 3, 11 }, { 0, 0 } },
                  { { 0, 5 }, { 112, 0b1000 } } });

    // Mask 0b0101 has bits 0 and 2 set, hence the two cables into (1, 0). In column 11 a cell
    // needs no mask to reach the output, only an effect: (2, 11) gets its cable and the empty (3,
    // 11) does not.
    const std::vector<GridCables::Cable> expected {
        { { 0, in }, { 1, 0 } },
        { { 2, in }, { 1, 0 } },
        { { 3, 4 }, { 0, 5 } },
        { { 2, 11 }, { 2, out } },
    };
    EXPECT_EQ (GridCables::CablesOfGrid (grid), expected);
}

TEST (GridCables, BoundsAndControlPointsFollowTheEndsAndTheRoundedHalfThickness)
{
    struct Case
    {
        juce::Point<int> start, end;
        float thickness;
        juce::Rectangle<int> bounds;
        juce::Point<float> control1, control2;
    };
    // The padding above and below is twice the rounded half thickness. 2.5 gives 1.25, rounded to
    // 1, so the first box starts at 40 - 2 = 38 and is 48 + 4 = 52 high. Halves round to the even
    // number, so 3.0 is padded by 4 and 1.0 not at all. Each control point lies m = width / 2 from
    // its own end, at that end's height: for width 61, m is 30 and the second point is at 61 - 30
    // = 31.
    const Case cases[] = {
        { { 100, 40 }, { 160, 88 }, 2.5f, { 100, 38, 60, 52 }, { 30, 2 }, { 30, 50 } },
        { { 100, 88 }, { 160, 40 }, 2.5f, { 100, 38, 60, 52 }, { 30, 50 }, { 30, 2 } },
        { { 10, 20 }, { 71, 20 }, 2.5f, { 10, 18, 61, 4 }, { 30, 2 }, { 31, 2 } }, // m truncates
        { { 10, 20 }, { 50, 20 }, 3.0f, { 10, 16, 40, 8 }, { 20, 4 }, { 20, 4 } }, // 1.5 rounds to 2
        { { 10, 20 }, { 50, 20 }, 1.0f, { 10, 20, 40, 0 }, { 20, 0 }, { 20, 0 } }, // 0.5 rounds to 0
    };
    for (const auto& c : cases)
    {
        const auto shape = GridCables::ShapeBetween (c.start, c.end, c.thickness);
        EXPECT_EQ (shape.bounds, c.bounds) << c.start.toString() << " " << c.end.toString();
        EXPECT_EQ (shape.control1, c.control1) << c.start.toString();
        EXPECT_EQ (shape.control2, c.control2) << c.start.toString();
        // The shape's points are relative to its bounds, so adding the position must give back the
        // ends passed in.
        EXPECT_EQ (shape.start + c.bounds.getPosition().toFloat(), c.start.toFloat());
        EXPECT_EQ (shape.end + c.bounds.getPosition().toFloat(), c.end.toFloat());
    }
}

TEST (GridCables, AFlatCableIsHitAlongItsLengthButNotWithinTheEndRadius)
{
    // The bounds begin at y = 20 - 2 = 18, which puts the line at y = 2 in the local coordinates
    // tested below.
    const auto shape = GridCables::ShapeBetween ({ 0, 20 }, { 60, 20 }, 2.5f);
    juce::Path hit;
    // A stroke 8 wide reaches 4 to either side of the curve, so (30, 9), which is 7 below it,
    // misses.
    juce::PathStrokeType (8.0f).createStrokedPath (hit, GridCables::CurveOf (shape));

    struct Case
    {
        int x, y;
        bool hit;
    };
    // The distance to an end must be greater than the radius. x = 8 is exactly 8 from the start
    // and misses while 9 hits; at the far end 60 - 52 = 8 misses and 60 - 51 = 9 hits.
    const Case cases[] = {
        { 30, 2, true }, { 9, 2, true },   { 51, 2, true }, // along the middle
        { 8, 2, false }, { 52, 2, false },                  // within radius 8 of an end
        { 2, 2, false }, { 58, 2, false }, { 30, 9, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GridCables::IsHit (hit, shape, 8, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST (GridConnectionRule, JacksJoinAlongARowToTheRightOrBetweenAdjacentColumns)
{
    using Kind = GridConnectionRule::Target::Kind;
    struct Case
    {
        Loc jack;
        bool isInput;
        Kind kind;
        Loc target;
        bool valid;
        // In signal order whichever jack the user began with: starting at the input of (1, 4) and
        // ending on (1, 2), the source is (1, 2).
        Loc source, destination;
    };
    // Within a row the other cell may be several columns away; in a different row it must be in
    // the neighbouring column, so (3, 3) can feed (1, 4) and (3, 2) cannot. The grid's own input
    // and output have no target cell and take the row of the jack.
    const Case cases[] = {
        { { 1, 4 }, true, Kind::jack, { 1, 2 }, true, { 1, 2 }, { 1, 4 } },
        { { 1, 4 }, true, Kind::jack, { 3, 3 }, true, { 3, 3 }, { 1, 4 } },
        { { 1, 4 }, true, Kind::jack, { 3, 2 }, false, {}, {} },
        { { 1, 4 }, true, Kind::jack, { 1, 5 }, false, {}, {} },
        { { 1, 4 }, true, Kind::jack, { 1, 4 }, false, {}, {} }, // its own cell
        { { 0, 2 }, false, Kind::jack, { 0, 8 }, true, { 0, 2 }, { 0, 8 } },
        { { 2, 5 }, false, Kind::jack, { 1, 6 }, true, { 2, 5 }, { 1, 6 } },
        { { 2, 5 }, false, Kind::jack, { 1, 7 }, false, {}, {} },
        { { 2, 5 }, false, Kind::jack, { 2, 4 }, false, {}, {} },
        { { 1, 3 }, true, Kind::gridInput, {}, true, { 1, in }, { 1, 3 } },
        { { 1, 3 }, false, Kind::gridInput, {}, false, {}, {} },
        { { 2, 9 }, false, Kind::gridOutput, {}, true, { 2, 9 }, { 2, out } },
        { { 2, 9 }, true, Kind::gridOutput, {}, false, {}, {} },
        { { 2, 9 }, true, Kind::other, { 2, 3 }, false, {}, {} },
    };
    for (const auto& c : cases)
    {
        const auto result = GridConnectionRule::Validate ({ c.jack, c.isInput }, { c.kind, c.target });
        // ASSERT and not EXPECT, because the result is dereferenced below and must not be empty
        // there.
        ASSERT_EQ (result.has_value(), c.valid)
            << c.jack.row << "," << c.jack.column << " -> " << c.target.row << "," << c.target.column;
        if (c.valid)
        {
            EXPECT_EQ (*result, (GridConnectionRule::Connection { c.source, c.destination }));
        }
    }
}

TEST (GridConnectionRule, TargetsOfAPendingConnectionRunAlongTheRowThenDownTheAdjacentColumn)
{
    // (2, 1) is listed twice, once as part of the row and once as part of the adjacent column; the
    // list keeps duplicates.
    const std::vector<Loc> fromInput { { 2, 0 }, { 2, 1 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 } };
    EXPECT_EQ (GridConnectionRule::TargetCells ({ { 2, 2 }, true }), fromInput);
    // An input in column 0 has no cells to its left, and the grid input itself is not listed as a
    // target.
    EXPECT_TRUE (GridConnectionRule::TargetCells ({ { 2, 0 }, true }).empty());
    const std::vector<Loc> fromOutput { { 1, 11 } };
    EXPECT_EQ (GridConnectionRule::TargetCells ({ { 1, 10 }, false }).front(), fromOutput.front());
    // One cell along the row, (1, 11), plus the four cells of column 11.
    EXPECT_EQ (GridConnectionRule::TargetCells ({ { 1, 10 }, false }).size(), 5u);
    EXPECT_TRUE (GridConnectionRule::TargetCells ({ { 1, 11 }, false }).empty());
}

namespace
{
    using Inserts = std::vector<std::pair<int, int>>;        // offset, effect
    using Connects = std::vector<std::tuple<int, int, int>>; // from, to, byte

    // Plain pairs let a whole list be compared at once, order included, which matters because the
    // shunts are handed out in path order.
    Inserts InsertsOf (const GridConnectionRule::Plan& plan)
    {
        Inserts list;
        for (const auto& i : plan.inserts)
            list.emplace_back (i.cell, i.effectId);
        return list;
    }

    Connects ConnectsOf (const GridConnectionRule::Plan& plan)
    {
        Connects list;
        for (const auto& c : plan.connects)
            list.emplace_back (c.fromCell, c.toCell, c.connect);
        return list;
    }
} // namespace

TEST (GridConnectionRule, ARowPathFillsEveryEmptyCellWithTheLowestFreeShuntsNearestTheSourceFirst)
{
    QORGrid grid;
    Fill (grid, { { { 0, 2 }, { 106 } },
                  { { 0, 5 }, { 110 } },
                  { { 0, 8 }, { 112 } },
                  { { 3, 0 }, { 300 } },
                  { { 3, 1 }, { 301 } } });

    // The path covers offsets 8, 12, 16, 20, 24, 28 and 32. Shunts 300 and 301 are in use on row
    // 3, so the empty cells 12, 16, 24 and 28 take 302 to 305. The block at 20 stays and is linked
    // through.
    const auto plan = GridConnectionRule::PlanConnection (grid, { { 0, 2 }, { 0, 8 } });
    EXPECT_TRUE (plan.send);
    EXPECT_EQ (InsertsOf (plan), (Inserts { { 12, 302 }, { 16, 303 }, { 24, 304 }, { 28, 305 } }));
    // Each record links two neighbours on the path, so seven cells need six. The last number is 1
    // to make a link; DisconnectRecord uses 0 to remove one.
    EXPECT_EQ (ConnectsOf (plan),
               (Connects { { 8, 12, 1 }, { 12, 16, 1 }, { 16, 20, 1 }, { 20, 24, 1 }, { 24, 28, 1 }, { 28, 32, 1 } }));
}

TEST (GridConnectionRule, PathsFromTheGridInputAndBetweenRowsNameOnlyCells)
{
    QORGrid grid;
    Fill (grid, { { { 2, 5 }, { 106 } } });

    // Cells 1, 5, 9 and 13 are all empty, the destination included, so each gets a shunt. Only
    // three records follow, because the step from the grid input into cell 1 has no source offset
    // to name.
    const auto fromInput = GridConnectionRule::PlanConnection (grid, { { 1, in }, { 1, 3 } });
    EXPECT_TRUE (fromInput.send);
    EXPECT_EQ (InsertsOf (fromInput), (Inserts { { 1, 300 }, { 5, 301 }, { 9, 302 }, { 13, 303 } }));
    EXPECT_EQ (ConnectsOf (fromInput), (Connects { { 1, 5, 1 }, { 5, 9, 1 }, { 9, 13, 1 } }));

    // (2, 5) is 2 + 20 = 22 and (1, 6) is 1 + 24 = 25. The source is filled already, so only the
    // destination needs a shunt.
    const auto acrossRows = GridConnectionRule::PlanConnection (grid, { { 2, 5 }, { 1, 6 } });
    EXPECT_EQ (InsertsOf (acrossRows), (Inserts { { 25, 300 } }));
    EXPECT_EQ (ConnectsOf (acrossRows), (Connects { { 22, 25, 1 } }));

    // A filled column-0 cell joined to the grid input: one request with no records at all.
    Fill (grid, { { { 0, 0 }, { 106 } } });
    // Empty lists do not mean there is nothing to do: a caller has to go by send, not by the
    // number of records.
    const auto filledFromInput = GridConnectionRule::PlanConnection (grid, { { 0, in }, { 0, 0 } });
    EXPECT_TRUE (filledFromInput.send);
    EXPECT_TRUE (filledFromInput.inserts.isEmpty());
    EXPECT_TRUE (filledFromInput.connects.isEmpty());

    // A path to the left and a change of row across three columns are refused here as well, so
    // planning does not rely on Validate having run first.
    EXPECT_FALSE (GridConnectionRule::PlanConnection (grid, { { 0, 5 }, { 0, 3 } }).send);
    EXPECT_FALSE (GridConnectionRule::PlanConnection (grid, { { 0, 2 }, { 1, 5 } }).send);
}

TEST (GridConnectionRule, WithoutAFreeShuntForEveryEmptyCellNothingIsSent)
{
    std::map<std::pair<int, int>, Cell> cells;
    // Fills columns 1 to 8 and three cells of column 9 with shunts 300 to 334. The last, i = 34,
    // lands in row 34 % 4 = 2 and column 1 + 34 / 4 = 9.
    for (int i = 0; i < 35; ++i)
        cells[{ i % 4, 1 + i / 4 }] = { (juce::uint16) (300 + i) };
    cells[{ 3, 10 }] = { 106 };
    QORGrid grid;
    Fill (grid, cells);

    // Row 3: (3, 9) holds shunt 334 ... (3, 10) a block, (3, 11) and (3, 0) empty.
    const auto twoEmpty = GridConnectionRule::PlanConnection (grid, { { 3, in }, { 3, 11 } });
    // All or nothing: 335 is still free, as the next plan shows, yet the row has more empty cells
    // than there are free shunts. The plan then reports a shortage instead of a partly built path.
    EXPECT_TRUE (twoEmpty.shortage);
    EXPECT_FALSE (twoEmpty.send);

    const auto oneEmpty = GridConnectionRule::PlanConnection (grid, { { 3, 10 }, { 3, 11 } });
    EXPECT_TRUE (oneEmpty.send);
    EXPECT_EQ (InsertsOf (oneEmpty), (Inserts { { 47, 335 } }));
}

TEST (GridConnectionRule, OnlyCablesBetweenTwoCellsHaveADisconnectRecord)
{
    // Names the same offsets, 22 and 25, as the connect record for this path above, with 0 in
    // place of 1.
    const auto record = GridConnectionRule::DisconnectRecord ({ { 2, 5 }, { 1, 6 } });
    ASSERT_TRUE (record.has_value());
    EXPECT_EQ (record->fromCell, 22);
    EXPECT_EQ (record->toCell, 25);
    EXPECT_EQ (record->connect, 0);
    EXPECT_FALSE (GridConnectionRule::DisconnectRecord ({ { 1, in }, { 1, 0 } }).has_value());
    EXPECT_FALSE (GridConnectionRule::DisconnectRecord ({ { 1, 11 }, { 1, out } }).has_value());
}

TEST (GridDropDecision, DropsMoveSwapOrInsertByTargetAndAction)
{
    using Kind = GridDropDecision::Kind;
    constexpr int move = GridDropDecision::actionMove, swap = GridDropDecision::actionSwap;
    struct Case
    {
        const char* what;
        Loc source;
        juce::uint16 sourceEffect;
        Loc target;
        juce::uint16 targetEffect;
        int action;
        Kind kind;
        // Direction is 0 for left, 1 for right, 2 for up and 3 for down, and count is the number
        // of steps: (0, 7) to (0, 2) gives 0 and 5. Both are also 0 for kinds other than move, so
        // read them only after checking the kind.
        int direction, count;
    };
    // Onto an empty cell the move action gives a move within the same row or column and an insert
    // elsewhere. Onto an occupied cell the action decides: swap exchanges the two, move inserts. A
    // shunt has its own kind even along a row, and a source at column 20 lies off the grid.
    const Case cases[] = {
        { "right along the row", { 0, 2 }, 106, { 0, 7 }, 0, move, Kind::move, 1, 5 },
        { "left along the row", { 0, 7 }, 106, { 0, 2 }, 0, move, Kind::move, 0, 5 },
        { "down the column", { 0, 2 }, 106, { 3, 2 }, 0, move, Kind::move, 3, 3 },
        { "up the column", { 3, 2 }, 106, { 1, 2 }, 0, move, Kind::move, 2, 2 },
        { "elsewhere", { 0, 2 }, 106, { 2, 5 }, 0, move, Kind::insert, 0, 0 },
        { "onto a block", { 0, 2 }, 106, { 2, 5 }, 110, swap, Kind::swap, 0, 0 },
        { "onto a block, Cmd", { 0, 2 }, 106, { 2, 5 }, 110, move, Kind::insert, 0, 0 },
        { "a shunt", { 0, 2 }, 301, { 0, 7 }, 0, move, Kind::moveShunt, 0, 0 },
        { "onto itself", { 0, 2 }, 106, { 0, 2 }, 106, swap, Kind::nothing, 0, 0 },
        { "from outside", { 0, 20 }, 106, { 0, 2 }, 0, move, Kind::nothing, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto d = GridDropDecision::Decide (c.source, c.sourceEffect, c.sourceEffect == 301, c.target,
                                                 c.targetEffect, c.action);
        EXPECT_EQ (d.kind, c.kind) << c.what;
        // A drop that does nothing is judged by its kind alone; its other members are left
        // unchecked.
        if (d.kind == Kind::nothing)
            continue;
        EXPECT_EQ (d.sourceOffset, c.source.Offset()) << c.what;
        EXPECT_EQ (d.targetOffset, c.target.Offset()) << c.what;
        EXPECT_EQ (d.effectId, c.sourceEffect) << c.what;
        EXPECT_EQ (d.direction, c.direction) << c.what;
        EXPECT_EQ (d.count, c.count) << c.what;
        // The target is selected again after a move, a shunt move or an insert, but not after a
        // swap.
        EXPECT_EQ (d.reselectTarget, c.kind != Kind::swap) << c.what;
    }
    // Offset 0 is a real cell, (0, 0), so it cannot double as a mark for no target.
    EXPECT_EQ (GridDropDecision::Decide ({ 2, 5 }, 106, false, { 0, 0 }, 0, move).targetOffset, 0);
    EXPECT_EQ (GridDropDecision::Decide ({ 0, 2 }, 106, false, { 2, 5 }, 0, move).targetOffset, 22);
}

TEST (GridNavigation, ArrowKeysWalkTheCellsAndStopAtTheGridEnds)
{
    using Key = GridNavigation::Key;
    struct Case
    {
        std::optional<Loc> from;
        Key key;
        Loc to;
    };
    // With nothing selected, a key selects (0, 0). Moves stop at the edges and do not wrap. The
    // input and output columns are stops of their own: left from (1, 0) goes to (1, in), a further
    // left stays there, and down still changes the row.
    const Case cases[] = {
        { std::nullopt, Key::left, { 0, 0 } },     { Loc { 0, 0 }, Key::up, { 0, 0 } },
        { Loc { 3, 4 }, Key::down, { 3, 4 } },     { Loc { 1, 4 }, Key::down, { 2, 4 } },
        { Loc { 1, 4 }, Key::left, { 1, 3 } },     { Loc { 1, 0 }, Key::left, { 1, in } },
        { Loc { 1, 11 }, Key::right, { 1, out } }, { Loc { 0, in }, Key::left, { 0, in } },
        { Loc { 0, in }, Key::right, { 0, 0 } },   { Loc { 0, out }, Key::right, { 0, out } },
        { Loc { 0, out }, Key::left, { 0, 11 } },  { Loc { 0, in }, Key::down, { 1, in } },
    };
    for (const auto& c : cases)
    {
        const auto to = GridNavigation::Next (c.from, c.key);
        // 99 stands for no selection in the failure text, as an empty optional has no column to
        // print.
        EXPECT_EQ (to, c.to) << (int) c.key << " from " << (c.from ? c.from->column : 99);
    }
}

TEST (GridCodeTable, SequencerCodesMapToTheGridsActions)
{
    using A = GridCodeTable::Action;
    // In the pairs 2 and 3, 20 and 21, 22 and 23, 36 and 37, 42 and 43, and 140 and 141, the first
    // code disables the grid and the second enables it again. Changing one half of a pair without
    // the other could leave the grid disabled.
    const std::pair<int, A> cases[] = {
        { 1, A::nothing },
        { 0, A::nothing },
        { 142, A::nothing },
        { 21, A::redrawEnableCheckError },
        { 37, A::redrawEnableCheckError },
        { 43, A::redrawEnableCheckError },
        { 55, A::redrawEnableCheckError },
        { 23, A::redrawEnable },
        { 77, A::redrawEnable },
        { 22, A::disableRemember },
        { 42, A::disableRemember },
        { 3, A::updateStatesEnable },
        { 79, A::updateStatesEnable },
        { 81, A::enableUpdateXy },
        { 111, A::updateBlockStates },
        { 69, A::resetBlockStates },
        { 71, A::resetBlockStates },
        { 7, A::enable },
        { 141, A::enable },
        { 12, A::nothing },
        { 19, A::nothing },
        { 110, A::nothing },
        { 126, A::nothing },
        { 2, A::disable },
        { 36, A::disable },
        { 20, A::disable },
        { 140, A::disable },
    };
    for (const auto& [code, action] : cases)
        EXPECT_EQ (GridCodeTable::ActionFor (code), action) << code;
}

TEST (GridCodeTable, TheBusyFlagFollowsSuccessfulCodesAndAFailedEndClearsIt)
{
    struct Case
    {
        bool busy;
        int code;
        bool ok, begin;
        bool after;
    };
    // The first, third and fourth cases follow a request that times out: 36 sets the flag, code 1
    // leaves it set, and the failed 37 clears it. If a failed end were ignored like code 1, the
    // grid would stay busy.
    const Case cases[] = {
        { false, 36, true, true, true },   // a begin
        { true, 37, true, false, false },  // its end
        { true, 1, false, false, true },   // the time-out code alone changes nothing
        { true, 37, false, false, false }, // the failed end that follows it
        { false, 1, false, false, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GridCodeTable::BusyAfter (c.busy, c.code, c.ok, c.begin), c.after) << c.code;
}

TEST (BlockStatePoll, IsDueOncePerHalfSecondAndNeverWhileHeld)
{
    FakeClock clock;
    BlockStatePoll poll (clock);
    // A new poll is due at once. Answering true also restarts the half second, so a call to IsDue
    // has an effect and must not be made just to look.
    EXPECT_TRUE (poll.IsDue (false));
    clock.advance (499);
    EXPECT_FALSE (poll.IsDue (false));
    clock.advance (1);
    // Exactly 500 ms have passed, so only the hold refuses here. A refusal does not restart the
    // interval, and the next call, no longer held, is due without more waiting.
    EXPECT_FALSE (poll.IsDue (true));
    EXPECT_TRUE (poll.IsDue (false));
    clock.advance (600);
    EXPECT_FALSE (poll.IsDue (true));
    EXPECT_TRUE (poll.IsDue (false));
    // No time has passed since the true answer just above, so the new interval has only begun.
    EXPECT_FALSE (poll.IsDue (false));
}

TEST (JackPainting, TheRingAndPictureFollowSelectionTargetAndHover)
{
    using C = JackPainting::Case;
    using P = JackPainting::Picture;
    struct Case
    {
        JackPainting::State state;
        C paintCase;
        P picture;
    };
    // The flags work by rank. With the first one false nothing is painted, even if the rest are
    // true. Then the second selects, ahead of the third, which highlights; the fourth turns that
    // into highlightOver. Without those, the fourth or the fifth alone gives mouseOver. The sixth
    // only matters while highlighted, where it picks breakCable instead of makeCable; by itself it
    // paints nothing.
    const Case cases[] = {
        { { false, true, true, true, true, true }, C::nothing, P::none },
        { { true, true, true, true, false, false }, C::selected, P::selected },
        { { true, false, true, false, false, true }, C::highlight, P::breakCable },
        { { true, false, true, false, false, false }, C::highlight, P::makeCable },
        { { true, false, true, true, false, false }, C::highlightOver, P::makeCable },
        { { true, false, false, true, false, true }, C::mouseOver, P::mouseOver },
        { { true, false, false, false, true, false }, C::mouseOver, P::mouseOver },
        { { true, false, false, false, false, true }, C::nothing, P::none },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (JackPainting::CaseOf (c.state), c.paintCase);
        EXPECT_EQ (JackPainting::PictureOf (c.state), c.picture);
    }
}

TEST (JackPainting, APictureLargerThanTheJackIsFittedElseCentredAtItsScaledSize)
{
    // A 17 by 17 picture does not fit a jack of 11 and is shrunk to it. The first two areas share
    // the centre 8.5, from 3 + 11 / 2 and from 17 / 2, so shrinking does not shift the picture.
    // The expected values are whole numbers, halves and quarters, which floats hold exactly, so
    // comparing for equality works.
    EXPECT_EQ (JackPainting::PictureArea ({ 11, 11 }, 17, 17, 1.0, 1.0f), juce::Rectangle<float> (3, 3, 11, 11));
    EXPECT_EQ (JackPainting::PictureArea ({ 11, 11 }, 17, 17, 1.5, 1.0f), juce::Rectangle<float> (0, 0, 17, 17));
    EXPECT_EQ (JackPainting::PictureArea ({ 11, 11 }, 17, 17, 2.0, 2.0f), juce::Rectangle<float> (2, 2, 17, 17));
    EXPECT_EQ (JackPainting::PictureArea ({ 22, 11 }, 17, 17, 2.0, 1.0f), juce::Rectangle<float> (1, 5.25f, 17, 8.5f));
}
