/*
 * FootswitchGrid turns these numbers into one set of points per grid position: an offset is where
 * a part sits in row 0, column 0, and the spacings shift it for each further column and row.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The footswitch editor's geometry and label looks from its skin `Grid` element, in design coordinates.
struct FOOTSWITCH_GRID_LAYOUT
{
    int controlSpacingX = 0, controlSpacingY = 0; // between neighbouring positions
    int borderWidth = 0;
    int blockWidth = 0, blockHeight = 0, blockOffsetX = 0, blockOffsetY = 0;
    int blockLabelWidth = 0, blockLabelHeight = 0, blockLabelOffsetX = 0, blockLabelOffsetY = 0;
    juce::String blockLabelFont;
    float blockLabelFontSize = 0.0f;
    juce::uint32 blockLabelFontColor = 0;
    int blockLabelJustify = 0;
    int globalLabelWidth = 0, globalLabelHeight = 0, globalLabelOffsetX = 0, globalLabelOffsetY = 0;
    juce::String globalLabelFont;
    float globalLabelFontSize = 0.0f;
    juce::uint32 globalLabelFontColor = 0;
    int globalLabelJustify = 0;
    int globalBtnOffsetX = 0, globalBtnOffsetY = 0;
    // The global button has no size fields: its bounds take the width and height of globalBtn.
    juce::Image globalBtn, globalBtnDown, globalBtnOver;
    int presetModeSwitchOffsetX = 0, presetModeSwitchOffsetY = 0;
    int globalModeSwitchOffsetX = 0, globalModeSwitchOffsetY = 0;
};
