#pragma once

#include "ui/toolkit/QORPopupMenu.h"

// The command list: the menu tables (names, descriptions, categories), the default hot keys and the
// registration order. The menu bar and the views' context menus show these tables.

extern const QOR_MENU_HELPER g_menuPreset[];
extern const QOR_MENU_HELPER g_menuXj5Block[];
extern const QOR_MENU_HELPER g_menuBrekEditTools[];
extern const QOR_MENU_HELPER g_menuSettings[];
extern const QOR_MENU_HELPER g_menuHelp[];
extern const QOR_MENU_HELPER g_menuSceneContext[];
extern const QOR_MENU_HELPER g_menuXYContext[];
extern const QOR_MENU_HELPER g_menuBlocksLibrary[];
extern const QOR_MENU_HELPER g_menuTempoToUseContext[];
extern const QOR_MENU_HELPER g_menuSnapshotContext[];
extern const QOR_MENU_HELPER g_menuBrowserPreset[];
extern const QOR_MENU_HELPER g_menuBrowserCab[];
extern const QOR_MENU_HELPER g_menuXj5GridContext[];

extern const QOR_HOTKEY g_hotkeysQOR[];
extern const QOR_HOTKEY g_hotkeysBke[];

// Every registered command in registration order (which is also the order of the key mappings).
juce::Array<int> Xj5CommandIds();

// The command's short name, description and category; false for a command without info.
bool Xj5CommandStrings (int command, juce::String& name, juce::String& description, juce::String& category);

// The command's default key press, from the first hot-key table that has a row for it.
bool Xj5CommandDefaultKey (int command, juce::KeyPress& key);
