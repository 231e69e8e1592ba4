/*
 * Defines the menu rows and default hot keys as constant tables and answers lookups by command id
 * over them. Xj5CommandIds and Xj5CommandStrings both walk registeredTables first, then turn to
 * the commands that have no menu row. A new row in a registered table therefore reaches both
 * functions by itself, while a command without a row needs an entry in literalCommands and a place
 * in Xj5CommandIds. Xj5CommandDefaultKey works apart from these and reads only the two hot-key
 * tables.
 */
#include "app/commands/CommandTables.h"

// Row helpers: every row is enabled and unticked unless it says otherwise.
#define CMD(id, name, category)             \
    {                                       \
        id, name, "", category, true, false \
    }
// For rows whose description is more than the empty text that CMD fills in.
#define CMD_D(id, name, description, category)       \
    {                                                \
        id, name, description, category, true, false \
    }
// A marker id stands where a command id would, so structure and commands share one flat array.
#define SEPARATOR                                   \
    {                                               \
        QOR_MENU_SEPARATOR, "", "", "", true, false \
    }
// The rows up to the matching SUBMENU_END belong to this submenu, so the two must be kept in
// pairs.
#define SUBMENU(title, category)                                \
    {                                                           \
        QOR_MENU_OPEN_SUBMENU, title, "", category, true, false \
    }
#define SUBMENU_END                                     \
    {                                                   \
        QOR_MENU_CLOSE_SUBMENU, "", "", "", true, false \
    }
// The tables are handed on as bare pointers without a row count, so each one must close with this
// row.
#define MENU_END                              \
    {                                         \
        QOR_MENU_END, "", "", "", true, false \
    }

// Row 1119 is written out in full because the macros can only make enabled rows.
const QOR_MENU_HELPER g_menuPreset[] = {
    CMD (1100, "Clear Preset", "Preset"),
    CMD (1101, "Initialize Preset", "Preset"),
    SEPARATOR,
    CMD (1104, "Refresh Preset", "Preset"),
    CMD (1105, "Revert Preset", "Preset"),
    SEPARATOR,
    CMD (1118, "Save Preset", "Preset"),
    { 1119, "Save to New Preset Number...", "", "Preset", false, false },
    CMD_D (1000,
           "Save Snapshot",
           "Exports the current preset to the Snapshots folder set in the Workspace Preferences",
           "Preset"),
    CMD (1102, "Save as Blocks in Library", "Preset"),
    SEPARATOR,
    CMD_D (1001, "Import Preset...", "Import Preset", "Preset"),
    CMD_D (1002, "Export Preset...", "Export Preset", "Preset"),
    CMD (1005, "Export Preset-Cab Bundle...", "Preset"),
    CMD (1007, "Export Preset to CSV...", "Preset"),
    SEPARATOR,
    CMD (1003, "New from Template...", "Preset"),
    CMD (1004, "Save as Template...", "Preset"),
    MENU_END,
};

// This table is registered, so its short names, such as "Cut" for 1200, are the ones
// Xj5CommandStrings gives for the block commands.
const QOR_MENU_HELPER g_menuXj5Block[] = {
    CMD (1200, "Cut", "Block"),
    CMD (1201, "Copy", "Block"),
    CMD (1202, "Paste", "Block"),
    SEPARATOR,
    CMD (1203, "Delete", "Block"),
    CMD (1204, "Reset", "Block"),
    CMD (1208, "Reset Current Effect Type", "Block"),
    CMD (1205, "Disconnect All", "Block"),
    SEPARATOR,
    CMD (1206, "Bypass/Engage", "Block"),
    CMD (1207, "Toggle X/Y", "Block"),
    SEPARATOR,
    SUBMENU ("All Scenes", "Block"),
    CMD (1214, "Bypass", "Block"),
    CMD (1215, "Engage", "Block"),
    SEPARATOR,
    CMD (1216, "Set to X", "Block"),
    CMD (1217, "Set to Y", "Block"),
    SUBMENU_END,
    SEPARATOR,
    SUBMENU ("Move", "Settings"),
    CMD (1210, "Row Up", "Block"),
    CMD (1211, "Row Down", "Block"),
    SEPARATOR,
    CMD (1212, "Column Left", "Block"),
    CMD (1213, "Column Right", "Block"),
    SUBMENU_END,
    MENU_END,
};

