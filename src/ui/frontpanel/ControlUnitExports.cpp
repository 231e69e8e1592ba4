// The file and dialog side of the front-panel strip: preset exports, snapshots, the parameter list, the
// notices after saves and bundle imports, and the bundle-save dialog.

#include "ControlUnitContent.h"

#include "FrontPanelPrompts.h"
#include "device/model/effects/EffectManager.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "ui/shell/ShellWindow.h"

namespace
{
    constexpr const char* programTitle = "XJ5-Edit";
    constexpr int promptImportTitle = 23, promptBundleImported = 31, promptExportTitle = 35, promptTemplateTitle = 36,
                  promptSnapshotSaved = 39, promptPresetSaved = 40, promptBundleImportedBubble = 41;
    // Passed to GetCabIndices to read a preset's cab pointers: bundle entries 0 and 1 use the
    // first, entries 2 and 3 the second.
    constexpr juce::uint16 cabBlock = 108, cab2Block = 109;

    // Callers join a bare file name straight onto the result, so the separator must be there
    // exactly once. An empty folder comes back as the separator alone.
    juce::String WithSeparator (const juce::String& folder)
    {
        return folder.endsWith (juce::File::getSeparatorString()) ? folder : folder + juce::File::getSeparatorString();
    }

    juce::String DocumentsFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName();
    }

    void Warn (const juce::String& text)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, programTitle, text, "OK");
    }
} // namespace

// Without a sequencer the name starts out empty. No extension is added here: ChooseTargetFile or
// CreateUniqueFileName is given it separately.
juce::String ControlUnitContent::ProposedFileName() const
{
    juce::String name;
    if (m_world.sequencer != nullptr)
        m_world.sequencer->getCurrentPresetName (name);
    return MakeSafeFileName (name.trim());
}

// Returns true only when chosen may be written, including over an existing file. On false, chosen
// may already have been changed, so callers must not use it.
bool ControlUnitContent::ChooseTargetFile (const juce::String& title,
                                           const juce::File& proposed,
                                           const juce::String& extension,
                                           juce::File& chosen)
{
    auto& prompt = UserPrompt::get();
    if (! prompt.ChooseFileToSave (title, proposed, "*" + extension, chosen))
        return false;

    // The comparison ignores case, so "Lead.SYX" is accepted as it stands. Otherwise the extension
    // is added after whatever follows the last dot: "Lead 1.2" becomes "Lead 1.2.syx" rather than
    // "Lead 1.syx".
    if (chosen.hasFileExtension (extension))
        return true;

    // The chooser warned about the name without the extension; the name written is asked about here.
    chosen = chosen.withFileExtension (chosen.getFileExtension() + extension);
    // The question is asked only if the extended name exists; a free name returns true at once.
    return ! chosen.exists()
           || prompt.AskOkCancel (UserPrompt::Icon::question, title,
                                  "\"" + chosen.getFileName() + "\" already exists. Do you want to replace it?",
                                  "Replace", "Cancel");
}

// Presets and templates write the same dump; asTemplate changes only the dialog title and the
// folder the chooser starts in.
void ControlUnitContent::HandlePresetExport (bool asTemplate)
{
    if (m_world.sequencer == nullptr)
        return;

    // A fetch that failed leaves no dump: an empty file would pass for an export.
    juce::MemoryBlock dump;
    if (! m_world.sequencer->GetExportedPreset (dump) || dump.isEmpty())
        return;

    const auto title = FrontPanelPrompt (asTemplate ? promptTemplateTitle : promptExportTitle);

    // Documents is the starting folder when there is no settings store; with one, the getter is
    // handed this string to fill.
    juce::String folder = DocumentsFolder();
    if (m_world.settings != nullptr)
    {
        if (asTemplate)
            m_world.settings->GetPresetTemplateDirectory (folder);
        else
            m_world.settings->GetExportMRUDirectory (folder);
    }

    juce::File chosen;
    if (! ChooseTargetFile (title, juce::File (WithSeparator (folder) + ProposedFileName()), ".syx", chosen))
        return;

    if (const auto written = WriteMemoryBlock (chosen.getFullPathName(), dump); written.failed())
        return Warn (written.getErrorMessage());

    // Reached only after a successful write, so a cancelled or failed export leaves the remembered
    // folder alone.
    if (m_world.settings != nullptr)
        m_world.settings->mruDirectory = WithSeparator (chosen.getParentDirectory().getFullPathName());
}

