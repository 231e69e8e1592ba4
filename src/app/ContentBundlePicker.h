#pragma once

#include "ui/frontpanel/PresetBundlePicker.h"
#include "ui/shell/views/PresetPickerView.h"
#include "ui/toolkit/widgets/dropdowns/PresetListPicker.h"

#include <functional>

// The content's picker as the front-panel strip's bundle save sees it. The strip is built before the picker,
// so the picker is looked up at each call.
class ContentBundlePicker final : public PresetBundlePicker
{
public:
    explicit ContentBundlePicker (std::function<PresetPickerView*()> picker) : m_picker (std::move (picker)) {}

    // The picker view in the content's slot is also the list picker the bundle dialog drives.
    PresetListPicker* GetPicker() override { return dynamic_cast<PresetListPicker*> (m_picker()); }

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
