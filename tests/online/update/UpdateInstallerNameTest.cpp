/*
 * Checks two functions that turn strings into strings: one derives an installer's file name from
 * its address, the other builds the address of the update feed. Both answer input they refuse with
 * an empty string, so the tables need no separate column for failure.
 */
#include "online/update/UpdateInstallerName.h"
#include "online/update/UpdateFeedAddress.h"

#include <gtest/gtest.h>

TEST (UpdateInstallerName, IsTheDecodedLastSegmentMadeSafeWithPkgAppendedOrNothing)
{
    // Separators count again after decoding: "..%2F..%2Fetc%2Fpasswd" is one segment in the
    // address, becomes "../../etc/passwd", and only "passwd" after the last slash is kept.
    // "%2F..%2F" ends in a slash and leaves nothing. Control characters are dropped, so "a%01b%0A"
    // gives "ab". The suffix is added even to a name that already has it.
    const struct
    {
        const char* url;
        const char* expected;
    } cases[] = {
        { "https://h/dl/XJ5-Edit-1.9.0.dmg", "XJ5-Edit-1.9.0.dmg.pkg" },
        { "https://h/dl/name.pkg", "name.pkg.pkg" },
        { "https://h/dl/My%20Setup.exe?x=1#top", "My Setup.exe.pkg" },
        { "https://h/dl/%2F..%2F", "" },
        { "https://h/dl/..%2F..%2Fetc%2Fpasswd", "passwd.pkg" },
        { "https://h/dl/..%5C..%5Cevil.exe", "evil.exe.pkg" },
        { "https://h/dl/", "" },
        { "https://h/dl/..", "" },
        { "https://h/dl/.", "" },
        { "https://h/dl/%2E%2E", "" },
        { "https://h/dl/a%01b%0A", "ab.pkg" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UpdateInstallerName::FromUrl (c.url), juce::String (c.expected)) << c.url;
}

TEST (UpdateFeedAddress, NeedsAnHttpsHostAndFourteenLowerCaseLetters)
{
    // The first host ends in a slash, which must not be doubled in the result. "abcdefg/../klm"
    // has exactly 14 characters, so a length check alone would let it through; the letters have to
    // be checked as well.
    const struct
    {
        const char* host;
        const char* segment;
        const char* expected;
    } cases[] = {
        { "https://updates.example.com/", "abcdefghijklmn",
          "https://updates.example.com/rss/abcdefghijklmn/XJ5-Edit/xj5-edit.xml" },
        { "", "abcdefghijklmn", "" },
        { "http://updates.example.com", "abcdefghijklmn", "" },
        { "https://updates.example.com", "abcdefghijklm", "" },
        { "https://updates.example.com", "abcdefghijklmN", "" },
        { "https://updates.example.com", "abcdefg/../klm", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UpdateFeedAddress::Make (c.host, c.segment, "XJ5-Edit", "xj5-edit.xml"), juce::String (c.expected))
            << c.host << " " << c.segment;
}

TEST (UpdateInstallerName, EscapesThatDecodeToAnythingButUtf8TextGiveNoName)
{
    // The last row fixes an order: raw "+" must become a space before the escapes are decoded, or
    // the plus from %2B would turn into a space too.
    const struct
    {
        const char* url;
        const char* expected; // UTF-8
    } cases[] = {
        { "https://u.example/dl/a%e2", "" },           // a three-byte sequence cut after its lead
        { "https://u.example/dl/a%E2%82", "" },        // ... after its second byte
        { "https://u.example/dl/a%c3", "" },           // a two-byte sequence cut
        { "https://u.example/dl/a%e2?v=1", "" },       // the cut is at the segment's end, not the address's
        { "https://u.example/dl/a%80b", "" },          // a continuation byte alone
        { "https://u.example/dl/a%ffb", "" },          // a byte UTF-8 never has
        { "https://u.example/dl/a%c0%afb", "" },       // "/" in an overlong form
        { "https://u.example/dl/a%ed%a0%80b", "" },    // a surrogate
        { "https://u.example/dl/a%f4%90%80%80b", "" }, // past U+10FFFF
        { "https://u.example/dl/a%00b", "" },          // a zero byte would cut the name
        { "https://u.example/dl/caf%c3%a9.dmg", "caf\xc3\xa9.dmg.pkg" },
        { "https://u.example/dl/%f0%9f%8e%b8.exe", "\xf0\x9f\x8e\xb8.exe.pkg" },
        { "https://u.example/dl/a%2Bb+c%zz%4", "a+b c%zz%4.pkg" }, // "+" reads as a space, bare "%" stays
    };
    // fromUTF8 is needed here because juce::String's plain const char* constructor is meant for
    // ASCII only.
    for (const auto& c : cases)
        EXPECT_EQ (UpdateInstallerName::FromUrl (c.url), juce::String::fromUTF8 (c.expected)) << c.url;
}
