/*
 * Drives a PresetListContent through its own methods and through synthetic mouse and key input,
 * and checks what it shows and what it reports. Display builds numbered items and opens the list
 * with the fixture as listener; later calls pick a bank, search, filter by colour or choose a
 * cell. Reports arrive as change messages, so a test calls Deliver before it reads the recorded
 * codes. Time comes from a fake clock, which has to be moved past the first half second after a
 * display before a choice counts. Menus and file choosers are caught by recording objects that a
 * test creates before it triggers them.
 */
#include "ui/librarian/picker/PresetListContent.h"

#include "device/model/settings/GlobalConfiguration.h"
#include "support/FakeClock.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/images/ImageDepot.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

#include <gtest/gtest.h>

namespace
{
    // The skin is built at the first call and then shared by the tests of the process, so a test
    // should leave it as it found it.
    TestGui::ProgramSkin& Skin()
    {
        static TestGui::ProgramSkin skin;
        return skin;
    }

    class Depot final : public ImageDepot
    {
    public:
        void AssociateEffectIdsWithBlockImages() override {}
    };

    // Opaque ARGB values. A colour of 0 stands for no colour: it is the value of the "None" swatch
    // and switches the colour condition of a search off.
    constexpr juce::uint32 red = 0xFFFEBCBC, green = 0xFFD7F184;

    // The program's picker on the program's skin, with settings in a temporary folder, a fake clock and a
    // listener that counts what the picker reports.
    struct PickerFixture : ::testing::Test, juce::ChangeListener
    {
        // The members, the picker among them, are already built when this body runs. The picker
        // therefore meets the swatches through its depot pointer when it builds a menu. Their
        // order counts: in the filter menu None, Red and Green answer to the ids 1, 2 and 3.
        PickerFixture()
        {
            folders.settings = temp.get().getChildFile ("settings");
            folders.documents = temp.get().getChildFile ("documents");
            folders.home = temp.get();
            folders.settings.createDirectory();
            folders.documents.createDirectory();
            depot.coloredMenuItemWidth = 100;
            depot.coloredMenuItemHeight = 20;
            for (const auto& [name, colour] : std::vector<std::pair<const char*, juce::uint32>> { { "None", 0 },
                                                                                                  { "Red", red },
                                                                                                  { "Green", green } })
                depot.coloredMenuItems.add (new ColoredMenuItem (name, colour));
        }

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            juce::uint16 value = 0;
            // Braced initialisers are evaluated from left to right, so GetChangeCode has filled
            // value before it is copied into the second half of the pair.
            codes.push_back ({ picker.GetChangeCode (value), value });
        }

        // Items "1".."count" named "Preset <i>", value = position.
        juce::OwnedArray<SLC_ITEM> MakeItems (int count)
        {
            // The number runs one ahead of the value: the item with value 199 is called "Preset
            // 199" and carries the number "200". The search and export tests rely on that
            // difference, and on the spaces after the number.
            juce::OwnedArray<SLC_ITEM> items;
            for (int i = 0; i < count; ++i)
            {
                auto* item = items.add (new SLC_ITEM());
                item->number = juce::String (i + 1) + "  ";
                item->name = "Preset " + juce::String (i);
                item->value = (juce::uint32) i;
            }
            return items;
        }

        // Selection is an item value and sizes holds the length of each bank, first bank first.
        // The fixture is passed as listener on every call, because hiding the picker drops its
        // listener.
        void Display (int count,
                      juce::uint16 selection,
                      PRESETLIST_OPERATION operation,
                      bool buttons,
                      const juce::Array<juce::uint16>& sizes)
        {
            // The array owns the items and deletes them when this method returns. A test that goes
            // on using the list depends on the picker having its own data by then.
            const auto items = MakeItems (count);
            picker.DisplayPickerList (this, juce::Array<SLC_ITEM*> (items.begin(), items.size()), selection, operation,
                                      PRESETLIST_TYPE_PLAIN, buttons, sizes);
        }

        // Call this before Display, and again after a hide, which puts default captions back.
        // Buttons 5 and 6 get neither a caption nor the final true, which leaves them out of the
        // row: a step right from button 4 goes to "All". The captions are plain labels; the range
        // of a bank comes from the sizes given to Display.
        void BankCaptions()
        {
            picker.ModifySelectorButton (SELECTOR_BTN_ALL, SELECTOR_BTN_SIZE_LARGE, {}, true);
            // Only the first pair names its type; the compiler deduces the element type from it
            // and converts the others.
            for (const auto& [button, caption] : { std::pair { SELECTOR_BTN_1, "1-16" },
                                                   { SELECTOR_BTN_2, "17-32" },
                                                   { SELECTOR_BTN_3, "33-48" },
                                                   { SELECTOR_BTN_4, "49-64" } })
                picker.ModifySelectorButton (button, SELECTOR_BTN_SIZE_MEDIUM, caption, false);
            picker.ModifySelectorButton (SELECTOR_BTN_5, SELECTOR_BTN_SIZE_SMALL, {}, false);
            picker.ModifySelectorButton (SELECTOR_BTN_6, SELECTOR_BTN_SIZE_SMALL, {}, false);
        }

