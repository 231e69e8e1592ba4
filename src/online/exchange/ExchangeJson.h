#pragma once

#include <juce_core/juce_core.h>

// Reading the exchange's JSON, which comes from outside: the text parsed by nlohmann-json, a parser made
// for hostile input, into the framework's var; numbers held within 32 bits, booleans that may be sent as
// numbers.
struct ExchangeJson
{
    // Most members one object may have: the framework adds a property in linear time.
    static constexpr int maxObjectMembers = 1024;

    // The value of a whole JSON text (UTF-8, strict: no comments, single quotes or trailing text). False for
    // text that is not JSON, holds a zero byte or a string that decodes to one ("\u0000"), nests arrays and
    // objects deeper than `maxDepth`, holds an integer outside 64 bits, a number that is not finite, an
    // empty member name or an object with more than maxObjectMembers members.
    static bool Parse (const juce::MemoryBlock& text, int maxDepth, juce::var& result);

    static bool IsNumber (const juce::var& value) { return value.isInt() || value.isInt64() || value.isDouble(); }

    // A JSON number held at the edges of the 32-bit range; anything else is 0.
    static juce::int32 ToInt32 (const juce::var& value);

    // true, or a non-zero number.
    static bool ToBoolean (const juce::var& value);
};
