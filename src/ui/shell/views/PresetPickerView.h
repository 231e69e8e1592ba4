#pragma once

#include "ui/shell/ShellView.h"
#include "ui/toolkit/widgets/dropdowns/PresetListPicker.h"

// The full-window picker as the shell, the commands and the views that borrow it drive it.
class PresetPickerView : public ShellView, public PresetListPicker
{
public:
    // Every control at once; off while the device fetches the names the picker waits for.
    virtual void EnableControls (bool enable) = 0;
    virtual PRESETLIST_OPERATION GetOperation() const = 0;
    // The status-bar area of a save-to display, where callers centre their progress bar; empty otherwise.
    virtual void GetStatusBarBounds (PRESETLIST_OPERATION operation, juce::Rectangle<int>& bounds) const = 0;
    // The ARGB colour of the stripes that group list rows.
    virtual juce::uint32 GetPickerStripeColor() const = 0;
};
