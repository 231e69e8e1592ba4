#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A custom popup-menu item: a rectangle filled with one colour tag's colour and labelled with its name. The
// colour-filter and colour-assignment menus are built from these; the pickers read the colour back after a
// choice. A dashed outline marks the item under the mouse, or, inside a popup menu's item, the highlighted one.
class ColoredMenuItem : public juce::Component
{
public:
    ColoredMenuItem (const juce::String& text, juce::uint32 colour);

    // Copies the font at `height`; repaints.
    void SetFont (const juce::Font& font, float height, juce::uint32 textColour);
    // Takes the font and text colour of `source`, whose look the skin set; repaints.
    void CopyLook (const ColoredMenuItem& source);

    const juce::String& GetText() const { return m_text; }
    juce::uint32 GetColour() const { return m_colour; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    bool IsHighlighted() const;

    juce::String m_text;
    juce::uint32 m_colour = 0;
    juce::Font m_font;
    float m_fontHeight = 16.0f;
    juce::uint32 m_textColour = 0xFF000000;
    bool m_mouseOver = false; // as entered and left, which also holds while a menu captures the mouse

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColoredMenuItem)
};
