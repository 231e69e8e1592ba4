/*
 * Carries downloaded presets and cabs through auditioning on the device, saving to a device slot
 * and saving to disk. Device work is a chain of steps: a method starts one sequencer operation and
 * returns, and HandleSequencerCode uses the end code and the running flags to choose what comes
 * next. A start that is refused, or a code that reports failure, leads to EndFlow, which clears
 * the flags and enables the controls again. SetDevice has to come first, because the model and
 * system information decide which cabs are accepted and where they go. Saving to disk runs in one
 * call and sets no flags.
 */
#include "online/flows/ExchangeItemFlows.h"

#include "online/flows/ExchangeItemCheck.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/model/tables/Km9Utilities.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "library/bank/EasyCabSetup.h"

namespace
{
    using EasyCabSetup::cab1Block;
    using EasyCabSetup::cab2Block;
    constexpr juce::uint8 temporaryBank = 127;
    constexpr juce::uint8 temporaryPatch = 127;
    const char* const windowTitle = "Brek-Change";
} // namespace

ExchangeItemFlows::ExchangeItemFlows (PresetManager& s, Downloader d, ExchangeFlowView& v, GlobalConfiguration* g)
    : sequencer (s)
    , download (std::move (d))
    , view (v)
    , settings (g)
{
}

void ExchangeItemFlows::SetDevice (const QORSysexMsg::PAYLOAD_QUERY_VERSION& v,
                                   const QORSysexMsg::PAYLOAD_GET_SYSINFO& s,
                                   juce::uint16 offset)
{
    version = v;
    sysInfo = s;
    presetNumberOffset = offset;
}

void ExchangeItemFlows::Reset (bool full)
{
    ClearRunningFlags();
    // Makes the next cab audition read the preset and both Cab blocks again and show the easy
    // setup.
    easySetupPending = true;
    // A block number kept by a partial reset does no harm: it is looked at only while a cab
    // audition runs, and each audition that queries the blocks sets it anew.
    if (full)
        queriedCabBlock = 0;
}

void ExchangeItemFlows::ClearRunningFlags()
{
    cabAuditionRunning = presetPickerPending = presetSaveRunning = false;
    cabPickerPending = presetAuditionRunning = cabImportRunning = false;
}

void ExchangeItemFlows::Hide()
{
    // Only a save of ours set the ignore flags; another window's bulk work may hold them now.
    if (presetSaveRunning)
        EndSaveToDevice();

    Reset (false);
}

bool ExchangeItemFlows::IsAnyFlowRunning() const
{
    return cabAuditionRunning || presetPickerPending || presetSaveRunning || cabPickerPending || presetAuditionRunning
           || cabImportRunning;
}

void ExchangeItemFlows::EndFlow()
{
    // Must come before the flags are cleared: presetSaveRunning is the only record that the ignore
    // settings are on, and without it they would stay on.
    if (presetSaveRunning)
        EndSaveToDevice();

    ClearRunningFlags();
    queriedCabBlock = 0;
    view.EnableControls (true);
}

void ExchangeItemFlows::ShowError (const juce::String& text)
{
    // Empty text stands for a failure without a message, such as a download with no record at the
    // row, and shows nothing.
    if (text.isNotEmpty())
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, windowTitle, text, "OK");
}

//==============================================================================
bool ExchangeItemFlows::Fetch (SEARCH_TYPE type, juce::MemoryBlock& data, juce::String& fileName)
{
    juce::String error;
    if (download != nullptr && download (type, data, fileName, error))
        return true;

    ShowError (error);
    return false;
}

bool ExchangeItemFlows::FetchPreset (juce::MemoryBlock& rebuilt)
{
    juce::MemoryBlock data;
    juce::String fileName, error;
    if (! Fetch (SEARCH_TYPE_PRESET, data, fileName))
        return false;

    // Only the rebuilt dump is passed on; the downloaded bytes end with this call.
    if (ExchangeItemCheck::CheckPreset (data, rebuilt, error))
        return true;

    ShowError (error);
    return false;
}

