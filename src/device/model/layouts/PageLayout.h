/*
 * Carries the images, positions, spacings and graph colours of one page as plain public values,
 * with no logic of its own. Copying it shares the pixel data, because juce::Image is a
 * reference-counted handle.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// Skin geometry of one page-layout id, filled by the effect editor from the skin.
class PageLayout
{
public:
    explicit PageLayout (juce::int32 layoutId = 0) : id (layoutId) {}

    juce::int32 id = 0;
    juce::Image background;
    juce::int32 backgroundX = 0, backgroundY = 0;
    juce::int32 parametersX = 0, parametersY = 0;
    juce::int32 parametersSpacingX = 0, parametersSpacingY = 0;
    juce::int32 mixerX = 0, mixerY = 0;
    juce::int32 mixerSpacingX = 0, mixerSpacingY = 0;
    bool monitorPresent = false;
    juce::Image monitor;
    juce::int32 monitorX = 0, monitorY = 0;
    juce::Rectangle<int> graphRect;
    juce::uint32 graphGridLineColour = 0;
    juce::uint32 graphLineColour = 0;
    float graphLineThickness = 0.0f;
    bool graphCenterYZero = true;
};
