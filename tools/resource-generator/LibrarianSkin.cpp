// The librarian's sections: the bank manager with its browser pane, and the dialogs over them (cabinet
// easy setup, folder scan, preset-cab bundle, raw preset transfer).

#include "FactoryWidgets.h"
#include "Look.h"
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace L = SkinLibrarianAttribute;
    namespace W = SkinLibrarianWidget;
    using R = juce::Rectangle<int>;

    // The fonts, cell geometry and colours of a preset or cabinet list.
    void ListLook (SkinWriter& skin, juce::XmlElement& e, R viewport)
    {
        // Everything goes straight onto e, which may be a section (bank manager, raw transfer) or
        // a widget inside one (the browser's list). Setting an XmlElement attribute again replaces
        // its value, so a caller can adjust single entries, but only after this call.
        e.setAttribute (L::numbersFontSize, 12);
        e.setAttribute (L::namesFontSize, 12);
        e.setAttribute (L::fontNumber, SkinAsset::sansFont);
        e.setAttribute (L::fontPresetName, SkinAsset::sansFont);
        e.setAttribute (L::fontBold, SkinAsset::sansBoldFont);
        e.setAttribute (L::fontItalic, SkinAsset::sansItalicFont);
        e.setAttribute (L::fontItalicBold, SkinAsset::sansBoldItalicFont);
        e.setAttribute (L::viewportRect, SkinRect (viewport));
        e.setAttribute (L::cellHeight, 20);
        // A cell and its spacer take 182 + 9 = 191 px, so five of them (955 px) fit the bank
        // manager's 972 px viewport, but only four fit the 945 px of the raw transfer.
        e.setAttribute (L::cellWidth, 182);
        e.setAttribute (L::columnWidthSpacer, 9);
        e.setAttribute (L::mouseOverColor, SkinColour (Look::faceOver));
        // A tint at 35% alpha instead of a solid colour, so whatever it is drawn over still shows
        // through. The overlap colour uses the same alpha.
        e.setAttribute (L::selectionColor, SkinColour (Look::accent.withAlpha (0.35f)));
        e.setAttribute (L::overlappingColor, SkinColour (Look::modifier.withAlpha (0.35f)));
        e.setAttribute (L::numbersColor, SkinColour (Look::textSecondary));
        // Makes a painter for one dot. The inner lambda captures by value because it is returned:
        // references to colour and filled would dangle as soon as this call ends.
        const auto dot = [] (juce::Colour colour, bool filled)
        {
            return [=] (juce::Graphics& g)
            {
                // A 10 px disc with 3 px free on each side of the 16 px picture. The ring variant
                // is drawn half a pixel further in, so its 1 px stroke stays inside the same disc.
                const auto disc = juce::Rectangle<float> (3.0f, 3.0f, 10.0f, 10.0f);
                g.setColour (colour);
                if (filled)
                    g.fillEllipse (disc);
                else
                    g.drawEllipse (disc.reduced (0.5f), 1.0f);
            };
        };
        // These four file names are requested again on each ListLook call. The drawings depend on
        // neither e nor viewport, so the repeats agree; a dot that varied by caller would need a
        // file name of its own.
        e.setAttribute (L::imageRedDot, skin.Image ("dot-error.png", 16, 16, dot (Look::error, true)));
        e.setAttribute (L::imageLike, skin.Image ("dot-accent.png", 16, 16, dot (Look::accent, true)));
        e.setAttribute (L::imageChecked, skin.Image ("dot-checked.png", 16, 16, dot (Look::ok, true)));
        e.setAttribute (L::imageUnchecked, skin.Image ("dot-unchecked.png", 16, 16, dot (Look::textSecondary, false)));
        e.setAttribute (L::nameSearchMatchColor, SkinColour (Look::accent));
    }

    // Writes a label without text and then replaces its font with the symbol font, so only the
    // place and style of the arrow are settled here. Callers lay it inside the right end of a
    // button: the bank manager's button ends at x 360 and its arrow covers 342 to 358.
    juce::XmlElement& Arrow (juce::XmlElement& section, const char* name, R bounds)
    {
        auto& e = TextLabel (section, name, {}, bounds, 12.0f, Look::text, Justify::centred);
        e.setAttribute (SkinWidgetAttribute::font, SkinAsset::symbolFont);
        return e;
    }

    // The heading flag changes size, colour and weight together. The label is returned so that a
    // caller can override single attributes afterwards, as LocationRows does with the colour of
    // the current choice.
    juce::XmlElement&
    Text (juce::XmlElement& section, const char* name, const juce::String& text, R bounds, bool heading = false)
    {
        return TextLabel (section, name, text, bounds, heading ? 14.0f : 12.0f,
                          heading ? Look::text : Look::textSecondary, Justify::centredLeft, heading);
    }

    // The clear button is placed from the field's right edge, so it lies inside the field. For the
    // bank manager's field, which ends at 976, it covers x 954 to 972 and y 55 to 73. Its 18 px
    // height is fixed and leaves 3 px above and below only in a field 24 px high.
    void Search (SkinWriter& skin, juce::XmlElement& s, R field)
    {
        Readout (skin, s, W::searchField, field, 12.0f, Justify::centredLeft, "Search by number or name");
        DrawableButton (skin, s, W::searchClear, "x", { field.getRight() - 22, field.getY() + 3, 18, 18 },
                        "Clear the search");
    }

    // One section serves both the preset and the cabinet list: it has a background for each, one
    // list look, and toolbar widgets that exist in a preset and a cab variant. The section sits at
    // the origin, so positions here are also positions in the background pictures, which have the
    // size of the design area.
    void BankManager (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::BankManagerList);
        const R box { 16, 40, 992, 600 };
        s.setAttribute (SkinControlAttribute::positionX, 0);
        s.setAttribute (SkinControlAttribute::positionY, 0);
        // Inside the box this leaves 84 - 40 = 44 px above the list for the menu, audition and
        // search row, and 640 - 606 = 34 px below it for the status bar and the Save and Close
        // buttons.
        const R viewport { 27, 84, 972, 522 };
        // The slot names are drawn black: the list sits on a light surface of its own.
        const auto background = [box, viewport] (juce::Graphics& g)
        {
            // The overlay has to come first: it fills the whole picture and would paint over the
            // list surface.
            Look::Overlay (g, box);
            // The palette's text colour is used as a fill here, being its lightest shade.
            g.setColour (Look::text);
            g.fillRoundedRectangle (viewport.toFloat(), 3.0f);
        };
        // Both backgrounds use the same painter under two file names. To make one list look
        // different, give it a painter of its own; a change to the shared one shows in both.
        s.setAttribute (L::backgroundCabs,
                        skin.Image ("bg-bank-manager-cabs.png", DesignArea::width, DesignArea::height, background));
        s.setAttribute (L::backgroundPresets,
                        skin.Image ("bg-bank-manager-presets.png", DesignArea::width, DesignArea::height, background));
        ListLook (skin, s, viewport);
        // Replaces the colour ListLook has just written, so it must stay after that call. The
        // default textSecondary is a light grey; this darker one stands out better from the light
        // list surface.
        s.setAttribute (L::numbersColor, SkinColour (Look::textDisabled));
        s.setAttribute (L::browserXOffset, 2);
        s.setAttribute (L::browserYOffset, 2);
        // Ends at 33 + 794 = 827, 9 px before the Save button at 836. Widening it means moving the
        // buttons.
        s.setAttribute (L::statusBarBounds, SkinRect (33, 607, 794, 28));
        s.setAttribute (L::statusFont, SkinAsset::sansFont);
        s.setAttribute (L::statusFontSize, 12);
        s.setAttribute (L::statusFontColor, SkinColour (Look::textSecondary));

        auto& menu = SkinWriter::Widget (s, W::menuBar);
        menu.setAttribute (SkinControlAttribute::positionX, 40);
        menu.setAttribute (SkinControlAttribute::positionY, 53);
        menu.setAttribute (SkinAttribute::width, 100);
        menu.setAttribute (SkinAttribute::height, 25);
        // The preset widgets share their strip with the cab ones below: this button covers x 300
        // to 410, while the cab scratchpad button covers 240 to 360 and the cab audition button
        // 368 to 478. Only one set can be visible at a time without a collision.
        PaintedButton (s, W::preset_autoAudition, "Auto Audition", { 300, 52, 110, 26 }, true);
        DrawableButton (skin, s, W::preset_btnHelp, "?", { 416, 53, 24, 24 }, "Help");
        Text (s, W::cab_AuditionLabel, "Audition to:", { 160, 52, 80, 26 });
        PaintedButton (s, W::cab_scratchpad, " Scratchpad 1", { 240, 52, 120, 26 });
        Arrow (s, W::cab_arrowScratchpad, { 342, 52, 16, 26 });
        PaintedButton (s, W::cab_autoAudition, "Auto Audition", { 368, 52, 110, 26 }, true);
        DrawableButton (skin, s, W::cab_btnHelp, "?", { 484, 53, 24, 24 }, "Help");
        // Starts at 982, 6 px to the right of where the search field ends (776 + 200 = 976).
        DrawableButton (skin, s, W::closeSmallX, "x", { 982, 44, 20, 20 }, "Close");
        // Left of the small close button.
        Search (skin, s, { 776, 52, 200, 24 });
        // The text area runs from 572 to 772, between the cab help button, which ends at 508, and
        // the search field at 776. Its middle, y 64, is also the middle of that field, so the two
        // read as one line.
        auto& status = SkinWriter::Widget (s, W::searchStatus);
        status.setAttribute (L::textBounds, SkinRect (572, 47, 200, 34));
        status.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
        status.setAttribute (SkinWidgetAttribute::fontSize, 11);
        status.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::textSecondary));
        DrawableButton (skin, s, W::SaveBtn, "Save", { 836, 608, 74, 24 }, {});
        DrawableButton (skin, s, W::CloseBtn, "Close", { 918, 608, 74, 24 }, {});

        auto& splitter = SkinWriter::Widget (s, W::windowSplitter);
        // The same origin and width as the list viewport but 1 px taller, so it ends at y 607,
        // exactly where the status bar begins. The splitter's own height below has to follow this
        // height.
        splitter.setAttribute (SkinAttribute::windowBounds, SkinRect (27, 84, 972, 523));
        splitter.setAttribute (SkinAttribute::width, 13);
        splitter.setAttribute (SkinAttribute::height, 523);
        // Written as a word: a C++ bool would go to XmlElement's int overload and be stored as 1.
        splitter.setAttribute (SkinAttribute::vertical, "true");
        splitter.setAttribute (SkinAttribute::centerStripeWidth, 1);
        splitter.setAttribute (SkinAttribute::centerDotWidth, 3);
        splitter.setAttribute (SkinAttribute::centerDotHeight, 24);
        // Taken as a share of the 972 px width this is about 272 px, slightly more than the 260 px
        // wide list that BrowserPane lays out.
        splitter.setAttribute (SkinAttribute::defaultPosition, 0.28);
        splitter.setAttribute (SkinAttribute::clrBackground, SkinColour (Look::panel));
        splitter.setAttribute (SkinAttribute::clrCenterStripe, SkinColour (Look::hairline));
        splitter.setAttribute (SkinAttribute::clrCenterDot, SkinColour (Look::textSecondary));
    }

    // Positions here count from the pane's own corner, not from the design area. The search band
    // is 30 px high, which centres the 24 px field (3 + 24 + 3), and the list starts right below
    // it at y 30; a change of the band height must move both.
    void BrowserPane (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::BrowserList);
        // The names are drawn black: the records sit on a light surface, as the slot list's do.
        SkinWriter::Widget (s, W::backgroundFill).setAttribute (L::color, SkinColour (Look::text));
        auto& band = SkinWriter::Widget (s, W::searchBackground);
        band.setAttribute (L::color, SkinColour (Look::panel));
        band.setAttribute (SkinAttribute::height, 30);
        Search (skin, s, { 4, 3, 250, 24 });
        auto& list = SkinWriter::Widget (s, W::list);
        // The look goes onto the list widget, not onto the section as in BankManager, so the
        // overrides after it must address the widget too.
        ListLook (skin, list, { 0, 30, 260, 490 });
        list.setAttribute (L::numbersColor, SkinColour (Look::textDisabled));
        list.setAttribute (L::columnWidthSpacer, 20); // room for the favourite mark left of the number
    }

    // The rows of a location table: a background, a head, the current choice, a button and its arrow.
    struct Row
    {
        // The rows are filled by position, in this order. Since each member is a plain const
        // char*, two swapped entries still compile and simply put a text or position on the wrong
        // widget. These five are widget names; head is the text shown.
        const char *swatch, *label, *value, *button, *arrow;
        const char* head;
    };

    // Reads count entries from rows without any check, so count must not exceed the caller's
    // array; a new row needs its array entry and the count changed together.
    void LocationRows (juce::XmlElement& s, const Row* rows, int count, int top)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto& row = rows[i];
            // Rows are 30 px apart and 30 px high, so they touch. With top 262 and four rows they
            // lie at 262, 292, 322 and 352 and end at 382, where the easy setup dialog draws its
            // footer line.
            const int y = top + i * 30;
            Swatch (s, row.swatch, { 18, y, 547, 30 }, i % 2 == 0 ? Look::face : Look::panel);
            Text (s, row.label, row.head, { 25, y + 5, 74, 20 });
            // The value starts empty and gets the brighter text colour in place of the secondary
            // one from Text, which sets it apart from the row's head.
            Text (s, row.value, {}, { 101, y + 5, 294, 20 })
                .setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
            PaintedButton (s, row.button, " Scratchpad " + juce::String (i + 1), { 399, y + 1, 166, 28 });
            Arrow (s, row.arrow, { 543, y + 1, 20, 28 });
        }
    }

    // The lines lie 5 px above and 25 px below y, and both callers start their rows at y + 27:
    // heads at 235 give lines at 230 and 260 and rows from 262. The column positions repeat those
    // in LocationRows, so a shifted column has to be changed in both.
    void TableHeads (juce::XmlElement& s, int y, const char* current, const char* changeTo)
    {
        Text (s, W::labelHeaderLocation, "Location", { 25, y, 74, 20 }, true);
        Text (s, W::labelHeaderCab, current, { 101, y, 290, 20 }, true);
        Text (s, W::labelHeaderChangeTo, changeTo, { 400, y, 160, 20 }, true);
        Swatch (s, W::swatchHeaderTop, { 18, y - 5, 547, 1 }, Look::hairline);
        Swatch (s, W::swatchHeaderBtm, { 18, y + 25, 547, 1 }, Look::hairline);
    }

    // The dialog lies at the origin, so its widgets' positions are measured from its own corner,
    // unlike FolderScan, whose dialog is offset within a larger area.
    void CabEasySetup (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::CabEasySetupDialog);
        ColourDialog (s, { 0, 0, 593, 455 });
        Text (s, W::labelTitle, "CABINET AUDITION EASY SETUP", { 25, 21, 536, 25 }, true);
        Text (s, W::labelDescription1,
              "Cabinets are auditioned from scratchpads: memory locations meant for temporary use.",
              { 25, 50, 536, 40 });
        Text (s, W::labelDescription2,
              "Easy Setup points the current preset's cabinet blocks at scratchpads for auditioning. The changes "
              "are temporary and not stored.",
              { 25, 100, 536, 60 })
            .setAttribute (SkinControlAttribute::minHorzScale, 1.0); // wrapped, not squeezed onto one line
        Text (s, W::labelReview, "Review or change the suggestions below and click OK to continue.",
              { 25, 167, 536, 20 });
        Text (s, W::labelPreset, "Current Preset:", { 25, 201, 105, 20 });
        Text (s, W::labelPresetValue, "(preset not set)", { 130, 201, 435, 20 });
        TableHeads (s, 235, "Current Cabinet", "Change to:");
        const Row rows[] = {
            { W::swatchCab1L, W::labelCab1L, W::labelCab1LValue, W::btnScratchpad1, W::arrowScratchpad1, "CAB 1 L:" },
            { W::swatchCab1R, W::labelCab1R, W::labelCab1RValue, W::btnScratchpad2, W::arrowScratchpad2, "CAB 1 R:" },
            { W::swatchCab2L, W::labelCab2L, W::labelCab2LValue, W::btnScratchpad3, W::arrowScratchpad3, "CAB 2 L:" },
            { W::swatchCab2R, W::labelCab2R, W::labelCab2RValue, W::btnScratchpad4, W::arrowScratchpad4, "CAB 2 R:" },
        };
        // The count and the top are tied to the rest of the dialog: a fifth row would end at 412,
        // past the footer line at 382 and into the check box at 407.
        LocationRows (s, rows, 4, 262);
        Swatch (s, W::swatchFooter, { 18, 382, 547, 1 }, Look::hairline);

        auto& check = SkinWriter::Widget (s, W::checkDontShow);
        // Returns a painter for either state and copies the flag, since the painter outlives this
        // call. The box uses the darker pressed face so that it looks sunken; the mark is 8 px
        // wide with 4 px around it.
        const auto box = [] (bool on)
        {
            return [on] (juce::Graphics& g)
            {
                Look::Face (g, { 0.0f, 0.0f, 16.0f, 16.0f }, Look::State::down);
                if (on)
                {
                    g.setColour (Look::accent);
                    g.fillRoundedRectangle (4.0f, 4.0f, 8.0f, 8.0f, 2.0f);
                }
            };
        };
        // The button and label positions below are relative to this rectangle: the 16 px box sits
        // 2 px down in the 20 px height, and the label starts at 22 and is 315 wide, which
        // together fill the 337 px.
        check.setAttribute (SkinWidgetAttribute::ctrlBounds, SkinRect (22, 407, 337, 20));
        check.setAttribute (SkinControlAttribute::positionBtnX, 0);
        check.setAttribute (SkinControlAttribute::positionBtnY, 2);
        check.setAttribute (SkinControlAttribute::imageOn, skin.Image ("check-on.png", 16, 16, box (true)));
        check.setAttribute (SkinControlAttribute::imageOff, skin.Image ("check-off.png", 16, 16, box (false)));
        check.setAttribute (SkinControlAttribute::labelFont, SkinAsset::sansFont);
        check.setAttribute (SkinControlAttribute::labelFontColor, SkinColour (Look::textSecondary));
        check.setAttribute (SkinControlAttribute::labelFontSize, 12);
        check.setAttribute (SkinControlAttribute::labelTextRect, SkinRect (22, 0, 315, 20));
        check.setAttribute (SkinControlAttribute::labelTextJustify, Justify::centredLeft);
        check.setAttribute (SkinWidgetAttribute::text, "Do not show again automatically this session");
        check.setAttribute (SkinWidgetAttribute::labelFontColorOn, SkinColour (Look::text));
        check.setAttribute (SkinWidgetAttribute::labelFontColorOff, SkinColour (Look::textSecondary));
        check.setAttribute (SkinControlAttribute::labelFontColorOver, SkinColour (Look::accent));
        check.setAttribute (SkinControlAttribute::labelFontColorDown, SkinColour (Look::text));

        PaintedButton (s, W::btnCancel, "Cancel", { 395, 398, 80, 30 });
        PaintedButton (s, W::btnOK, "OK", { 483, 398, 80, 30 });
    }

    void FolderScan (SkinWriter& skin)
    {
        // The widget positions are in the same coordinates as the dialog rectangle, not relative
        // to it: the left margin is 286 - 261 = 25 px. Moving the dialog means shifting each of
        // them by the same amount.
        auto& s = skin.Section (SkinSection::BrowserDialog);
        ColourDialog (s, { 261, 216, 502, 235 });
        Text (s, W::labelTitle, "Scan a Folder", { 286, 226, 425, 20 }, true);
        Text (s, W::labelDescription, "Choose a folder to look for presets and cabinets in.", { 286, 250, 450, 30 });
        // A folder path can be long; the scale floor of 1.0 keeps its letters at full width, as
        // for the wrapped description in CabEasySetup.
        Text (s, W::labelDirectory, {}, { 394, 312, 344, 24 }).setAttribute (SkinControlAttribute::minHorzScale, 1.0);
        PaintedButton (s, W::btnBrowse, "Choose Folder", { 286, 309, 100, 30 });
        PaintedButton (s, W::btnCancel, "Cancel", { 568, 352, 80, 30 });
        PaintedButton (s, W::btnClose, "OK", { 656, 352, 80, 30 });
        // Separates the choices from the progress display. The buttons end at 382, above the line;
        // the progress label and bar use the space from 392 to 434, inside the dialog's lower edge
        // at 451.
        Swatch (s, W::swatchProgress, { 286, 390, 452, 1 }, Look::hairline);
        Text (s, W::progressLabel, {}, { 286, 392, 428, 20 });
        ProgressBar (s, W::progressBar, { 286, 414, 452, 20 });
        CheckBox (s, W::checkRecursive, "Include sub-folders", { 286, 284 }, 220);
        CheckBox (s, W::checkBankFiles, "Include bank files", { 520, 284 }, 220);
    }

    void BundleSave (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::SavePresetBundleDlg);
        ColourDialog (s, { 0, 0, 593, 420 });
        Text (s, W::labelTitle, "SAVE PRESET-CAB BUNDLE", { 25, 21, 536, 25 }, true);
        Text (s, W::labelDescription1, "The bundle holds the preset and the cabinets shown below.",
              { 25, 50, 536, 20 });
        Text (s, W::labelDescription2, "Choose where each item goes and click Save.", { 25, 72, 536, 20 });
        Text (s, W::labelDescription3, "The preset is updated to use its cabinets at their new places.",
              { 25, 94, 536, 20 });
        Text (s, W::labelReview, "Review or change the suggestions below and click Save to continue.",
              { 25, 126, 536, 20 });
        TableHeads (s, 166, "Current Selection", "Save To");
        // The cabinet rows reuse the widget names of the easy setup dialog, which is possible
        // because each dialog writes into a section of its own. The preset row comes first and
        // pushes the cabinets one row down.
        const Row rows[] = {
            { W::swatchPreset, W::labelPreset, W::labelPresetValue, W::btnPreset, W::arrowPreset, "PRESET:" },
            { W::swatchCab1L, W::labelCab1L, W::labelCab1LValue, W::btnScratchpad1, W::arrowScratchpad1, "CAB 1 L:" },
            { W::swatchCab1R, W::labelCab1R, W::labelCab1RValue, W::btnScratchpad2, W::arrowScratchpad2, "CAB 1 R:" },
            { W::swatchCab2L, W::labelCab2L, W::labelCab2LValue, W::btnScratchpad3, W::arrowScratchpad3, "CAB 2 L:" },
            { W::swatchCab2R, W::labelCab2R, W::labelCab2RValue, W::btnScratchpad4, W::arrowScratchpad4, "CAB 2 R:" },
        };
        // Five rows from 193 end at 193 + 5 * 30 = 343, just above the footer line at 345.
        LocationRows (s, rows, 5, 193);
        Swatch (s, W::swatchFooter, { 18, 345, 547, 1 }, Look::hairline);
        PaintedButton (s, W::btnCancel, "Cancel", { 395, 368, 80, 30 });
        // The widget keeps the name btnOK; only its caption says Save.
        PaintedButton (s, W::btnOK, "Save", { 483, 368, 80, 30 });
    }

    void RawTransfer (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::RawPresetThreadDlg);
        const R box { 26, 45, 973, 595 };
        OverlayDialog (skin, s, "bg-raw-transfer.png", box, "Export Raw Presets", SkinOverlayAttribute::titleFont);
        // Removes the child named Close and deletes it, as the true asks. This has to follow
        // OverlayDialog and come before the section's own two close buttons are written, which
        // take its place.
        s.removeChildElement (s.getChildByAttribute (SkinAttribute::name, SkinOverlayAttribute::Close), true);
        ListLook (skin, s, { 40, 120, 945, 440 });
        // Placed from the box's upper right corner: x 999 - 22 = 977 and y 45 + 3 = 48. It follows
        // the box if that moves, whereas the widgets below have fixed positions.
        DrawableButton (skin, s, W::closeSmallX, "x", { box.getRight() - 22, box.getY() + 3, 18, 18 }, "Close");
        DrawableButton (skin, s, W::SaveBtn, "Save", { 826, 606, 74, 24 }, {});
        DrawableButton (skin, s, W::CloseBtn, "Close", { 908, 606, 74, 24 }, {});
        Text (s, W::description, {}, { 40, 80, 945, 34 });
        Text (s, W::status, {}, { 40, 606, 700, 24 });
        // The same look and viewport as already written onto the section, this time onto the list
        // box itself. Keep the two rectangles equal when resizing the list.
        ListLook (skin, SkinWriter::Widget (s, W::listbox), { 40, 120, 945, 440 });
        auto& progress = ProgressBar (s, W::progressbar, { 40, 570, 945, 24 });
        // Repeats the rectangle given to ProgressBar as a bounds attribute; the two must be
        // changed together.
        progress.setAttribute (SkinWidgetAttribute::bounds, SkinRect (40, 570, 945, 24));
    }
} // namespace

// Each call opens its own section and hands nothing to the next, so a dialog can be changed
// without looking at the others, apart from the helpers they share.
void WriteLibrarianSections (SkinWriter& skin)
{
    BankManager (skin);
    BrowserPane (skin);
    CabEasySetup (skin);
    FolderScan (skin);
    BundleSave (skin);
    RawTransfer (skin);
}
