#pragma once

#include "PRESET_BUNDLE_DATA.h"

#include <juce_events/juce_events.h>

class PresetListPicker;

// The bundle-save dialog as the front panel drives it. Change codes: 1 shown, 2 cancelled, 3 accepted.
class PresetBundleDialog
{
public:
    virtual ~PresetBundleDialog() = default;

    // Locations are chosen in `picker`; `scratchpadCount` is the device's number of scratchpads.
    virtual void ShowDlg (PresetListPicker* picker, const PRESET_BUNDLE_DATA& data, int scratchpadCount) = 0;
    virtual int GetChangeCode() const = 0;
    virtual void GetDialogData (PRESET_BUNDLE_DATA& data) const = 0;
    virtual void UpdatePresetNames (const juce::StringArray& names, const juce::StringArray& numbers) = 0;
    virtual void UpdateCabinetNames (const juce::StringArray& names, const juce::StringArray& numbers) = 0;
    virtual bool IsDialogVisible() const = 0;
    virtual juce::ChangeBroadcaster& GetBroadcaster() = 0;
};
