/*
 * Pins the command table's public lookups to fixed expectations. Xj5CommandIds gives the list of
 * ids, and each id is then passed to Xj5CommandStrings for its texts or to Xj5CommandDefaultKey
 * for its key press, both of which return false when they have nothing to give and otherwise fill
 * their reference arguments. One test walks the list against a hand-written table, one groups the
 * ids by key to find clashes, and one asks for ids that have no texts. The tests share only the
 * constant table, which the first of them alone reads, so they can run in any order.
 */
#include "app/commands/CommandTables.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // One expected row. The members follow the order of the braces in the table below, so a member
    // added or moved here shifts the meaning of the values there. The pointers refer to string
    // literals, which live as long as the program, so nothing has to be freed.
    struct GoldenCommand
    {
        // The key for the lookups. Names cannot serve for that, since they repeat: "Delete"
        // belongs to both 1203 and 1703.
        int id;
        const char* name;
        // Empty where the command has no description of its own; the test compares the empty text
        // too, so a description added to the command table must be added here.
        const char* description;
        // May be empty as well, as for 2000 "Insert"; the lookup must still succeed for such a
        // command.
        const char* category;
        const char* key; // the framework's text of the default key press off the Mac; empty for none
    };

    // Registration order, strings and default keys as the menus and the key map must show them.
    const GoldenCommand golden[] = {
        { 1100, "Clear Preset", "", "Preset", "ctrl + shift + backspace" },
        { 1101, "Initialize Preset", "", "Preset", "ctrl + shift + I" },
        { 1104, "Refresh Preset", "", "Preset", "F5" },
        { 1105, "Revert Preset", "", "Preset", "ctrl + shift + F12" },
        { 1118, "Save Preset", "", "Preset", "ctrl + S" },
        { 1119, "Save to New Preset Number...", "", "Preset", "ctrl + shift + S" },
        { 1000, "Save Snapshot", "Exports the current preset to the Snapshots folder set in the Workspace Preferences",
          "Preset", "ctrl + shift + alt + S" },
        { 1102, "Save as Blocks in Library", "", "Preset", "" },
        { 1001, "Import Preset...", "Import Preset", "Preset", "ctrl + shift + alt + I" },
        { 1002, "Export Preset...", "Export Preset", "Preset", "ctrl + shift + alt + X" },
        { 1005, "Export Preset-Cab Bundle...", "", "Preset", "" },
        { 1007, "Export Preset to CSV...", "", "Preset", "" },
        { 1003, "New from Template...", "", "Preset", "" },
        { 1004, "Save as Template...", "", "Preset", "" },
        { 1200, "Cut", "", "Block", "ctrl + X" },
        { 1201, "Copy", "", "Block", "ctrl + C" },
        { 1202, "Paste", "", "Block", "ctrl + V" },
        { 1203, "Delete", "", "Block", "backspace" },
        { 1204, "Reset", "", "Block", "" },
        { 1208, "Reset Current Effect Type", "", "Block", "ctrl + I" },
        { 1205, "Disconnect All", "", "Block", "ctrl + D" },
        { 1206, "Bypass/Engage", "", "Block", "spacebar" },
        { 1207, "Toggle X/Y", "", "Block", "X" },
        { 1214, "Bypass", "", "Block", "" },
        { 1215, "Engage", "", "Block", "" },
        { 1216, "Set to X", "", "Block", "" },
        { 1217, "Set to Y", "", "Block", "" },
        { 1210, "Row Up", "", "Block", "" },
        { 1211, "Row Down", "", "Block", "" },
        { 1212, "Column Left", "", "Block", "" },
        { 1213, "Column Right", "", "Block", "" },
        { 1300, "Orvane-Bot", "", "Tools", "" },
        { 1301, "Tuner", "Show Tuner", "Tools", "ctrl + T" },
        { 1302, "Brek-Manage Presets", "", "Tools", "ctrl + M" },
        { 1303, "Brek-Manage Cabs", "", "Tools", "ctrl + shift + M" },
        { 1310, "Brek-Change", "", "Tools", "" },
        { 1304, "Preset List...", "", "Tools", "" },
        { 1306, "Factory Cabs List...", "", "Tools", "" },
        { 1305, "User Cabs List...", "", "Tools", "" },
        { 1316, "Get Sysex File Information...", "", "Tools", "" },
        { 1400, "Preferences...", "", "Settings", "ctrl + P" },
        { 1404, "Pause Communications", "", "Settings", "F8" },
        { 1405, "Refresh after new FW", "", "Settings", "" },
        { 1401, "Full Screen", "", "Settings", "ctrl + shift + W" },
        { 1402, "Normal Size", "", "Settings", "shift + W" },
        { 2300, "Check for updates...", "", "Help", "" },
        { 2302, "View Release Notes...", "", "Help", "" },
        { 2301, "About...", "About", "Help", "" },
        { 1600, "Copy Current Scene", "", "Scene", "" },
        { 1601, "Paste to Current Scene", "", "Scene", "" },
        { 1602, "Paste to All Scenes", "", "Scene", "" },
        { 1611, "Bypass All Blocks", "", "Scene", "" },
        { 1603, "Swap current scene with Scene 1", "", "Scene", "" },
        { 1604, "Swap current scene with Scene 2", "", "Scene", "" },
        { 1605, "Swap current scene with Scene 3", "", "Scene", "" },
        { 1606, "Swap current scene with Scene 4", "", "Scene", "" },
        { 1607, "Swap current scene with Scene 5", "", "Scene", "" },
        { 1608, "Swap current scene with Scene 6", "", "Scene", "" },
        { 1609, "Swap current scene with Scene 7", "", "Scene", "" },
        { 1610, "Swap current scene with Scene 8", "", "Scene", "" },
        { 1800, "Copy X to Y", "", "XY", "" },
        { 1801, "Copy Y to X", "", "XY", "" },
        { 1802, "Swap X and Y", "", "XY", "" },
        { 1803, "Copy X to Clipboard", "", "XY", "" },
        { 1804, "Copy Y to Clipboard", "", "XY", "" },
        { 1805, "Paste Clipboard to X", "", "XY", "" },
        { 1806, "Paste Clipboard to Y", "", "XY", "" },
        { 1700, "Save", "", "Blocks Library", "ctrl + B" },
        { 1701, "Save As...", "", "Blocks Library", "" },
        { 1702, "Rename", "", "Blocks Library", "" },
        { 1703, "Delete", "", "Blocks Library", "" },
        { 1704, "Show Folder", "", "Blocks Library", "" },
        { 1120, "Use Preset Tempo", "", "TempoToUse", "" },
        { 1121, "Use Global Tempo", "", "TempoToUse", "" },
        { 1900, "Show Folder", "", "Snapshots", "" },
        { 1901, "Clear Snapshot List", "", "Snapshots", "" },
        { 2200, "Show / Hide", "", "Browser", "ctrl + B" },
        { 2201, "Open Directory...", "", "Browser", "" },
        { 2202, "Open...", "", "Browser", "" },
        { 2203, "Save As...", "", "Browser", "" },
        { 2224, "Show in folder", "", "Browser", "" },
        { 2211, "Show only Favorites", "", "Browser", "" },
        { 2207, "Mark selected as Favorite(s)", "", "Browser", "F" },
        { 2208, "Unmark selected as Favorite(s)", "", "Browser", "U" },
        { 2209, "Toggle Mark/Unmark Favorites", "", "Browser", "spacebar" },
        { 2210, "Clear Favorites", "", "Browser", "" },
        { 2204, "All", "", "Browser", "" },
        { 2205, "None", "", "Browser", "" },
        { 2206, "Inverse", "", "Browser", "" },
        { 2216, "Clear all entries", "", "Browser", "" },
        { 2215, "Clear selected entries", "", "Browser", "" },
        { 2221, "Sort alphabetically", "", "Browser", "" },
        { 2222, "Sort in order added", "", "Browser", "" },
        { 2212, "Auto-Audition", "", "Browser", "" },
        { 2217, "Scratchpad 1", "", "Browser", "" },
        { 2218, "Scratchpad 2", "", "Browser", "" },
        { 2219, "Scratchpad 3", "", "Browser", "" },
        { 2220, "Scratchpad 4", "", "Browser", "" },
        { 2223, "Easy Setup...", "", "Browser", "" },
        { 2225, "None", "", "Browser", "" },
        { 2226, "Auto Trim", "", "Browser", "" },
        { 2227, "Min Phase", "", "Browser", "" },
        { 2228, "Normal", "", "Browser", "" },
        { 2229, "Veridyn", "", "Browser", "" },
        { 2000, "Insert", "", "", "" },
        { 2001, "Move", "", "", "" },
        { 2002, "Insert", "", "", "" },
        { 2003, "Load Snapshot", "", "", "" },
        { 1108, "Rename Preset", "Click to rename preset", "", "F2" },
        { 1122, "Go To Preset", "Go To Bank and Preset", "Preset Navigation", "ctrl + G" },
        { 1123, "Next Bank", "Next Bank", "Preset Navigation", "ctrl + page up" },
        { 1124, "Previous Bank", "Previous Bank", "Preset Navigation", "ctrl + page down" },
        { 1218, "Next Page", "Next Page", "Page Navigation", "page down" },
        { 1219, "Previous Page", "Previous Page", "Page Navigation", "page up" },
        { 1117, "Show Preset List", "", "", "P" },
        { 1500, "Move focus to Grid", "", "", "ctrl + shift + G" },
        { 1109, "Change Scene", "Select Scene 1", "", "ctrl + 1" },
        { 1110, "Change Scene", "Select Scene 2", "", "ctrl + 2" },
        { 1111, "Change Scene", "Select Scene 3", "", "ctrl + 3" },
        { 1112, "Change Scene", "Select Scene 4", "", "ctrl + 4" },
        { 1113, "Change Scene", "Select Scene 5", "", "ctrl + 5" },
        { 1114, "Change Scene", "Select Scene 6", "", "ctrl + 6" },
        { 1115, "Change Scene", "Select Scene 7", "", "ctrl + 7" },
        { 1116, "Change Scene", "Select Scene 8", "", "ctrl + 8" },
        { 2401, "Change Preset", "Select Preset 1", "", "alt + 1" },
        { 2402, "Change Preset", "Select Preset 2", "", "alt + 2" },
        { 2403, "Change Preset", "Select Preset 3", "", "alt + 3" },
        { 2404, "Change Preset", "Select Preset 4", "", "alt + 4" },
        { 2405, "Change Preset", "Select Preset 5", "", "alt + 5" },
        { 2406, "Change Preset", "Select Preset 6", "", "alt + 6" },
        { 2407, "Change Preset", "Select Preset 7", "", "alt + 7" },
        { 2408, "Change Preset", "Select Preset 8", "", "alt + 8" },
        { 1209, "Insert Shunt", "", "", "ctrl + U" },
    };
} // namespace

