/*
 * Tests a drop-down that opens a shared picker for long lists or with Shift held, and an ordinary
 * popup otherwise. The picker is found through a static provider, which ScopedPicker points at a
 * recording fake. A click hands the items, title, buttons and settings to the fake; its answers
 * come back as a code and an item index, which the list turns into a selection, change codes and a
 * closed or still open picker. The list must be destroyed before the fake, because an open list
 * hides its picker on the way out.
 */
#include "ui/toolkit/widgets/dropdowns/DropDownLargeList.h"
#include "support/gui/MessagePump.h"
#include "support/gui/RecordingListPicker.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/ScopedModifierKeys.h"
#include "support/gui/ScopedProgramPrompts.h"
#include "ui/toolkit/widgets/ParamChangeRecorder.h"

#include <gtest/gtest.h>

namespace
{
    using FakePicker = TestGui::RecordingListPicker;

    // The program's picker for the test's life.
    struct ScopedPicker
    {
        ScopedPicker()
        {
            // The provider holds the address of this object, so a ScopedPicker must stay where it
            // was created. The destructor clears the provider before the picker member is
            // destroyed, and later tests start without one.
            DropDownLargeList::SetPickerProvider ([this] { return &picker; });
        }
        ~ScopedPicker() { DropDownLargeList::SetPickerProvider ({}); }
        FakePicker picker;
    };

    std::unique_ptr<DropDownLargeList> MakeList (int count, int selected = 0, const juce::String& label = "Cab")
    {
        // Three null pointers stand where the fonts go; these tests look at behaviour and not at
        // drawing.
        auto list = std::make_unique<DropDownLargeList> (DROPDOWNEX_PROPS(), nullptr, nullptr, nullptr);
        list->SetLabelText (DROPDOWN_LABEL_ABOVE, label);
        juce::StringArray numbers, names;
        juce::Array<juce::uint16> values;
        for (int i = 0; i < count; ++i)
        {
            numbers.add (juce::String (i + 1));
            // The spaces around the name are there to show that the picker receives it trimmed.
            names.add ("  Item " + juce::String (i) + " ");
            // Values start at 100 so that they can't be mistaken for indices: item 5 has the value
            // 105, while the picker answers with 5.
            values.add ((juce::uint16) (100 + i));
        }
        // The italic list covers two items of up to 40, so item 1 is italic and item 2, past its
        // end, is upright.
        list->SetDropDownMenu (numbers, names, values, { false, true }, selected);
        return list;
    }

    // Opens the list as a click into the field does.
    struct OpeningList : DropDownLargeList
    {
        using DropDownLargeList::HandleFieldClick;
    };

    void Open (DropDownLargeList& list)
    {
        (list.*(&OpeningList::HandleFieldClick))();
    }

    std::vector<PARAM_CHANGE_CODE> Received (ParamChangeRecorder& recorder)
    {
        // Reports arrive through the message queue. Clearing the recorder afterwards makes each
        // call return just what came in since the previous one.
        TestGui::DispatchPendingMessages();
        auto codes = recorder.codes;
        recorder.codes.clear();
        return codes;
    }
} // namespace

// The limit is 40 items: 39 still open the popup. Shift opens the picker even for 3 items, but
// with no picker to be had the popup serves in both situations.
TEST (DropDownLargeList, LongListsAndShiftOpenThePickerAndShortOnesOrNoPickerThePopup)
{
    struct Case
    {
        int items;
        bool shift;
        bool pickerExists;
        bool picker;
    } const cases[] = {
        { 39, false, true, false },  { 40, false, true, true }, { 3, true, true, true },
        { 40, false, false, false }, { 3, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.items) + (c.shift ? " with Shift" : "") + (c.pickerExists ? "" : " no picker"));
        ScopedPicker scoped;
        // Replaces the provider that ScopedPicker has just installed. Its destructor clears this
        // one as well, and its own fake must then stay untouched.
        if (! c.pickerExists)
            DropDownLargeList::SetPickerProvider ([] { return nullptr; });
        TestGui::RecordingMenuPresenter menus;
        TestGui::ScopedModifierKeys keys (c.shift ? juce::ModifierKeys::shiftModifier : 0);
        auto list = MakeList (c.items);

        Open (*list);

        EXPECT_EQ (scoped.picker.shown, c.picker ? 1 : 0);
        EXPECT_EQ (menus.shown.size(), c.picker ? 0u : 1u);
        EXPECT_EQ (list->IsPickerOpen(), c.picker);
    }
}

