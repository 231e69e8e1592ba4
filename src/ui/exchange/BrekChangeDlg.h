#pragma once

#include "online/exchange/ExchangeClient.h"
#include "online/flows/ExchangeItemFlows.h"

#include "ui/exchange/details/BrekChangeDetailsComponent.h"
#include "ui/exchange/table/BrekChangeTableListBox.h"
#include "ui/librarian/dialogs/CabEasySetupDlg.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORPaginationComponent.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"
#include "ui/toolkit/widgets/QORWindowSplitter.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"

#include <functional>
#include <map>

class SkinManager;
class ControlManager;
class GlobalConfiguration;
class ImageDepot;
class PresetManager;
class PresetListContent;
class QORMillisecondClock;

// The preset exchange's dialog: the search line, a tab of results for presets and one for cabs (each a
// result table with its count, filter, page size and page bar), a splitter and the details pane, whose
// buttons download the selected item and use it through the item flows.
//
// Requests block the message thread under the wait cursor (the client shows it), bounded by the HTTP client's
// time-outs. While the exchange's address is not set the dialog sends nothing, says that the exchange is not
// available and keeps its controls disabled.
class BrekChangeDlg : public juce::Component,
                      public juce::Button::Listener,
                      public juce::ChangeListener,
                      public juce::TextEditor::Listener,
                      public QORResizableComponent,
                      private ExchangeFlowView
{
public:
    // What the dialog works with; none is owned. Without a sequencer nothing is used on the device.
    struct Services
    {
        SkinManager* skin = nullptr;
        ControlManager* controls = nullptr;
        GlobalConfiguration* settings = nullptr;
        ImageDepot* images = nullptr;
        PresetManager* sequencer = nullptr;
        HttpClient* http = nullptr;
        // The picker's; the system's when none.
        const QORMillisecondClock* clock = nullptr;
    };

    // Tests may answer for the picker through this; it answers through HandlePickerResult.
    using PickerSeam = std::function<void (const ExchangePickerRequest&)>;

    static constexpr const char* addressNotSetText = "The exchange is not available in this build.";

    explicit BrekChangeDlg (const Services& services);
    ~BrekChangeDlg() override;

    void ShowDlg (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                  const QORSysexMsg::PAYLOAD_GET_SYSINFO& systemInformation,
                  juce::uint16 presetNumberOffset);
    void HideDlg();
    void ResetState (bool full);
    void EnableDialog (bool enable);
    void ShowCloseButton (bool show);

    // Searches (Part of the window's operations; `which` 0 is the shown tab).
    void performSearch (int pageNumber, int which, bool selectFirst);
    void displaySearchData (int which, bool selectFirst);
    void setSearchResultCountInTab (int which);

    void setEnabledGui (bool enable);
    bool AreControlsEnabled() const { return controlsEnabled; }
    void showItemDetails();
    void updateSelectedItemIndex();
    int getSelectedItemIndex() const;

    void handleSearch();
    void handleFilter();
    void handleSortOrderChanged();
    void handleTabOverlayClicked (juce::Component* overlay);
    void handleNumSearchResultsDropdown();
    void handleResultsPerPageChoice (int perPage);
    void setResultsPerPageBtnText (int perPage);
    void handlePaginationChangeMessage();
    void handlePreviousButton();
    void handleNextButton();
    void handleSearchFieldClicked();
    void handleFilterFieldClicked();
    void handleClearSearchFieldClicked();
    void handleClearFilterFieldClicked();
    void setSearchLabelText (const juce::String& text);
    void setFilterLabelText (const juce::String& text);
    void handleSearchFieldsDropdown();
    void handleSearchSetupsDropdown();
    void handleWindowSplitter();
    void updateWindowSplitterPosition();
    void handleTableListBoxChangeMessage();
    void handleDetailsComponentChangeMessage();
    void handleButtonAudition();
    void handleButtonSaveToDisk();
    void handleButtonSaveToDevice();
    void handleCloseButton();
    void handleHelp();

    // The picker's answer: code 1 with the chosen slot or 2 cancelled.
    void HandlePickerResult (int code, int value);
    // The picker reported a choice or its close: it is hidden and the flow goes on.
    void handlePresetListChangeCode();
    PresetListContent* GetPicker() const { return picker.get(); }
    void SetStandIns (PickerSeam pickerStandIn);

    // A code of the command sequencer, as the dialog hears it while shown.
    void handlePresetManagerChangeCode();

    //==============================================================================
    CURRENT_SEARCH_TAB GetCurrentTab() const { return currentTab; }
    SEARCH_TYPE GetCurrentType() const { return currentTab == SEARCH_TAB_CABS ? SEARCH_TYPE_CAB : SEARCH_TYPE_PRESET; }
    BrekChangeTableListBox* GetTable (SEARCH_TYPE type) const;
    BrekChangeTableListBox* GetCurrentTable() const { return currentTable; }
    BrekChangeDetailsComponent* GetDetails() const { return details.get(); }
    QORPaginationComponent* GetPageBar() const { return pageBar.get(); }
    QORWindowSplitter* GetSplitter() const { return splitter.get(); }
    juce::Component* FindWidget (const juce::String& name) const;
    juce::String GetLabelText (const juce::String& name) const;
    juce::String GetStatusText() const { return status.getText(); }
    ExchangeClient& GetClient() { return client; }
    ExchangeItemFlows* GetFlows() { return flows.get(); }
    bool IsSuppressingNextAudition() const { return suppressNextAudition; }
    int GetFieldChoice() const { return fieldChoice; }
    int GetSetupChoice() const { return setupChoice; }
    // The window's own cab easy setup, shown over it by a cab audition.
    CabEasySetupDlg* GetEasySetup() const { return easySetup.get(); }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void ScalingFactorChanged (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

private:
    // ExchangeFlowView
    void EnableControls (bool enable) override { setEnabledGui (enable); }
    void ShowPicker (const ExchangePickerRequest& request) override;
    void ShowEasySetup (const EASY_CAB_DATA& record) override;
    void HandleEasySetupCode();

    void InitializeSkinComponents();
    void AddWidget (std::unique_ptr<juce::Component> widget, const juce::String& name);
    bool DownloadSelected (SEARCH_TYPE type, juce::MemoryBlock& data, juce::String& fileName, juce::String& error);
    void SwitchTab (CURRENT_SEARCH_TAB tab);
    void showPresetCabSpecificQueryTerms();
    void finishEditing (juce::TextEditor& editor);
    void selectRow (int row);
    void scrollToTop();
    void setStatus (const juce::String& text, bool isError);
    void showLabel (const char* name, bool show);
    void openFieldEditor (const char* editorName, const char* textLabel, const char* clearLabel);
    // Shown at its target; a dismissed menu changes nothing.
    void showMenu (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> onChoice);
    // The field or setup menu at its label: a choice is kept and shown by the label.
    void showChoiceMenu (const char* labelName, const char* const* names, int count, int& choice);
    SEARCH_TYPE TypeOf (int which) const { return which == 0 ? GetCurrentType() : (SEARCH_TYPE) which; }
    QORLabelComponent* Label (const char* name) const;
    juce::TextEditor* Editor (const char* name) const;

    Services services;
    ExchangeClient client;
    std::unique_ptr<ExchangeItemFlows> flows;
    PickerSeam pickerSeam;
    std::unique_ptr<PresetListContent> picker;
    std::unique_ptr<CabEasySetupDlg> easySetup;

    std::map<juce::String, juce::Component*> widgets;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::unique_ptr<BrekChangeTableListBox> presetsTable, cabsTable;
    BrekChangeTableListBox* currentTable = nullptr;
    std::unique_ptr<BrekChangeDetailsComponent> details;
    std::unique_ptr<QORPaginationComponent> pageBar;
    std::unique_ptr<QORWindowSplitter> splitter;
    juce::Label status;

    juce::Image background, logo, searchHeaderImage;
    juce::Rectangle<int> logoRect, searchHeaderRect, scrollbarBackgroundRect;
    juce::Colour scrollbarBackgroundColour { 0xff808080 };
    juce::Colour searchFontColour { juce::Colours::black }, defaultTextColour { juce::Colours::grey };
    juce::String defaultText;

    CURRENT_SEARCH_TAB currentTab = SEARCH_TAB_PRESETS;
    int fieldChoice = 1, setupChoice = 1;
    juce::String rememberedFilterText;
    bool suppressNextAudition = false;
    bool controlsEnabled = true;

    QORSysexMsg::PAYLOAD_QUERY_VERSION version {};
    QORSysexMsg::PAYLOAD_GET_SYSINFO systemInformation {};
    juce::uint16 presetNumberOffset = 0;

    JUCE_DECLARE_NON_COPYABLE (BrekChangeDlg)
};
