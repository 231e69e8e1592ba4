/*
 * Checks the menu tables, hot key tables and packed command values without showing a menu. Tables
 * of rows go into the functions under test, and Describe turns a resulting juce::PopupMenu into
 * one line of text, so that a single comparison covers order, nesting, ids and states. Commands
 * stands in for the program's command target where states come from a command manager. Much of the
 * checking concerns where reading a table must stop and what null or empty input gives.
 */
#include "ui/toolkit/QORPopupMenu.h"

#include <gtest/gtest.h>

namespace
{
    constexpr auto OPEN = QOR_MENU_OPEN_SUBMENU;
    constexpr auto CLOSE = QOR_MENU_CLOSE_SUBMENU;
    constexpr auto SEPARATOR = QOR_MENU_SEPARATOR;
    constexpr auto END = QOR_MENU_END;

    // Shared by the building, command manager and copying tests. Its states differ on purpose from
    // those Commands reports: here 1210 is ticked and 1211 disabled, there 1211 is ticked and 1204
    // inactive, so the text shows which source was used.
    const QOR_MENU_HELPER moveTable[] = {
        { 1200, "Cut", "Cuts the block", "Edit", true, false },
        { OPEN, "Move", "", "", true, false },
        { 1210, "Left", "Moves left", "Grid", true, true },
        { 1211, "Right", "Moves right", "Grid", false, false },
        { CLOSE, "", "", "", true, false },
        { SEPARATOR, "", "", "", true, false },
        { 1204, "Delete", "Deletes the block", "Edit", true, false },
        { END, "", "", "", false, false },
    };

    // The menu as text: one line per item, submenus indented; "-" for a separator, flags after the id.
    void Describe (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent = {})
    {
        // Walks this level only; submenus are entered by the recursive call below, which is what
        // lets them be indented.
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
            {
                lines.add (indent + "-");
                continue;
            }

            // A submenu's own line carries its id as well, which is 0 for the menus built here, as
            // in "Move 0". Enabled and unticked is the unmarked state.
            lines.add (indent + item.text + " " + juce::String (item.itemID) + (item.isEnabled ? "" : " disabled")
                       + (item.isTicked ? " ticked" : ""));
            if (item.subMenu != nullptr)
                Describe (*item.subMenu, lines, indent + "  ");
        }
    }

    juce::String Describe (const juce::PopupMenu& menu)
    {
        juce::StringArray lines;
        Describe (menu, lines);
        return lines.joinIntoString ("|");
    }

    // A command target with fixed states, for the manager to ask about each id.
    struct Commands : juce::ApplicationCommandTarget
    {
        // Ends the search for a target here, so the manager finds this one or none.
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.addArray ({ 1200, 1204, 1210, 1211 }); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            // The names differ from the table's, so an item text taken from the manager instead of
            // the table would show up in the comparison.
            info.setInfo ("Command " + juce::String (id), {}, "Test", 0);
            info.setActive (id != 1204);
            info.setTicked (id == 1211);
        }
        // Required by the base class; the tests read states only and invoke no command.
        bool perform (const InvocationInfo&) override { return true; }
    };
} // namespace

TEST (QORPopupMenu, BuildsItemsSubmenusAndSeparatorsFromATable)
{
    // The caller owns the created menu, hence the unique_ptr.
    std::unique_ptr<juce::PopupMenu> menu (QORPopupMenu_Create (moveTable, nullptr));
    ASSERT_NE (menu, nullptr);
    // The close and end rows leave no line of their own; the item after the close row is back at
    // the outer level.
    EXPECT_EQ (Describe (*menu), "Cut 1200|Move 0|  Left 1210 ticked|  Right 1211 disabled|-|Delete 1204");
}

TEST (QORPopupMenu, TakesStatesFromTheCommandManagerWhenGivenOne)
{
    Commands target;
    juce::ApplicationCommandManager manager;
    // Registering makes the ids known to the manager; setting the first target then gives it
    // someone to ask for their current states.
    manager.registerAllCommandsForTarget (&target);
    manager.setFirstCommandTarget (&target);

    juce::PopupMenu menu;
    QORPopupMenu_Append (&menu, moveTable, &manager);
    // The texts are still the table's, but the states are all the target's: 1210 loses its tick,
    // 1211 becomes enabled and ticked, and 1204 is disabled.
    EXPECT_EQ (Describe (menu), "Cut 1200|Move 0|  Left 1210|  Right 1211 ticked|-|Delete 1204 disabled");

    // The manager holds a plain pointer to the target, so it is cleared while both still exist.
    manager.setFirstCommandTarget (nullptr);
}

