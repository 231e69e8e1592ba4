#pragma once

#include "device/model/grid/QORGrid.h"

// Walks the identifiers of a grid: the cells in offset order, then (unless cells-only) the non-grid effects.
// Does not own the grid.
class QORGridIterator
{
public:
    QORGridIterator() = default;

    void SetGridObject (QORGrid* grid);
    void Reset (bool cellsOnly);
    bool IsReset();

    // The raw step: empty cells give 0.
    bool GetNext (juce::uint16& id);

    // Steps until a non-empty identifier (and, when skipShunts, not a shunt) comes up.
    bool GetNext (bool skipShunts, juce::uint16& id);

private:
    QORGrid* grid = nullptr;
    bool cellsOnly = true;
    int position = 0;
};