// Rows stand in the order they are shown, not in id order: 1306 comes before 1305.
const QOR_MENU_HELPER g_menuBrekEditTools[] = {
    CMD (1300, "Orvane-Bot", "Tools"),
    CMD_D (1301, "Tuner", "Show Tuner", "Tools"),
    SEPARATOR,
    CMD (1302, "Brek-Manage Presets", "Tools"),
    CMD (1303, "Brek-Manage Cabs", "Tools"),
    SEPARATOR,
    CMD (1310, "Brek-Change", "Tools"),
    SEPARATOR,
    SUBMENU ("Export As Text", "Tools"),
    CMD (1304, "Preset List...", "Tools"),
    CMD (1306, "Factory Cabs List...", "Tools"),
    CMD (1305, "User Cabs List...", "Tools"),
    SUBMENU_END,
    SEPARATOR,
    CMD (1316, "Get Sysex File Information...", "Tools"),
    SEPARATOR,
    MENU_END,
};

// The rules tick 1404 while communication is paused, and keep 1401 and 1402 usable then, too.
const QOR_MENU_HELPER g_menuSettings[] = {
    CMD (1400, "Preferences...", "Settings"),
    CMD (1404, "Pause Communications", "Settings"),
    SEPARATOR,
    CMD (1405, "Refresh after new FW", "Settings"),
    SEPARATOR,
    SUBMENU ("View", "Settings"),
    CMD (1401, "Full Screen", "Settings"),
    CMD (1402, "Normal Size", "Settings"),
    SUBMENU_END,
    MENU_END,
};

// The rules keep these three commands enabled without a MIDI connection, as long as the program is
// idle.
const QOR_MENU_HELPER g_menuHelp[] = {
    CMD (2300, "Check for updates...", "Help"),
    CMD (2302, "View Release Notes...", "Help"),
    CMD_D (2301, "About...", "About", "Help"),
    MENU_END,
};

// Ids 1603 to 1610 must stay consecutive and in scene order, because the rules subtract 1603 to
// get the scene counted from 0: 1603 gives 0 for Scene 1 and 1610 gives 7 for Scene 8.
const QOR_MENU_HELPER g_menuSceneContext[] = {
    CMD (1600, "Copy Current Scene", "Scene"),
    CMD (1601, "Paste to Current Scene", "Scene"),
    CMD (1602, "Paste to All Scenes", "Scene"),
    SEPARATOR,
    CMD (1611, "Bypass All Blocks", "Scene"),
    SEPARATOR,
    SUBMENU ("Swap", "Scene"),
    CMD (1603, "Swap current scene with Scene 1", "Scene"),
    CMD (1604, "Swap current scene with Scene 2", "Scene"),
    CMD (1605, "Swap current scene with Scene 3", "Scene"),
    CMD (1606, "Swap current scene with Scene 4", "Scene"),
    CMD (1607, "Swap current scene with Scene 5", "Scene"),
    CMD (1608, "Swap current scene with Scene 6", "Scene"),
    CMD (1609, "Swap current scene with Scene 7", "Scene"),
    CMD (1610, "Swap current scene with Scene 8", "Scene"),
    SUBMENU_END,
    MENU_END,
};

// The two paste rows depend on the clipboard: their rule needs the copied effect to be of the same
// type as the selected one.
const QOR_MENU_HELPER g_menuXYContext[] = {
    CMD (1800, "Copy X to Y", "XY"),
    CMD (1801, "Copy Y to X", "XY"),
    CMD (1802, "Swap X and Y", "XY"),
    SEPARATOR,
    CMD (1803, "Copy X to Clipboard", "XY"),
    CMD (1804, "Copy Y to Clipboard", "XY"),
    SEPARATOR,
    CMD (1805, "Paste Clipboard to X", "XY"),
    CMD (1806, "Paste Clipboard to Y", "XY"),
    MENU_END,
};

// Save follows the selection in the grid, while 1701 to 1703 need an entry in the library
// selector. Show Folder has no rule of its own.
const QOR_MENU_HELPER g_menuBlocksLibrary[] = {
    CMD (1700, "Save", "Blocks Library"),
    CMD (1701, "Save As...", "Blocks Library"),
    CMD (1702, "Rename", "Blocks Library"),
    CMD (1703, "Delete", "Blocks Library"),
    SEPARATOR,
    CMD (1704, "Show Folder", "Blocks Library"),
    MENU_END,
};

// The two rows act as a pair of choices: a presetTempoToUse of 0 ticks the first and 1 ticks the
// second.
const QOR_MENU_HELPER g_menuTempoToUseContext[] = {
    CMD (1120, "Use Preset Tempo", "TempoToUse"),
    CMD (1121, "Use Global Tempo", "TempoToUse"),
    MENU_END,
};

