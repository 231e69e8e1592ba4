#pragma once

#include "online/http/HttpClient.h"
#include "online/update/UpdateFeed.h"

// Reads a product's feed and its notes and decides what to offer. Blocking; it touches no window, so the
// start-up check runs it off the message thread.
class UpdateFeedReader
{
public:
    struct Offer
    {
        enum class Kind
        {
            nothing,       // nothing newer
            newer,         // a newer version: the information panel with the release notes
            endOfLife,     // nothing newer, but the product line has ended: the notice
            notConfigured, // no feed address: nothing was asked
            failed,        // the feed could not be fetched or was not understood
        };

        Kind kind = Kind::nothing;
        UpdateFeed feed;
        juce::String information; // the panel's heading text
        juce::String notes;       // the panel's notes
        // Set only when the program itself may fetch the installer: the feed says it is compatible, this
        // platform has an https address and its last segment gives a usable file name.
        juce::String installerUrl;
        juce::String installerFileName;

        bool isInstallable() const { return installerFileName.isNotEmpty(); }
    };

    struct Product
    {
        juce::String name;
        UpdateFeed::Version installed;
        bool firmwareWarning = false; // the text asks the user to check the device's firmware first
    };

    static constexpr size_t maxNotesBytes = 1024 * 1024;

    static Offer
    Read (HttpClient& http, const juce::String& feedUrl, const juce::String& platformText, const Product& product);

private:
    // The notes text; `fallback` when there is no https address, nothing came, it is not UTF-8 text or it is
    // an HTML page.
    static juce::String FetchNotes (HttpClient& http, const juce::String& url, const juce::String& fallback);
};
