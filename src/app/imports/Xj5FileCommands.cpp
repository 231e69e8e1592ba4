/*
 * Runs the file commands: each handler checks the parts of its World that it needs, asks for a
 * file through a chooser and passes the data on. Exports take names from the sequencer; if those
 * are not fetched yet, the handler marks the export as pending and starts a refresh instead.
 * Imports from the file choosers and from snapshots meet in ImportPresetFile, which shows the one
 * warning for whatever ImportFileData refuses. The objects are made for a single command, so
 * anything that must last goes into the settings, the snapshots or the command target.
 */
#include "app/imports/Xj5FileCommands.h"

#include "app/Xj5CommandTarget.h"
#include "app/imports/DesktopOpener.h"
#include "app/imports/NameListText.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"

namespace
{
    const char* const applicationTitle = "XJ5-Edit";
    const char* const okButton = "OK";
    const char* const sysexPattern = "*.syx";
    const char* const textPattern = "*.txt";
    // Given twice, as the first two arguments, to the sequencer calls that import a preset or a
    // bundle; the preset name refresh gets the same pair.
    constexpr juce::uint8 editBuffer = 127;
    constexpr int allPresets = 512;

    // These are lookup keys, not a sequence: PromptText uses the same id in the language file and
    // in g_promptDefaultString, so a value may change only together with both.
    enum Prompt
    {
        promptImportTitle = 23,
        promptImportTemplateTitle = 24,
        promptSystemBank = 26,
        promptCabinet = 27,
        promptInvalid = 29,
        promptWrongModel = 30,
        promptUnsupportedImport = 64,
    };

    // Takes the loaded language's text first and falls back to the built-in default when no
    // language manager exists or it lacks the id.
    juce::String PromptText (int id)
    {
        juce::String text;
        if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating())
            if (prompts->GetPromptString (id, text))
                return text;

        return GetStringByValue (g_promptDefaultString, id);
    }

    // A folder as the settings keep it: the file's path up to its name.
    juce::String FolderOf (const juce::File& file)
    {
        return file.getParentDirectory().getFullPathName() + juce::File::getSeparatorString();
    }

    // An empty or relative folder gives an empty File, because juce::File expects an absolute
    // path; the chooser then gets no default name either. An empty `name` gives the folder itself.
    juce::File FileIn (const juce::String& folder, const juce::String& name)
    {
        return juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (name) : juce::File();
    }

    void Warn (const juce::String& title, const juce::String& text)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, okButton);
    }

    void Inform (const juce::String& title, const juce::String& text)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::info, title, text, okButton);
    }

    // Tells a preset's opening message from stray bytes: byte 0 must be the SysEx start 0xF0 and
    // byte 5 the opcode. The size test comes first, so a piece of five bytes or fewer is refused
    // without being read.
    bool IsPresetStart (const juce::MemoryBlock& piece)
    {
        constexpr size_t opcodeIndex = 5;
        return piece.getSize() > opcodeIndex && static_cast<const juce::uint8*> (piece.getData())[0] == 0xF0
               && static_cast<const juce::uint8*> (piece.getData())[opcodeIndex] == SYSEX_PATCH_START;
    }

    // A preset-cab bundle counts as a preset here, so it passes the same model check before
    // ImportFileData sends it down its own path.
    bool IsPresetKind (SYSEX_FILE_TYPE kind)
    {
        return kind == SYSEX_FILE_PRESET || kind == SYSEX_FILE_PRESET_BANK || kind == SYSEX_FILE_PRESET_CAB;
    }

    // Saves the text where the user chooses; the chosen folder is remembered whatever the outcome.
    void ExportText (GlobalConfiguration& settings,
                     const juce::String& title,
                     const juce::String& defaultName,
                     const juce::String& text)
    {
        juce::String folder;
        settings.GetExportMRUDirectory (folder);

        juce::File file;
        // A cancelled chooser leaves before the settings change, so the remembered folder stays as
        // it was.
        if (! UserPrompt::get().ChooseFileToSave (title, FileIn (folder, defaultName), textPattern, file))
            return;

        settings.mruDirectory = FolderOf (file);
        if (! WriteTextFileAtomically (file, text))
            Warn (title, "Unable to write the file: " + file.getFullPathName());
    }
} // namespace

