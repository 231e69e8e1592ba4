#pragma once

#include "device/model/tables/Xj5Utilities.h"

#include <juce_graphics/juce_graphics.h>

// One group of functions a footswitch may take: a block type, its display name and menu icon, and its
// identifiers in ascending order.
struct FOOTSWITCH_GRID_MENU_DATA
{
    XJ5::EFFECT_TYPE type = XJ5::EFFECT_TYPE_EMPTY;
    juce::String name;
    juce::Image icon;
    juce::Array<juce::uint16> effectIds;
};

// Orders groups by name, ignoring case; a missing group compares equal to anything.
struct FootswitchGridElementComparator
{
    static int compareElements (const FOOTSWITCH_GRID_MENU_DATA* first, const FOOTSWITCH_GRID_MENU_DATA* second)
    {
        if (first == nullptr || second == nullptr)
            return 0;
        return first->name.compareIgnoreCase (second->name);
    }
};
