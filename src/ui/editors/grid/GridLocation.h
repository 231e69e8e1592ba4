#pragma once

#include <juce_core/juce_core.h>

// A position on the routing grid: a cell (rows 0..3, columns 0..11), or the grid input (column -1) or the
// grid output (column -2) at the height of a row.
struct GridLocation
{
    static constexpr int rows = 4;
    static constexpr int columns = 12;
    static constexpr int inputColumn = -1;
    static constexpr int outputColumn = -2;

    int row = 0;
    int column = 0;

    bool IsCell() const { return row >= 0 && row < rows && column >= 0 && column < columns; }
    bool IsGridInput() const { return column == inputColumn; }
    bool IsGridOutput() const { return column == outputColumn; }
    // The device's cell offset; only meaningful for a cell.
    int Offset() const { return row + rows * column; }

    static GridLocation FromOffset (int offset) { return { offset % rows, offset / rows }; }

    bool operator== (const GridLocation& other) const = default;
};
