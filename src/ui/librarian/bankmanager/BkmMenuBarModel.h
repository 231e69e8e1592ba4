#pragma once

#include "library/bank/BankManager.h"
#include "ui/toolkit/QORPopupMenu.h"
#include "ui/toolkit/menus/BkmMenuBarMarker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The bank manager's menu bar: one "Browser" menu whose rows are application commands, so their enabled
// state, tick and shortcut come from the command target. The tables are the command target's own, handed in.
class BkmMenuBarModel : public juce::MenuBarModel, public BkmMenuBarMarker
{
public:
    BkmMenuBarModel (const QOR_MENU_HELPER* presetTable, const QOR_MENU_HELPER* cabTable);

    void SetCommandManager (juce::ApplicationCommandManager* commandManager) { commands = commandManager; }

    void SetMenuType (BANK_TYPE type);
    BANK_TYPE GetMenuType() const { return menuType; }
    void UpdateAllMenus() { UpdateMenu (0); }
    void UpdateMenu (int index);

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int index, const juce::String& name) override;
    void menuItemSelected (int, int) override {}

private:
    const QOR_MENU_HELPER* presetTable;
    const QOR_MENU_HELPER* cabTable;
    juce::ApplicationCommandManager* commands = nullptr;
    std::unique_ptr<juce::PopupMenu> cachedMenu;
    juce::PopupMenu emptyMenu;
    BANK_TYPE menuType = BANK_TYPE_PRESETS;

    JUCE_DECLARE_NON_COPYABLE (BkmMenuBarModel)
};
