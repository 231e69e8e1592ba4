/*
 * Copies bytes between vectors, MIDI messages and memory blocks, so a result does not depend on
 * its source's lifetime and vectors can be compared with ==.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Byte vectors for comparing messages and blocks with expected bytes in tests.
using Bytes = std::vector<juce::uint8>;

inline Bytes bytesOf (const juce::MidiMessage& message)
{
    auto* data = message.getRawData();
    return Bytes (data, data + message.getRawDataSize());
}

inline Bytes bytesOf (const juce::MemoryBlock& block)
{
    auto* data = static_cast<const juce::uint8*> (block.getData());
    return Bytes (data, data + block.getSize());
}

inline juce::MemoryBlock blockOf (const Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

inline juce::MidiMessage messageOf (const Bytes& bytes)
{
    // The bytes must form one complete MIDI message, as this constructor expects; an empty vector
    // is not one.
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}

inline Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}
