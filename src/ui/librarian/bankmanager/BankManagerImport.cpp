// Data entering and leaving the slot list: files dropped on a cell or chosen with Import are checked and
// loaded into the local model as unsaved changes; Export reads the selected slots anew from the device and
// writes one ".syx" file per slot.

#include "BankManagerListContent.h"
#include "BankManagerPrompts.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "library/browser/BrowserWorkerThread.h"
#include "library/irconvert/BrowserEntryConverter.h"
#include "library/translator/PresetTranslator.h"
#include "ui/shell/ShellWindow.h"

namespace
{
    // Moves preset and cab data between files and slots. An import wraps each file in a browser
    // entry, checks its kind, model and completeness against the window's bank type, and passes it
    // to LoadDataIntoCell, which converts it for the connected device and puts it into the model
    // and the cell. Entries from the browser pane enter through that same method. An export runs
    // in two steps: HandleKeyExport drops the local dumps and records the operation, and
    // ExecuteKeyExport writes the files once the engine has read the slots again.
    const juce::String syxExtension (".syx");
    const juce::String syxPatterns ("*.syx;*.SYX");
    // Limits how often ChooseExportFile asks again; after the tenth round it gives up as if the
    // user had cancelled.
    constexpr int exportChooserRounds = 10;

    void Warn (const juce::String& title, const juce::String& text)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, "OK");
    }

    void Warn (const juce::String& text)
    {
        Warn (BankManagerPrompt (BKM_PROMPT_TITLE), text);
    }

    // Without a sequencer the version comes back as it was constructed, and the callers use its
    // model number without a further test.
    QORSysexMsg::PAYLOAD_QUERY_VERSION DeviceVersion (const PresetManager* sequencer)
    {
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        if (sequencer != nullptr)
            sequencer->getVersionInformation (version);
        return version;
    }

    // The bytes of a file to import; false when it cannot be read. A file above the cap is left unread and
    // checked as one that holds no known message, so that it is refused with its reason.
    bool ReadImportFile (const juce::File& file, juce::MemoryBlock& bytes)
    {
        bytes.reset();
        if (file.getSize() > BrowserWorkerThread::maxSysexFileBytes)
            return true;
        return BrowserWorkerThread::ReadFileCapped (file, BrowserWorkerThread::maxSysexFileBytes, bytes);
    }

    // A file handed over for import, typed for the slots it goes to.
    std::unique_ptr<BROWSER_DATA> ImportEntry (const juce::File& file, BANK_TYPE type)
    {
        auto entry = std::make_unique<BROWSER_DATA>();
        entry->filePath = file.getFullPathName();
        entry->name = file.getFileNameWithoutExtension();
        // The type follows from the slots the file goes to, not from its content, so the content
        // still has to pass VerifySysexDataAndWarn.
        entry->fileType = type == BANK_TYPE_CABS ? BROWSER_FILE_CAB_SYSEX : BROWSER_FILE_PRESET_SYSEX;
        return entry;
    }

    // The model passed in is the one named in the file, since the dump has not been converted for
    // the device at this point.
    bool IsWholePreset (const juce::MemoryBlock& dump, juce::uint8 model)
    {
        PresetTranslator translator;
        return translator.ParseSysexPatch (dump, model) && translator.IsWholeDump();
    }

    // The prompt that says why a file is refused; the first row that applies wins.
    int RefusalPrompt (BANK_TYPE type, SYSEX_FILE_TYPE kind, bool multi, bool compatible, const juce::File& file)
    {
        const bool bundle = kind == SYSEX_FILE_PRESET_CAB || kind == SYSEX_FILE_PRESET_CAB_BANK;
        if (kind == SYSEX_FILE_SYSTEM)
            return BKM_PROMPT_IMPORT_SYSTEM_BANK;

        if (type == BANK_TYPE_CABS)
        {
            // Extensions from other systems come in any case.
            const bool responseFile =
                juce::StringArray { ".ir", ".irx", ".wav" }.contains (file.getFileExtension(), true);
            // Tested before the kind, so one wrong file among several gets the message about the
            // whole group and not the one about its own kind.
            if (multi)
                return BKM_PROMPT_IMPORT_MULTI_NOT_CABS;
            if (kind == SYSEX_FILE_PRESET)
                return BKM_PROMPT_IMPORT_PRESET_IN_CABS;
            if (bundle)
                return BKM_PROMPT_IMPORT_BUNDLE_IN_CABS;
            // Impulse response files hold no known message, so only the extension tells them from
            // other unknown files.
            if (kind == SYSEX_FILE_UNKNOWN && responseFile)
                return BKM_PROMPT_IMPORT_USE_BROWSER;
            // Also covers a cab dump made for a model that does not fit.
            return BKM_PROMPT_IMPORT_UNSUPPORTED;
        }

        if (multi)
            return BKM_PROMPT_IMPORT_MULTI_NOT_PRESETS;
        if (kind == SYSEX_FILE_CAB)
            return BKM_PROMPT_IMPORT_CAB_IN_PRESETS;
        if (bundle)
            return BKM_PROMPT_IMPORT_BUNDLE_IN_PRESETS;
        if (kind == SYSEX_FILE_PRESET && ! compatible)
            return BKM_PROMPT_IMPORT_WRONG_MODEL;
        if (kind == SYSEX_FILE_PRESET_BANK)
            return BKM_PROMPT_IMPORT_USE_BROWSER;
        // Also the answer for a preset of a fitting model that is cut short, as no row above
        // applies to it.
        return BKM_PROMPT_IMPORT_UNSUPPORTED;
    }

    // The name a dump shows in its cell; fails for data the slot could not hold.
    juce::Result NameOfDump (const juce::MemoryBlock& dump, BANK_TYPE type, juce::uint8 deviceModel, juce::String& name)
    {
        if (type == BANK_TYPE_CABS)
        {
            bool empty = false;
            // An empty cab needs no readable name; one with content fails without it.
            if (! IR_IsEmpty (dump, empty) || (! empty && ! IR_ParseNameFromSysex (dump, name)))
                return juce::Result::fail ("The cab data is damaged.");
            // The same text that the editing code compares with when it looks for empty cabs.
            if (empty)
                name = "EMPTY";
            return juce::Result::ok();
        }

        // Here the dump is already converted, so it is parsed with the device's model and not the
        // file's.
        PresetTranslator translator;
        if (! translator.ParseSysexPatch (dump, deviceModel) || ! translator.IsWholeDump())
            return juce::Result::fail ("The preset is incomplete or damaged.");
        translator.GetPatchName (name);
        return juce::Result::ok();
    }

    // The file one slot is exported to. The name is proposed with its extension, so that the chooser's
    // overwrite warning covers the file that is written; a name chosen without it gets it, and when that
    // name is taken the chooser asks again with it.
    bool ChooseExportFile (const juce::String& folder, const juce::String& name, juce::File& out)
    {
        auto proposal = juce::File (folder).getChildFile (name + syxExtension);
        for (int round = 0; round < exportChooserRounds; ++round)
        {
            juce::File chosen;
            if (! UserPrompt::get().ChooseFileToSave (BankManagerPrompt (BKM_PROMPT_EXPORT_TITLE), proposal,
                                                      syxPatterns, chosen))
                return false;

            // Upper and lower case both pass, so "Lead.SYX" is kept as typed.
            if (chosen.getFileExtension().equalsIgnoreCase (syxExtension))
            {
                out = chosen;
                return true;
            }

            const juce::File appended (chosen.getFullPathName() + syxExtension);
            // "Lead" becomes "Lead.syx" and is taken if no such file exists. If it does, the
            // chooser opens again with that name, because its overwrite question did not cover it.
            if (! appended.exists())
            {
                out = appended;
                return true;
            }
            proposal = appended;
        }
        return false;
    }

    juce::String WithSeparator (const juce::String& folder)
    {
        // The folder is later joined with file names, so it must end in exactly one separator.
        const auto& separator = juce::File::getSeparatorString();
        return folder.endsWith (separator) ? folder : folder + separator;
    }
} // namespace

