#pragma once

#include "LocationDialog.h"
#include "library/bank/EASY_CAB_DATA.h"
#include "ui/shell/views/CabEasySetupView.h"

class SkinManager;

// Cab Easy Setup: shows the current preset's four cab selections, suggests a scratchpad for each one in
// use and lets the user change or drop each suggestion, so that an auditioned cab is heard. It sends
// nothing to the device: its caller reads the choices back on code 3 and points the preset's cabs at them.
// Change codes: 1 shown, 2 cancelled, 3 accepted. Message thread only.
class CabEasySetupDlg : public LocationDialog<CabEasySetupView>
{
public:
    static constexpr int rowCount = 4;

    explicit CabEasySetupDlg (SkinManager* skin);

    void ShowDlg (const EASY_CAB_DATA& data, int scratchpadCount);
    void HideDlg (bool accepted) override { Dismiss (accepted); }
    int GetChangeCode() const { return m_frame.GetChangeCode(); }
    void GetSmartCabData (EASY_CAB_DATA& out) const { out = m_data; }

    // Row r's scratchpad menu at its button, through the menu presenter; the chosen item id goes to
    // HandleScratchpadChoice.
    void ChooseScratchpad (int row);
    // A menu answer for row r: 0 nothing, 1 to N a scratchpad, N + 1 "No Change".
    void HandleScratchpadChoice (int row, int itemId);

    QORLabelComponent* GetPresetLabel() const { return m_presetValue.get(); }
    QORToggleButton* GetCheckBox() const { return m_dontShow.get(); }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void UpdateRowButton (int row);

    EASY_CAB_DATA m_data;
    int m_scratchpadCount = 4;
    juce::PopupMenu m_menu;

    std::unique_ptr<QORLabelComponent> m_presetValue;
    std::unique_ptr<QORToggleButton> m_dontShow;

    JUCE_DECLARE_NON_COPYABLE (CabEasySetupDlg)
};
