/*
 * Lets bytes from outside become text only after a full check. DecodePercentEscapes first turns
 * escapes into raw bytes and passes them to Decode, which empties the output, asks IsWellFormed
 * and only then builds the string. Nothing is repaired: one bad byte refuses the whole input.
 */
#include "online/http/ReceivedText.h"

#include <limits>
#include <string>

bool ReceivedText::IsWellFormed (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    for (size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The well-formed sequences of the Unicode Standard: the lead byte gives the length and bounds the
        // second byte, which rules out overlong forms, surrogates and code points past U+10FFFF.
        size_t length = 0;
        juce::uint8 low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            // After E0 the second byte starts at A0, so the overlong E0 80 80 fails, while E2 82
            // AC passes with the usual range.
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        }
        else
        {
            return false;
        }

        // The length is tested first, so a sequence cut off at the end is never read past the
        // data.
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

bool ReceivedText::Decode (const void* bytes, size_t size, juce::String& text)
{
    text = {};
    // The string is built from an int length, so larger sizes are refused before the cast. Empty
    // input is accepted and gives empty text.
    if (size > (size_t) std::numeric_limits<int>::max() || ! IsWellFormed (bytes, size))
        return false;

    if (size > 0)
        text = juce::String::fromUTF8 (static_cast<const char*> (bytes), (int) size);
    return true;
}

bool ReceivedText::DecodePercentEscapes (const juce::String& escaped, juce::String& text)
{
    const auto* source = escaped.toRawUTF8();
    const auto size = escaped.getNumBytesAsUTF8();

    const auto hexAt = [source] (size_t i)
    { return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) source[i]); };

    // Bytes are gathered before decoding because one character may span several escapes: "%C3%A9"
    // becomes C3 A9, a single letter.
    std::string bytes;
    bytes.reserve (size);
    for (size_t i = 0; i < size; ++i)
    {
        if (source[i] == '%' && i + 2 < size && hexAt (i + 1) >= 0 && hexAt (i + 2) >= 0)
        {
            // "%41" gives (4 << 4) | 1 = 0x41, "A". The result is not scanned again, so "%2541"
            // ends as "%41".
            bytes += (char) ((hexAt (i + 1) << 4) | hexAt (i + 2));
            i += 2;
        }
        else
        {
            bytes += source[i];
        }
    }
    return Decode (bytes.data(), bytes.size(), text);
}