        // The values of the shown cells with text, in order.
        std::vector<juce::uint32> Shown() const
        {
            // The grid can hold cells without text, so its cell count is not the number of items
            // shown. Skipping the blank ones makes an empty bank or a search without a match come
            // out as an empty vector.
            std::vector<juce::uint32> values;
            auto* list = picker.GetListControl();
            for (int i = 0; i < list->GetCellCount(); ++i)
                if (auto* cell = list->GetCellByIndex (i); cell->HasText())
                    values.push_back (cell->GetValue());
            return values;
        }

        // Looks a cell up by item value, not by position. The two differ as soon as a bank or a
        // search is active: after a search for "Preset 40" the value 400 is the second one shown.
        ScrollableListCell* CellOf (juce::uint32 value) const
        {
            return picker.GetListControl()->GetCellByValue (value);
        }

        // Change messages arrive asynchronously, as in the program: the list's, then the picker's own.
        static void Deliver()
        {
            // Handling one message can post the next, so a single round might end before the
            // picker's own message has reached the fixture. The method is static so that a lambda
            // without a captured fixture can call it too.
            for (int round = 0; round < 3; ++round)
                TestGui::DispatchPendingMessages();
        }

        void Search (const juce::String& text)
        {
            // The text is set before the code goes out, so whoever reacts to the code finds the
            // new text. Tests read the result right after this call, without Deliver.
            picker.GetSearchField()->setValue (text);
            picker.GetSearchField()->broadcastChangeCode (PARAM_CHANGE_VALUE_TYPED, true, 0);
        }

        // The order of these members matters. The picker is given pointers or references to the
        // controls, settings, depot and clock, so it has to be declared after them: it is then
        // built last of these and destroyed first.
        TempFolder temp;
        GlobalConfiguration::FOLDERS folders;
        GlobalConfiguration settings { "in", "out", folders };
        Depot depot;
        ControlManager controls;
        FakeClock clock;
        PresetListContent picker { &Skin().engine, &controls, &settings, &depot, clock };
        // One entry per change message: the change code, then the value that came with it. A
        // choice of item 7 is { 1, 7 } and a close is { 2, 0 }.
        std::vector<std::pair<int, juce::uint16>> codes;
    };

    juce::Image Picture (PresetListContent& picker)
    {
        return TestGui::PaintComponent (picker, picker.getWidth(), picker.getHeight());
    }
} // namespace

TEST_F (PickerFixture, TheProgramSkinBuildsEveryWidgetOfThePicker)
{
    // Stops the test with the loader's own message when the skin fails to load, instead of a row
    // of missing widgets that hides the cause.
    ASSERT_TRUE (Skin().loaded.wasOk()) << Skin().loaded.getErrorMessage();
    EXPECT_EQ (picker.GetContentPosition(), juce::Rectangle<int> (0, 0, 1024, 646));
    EXPECT_NE (picker.GetListControl(), nullptr);
    EXPECT_NE (picker.GetSearchField(), nullptr);
    EXPECT_NE (picker.GetPushpin(), nullptr);
    EXPECT_NE (picker.GetMultiSelectionButton(), nullptr);
    EXPECT_NE (picker.GetFilterLabel(), nullptr);
    EXPECT_TRUE (picker.GetFilterLabel()->getText().endsWithChar ((juce::juce_wchar) 0x00D6));
}

TEST_F (PickerFixture, TheBankOfAnItemFollowsTheBankSizes)
{
    struct Case
    {
        juce::Array<juce::uint16> sizes;
        juce::uint16 value;
        SELECTOR_BTN expected;
    };
    // The banks lie end to end, so a value belongs to the first bank whose running total exceeds
    // it. With four banks of 128 the totals are 128, 256, 384 and 512, which puts 300 in the
    // third. With 100 and 50 the second bank covers 100 to 149, so 120 is inside and 200 is past
    // the end. Without sizes the answer is "All", although DisplayBank falls back on banks of 128
    // in that case.
    const Case cases[] = {
        { { 128, 128, 128, 128 }, 300, SELECTOR_BTN_3 },
        { { 128, 128, 128, 128 }, 0, SELECTOR_BTN_1 },
        { { 128, 128, 128, 128 }, 511, SELECTOR_BTN_4 },
        { {}, 300, SELECTOR_BTN_ALL },
        { { 100, 50 }, 120, SELECTOR_BTN_2 },
        { { 100, 50 }, 200, SELECTOR_BTN_ALL },                   // beyond the banks
        { { 10, 10, 10, 10, 10, 10, 10 }, 65, SELECTOR_BTN_ALL }, // a seventh bank has no button
        { { 10, 10, 10, 10, 10, 10, 10 }, 55, SELECTOR_BTN_6 },
        { { 128, 128, 128, 128 }, 600, SELECTOR_BTN_ALL }, // no item has it
    };
    for (const auto& c : cases)
    {
        // Each case displays the list again because the bank sizes reach the picker only through
        // this call.
        Display (512, 0, PRESETLIST_OPERATION_SHOW_LIST, true, c.sizes);
        EXPECT_EQ (picker.GetBtnForItemData (c.value), c.expected) << c.value;
    }
}

