#pragma once

#include <juce_graphics/juce_graphics.h>

// One icon set of the skin's block icons: its name (the BlockIcon element's) and the effect identifiers
// that show it, which the device's depot fills from the name.
struct BLOCK_IMAGES
{
    juce::String name;
    juce::Array<juce::uint16> effectIds;

    juce::Image icon;
    juce::Image iconOver;
    juce::Image iconDown;
    juce::Image iconBypassed;
    juce::Image menuIcon;

    bool containsBlockId (juce::uint16 id) const { return effectIds.contains (id); }
};
