#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing steps that the image controls share.
namespace ControlPainting
{
    // A rectangle whose width or height of 0 takes the control's.
    inline juce::Rectangle<int> SizedTo (juce::Rectangle<int> rectangle, juce::Rectangle<int> control)
    {
        if (rectangle.getWidth() == 0)
            rectangle.setWidth (control.getWidth());
        if (rectangle.getHeight() == 0)
            rectangle.setHeight (control.getHeight());
        return rectangle;
    }

    // The whole image stretched into the rectangle; nothing for an empty image.
    inline void DrawStretched (juce::Graphics& g, const juce::Image& image, const juce::Rectangle<int>& r)
    {
        if (image.isValid())
            g.drawImage (image, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 0, image.getWidth(),
                         image.getHeight());
    }

    // A control's caption: fitted into its rectangle on at most two lines, never squeezed.
    inline void DrawLabel (juce::Graphics& g,
                           const juce::String& text,
                           const juce::Font& font,
                           float height,
                           juce::Colour colour,
                           const juce::Rectangle<int>& r,
                           juce::Justification justification)
    {
        g.setFont (font.withHeight (height));
        g.setColour (colour);
        g.drawFittedText (text, r, justification, 2, 1.0f);
    }
} // namespace ControlPainting
