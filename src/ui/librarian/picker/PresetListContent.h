#pragma once

#include "device/protocol/QORMillisecondClock.h"
#include "ui/shell/views/PresetPickerView.h"
#include "ui/toolkit/factories/ControlRecords.h"
#include "ui/toolkit/lists/QorScrollableListCtrl.h"

#include <array>
#include <memory>

class BrekvoxReadout;
class ControlManager;
class GlobalConfiguration;
class ImageDepot;
class QORDrawableButton;
class QORLabelComponent;
class QORPaintedButton;
class QORToggleButton;
class SkinManager;

// The full-window picker: an overlay over the editor that shows numbered items in a grid and reports the one
// the user chose. It serves every long list of the program (presets to go to, slots to save into, the presets
// of a bank file, cabinets, long drop-down lists): bank buttons narrow the grid, a search field and colour
// tags filter it, the pushpin keeps it open after a choice. It never acts on the device: its one listener
// reads GetChangeCode and decides when to hide it. Message thread only.
class PresetListContent : public PresetPickerView, public juce::Button::Listener
{
public:
    static constexpr int selectorCount = 7;
    // A choice this soon after a display is taken for the tail of the click that opened the picker.
    static constexpr juce::uint32 choiceGuardMs = 500;
    // Items of the assignment menu are numbered from here.
    static constexpr int assignColourFirstId = 1317;

    PresetListContent (SkinManager* skin,
                       ControlManager* controls,
                       GlobalConfiguration* settings,
                       ImageDepot* images,
                       const QORMillisecondClock& clock = QORMillisecondClock::system());
    ~PresetListContent() override;

    juce::Rectangle<int> GetContentPosition() const override;

    // Preparing a display; settings hold until the next hide.
    void SetDialogTitle (const juce::String& title) override;
    void ModifySelectorButton (SELECTOR_BTN button,
                               SELECTOR_BTN_SIZE size,
                               const juce::String& label,
                               bool useDefaultLabel) override;
    void SetLayoutMode (ListGrid::LAYOUT_MODE mode, int count) override;

    // One item per name: the number text of the same index, the name trimmed, the index as value.
    virtual void DisplayPickerList (juce::ChangeListener* listener,
                                    const juce::StringArray& numbers,
                                    const juce::StringArray& names,
                                    juce::uint16 selection,
                                    const juce::Array<bool>& italics,
                                    PRESETLIST_OPERATION operation,
                                    PRESETLIST_TYPE type,
                                    bool showBankButtons,
                                    const juce::Array<juce::uint16>& bankSizes);
    void DisplayPickerList (juce::ChangeListener* listener,
                            const juce::Array<SLC_ITEM*>& items,
                            juce::uint16 selection,
                            PRESETLIST_OPERATION operation,
                            PRESETLIST_TYPE type,
                            bool showBankButtons,
                            const juce::Array<juce::uint16>& bankSizes) override;
    void HidePickerList() override;

    void EnableColorFiltering (bool enable, XJ5::EFFECT_TYPE type) override;
    void EnableControls (bool enable) override;

    juce::ChangeListener* GetPickerListener() const override;
    int GetChangeCode (juce::uint16& value) override;
    bool GetAuditionMode() const override { return m_auditionMode; }
    PRESETLIST_OPERATION GetOperation() const override { return m_operation; }
    PRESETLIST_TYPE GetListType() const { return m_listType; }
    void GetStatusBarBounds (PRESETLIST_OPERATION operation, juce::Rectangle<int>& bounds) const override;
    juce::uint32 GetPickerStripeColor() const override { return juce::Colours::lightgrey.getARGB(); }

    // Banks and search.
    virtual void DisplayBank (SELECTOR_BTN button);
    void ExecuteSearch (const juce::String& text, juce::uint32 filterColour);
    SELECTOR_BTN GetBtnForItemData (juce::uint16 value) const;
    void HandleSelectorBtnChange (int direction);
    SELECTOR_BTN GetCurrentSelector() const { return m_currentSelector; }
    void ClearSearch (bool clearFilterColour);
    // Writes every item as "number,name" lines to a file the user chooses.
    void ExportListItems();
    // The lines ExportListItems writes.
    juce::MemoryBlock MakeExportText() const;

    // Reading what is shown, for the owner and for tests.
    QorScrollableListCtrl* GetListControl() const { return m_list.get(); }
    int GetItemCount() const { return m_items.size(); }
    SLC_ITEM* GetMasterArrayItem (juce::uint32 value) const;
    juce::uint32 GetFilterColour() const { return m_filterColour; }
    bool IsColorFilteringOn() const { return m_colorFiltering; }
    QORPaintedButton* GetSelectorButton (int index) const;
    BrekvoxReadout* GetSearchField() const { return m_searchField.get(); }
    QORToggleButton* GetPushpin() const { return m_pushpin.get(); }
    QORPaintedButton* GetMultiSelectionButton() const { return m_multiSelection.get(); }
    QORLabelComponent* GetFilterLabel() const { return m_filterLabel.get(); }