// Clearing needs at least one snapshot by its rule, while Show Folder works even without a MIDI
// connection.
const QOR_MENU_HELPER g_menuSnapshotContext[] = {
    CMD (1900, "Show Folder", "Snapshots"),
    SEPARATOR,
    CMD (1901, "Clear Snapshot List", "Snapshots"),
    MENU_END,
};

// The browser rows that the preset and cabinet menus share; only the bank submenu's title differs.
#define BROWSER_COMMON_ROWS(bankTitle)                                                                                 \
    CMD (2200, "Show / Hide", "Browser"), SEPARATOR, CMD (2201, "Open Directory...", "Browser"),                       \
        SUBMENU (bankTitle, "Browser"), CMD (2202, "Open...", "Browser"), CMD (2203, "Save As...", "Browser"),         \
        SUBMENU_END, CMD (2224, "Show in folder", "Browser"), SEPARATOR, CMD (2211, "Show only Favorites", "Browser"), \
        SUBMENU ("Favorites", "Browser"), CMD (2207, "Mark selected as Favorite(s)", "Browser"),                       \
        CMD (2208, "Unmark selected as Favorite(s)", "Browser"),                                                       \
        CMD (2209, "Toggle Mark/Unmark Favorites", "Browser"), CMD (2210, "Clear Favorites", "Browser"), SUBMENU_END,  \
        SEPARATOR, SUBMENU ("Select", "Browser"), CMD (2204, "All", "Browser"), CMD (2205, "None", "Browser"),         \
        CMD (2206, "Inverse", "Browser"), SUBMENU_END, CMD (2216, "Clear all entries", "Browser"),                     \
        CMD (2215, "Clear selected entries", "Browser"), SEPARATOR, CMD (2221, "Sort alphabetically", "Browser"),      \
        CMD (2222, "Sort in order added", "Browser"), SEPARATOR, CMD (2212, "Auto-Audition", "Browser")

// The shared rows end without a comma, so the table adds one before its closing row.
const QOR_MENU_HELPER g_menuBrowserPreset[] = {
    BROWSER_COMMON_ROWS ("Bank"),
    MENU_END,
};

// Repeats the ids of the preset browser table and adds its own. The rules turn the added ids into
// values by subtraction, so each run must stay consecutive: 2217 to 2220 become scratchpads 0 to
// 3, 2225 to 2227 become processing modes 1 to 3, and 2228 and 2229 become output formats 1 and 2.
const QOR_MENU_HELPER g_menuBrowserCab[] = {
    BROWSER_COMMON_ROWS ("Cab Bank"),
    SUBMENU ("Audition to", "Browser"),
    CMD (2217, "Scratchpad 1", "Browser"),
    CMD (2218, "Scratchpad 2", "Browser"),
    CMD (2219, "Scratchpad 3", "Browser"),
    CMD (2220, "Scratchpad 4", "Browser"),
    SUBMENU_END,
    CMD (2223, "Easy Setup...", "Browser"),
    SEPARATOR,
    SUBMENU ("IR Processing Mode", "Browser"),
    CMD (2225, "None", "Browser"),
    CMD (2226, "Auto Trim", "Browser"),
    CMD (2227, "Min Phase", "Browser"),
    SUBMENU_END,
    SUBMENU ("IR Output Format", "Browser"),
    CMD (2228, "Normal", "Browser"),
    CMD (2229, "Veridyn", "Browser"),
    SUBMENU_END,
    MENU_END,
};

// Reuses the ids of the block menu with longer names, such as "Cut Block" for 1200. It is not
// among the registered tables, so these names serve only where the table itself is shown and don't
// reach Xj5CommandStrings.
const QOR_MENU_HELPER g_menuXj5GridContext[] = {
    SUBMENU ("Edit", "Settings"),
    CMD (1200, "Cut Block", "Block"),
    CMD (1201, "Copy Block", "Block"),
    CMD (1202, "Paste Block", "Block"),
    SEPARATOR,
    CMD (1203, "Delete Block", "Block"),
    CMD (1204, "Reset Block", "Block"),
    CMD (1208, "Reset Current Effect Type", "Block"),
    SEPARATOR,
    CMD (1205, "Disconnect All", "Block"),
    SUBMENU_END,
    SEPARATOR,
    CMD (1206, "Bypass/Engage", "Block"),
    CMD (1207, "Toggle X/Y", "Block"),
    SEPARATOR,
    SUBMENU ("Move", "Settings"),
    CMD (1210, "Row Up", "Block"),
    CMD (1211, "Row Down", "Block"),
    SEPARATOR,
    CMD (1212, "Column Left", "Block"),
    CMD (1213, "Column Right", "Block"),
    SUBMENU_END,
    MENU_END,
};

