/*
 * Reads and writes the little-endian fields of raw records and closes a block with a checksum
 * byte. The reads share one cursor, which moves only when the field fits. The writers only append,
 * so the order of the calls is the layout, and the checksum has to go on last to cover what
 * precedes it.
 */
#include "RawRecordIO.h"

#include "device/protocol/QORUtilities.h"

bool RawRecordReader::ReadByte (juce::uint8& out)
{
    if (Remaining() < 1)
        return false;

    out = bytes[position++];
    return true;
}

bool RawRecordReader::ReadShort (juce::uint16& out)
{
    if (Remaining() < 2)
        return false;

    out = juce::ByteOrder::littleEndianShort (bytes + position);
    position += 2;
    return true;
}

bool RawRecordReader::ReadInt (juce::uint32& out)
{
    if (Remaining() < 4)
        return false;

    out = juce::ByteOrder::littleEndianInt (bytes + position);
    position += 4;
    return true;
}

bool RawRecordReader::ReadBytes (size_t count, const juce::uint8*& out)
{
    if (count > Remaining())
        return false;

    // Hands out a pointer into the reader's buffer, not a copy, so it lives only as long as that
    // buffer.
    out = bytes + position;
    position += count;
    return true;
}

namespace RawRecord
{
    void WriteShort (juce::MemoryBlock& out, juce::uint16 value)
    {
        // The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12.
        const juce::uint8 bytes[2] = { (juce::uint8) (value & 0xFF), (juce::uint8) (value >> 8) };
        out.append (bytes, sizeof (bytes));
    }

    void WriteInt (juce::MemoryBlock& out, juce::uint32 value)
    {
        const juce::uint8 bytes[4] = { (juce::uint8) (value & 0xFF), (juce::uint8) ((value >> 8) & 0xFF),
                                       (juce::uint8) ((value >> 16) & 0xFF), (juce::uint8) (value >> 24) };
        out.append (bytes, sizeof (bytes));
    }

    void WriteParams (juce::MemoryBlock& out, const std::vector<RawParam>& params)
    {
        WriteInt (out, (juce::uint32) params.size());
        for (auto& param : params)
        {
            WriteShort (out, param.id);
            WriteShort (out, param.value);
        }
    }

    bool ReadParams (RawRecordReader& reader, std::vector<RawParam>& params)
    {
        juce::uint32 count = 0;
        if (! reader.ReadInt (count))
            return false;

        // The count is already consumed here. With 11 bytes left, 11 / 4 = 2, so a count of 3 is
        // turned down before resize can allocate for it.
        if (! reader.Fits (count, 4))
            return true;

        params.resize (count);
        for (auto& param : params)
        {
            reader.ReadShort (param.id);
            reader.ReadShort (param.value);
        }

        return true;
    }

    void AppendChecksum (juce::MemoryBlock& out)
    {
        const juce::uint8 checksum = CalculateChecksum (static_cast<const juce::uint8*> (out.getData()), out.getSize());
        out.append (&checksum, 1);
    }

    bool CheckChecksum (const juce::MemoryBlock& in, size_t& size)
    {
        if (in.getSize() == 0)
            return false;

        const auto* bytes = static_cast<const juce::uint8*> (in.getData());
        // Set even when the comparison below fails, so use it only after a true result.
        size = in.getSize() - 1;
        return CalculateChecksum (bytes, size) == bytes[size];
    }
} // namespace RawRecord
