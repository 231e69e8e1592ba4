// Auditions from the browser pane, the hand-off to Cab Easy Setup and drops of browser entries on slots.
// Auditions go to temporary memory only: the edit buffer or a scratchpad, never marked for the save walk.

#include "BankManagerListContent.h"
#include "BankManagerPrompts.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "library/bank/EasyCabSetup.h"
#include "ui/librarian/dialogs/CabEasySetupDlg.h"
#include "ui/librarian/dialogs/OverlayDialogFrame.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"

namespace
{
    constexpr int scratchpadCount = 4;
    constexpr int firstScratchpadCommand = 2217;
    // Bank and patch 127 address the edit buffer.
    constexpr juce::uint8 editBuffer = 127;
    const char* const cabListUnknown =
        "The XJ5 has not reported its cab list yet, so Easy Setup cannot point the cab blocks at the "
        "scratchpads.\nNothing was changed.";
} // namespace

void BankManagerListContent::ResetAudition()
{
    auditionStarted = false;
    easySetupShown = false;
    auditionAwaitsEasySetup = false;
    easyCabData.dontShow = true;
    keptAudition.reset();
}

//==============================================================================
void BankManagerListContent::AuditionEntry (const BROWSER_DATA& entry, int pad)
{
    auto* sequencer = services.sequencer;
    if (sequencer == nullptr)
        return;

    bool sent = false;
    if (bankType == BANK_TYPE_PRESETS)
    {
        if (entry.dump.isEmpty())
            return;
        sent = sequencer->PastePreset (editBuffer, editBuffer, &entry.dump, true);
        if (sent)
            list->RemoveDefaultSelection();
    }
    else
    {
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        QORSysexMsg::PAYLOAD_GET_SYSINFO sysinfo;
        if (! sequencer->getVersionInformation (version) || ! sequencer->getSystemInformation (sysinfo))
            return;

        // The scratchpad shows what it holds but is never marked: the save walk leaves it alone.
        const int slot = GetScratchPadOffset (version, &sysinfo) + pad;
        auto copy = entry;
        auto* cell = list->GetCellByValue ((juce::uint32) slot);
        if (cell == nullptr || ! LoadDataIntoCell (&copy, slot))
            return;
        model.ClearModificationFlags (slot);
        SetCellModified (cell, CELL_UNCHANGED);

        juce::MemoryBlock dump;
        model.GetMemoryBlock (slot, dump);
        sent = sequencer->ImportUserCab ((juce::uint16) slot, dump);
    }

    if (sent)
    {
        auditionStarted = true;
        keptAudition.reset();
        return;
    }

    // Refused while the previous paste or import runs: the latest request goes when that one ends.
    keptAudition = std::make_unique<BROWSER_DATA> (entry);
    keptScratchpad = pad;
}

void BankManagerListContent::SendKeptAudition()
{
    if (keptAudition == nullptr || ! isVisible())
        return;

    const auto kept = std::move (keptAudition);
    AuditionEntry (*kept, keptScratchpad);
}

//==============================================================================
void BankManagerListContent::Browser_SetAutoAudition (bool on)
{
    if (browser != nullptr)
        browser->SetAutoAudition (on);
    for (auto* toggle : { presetAutoAudition.get(), cabAutoAudition.get() })
        if (toggle != nullptr)
            toggle->SetToggleState (on ? QORPaintedButton::ToggleOn : QORPaintedButton::ToggleOff);

    if (on && bankType == BANK_TYPE_CABS && ! (easySetupShown && easyCabData.dontShow))
        Browser_ShowEasySetupDlg();
}

void BankManagerListContent::HandleScratchpadDropDown()
{
    if (cabScratchpad == nullptr || ! cabScratchpad->isEnabled())
        return;

    juce::PopupMenu menu;
    for (int pad = 0; pad < scratchpadCount; ++pad)
        menu.addItem (pad + 1, OverlayDialogFrame::ScratchpadCaption (pad, scratchpadCount));

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (cabScratchpad.get())
                             .withMinimumWidth (cabScratchpad->getWidth());
    PopupMenuPresenter::get().Show (menu, options,
                                    [safe = juce::Component::SafePointer<BankManagerListContent> (this)] (int id)
                                    {
                                        if (safe != nullptr)
                                            safe->HandleScratchpadChoice (id);
                                    });
}

