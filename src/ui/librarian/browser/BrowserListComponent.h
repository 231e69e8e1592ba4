#pragma once

#include "library/bank/BankManager.h"
#include "library/browser/BrowserDataSort.h"
#include "ui/toolkit/LockedChangeCode.h"
#include "ui/toolkit/lists/QorScrollableListCtrl.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

#include <functional>
#include <memory>

class BrowserChooserDlg;
class GlobalConfiguration;
class PresetManager;
class SkinManager;
struct QOR_HOTKEY;

// The browser pane beside the Brek-Manage slot list: the records that folder scans found, one list of
// presets and one of user cabs, kept for the whole run. The user searches, marks favourites, reorders by
// drag, removes, reveals files, opens a bank file into the list and saves the list as one bank. The pane
// never talks to the device: an audition request is change code 1 and a broadcast, and the window sends
// the selected record. Scans run in the scan dialog, whose records the pane takes over.
//
// Every list item carries its record's add-sequence number as its value; selected items are mapped to
// records by it, never by position. Message thread only, except the change code.
class BrowserListComponent : public juce::Component,
                             public QORResizableComponent,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster,
                             public juce::Button::Listener,
                             public juce::DragAndDropTarget
{
public:
    // What the pane works with; tests pass their own.
    struct Services
    {
        SkinManager* skin = nullptr;
        PresetManager* sequencer = nullptr; // gives the connected device's version record
        GlobalConfiguration* configuration = nullptr;
        BrowserChooserDlg* scanDialog = nullptr; // none: nothing is scanned
        // The application's hot keys: the item menu shows the keys of its items (F, U, Space).
        const QOR_HOTKEY* applicationHotkeys = nullptr;
        // Shows a file in the system's file manager; none: nothing is shown.
        std::function<void (const juce::File&)> reveal;
    };

    static constexpr int changeCodeAudition = 1;
    static constexpr int maxBankEntries = 128;

    // Prompts of the pane's texts.
    enum PROMPT : int
    {
        PROMPT_OPEN_BANK_TITLE = 23,
        PROMPT_SAVE_BANK_TITLE = 97,
        PROMPT_TOO_MANY_ENTRIES = 98,
    };

    // The item menu's choices.
    enum MENU_ITEM : int
    {
        MENU_MARK_FAVOURITES = 2207,
        MENU_UNMARK_FAVOURITES = 2208,
        MENU_TOGGLE_FAVOURITES = 2209,
        MENU_AUDITION = 2213,
        MENU_REMOVE = 2215,
        MENU_SHOW_IN_FOLDER = 2224,
    };

    explicit BrowserListComponent (const Services& services);
    ~BrowserListComponent() override;

    //==============================================================================
    // Called by the window
    void SetBankType (BANK_TYPE type);
    BANK_TYPE GetBankType() const { return bankType; }
    void RefreshBrowser (SORT_OPTION option);
    void RemoveSelectedItems();
    void RemoveAllItems();
    // 0 clear, 1 set, 2 toggle the favourite mark of the selected records.
    void SetLikeSelection (int mode);
    void ClearAllLikes();
    void DisplayOnlyLikes (bool on);
    bool GetDisplayLikesState() const { return favouritesOnly; }
    void SetAutoAudition (bool on) { autoAudition = on; }
    bool IsAutoAuditionSet() const { return autoAudition; }
    // 0 to 3; anything else sets 0.
    void SetScratchpad (int pad);
    int GetScratchpad() const { return scratchpad; }
    void ClearAudition();
    QorScrollableListCtrl* GetListPtr() const { return list.get(); }
    // Appends the selected items' records in list order; the pane keeps them.
    void GetSelectedData (juce::Array<BROWSER_DATA*>& out) const;
    int GetItemCount (bool selectedOnly) const;
    // Opens the scan dialog on `paths` (none: the user browses); false when it was not shown.
    bool ShowChooserDlg (const juce::StringArray& paths, bool append);
    // Takes the scan dialog's records after its OK.
    void CollectDataFromBrowserDlg();
    int GetChangeCode() const { return changeCode.Get(); }
    void OpenBankFile();
    void SaveToBankFile();
    void ShowInFolder();
    // Opens the search field's editor with the focus, or closes it without taking its text.
    void EditSearchField (bool open);
    void ClearSearch (bool refresh);
    // A drag-source name the pane accepts as a drop target.
    void RegisterDragName (bool add, const juce::String& name);

    //==============================================================================
    // Reached from the list, the keys and the item menu; public for the window and tests.
    void HandleListDoubleClick();
    void HandleListDrag (LISTCTRL_CHANGE_CODE code);
    void HandleFileDropped (LISTCTRL_CHANGE_CODE code);
    void HandleListPopupMenu();
    void HandleListPopupChoice (int item);
    bool IsMenuItemEnabled (int item) const;

    // The records of a bank type, in list order.
    const juce::Array<BROWSER_DATA*>& GetRecords (BANK_TYPE type) const;
    BrekvoxReadout* GetSearchField() const { return searchField.get(); }
    QORDrawableButton* GetSearchClearButton() const { return searchClear.get(); }
    juce::String GetSearchText() const;

    //==============================================================================
    void ScalingFactorChanged (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails& details) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    juce::Array<BROWSER_DATA*>& Current();
    const juce::Array<BROWSER_DATA*>& Current() const;
    void DeleteBrowserData();
    int FindBrowserDataByValue (juce::uint32 value) const;
    BROWSER_DATA* GetBrowserDataByValue (juce::uint32 value) const;
    bool RemoveBrowserData (juce::uint32 value);
    void DisplayBrowserData (const juce::String& search);
    void InitializeSkinComponents();
    void CreateScrollableList (const juce::XmlElement* element);
    void HandleListEvent (LISTCTRL_CHANGE_CODE code, bool& grabFocus);
    void HandleSearchEvent (bool& grabFocus);
    void WarnDragFromSlots() const;
    bool IsShiftHeld() const;
    bool ChooseBankPath (juce::File& path) const;
    void SetChangeCode (int code);

    Services services;

    BANK_TYPE bankType = BANK_TYPE_PRESETS;
    juce::Array<BROWSER_DATA*> presetRecords, cabRecords;
    LockedChangeCode changeCode;
    bool favouritesOnly = false;
    bool autoAudition = false;
    int scratchpad = 0;

    juce::uint32 backgroundColour = 0xff404040;
    juce::uint32 searchBandColour = 0xffcbcbcb;
    int searchBandHeight = 30;
    juce::StringArray acceptedDragNames;

    std::unique_ptr<BrekvoxReadout> searchField;
    std::unique_ptr<QORDrawableButton> searchClear;
    std::unique_ptr<QorScrollableListCtrl> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListComponent)
};
