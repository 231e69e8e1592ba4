/*
 * Serves a one-entry menu bar from a cached popup menu, built from the preset or the cab table
 * when the type changes and again when the bar asks for it.
 */
#include "BkmMenuBarModel.h"

namespace
{
    // Drawn by the bar's symbol typeface as a small downward triangle.
    constexpr juce::juce_wchar dropDownArrow = 214;
} // namespace

BkmMenuBarModel::BkmMenuBarModel (const QOR_MENU_HELPER* presets, const QOR_MENU_HELPER* cabs)
    : presetTable (presets)
    , cabTable (cabs)
{
}

void BkmMenuBarModel::SetMenuType (BANK_TYPE type)
{
    menuType = type;
    UpdateMenu (0);
}

void BkmMenuBarModel::UpdateMenu (int index)
{
    if (index != 0)
        return;

    // Building at each opening also picks up a command manager set after the last type change.
    cachedMenu.reset (QORPopupMenu_Create (menuType == BANK_TYPE_CABS ? cabTable : presetTable, commands));
}

juce::StringArray BkmMenuBarModel::getMenuBarNames()
{
    return { "Browser " + juce::String::charToString (dropDownArrow) };
}

juce::PopupMenu BkmMenuBarModel::getMenuForIndex (int index, const juce::String& name)
{
    if (name.isEmpty())
        return emptyMenu;

    UpdateMenu (index);
    return index == 0 && cachedMenu != nullptr ? *cachedMenu : emptyMenu;
}