bool ExchangeItemFlows::FetchCab (juce::MemoryBlock& data)
{
    juce::String fileName, error;
    if (! Fetch (SEARCH_TYPE_CAB, data, fileName))
        return false;

    // Unlike a preset, a cab goes on as downloaded and is converted later, in ImportUserCab.
    if (ExchangeItemCheck::CheckCab (data, version.model, error))
        return true;

    ShowError (error);
    return false;
}

//==============================================================================
void ExchangeItemFlows::StartAudition (SEARCH_TYPE type, int scratchpad)
{
    // The controls stay off across all steps, until an end code or EndFlow turns them on.
    view.EnableControls (false);
    if (type == SEARCH_TYPE_PRESET)
    {
        juce::MemoryBlock dump;
        if (! FetchPreset (dump))
            return EndFlow();

        AuditionPreset (dump);
        return;
    }

    // Held to 0 to 3, so 5 becomes 3; the slot and the export type are both worked out from it.
    auditionScratchpad = juce::jlimit (0, 3, scratchpad);
    // Set before the first request because HandleSequencerCode moves a cab audition on only while
    // this is true.
    cabAuditionRunning = true;
    // With the setup already settled, this call goes straight through to the import without a
    // query.
    if (! easySetupPending)
        return CabAuditionQueryBlocks();

    // The current preset is read again first; its Load Preset end goes on with the Cab blocks.
    if (! sequencer.QueryCurrentPresetNumber())
        EndFlow();
}

void ExchangeItemFlows::AuditionPreset (const juce::MemoryBlock& dump)
{
    // Set before the paste so that its end code finds the flow running; if the paste is refused,
    // EndFlow clears it.
    presetAuditionRunning = true;
    if (! sequencer.PastePreset (temporaryBank, temporaryPatch, &dump, false))
        return EndFlow();

    // The preset changed, so the next cab audition shows the easy setup again.
    easySetupPending = true;
    easySetup.dontShow = true;
}

void ExchangeItemFlows::CabAuditionQueryBlocks()
{
    if (! easySetupPending)
        return CabAuditionContinue();

    // The query's end code does not say which block it was for, so the block is noted here before
    // the request goes out.
    queriedCabBlock = cab1Block;
    if (! sequencer.QueryEffectParameters (cab1Block, false))
        EndFlow();
}

void ExchangeItemFlows::CabAuditionContinue()
{
    if (easySetupPending)
        ShowEasyCabSetup();
    else
        CabAuditionImport();
}

void ExchangeItemFlows::ShowEasyCabSetup()
{
    // Needs the block values in the sequencer, hence the two queries before it. The flow then
    // rests until HandleEasySetupResult is called.
    EasyCabSetup::FillFromDevice (sequencer, presetNumberOffset, easySetup);
    view.ShowEasySetup (easySetup);
}

void ExchangeItemFlows::HandleEasySetupResult (bool accepted, const EASY_CAB_DATA& record)
{
    // The flow may have ended while the setup was open, after a time-out or Hide; a late answer
    // must not start it again.
    if (! cabAuditionRunning)
        return;

    if (! accepted)
        return EndFlow();

    easySetup = record;
    // With "don't show" chosen, later cab auditions skip the setup until Reset or a preset
    // audition sets this again.
    easySetupPending = ! easySetup.dontShow;
    ModifyPresetCabLocations();
}

void ExchangeItemFlows::ModifyPresetCabLocations()
{
    const auto list = EasyCabSetup::BuildParameterList (easySetup, sequencer.GetCabinetCount());

    // With nothing to change no end code would follow: the import goes on at once.
    if (list.isEmpty())
        return CabAuditionImport();

    // When accepted, PCC_SET_MULTIPLE_PARAMS_END goes on with the import.
    if (! sequencer.SetMultiParameters (list))
        EndFlow();
}

