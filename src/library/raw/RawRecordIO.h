#pragma once

#include "RawParam.h"

#include <juce_core/juce_core.h>

#include <vector>

// Little-endian field access for the raw preset record and its blocks. The reader never moves past the
// end it was given; a field that does not fit is refused and the position stays.
class RawRecordReader
{
public:
    RawRecordReader (const juce::uint8* data, size_t size) : bytes (data), end (size) {}

    size_t Remaining() const { return end - position; }

    bool ReadByte (juce::uint8& out);
    bool ReadShort (juce::uint16& out);
    bool ReadInt (juce::uint32& out);

    // Points `out` at the next `count` bytes and steps over them.
    bool ReadBytes (size_t count, const juce::uint8*& out);

    // A count of records of `recordSize` bytes is taken only when all of them fit.
    bool Fits (juce::uint32 count, size_t recordSize) const { return count <= Remaining() / recordSize; }

private:
    const juce::uint8* bytes;
    size_t end;
    size_t position = 0;
};

namespace RawRecord
{
    void WriteShort (juce::MemoryBlock& out, juce::uint16 value);
    void WriteInt (juce::MemoryBlock& out, juce::uint32 value);

    // A count and that many (id, value) records. Reading fails only when the count does not fit; records
    // that do not all fit are skipped and the list stays empty.
    void WriteParams (juce::MemoryBlock& out, const std::vector<RawParam>& params);
    bool ReadParams (RawRecordReader& reader, std::vector<RawParam>& params);

    // Appends the 7-bit XOR of every byte in `out`.
    void AppendChecksum (juce::MemoryBlock& out);

    // True when the block is not empty and its last byte is the 7-bit XOR of the bytes before it; `size`
    // is then the length of the data without the checksum.
    bool CheckChecksum (const juce::MemoryBlock& in, size_t& size);
} // namespace RawRecord
