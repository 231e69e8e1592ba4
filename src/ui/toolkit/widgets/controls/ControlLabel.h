#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The caption of a knob or a slider: drawn once it has been placed, fitted into its rectangle on at most two
// lines and never squeezed.
class ControlLabel
{
public:
    // A rectangle width or height of 0 takes the control's; a null font is the default font.
    void Place (juce::Rectangle<int> rectangle,
                juce::Rectangle<int> control,
                int justification,
                const juce::Font* font,
                juce::uint32 argb,
                float height);
    // Whether the text changed.
    bool SetText (const juce::String& text);
    void SetColour (juce::uint32 argb) { m_colour = juce::Colour (argb); }
    void Paint (juce::Graphics& g) const;

private:
    bool m_placed = false;
    juce::Rectangle<int> m_rectangle;
    juce::Justification m_justification { juce::Justification::centred };
    juce::Font m_font;
    juce::Colour m_colour { juce::Colours::white };
    float m_height = 12.0f;
    juce::String m_text;
};
