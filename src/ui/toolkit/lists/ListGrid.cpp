/*
 * Turns a cell count and a layout mode into rows and columns, and grid places into pixel
 * rectangles. The row count found by Dimensions is what Locate divides by, and the cell size from
 * RowHeight and ColumnWidth feeds CellBounds and ContentBounds.
 */
#include "ui/toolkit/lists/ListGrid.h"

#include <cmath>

namespace
{
    int CeilingDivision (int count, int divisor)
    {
        // Adding divisor - 1 before the truncating division rounds up: 7 cells in 3 rows give 9 /
        // 3 = 3 columns, and 0 cells give 0. The divisor must be positive.
        return (count + divisor - 1) / divisor;
    }
} // namespace

ListGrid ListGrid::Dimensions (
    LAYOUT_MODE mode, int layoutCount, int cellCount, int viewportHeight, int scrollbarThickness, int rowHeight)
{
    const int count = juce::jmax (1, layoutCount);
    const int cells = juce::jmax (0, cellCount);
    ListGrid grid;

    switch (mode)
    {
        case LAYOUT_FIXED_COLUMNS:
            grid.columns = count;
            grid.rows = CeilingDivision (cells, count);
            return grid;

        case LAYOUT_FIXED_ROWS: grid.rows = count; break;

        case LAYOUT_FIT_HEIGHT:
        default:
        {
            const int available = juce::jmax (0, viewportHeight - scrollbarThickness - 1);
            // A viewport 200 high with a 12-pixel bar leaves 187, so 20-pixel rows come to 9. A
            // view too low for one row still gets one, which keeps the division for the columns
            // valid.
            grid.rows = rowHeight > 0 ? juce::jmax (1, available / rowHeight) : 1;
            break;
        }
    }

    grid.columns = CeilingDivision (cells, grid.rows);
    return grid;
}

void ListGrid::Locate (int index, int rows, int& row, int& column)
{
    if (rows <= 0)
    {
        row = column = 0;
        return;
    }

    // With 4 rows, index 9 falls in row 1 of column 2.
    row = index % rows;
    column = index / rows;
}

int ListGrid::RowHeight (int minimumHeight, float numberFontHeight, float nameFontHeight)
{
    const float tallest = juce::jmax (numberFontHeight, nameFontHeight);
    // nearbyint rounds halves to even under the default rounding mode.
    return tallest > (float) minimumHeight ? static_cast<int> (std::nearbyint (tallest)) : minimumHeight;
}

int ListGrid::ColumnWidth (int minimumWidth, int widestText, int spacer)
{
    return juce::jmax (minimumWidth, widestText) + spacer;
}

juce::Rectangle<int> ListGrid::CellBounds (int row, int column, int cellWidth, int cellHeight)
{
    return { column * cellWidth, row * cellHeight + 1, cellWidth, cellHeight };
}

juce::Rectangle<int> ListGrid::ContentBounds (const ListGrid& grid, int cellWidth, int cellHeight)
{
    // An empty grid gets no extra pixel, since no cell is there to be shifted down.
    const int height = grid.rows * cellHeight + (grid.rows > 0 && grid.columns > 0 ? 1 : 0);
    return { 0, 0, grid.columns * cellWidth, height };
}

int ListGrid::TextWidth (const std::optional<juce::Font>& font, float height, const juce::String& text)
{
    if (! font.has_value())
        return 0;

    return static_cast<int> (std::ceil (font->withHeight (height).getStringWidthFloat (text)));
}

int ListGrid::ItemWidth (const std::optional<juce::Font>& numberFont,
                         float numberHeight,
                         const std::optional<juce::Font>& nameFont,
                         float nameHeight,
                         const juce::String& number,
                         const juce::String& name)
{
    return TextWidth (numberFont, numberHeight, number) + TextWidth (nameFont, nameHeight, name + "W");
}
