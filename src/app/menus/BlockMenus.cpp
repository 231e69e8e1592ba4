/*
 * Builds the block menus and runs what the user picks from them. An insert or recall item carries
 * its command and a 16-bit argument packed into the item id, and RunBlockMenuChoice unpacks that
 * id again, so both sides must agree on the packing. The builders decide from the grid, the
 * library and the caller's state which items are enabled. The command manager is asked once more
 * when a choice is run.
 */
#include "app/menus/BlockMenus.h"

#include "app/Xj5CommandTarget.h"
#include "device/model/blocks/BlockLibraryManager.h"
#include "device/model/grid/QORGrid.h"
#include "device/model/tables/CommandPacking.h"
#include "device/protocol/QORUtilities.h"
#include "ui/toolkit/images/ImageDepot.h"

namespace
{
    // Packed into item ids and also used as they are to ask the command manager whether the
    // command is enabled.
    constexpr juce::uint16 insertCommand = 2000;
    constexpr juce::uint16 recallCommand = 2002;

    // One Recall submenu in the making: the saved blocks of one type.
    struct LIBRARY_SUBMENU_DATA
    {
        juce::int32 type = 0;
        juce::String friendlyName;
        juce::Image icon;
        juce::Array<juce::Uuid> uuids;
    };

    // Missing images give an invalid Image, which MenuItem takes as "no picture"; the icon helpers
    // below rely on this too.
    juce::Image MenuIcon (const BLOCK_IMAGES* images)
    {
        return images != nullptr ? images->menuIcon : juce::Image();
    }

    juce::Image EffectIcon (const ImageDepot* depot, juce::uint16 effectId)
    {
        return depot != nullptr ? MenuIcon (depot->GetBlockImagesForEffectId (effectId)) : juce::Image();
    }

    juce::Image TypeIcon (const ImageDepot* depot, XJ5::EFFECT_TYPE type)
    {
        return depot != nullptr ? MenuIcon (depot->GetBlockImagesForEffectType (type)) : juce::Image();
    }

    juce::PopupMenu::Item MenuItem (const juce::String& text, const juce::Image& icon, juce::uint32 id, bool enabled)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = static_cast<int> (id);
        item.isEnabled = enabled;
        if (icon.isValid())
            item.image = std::make_unique<juce::DrawableImage> (icon);
        return item;
    }

    // Added as an item so that it stays enabled even when empty (addSubMenu would disable an empty one).
    void AddSubmenu (juce::PopupMenu& parent, juce::PopupMenu child, const juce::String& title, const juce::Image& icon)
    {
        // Id 0 is what JUCE reports when nothing was chosen, so the heading itself stands for no
        // command.
        auto item = MenuItem (title, icon, 0, true);
        item.subMenu = std::make_unique<juce::PopupMenu> (std::move (child));
        parent.addItem (std::move (item));
    }

    bool IsInsertable (juce::uint16 id)
    {
        return ! XJ5::IsEffectFootswitchOnly (id) && XJ5::IsCompatibleEffect (id)
               && XJ5::CanEffectBeInsertedInGrid (id);
    }
} // namespace

// The QOR_MENU_END row must stay last: BuildLibraryMenu walks the copied rows until it meets it.
const QOR_MENU_HELPER g_menuBlockLibrary[] = {
    { 1700, "Save...", "", "Block", true, false },   { 1701, "Save As...", "", "Block", true, false },
    { QOR_MENU_SEPARATOR, "", "", "", true, false }, { 1702, "Rename", "", "Block", true, false },
    { 1703, "Delete", "", "Block", true, false },    { QOR_MENU_SEPARATOR, "", "", "", true, false },
    { QOR_MENU_END, "", "", "", true, false },
};