// Takes the same dump as an export but asks for no file name: it builds a unique one in the
// snapshot folder and reports success with a bubble instead of a dialog.
void ControlUnitContent::HandlePresetSnapshot()
{
    if (m_world.sequencer == nullptr)
        return;

    juce::MemoryBlock dump;
    if (! m_world.sequencer->GetExportedPreset (dump) || dump.isEmpty())
        return;

    // The fallback gives CreateUniqueFileName a base to work from when the preset has no usable
    // name.
    auto name = ProposedFileName();
    if (name.isEmpty())
        name = "unnamed";
    const auto folder = m_world.settings != nullptr ? m_world.settings->snapshotsDir : DocumentsFolder();

    juce::String path;
    if (! CreateUniqueFileName (folder, name, ".syx", true, path))
        return Warn ("Unable to generate unique name for snapshot.  Please try again.");

    if (const auto written = WriteMemoryBlock (path, dump); written.failed())
        return Warn (written.getErrorMessage());

    // The bubble and the new list entry follow the write, so a snapshot that could not be saved is
    // neither announced nor listed. The entry's name is taken from the final path because making
    // it unique may have altered the proposed name.
    DisplayBubbleMessage (FrontPanelPrompt (promptSnapshotSaved), m_snapshotButton.get());
    if (m_world.snapshots != nullptr)
        m_world.snapshots->AddSnapshot (juce::File (path).getFileNameWithoutExtension(), path);
}

// Needs no dump from the sequencer: the effect manager writes the file itself, using the parameter
// labels set through SetParameterLabels.
void ControlUnitContent::HandleExportPresetCsv()
{
    juce::String folder = DocumentsFolder();
    if (m_world.settings != nullptr)
        m_world.settings->GetExportMRUDirectory (folder);

    juce::File chosen;
    if (! ChooseTargetFile ("Export Preset as CSV", juce::File (WithSeparator (folder) + ProposedFileName()), ".csv",
                            chosen))
        return;

    if (m_world.effects != nullptr
        && ! m_world.effects->ExportUserReadableParameterValues (m_world.labels, chosen.getFullPathName()))
        Warn ("Could not write " + chosen.getFullPathName());
}

void ControlUnitContent::HandlePresetBundleImportComplete()
{
    // The reload comes before the notice, so it is already requested when the message box appears.
    if (m_world.sequencer != nullptr)
        m_world.sequencer->LoadPresetData();

    // The switch lives in the program's own store; any other store keeps the box.
    const auto* store = dynamic_cast<const Xj5GlobalConfiguration*> (m_world.settings);
    // The cast also gives null when there are no settings at all, so the box appears then too.
    if (store == nullptr || store->promptPresetBundleImport)
        UserPrompt::get().ShowAlert (UserPrompt::Icon::info, FrontPanelPrompt (promptImportTitle),
                                     FrontPanelPrompt (promptBundleImported), "OK");
    else
        DisplayBubbleMessage (FrontPanelPrompt (promptBundleImportedBubble), m_presetName.get());
}

void ControlUnitContent::HandlePresetBundleSaveComplete()
{
    DisplayBubbleMessage (FrontPanelPrompt (promptPresetSaved), m_saveButton.get());
    // The sequencer's bundle data is dropped only once the save is complete, because
    // HandlePresetBundleDlgSave still reads the cab flags from it.
    if (m_world.sequencer != nullptr)
        m_world.sequencer->PresetBundle_ClearData();
}