void ExchangeItemFlows::CabAuditionImport()
{
    // Without the device's user cab count the scratchpads cannot be told from the user slots.
    const int firstScratchpad = GetScratchPadOffset (version, &sysInfo);
    if (firstScratchpad <= 0)
    {
        ShowError ("The device's scratchpads are not known.");
        return EndFlow();
    }

    juce::MemoryBlock dump;
    // If the first scratchpad were slot 50, choice 2 would give slot 52 and export type 3.
    const int slot = firstScratchpad + auditionScratchpad;
    // The cab is downloaded only now, after the setup, so a cancelled setup costs no transfer. A
    // failed fetch never reaches the import.
    if (! FetchCab (dump) || ! ImportUserCab (dump, (juce::uint16) slot, (IR_EXPORT_TYPE) (auditionScratchpad + 1)))
        EndFlow();
}

bool ExchangeItemFlows::ImportUserCab (const juce::MemoryBlock& dump, juce::uint16 slot, IR_EXPORT_TYPE type)
{
    juce::MemoryBlock converted;
    if (! IR_ConvertToFormat (dump, type, 0, version, sysInfo, converted))
    {
        ShowError ("The downloaded cab cannot be converted for this device.");
        return false;
    }

    // Set only after the conversion has worked. In an audition cabAuditionRunning is set as well,
    // and the import's end code clears both.
    cabImportRunning = true;
    return sequencer.ImportUserCab (slot, converted);
}

//==============================================================================
void ExchangeItemFlows::StartSaveToDevice (SEARCH_TYPE type)
{
    if (type == SEARCH_TYPE_PRESET)
    {
        // Names already held open the picker at once. Otherwise the pending flag lets
        // PCC_REFRESH_PRESET_NAMES_END open it.
        if (sequencer.HavePresetNamesBeenFetched (-1, 0))
            return ShowPresetPicker();

        presetPickerPending = true;
        if (! sequencer.RefreshPresetNames (temporaryBank, temporaryPatch))
            EndFlow();
        return;
    }

    cabPickerPending = true;
    bool factory = false, user = false, scratch = false;
    sequencer.HaveCabNamesBeenFetched (factory, user, scratch);
    // Asks only for the user and scratchpad names not yet held. The picker waits for
    // PCC_REFRESH_CAB_NAMES_END in either case.
    if (! sequencer.RefreshCabNames (false, ! user, ! scratch))
        EndFlow();
}

void ExchangeItemFlows::ShowPresetPicker()
{
    ExchangePickerRequest request;
    request.title = "Choose Preset";
    request.listType = 1;
    // Read before the numbers, because the default case below makes one number for each name.
    sequencer.GetAllPresetNames (request.names);

    // Models 8, 5 and 10 have number lists of their own; the others count from the offset given to
    // SetDevice.
    switch (version.model)
    {
        case 8: XJ5::CreatePresetNumberList ({}, "  ", request.numbers); break;
        case 5:
        case 10: KM9::CreatePresetNumberList ({}, "  ", request.numbers); break;
        default:
            CreateFormattedNumberArray (presetNumberOffset, request.names.size(), {}, "  ", true, request.numbers);
            break;
    }

    request.bankButtons = PresetBankButtons (version.model);

    juce::uint16 preset = 0, scene = 0;
    // If the current preset is not known, the request keeps its default selection.
    if (sequencer.getCurrentPresetNum (preset, scene))
        request.selected = preset;
    view.ShowPicker (request);
}

juce::Array<ExchangePickerButton> ExchangeItemFlows::PresetBankButtons (juce::uint8 model)
{
    constexpr int small = 0, medium = 1, large = 2;
    juce::Array<ExchangePickerButton> buttons;
    // Any other model gets an empty list, so the picker has no bank buttons to offer.
    if (model != 3 && model != 6 && model != 7)
        return buttons;

    // Models 3, 6 and 7 all get seven buttons, 0 to 6; for 6 and 7 each one has its caption.
    buttons.add ({ 0, small, true });
    buttons.add ({ 1, medium, true });
    // Model 3 has three banks; its last three buttons stay without a caption.
    for (int button = 2; button <= 6; ++button)
        buttons.add ({ button, large, model != 3 || button <= 3 });
    return buttons;
}

