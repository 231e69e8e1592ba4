#pragma once

#include "library/bank/BankManager.h"
#include "ui/toolkit/QORPopupMenu.h"

// The slot list's context menus (items 2100 to 2109, used by that menu only), the browser pane's context
// menu and the window's shortcut table, whose keys only label the context menu's items.
extern const QOR_MENU_HELPER g_menuManagePresetContext[];
extern const QOR_MENU_HELPER g_menuManageCabContext[];
extern const QOR_MENU_HELPER g_menuBrowserContext[];
extern const QOR_HOTKEY g_hotkeysBrekManage[];

// The context menu's items.
enum BKM_CONTEXT_ITEM : int
{
    BKM_SELECT_ALL = 2100,
    BKM_RENAME = 2101,
    BKM_CLEAR = 2102,
    BKM_COPY = 2103,
    BKM_PASTE = 2104,
    BKM_CUT = 2105,
    BKM_LOAD = 2106,
    BKM_IMPORT = 2107,
    BKM_EXPORT = 2108,
    BKM_REVERT = 2109,
};

// What the context menu's enable rules look at.
struct BKM_CONTEXT_STATE
{
    BANK_TYPE type = BANK_TYPE_PRESETS;
    int selected = 0;               // selected cells
    int emptyCabsSelected = 0;      // selected cells holding an empty cab (cab mode)
    bool clipboardFilled = false;   // at least one element
    bool firstCanRename = false;    // the first selected cell allows in-place editing
    bool firstSlotReplaced = false; // the first selected slot's data was replaced locally
    bool allCanDrag = false;        // every selected cell takes part in drag and drop
    bool busy = false;              // a device read, a save walk or another sequence runs
};

// Whether the context menu enables an item. While busy nothing that edits, reads or writes is offered;
// Select All stays.
bool BkmContextItemEnabled (int item, const BKM_CONTEXT_STATE& state);
