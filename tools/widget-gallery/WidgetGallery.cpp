/*
 * Renders the controls, window parts and dialogs of a skin into captioned images, without opening
 * a window. Controls, Chrome and Dialogs each build real widgets or call the look and feel's
 * drawing methods, collect the images as cells, and have Sheet lay them out as one named picture.
 * What the skin cannot supply is noted by name in the result's missing list, and All joins the
 * three results into one. The skin has to be loaded before any of this runs, since the controls,
 * fonts and looks are read from it. The picture names become file names in the caller, so two
 * pictures must not share one.
 */
#include "WidgetGallery.h"

#include "ui/toolkit/dialogs/GenericDialogContent.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"
#include "ui/toolkit/menus/BkmMenuBarMarker.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/QORPaginationComponent.h"
#include "ui/toolkit/widgets/XYToggleComponent.h"
#include "ui/toolkit/widgets/dropdowns/DropDownLargeList.h"

#include <functional>

namespace WidgetGallery
{
    namespace
    {
        const juce::Colour window (0xFF1B1D21);
        const juce::Colour panel (0xFF24272D);
        const juce::Colour caption (0xFF9AA1AB);
        constexpr int gap = 12;
        // The caption text takes 14 of these pixels, which leaves 2 clear above the image.
        constexpr int captionHeight = 16;

        struct Cell
        {
            juce::String caption;
            juce::Image image;
        };

        // The component with its children at its own size, on `background`.
        juce::Image Snapshot (juce::Component& component, juce::Colour background = window)
        {
            // A component that was never given a size still yields a valid image, as juce::Image
            // needs at least one pixel each way. The format has no alpha channel, so the
            // background is filled in before the component paints over it.
            juce::Image image (juce::Image::RGB, juce::jmax (1, component.getWidth()),
                               juce::jmax (1, component.getHeight()), true);
            juce::Graphics g (image);
            g.fillAll (background);
            // Passing false keeps the component's own alpha level in the picture. Painting this
            // way needs neither a parent nor a window on the desktop.
            component.paintEntireComponent (g, false);
            return image;
        }

        // The cells side by side (`vertical`: one under the other), each under its caption.
        juce::Image Sheet (SkinManager& skin, const std::vector<Cell>& cells, bool vertical = false)
        {
            // The sheet is measured first and drawn second, because the image needs its final size
            // up front. The starting gap is the left and top margin, and each cell brings the gap
            // after it. Images of 40 by 40 and 100 by 50 side by side give a width of 12 + 72 +
            // 112 = 196 and a height of 12 + 16 + 50 + 12 = 90. An empty list gives a blank sheet
            // of 12 by 12.
            int width = gap, height = gap;
            for (const auto& cell : cells)
            {
                const int cellHeight = captionHeight + cell.image.getHeight() + gap;
                // A narrow image still gets 60 pixels, so that its caption has room. The drawing
                // loop below repeats this minimum and has to stay in step with it, or cells would
                // overlap or run off the sheet.
                const int cellWidth = juce::jmax (cell.image.getWidth(), 60) + gap;
                width = vertical ? juce::jmax (width, gap + cellWidth) : width + cellWidth;
                height = vertical ? height + cellHeight : juce::jmax (height, gap + cellHeight);
            }

            juce::Image sheet (juce::Image::RGB, width, height, true);
            juce::Graphics g (sheet);
            g.fillAll (window);
            g.setFont (skin.getFontByFileName (SkinAsset::sansFont, 11.0f));
            int x = gap, y = gap;
            for (const auto& cell : cells)
            {
                g.setColour (caption);
                // A caption wider than its cell is cut short with an ellipsis instead of running
                // into the next one.
                g.drawText (cell.caption, x, y, juce::jmax (cell.image.getWidth(), 60), captionHeight - 2,
                            juce::Justification::centredLeft, true);
                g.drawImageAt (cell.image, x, y + captionHeight);
                if (vertical)
                    y += captionHeight + cell.image.getHeight() + gap;
                else
                    x += juce::jmax (cell.image.getWidth(), 60) + gap;
            }
            return sheet;
        }

