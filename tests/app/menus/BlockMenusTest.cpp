/*
 * Builds the insert menu from a grid and the library menu from a block library, both held in
 * memory, and checks the rows as flat lists. The helpers fill the grid or library, call the
 * builder and hand the resulting menu to the walker, so the tests compare paths, ids and enabled
 * states, not JUCE menu objects. Item ids are a command and an argument packed together: 2000 with
 * an effect id for inserts, 2002 with a block's run-time id for recalls. No device or window takes
 * part.
 */
#include "app/menus/BlockMenus.h"
#include "app/menus/MenuWalk.h"
#include "device/model/blocks/BlockLibraryManager.h"
#include "device/model/grid/QORGrid.h"

#include <gtest/gtest.h>

#include <memory>

using namespace MenuWalk;

namespace
{
    void FillGrid (QORGrid& grid, const std::vector<juce::uint16>& effects)
    {
        // The grid payload is 48 cells, with 0 for an empty one. The given effects fill the first
        // cells in order, so there can be no more than 48 of them.
        std::vector<juce::uint16> ids (48, 0), flags (48, 0);
        std::copy (effects.begin(), effects.end(), ids.begin());
        // A fatal assertion needs a function that returns void, and it leaves only this helper:
        // the calling test goes on after a failure.
        ASSERT_TRUE (grid.InitializeFromPayload (ids, flags));
    }

    std::vector<Entry> InsertEntries (const std::vector<juce::uint16>& placed,
                                      bool enabled,
                                      const STRING_VALUE_LIST* names = XJ5::g_effectIdStrings)
    {
        // Grid and menu live only for this call. The entries hold their own strings and numbers,
        // so the result outlives both.
        QORGrid grid;
        FillGrid (grid, placed);
        juce::PopupMenu menu;
        BuildInsertMenu (menu, grid, enabled, nullptr, names);
        return Entries (menu);
    }

    // A library of named blocks, in the order given.
    struct Library
    {
        BlockLibraryManager library;

        juce::uint16 Add (XJ5::EFFECT_TYPE type, const juce::String& name)
        {
            auto* block = library.AddNewBlock (type);
            block->SetName (name);
            // The run-time id is returned because a recall item carries it as its argument, which
            // lets a test tell two blocks of one type apart.
            return block->GetRunTimeId();
        }

        std::vector<Entry> Menu (const LibraryMenuState& state)
        {
            // The builder returns a raw pointer that is owned here, and a null one reads as a menu
            // without rows.
            std::unique_ptr<juce::PopupMenu> menu (BuildLibraryMenu (library, nullptr, state, nullptr));
            return menu != nullptr ? Entries (*menu) : std::vector<Entry>();
        }
    };

    // The state in which nothing stands in the way of a recall. Tests start from it and switch off
    // the one condition they are about.
    LibraryMenuState Recallable()
    {
        LibraryMenuState state;
        state.recallEnabled = true;
        state.hasFreeBlock = [] (XJ5::EFFECT_TYPE) { return true; };
        return state;
    }

    juce::StringArray Paths (const std::vector<Entry>& entries)
    {
        juce::StringArray paths;
        for (const auto& entry : entries)
            paths.add (entry.path);
        return paths;
    }
} // namespace

TEST (InsertMenu, ListsAShuntFirstThenEveryInsertableEffectWithAPlacedOneDisabled)
{
    // The grid starts with 106, 300 and 112 in its first three cells. The Shunt item stays enabled
    // and still carries 300 although that shunt is placed, because others up to 335 are free.
    const auto entries = InsertEntries ({ 106 /* Amp */, 300, 112 /* Delay 1 */ }, true);
    ASSERT_FALSE (entries.empty());
    EXPECT_EQ (entries[0].path, "Shunt");
    EXPECT_EQ (entries[0].id, Packed (2000, 300));
    EXPECT_TRUE (entries[0].enabled);

    const auto* amp = Find (entries, "Amp");
    const auto* delay1 = Find (entries, "Delay > Delay 1");
    const auto* delay2 = Find (entries, "Delay > Delay 2");
    ASSERT_NE (amp, nullptr);
    ASSERT_NE (delay1, nullptr);
    ASSERT_NE (delay2, nullptr);
    EXPECT_EQ (amp->id, Packed (2000, 106));
    EXPECT_FALSE (amp->enabled) << "placed in the grid";
    EXPECT_FALSE (delay1->enabled) << "placed in the grid";
    EXPECT_TRUE (delay2->enabled);
    EXPECT_EQ (delay2->id, Packed (2000, 113));
    EXPECT_EQ (Find (entries, "Amp 2"), nullptr) << "not an effect of this device";
}

