/*
 * Checks the arithmetic that arranges list cells in rows and columns, first through the static
 * grid functions with plain numbers and then through list controls that must show the same result
 * in their cells. Cells are numbered down one column and then the next, and a grid with fixed rows
 * is filled up to whole columns with filler cells. Sizes follow from the fonts, the texts and a
 * minimum, and the tests set these before DisplayItems builds the cells.
 */
#include "ui/toolkit/lists/ListGrid.h"
#include "ListTestSupport.h"

#include <gtest/gtest.h>

using ListTest::Items;
using ListTest::MakeList;

namespace
{
    constexpr auto fitHeight = ListGrid::LAYOUT_FIT_HEIGHT;
    constexpr auto fixedColumns = ListGrid::LAYOUT_FIXED_COLUMNS;
    constexpr auto fixedRows = ListGrid::LAYOUT_FIXED_ROWS;

    struct DimensionCase
    {
        ListGrid::LAYOUT_MODE mode;
        // The fixed modes get a view height of 0 in the table and still yield full grids; the
        // heights decide the rows in fitHeight alone.
        int layoutCount, cells, viewportHeight, scrollbar, rowHeight;
        int rows, columns;
    };
} // namespace

TEST (ListGrid, DimensionsFollowTheLayoutMode)
{
    // The dimension that is not fixed is rounded up: 512 cells in 24 rows need 22 columns, as 21
    // hold just 504. In fitHeight the rows come from the height less the bar and one pixel, so 100
    // - 18 - 1 = 81 gives 4 rows of 20, and 10 cells then take 3 columns. The result stays at one
    // row or more there, even when that height is negative or the row height is 0.
    const DimensionCase cases[] = {
        // mode         count cells  view  bar  row   rows cols
        { fixedRows, 24, 512, 0, 0, 20, 24, 22 }, // the bank manager: 528 cells
        { fixedRows, 24, 24, 0, 0, 20, 24, 1 },
        { fixedRows, 4, 0, 0, 0, 20, 4, 0 },    // no items: no columns
        { fixedColumns, 1, 7, 0, 0, 20, 7, 1 }, // the browser
        { fixedColumns, 3, 7, 0, 0, 20, 3, 3 },
        { fixedColumns, 3, 0, 0, 0, 20, 0, 3 },
        { fitHeight, 0, 10, 100, 18, 20, 4, 3 }, // 81 pixels below the bar and top gap
        { fitHeight, 0, 10, 99, 18, 20, 4, 3 },
        { fitHeight, 0, 10, 98, 18, 20, 3, 4 },  // 79 pixels hold three rows and the gap
        { fitHeight, 0, 10, 30, 18, 20, 1, 10 }, // lower than one row: still one
        { fitHeight, 0, 10, 5, 18, 20, 1, 10 },  // the bar taller than the view
        { fitHeight, 0, 10, 100, 18, 0, 1, 10 }, // a row height of 0
        { fixedRows, 0, 5, 0, 0, 20, 1, 5 },     // a count of 0 counts as 1
    };

    for (const auto& c : cases)
    {
        const auto grid =
            ListGrid::Dimensions (c.mode, c.layoutCount, c.cells, c.viewportHeight, c.scrollbar, c.rowHeight);
        EXPECT_EQ (grid.rows, c.rows) << "mode " << c.mode << ", " << c.cells << " cells, view " << c.viewportHeight;
        EXPECT_EQ (grid.columns, c.columns)
            << "mode " << c.mode << ", " << c.cells << " cells, view " << c.viewportHeight;
    }
}

TEST (ListGrid, IndexRunsDownEachColumnThenToTheNext)
{
    // The index is the column times the rows plus the row: 527 is 21 * 24 + 23, the last cell of a
    // grid of 24 by 22.
    struct
    {
        int index, rows, row, column;
    } const cases[] = {
        { 0, 4, 0, 0 }, { 3, 4, 3, 0 }, { 4, 4, 0, 1 }, { 5, 4, 1, 1 }, { 527, 24, 23, 21 }, { 6, 1, 0, 6 },
    };

    for (const auto& c : cases)
    {
        // Starting from -1 makes an output that Locate leaves unset fail the checks.
        int row = -1, column = -1;
        ListGrid::Locate (c.index, c.rows, row, column);
        EXPECT_EQ (row, c.row) << "index " << c.index;
        EXPECT_EQ (column, c.column) << "index " << c.index;
        // The way back must give the same index, so the two functions cannot drift apart.
        EXPECT_EQ (ListGrid::IndexOf (c.row, c.column, c.rows), c.index);
    }
}

