/*
 * Chooses the device operation for a block dropped on another cell, from the two positions, what
 * they hold and the drag action. The tests run in order of precedence: swap, filled target, shunt,
 * then straight or diagonal path. A drop on itself or outside the cells keeps the kind at nothing.
 */
#include "ui/editors/grid/GridDropDecision.h"

#include "device/protocol/QORSysexMsg.h"

GridDropDecision GridDropDecision::Decide (GridLocation source,
                                           juce::uint16 sourceEffect,
                                           bool sourceIsShunt,
                                           GridLocation target,
                                           juce::uint16 targetEffect,
                                           int action)
{
    GridDropDecision decision;
    if (source == target || ! source.IsCell() || ! target.IsCell())
        return decision;

    decision.sourceOffset = source.Offset();
    decision.targetOffset = target.Offset();
    decision.effectId = sourceEffect;

    if (action == actionSwap)
    {
        decision.kind = Kind::swap;
        return decision;
    }

    // A shunt is tested before the path, so it is not moved by direction and count even along a
    // row.
    decision.reselectTarget = true;
    if (targetEffect != 0)
        decision.kind = Kind::insert; // Cmd held over a filled cell: copy the source's effect onto it
    else if (sourceIsShunt)
        decision.kind = Kind::moveShunt;
    else if (source.row == target.row)
    {
        // From (1, 2) to (1, 5) this is a move to the right with count 3. A diagonal drop has no
        // single direction and ends as an insert.
        decision.kind = Kind::move;
        decision.direction = target.column > source.column ? SysEx_Move_Effect_Right : SysEx_Move_Effect_Left;
        decision.count = std::abs (target.column - source.column);
    }
    else if (source.column == target.column)
    {
        decision.kind = Kind::move;
        decision.direction = target.row > source.row ? SysEx_Move_Effect_Down : SysEx_Move_Effect_Up;
        decision.count = std::abs (target.row - source.row);
    }
    else
        decision.kind = Kind::insert;

    return decision;
}
