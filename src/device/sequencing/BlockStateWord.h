#pragma once

#include "device/protocol/QORSysexMsg.h"

// One block's entry of the device's block-state reply, read as a 32-bit word: bits 0-7 name the block,
// bit 24 says it is engaged, bit 25 that it runs its X set, bit 31 that it is disabled. The device may set
// other bits; they are carried, never read as part of the identifier.
namespace BlockStateWord
{
    constexpr juce::uint32 effectIdMask = 0xFF;
    constexpr juce::uint32 engagedBit = 1u << 24;
    constexpr juce::uint32 xSetBit = 1u << 25;
    constexpr juce::uint32 disabledBit = 1u << 31;

    inline juce::uint32 Read (const QORSysexMsg::EFFECT_STATE& state)
    {
        return ((juce::uint32) state.bytes[0] << 24) | ((juce::uint32) state.bytes[1] << 16)
               | ((juce::uint32) state.bytes[2] << 8) | (juce::uint32) state.bytes[3];
    }

    inline void Write (QORSysexMsg::EFFECT_STATE& state, juce::uint32 word)
    {
        for (int i = 0; i < 4; ++i)
            state.bytes[i] = (juce::uint8) (word >> (24 - 8 * i));
    }

    inline juce::uint16 EffectId (juce::uint32 word)
    {
        return (juce::uint16) (word & effectIdMask);
    }
} // namespace BlockStateWord
