/*
 * Draws the skin's block icons and describes them in the skin's XML. WriteBlockIcons walks kSets
 * and gives each row one element with five images: a bare menu glyph and a tile in four states.
 * Colour and glyph depend on the row's family alone, so sets of the same family are told apart by
 * their labels. The painters are passed to SkinWriter::Image, and what it returns becomes the
 * attribute's value. DrawBypassMark draws the bypass stroke as an image of its own, in the tile's
 * size and position.
 */
#include "BlockIcons.h"

#include "Look.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    // A new family needs a colour in Hue and a drawing in Glyph. The shunt is the exception
    // throughout: it has no hue of its own, and Tile draws it on a separate path.
    enum class Family
    {
        amp,
        cabinet,
        dynamics,
        filter,
        modulation,
        delay,
        reverb,
        pitch,
        utility,
        control,
        shunt
    };

    juce::Colour Hue (Family family)
    {
        // There is no default, so a compiler can warn about a family that was given no colour.
        switch (family)
        {
            case Family::amp: return juce::Colour (0xFFE2743C);
            case Family::cabinet: return juce::Colour (0xFFB8864B);
            case Family::dynamics: return juce::Colour (0xFF8FBF4F);
            case Family::filter: return juce::Colour (0xFF4FBF9A);
            case Family::modulation: return juce::Colour (0xFF4FB3E8);
            case Family::delay: return juce::Colour (0xFF6C8CF2);
            case Family::reverb: return juce::Colour (0xFF9B7BE8);
            case Family::pitch: return juce::Colour (0xFFD56CC8);
            case Family::utility: return juce::Colour (0xFF8A929C);
            case Family::control: return juce::Colour (0xFFF2A93B);
            case Family::shunt: break;
        }
        // Only a fallback for the shunt: Tile returns before asking for its hue, and the menu
        // glyph picks another colour.
        return Look::hairline;
    }

    struct IconSet
    {
        // Written to the skin unchanged and also turned into file names by Stem. Names that differ
        // only in case, or in a blank against a slash, would end up with the same files.
        const char* name;  // the set's name in the association table
        // Empty for the shunt, whose tile shows no label.
        const char* label; // at most six letters
        Family family;
    };

    // Every name of the association table, in its order.
    const IconSet kSets[] = {
        { "shunt", "", Family::shunt },
        { "Amp", "AMP", Family::amp },
        { "Cab", "CAB", Family::cabinet },
        { "Chorus", "CHORUS", Family::modulation },
        { "Compressor", "COMP", Family::dynamics },
        { "Crossover", "XOVER", Family::filter },
        { "Delay", "DELAY", Family::delay },
        { "Drive", "DRIVE", Family::amp },
        { "Enhancer", "ENHANC", Family::filter },
        { "FeedbackSend", "FBSEND", Family::utility },
        { "FeedbackReturn", "FBRET", Family::utility },
        { "Filter", "FILTER", Family::filter },
        { "Flanger", "FLANGE", Family::modulation },
        { "Formant", "FORMNT", Family::filter },
        { "GateExpander", "GATE", Family::dynamics },
        { "GraphicEQ", "GEQ", Family::filter },
        { "EffectsLoop", "LOOP", Family::utility },
        { "MegaTap", "MEGTAP", Family::delay },
        { "Mixer", "MIXER", Family::utility },
        { "MultibandComp", "MBCOMP", Family::dynamics },
        { "MultiDelay", "MTDLY", Family::delay },
        { "ParametricEQ", "PEQ", Family::filter },
        { "Phaser", "PHASER", Family::modulation },
        { "Pitch", "PITCH", Family::pitch },
        { "QuadChorus", "QCHO", Family::modulation },
        { "Resonator", "RESO", Family::filter },
        { "Reverb", "REVERB", Family::reverb },
        { "RingMod", "RING", Family::pitch },
        { "Rotary", "ROTARY", Family::modulation },
        { "Synth", "SYNTH", Family::pitch },
        { "Vocoder", "VOCODE", Family::pitch },
        { "VolPan", "VOL", Family::utility },
        { "PanTrem", "TREM", Family::modulation },
        { "Wah", "WAH", Family::filter },
        { "Looper", "LOOPER", Family::control },
        { "Tone", "TONE", Family::filter },
        { "Noisegate", "NGATE", Family::dynamics },
        { "Output", "OUT", Family::utility },
        { "Midi", "MIDI", Family::utility },
        { "Relay1", "RELAY1", Family::utility },
        { "Relay2", "RELAY2", Family::utility },
        { "Controllers", "CTRL", Family::utility },
        { "Scene 1", "SCN 1", Family::control },
        { "Scene 2", "SCN 2", Family::control },
        { "Scene 3", "SCN 3", Family::control },
        { "Scene 4", "SCN 4", Family::control },
        { "Scene 5", "SCN 5", Family::control },
        { "Scene 6", "SCN 6", Family::control },
        { "Scene 7", "SCN 7", Family::control },
        { "Scene 8", "SCN 8", Family::control },
        { "Scene 1/2 Toggle", "SCN1/2", Family::control },
        { "AMP X/Y Toggle", "AMP XY", Family::control },
        { "Preset 1", "PRE 1", Family::control },
        { "Preset 2", "PRE 2", Family::control },
        { "Preset 3", "PRE 3", Family::control },
        { "Preset 4", "PRE 4", Family::control },
        { "Preset 5", "PRE 5", Family::control },
        { "Preset 6", "PRE 6", Family::control },
        { "Preset 7", "PRE 7", Family::control },
        { "Preset 8", "PRE 8", Family::control },
        { "Bank Up", "BANK+", Family::control },
        { "Bank Down", "BANK-", Family::control },
        { "Looper Control", "LPCTRL", Family::control },
        { "Ctrl Switch 1", "CSW 1", Family::control },
        { "Ctrl Switch 2", "CSW 2", Family::control },
    };

    // Shared by the tiles and the bypass mark, which have to stay the same size to line up.
    constexpr int tileWidth = 45;
    constexpr int tileHeight = 37;

    // The family's glyph, drawn in `area` with `colour`.
    void Glyph (juce::Graphics& g, Family family, juce::Rectangle<float> area, juce::Colour colour)
    {
        // The 12 % inset keeps the stroke inside the area. A 16 pixel area loses 1.92 per side and
        // a 12 pixel one 1.44, both more than the 0.75 by which a 1.5 wide stroke reaches past its
        // path. The inset is taken from the width, and the callers pass squares.
        const auto r = area.reduced (area.getWidth() * 0.12f);
        juce::Path p;
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
        switch (family)
        {
            case Family::amp: // a clipped wave
                // The level runs, from 0.25 to 0.5 at the top and from 0.75 to 1 at the bottom,
                // are what makes the wave look clipped.
                p.startNewSubPath (x, y + h * 0.5f);
                p.lineTo (x + w * 0.25f, y);
                p.lineTo (x + w * 0.5f, y);
                p.lineTo (x + w * 0.75f, y + h);
                p.lineTo (x + w, y + h);
                break;
            case Family::cabinet: // a speaker
                p.addRectangle (r);
                p.addEllipse (r.reduced (w * 0.22f));
                break;
            case Family::dynamics: // a knee
                // The line climbs 0.65 of the height over 0.55 of the width, then only 0.2 over
                // the remaining 0.45; the change of slope is the knee.
                p.startNewSubPath (x, y + h);
                p.lineTo (x + w * 0.55f, y + h * 0.35f);
                p.lineTo (x + w, y + h * 0.15f);
                break;
            case Family::filter: // a low-pass slope
                p.startNewSubPath (x, y + h * 0.3f);
                p.lineTo (x + w * 0.5f, y + h * 0.3f);
                // The control point lies at the height of the level part, so the curve leaves it
                // without a corner.
                p.quadraticTo (x + w * 0.75f, y + h * 0.3f, x + w, y + h);
                break;
            case Family::modulation: // a sine
                p.startNewSubPath (x, y + h * 0.5f);
                // The control points lie outside the box on purpose, because a curve does not
                // reach them. Halfway the height is 0.25 * 0.5 + 0.75 * -0.2 = -0.025, so the
                // crest just touches the top edge.
                p.cubicTo (x + w * 0.25f, y - h * 0.2f, x + w * 0.25f, y - h * 0.2f, x + w * 0.5f, y + h * 0.5f);
                p.cubicTo (x + w * 0.75f, y + h * 1.2f, x + w * 0.75f, y + h * 1.2f, x + w, y + h * 0.5f);
                break;
            case Family::delay: // repeats
                for (int i = 0; i < 3; ++i)
                {
                    // The bars are 1.0, 0.7 and 0.4 of the height. Their top is set to y + h - bar
                    // so that all three stand on the bottom edge.
                    const float bar = h * (1.0f - 0.3f * (float) i);
                    p.addRectangle (x + w * 0.1f + (float) i * w * 0.35f, y + h - bar, w * 0.12f, bar);
                }
                break;
            case Family::reverb: // a decaying wash
                // Quarter circles around the bottom left corner, with radii of 0.3, 0.6 and 0.9.
                // JUCE measures angles clockwise from the top, so 0 to half pi opens to the upper
                // right. The last argument starts a new sub-path; otherwise lines would join the
                // arcs.
                for (int i = 1; i <= 3; ++i)
                    p.addCentredArc (x, y + h, w * 0.3f * (float) i, h * 0.3f * (float) i, 0.0f, 0.0f,
                                     juce::MathConstants<float>::halfPi, true);
                break;
            case Family::pitch: // a note
                p.addEllipse (x, y + h * 0.65f, w * 0.4f, h * 0.35f);
                // The stem starts at the right edge of the note's head, about level with its
                // centre: 0.65 + 0.35 / 2 = 0.825.
                p.startNewSubPath (x + w * 0.4f, y + h * 0.82f);
                p.lineTo (x + w * 0.4f, y);
                p.lineTo (x + w, y + h * 0.2f);
                break;
            case Family::utility: // a fader
                p.startNewSubPath (x + w * 0.5f, y);
                p.lineTo (x + w * 0.5f, y + h);
                // The cap lies across the track, from 0.2 to 0.8 of the width and 0.45 to 0.65 of
                // the height.
                p.addRectangle (x + w * 0.2f, y + h * 0.45f, w * 0.6f, h * 0.2f);
                break;
            case Family::control: // a footswitch
                // Two rings with the same centre, 0.7 and 0.24 of the width across.
                p.addEllipse (r.reduced (w * 0.15f));
                p.addEllipse (r.reduced (w * 0.38f));
                break;
            case Family::shunt: // a straight line through
                p.startNewSubPath (x, y + h * 0.5f);
                p.lineTo (x + w, y + h * 0.5f);
                break;
        }
        g.setColour (colour);
        // The path is stroked and not filled, so the rectangles and ellipses above come out as
        // outlines.
        g.strokePath (p, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The states a tile is drawn in; WriteBlockIcons makes one image for each.
    enum class Look4
    {
        normal,
        over,
        down,
        bypassed
    };

    // Shifts brightness for over and down, and keeps a quarter of the saturation for bypassed, so
    // a bypassed tile still hints at its family.
    juce::Colour Adjusted (juce::Colour colour, Look4 look)
    {
        switch (look)
        {
            // The limit matters for the bright hues: amp has a brightness of 226 / 255 = 0.886,
            // and adding 0.12 would give 1.006.
            case Look4::over: return colour.withBrightness (juce::jmin (1.0f, colour.getBrightness() + 0.12f));
            case Look4::down: return colour.withBrightness (juce::jmax (0.0f, colour.getBrightness() - 0.12f));
            case Look4::bypassed: return colour.withSaturation (colour.getSaturation() * 0.25f);
            case Look4::normal: break;
        }
        return colour;
    }

    void Tile (juce::Graphics& g, const IconSet& set, Look4 look)
    {
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) tileWidth, (float) tileHeight);
        // Half a pixel in from the edge, so the one pixel outline covers whole pixels and is not
        // cut off at the border.
        const auto tile = area.reduced (0.5f);
        g.setColour (Look::panel);
        g.fillRoundedRectangle (tile, Look::controlRadius);

        if (set.family == Family::shunt)
        {
            // The shunt reacts only to the pointer being over it; its down and bypassed tiles
            // equal the normal one.
            g.setColour (look == Look4::over ? Look::textSecondary : Look::hairline);
            g.drawRoundedRectangle (tile, Look::controlRadius, 1.0f);
            // A bar two pixels high around the middle, 18.5, running from x 4 to 4 + 37 = 41.
            g.fillRect (4.0f, area.getCentreY() - 1.0f, area.getWidth() - 8.0f, 2.0f);
            return;
        }

        const auto hue = Adjusted (Hue (set.family), look);
        // The fill lets the panel colour below show through, while outline and glyph use the full
        // hue and stand out against it.
        g.setColour (hue.withAlpha (0.35f));
        g.fillRoundedRectangle (tile, Look::controlRadius);
        g.setColour (hue);
        g.drawRoundedRectangle (tile, Look::controlRadius, 1.0f);
        Glyph (g, set.family, { 2.0f, 2.0f, 12.0f, 12.0f }, hue);

        const auto text = look == Look4::bypassed ? Look::textSecondary : Look::text;
        // The label gets x 2 to 43 and y 12 to 35, which leaves the upper left corner to the
        // glyph.
        Look::Text (g, set.label, area.withTrimmedTop (10.0f).reduced (2.0f, 2.0f), 10.0f, text, true);

        if (look == Look4::bypassed)
        {
            g.setColour (Look::textSecondary);
            // Runs from (3, 34) to (42, 3). DrawBypassMark repeats these coordinates and this
            // colour, so change both together.
            g.drawLine (3.0f, area.getBottom() - 3.0f, area.getRight() - 3.0f, 3.0f, 1.0f);
        }
    }

    // File names from set names: lower case, blanks and slashes as dashes.
    juce::String Stem (const char* name)
    {
        // The two strings pair up character by character and must stay equally long. "Scene 1/2
        // Toggle" becomes "block-scene-1-2-toggle".
        return "block-" + juce::String (name).toLowerCase().replaceCharacters (" /", "--");
    }
} // namespace

