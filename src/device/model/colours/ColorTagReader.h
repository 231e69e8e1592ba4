#pragma once

#include <juce_core/juce_core.h>

// Little-endian fields of a colour-tag blob, read only up to (never into) its checksum byte.
class ColorTagReader
{
public:
    explicit ColorTagReader (const juce::MemoryBlock& block)
        : bytes (static_cast<const juce::uint8*> (block.getData()))
        , dataEnd (block.getSize() > 0 ? block.getSize() - 1 : 0)
    {
    }

    size_t Remaining() const { return dataEnd - position; }
    size_t Position() const { return position; }
    const juce::uint8* Current() const { return bytes + position; }
    void Skip (size_t count) { position += juce::jmin (count, Remaining()); }

    bool ReadInt16 (juce::int16& value)
    {
        if (Remaining() < 2)
            return false;

        value = static_cast<juce::int16> (juce::ByteOrder::littleEndianShort (bytes + position));
        position += 2;
        return true;
    }

    bool ReadUInt32 (juce::uint32& value)
    {
        if (Remaining() < 4)
            return false;

        value = juce::ByteOrder::littleEndianInt (bytes + position);
        position += 4;
        return true;
    }

    bool ReadInt32 (juce::int32& value)
    {
        juce::uint32 raw = 0;
        if (! ReadUInt32 (raw))
            return false;

        value = static_cast<juce::int32> (raw);
        return true;
    }

    // The checksum byte matches the XOR of all bytes before it.
    static bool HasValidChecksum (const juce::MemoryBlock& block);

    // Appends the checksum of the bytes from `start` to the block's end.
    static void AppendChecksum (juce::MemoryBlock& block, size_t start);

private:
    const juce::uint8* bytes;
    size_t dataEnd;
    size_t position = 0;
};
