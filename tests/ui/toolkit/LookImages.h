/*
 * Paints small skin images in code, so a test can build one of whatever size it needs. Draw makes
 * the image and hands a Graphics over it to a callback; Face and SegmentedBar paint through Draw,
 * and GlyphFace paints a second time on top of a finished Face. The callbacks run before the call
 * returns, and no state is kept between calls. Triangle, Plus and Dot choose no colour themselves:
 * they use the one already set in the Graphics they get.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Pictures drawn as our resource generator draws them (the palette and shapes of the project's look), for
// widget tests that need skin images.
namespace LookImages
{
    namespace Palette
    {
        // The values are 0xAARRGGBB, the order juce::Colour reads from a uint32; the leading FF
        // makes each of them opaque.
        constexpr juce::uint32 window = 0xFF1B1D21;
        constexpr juce::uint32 panel = 0xFF24272D;
        constexpr juce::uint32 face = 0xFF2F333A;
        constexpr juce::uint32 hover = 0xFF383D45;
        constexpr juce::uint32 pressed = 0xFF22252A;
        constexpr juce::uint32 hairline = 0xFF3C414A;
        constexpr juce::uint32 text = 0xFFE6E8EB;
        constexpr juce::uint32 secondary = 0xFF9AA1AB;
        constexpr juce::uint32 accent = 0xFFF2A93B;
        constexpr juce::uint32 modifier = 0xFF4FB3E8;
        constexpr juce::uint32 ok = 0xFF5CC46A;
        constexpr juce::uint32 warning = 0xFFE8C547;
        constexpr juce::uint32 error = 0xFFE25C5C;
    } // namespace Palette

    // A transparent picture of that size painted by `draw`.
    inline juce::Image Draw (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        // The last argument clears the pixels to transparent. Without it, whatever `draw` leaves
        // unpainted, such as the corners outside a rounded face, would hold undefined data.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    // A control face: rounded (3 px), filled, with a 1 px rim.
    inline juce::Image Face (int width, int height, juce::uint32 fill, juce::uint32 rim = Palette::hairline)
    {
        return Draw (width, height,
                     [=] (juce::Graphics& g)
                     {
                         // Inset by half a pixel because a stroke is centred on its outline: for a
                         // width of 20 the outline runs from 0.5 to 19.5, so the 1 px rim covers
                         // exactly the first and last pixel columns instead of being half cut off.
                         const auto r =
                             juce::Rectangle<float> (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f);
                         g.setColour (juce::Colour (fill));
                         g.fillRoundedRectangle (r, 3.0f);
                         g.setColour (juce::Colour (rim));
                         g.drawRoundedRectangle (r, 3.0f, 1.0f);
                     });
    }

    // A face with a glyph in its middle, drawn by `glyph` into the face's centred square area.
    inline juce::Image GlyphFace (int width,
                                  int height,
                                  juce::uint32 fill,
                                  juce::uint32 ink,
                                  const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& glyph)
    {
        auto image = Face (width, height, fill);
        juce::Graphics g (image);
        // Set before the callback runs, so a glyph that sets no colour comes out in `ink`.
        g.setColour (juce::Colour (ink));
        // Half the shorter side keeps the glyph square and inside the face: a 40 x 20 face gives a
        // 10 x 10 area from (15, 5) to (25, 15).
        const auto side = (float) juce::jmin (width, height) * 0.5f;
        glyph (g, juce::Rectangle<float> (side, side).withCentre ({ width * 0.5f, height * 0.5f }));
        return image;
    }

    // Fills the whole area, with its base on one edge and its tip in the middle of the opposite
    // one. The extra `up` means it needs a lambda around it to serve as a GlyphFace glyph, while
    // Plus and Dot fit as they are.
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
        // The arms stay 1.5 px thick whatever the area's size; only their length follows it.
        g.fillRect (r.withSizeKeepingCentre (r.getWidth(), 1.5f));
        g.fillRect (r.withSizeKeepingCentre (1.5f, r.getHeight()));
    }

    inline void Dot (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // Takes 15% of the width off every side, so a 10 px area gives a dot 7 px across.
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
        return Draw (width, height,
                     [=] (juce::Graphics& g)
                     {
                         const bool across = grow == Grow::rightwards || grow == Grow::leftwards;
                         const auto length = (float) (across ? width : height);
                         // Each step holds one segment and its 2 px gap, so a step must be wider
                         // than 2 px for anything to show. The division is in floats, so the steps
                         // fill the length even when it is no multiple of `segments`.
                         const auto step = length / (float) segments;
                         for (int i = 0; i < segments; ++i)
                         {
                             // Integer arithmetic, counted from the growing edge: with 10
                             // segments, 0 to 5 are accent, 6 and 7 warning, 8 and 9 error.
                             const auto colour = i < segments * 6 / 10     ? Palette::accent
                                                 : i < segments * 85 / 100 ? Palette::warning
                                                                           : Palette::error;
                             g.setColour (juce::Colour (colour).withMultipliedAlpha (lit ? 1.0f : 0.2f));
                             const auto from = (float) i * step;
                             // The first segment must touch the edge the bar grows from, so the
                             // gap lies after a segment in one direction and before it in the
                             // other. With length 100 and 10 segments, segment 0 covers 0 to 8
                             // rightwards but 92 to 100 leftwards; the added 2 px moves it against
                             // the far edge.
                             const auto start = (grow == Grow::rightwards || grow == Grow::downwards)
                                                    ? from
                                                    : length - from - step + 2.0f;
                             if (across)
                                 g.fillRect (juce::Rectangle<float> (start, 0.0f, step - 2.0f, (float) height));
                             else
                                 g.fillRect (juce::Rectangle<float> (0.0f, start, (float) width, step - 2.0f));
                         }
                     });
    }
} // namespace LookImages
