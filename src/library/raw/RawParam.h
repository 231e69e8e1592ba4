#pragma once

#include <juce_core/juce_core.h>

// One recorded value: in a block's list a parameter identifier and its raw device value, in a modifier a
// setting index (0-14) and that setting's value. Stored as 4 little-endian bytes.
struct RawParam
{
    juce::uint16 id = 0;
    juce::uint16 value = 0;
};