TEST_F (PickerFixture, ABankShowsItsPositionsAndTheSelectionOpensItsBank)
{
    BankCaptions();
    // Item 300 lies in the third bank, which covers 256 to 383, so that bank opens by itself and
    // shows 128 items.
    Display (512, 300, PRESETLIST_OPERATION_SHOW_LIST, true, { 128, 128, 128, 128 });
    EXPECT_EQ (picker.GetCurrentSelector(), SELECTOR_BTN_3);
    auto shown = Shown();
    ASSERT_EQ (shown.size(), 128u);
    EXPECT_EQ (shown.front(), 256u);
    EXPECT_EQ (shown.back(), 383u);
    // The default selection is an index into the cells now shown, not an item value, so the value
    // has to be read from the cell at that index.
    auto* marked = picker.GetListControl()->GetCellByIndex (picker.GetListControl()->GetDefaultSelection());
    ASSERT_NE (marked, nullptr);
    EXPECT_EQ (marked->GetValue(), 300u);

    struct Case
    {
        juce::Array<juce::uint16> sizes;
        SELECTOR_BTN button;
        size_t count;
        juce::uint32 first;
    };
    // A bank starts at the sum of the sizes before it. For { 500, 100 } the second bank would run
    // from 500 to 599, but only 512 items exist, which leaves 500 to 511, twelve items. Once sizes
    // are given, a button past their end shows nothing and does not fall back on 128.
    const Case cases[] = {
        { {}, SELECTOR_BTN_3, 128, 256 },          // no sizes: banks of 128
        { { 100, 50 }, SELECTOR_BTN_2, 50, 100 },  // sizes add up
        { { 100, 50 }, SELECTOR_BTN_3, 0, 0 },     // beyond the sizes: empty
        { { 100, 50 }, SELECTOR_BTN_ALL, 512, 0 }, // every item
        { { 500, 100 }, SELECTOR_BTN_2, 12, 500 }, // cut at the item count
    };
    for (const auto& c : cases)
    {
        Display (512, 0, PRESETLIST_OPERATION_SHOW_LIST, true, c.sizes);
        // Display has already opened whatever belongs to selection 0, so the bank under test must
        // be asked for afterwards.
        picker.DisplayBank (c.button);
        shown = Shown();
        ASSERT_EQ (shown.size(), c.count) << c.button;
        // Calling front() on an empty vector is undefined, so the first value is compared only
        // when the case expects items.
        if (c.count > 0)
        {
            EXPECT_EQ (shown.front(), c.first);
        }
    }
}

TEST_F (PickerFixture, SearchMatchesNamesNumbersAndColourTags)
{
    // A tag is stored under an effect type and a preset name, not under a position. The type has
    // to be the same one that EnableColorFiltering gets below, or the picker would look the names
    // up elsewhere.
    settings.GetColorAssignment().AssignColor (XJ5::EFFECT_TYPE_EMPTY, "Preset 12", red);
    settings.GetColorAssignment().AssignColor (XJ5::EFFECT_TYPE_EMPTY, "Preset 120", green);

    struct Case
    {
        bool numberAndName;
        juce::String text;
        juce::uint32 colour;
        std::vector<juce::uint32> expected;
    };
    // Text matches without regard to case and may match part of a name: "preset 12" finds 12 and
    // 120 to 129, but not 112, whose name reads "Preset 112". Text and colour must both match:
    // "Preset 12" with green leaves only 120, since 12 is tagged red. No name contains "200",
    // because the values end at 199.
    const Case cases[] = {
        { false, "preset 12", 0, { 12, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129 } },
        { false, "200", 0, {} },     // item 199's number text, not a name
        { true, "200", 0, { 199 } }, // numbers count with the setting on
        { true, "", red, { 12 } },   // only the red tag
        { true, "Preset 12", green, { 120 } },
        { true, "", 0, {} }, // all 200 below
    };
    for (const auto& c : cases)
    {
        settings.searchNumberAndName = c.numberAndName;
        Display (200, 0, PRESETLIST_OPERATION_SHOW_LIST, false, {});
        picker.EnableColorFiltering (true, XJ5::EFFECT_TYPE_EMPTY);
        picker.ExecuteSearch (c.text, c.colour);
        // Without text and colour nothing is filtered. The case leaves its expected list empty and
        // is checked by count here, which saves spelling out 200 values.
        if (c.text.isEmpty() && c.colour == 0)
        {
            EXPECT_EQ (Shown().size(), 200u);
        }
        else
        {
            EXPECT_EQ (Shown(), c.expected) << c.text << " " << (int) c.numberAndName;
        }
    }
}

