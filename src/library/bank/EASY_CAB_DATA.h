#pragma once

#include <juce_core/juce_core.h>

// What the cab easy setup is shown and gives back: the current preset, its four cab selections in the
// order Cab 1 L, Cab 1 R, Cab 2 L, Cab 2 R (used = the block exists and that channel selects a cab; text =
// the cab's number text, ": " and its name) and the scratchpad chosen for each (0 to 3, -1 no change).
struct EASY_CAB_DATA
{
    int presetNumber = 0;
    juce::String presetName;
    bool used[4] {};
    juce::String text[4];
    int scratchpad[4] { -1, -1, -1, -1 };
    bool dontShow = true;
};
