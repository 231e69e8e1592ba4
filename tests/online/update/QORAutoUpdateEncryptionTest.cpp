#include "online/update/QORAutoUpdateEncryption.h"

#include <gtest/gtest.h>

namespace
{
    // RSA with n = 61 * 53 = 3233: 65^17 mod 3233 = 2790 and 2790^2753 mod 3233 = 65. The key undoes the
    // wrap: exponent 2753 (0xac1), modulus 3233 (0xca1).
    const char* const unwrapKey = "ac1,ca1";

    // Version 1, header length 2, checksum 0x0ae6 (the one little-endian word e6 0a), the header 2790 least
    // significant byte first, then the installer bytes "XY".
    juce::MemoryBlock Wrapped()
    {
        const juce::uint8 bytes[] = { 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0x0a, 0xe6, 0xe6, 0x0a, 'X', 'Y' };
        return { bytes, sizeof (bytes) };
    }

    juce::MemoryBlock WithByte (size_t index, juce::uint8 value)
    {
        auto data = Wrapped();
        data[index] = static_cast<char> (value);
        return data;
    }
} // namespace

TEST (QORAutoUpdateEncryption, ReplacesThePrefixAndHeaderByTheUnwrappedNumber)
{
    auto data = Wrapped();

    EXPECT_TRUE (QORAutoUpdateEncryption().decrypt (unwrapKey, data));

    EXPECT_EQ (data.toString(), "AXY"); // 65 is 'A'
}

TEST (QORAutoUpdateEncryption, RefusesABadWrapOrKeyAndLeavesTheDataAlone)
{
    const struct
    {
        const char* what;
        juce::MemoryBlock data;
        const char* key;
    } cases[] = {
        { "version 2", WithByte (3, 2), unwrapKey },
        { "checksum off by one bit", WithByte (11, 0xe7), unwrapKey },
        { "header longer than the data", WithByte (7, 5), unwrapKey },
        { "header length near 4 GiB", WithByte (4, 0xff), unwrapKey },
        { "shorter than the prefix", juce::MemoryBlock (Wrapped().getData(), 11), unwrapKey },
        { "no key", Wrapped(), "" },
        { "key not hexadecimal", Wrapped(), "ac1,zz" },
        { "modulus zero", Wrapped(), "ac1,0" },
    };
    for (const auto& c : cases)
    {
        auto data = c.data;
        EXPECT_FALSE (QORAutoUpdateEncryption().decrypt (c.key, data)) << c.what;
        EXPECT_EQ (data, c.data) << c.what;
    }
}