// Settings and snapshots may be null here, which is why the handlers test them before use. The two
// callbacks look the command target up when they run instead of capturing it, so they hold no
// pointer that could go stale.
Xj5FileCommands::World Xj5FileCommands::ProgramWorld()
{
    World world;
    world.sequencer = PresetManager::getInstance();
    world.settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    world.snapshots = SnapshotManager::getInstanceWithoutCreating();
    world.offerPresets = [] (juce::OwnedArray<juce::MemoryBlock>& streams, const juce::StringArray& numbers,
                             const juce::StringArray& names)
    {
        auto* target = Xj5CommandTarget::getInstanceWithoutCreating();
        // Without a command target the answer is false, and ImportFileData then reports the file
        // as unsupported.
        return target != nullptr && target->OfferFilePresets (streams, numbers, names);
    };
    world.markPending = [] (PendingExport pending)
    {
        using Action = Xj5CommandTarget::PendingAction;
        if (auto* target = Xj5CommandTarget::getInstanceWithoutCreating())
            target->SetPendingAction (pending == PendingExport::presetList    ? Action::exportPresetList
                                      : pending == PendingExport::factoryCabs ? Action::exportFactoryCabs
                                                                              : Action::exportUserCabs,
                                      true);
    };
    return world;
}

void Xj5FileCommands::InstallInto (Xj5CommandTarget& target)
{
    // Wraps a member function so that each call builds a new Xj5FileCommands on the singletons as
    // they are at that moment. It is generic because the handlers differ in their arguments: none,
    // a bool or a snapshot index.
    auto run = [] (auto action)
    {
        return [action] (auto... arguments)
        {
            Xj5FileCommands files (ProgramWorld());
            (files.*action) (arguments...);
        };
    };

    auto& slots = target.GetSlots();
    slots.HandleFileImport = run (&Xj5FileCommands::HandleFileImport);
    slots.HandleFileImportTemplate = run (&Xj5FileCommands::HandleFileImportTemplate);
    slots.HandleExportTextPresets = run (&Xj5FileCommands::HandleExportTextPresets);
    slots.HandleExportTextCabs = run (&Xj5FileCommands::HandleExportTextCabs);
    slots.HandleToolsGetSysexInfo = run (&Xj5FileCommands::HandleToolsGetSysexInfo);
    slots.HandleSnapshotShowFolder = run (&Xj5FileCommands::HandleSnapshotShowFolder);
    slots.HandleSnapshotLoadPreset = run (&Xj5FileCommands::HandleSnapshotLoadPreset);
    slots.HandleHelpReleaseNotes = run (&Xj5FileCommands::HandleHelpReleaseNotes);
    // These two write the list at once, without asking whether the names have been fetched; the
    // HandleExport... slots above do ask.
    slots.ExportPresetList = run (&Xj5FileCommands::ExportPresetList);
    slots.ExportCabList = run (&Xj5FileCommands::ExportCabList);
}

//==============================================================================
void Xj5FileCommands::HandleExportTextPresets()
{
    auto* sequencer = m_world.sequencer;
    if (sequencer == nullptr)
        return;

    if (sequencer->HavePresetNamesBeenFetched (0, allPresets))
    {
        ExportPresetList();
        return;
    }

    // Marked before the refresh starts, so that the mark is already set however soon the names
    // arrive.
    if (m_world.markPending)
        m_world.markPending (PendingExport::presetList);
    sequencer->RefreshPresetNames (editBuffer, editBuffer);
}