TEST_F (PickerFixture, TextTypedWhileABankIsShownSearchesEveryItem)
{
    BankCaptions();
    Display (512, 0, PRESETLIST_OPERATION_SHOW_LIST, true, { 128, 128, 128, 128 });
    ASSERT_EQ (picker.GetCurrentSelector(), SELECTOR_BTN_1);

    // Bank 1 holds only 0 to 127, so 400 to 409 can appear only if the search leaves the bank. The
    // selector moves to "All" to match what is shown.
    Search ("Preset 40");
    EXPECT_EQ (picker.GetCurrentSelector(), SELECTOR_BTN_ALL);
    EXPECT_EQ (Shown(), (std::vector<juce::uint32> { 40, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409 }));

    // The clear button brings every item back.
    picker.ClearSearch (false);
    // The full 512, not the 128 of bank 1: clearing the text does not lead back to the bank that
    // was open before the search.
    EXPECT_EQ (Shown().size(), 512u);
}

TEST_F (PickerFixture, TheColourMenuFiltersAndNoneBringsEveryItemBack)
{
    // The presenter is never handed to the picker; creating it is enough for menus to be recorded.
    // It has to exist before the first click that opens one.
    TestGui::RecordingMenuPresenter menus;
    settings.GetColorAssignment().AssignColor (XJ5::EFFECT_TYPE_CAB, "Preset 3", red);
    Display (10, 0, PRESETLIST_OPERATION_SHOW_LIST, false, {});
    picker.EnableColorFiltering (true, XJ5::EFFECT_TYPE_CAB);
    EXPECT_TRUE (picker.GetFilterLabel()->isVisible());

    picker.HandleFilterColorClicked();
    ASSERT_EQ (menus.shown.size(), 1u);
    EXPECT_EQ (TestGui::RecordingMenuPresenter::Items (menus.Last().menu).size(), 3u);
    // Filter ids count from 1 in the order of the depot, so 2 is Red. Only "Preset 3" carries that
    // tag, and under the same effect type the picker filters by.
    menus.Choose (2);
    EXPECT_EQ (picker.GetFilterColour(), red);
    EXPECT_EQ (Shown(), std::vector<juce::uint32> { 3 });

    picker.HandleFilterColorClicked();
    // Id 1 is "None" with colour 0, which lifts the filter, so all ten items return.
    menus.Choose (1);
    EXPECT_EQ (Shown().size(), 10u);
}

