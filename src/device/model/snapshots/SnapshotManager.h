#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The preset snapshots taken during this run, newest first. Only the list lives here; the snapshot
// files stay in their folder. Process-wide singleton; tests construct their own.
class SnapshotManager
{
public:
    SnapshotManager() = default;
    ~SnapshotManager();

    void AddSnapshot (const juce::String& name, const juce::String& path);
    bool GetSnapshotName (unsigned long index, juce::String& name) const;
    bool GetSnapshotFilePath (unsigned long index, juce::String& path) const;
    bool RemoveSnapshot (unsigned long index);
    bool HasSnaphots() const;
    void Clear();

    // Adds the "Load Snapshot" submenu: one item per snapshot, numbered so the newest carries the highest
    // number, each item the command with the snapshot index as its argument.
    void AppendMenu (juce::PopupMenu* menu, juce::ApplicationCommandManager* commands, juce::uint16 commandId);

    JUCE_DECLARE_SINGLETON (SnapshotManager, true)

private:
    juce::Array<std::pair<juce::String, juce::String>> snapshots; // name, path

    JUCE_DECLARE_NON_COPYABLE (SnapshotManager)
};
