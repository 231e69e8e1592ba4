/*
 * Turns the connection masks of a grid into a list of cables, and two end points into the bounds
 * and curve of a single cable. ShapeBetween makes the shape that CurveOf traces and IsHit measures
 * against, so a hit path must be stroked from the curve of the shape it is tested with.
 */
#include "ui/editors/grid/GridCables.h"

#include "device/model/grid/QORGrid.h"

#include <cmath>

namespace GridCables
{
    std::vector<Cable> CablesOfGrid (const QORGrid& grid)
    {
        std::vector<Cable> cables;
        for (int offset = 0; offset < grid.GetCount(); ++offset)
        {
            const auto cell = GridLocation::FromOffset (offset);
            const auto* element = grid.GetElement (offset);
            if (! cell.IsCell() || element == nullptr)
                continue;

            // For the cell at offset 5 (row 1, column 1), flags of binary 0101 give cables from
            // rows 0 and 2 of column 0. In column 0 the subtraction yields -1, which is the grid
            // input's column.
            for (int row = 0; row < GridLocation::rows; ++row)
                if ((element->connectedFlags & (1 << row)) != 0)
                    cables.push_back ({ { row, cell.column - 1 }, cell });

            if (cell.column == GridLocation::columns - 1 && element->effectId != 0)
                cables.push_back ({ cell, { cell.row, GridLocation::outputColumn } });
        }
        return cables;
    }

    Shape ShapeBetween (juce::Point<int> start, juce::Point<int> end, float thickness)
    {
        // nearbyint rounds half to even in the default rounding mode.
        const auto h = (int) std::nearbyint (thickness * 0.5);
        Shape shape;
        shape.bounds = { juce::jmin (start.x, end.x), juce::jmin (start.y, end.y) - 2 * h, std::abs (end.x - start.x),
                         std::abs (end.y - start.y) + 4 * h };

        // Start (10, 20), end (50, 20) and thickness 4 give h = 2 and bounds of 40 by 8 at (10,
        // 16); the ends become (0, 4) and (40, 4), and both control points (20, 4).
        const auto origin = shape.bounds.getPosition();
        const auto a = start - origin;
        const auto b = end - origin;
        const auto m = (b.x - a.x) / 2;
        shape.start = a.toFloat();
        shape.control1 = juce::Point<int> (a.x + m, a.y).toFloat();
        shape.control2 = juce::Point<int> (b.x - m, b.y).toFloat();
        shape.end = b.toFloat();
        return shape;
    }

    juce::Path CurveOf (const Shape& shape)
    {
        juce::Path curve;
        curve.startNewSubPath (shape.start);
        curve.cubicTo (shape.control1, shape.control2, shape.end);
        return curve;
    }

    bool IsHit (const juce::Path& hitPath, const Shape& shape, int endRadius, int x, int y)
    {
        const juce::Point<float> p ((float) x, (float) y);
        // Distances are cut to whole units before the comparison: with a radius of 10, a point
        // 10.9 away counts as 10 and misses.
        const auto fromStart = (int) p.getDistanceFrom (shape.start);
        const auto fromEnd = (int) p.getDistanceFrom (shape.end);
        return hitPath.contains (p) && fromStart > endRadius && fromEnd > endRadius;
    }
} // namespace GridCables