TEST (ListGrid, RowHeightRoundsTheTallerFontToTheNearestEvenOnTies)
{
    // A tie goes to the even number, so 12.5 becomes 12 while 13.5 becomes 14; rounding halves up
    // would turn the first into 13. The minimum applies as well, which is why a font of 17 still
    // gives 20 in the fourth case.
    struct
    {
        int minimum;
        float numberHeight, nameHeight;
        int height;
    } const cases[] = {
        { 10, 12.5f, 0.0f, 12 },  { 10, 13.5f, 12.0f, 14 }, { 10, 12.0f, 12.6f, 13 },
        { 20, 12.5f, 17.0f, 20 }, { 0, 0.4f, 0.3f, 0 },     { 16, 16.4f, 0.0f, 16 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ListGrid::RowHeight (c.minimum, c.numberHeight, c.nameHeight), c.height)
            << c.minimum << " " << c.numberHeight << " " << c.nameHeight;
}

TEST (ListGrid, CellsSitOnePixelDownAndTheContentHoldsTheLastRowWhole)
{
    // Row 2 starts at 2 * 20 + 1 = 41 and column 3 at 3 * 100 = 300; the extra pixel applies to
    // the height alone.
    EXPECT_EQ (ListGrid::CellBounds (2, 3, 100, 20), juce::Rectangle<int> (300, 41, 100, 20));

    ListGrid grid;
    grid.rows = 24;
    grid.columns = 22;
    const auto content = ListGrid::ContentBounds (grid, 100, 20);
    // The height is 24 * 20 + 1 = 481. The last row covers 461 to 481, so without the added pixel
    // its bottom line would be cut off.
    EXPECT_EQ (content, juce::Rectangle<int> (0, 0, 2200, 481));
    EXPECT_TRUE (content.contains (ListGrid::CellBounds (23, 21, 100, 20)));
}

TEST (ListGrid, ColumnsAreNeverNarrowerThanTheWidestTextsAndTheSpacer)
{
    const juce::Font numberFont (14.0f);
    const juce::Font nameFont (16.0f, juce::Font::plain);

    auto items = Items (3);
    items[1].name = "A considerably longer preset name";

    QorScrollableListCtrl list (0, 0, 400, 200);
    // The minimum is kept far below the text sizes so that the fonts decide the result.
    list.SetCellSize (20, 10);
    list.SetColumnWidthSpacer (16);
    list.SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4);
    list.SetNumberFont (&numberFont, 14.0f, 0xFFE6E8EB);
    list.SetNameFont (&nameFont, nullptr, nullptr, nullptr, 16.0f, 0xFFE6E8EB);
    list.DisplayItems (ListTest::Pointers (items));

    // The width of one further "W" is reserved after the name, and the number is measured together
    // with its trailing space.
    const float needed = numberFont.getStringWidthFloat ("2 ") + nameFont.getStringWidthFloat (items[1].name + "W");
    EXPECT_GE ((float) list.GetCellWidth() - 16.0f, needed);
    EXPECT_LT ((float) list.GetCellWidth() - 16.0f, needed + 2.0f); // each text rounded up
    // The name font of 16 is taller than the number font of 14 and the minimum of 10.
    EXPECT_EQ (list.GetCellHeight(), 16);
    EXPECT_EQ (list.GetCellByIndex (1)->getWidth(), list.GetCellWidth());

    // Without fonts the texts take no width and the minimum holds.
    QorScrollableListCtrl plain (0, 0, 400, 200);
    plain.SetCellSize (20, 10);
    plain.SetColumnWidthSpacer (16);
    plain.DisplayItems (ListTest::Pointers (items));
    // The minimum of 20 plus the spacer of 16.
    EXPECT_EQ (plain.GetCellWidth(), 36);
}

TEST (ListGrid, ANullNumberFontKeepsTheFontAndTakesTheHeight)
{
    const juce::Font numberFont (12.0f);
    auto items = Items (1);
    items[0].number = "512";

    QorScrollableListCtrl list (0, 0, 400, 200);
    list.SetNumberFont (&numberFont, 12.0f, 0xFF000000);
    // The second call changes the height alone, so the width below must be that of the first font
    // measured at 24.
    list.SetNumberFont (nullptr, 24.0f, 0xFF000000);
    list.DisplayItems (ListTest::Pointers (items));

    // No name font is set, so the name adds nothing and the number alone determines the width.
    EXPECT_EQ (list.GetCellWidth(), ListGrid::TextWidth (numberFont, 24.0f, "512"));
    EXPECT_EQ (list.GetCellHeight(), 24);
}

