#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class GlobalConfiguration;
class PresetManager;
class SnapshotManager;
class Xj5CommandTarget;

// The commands that move names and presets between the device and files: the name lists written as text,
// SysEx files imported into the edit buffer, a SysEx file described, snapshots loaded, and the snapshots
// folder and the release notes opened in the desktop. Choosers and boxes go through UserPrompt, the desktop
// through DesktopOpener.
class Xj5FileCommands
{
public:
    enum class PendingExport
    {
        presetList,
        factoryCabs,
        userCabs
    };

    struct World
    {
        PresetManager* sequencer = nullptr;
        GlobalConfiguration* settings = nullptr;
        SnapshotManager* snapshots = nullptr;
        // Remembers an export that waits for the name refresh it starts.
        std::function<void (PendingExport)> markPending;
        // Offers the presets of a multi-preset file in the picker, taking their streams; false without one.
        std::function<bool (juce::OwnedArray<juce::MemoryBlock>&, const juce::StringArray&, const juce::StringArray&)>
            offerPresets;
    };

    explicit Xj5FileCommands (const World& world) : m_world (world) {}

    // The program's singletons.
    static World ProgramWorld();

    // Fills the command target's slots of these commands; each run works with the program's singletons.
    static void InstallInto (Xj5CommandTarget& target);

    void HandleExportTextPresets();
    void HandleExportTextCabs (bool factory);
    void ExportPresetList();
    void ExportCabList (bool factory);

    void HandleFileImport();
    void HandleFileImportTemplate();
    // The file into the edit buffer (one preset, a preset-cab bundle); false after a warning otherwise.
    bool ImportPresetFile (const juce::File& file, bool rememberFolder);
    bool ImportPresetFile_BatchPlusCab (juce::MemoryBlock& data, juce::uint8 model, juce::String& error);

    void HandleToolsGetSysexInfo();
    void HandleHelpReleaseNotes();
    void HandleSnapshotShowFolder();
    void HandleSnapshotLoadPreset (juce::uint16 index);

    // What the preset picker offers for the presets of a file: number texts ("17-1  ") and names.
    struct PickerEntries
    {
        juce::StringArray numbers;
        juce::StringArray names;
    };
    static PickerEntries PreparePickerEntries (const juce::Array<juce::MemoryBlock*>& presets);

    static juce::File ReleaseNotesFile();

private:
    void ImportChosenFile (const juce::String& title, const juce::String& folder, bool rememberFolder);
    // The message of a refused import; empty when the file went to the device.
    juce::String ImportFileData (juce::MemoryBlock& data, juce::uint8 deviceModel);

    World m_world;
};
