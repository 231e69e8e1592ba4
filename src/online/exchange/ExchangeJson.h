#pragma once

#include <juce_core/juce_core.h>

// Reading the exchange's JSON values, which come from outside: numbers held within 32 bits, booleans
// that may be sent as numbers.
struct ExchangeJson
{
    static bool IsNumber (const juce::var& value) { return value.isInt() || value.isInt64() || value.isDouble(); }

    // A JSON number held at the edges of the 32-bit range; anything else is 0.
    static juce::int32 ToInt32 (const juce::var& value);

    // true, or a non-zero number.
    static bool ToBoolean (const juce::var& value);
};
