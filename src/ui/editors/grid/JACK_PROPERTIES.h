#pragma once

#include <juce_graphics/juce_graphics.h>

// The skin look of one side's jacks; every jack keeps its own copy.
struct JACK_PROPERTIES
{
    juce::uint32 colorHightlight = 0;
    juce::uint32 colorHightlightOver = 0;
    juce::uint32 colorSelected = 0;
    float strokeWidthHightlight = 1.0f;
    float strokeWidthHightlightOver = 1.0f;
    float strokeWidthSelected = 1.0f;
    juce::Image imageMouseOver, imageSelected, imageMakeCable, imageBreakCable;
    juce::String tooltipNormal, tooltipSelected, tooltipMakeCable, tooltipBreakCable;
    int jackWidth = 0;
    int jackHeight = 0;
};
