#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Xj5CommandTarget;

// The main window's in-window menu bar: Preset, Block, Tools, Settings and Help, built from the command
// tables as command items of the application's command manager, so each item shows its command's name,
// enabled state, tick and key. The Block menu adds the Insert and Library submenus, whose plain items the
// model runs itself.
//
// A menu is built from the current state each time the bar opens it: a cached menu would keep the enable
// states of when it was built, while a device sequence may have started since.
class Xj5MenuBarModel : public juce::MenuBarModel
{
public:
    static constexpr int menuCount = 5;
    static constexpr int blockMenu = 1;

    Xj5MenuBarModel();
    ~Xj5MenuBarModel() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int index, const juce::String& name) override;
    void menuItemSelected (int itemId, int topLevelMenuIndex) override;

    // Marks one menu (0-4) out of date; anything else does nothing.
    void UpdateMenu (int index);
    void UpdateAllMenus();

    // Where the strip places the main menu bar, from the skin's menu-bar record.
    static void GetMenuComponentBounds (juce::Rectangle<int>& out);

    // Builds one menu from the current state with the running application's command manager; an empty menu
    // for an index outside 0-4.
    static juce::PopupMenu BuildMenu (int index);

private:
    std::array<std::unique_ptr<juce::PopupMenu>, menuCount> m_menus;
    juce::PopupMenu m_emptyMenu;
    Xj5CommandTarget* m_commandTarget;

    JUCE_DECLARE_NON_COPYABLE (Xj5MenuBarModel)
};
