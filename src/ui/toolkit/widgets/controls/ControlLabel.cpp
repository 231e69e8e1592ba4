/*
 * Stores a caption's look and text and draws it through ControlPainting; text may be set before
 * Place, but Paint draws nothing until Place has run.
 */
#include "ui/toolkit/widgets/controls/ControlLabel.h"

#include "ui/toolkit/widgets/controls/ControlPainting.h"

void ControlLabel::Place (juce::Rectangle<int> rectangle,
                          juce::Rectangle<int> control,
                          int justification,
                          const juce::Font* font,
                          juce::uint32 argb,
                          float height)
{
    // A 0 by 15 rectangle on a 40 by 60 control becomes 40 by 15.
    m_rectangle = ControlPainting::SizedTo (rectangle, control);
    m_justification = juce::Justification (justification);
    m_font = font != nullptr ? *font : juce::Font();
    m_colour = juce::Colour (argb);
    m_height = height;
    m_placed = true;
}

bool ControlLabel::SetText (const juce::String& text)
{
    // An unchanged text returns false, so the caller can skip a repaint.
    if (text == m_text)
        return false;

    m_text = text;
    return true;
}

void ControlLabel::Paint (juce::Graphics& g) const
{
    if (m_placed)
        ControlPainting::DrawLabel (g, m_text, m_font, m_height, m_colour, m_rectangle, m_justification);
}
