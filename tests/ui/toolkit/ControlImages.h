#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Skin-like pictures for the controls under test, drawn in the program's palette and shapes.
namespace ControlImages
{
    const juce::Colour window (0xFF1B1D21);
    const juce::Colour panel (0xFF24272D);
    const juce::Colour face (0xFF2F333A);
    const juce::Colour faceHover (0xFF383D45);
    const juce::Colour facePressed (0xFF22252A);
    const juce::Colour hairline (0xFF3C414A);
    const juce::Colour text (0xFFE6E8EB);
    const juce::Colour secondaryText (0xFF9AA1AB);
    const juce::Colour accent (0xFFF2A93B);
    const juce::Colour modifier (0xFF4FB3E8);
    const juce::Colour ok (0xFF5CC46A);
    const juce::Colour warning (0xFFE8C547);
    const juce::Colour error (0xFFE25C5C);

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

    // A transparent picture of that size painted by `draw`.
    inline juce::Image Draw (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        auto image = Blank (width, height);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    // A raised field with a hairline, as readout fields and image buttons look; `fill` for hover or pressed.
    inline juce::Image Field (int width, int height, juce::Colour fill = face)
    {
        auto image = Blank (width, height);
        juce::Graphics g (image);
        g.setColour (fill);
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

    // A field with a glyph in its middle, drawn by `glyph` in `ink` into the field's centred square.
    inline juce::Image GlyphField (int width,
                                   int height,
                                   juce::Colour fill,
                                   juce::Colour ink,
                                   const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& glyph)
    {
        auto image = Field (width, height, fill);
        juce::Graphics g (image);
        g.setColour (ink);
        const auto side = (float) juce::jmin (width, height) * 0.5f;
        glyph (g, juce::Rectangle<float> (side, side).withCentre ({ (float) width * 0.5f, (float) height * 0.5f }));
        return image;
    }

    inline void Triangle (juce::Graphics& g, juce::Rectangle<float> r, bool up)
    {
        juce::Path p;
        if (up)
            p.addTriangle (r.getX(), r.getBottom(), r.getRight(), r.getBottom(), r.getCentreX(), r.getY());
        else
            p.addTriangle (r.getX(), r.getY(), r.getRight(), r.getY(), r.getCentreX(), r.getBottom());
        g.fillPath (p);
    }

    inline void Plus (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.fillRect (r.withSizeKeepingCentre (r.getWidth(), 1.5f));
        g.fillRect (r.withSizeKeepingCentre (1.5f, r.getHeight()));
    }

    inline void Dot (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.fillEllipse (r.reduced (r.getWidth() * 0.15f));
    }

    // The edge a bar fills from, as meters grow.
    enum class Grow
    {
        rightwards,
        leftwards,
        downwards,
        upwards,
    };

    // A segmented bar, 2 px gaps, accent to warning to error from the edge it grows from; `lit` false draws it
    // at 20%.
    inline juce::Image SegmentedBar (int width, int height, Grow grow, bool lit, int segments)
    {
        return Draw (
            width, height,
            [=] (juce::Graphics& g)
            {
                const bool across = grow == Grow::rightwards || grow == Grow::leftwards;
                const auto length = (float) (across ? width : height);
                const auto step = length / (float) segments;
                for (int i = 0; i < segments; ++i)
                {
                    const auto colour = i < segments * 6 / 10 ? accent : i < segments * 85 / 100 ? warning : error;
                    g.setColour (colour.withMultipliedAlpha (lit ? 1.0f : 0.2f));
                    const auto from = (float) i * step;
                    const auto start =
                        (grow == Grow::rightwards || grow == Grow::downwards) ? from : length - from - step + 2.0f;
                    if (across)
                        g.fillRect (juce::Rectangle<float> (start, 0.0f, step - 2.0f, (float) height));
                    else
                        g.fillRect (juce::Rectangle<float> (0.0f, start, (float) width, step - 2.0f));
                }
            });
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
