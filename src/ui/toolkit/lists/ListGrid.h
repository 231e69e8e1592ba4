#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The arithmetic of the list control's grid: equally sized cells in columns that flow left to right, numbered
// column by column (index = row + column x rows). Every function depends on its arguments alone.
struct ListGrid
{
    enum LAYOUT_MODE : juce::int32
    {
        LAYOUT_FIT_HEIGHT = 0,    // as many rows as fit the visible height
        LAYOUT_FIXED_COLUMNS = 1, // a given number of columns
        LAYOUT_FIXED_ROWS = 2,    // a given number of rows
    };

    int rows = 0;
    int columns = 0;

    // The grid for `cellCount` cells. In fit-height mode the rows fit the viewport's height less the scroll
    // bar and the one-pixel top gap of the cells; at least one row, also for a row height of 0.
    static ListGrid Dimensions (
        LAYOUT_MODE mode, int layoutCount, int cellCount, int viewportHeight, int scrollbarThickness, int rowHeight);

    static int IndexOf (int row, int column, int rows) { return row + column * rows; }
    static void Locate (int index, int rows, int& row, int& column);

    // The row height: the minimum, or the taller font height rounded to the nearest integer (halves to even).
    static int RowHeight (int minimumHeight, float numberFontHeight, float nameFontHeight);
    // The column width: the minimum, or the widest text when wider, plus the spacer (the icon area).
    static int ColumnWidth (int minimumWidth, int widestText, int spacer);

    // Cells sit one pixel below their row's top, so the content is one pixel taller than its rows.
    static juce::Rectangle<int> CellBounds (int row, int column, int cellWidth, int cellHeight);
    static juce::Rectangle<int> ContentBounds (const ListGrid& grid, int cellWidth, int cellHeight);

    // Whole pixels, rounded up, of `text` in `font` at `height`; 0 without a font.
    static int TextWidth (const std::optional<juce::Font>& font, float height, const juce::String& text);
    // The width a cell needs for its texts: the number, then the name followed by "W".
    static int ItemWidth (const std::optional<juce::Font>& numberFont,
                          float numberHeight,
                          const std::optional<juce::Font>& nameFont,
                          float nameHeight,
                          const juce::String& number,
                          const juce::String& name);
};