void Xj5FileCommands::HandleExportTextCabs (bool factory)
{
    auto* sequencer = m_world.sequencer;
    if (sequencer == nullptr)
        return;

    bool factoryFetched = false, userFetched = false, scratchFetched = false;
    sequencer->HaveCabNamesBeenFetched (factoryFetched, userFetched, scratchFetched);
    // Only the asked table has to be complete; a missing user table does not hold up a factory
    // export.
    if (factory ? factoryFetched : userFetched)
    {
        ExportCabList (factory);
        return;
    }

    if (m_world.markPending)
        m_world.markPending (factory ? PendingExport::factoryCabs : PendingExport::userCabs);
    // The two flags are opposites, so just the table to be exported is fetched again.
    sequencer->RefreshCabNames (factory, ! factory, false);
}

void Xj5FileCommands::ExportPresetList()
{
    if (m_world.sequencer == nullptr || m_world.settings == nullptr)
        return;

    juce::StringArray names;
    m_world.sequencer->GetAllPresetNames (names);
    ExportText (*m_world.settings, "Export Preset List", "preset names.txt", PresetListText (names));
}

void Xj5FileCommands::ExportCabList (bool factory)
{
    auto* sequencer = m_world.sequencer;
    if (sequencer == nullptr || m_world.settings == nullptr)
        return;

    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    juce::Array<juce::uint8> formats;
    // Names, indexes and formats come as parallel lists covering both tables; CabListText picks
    // the asked part by means of the user start index.
    sequencer->GetCabNames (names, indexes, false);
    sequencer->GetCabFormat (formats, false);
    const auto text = CabListText (names, indexes, formats, sequencer->GetUserCabStartIndex(), factory);
    ExportText (*m_world.settings, "Export Cab List", factory ? "factory cabs.txt" : "user cabs.txt", text);
}

//==============================================================================
void Xj5FileCommands::HandleFileImport()
{
    if (m_world.settings != nullptr)
    {
        juce::String folder;
        m_world.settings->GetImportMRUDirectory (folder);
        ImportChosenFile (PromptText (promptImportTitle), folder, true);
    }
}

void Xj5FileCommands::HandleFileImportTemplate()
{
    if (m_world.settings != nullptr)
    {
        juce::String folder;
        m_world.settings->GetPresetTemplateDirectory (folder);
        // False keeps the template folder from replacing the remembered import folder.
        ImportChosenFile (PromptText (promptImportTemplateTitle), folder, false);
    }
}

// A cancelled chooser ends the command silently. The import's result can be dropped because
// ImportPresetFile has already told the user about a failure.
void Xj5FileCommands::ImportChosenFile (const juce::String& title, const juce::String& folder, bool rememberFolder)
{
    juce::File file;
    if (UserPrompt::get().ChooseFileToOpen (title, FileIn (folder, {}), sysexPattern, file))
        ImportPresetFile (file, rememberFolder);
}

// Every refusal after the device check ends up in `message`, so the user sees one warning per
// file. An empty message means success, so each failing path must supply some text.
bool Xj5FileCommands::ImportPresetFile (const juce::File& file, bool rememberFolder)
{
    // Without the device's version answer there is no model to check the file against.
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    if (m_world.sequencer == nullptr || ! m_world.sequencer->getVersionInformation (version))
    {
        Warn (applicationTitle, "A device must be connected to import a preset file.");
        return false;
    }

    // Stored before the file is read, so a file that is then refused still updates the folder.
    if (rememberFolder && m_world.settings != nullptr)
        m_world.settings->mruDirImport = FolderOf (file);

    juce::MemoryBlock data;
    juce::String message;
    if (! file.loadFileAsData (data))
        message = "Unable to locate file: " + file.getFullPathName();
    else if (data.isEmpty())
        message = PromptText (promptInvalid);
    else
        message = ImportFileData (data, version.model);

    if (message.isEmpty())
        return true;

    Warn (applicationTitle, message);
    return false;
}

