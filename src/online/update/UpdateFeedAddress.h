#pragma once

#include "device/model/settings/SettingsStore.h"

// Where a product's update feed lives: the host and a 14-letter path segment, both from the user settings
// file (empty by default, so no feed is read), then the product name and the feed file name.
class UpdateFeedAddress
{
public:
    UpdateFeedAddress() = delete;

    static constexpr const char* hostKey = "AUTO_UPDATE_FEED_HOST";
    static constexpr const char* pathKey = "AUTO_UPDATE_FEED_PATH";

    // "https://host/rss/<segment>/<product>/<feed file>", or empty when the host is not an https address
    // or the segment is not 14 lower-case letters.
    static juce::String Make (const juce::String& host,
                              const juce::String& segment,
                              const juce::String& productName,
                              const juce::String& feedFileName);

    // The same from the settings file; empty without one.
    static juce::String
    FromSettings (SettingsStore* settings, const juce::String& productName, const juce::String& feedFileName);
};
