#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class PresetPickerView;

// What the bundle-save dialog shows and gives back: the device's presets and user cabs to choose from, the
// preset location, and for each of the bundle's four cabs (cab 1 left, cab 1 right, cab 2 left, cab 2
// right) the scratchpad it lies in and the user-cab slot chosen for it.
struct PRESET_BUNDLE_DATA
{
    struct CAB_ENTRY
    {
        int location = -1; // scratchpad ordinal 0-3, -1 none
        juce::String label;
    };

    juce::StringArray presetNames, presetNumbers, userCabNames, userCabNumbers;
    juce::uint32 stripeColour = 0;
    int pickerLayout1 = 0, pickerLayout2 = 0;
    int presetLocation = -1;
    std::array<CAB_ENTRY, 4> cabs;
    std::array<int, 4> userCabSlots { -1, -1, -1, -1 };
};

// The bundle-save dialog as the front panel drives it. Change codes: 1 shown, 2 cancelled, 3 accepted.
class PresetBundleDialog
{
public:
    virtual ~PresetBundleDialog() = default;

    virtual void ShowDlg (PresetPickerView* picker, const PRESET_BUNDLE_DATA& data, int scratchpadCount) = 0;
    virtual int GetChangeCode() const = 0;
    virtual void GetDialogData (PRESET_BUNDLE_DATA& data) const = 0;
    virtual void UpdatePresetNames (const juce::StringArray& names, const juce::StringArray& numbers) = 0;
    virtual void UpdateCabinetNames (const juce::StringArray& names, const juce::StringArray& numbers) = 0;
    virtual bool IsDialogVisible() const = 0;
    virtual juce::ChangeBroadcaster& GetBroadcaster() = 0;
};

// The full-window picker the dialog opens over: its stripe colour and the rectangle of its save-to status
// bar (empty when it has none).
class PresetBundlePicker
{
public:
    virtual ~PresetBundlePicker() = default;

    virtual PresetPickerView* GetPickerView() = 0;
    virtual juce::uint32 GetStripeColour() const = 0;
    virtual juce::Rectangle<int> GetSaveStatusBarBounds() const = 0;
};
