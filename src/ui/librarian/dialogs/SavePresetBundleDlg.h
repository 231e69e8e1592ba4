#pragma once

#include "LocationDialog.h"
#include "PresetBundleDialog.h"
#include "ui/shell/views/BundleSaveView.h"

class PresetListPicker;
class SkinManager;

// Save Preset-Cab Bundle: after a bundle was loaded (its cabs in the scratchpads, the current preset
// pointing at them) the user picks the preset slot for the preset and, per cab position, a user cab slot
// or no change, each in the shared picker. It only collects the choices; the front panel saves the bundle
// on code 3. Two positions never take the same user slot: the bundle save would upload both cabs into it.
// Change codes: 1 shown, 2 cancelled, 3 accepted. Message thread only.
class SavePresetBundleDlg : public LocationDialog<BundleSaveView>, public PresetBundleDialog
{
public:
    // The row a picker is choosing for: 0 the preset, 1 to 4 the cab positions.
    enum PICKER_VALUE : int
    {
        PICKER_PRESET = 0,
        PICKER_CAB1L = 1,
        PICKER_CAB1R = 2,
        PICKER_CAB2L = 3,
        PICKER_CAB2R = 4,
    };
    static constexpr int rowCount = 5;

    explicit SavePresetBundleDlg (SkinManager* skin);
    ~SavePresetBundleDlg() override;

    // PresetBundleDialog
    void ShowDlg (PresetListPicker* picker, const PRESET_BUNDLE_DATA& data, int scratchpadCount) override;
    int GetChangeCode() const override { return m_frame.GetChangeCode(); }
    void GetDialogData (PRESET_BUNDLE_DATA& data) const override { data = m_data; }
    void UpdatePresetNames (const juce::StringArray& names, const juce::StringArray& numbers) override;
    void UpdateCabinetNames (const juce::StringArray& names, const juce::StringArray& numbers) override;
    bool IsDialogVisible() const override { return isVisible(); }
    juce::ChangeBroadcaster& GetBroadcaster() override { return *this; }

    void HideDlg (bool accepted) override;

    // Opens the picker on the locations of a row.
    void DisplayPickerList (PICKER_VALUE target);

    QORPaintedButton* GetSaveButton() const { return GetOkButton(); }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void HandlePickerCode();
    // Stores a chosen location for the remembered row; false when another row already holds that user slot.
    bool ChooseLocation (int value);
    void ClosePicker();

    PRESET_BUNDLE_DATA m_data;
    PresetListPicker* m_picker = nullptr;
    PICKER_VALUE m_target = PICKER_PRESET;
    bool m_pickerOpen = false;

    JUCE_DECLARE_NON_COPYABLE (SavePresetBundleDlg)
};
