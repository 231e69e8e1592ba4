#pragma once

#include <juce_core/juce_core.h>

// The page arithmetic of the exchange window's result tables: the previous and next item buttons, a
// change of the page size and the item number. Pure functions; a page size of 1 means "All".
struct ExchangePaging
{
    static constexpr int allItems = 1;

    // What a button press leads to: nothing, another row of the shown page, or a page to load (a new
    // search) with the row to select on it.
    struct Move
    {
        enum class Kind
        {
            none,
            selectRow,
            loadPage,
        };

        Kind kind = Kind::none;
        int row = -1;
        int page = 0;

        bool operator== (const Move&) const = default;
    };

    // Pages of `total` results: rounded up, 1 for "All".
    static int PageCount (int total, int perPage);

    // Row `row` of `resultCount` on page `page`.
    static Move Next (int row, int resultCount, int page, int total, int perPage);
    static Move Previous (int row, int page, int perPage);

    // The item (0-based over all pages) of a row; -1 and below stay "no selection".
    static int ItemIndex (int row, int page, int perPage);

    // Where item `itemIndex` lies with a new page size: the page to search and the row to select.
    static Move PageSizeChange (int itemIndex, int newPerPage);

    // "n of total": "0 of 0" without results, empty for a row outside the shown results.
    static juce::String ItemNumberText (int total, int resultCount, int row, int page, int perPage);
};
