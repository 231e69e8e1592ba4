// The application shell's sections: the colour-filter menu, the pause bubble, the preferences dialog with its
// four pages and the preset picker.

#include "FactoryWidgets.h"
#include "Look.h"
#include "SkinWriter.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace S = SkinShellAttribute;
    namespace P = SkinPreferencesWidget;
    using R = juce::Rectangle<int>;

    // Writes a pop-up bubble's look straight onto e, which may be a whole section or a single
    // widget: WriteShellSections passes the pause bubble's section with 3000, Refresh passes a
    // widget on its page with 2000.
    void Bubble (juce::XmlElement& e, int milliseconds)
    {
        e.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
        e.setAttribute (SkinWidgetAttribute::fontSize, 14);
        e.setAttribute (S::fontBold, 0);
        e.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
        e.setAttribute (SkinAttribute::backgroundColor, SkinColour (Look::faceOver));
        e.setAttribute (S::bubblePopTime, milliseconds);
    }

    // Builds the menu from a table, one widget per entry, and the widgets stand in the skin in
    // table order because children are appended as they are made. The seven entries leave room for
    // three more under the limit of ten.
    void ColourFilterMenu (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::ColorFilterMenu);
        s.setAttribute (SkinAttribute::width, 100);
        s.setAttribute (SkinAttribute::height, 20);
        // "None" comes first with colour 0; the menu holds at most ten entries.
        const std::pair<const char*, juce::uint32> items[] = {
            { SkinColourFilterItem::None, 0x00000000 },   { SkinColourFilterItem::Red, 0xFFE25C5C },
            { SkinColourFilterItem::Orange, 0xFFE2743C }, { SkinColourFilterItem::Yellow, 0xFFE8C547 },
            { SkinColourFilterItem::Green, 0xFF5CC46A },  { SkinColourFilterItem::Blue, 0xFF4FB3E8 },
            { SkinColourFilterItem::Purple, 0xFF9B7BE8 },
        };
        for (const auto& [name, colour] : items)
        {
            auto& item = SkinWriter::Widget (s, name);
            // The filter's colour has its own attribute, apart from the text colour set below.
            // SkinColour pads to eight digits, so the zero of None is written as 00000000 and not
            // as a single 0.
            item.setAttribute (S::color, SkinColour (juce::Colour (colour)));
            item.setAttribute (SkinWidgetAttribute::font, SkinAsset::sansFont);
            item.setAttribute (SkinWidgetAttribute::fontSize, 12);
            item.setAttribute (SkinWidgetAttribute::fontColor, SkinColour (Look::text));
        }
    }

    // A page label: its text comes from "string".
    juce::XmlElement&
    PageLabel (juce::XmlElement& page, const char* name, const juce::String& text, R bounds, bool heading = false)
    {
        // The heading flag picks size, colour, alignment and weight together. Plain text is placed
        // from the top left, as 9 is JUCE's left (1) plus top (8), so a note longer than one line
        // starts at the upper edge of its bounds. TextLabel gets an empty text because the words
        // go into the string attribute below.
        auto& e =
            TextLabel (page, name, {}, bounds, heading ? 14.0f : 11.0f, heading ? Look::text : Look::textSecondary,
                       heading ? Justify::centredLeft : 9 /* top left */, heading);
        e.setAttribute (SkinOverlayAttribute::string, text);
        return e;
    }

    // A button that shows a choice in its label, with a chevron at the right: the menus of the General page.
    juce::XmlElement& MenuButton (SkinWriter& skin, juce::XmlElement& page, const char* name, R bounds)
    {
        auto& e = SkinWriter::Widget (page, name);
        const int width = bounds.getWidth(), height = bounds.getHeight();
        // Given a state, this returns the painting function that Image expects. The inner function
        // outlives the call that makes it, so size and state are copied into it; capturing state
        // by reference would leave it dangling.
        const auto draw = [=] (Look::State state)
        {
            return [=] (juce::Graphics& g)
            {
                const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
                Look::Face (g, area, state);
                // The chevron gets a square at the right end, as wide as the button is high: on a
                // 260 by 24 button it runs from x 236 to 260.
                Look::Chevron (g, area.withLeft (area.getRight() - (float) height), false,
                               state == Look::State::over ? Look::accent : Look::text);
            };
        };
        // Image keeps the first picture drawn under a name, so the size has to be part of the
        // name. The four 260 by 24 menus of the General page share one set of three pictures,
        // while a button of another size gets a set of its own.
        const auto stem = "menu-button-" + juce::String (width) + "x" + juce::String (height);
        e.setAttribute (SkinWidgetAttribute::upImage,
                        skin.Image (stem + ".png", width, height, draw (Look::State::normal)));
        e.setAttribute (SkinWidgetAttribute::overImage,
                        skin.Image (stem + "-over.png", width, height, draw (Look::State::over)));
        e.setAttribute (SkinWidgetAttribute::downImage,
                        skin.Image (stem + "-down.png", width, height, draw (Look::State::down)));
        e.setAttribute (SkinControlAttribute::positionX, bounds.getX());
        e.setAttribute (SkinControlAttribute::positionY, bounds.getY());
        // The label starts 8 px in and stops where the chevron's square begins: 260 - 24 - 8 gives
        // a width of 228, which ends at x 236. The button must be wider than its height plus 8, or
        // this width drops to zero or below.
        e.setAttribute (SkinControlAttribute::labelTextRect, SkinRect (8, 0, width - height - 8, height));
        e.setAttribute (SkinControlAttribute::labelTextJustify, Justify::centredLeft);
        e.setAttribute (SkinControlAttribute::labelFont, SkinAsset::sansFont);
        e.setAttribute (SkinControlAttribute::labelFontSize, 12);
        e.setAttribute (SkinControlAttribute::labelFontColor, SkinColour (Look::text));
        e.setAttribute (SkinControlAttribute::labelFontColorOver, SkinColour (Look::accent));
        e.setAttribute (SkinControlAttribute::labelFontColorDown, SkinColour (Look::text));
        return e;
    }

    // Makes a button whose caption is a label over its full area. DrawableButton gets an empty
    // caption, and the words go into the string attribute with their own label font and colours,
    // including one for the mouse being over the button. The label's rectangle starts at 0, 0
    // because it is relative to the button, not to the page.
    juce::XmlElement&
    LabelledButton (SkinWriter& skin, juce::XmlElement& page, const char* name, const juce::String& text, R bounds)
    {
        auto& e = DrawableButton (skin, page, name, {}, bounds, {});
        e.setAttribute (SkinControlAttribute::labelTextRect, SkinRect (0, 0, bounds.getWidth(), bounds.getHeight()));
        e.setAttribute (SkinControlAttribute::labelTextJustify, Justify::centred);
        e.setAttribute (SkinControlAttribute::labelFont, SkinAsset::sansFont);
        e.setAttribute (SkinControlAttribute::labelFontSize, 12);
        e.setAttribute (SkinControlAttribute::labelFontColor, SkinColour (Look::text));
        e.setAttribute (SkinControlAttribute::labelFontColorOver, SkinColour (Look::accent));
        e.setAttribute (SkinOverlayAttribute::string, text);
        return e;
    }

    // Starts a preferences page: finds or creates its section and names it with the page's title.
    // The page functions add their widgets to the element returned here.
    juce::XmlElement& Page (SkinWriter& skin, const char* section, const char* title)
    {
        auto& page = skin.Section (section);
        page.setAttribute (SkinAttribute::name, title);
        return page;
    }

    // Lays out three groups, Ports, MIDI Settings and Controls, by fixed coordinates that start at
    // the page's own top left. Menus and buttons are 24 high, and notes stand in a second column
    // from x 300 to 660.
    void General (SkinWriter& skin)
    {
        auto& p = Page (skin, SkinSection::PreferencesGeneral, P::General);
        PageLabel (p, P::Ports, "Ports", { 0, 0, 400, 22 }, true);
        MenuButton (skin, p, P::MidiIn, { 0, 28, 260, 24 });
        MenuButton (skin, p, P::MidiOut, { 0, 58, 260, 24 });
        // Adds a tick beside a port menu. Only the corner of bounds is written; its width and
        // height merely repeat the picture's 18 by 18. At y 31 the tick is centred on the menu at
        // y 28, since 31 + 9 and 28 + 12 are both 40.
        const auto check = [&skin, &p] (const char* name, R bounds)
        {
            auto& e = SkinWriter::Widget (p, name);
            // The first call draws the tick; the second finds icon-check.png already there and
            // gets just the name back, so both widgets show the same picture.
            const auto mark =
                skin.Image ("icon-check.png", 18, 18,
                            [] (juce::Graphics& g)
                            {
                                juce::Path tick;
                                tick.startNewSubPath (4.0f, 9.5f);
                                tick.lineTo (7.5f, 13.0f);
                                tick.lineTo (14.0f, 5.0f);
                                g.setColour (Look::ok);
                                g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved,
                                                                          juce::PathStrokeType::rounded));
                            });
            e.setAttribute (SkinWidgetAttribute::upImage, mark);
            e.setAttribute (SkinControlAttribute::positionX, bounds.getX());
            e.setAttribute (SkinControlAttribute::positionY, bounds.getY());
        };
        check (P::MidiInCheck, { 266, 31, 18, 18 });
        check (P::MidiOutCheck, { 266, 61, 18, 18 });
        PageLabel (p, P::PortsNotes,
                   "XJ5-Edit finds the XJ5 by itself. Pick ports only when it does not; the names say MIDI even "
                   "over USB.",
                   { 300, 28, 360, 56 });
        PageLabel (p, P::midiSettings, "MIDI Settings", { 0, 100, 400, 22 }, true);
        LabelledButton (skin, p, P::RefreshBtn, "Refresh", { 0, 128, 74, 24 });
        // Plain page labels sit at the top left. These captions and values are one line in a 24 px
        // row, so they are set to centred left, which puts them level with the Refresh button in
        // the same row.
        PageLabel (p, P::midiChannel, "MIDI Channel:", { 90, 128, 100, 24 })
            .setAttribute (SkinWidgetAttribute::textJustify, Justify::centredLeft);
        PageLabel (p, P::midiChannelValue, "-1", { 190, 128, 60, 24 })
            .setAttribute (SkinWidgetAttribute::textJustify, Justify::centredLeft);
        PageLabel (p, P::displayOffset, "Display Offset:", { 90, 154, 100, 24 })
            .setAttribute (SkinWidgetAttribute::textJustify, Justify::centredLeft);
        PageLabel (p, P::displayOffsetValue, "-1", { 190, 154, 60, 24 })
            .setAttribute (SkinWidgetAttribute::textJustify, Justify::centredLeft);
        PageLabel (p, P::midiNotes, "These settings are read from the XJ5 and change only there.",
                   { 300, 128, 360, 40 });
        PageLabel (p, P::Controls, "Controls", { 0, 196, 400, 22 }, true);
        MenuButton (skin, p, P::KnobControl, { 0, 224, 260, 24 });
        PageLabel (p, P::KnobNotes, "Hold CTRL (CMD on a Mac) to switch the knob mode for a moment.",
                   { 300, 224, 360, 40 });
        MenuButton (skin, p, P::MouseWheel, { 0, 254, 260, 24 });
    }

    // Writes one block per folder: heading, path field with a Browse button at its right, and a
    // note where there is one. The blocks differ only in the table's names and texts.
    void Workspace (SkinWriter& skin)
    {
        auto& p = Page (skin, SkinSection::PreferencesWorkspace, P::Workspace);
        // The first four members are widget names, the last two are texts for the page. notes and
        // note belong together: either both are set or both are null.
        struct Folder
        {
            const char *label, *browse, *field, *notes;
            const char* heading;
            const char* note;
        };
        const Folder folders[] = {
            { P::snapshotsLabel, P::snapshotsBrowse, P::snapshotEditBox, nullptr, "Snapshots", nullptr },
            { P::blockLibLabel, P::blockLibBrowse, P::blockLibEditBox, P::blockLibNotes, "Block Library",
              "Saved blocks are kept in this folder." },
            { P::templatesLabel, P::templatesBrowse, P::templatesEditBox, P::templatesNotes, "Templates",
              "Preset templates are kept in this folder." },
        };
        // Blocks are 112 px apart and the last part of a block ends 76 px below its top, so the
        // three start at 0, 112 and 224 and the last one ends at 300.
        int y = 0;
        for (const auto& folder : folders)
        {
            PageLabel (p, folder.label, folder.heading, { 0, y, 400, 22 }, true);
            TextField (p, folder.field, { 0, y + 28, 560, 24 }, 12.0f);
            DrawableButton (skin, p, folder.browse, "Browse...", { 570, y + 28, 90, 24 }, {});
            // Snapshots has no note. The null name is the signal to leave the label out, so no
            // widget without a name is written.
            if (folder.notes != nullptr)
                PageLabel (p, folder.notes, folder.note, { 0, y + 56, 560, 20 });
            y += 112;
        }
    }

    // Writes the page with one row per kind of name or definition that can be refreshed, plus the
    // bubble widget, which comes first among the page's children.
    void Refresh (SkinWriter& skin)
    {
        auto& p = Page (skin, SkinSection::PreferencesCache, P::Refresh);
        Bubble (SkinWriter::Widget (p, P::snapshotBubble), 2000);
        struct Row
        {
            const char *label, *notes, *button;
            const char* heading;
        };
        const Row rows[] = {
            { P::presetNamesLabel, P::presetNamesNotes, P::presetNamesRefreshBtn, "Preset Names" },
            { P::cabNamesLabel, P::cabNamesNotes, P::cabNamesRefreshBtn, "Cabinet Names" },
            { P::blockDefsLabel, P::blockDefsNotes, P::blockDefsRefreshBtn, "Block Definitions" },
        };
        int y = 0;
        for (const auto& row : rows)
        {
            PageLabel (p, row.label, row.heading, { 0, y, 400, 22 }, true);
            // The note is written with an empty string but still gets 44 px of height, enough room
            // for several lines of 11 px text beside the button.
            PageLabel (p, row.notes, {}, { 0, y + 26, 560, 44 });
            LabelledButton (skin, p, row.button, "Refresh", { 580, y + 26, 74, 24 });
            y += 100;
        }
    }

    void Options (SkinWriter& skin)
    {
        auto& p = Page (skin, SkinSection::PreferencesPrompts, P::Options);
        PageLabel (p, P::generalNotes, {}, { 0, 0, 660, 40 });
        const char* const boxes[] = {
            P::checkPromptBKMLoad,  P::checkPromptBKMWaitTime,        P::checkPromptBKMResync,
            P::checkShowTooltips,   P::checkAllowMoreThanOneInstance, P::checkSearchNumberAndName,
            P::checkCheckForUpdate, P::checkPresetBundleImport,       P::checkAutoPauseOnResync
        };
        // The first box starts at 48, below the 40 px note. Nine boxes at steps of 32 put the last
        // one at 48 + 8 * 32 = 304, so another box still fits in the 393 px that Preferences gives
        // the pages.
        int y = 48;
        for (auto* name : boxes)
        {
            CheckBox (p, name, {}, { 0, y }, 660); // the text comes from the prompts
            y += 32;
        }
    }

    // Writes the dialog's frame, its description line and the category list, then the four pages
    // as sections of their own. Box, list and page area are given in the coordinates of the whole
    // window, unlike the pages' contents.
    void Preferences (SkinWriter& skin)
    {
        auto& s = skin.Section (SkinSection::PreferencesDialog);
        const R box { 84, 38, 858, 492 };
        OverlayDialog (skin, s, "bg-preferences.png", box, "Preferences", SkinOverlayAttribute::titleFont);
        // The page area runs from x 260 to 936, inside the box's right edge at 942. Page contents
        // reach x 660 at most, which fits the width of 676; anything placed further right on a
        // page has to stay within that width.
        s.setAttribute (S::userControlBounds, SkinRect (260, 115, 676, 393));
        s.setAttribute (S::mainDescriptionString, "Select a category below to display its preferences");
        s.setAttribute (S::mainDescriptionPosition, SkinRect (108, 76, 820, 24));
        s.setAttribute (S::mainDescriptionFont, SkinAsset::sansFont);
        s.setAttribute (S::mainDescriptionFontSize, 12);
        s.setAttribute (S::mainDescriptionFontColor, SkinColour (Look::textSecondary));
        s.setAttribute (S::categoryFont, SkinAsset::sansFont);
        s.setAttribute (S::categoryFontSize, 12);
        s.setAttribute (S::categoryTextJustify, Justify::centredLeft);
        s.setAttribute (S::categoryHeight, 24);
        s.setAttribute (S::categoryTagSpacing, 4);
        // The list shares the page area's top and height and ends at x 256, 4 px before the page
        // area starts. Move one and the other has to follow.
        s.setAttribute (S::categoryBounds, SkinRect (104, 115, 152, 393));
        s.setAttribute (S::categoryNormalTextColor, SkinColour (Look::textSecondary));
        s.setAttribute (S::categoryNormalBgColor, SkinColour (juce::Colours::transparentBlack));
        // The selected category has the accent as its background, so its text switches to the
        // window colour to stand out from it.
        s.setAttribute (S::categorySelectedTextColor, SkinColour (Look::window));
        s.setAttribute (S::categorySelectedBgColor, SkinColour (Look::accent));
        s.setAttribute (S::categoryMouseOverTextColor, SkinColour (Look::text));
        s.setAttribute (S::categoryMouseOverBgColor, SkinColour (Look::faceOver));

        // Sections are appended when first asked for, so the order of these calls is the order of
        // the pages in the skin.
        General (skin);
        Workspace (skin);
        Refresh (skin);
        Options (skin);
    }
    // The full-window picker: the dialog box over the dimmed window, bank buttons along the top left, the
    // colour filter, search, pushpin and Close along the top right, Save and Cancel in the save-to bar.
    void PresetList (SkinWriter& skin)
    {
        namespace D = SkinSlotDialogAttribute;
        namespace PA = SkinPickerAttribute;
        namespace W = SkinPickerWidget;
        namespace C = SkinControlAttribute;

        auto& s = skin.Section (SkinSection::PresetList);
        s.setAttribute (S::stripeColor, SkinColour (Look::face.withAlpha (0.5f)));
        s.setAttribute (C::positionX, 0);
        s.setAttribute (C::positionY, 0);

        // The two boxes share their corner and width and differ in height: change-to ends at y
        // 604, save-to at y 640. The extra 36 px hold the status bar and the Save and Cancel
        // buttons.
        const R changeTo { 26, 45, 973, 559 }, saveTo { 26, 45, 973, 595 }, statusBar { 33, 607, 794, 31 };
        const R titleBar { 33, 47, 961, 37 };
        // Returns the painter for one of the two backgrounds. Box and flag are copied into the
        // inner function because it is used after this call has returned.
        const auto background = [titleBar] (R box, bool statusArea)
        {
            return [=] (juce::Graphics& g)
            {
                Look::Overlay (g, box);
                g.setColour (Look::hairline);
                // The line runs directly under the title bar, at y 84, and is inset by 1 px at
                // both ends so that it does not cross the box's own border.
                g.fillRect (box.getX() + 1, titleBar.getBottom(), box.getWidth() - 2, 1);
                if (statusArea)
                    g.fillRect (box.getX() + 1, box.getBottom() - 40, box.getWidth() - 2, 1);
            };
        };
        // Both pictures cover the whole design area, not just the box, which lets the painter use
        // the same window coordinates as the bounds written beside them.
        s.setAttribute (PA::changeToBackground, skin.Image ("bg-picker-change-to.png", DesignArea::width,
                                                            DesignArea::height, background (changeTo, false)));
        s.setAttribute (PA::changeToDlgBounds, SkinRect (changeTo));
        s.setAttribute (PA::saveToBackground, skin.Image ("bg-picker-save-to.png", DesignArea::width,
                                                          DesignArea::height, background (saveTo, true)));
        s.setAttribute (PA::saveToDlgBounds, SkinRect (saveTo));
        s.setAttribute (PA::saveToStatusBarBounds, SkinRect (statusBar));

        s.setAttribute (D::numbersFontSize, 12);
        s.setAttribute (D::namesFontSize, 12);
        s.setAttribute (D::fontNumber, SkinAsset::sansFont);
        s.setAttribute (D::fontPresetName, SkinAsset::sansFont);
        s.setAttribute (D::fontBold, SkinAsset::sansBoldFont);
        s.setAttribute (D::fontItalic, SkinAsset::sansItalicFont);
        s.setAttribute (D::fontItalicBold, SkinAsset::sansBoldItalicFont);
        // The list starts at y 86, just under the title line at y 84, and ends at y 603, inside
        // the change-to box.
        s.setAttribute (D::viewportRect, SkinRect (27, 86, 971, 517));
        s.setAttribute (D::cellHeight, 20);
        // Five columns of 182 with four gaps of 9 take 946 of the list's 971 px; a sixth would not
        // fit.
        s.setAttribute (D::cellWidth, 182);
        s.setAttribute (D::columnWidthSpacer, 9);
        s.setAttribute (D::mouseOverColor, SkinColour (Look::faceOver));
        s.setAttribute (D::selectionColor, SkinColour (Look::accent.withAlpha (0.35f)));
        s.setAttribute (D::overlappingColor, SkinColour (Look::modifier.withAlpha (0.35f)));
        s.setAttribute (D::numbersColor, SkinColour (Look::textSecondary));
        s.setAttribute (PA::namesColor, SkinColour (Look::text));
        s.setAttribute (D::titleBarBounds, SkinRect (titleBar));
        s.setAttribute (D::titleFont, SkinAsset::sansBoldFont);
        s.setAttribute (D::titleFontSize, 18);
        s.setAttribute (D::titleFontColor, SkinColour (Look::text));

        // A painted toggle shows its normal colours when on and its down colours when off: the pressed bank
        // and multiple selection take the accent, the others stay the plain raised face with a hairline.
        const auto toggle = [&s] (const char* name, const juce::String& text, R bounds)
        {
            // The attributes below are set after PaintedButton has made the widget, because
            // setting an attribute again replaces its value. Done the other way round, values from
            // PaintedButton could win over these.
            auto& e = PaintedButton (s, name, text, bounds, true);
            e.setAttribute (C::useOpacity, "false");
            e.setAttribute (C::borderNormalColor, SkinColour (Look::accent));
            e.setAttribute (C::borderDownColor, SkinColour (Look::hairline));
            e.setAttribute (C::fillNormalGradient, "false");
            e.setAttribute (C::fillNormalColor1, SkinColour (Look::accent.withAlpha (0.85f)));
            e.setAttribute (C::fillNormalColor2, SkinColour (Look::accent.withAlpha (0.85f)));
            e.setAttribute (C::fillDownGradient, "true");
            e.setAttribute (C::fillDownColor1, SkinColour (Look::face.brighter (0.08f)));
            e.setAttribute (C::fillDownColor2, SkinColour (Look::face));
            e.setAttribute (C::labelNormalColor, SkinColour (Look::window));
            e.setAttribute (C::labelDownColor, SkinColour (Look::text));
        };
        // The three button sizes start at the same corner, share one height and differ only in
        // width: 127, 82 and 41. Their text is left empty.
        toggle (W::btnLarge, {}, { 32, 53, 127, 26 });
        toggle (W::btnMedium, {}, { 32, 53, 82, 26 });
        toggle (W::btnSmall, {}, { 32, 53, 41, 26 });

        auto& filter =
            TextLabel (s, W::labelFilterColor, {}, { 560, 53, 110, 26 }, 12.0f, Look::text, Justify::centred);
        // Set after TextLabel so that the symbol font is the one that stays on this label.
        filter.setAttribute (SkinWidgetAttribute::font, SkinAsset::symbolFont);
        toggle (W::btnMultiSelection, "M", { 676, 53, 26, 26 });

        Readout (skin, s, W::searchField, { 716, 54, 196, 24 }, 12.0f, Justify::centredLeft,
                 "Search by number or name (F3)");
        // The clear button lies on the right end of the search field: the field ends at x 912, the
        // button covers 890 to 908. It is added after the field.
        DrawableButton (skin, s, W::searchClear, "x", { 890, 57, 18, 18 }, "Clear the search");

        // Paints the pin for both states: pressed face and accent when in, plain face and
        // secondary colour when out.
        const auto pin = [] (bool in)
        {
            return [in] (juce::Graphics& g)
            {
                Look::Face (g, { 0.0f, 0.0f, 24.0f, 24.0f }, in ? Look::State::down : Look::State::normal,
                            in ? Look::accent : Look::hairline);
                const auto colour = in ? Look::accent : Look::textSecondary;
                g.setColour (colour);
                // Pushed in, the head moves 1 px right and down and the needle is 2 px shorter,
                // ending at y 18 instead of 19, so the two states differ in shape as well as
                // colour.
                g.fillEllipse (in ? 8.0f : 7.0f, in ? 5.0f : 4.0f, 8.0f, 8.0f);
                g.fillRect (in ? 11.5f : 10.5f, in ? 12.0f : 11.0f, 1.5f, in ? 6.0f : 8.0f);
            };
        };
        auto& pushpin = SkinWriter::Widget (s, W::pushpin);
        pushpin.setAttribute (C::positionX, 922);
        pushpin.setAttribute (C::positionY, 54);
        pushpin.setAttribute (C::imageOn, skin.Image ("pin-in.png", 24, 24, pin (true)));
        pushpin.setAttribute (C::imageOff, skin.Image ("pin-out.png", 24, 24, pin (false)));
        DrawableButton (skin, s, W::Close, "x", { 956, 54, 24, 24 }, "Close");

        // Both buttons lie between y 610 and 634, below the change-to box and inside the save-to
        // box's bottom strip, to the right of the status bar, which ends at x 827.
        DrawableButton (skin, s, W::SaveBtn, "Save", { 836, 610, 74, 24 }, {});
        DrawableButton (skin, s, W::CancelBtn, "Cancel", { 918, 610, 74, 24 }, {});
    }
} // namespace

// Entry point for the shell's area. The calls fix the order of the sections in the skin, and the
// pause bubble needs no function of its own because its section holds nothing but the bubble's
// attributes.
void WriteShellSections (SkinWriter& skin)
{
    ColourFilterMenu (skin);
    Bubble (skin.Section (SkinSection::PauseModeBubbleMsgSkin), 3000);
    Preferences (skin);
    PresetList (skin);
}
