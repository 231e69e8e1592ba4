/*
 * Turns flat tables of menu rows into nested popup menus, and looks up ids, texts and key presses
 * in such tables. A menu table has no length: a QOR_MENU_END row ends it, and open and close rows
 * between items mark the nesting. QORPopupMenu_Create makes a menu and leaves the filling to
 * QORPopupMenu_Append, which can also extend a menu the caller already has. A hot-key table ends
 * at command 0 instead.
 */
#include "ui/toolkit/QORPopupMenu.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    // Row texts are fixed-size fields; never read past one even when its terminator is missing.
    template <size_t size>
    juce::String FieldText (const char (&field)[size])
    {
        // strnlen stops at the field's size: a full 32-byte field without a terminator yields 32
        // bytes, not whatever follows it in memory.
        return juce::String::fromUTF8 (field, static_cast<int> (strnlen (field, size)));
    }

    // Added as an item because addSubMenu disables an empty submenu; table submenus stay enabled.
    void AddSubmenu (juce::PopupMenu& parent, juce::PopupMenu&& child, const juce::String& title)
    {
        juce::PopupMenu::Item item (title);
        item.subMenu = std::make_unique<juce::PopupMenu> (std::move (child));
        item.itemID = 0; // a submenu title, not a command
        item.isEnabled = true;
        parent.addItem (std::move (item));
    }
} // namespace

// The caller owns the returned menu and must delete it. Null comes back only for a null table; a
// table with just an end row gives an empty menu.
juce::PopupMenu* QORPopupMenu_Create (const QOR_MENU_HELPER* table, juce::ApplicationCommandManager* manager)
{
    if (table == nullptr)
        return nullptr;

    auto* menu = new juce::PopupMenu();
    QORPopupMenu_Append (menu, table, manager);
    return menu;
}

void QORPopupMenu_Append (juce::PopupMenu* menu, const QOR_MENU_HELPER* table, juce::ApplicationCommandManager* manager)
{
    if (menu == nullptr || table == nullptr)
        return;

    std::vector<std::unique_ptr<juce::PopupMenu>> openMenus; // submenus being filled, innermost last
    // Runs parallel to openMenus, one title for each open submenu, because a submenu is added to
    // its parent only when it closes and needs its title then.
    juce::StringArray titles;

    // Rows go into the innermost open submenu, or into the caller's menu when none is open.
    auto current = [&]() -> juce::PopupMenu& { return openMenus.empty() ? *menu : *openMenus.back(); };

    auto closeInnermost = [&]
    {
        // The child must leave the stack before current() is called, so that current() names its
        // parent. With A open and B open inside it, closing B adds it to A, and closing A then
        // adds that to the caller's menu.
        auto child = std::move (openMenus.back());
        openMenus.pop_back();
        const auto title = titles[titles.size() - 1];
        titles.remove (titles.size() - 1);
        AddSubmenu (current(), std::move (*child), title);
    };

    for (auto* row = table;; ++row)
    {
        const auto id = row->identifier;

        if (id == QOR_MENU_END)
        {
            // The end row ends the table even inside a submenu: nothing past it is read.
            while (! openMenus.empty())
                closeInnermost();
            return;
        }

        if (id == QOR_MENU_CLOSE_SUBMENU)
        {
            // A close row with no open submenu ends the reading, as the end row does.
            if (openMenus.empty())
                return;

            closeInnermost();
        }
        else if (id == QOR_MENU_OPEN_SUBMENU)
        {
            openMenus.push_back (std::make_unique<juce::PopupMenu>());
            titles.add (FieldText (row->name));
        }
        else if (id == QOR_MENU_SEPARATOR)
        {
            current().addSeparator();
        }
        else if (manager != nullptr)
        {
            // With a manager, the command's own state decides whether the item is enabled or
            // ticked, and the row's two flags are not used. JUCE adds nothing for an id the
            // manager has not registered.
            current().addCommandItem (manager, id, FieldText (row->name));
        }
        else
        {
            current().addItem (id, FieldText (row->name), row->enabled, row->ticked);
        }
    }
}

bool QORPopupMenu_GetAllIds (const QOR_MENU_HELPER* table, juce::Array<int>* ids)
{
    if (table == nullptr || ids == nullptr)
        return false;

    // Only ids below QOR_MENU_CLOSE_SUBMENU are collected. Ids already in the array are kept and
    // not added twice, so several tables can be gathered into one list.
    for (auto* row = table; row->identifier != QOR_MENU_END; ++row)
        if (row->identifier < QOR_MENU_CLOSE_SUBMENU)
            ids->addIfNotAlreadyThere (row->identifier);

    return true;
}

bool QORPopupMenu_GetStrings (
    const QOR_MENU_HELPER* table, int identifier, juce::String& name, juce::String& description, juce::String& category)
{
    if (table == nullptr)
        return false;

    // The first row with the identifier wins. Without a match the three strings stay as the caller
    // passed them.
    for (auto* row = table; row->identifier != QOR_MENU_END; ++row)
    {
        if (row->identifier == identifier)
        {
            name = FieldText (row->name);
            description = FieldText (row->description);
            category = FieldText (row->category);
            return true;
        }
    }

    return false;
}

QOR_MENU_HELPER* QORPopupMenu_CopyMenuHelper (const QOR_MENU_HELPER* table)
{
    if (table == nullptr)
        return nullptr;

    // Starts at 1 to count the end row too: two items and the end row make 3 rows, so the copy is
    // ended like its source.
    size_t rows = 1;
    while (table[rows - 1].identifier != QOR_MENU_END)
        ++rows;

    // The caller owns the copy and must release it with delete[]. The byte-wise copy relies on
    // rows that hold their texts in place.
    auto* copy = new QOR_MENU_HELPER[rows];
    std::memcpy (copy, table, rows * sizeof (QOR_MENU_HELPER));
    return copy;
}

bool QORHotKey_GetKeyPress (const QOR_HOTKEY* table, int command, juce::KeyPress& keyPress)
{
    if (table == nullptr)
        return false;

    // Command 0 is the end mark, so it can never be found as a command. Where a command has
    // several rows, the first one gives the key press.
    for (auto* row = table; row->command != 0; ++row)
    {
        if (row->command == command)
        {
            // The table's modifier bits are its own and are translated one by one into JUCE's
            // flags.
            int flags = 0;
            if ((row->modifiers & QOR_HOTKEY_SHIFT) != 0)
                flags |= juce::ModifierKeys::shiftModifier;
            if ((row->modifiers & QOR_HOTKEY_CTRL) != 0)
                flags |= juce::ModifierKeys::ctrlModifier;
            if ((row->modifiers & QOR_HOTKEY_ALT) != 0)
                flags |= juce::ModifierKeys::altModifier;
            // The platform's command key: Cmd on macOS, Ctrl elsewhere.
            if ((row->modifiers & QOR_HOTKEY_COMMAND) != 0)
                flags |= juce::ModifierKeys::commandModifier;
#if ! JUCE_MAC
            // Command and Control are one key here; Ctrl+Alt keeps such a row apart from the Command row
            // with the same letter.
            if ((row->modifiers & QOR_HOTKEY_COMMAND) != 0 && (row->modifiers & QOR_HOTKEY_CTRL) != 0)
                flags |= juce::ModifierKeys::altModifier;
#endif

            // A text character of 0 lets JUCE match on key code and modifiers, whatever character
            // the key press produces.
            keyPress = juce::KeyPress (row->keyCode, juce::ModifierKeys (flags), 0);
            return true;
        }
    }

    return false;
}
