#pragma once

#include "ui/editors/grid/GridLocation.h"

// What dropping one grid block onto another cell asks of the device.
struct GridDropDecision
{
    enum class Kind
    {
        nothing,
        swap,      // SwapBlocks (source offset, target offset)
        insert,    // InsertEffectAtGridOffset (target offset, effect)
        moveShunt, // one "Insert Block" of two entries: empty the source, place the effect on the target
        move,      // MoveEffectAt (source offset, direction, count)
    };

    // Drag actions as the block shows them by its cursor.
    static constexpr int actionMove = 1;
    static constexpr int actionSwap = 3;

    Kind kind = Kind::nothing;
    int sourceOffset = 0;
    int targetOffset = 0;
    juce::uint16 effectId = 0;
    int direction = 0; // SysEx_Move_Effect_Direction
    int count = 0;
    // Every move asks the grid to select the target after its next redraw.
    bool reselectTarget = false;

    // The target holds targetEffect; the source holds sourceEffect (a shunt when sourceIsShunt).
    static GridDropDecision Decide (GridLocation source,
                                    juce::uint16 sourceEffect,
                                    bool sourceIsShunt,
                                    GridLocation target,
                                    juce::uint16 targetEffect,
                                    int action);
};
