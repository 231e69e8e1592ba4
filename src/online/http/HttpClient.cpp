#include "online/http/HttpClient.h"

juce::String HttpClient::pathForLog (const juce::String& url)
{
    const auto afterScheme = url.fromFirstOccurrenceOf ("://", false, false);
    auto path = afterScheme.fromFirstOccurrenceOf ("/", true, false);
    path = path.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    return path.isEmpty() ? juce::String ("/") : path;
}

bool HttpClient::isHttpsUrl (const juce::String& url)
{
    if (! url.startsWithIgnoreCase ("https://"))
        return false;

    const auto host = url.substring (8).upToFirstOccurrenceOf ("/", false, false);
    if (host.isEmpty())
        return false;

    // Control characters and blanks have no place in a URL; curl would take some of them literally.
    for (const auto c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;

    return true;
}
