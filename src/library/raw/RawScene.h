#pragma once

#include <juce_core/juce_core.h>

// A block's state in one scene. Stored as 6 bytes: scene, X/Y value (0 X, 1 Y), enabled, reserved.
struct RawScene
{
    juce::uint16 scene = 0;
    juce::uint16 xyValue = 0;
    juce::uint8 enabled = 0; // 1 engaged, 0 bypassed
    juce::uint8 reserved = 0;
};
