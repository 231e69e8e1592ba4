#pragma once

#include "RawParam.h"

#include <vector>

// A modifier of a raw preset: the modulated block and parameter, and the modifier's settings.
class RawModifier
{
public:
    juce::uint16 effectId = 0;
    juce::uint16 parameterId = 0;
    std::vector<RawParam> settings;

    // Block form: the two target ids, setting count and settings, checksum.
    void Write (juce::MemoryBlock& out) const;

    // False when the block's checksum does not match or its fields do not fit; settings that do not all fit
    // are left out.
    bool Read (const juce::MemoryBlock& in);
};