//==============================================================================
// Import
bool BankManagerListContent::VerifySysexDataAndWarn (const juce::File& file, const juce::MemoryBlock& dump, bool multi)
{
    const auto kind = GetSysexType (dump);
    // Stays zero when the dump names no model, as with a file left unread because of its size.
    juce::uint8 fileModel = 0;
    ParseModelFromSysex (dump, fileModel);
    const auto deviceModel = DeviceVersion (services.sequencer).model;

    // Filled by the compatibility calls but not acted on: a file that needs conversion passes
    // here, and LoadDataIntoCell converts it.
    bool needsConversion = false;
    const bool compatible = bankType == BANK_TYPE_CABS ? AreCabsCompatible (deviceModel, fileModel, needsConversion)
                                                       : ArePresetsCompatible (deviceModel, fileModel, needsConversion);

    // A preset is taken only whole: the translator alone also reads dumps cut short.
    if (bankType == BANK_TYPE_PRESETS && kind == SYSEX_FILE_PRESET && compatible && IsWholePreset (dump, fileModel))
        return true;
    // A cab is judged by kind and model only; damaged content shows up later in NameOfDump, before
    // the slot is touched.
    if (bankType == BANK_TYPE_CABS && kind == SYSEX_FILE_CAB && compatible)
        return true;

    // The multi flag only selects the message. Several good files pass one by one just as a single
    // file does.
    const int prompt = RefusalPrompt (bankType, kind, multi, compatible, file);
    auto text = BankManagerPrompt (prompt);
    if (prompt == BKM_PROMPT_IMPORT_WRONG_MODEL)
        text = text.replace ("<QORMODEL>", GetStringByValue (g_deviceNames, fileModel));
    Warn (text);
    return false;
}

