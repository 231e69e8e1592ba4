#pragma once

#include "ui/editors/grid/GridLocation.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class QORGrid;

// The geometry of the grid's cables, kept apart from the widgets so it can be checked without events.
namespace GridCables
{
    struct Cable
    {
        GridLocation source;
        GridLocation destination;

        bool operator== (const Cable& other) const = default;
    };

    // Every cable the grid shows: bit r of a cell's mask is a cable from row r of the previous column (the
    // grid input for column 0); every block of column 11 also feeds the grid output at its own row.
    std::vector<Cable> CablesOfGrid (const QORGrid& grid);

    // Where a cable lies, in the grid's coordinates, and its curve in the cable's own coordinates.
    struct Shape
    {
        juce::Rectangle<int> bounds;
        juce::Point<float> start, control1, control2, end;
    };

    // Half the thickness, rounded half to even, pads the bounds twice above and below so a flat cable still
    // has an area; both tangents are horizontal, the control points half the width in from each end.
    Shape ShapeBetween (juce::Point<int> start, juce::Point<int> end, float thickness);

    juce::Path CurveOf (const Shape& shape);

    // A point (cable coordinates) takes the cable only inside its hit path and farther than the end radius
    // from both ends, so clicks on the ends reach the jacks below.
    bool IsHit (const juce::Path& hitPath, const Shape& shape, int endRadius, int x, int y);
} // namespace GridCables