void BankManagerListContent::HandleScratchpadChoice (int itemId)
{
    // The command sets the pane's scratchpad and the button's caption, as the menu bar's items do.
    if (itemId >= 1 && itemId <= scratchpadCount)
        window.ExecuteCommand ((juce::uint32) (firstScratchpadCommand - 1 + itemId));
}

//==============================================================================
// Easy Setup
void BankManagerListContent::Browser_ShowEasySetupDlg()
{
    auto* sequencer = services.sequencer;
    if (sequencer != nullptr && services.settings != nullptr)
        EasyCabSetup::FillFromDevice (*sequencer, services.settings->presetNumberOffset, easyCabData);

    if (auto* dialog = services.easySetup)
    {
        dialog->ShowDlg (easyCabData, scratchpadCount);
        easySetupShown = true;
    }
}

void BankManagerListContent::HandleEasySetupCode (int code)
{
    if (code != 2 && code != 3)
        return;

    if (code == 3)
        HandleEasySetupUpdate();

    if (auditionAwaitsEasySetup)
        HandleBrowserAudition();
    // An audition that found no single entry to send waits no longer.
    auditionAwaitsEasySetup = false;
}

void BankManagerListContent::HandleEasySetupUpdate()
{
    if (auto* dialog = services.easySetup)
    {
        dialog->GetSmartCabData (easyCabData);
        ModifyPresetCabLocations();
    }
}

void BankManagerListContent::ModifyPresetCabLocations()
{
    auto* sequencer = services.sequencer;
    if (sequencer == nullptr)
        return;

    // The scratchpads follow the factory and user cabs in the cab list.
    const int base = sequencer->GetCabinetCount();
    const auto changes = EasyCabSetup::BuildParameterList (easyCabData, base);
    if (changes.isEmpty())
        return;

    // Without the counts the cab numbers would point at factory cabs.
    if (base <= 0)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, BankManagerPrompt (BKM_PROMPT_TITLE), cabListUnknown,
                                     "OK");
        return;
    }

    sequencer->SetMultiParameters (changes);
}

//==============================================================================
void BankManagerListContent::HandleBrowserAudition()
{
    if (browser == nullptr)
        return;

    juce::Array<BROWSER_DATA*> selected;
    browser->GetSelectedData (selected);
    if (selected.size() != 1 || selected.getFirst() == nullptr)
        return;

    // The first cab audition waits for Easy Setup, which calls this again when it closes.
    if (bankType == BANK_TYPE_CABS && services.easySetup != nullptr && ! auditionAwaitsEasySetup
        && ! (easySetupShown && easyCabData.dontShow))
    {
        Browser_ShowEasySetupDlg();
        auditionAwaitsEasySetup = true;
        return;
    }

    auditionAwaitsEasySetup = false;
    AuditionEntry (*selected.getFirst(), browser->GetScratchpad());
}

void BankManagerListContent::ExecuteBrowserImport()
{
    const int target = list->GetDropTargetIndex();
    if (browser == nullptr || target < 0)
        return;

    if (target + browser->GetItemCount (true) > GetCellCount())
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, BankManagerPrompt (BKM_PROMPT_TITLE),
                                     BankManagerPrompt (BKM_PROMPT_TOO_FEW_TARGETS), "OK");
        return;
    }

    // Entries of the pane were checked when they were listed.
    juce::Array<BROWSER_DATA*> entries;
    browser->GetSelectedData (entries);
    DeselectAllCells();
    for (int i = 0; i < entries.size(); ++i)
    {
        auto* cell = list->GetCellByIndex (target + i);
        int slot = -1;
        if (SlotOfCell (cell, slot) && LoadDataIntoCell (entries[i], slot))
            list->SetCellSelectionState (target + i, true, false, true);
    }
}
