/*
 * Holds the program's settings as fields and moves them to and from a settings store. The
 * constructor fills in defaults, Load overwrites them with what the file holds, and Save copies
 * the fields back and writes the file. Both go through GetSettings, which loads the file on first
 * use and returns null when that file must not be overwritten in this run. The auto-update values
 * have no fields and go straight to the store, so the destructor writes out what is still pending.
 * Colour assignments live in a file of their own and are loaded even when the settings are not
 * available.
 */
#include "device/model/settings/GlobalConfiguration.h"
#include "device/model/prompts/UserPrompt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // These keys are the names under which values are stored, so changing one makes the value in
    // an existing file go unread.
    const char* const kMruDirectory = "MRU_DIRECTORY";
    const char* const kMruDirImport = "MRU_DIR_IMPORT";
    const char* const kMruSysexInfo = "MRU_SYSEX_INFO";
    const char* const kMainWindowState = "MAIN_WINDOW_STATE";
    const char* const kBrekChangeWindowState = "BREKCHANGE_WINDOW_STATE";
    const char* const kBrekChangeBaseAddress = "BREKCHANGE_BASE_ADDRESS";
    const char* const kSupportSiteAddress = "SUPPORT_SITE_ADDRESS";
    const char* const kSnapshotsDir = "SNAPSHOTS_DIR";
    const char* const kEffectDefsDir = "EFFECT_DEFS_DIR";
    const char* const kBlocksDefsDir = "BLOCKS_DEFS_DIR";
    const char* const kTemplatesDir = "TEMPLATES_DIR";
    const char* const kMidiIn = "MIDI_IN";
    const char* const kMidiOut = "MIDI_OUT";
    const char* const kMouseScrolling = "MOUSE_SCROLLING";
    const char* const kKnobTracking = "KNOB_TRACKING";
    const char* const kLanguage = "LANGUAGE";
    const char* const kPromptManagerLoad = "PROMPT_MANAGER_LOAD";
    const char* const kPromptManagerWaitTime = "PROMPT_MANAGER_WAIT_TIME";
    const char* const kPromptManagerResync = "PROMPT_MANAGER_RESYNC";
    const char* const kShowTooltips = "SHOW_TOOLTIPS";
    const char* const kCheckForUpdate = "CHECK_FOR_UPDATE";
    const char* const kAllowMoreThanOne = "ALLOW_MORE_THAN_ONE";
    const char* const kSearchNumberAndName = "SEARCH_NUMBER_AND_NAME";
    const char* const kBrowserRecurseDirectories = "BROWSER_RECURSE_DIRECTORIES";
    const char* const kBrowserPresetClearList = "BROWSER_PRESET_CLEAR_LIST";
    const char* const kBrowserSplitterPreset = "BROWSER_SPLITTER_PRESET";
    const char* const kCheckAutoPauseOnResync = "CHECK_AUTO_PAUSE_ON_RESYNC";
    const char* const kIrProcessingMode = "IR_PROCESSING_MODE";
    const char* const kIrOutputFormat = "IR_OUTPUT_FORMAT";
    const char* const kAutoUpdateDir = "AUTO_UPDATE_DIR";
    const char* const kAutoUpdateSkipCheck = "AUTO_UPDATE_SKIP_CHECK";
    const char* const kIrCipherKey = "IR_CIPHER_KEY";

    const char* const kColorAssignmentsFileName = "color-assignments.dat";
    const char* const kSettingsFileName = "XJ5-Edit.settings";

    juce::String WithSeparator (const juce::File& folder)
    {
        // The directory settings are kept as text ending in a separator.
        return folder.getFullPathName() + juce::File::getSeparatorString();
    }

    // A plain decimal integer that fits an int; anything else (text, overflow) is refused.
    bool ParseInteger (const juce::String& raw, int& value)
    {
        auto text = raw.trim();
        auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

        // Nine digits at most, so the largest value, 999999999, is sure to fit an int; a ten-digit
        // number is refused even where it would fit. A lone "-" leaves no digits and is refused,
        // as is a leading "+". On refusal the output argument is not changed.
        if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
            return false;

        value = text.getIntValue();
        return true;
    }

    int InRangeOr (int value, int low, int high, int fallback)
    {
        // A value out of range is replaced by the fallback, not moved to the nearest limit: 7 with
        // the range 1 to 3 and fallback 1 gives 1.
        return value >= low && value <= high ? value : fallback;
    }

    const char* const kAlertTitle = "XJ5-Edit";
    const char* const kUnreadableSuffix = ".unreadable";

    // Set-aside copies beyond these newest ones are deleted: a file refused at every start would
    // otherwise add a copy each time.
    constexpr size_t kKeptUnreadableCopies = 3;

    // Set-aside copies are numbered in the order they were made: "<name>.unreadable", then
    // "<name> (2).unreadable" and up, as earlier versions named them. 0: not a copy of `file`.
    int CopyNumber (const juce::File& copy, const juce::File& file)
    {
        const auto name = copy.getFileName();
        // The first copy carries no number in its name but ranks as 1.
        if (name == file.getFileName() + kUnreadableSuffix)
            return 1;

        const auto prefix = file.getFileName() + " (";
        const auto suffix = juce::String (")") + kUnreadableSuffix;
        if (! name.startsWith (prefix) || ! name.endsWith (suffix))
            return 0;

        // Cuts out what lies between the brackets: "<name> (12).unreadable" gives 12. Empty,
        // non-decimal or overlong text gives 0, so a user's own file with a similar name is
        // neither counted nor deleted.
        const auto digits = name.substring (prefix.length(), name.length() - suffix.length());
        return digits.isNotEmpty() && digits.length() <= 9 && digits.containsOnly ("0123456789") ? digits.getIntValue()
                                                                                                 : 0;
    }

    // Moves `file` to the next copy's name and deletes the oldest copies beyond the kept number; the copy,
    // or nothing when the file could not be moved.
    juce::File SetAside (const juce::File& file)
    {
        // The wildcard search matches more names than SetAside creates, so CopyNumber decides
        // which siblings are really copies.
        std::vector<std::pair<int, juce::File>> copies;
        for (const auto& sibling : file.getParentDirectory().findChildFiles (
                 juce::File::findFiles, false, file.getFileName() + "*" + kUnreadableSuffix))
            if (const auto number = CopyNumber (sibling, file); number > 0)
                copies.emplace_back (number, sibling);

        // Highest number first, which puts the newest copy at the front and the oldest at the end.
        std::sort (copies.begin(), copies.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
        // One above the highest existing number rather than the count, so the order of age
        // survives deletions: with copies 4, 3 and 2 the next is 5.
        const auto next = copies.empty() ? 1 : copies.front().first + 1;
        const auto copy =
            file.getSiblingFile (next == 1 ? file.getFileName() + kUnreadableSuffix
                                           : file.getFileName() + " (" + juce::String (next) + ")" + kUnreadableSuffix);
        // A move in JUCE replaces an existing target, so the name must be free. The search above
        // lists files only and would miss a folder with this name.
        if (copy.exists() || ! file.moveFileTo (copy))
            return {};

        // Starts at index 2 because the new copy is not in the list but counts towards the three
        // kept. With 4, 3 and 2 listed and 5 just made, 4 and 3 stay and 2 is deleted. It runs
        // after the move, so a failed move costs no older copy.
        for (size_t i = kKeptUnreadableCopies - 1; i < copies.size(); ++i)
            copies[i].second.deleteFile();

        return copy;
    }
} // namespace