TEST (InsertMenu, PutsABareNameBeforeTheSubmenuOfItsNumberedNames)
{
    // The device's own names have no bare name beside a numbered one; these ids are all insertable.
    const STRING_VALUE_LIST names[] = { { 112, "Echo 2" },
                                        { 106, "Compressor" },
                                        { 110, "Compressor 2" },
                                        { 113, "Echo 1" },
                                        { -1, "" } };
    // The table lists Echo 2 before Echo 1 and both Echo and Compressor out of order, so the
    // expected list shows that groups and their items are sorted. "Compressor" appears twice: once
    // as an item, once as the submenu.
    const auto entries = InsertEntries ({}, true, names);
    EXPECT_EQ (Paths (entries), juce::StringArray ("Shunt", "Compressor", "Compressor", "Compressor > Compressor 2",
                                                   "Echo", "Echo > Echo 1", "Echo > Echo 2"));
    // The bare item and the submenu share one path, and the search gives the first match. In the
    // list above that is index 1, with the submenu at 2 and its item at 3.
    const int bare = IndexOf (entries, "Compressor");
    const int group = IndexOf (entries, "Compressor > Compressor 2");
    ASSERT_GE (bare, 0);
    ASSERT_GE (group, 0);
    EXPECT_FALSE (entries[(size_t) bare].isSubmenu);
    EXPECT_TRUE (entries[(size_t) bare + 1].isSubmenu) << "the group follows its bare name";
    EXPECT_EQ (entries[(size_t) bare + 1].path, "Compressor");
    EXPECT_EQ (group, bare + 2);
}

TEST (InsertMenu, DisablesShuntWhenAllShuntsArePlacedAndEverythingWhenInsertIsDisabled)
{
    std::vector<juce::uint16> shunts;
    // Ids 300 to 335 are 36 shunts, which fit in the 48 cells and leave 12 empty. Shunt is
    // therefore disabled for want of a free shunt, not for want of room.
    for (juce::uint16 id = 300; id <= 335; ++id)
        shunts.push_back (id);
    const auto full = InsertEntries (shunts, true);
    EXPECT_FALSE (full[0].enabled);
    EXPECT_TRUE (Find (full, "Amp")->enabled);

    for (const auto& entry : InsertEntries ({}, false))
    {
        // Submenu rows are passed over: only the items that can be chosen have to be disabled.
        if (! entry.isSubmenu)
        {
            EXPECT_FALSE (entry.enabled) << entry.path;
        }
    }
}

TEST (InsertMenu, LeavesOutFootswitchOnlyAndNonGridEffects)
{
    for (const auto& entry : InsertEntries ({}, true))
    {
        juce::uint16 command = 0, argument = 0;
        if (entry.isSubmenu)
            continue;
        MenuCommand_BitUnpack ((juce::uint32) entry.id, command, argument);
        EXPECT_EQ (command, 2000);
        // 300 is accepted by itself because it belongs to the Shunt row, which is not one of the
        // listed effects.
        EXPECT_TRUE (argument == 300 || XJ5::CanEffectBeInsertedInGrid (argument)) << entry.path;
        EXPECT_FALSE (XJ5::IsEffectFootswitchOnly (argument)) << entry.path;
    }
}