// Adds the elements to `parent`, which owns them, in the order of kSets.
void WriteBlockIcons (SkinWriter& skin, juce::XmlElement& parent)
{
    namespace A = SkinGridAttribute;
    // The painters below capture `set` by reference. It refers to a row of the static table and
    // not to a copy, so it stays valid after the loop has moved on.
    for (const auto& set : kSets)
    {
        auto* icon = parent.createNewChildElement (SkinElement::BlockIcon);
        icon->setAttribute (SkinAttribute::name, set.name);
        const auto stem = Stem (set.name);
        // The menu image is the glyph alone, without tile or label. The shunt's line uses the
        // secondary text colour here instead of the hairline that Hue would give.
        icon->setAttribute (A::iconMenu, skin.Image (stem + "-menu.png", 16, 16,
                                                     [&set] (juce::Graphics& g)
                                                     {
                                                         Glyph (g, set.family, { 0.0f, 0.0f, 16.0f, 16.0f },
                                                                set.family == Family::shunt ? Look::textSecondary
                                                                                            : Hue (set.family));
                                                     }));
        // Makes one state's image and stores it under the matching attribute. The painter copies
        // `look`, a parameter that is gone once this helper returns.
        const auto tile = [&] (const char* attribute, const char* suffix, Look4 look)
        {
            icon->setAttribute (attribute, skin.Image (stem + suffix, tileWidth, tileHeight,
                                                       [&set, look] (juce::Graphics& g) { Tile (g, set, look); }));
        };
        // Attribute, suffix and state belong together in each call; a mix-up would show the wrong
        // picture for a state without any error.
        tile (A::icon, ".png", Look4::normal);
        tile (A::iconOver, "-over.png", Look4::over);
        tile (A::iconDown, "-down.png", Look4::down);
        tile (A::iconBypassed, "-bypassed.png", Look4::bypassed);
    }
}

// Returns what Image gives back and leaves it to the caller to enter it in the skin.
juce::String DrawBypassMark (SkinWriter& skin)
{
    // Only the stroke is painted, with no tile behind it, so the mark can be laid over a tile of
    // the same size.
    return skin.Image ("block-bypass-mark.png", tileWidth, tileHeight,
                       [] (juce::Graphics& g)
                       {
                           g.setColour (Look::textSecondary);
                           g.drawLine (3.0f, (float) tileHeight - 3.0f, (float) tileWidth - 3.0f, 3.0f, 1.0f);
                       });
}
