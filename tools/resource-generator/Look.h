#pragma once

#include <juce_graphics/juce_graphics.h>

// The program's own plain look: its palette and the few shapes every picture is made of.
namespace Look
{
    const juce::Colour window (0xFF1B1D21);
    const juce::Colour panel (0xFF24272D);
    const juce::Colour face (0xFF2F333A);
    const juce::Colour faceOver (0xFF383D45);
    const juce::Colour faceDown (0xFF22252A);
    const juce::Colour hairline (0xFF3C414A);
    const juce::Colour text (0xFFE6E8EB);
    const juce::Colour textSecondary (0xFF9AA1AB);
    const juce::Colour textDisabled (0xFF5C626B);
    const juce::Colour accent (0xFFF2A93B);
    const juce::Colour modifier (0xFF4FB3E8);
    const juce::Colour ok (0xFF5CC46A);
    const juce::Colour warning (0xFFE8C547);
    const juce::Colour error (0xFFE25C5C);

    constexpr float controlRadius = 3.0f;
    constexpr float panelRadius = 6.0f;

    enum class State
    {
        normal,
        over,
        down
    };

    juce::Colour FaceOf (State state);

    // A control face: rounded, flat, with a hairline rim, filling the whole picture.
    void Face (juce::Graphics& g, juce::Rectangle<float> area, State state, juce::Colour rim = hairline);
    // A panel: the panel colour with a hairline rim, radius 6.
    void Panel (juce::Graphics& g, juce::Rectangle<float> area);
    // A down-pointing (or up-pointing) chevron centred in `area`.
    void Chevron (juce::Graphics& g, juce::Rectangle<float> area, bool up, juce::Colour colour);
    // A plus sign centred in `area`.
    void Plus (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
    // Text centred in `area` in DejaVu Sans of that height (the generator's own fonts).
    void Text (juce::Graphics& g,
               const juce::String& text,
               juce::Rectangle<float> area,
               float height,
               juce::Colour colour,
               bool bold = false);
    // An 8 px LED disc with a 3 px glow when lit, 20% when not.
    void Led (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, bool lit);
    // A segmented meter of 20 segments with 2 px gaps, accent to warning to error from low to high; lit or
    // unlit. Vertical meters fill `area` from the bottom, horizontal ones from the left.
    void Meter (juce::Graphics& g, juce::Rectangle<int> area, bool vertical, bool lit);
    // A 1024 x 646 overlay background: the window colour at 88% with the dialog panel at `dialog`.
    void Overlay (juce::Graphics& g, juce::Rectangle<int> dialog);

    // The DejaVu faces the generator draws its lettering with; set once by the generator.
    void SetTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold);
} // namespace Look
