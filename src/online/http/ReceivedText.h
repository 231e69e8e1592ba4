#pragma once

#include <juce_core/juce_core.h>

// Text made from bytes that came from outside the program: a reply, a header, the bytes behind an address's
// percent-escapes. The framework's strings trust their bytes to be UTF-8: a malformed or cut sequence makes
// them read past the text's end, and a zero byte silently ends the text. So outside bytes become text only
// when they are well-formed UTF-8 (shortest forms, no surrogates, nothing past U+10FFFF) without a zero
// byte; anything else is refused whole.
class ReceivedText
{
public:
    ReceivedText() = delete;

    static bool IsWellFormed (const void* bytes, size_t size);

    // The text of `size` bytes; false, with `text` empty, when they are refused.
    static bool Decode (const void* bytes, size_t size, juce::String& text);

    // `escaped` with each "%" and two hex digits replaced by the byte they name, then decoded as above. A
    // "%" without two hex digits stays as it is.
    static bool DecodePercentEscapes (const juce::String& escaped, juce::String& text);
};