void ExchangeItemFlows::ShowCabPicker()
{
    ExchangePickerRequest request;
    request.title = "Choose User Cab slot";
    request.listType = 2;
    request.showBankButtons = false;
    juce::Array<juce::uint16> indexes;
    sequencer.GetCabNames (request.names, indexes, true);
    // The slots are shown from 1 with a "U" in front, one for each name.
    CreateFormattedNumberArray (1, request.names.size(), "U", "  ", true, request.numbers);
    view.ShowPicker (request);
}

void ExchangeItemFlows::HandlePickerResult (SEARCH_TYPE type, int code, int value)
{
    // Code 1 is the only one that saves; anything else, such as closing the picker, ends the flow
    // and frees the controls.
    if (code == 1 && type == SEARCH_TYPE_PRESET)
        return SaveToDevicePreset (value);
    if (code == 1 && type == SEARCH_TYPE_CAB)
        return SaveToDeviceCab (value);

    EndFlow();
}

void ExchangeItemFlows::SaveToDevicePreset (int slot)
{
    view.EnableControls (false);
    juce::MemoryBlock dump;
    if (! FetchPreset (dump))
        return EndFlow();

    // Comes after the fetch, so a failed download never touches the ignore settings, and before
    // ManagePreset, so that EndFlow takes them back if the save is refused.
    presetSaveRunning = true;
    sequencer.IgnoreAllResync (true);
    sequencer.IgnoreAllPatchNum (true);
    if (! sequencer.ManagePreset (slot, &dump, nullptr))
        EndFlow();
}

void ExchangeItemFlows::SaveToDeviceCab (int slot)
{
    view.EnableControls (false);
    juce::MemoryBlock dump;
    // ImportUserCab sets the flag that the end code looks for, so none is set here.
    if (! FetchCab (dump) || ! ImportUserCab (dump, (juce::uint16) slot, IR_EXPORT_USER))
        EndFlow();
}

void ExchangeItemFlows::EndSaveToDevice()
{
    presetSaveRunning = false;
    sequencer.IgnoreAllResync (false);
    sequencer.IgnoreAllPatchNum (false);
}

//==============================================================================
void ExchangeItemFlows::HandleSequencerCode (int code, bool ok, bool begin)
{
    // Steps follow one another on end codes only; acting on a begin code would start the next one
    // too early.
    if (begin)
        return;

    // Comes before the switch so that the end of a failed operation cannot move a flow on. With no
    // flow running, the failure leaves the controls alone.
    if (code == PCC_TIME_OUT || ! ok)
    {
        if (IsAnyFlowRunning())
            EndFlow();
        return;
    }

    switch (code)
    {
        case PCC_REFRESH_PRESET_NAMES_END:
            if (presetPickerPending || presetSaveRunning)
            {
                // Cleared first so that a later refresh of the names does not open the picker
                // again.
                presetPickerPending = false;
                ShowPresetPicker();
            }
            break;

        case PCC_REFRESH_CAB_NAMES_END:
            if (cabPickerPending)
            {
                cabPickerPending = false;
                ShowCabPicker();
            }
            break;

        case PCC_LOAD_PRESET_END:
            // A preset also loads outside an audition; the flag keeps those loads from starting
            // block queries.
            if (cabAuditionRunning)
                CabAuditionQueryBlocks();
            break;

        case PCC_PASTE_PRESET_END:
            if (presetAuditionRunning)
            {
                presetAuditionRunning = false;
                view.EnableControls (true);
            }
            break;

        case PCC_QUERY_EFFECT_ALL_PARAMS_END:
            // The same code arrives twice in a cab audition: the first, for Cab 1, starts the Cab
            // 2 query, and the second goes on to the setup.
            if (cabAuditionRunning && queriedCabBlock == cab1Block)
            {
                queriedCabBlock = cab2Block;
                if (! sequencer.QueryEffectParameters (cab2Block, false))
                    EndFlow();
            }
            else if (cabAuditionRunning && queriedCabBlock == cab2Block)
            {
                // Back to 0, so that further parameter queries during this audition match neither
                // branch.
                queriedCabBlock = 0;
                CabAuditionContinue();
            }
            break;

        case PCC_SET_MULTIPLE_PARAMS_END:
            if (cabAuditionRunning)
                CabAuditionImport();
            break;

        case PCC_MANAGE_PRESET_END:
            if (presetPickerPending || presetSaveRunning)
            {
                // The ignore settings must be off again before the preset data is loaded from the
                // device.
                EndSaveToDevice();
                sequencer.LoadPresetData();
                view.EnableControls (true);
            }
            break;

        case PCC_IMPORT_USER_CAB_END:
            // Ends an audition, which has both flags set, as well as a save to a user slot, which
            // has only cabImportRunning.
            if (cabAuditionRunning || cabImportRunning)
            {
                cabAuditionRunning = cabImportRunning = false;
                view.EnableControls (true);
            }
            break;

        default: break;
    }
}

