#pragma once

#include "device/protocol/SysexTestSupport.h"

#include <cstring>

// Preset dumps written out by hand from the message tables (start: bank, patch, word count; data: a count
// of 64 and 64 words of three septets; end: the 16-bit XOR of the words), with the faults a test asks for.
namespace PresetDumps
{
    using SysexTest::Bytes;
    using SysexTest::framed;
    using SysexTest::septets;
    using SysexTest::operator+;

    using Words = std::vector<juce::uint16>;

    struct DumpShape
    {
        int wordCount = -1;        // -1: the number of words given
        int xorFlip = 0;           // added into the end's XOR
        bool withEnd = true;       // an end message closes the dump
        int lastMessageCount = 64; // value count of the last data message
        int bank = 2, patch = 17;
    };

    inline Bytes presetDump (juce::uint8 model, const Words& words, DumpShape shape = {})
    {
        const int count = shape.wordCount >= 0 ? shape.wordCount : (int) words.size();
        Bytes dump = framed (Bytes { model, 0x77 } + septets ((juce::uint32) shape.bank, 1)
                             + septets ((juce::uint32) shape.patch, 1) + septets ((juce::uint32) count, 2));
        juce::uint32 sum = 0;
        for (size_t first = 0; first < words.size(); first += 64)
        {
            const bool last = first + 64 >= words.size();
            Bytes body = Bytes { model, 0x78 } + septets ((juce::uint32) (last ? shape.lastMessageCount : 64), 2);
            for (size_t i = first; i < first + 64; ++i)
            {
                const auto word = i < words.size() ? words[i] : (juce::uint16) 0;
                body = body + septets (word, 3);
                sum ^= word;
            }
            dump = dump + framed (body);
        }
        if (shape.withEnd)
            dump = dump + framed (Bytes { model, 0x79 } + septets (sum ^ (juce::uint32) shape.xorFlip, 3));
        return dump;
    }

    // Recognisable words with a name in words 2-33.
    inline Words patternWords (size_t count, const char* name = "Crunch Lead")
    {
        Words words (count);
        for (size_t i = 0; i < count; ++i)
            words[i] = (juce::uint16) (i * 2654435761u >> 7);
        words[1] = 0; // a model-3 image that is not packed
        for (size_t i = 0; i < 32; ++i)
            words[2 + i] = (juce::uint16) (i < strlen (name) ? name[i] : ' ');
        return words;
    }
} // namespace PresetDumps