TEST (QorScrollableListCtrl, FiveHundredTwelveSlotsInTwentyFourRowsEndWithFillerCells)
{
    auto items = Items (512);
    auto list = MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 24 }, true, 800, 520);

    ASSERT_EQ (list->GetCellCount(), 528);
    EXPECT_EQ (list->GetRowCount(), 24);
    EXPECT_EQ (list->GetColumnCount(), 22);

    for (int i = 0; i < 528; ++i)
    {
        auto* cell = list->GetCellByIndex (i);
        int row = -1, column = -1;
        cell->GetCellLocation (row, column);
        EXPECT_EQ (row + column * 24, i);
        // The 16 cells from 512 on share one reserved value, which tells them apart from cells
        // with an item.
        EXPECT_EQ (cell->GetValue(), i < 512 ? (juce::uint32) i : QorScrollableListCtrl::fillerValue);
        EXPECT_EQ (cell->HasText(), i < 512);
    }

    // Fillers take no part in select-all.
    list->SelectAllCells (false);
    EXPECT_EQ (list->GetSelectedCellCount(), 512);
    // Inverting must skip the fillers too; otherwise they would become selected here and the count
    // would be 16.
    list->InverseSelectAllCells (false);
    EXPECT_EQ (list->GetSelectedCellCount(), 0);
    list->InverseSelectAllCells (false);
    EXPECT_EQ (list->GetSelectedCellCount(), 512);
    EXPECT_FALSE (list->GetCellByIndex (520)->IsSelected());
}

TEST (QorScrollableListCtrl, LooksCellsUpByRowColumnAndValue)
{
    auto items = Items (6);
    // Item 2 already has the value 2, so the value now occurs twice.
    items[4].value = 2;
    auto list = MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4 }, false);

    int index = -1;
    EXPECT_TRUE (list->GetIndexFromRC (1, 1, index));
    EXPECT_EQ (index, 5);
    // Row 4 of column 0 would compute to index 4, which exists as the top of the next column. The
    // row therefore has to be checked by itself, not just the resulting index.
    EXPECT_FALSE (list->GetIndexFromRC (4, 0, index));
    EXPECT_FALSE (list->GetIndexFromRC (0, 2, index));
    EXPECT_FALSE (list->GetIndexFromRC (-1, 0, index));

    EXPECT_EQ (list->GetCellByValue (2), list->GetCellByIndex (2)); // the lower index of two
    EXPECT_EQ (list->GetCellByValue (99), nullptr);
    // Six items in columns of four make eight cells, so 8 is the first index past the end.
    EXPECT_EQ (list->GetCellByIndex (8), nullptr);
    EXPECT_EQ (list->GetCellByIndex (-1), nullptr);
}

TEST (QorScrollableListCtrl, AnEmptyItemArrayLeavesNoCells)
{
    std::vector<SLC_ITEM> none;
    for (const auto layout : { ListTest::Layout { fixedRows, 24 }, ListTest::Layout { fixedColumns, 1 },
                               ListTest::Layout { fitHeight, 0 } })
    {
        auto list = MakeList (none, layout, true);
        EXPECT_EQ (list->GetCellCount(), 0);
        // The product is compared because the fixed dimension may keep its count, as with 24 rows
        // and 0 columns.
        EXPECT_EQ (list->GetRowCount() * list->GetColumnCount(), 0);
    }
}

TEST (QorScrollableListCtrl, RepositioningFitsTheExistingCellsToTheNewHeight)
{
    auto items = Items (10);
    auto list = MakeList (items, { fitHeight, 0 }, false, 400, 120);
    list->SetScrollbarThickness (18);
    // The items are shown again so that the layout takes the new bar thickness into account.
    list->DisplayItems (ListTest::Pointers (items));
    ASSERT_EQ (list->GetRowCount(), 5); // (120 - 18 - 1) / 20
    auto* cell7 = list->GetCellByIndex (7);

    list->setSize (400, 80);
    // With the new height the rows become (80 - 18 - 1) / 20 = 3. Index 7 is 2 * 3 + 1, which
    // moves the cell to column 2 and row 1, at x 200 and y 21.
    list->RepositionListControlCells();

    EXPECT_EQ (list->GetRowCount(), 3);
    EXPECT_EQ (list->GetCellByIndex (7), cell7); // moved, not recreated
    int row = -1, column = -1;
    cell7->GetCellLocation (row, column);
    EXPECT_EQ (row, 1);
    EXPECT_EQ (column, 2);
    EXPECT_EQ (cell7->getBounds(), juce::Rectangle<int> (200, 21, 100, 20));
}
