/*
 * Works out the neighbour of the selected grid element for an arrow key. Columns -1 and -2 mark
 * the input and output and are not in screen order, so stepping on or off them is handled apart
 * from plain counting.
 */
#include "ui/editors/grid/GridNavigation.h"

namespace GridNavigation
{
    GridLocation Next (std::optional<GridLocation> selected, Key key)
    {
        if (! selected.has_value())
            return { 0, 0 };

        auto row = selected->row;
        auto column = selected->column;
        switch (key)
        {
            case Key::up: --row; break;
            case Key::down: ++row; break;
            case Key::left:
                if (column == GridLocation::outputColumn)
                    column = GridLocation::columns - 1;
                else if (column != GridLocation::inputColumn)
                    --column;
                break;
            case Key::right:
                if (column == GridLocation::inputColumn)
                    column = 0;
                else if (column != GridLocation::outputColumn)
                    ++column;
                break;
        }

        row = juce::jlimit (0, GridLocation::rows - 1, row);
        // Right from column 11 gives 12, which becomes the output. Left from column 0 gives -1,
        // which already is the input.
        if (column == GridLocation::columns)
            column = GridLocation::outputColumn;
        return { row, column };
    }
} // namespace GridNavigation