        //==============================================================================
        enum class State
        {
            off,
            on,
            // Both this state and the next create the control with a modifier; only modulated also
            // switches the modifier state on.
            modifier,
            modulated,
            disabled
        };

        // The order here is the order of the cells from left to right, and the words are their
        // captions. A state without an entry is not drawn.
        constexpr std::pair<State, const char*> states[] = {
            { State::off, "off" },           { State::on, "on" },
            { State::modifier, "modifier" }, { State::modulated, "modulated" },
            { State::disabled, "disabled" },
        };

        using Creator = std::function<std::unique_ptr<juce::Component> (bool hasModifier)>;

        // A fresh control per state: the position low when off, high when on and halfway otherwise.
        void AddControl (Result& result, SkinManager& skin, const juce::String& name, const Creator& create)
        {
            // The cells reach the result only once each state has been built, so a control gives
            // either a full sheet or one missing entry.
            std::vector<Cell> cells;
            for (const auto& [state, word] : states)
            {
                auto control = create (state == State::modifier || state == State::modulated);
                if (control == nullptr)
                {
                    // The first null ends the whole control: the cells made so far are dropped,
                    // and the name is noted once rather than once per state.
                    result.missing.add (name);
                    return;
                }
                // A control that is not a QOREffectParam keeps the position it was created with.
                // Its cells can then differ only by the modifier flag given to the creator and by
                // being disabled.
                if (auto* parameter = dynamic_cast<QOREffectParam*> (control.get()))
                {
                    // The text beside the position maps 0 to 127 onto a scale of 0 to 10 with one
                    // decimal: 0 reads "0.0", 64 reads "5.0" and 127 reads "10.0". Modifier,
                    // modulated and disabled all sit at 64.
                    const juce::uint16 position = state == State::off ? 0 : state == State::on ? 127 : 64;
                    parameter->SetMinMaxValue (0.0f, 127.0f, false);
                    parameter->UpdateControl (position, position, juce::String (position / 12.7, 1));
                    parameter->SetModifierState (state == State::modulated);
                }
                control->setEnabled (state != State::disabled);
                cells.push_back ({ word, Snapshot (*control) });
            }
            result.pictures.push_back ({ name, Sheet (skin, cells) });
        }

        // Widens a creator of one control type to the common Creator, so Control has to derive
        // from juce::Component. The caller names Control explicitly, because it cannot be deduced
        // from a lambda.
        template <typename Control>
        Creator Make (std::function<std::unique_ptr<Control> (bool)> create)
        {
            return [create] (bool hasModifier) -> std::unique_ptr<juce::Component> { return create (hasModifier); };
        }

        // The drop-down of each size with three items, its plus or modifier button and its label style.
        std::unique_ptr<juce::Component>
        DropDown (const Xj5ControlManager& controls, DROPDOWN_SIZE size, bool hasModifier)
        {
            auto list = controls.CreateDropDownLargeList (
                size, hasModifier ? EXTENDED_BUTTONS_MODIFIER : EXTENDED_BUTTONS_PLUS,
                size == DROPDOWN_SIZE_SMALL ? DROPDOWN_LABEL_LEFT : DROPDOWN_LABEL_ABOVE, PRESETLIST_TYPE_PLAIN,
                "Type");
            // The null is passed on so that AddControl can note the drop-down as missing.
            if (list == nullptr)
                return nullptr;
            list->SetHasModifier (hasModifier);
            // The lists run in parallel, one entry per item. The values 0, 64 and 127 are the same
            // three positions that AddControl sends for off, halfway and on.
            list->SetDropDownMenu ({ "1", "2", "3" }, { "Clean", "Crunch", "Lead" }, { 0, 64, 127 },
                                   { false, false, true }, 0);
            return list;
        }

        // Takes over the slider, labels its positions and hands it on as a plain component. A null
        // slider comes back as null, which AddControl reports.
        std::unique_ptr<juce::Component> MultiState (std::unique_ptr<TriStateSlider> slider,
                                                     const juce::StringArray& words)
        {
            if (slider == nullptr)
                return nullptr;
            juce::Array<juce::uint16> values;
            // Spreads the words evenly over 0 to 127 in whole numbers: three words get 0, 63 and
            // 127, two get 0 and 127. There must be at least two words, since the divisor is one
            // less than their count.
            for (int i = 0; i < words.size(); ++i)
                values.add ((juce::uint16) (127 * i / (words.size() - 1)));
            slider->SetSubLabelInfo (words, values, true);
            return slider;
        }

