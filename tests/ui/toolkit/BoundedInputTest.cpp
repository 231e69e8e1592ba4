#include "ui/toolkit/BoundedInput.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    juce::MemoryBlock Bytes (std::string_view text)
    {
        return { text.data(), text.size() };
    }

    struct XmlCase
    {
        const char* what;
        std::string_view text;
        bool parses;
    };

    using namespace std::string_view_literals;

    const XmlCase xmlCases[] = {
        { "plain document", "<A b=\"1\"><C/></A>"sv, true },
        { "declaration and comments", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a -->\n<A/><!-- z -->"sv, true },
        { "instruction before the element", "<?xml version=\"1.0\"?><?style x?><A/>"sv, true },
        { "text with non-ASCII letters", "<A t=\"Gr\xC3\xBC\xC3\x9F\x65\"/>"sv, true },
        { "instruction inside the element", "<A><?x?></A>"sv, false },
        { "instruction after the element", "<A/><?x?>"sv, false },
        { "unclosed declaration", "<?xml version=\"1.0\" <A/>"sv, false },
        { "unclosed comment", "<!-- <A/>"sv, false },
        { "document type", "<!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>"sv, false },
        { "invalid UTF-8", "<A t=\"\xC3\"/>"sv, false },
        { "UTF-8 cut at the end", "<A/>\xE2\x82"sv, false },
        { "zero byte", "<A/>\0<B/>"sv, false },
        { "unclosed element", "<A><B></A>"sv, false },
        { "empty", ""sv, false },
    };
} // namespace

TEST (OutsideXml, ParsesWellFormedUtf8AndRefusesWhatTheFrameworksParserMishandles)
{
    for (const auto& c : xmlCases)
        EXPECT_EQ (ParseOutsideXml (Bytes (c.text)) != nullptr, c.parses) << c.what;
}

TEST (OutsideXml, RefusesTextAboveTheCeiling)
{
    std::string text = "<A>";
    text.append (kMaxOutsideXmlBytes, ' ');
    text += "</A>";
    EXPECT_EQ (ParseOutsideXml (Bytes (text)), nullptr);
}

namespace
{
    // A stream of zeros that does not tell its length, as an inflating stream does not.
    struct EndlessZeros : juce::InputStream
    {
        juce::int64 getTotalLength() override { return -1; }
        bool isExhausted() override { return false; }
        int read (void* buffer, int bytes) override
        {
            std::memset (buffer, 0, (size_t) bytes);
            position += bytes;
            return bytes;
        }
        juce::int64 getPosition() override { return position; }
        bool setPosition (juce::int64) override { return false; }

        juce::int64 position = 0;
    };
} // namespace

TEST (BoundedRead, ReadsUpToTheCeilingAndNoFurther)
{
    juce::MemoryBlock data (100, true);
    juce::MemoryBlock out;

    juce::MemoryInputStream exact (data, false);
    EXPECT_TRUE (ReadBounded (exact, 100, out));
    EXPECT_EQ (out.getSize(), 100u);

    juce::MemoryInputStream over (data, false);
    EXPECT_FALSE (ReadBounded (over, 99, out));
    EXPECT_EQ (out.getSize(), 0u);

    EndlessZeros endless;
    EXPECT_FALSE (ReadBounded (endless, 100000, out));
    EXPECT_LE (endless.position, 100000 + 16384);
}