//==============================================================================
namespace
{
    // The numbers are cleared first because UpdataPresetBundleDlg passes the same two arrays here
    // and then to ReadUserCabLists.
    void ReadPresetLists (PresetManager& sequencer, juce::StringArray& names, juce::StringArray& numbers)
    {
        sequencer.GetAllPresetNames (names);
        numbers.clear();
        XJ5::CreatePresetNumberList ({}, "  ", numbers);
    }

    // The names must be read first, since their count sets how many "U" numbers are made, starting
    // from 1. The indexes are required by the call but not used.
    void ReadUserCabLists (PresetManager& sequencer, juce::StringArray& names, juce::StringArray& numbers)
    {
        juce::Array<juce::uint16> indexes;
        sequencer.GetCabNames (names, indexes, true);
        numbers.clear();
        CreateFormattedNumberArray (1, names.size(), "U", "  ", true, numbers);
    }
} // namespace

// May run twice for one request: if cab names are missing it asks for them and returns, and
// HandleCabNamesRefreshed calls it again when they have arrived.
void ControlUnitContent::DisplaySavePresetBundleDlg()
{
    auto* sequencer = m_world.sequencer;
    if (sequencer == nullptr || m_world.bundleDialog == nullptr || m_world.bundlePicker == nullptr)
        return;

    bool factory = false, user = false, scratch = false;
    sequencer->HaveCabNamesBeenFetched (factory, user, scratch);
    if (! (factory && user && scratch))
    {
        sequencer->RefreshCabNames (true, true, true);
        m_bundleWaitsForCabNames = true;
        return;
    }

    const auto cabFlags = sequencer->PresetBundle_GetCabFlags();
    // Starting from a fresh structure keeps cabs and slots of an earlier bundle out of this one.
    m_bundleData = {};
    ReadPresetLists (*sequencer, m_bundleData.presetNames, m_bundleData.presetNumbers);
    ReadUserCabLists (*sequencer, m_bundleData.userCabNames, m_bundleData.userCabNumbers);

    int preset = 0, scene = 0;
    CurrentPreset (preset, scene);
    m_bundleData.presetLocation = preset;

    // The bundle's cabs lie in consecutive scratchpads from scratchpad 1, in entry order.
    const int firstScratchpad = sequencer->GetCabinetCount();
    // Counts the cabs present, not the entries. With cabFlags 0b1010, entries 1 and 3 are present
    // and are expected at firstScratchpad + 0 and firstScratchpad + 1.
    int k = 0;
    for (int entry = 0; entry < 4; ++entry)
    {
        if ((cabFlags & (1 << entry)) == 0)
            continue;

        // Even entries are the left cab and odd ones the right, so entry 3 is the right cab of
        // cab2Block.
        int left = -1, right = -1;
        sequencer->GetCabIndices (entry < 2 ? cabBlock : cab2Block, left, right, true);
        const int current = entry % 2 == 0 ? left : right;
        // An entry is filled in only if the preset really points at the scratchpad holding its
        // cab. The stored scratchpad is the zero-based k, not the cab index.
        if (current == firstScratchpad + k)
        {
            juce::String name, number;
            sequencer->GetCabName ((juce::uint16) current, name, number);
            m_bundleData.cabs[(size_t) entry] = { k, number + ": " + name };
        }
        // Advances even when the cab was not matched, because it still occupies its scratchpad and
        // the next one lies after it.
        ++k;
    }

    m_bundleData.stripeColour = m_world.bundlePicker->GetStripeColour();
    m_bundleData.stripeGroup = 8;
    m_bundleData.rows = 24;
    // Moves the progress bar into the dialog's status area; HandleBundleDialogCode puts it back.
    if (const auto statusBar = m_world.bundlePicker->GetSaveStatusBarBounds(); ! statusBar.isEmpty())
        m_window.ProgressBar_CenterWithinBounds (statusBar);

    m_world.bundleDialog->ShowDlg (m_world.bundlePicker->GetPicker(), m_bundleData, scratchpadCount);
}

