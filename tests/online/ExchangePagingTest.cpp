/*
 * Checks the arithmetic that turns a row, a page and a page size into the next move, a page count
 * or an item number. Rows count from 0 and pages from 1, and a default Move means that there is
 * nowhere to go.
 */
#include "online/table/ExchangePaging.h"

#include <gtest/gtest.h>

namespace
{
    using Move = ExchangePaging::Move;
    using Kind = Move::Kind;
} // namespace

TEST (ExchangePaging, NextWalksRowsThenLoadsTheFollowingPageUntilTheLast)
{
    struct Case
    {
        const char* what;
        int row, resultCount, page, total, perPage;
        Move expected;
    };
    // At 15 per page, 31 results fill pages of 15, 15 and 1, so row 14 of page 2 leads to row 0 of
    // page 3, where Next ends.
    const Case cases[] = {
        { "within the page", 3, 15, 1, 31, 15, { Kind::selectRow, 4, 1 } },
        { "no selection picks row 0", -1, 15, 1, 31, 15, { Kind::selectRow, 0, 1 } },
        { "31 results: last row of page 2 loads page 3", 14, 15, 2, 31, 15, { Kind::loadPage, 0, 3 } },
        { "31 results: page 3 is the last", 0, 1, 3, 31, 15, {} },
        { "20 results: page 2 is the last", 4, 5, 2, 20, 15, {} },
        { "All has one page", 39, 40, 1, 40, ExchangePaging::allItems, {} },
        { "an empty table", -1, 0, 1, 0, 15, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ExchangePaging::Next (c.row, c.resultCount, c.page, c.total, c.perPage), c.expected) << c.what;
}

TEST (ExchangePaging, PreviousWalksRowsThenLoadsTheLastRowOfThePageBefore)
{
    struct Case
    {
        const char* what;
        int row, page, perPage;
        Move expected;
    };
    const Case cases[] = {
        { "within the page", 5, 2, 15, { Kind::selectRow, 4, 2 } },
        { "first row of page 2 selects item 15", 0, 2, 15, { Kind::loadPage, 14, 1 } },
        { "first row of page 1", 0, 1, 15, {} },
        { "no selection", -1, 2, 15, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ExchangePaging::Previous (c.row, c.page, c.perPage), c.expected) << c.what;

    // Row 14 of page 1 is item index 14, shown as 15.
    const auto back = ExchangePaging::Previous (0, 2, 15);
    EXPECT_EQ (ExchangePaging::ItemNumberText (31, 15, back.row, back.page, 15), "15 of 31");
}

TEST (ExchangePaging, APageSizeChangeKeepsTheSelectedItem)
{
    // Item 37 of 100: page 3, row 6 at 15 per page.
    const int item = ExchangePaging::ItemIndex (6, 3, 15);
    // Two full pages of 15 plus row 6 give index 36, which is item 37 counted from 1.
    ASSERT_EQ (item, 36);

    const auto at50 = ExchangePaging::PageSizeChange (item, 50);
    // Index 36 fits in the first 50, so page and row become 1 and 36. Going back, 36 divided by 15
    // is 2 with 6 left over: page 3, row 6.
    EXPECT_EQ (at50, (Move { Kind::loadPage, 36, 1 }));
    EXPECT_EQ (ExchangePaging::PageSizeChange (ExchangePaging::ItemIndex (at50.row, at50.page, 50), 15),
               (Move { Kind::loadPage, 6, 3 }));
    EXPECT_EQ (ExchangePaging::PageSizeChange (item, ExchangePaging::allItems), (Move { Kind::loadPage, 36, 1 }));
    // Without a selection the row stays -1 and the first page is loaded.
    EXPECT_EQ (ExchangePaging::PageSizeChange (-1, 30), (Move { Kind::loadPage, -1, 1 }));
}

TEST (ExchangePaging, PageCountsAndItemNumbers)
{
    // Each row holds total, page size and expected pages. A part page counts as one: 31 at 15
    // gives 3, 30 gives 2.
    const int counts[][3] = { { 31, 15, 3 }, { 30, 15, 2 }, { 20, 15, 2 }, { 0, 15, 0 }, { 500, 1, 1 }, { 1, 200, 1 } };
    for (const auto& c : counts)
        EXPECT_EQ (ExchangePaging::PageCount (c[0], c[1]), c[2]) << c[0] << " at " << c[1];

    EXPECT_EQ (ExchangePaging::ItemNumberText (0, 0, -1, 1, 15), "0 of 0");
    // Row 0 of page 3 is 2 times 15 plus 1, so item 31.
    EXPECT_EQ (ExchangePaging::ItemNumberText (31, 1, 0, 3, 15), "31 of 31");
    // With 15 rows the last is row 14, so row 15 has no item and no text.
    EXPECT_EQ (ExchangePaging::ItemNumberText (31, 15, 15, 1, 15), "");
    EXPECT_EQ (ExchangePaging::ItemNumberText (31, 15, -1, 1, 15), "");
}