#undef BROWSER_COMMON_ROWS
#undef CMD
#undef CMD_D
#undef SEPARATOR
#undef SUBMENU
#undef SUBMENU_END
#undef MENU_END

namespace
{
    constexpr juce::int32 commandShift = QOR_HOTKEY_COMMAND | QOR_HOTKEY_SHIFT;
    constexpr juce::int32 commandControlShift = QOR_HOTKEY_COMMAND | QOR_HOTKEY_CTRL | QOR_HOTKEY_SHIFT;

    // The order matters twice: it sets the order in which Xj5CommandIds collects the ids, and for
    // an id in several tables the first one supplies the strings. The ids shared by both browser
    // menus thus take theirs from the preset table.
    const QOR_MENU_HELPER* const registeredTables[] = {
        g_menuPreset,        g_menuXj5Block,   g_menuBrekEditTools, g_menuSettings,          g_menuHelp,
        g_menuSceneContext,  g_menuXYContext,  g_menuBlocksLibrary, g_menuTempoToUseContext, g_menuSnapshotContext,
        g_menuBrowserPreset, g_menuBrowserCab,
    };

    // Strings for commands that have no row in a registered menu table. One entry can cover a run
    // of ids that differ only by their number.
    struct LiteralCommand
    {
        // Both ends belong to the range, so a single command has the same id in both fields.
        int first;
        int last;
        const char* name;
        const char* description; // a trailing %d takes the 1-based number within the range
        const char* category;
    };

    // The ranges don't overlap, so at most one entry fits a command. An id added here must also be
    // added in Xj5CommandIds to be registered.
    const LiteralCommand literalCommands[] = {
        { 1108, 1108, "Rename Preset", "Click to rename preset", "" },
        { 1109, 1116, "Change Scene", "Select Scene %d", "" },
        { 1117, 1117, "Show Preset List", "", "" },
        { 1122, 1122, "Go To Preset", "Go To Bank and Preset", "Preset Navigation" },
        { 1123, 1123, "Next Bank", "Next Bank", "Preset Navigation" },
        { 1124, 1124, "Previous Bank", "Previous Bank", "Preset Navigation" },
        { 1209, 1209, "Insert Shunt", "", "" },
        { 1218, 1218, "Next Page", "Next Page", "Page Navigation" },
        { 1219, 1219, "Previous Page", "Previous Page", "Page Navigation" },
        { 1500, 1500, "Move focus to Grid", "", "" },
        { 2000, 2000, "Insert", "", "" },
        { 2001, 2001, "Move", "", "" },
        { 2002, 2002, "Insert", "", "" },
        { 2003, 2003, "Load Snapshot", "", "" },
        { 2401, 2408, "Change Preset", "Select Preset %d", "" },
    };
} // namespace

// Rows are looked up by command, so two commands may have the same key press, as 1206 and 2209 do
// with the space bar. The row with id 0 ends the table.
const QOR_HOTKEY g_hotkeysQOR[] = {
    { 1000, 'S', commandControlShift },
    { 1001, 'I', commandControlShift },
    { 1006, 'A', commandControlShift },
    { 1002, 'X', commandControlShift },
    { 1100, juce::KeyPress::backspaceKey, commandShift },
    { 1101, 'I', commandShift },
    { 1104, juce::KeyPress::F5Key, 0 },
    { 1105, juce::KeyPress::F12Key, commandShift },
    { 1108, juce::KeyPress::F2Key, 0 },
    { 1118, 'S', QOR_HOTKEY_COMMAND },
    { 1119, 'S', commandShift },
    { 1109, '1', QOR_HOTKEY_COMMAND },
    { 1110, '2', QOR_HOTKEY_COMMAND },
    { 1111, '3', QOR_HOTKEY_COMMAND },
    { 1112, '4', QOR_HOTKEY_COMMAND },
    { 1113, '5', QOR_HOTKEY_COMMAND },
    { 1114, '6', QOR_HOTKEY_COMMAND },
    { 1115, '7', QOR_HOTKEY_COMMAND },
    { 1116, '8', QOR_HOTKEY_COMMAND },
    { 1117, 'P', 0 },
    { 1122, 'G', QOR_HOTKEY_COMMAND },
    { 1123, juce::KeyPress::pageUpKey, QOR_HOTKEY_COMMAND },
    { 1124, juce::KeyPress::pageDownKey, QOR_HOTKEY_COMMAND },
    { 1218, juce::KeyPress::pageDownKey, 0 },
    { 1219, juce::KeyPress::pageUpKey, 0 },
    { 1200, 'X', QOR_HOTKEY_COMMAND },
    { 1201, 'C', QOR_HOTKEY_COMMAND },
    { 1202, 'V', QOR_HOTKEY_COMMAND },
    { 1203, juce::KeyPress::backspaceKey, 0 },
    { 1208, 'I', QOR_HOTKEY_COMMAND },
    { 1205, 'D', QOR_HOTKEY_COMMAND },
    { 1206, juce::KeyPress::spaceKey, 0 },
    { 1207, 'X', 0 },
    { 1700, 'B', QOR_HOTKEY_COMMAND },
    { 1301, 'T', QOR_HOTKEY_COMMAND },
    { 1302, 'M', QOR_HOTKEY_COMMAND },
    { 1312, 'K', QOR_HOTKEY_COMMAND },
    { 1400, 'P', QOR_HOTKEY_COMMAND },
    { 1402, 'W', QOR_HOTKEY_SHIFT },
    { 1401, 'W', commandShift },
    { 1404, juce::KeyPress::F8Key, 0 },
    { 1500, 'G', commandShift },
    { 2209, juce::KeyPress::spaceKey, 0 },
    { 2207, 'F', 0 },
    { 2208, 'U', 0 },
    { 2200, 'B', QOR_HOTKEY_COMMAND },
    { 0, 0, 0 },
};

