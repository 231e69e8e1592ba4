/*
 * Checks, as tables, how a stored footswitch entry turns into what a slot shows, which controls
 * appear with it, and what an edit writes back. An entry holds two functions and one state word.
 * effectIdMode0 belongs to the preset and effectIdMode1 is global; the low byte is 0 for no global
 * use, 1 for latching and 2 for momentary, while 0x0100 makes the preset's own function momentary.
 * The other tests cover the mapping between cells and slots, the badge numbers and the slot menu.
 * They share constants and a formatter but no changing state, so their order does not matter.
 */
#include "ui/editors/footswitch/FootswitchRules.h"
#include "ui/editors/footswitch/FootswitchBlockComponent.h"
#include "ui/editors/footswitch/Xj5FootswitchGrid.h"

#include "support/gui/RecordingMenuPresenter.h"

#include <gtest/gtest.h>

// What the footswitch editor shows and writes for an entry, and what its menu offers, as tables.

namespace
{
    using FootswitchRules::View;
    using Entry = QORSysexMsg::FOOTSWITCH_DATA;
    // The looper functions run from looperRecord, 176, to looperControl, 183. The tests need both
    // ends, because only the last of them may be placed in a slot.
    constexpr juce::uint16 amp = 106, reverb = 110, scene1 = 184, preset1 = 192, controlSwitch1 = 204,
                           looperRecord = 176, looperControl = 183;

    // Turns an entry into text so that entries compare as strings and a failure prints both in
    // readable form. Four hex digits keep the halves of the state apart: 0x0102 is momentary for
    // the preset in the high byte and momentary for the global function in the low one.
    std::string Describe (const Entry& e)
    {
        return juce::String::formatted ("{%d, %d, 0x%04x}", e.effectIdMode0, e.effectIdMode1, e.state).toStdString();
    }
} // namespace

