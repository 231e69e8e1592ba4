#pragma once

#include <juce_graphics/juce_graphics.h>

// Which ring and picture a jack shows, and where the picture goes.
namespace JackPainting
{
    enum class Case
    {
        nothing,
        selected,      // pressed or the jack that started the pending connection
        highlight,     // a target of the pending connection
        highlightOver, // the same, under the mouse
        mouseOver,     // hovered, or its cell is selected: the plain picture
    };

    enum class Picture
    {
        none,
        selected,
        makeCable,
        breakCable,
        mouseOver,
    };

    struct State
    {
        bool enabled = true;
        bool pressed = false; // button down or toggled on
        bool highlighted = false;
        bool mouseOver = false;
        bool iconShown = false;
        bool hasCable = false;
    };

    Case CaseOf (const State& state);
    Picture PictureOf (const State& state);

    // The picture's size is its pixel size times the factor (rounded); one larger than the jack is fitted
    // into (s, s, w, h) keeping its proportions, s the rounded stroke width, else drawn centred at that size.
    juce::Rectangle<float>
    PictureArea (juce::Rectangle<int> imageSize, int jackWidth, int jackHeight, double factor, float strokeWidth);
} // namespace JackPainting