bool BankManagerListContent::LoadDataIntoCell (BROWSER_DATA* entry, int slot)
{
    // HandleFileDropped passes null for a file it could not read, and the slot is then left alone.
    if (entry == nullptr)
        return false;

    auto* cell = juce::isPositiveAndBelow (slot, GetCellCount()) ? list->GetCellByIndex (slot) : nullptr;
    if (cell == nullptr)
        return false;

    BrowserEntryConverter::SETTINGS settings;
    settings.slots = bankType;
    settings.version = DeviceVersion (services.sequencer);
    if (services.sequencer != nullptr)
        services.sequencer->getSystemInformation (settings.sysinfo);
    if (auto* configuration = services.settings)
    {
        settings.processingMode = configuration->irProcessingMode;
        settings.outputFormat = configuration->irOutputFormat;
        // A key text that does not parse leaves the converter's key setting as it was constructed.
        if (IR_CIPHER_KEY key; IR_ParseCipherKey (configuration->irCipherKey, key).wasOk())
            settings.cipherKey = key;
    }

    // Nothing is loaded unless the entry converts into data the slot can hold.
    BrowserEntryConverter converter;
    juce::MemoryBlock dump;
    juce::String name;
    auto result = converter.ConvertFileData (entry, settings, dump);
    // The name is taken from the converted dump, so this step also proves that the result can be
    // read for this device.
    if (result.wasOk())
        result = NameOfDump (dump, bankType, settings.version.model, name);
    if (result.failed())
    {
        const auto what = entry->name.isNotEmpty() ? entry->name : juce::File (entry->filePath).getFileName();
        Warn ("Unable to import \"" + what + "\".\n" + result.getErrorMessage());
        return false;
    }

    // The order matters: clearing last would wipe the new name and dump, and ShowSlot reads the
    // model, so it follows once the data is in.
    model.Clear (slot);
    model.SetName (slot, name, false);
    model.SetMemoryBlock (slot, dump, true);
    ShowSlot (cell, slot, name);
    return true;
}

void BankManagerListContent::HandleFileDropped()
{
    if (! CanStartWork())
        return;

    const int target = list->GetDropTargetIndex();
    auto* cell = juce::isPositiveAndBelow (target, GetCellCount()) ? list->GetCellByIndex (target) : nullptr;
    if (cell == nullptr)
        return;

    juce::StringArray files;
    cell->GetDroppedFileNames (files);
    const int count = files.size();
    if (count == 0)
        return;

    // The files fill consecutive slots from the one dropped on. Two files on slot 127 of 128 give
    // 129 and the whole drop is refused.
    if (target + count > model.GetItemCount())
        return Warn (BankManagerPrompt (BKM_PROMPT_TOO_FEW_TARGETS));

    // Every file is checked before any is loaded; a file that cannot be read keeps its slot as it is.
    std::vector<std::unique_ptr<BROWSER_DATA>> entries;
    for (const auto& path : files)
    {
        const juce::File file (path);
        auto entry = ImportEntry (file, bankType);
        // An unreadable file leaves a null entry so that the positions still match: with three
        // files dropped on slot 10 and the second unreadable, 10 and 12 are loaded and 11 is kept.
        // A refused file, in contrast, ends the whole drop.
        if (! ReadImportFile (file, entry->dump))
            entry.reset();
        else if (! VerifySysexDataAndWarn (file, entry->dump, count != 1))
            return;
        entries.push_back (std::move (entry));
    }

    // Afterwards only the slots that were really loaded are selected.
    DeselectAllCells();
    for (int i = 0; i < count; ++i)
        if (LoadDataIntoCell (entries[(size_t) i].get(), target + i))
            list->SetCellSelectionState (target + i, true, false, false);
    UpdateStatusSelectionCount();
}

