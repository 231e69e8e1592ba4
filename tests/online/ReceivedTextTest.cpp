/*
 * Runs tables of input through the two static decoders of ReceivedText, one for raw bytes and one
 * for percent escapes. Both the returned flag and the resulting juce::String are compared, so a
 * decoder that refuses its input must also leave the string empty. The rows use EXPECT, so a
 * failing row is reported by its input and the rest still run.
 */
#include "online/http/ReceivedText.h"

#include <gtest/gtest.h>

#include <string>

// The edges of the well-formed sequences, each with its nearest ill-formed neighbour.
TEST (ReceivedText, TakesOnlyWellFormedUtf8WithoutAZeroByte)
{
    using namespace std::string_literals;
    // The s suffix keeps each literal's full length, so the row with a zero byte is three bytes
    // long instead of ending after the "a".
    const struct
    {
        std::string bytes;
        bool taken;
    } cases[] = {
        { ""s, true },
        { "\x01\x7f"s, true },
        { "a\0b"s, false },
        { "\x80"s, false },
        { "\xc1\xbf"s, false }, // U+007F in two bytes
        { "\xc2\x80"s, true },
        { "\xdf\xbf"s, true },
        { "\xdf"s, false },
        { "\xdf\x7f"s, false },
        { "\xe0\x9f\xbf"s, false }, // U+07FF in three bytes
        { "\xe0\xa0\x80"s, true },
        { "\xed\x9f\xbf"s, true },
        { "\xed\xa0\x80"s, false }, // U+D800
        { "\xed\xbf\xbf"s, false }, // U+DFFF
        { "\xee\x80\x80"s, true },
        { "\xef\xbf\xbf"s, true },
        { "\xef\xbf"s, false },
        { "\xef\xbf\xc0"s, false },
        { "\xf0\x8f\xbf\xbf"s, false }, // U+FFFF in four bytes
        { "\xf0\x90\x80\x80"s, true },
        { "\xf4\x8f\xbf\xbf"s, true },
        { "\xf4\x90\x80\x80"s, false }, // U+110000
        { "\xf0\x90\x80"s, false },
        { "\xf0\x90\x80\x7f"s, false },
        { "\xf5\x80\x80\x80"s, false },
        { "\xf8\x88\x80\x80\x80"s, false },
        { "\xff"s, false },
    };
    for (const auto& c : cases)
    {
        // Starts non-empty to show that a refusal clears the old text: a refused row expects "",
        // not "before".
        juce::String text ("before");
        EXPECT_EQ (ReceivedText::Decode (c.bytes.data(), c.bytes.size(), text), c.taken)
            << testing::PrintToString (c.bytes);
        EXPECT_EQ (text.toStdString(), c.taken ? c.bytes : std::string()) << testing::PrintToString (c.bytes);
    }
}

TEST (ReceivedText, PercentEscapesDecodeToBytesThatMustBeText)
{
    // "%%41" gives "%A" because the first percent sign has no two hex digits after it and stays,
    // while %41 is the byte 0x41. "%e2%82" is good hex but only two bytes of a three-byte
    // sequence, so it is refused.
    const struct
    {
        const char* escaped;
        const char* text; // nullptr: refused
    } cases[] = {
        { "a%20b", "a b" },    { "%41%4a%4A", "AJJ" }, { "%c3%A9", "\xc3\xa9" }, { "100%", "100%" },
        { "%4", "%4" },        { "%%41", "%A" },       { "%g1+", "%g1+" },       { "%e2", nullptr },
        { "%e2%82", nullptr }, { "%00", nullptr },     { "%ff", nullptr },
    };
    for (const auto& c : cases)
    {
        juce::String text;
        EXPECT_EQ (ReceivedText::DecodePercentEscapes (c.escaped, text), c.text != nullptr) << c.escaped;
        EXPECT_EQ (text, juce::String::fromUTF8 (c.text != nullptr ? c.text : "")) << c.escaped;
    }
}