#if ! JUCE_MAC
// Compares position by position, so a command that is added, removed or merely moved fails here
// until the golden table follows. It is left out on the Mac because the expected key texts are
// those used off the Mac.
TEST (CommandTable, RegistersEveryCommandOnceInMenuOrderWithItsStringsAndDefaultKey)
{
    const auto ids = Xj5CommandIds();
    // Stops the test when the counts differ, since the loop below uses one index for both lists
    // and a single missing command would make each later row report a mismatch. The cast is there
    // because a juce::Array counts in int.
    ASSERT_EQ (ids.size(), static_cast<int> (std::size (golden)));

    for (size_t i = 0; i < std::size (golden); ++i)
    {
        const auto& row = golden[i];
        // Adds the command id to the failures reported within this pass; the text comparisons
        // below would otherwise not say which row they belong to.
        SCOPED_TRACE (row.id);
        EXPECT_EQ (ids[static_cast<int> (i)], row.id) << "registration order at position " << i;

        // Declared inside the loop so that each row starts with empty strings and a text left from
        // the row before cannot pass for this one's.
        juce::String name, description, category;
        // Without a successful lookup the three strings mean nothing, so the test ends here
        // instead of comparing them.
        ASSERT_TRUE (Xj5CommandStrings (row.id, name, description, category));
        EXPECT_EQ (name, row.name);
        EXPECT_EQ (description, row.description);
        EXPECT_EQ (category, row.category);

        juce::KeyPress key;
        const bool hasKey = Xj5CommandDefaultKey (row.id, key);
        // A command without a default key is compared as empty text, and the key press is read
        // only when the lookup returned true. For 1118 the text must be "ctrl + S"; for 1102 it
        // must be empty.
        EXPECT_EQ (hasKey ? key.getTextDescription() : juce::String(), row.key);
    }
}
#endif

