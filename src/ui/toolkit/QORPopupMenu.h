#pragma once

#include "device/model/tables/CommandPacking.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Static menu and hot-key tables, and the packing of command identifiers. Free functions only.

// One menu row; tables end with a QOR_MENU_END row.
struct QOR_MENU_HELPER
{
    juce::int32 identifier;
    char name[64];         // item text, or the title of a submenu-open row
    char description[256]; // the command's description
    char category[64];     // the command's category
    bool enabled;          // used when the menu is built without a command manager
    bool ticked;
};

// Reserved row identifiers: the four largest signed 32-bit values.
constexpr juce::int32 QOR_MENU_CLOSE_SUBMENU = 0x7FFFFFFC;
constexpr juce::int32 QOR_MENU_OPEN_SUBMENU = 0x7FFFFFFD;
constexpr juce::int32 QOR_MENU_END = 0x7FFFFFFE;
constexpr juce::int32 QOR_MENU_SEPARATOR = 0x7FFFFFFF;

// One default hot key; tables end with a row whose command is 0.
struct QOR_HOTKEY
{
    juce::int32 command;
    juce::int32 keyCode;   // a character code or one of the framework's special key codes
    juce::int32 modifiers; // QOR_HOTKEY_SHIFT, _CTRL, _ALT, _COMMAND
};

constexpr juce::int32 QOR_HOTKEY_SHIFT = 1;
constexpr juce::int32 QOR_HOTKEY_CTRL = 2;
constexpr juce::int32 QOR_HOTKEY_ALT = 4;
constexpr juce::int32 QOR_HOTKEY_COMMAND = 8;

// A new menu (owned by the caller) holding the table's items; nothing for a null table.
juce::PopupMenu* QORPopupMenu_Create (const QOR_MENU_HELPER* table, juce::ApplicationCommandManager* manager);

// Appends the table's items. Reading always stops at the end row, closing any submenu still open.
void QORPopupMenu_Append (juce::PopupMenu* menu,
                          const QOR_MENU_HELPER* table,
                          juce::ApplicationCommandManager* manager);

bool QORPopupMenu_GetAllIds (const QOR_MENU_HELPER* table, juce::Array<int>* ids);
bool QORPopupMenu_GetStrings (const QOR_MENU_HELPER* table,
                              int identifier,
                              juce::String& name,
                              juce::String& description,
                              juce::String& category);

// A copy of every row up to and including the end row; the caller frees it with delete[].
QOR_MENU_HELPER* QORPopupMenu_CopyMenuHelper (const QOR_MENU_HELPER* table);

bool QORHotKey_GetKeyPress (const QOR_HOTKEY* table, int command, juce::KeyPress& keyPress);