TEST (LibraryMenu, AnEmptyLibraryGivesTheTableRowsOnly)
{
    Library library;
    // With no blocks there is no Recall row at all, not even an empty one.
    EXPECT_EQ (Paths (library.Menu (Recallable())), juce::StringArray ("Save...", "Save As...", "Rename", "Delete"));
}

TEST (LibraryMenu, ControllersOnlyGivesAnEmptyRecall)
{
    Library library;
    library.Add (XJ5::EFFECT_TYPE_CONTROLLERS, "Mine");
    const auto entries = library.Menu (Recallable());
    const auto* recall = Find (entries, "Recall");
    ASSERT_NE (recall, nullptr);
    EXPECT_TRUE (recall->isSubmenu);
    EXPECT_TRUE (recall->enabled);
    // The library is not empty, so Recall appears, but the Controllers block is not listed in it.
    // The size tells this case from a submenu with rows.
    EXPECT_EQ (recall->submenuSize, 0);
}

TEST (LibraryMenu, GroupsEntriesByTypeInLibraryOrderWithTypesSortedByName)
{
    Library library;
    // The Reverb blocks are added as Hall, then Air, with an Amp between them. Sorting by block
    // name would put Air first, and keeping plain library order would put Reverb before Amp.
    const auto first = library.Add (XJ5::EFFECT_TYPE_REVERB, "Hall");
    library.Add (XJ5::EFFECT_TYPE_AMP, "Crunch");
    const auto second = library.Add (XJ5::EFFECT_TYPE_REVERB, "Air");

    const auto entries = library.Menu (Recallable());
    const auto ampName = GetStringByValue (XJ5::g_effectTypeFriendlyStrings, XJ5::EFFECT_TYPE_AMP);
    const auto reverbName = GetStringByValue (XJ5::g_effectTypeFriendlyStrings, XJ5::EFFECT_TYPE_REVERB);
    const int amp = IndexOf (entries, "Recall > " + ampName);
    const int hall = IndexOf (entries, "Recall > " + reverbName + " > Hall");
    const int air = IndexOf (entries, "Recall > " + reverbName + " > Air");
    ASSERT_GE (amp, 0);
    ASSERT_GT (hall, amp) << "types in natural order of their names";
    ASSERT_EQ (air, hall + 1) << "entries in library order";
    // Each item must lead back to the block it names, so the ids returned when the blocks were
    // added are compared too.
    EXPECT_EQ (entries[(size_t) hall].id, Packed (2002, first));
    EXPECT_EQ (entries[(size_t) air].id, Packed (2002, second));
    EXPECT_TRUE (entries[(size_t) air].enabled);
}

TEST (LibraryMenu, RecallItemsFollowCommand2002AndTheFreeBlocksOfTheirType)
{
    Library library;
    library.Add (XJ5::EFFECT_TYPE_REVERB, "Hall");
    library.Add (XJ5::EFFECT_TYPE_AMP, "Crunch");

    // Every type still has a free block here, so the recall flag alone has to disable the items.
    auto disabled = Recallable();
    disabled.recallEnabled = false;
    for (const auto& entry : library.Menu (disabled))
    {
        if (entry.path.startsWith ("Recall > ") && ! entry.isSubmenu)
        {
            EXPECT_FALSE (entry.enabled) << entry.path;
        }
    }

    // No free Amp block, but the selected block is an Amp: its entries load into it.
    auto noFree = Recallable();
    noFree.hasFreeBlock = [] (XJ5::EFFECT_TYPE) { return false; };
    // With no free block of either type, the selected type decides: Crunch stays enabled and Hall
    // does not.
    noFree.selectedType = XJ5::EFFECT_TYPE_AMP;
    for (const auto& entry : library.Menu (noFree))
    {
        if (entry.path.endsWith ("Crunch"))
        {
            EXPECT_TRUE (entry.enabled);
        }
        else if (entry.path.endsWith ("Hall"))
        {
            EXPECT_FALSE (entry.enabled);
        }
    }
}
