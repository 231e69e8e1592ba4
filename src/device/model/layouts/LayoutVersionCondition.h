#pragma once

#include <juce_core/juce_core.h>

// Firmware condition of a layout page or control: "version_gtet" (at least) or "version_lt" (below).
struct LayoutVersionCondition
{
    bool active = false;
    bool atLeast = false;
    juce::int32 major = 0;
    juce::int32 minor = 0;

    // "version_gtet" wins when both attributes are given; an absent or empty pair leaves no condition.
    void Read (const juce::XmlElement& element);
    bool IsAcceptable (unsigned firmwareMajor, unsigned firmwareMinor) const;

    // Two leading integers separated by comma, semicolon or white space ("7,2"); a missing one reads 0.
    static void ReadNumberPair (const juce::String& text, juce::int32& first, juce::int32& second);
};
