#pragma once

#include "ui/editors/grid/GridLocation.h"

#include <optional>

// Arrow-key moves of the grid's selection; the grid input sits at (0, -1), the grid output at (0, -2).
namespace GridNavigation
{
    enum class Key
    {
        up,
        down,
        left,
        right,
    };

    // The element to click next: cell (0, 0) when nothing is selected. The input and output stay at the
    // grid's left and right ends; rows are clamped.
    GridLocation Next (std::optional<GridLocation> selected, Key key);
} // namespace GridNavigation