// Inverts the table from id to key into key to ids, then demands a single owner for a key unless
// it is one of two known pairs. It compares no fixed key texts, so it also runs on the Mac.
TEST (CommandTable, NoTwoCommandsShareAKeyExceptSpaceAndCommandB)
{
    // Grouped by the key's text, so two key presses that read the same to the user count as one
    // key.
    std::map<juce::String, juce::Array<int>> owners;
    for (const int id : Xj5CommandIds())
    {
        juce::KeyPress key;
        // Commands without a default key stay out of the map; otherwise they would all gather
        // under one entry and look like a clash.
        if (Xj5CommandDefaultKey (id, key))
            owners[key.getTextDescription()].add (id);
    }

    // Both texts are made by the framework in the same way as the map's keys, so they match on
    // each platform, although the command modifier is ctrl off the Mac and the Command key on it.
    const auto space = juce::KeyPress (juce::KeyPress::spaceKey).getTextDescription();
    const auto commandB = juce::KeyPress ('B', juce::ModifierKeys::commandModifier, 0).getTextDescription();
    for (const auto& [key, ids] : owners)
    {
        // Array equality depends on order, and the ids were added in registration order, so 1206
        // has to be registered before 2209, and 1700 before 2200 in the next branch. A third
        // command on either key fails as well.
        if (key == space)
            EXPECT_EQ (ids, juce::Array<int> ({ 1206, 2209 }));
        else if (key == commandB)
            EXPECT_EQ (ids, juce::Array<int> ({ 1700, 2200 }));
        else
            EXPECT_EQ (ids.size(), 1) << key;
    }
}

// Asks for numbers that the golden table does not use: most lie in gaps between commands, such as
// 1103 between 1101 and 1104, while 2305 comes after the last of the 2300s and 9999 lies far
// beyond them all.
TEST (CommandTable, IdsWithoutARowHaveNoInfoAndHotKeysForThemNeverRegister)
{
    for (const int id : { 1006, 1103, 1106, 1107, 1307, 1312, 1403, 2213, 2214, 2300 + 5, 9999 })
    {
        juce::String name, description, category;
        // A plain expectation, so one id that does have texts is reported and the remaining ids
        // are still tried.
        EXPECT_FALSE (Xj5CommandStrings (id, name, description, category)) << id;
        if (id == 1006 || id == 1312)
        {
            // For these two ids the registration list is checked too, so they must be absent from
            // both the texts and the list.
            EXPECT_FALSE (Xj5CommandIds().contains (id));
        }
    }
}