TEST_F (PickerFixture, TheColourMenusShowTheSkinsSwatchesAndOutlineTheHighlightedOne)
{
    // The look the skin gives the depot's swatches at start.
    constexpr juce::uint32 textColour = 0xFF203A8C;
    // This has to happen before a swatch is drawn, as both the menus' swatches and the depot's own
    // are compared pixel by pixel.
    for (auto* item : depot.coloredMenuItems)
        item->SetFont (Skin().engine.getFontByFileName ("_ssb.stf", 13.0f), 13.0f, textColour);

    TestGui::RecordingMenuPresenter menus;
    // The two calls open the filter menu first and the preset menu second, which fixes their
    // places as shown[0] and shown[1]. The preset menu appears only because filtering was switched
    // on.
    Display (10, 0, PRESETLIST_OPERATION_SHOW_LIST, false, {});
    picker.EnableColorFiltering (true, XJ5::EFFECT_TYPE_CAB);
    picker.HandleFilterColorClicked();
    picker.HandlePresetPopupMenu();
    ASSERT_EQ (menus.shown.size(), 2u);
    const juce::PopupMenu* assign = nullptr;
    // Keeps the submenu of the last entry. The pointer looks into the recorded menu, so it stays
    // good only while that record is left alone; no further menu is opened in this test.
    for (juce::PopupMenu::MenuItemIterator it (menus.shown[1].menu); it.next();)
        assign = it.getItem().subMenu.get();
    ASSERT_NE (assign, nullptr);

    // Drawn over the menu's own background, as the menu window shows them.
    const auto drawn = [] (juce::Component& swatch)
    {
        // The size equals the item width and height set on the depot. Filling with an opaque
        // colour first means that see-through parts of a swatch compare as they would look on
        // screen.
        swatch.setSize (100, 20);
        juce::Image image (juce::Image::ARGB, 100, 20, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xFFE4E6EA));
        g.drawImageAt (swatch.createComponentSnapshot (swatch.getLocalBounds(), true, 1.0f), 0, 0);
        return image;
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        // Only the size of the first image is used, which is enough because both pictures come
        // from drawn and measure 100 by 20.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    for (const auto* menu : std::initializer_list<const juce::PopupMenu*> { &menus.shown[0].menu, assign })
    {
        // One strip per menu, with a row of 20 pixels for each swatch: three swatches make it 100
        // by 60.
        juce::Image shown (juce::Image::ARGB, 100, 20 * depot.coloredMenuItems.size(), true);
        juce::Graphics g (shown);
        int index = 0;
        for (juce::PopupMenu::MenuItemIterator it (*menu); it.next(); ++index)
        {
            auto* item = it.getItem().customComponent.get();
            ASSERT_NE (item, nullptr);
            // Taken before any highlight is set, so that it can serve as the reference for the
            // highlighted picture below.
            const auto plain = drawn (*item);
            EXPECT_TRUE (same (plain, drawn (*depot.coloredMenuItems[index]))) << index;

            // The menu highlights the item under the mouse; its swatch shows the dashed outline.
            item->setHighlighted (index == 1);
            const auto picture = drawn (*item);
            // Only the swatch at index 1 may change. For the others setHighlighted gets false and
            // the picture has to stay the same.
            EXPECT_EQ (same (plain, picture), index != 1) << index;
            if (index == 1)
            {
                // The point at x 3 lies on a dash and must be darker by more than 64 steps of red;
                // the one at x 7 lies in a gap and must keep the exact swatch colour. Together
                // they tell a dashed line from a solid one. The sum is computed as int, so it
                // cannot wrap at 255.
                EXPECT_LT (picture.getPixelAt (3, 2).getRed() + 0x40, plain.getPixelAt (3, 2).getRed());
                EXPECT_EQ (picture.getPixelAt (7, 2).getARGB(), red);
            }
            g.drawImageAt (picture, 0, 20 * index);
        }
        EXPECT_EQ (index, depot.coloredMenuItems.size());
        TestGui::WriteScreenshot (shown, menu == assign ? "picker-assign-color-menu" : "picker-colour-filter-menu");
    }
}

TEST_F (PickerFixture, AssignColorTagsTheSelectedItemsOnlyWhileFilteringIsOn)
{
    TestGui::RecordingMenuPresenter menus;
    Display (10, 0, PRESETLIST_OPERATION_SHOW_LIST, false, {});
    // Filtering is still off at this point, so the request must not open any menu, not even an
    // empty one.
    picker.HandlePresetPopupMenu();
    EXPECT_TRUE (menus.shown.empty());

    picker.EnableColorFiltering (true, XJ5::EFFECT_TYPE_AMP);
    // The selection is set by cell index. In an unfiltered list of ten the index equals the value,
    // so index 4 is "Preset 4"; 0 is used if there is no such cell.
    picker.GetListControl()->SetCellSelectionState (picker.GetListControl()->GetCellByValue (4) != nullptr ? 4 : 0,
                                                    true, true, false);
    picker.HandlePresetPopupMenu();
    ASSERT_EQ (menus.shown.size(), 1u);
    const auto top = TestGui::RecordingMenuPresenter::Items (menus.Last().menu);
    ASSERT_EQ (top.size(), 1u);
    EXPECT_EQ (top[0].text, "Assign Color");

    // These ids count from 0 above assignColourFirstId, unlike the filter menu, which starts at 1.
    // The offset 2 is therefore Green.
    menus.Choose (PresetListContent::assignColourFirstId + 2);
    // One choice has three effects: the tag is saved in the settings under the name, the item's
    // number takes the colour, and the selection is cleared.
    EXPECT_EQ (settings.GetColorAssignment().GetAssignedColor (XJ5::EFFECT_TYPE_AMP, "Preset 4"), green);
    EXPECT_EQ (picker.GetMasterArrayItem (4)->numberBackgroundColour, green);
    EXPECT_EQ (picker.GetListControl()->GetSelectedCellCount(), 0);
}

TEST_F (PickerFixture, AChoiceWithinHalfASecondOfTheDisplayIsIgnored)
{
    // The limit itself still counts as too early: at 500 milliseconds the choice is dropped, at
    // 501 it is reported.
    for (const auto& [elapsed, reported] : { std::pair { 0u, false }, { 500u, false }, { 501u, true } })
    {
        codes.clear();
        Display (10, 0, PRESETLIST_OPERATION_SHOW_LIST, false, {});
        clock.advance (elapsed);
        picker.HandlePresetSelection (CellOf (5), LISTCELL_MOUSE_DOWN);
        Deliver();
        juce::uint16 value = 0;
        // The picker keeps its last change code even after a hide, so the code alone does not
        // prove a new choice. A recorded message is required as well.
        EXPECT_EQ (picker.GetChangeCode (value) == PresetListPicker::CHANGE_CODE_CHOSEN && ! codes.empty(), reported)
            << elapsed;
        picker.HidePickerList();
    }
}

