/*
 * Checks a wrapped installer's prefix and header checksum, applies the RSA key to the header and
 * joins the result to the remaining bytes. The caller's block is replaced only in the last step,
 * so each failure before it leaves the data as it was.
 */
#include "online/update/QORAutoUpdateEncryption.h"

namespace
{
    // Three big-endian 32-bit numbers: version at 0, header length at 4, checksum at 8.
    constexpr size_t prefixBytes = 12;

    juce::uint32 bigEndian32 (const juce::MemoryBlock& data, size_t offset)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data.getData()) + offset;
        return (juce::uint32 (bytes[0]) << 24) | (juce::uint32 (bytes[1]) << 16) | (juce::uint32 (bytes[2]) << 8)
               | juce::uint32 (bytes[3]);
    }
} // namespace

bool QORAutoUpdateEncryption::decrypt (const juce::String& key, juce::MemoryBlock& data)
{
    const auto exponentText = key.upToFirstOccurrenceOf (",", false, false).trim();
    const auto modulusText = key.fromFirstOccurrenceOf (",", false, false).trim();
    const auto isHex = [] (const juce::String& text)
    { return text.isNotEmpty() && text.containsOnly ("0123456789abcdefABCDEF"); };
    // BigInteger::parseString reports no errors, so the text is checked first. A key without a
    // comma has an empty modulus and fails here.
    if (! isHex (exponentText) || ! isHex (modulusText))
        return false;

    juce::BigInteger exponent, modulus;
    exponent.parseString (exponentText, 16);
    modulus.parseString (modulusText, 16);
    if (modulus.isZero())
        return false;

    if (data.getSize() < prefixBytes || bigEndian32 (data, 0) != 1)
        return false;

    const size_t headerLength = bigEndian32 (data, 4);
    // The size is at least 12 by now, so the subtraction can't wrap.
    if (headerLength > data.getSize() - prefixBytes)
        return false;

    const auto* header = static_cast<const juce::uint8*> (data.getData()) + prefixBytes;
    juce::uint32 checksum = 0;
    // XORs little-endian 16-bit words: bytes 01 02 03 04 give 0x0201 ^ 0x0403 = 0x0602.
    for (size_t i = 0; i + 1 < headerLength; i += 2)
        checksum ^= juce::uint32 (header[i]) | (juce::uint32 (header[i + 1]) << 8);
    if (checksum != bigEndian32 (data, 8))
        return false;

    juce::BigInteger value;
    value.loadFromMemoryBlock (juce::MemoryBlock (header, headerLength));
    value.exponentModulo (exponent, modulus);
    const auto unwrapped = value.toMemoryBlock();
    if (unwrapped.isEmpty())
        return true;

    // Built in a separate block because header still points into data.
    juce::MemoryBlock result (unwrapped);
    result.append (header + headerLength, data.getSize() - prefixBytes - headerLength);
    data.swapWith (result);
    return true;
}
