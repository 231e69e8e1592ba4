#pragma once

#include "library/browser/BrowserData.h"

// How the browser pane orders its list before showing it.
enum SORT_OPTION : int
{
    SORT_OPTION_NONE = 0,  // keep the present order, only show the list again
    SORT_OPTION_NAME = 1,  // BrowserDataSortByName
    SORT_OPTION_ADDED = 2, // BrowserDataSortByAdded
};

// Comparators for juce::Array::sort. Neither is a total order over absent records, so the sort is not
// stable: records with equal keys may come out in any order.
struct BrowserDataSortByName
{
    // Digits compare by value, letters without regard to case; 0 when either record is absent.
    static int compareElements (const BROWSER_DATA* a, const BROWSER_DATA* b)
    {
        return a != nullptr && b != nullptr ? a->name.compareNatural (b->name) : 0;
    }
};

struct BrowserDataSortByAdded
{
    // An absent record is never before another.
    static int compareElements (const BROWSER_DATA* a, const BROWSER_DATA* b)
    {
        if (a == nullptr || b == nullptr || a->addSequence == b->addSequence)
            return 0;
        return a->addSequence < b->addSequence ? -1 : 1;
    }
};
