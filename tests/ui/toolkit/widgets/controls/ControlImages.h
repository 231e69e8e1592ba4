#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Skin-like pictures for the image controls under test, drawn in the program's palette.
namespace ControlImages
{
    const juce::Colour window (0xFF1B1D21);
    const juce::Colour face (0xFF2F333A);
    const juce::Colour facePressed (0xFF22252A);
    const juce::Colour hairline (0xFF3C414A);
    const juce::Colour text (0xFFE6E8EB);
    const juce::Colour secondaryText (0xFF9AA1AB);
    const juce::Colour accent (0xFFF2A93B);
    const juce::Colour modifier (0xFF4FB3E8);

    inline juce::Image Blank (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true);
    }

    // A dark disc with a hairline rim and the 270-degree track arc; `arc` colours the track (a modifier's).
    inline juce::Image KnobBase (int size, juce::Colour arc = hairline)
    {
        auto image = Blank (size, size);
        juce::Graphics g (image);
        const auto s = static_cast<float> (size);
        const auto c = s / 2.0f;

        juce::Path track;
        track.addCentredArc (c, c, c - 2.0f, c - 2.0f, 0.0f, -2.356f, 2.356f, true);
        g.setColour (arc);
        g.strokePath (track, juce::PathStrokeType (2.0f));

        g.setColour (face);
        g.fillEllipse (5.0f, 5.0f, s - 10.0f, s - 10.0f);
        g.setColour (hairline);
        g.drawEllipse (5.5f, 5.5f, s - 11.0f, s - 11.0f, 1.0f);
        return image;
    }

    // A transparent square with a pointer from near the centre to near the top edge.
    inline juce::Image KnobPointer (int size, juce::Colour colour = accent)
    {
        auto image = Blank (size, size);
        juce::Graphics g (image);
        const auto c = static_cast<float> (size) / 2.0f;
        g.setColour (colour);
        g.drawLine (c, c - 4.0f, c, 7.0f, 3.0f);
        return image;
    }

    // A raised field with a hairline, as readout fields look.
    inline juce::Image Field (int width, int height)
    {
        auto image = Blank (width, height);
        juce::Graphics g (image);
        g.setColour (face);
        g.fillRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f);
        g.setColour (hairline);
        g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
        return image;
    }

    // A 4 px track along the long side of the image, in the hairline colour or a modifier's.
    inline juce::Image SliderTrack (int width, int height, juce::Colour colour = hairline)
    {
        auto image = Blank (width, height);
        juce::Graphics g (image);
        g.setColour (colour);
        if (height >= width)
            g.fillRoundedRectangle ((float) width / 2.0f - 2.0f, 0.0f, 4.0f, (float) height, 2.0f);
        else
            g.fillRoundedRectangle (0.0f, (float) height / 2.0f - 2.0f, (float) width, 4.0f, 2.0f);
        return image;
    }

    // A thumb on the raised face with a 1 px accent line across its middle.
    inline juce::Image SliderThumb (int width, int height, bool pressed = false)
    {
        auto image = Blank (width, height);
        juce::Graphics g (image);
        g.setColour (pressed ? facePressed : face);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
        g.setColour (hairline);
        g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
        g.setColour (accent);
        if (height >= width)
            g.fillRect (1, height / 2, width - 2, 1);
        else
            g.fillRect (width / 2, 1, 1, height - 2);
        return image;
    }

    // A switch face: the accent at 85% when on, the raised face when off; `edge` adds a 2 px bottom edge.
    inline juce::Image Switch (int width, int height, bool on, juce::Colour edge = juce::Colours::transparentBlack)
    {
        auto image = Blank (width, height);
        juce::Graphics g (image);
        g.setColour (on ? accent.withAlpha (0.85f) : face);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
        g.setColour (hairline);
        g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
        g.setColour (edge);
        g.fillRect (2, height - 2, width - 4, 2);
        return image;
    }

    // A flat bar, as a modifier mark.
    inline juce::Image Bar (int width, int height, juce::Colour colour)
    {
        auto image = Blank (width, height);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // Pictures side by side on the window background, `gap` pixels apart.
    inline juce::Image Row (const std::vector<juce::Image>& images, int gap = 8)
    {
        int width = gap, height = 0;
        for (const auto& image : images)
        {
            width += image.getWidth() + gap;
            height = juce::jmax (height, image.getHeight());
        }

        juce::Image row (juce::Image::ARGB, width, height + 2 * gap, true);
        juce::Graphics g (row);
        g.fillAll (window);
        int x = gap;
        for (const auto& image : images)
        {
            g.drawImageAt (image, x, gap);
            x += image.getWidth() + gap;
        }
        return row;
    }
} // namespace ControlImages
