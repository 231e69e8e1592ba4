/*
 * Draws the basic shapes of the generated pictures from a fixed palette, each function painting
 * straight onto the Graphics it is given. Face takes its fill from FaceOf, and Overlay finishes
 * with Panel; the other shapes stand alone. The only state kept between calls is a pair of
 * typefaces, stored by SetTypefaces and read by Text, so they have to be set before lettering is
 * drawn. Colours and fonts set on the Graphics are not restored afterwards.
 */
#include "Look.h"

namespace Look
{
    namespace
    {
        juce::Typeface::Ptr regularFace, boldFace;
    }

    void SetTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold)
    {
        regularFace = std::move (regular);
        boldFace = std::move (bold);
    }

    juce::Colour FaceOf (State state)
    {
        switch (state)
        {
            case State::over: return faceOver;
            case State::down: return faceDown;
            case State::normal: break;
        }
        // Reached for the normal state, and for a value outside the enum as well.
        return face;
    }

    void Face (juce::Graphics& g, juce::Rectangle<float> area, State state, juce::Colour rim)
    {
        // The half pixel inset puts the middle of the 1 px rim on pixel centres, so the line stays
        // crisp and is not cut off at the picture's edge.
        const auto r = area.reduced (0.5f);
        const auto fill = FaceOf (state);
        // One soft gradient at most: a touch lighter at the top.
        g.setGradientFill (
            juce::ColourGradient (fill.brighter (0.08f), 0.0f, r.getY(), fill, 0.0f, r.getBottom(), false));
        g.fillRoundedRectangle (r, controlRadius);
        g.setColour (rim);
        g.drawRoundedRectangle (r, controlRadius, 1.0f);
    }

    void Panel (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto r = area.reduced (0.5f);
        g.setColour (panel);
        g.fillRoundedRectangle (r, panelRadius);
        g.setColour (hairline);
        g.drawRoundedRectangle (r, panelRadius, 1.0f);
    }

    void Chevron (juce::Graphics& g, juce::Rectangle<float> area, bool up, juce::Colour colour)
    {
        // In a 20 x 20 area size is 9 and dy is 2.25: the arms start 2.25 px above the centre and
        // the tip lies 2.25 px below. For up, dy turns negative and the same path is mirrored.
        const auto size = juce::jmin (area.getWidth(), area.getHeight()) * 0.45f;
        const auto c = area.getCentre();
        const float dy = up ? -size * 0.25f : size * 0.25f;
        juce::Path p;
        p.startNewSubPath (c.x - size * 0.5f, c.y - dy);
        p.lineTo (c.x, c.y + dy);
        p.lineTo (c.x + size * 0.5f, c.y - dy);
        g.setColour (colour);
        g.strokePath (p, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void Plus (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto size = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
        const auto c = area.getCentre();
        g.setColour (colour);
        g.drawLine (c.x - size * 0.5f, c.y, c.x + size * 0.5f, c.y, 1.5f);
        g.drawLine (c.x, c.y - size * 0.5f, c.x, c.y + size * 0.5f, 1.5f);
    }

    void Text (juce::Graphics& g,
               const juce::String& words,
               juce::Rectangle<float> area,
               float height,
               juce::Colour colour,
               bool bold)
    {
        auto typeface = bold ? boldFace : regularFace;
        // Without a stored typeface the lettering falls back to JUCE's default font.
        g.setFont (typeface != nullptr ? juce::Font (typeface).withHeight (height) : juce::Font (height));
        g.setColour (colour);
        // One line only: long words are squeezed to 80% of their width at most, then cut with an
        // ellipsis.
        g.drawFittedText (words, area.toNearestInt(), juce::Justification::centred, 1, 0.8f);
    }

    void Led (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, bool lit)
    {
        const auto disc = juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre);
        if (lit)
        {
            g.setColour (colour.withAlpha (0.25f));
            g.fillEllipse (disc.expanded (3.0f));
        }
        g.setColour (lit ? colour : colour.withAlpha (0.2f));
        g.fillEllipse (disc);
    }

    void Meter (juce::Graphics& g, juce::Rectangle<int> area, bool vertical, bool lit)
    {
        constexpr int segments = 20;
        // Whole pixels only: a length of 105 gives steps of 5 and leaves 5 px unpainted at the far
        // end. Below 60 px a step is at most 2, and the gap leaves nothing to fill.
        const int step = (vertical ? area.getHeight() : area.getWidth()) / segments;
        for (int i = 0; i < segments; ++i)
        {
            // Segments 0 to 12 are accent, 13 to 16 warning and 17 to 19 error.
            const auto colour = i >= 17 ? error : i >= 13 ? warning : accent;
            g.setColour (lit ? colour : colour.withAlpha (0.2f));
            if (vertical)
                g.fillRect (area.getX(), area.getBottom() - (i + 1) * step, area.getWidth(), step - 2);
            else
                g.fillRect (area.getX() + i * step, area.getY(), step - 2, area.getHeight());
        }
    }

    void Overlay (juce::Graphics& g, juce::Rectangle<int> dialog)
    {
        g.fillAll (window.withAlpha (0.88f));
        // A soft 2 px shadow at 30% under the panel.
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        // Drawn before the panel, which then hides all but the strip below its lower edge.
        g.fillRoundedRectangle (dialog.toFloat().translated (0.0f, 2.0f), panelRadius);
        Panel (g, dialog.toFloat());
    }
} // namespace Look