TEST (FootswitchSlots, BottomLeftIsFootswitchOneAndTheTopRowHoldsFiveToEight)
{
    struct Case
    {
        int row, column, slot;
    };
    // Slots count from the bottom row: slot = (1 - row) * 4 + column, so (1, 2) gives 2 and (0, 1)
    // gives 4 + 1 = 5. The last four cases each step one past an edge and must give -1; by the
    // formula alone (0, 4) would come out as 8.
    const Case cases[] = {
        { 1, 0, 0 }, { 1, 1, 1 }, { 1, 2, 2 },  { 1, 3, 3 },   { 0, 0, 4 },  { 0, 1, 5 },
        { 0, 2, 6 }, { 0, 3, 7 }, { 2, 0, -1 }, { -1, 0, -1 }, { 0, 4, -1 }, { 1, -1, -1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (XJ5::FootswitchGrid_RCToOffset (8, c.row, c.column), c.slot) << c.row << "," << c.column;
        // Start from values that no cell has, so that returning true without setting both outputs
        // fails the comparison below.
        int row = -9, column = -9;
        // The cells off the grid feed their -1 back in here, and the reverse mapping must refuse
        // it.
        EXPECT_EQ (XJ5::FootswitchGrid_OffsetToRC (8, c.slot, row, column), c.slot >= 0) << c.slot;
        if (c.slot >= 0)
        {
            EXPECT_EQ (std::make_pair (row, column), std::make_pair (c.row, c.column)) << c.slot;
        }
    }
    // Valid offsets end at 7, so 8 checks the upper limit that the table does not reach.
    int row = 0, column = 0;
    EXPECT_FALSE (XJ5::FootswitchGrid_OffsetToRC (8, 8, row, column));
}

TEST (FootswitchSlots, EachViewShowsItsOwnFunctionAndAGlobalGridBlockMissingFromThePresetIsInactive)
{
    // Only the amp is in the groups, as if it were the one block of the preset.
    const auto assignable = [] (juce::uint16 id) { return id == amp || id >= 176; };
    struct Case
    {
        View view;
        Entry entry;
        // Holds the effect to show, whether it is active, and whether it is the global function.
        // An empty preset slot still counts as active, although the assignable check refuses id 0.
        FootswitchRules::SlotDisplay shown;
    };
    // The global view shows effectIdMode1 whatever the state, and it is active once the low byte
    // is not 0. The preset view shows effectIdMode0 while the low byte is 0 and effectIdMode1
    // otherwise. So { amp, reverb, 0x0001 } gives reverb in both views, but only the preset view
    // marks it inactive for being absent from the groups.
    const Case cases[] = {
        { View::global, { amp, reverb, 0x0000 }, { reverb, false, true } },
        { View::global, { amp, reverb, 0x0001 }, { reverb, true, true } },
        { View::global, { amp, reverb, 0x0102 }, { reverb, true, true } },
        { View::preset, { amp, reverb, 0x0100 }, { amp, true, false } },
        { View::preset, { 0, reverb, 0x0000 }, { 0, true, false } },
        { View::preset, { amp, reverb, 0x0001 }, { reverb, false, true } }, // not in this preset
        { View::preset, { reverb, amp, 0x0002 }, { amp, true, true } },
        { View::preset, { amp, scene1, 0x0001 }, { scene1, true, true } },
        { View::preset, { amp, preset1, 0x0002 }, { preset1, true, true } },
        { View::preset, { amp, controlSwitch1, 0x0001 }, { controlSwitch1, true, true } },
        { View::preset, { amp, looperRecord, 0x0001 }, { looperRecord, true, true } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FootswitchRules::DisplayFor (c.view, c.entry, assignable), c.shown)
            << (int) c.view << " " << Describe (c.entry);
}

TEST (FootswitchSlots, ScenePresetAndControlSwitchFunctionsCountAsPlaceableButTheLooperFunctionsDoNot)
{
    struct Case
    {
        juce::uint16 id;
        bool placeable;
    };
    // 176 and 182 are the ends of the refused looper run and 183 follows directly, so a range that
    // is off by one shows up here. The menu test below expects the same split.
    const Case cases[] = {
        { 1, false },
        { 139, false },
        { 140, false },
        { 141, false },
        { looperRecord, false },
        { 182, false },
        { looperControl, true },
        { scene1, true },
        { preset1, true },
        { 202, true },
        { controlSwitch1, true },
        { 203, true },
        { amp, true },
        { 169, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FootswitchRules::CanBePlacedInGrid (c.id), c.placeable) << c.id;
}

TEST (FootswitchSlots, GlobalControlsFollowTheStateWordInEachView)
{
    using S = FootswitchRules::GlobalStates;
    struct Case
    {
        View view;
        juce::uint16 state;
        // Without switches the label is just "(Global)"; with them it gains a second line naming
        // the mode.
        bool hasSwitches;
        S states;
    };
    // button visible/on, label visible/text, global switch visible/on, preset switch visible/on
    const Case cases[] = {
        { View::global, 0x0000, true, { true, false, false, "", false, true, false, false } },
        { View::global, 0x0101, true, { true, true, false, "", true, true, false, false } },
        { View::global, 0x0002, true, { true, true, false, "", true, false, false, false } },
        { View::preset, 0x0000, true, { false, false, false, "", false, false, true, true } },
        { View::preset, 0x0100, true, { false, false, false, "", false, false, true, false } },
        { View::preset, 0x0001, true, { false, false, true, "(Global)\n(Latching)", false, false, false, true } },
        { View::preset, 0x0001, false, { false, false, true, "(Global)", false, false, false, true } },
        { View::preset, 0x0102, true, { false, false, true, "(Global)\n(Momentary)", false, false, false, false } },
    };
    // A switch that is on means latching, so 0x0000 has the preset switch on and 0x0100 has it
    // off. Hidden controls are compared too: at 0x0102 the preset view hides that switch and still
    // expects it off, following the high byte.
    for (const auto& c : cases)
        EXPECT_EQ (FootswitchRules::GlobalStatesFor (c.view, { amp, reverb, c.state }, c.hasSwitches), c.states)
            << (int) c.view << " " << c.state << " " << c.hasSwitches;
}

TEST (FootswitchSlots, TheStateWordWrittenKeepsTheOtherViewsHalfAndAGlobalSlotsPresetAssignment)
{
    using C = FootswitchRules::Control;
    // A default Control leaves the stored mode alone: the preset case with 0x0100 and three times
    // none writes 0x0100 again. A hidden global switch is different when the button is turned on:
    // 0x0100 becomes 0x0101, so a slot newly made global starts as latching.
    const C none, hidden { true, false, false }, on { true, true, true }, off { true, true, false };
    struct Case
    {
        View view;
        Entry stored;
        // The function the slot shows. It goes to effectIdMode1 in the global view and to
        // effectIdMode0 in the preset view, except when the preset view is showing a global
        // function. Writing it then would replace the preset's amp with scene1.
        juce::uint16 slotEffect;
        C presetSwitch, globalButton, globalSwitch;
        Entry written;
    };
    const Case cases[] = {
        // Preset view: the function and the momentary bit; the global half stays.
        { View::preset, { 0, reverb, 0x0000 }, amp, on, hidden, hidden, { amp, reverb, 0x0000 } },
        { View::preset, { 0, reverb, 0x0000 }, amp, off, hidden, hidden, { amp, reverb, 0x0100 } },
        { View::preset, { amp, reverb, 0x0100 }, 0, on, hidden, hidden, { 0, reverb, 0x0000 } },
        { View::preset, { amp, reverb, 0x0100 }, amp, none, none, none, { amp, reverb, 0x0100 } },
        // A global slot shows the global function; its own function and mode are the preset's and stay.
        { View::preset, { amp, scene1, 0x0101 }, scene1, hidden, hidden, hidden, { amp, scene1, 0x0101 } },
        { View::preset, { amp, scene1, 0x0002 }, 0, hidden, hidden, hidden, { amp, scene1, 0x0002 } },
        // Global view: the global function and the low byte; the preset half stays.
        { View::global, { amp, 0, 0x0100 }, reverb, hidden, on, hidden, { amp, reverb, 0x0101 } },
        { View::global, { amp, reverb, 0x0101 }, reverb, hidden, on, off, { amp, reverb, 0x0102 } },
        { View::global, { amp, reverb, 0x0102 }, reverb, hidden, on, on, { amp, reverb, 0x0101 } },
        { View::global, { amp, reverb, 0x0102 }, reverb, hidden, off, off, { amp, reverb, 0x0100 } },
        { View::global, { amp, reverb, 0x0002 }, scene1, hidden, none, none, { amp, scene1, 0x0002 } },
    };
    for (const auto& c : cases)
    {
        // The two halves of the state are rebuilt separately. From 0x0101 with the button on and
        // the switch off, the low byte becomes 2 and the high byte stays, giving 0x0102. Turning
        // the button off from there clears the low byte alone and gives 0x0100; the global
        // function itself is kept.
        const auto written = FootswitchRules::Written (c.view, c.stored, c.slotEffect,
                                                       { c.presetSwitch, c.globalButton, c.globalSwitch });
        EXPECT_EQ (Describe (written), Describe (c.written)) << (int) c.view << " " << Describe (c.stored);
    }
}

TEST (FootswitchSlots, NumberedBlocksGetTheirBadgeButFootswitchFunctionsOtherThanControlSwitchesDoNot)
{
    struct Case
    {
        juce::uint16 id;
        int badge;
    };
    // 0 means no badge. The plain amp gives 0 rather than 1 because its name has no number, while
    // 204 does give 1. A number in the name is not enough by itself: scene1 is numbered and still
    // gets none.
    const Case cases[] = {
        { 107, 2 },    // "Amp 2"
        { amp, 0 },    // "Amp"
        { 204, 1 },    // "Control Switch 1"
        { 205, 2 },    // "Control Switch 2"
        { scene1, 0 }, // "Scene 1"
        { preset1, 0 }, { 203, 0 }, { looperControl, 0 }, { 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FootswitchBlockComponent::BadgeNumber (c.id), c.badge) << c.id;
}

TEST (FootswitchMenu, NoneComesFirstThenTheFootswitchFunctionsInTheirOrderThenTheBlocksByName)
{
    juce::OwnedArray<FOOTSWITCH_GRID_MENU_DATA> groups;
    const auto group = [&] (XJ5::EFFECT_TYPE type, const char* name, juce::Array<juce::uint16> ids)
    {
        // The array owns the new object and deletes it, so g is only borrowed here while its
        // fields are filled in.
        auto* g = groups.add (new FOOTSWITCH_GRID_MENU_DATA());
        g->type = type;
        g->name = name;
        g->effectIds = ids;
    };
    // In name order, as the grid keeps them.
    group (XJ5::EFFECT_TYPE_AMP, "Amp", { amp, 107 });
    group (XJ5::EFFECT_TYPE_BLOCK_XY, "Block X/Y", { 203 });
    group (XJ5::EFFECT_TYPE_CONTROL_SWITCH, "Control Switch", { 204, 205 });
    group (XJ5::EFFECT_TYPE_LOOPER_CONTROL, "Looper Control", { 176, 177, 178, 179, 180, 181, 182, 183 });
    group (XJ5::EFFECT_TYPE_PRESET_BANK, "Preset/Bank", { 192, 193 });
    group (XJ5::EFFECT_TYPE_REVERB, "Reverb", { reverb });
    group (XJ5::EFFECT_TYPE_SCENE, "Scene", { 184, 185 });

    using Item = TestGui::RecordingMenuPresenter::Item;
    // The flag may change only whether None can be chosen; the order, names and ids have to be the
    // same in both passes.
    for (const bool noneEnabled : { true, false })
    {
        const auto menu = Xj5FootswitchGrid::BuildSlotMenu (groups, noneEnabled);
        // A group with one placeable id becomes a plain item with that id, so the looper group,
        // where only 183 of eight ids is left, is no submenu. Groups with more become submenus,
        // whose headers have id 0. None needs an id other than 0, since JUCE reports 0 for a menu
        // dismissed without a choice.
        const std::vector<Item> expected {
            { 0xFFFF, "None", noneEnabled, false },
            { 203, "AMP X/Y Toggle", true, false },
            { 183, "Looper Control", true, false },
            { 0, "Preset/Bank", true, false },
            { 0, "Scene", true, false },
            { 0, "Control Switch", true, false },
            { 0, "Amp", true, false },
            { reverb, "Reverb", true, false },
        };
        EXPECT_EQ (TestGui::RecordingMenuPresenter::Items (*menu), expected);

        std::vector<int> ids;
        // The second argument makes the iterator enter the submenus. Skipping their headers, which
        // have id 0, leaves just the ids a user can choose, in menu order.
        for (juce::PopupMenu::MenuItemIterator it (*menu, true); it.next();)
            if (it.getItem().itemID != 0)
                ids.push_back (it.getItem().itemID);
        for (const int looperFunction : { 176, 177, 178, 179, 180, 181, 182 })
            EXPECT_EQ (std::count (ids.begin(), ids.end(), looperFunction), 0) << looperFunction;
        EXPECT_EQ (ids, (std::vector<int> { 0xFFFF, 203, 183, 192, 193, 184, 185, 204, 205, amp, 107, reverb }));
    }
}