// Refuses by kind first, then by model, and only then cuts the data up, since the cutting needs
// the file's model. Nothing reaches the device until the checks for its kind of file have passed.
// It uses the sequencer without a null test and so relies on ImportPresetFile having made one.
juce::String Xj5FileCommands::ImportFileData (juce::MemoryBlock& data, juce::uint8 deviceModel)
{
    const auto kind = GetSysexType (data);
    // System and cabinet files get messages of their own before the general refusal of everything
    // that is no preset.
    if (kind == SYSEX_FILE_SYSTEM)
        return PromptText (promptSystemBank);
    if (kind == SYSEX_FILE_CAB || kind == SYSEX_FILE_CAB_BANK)
        return PromptText (promptCabinet);
    if (! IsPresetKind (kind))
        return PromptText (promptUnsupportedImport);

    juce::uint8 fileModel = 0;
    bool needsConversion = false;
    // The order matters: the comparison needs the `fileModel` that the parsing fills in.
    if (! ParseModelFromSysex (data, fileModel) || ! ArePresetsCompatible (deviceModel, fileModel, needsConversion))
        return PromptText (promptWrongModel).replace ("<QORMODEL>", GetStringByValue (g_deviceNames, fileModel));

    // A bundle also holds cabinet data, so it must leave here, before the stream is cut into
    // presets.
    if (kind == SYSEX_FILE_PRESET_CAB)
    {
        juce::String error;
        return ImportPresetFile_BatchPlusCab (data, fileModel, error) ? juce::String() : error;
    }

    // SeparateStream fills an array of plain pointers that deletes nothing. Moving them into the
    // OwnedArray straight away frees the pieces on each return below.
    juce::OwnedArray<juce::MemoryBlock> pieces;
    {
        juce::Array<juce::MemoryBlock*> cut;
        SeparateStream (data, SYSEX_PATCH_START, fileModel, cut);
        for (auto* piece : cut)
            pieces.add (piece);
    }
    // Bytes before the first preset are no preset.
    if (! pieces.isEmpty() && ! IsPresetStart (*pieces.getFirst()))
        pieces.remove (0);
    // Built after the leading piece is dropped, so that entry i describes piece i. The array
    // passed in only borrows the pointers; `pieces` still owns them.
    const auto entries = PreparePickerEntries (juce::Array<juce::MemoryBlock*> (pieces.begin(), pieces.size()));

    // The picker matches streams, numbers and names by position, so three pieces with two names
    // are refused. Passing this test also proves there is at least one piece, which getFirst()
    // below depends on.
    if (entries.names.isEmpty() || entries.names.size() != pieces.size())
        return PromptText (promptInvalid);

    if (pieces.size() > 1)
    {
        // The user picks one in the picker, which keeps the streams while it offers them.
        if (m_world.offerPresets != nullptr && m_world.offerPresets (pieces, entries.numbers, entries.names))
            return {};
        return PromptText (promptUnsupportedImport);
    }

    // A lone preset needs no picker. Its stream still belongs to `pieces` and is freed when this
    // method returns.
    m_world.sequencer->PastePreset (editBuffer, editBuffer, pieces.getFirst(), false);
    return {};
}

// Parses the bundle as a whole and hands its dumps over in one call. `error` is set just when
// parsing fails, and the caller shows it as its warning.
bool Xj5FileCommands::ImportPresetFile_BatchPlusCab (juce::MemoryBlock& data, juce::uint8 model, juce::String& error)
{
    QORSysexMsg::PAYLOAD_PATCH_PLUS_CAB_DUMP header;
    juce::Array<juce::MemoryBlock*> cut;
    const bool parsed = ParseDumpsFromPresetCabBundle (data, model, header, cut);
    // Takes over the dumps before the parse result is looked at, so those cut from a broken bundle
    // are freed too. `cut` keeps the same pointers and stays usable until this method returns.
    juce::OwnedArray<juce::MemoryBlock> dumps;
    for (auto* dump : cut)
        dumps.add (dump);

    if (parsed && m_world.sequencer != nullptr)
        m_world.sequencer->PresetBundle_Import (editBuffer, editBuffer, header.flags, cut);
    else if (! parsed)
        error = "Unable to import the Preset-Cab Bundle: the file contains invalid data.";

    return parsed;
}

