/*
 * Fetches a product's feed, compares its version with the installed one and fills an Offer with
 * the texts to show. Up to two requests run one after the other: the feed, then the notes that fit
 * the outcome. The installer fields are filled only for a newer version that the program may fetch
 * itself.
 */
#include "online/update/UpdateFeedReader.h"

#include "online/http/ReceivedText.h"
#include "online/update/UpdateInstallerName.h"

UpdateFeedReader::Offer UpdateFeedReader::Read (HttpClient& http,
                                                const juce::String& feedUrl,
                                                const juce::String& platformText,
                                                const Product& product)
{
    Offer offer;
    if (feedUrl.isEmpty())
    {
        offer.kind = Offer::Kind::notConfigured;
        return offer;
    }

    HttpRequest request;
    request.url = feedUrl;
    request.maxBodyBytes = UpdateFeed::maxFeedBytes;
    const auto response = http.perform (request);
    // Parse runs only on a successful response, and a failure leaves offer.feed at its defaults.
    if (! response.isSuccess()
        || ! UpdateFeed::Parse (response.body, UpdateFeed::PlatformAttribute (platformText), offer.feed))
    {
        offer.kind = Offer::Kind::failed;
        return offer;
    }

    const auto& feed = offer.feed;
    // Asked before the end-of-life flag, so a user on an older version of an ended product is
    // still offered the last update.
    if (feed.version.isNewerThan (product.installed))
    {
        offer.kind = Offer::Kind::newer;
        offer.notes = FetchNotes (http, feed.releaseNotesUrl, "No release notes available.");
        if (product.firmwareWarning)
            offer.information =
                "IMPORTANT!\nBefore clicking OK to install this update, please review the notes below to "
                "ensure your hardware has the required firmware version!\n\n";
        // Appended, so that the firmware warning, when there is one, stays in front.
        offer.information += "Version " + feed.version.toString() + " is available. You have version "
                             + product.installed.toString() + " installed.";

        const auto name = UpdateInstallerName::FromUrl (feed.installerUrl);
        // If a condition fails, the offer is still newer and keeps its notes, but isInstallable is
        // false. Address and file name are set together.
        if (feed.compatibility && HttpClient::isHttpsUrl (feed.installerUrl) && name.isNotEmpty())
        {
            offer.installerUrl = feed.installerUrl;
            offer.installerFileName = name;
        }
    }
    else if (feed.endOfLife)
    {
        offer.kind = Offer::Kind::endOfLife;
        offer.notes = FetchNotes (http, feed.endOfLifeNotesUrl, "No notes available.");
        offer.information =
            feed.version.toString() + " is the final version of " + product.name + ". No future updates are planned.";
    }
    // When neither branch applies, the kind is still its default, nothing.
    return offer;
}

juce::String UpdateFeedReader::FetchNotes (HttpClient& http, const juce::String& url, const juce::String& fallback)
{
    // An empty or non-https address gives the fallback without a request.
    if (! HttpClient::isHttpsUrl (url))
        return fallback;

    HttpRequest request;
    request.url = url;
    request.maxBodyBytes = maxNotesBytes;
    const auto response = http.perform (request);
    if (! response.isSuccess())
        return {};

    juce::String text;
    if (! ReceivedText::Decode (response.body.getData(), response.body.getSize(), text))
        return fallback;
    // The tag is matched without its closing bracket, so one with attributes is found too.
    return text.containsIgnoreCase ("<html") ? fallback : text;
}