        // The page tabs have no control of their own: their pictures with the label in each state's colour.
        juce::Image Tab (SkinManager& skin, const PAGE_TAB_PROPS& tab, bool down, juce::uint32 colour)
        {
            // The image has the size of the tab's bounds, with no minimum of one pixel as in
            // Snapshot, so this is called only for a tab that is present. The picture and label
            // rectangles are taken relative to the tab's own top left corner.
            juce::Image image (juce::Image::RGB, tab.bounds.getWidth(), tab.bounds.getHeight(), true);
            juce::Graphics g (image);
            g.fillAll (window);
            g.drawImageAt (down ? tab.imageDown : tab.imageUp, tab.imageRect.getX(), tab.imageRect.getY());
            g.setColour (juce::Colour (colour));
            g.setFont (skin.getFontByFileName (tab.labelFont, tab.labelSize));
            g.drawText ("Page", tab.labelRect, juce::Justification (tab.labelJustification), true);
            return image;
        }

        //==============================================================================
        struct MenuModel : juce::MenuBarModel
        {
            explicit MenuModel (juce::StringArray menuNames) : names (std::move (menuNames)) {}
            juce::StringArray getMenuBarNames() override { return names; }
            // An empty menu is enough, because only the bar's items are drawn and none is ever
            // opened.
            juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
            void menuItemSelected (int, int) override {}
            juce::StringArray names;
        };

        // Adds nothing to MenuModel but the marker base, which gives the look and feel a type to
        // tell this bar by when it is handed the model.
        struct BankManagerMenuModel : MenuModel, BkmMenuBarMarker
        {
            using MenuModel::MenuModel;
        };

        // A menu bar at its record's size; `hovered` draws its first item under the mouse.
        juce::Image MenuBar (QorLookAndFeel& lookAndFeel, juce::MenuBarModel& model, int hovered)
        {
            const auto& record = lookAndFeel.GetMenuBarRecord (&model);
            // The bar itself is never painted. It only serves as the argument the look and feel's
            // methods expect, while the loop below draws the items one by one, so an item can look
            // hovered without a mouse.
            juce::MenuBarComponent bar (&model);
            bar.setSize (record.width, record.height);
            juce::Image image (juce::Image::RGB, juce::jmax (1, record.width), juce::jmax (1, record.height), true);
            juce::Graphics g (image);
            g.fillAll (panel);
            const auto names = model.getMenuBarNames();
            int x = 0;
            for (int i = 0; i < names.size(); ++i)
            {
                const int width = lookAndFeel.getMenuBarItemWidth (bar, i, names[i]);
                // setOrigin and reduceClipRegion both work on top of the current state, so each
                // item has to start from the restored one. With widths of 40 and 50 the third item
                // belongs at 90; without the restore it would land at 130, outside the clip region
                // left by the items before it.
                juce::Graphics::ScopedSaveState saved (g);
                g.setOrigin (x, 0);
                g.reduceClipRegion (0, 0, width, record.height);
                // A `hovered` of -1 matches no index, which draws the bar at rest.
                lookAndFeel.drawMenuBarItem (g, width, record.height, i, names[i], i == hovered, false, false, bar);
                x += width;
            }
            return image;
        }