//==============================================================================
GlobalConfiguration::FOLDERS GlobalConfiguration::FOLDERS::Default()
{
    auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#if JUCE_MAC
    // On macOS JUCE returns the user's Library folder here, and application data belongs one level
    // further down.
    appData = appData.getChildFile ("Application Support");
#endif

    FOLDERS result;
    result.settings = appData.getChildFile ("Orvane Audio").getChildFile ("XJ5-Edit");
    result.documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    result.home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return result;
}

// Only sets defaults; the settings are not loaded until something calls GetSettings. The store's
// path is built from the folders member, which therefore has to be initialised before it.
GlobalConfiguration::GlobalConfiguration (const juce::String& defaultMidiInName,
                                          const juce::String& defaultMidiOutName,
                                          const FOLDERS& storeFolders)
    : folders (storeFolders)
    , settingsStore (folders.settings.getChildFile (kSettingsFileName))
    , defaultMidiIn (defaultMidiInName)
    , defaultMidiOut (defaultMidiOutName)
{
    const auto documents = DocumentsPath();
    const auto ours = folders.documents.getChildFile ("Orvane Audio").getChildFile ("XJ5-Edit");

    // Load passes these fields as fallbacks, so they remain in force for keys the file lacks.
    mruDirectory = documents;
    mruDirImport = documents;
    mruSysexInfo = documents;
    snapshotsDir = WithSeparator (ours.getChildFile ("presets").getChildFile ("snapshots"));
    effectDefsDir = WithSeparator (folders.settings);
    blocksDefsDir = WithSeparator (ours.getChildFile ("blocks"));
    templatesDir = WithSeparator (ours.getChildFile ("presets").getChildFile ("templates"));
    midiIn = defaultMidiIn;
    midiOut = defaultMidiOut;
}

