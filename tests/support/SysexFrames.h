#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The device protocol's frame written out independently of the codec under test, for the simulated
// device and for byte vectors worked out by hand: F0, the maker's identifier, model, opcode, payload,
// the 7-bit XOR of every byte before it, F7. Payload numbers are septets, least significant first.
namespace SysexTest
{
    using Bytes = std::vector<juce::uint8>;

    constexpr juce::uint8 makerId[3] = { 0x00, 0x7F, 0x7F };

    inline juce::uint8 checksum (const juce::uint8* bytes, size_t count)
    {
        juce::uint8 sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum ^= bytes[i];

        return sum & 0x7F;
    }

    // `body` is model, opcode and payload. Filled byte by byte: GCC 12 misreads the copies of a growing
    // vector as out of bounds when optimising.
    inline Bytes framed (const Bytes& body)
    {
        Bytes bytes;
        bytes.reserve (body.size() + 6);
        bytes.push_back (0xF0);
        for (const auto b : makerId)
            bytes.push_back (b);
        for (const auto b : body)
            bytes.push_back (b);
        bytes.push_back (checksum (bytes.data(), bytes.size()));
        bytes.push_back (0xF7);
        return bytes;
    }

    inline juce::MidiMessage frameOf (juce::uint8 model, juce::uint8 opcode, const Bytes& payload)
    {
        Bytes body;
        body.reserve (payload.size() + 2);
        body.push_back (model);
        body.push_back (opcode);
        for (const auto b : payload)
            body.push_back (b);

        const auto bytes = framed (body);
        return juce::MidiMessage (bytes.data(), (int) bytes.size());
    }

    // Whether the byte before F7 is the checksum of everything before it.
    inline bool hasRightChecksum (const juce::MidiMessage& message)
    {
        const auto size = message.getRawDataSize();
        return size >= 2 && checksum (message.getRawData(), (size_t) size - 2) == message.getRawData()[size - 2];
    }

    // A stream of whole frames with byte 4 of every frame set to `byte4` and each checksum made right again.
    inline juce::MemoryBlock withByteFour (const juce::MemoryBlock& stream, juce::uint8 byte4)
    {
        const auto* from = static_cast<const juce::uint8*> (stream.getData());
        juce::MemoryBlock out (stream);
        auto* to = static_cast<juce::uint8*> (out.getData());

        for (size_t start = 0, i = 0; i < stream.getSize(); ++i)
        {
            if (from[i] == 0xF0)
                start = i, to[i + 4] = byte4;
            else if (from[i] == 0xF7)
                to[i - 1] = checksum (to + start, i - 1 - start);
        }

        return out;
    }

    // The septets of `value`, least significant first.
    inline Bytes septets (juce::uint32 value, int count)
    {
        Bytes out;
        for (int i = 0; i < count; ++i, value >>= 7)
            out.push_back ((juce::uint8) (value & 0x7F));
        return out;
    }

    // The number in `count` septets at `index` of a frame; 0 when they reach into the checksum or F7.
    inline juce::uint32 septetField (const juce::MidiMessage& message, int index, int count)
    {
        if (index < 0 || count <= 0 || index + count > message.getRawDataSize() - 2)
            return 0;

        juce::uint32 value = 0;
        for (int i = count; --i >= 0;)
            value = (value << 7) | (juce::uint32) (message.getRawData()[index + i] & 0x7F);

        return value;
    }
} // namespace SysexTest