TEST (QORPopupMenu, StopsAtTheEndRowEvenInsideASubmenu)
{
    // Rows after the end row stand for memory past the table; they must never show up.
    const QOR_MENU_HELPER table[] = {
        { 1, "One", "", "", true, false },      { OPEN, "Sub", "", "", true, false },
        { OPEN, "Inner", "", "", true, false }, { 2, "Two", "", "", true, false },
        { END, "", "", "", true, false },       { 3, "Past the end", "", "", true, false },
        { CLOSE, "", "", "", true, false },     { CLOSE, "", "", "", true, false },
        { END, "", "", "", true, false },
    };

    juce::PopupMenu menu;
    QORPopupMenu_Append (&menu, table, nullptr);
    // Two submenus are still open when the end row comes; both must be attached to their parents
    // all the same, with what they hold so far.
    EXPECT_EQ (Describe (menu), "One 1|Sub 0|  Inner 0|    Two 2");

    juce::Array<int> ids;
    EXPECT_TRUE (QORPopupMenu_GetAllIds (table, &ids));
    EXPECT_EQ (ids, (juce::Array<int> { 1, 2 }));

    juce::String name, description, category;
    // Id 3 does have a row, but after the end row, so the lookup must fail just as for an unknown
    // id.
    EXPECT_FALSE (QORPopupMenu_GetStrings (table, 3, name, description, category));
}

TEST (QORPopupMenu, CloseRowWithoutOpenSubmenuEndsTheMenu)
{
    const QOR_MENU_HELPER table[] = {
        { 1, "One", "", "", true, false },
        { CLOSE, "", "", "", true, false },
        { 2, "Two", "", "", true, false },
        { END, "", "", "", true, false },
    };

    juce::PopupMenu menu;
    // An item already there shows that appending keeps what the menu holds and adds after it.
    menu.addItem (99, "Existing");
    QORPopupMenu_Append (&menu, table, nullptr);
    EXPECT_EQ (Describe (menu), "Existing 99|One 1");
}

TEST (QORPopupMenu, EmptyTablesAndNullArguments)
{
    const QOR_MENU_HELPER endOnly[] = { { END, "", "", "", true, false } };

    std::unique_ptr<juce::PopupMenu> menu (QORPopupMenu_Create (endOnly, nullptr));
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getNumItems(), 0);

    // A failed lookup must leave the caller's strings as they were; the preset text would reveal a
    // write.
    juce::String name = "keep", description, category;
    EXPECT_FALSE (QORPopupMenu_GetStrings (endOnly, 0, name, description, category));
    EXPECT_EQ (name, "keep");

    juce::Array<int> ids;
    // A table without items is still a valid table: the call succeeds and adds nothing, whereas a
    // null table or a null list fails.
    EXPECT_TRUE (QORPopupMenu_GetAllIds (endOnly, &ids));
    EXPECT_TRUE (ids.isEmpty());

    EXPECT_EQ (QORPopupMenu_Create (nullptr, nullptr), nullptr);
    EXPECT_FALSE (QORPopupMenu_GetAllIds (nullptr, &ids));
    EXPECT_FALSE (QORPopupMenu_GetAllIds (endOnly, nullptr));
    EXPECT_FALSE (QORPopupMenu_GetStrings (nullptr, 1, name, description, category));
    EXPECT_EQ (QORPopupMenu_CopyMenuHelper (nullptr), nullptr);
    // Append returns nothing to check, so these calls only have to come back without touching the
    // menu, which the count below confirms.
    QORPopupMenu_Append (nullptr, endOnly, nullptr);
    QORPopupMenu_Append (menu.get(), nullptr, nullptr);
    EXPECT_EQ (menu->getNumItems(), 0);
}

TEST (QORPopupMenu, ListsIdsOnceAndLooksUpTheFirstRow)
{
    const QOR_MENU_HELPER table[] = {
        { 7, "First", "first row", "A", true, false },
        { SEPARATOR, "", "", "", true, false },
        { 5, "Other", "", "", true, false },
        { 7, "Second", "second row", "B", true, false },
        { END, "", "", "", true, false },
    };

    // Starts with 5 already listed. Of the rows 7, separator, 5, 7 only the first 7 is new, so the
    // list ends as 5, 7.
    juce::Array<int> ids { 5 };
    EXPECT_TRUE (QORPopupMenu_GetAllIds (table, &ids));
    EXPECT_EQ (ids, (juce::Array<int> { 5, 7 })) << "appends new ids only, reserved ids never";

    juce::String name, description, category;
    ASSERT_TRUE (QORPopupMenu_GetStrings (table, 7, name, description, category));
    EXPECT_EQ (name, "First");
    EXPECT_EQ (description, "first row");
    EXPECT_EQ (category, "A");
}

