#pragma once

#include "BankManagerMenus.h"
#include "BkmMenuBarModel.h"
#include "library/bank/BankManager.h"
#include "library/bank/BankManagerEngine.h"
#include "library/bank/EASY_CAB_DATA.h"
#include "ui/librarian/browser/BrowserListComponent.h"
#include "ui/shell/views/BankManagerView.h"
#include "ui/toolkit/LockedChangeCode.h"
#include "ui/toolkit/lists/QorScrollableListCtrl.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORWindowSplitter.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"

#include <memory>

struct BROWSER_DATA;
class CabEasySetupDlg;
class ImageDepot;
class LanguageFileMgr;
class PresetManager;
class QORMidiProcessing;
class ShellWindow;
class SkinManager;
class Xj5GlobalConfiguration;

// The Brek-Manage window: every preset slot, or every user cab slot followed by the scratchpads, as a grid
// of cells edited against a local model; one save walk writes the changes back. Device reads and the walk
// are the engine's (BankManagerEngine); this class owns it and is its slot list. The browser pane sits left
// of the list behind the splitter; it is made with the window and keeps its records while the window is
// closed.
//
// While the engine works or another sequence of the window runs, nothing that edits, reads or writes
// starts from keys, menus, drops or list events; Escape and Close still work.
//
// Message thread only.
class BankManagerListContent : public BankManagerView,
                               public BankManagerCells,
                               public juce::Button::Listener,
                               public juce::DragAndDropContainer
{
public:
    // What the window works with; tests pass their own sequencer, settings, engine and clock.
    struct Services
    {
        SkinManager* skin = nullptr;
        PresetManager* sequencer = nullptr;
        Xj5GlobalConfiguration* settings = nullptr;
        QORMidiProcessing* midi = nullptr;
        ImageDepot* depot = nullptr;
        const QORMillisecondClock* clock = nullptr; // the system clock when none
        // The command target's browser menus, shown by the menu bar.
        const QOR_MENU_HELPER* presetBrowserMenu = nullptr;
        const QOR_MENU_HELPER* cabBrowserMenu = nullptr;
        // The application's hot keys, which label the browser pane's item menu.
        const QOR_HOTKEY* applicationHotkeys = nullptr;
        // The browser pane's scan dialog, and how a file is shown in the system's file manager.
        BrowserChooserDlg* scanDialog = nullptr;
        std::function<void (const juce::File&)> reveal;
        // The content's cab easy-setup dialog; the window listens to it.
        CabEasySetupDlg* easySetup = nullptr;
    };

    // The program's singletons on the given skin.
    static Services ProgramServices (SkinManager* skin,
                                     const QOR_MENU_HELPER* presetBrowserMenu,
                                     const QOR_MENU_HELPER* cabBrowserMenu);

    // Changes made on the device within this time of the window's own device action raise no prompt.
    static constexpr juce::uint32 ownActionQuietMs = 3000;

    BankManagerListContent (ShellWindow& window, const Services& services);
    ~BankManagerListContent() override;

    //==============================================================================
    // BankManagerView
    juce::Rectangle<int> GetContentPosition() const override { return contentBounds; }
    void DisplayDlg (bool presets, const juce::Array<SLC_ITEM*>& items, int selection, bool reloadPreset) override;
    void DisplayDlg (BANK_TYPE type, const juce::Array<SLC_ITEM*>& items, int selection, bool reloadPreset);
    void HideDlg() override;
    int GetChangeCode() const override;
    void UpdateMidiConnection (bool connected) override;
    void HandleOutsideHardwareUpdate() override;

    // The browser pane's hooks; without the pane they do nothing.
    int Browser_GetItemCount (bool selectedOnly) const override;
    bool Browser_IsDisplayingLikes() const override;
    bool Browser_IsAutoAuditionSet() const override;
    int Browser_GetScratchpad() const override;
    void Browser_ToggleWindow() override;
    void Browser_ShowChooserDlg() override;
    void Browser_OpenBankFile() override;
    void Browser_SaveToBankFile() override;
    void Browser_SelectItems (int mode) override;
    void Browser_SetLikeSelection (int mode) override;
    void Browser_ClearAllLikes() override;
    void Browser_DisplayOnlyLikes (bool on) override;
    void Browser_SetAutoAudition (bool on) override;
    void Browser_ShowHelp() override;
    void Browser_RemoveItems (bool all) override;
    void Browser_SetScratchpad (int scratchpad) override;
    void Browser_Sort (int option) override;
    void Browser_ShowEasySetupDlg() override;
    void Browser_ShowInFolder() override;

    //==============================================================================
    // BankManagerCells: the engine's view of the slot list.
    int GetCellCount() const override;
    bool GetCellText (int slot, juce::String& number, juce::String& name) const override;
    bool CanDragAndDrop (int slot) const override;
    void SetCellModified (int slot, CELL_MODIFICATION mark) override;
    void DeselectAllCells() override;
    void SetCellModified (ScrollableListCell* cell, CELL_MODIFICATION mark);

    //==============================================================================
    // Window
    void EnableControls (bool enable);
    void UpdateBrowserToolbarCtrls();
    void UpdateChildWindowPositions();
    void PositionProgressBar();
    void UpdateStatusSelectionCount();
    void UpdateSearchStatusCount (bool show, int count);
    void ClearSearch();
    void QueryNextCabParameters (bool restart);

    // One change code of the command sequencer, as its change message delivers it.
    void HandleSequencerChange (int code, bool ok, bool begin);

    // Nothing runs that a new operation could disturb: no device read, save walk or window sequence.
    bool CanStartWork() const;

    //==============================================================================
    // Editing
    void HandleListDoubleClick();
    void HandleKeyCopy (bool copy);
    void ExecuteKeyCopy (bool copy);
    void HandleKeyPaste();
    void HandleKeyDelete();
    bool HandleKeyRename();
    void HandleListRenamed();
    void HandleListDrag (LISTCTRL_CHANGE_CODE code);
    void ExecuteDragCopy (bool copy);
    void ExecuteDragSwap();
    void HandleKeyUndoPending (bool all);
    void ExecuteSearch (const juce::String& text);
    bool IsUserCabEmpty (int slot) const;
    int GetEmptyCabCount() const;

    //==============================================================================
    // Import and export
    // Files dropped from the desktop onto a cell: all of them are checked before any is loaded.
    void HandleFileDropped();
    // One ".syx" file chosen for the selected slot.
    void HandleKeyImport();
    // True when the file's bytes suit this window's slots; otherwise tells the user why and returns false.
    bool VerifySysexDataAndWarn (const juce::File& file, const juce::MemoryBlock& dump, bool multi);
    // Loads the entry, made fit for the connected device, into the slot as an unsaved change. False, with
    // the reason shown, when nothing was loaded.
    bool LoadDataIntoCell (BROWSER_DATA* entry, int slot);
    // Reads the selected slots anew from the device, then writes one ".syx" file per slot.
    void HandleKeyExport();
    void ExecuteKeyExport();

    //==============================================================================
    // Audition, Easy Setup and drops from the browser pane
    void HandleBrowserAudition();
    // Sends one browser entry to temporary memory: a preset to the edit buffer, a cab to scratchpad
    // `pad` (0 to 3). A request refused because a paste or cab import still runs is kept, only the latest,
    // and sent when a paste or import ends.
    void AuditionEntry (const BROWSER_DATA& entry, int pad);
    void HandleScratchpadDropDown();
    // A choice of the scratchpad drop-down: 0 nothing, 1 to 4 a scratchpad.
    void HandleScratchpadChoice (int itemId);
    void HandleEasySetupUpdate();
    void ModifyPresetCabLocations();
    void ExecuteBrowserImport();
    const EASY_CAB_DATA& GetEasyCabData() const { return easyCabData; }
    bool IsAuditionKept() const { return keptAudition != nullptr; }

    //==============================================================================
    // Menus and keys
    // Shows the slot list's context menu; the choice runs when the menu reports it.
    void HandleListPopupMenu();
    // Runs a context-menu choice; false when it opened the name editor (the list keeps no focus then).
    bool HandleListPopupChoice (int item);
    BKM_CONTEXT_STATE GetContextState() const;
    bool keyPressed (const juce::KeyPress& key) override;

    //==============================================================================
    // For the shell and tests
    BANK_TYPE GetBankType() const { return bankType; }
    BankManager& GetBankManager() { return model; }
    BankManagerEngine& GetEngine() { return engine; }
    QorScrollableListCtrl* GetList() const { return list.get(); }
    BrekvoxReadout* GetSearchField() const { return searchField.get(); }
    QORWindowSplitter* GetSplitter() const { return splitter.get(); }
    BrowserListComponent* GetBrowser() const { return browser.get(); }
    juce::MenuBarComponent* GetMenuBar() const { return menuBar.get(); }
    BkmMenuBarModel& GetMenuBarModel() { return menuModel; }
    juce::Button* GetSaveButton() const { return saveButton.get(); }
    juce::Button* GetCloseButton() const { return closeButton.get(); }
    juce::Button* GetSearchClearButton() const { return searchClear.get(); }
    juce::Component* GetModeControl (const char* skinName) const;
    juce::String GetStatusText() const { return statusShown ? statusText : juce::String(); }
    juce::String GetSearchStatusText() const { return searchStatusShown ? searchStatusText : juce::String(); }
    int GetClipboardCount() const { return clipboard.size(); }
    bool GetReloadPresetOnClose() const { return reloadPresetOnClose; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

private:
    void InitializeSkinComponents();
    void InitializeMenus();
    void InitializeBankMananger();
    void InitializeBankManangerByIndex (int index);
    void HandleSequencerCode (int code, bool& grabFocus);
    void HandleListEvent (LISTCTRL_CHANGE_CODE code, bool& grabFocus);
    void GrabListFocus (bool grabFocus);
    void HandleSearchEvent (bool& grabFocus);
    void RunReadyOperation (PENDING_OPERATION operation);
    void HandleEasySetupCode (int code);
    void SendKeptAudition();
    void ResetAudition();
    void CloseForReload();
    void RecallOnClose();
    void SetChangeCode (int code);
    bool SlotOfCell (const ScrollableListCell* cell, int& slot) const;
    juce::Array<int> SelectedSlots() const;
    void ShowSlot (ScrollableListCell* cell, int slot, const juce::String& name);
    juce::String ClearedSlotName() const;
    juce::uint32 SlotFlags (int slot) const;
    juce::String ExportFileName (int slot) const;
    static void Clipboard_Clear (juce::OwnedArray<BANK_DATA_ELEMENT>& elements);
    static void Clipboard_Add (juce::OwnedArray<BANK_DATA_ELEMENT>& elements, const BANK_DATA_ELEMENT* element);
    juce::Array<juce::Component*> ScaledChildren() const;
    // The browser pane (BankManagerBrowser.cpp).
    void InitializeBrowser();
    void OpenBrowser();
    void HandleScanDialogChange();

    ShellWindow& window;
    Services services;
    const QORMillisecondClock& clock;

    // Skin values
    juce::Rectangle<int> contentBounds, viewport, statusBounds, searchStatusBounds, menuBarBounds;
    juce::Image backgroundCabs, backgroundPresets, redDot;
    juce::uint32 numbersColour = 0xff808080, nameColour = 0xff000000, searchMatchColour = 0xffe416ff;
    juce::Font statusFont, searchStatusFont;
    juce::uint32 statusColour = 0xff000000, searchStatusColour = 0xff000000;
    int browserXOffset = 0, browserYOffset = 0;

    // Widgets
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    std::unique_ptr<BrekvoxReadout> searchField;
    std::unique_ptr<QORDrawableButton> searchClear, closeSmall, saveButton, closeButton, presetHelp, cabHelp;
    std::unique_ptr<QORPaintedButton> presetAutoAudition, cabScratchpad, cabAutoAudition;
    std::unique_ptr<QORLabelComponent> cabAuditionLabel, cabArrow;
    std::unique_ptr<QorScrollableListCtrl> list;
    std::unique_ptr<QORWindowSplitter> splitter;
    std::unique_ptr<BrowserListComponent> browser;

    // Model
    BANK_TYPE bankType = BANK_TYPE_PRESETS;
    int slotCount = 0; // the list's cells after these are fillers
    BankManager model;
    BankManagerEngine engine;
    juce::OwnedArray<BANK_DATA_ELEMENT> clipboard, dragBuffer;

    juce::String statusText, searchStatusText;
    bool statusShown = false, searchStatusShown = false;
    bool controlsEnabled = true;

    LockedChangeCode changeCode;

    bool promptOpen = false;
    bool reloadPresetOnClose = false;
    bool auditionStarted = false;
    double splitterPosition = 0.0;
    double hiddenBrowserPosition = 0.0; // where the pane was when it was last toggled off
    int scratchpad = 0;
    juce::Rectangle<int> savedProgressBounds;
    bool progressMoved = false;

    // Audition and Easy Setup
    EASY_CAB_DATA easyCabData;
    bool easySetupShown = false;
    bool auditionAwaitsEasySetup = false;
    std::unique_ptr<BROWSER_DATA> keptAudition;
    int keptScratchpad = 0;

    juce::Array<juce::uint16> cabEffectIds;
    int cabCursor = 0;

    BkmMenuBarModel menuModel;

    JUCE_DECLARE_NON_COPYABLE (BankManagerListContent)
};
