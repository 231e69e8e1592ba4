// The command target's side of the bank manager: opening it on presets or user cabinets (after a name
// refresh when names are missing), the browser's commands and the actions that wait for a refresh.
#include "app/Xj5CommandTarget.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORUtilities.h"
#include "ui/toolkit/lists/SLC_ITEM.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"

#include <vector>

namespace
{
    constexpr int allPresets = 512;
    constexpr int promptManagerTitle = 51;
    constexpr int promptManagerWarnPresetModified = 53;
    constexpr juce::uint32 pickerlessStripe = 0xFFD3D3D3; // light grey
    constexpr juce::uint8 italicCabFormat = 32;

    juce::String Prompt (int id)
    {
        juce::String text;
        if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating())
            prompts->GetPromptString (id, text);
        return text;
    }

    // Names may be renamed in place: at most 31 printable ASCII characters.
    void AllowRename (SLC_ITEM& item)
    {
        // The loop includes both ends, codes 32 to 126, which makes 95 allowed characters with the
        // space among them.
        juce::String printable;
        for (juce::juce_wchar c = ' '; c <= '~'; ++c)
            printable += juce::String::charToString (c);

        item.renameSettingsGiven = true;
        item.renameAllowed = true;
        item.renameMaxLength = 31;
        item.renameCharacters = printable;
    }

    // The array owns the new item. The returned pointer only serves to set further fields and is
    // valid while the array keeps the item.
    SLC_ITEM*
    AddItem (juce::OwnedArray<SLC_ITEM>& items, const juce::String& number, const juce::String& name, int value)
    {
        auto* item = items.add (new SLC_ITEM());
        item->number = number;
        item->name = name.trim();
        item->value = static_cast<juce::uint32> (value);
        return item;
    }
} // namespace

juce::OwnedArray<SLC_ITEM> Xj5CommandTarget::MakePresetItems (const juce::StringArray& names, juce::uint32 stripeColour)
{
    juce::StringArray numbers;
    XJ5::CreatePresetNumberList ({}, "  ", numbers);

    auto items = MakePickerItems (numbers, names, stripeColour);
    for (auto* item : items)
        AllowRename (*item);
    return items;
}

juce::OwnedArray<SLC_ITEM> Xj5CommandTarget::MakeCabItems (const juce::StringArray& userNames,
                                                           const juce::Array<juce::uint8>& userFormats,
                                                           const juce::StringArray& scratchNames,
                                                           const juce::Array<juce::uint8>& scratchFormats)
{
    // User cabinets come first and scratch pads follow in the same list, with values that run on
    // without a gap. With 100 user cabinets their values are 0 to 99, and the first scratch pad is
    // labelled S001 and has the value 100.
    juce::StringArray numbers;
    CreateFormattedNumberArray (1, userNames.size(), "U", "  ", true, numbers);

    juce::OwnedArray<SLC_ITEM> items;
    for (int i = 0; i < userNames.size(); ++i)
    {
        auto* item = AddItem (items, numbers[i], userNames[i], i);
        // Names and formats are matched by index. juce::Array gives a default value for an index
        // past its end, so a missing format simply leaves the item upright.
        item->italic = userFormats[i] == italicCabFormat;
        AllowRename (*item);
    }

    for (int i = 0; i < scratchNames.size(); ++i)
    {
        auto* item = AddItem (items, "S00" + juce::String (i + 1) + "  ", scratchNames[i], userNames.size() + i);
        item->italic = scratchFormats[i] == italicCabFormat;
        // Scratch pads can be neither dragged nor renamed. renameSettingsGiven is set here too, so
        // that the refusal is an explicit setting.
        item->dragDropAllowed = false;
        item->renameSettingsGiven = true;
        item->renameAllowed = false;
    }
    return items;
}

bool Xj5CommandTarget::ConfirmLeavingEditedPreset (bool& changePreset)
{
    // Uses the sequencer unchecked, so callers must have tested it. The edit flag goes back
    // through changePreset and on to DisplayDlg. An unedited preset needs no question; a false
    // result means the user cancelled, and the callers then open nothing.
    changePreset = Sequencer()->getEditFlag();
    if (! changePreset)
        return true;

    return UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, Prompt (promptManagerTitle),
                                          Prompt (promptManagerWarnPresetModified), {}, {});
}