TEST_F (PickerFixture, SaveToChoosesOnlyOnDoubleClickReturnOrSave)
{
    struct Case
    {
        PRESETLIST_OPERATION operation;
        LISTCELL_CHANGE_CODE event;
        bool chooses;
    };
    // Save To treats a single click as a selection only and waits for the activate event, so that
    // a stray click does not pick a target. The other two operations choose on the press.
    const Case cases[] = {
        { PRESETLIST_OPERATION_SAVE_TO, LISTCELL_MOUSE_DOWN, false },
        { PRESETLIST_OPERATION_SAVE_TO, LISTCELL_MOUSE_UP, false },
        { PRESETLIST_OPERATION_SAVE_TO, LISTCELL_ACTIVATE, true },
        { PRESETLIST_OPERATION_SHOW_LIST, LISTCELL_MOUSE_DOWN, true },
        { PRESETLIST_OPERATION_CHOOSE_FILE, LISTCELL_MOUSE_DOWN, true },
    };
    for (const auto& c : cases)
    {
        codes.clear();
        Display (10, 0, c.operation, false, {});
        // Well past the first half second, so that only the operation and the event decide the
        // outcome.
        clock.advance (1000);
        picker.HandlePresetSelection (CellOf (7), c.event);
        Deliver();
        ASSERT_EQ (codes.size(), c.chooses ? 1u : 0u) << c.operation << " " << c.event;
        if (c.chooses)
        {
            EXPECT_EQ (codes[0], (std::pair<int, juce::uint16> { 1, 7 }));
        }
        picker.HidePickerList();
    }

    // Save takes the selected cell.
    codes.clear();
    Display (10, 0, PRESETLIST_OPERATION_SAVE_TO, false, {});
    clock.advance (1000);
    // Selecting a cell must not report anything by itself; the single code checked at the end has
    // to come from the Save button.
    picker.GetListControl()->SetCellSelectionState (picker.GetListControl()->GetCellCount() > 3 ? 3 : 0, true, true,
                                                    false);
    // The button is found by its name among the children, and the handler is called directly,
    // which runs at once instead of waiting for a posted click.
    for (auto* child : picker.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getName() == "SaveBtn")
            picker.buttonClicked (button);
    Deliver();
    ASSERT_EQ (codes.size(), 1u);
    EXPECT_EQ (codes[0], (std::pair<int, juce::uint16> { 1, 3 }));
}