// The usable flag has a meaning only once the file has been checked, hence both tests. A run that
// never asked for the settings writes nothing here, and fields changed without a Save are not
// stored, because only values already in the store are written.
GlobalConfiguration::~GlobalConfiguration()
{
    // What the update check wrote in a run that ends without a Save still reaches the file.
    if (settingsFileChecked && settingsFileUsable)
        settingsStore.SaveIfNeeded();
}

juce::String GlobalConfiguration::DocumentsPath() const
{
    return WithSeparator (folders.documents);
}

SettingsStore* GlobalConfiguration::GetSettings()
{
    // The flag is set before loading, so the file is read and its warning shown once; a call that
    // arrives while the warning is open does not start a second load. Null tells callers that they
    // may neither read from the store nor write to it in this run.
    if (! settingsFileChecked)
    {
        settingsFileChecked = true;
        settingsFileUsable = LoadSettingsFile();
    }

    return settingsFileUsable ? &settingsStore : nullptr;
}

// Returns whether the store may be used, which is not the same as whether the file was good. A
// file that was set aside gives true, as the store can then write a new one, while
// settingsFileUnreadable stays set to tell Load that the values are defaults.
bool GlobalConfiguration::LoadSettingsFile()
{
    juce::String reason;
    const auto outcome = settingsStore.Load (&reason);
    if (outcome == SettingsStore::LoadOutcome::loaded)
        return true;

    // Set for every outcome other than loaded, before the cases part.
    settingsFileUnreadable = true;
    const auto path = GetSettingsFile().getFullPathName();

    // A file that could not be read may be good: it stays, and nothing is written over it in this run.
    if (outcome == SettingsStore::LoadOutcome::unreadable)
    {
        ReportWarning (kAlertTitle, "The settings file could not be read:\n" + path + "\n(" + reason
                                        + ")\n\nXJ5-Edit runs with the default settings and leaves the file as it is; "
                                          "changes to the settings will not be saved this time.");
        return false;
    }

    // Moved rather than copied: the store starts empty and the next save writes a new file beside the
    // kept one. Without a copy the store is left without a file for this run, so nothing overwrites it.
    const auto copy = SetAside (GetSettingsFile());
    // SetAside returns an empty File when the move failed, so the old file is still at its place
    // and must not be written over.
    if (copy == juce::File())
    {
        ReportWarning (kAlertTitle,
                       "The settings file could not be used:\n" + path + "\n(" + reason
                           + ")\n\nIt could not be set aside either. XJ5-Edit runs with the default settings "
                             "and leaves the file as it is; changes to the settings will not be saved this time.");
        return false;
    }

    ReportWarning (kAlertTitle, "The settings file could not be used:\n" + path + "\n(" + reason
                                    + ")\n\nIt was set aside as " + copy.getFileName()
                                    + " and XJ5-Edit starts with the default settings.");
    return true;
}

juce::File GlobalConfiguration::GetSettingsFile()
{
    return settingsStore.getFile();
}

juce::File GlobalConfiguration::GetColorAssignmentsFile()
{
    return folders.settings.getChildFile (kColorAssignmentsFileName);
}

//==============================================================================
bool GlobalConfiguration::LoadColorAssignments()
{
    return colorAssignment.LoadFromFile (GetColorAssignmentsFile());
}

