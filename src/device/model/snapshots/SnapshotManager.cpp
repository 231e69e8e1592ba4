/*
 * Keeps a list of snapshot names and file paths, the last added first, and builds the menu that
 * offers them. An index is a position in the current list, so adding or removing a snapshot shifts
 * others and an index should not be kept across such a change. AppendMenu puts the same index into
 * its item ids, which ties a menu to the list it was built from.
 */
#include "device/model/snapshots/SnapshotManager.h"

#include "device/model/tables/CommandPacking.h"

JUCE_IMPLEMENT_SINGLETON (SnapshotManager)

SnapshotManager::~SnapshotManager()
{
    clearSingletonInstance();
}

void SnapshotManager::AddSnapshot (const juce::String& name, const juce::String& path)
{
    snapshots.insert (0, { name, path });
}

bool SnapshotManager::GetSnapshotName (unsigned long index, juce::String& name) const
{
    // Compared before the narrowing to int, so a huge index cannot turn negative. On false, `name`
    // keeps what it held.
    if (index >= static_cast<unsigned long> (snapshots.size()))
        return false;

    name = snapshots.getReference (static_cast<int> (index)).first;
    return true;
}

bool SnapshotManager::GetSnapshotFilePath (unsigned long index, juce::String& path) const
{
    if (index >= static_cast<unsigned long> (snapshots.size()))
        return false;

    path = snapshots.getReference (static_cast<int> (index)).second;
    return true;
}

bool SnapshotManager::RemoveSnapshot (unsigned long index)
{
    if (index >= static_cast<unsigned long> (snapshots.size()))
        return false;

    // Drops only the list entry; the snapshot's file is not touched.
    snapshots.remove (static_cast<int> (index));
    return true;
}

bool SnapshotManager::HasSnaphots() const
{
    return ! snapshots.isEmpty();
}

void SnapshotManager::Clear()
{
    snapshots.clear();
}

void SnapshotManager::AppendMenu (juce::PopupMenu* menu,
                                  juce::ApplicationCommandManager* commands,
                                  juce::uint16 commandId)
{
    if (menu == nullptr)
        return;

    // Without a command manager, or with a command it does not know, the entries are listed but
    // cannot be chosen.
    bool enabled = false;
    if (commands != nullptr && commands->getCommandForID (commandId) != nullptr)
    {
        juce::ApplicationCommandInfo info (commandId);
        // This call also fills `info` with the target's current flags, so it must precede the test
        // below. When no target is found, the entries stay enabled.
        const auto* target = commands->getTargetForCommand (commandId, info);
        enabled = target == nullptr || (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    juce::PopupMenu submenu;
    const int count = snapshots.size();
    for (int index = 0; index < count; ++index)
    {
        const auto itemId = static_cast<int> (MenuCommand_BitPack (commandId, static_cast<juce::uint16> (index)));
        // Labels count down while indexes count up: of three snapshots, index 0 shows 3 and the
        // oldest shows 1. Adding another therefore leaves the existing numbers as they were.
        submenu.addItem (itemId, juce::String (count - index) + ": " + snapshots.getReference (index).first, enabled,
                         false);
    }

    // Added as an item because addSubMenu disables an empty submenu; this one stays enabled.
    juce::PopupMenu::Item item ("Load Snapshot");
    item.subMenu = std::make_unique<juce::PopupMenu> (std::move (submenu));
    item.itemID = 0; // a submenu title, not a command
    item.isEnabled = true;
    menu->addItem (std::move (item));
}
