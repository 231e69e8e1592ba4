// The toolkit's sections: the generic parameter controls and the message box.

#include "Look.h"
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace A = SkinControlAttribute;
    namespace W = SkinControlWidget;
    using Look::State;

    // Justification flags of JUCE written as plain numbers for the XML: 36 is horizontally centred
    // (4) plus vertically centred (32).
    constexpr int centred = 36;
    // Left (1) plus vertically centred (32).
    constexpr int centredLeft = 33;
    // Shared by the labels and by the value fields that go through FieldText, so a change here
    // moves both; their rectangles are 13 to 16 px high and have to hold it.
    constexpr float labelSize = 11.0f;

    // Writes the complete set of label attributes for controls with one plain label. The rectangle
    // is relative to the control's own top left. Controls whose label changes colour with the
    // mouse or has several placements write their attributes themselves.
    void LabelText (juce::XmlElement& e, juce::Rectangle<int> rect, int justification = centred)
    {
        e.setAttribute (A::labelTextRect, SkinRect (rect));
        e.setAttribute (A::labelFont, SkinAsset::sansFont);
        e.setAttribute (A::labelFontColor, SkinColour (Look::textSecondary));
        e.setAttribute (A::labelFontSize, labelSize);
        e.setAttribute (A::labelTextJustify, justification);
    }

    // Writes the value text's attributes, including an accent colour for when the mouse is over
    // it. The rectangle is relative to the field, not the control: Slider places its field at 2,
    // 130 but passes 0, 0, 44, 16 here.
    void FieldText (juce::XmlElement& e, juce::Rectangle<int> rect, int justification = centred)
    {
        e.setAttribute (A::fieldTextRect, SkinRect (rect));
        e.setAttribute (A::fieldFont, SkinAsset::sansFont);
        e.setAttribute (A::fieldFontColor, SkinColour (Look::text));
        e.setAttribute (A::fieldFontColorOver, SkinColour (Look::accent));
        e.setAttribute (A::fieldFontSize, labelSize);
        e.setAttribute (A::fieldTextJustify, justification);
    }

    // The size must enclose the pictures, label and field that the caller places, since their
    // positions are counted from this area's corner.
    void ControlSize (juce::XmlElement& e, int width, int height)
    {
        e.setAttribute (A::controlWidth, width);
        e.setAttribute (A::controlHeight, height);
    }

    //==========================================================================
    // Pictures.

    juce::String FieldBackground (SkinWriter& skin, const char* name, int width)
    {
        // The height is fixed at 24 and the width varies, so a caller must use a different name
        // for each width; with a name already in use, Image would hand back the earlier picture.
        return skin.Image (name, width, 24,
                           [width] (juce::Graphics& g) {
                               // The pressed face serves as the field's background, the same
                               // choice as for the fields of the slider, the knob and the
                               // sequencer readout.
                               Look::Face (g, { 0.0f, 0.0f, (float) width, 24.0f }, State::down);
                           });
    }

    // A small icon button of the drop-down: face in the state's colour and a glyph.
    juce::String IconButton (SkinWriter& skin,
                             const juce::String& name,
                             int width,
                             int height,
                             State state,
                             const std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>& glyph)
    {
        return skin.Image (name, width, height,
                           [=] (juce::Graphics& g)
                           {
                               // The face fills the whole picture, and the glyph gets the same
                               // area to place itself in.
                               const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
                               Look::Face (g, area, state);
                               // The glyph turns to the accent only while the mouse is over the
                               // button; normal and pressed differ by the face alone. A glyph may
                               // ignore the colour it is given, as the modifier dot does.
                               glyph (g, area, state == State::over ? Look::accent : Look::text);
                           });
    }

    // Draws one button in its three states and writes the picture names. normal, on and over are
    // attribute names, not file names; the files come from base, so "add" gives dd-add.png,
    // dd-add-on.png and dd-add-over.png. base has to be unique among the drop-down's buttons, or
    // two of them would share pictures.
    void ButtonSet (SkinWriter& skin,
                    juce::XmlElement& e,
                    const char* base,
                    const char* normal,
                    const char* on,
                    const char* over,
                    int width,
                    int height,
                    const std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>& glyph)
    {
        const juce::String stem = juce::String ("dd-") + base;
        e.setAttribute (normal, IconButton (skin, stem + ".png", width, height, State::normal, glyph));
        e.setAttribute (on, IconButton (skin, stem + "-on.png", width, height, State::down, glyph));
        e.setAttribute (over, IconButton (skin, stem + "-over.png", width, height, State::over, glyph));
    }

    // The knob's disc: a dark disc, a hairline rim and the 270 degree track arc.
    void KnobDisc (juce::Graphics& g, float size, juce::Colour rim)
    {
        // With a size of 44 the disc is 32 across, from 6 to 38. The margin of 6 leaves room for
        // the track arc around it.
        const auto disc = juce::Rectangle<float> (size, size).reduced (6.0f);
        g.setColour (Look::faceDown);
        g.fillEllipse (disc);
        g.setColour (rim);
        g.drawEllipse (disc, 1.0f);

        juce::Path track;
        const auto c = size / 2.0f;
        // The arc's line is 2 px thick, so it reaches 1 px beyond this radius: for 44 that is 21
        // from the centre, still inside the picture's 22.
        const auto radius = size / 2.0f - 2.0f;
        // JUCE measures arc angles clockwise from the top, so the arc runs from -135 to +135
        // degrees and leaves a gap of 90 degrees at the bottom.
        track.addCentredArc (c, c, radius, radius, 0.0f, -juce::MathConstants<float>::pi * 0.75f,
                             juce::MathConstants<float>::pi * 0.75f, true);
        g.setColour (Look::hairline);
        g.strokePath (track, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The pointer, upright; the knob turns it.
    void KnobPointer (juce::Graphics& g, float size, juce::Colour colour)
    {
        g.setColour (colour);
        // For a size of 44 the line runs from y 8 to y 18 at x 22, inside the disc's upper half.
        // It stands on the picture's vertical centre line so that it keeps its distance from the
        // middle when turned.
        g.drawLine (size / 2.0f, 8.0f, size / 2.0f, size / 2.0f - 4.0f, 2.5f);
    }

    // Paints a button without text for one of its two states. Off is the plain raised face; on is
    // drawn here directly, as an accent fill with a stronger accent outline.
    juce::String Toggle (SkinWriter& skin, const juce::String& name, int width, int height, bool on)
    {
        return skin.Image (name, width, height,
                           [=] (juce::Graphics& g)
                           {
                               const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
                               if (! on)
                               {
                                   Look::Face (g, area, State::normal);
                                   return;
                               }
                               g.setColour (Look::accent.withAlpha (0.85f));
                               // Pulling the area in by half a pixel puts the 1 px outline drawn
                               // next on whole pixels and keeps it from being cut at the picture's
                               // edge.
                               g.fillRoundedRectangle (area.reduced (0.5f), Look::controlRadius);
                               g.setColour (Look::accent);
                               g.drawRoundedRectangle (area.reduced (0.5f), Look::controlRadius, 1.0f);
                           });
    }

    // A two-part switch: the off half raised while off, the on half lit while on. The control draws both
    // state words, one over each half.
    juce::String Switch (SkinWriter& skin, const juce::String& name, int width, int height, bool on)
    {
        return skin.Image (name, width, height,
                           [=] (juce::Graphics& g)
                           {
                               const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
                               g.setColour (Look::faceDown);
                               g.fillRoundedRectangle (area.reduced (0.5f), Look::controlRadius);
                               // For 52 by 20 the left half runs from x 2 to 26: reducing by 2
                               // leaves the margin, and the width is half the picture less that
                               // margin. The right half begins at the centre, x 26, and ends at
                               // 50, so both halves are equal and keep the same margin.
                               const auto half = area.reduced (2.0f).withWidth (area.getWidth() / 2.0f - 2.0f);
                               if (on)
                               {
                                   g.setColour (Look::accent.withAlpha (0.85f));
                                   // The lit half's corners are 1 px tighter than the outer ones
                                   // because it lies inside the margin.
                                   g.fillRoundedRectangle (half.withX (area.getCentreX()), Look::controlRadius - 1.0f);
                               }
                               else
                               {
                                   Look::Face (g, half, State::normal);
                               }
                               // The outline is drawn last so that neither half can cover it.
                               g.setColour (Look::hairline);
                               g.drawRoundedRectangle (area.reduced (0.5f), Look::controlRadius, 1.0f);
                           });
    }

    // The edge under a control that shows a modifier: full while the modifier drives it, faint while not.
    juce::String ModifierEdge (SkinWriter& skin, const juce::String& name, int width, bool active)
    {
        // The picture is a strip 2 px high. Its name must carry the width and the state, as those
        // are what tell one strip from another; PushButton and ToggleWidget use the same two names
        // and the same width of 52, so the strips are drawn once.
        return skin.Image (name, width, 2,
                           [=] (juce::Graphics& g)
                           { g.fillAll (active ? Look::modifier : Look::modifier.withAlpha (0.4f)); });
    }

    //==========================================================================
    void DropDown (SkinWriter& skin, juce::XmlElement& section)
    {
        // Writes the drop-down: four small buttons in three states each, field backgrounds in four
        // widths, and text attributes for labels above, below and left of the field.
        auto& e = SkinWriter::Widget (section, W::DropDownMenu);
        // The flag in the middle picks the chevron's direction: false for the down button, true
        // for the up button.
        const auto chevron = [] (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
        { Look::Chevron (g, r, false, c); };
        const auto up = [] (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
        { Look::Chevron (g, r, true, c); };
        const auto plus = [] (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c) { Look::Plus (g, r, c); };
        // The dot takes the modifier colour in all three states, so the colour parameter stays
        // unnamed and only the face shows the state.
        const auto dot = [] (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour)
        {
            g.setColour (Look::modifier);
            // Centring on the given area keeps the 6 px dot in the middle whatever size the button
            // has.
            g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (r.getCentre()));
        };
        ButtonSet (skin, e, "modifier", A::buttonModifier, A::buttonModifierOn, A::buttonModifierOver, 25, 18, dot);
        ButtonSet (skin, e, "add", A::buttonAdd, A::buttonAddOn, A::buttonAddOver, 25, 18, plus);
        // Up and down are 13 high against 18 for the other two buttons, while the width is 25
        // throughout.
        ButtonSet (skin, e, "up", A::buttonUp, A::buttonUpOn, A::buttonUpOver, 25, 13, up);
        ButtonSet (skin, e, "down", A::buttonDown, A::buttonDownOn, A::buttonDownOver, 25, 13, chevron);
        // Four fixed pictures stand in for one that stretches, so a field of another width needs
        // both a new attribute and a new picture.
        e.setAttribute (A::fieldBackgroundSmall, FieldBackground (skin, "dd-field-small.png", 70));
        e.setAttribute (A::fieldBackground, FieldBackground (skin, "dd-field.png", 110));
        e.setAttribute (A::fieldBackgroundLarge, FieldBackground (skin, "dd-field-large.png", 170));
        e.setAttribute (A::fieldBackgroundHuge, FieldBackground (skin, "dd-field-huge.png", 240));
        e.setAttribute (A::labelFont, SkinAsset::sansFont);
        e.setAttribute (A::labelFontColor, SkinColour (Look::textSecondary));
        e.setAttribute (A::labelFontSize, labelSize);
        e.setAttribute (A::labelAboveTextJustify, centredLeft);
        e.setAttribute (A::labelBelowTextJustify, centred);
        // 34 is right (2) plus vertically centred (32), which lets a label to the left of the
        // field end next to it.
        e.setAttribute (A::labelLeftTextJustify, 34);
        e.setAttribute (A::fieldFont, SkinAsset::sansFont);
        e.setAttribute (A::fieldFontItalic, SkinAsset::sansItalicFont);
        e.setAttribute (A::fieldFontColor, SkinColour (Look::text));
        e.setAttribute (A::fieldFontSize, 12);
        e.setAttribute (A::fieldTextJustify, centredLeft);
        e.setAttribute (A::offsetXBtnsFromField, 2);
        e.setAttribute (A::yOffsetField, 0);
        e.setAttribute (A::yOffsetLabel, 0);
    }

    // Stacks the parts within 60 by 40: the button from y 2 to 24, the modifier edge from 25 to
    // 27, the label from 27 to 40. A taller button picture would need the edge and the label moved
    // down too.
    void PushButton (SkinWriter& skin, juce::XmlElement& section)
    {
        auto& e = SkinWriter::Widget (section, W::pushButton);
        ControlSize (e, 60, 40);
        e.setAttribute (A::imageOn, Toggle (skin, "push-on.png", 52, 22, true));
        e.setAttribute (A::imageOff, Toggle (skin, "push-off.png", 52, 22, false));
        e.setAttribute (A::imageModifierOn, ModifierEdge (skin, "modifier-edge-52-on.png", 52, true));
        e.setAttribute (A::imageModifierOff, ModifierEdge (skin, "modifier-edge-52.png", 52, false));
        // The picture is 52 wide in a control of 60, so 4 px on the left centre it. The modifier
        // edge has the same width and the same offset to line up below it.
        e.setAttribute (A::positionBtnX, 4);
        e.setAttribute (A::positionBtnY, 2);
        e.setAttribute (A::positionModX, 4);
        e.setAttribute (A::positionModY, 25);
        LabelText (e, { 0, 27, 60, 13 });
    }

    // Writes one tab's pictures and text colours along with the placement of the whole row of
    // tabs, which runs downwards because the horizontal spacing is 0.
    void Tab (SkinWriter& skin, juce::XmlElement& section)
    {
        auto& e = SkinWriter::Widget (section, W::tab);
        const auto tab = [] (bool down)
        {
            return [down] (juce::Graphics& g)
            {
                const auto area = juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 24.0f);
                // The selected tab combines the pressed face with an accent rim, and the bar below
                // marks its left side, so it differs from the others by more than shade.
                Look::Face (g, area, down ? State::down : State::normal, down ? Look::accent : Look::hairline);
                if (down)
                {
                    g.setColour (Look::accent);
                    g.fillRect (1.0f, 4.0f, 2.0f, 16.0f);
                }
            };
        };
        e.setAttribute (A::imageUp, skin.Image ("tab-up.png", 100, 24, tab (false)));
        e.setAttribute (A::imageDown, skin.Image ("tab-down.png", 100, 24, tab (true)));
        ControlSize (e, 100, 24);
        e.setAttribute (A::imageRect, SkinRect (0, 0, 100, 24));
        e.setAttribute (A::labelFont, SkinAsset::sansFont);
        e.setAttribute (A::labelFontSize, 12);
        // The text starts 8 px in, clear of the accent bar at x 1 to 3, and ends 4 px before the
        // right edge.
        e.setAttribute (A::labelTextRect, SkinRect (8, 0, 88, 24));
        e.setAttribute (A::labelTextJustify, centredLeft);
        e.setAttribute (A::labelFontColor, SkinColour (Look::textSecondary));
        e.setAttribute (A::labelFontColorOver, SkinColour (Look::text));
        e.setAttribute (A::labelFontColorDown, SkinColour (Look::text));
        e.setAttribute (A::labelFontColorActive, SkinColour (Look::accent));
        e.setAttribute (A::maxButtonCount, 8);
        e.setAttribute (A::tabPositionX, 8);
        e.setAttribute (A::tabPositionY, 40);
        e.setAttribute (A::tabSpacingX, 0);
        // Tabs are 24 high, so a step of 28 leaves 4 px between them. The eighth would start at 40
        // + 7 * 28 = 236 and end at 260.
        e.setAttribute (A::tabSpacingY, 28);
    }

    // A vertical track of `length` with the travel of an 8 x 22 thumb laid across it.
    juce::String Track (SkinWriter& skin, const juce::String& name, int length, juce::Colour rim)
    {
        return skin.Image (name, 12, length,
                           [=] (juce::Graphics& g)
                           {
                               // The track is 4 px wide in a picture of 12, which leaves 4 px free
                               // on either side; its centre is at x 6, and callers add that to the
                               // background's position to line it up with the thumb.
                               const auto track = juce::Rectangle<float> (4.0f, 0.0f, 4.0f, (float) length);
                               g.setColour (Look::faceDown);
                               g.fillRoundedRectangle (track, 2.0f);
                               g.setColour (rim);
                               g.drawRoundedRectangle (track.reduced (0.5f), 2.0f, 1.0f);
                           });
    }

    juce::String Thumb (SkinWriter& skin, const juce::String& name, juce::Colour line)
    {
        // The thumb is drawn with the lighter face of the over state so that it stands out from
        // the dark track. Its line is centred at y 4 and carries the colour that tells a plain
        // thumb from a modifier's.
        return skin.Image (name, 22, 8,
                           [line] (juce::Graphics& g)
                           {
                               Look::Face (g, { 0.0f, 0.0f, 22.0f, 8.0f }, State::over);
                               g.setColour (line);
                               g.fillRect (2.0f, 3.5f, 18.0f, 1.0f);
                           });
    }

    // Writes a vertical slider with the track on top, then the label, then the value field. The
    // two modifier pictures are the same track with another rim, strong while the modifier drives
    // it and faint while not.
    void Slider (SkinWriter& skin, juce::XmlElement& section)
    {
        auto& e = SkinWriter::Widget (section, W::slider);
        e.setAttribute (A::orientation, "v");
        e.setAttribute (A::knob, Thumb (skin, "slider-thumb.png", Look::accent));
        e.setAttribute (A::background, Track (skin, "slider-track.png", 104, Look::hairline));
        e.setAttribute (A::fieldBackground, skin.Image ("slider-field.png", 44, 16,
                                                        [] (juce::Graphics& g) {
                                                            Look::Face (g, { 0.0f, 0.0f, 44.0f, 16.0f }, State::down);
                                                        }));
        e.setAttribute (A::backgroundModifierOn, Track (skin, "slider-track-mod-on.png", 104, Look::modifier));
        e.setAttribute (A::backgroundModifier,
                        Track (skin, "slider-track-mod.png", 104, Look::modifier.withAlpha (0.4f)));
        // Track and thumb share the centre line of the 48 px control: 18 + 6 for the track and 13
        // + 11 for the thumb both give 24.
        e.setAttribute (A::positionBackgroundX, 18);
        e.setAttribute (A::positionBackgroundY, 4);
        e.setAttribute (A::knobX, 13);
        e.setAttribute (A::knobY, 4);
        // The travel's top and bottom: the slider puts its lowest value at the bottom.
        e.setAttribute (A::knobMinPosition, 0);
        e.setAttribute (A::knobMaxPosition, 100);
        ControlSize (e, 48, 150);
        // The size without units is the same as with them, so both layouts use the same positions.
        e.setAttribute (A::controlWidthNoUnits, 48);
        e.setAttribute (A::controlHeightNoUnits, 150);
        LabelText (e, { 0, 112, 48, 14 });
        // The field ends at y 146, 4 px above the control's bottom, and its width and height below
        // repeat those of its picture.
        e.setAttribute (A::fieldPositionX, 2);
        e.setAttribute (A::fieldPositionY, 130);
        e.setAttribute (A::fieldWidth, 44);
        e.setAttribute (A::fieldHeight, 16);
        FieldText (e, { 0, 0, 44, 16 });
    }

    // Writes the knob as two layers, a fixed base and a pointer picture that is turned over it,
    // with variants of both for modifiers. Base, pointer and modifier pictures are 44 by 44 and
    // start at the same corner, which keeps the turning point on the disc's centre.
    void Knob (SkinWriter& skin, juce::XmlElement& section)
    {
        // A constant passed by value can be used in the lambdas below without being captured. The
        // picture sizes are written out as 44 and have to change together with it.
        constexpr float size = 44.0f;
        auto& e = SkinWriter::Widget (section, W::knob);
        ControlSize (e, 64, 78);
        // Takes a rim colour and returns the painter for a base with that rim. The colour is
        // copied, as the parameter is gone when the painter runs.
        const auto disc = [] (juce::Colour rim) { return [rim] (juce::Graphics& g) { KnobDisc (g, size, rim); }; };
        e.setAttribute (A::knobBase, skin.Image ("knob-base.png", 44, 44, disc (Look::hairline)));
        // An offset of 10 centres the 44 px picture in the 64 px control.
        e.setAttribute (A::knobBaseRect, SkinRect (10, 0, 0, 0));
        e.setAttribute (A::knobTop, skin.Image ("knob-pointer.png", 44, 44,
                                                [] (juce::Graphics& g) { KnobPointer (g, size, Look::accent); }));
        e.setAttribute (A::knobTopRect, SkinRect (10, 0, 0, 0));
        e.setAttribute (A::backgroundModifierOn, skin.Image ("knob-base-mod-on.png", 44, 44, disc (Look::modifier)));
        e.setAttribute (A::backgroundModifier,
                        skin.Image ("knob-base-mod.png", 44, 44, disc (Look::modifier.withAlpha (0.4f))));
        e.setAttribute (A::knobTopModifier,
                        skin.Image ("knob-pointer-mod.png", 44, 44,
                                    [] (juce::Graphics& g) { KnobPointer (g, size, Look::modifier); }));
        e.setAttribute (A::modifierRect, SkinRect (10, 0, 0, 0));
        // The small "G" button in its three states; the letter turns to the accent when pressed,
        // not while the mouse is over it.
        const auto mix = [] (State state)
        {
            return [state] (juce::Graphics& g)
            {
                Look::Face (g, { 0.0f, 0.0f, 14.0f, 14.0f }, state);
                Look::Text (g, "G", { 0.0f, 0.0f, 14.0f, 14.0f }, 9.0f,
                            state == State::down ? Look::accent : Look::text);
            };
        };
        e.setAttribute (A::globalMixImageUp, skin.Image ("knob-gmix.png", 14, 14, mix (State::normal)));
        e.setAttribute (A::globalMixImageDown, skin.Image ("knob-gmix-down.png", 14, 14, mix (State::down)));
        e.setAttribute (A::globalMixImageOver, skin.Image ("knob-gmix-over.png", 14, 14, mix (State::over)));
        // At x 50 the 14 px button ends exactly at the control's right edge, 64, and lies over the
        // upper right corner of the base.
        e.setAttribute (A::globalMixRect, SkinRect (50, 0, 0, 0));
        e.setAttribute (A::fieldBackground, skin.Image ("knob-field.png", 56, 16,
                                                        [] (juce::Graphics& g) {
                                                            Look::Face (g, { 0.0f, 0.0f, 56.0f, 16.0f }, State::down);
                                                        }));
        // The label ends at y 58 and the field runs from 60 to 76, inside the height of 78. The
        // width of 56 leaves 4 px on both sides.
        e.setAttribute (A::fieldPositionX, 4);
        e.setAttribute (A::fieldPositionY, 60);
        e.setAttribute (A::fieldWidth, 56);
        e.setAttribute (A::fieldHeight, 16);
        LabelText (e, { 0, 44, 64, 14 });
        FieldText (e, { 0, 0, 56, 16 });
        e.setAttribute (A::fieldMinHorzScaling, 0.7);
    }

    // Segmented: 2 px gaps, accent to warning to error from bottom to top.
    juce::String MeterImage (SkinWriter& skin, const juce::String& name, bool lit)
    {
        // Lit and unlit segments come from one painter and one area, so the two pictures match
        // segment for segment and can be shown in part over each other.
        return skin.Image (name, 10, 100, [lit] (juce::Graphics& g) { Look::Meter (g, { 0, 0, 10, 100 }, true, lit); });
    }

    // Writes the meter as a pair of pictures, fully lit and fully unlit, with the label beneath.
    void Meter (SkinWriter& skin, juce::XmlElement& section)
    {
        auto& e = SkinWriter::Widget (section, W::meter);
        e.setAttribute (SkinAttribute::vertical, "true");
        e.setAttribute (A::direction, 3);
        ControlSize (e, 48, 120);
        e.setAttribute (A::imageOn, MeterImage (skin, "meter-on.png", true));
        e.setAttribute (A::imageOff, MeterImage (skin, "meter-off.png", false));
        // (48 - 10) / 2 = 19 centres the picture. It ends at y 102, 2 px above the label.
        e.setAttribute (A::imagePositionX, 19);
        e.setAttribute (A::imagePositionY, 2);
        LabelText (e, { 0, 104, 48, 14 });
    }

    // Consists of text and line attributes alone, so it takes no SkinWriter: there is no picture
    // to draw.
    void Label (juce::XmlElement& section)
    {
        auto& e = SkinWriter::Widget (section, W::label);
        e.setAttribute (A::positionX, 0);
        e.setAttribute (A::positionY, 0);
        e.setAttribute (A::labelFont, SkinAsset::sansFont);
        e.setAttribute (A::labelFontColor, SkinColour (Look::text));
        e.setAttribute (A::labelFontSize, 12);
        e.setAttribute (A::labelTextJustify, centredLeft);
        e.setAttribute (A::minHorzScale, 0.7);
        e.setAttribute (A::groupLinesColor, SkinColour (Look::hairline));
        e.setAttribute (A::groupLinesPointUp, "false");
        e.setAttribute (A::groupLinesWidth, 1);
    }

    // A longer, narrower relative of Slider with no value field and no modifier pictures. The
    // control is exactly as wide as its thumb, 22 px, so the thumb sits at x 0 and the 12 px track
    // at x 5, both centred on x 11.
    void SequencerSlider (SkinWriter& skin, juce::XmlElement& section)
    {
        auto& e = SkinWriter::Widget (section, W::sequencer_slider);
        e.setAttribute (A::sliderBtn, Thumb (skin, "seq-thumb.png", Look::accent));
        e.setAttribute (A::background, Track (skin, "seq-track.png", 200, Look::hairline));
        e.setAttribute (A::positionBackgroundX, 5);
        e.setAttribute (A::positionBackgroundY, 4);
        e.setAttribute (A::knobX, 0);
        e.setAttribute (A::knobY, 4);
        e.setAttribute (A::knobMinPosition, 0);
        e.setAttribute (A::knobMaxPosition, 196);
        ControlSize (e, 22, 230);
        LabelText (e, { 0, 212, 22, 14 });
    }

    // Only a field picture and its value text. The text rectangle covers the whole 40 by 16
    // picture and has to follow if that size changes.
    void SequencerReadout (SkinWriter& skin, juce::XmlElement& section)
    {
        auto& e = SkinWriter::Widget (section, W::sequencer_readout);
        e.setAttribute (A::background, skin.Image ("seq-field.png", 40, 16,
                                                   [] (juce::Graphics& g) {
                                                       Look::Face (g, { 0.0f, 0.0f, 40.0f, 16.0f }, State::down);
                                                   }));
        FieldText (e, { 0, 0, 40, 16 });
    }

    // Writes both forms of the on/off switch. singleLine puts the label to the right of the switch
    // in 96 by 22; otherwise the label stands below it in 60 by 44. Both forms use the same switch
    // pictures and modifier edges, which are drawn by whichever call needs them first.
    void ToggleWidget (SkinWriter& skin, juce::XmlElement& section, const char* name, bool singleLine)
    {
        auto& e = SkinWriter::Widget (section, name);
        const int width = singleLine ? 96 : 60;
        const int height = singleLine ? 22 : 44;
        constexpr int imageWidth = 52;
        ControlSize (e, width, height);
        e.setAttribute (A::imageOn, Switch (skin, "switch-on.png", imageWidth, 20, true));
        e.setAttribute (A::imageOff, Switch (skin, "switch-off.png", imageWidth, 20, false));
        e.setAttribute (A::imageModifierOn, ModifierEdge (skin, "modifier-edge-52-on.png", imageWidth, true));
        e.setAttribute (A::imageModifierOff, ModifierEdge (skin, "modifier-edge-52.png", imageWidth, false));
        // In the two-line form (60 - 52) / 2 = 4 centres the switch; in the single-line form it
        // starts at the left edge. The modifier edge and the two state words below build on this
        // value, so they move with it.
        const int imageX = singleLine ? 0 : (width - imageWidth) / 2;
        e.setAttribute (A::imageRect, SkinRect (imageX, 0, 0, 0));
        e.setAttribute (A::positionModX, imageX);
        // The switch is 20 high, so the edge lies 1 px below it.
        e.setAttribute (A::positionModY, 21);
        e.setAttribute (A::labelFont, SkinAsset::sansFont);
        e.setAttribute (A::labelFontSize, labelSize);
        e.setAttribute (A::labelFontColor, SkinColour (Look::textSecondary));
        e.setAttribute (A::labelFontColorOver, SkinColour (Look::text));
        e.setAttribute (A::labelFontColorDown, SkinColour (Look::text));
        e.setAttribute (A::labelFontColorActive, SkinColour (Look::accent));
        // On one line the label gets what the switch leaves after a gap of 4: x 56, width 40.
        // Below the switch it gets the full width of 60, from y 26 to 40.
        e.setAttribute (A::labelTextRect1, singleLine ? SkinRect (imageWidth + 4, 0, width - imageWidth - 4, 22)
                                                      : SkinRect (0, 26, width, 14));
        e.setAttribute (A::labelTextJustify1, singleLine ? centredLeft : centred);
        // The second label stays empty in both forms, with a rectangle of no size.
        e.setAttribute (A::labelTextRect2, SkinRect (0, 0, 0, 0));
        e.setAttribute (A::labelTextJustify2, centred);
        // Each state word over its half of the switch.
        const auto legend = [&] (const char* rect, const char* justify, const char* font, const char* size,
                                 const char* colour, const char* text, const char* word, int x)
        {
            e.setAttribute (rect, SkinRect (x, 0, imageWidth / 2, 20));
            e.setAttribute (justify, centred);
            e.setAttribute (font, SkinAsset::sansBoldFont);
            e.setAttribute (size, 9);
            e.setAttribute (colour, SkinColour (Look::text));
            e.setAttribute (text, word);
        };
        // The word's place has to match the half that Switch paints: ON goes over the right half,
        // OFF over the left. In the two-line form OFF covers x 4 to 30 and ON 30 to 56.
        legend (A::onLabelRect, A::onLabelJustify, A::onLabelFont, A::onLabelFontSize, A::onLabelFontColor,
                A::onLabelText, "ON", imageX + imageWidth / 2);
        legend (A::offLabelRect, A::offLabelJustify, A::offLabelFont, A::offLabelFontSize, A::offLabelFontColor,
                A::offLabelText, "OFF", imageX);
    }

    // Writes a vertical slider with a few fixed stops, each with a word beside it. Called for
    // three stops and for two; any count other than 3 gets the short track.
    void MultiStateSlider (SkinWriter& skin, juce::XmlElement& section, const char* name, int positions)
    {
        auto& e = SkinWriter::Widget (section, name);
        // The length follows from steps of 24 plus the thumb's height of 8: two steps make 56, one
        // step makes 32.
        const int length = positions == 3 ? 56 : 32;
        // The tracks differ in length and so need the count in their names. The thumbs are the
        // same for both sliders and share theirs.
        const juce::String stem = "multistate-" + juce::String (positions);
        e.setAttribute (A::orientation, "v");
        e.setAttribute (A::background, Track (skin, stem + "-track.png", length, Look::hairline));
        e.setAttribute (A::knob, Thumb (skin, "multistate-knob.png", Look::accent));
        e.setAttribute (A::knobModOn, Thumb (skin, "multistate-knob-mod-on.png", Look::modifier));
        e.setAttribute (A::knobModOff, Thumb (skin, "multistate-knob-mod-off.png", Look::modifier.withAlpha (0.4f)));
        e.setAttribute (A::positionBackgroundX, 5);
        e.setAttribute (A::positionBackgroundY, 4);
        e.setAttribute (A::knobX, 0);
        e.setAttribute (A::knobY, 4);
        // The thumb starts its travel at the bottom and ends at the top, so the minimum is the
        // larger number, 48 or 24, unlike in Slider. Subtracting the thumb's 8 px keeps it within
        // the track.
        e.setAttribute (A::knobMinPosition, length - 8);
        e.setAttribute (A::knobMaxPosition, 0);
        e.setAttribute (A::trackMinPosition, 4);
        e.setAttribute (A::trackMaxPosition, length);
        // The middle of the 22 by 8 thumb.
        e.setAttribute (A::knobCenter, SkinPoint (11, 4));
        // Label and margins take 26 px below the track's length, giving heights of 82 and 58. The
        // label starts at length + 10 and ends 2 px above the bottom.
        ControlSize (e, 80, length + 26);
        e.setAttribute (A::labelFont, SkinAsset::sansFont);
        e.setAttribute (A::labelTextRect, SkinRect (0, length + 10, 80, 14));
        e.setAttribute (A::labelFontColor, SkinColour (Look::textSecondary));
        e.setAttribute (A::labelFontSize, labelSize);
        e.setAttribute (A::labelTextJustify, centredLeft);
        e.setAttribute (A::sublabelFont, SkinAsset::sansFont);
        // The words start at x 26, 4 px to the right of the thumb's edge, and fill the rest of the
        // 80 px.
        e.setAttribute (A::sublabelTextRect, SkinRect (26, 0, 54, 16));
        e.setAttribute (A::sublabelFontColor, SkinColour (Look::textSecondary));
        e.setAttribute (A::sublabelFontColorOver, SkinColour (Look::accent));
        e.setAttribute (A::sublabelFontSize, labelSize);
        e.setAttribute (A::sublabelTextJustify, centredLeft);
        // Must equal the distance between two stops: 48 / 2 for three stops and 24 / 1 for two are
        // both 24. With another track length the words would no longer stand beside the thumb's
        // stops.
        e.setAttribute (A::sublabelOffset, 24);
    }

    //==========================================================================
    void GenericControls (SkinWriter& skin)
    {
        // One section holds the widgets of all the controls, appended in the order of these calls.
        // Toggle and multi-state slider are written twice, under different names and with
        // different settings.
        auto& section = skin.Section (SkinSection::GenericControls);
        DropDown (skin, section);
        PushButton (skin, section);
        Tab (skin, section);
        Slider (skin, section);
        Knob (skin, section);
        Meter (skin, section);
        Label (section);
        SequencerSlider (skin, section);
        SequencerReadout (skin, section);
        ToggleWidget (skin, section, W::toggle, false);
        ToggleWidget (skin, section, W::toggleSingleLine, true);
        MultiStateSlider (skin, section, W::tristate_slider, 3);
        MultiStateSlider (skin, section, W::bistate_slider, 2);
    }

    //==========================================================================
    // The message box's icons: a shape in the role colour with its sign, large and small.
    enum class Sign
    {
        stop,
        question,
        warning
    };

    // Paints one icon at any size: everything inside is derived from the shorter side, so large
    // and small versions keep their proportions. The name must differ for each size and sign, or
    // Image returns an earlier picture.
    juce::String DialogIcon (SkinWriter& skin, const juce::String& name, Sign sign, int width, int height)
    {
        return skin.Image (name, width, height,
                           [=] (juce::Graphics& g)
                           {
                               const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
                               // A margin, as the box puts its icon against its own edge.
                               const auto side = juce::jmin (area.getWidth(), area.getHeight()) * 0.78f;
                               // A square in the middle of the picture. At 105 by 94 its side is
                               // 94 * 0.78, about 73; at 53 by 47 it is about 37.
                               const auto box = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
                               juce::Path shape;
                               juce::Colour colour;
                               juce::String mark;
                               switch (sign)
                               {
                                   case Sign::stop:
                                       // An octagon. Turning it by an eighth of pi, half the angle
                                       // between two corners, gives it a flat edge at the top
                                       // instead of a point.
                                       shape.addPolygon (box.getCentre(), 8, side / 2.0f,
                                                         juce::MathConstants<float>::pi / 8.0f);
                                       colour = Look::error;
                                       mark = "!";
                                       break;
                                   case Sign::question:
                                       shape.addEllipse (box);
                                       colour = Look::modifier;
                                       mark = "?";
                                       break;
                                   case Sign::warning:
                                       shape.addTriangle (box.getCentreX(), box.getY(), box.getRight(), box.getBottom(),
                                                          box.getX(), box.getBottom());
                                       colour = Look::warning;
                                       mark = "!";
                                       break;
                               }
                               // The fill is a faint version of the outline's colour, so the sign
                               // in the text colour stays readable on it.
                               g.setColour (colour.withAlpha (0.35f));
                               g.fillPath (shape);
                               g.setColour (colour);
                               // The outline grows with the icon but stays at least 1 px thick:
                               // about 1.8 px for the large icons, while the small ones would get
                               // 0.9 and are raised to 1.
                               g.strokePath (shape, juce::PathStrokeType (juce::jmax (1.0f, side / 40.0f)));
                               // A triangle has its room at the bottom, so the sign's area loses
                               // the top 30 percent, which moves its middle down by 15 percent of
                               // the side, about 11 px on the large icon.
                               const auto textArea = sign == Sign::warning ? box.withTrimmedTop (side * 0.3f) : box;
                               Look::Text (g, mark, textArea, side * 0.5f, Look::text, true);
                           });
    }

    // Writes the message box: three icons in two sizes each, the logo, the text attributes and the
    // OK button as a child widget. The small pictures are about half the size of the large ones
    // and are painted anew, not scaled down.
    void GenericDialog (SkinWriter& skin)
    {
        auto& e = skin.Section (SkinSection::GenericDialog);
        e.setAttribute (SkinChromeAttribute::iconStop, DialogIcon (skin, "dlg-stop.png", Sign::stop, 105, 94));
        e.setAttribute (SkinChromeAttribute::iconStopSmall,
                        DialogIcon (skin, "dlg-stop-small.png", Sign::stop, 53, 47));
        e.setAttribute (SkinChromeAttribute::iconQuestion,
                        DialogIcon (skin, "dlg-question.png", Sign::question, 105, 94));
        e.setAttribute (SkinChromeAttribute::iconQuestionSmall,
                        DialogIcon (skin, "dlg-question-small.png", Sign::question, 53, 47));
        e.setAttribute (SkinChromeAttribute::iconWarning, DialogIcon (skin, "dlg-warning.png", Sign::warning, 105, 94));
        e.setAttribute (SkinChromeAttribute::iconWarningSmall,
                        DialogIcon (skin, "dlg-warning-small.png", Sign::warning, 53, 47));
        e.setAttribute (
            SkinChromeAttribute::imageLogo,
            skin.Image ("xj5-logo.png", 250, 71,
                        [] (juce::Graphics& g)
                        {
                            // Our own mark: the name in the text colour beside an accent bar and a modifier bar.
                            g.setColour (Look::accent);
                            // The two bars differ in height but end on the same line: 14 + 43 and
                            // 24 + 33 are both 57.
                            g.fillRoundedRectangle (8.0f, 14.0f, 8.0f, 43.0f, 3.0f);
                            g.setColour (Look::modifier);
                            g.fillRoundedRectangle (20.0f, 24.0f, 8.0f, 33.0f, 3.0f);
                            Look::Text (g, "XJ5-Edit", { 36.0f, 8.0f, 206.0f, 55.0f }, 40.0f, Look::text, true);
                        }));
        e.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::panel));
        e.setAttribute (SkinChromeAttribute::yOffsetImage, 8);
        e.setAttribute (SkinChromeAttribute::textFont, SkinAsset::sansFont);
        e.setAttribute (SkinChromeAttribute::textFontSize, 14);
        e.setAttribute (SkinChromeAttribute::textFontColor, SkinColour (Look::text));

        auto& ok = SkinWriter::Widget (e, SkinChromeWidget::okButton);
        // The OK button has a picture for normal and one for pressed. While the mouse is over it,
        // the label's accent colour is what changes.
        const auto button = [] (State state) {
            return [state] (juce::Graphics& g) { Look::Face (g, { 0.0f, 0.0f, 74.0f, 24.0f }, state); };
        };
        ok.setAttribute (A::imageUp, skin.Image ("btn-ok.png", 74, 24, button (State::normal)));
        ok.setAttribute (A::imageDown, skin.Image ("btn-ok-down.png", 74, 24, button (State::down)));
        ok.setAttribute (A::labelFont, SkinAsset::sansFont);
        ok.setAttribute (A::labelFontSize, 12);
        ok.setAttribute (A::labelFontColor, SkinColour (Look::text));
        ok.setAttribute (A::labelFontColorOver, SkinColour (Look::accent));
        ok.setAttribute (A::labelFontColorDown, SkinColour (Look::text));
        ok.setAttribute (A::labelFontColorActive, SkinColour (Look::accent));
        // The label covers the whole 74 by 24 picture, so its centred text stays in the middle of
        // the button.
        ok.setAttribute (A::labelTextRect, SkinRect (0, 0, 74, 24));
        ok.setAttribute (A::labelTextJustify, centred);
    }
} // namespace

// Entry point for the toolkit's area. The calls share nothing but the writer, and their order sets
// the order of the two sections in the skin.
void WriteToolkitSections (SkinWriter& skin)
{
    GenericControls (skin);
    GenericDialog (skin);
}