TEST_F (PickerFixture, EscapeAndAClickOutsideTheDialogReportAClose)
{
    Display (10, 0, PRESETLIST_OPERATION_SHOW_LIST, false, {});
    // The clock has not moved since the display: the half second that holds back choices does not
    // hold back a close.
    EXPECT_TRUE (picker.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    Deliver();
    ASSERT_EQ (codes.size(), 1u);
    EXPECT_EQ (codes[0].first, PresetListPicker::CHANGE_CODE_CLOSED);
    EXPECT_TRUE (picker.isVisible()); // the owner hides it
}

TEST_F (PickerFixture, RealClicksKeysAndAnOutsideClickReportAsTheOperationWants)
{
    // Real input needs a component inside a window. The window is local, so it is destroyed before
    // the fixture's picker and never owns it.
    TestGui::TestWindow window (1024, 646);
    window.addAndMakeVisible (picker);
    picker.setBounds (picker.GetContentPosition());

    struct Case
    {
        PRESETLIST_OPERATION operation;
        std::function<void (ScrollableListCell&)> act;
        std::vector<std::pair<int, juce::uint16>> expected;
    };
    // Press and release are delivered one by one, as a user's click lets the message loop run in between.
    const auto click = [] (ScrollableListCell& cell)
    { TestGui::ClickDelivered (cell, cell.getLocalBounds().getCentre()); };
    const auto doubleClick = [] (ScrollableListCell& cell)
    { TestGui::ClickDelivered (cell, cell.getLocalBounds().getCentre(), 2); };
    const std::vector<Case> cases = {
        { PRESETLIST_OPERATION_SAVE_TO, click, {} },
        { PRESETLIST_OPERATION_SAVE_TO, doubleClick, { { 1, 6 } } },
        { PRESETLIST_OPERATION_SAVE_TO,
          [click] (ScrollableListCell& cell)
          {
              click (cell);
              Deliver();
              TestGui::PressKey (cell, juce::KeyPress (juce::KeyPress::returnKey));
          },
          { { 1, 6 } } },
        { PRESETLIST_OPERATION_SHOW_LIST, click, { { 1, 6 } } },
        { PRESETLIST_OPERATION_SHOW_LIST,
          [this] (ScrollableListCell&) {
              TestGui::Click (picker, { 5, 5 });
          }, // outside the dialog box
          { { 2, 0 } } },
    };
    for (const auto& c : cases)
    {
        Display (30, 0, c.operation, false, {});
        clock.advance (1000);
        // Messages left from the display are delivered first and then dropped by the clear, so the
        // codes compared below stem from the action alone.
        Deliver();
        codes.clear();
        auto* cell = CellOf (6);
        ASSERT_NE (cell, nullptr);
        c.act (*cell);
        Deliver();
        // Compares the whole list, so a second report from the release of the button, or from the
        // second press of a double click, would fail as well.
        EXPECT_EQ (codes, c.expected) << c.operation;
        picker.HidePickerList();
    }
}

TEST_F (PickerFixture, CommandArrowsStepThroughTheButtonsAndWrap)
{
    BankCaptions();
    // Item 511 is the last of the fourth bank, 384 to 511. A step right from there passes over the
    // left out buttons 5 and 6 and wraps to "All"; a step left from "All" wraps back to button 4.
    Display (512, 511, PRESETLIST_OPERATION_SHOW_LIST, true, { 128, 128, 128, 128 });
    ASSERT_EQ (picker.GetCurrentSelector(), SELECTOR_BTN_4);
    const juce::KeyPress right (juce::KeyPress::rightKey, juce::ModifierKeys::commandModifier, 0);
    const juce::KeyPress left (juce::KeyPress::leftKey, juce::ModifierKeys::commandModifier, 0);
    EXPECT_TRUE (picker.keyPressed (right));
    EXPECT_EQ (picker.GetCurrentSelector(), SELECTOR_BTN_ALL);
    EXPECT_TRUE (picker.keyPressed (left));
    EXPECT_EQ (picker.GetCurrentSelector(), SELECTOR_BTN_4);
    // Without the command modifier the key is not consumed, so it stays available to others.
    EXPECT_FALSE (picker.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));

    // With "All" alone there is nowhere else to go.
    picker.HidePickerList();
    // This must follow the hide, which would otherwise bring all the captions back. The loop
    // starts at 1 to leave "All" in place.
    for (int i = 1; i < PresetListContent::selectorCount; ++i)
        picker.ModifySelectorButton ((SELECTOR_BTN) i, SELECTOR_BTN_SIZE_SMALL, {}, false);
    Display (512, 0, PRESETLIST_OPERATION_SHOW_LIST, true, {});
    // The key still counts as handled although the selector cannot move.
    EXPECT_TRUE (picker.keyPressed (right));
    EXPECT_EQ (picker.GetCurrentSelector(), SELECTOR_BTN_ALL);
}

TEST_F (PickerFixture, HidingResetsButtonsAuditionAndSearchButKeepsTheResult)
{
    // Before the first hide no caption is set, so no button is built.
    Display (512, 0, PRESETLIST_OPERATION_CHOOSE_FILE, true, {});
    for (int i = 0; i < PresetListContent::selectorCount; ++i)
        EXPECT_EQ (picker.GetSelectorButton (i), nullptr);
    EXPECT_TRUE (picker.GetAuditionMode()); // a file's presets are auditioned
    clock.advance (1000);
    picker.HandlePresetSelection (CellOf (9), LISTCELL_MOUSE_DOWN);
    Search ("Preset 1");

    picker.HidePickerList();
    EXPECT_FALSE (picker.isVisible());
    EXPECT_FALSE (picker.GetAuditionMode());
    EXPECT_FALSE (picker.GetPushpin()->GetButtonState());
    EXPECT_EQ (picker.GetSearchField()->getValueText(), "");
    EXPECT_EQ (picker.GetPickerListener(), nullptr);
    juce::uint16 value = 0;
    // The choice is still readable after the hide. Change messages arrive later than the choice,
    // so an owner may ask for the result when the picker is already gone from the screen.
    EXPECT_EQ (picker.GetChangeCode (value), PresetListPicker::CHANGE_CODE_CHOSEN);
    EXPECT_EQ (value, 9);

    // Afterwards every caption is the default and every button large.
    Display (512, 0, PRESETLIST_OPERATION_SHOW_LIST, true, {});
    // Indexed by selector button, so there must be an entry for each index below selectorCount.
    const char* captions[] = { "All", "Bank A", "B", "C", "D", "E", "F" };
    for (int i = 0; i < PresetListContent::selectorCount; ++i)
    {
        auto* button = picker.GetSelectorButton (i);
        ASSERT_NE (button, nullptr) << i;
        EXPECT_EQ (button->GetLabelText(), captions[i]);
        EXPECT_EQ (button->getWidth(), picker.GetSelectorButton (0)->getWidth());
    }
}

