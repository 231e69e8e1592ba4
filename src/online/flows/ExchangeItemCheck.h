#pragma once

#include <juce_core/juce_core.h>

// Checks a downloaded exchange item before any use: nothing from the server reaches the device or the
// disk unless it is what it claims to be. Each check gives a message for the user on failure.
struct ExchangeItemCheck
{
    // One whole XJ5 preset dump and nothing else; `rebuilt` is the dump made again through the preset
    // translator, so only preset messages reach the device.
    static bool CheckPreset (const juce::MemoryBlock& data, juce::MemoryBlock& rebuilt, juce::String& error);

    // One cab dump and nothing else, of a model the device's cabs take, that unpacks.
    static bool CheckCab (const juce::MemoryBlock& data, juce::uint8 deviceModel, juce::String& error);
};