TEST (DropDownLargeList, ThePickerGetsTheItemsTitleButtonsAndBanks)
{
    ScopedPicker scoped;
    auto& picker = scoped.picker;
    auto list = MakeList (40, 7);
    list->SetListingType (PRESETLIST_TYPE_CABINETS);
    list->SetDisplayButtons (true);
    list->SetButtonText ("Factory", "User", "Scratchpad", {});
    list->SetBankSize ({ 100, 0, 4 });
    list->EnableColorFiltering (true, XJ5::EFFECT_TYPE_CAB);

    Open (*list);

    // The title joins the label text and the prompt with " : ".
    EXPECT_EQ (picker.title, "Cab : Select an entry from the list");
    // The "all" button comes first and is the one switched on. Buttons without a text are passed
    // on too, here 4 to 6, so the picker gets seven entries in total.
    EXPECT_EQ (picker.buttons, (std::vector<FakePicker::Button> {
                                   { SELECTOR_BTN_ALL, SELECTOR_BTN_SIZE_SMALL, {}, true },
                                   { SELECTOR_BTN_1, SELECTOR_BTN_SIZE_SMALL, "Factory", false },
                                   { SELECTOR_BTN_2, SELECTOR_BTN_SIZE_SMALL, "User", false },
                                   { SELECTOR_BTN_3, SELECTOR_BTN_SIZE_SMALL, "Scratchpad", false },
                                   { SELECTOR_BTN_4, SELECTOR_BTN_SIZE_SMALL, {}, false },
                                   { SELECTOR_BTN_5, SELECTOR_BTN_SIZE_SMALL, {}, false },
                                   { SELECTOR_BTN_6, SELECTOR_BTN_SIZE_SMALL, {}, false },
                               }));
    EXPECT_EQ (picker.layoutMode, ListGrid::LAYOUT_FIT_HEIGHT);
    EXPECT_EQ (picker.listener, list.get());
    ASSERT_EQ (picker.items.size(), 40u);
    EXPECT_EQ (picker.items[1].number, "2");
    EXPECT_EQ (picker.items[1].name, "Item 1");
    // The picker's value for an item is its index, 1, and not the 101 that the list stores for it.
    EXPECT_EQ (picker.items[1].value, 1u);
    EXPECT_TRUE (picker.items[1].italic);
    EXPECT_FALSE (picker.items[2].italic);
    EXPECT_FALSE (picker.items[1].hasBackgroundColour);
    EXPECT_EQ (picker.selection, 7);
    EXPECT_EQ (picker.operation, PRESETLIST_OPERATION_SHOW_LIST);
    EXPECT_EQ (picker.type, PRESETLIST_TYPE_CABINETS);
    EXPECT_TRUE (picker.bankButtons);
    EXPECT_EQ (picker.bankSizes, juce::Array<juce::uint16> ({ 100, 0, 4 }));
    EXPECT_TRUE (picker.colourFiltering);
    EXPECT_EQ (picker.filterType, XJ5::EFFECT_TYPE_CAB);
}

TEST (DropDownLargeList, TheTitleTakesThePromptOfTheLanguageFile)
{
    auto list = MakeList (3, 0, "Type");
    {
        // The prompt source lives for this block only, so the last check below runs without one.
        TestGui::ScopedProgramPrompts prompts;
        EXPECT_EQ (list->GetPickerTitle(), "Type : Select an entry from the list");
    }
    {
        juce::StringPairArray file;
        file.set ("PROMPT_TITLE_DROPDOWN_LARGE_LIST", "Pick one");
        TestGui::ScopedProgramPrompts prompts (file);
        EXPECT_EQ (list->GetPickerTitle(), "Type : Pick one");
    }
    // Without the program's prompt source (it may be gone before the drop-down is), the built-in text.
    EXPECT_EQ (list->GetPickerTitle(), "Type : Select an entry from the list");
}