void ControlUnitContent::UpdataPresetBundleDlg()
{
    if (m_world.sequencer == nullptr || m_world.bundleDialog == nullptr || ! m_world.bundleDialog->IsDialogVisible())
        return;

    juce::StringArray names, numbers;
    ReadPresetLists (*m_world.sequencer, names, numbers);
    m_world.bundleDialog->UpdatePresetNames (names, numbers);
    ReadUserCabLists (*m_world.sequencer, names, numbers);
    m_world.bundleDialog->UpdateCabinetNames (names, numbers);
}

void ControlUnitContent::HandleCabNamesRefreshed (bool ok)
{
    // A refresh the strip was not waiting for only updates the lists of a bundle dialog that is
    // already open.
    if (! m_bundleWaitsForCabNames)
        return UpdataPresetBundleDlg();

    // Without the names the dialog cannot open, and asking again would only fail again.
    if (! ok)
    {
        m_bundleWaitsForCabNames = false;
        return Warn ("The Cab names could not be read from the XJ5, so the Preset-Cab Bundle was not saved.\n\n"
                     "Please try saving it again.");
    }
    // Starts again from the top, so the fetched state is checked once more before the dialog is
    // built.
    DisplaySavePresetBundleDlg();
}

// Code 3 starts the save; 0, 2 and 3 return the progress bar to its usual place. Every code ends
// the wait for cab names.
void ControlUnitContent::HandleBundleDialogCode (int code)
{
    if (code == 3)
        HandlePresetBundleDlgSave();
    if (code == 0 || code == 2 || code == 3)
        m_window.ProgressBar_MoveToDefault();
    m_bundleWaitsForCabNames = false;
}

void ControlUnitContent::HandlePresetBundleDlgSave()
{
    auto* sequencer = m_world.sequencer;
    if (sequencer == nullptr || m_world.bundleDialog == nullptr)
        return;

    m_world.bundleDialog->GetDialogData (m_bundleData);

    unsigned bank = 0, patch = 0;
    ConvertPresetNumToBankPatch (m_bundleData.presetLocation, bank, patch);

    // The sequencer takes one destination per cab the bundle holds, in entry order, so the entries of
    // absent cabs are left out rather than passed in their own places.
    const auto cabFlags = sequencer->PresetBundle_GetCabFlags();
    // Each pair is a destination index and whether it is a user cab slot (true) or a scratchpad
    // (false).
    std::array<std::pair<juce::uint16, bool>, 4> slots {};
    // Next free pair, advanced only for cabs present. With cabFlags 0b1010, user slot 5 for entry
    // 1 and scratchpad 1 for entry 3, the pairs are {5, true}, {1, false}, then two untouched {0,
    // false}.
    size_t k = 0;
    for (size_t entry = 0; entry < slots.size(); ++entry)
    {
        if ((cabFlags & (1 << entry)) == 0)
            continue;

        // A cab the dialog could not place (the preset does not point at it) is left as it is: it overwrites
        // no other scratchpad, and the preset keeps what its channel holds.
        const int userSlot = m_bundleData.userCabSlots[entry];
        const int scratchpad = m_bundleData.cabs[entry].scratchpad;
        // A chosen user slot takes precedence over the scratchpad the cab currently sits in.
        if (userSlot >= 0)
            slots[k++] = { (juce::uint16) userSlot, true };
        else if (scratchpad >= 0)
            slots[k++] = { (juce::uint16) scratchpad, false };
        else
            slots[k++] = { PresetManager::bundleCabLeftAsIs, false };
    }
    sequencer->PresetBundle_Save ((juce::uint8) bank, (juce::uint8) patch, slots[0].first, slots[0].second,
                                  slots[1].first, slots[1].second, slots[2].first, slots[2].second, slots[3].first,
                                  slots[3].second);

    int preset = 0, scene = 0;
    CurrentPreset (preset, scene);
    // Moves to the preset location the bundle was saved to, unless it is already the current one.
    if (preset != m_bundleData.presetLocation)
        sequencer->ChangePreset (m_bundleData.presetLocation, false, false);
}
