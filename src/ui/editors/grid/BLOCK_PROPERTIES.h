#pragma once

#include <juce_graphics/juce_graphics.h>

// The skin look of a grid cell or a footswitch slot. The routing grid reads only the borders and the
// bypass icon; the rest serves the footswitch editor's slots.
struct BLOCK_PROPERTIES
{
    int borderWidth = 0;
    juce::uint32 borderColor = 0;
    int borderWidthOver = 0; // hovered or dragged over
    juce::uint32 borderColorOver = 0;
    int borderWidthDown = 0; // pressed or selected
    juce::uint32 borderColorDown = 0;
    int borderWidthBypassed = 0;
    juce::uint32 borderColorBypassed = 0;
    juce::Image bypassIcon;
    juce::Image icon; // an empty slot's picture
    juce::Image overlay1, overlay2;
    float overlayAlphaActive = 1.0f;
    float overlayAlphaInactive = 0.6f;
    bool hasFont = false;
    juce::Font font;
    int fontSize = 0;
    juce::uint32 fontColor = 0;
    juce::uint32 fontColorOver = 0;
    juce::String text, textOver;
    int justify = juce::Justification::centred;
};
