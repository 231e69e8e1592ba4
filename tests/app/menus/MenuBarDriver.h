#pragma once

#include "app/RunningApplication.h"
#include "app/Xj5ContentComponent.h"
#include "app/menus/Xj5MenuBarModel.h"
#include "ui/frontpanel/ControlUnitContent.h"

// The menu bar of the running program as a user works it: its model, an item found by its path of titles,
// and choosing it as the bar does.
namespace MenuBarDriver
{
    inline Xj5MenuBarModel& BarModel (AppTest::RunningApplication& run)
    {
        auto* strip = dynamic_cast<ControlUnitContent*> (run.window().GetContentComponent()->GetStrip());
        jassert (strip != nullptr);
        return *dynamic_cast<Xj5MenuBarModel*> (strip->GetMenuBar()->getModel());
    }

    inline const juce::PopupMenu::Item* FindItem (const juce::PopupMenu& menu, const juce::String& path)
    {
        const auto head = path.upToFirstOccurrenceOf (" > ", false, false);
        const auto rest = path.fromFirstOccurrenceOf (" > ", false, false);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator || item.text != head)
                continue;
            if (rest.isEmpty())
                return &item;
            if (item.subMenu != nullptr)
                return FindItem (*item.subMenu, rest);
        }
        return nullptr;
    }

    // Chooses an item as the bar does: a command item runs through its command manager, a plain item
    // goes to the model.
    inline bool Choose (Xj5MenuBarModel& model, int index, const juce::String& path)
    {
        const auto menu = model.getMenuForIndex (index, model.getMenuBarNames()[index]);
        const auto* item = FindItem (menu, path);
        if (item == nullptr || ! item->isEnabled)
            return false;

        if (item->commandManager != nullptr)
        {
            juce::ApplicationCommandTarget::InvocationInfo info (item->itemID);
            info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
            return item->commandManager->invoke (info, false);
        }

        model.menuItemSelected (item->itemID, index);
        return true;
    }

} // namespace MenuBarDriver