// Code 1 is a choice, with the item's index as its value; code 2 is closing without one; code 0
// changes nothing. Index 40 is past the last item, 39, so it selects and reports nothing, yet
// still closes the picker unless audition is on.
TEST (DropDownLargeList, ThePickersAnswersSelectBroadcastAndClose)
{
    struct Case
    {
        const char* what;
        int selected;
        bool alwaysBroadcast;
        bool audition;
        int code;
        juce::uint16 value;
        std::vector<PARAM_CHANGE_CODE> codes;
        int selectedAfter;
        bool open;
    } const cases[] = {
        { "closed without a choice", 3, false, false, 2, 9, { PARAM_CHANGE_SELECTED }, 3, false },
        { "a new entry", 3, false, false, 1, 9, { PARAM_CHANGE_VALUE_CHANGED }, 9, false },
        { "the selected entry again", 3, false, false, 1, 3, {}, 3, false },
        { "the selected entry, always broadcast", 3, true, false, 1, 3, { PARAM_CHANGE_VALUE_CHANGED }, 3, false },
        { "audition keeps it open", 3, false, true, 1, 9, { PARAM_CHANGE_VALUE_CHANGED }, 9, true },
        { "a value beyond the items", 3, false, false, 1, 40, {}, 3, false },
        { "a value beyond the items in audition", 3, false, true, 1, 40, {}, 3, true },
        { "no code", 3, false, false, 0, 9, {}, 3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScopedPicker scoped;
        auto list = MakeList (40, c.selected);
        list->SetAlwaysBroadcastSelection (c.alwaysBroadcast);
        // Attached before opening, so a report caused by the opening itself would also show up in
        // the expected codes.
        ParamChangeRecorder recorder (*list);
        Open (*list);
        scoped.picker.audition = c.audition;

        scoped.picker.Answer (c.code, c.value);

        EXPECT_EQ (Received (recorder), c.codes);
        EXPECT_EQ (list->GetSelectedIndex(), c.selectedAfter);
        EXPECT_EQ (list->IsPickerOpen(), c.open);
        EXPECT_EQ (scoped.picker.hidden, c.open ? 0 : 1);
    }
}

TEST (DropDownLargeList, AuditionAppliesEveryFurtherChoice)
{
    ScopedPicker scoped;
    scoped.picker.audition = true;
    auto list = MakeList (40);
    ParamChangeRecorder recorder (*list);
    Open (*list);

    for (const juce::uint16 value : std::initializer_list<juce::uint16> { 5, 6 })
    {
        scoped.picker.Answer (1, value);
        EXPECT_EQ (Received (recorder), (std::vector { PARAM_CHANGE_VALUE_CHANGED }));
        // The answer is an index and GetValue returns the stored value: answer 5 gives 105, answer
        // 6 gives 106.
        EXPECT_EQ (list->GetValue(), 100 + value);
    }
    EXPECT_TRUE (list->IsPickerOpen());
}

TEST (DropDownLargeList, ClosingLeavesAPickerThatNowReportsToAnotherOwner)
{
    ScopedPicker scoped;
    auto& picker = scoped.picker;
    auto first = MakeList (40);
    Open (*first);

    // The shell closed the picker itself and opened it for another drop-down.
    picker.HidePickerList();
    auto second = MakeList (40);
    Open (*second);
    // Taken after the fake was hidden by hand, so any further hiding by the first list would raise
    // it.
    const int hidden = picker.hidden;

    // The first list still counts itself as open and so returns true, but it leaves the picker
    // alone because the listener is now the second list. Having cleared its own state, it returns
    // false at the second call below.
    EXPECT_TRUE (first->ClosePickerList());
    EXPECT_EQ (picker.hidden, hidden);
    EXPECT_EQ (picker.listener, second.get());

    // The picker's reports reach only its owner.
    ParamChangeRecorder recorder (*first);
    picker.Answer (1, 5);
    EXPECT_TRUE (Received (recorder).empty());
    EXPECT_EQ (second->GetSelectedIndex(), 5);

    EXPECT_FALSE (first->ClosePickerList());
}

TEST (DropDownLargeList, DestroyingAnOpenListHidesThePicker)
{
    ScopedPicker scoped;
    auto list = MakeList (40);
    Open (*list);

    // The picker must not be left with a pointer to a destroyed list, so the destructor both hides
    // it and clears the listener.
    list.reset();

    EXPECT_EQ (scoped.picker.hidden, 1);
    EXPECT_EQ (scoped.picker.listener, nullptr);
}
