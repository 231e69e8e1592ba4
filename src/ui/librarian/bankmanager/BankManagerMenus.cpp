/*
 * Builds the constant tables for the slot list's two context menus, the browser pane's context
 * menu and the window's hot keys, and decides which slot-list choices are enabled. A BKM_ id ties
 * a menu row to its hot key and to its case in BkmContextItemEnabled, so a new command needs all
 * three kept in step. The rule function reads only the state passed to it.
 */
#include "BankManagerMenus.h"

namespace
{
    constexpr QOR_MENU_HELPER item (juce::int32 id, const char* name, const char* category, bool enabled = true)
    {
        // Zeroing the whole row first is what terminates both texts, since the loops copy no null.
        // Each loop stops after 63 characters, so longer text is cut silently.
        QOR_MENU_HELPER row {};
        row.identifier = id;
        for (int i = 0; name[i] != 0 && i < 63; ++i)
            row.name[i] = name[i];
        for (int i = 0; category[i] != 0 && i < 63; ++i)
            row.category[i] = category[i];
        row.enabled = enabled;
        return row;
    }

    constexpr QOR_MENU_HELPER separator = item (QOR_MENU_SEPARATOR, "", "");
    constexpr QOR_MENU_HELPER end = item (QOR_MENU_END, "", "");
    constexpr const char* manage = "Brek-Manage";
    constexpr const char* browser = "Browser";
} // namespace

// The rows both modes share; only preset mode loads a slot.
#define MANAGE_EDIT_ROWS                                                                                          \
    item (BKM_CUT, "Cut", manage), item (BKM_COPY, "Copy", manage), item (BKM_PASTE, "Paste", manage), separator, \
        item (BKM_CLEAR, "Clear", manage), item (BKM_RENAME, "Rename", manage), separator,                        \
        item (BKM_IMPORT, "Import...", manage), item (BKM_EXPORT, "Export...", manage), separator
// Carries the end row, so it must come last in a table. Revert starts out disabled here.
#define MANAGE_SELECT_ROWS                                  \
    item (BKM_SELECT_ALL, "Select All", manage), separator, \
        item (BKM_REVERT, "Revert changes for selected", manage, false), end

const QOR_MENU_HELPER g_menuManagePresetContext[] = {
    MANAGE_EDIT_ROWS,
    item (BKM_LOAD, "Load", manage),
    separator,
    MANAGE_SELECT_ROWS,
};

const QOR_MENU_HELPER g_menuManageCabContext[] = {
    MANAGE_EDIT_ROWS,
    MANAGE_SELECT_ROWS,
};

#undef MANAGE_EDIT_ROWS
#undef MANAGE_SELECT_ROWS

const QOR_MENU_HELPER g_menuBrowserContext[] = {
    item (2207, "Mark selected as Favorite(s)", browser),
    item (2208, "Unmark selected as Favorite(s)", browser),
    item (2209, "Toggle Mark/Unmark Favorites", browser),
    separator,
    item (2213, "Audition", browser),
    separator,
    item (2215, "Clear selected entries", browser),
    separator,
    item (2224, "Show in folder", browser),
    end,
};

// Return maps to Load in either mode, though the cab menu has no such row; BkmContextItemEnabled
// refuses it for cabs.
const QOR_HOTKEY g_hotkeysBrekManage[] = {
    { BKM_CUT, 'X', QOR_HOTKEY_COMMAND },
    { BKM_COPY, 'C', QOR_HOTKEY_COMMAND },
    { BKM_PASTE, 'V', QOR_HOTKEY_COMMAND },
    { BKM_RENAME, juce::KeyPress::F2Key, 0 },
    { BKM_IMPORT, 'I', QOR_HOTKEY_COMMAND },
    { BKM_EXPORT, 'E', QOR_HOTKEY_COMMAND },
    { BKM_SELECT_ALL, 'A', QOR_HOTKEY_COMMAND },
    { BKM_LOAD, juce::KeyPress::returnKey, 0 },
    { BKM_REVERT, 'Z', QOR_HOTKEY_COMMAND },
    { BKM_CLEAR, juce::KeyPress::backspaceKey, 0 },
    { 0, 0, 0 },
};

bool BkmContextItemEnabled (int item, const BKM_CONTEXT_STATE& s)
{
    // Must stay ahead of the busy test, which would otherwise disable Select All during running
    // work.
    if (item == BKM_SELECT_ALL)
        return true;
    if (s.busy)
        return false;

    const bool presets = s.type == BANK_TYPE_PRESETS;
    switch (item)
    {
        case BKM_RENAME: return s.selected == 1 && s.firstCanRename && (presets || s.emptyCabsSelected == 0);
        // Cabs need at least one non-empty slot: three selected with two empty passes (3 > 2), two
        // selected and both empty does not.
        case BKM_CLEAR: return presets ? s.selected > 0 : s.selected > s.emptyCabsSelected;
        case BKM_COPY:
        case BKM_CUT:
        case BKM_EXPORT: return s.selected > 0 && s.allCanDrag;
        case BKM_PASTE: return s.clipboardFilled;
        case BKM_LOAD: return presets && s.selected == 1 && ! s.firstSlotReplaced;
        case BKM_IMPORT: return s.selected == 1;
        case BKM_REVERT: return s.selected > 0;
        default: return false;
    }
}
