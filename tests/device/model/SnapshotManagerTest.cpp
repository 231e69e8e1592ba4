/*
 * Checks the snapshot list, the menu built from it, the scene clipboard and the singleton's
 * lifetime. The menu tests fill a local SnapshotManager through AddThree, let AppendMenu write
 * into a fresh PopupMenu and flatten the result with SnapshotItems into plain records to compare.
 * CommandTarget supplies the command state that the enabled flag of the items follows. The
 * singleton test deletes the shared instance for good, so the other tests work on managers of
 * their own.
 */
#include "device/model/snapshots/SnapshotManager.h"
#include "device/model/snapshots/SceneClipboard.h"

#include <gtest/gtest.h>

namespace
{
    constexpr juce::uint16 loadSnapshotCommand = 0x0123;

    struct MenuItem
    {
        juce::String text;
        int id;
        bool enabled;
        bool ticked;
    };

    // Items of the "Load Snapshot" submenu, checking it is the menu's only entry.
    std::vector<MenuItem> SnapshotItems (const juce::PopupMenu& menu)
    {
        std::vector<MenuItem> items;
        juce::PopupMenu::MenuItemIterator top (menu);
        // EXPECT is used throughout because the ASSERT macros return void and can't be used in a
        // function that returns a value.
        EXPECT_TRUE (top.next());
        const auto& entry = top.getItem();
        EXPECT_EQ (entry.text, "Load Snapshot");
        EXPECT_TRUE (entry.isEnabled);
        if (entry.subMenu == nullptr)
            return items;

        juce::PopupMenu::MenuItemIterator sub (*entry.subMenu);
        while (sub.next())
        {
            const auto& item = sub.getItem();
            items.push_back ({ item.text, item.itemID, item.isEnabled, item.isTicked });
        }
        EXPECT_FALSE (top.next());
        return items;
    }

    // Minimal target with one command. The command manager asks getCommandInfo() for the current
    // state, so flipping disabled changes what the next AppendMenu sees without registering again.
    struct CommandTarget : juce::ApplicationCommandTarget
    {
        bool disabled = false;

        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& commands) override { commands.add (loadSnapshotCommand); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo ("Load Snapshot", {}, "File", 0);
            info.setActive (! disabled);
            juce::ignoreUnused (id);
        }
        bool perform (const InvocationInfo&) override { return true; }
    };

    // Adding puts each snapshot in front, so the indices become 0 = C, 1 = B, 2 = A.
    void AddThree (SnapshotManager& snapshots)
    {
        snapshots.AddSnapshot ("A", "/snaps/A.syx");
        snapshots.AddSnapshot ("B", "/snaps/B.syx");
        snapshots.AddSnapshot ("C", "/snaps/C.syx");
    }
} // namespace

TEST (SnapshotManager, KeepsTheNewestSnapshotFirst)
{
    SnapshotManager snapshots;
    EXPECT_FALSE (snapshots.HasSnaphots());
    AddThree (snapshots);
    EXPECT_TRUE (snapshots.HasSnaphots());

    juce::String name, path;
    ASSERT_TRUE (snapshots.GetSnapshotName (0, name));
    EXPECT_EQ (name, "C");
    ASSERT_TRUE (snapshots.GetSnapshotFilePath (2, path));
    EXPECT_EQ (path, "/snaps/A.syx");

    // A marker value shows that a failed lookup leaves the output string alone; index 3 is one
    // past the last of three.
    path = "unchanged";
    EXPECT_FALSE (snapshots.GetSnapshotFilePath (3, path));
    EXPECT_FALSE (snapshots.GetSnapshotName (3, name));
    EXPECT_EQ (path, "unchanged");

    EXPECT_FALSE (snapshots.RemoveSnapshot (3));
    // Removing B at index 1 moves A down from 2 to 1.
    EXPECT_TRUE (snapshots.RemoveSnapshot (1));
    ASSERT_TRUE (snapshots.GetSnapshotName (1, name));
    EXPECT_EQ (name, "A");

    snapshots.Clear();
    EXPECT_FALSE (snapshots.HasSnaphots());
}