void Xj5CommandTarget::HandleManangePresets()
{
    auto* sequencer = Sequencer();
    if (sequencer == nullptr)
        return;

    m_views.CloseVisibleModeDialog();
    // One request may pass here twice. With names missing, the method marks itself as pending,
    // starts a refresh and returns; CheckForManagerRestart later issues command 1302 again, which
    // leads back to this test.
    if (! sequencer->HavePresetNamesBeenFetched (0, allPresets))
    {
        // Marked before the refresh starts, so that its end cannot come before the mark.
        SetPendingAction (PendingAction::openPresets, true);
        sequencer->RefreshPresetNames (127, 127);
        return;
    }

    bool changePreset = false;
    if (! ConfirmLeavingEditedPreset (changePreset) || m_views.bankManager == nullptr)
        return;

    juce::StringArray names;
    sequencer->GetAllPresetNames (names);
    // This array owns the items and frees them when the method returns; DisplayDlg receives bare
    // pointers to them.
    const auto items =
        MakePresetItems (names, m_views.picker != nullptr ? m_views.picker->GetPickerStripeColor() : pickerlessStripe);

    juce::uint16 preset = 0, scene = 0;
    // If the current preset cannot be read, -1 is passed in its place.
    const int current = sequencer->getCurrentPresetNum (preset, scene) ? preset : -1;
    m_views.bankManager->DisplayDlg (true, juce::Array<SLC_ITEM*> (items.begin(), items.size()), current, changePreset);
}

void Xj5CommandTarget::HandleManangeUserCabs()
{
    auto* sequencer = Sequencer();
    if (sequencer == nullptr)
        return;

    m_views.CloseVisibleModeDialog();
    // Only the user cabinets and scratch pads are listed; factory names are not needed.
    bool factory = false, user = false, scratch = false;
    sequencer->HaveCabNamesBeenFetched (factory, user, scratch);
    if (! user || ! scratch)
    {
        SetPendingAction (PendingAction::openCabs, true);
        // Only what is missing gets fetched: with user names present and scratch pads absent the
        // call is (false, false, true).
        sequencer->RefreshCabNames (false, ! user, ! scratch);
        return;
    }

    bool changePreset = false;
    if (! ConfirmLeavingEditedPreset (changePreset) || m_views.bankManager == nullptr)
        return;

    juce::StringArray userNames, scratchNames;
    juce::Array<juce::uint16> userIndexes, scratchIndexes;
    juce::Array<juce::uint8> userFormats, scratchFormats;
    sequencer->GetCabNames (userNames, userIndexes, true);
    sequencer->GetCabFormat (userFormats, true);
    sequencer->GetScratchPadCabs (scratchNames, scratchIndexes, scratchFormats);

    const auto items = MakeCabItems (userNames, userFormats, scratchNames, scratchFormats);
    m_views.bankManager->DisplayDlg (false, juce::Array<SLC_ITEM*> (items.begin(), items.size()), -1, changePreset);
}

void Xj5CommandTarget::CheckForManagerRestart (int code, bool ok)
{
    // The preset code concerns the two preset actions. Any other code is taken as the end of a
    // cabinet refresh and concerns the three cabinet actions.
    const bool presets = code == PCC_REFRESH_PRESET_NAMES_END;
    const auto waiting =
        presets ? std::vector<PendingAction> { PendingAction::openPresets, PendingAction::exportPresetList }
                : std::vector<PendingAction> { PendingAction::openCabs, PendingAction::exportFactoryCabs,
                                               PendingAction::exportUserCabs };

    // A failed refresh runs nothing: running again would refetch, in a loop against a silent device. A lost
    // connection drops every waiting action.
    if (! ok)
    {
        // While the connections are still up, only the actions tied to this refresh are dropped
        // and the other group keeps waiting.
        auto* engine = Engine();
        if (engine != nullptr && ! engine->QueryMidiConnections())
            std::fill (std::begin (m_pending), std::end (m_pending), false);
        for (const auto action : waiting)
            SetPendingAction (action, false);
        return;
    }

    // At most one action runs per call: the loop returns after the first marked one in the order
    // listed above. Opening the manager therefore goes before an export, whose mark stays set.
    for (const auto action : waiting)
    {
        if (! IsPendingAction (action))
            continue;

        // Cleared before the action runs, because 1302 or 1303 may find names still missing and
        // set the mark again. Clearing it afterwards would wipe out that new request.
        SetPendingAction (action, false);
        switch (action)
        {
            case PendingAction::openPresets: ExecuteCommand (1302); break;
            case PendingAction::openCabs: ExecuteCommand (1303); break;
            case PendingAction::exportPresetList:
                if (m_slots.ExportPresetList != nullptr)
                    m_slots.ExportPresetList();
                break;
            case PendingAction::exportFactoryCabs:
            case PendingAction::exportUserCabs:
                if (m_slots.ExportCabList != nullptr)
                    m_slots.ExportCabList (action == PendingAction::exportFactoryCabs);
                break;
        }
        return;
    }
}