TEST_F (PickerFixture, ExportWritesEveryItemWhateverTheBankOrSearch)
{
    ScriptedUserPrompt prompts;
    auto items = MakeItems (3);
    // The extra spaces around number and name must be gone in the file, where this item becomes
    // "2,Crunch".
    items[1]->number = " 2 ";
    items[1]->name = "  Crunch ";
    // The literal is split because a hex escape takes in every hex digit that follows it, and "be"
    // would be read as part of \x9C.
    items[2]->name = juce::String (juce::CharPointer_UTF8 ("\xC3\x9C"
                                                           "ber Lead"));
    BankCaptions();
    // With sizes 1 and 2 the second bank holds items 1 and 2, and the search then leaves only
    // "Crunch". The file must still list all three items.
    picker.DisplayPickerList (this, juce::Array<SLC_ITEM*> (items.begin(), items.size()), 0,
                              PRESETLIST_OPERATION_SHOW_LIST, PRESETLIST_TYPE_PLAIN, true, { 1, 2 });
    picker.DisplayBank (SELECTOR_BTN_2);
    Search ("Crunch");

    const auto file = temp.get().getChildFile ("list.txt");
    // The answer has to be queued before the export asks for a file.
    prompts.files.push_back (file);
    picker.ExportListItems();
    EXPECT_EQ (prompts.choosersShown, std::vector<juce::String> { "Export List Items" });
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    const char expected[] = "1,Preset 0\n2,Crunch\n3,\xC3\x9C"
                            "ber Lead\n";
    items[2]->name = juce::String (juce::CharPointer_UTF8 ("\xC3\x9C"
                                                           "ber Lead"));
    // A comparison of bytes, so a byte order mark or a carriage return would show. The size is
    // reduced by one to leave out the literal's closing null.
    EXPECT_EQ (written, juce::MemoryBlock (expected, sizeof (expected) - 1));
    EXPECT_TRUE (prompts.shown.empty());
}

TEST_F (PickerFixture, AFailedExportKeepsTheOldFileAndSaysSo)
{
    ScriptedUserPrompt prompts;
    Display (3, 0, PRESETLIST_OPERATION_SHOW_LIST, false, {});
    // A folder where the file should be: nothing can replace it.
    const auto blocked = temp.get().getChildFile ("blocked.txt");
    ASSERT_TRUE (blocked.createDirectory());
    // The file inside keeps the folder from being empty, and its text shows afterwards that
    // nothing was replaced.
    ASSERT_TRUE (blocked.getChildFile ("keep").replaceWithText ("old"));
    prompts.files.push_back (blocked);
    picker.ExportListItems();
    ASSERT_EQ (prompts.shown.size(), 1u);
    EXPECT_EQ (prompts.shown[0].icon, UserPrompt::Icon::warning);
    EXPECT_EQ (blocked.getChildFile ("keep").loadFileAsString(), "old");
}

TEST_F (PickerFixture, TheShiftAltCommandPressOnTheTitleExportsAndOthersDoNot)
{
    ScriptedUserPrompt prompts;
    Display (3, 0, PRESETLIST_OPERATION_SHOW_LIST, false, {});
    // Two of the three modifiers are not enough. On Windows and Linux JUCE maps the command
    // modifier to Ctrl.
    picker.HandleTitleBarPress (
        juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier));
    EXPECT_TRUE (prompts.choosersShown.empty());
    picker.HandleTitleBarPress (juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier
                                                    | juce::ModifierKeys::commandModifier));
    // No file was queued, so only the appearance of the chooser is checked here, not the writing
    // of a list.
    EXPECT_EQ (prompts.choosersShown.size(), 1u);
}

TEST_F (PickerFixture, ScreenshotsOfTheThreeUses)
{
    BankCaptions();
    Display (512, 130, PRESETLIST_OPERATION_SHOW_LIST, true, { 128, 128, 128, 128 });
    picker.SetLayoutMode (ListGrid::LAYOUT_FIXED_ROWS, 24);
    // Comes after the layout change, so that the bank is filled with the fixed rows already in
    // force.
    picker.DisplayBank (SELECTOR_BTN_2);
    TestGui::WriteScreenshot (Picture (picker), "PresetListContent_GoTo");
    picker.HidePickerList();

    // Needed again because the hide has put the default captions back.
    BankCaptions();
    Display (512, 5, PRESETLIST_OPERATION_SAVE_TO, true, { 128, 128, 128, 128 });
    TestGui::WriteScreenshot (Picture (picker), "PresetListContent_SaveTo");
    picker.HidePickerList();

    picker.SetDialogTitle ("Import Preset");
    Display (12, 0, PRESETLIST_OPERATION_CHOOSE_FILE, false, {});
    TestGui::WriteScreenshot (Picture (picker), "PresetListContent_ChooseFromFile");
    // Nothing is compared here; the pictures are written for a person to look at.
    SUCCEED();
}