//==============================================================================
juce::String ExchangeItemFlows::ProposedFileName (const juce::String& serverName)
{
    // Keeps what follows the last separator of either kind: "a/b\lead" gives "lead" and, below,
    // "lead.syx". A name without separators stays whole.
    auto name = MakeSafeFileName (
        serverName.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false));
    if (name.isEmpty())
        name = "Brek-Change item";

    // The case of the ending is ignored, so "lead.SYX" does not get a second one.
    return name.endsWithIgnoreCase (".syx") ? name : name + ".syx";
}

void ExchangeItemFlows::SaveToDisk (SEARCH_TYPE type)
{
    juce::MemoryBlock data, checked;
    juce::String fileName, error;
    if (! Fetch (type, data, fileName))
        return;

    // Checked before the chooser opens, so nobody picks a place for an item that is then refused.
    // `checked` serves the test alone: the downloaded bytes are what is written.
    const bool valid = type == SEARCH_TYPE_CAB ? ExchangeItemCheck::CheckCab (data, version.model, error)
                                               : ExchangeItemCheck::CheckPreset (data, checked, error);
    if (! valid)
        return ShowError (error);

    juce::String folder;
    if (settings != nullptr)
        settings->GetExportMRUDirectory (folder);
    else
        folder = getDocumentPath();

    const auto proposed = juce::File (folder).getChildFile (ProposedFileName (fileName));
    const auto title = type == SEARCH_TYPE_CAB ? "Save Cab to Disk" : "Save Preset to Disk";
    auto& prompt = UserPrompt::get();
    juce::File chosen;
    // Cancelling is no error and ends without a message.
    if (! prompt.ChooseFileToSave (title, proposed, "*.syx", chosen))
        return;

    // The chooser warned about the name it was given; a name that gains ".syx" here is asked about again.
    if (! chosen.hasFileExtension (".syx"))
    {
        // Added to the whole name, not put in place of its ending: "lead.bak" becomes
        // "lead.bak.syx".
        chosen = juce::File (chosen.getFullPathName() + ".syx");
        if (chosen.exists()
            && ! prompt.AskOkCancel (UserPrompt::Icon::warning, windowTitle,
                                     chosen.getFileName() + " already exists. Do you want to replace it?", "Replace",
                                     "Cancel"))
            return;
    }

    const auto result = WriteMemoryBlock (chosen.getFullPathName(), data);
    if (result.failed())
        return ShowError (result.getErrorMessage());

    // Remembered only after a successful write, and with a separator at the end.
    if (settings != nullptr)
        settings->mruDirectory = chosen.getParentDirectory().getFullPathName() + juce::File::getSeparatorString();
}