TEST (SnapshotManager, MenuNumbersTheNewestHighestAndPacksTheIndex)
{
    SnapshotManager snapshots;
    AddThree (snapshots);

    CommandTarget target;
    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);

    juce::PopupMenu menu;
    snapshots.AppendMenu (&menu, &commands, loadSnapshotCommand);
    const auto items = SnapshotItems (menu);
    ASSERT_EQ (items.size(), 3u);

    // The label number is the count minus the index, 3 - 0 for C, so a snapshot keeps its number
    // when newer ones are added.
    const char* const texts[] = { "3: C", "2: B", "1: A" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (items[(size_t) i].text, texts[i]);
        // Index in the upper 16 bits, command in the lower: A at index 2 gets 0x20123.
        EXPECT_EQ (items[(size_t) i].id, i * 0x10000 + 0x0123);
        EXPECT_TRUE (items[(size_t) i].enabled);
        EXPECT_FALSE (items[(size_t) i].ticked);
    }

    target.disabled = true;
    juce::PopupMenu disabledMenu;
    snapshots.AppendMenu (&disabledMenu, &commands, loadSnapshotCommand);
    for (const auto& item : SnapshotItems (disabledMenu))
        EXPECT_FALSE (item.enabled);

    commands.setFirstCommandTarget (nullptr);
}

TEST (SnapshotManager, MenuWithoutCommandsOrSnapshots)
{
    SnapshotManager snapshots;
    AddThree (snapshots);

    juce::PopupMenu menu;
    snapshots.AppendMenu (&menu, nullptr, loadSnapshotCommand);
    const auto items = SnapshotItems (menu);
    ASSERT_EQ (items.size(), 3u);
    for (const auto& item : items)
        EXPECT_FALSE (item.enabled);

    // Nothing is registered here, so the command id can't be resolved and the items are disabled
    // as well.
    juce::ApplicationCommandManager unknownCommand;
    juce::PopupMenu unknownMenu;
    snapshots.AppendMenu (&unknownMenu, &unknownCommand, loadSnapshotCommand);
    for (const auto& item : SnapshotItems (unknownMenu))
        EXPECT_FALSE (item.enabled);

    SnapshotManager empty;
    juce::PopupMenu emptyMenu;
    empty.AppendMenu (&emptyMenu, nullptr, loadSnapshotCommand);
    // Even with no snapshots SnapshotItems expects the enabled Load Snapshot entry; just its list
    // of items is empty.
    EXPECT_TRUE (SnapshotItems (emptyMenu).empty());

    // Passes by returning: a null menu must be tolerated.
    empty.AppendMenu (nullptr, nullptr, loadSnapshotCommand);
}

TEST (SceneClipboard, StartsEmptyAndInitEmptiesAUsedOne)
{
    SceneClipboard clipboard;
    EXPECT_EQ (clipboard.fixed.scene, -1);

    clipboard.fixed.scene = 3;
    clipboard.fixed.returnScene = 2;
    clipboard.fixed.partnerScene = 5;
    // Fields are dirtied first so that the checks after Init() can't pass on untouched defaults.
    clipboard.fixed.values[SCENE_SLOT_CONTROLLER1] = { true, 12.5f, 900 };
    clipboard.xyStates.add ({ 106, 1 });
    clipboard.bypassStates.add ({ 112, 0 });

    clipboard.Init();
    // scene goes back to -1 and not to 0, so zero-filling the struct would not do.
    EXPECT_EQ (clipboard.fixed.scene, -1);
    EXPECT_EQ (clipboard.fixed.returnScene, 0);
    EXPECT_EQ (clipboard.fixed.partnerScene, 0);
    for (const auto& slot : clipboard.fixed.values)
    {
        EXPECT_FALSE (slot.valid);
        EXPECT_EQ (slot.displayedValue, 0.0f);
        EXPECT_EQ (slot.value, 0);
    }
    EXPECT_TRUE (clipboard.xyStates.isEmpty());
    EXPECT_TRUE (clipboard.bypassStates.isEmpty());
}

TEST (SnapshotManager, SingletonIsCreatedOnceAndNotAfterItsDeletion)
{
    auto* instance = SnapshotManager::getInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (SnapshotManager::getInstance(), instance);

    SnapshotManager::deleteInstance();
    // Asked without creating, so this check can't bring an instance back; the next line shows that
    // getInstance() doesn't either.
    EXPECT_EQ (SnapshotManager::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (SnapshotManager::getInstance(), nullptr);
}
