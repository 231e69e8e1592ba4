#pragma once

#include "ui/frontpanel/PresetBundleDialog.h"
#include "ui/shell/views/PresetPickerView.h"

#include <functional>

// The content's picker as the front-panel strip's bundle save sees it. The strip is built before the picker,
// so the picker is looked up at each call.
class ContentBundlePicker final : public PresetBundlePicker
{
public:
    explicit ContentBundlePicker (std::function<PresetPickerView*()> picker) : m_picker (std::move (picker)) {}

    PresetPickerView* GetPickerView() override { return m_picker(); }

    juce::uint32 GetStripeColour() const override
    {
        const auto* picker = m_picker();
        return picker != nullptr ? picker->GetPickerStripeColor() : juce::Colours::lightgrey.getARGB();
    }

    juce::Rectangle<int> GetSaveStatusBarBounds() const override
    {
        juce::Rectangle<int> bounds;
        if (const auto* picker = m_picker())
            picker->GetStatusBarBounds (PRESETLIST_OPERATION_SAVE_TO, bounds);
        return bounds;
    }

private:
    std::function<PresetPickerView*()> m_picker;
};
