/*
 * Builds memory blocks from byte values or from other blocks, in the order given; an empty list
 * gives an empty block.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

// Byte vectors written out by hand in tests.
inline juce::MemoryBlock Bytes (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (int b : bytes)
    {
        // The cast keeps the low eight bits, so 0xff can be written as a plain int.
        const auto byte = static_cast<char> (b);
        block.append (&byte, 1);
    }
    return block;
}

inline juce::MemoryBlock Concat (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock block;
    for (auto& part : parts)
        block.append (part.getData(), part.getSize());
    return block;
}