bool GlobalConfiguration::SaveColorAssignments()
{
    // The reason for a failure is dropped here; callers learn only whether the write succeeded.
    return colorAssignment.SaveToFile (GetColorAssignmentsFile()).wasOk();
}

// Returns true only when the settings file itself was loaded. After a file has been set aside it
// returns false, although the fields are filled and Save will work.
bool GlobalConfiguration::Load()
{
    auto* settings = GetSettings();

    if (settings == nullptr)
    {
        // The colour file is separate, so trouble with the settings file does not prevent its use.
        LoadColorAssignments();
        return false;
    }

    // Read after GetSettings, since that call may be the one that loads the file and sets the
    // flag.
    const bool readable = ! settingsFileUnreadable;

    // The fallback is the field's present value, so on a Reload a key missing from the file keeps
    // what is in memory. The numbers and switches below fall back on fixed defaults instead.
    mruDirectory = settings->getValue (kMruDirectory, mruDirectory);
    mruDirImport = settings->getValue (kMruDirImport, mruDirImport);
    mruSysexInfo = settings->getValue (kMruSysexInfo, mruSysexInfo);
    mainWindowState = settings->getValue (kMainWindowState, mainWindowState);
    brekChangeWindowState = settings->getValue (kBrekChangeWindowState, brekChangeWindowState);
    brekChangeBaseAddress = settings->getValue (kBrekChangeBaseAddress, brekChangeBaseAddress);
    supportSiteAddress = settings->getValue (kSupportSiteAddress, supportSiteAddress);
    snapshotsDir = settings->getValue (kSnapshotsDir, snapshotsDir);
    effectDefsDir = settings->getValue (kEffectDefsDir, effectDefsDir);
    blocksDefsDir = settings->getValue (kBlocksDefsDir, blocksDefsDir);
    templatesDir = settings->getValue (kTemplatesDir, templatesDir);

    // Has to follow the reading of templatesDir, as it creates that folder. A failure is reported
    // to the user but does not stop the load.
    CreateTemplateDirectory();

    // A blank or all-space name counts as not set and gives the default device name passed to the
    // constructor.
    midiIn = settings->getValue (kMidiIn, defaultMidiIn).trim();
    if (midiIn.isEmpty())
        midiIn = defaultMidiIn;

    midiOut = settings->getValue (kMidiOut, defaultMidiOut).trim();
    if (midiOut.isEmpty())
        midiOut = defaultMidiOut;

    // Two checks in a row: text that is no integer gives the default, and so does an integer
    // outside the allowed range.
    mouseScrolling = InRangeOr (ReadInteger (*settings, kMouseScrolling, 1), 1, 2, 1);
    knobTracking = InRangeOr (ReadInteger (*settings, kKnobTracking, 1), 1, 2, 1);
    language = 1; // only the built-in language exists, whatever the file says
    promptManagerLoad = ReadBoolean (*settings, kPromptManagerLoad, true);
    promptManagerWaitTime = ReadBoolean (*settings, kPromptManagerWaitTime, true);
    promptManagerResync = ReadBoolean (*settings, kPromptManagerResync, true);
    showTooltips = ReadBoolean (*settings, kShowTooltips, true);
    checkForUpdate = ReadBoolean (*settings, kCheckForUpdate, true);
    allowMoreThanOne = ReadBoolean (*settings, kAllowMoreThanOne, false);
    searchNumberAndName = ReadBoolean (*settings, kSearchNumberAndName, true);
    browserRecurseDirectories = ReadBoolean (*settings, kBrowserRecurseDirectories, true);
    browserPresetClearList = ReadBoolean (*settings, kBrowserPresetClearList, true);
    browserSplitterPreset = ReadReal (*settings, kBrowserSplitterPreset, 0.0);
    checkAutoPauseOnResync = ReadBoolean (*settings, kCheckAutoPauseOnResync, true);
    irProcessingMode = InRangeOr (ReadInteger (*settings, kIrProcessingMode, 1), 1, 3, 1);
    irOutputFormat = InRangeOr (ReadInteger (*settings, kIrOutputFormat, 1), 1, 2, 1);
    irCipherKey = settings->getValue (kIrCipherKey, irCipherKey).trim();

    LoadColorAssignments();
    return readable;
}

