#pragma once

#include <juce_core/juce_core.h>

// One item handed to QorScrollableListCtrl::DisplayItems. The caller creates, owns and frees the records; the
// list copies what it needs into its cells.
struct SLC_ITEM
{
    juce::String number; // drawn first, with the number font
    juce::String name;   // drawn after the number, with a name font
    juce::String tooltip;
    juce::uint32 value = 0; // the caller's; the list only looks cells up by it
    bool italic = false;
    bool drawIcon = false;
    bool dragDropAllowed = true;
    bool swapAllowed = true;
    bool copyAllowed = true;
    bool moveAllowed = true;
    bool insertAllowed = false;
    bool fileDropAllowed = true;
    bool hasBackgroundColour = false;
    juce::uint32 backgroundColour = 0x00000000;
    bool hasNumberBackground = false;
    juce::uint32 numberBackgroundColour = 0x00000000;
    bool renameSettingsGiven = false; // without it the cell keeps the list's defaults: rename off
    bool renameAllowed = false;
    juce::int32 renameMaxLength = 0; // 0: no limit
    juce::String renameCharacters;   // empty: any character
};
