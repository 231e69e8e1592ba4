/*
 * Serves the main menu bar by building a drop-down from its command table each time one is asked
 * for, and by passing choices made in the Block menu on to the command target. A menu's index ties
 * everything together: it selects the title, the table and the slot that keeps the last built
 * menu. BuildMenu does the work and reaches the command manager and the two Block submenus through
 * the running application, so without one the submenus are left out.
 */
#include "app/menus/Xj5MenuBarModel.h"

#include "app/Xj5CommandTarget.h"
#include "app/Xj5EditApplication.h"
#include "app/commands/CommandTables.h"
#include "app/menus/BlockMenus.h"

namespace
{
    // Both arrays are read by the same index, so their order must match, and "Block" must stay at
    // position blockMenu (1).
    const char* const menuNames[Xj5MenuBarModel::menuCount] = { "Preset", "Block", "Tools", "Settings", "Help" };
    const QOR_MENU_HELPER* const menuTables[Xj5MenuBarModel::menuCount] = { g_menuPreset, g_menuXj5Block,
                                                                            g_menuBrekEditTools, g_menuSettings,
                                                                            g_menuHelp };
} // namespace

// The target is looked up once, here: if none exists yet, the pointer stays null and
// menuItemSelected ignores every choice.
Xj5MenuBarModel::Xj5MenuBarModel() : m_commandTarget (Xj5CommandTarget::getInstanceWithoutCreating()) {}

Xj5MenuBarModel::~Xj5MenuBarModel() = default;

juce::StringArray Xj5MenuBarModel::getMenuBarNames()
{
    return juce::StringArray (menuNames, menuCount);
}

juce::PopupMenu Xj5MenuBarModel::getMenuForIndex (int index, const juce::String& name)
{
    if (name.isEmpty() || index < 0 || index >= menuCount)
        return m_emptyMenu;

    // The bar receives a copy; the slot keeps the built menu until the next build or UpdateMenu
    // replaces or drops it.
    m_menus[(size_t) index] = std::make_unique<juce::PopupMenu> (BuildMenu (index));
    return *m_menus[(size_t) index];
}

void Xj5MenuBarModel::UpdateMenu (int index)
{
    if (index >= 0 && index < menuCount)
        m_menus[(size_t) index].reset();
}

void Xj5MenuBarModel::UpdateAllMenus()
{
    for (int index = 0; index < menuCount; ++index)
        UpdateMenu (index);
}

juce::PopupMenu Xj5MenuBarModel::BuildMenu (int index)
{
    if (index < 0 || index >= menuCount)
        return {};

    auto* application = Xj5EditApplication::getRunning();
    auto* commands = application != nullptr ? &application->GetCommandManager() : nullptr;
    std::unique_ptr<juce::PopupMenu> menu (QORPopupMenu_Create (menuTables[index], commands));
    if (menu == nullptr)
        return {};

    if (index == blockMenu && application != nullptr)
    {
        AppendSubmenu (*menu, std::unique_ptr<juce::PopupMenu> (application->CreateSubMenu_InsertEffects (nullptr)),
                       "Insert");
        AppendSubmenu (*menu, std::unique_ptr<juce::PopupMenu> (application->CreateSubMenu_BlockLibrary()), "Library");
    }
    return *menu;
}

void Xj5MenuBarModel::menuItemSelected (int itemId, int topLevelMenuIndex)
{
    // Only the Block menu holds plain items that need running here; choices under other titles are
    // left alone.
    if (topLevelMenuIndex != blockMenu || m_commandTarget == nullptr)
        return;

    auto* application = Xj5EditApplication::getRunning();
    RunBlockMenuChoice (itemId, application != nullptr ? &application->GetCommandManager() : nullptr, *m_commandTarget);
}

void Xj5MenuBarModel::GetMenuComponentBounds (juce::Rectangle<int>& out)
{
    // Cleared first, so without a running application the caller gets an empty rectangle.
    out = {};
    if (auto* application = Xj5EditApplication::getRunning())
    {
        const auto& bar = application->GetLookAndFeel().GetMainMenuBar();
        out.setBounds (bar.x, bar.y, bar.width, bar.height);
    }
}