// A command counts as enabled only if some target takes it and that target, which fills in `info`,
// does not flag it as disabled. Without a manager nothing is enabled.
bool IsMenuCommandEnabled (juce::ApplicationCommandManager* manager, int command)
{
    if (manager == nullptr)
        return false;

    juce::ApplicationCommandInfo info (command);
    return manager->getTargetForCommand (command, info) != nullptr
           && (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
}

void BuildInsertMenu (juce::PopupMenu& menu,
                      QORGrid& grid,
                      bool insertEnabled,
                      const ImageDepot* depot,
                      const STRING_VALUE_LIST* effectNames)
{
    juce::StringArray names;
    // The grouping below compares each name only with the group that is open, so names with the
    // same base must stand next to each other, as sorting puts them.
    GetSortedStringValueList (effectNames, names);

    juce::String shuntName;
    XJ5::GetEffectName (XJ5::ID_SHUNT_FIRST, shuntName);
    // The shunt goes first, outside the groups. It is judged by whether a shunt id is still free
    // (-1 means none) and not by whether one is already in the grid.
    menu.addItem (MenuItem (shuntName, EffectIcon (depot, XJ5::ID_SHUNT_FIRST),
                            MenuCommand_BitPack (insertCommand, XJ5::ID_SHUNT_FIRST),
                            insertEnabled && grid.GetNextAvailableShuntId (nullptr) != -1));
    menu.addSeparator();

    // Names ending in a digit gather in one submenu per base name ("Compressor 2" under "Compressor").
    std::unique_ptr<juce::PopupMenu> group;
    juce::String groupName;
    juce::Image groupIcon;
    // Does nothing when no group is open. It clears `group` but leaves `groupName` as it was,
    // which the loop below has to allow for.
    auto closeGroup = [&]
    {
        if (group != nullptr)
            AddSubmenu (menu, std::move (*group), groupName, groupIcon);
        group.reset();
    };

    // With "Compressor 1", "Compressor 2", "Looper": the first opens the group "Compressor", the
    // second has the same base and joins it, and the third, with base "Loope", closes the group
    // and goes straight into the menu.
    for (const auto& name : names)
    {
        const auto id = static_cast<juce::uint16> (GetValueByString (effectNames, name));
        if (! IsInsertable (id))
            continue;

        const auto baseName = name.dropLastCharacters (1).trim();
        const auto icon = EffectIcon (depot, id);
        // An effect already in the grid stays visible but disabled.
        auto item =
            MenuItem (name, icon, MenuCommand_BitPack (insertCommand, id), insertEnabled && ! grid.FindEffectId (id));

        if (baseName != groupName || group == nullptr)
        {
            if (baseName == groupName && group == nullptr)
            {
                // The base still matches the last title although its group was closed by a plain
                // item, so a new group opens under the same title.
                group = std::make_unique<juce::PopupMenu>();
            }
            else
            {
                closeGroup();
                if (! juce::CharacterFunctions::isDigit (name.getLastCharacter()))
                {
                    menu.addItem (std::move (item));
                    continue;
                }

                group = std::make_unique<juce::PopupMenu>();
                groupName = baseName;
            }
        }

        // The submenu ends up with the icon of the last item added to it.
        groupIcon = icon;
        group->addItem (std::move (item));
    }

    // The loop closes a group only when another name follows, so the last one is added here.
    closeGroup();
}

// Starts from the fixed command rows and adds a Recall submenu with one submenu per effect type.
// If the library gives no type inventory, the menu comes back without Recall; if the base menu
// cannot be created, the result is null.
juce::PopupMenu* BuildLibraryMenu (const BlockLibraryManager& library,
                                   juce::ApplicationCommandManager* manager,
                                   const LibraryMenuState& state,
                                   const ImageDepot* depot)
{
    // Command items show the command's own name, not the row's.
    std::unique_ptr<QOR_MENU_HELPER[]> rows (QORPopupMenu_CopyMenuHelper (g_menuBlockLibrary));
    if (manager != nullptr)
        for (auto* row = rows.get(); row->identifier != QOR_MENU_END; ++row)
            row->name[0] = 0;

    auto* menu = QORPopupMenu_Create (rows.get(), manager);
    if (menu == nullptr)
        return nullptr;

    juce::Array<XJ5::EFFECT_TYPE> types;
    if (! library.GetEffectTypeInventory (types))
        return menu;

    juce::OwnedArray<LIBRARY_SUBMENU_DATA> records;
    juce::StringArray names;
    for (const auto type : types)
    {
        if (type == XJ5::EFFECT_TYPE_INPUT_NOISEGATE || type == XJ5::EFFECT_TYPE_OUTPUT_MIXER
            || type == XJ5::EFFECT_TYPE_CONTROLLERS)
            continue;

        auto* record = records.add (new LIBRARY_SUBMENU_DATA());
        record->type = type;
        record->friendlyName = GetStringByValue (XJ5::g_effectTypeFriendlyStrings, type);
        record->icon = TypeIcon (depot, type);
        library.GetBlocksMatchingType (type, record->uuids);
        names.add (record->friendlyName);
    }
    // Only the names are sorted; each is then matched back to its record. The first record with
    // that name wins, so the types' friendly names have to differ.
    names.sortNatural();

    juce::PopupMenu recall;
    for (const auto& name : names)
    {
        const LIBRARY_SUBMENU_DATA* record = nullptr;
        for (auto* candidate : records)
            if (candidate->friendlyName == name)
            {
                record = candidate;
                break;
            }

        const auto type = static_cast<XJ5::EFFECT_TYPE> (record->type);
        // A block can be recalled when the selected type is the same or a free block of that type
        // exists. An unset `hasFreeBlock` leaves only the first way.
        const bool typeAvailable = state.selectedType == type || (state.hasFreeBlock && state.hasFreeBlock (type));
        juce::PopupMenu blocks;
        for (const auto& uuid : record->uuids)
        {
            auto* entry = library.GetBlock (uuid);
            // An id the library no longer resolves is left out.
            if (entry == nullptr)
                continue;

            juce::String entryName;
            entry->GetName (entryName);
            // The run-time id stands in for the block because a Uuid has 128 bits and the packed
            // argument only 16.
            blocks.addItem (MenuItem (entryName, record->icon,
                                      MenuCommand_BitPack (recallCommand, entry->GetRunTimeId()),
                                      state.recallEnabled && typeAvailable));
        }
        AddSubmenu (recall, std::move (blocks), record->friendlyName, record->icon);
    }

    AddSubmenu (*menu, std::move (recall), "Recall", {});
    return menu;
}

// Takes ownership of the submenu. A null one leaves the menu untouched, without a stray separator.
void AppendSubmenu (juce::PopupMenu& menu, std::unique_ptr<juce::PopupMenu> submenu, const juce::String& title)
{
    if (submenu == nullptr)
        return;

    menu.addSeparator();
    juce::PopupMenu::Item item (title);
    item.subMenu = std::move (submenu);
    item.isEnabled = true;
    menu.addItem (std::move (item));
}

void RunBlockMenuChoice (int itemId, juce::ApplicationCommandManager* manager, Xj5CommandTarget& target)
{
    juce::uint16 command = 0, argument = 0;
    MenuCommand_BitUnpack (static_cast<juce::uint32> (itemId), command, argument);
    // Ids that unpack to any other command are ignored. The enabled state is checked again because
    // it may have changed since the menu was built.
    if ((command != insertCommand && command != recallCommand) || ! IsMenuCommandEnabled (manager, command))
        return;

    if (command == insertCommand)
        target.ExecuteInsertEffect (argument);
    else
        target.ExecuteInsertLibraryBlock (argument);
}
