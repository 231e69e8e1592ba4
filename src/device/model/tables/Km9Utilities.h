#pragma once

#include <juce_core/juce_core.h>

// Preset-number texts of the sibling model KM9 (model codes 5 and 10): 128 presets shown as a bank letter
// A to P and a preset digit 1 to 8. Stateless.
namespace KM9
{
    constexpr int PRESET_COUNT = 128;

    bool FormatPresetNumber (juce::uint16 number,
                             const juce::String& prefix,
                             const juce::String& suffix,
                             juce::String& full,
                             juce::String& bank,
                             juce::String& preset);
    void CreatePresetNumberList (const juce::String& prefix, const juce::String& suffix, juce::StringArray& out);
} // namespace KM9
