/*
 * Gives UpdateFeedReader canned replies and checks the offer it returns. The feed describes
 * version 1.9.0 and the installed one is 1.8.2, so every case is a newer version and only the
 * release notes or the installer address vary. Unreadable bytes in either must cost just that
 * part, not the offer.
 */
#include "online/RecordingHttpClient.h"

#include "online/update/UpdateFeedReader.h"

#include <gtest/gtest.h>

namespace
{
    // Takes a std::string because its size also covers zero bytes and ill-formed UTF-8, which
    // these tests send on purpose.
    HttpResponse reply (const std::string& bytes)
    {
        HttpResponse response;
        response.status = 200;
        response.body.append (bytes.data(), bytes.size());
        return response;
    }

    // A feed of version 1.9.0 with the given installer address and notes at https://u.example/notes.
    HttpResponse feed (const std::string& installerUrl)
    {
        // The address goes into the XML as it is, so it must not contain a quote, "&" or "<".
        return reply ("<FEED><VERSION major=\"1\" minor=\"9\" revision=\"0\" compatibility=\"true\"><URL linux=\""
                      + installerUrl + "\"/></VERSION><RELEASENOTES url=\"https://u.example/notes\"/></FEED>");
    }

    UpdateFeedReader::Offer read (RecordingHttpClient& http)
    {
        // "linux" matches the attribute under which feed() puts the installer address.
        return UpdateFeedReader::Read (http, "https://u.example/feed.xml", "linux", { "XJ5-Edit", { 1, 8, 2 } });
    }
} // namespace

TEST (UpdateFeedReader, ReleaseNotesThatAreNotUtf8TextShowTheFallback)
{
    const char* const fallback = "No release notes available.";
    // The zero byte row passes its length, 5 + 1 + 6 = 12. Without it the string would end after
    // "Fixed" and be good text.
    const struct
    {
        const char* what;
        std::string notes;
        const char* shown; // UTF-8
    } cases[] = {
        { "plain text", "Fixed the tuner.", "Fixed the tuner." },
        { "text beyond ASCII", "Caf\xc3\xa9 \xf0\x9f\x8e\xb8", "Caf\xc3\xa9 \xf0\x9f\x8e\xb8" },
        { "empty", "", "" },
        { "a sequence cut at the end", "Fixed\xe2", fallback },
        { "a sequence cut by text", "Fixed\xe2\x82x", fallback },
        { "Latin-1", "Caf\xe9", fallback },
        { "an overlong form", "a\xc0\xaf", fallback },
        { "a surrogate", "a\xed\xa0\x80", fallback },
        { "past U+10FFFF", "a\xf4\x90\x80\x80", fallback },
        { "a zero byte", std::string ("Fixed\0<html>", 12), fallback },
    };
    for (const auto& c : cases)
    {
        RecordingHttpClient http;
        // The reader asks for the feed first and the notes second, and the queue has to follow
        // that order. A new client for each row keeps unused replies from reaching the next.
        http.replies = { feed ("https://u.example/dl/setup.exe"), reply (c.notes) };

        const auto offer = read (http);

        EXPECT_EQ (offer.kind, UpdateFeedReader::Offer::Kind::newer) << c.what;
        EXPECT_EQ (offer.notes, juce::String::fromUTF8 (c.shown)) << c.what;
    }
}

TEST (UpdateFeedReader, AnInstallerAddressThatDecodesToAnythingButUtf8TextIsNotOffered)
{
    const struct
    {
        std::string url;
        const char* fileName; // UTF-8; empty: not installable
    } cases[] = {
        { "https://u.example/dl/a%e2", "" },
        { "https://u.example/dl/a%ff%fe", "" },
        { "https://u.example/dl/a%00.exe", "" },
        { "https://u.example/dl/caf%c3%a9", "caf\xc3\xa9.pkg" },
    };
    for (const auto& c : cases)
    {
        RecordingHttpClient http;
        http.replies = { feed (c.url), reply ("Fixed.") };

        const auto offer = read (http);

        EXPECT_EQ (offer.kind, UpdateFeedReader::Offer::Kind::newer) << c.url;
        // The version is announced in full even where the address gives no installer name.
        EXPECT_EQ (offer.information, "Version 1.9.0 is available. You have version 1.8.2 installed.") << c.url;
        EXPECT_EQ (offer.installerFileName, juce::String::fromUTF8 (c.fileName)) << c.url;
        // An empty expected name starts with its terminating zero, so one column gives both the
        // name and whether the offer can be installed.
        EXPECT_EQ (offer.isInstallable(), *c.fileName != 0) << c.url;
    }
}