bool GlobalConfiguration::Reload()
{
    // Clearing the checked flag makes GetSettings read the file again. The unreadable flag must go
    // too, or a file that has since been repaired would still be reported as bad.
    settingsFileChecked = false;
    settingsFileUnreadable = false;
    return Load();
}

// Copies the fields into the store and then writes it. Without a usable store it returns false
// with no message of its own, because LoadSettingsFile has already warned that changes will not be
// saved.
bool GlobalConfiguration::Save()
{
    auto* settings = GetSettings();

    if (settings == nullptr)
        return false;

    settings->setValue (kMruDirectory, mruDirectory);
    settings->setValue (kMruDirImport, mruDirImport);
    settings->setValue (kMruSysexInfo, mruSysexInfo);
    settings->setValue (kMainWindowState, mainWindowState);
    settings->setValue (kBrekChangeWindowState, brekChangeWindowState);
    settings->setValue (kBrekChangeBaseAddress, brekChangeBaseAddress);
    settings->setValue (kSupportSiteAddress, supportSiteAddress);
    settings->setValue (kSnapshotsDir, snapshotsDir);
    settings->setValue (kEffectDefsDir, effectDefsDir);
    settings->setValue (kBlocksDefsDir, blocksDefsDir);
    settings->setValue (kTemplatesDir, templatesDir);
    settings->setValue (kMidiIn, midiIn);
    settings->setValue (kMidiOut, midiOut);
    settings->setValue (kMouseScrolling, mouseScrolling);
    settings->setValue (kKnobTracking, knobTracking);
    settings->setValue (kLanguage, language);
    settings->setValue (kPromptManagerLoad, promptManagerLoad);
    settings->setValue (kPromptManagerWaitTime, promptManagerWaitTime);
    settings->setValue (kPromptManagerResync, promptManagerResync);
    settings->setValue (kShowTooltips, showTooltips);
    settings->setValue (kCheckForUpdate, checkForUpdate);
    settings->setValue (kAllowMoreThanOne, allowMoreThanOne);
    settings->setValue (kSearchNumberAndName, searchNumberAndName);
    settings->setValue (kBrowserRecurseDirectories, browserRecurseDirectories);
    settings->setValue (kBrowserPresetClearList, browserPresetClearList);
    settings->setValue (kBrowserSplitterPreset, browserSplitterPreset);
    settings->setValue (kCheckAutoPauseOnResync, checkAutoPauseOnResync);
    settings->setValue (kIrProcessingMode, irProcessingMode);
    settings->setValue (kIrOutputFormat, irOutputFormat);

    // Optional: the file carries the key only when one is configured.
    if (irCipherKey.isNotEmpty())
        settings->setValue (kIrCipherKey, irCipherKey);
    else
        settings->removeValue (kIrCipherKey);

    // A failed tag file write keeps the old file and does not hold back the settings.
    SaveColorAssignments();

    // The result speaks for the settings file alone; a failure to write the colour assignments
    // does not change it.
    const auto saved = settings->SaveIfNeeded();
    // The warning is shown for the first failure, so a lasting problem does not bring up a box at
    // each save; later failures are still returned to the caller.
    if (saved.failed() && ! saveFailureReported)
    {
        saveFailureReported = true;
        // Looked at after the write: a failed checked write leaves an old file as it was and creates none.
        const auto file = GetSettingsFile();
        const juce::String outcome = file.existsAsFile() ? "The settings file was left as it was:\n"
                                                         : "Nothing was written: there is no settings file yet at\n";
        ReportWarning (kAlertTitle, "The settings could not be saved:\n" + saved.getErrorMessage() + "\n\n" + outcome
                                        + file.getFullPathName());
    }

    return saved.wasOk();
}

//==============================================================================
int GlobalConfiguration::ReadInteger (SettingsStore& file, const char* key, int fallback)
{
    int value = 0;
    // An empty value, other text or more than nine digits gives the fallback.
    return ParseInteger (file.getValue (key), value) ? value : fallback;
}

bool GlobalConfiguration::ReadBoolean (SettingsStore& file, const char* key, bool fallback)
{
    int value = 0;
    // An integer other than 0 counts as true, so "2" is true. The word "true" is not an integer
    // and gives the fallback, whichever that is.
    return ParseInteger (file.getValue (key), value) ? value != 0 : fallback;
}

