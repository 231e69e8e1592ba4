/*
 * Works out where a button press or a new page size leads, using 0-based rows and 1-based pages.
 * The answer is a row on the shown page, or a page to load with its row.
 */
#include "online/table/ExchangePaging.h"

int ExchangePaging::PageCount (int total, int perPage)
{
    if (perPage == allItems || perPage <= 0)
        return 1;

    // Subtracting first rounds up without overflow: at 25 per page, 50 results give 49 / 25 + 1 =
    // 2 pages and 51 give 3.
    return total <= 0 ? 0 : (total - 1) / perPage + 1;
}

ExchangePaging::Move ExchangePaging::Next (int row, int resultCount, int page, int total, int perPage)
{
    if (row < resultCount - 1)
        return { Move::Kind::selectRow, row + 1, page };

    if (row != resultCount - 1 || page + 1 > PageCount (total, perPage))
        return {};

    return { Move::Kind::loadPage, 0, page + 1 };
}

ExchangePaging::Move ExchangePaging::Previous (int row, int page, int perPage)
{
    if (row > 0)
        return { Move::Kind::selectRow, row - 1, page };

    if (row < 0 || page - 1 < 1)
        return {};

    // Stepping back enters the earlier page at its last row; pages before the current one are
    // full.
    return { Move::Kind::loadPage, perPage - 1, page - 1 };
}

int ExchangePaging::ItemIndex (int row, int page, int perPage)
{
    return row + juce::jmax (0, page - 1) * perPage;
}

ExchangePaging::Move ExchangePaging::PageSizeChange (int itemIndex, int newPerPage)
{
    // Integer division toward zero: no selection (-1) lands on page 1.
    const int page = newPerPage == allItems || newPerPage <= 0 ? 1 : itemIndex / newPerPage + 1;
    // Item 60 at 25 per page lies on page 60 / 25 + 1 = 3, row 60 - 50 = 10. For "All" the page is
    // 1, so the row equals the item index.
    return { Move::Kind::loadPage, itemIndex - (page - 1) * newPerPage, page };
}

juce::String ExchangePaging::ItemNumberText (int total, int resultCount, int row, int page, int perPage)
{
    if (total <= 0)
        return "0 of 0";

    if (! juce::isPositiveAndBelow (row, resultCount))
        return {};

    return juce::String (ItemIndex (row, page, perPage) + 1) + " of " + juce::String (total);
}
