/*
 * Builds a feed address from settings and product names, giving an empty string when a part is
 * unusable; UpdateFeedReader::Read takes that as not configured.
 */
#include "online/update/UpdateFeedAddress.h"

#include "online/http/HttpClient.h"

juce::String UpdateFeedAddress::Make (const juce::String& host,
                                      const juce::String& segment,
                                      const juce::String& productName,
                                      const juce::String& feedFileName)
{
    // Trailing slashes are dropped because the path below starts with its own.
    const auto base = host.trim().trimCharactersAtEnd ("/");
    // The length test is also what rejects an empty segment, since containsOnly accepts one.
    const bool segmentValid = segment.length() == 14 && segment.containsOnly ("abcdefghijklmnopqrstuvwxyz");
    if (! HttpClient::isHttpsUrl (base) || ! segmentValid || productName.isEmpty() || feedFileName.isEmpty())
        return {};

    return base + "/rss/" + segment + "/" + productName + "/" + feedFileName;
}

juce::String UpdateFeedAddress::FromSettings (SettingsStore* settings,
                                              const juce::String& productName,
                                              const juce::String& feedFileName)
{
    if (settings == nullptr)
        return {};
    return Make (settings->getValue (hostKey), settings->getValue (pathKey), productName, feedFileName);
}