        juce::Image TitleBar (QorLookAndFeel& lookAndFeel, bool connected)
        {
            // The last argument keeps the window off the desktop, so it exists only to be drawn.
            juce::DocumentWindow main ("XJ5-Edit", window, juce::DocumentWindow::allButtons, false);
            // With a native title bar the system would draw it, and there would be no title bar
            // area to take a picture of.
            main.setUsingNativeTitleBar (false);
            main.setLookAndFeel (&lookAndFeel);
            main.setTitleBarHeight (lookAndFeel.GetTitlebarHeight());
            // As the main window shows the look and feel's own buttons.
            const juce::Array<juce::Component*> buttons { lookAndFeel.GetNetbookButton(),
                                                          lookAndFeel.GetSettingsButton(),
                                                          lookAndFeel.GetPauseButton() };
            // The buttons are borrowed from the look and feel, and one that is null is skipped
            // here and reported by Chrome. The call names juce::Component because ResizableWindow
            // puts its own version in front in debug builds to warn against adding children
            // directly.
            for (auto* button : buttons)
                if (button != nullptr)
                    main.juce::Component::addAndMakeVisible (button);
            main.setSize (1024, 80);
            // The button's x is stored as an offset from the right end of the title bar, so -100
            // in a bar 1000 pixels wide gives 900. This has to follow setSize, from which the
            // width of the title bar comes.
            if (auto* netbook = lookAndFeel.GetNetbookButton())
                netbook->setTopLeftPosition (main.getTitleBarArea().getWidth() + lookAndFeel.GetNetbookButtonX(),
                                             netbook->getY());
            lookAndFeel.SetDocumentWindowIcon (&main, connected);
            auto image = main.createComponentSnapshot (main.getTitleBarArea(), true, 1.0f);
            // Chrome calls this function twice with the same look and feel, so the borrowed
            // buttons leave this window before it is destroyed and can go into the next one.
            for (auto* button : buttons)
                if (button != nullptr)
                    main.juce::Component::removeChildComponent (button);
            main.setLookAndFeel (nullptr);
            return image;
        }

        // Draws a menu through the look and feel's methods alone, as a real popup would need a
        // window on the screen.
        juce::Image PopupMenu (QorLookAndFeel& lookAndFeel)
        {
            constexpr int rowHeight = 22, width = 220;
            // Four rows of 22 pixels with a border of 2 above and below make 92. The rows start at
            // 2, 24, 46 and 68.
            juce::Image image (juce::Image::RGB, width, 4 * rowHeight + 4, true);
            juce::Graphics g (image);
            lookAndFeel.drawPopupMenuBackground (g, width, image.getHeight());
            const juce::Rectangle<int> row (2, 2, width - 4, rowHeight);
            g.setColour (lookAndFeel.findColour (juce::PopupMenu::headerTextColourId));
            g.setFont (lookAndFeel.getPopupMenuFont().boldened());
            g.drawText ("Preset", row.reduced (8, 0), juce::Justification::centredLeft);
            // The five flags stand for separator, active, highlighted, ticked and submenu, in that
            // order. This row is a plain active item.
            lookAndFeel.drawPopupMenuItem (g, row.translated (0, rowHeight), false, true, false, false, false, "Save",
                                           "shortcut: 'S'", nullptr, nullptr);
            // The highlighted and ticked item.
            lookAndFeel.drawPopupMenuItem (g, row.translated (0, 2 * rowHeight), false, true, true, true, false,
                                           "Auto-Audition", "Ctrl + A", nullptr, nullptr);
            // The inactive item, which also has a submenu.
            lookAndFeel.drawPopupMenuItem (g, row.translated (0, 3 * rowHeight), false, false, false, false, true,
                                           "Recall", {}, nullptr, nullptr);
            return image;
        }

        juce::Image TableHeader (QorLookAndFeel& lookAndFeel)
        {
            juce::TableHeaderComponent header;
            // The column widths add up to the 380 pixels set as the header's size below, so no
            // column is cut off. The ids start at 1 because juce does not accept 0 as a column id.
            header.addColumn ("Name", 1, 180);
            header.addColumn ("Bank", 2, 80);
            header.addColumn ("Modified", 3, 120);
            header.setSortColumnId (1, true);
            header.setLookAndFeel (&lookAndFeel);
            header.setSize (380, 22);
            auto image = Snapshot (header);
            header.setLookAndFeel (nullptr);
            return image;
        }

