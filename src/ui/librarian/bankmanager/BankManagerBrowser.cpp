// The browser pane in the window: its place behind the splitter, its opening, the scan dialog's results and
// the operations the commands forward to it.

#include "BankManagerListContent.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "ui/librarian/browser/BrowserChooserDlg.h"
#include "ui/toolkit/prompts/PromptStrings.h"

namespace
{
    // Creates the browser pane, hands it the services it shares with the slot list and passes
    // commands on to it. The pane exists only after InitializeBrowser, so the forwarding methods
    // test the pointer first: without a pane an operation does nothing and a query answers zero or
    // false. Browser_ToggleWindow hides the pane by moving the splitter, so the pane object lives
    // on while it is out of sight. OpenBrowser hands over the window's bank type, which also picks
    // the help texts.
    constexpr int scanDialogOk = 2;
    constexpr double firstBrowserShare = 1.0 / 3.0;

    // Help texts by bank type.
    constexpr int helpTitlePresets = 99, helpTitleCabs = 100, helpPresets = 101, helpCabs = 102;
} // namespace

void BankManagerListContent::InitializeBrowser()
{
    BrowserListComponent::Services paneServices;
    paneServices.skin = services.skin;
    paneServices.sequencer = services.sequencer;
    paneServices.configuration = services.settings;
    paneServices.scanDialog = services.scanDialog;
    paneServices.applicationHotkeys = services.applicationHotkeys;
    paneServices.reveal = services.reveal;
    browser = std::make_unique<BrowserListComponent> (paneServices);
    browser->RegisterDragName (true, "Brek-Manage Cell");
    browser->addChangeListener (this);
    addAndMakeVisible (*browser);
    // A child added later lies in front of its siblings, so the pane is put back behind the
    // splitter, which must stay on top to be grabbed.
    if (splitter != nullptr)
        browser->toBehind (splitter.get());
    UpdateChildWindowPositions();
}

void BankManagerListContent::OpenBrowser()
{
    if (browser == nullptr)
        return;
    browser->SetBankType (bankType);
    browser->SetAutoAudition (false);
    browser->DisplayOnlyLikes (false);
}

void BankManagerListContent::HandleScanDialogChange()
{
    // Any other change code leaves the pane's entries as they are.
    if (browser != nullptr && services.scanDialog->GetChangeCode() == scanDialogOk)
        browser->CollectDataFromBrowserDlg();
}

//==============================================================================
int BankManagerListContent::Browser_GetItemCount (bool selectedOnly) const
{
    return browser != nullptr ? browser->GetItemCount (selectedOnly) : 0;
}

bool BankManagerListContent::Browser_IsDisplayingLikes() const
{
    return browser != nullptr && browser->GetDisplayLikesState();
}

bool BankManagerListContent::Browser_IsAutoAuditionSet() const
{
    return browser != nullptr && browser->IsAutoAuditionSet();
}

int BankManagerListContent::Browser_GetScratchpad() const
{
    return browser != nullptr ? browser->GetScratchpad() : 0;
}

void BankManagerListContent::Browser_ToggleWindow()
{
    if (browser == nullptr || splitter == nullptr)
        return;

    // Zero closes the pane, and as a remembered position it also means that none is known. A pane
    // open at 0.4 stores 0.4 and moves to 0; the next call finds no width and returns to 0.4. With
    // nothing remembered the splitter's default is used, and one third if that is zero too.
    double position = 0.0;
    if (browser->getWidth() > 0)
    {
        hiddenBrowserPosition = splitter->GetPosition();
    }
    else
    {
        position = hiddenBrowserPosition;
        if (position == 0.0)
            position = splitter->GetDefaultPosition();
        if (position == 0.0)
            position = firstBrowserShare;
    }
    splitter->SetPosition (position, true);
    // Read back from the splitter, so the layout works with the position it really took.
    splitterPosition = splitter->GetPosition();
    UpdateChildWindowPositions();
}

void BankManagerListContent::Browser_ShowChooserDlg()
{
    if (browser != nullptr)
        browser->ShowChooserDlg ({}, false);
}

void BankManagerListContent::Browser_OpenBankFile()
{
    if (browser != nullptr)
        browser->OpenBankFile();
}

void BankManagerListContent::Browser_SaveToBankFile()
{
    if (browser != nullptr)
        browser->SaveToBankFile();
}

void BankManagerListContent::Browser_SelectItems (int mode)
{
    auto* paneList = browser != nullptr ? browser->GetListPtr() : nullptr;
    if (paneList == nullptr)
        return;
    // Mode 1 selects, 0 deselects and -1 inverts; other values change nothing.
    if (mode == 1)
        paneList->SelectAllCells (false);
    else if (mode == 0)
        paneList->SetCellSelectionState (-1, false, false, false);
    else if (mode == -1)
        paneList->InverseSelectAllCells (false);
}

void BankManagerListContent::Browser_SetLikeSelection (int mode)
{
    if (browser != nullptr)
        browser->SetLikeSelection (mode);
}

void BankManagerListContent::Browser_ClearAllLikes()
{
    if (browser != nullptr)
        browser->ClearAllLikes();
}

void BankManagerListContent::Browser_DisplayOnlyLikes (bool on)
{
    if (browser != nullptr)
        browser->DisplayOnlyLikes (on);
}

void BankManagerListContent::Browser_ShowHelp()
{
    const bool cabs = bankType == BANK_TYPE_CABS;
    UserPrompt::get().ShowAlert (UserPrompt::Icon::info, GetPromptText (cabs ? helpTitleCabs : helpTitlePresets),
                                 GetPromptText (cabs ? helpCabs : helpPresets), "OK");
}

void BankManagerListContent::Browser_RemoveItems (bool all)
{
    if (browser == nullptr)
        return;
    if (all)
        browser->RemoveAllItems();
    else
        browser->RemoveSelectedItems();
}

void BankManagerListContent::Browser_Sort (int option)
{
    // The option is checked before the cast, so a number that is neither sort order is ignored.
    if (browser != nullptr && (option == SORT_OPTION_NAME || option == SORT_OPTION_ADDED))
        browser->RefreshBrowser ((SORT_OPTION) option);
}

void BankManagerListContent::Browser_ShowInFolder()
{
    if (browser != nullptr)
        browser->ShowInFolder();
}
