/*
 * Decides whether two ends of the grid may be joined and turns an accepted pair into device
 * records. Validate orders the pair from source to destination, whichever end was picked first,
 * and PlanConnection relies on that order when it walks the path from left to right. TargetCells
 * lists the cells that Validate would accept for the same jack, so a change to one rule has to be
 * made in both.
 */
#include "ui/editors/grid/GridConnectionRule.h"

#include "device/model/grid/QORGrid.h"

namespace GridConnectionRule
{
    std::optional<Connection> Validate (const Jack& selected, const Target& target)
    {
        const auto r = selected.cell.row;
        const auto k = selected.cell.column;
        switch (target.kind)
        {
            case Target::Kind::gridInput:
                // An input jack can take the grid input and an output jack can feed the grid
                // output. The cable runs level, at the row of the selected jack.
                if (selected.isInput)
                    return Connection { { r, GridLocation::inputColumn }, selected.cell };
                return std::nullopt;

            case Target::Kind::gridOutput:
                if (! selected.isInput)
                    return Connection { selected.cell, { r, GridLocation::outputColumn } };
                return std::nullopt;

            case Target::Kind::jack:
            {
                const auto r2 = target.cell.row;
                const auto k2 = target.cell.column;
                if (! target.cell.IsCell())
                    return std::nullopt;
                // An output jack at (1, 3) may reach (1, 7) along its row or (2, 4) in the next
                // column, but not (2, 5). For an input jack the same rule is mirrored to the left,
                // and the target becomes the source.
                if (selected.isInput && ((r2 == r && k2 < k) || k2 == k - 1))
                    return Connection { target.cell, selected.cell };
                if (! selected.isInput && ((r2 == r && k2 > k) || k2 == k + 1))
                    return Connection { selected.cell, target.cell };
                return std::nullopt;
            }

            case Target::Kind::other: break;
        }
        return std::nullopt;
    }

    // The neighbour in the jack's own row is listed twice, once by each loop: an input jack at (1,
    // 3) gives (1, 0), (1, 1), (1, 2), then rows 0 to 3 of column 2. Callers must tolerate the
    // repeat. An input in column 0 or an output in column 11 gives an empty list.
    std::vector<GridLocation> TargetCells (const Jack& selected)
    {
        const auto r = selected.cell.row;
        const auto k = selected.cell.column;
        std::vector<GridLocation> cells;
        if (selected.isInput)
        {
            for (int column = 0; column < k; ++column)
                cells.push_back ({ r, column });
            if (k > 0)
                for (int row = 0; row < GridLocation::rows; ++row)
                    cells.push_back ({ row, k - 1 });
        }
        else
        {
            for (int column = k + 1; column < GridLocation::columns; ++column)
                cells.push_back ({ r, column });
            if (k < GridLocation::columns - 1)
                for (int row = 0; row < GridLocation::rows; ++row)
                    cells.push_back ({ row, k + 1 });
        }
        return cells;
    }

    namespace
    {
        struct Planner
        {
            const QORGrid& grid;
            Plan plan;
            juce::Array<juce::uint16> chosen;

            void Fill (GridLocation cell)
            {
                if (grid.GetEffectId (cell.Offset()) != 0)
                    return;
                // The grid itself does not change while planning, so the shunts already picked are
                // passed along; otherwise two empty cells would receive the same one.
                const auto shunt = grid.GetNextAvailableShuntId (&chosen);
                if (shunt < 0)
                {
                    plan.shortage = true;
                    return;
                }
                plan.inserts.add ({ (juce::uint8) cell.Offset(), 0, (juce::uint16) shunt });
                chosen.add ((juce::uint16) shunt);
            }

            void Connect (GridLocation from, GridLocation to)
            {
                plan.connects.add ({ (juce::uint8) from.Offset(), (juce::uint8) to.Offset(), 1 });
            }
        };
    } // namespace

    Plan PlanConnection (const QORGrid& grid, const Connection& connection)
    {
        Planner planner { grid, {}, {} };
        const auto& source = connection.source;
        const auto& destination = connection.destination;

        if (source.row == destination.row && source.row >= 0 && source.row < GridLocation::rows)
        {
            // The grid input and output stand for the first and last column here, so the walk
            // covers real cells alone. Joining the input to a filled cell in column 0 therefore
            // yields no record at all.
            const auto a = source.IsGridInput() ? 0 : source.column;
            const auto b = destination.IsGridOutput() ? GridLocation::columns - 1 : destination.column;
            if (a < 0 || b >= GridLocation::columns || a > b)
                return {};
            // From (1, 2) to (1, 4) with just the middle cell empty, this makes one insert at
            // offset 13 and the connects 9 to 13 and 13 to 17.
            for (int column = a; column <= b; ++column)
            {
                planner.Fill ({ source.row, column });
                if (column > a)
                    planner.Connect ({ source.row, column - 1 }, { source.row, column });
            }
        }
        else if (source.IsCell() && destination.IsCell() && destination.column == source.column + 1)
        {
            planner.Fill (source);
            planner.Fill (destination);
            planner.Connect (source, destination);
        }
        else
            return {};

        // After a shortage the plan may still hold the records made so far; send is what tells the
        // caller not to use them.
        planner.plan.send = ! planner.plan.shortage;
        return planner.plan;
    }

    std::optional<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> DisconnectRecord (const Connection& connection)
    {
        if (! connection.source.IsCell() || ! connection.destination.IsCell())
            return std::nullopt;
        return QORSysexMsg::PAYLOAD_CONNECT_EFFECT { (juce::uint8) connection.source.Offset(),
                                                     (juce::uint8) connection.destination.Offset(), 0 };
    }
} // namespace GridConnectionRule