    // Choosing: a cell and the last event it reported.
    void HandlePresetSelection (ScrollableListCell* cell, LISTCELL_CHANGE_CODE cellEvent);
    // The menus, shown through the popup presenter; their results are handled by the second function.
    void HandleFilterColorClicked();
    void HandleFilterColorResult (int result);
    void HandlePresetPopupMenu();
    void HandleSetItemColor (int result);
    void HandleMultiSelectionClicked();
    // `keys` are the modifiers held with the press.
    void HandleTitleBarPress (const juce::ModifierKeys& keys);

    void ScalingFactorChanged (bool applyTransform) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;

protected:
    // Builds the widgets from the skin section; the constructor runs the base version.
    virtual void InitializeSkinComponents();
    SkinManager* GetSkin() const { return m_skin; }
    GlobalConfiguration* GetSettings() const { return m_settings; }
    XJ5::EFFECT_TYPE GetFilterType() const { return m_filterType; }
    juce::OwnedArray<SLC_ITEM>& GetItems() { return m_items; }

private:
    void UpdateSelectorButtons();
    void ReportClosed();
    void SetChangeCode (int code, juce::uint16 value);
    void ChangeColorFilterBackground (juce::uint32 colour);
    juce::uint32 ActiveFilterColour() const { return m_colorFiltering ? m_filterColour : 0; }
    juce::Rectangle<int> DialogBounds() const;
    juce::PopupMenu MakeColourMenu (int firstId) const;
    std::vector<juce::Component*> Children() const;

    SkinManager* m_skin;
    ControlManager* m_controls;
    GlobalConfiguration* m_settings;
    ImageDepot* m_images;
    const QORMillisecondClock& m_clock;

    PRESETLIST_OPERATION m_operation = PRESETLIST_OPERATION_SHOW_LIST;
    PRESETLIST_TYPE m_listType = PRESETLIST_TYPE_PLAIN;
    bool m_showAll = false;
    bool m_bankButtons = true;

    juce::Point<int> m_position;
    int m_width = 0, m_height = 0;
    juce::Rectangle<int> m_changeToBounds { 26, 45, 973, 559 };
    juce::Rectangle<int> m_saveToBounds { 26, 45, 973, 595 };
    juce::Rectangle<int> m_statusBarBounds { 33, 607, 794, 31 };
    juce::Rectangle<int> m_viewport { 27, 84, 972, 519 };
    int m_cellHeight = 20, m_cellWidth = 182, m_columnSpacer = 9;
    juce::Rectangle<int> m_titleBarBounds { 33, 47, 961, 37 };

    juce::Image m_changeToBackground, m_saveToBackground;
    juce::Font m_titleFont;
    float m_titleFontSize = 16.0f;
    juce::uint32 m_titleColour = 0xff000000;

    juce::OwnedArray<SLC_ITEM> m_items;
    juce::uint16 m_selection = 0;
    SELECTOR_BTN m_currentSelector = SELECTOR_BTN_1;
    juce::Array<juce::uint16> m_bankSizes;
    juce::uint32 m_displayTime = 0;
    juce::ChangeListener* m_listener = nullptr;

    juce::String m_title;
    bool m_titleShown = false;

    struct SelectorSetting
    {
        SELECTOR_BTN_SIZE size = SELECTOR_BTN_SIZE_LARGE;
        juce::String caption;
    };
    std::array<SelectorSetting, selectorCount> m_selectorSettings;

    int m_changeCode = 0;
    juce::uint16 m_chosenValue = 0;
    juce::CriticalSection m_resultLock;

    bool m_auditionMode = false;
    bool m_colorFiltering = false;
    juce::uint32 m_filterColour = 0;
    XJ5::EFFECT_TYPE m_filterType = XJ5::EFFECT_TYPE_EMPTY;

    PAINTED_BTN_PROPS m_largeProps, m_mediumProps, m_smallProps;

    std::array<std::unique_ptr<QORPaintedButton>, selectorCount> m_selectors;
    std::unique_ptr<QORDrawableButton> m_searchClear, m_close, m_save, m_cancel;
    std::unique_ptr<QORToggleButton> m_pushpin;
    std::unique_ptr<BrekvoxReadout> m_searchField;
    std::unique_ptr<QorScrollableListCtrl> m_list;
    std::unique_ptr<QORPaintedButton> m_multiSelection;
    std::unique_ptr<QORLabelComponent> m_filterLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListContent)
};
