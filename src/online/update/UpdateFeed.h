#pragma once

#include <juce_core/juce_core.h>

// One product's update feed as read: the version offered, whether the downloaded installer may install it,
// whether the product line has ended, the installer address for one platform and the two notes addresses.
// Missing elements and attributes read as 0, false or empty.
class UpdateFeed
{
public:
    struct Version
    {
        int major = 0, minor = 0, revision = 0;

        // Major first, then minor, then revision.
        bool isNewerThan (const Version& other) const;
        juce::String toString() const;
    };

    // The largest feed read; anything longer is not a feed.
    static constexpr size_t maxFeedBytes = 1024 * 1024;

    // Reads a feed through the program's safe XML reader; false when it is not XML or has no `VERSION`.
    // The installer address is the `URL` attribute named `platformAttribute`.
    static bool Parse (const juce::MemoryBlock& text, const juce::String& platformAttribute, UpdateFeed& feed);

    // The `URL` attribute of the platform the program runs on: "mac" on macOS, "win" on Windows, "linux"
    // on Linux; a platform text handed to the check (such as "winXP") takes its place.
    static juce::String PlatformAttribute (const juce::String& platformText);

    Version version;
    bool compatibility = false;
    bool endOfLife = false;
    juce::String installerUrl;
    juce::String releaseNotesUrl;
    juce::String endOfLifeNotesUrl;
};