        juce::Image Tooltip (QorLookAndFeel& lookAndFeel)
        {
            const juce::String text ("Select Scene 3");
            // Only the size of these bounds is used; the position and the 400 by 100 area merely
            // satisfy the call.
            const auto bounds = lookAndFeel.getTooltipBounds (text, {}, { 0, 0, 400, 100 });
            juce::Image image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), true);
            juce::Graphics g (image);
            // Whatever drawTooltip leaves unpainted shows the tool tip's background colour instead
            // of the black of a cleared image.
            g.fillAll (lookAndFeel.findColour (juce::TooltipWindow::backgroundColourId));
            lookAndFeel.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
            return image;
        }

        juce::Image ScrollBar (QorLookAndFeel& lookAndFeel)
        {
            juce::ScrollBar bar (true);
            bar.setLookAndFeel (&lookAndFeel);
            // The limits come before the current range, because juce confines the range to the
            // limits in force. The thumb then covers 30 to 55 out of 100, a quarter of the track
            // with space on both sides.
            bar.setRangeLimits (0.0, 100.0);
            bar.setCurrentRange (30.0, 25.0);
            bar.setSize (12, 120);
            auto image = Snapshot (bar, panel);
            bar.setLookAndFeel (nullptr);
            return image;
        }

        juce::Image MessageBox (const GENERIC_DLG_DATA& look, DLG_ICON icon, const juce::String& text, bool logo)
        {
            // Each picture gets a box of its own, so no icon or logo carries over from the one
            // before.
            GenericDialogContent box (look);
            box.SetText (text);
            box.SetIcon (icon);
            box.DisplayLogo (logo);
            box.SetButtonText ("OK");
            return box.createComponentSnapshot (box.getLocalBounds());
        }

        // Moves the pictures out of `from` and keeps their order, so `from` must not be used
        // afterwards.
        void Append (Result& into, Result&& from)
        {
            for (auto& picture : from.pictures)
                into.pictures.push_back (std::move (picture));
            into.missing.addArray (from.missing);
        }
    } // namespace

    //==============================================================================
    Result Controls (SkinManager& skin)
    {
        Xj5ControlManager controls;
        // The creators below find their looks in what is read here, so this comes before the first
        // of them. They hold `c` by reference, which is sound because AddControl runs them before
        // it returns.
        controls.ReadSkinComponents (&skin);
        const auto& c = controls;

        Result result;
        AddControl (result, skin, "push-button",
                    Make<QORToggleButton> ([&c] (bool m) { return c.CreateOneShotPushButton (m, false, "Engage"); }));
        AddControl (result, skin, "toggle",
                    Make<QORToggleButton> ([&c] (bool m) { return c.CreateToggleButton (m, "Bypass"); }));
        AddControl (result, skin, "toggle-single-line",
                    Make<QORToggleButton> ([&c] (bool m) { return c.CreateToggleSingleLineButton (m, "Bright"); }));
        AddControl (result, skin, "slider",
                    Make<QORSliderComponent> ([&c] (bool m) { return c.CreateMixerSlider ("Level", m); }));
        AddControl (result, skin, "knob",
                    Make<QORRotaryKnob> ([&c] (bool m) { return c.CreateRotaryKnob ("Drive", m, false, false, 0); }));
        // Differs from the knob above only in its label and the fourth argument.
        AddControl (result, skin, "knob-global-mix",
                    Make<QORRotaryKnob> ([&c] (bool m) { return c.CreateRotaryKnob ("Mix", m, false, true, 0); }));
        // The meter and the sequencer slider take no modifier, so their creators ignore the flag,
        // and the modifier cells are created just like the others.
        AddControl (result, skin, "meter", Make<QORMeterComponent> ([&c] (bool) { return c.CreateMeter ("Input"); }));
        AddControl (result, skin, "sequencer-slider",
                    Make<QORSliderComponent> ([&c] (bool) { return c.CreateSequencerSlider ("1"); }));
        // No Make is needed here or for the next slider, as MultiState already returns a plain
        // component.
        AddControl (result, skin, "tristate-slider",
                    [&c] (bool m) {
                        return MultiState (c.CreateTriStateSlider ("Mode", m), { "Low", "Mid", "High" });
                    });
        AddControl (result, skin, "bistate-slider",
                    [&c] (bool m) {
                        return MultiState (c.CreateBiStateSlider ("Range", m), { "Off", "On" });
                    });
        const std::pair<DROPDOWN_SIZE, const char*> sizes[] = { { DROPDOWN_SIZE_SMALL, "drop-down-small" },
                                                                { DROPDOWN_SIZE_NORMAL, "drop-down" },
                                                                { DROPDOWN_SIZE_LARGE, "drop-down-large" },
                                                                { DROPDOWN_SIZE_HUGE, "drop-down-huge" } };
        // The capture copies `size` under its own name, because before C++20 a lambda cannot
        // capture a structured binding directly.
        for (const auto& [size, name] : sizes)
            AddControl (result, skin, name, [&c, size = size] (bool m) { return DropDown (c, size, m); });

        // A dip switch's look comes with the view that shows it.
        const DIP_SWITCH_PROPS* dip = nullptr;
        // Declared outside the loop because `dip` points to it and the creator reads it later.
        DIP_SWITCH_PROPS dipLook;
        // The search does not stop at the first match: when several sections carry the element,
        // each is read into the same dipLook, the last one on top.
        for (auto* section : skin.getSkinXML()->getChildIterator())
            if (auto* element = section->getChildByName (SkinElement::DipSwitchProperty))
            {
                controls.Skin_ReadDipSwitch (element, dipLook);
                dip = &dipLook;
            }
        if (dip != nullptr)
            AddControl (result, skin, "dip-switch", [&c, dip] (bool) { return c.CreateDipSwitch (*dip); });
        else
            result.missing.add ("dip-switch");

        // The looks without states of their own.
        std::vector<Cell> looks;
        auto label = c.CreateQORLabel ("Feedback");
        auto readout = c.CreateSequencerReadout();
        if (label != nullptr)
            looks.push_back ({ "label", Snapshot (*label) });
        if (readout != nullptr)
        {
            readout->setValue ("64");
            looks.push_back ({ "sequencer readout", Snapshot (*readout) });
        }
        const auto& tab = c.GetPageTabProps();
        if (tab.present)
        {
            // Two pictures serve four states: normal and over share the up picture, down and
            // active the down picture. Within each pair only the label's colour tells them apart.
            looks.push_back ({ "tab", Tab (skin, tab, false, tab.labelNormal) });
            looks.push_back ({ "tab over", Tab (skin, tab, false, tab.labelOver) });
            looks.push_back ({ "tab down", Tab (skin, tab, true, tab.labelDown) });
            looks.push_back ({ "tab active", Tab (skin, tab, true, tab.labelActive) });
        }
        // One shared entry covers all three looks, however many of them are absent. The sheet is
        // still added with those that were built.
        if (label == nullptr || readout == nullptr || ! tab.present)
            result.missing.add ("label, readout or tab");
        result.pictures.push_back ({ "labels-and-tabs", Sheet (skin, looks) });
        return result;
    }

    Result Chrome (SkinManager& skin)
    {
        QorLookAndFeel lookAndFeel;
        lookAndFeel.Initialize (&skin);

        Result result;
        // A null button is only noted, since TitleBar leaves it out and can still draw the rest.
        if (lookAndFeel.GetPauseButton() == nullptr || lookAndFeel.GetSettingsButton() == nullptr
            || lookAndFeel.GetNetbookButton() == nullptr)
            result.missing.add ("title-bar buttons");
        // Stacked vertically, because each title bar comes from a window 1024 pixels wide.
        result.pictures.push_back ({ "title-bar", Sheet (skin,
                                                         { { "connected", TitleBar (lookAndFeel, true) },
                                                           { "disconnected", TitleBar (lookAndFeel, false) } },
                                                         true) });

        MenuModel main (juce::StringArray { "File", "Edit", "Block", "View", "Help" });
        // The character after "Browser" shows as a triangle only in a typeface whose recipe sets
        // downTriangleSymbol; in another face it is an ordinary letter.
        BankManagerMenuModel bankManager (juce::StringArray {
            "Browser " + juce::String::charToString ((juce::juce_wchar) SkinAsset::symbolDownTriangle) });
        result.pictures.push_back (
            { "menu-bars", Sheet (skin,
                                  { { "main", MenuBar (lookAndFeel, main, -1) },
                                    { "main, Edit hovered", MenuBar (lookAndFeel, main, 1) },
                                    { "bank manager", MenuBar (lookAndFeel, bankManager, -1) },
                                    { "bank manager, hovered", MenuBar (lookAndFeel, bankManager, 0) } },
                                  true) });
        result.pictures.push_back ({ "shared-looks", Sheet (skin, { { "popup menu", PopupMenu (lookAndFeel) },
                                                                    { "table header", TableHeader (lookAndFeel) },
                                                                    { "tool tip", Tooltip (lookAndFeel) },
                                                                    { "scroll bar", ScrollBar (lookAndFeel) } }) });
        return result;
    }

    Result Dialogs (SkinManager& skin)
    {
        QorLookAndFeel lookAndFeel;
        lookAndFeel.Initialize (&skin);
        // A reference into the look and feel, which therefore has to live until the last box is
        // drawn.
        const auto& look = lookAndFeel.genericDlgData;

        Result result;
        if (! look.present)
            result.missing.add ("message box");
        std::vector<Cell> boxes;
        const std::pair<DLG_ICON, const char*> icons[] = {
            { DLG_ICON_STOP, "stop" },         { DLG_ICON_STOP_SMALL, "stop, small" },
            { DLG_ICON_QUESTION, "question" }, { DLG_ICON_QUESTION_SMALL, "question, small" },
            { DLG_ICON_WARNING, "warning" },   { DLG_ICON_WARNING_SMALL, "warning, small" },
        };
        for (const auto& [icon, word] : icons)
            boxes.push_back (
                { word, MessageBox (look, icon, "The preset has unsaved changes.\nDiscard them?", false) });
        // The only box with the logo; the loop above passes false for it.
        boxes.push_back (
            { "about", MessageBox (look, DLG_ICON_QUESTION_SMALL, "XJ5-Edit, our own editor for the XJ5.", true) });
        result.pictures.push_back ({ "message-boxes", Sheet (skin, boxes) });

        XYToggleComponent xy (&skin, 0, 0);
        if (xy.GetToggle() == nullptr || xy.GetArrow() == nullptr)
            result.missing.add ("X/Y switch");
        // One switch serves all three cells, since a snapshot keeps its own pixels when the
        // component changes later. The disabled cell is taken last and still has the state set for
        // "Y".
        xy.SetButtonState (true);
        auto x = Snapshot (xy);
        xy.SetButtonState (false);
        auto y = Snapshot (xy);
        xy.setEnabled (false);
        result.pictures.push_back (
            { "xy-switch", Sheet (skin, { { "X", x }, { "Y", y }, { "disabled", Snapshot (xy) } }) });

        // The exchange window's section carries the page bar.
        auto* exchange = Skin_FindSection (skin.getSkinXML(), SkinSection::BrekChangeDlg);
        // A section that was not found is passed on as a null element, so getChildByName is called
        // only on one that exists.
        if (auto* element = exchange != nullptr ? exchange->getChildByName (SkinElement::PaginationWidget) : nullptr)
        {
            QORPaginationComponent pages (&skin, element);
            std::vector<Cell> bars;
            // Pages count from zero while the captions count from one: index 4 is "page 5". The
            // 240 entries at 20 a page set below make 12 pages, so 11 is the last index.
            for (const auto& [page, word] : { std::pair { 0, "first page" }, { 4, "page 5" }, { 11, "last page" } })
            {
                pages.updatePagination (240, 20);
                pages.changeToPage (page);
                bars.push_back ({ word, Snapshot (pages) });
            }
            result.pictures.push_back ({ "page-bar", Sheet (skin, bars, true) });
        }
        return result;
    }

    Result All (SkinManager& skin)
    {
        // Pictures keep the order controls, window parts, dialogs. Each of the three functions
        // sets up its own control manager or look and feel from the skin, so none relies on
        // another having run.
        Result result;
        Append (result, Controls (skin));
        Append (result, Chrome (skin));
        Append (result, Dialogs (skin));
        return result;
    }
} // namespace WidgetGallery