// Searched after g_hotkeysQOR. No command has a row in both tables, so neither hides a key of the
// other; a command added to both would get the key from the first.
const QOR_HOTKEY g_hotkeysBke[] = {
    { 1209, 'U', QOR_HOTKEY_COMMAND },
    { 1303, 'M', commandShift },
    { 2401, '1', QOR_HOTKEY_ALT },
    { 2402, '2', QOR_HOTKEY_ALT },
    { 2403, '3', QOR_HOTKEY_ALT },
    { 2404, '4', QOR_HOTKEY_ALT },
    { 2405, '5', QOR_HOTKEY_ALT },
    { 2406, '6', QOR_HOTKEY_ALT },
    { 2407, '7', QOR_HOTKEY_ALT },
    { 2408, '8', QOR_HOTKEY_ALT },
    { 0, 0, 0 },
};

// Starts with the ids of the menu tables and appends those without a menu row. The result's order
// is the registration order, so moving a step here also moves its commands in the key mappings.
juce::Array<int> Xj5CommandIds()
{
    juce::Array<int> ids;
    for (const auto* table : registeredTables)
        QORPopupMenu_GetAllIds (table, &ids);

    // An id that a menu table has already brought in keeps its earlier place and isn't added
    // twice.
    for (const int id : { 2000, 2001, 2002, 2003, 1108, 1122, 1123, 1124, 1218, 1219, 1117, 1500 })
        ids.addIfNotAlreadyThere (id);
    // Eight scene commands, the same inclusive range that literalCommands describes with one
    // entry.
    for (int id = 1109; id <= 1116; ++id)
        ids.addIfNotAlreadyThere (id);
    for (int id = 2401; id <= 2408; ++id)
        ids.addIfNotAlreadyThere (id);
    // Added after the preset commands, so 1209 comes last in the list although its number is
    // lower.
    ids.addIfNotAlreadyThere (1209);
    return ids;
}

// Menu tables take precedence over the literal entries, so a command that gains a menu row in a
// registered table shows that row's strings from then on.
bool Xj5CommandStrings (int command, juce::String& name, juce::String& description, juce::String& category)
{
    // Stops at the first table that knows the command, so later tables can't overwrite the strings
    // it filled in.
    for (const auto* table : registeredTables)
        if (QORPopupMenu_GetStrings (table, command, name, description, category))
            return true;

    for (const auto& literal : literalCommands)
    {
        if (command < literal.first || command > literal.last)
            continue;

        name = literal.name;
        // Numbers the command within its range from 1: 1111 - 1109 + 1 is 3, which gives "Select
        // Scene 3", and 2408 gives "Select Preset 8". A description without %d comes through
        // unchanged.
        description = juce::String (literal.description).replace ("%d", juce::String (command - literal.first + 1));
        category = literal.category;
        return true;
    }

    // Reached only when neither a registered table nor a literal range holds the command.
    return false;
}

// The second table is searched only when the first has no row for the command. When both fail, the
// result is false and the caller should not rely on the key.
bool Xj5CommandDefaultKey (int command, juce::KeyPress& key)
{
    return QORHotKey_GetKeyPress (g_hotkeysQOR, command, key) || QORHotKey_GetKeyPress (g_hotkeysBke, command, key);
}
