/*
 * Flattens a JUCE popup menu into a list of plain entries that a test can search by path and
 * compare. The walk goes depth first: a submenu's own row comes before its items, so list order is
 * the order on the screen. Entries are copies and stay valid after the menu is gone.
 */
#pragma once

#include "device/model/tables/CommandPacking.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Menus as a test reads them: every item with its path of submenu titles, walked in order.
namespace MenuWalk
{
    struct Entry
    {
        juce::String path; // submenu titles and the item's text, joined by " > "
        int id = 0;
        bool enabled = false;
        bool isSubmenu = false;
        // Counts the submenu's direct items without separators, and stays 0 for a plain item.
        int submenuSize = 0;
    };

    inline void Walk (const juce::PopupMenu& menu, std::vector<Entry>& out, const juce::String& prefix = {})
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                continue;

            Entry entry;
            entry.path = prefix + item.text;
            entry.id = item.itemID;
            entry.enabled = item.isEnabled;
            entry.isSubmenu = item.subMenu != nullptr;
            if (entry.isSubmenu)
                entry.submenuSize = item.subMenu->getNumItems();
            out.push_back (entry);
            // The prefix comes from the local entry, not from the list, whose elements may move as
            // the recursion adds to it.
            if (item.subMenu != nullptr)
                Walk (*item.subMenu, out, entry.path + " > ");
        }
    }

    inline std::vector<Entry> Entries (const juce::PopupMenu& menu)
    {
        std::vector<Entry> out;
        Walk (menu, out);
        return out;
    }

    // The pointer leads into the given list, so the list must outlive it and must not grow
    // meanwhile. Of equal paths the first is found.
    inline const Entry* Find (const std::vector<Entry>& entries, const juce::String& path)
    {
        for (const auto& entry : entries)
            if (entry.path == path)
                return &entry;
        return nullptr;
    }

    inline int IndexOf (const std::vector<Entry>& entries, const juce::String& path)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].path == path)
                return (int) i;
        return -1;
    }

    inline int Packed (juce::uint16 command, juce::uint16 argument)
    {
        // JUCE item ids are signed, so the packed value is cast here and cast back before it is
        // unpacked.
        return static_cast<int> (MenuCommand_BitPack (command, argument));
    }
} // namespace MenuWalk