void BankManagerListContent::HandleKeyImport()
{
    int slot = -1;
    if (CanStartWork() && SlotOfCell (list->GetFirstSelectedCell(), slot))
    {
        const auto title = BankManagerPrompt (bankType == BANK_TYPE_CABS ? BKM_PROMPT_IMPORT_CAB_TITLE
                                                                         : BKM_PROMPT_IMPORT_PRESET_TITLE);
        juce::String folder;
        if (services.settings != nullptr)
            services.settings->GetImportMRUDirectory (folder);

        if (juce::File file; UserPrompt::get().ChooseFileToOpen (title, juce::File (folder), syxPatterns, file))
        {
            // The folder is remembered as soon as a file is chosen, even if that file is then
            // refused.
            if (services.settings != nullptr)
                services.settings->mruDirImport = WithSeparator (file.getParentDirectory().getFullPathName());

            auto entry = ImportEntry (file, bankType);
            if (ReadImportFile (file, entry->dump) && VerifySysexDataAndWarn (file, entry->dump, false))
                LoadDataIntoCell (entry.get(), slot);
        }
    }

    // The branches above do not return early, so the list gets the focus back after a cancel or a
    // refusal too.
    GrabListFocus (true);
}

//==============================================================================
// Export
juce::String BankManagerListContent::ExportFileName (int slot) const
{
    juce::String number, name;
    GetCellText (slot, number, name);
    // Number "12" and name "Lead" give "12_Lead" before characters unfit for a file name are dealt
    // with.
    return MakeSafeFileName (number.trim() + "_" + name.trim());
}

void BankManagerListContent::HandleKeyExport()
{
    if (! CanStartWork())
        return;

    // Exporting throws away the local dumps below, which would lose edits not yet saved, so it is
    // refused while there are any.
    if (model.FindNextModifiedElement (0) >= 0)
        return Warn (BankManagerPrompt (BKM_PROMPT_EXPORT_UNSAVED));

    const auto sources = SelectedSlots();
    if (sources.isEmpty())
        return;

    // Every exported slot is read anew: the device is what the files must hold.
    for (const int slot : sources)
        model.ClearMemoryBlock (slot);
    // With the dumps gone the engine has to read these slots before it runs ExecuteKeyExport.
    engine.RecordOperation (PENDING_EXPORT, sources, -1);
}

void BankManagerListContent::ExecuteKeyExport()
{
    const auto sources = engine.GetSourceSlots();
    if (! engine.IsOperationPending() || sources.isEmpty())
        return;

    juce::String folder;
    if (services.settings != nullptr)
        services.settings->GetExportMRUDirectory (folder);
    folder = WithSeparator (folder);

    // Set only for a single slot. With several slots it stays empty, and each path is built in the
    // loop.
    juce::File single;
    if (sources.size() == 1)
    {
        if (! ChooseExportFile (folder, ExportFileName (sources.getFirst()), single))
            return;
        folder = WithSeparator (single.getParentDirectory().getFullPathName());
    }
    else
    {
        juce::File chosen;
        if (! UserPrompt::get().ChooseFolder (BankManagerPrompt (BKM_PROMPT_EXPORT_TITLE), juce::File (folder), chosen))
            return;
        folder = WithSeparator (chosen.getFullPathName());
    }

    bool complete = true;
    for (const int slot : sources)
    {
        juce::MemoryBlock dump;
        model.GetMemoryBlock (slot, dump);
        // The local copy is enough for writing, so the model need not hold on to the dump.
        model.ClearMemoryBlock (slot);

        juce::String path = single.getFullPathName();
        // With several slots each file gets a name not yet taken in the folder. The single path is
        // used as chosen, because the chooser has already dealt with overwriting.
        if (sources.size() > 1 && ! CreateUniqueFileName (folder, ExportFileName (slot), syxExtension, false, path))
        {
            complete = false;
            break;
        }

        // The first failure ends the export: files already written stay, and later slots are not
        // attempted.
        if (const auto written = WriteMemoryBlock (path, dump); written.failed())
        {
            Warn ("XJ5-Edit", path + ": " + written.getErrorMessage());
            complete = false;
            break;
        }
    }

    if (complete)
        window.DisplayBubbleMessage ("Export complete.", -1);
    // Remembered even after a failed write, but not when the user cancelled, since that returns
    // earlier.
    if (services.settings != nullptr)
        services.settings->mruDirectory = folder;
}
