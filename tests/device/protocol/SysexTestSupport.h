#pragma once

#include "device/protocol/QORMidiMessage.h"
#include "device/protocol/QORSysexMsg.h"

#include <gtest/gtest.h>

#include <vector>

namespace SysexTest
{
    using Bytes = std::vector<juce::uint8>;

    // A frame worked out by hand: F0, the maker's identifier, then `body` (model, opcode, payload),
    // the 7-bit XOR of everything so far, F7.
    inline Bytes framed (const Bytes& body)
    {
        Bytes bytes { 0xF0, 0x00, 0x7F, 0x7F };
        bytes.insert (bytes.end(), body.begin(), body.end());

        juce::uint8 sum = 0;
        for (auto b : bytes)
            sum ^= b;

        bytes.push_back (sum & 0x7F);
        bytes.push_back (0xF7);
        return bytes;
    }

    inline juce::MidiMessage message (const Bytes& bytes)
    {
        return juce::MidiMessage (bytes.data(), (int) bytes.size());
    }

    inline juce::MidiMessage frame (const Bytes& body)
    {
        return message (framed (body));
    }

    inline Bytes bytesOf (const juce::MidiMessage& m)
    {
        return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
    }

    // The septets of `value`, least significant first.
    inline Bytes septets (juce::uint32 value, int count)
    {
        Bytes out;
        for (int i = 0; i < count; ++i, value >>= 7)
            out.push_back ((juce::uint8) (value & 0x7F));
        return out;
    }

    inline Bytes operator+ (Bytes a, const Bytes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // A request that has been sent and has received `replies`.
    inline void replay (QORMidiMessage& request, const std::vector<Bytes>& replies)
    {
        for (const auto& r : replies)
        {
            auto m = message (r);
            request.receivedMessage (m);
        }
    }

    // Keeps the process-wide model byte as a test found it.
    class ModelByte
    {
    public:
        explicit ModelByte (juce::uint8 model)
            : saved (QORSysexMsg::g_deviceId.load())
        {
            QORSysexMsg::g_deviceId = model;
        }
        ~ModelByte() { QORSysexMsg::g_deviceId = saved; }

    private:
        juce::uint8 saved;
    };
} // namespace SysexTest