//==============================================================================
bool Xj5CommandTarget::PerformBrowserAction (int command)
{
    if (command < 2200 || command > 2229)
        return false;

    // These commands only change the configuration, so they are handled before a browser is
    // required.
    if (command >= 2225)
    {
        SetIrSetting (command);
        return true;
    }

    auto* browser = m_views.bankManager;
    // True means the number is known, even if no browser exists or it is hidden. 2213 lies inside
    // the range but has no action, so it gives false on every path.
    if (browser == nullptr)
        return command != 2213;

    // These act on what the browser shows, so only while it shows.
    const bool needsVisible =
        command == 2200 || (command >= 2204 && command <= 2212) || command == 2215 || command == 2216;
    if (needsVisible && ! browser->isVisible())
        return command != 2213;

    switch (command)
    {
        case 2200: browser->Browser_ToggleWindow(); break;
        case 2201: browser->Browser_ShowChooserDlg(); break;
        case 2202: browser->Browser_OpenBankFile(); break;
        case 2203: browser->Browser_SaveToBankFile(); break;
        case 2204: browser->Browser_SelectItems (1); break;
        case 2205: browser->Browser_SelectItems (0); break;
        case 2206: browser->Browser_SelectItems (-1); break;
        case 2207: browser->Browser_SetLikeSelection (1); break;
        case 2208: browser->Browser_SetLikeSelection (0); break;
        case 2209: browser->Browser_SetLikeSelection (2); break;
        case 2210: browser->Browser_ClearAllLikes(); break;
        case 2211: browser->Browser_DisplayOnlyLikes (! browser->Browser_IsDisplayingLikes()); break;
        case 2212: browser->Browser_SetAutoAudition (! browser->Browser_IsAutoAuditionSet()); break;
        case 2214: browser->Browser_ShowHelp(); break;
        case 2215:
        case 2216: browser->Browser_RemoveItems (command == 2216); break;
        // The subtraction turns the number into an argument: 2217 to 2220 give 0 to 3, and the
        // sort commands 2221 and 2222 give 1 and 2.
        case 2217:
        case 2218:
        case 2219:
        case 2220: browser->Browser_SetScratchpad (command - 2217); break;
        case 2221:
        case 2222: browser->Browser_Sort (command - 2220); break;
        case 2223: browser->Browser_ShowEasySetupDlg(); break;
        case 2224: browser->Browser_ShowInFolder(); break;
        default: return false; // 2213 has no action
    }
    return true;
}

void Xj5CommandTarget::SetIrSetting (int command)
{
    auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    if (settings == nullptr)
        return;

    // Both settings count from 1. Commands 2225 to 2227 set the processing mode to 1, 2 or 3, and
    // 2228 and 2229 set the output format to 1 or 2. PerformBrowserAction lets no other numbers
    // through.
    if (command <= 2227)
        settings->irProcessingMode = command - 2224;
    else
        settings->irOutputFormat = command - 2227;
}

bool Xj5CommandTarget::PerformSlotAction (int command, juce::uint16 argument)
{
    // An unset slot is reported through NotYetImplemented, yet the command still counts as
    // handled.
    const auto run = [this, command] (const std::function<void()>& slot)
    {
        if (slot != nullptr)
            slot();
        else
            NotYetImplemented (command);
        return true;
    };
    const auto& s = m_slots;

    switch (command)
    {
        case 1001: return run (s.HandleFileImport);
        case 1003: return run (s.HandleFileImportTemplate);
        case 1300: return run (s.LaunchOrvaneBot);
        case 1304: return run (s.HandleExportTextPresets);
        case 1305:
        case 1306:
            // A lambda around an unset slot would itself look set to run, and calling it would
            // throw std::bad_function_call. An empty function is passed instead, so run can report
            // the command. With the slot set, 1306 passes true and 1305 false. Command 2003
            // follows the same pattern.
            return run (s.HandleExportTextCabs == nullptr ? std::function<void()>()
                                                          : [&s, command]
                            { s.HandleExportTextCabs (command == 1306); });
        case 1316: return run (s.HandleToolsGetSysexInfo);
        case 1900: return run (s.HandleSnapshotShowFolder);
        case 2003:
            return run (s.HandleSnapshotLoadPreset == nullptr ? std::function<void()>()
                                                              : [&s, argument]
                            { s.HandleSnapshotLoadPreset (argument); });
        case 2301: return run (s.DisplayAboutBox);
        case 2302: return run (s.HandleHelpReleaseNotes);
        default: return false;
    }
}
