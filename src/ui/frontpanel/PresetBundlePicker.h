#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetListPicker;

// The full-window picker the bundle dialog opens over: its stripe colour and the rectangle of its save-to
// status bar (empty when it has none).
class PresetBundlePicker
{
public:
    virtual ~PresetBundlePicker() = default;

    virtual PresetListPicker* GetPicker() = 0;
    virtual juce::uint32 GetStripeColour() const = 0;
    virtual juce::Rectangle<int> GetSaveStatusBarBounds() const = 0;
};