double GlobalConfiguration::ReadReal (SettingsStore& file, const char* key, double fallback)
{
    auto text = file.getValue (key).trim();

    // The character test refuses words such as "nan" and "inf", and also text like "12abc", whose
    // leading number would otherwise be taken.
    if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE"))
        return fallback;

    auto value = text.getDoubleValue();
    // An exponent too large for a double passes the character test but can turn into infinity,
    // which is refused here.
    return std::isfinite (value) ? value : fallback;
}

//==============================================================================
void GlobalConfiguration::ValidateDirectory (juce::String& path) const
{
    // The absolute-path test comes first because juce::File expects a full path. A folder that has
    // gone, such as one on a removed drive, is replaced by the documents folder.
    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).exists())
        path = DocumentsPath();
}

// Corrects the field itself as well as returning it, so the next Save stores the replacement. The
// four getters below share this effect: asking for a folder can change the setting.
juce::String GlobalConfiguration::ValidatedFolder (juce::String& field) const
{
    ValidateDirectory (field);
    return field;
}

void GlobalConfiguration::GetExportMRUDirectory (juce::String& path)
{
    path = ValidatedFolder (mruDirectory);
}

void GlobalConfiguration::GetImportMRUDirectory (juce::String& path)
{
    path = ValidatedFolder (mruDirImport);
}

void GlobalConfiguration::GetPresetTemplateDirectory (juce::String& path)
{
    path = ValidatedFolder (templatesDir);
}

void GlobalConfiguration::GetSysexInfoMRUDirectory (juce::String& path)
{
    path = ValidatedFolder (mruSysexInfo);
}

bool GlobalConfiguration::CreateTemplateDirectory()
{
    juce::Result result = juce::Result::ok();

    // A relative path is refused without trying to create it. An existing folder leaves the result
    // at ok, so calling this again does no harm.
    if (! juce::File::isAbsolutePath (templatesDir))
        result = juce::Result::fail ("Not an absolute path: " + templatesDir);
    else if (! juce::File (templatesDir).isDirectory())
        result = juce::File (templatesDir).createDirectory();

    if (result.failed())
        ReportWarning ("Preset Templates",
                       "Unable to create Templates directory: " + result.getErrorMessage() + "\n"
                           + "Please correct the Preset Templates path in the Preferences::Workpsace.");

    return result.wasOk();
}

void GlobalConfiguration::ReportWarning (const juce::String& title, const juce::String& text)
{
    // With no prompt installed this ends up in the log, so the settings can be loaded without a
    // display.
    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, "OK");
}

//==============================================================================
juce::String GlobalConfiguration::GetAutoUpdateDirectory()
{
    auto* settings = GetSettings();

    // With no store to hold a choice, the home folder is returned for this call and nothing is
    // remembered.
    if (settings == nullptr)
        return folders.home.getFullPathName();

    auto path = settings->getValue (kAutoUpdateDir);

    // Checked at each call, because the stored folder may have been deleted since it was chosen.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).isDirectory())
    {
        path = folders.home.getFullPathName();
        // The replacement goes into the store at once, and reaches the file with the next Save or
        // in the destructor.
        settings->setValue (kAutoUpdateDir, path);
    }

    return path;
}

void GlobalConfiguration::SetAutoUpdateDirectory (const juce::String& path)
{
    // The path is stored unchecked, since GetAutoUpdateDirectory checks it when it is read.
    // Without a usable store the call has no effect.
    if (auto* settings = GetSettings())
        settings->setValue (kAutoUpdateDir, path);
}

bool GlobalConfiguration::GetAutoUpdateSkipCheck()
{
    auto* settings = GetSettings();
    // False without a usable store, so the check is then not skipped.
    return settings != nullptr && ReadBoolean (*settings, kAutoUpdateSkipCheck, false);
}

void GlobalConfiguration::SetAutoUpdateSkipCheck (bool skip)
{
    // Changes the store only, like the directory above; writing the file is left to Save or the
    // destructor.
    if (auto* settings = GetSettings())
        settings->setValue (kAutoUpdateSkipCheck, skip);
}
