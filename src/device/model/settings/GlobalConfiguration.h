#pragma once

#include "device/model/colours/ColorAssignment.h"
#include "device/model/settings/SettingsStore.h"

// The program's settings: one properties file of named keys, loaded at start-up and written at exit.
// Other parts read and change the public fields; only Save puts them into the file.
class GlobalConfiguration
{
public:
    // Where the store keeps its files and where "documents" and "home" are. The program uses Default();
    // tests point every folder at a temporary one.
    struct FOLDERS
    {
        juce::File settings;  // holds the settings file, the colour tags and by default the definitions cache
        juce::File documents; // base of the default export, snapshot, template and block folders
        juce::File home;      // the updater's fallback download folder

        static FOLDERS Default();
    };

    GlobalConfiguration (const juce::String& defaultMidiIn,
                         const juce::String& defaultMidiOut,
                         const FOLDERS& folders = FOLDERS::Default());
    virtual ~GlobalConfiguration();

    // Reads every key, keeping the current field when a key is absent and applying the range rules.
    // False when the file exists but does not load, and the fields keep their defaults: a file refused by
    // SafeXmlReader (or not a settings file) is set aside as a copy, of which only the newest few are kept;
    // a file that could not be read stays where it is and is not written in this run. The user is told
    // once which file and why.
    virtual bool Load();
    // Reads the file anew, then loads as Load does: another copy of the program wrote it since the first read.
    bool Reload();

    // Puts every field into the file and writes it (atomically); false when it could not be written, and
    // the old file is kept. The first failure in a run is shown to the user.
    virtual bool Save();

    void GetExportMRUDirectory (juce::String& path);
    void GetImportMRUDirectory (juce::String& path);
    void GetPresetTemplateDirectory (juce::String& path);
    void GetSysexInfoMRUDirectory (juce::String& path);

    // Replaces `path` by the documents folder when nothing exists there.
    void ValidateDirectory (juce::String& path) const;

    // Creates the templates folder when missing; a failure is shown as a warning.
    bool CreateTemplateDirectory();

    // The updater's keys, which it reads and writes itself.
    juce::String GetAutoUpdateDirectory();
    void SetAutoUpdateDirectory (const juce::String& path);
    bool GetAutoUpdateSkipCheck();
    void SetAutoUpdateSkipCheck (bool skip);

    juce::File GetSettingsFile();
    // The file of named keys itself, for the update check that keeps its own keys there; may be null.
    SettingsStore* GetSettingsStore() { return GetSettings(); }
    juce::File GetColorAssignmentsFile();

    // The user's colour tags, kept in their own file beside the settings file. Load and Save bring
    // them along; a tag file that fails to load is kept as a copy before the next save replaces it.
    ColorAssignment& GetColorAssignment() { return colorAssignment; }
    bool LoadColorAssignments();
    bool SaveColorAssignments();
    const FOLDERS& GetFolders() const { return folders; }

    //==========================================================================
    juce::String mruDirectory;
    juce::String mruDirImport;
    juce::String mruSysexInfo;
    juce::String mainWindowState;
    juce::String brekChangeWindowState;
    // Scheme and host of the preset exchange ("https://..."); empty, the default, sends nothing.
    juce::String brekChangeBaseAddress;
    // Where the user gets an update that must be installed by hand; empty, the default, names none.
    juce::String supportSiteAddress;
    juce::String snapshotsDir;
    juce::String effectDefsDir;
    juce::String blocksDefsDir;
    juce::String templatesDir;
    juce::String midiIn;
    juce::String midiOut;
    int mouseScrolling = 1;
    int knobTracking = 1;
    int language = 1;
    bool promptManagerLoad = true;
    bool promptManagerWaitTime = true;
    bool promptManagerResync = true;
    bool showTooltips = true;
    bool checkForUpdate = true;
    bool allowMoreThanOne = false;
    bool searchNumberAndName = true;
    bool browserRecurseDirectories = true;
    bool browserPresetClearList = true;
    double browserSplitterPreset = 0.0;
    bool checkAutoPauseOnResync = true;
    int irProcessingMode = 1;
    int irOutputFormat = 1;

    // The cipher key of the device's impulse-response payloads (32 hexadecimal digits); empty unless
    // configured. It is never logged or shown.
    juce::String irCipherKey;

    // Fields that no key stores.
    bool tunerDisplay = true;
    juce::uint16 presetNumberOffset = 0; // read by the preset-exchange window
    bool runtimeFlag = false;
    int runtimeValue1 = -1; // the device's MIDI channel (1-16), once the device has reported it
    int runtimeValue2 = -1; // the device's display offset, once reported

protected:
    // Typed reads of one key that fall back to `fallback` when the key is absent or its text is not a
    // plain number; range rules are the caller's.
    int ReadInteger (SettingsStore& file, const char* key, int fallback);
    bool ReadBoolean (SettingsStore& file, const char* key, bool fallback);
    double ReadReal (SettingsStore& file, const char* key, double fallback);

    // The file of named keys, loaded when first asked for; nothing when a file that does not load could
    // not be set aside, so that nothing overwrites it in this run.
    SettingsStore* GetSettings();

    void ReportWarning (const juce::String& title, const juce::String& text);

    juce::String DocumentsPath() const;

    // Validates the stored folder in place (the replacement is saved later) and returns it.
    juce::String ValidatedFolder (juce::String& field) const;

private:
    // Loads the file; one refused by the reader is moved to a copy's name. False when it had to stay.
    bool LoadSettingsFile();

    FOLDERS folders;
    SettingsStore settingsStore;
    ColorAssignment colorAssignment;
    juce::String defaultMidiIn;
    juce::String defaultMidiOut;
    bool settingsFileChecked = false;
    bool settingsFileUsable = true;
    bool settingsFileUnreadable = false;
    bool saveFailureReported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalConfiguration)
};