// Decodes all names in one go and formats one number per name, so both lists have the same length
// and order.
Xj5FileCommands::PickerEntries Xj5FileCommands::PreparePickerEntries (const juce::Array<juce::MemoryBlock*>& presets)
{
    PickerEntries entries;
    juce::Array<juce::uint8> banks, patches;
    DecodePresetNames (presets, entries.names, &banks, &patches);
    for (int i = 0; i < entries.names.size(); ++i)
    {
        juce::String number, bank, preset;
        // Bank and patch combine to one running number: bank 1, patch 3 gives 1 * 128 + 3 = 131.
        // Even two full bytes give 255 * 128 + 255 = 32895, which fits the 16 bits.
        XJ5::FormatPresetNumber (static_cast<juce::uint16> (banks[i] * 128 + patches[i]), {}, "  ", number, bank,
                                 preset);
        entries.numbers.add (number);
    }
    return entries;
}

//==============================================================================
void Xj5FileCommands::HandleToolsGetSysexInfo()
{
    if (m_world.settings == nullptr)
        return;

    juce::String folder;
    m_world.settings->GetSysexInfoMRUDirectory (folder);
    juce::File file;
    if (! UserPrompt::get().ChooseFileToOpen ("Select File", FileIn (folder, {}), sysexPattern, file))
        return;

    m_world.settings->mruSysexInfo = FolderOf (file);
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return;

    juce::String description;
    GetSysexInfoString (data, description);
    Inform ("Sysex Information", file.getFullPathName() + "\n\n" + description);
}

juce::File Xj5FileCommands::ReleaseNotesFile()
{
    auto folder = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
#if JUCE_MAC
    // On macOS JUCE returns /Library for this location, and application data lives one level
    // further down.
    folder = folder.getChildFile ("Application Support");
#endif
    return folder.getChildFile ("Orvane Audio").getChildFile ("XJ5-Edit").getChildFile ("XJ5-Edit-Release-Notes.pdf");
}

void Xj5FileCommands::HandleHelpReleaseNotes()
{
    // Looked for first, so that a missing file and a viewer that fails to open it give different
    // messages.
    const auto notes = ReleaseNotesFile();
    if (notes.existsAsFile())
        DesktopOpener::OpenOrTell (notes, applicationTitle, "Unable to open file: " + notes.getFullPathName());
    else
        Warn (applicationTitle, "Unable to find file: " + notes.getFullPathName());
}

// Creates the snapshots folder when it does not exist yet, so the command also works before the
// first snapshot is saved.
void Xj5FileCommands::HandleSnapshotShowFolder()
{
    if (m_world.settings == nullptr)
        return;

    const auto folder = FileIn (m_world.settings->snapshotsDir, {});
    if (! folder.isDirectory())
    {
        // An unset or relative setting comes back from FileIn as an empty File. Giving it a failed
        // Result of its own lets it share the warning with a folder that cannot be created.
        const auto created =
            folder == juce::File() ? juce::Result::fail ("The folder is not set.") : folder.createDirectory();
        if (created.failed())
        {
            Warn ("Show Snapshots", "Unable to open Snapshots directory: " + created.getErrorMessage());
            return;
        }
    }

    DesktopOpener::OpenOrTell (folder, "Show Snapshots",
                               "Unable to open Snapshots directory: " + folder.getFullPathName());
}

// Loads a snapshot through the normal preset import, so it passes the same checks as a chosen
// file. An entry whose path is not found or whose import fails is taken off the list.
void Xj5FileCommands::HandleSnapshotLoadPreset (juce::uint16 index)
{
    auto* snapshots = m_world.snapshots;
    if (snapshots == nullptr)
        return;

    juce::String path;
    if (snapshots->GetSnapshotFilePath (index, path))
    {
        // A path that is not absolute becomes an empty File, which fails to load and so ends in
        // the import's warning.
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
        if (! ImportPresetFile (file, false))
            snapshots->RemoveSnapshot (index);
        return;
    }

    Inform ("Load Snapshot", "Unable to locate snapshot file:\n" + path);
    snapshots->RemoveSnapshot (index);
}
