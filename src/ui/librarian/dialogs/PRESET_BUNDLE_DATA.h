#pragma once

#include <juce_core/juce_core.h>

#include <array>

// What the bundle-save dialog is shown and gives back: the device's presets and user cabs to choose from,
// how the picker draws the presets, the preset location, and for each of the bundle's four cab positions
// (Cab 1 L, Cab 1 R, Cab 2 L, Cab 2 R) the scratchpad its cab lies in and the user cab slot chosen for it.
struct PRESET_BUNDLE_DATA
{
    struct CAB_ENTRY
    {
        int scratchpad = -1; // 0 to 3, -1 when the bundle has no cab for the position
        juce::String text;   // the cab's number text, ": " and its name
    };

    juce::StringArray presetNames, presetNumbers, userCabNames, userCabNumbers;
    juce::uint32 stripeColour = 0;
    int stripeGroup = 0; // rows in one stripe group; 0 no stripes
    int rows = 0;        // the picker's fixed row count; 0 rows fitted to its height
    int presetLocation = 0;
    std::array<CAB_ENTRY, 4> cabs;
    std::array<int, 4> userCabSlots { -1, -1, -1, -1 }; // -1 the cab stays in its scratchpad
};
