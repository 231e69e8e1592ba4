#include "online/update/UpdateInstallerName.h"
#include "online/update/UpdateFeedAddress.h"

#include <gtest/gtest.h>

TEST (UpdateInstallerName, IsTheDecodedLastSegmentMadeSafeWithPkgAppendedOrNothing)
{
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
