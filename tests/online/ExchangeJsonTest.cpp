/*
 * Checks that a reply is parsed to its last byte and refused if a zero occurs, whether as a raw
 * byte or as an escape in a name or text.
 */
#include "online/exchange/ExchangeJson.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    bool parse (const std::string& bytes, juce::var& result)
    {
        return ExchangeJson::Parse (juce::MemoryBlock (bytes.data(), bytes.size()), 8, result);
    }
} // namespace

TEST (ExchangeJson, ReadsTheWholeReplyAndRefusesAZeroByteAnywhere)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after \0; a plain literal would be cut there when turned into a
    // std::string.
    const struct
    {
        const char* what;
        std::string bytes;
    } refused[] = {
        { "a zero byte after the object", "{\"a\":1}\0"s },
        { "text after a zero byte", "{\"a\":1}\0{\"b\":2}"s },
        { "bytes that are not UTF-8 after a zero byte", "{\"a\":1}\0\xff\xfe"s },
        { "a zero byte between members", "{\"a\":1,\0\"b\":2}"s },
        { "a zero byte alone", "\0"s },
        { "a member named by a zero", "{\"\\u0000\":1}"s },
        { "a member name cut by a zero", "{\"totalResults\\u0000x\":1}"s },
        { "a text cut by a zero", "{\"name\":\"Clean\\u0000 Lead\"}"s },
        { "a zero in an array's text", "[\"\\u0000\"]"s },
    };
    for (const auto& c : refused)
    {
        // Starts with a known value to show that a refused reply leaves the caller's result
        // untouched.
        juce::var result ("kept");
        EXPECT_FALSE (parse (c.bytes, result)) << c.what;
        EXPECT_EQ (result, juce::var ("kept")) << c.what;
    }

    juce::var result;
    // Also covers a leading byte order mark, an escaped and a raw non-ASCII character, and
    // trailing white space.
    ASSERT_TRUE (parse ("\xef\xbb\xbf{\"caf\\u00e9\":\"\xf0\x9f\x8e\xb8\",\"n\":\"\"} \r\n", result));
    EXPECT_EQ (result[juce::Identifier (juce::String::fromUTF8 ("caf\xc3\xa9"))],
               juce::var (juce::String::fromUTF8 ("\xf0\x9f\x8e\xb8")));
    EXPECT_EQ (result["n"], juce::var (juce::String()));
}
