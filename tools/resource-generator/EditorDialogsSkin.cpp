// The editor's other views: the front-panel strip, the footswitch editor and the overlay dialogs of the
// editor (tuner, pause, block-library name, modifier, sequencer).

#include "FactoryWidgets.h"
#include "Look.h"
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace O = SkinOverlayAttribute;
    using R = juce::Rectangle<int>;

    // A fixed caption beside the strip's controls: a readout that shows no value, its word in its picture.
    void Caption (SkinWriter& skin, juce::XmlElement& section, const char* name, const juce::String& word, R bounds)
    {
        // The font size and justification given here matter little, as the readout shows no value.
        // The empty last argument stands where the other readouts pass their tool tip.
        auto& e = Readout (skin, section, name, bounds, 11.0f, Justify::centred, {});
        const int width = bounds.getWidth(), height = bounds.getHeight();
        // The size is part of the name, for example caption-preset-56x24.png. The same word at two
        // sizes therefore gets two pictures, instead of one taking the place of the other.
        const auto file = "caption-" + word.toLowerCase() + "-" + juce::String (width) + "x" + juce::String (height);
        // Written after Readout has returned, so this picture replaces any background the helper
        // may have set.
        e.setAttribute (
            SkinControlAttribute::background,
            skin.Image (
                file + ".png", width, height,
                [=] (juce::Graphics& g) {
                    Look::Text (g, word, { 0.0f, 0.0f, (float) width, (float) height }, 11.0f, Look::textSecondary);
                }));
    }

    // Lays out the strip in three rows, whose 24 pixel high controls start at y 6, 44 and 80. All
    // positions are fixed numbers within the 1024 x 116 background, so a control that is widened
    // needs the ones to its right checked by hand.
    void ControlUnit (SkinWriter& skin)
    {
        namespace W = SkinControlUnitWidget;
        auto& s = skin.Section (SkinSection::ControlUnitSkin);
        s.setAttribute (SkinViewAttribute::background, skin.Image ("control-unit-bg.png", 1024, 116,
                                                                   [] (juce::Graphics& g)
                                                                   {
                                                                       // The fill has to come first, or it would cover the
                                                                       // two lines. One line closes the strip at its last
                                                                       // pixel row, 115. The other, at 36, runs between the
                                                                       // first row, which ends at 30, and the second, which
                                                                       // starts at 44.
                                                                       g.fillAll (Look::panel);
                                                                       g.setColour (Look::hairline);
                                                                       g.fillRect (0, 115, 1024, 1);
                                                                       g.fillRect (0, 36, 1024, 1);
                                                                   }));

        DrawableButton (skin, s, W::logoButton, "XJ5-Edit", { 8, 6, 96, 24 }, "About...");
        // The two lights are stacked at one x position, 14 pixels apart, in the narrow gap between
        // the logo button, which ends at 104, and the tuner button at 132.
        Led (skin, s, W::midiInLed, { 110, 4 }, Look::ok, "MIDI in");
        Led (skin, s, W::midiOutLed, { 110, 18 }, Look::accent, "MIDI out");
        DrawableButton (skin, s, W::tunerButton, "Tuner", { 132, 6, 60, 24 }, "Tuner");
        DrawableButton (skin, s, W::tempoButton, "Tap", { 204, 6, 44, 24 }, "Tap the tempo");
        Readout (skin, s, W::tempoField, { 252, 6, 44, 24 }, 12.0f, Justify::centred, "Tempo (BPM)");
        DrawableButton (skin, s, W::tempoDropDown, "v", { 298, 6, 20, 24 }, "Tempo to use");
        // Import ends at 394 and the CPU readout starts at 860. The main menu bar, placed by the
        // chrome sections at 404 with a width of 440, lies between them and ends at 844.
        DrawableButton (skin, s, W::importButton, "Import", { 330, 6, 64, 24 }, "Import Preset...");
        Readout (skin, s, W::cpuField, { 860, 6, 48, 16 }, 11.0f, Justify::centredRight, "CPU load");

        // The meter is written attribute by attribute, with no width or height, so its 100 x 12
        // size lies in the pictures alone. From x 914 it ends at 1014, 10 short of the strip's
        // right end.
        auto& meter = SkinWriter::Widget (s, W::cpuMeter);
        // Returns a drawing function for the lit or the unlit bar. The flag is captured by value
        // because the function outlives this call. Both draw into the same area, so the two
        // pictures line up exactly.
        const auto bar = [] (bool lit) {
            return [lit] (juce::Graphics& g) { Look::Meter (g, { 0, 0, 100, 12 }, false, lit); };
        };
        meter.setAttribute (SkinControlAttribute::imageOn, skin.Image ("cpu-meter-on.png", 100, 12, bar (true)));
        meter.setAttribute (SkinControlAttribute::imageOff, skin.Image ("cpu-meter-off.png", 100, 12, bar (false)));
        meter.setAttribute (SkinWidgetAttribute::text, "CPU");
        meter.setAttribute (SkinControlAttribute::positionX, 914);
        meter.setAttribute (SkinControlAttribute::positionY, 8);
        meter.setAttribute (SkinWidgetAttribute::toolTip, "CPU load");

        DrawableButton (skin, s, W::bankButton, "Bank", { 8, 44, 56, 24 }, "Show Preset List");
        DrawableButton (skin, s, W::bankDownButton, "<", { 68, 44, 24, 24 }, "Previous Bank");
        DrawableButton (skin, s, W::bankUpButton, ">", { 96, 44, 24, 24 }, "Next Bank");
        Readout (skin, s, W::bankNumber, { 124, 44, 56, 24 }, 12.0f, Justify::centred, "Go To Preset");
        // The order of this list decides the numbers: entry 0 becomes the button labelled 1. The
        // loop below counts to 8, so the list must not get shorter without it.
        const char* const presets[] = { W::presetButton1, W::presetButton2, W::presetButton3, W::presetButton4,
                                        W::presetButton5, W::presetButton6, W::presetButton7, W::presetButton8 };
        // Buttons 36 wide at steps of 40 leave gaps of 4. The first starts at 188 and the eighth
        // at 188 + 7 * 40 = 468, so the row ends at 504, before the caption at 512.
        for (int i = 0; i < 8; ++i)
            DrawableButton (skin, s, presets[i], juce::String (i + 1), { 188 + i * 40, 44, 36, 24 },
                            "Select Preset " + juce::String (i + 1), true);
        Caption (skin, s, W::presetLabel, "Preset", { 512, 44, 56, 24 });
        Readout (skin, s, W::presetName, { 572, 44, 300, 24 }, 14.0f, Justify::centredLeft, "Rename Preset");

        Caption (skin, s, W::sceneLabel, "Scene", { 8, 80, 56, 24 });
        // Works as the preset list above: the position in the list gives both the number on the
        // button and its place in the row.
        const char* const scenes[] = { W::sceneButton1, W::sceneButton2, W::sceneButton3, W::sceneButton4,
                                       W::sceneButton5, W::sceneButton6, W::sceneButton7, W::sceneButton8 };
        // The same steps as for the presets, but from x 68. The eighth button starts at 348 and
        // ends at 384, just before the arrow at 388.
        for (int i = 0; i < 8; ++i)
            DrawableButton (skin, s, scenes[i], juce::String (i + 1), { 68 + i * 40, 80, 36, 24 },
                            "Select Scene " + juce::String (i + 1), true);
        // The label starts empty and uses the symbol face, which is set afterwards because
        // TextLabel takes no typeface.
        auto& arrow = TextLabel (s, W::sceneArrow, {}, { 388, 80, 16, 24 }, 12.0f, Look::accent, Justify::centred);
        arrow.setAttribute (SkinWidgetAttribute::font, SkinAsset::symbolFont);
        // This and the next label share the height of one row: the first covers y 78 to 92, the
        // second 94 to 108. Both start empty and can show up to 340 pixels of text.
        TextLabel (s, W::presetSource, {}, { 412, 78, 340, 14 }, 11.0f, Look::textSecondary, Justify::centredLeft);
        TextLabel (s, W::presetAmps, {}, { 412, 94, 340, 14 }, 11.0f, Look::textSecondary, Justify::centredLeft);
        Caption (skin, s, W::editLabel, "Edited", { 760, 80, 40, 24 });
        Led (skin, s, W::editLed, { 804, 85 }, Look::warning, "The preset has been edited");
        // Save ends at 900, exactly where its menu button starts, so the two read as one split
        // button. If one is moved or resized, the other has to follow.
        DrawableButton (skin, s, W::saveButton, "Save", { 828, 80, 72, 24 }, "Save Preset");
        DrawableButton (skin, s, W::saveMenuButton, "v", { 900, 80, 20, 24 }, "Save options");
        DrawableButton (skin, s, W::snapshotButton, "Snapshot", { 928, 80, 88, 24 }, "Save Snapshot");

        // The bubble gets only its looks and its time here, no position.
        auto& bubble = SkinWriter::Widget (s, W::snapshotBubble);
        bubble.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
        bubble.setAttribute (SkinWidgetAttribute::fontSize, 12);
        bubble.setAttribute (SkinControlUnitAttribute::fontBold, 0);
        bubble.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
        bubble.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::faceOver));
        bubble.setAttribute (SkinControlUnitAttribute::bubblePopTime, 2000);

        // The drop target has no picture or bounds in the skin, only its colour.
        SkinWriter::Widget (s, W::fileDropTarget)
            .setAttribute (SkinControlUnitAttribute::color, SkinColour (Look::accent));
    }

    // Every position is worked out from the box, so moving the box moves the whole content with
    // it. The results are written in the same coordinates as the box itself, not relative to its
    // corner.
    void Tuner (SkinWriter& skin)
    {
        namespace T = SkinTunerAttribute;
        auto& s = skin.Section (SkinSection::TunerDialog);
        const R box { 262, 163, 500, 320 };
        OverlayDialog (skin, s, "bg-tuner.png", box, "Tuner", O::titleFont);
        // The box is 500 wide, so 150 on the left plus 200 leaves 150 on the right and the note is
        // centred. It ends at box y + 104, where the string's box starts.
        s.setAttribute (T::noteBoxBounds, SkinRect (box.getX() + 150, box.getY() + 44, 200, 60));
        s.setAttribute (T::noteBoxFont, SkinAsset::sansBoldFont);
        s.setAttribute (T::noteBoxFontSize, 28);
        s.setAttribute (T::noteBoxFontColor, SkinColour (Look::text));
        s.setAttribute (T::stringBoxBounds, SkinRect (box.getX() + 150, box.getY() + 104, 200, 24));
        s.setAttribute (T::stringBoxFont, SkinAsset::sansFont);
        s.setAttribute (T::stringBoxFontSize, 14);
        s.setAttribute (T::stringBoxFontColor, SkinColour (Look::textSecondary));
        // One step of the reading moves the bar by its width and the gap; fifty steps either side of the
        // centre box stay inside the box, with the flat and sharp markers under the two ends of that range.
        const R centreBox { box.getCentreX() - 8, box.getY() + 154, 16, 52 };
        // With 3 + 1 pixels a step, the reach is 200. The centre box covers x 504 to 520, so the
        // ends lie at 304 and 720, inside the dialog's 262 to 762. A bar 4 wide would give a reach
        // of 250 and a left end of 254, outside the dialog.
        const int barWidth = 3, barGap = 1, reach = 50 * (barWidth + barGap);
        const int left = centreBox.getX() - reach, right = centreBox.getRight() + reach;
        s.setAttribute (T::centerBoxBounds,
                        SkinRect (centreBox.getX(), centreBox.getY(), centreBox.getWidth(), centreBox.getHeight()));
        s.setAttribute (T::centerBoxColor, SkinColour (Look::ok));
        // Gap and width come from the same constants as the reach, which keeps the markers under
        // the ends of the range when either changes.
        s.setAttribute (T::xSpacingBetweenCents, barGap);
        // The bars start 6 below the top of the centre box and are 12 shorter, so they end 6 above
        // its bottom: y 323 to 363 inside 317 to 369.
        s.setAttribute (T::centY, centreBox.getY() + 6);
        s.setAttribute (T::centWidth, barWidth);
        s.setAttribute (T::centHeight, centreBox.getHeight() - 12);
        // Pointing triangles under the ends of the bars' range.
        const int markerY = centreBox.getBottom() + 14, markerWidth = 40;
        // A marker is given as four corners. The two right ones fall on the same point, which
        // turns the shape into a triangle: from the edge at x 304, y 383 to 413, to a tip at 344,
        // 398, pointing at the centre.
        s.setAttribute (T::flatMarkerTopLeft, SkinPoint (left, markerY));
        s.setAttribute (T::flatMarkerBtmLeft, SkinPoint (left, markerY + 30));
        s.setAttribute (T::flatMarkerTopRight, SkinPoint (left + markerWidth, markerY + 15));
        s.setAttribute (T::flatMarkerBtmRight, SkinPoint (left + markerWidth, markerY + 15));
        s.setAttribute (T::flatColor, SkinColour (Look::error));
        // The mirror image of the flat marker. Here the two left corners coincide, at 680, 398,
        // and the upright edge is at x 720.
        s.setAttribute (T::sharpMarkerTopLeft, SkinPoint (right - markerWidth, markerY + 15));
        s.setAttribute (T::sharpMarkerBtmLeft, SkinPoint (right - markerWidth, markerY + 15));
        s.setAttribute (T::sharpMarkerTopRight, SkinPoint (right, markerY));
        s.setAttribute (T::sharpMarkerBtmRight, SkinPoint (right, markerY + 30));
        s.setAttribute (T::sharpColor, SkinColour (Look::error));
    }

    // Built without OverlayDialog, so it has no background picture and no title, just two
    // rectangles with their colours and a text font.
    void PauseMode (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::PauseCommunicationMode);
        // The backdrop covers the whole design area, so it must follow if that area changes size.
        // Using its constants takes care of that.
        s.setAttribute (SkinAttribute::backgroudBounds, SkinRect (0, 0, DesignArea::width, DesignArea::height));
        // Centred by the view.
        s.setAttribute (SkinAttribute::dlgBounds, SkinRect (0, 0, 420, 160));
        // The backdrop is 88 percent opaque, so the editor still shows faintly behind the message.
        s.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::window.withAlpha (0.88f)));
        s.setAttribute (SkinAttribute::dlgColor, SkinColour (Look::panel));
        s.setAttribute (O::textFont, SkinAsset::sansFont);
        s.setAttribute (O::textFontColor, SkinColour (Look::text));
    }

    // A box of 400 x 180 around the same centre as the tuner's, 512, 323. The content keeps 16
    // pixels from either side, which gives the width of 368 for both the caption and the edit
    // field.
    void BlockLibraryName (SkinWriter& skin)
    {
        namespace W = SkinLibraryNameWidget;
        auto& s = skin.Section (SkinSection::BlockLibraryNameDialog);
        const R box { 312, 233, 400, 180 };
        OverlayDialog (skin, s, "bg-block-library-name.png", box, "Block Library", O::titleFont);
        auto& description = TextLabel (s, W::description, {}, { box.getX() + 16, box.getY() + 40, 368, 20 }, 12.0f,
                                       Look::textSecondary, Justify::centredLeft);
        // The wording goes into the overlay's own string attribute, and the label's text argument
        // stays empty.
        description.setAttribute (O::string, "Name of the block:");
        TextField (s, W::editBox, { box.getX() + 16, box.getY() + 66, 368, 24 }, 14.0f);
        // Both buttons are placed from the bottom right corner. Save covers x 540 to 614 and
        // Cancel 622 to 696, which leaves 8 between them and 16 to the right edge and below.
        DrawableButton (skin, s, W::SaveBtn, "Save", { box.getRight() - 172, box.getBottom() - 40, 74, 24 }, {});
        DrawableButton (skin, s, W::CancelBtn, "Cancel", { box.getRight() - 90, box.getBottom() - 40, 74, 24 }, {});
    }

    // Writes three kinds of child elements into one section: the grid with the measures of a slot,
    // the switch with its two labels, and the two kinds of block. The title and info texts lie
    // left of the slots and end at x 228, before the first block label at 247.
    void FootswitchGrid (SkinWriter& skin)
    {
        namespace A = SkinFootswitchAttribute;
        namespace G = SkinGridAttribute;
        namespace C = SkinControlAttribute;
        auto& s = skin.Section (SkinSection::FootswitchGrid);
        s.setAttribute (SkinAttribute::dlgBounds, SkinRect (239, 21, 773, 223));
        s.setAttribute (SkinAttribute::dlgColor, SkinColour (Look::panel));

        auto* grid = s.createNewChildElement (SkinElement::Grid);
        // The distance from one slot to the next. The widest part, the 92 pixel switch, leaves 15
        // of the 107. In height, the lower switch ends at 75 + 16 = 91, and the next row's block
        // starts at 12 + 111 = 123.
        grid->setAttribute (A::controlSpacingX, 107);
        grid->setAttribute (A::controlSpacingY, 111);
        // The same 45 x 37 as the tiles of the block icons, so an icon fills its slot without
        // being scaled.
        grid->setAttribute (G::blockWidth, 45);
        grid->setAttribute (G::blockHeight, 37);
        grid->setAttribute (G::blockOffsetX, 279);
        grid->setAttribute (G::blockOffsetY, 12);
        grid->setAttribute (A::blockLabelWidth, 30);
        grid->setAttribute (A::blockLabelHeight, 37);
        grid->setAttribute (A::blockLabelOffsetX, 247);
        grid->setAttribute (A::blockLabelOffsetY, 12);
        grid->setAttribute (A::blockLabelFont, SkinAsset::sansBoldFont);
        grid->setAttribute (A::blockLabelFontSize, 18);
        grid->setAttribute (A::blockLabelFontColor, SkinColour (Look::textSecondary));
        grid->setAttribute (A::blockLabelJustify, Justify::centred);
        // 80 wide from x 262, the label is centred at 302, in line with the block above it, whose
        // middle is at 301.5.
        grid->setAttribute (A::globalLabelWidth, 80);
        grid->setAttribute (A::globalLabelHeight, 35);
        grid->setAttribute (A::globalLabelOffsetX, 262);
        grid->setAttribute (A::globalLabelOffsetY, 54);
        grid->setAttribute (A::globalLabelFont, SkinAsset::sansFont);
        grid->setAttribute (A::globalLabelFontSize, 12);
        grid->setAttribute (A::globalLabelFontColor, SkinColour (Look::modifier));
        grid->setAttribute (A::globalLabelJustify, Justify::centred);
        grid->setAttribute (A::globalBtnOffsetX, 275);
        grid->setAttribute (A::globalBtnOffsetY, 57);
        // The same small "G" buttons as the knobs' global-mix button.
        grid->setAttribute (A::globalBtn, "knob-gmix.png");
        // Only file names are written here and nothing is drawn, so the pictures have to be made
        // elsewhere under exactly these names. Renaming them there means changing them here.
        grid->setAttribute (A::globalBtnDown, "knob-gmix-down.png");
        grid->setAttribute (A::globalBtnOver, "knob-gmix-over.png");
        // The same place as the global button, so the two would overlap if both were shown. The
        // second switch lies 18 lower, which clears the 16 pixel height of a switch by 2.
        grid->setAttribute (A::presetModeSwitchOffsetX, 275);
        grid->setAttribute (A::presetModeSwitchOffsetY, 57);
        grid->setAttribute (A::globalModeSwitchOffsetX, 275);
        grid->setAttribute (A::globalModeSwitchOffsetY, 75);

        // The value is the word false as text. A C++ bool would be stored as a number, 0.
        TextLabel (s, A::title, {}, { 8, 8, 220, 20 }, 14.0f, Look::text, Justify::centredLeft, true)
            .setAttribute (SkinControlAttribute::useAlpha, "false");
        // The outline is made transparent after TextField has set up the element, so the info
        // reads as plain text without a frame.
        TextField (s, A::info, { 8, 34, 220, 180 }, 11.0f)
            .setAttribute (SkinWidgetAttribute::colorBoxOutline, SkinColour (juce::Colours::transparentBlack));

        auto* dip = s.createNewChildElement (SkinElement::DipSwitchProperty);
        // Returns the drawing function for one position of the switch, with the flag captured by
        // value since it is used after the call.
        const auto dipImage = [] (bool on)
        {
            return [on] (juce::Graphics& g)
            {
                const auto area = juce::Rectangle<float> (0.0f, 0.0f, 24.0f, 14.0f);
                Look::Face (g, area, Look::State::down);
                g.setColour (on ? Look::accent : Look::textSecondary);
                // The knob is half of the 24 pixel switch, less 2 on each side. When on it covers
                // x 14 to 22, when off 2 to 10. The half has to be moved before it is reduced, or
                // the margin would be lost on the left.
                g.fillRoundedRectangle (area.withWidth (12.0f).withX (on ? 12.0f : 0.0f).reduced (2.0f), 2.0f);
            };
        };
        dip->setAttribute (C::imageOn, skin.Image ("dip-on.png", 24, 14, dipImage (true)));
        dip->setAttribute (C::imageOff, skin.Image ("dip-off.png", 24, 14, dipImage (false)));
        // The width is made up of 32 for the off label, 2, 24 for the switch, 2 and 32 for the on
        // label, so 92. A longer word needs a wider label rectangle, and everything to its right
        // and this total must grow with it.
        dip->setAttribute (C::controlWidth, 92);
        dip->setAttribute (C::controlHeight, 16);
        dip->setAttribute (C::positionBtnX, 34);
        // One pixel down centres the 14 pixel high picture in the control's 16.
        dip->setAttribute (C::positionBtnY, 1);
        dip->setAttribute (C::labelFont, SkinAsset::sansFont);
        dip->setAttribute (C::labelFontSize, 10);
        dip->setAttribute (C::labelFontColor, SkinColour (Look::textSecondary));
        dip->setAttribute (C::labelTextRectOff, SkinRect (0, 0, 32, 16));
        // The left label is aligned to the right and the right one to the left, so both words stay
        // close to the switch. The knob lies on the side of the word that applies.
        dip->setAttribute (C::labelTextJustifyOff, Justify::centredRight);
        dip->setAttribute (C::labelTextRectOn, SkinRect (60, 0, 32, 16));
        dip->setAttribute (C::labelTextJustifyOn, Justify::centredLeft);
        dip->setAttribute (C::labelOff, "Momt.");
        dip->setAttribute (C::labelOn, "Latch");

        // The "1" and "2" of numbered blocks, a tab at the top of the slot.
        const auto numberBadge = [&] (const juce::String& digit)
        {
            // Draws one badge and returns what the writer gives back for it, to be used as an
            // attribute. The digit is part of the file name, which keeps the two pictures apart.
            return skin.Image ("footswitch-badge-" + digit + ".png", 14, 11,
                               [digit] (juce::Graphics& g)
                               {
                                   const auto r = juce::Rectangle<float> (0.0f, 0.0f, 14.0f, 11.0f);
                                   g.setColour (Look::window);
                                   g.fillRoundedRectangle (r, 2.0f);
                                   g.setColour (Look::accent);
                                   // Half a pixel inwards, the one pixel outline lies on whole
                                   // pixels and isn't cut off at the picture's edge.
                                   g.drawRoundedRectangle (r.reduced (0.5f), 2.0f, 1.0f);
                                   Look::Text (g, digit, r, 9.0f, Look::accent, true);
                               });
        };
        // Made once before the loop, so both kinds of block refer to the same two pictures.
        const auto badge1 = numberBadge ("1"), badge2 = numberBadge ("2");

        // Both kinds get the same borders, bypass mark and badges. They are told apart by the name
        // attribute, and only the empty one gets the extra attributes at the end of the loop.
        for (auto* name : { SkinGridWidget::emptyBlock, SkinGridWidget::effectBlock })
        {
            auto* block = s.createNewChildElement (SkinElement::BlockProperty);
            block->setAttribute (SkinAttribute::name, name);
            block->setAttribute (G::borderWidth, 1);
            block->setAttribute (G::borderColor, SkinColour (Look::hairline));
            block->setAttribute (G::borderWidthOver, 1);
            block->setAttribute (G::borderColorOver, SkinColour (Look::textSecondary));
            // The pressed border is 2 wide and the others 1, so a press shows by thickness as well
            // as by colour.
            block->setAttribute (G::borderWidthDown, 2);
            block->setAttribute (G::borderColorDown, SkinColour (Look::accent));
            block->setAttribute (G::borderWidthBypassed, 1);
            block->setAttribute (G::borderColorBypassed, SkinColour (Look::textDisabled));
            // Another picture known here only by its name, like the empty block's icon below, so
            // both names must match the ones they are drawn under.
            block->setAttribute (G::bypassIcon, "block-bypass-mark.png");
            block->setAttribute (A::overlay1, badge1);
            block->setAttribute (A::overlay2, badge2);
            // The badge of the active number is fully opaque and the other one is drawn at 40
            // percent, so both stay readable as a pair.
            block->setAttribute (A::overlayAlphaActive, 1.0);
            block->setAttribute (A::overlayAlphaInactive, 0.4);
            // The name is turned into a juce::String so that the text is compared. Comparing the
            // bare pointers would only compare addresses.
            if (juce::String (name) == SkinGridWidget::emptyBlock)
            {
                // The icon, the texts and their font belong to the empty slot alone. An effect
                // block gets no icon here.
                block->setAttribute (G::icon, "block-shunt.png");
                block->setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
                block->setAttribute (SkinWidgetAttribute::fontSize, 10);
                block->setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::textSecondary));
                block->setAttribute (A::fontColorOver, SkinColour (Look::accent));
                block->setAttribute (SkinWidgetAttribute::text, "(empty)");
                block->setAttribute (A::textOver, "Rt/Ctrl Click");
                block->setAttribute (A::justify, Justify::centred);
            }
        }
    }

    void ModifierDialog (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::ModifierDialogSkin);
        // The only overlay here that uses titleBarFont in place of titleFont. The removal below
        // has to stay after this call, or a title string written by the helper would remain.
        OverlayDialog (skin, s, "bg-modifier.png", { 211, 144, 602, 328 }, "Edit Modifier", O::titleBarFont);
        s.removeAttribute (O::titleString); // the title names the block and parameter it is opened for
    }

    void SequencerDialog (SkinWriter& skin)
    {
        namespace Q = SkinSequencerAttribute;
        auto& s = skin.Section (SkinSection::SequencerDialog);
        // The box starts at y 116, the height of the front-panel strip's background, and is nearly
        // as wide as that strip.
        OverlayDialog (skin, s, "bg-sequencer.png", { 10, 116, 1003, 447 }, "Sequencer", O::titleFont);
        s.setAttribute (Q::sliderPositionX, 32);
        s.setAttribute (Q::sliderPositionY, 185);
        // Sliders are 30 apart: 32, 62, 92 and so on.
        s.setAttribute (Q::sliderXOffset, 30);
        // The value fields stand in two rows, even ones at y 155 and odd ones 18 lower, so
        // neighbours can be wider than the 30 pixels between sliders. Each field starts 10 left of
        // its slider: 22 for 32, and 52 for 62.
        s.setAttribute (Q::fieldEvenPositionX, 22);
        s.setAttribute (Q::fieldEvenPositionY, 155);
        s.setAttribute (Q::fieldOddPositionX, 52);
        s.setAttribute (Q::fieldOddPositionY, 173);
        // Must be twice the slider distance, since each row holds only every second field: 22, 82,
        // 142 above and 52, 112, 172 below. Otherwise the fields would drift away from their
        // sliders.
        s.setAttribute (Q::fieldXOffset, 60);
    }
} // namespace

// Each helper fills a section of its own and none reads what another has written. What they share
// is the writer, and with it the picture file names, which have to stay distinct across all of
// them.
void WriteEditorDialogSections (SkinWriter& skin)
{
    ControlUnit (skin);
    FootswitchGrid (skin);
    Tuner (skin);
    PauseMode (skin);
    BlockLibraryName (skin);
    ModifierDialog (skin);
    SequencerDialog (skin);
}