TEST (QORPopupMenu, CopiesEveryRowThroughTheEndRow)
{
    // The copy is released with delete[], so it must come from an array new.
    std::unique_ptr<QOR_MENU_HELPER[]> copy (QORPopupMenu_CopyMenuHelper (moveTable));
    ASSERT_NE (copy, nullptr);
    // std::size counts the end row too, so the copy is itself a complete table that a reader can
    // walk to its end.
    for (size_t i = 0; i < std::size (moveTable); ++i)
    {
        EXPECT_EQ (copy[i].identifier, moveTable[i].identifier);
        // Compares the text, not the pointers, so the test holds whether the copy shares its
        // strings or has its own.
        EXPECT_STREQ (copy[i].name, moveTable[i].name);
        EXPECT_STREQ (copy[i].description, moveTable[i].description);
        EXPECT_EQ (copy[i].enabled, moveTable[i].enabled);
        EXPECT_EQ (copy[i].ticked, moveTable[i].ticked);
    }
}

TEST (QORHotKey, GivesTheFirstRowsKeyWithItsModifiers)
{
    // A row is an id, a key code and modifier bits. As the checks below show, 85 is 'U' and 49 is
    // '1', while 9 means shift with command, 4 alt and 2 ctrl. Id 3001 comes twice to show that
    // the first row wins.
    const QOR_HOTKEY table[] = {
        { 3001, 85, 9 }, { 3002, 49, 4 }, { 3003, 'A', 2 }, { 3001, 'X', 0 }, { 0, 0, 0 }, { 3004, 'Z', 0 },
    };

    juce::KeyPress key;
    ASSERT_TRUE (QORHotKey_GetKeyPress (table, 3001, key));
    EXPECT_EQ (key, juce::KeyPress ('U', juce::ModifierKeys::shiftModifier | juce::ModifierKeys::commandModifier, 0));
    EXPECT_TRUE (key.getModifiers().isShiftDown());
    EXPECT_TRUE (key.getModifiers().isCommandDown());

    ASSERT_TRUE (QORHotKey_GetKeyPress (table, 3002, key));
    EXPECT_EQ (key, juce::KeyPress ('1', juce::ModifierKeys::altModifier, 0));

    ASSERT_TRUE (QORHotKey_GetKeyPress (table, 3003, key));
    EXPECT_TRUE (key.getModifiers().isCtrlDown());

    EXPECT_FALSE (QORHotKey_GetKeyPress (table, 3004, key)) << "rows after the end row are not read";
    EXPECT_FALSE (QORHotKey_GetKeyPress (nullptr, 3001, key));

    // The id alone marks the end row: this one has a key, yet looking up id 0 finds nothing.
    const QOR_HOTKEY empty[] = { { 0, 'A', 0 } };
    EXPECT_FALSE (QORHotKey_GetKeyPress (empty, 0, key));
}

TEST (MenuCommand, PacksTheCommandLowAndTheArgumentHigh)
{
    // 2001 is 0x07D1 and fills the low 16 bits; 0x1234 moves up to the high 16. The next line
    // states the same value in decimal.
    EXPECT_EQ (MenuCommand_BitPack (2001, 0x1234), 0x123407D1u);
    EXPECT_EQ (MenuCommand_BitPack (2001, 0x1234), 305399761u);

    juce::uint16 command = 0, argument = 0;
    MenuCommand_BitUnpack (0x123407D1u, command, argument);
    EXPECT_EQ (command, 2001);
    EXPECT_EQ (argument, 0x1234);

    // With every bit set in both halves, a sign extension or a carry from one half into the other
    // would show.
    MenuCommand_BitUnpack (MenuCommand_BitPack (0xFFFF, 0xFFFF), command, argument);
    EXPECT_EQ (command, 0xFFFF);
    EXPECT_EQ (argument, 0xFFFF);
}

TEST (MoveEffect, PacksOffsetDistanceAndDirection)
{
    // The packed value has the offset in bits 0 to 5, the distance in bits 6 to 11 and the
    // direction in bits 12 to 15. The first case is 47 + 3 * 64 + 2 * 4096 = 8431.
    struct Case
    {
        int offset, direction, distance, packed;
    } const cases[] = {
        { 47, 2, 3, 8431 },
        { 0, 0, 0, 0 },
        { 63, 15, 63, 0xFFFF },
        { 64 + 5, 1, 64 + 2, 5 + 2 * 64 + 4096 }, // high bits of offset and distance are lost
        { 9, 17, 2, 9 + 2 * 64 + 4096 },          // the direction keeps its low four bits
    };

    for (const auto& c : cases)
    {
        const auto packed =
            MoveEffect_BitPack ((juce::uint8) c.offset, (juce::uint8) c.direction, (juce::uint8) c.distance);
        EXPECT_EQ (packed, c.packed) << c.offset << " " << c.direction << " " << c.distance;

        juce::uint8 offset = 0, direction = 0, distance = 0;
        // Unpacking gives back the masked values, not always the ones passed in: offset 69 returns
        // as 5, distance 66 as 2 and direction 17 as 1.
        MoveEffect_BitUnpack (packed, offset, direction, distance);
        EXPECT_EQ (offset, c.offset & 0x3F);
        EXPECT_EQ (direction, c.direction & 0x0F);
        EXPECT_EQ (distance, c.distance & 0x3F);
    }
}
