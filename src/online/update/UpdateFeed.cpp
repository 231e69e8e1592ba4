/*
 * Turns the bytes of an update feed into an UpdateFeed and orders versions. Parse picks the
 * installer address by the attribute name that PlatformAttribute supplies.
 */
#include "online/update/UpdateFeed.h"

#include "device/model/xml/SafeXmlReader.h"

bool UpdateFeed::Version::isNewerThan (const Version& other) const
{
    // Tuples compare from the left, so 1.10.0 is newer than 1.9.5; equal versions are not newer.
    return std::tie (major, minor, revision) > std::tie (other.major, other.minor, other.revision);
}

juce::String UpdateFeed::Version::toString() const
{
    return juce::String (major) + "." + juce::String (minor) + "." + juce::String (revision);
}

bool UpdateFeed::Parse (const juce::MemoryBlock& text, const juce::String& platformAttribute, UpdateFeed& feed)
{
    // The size is checked before the XML reader sees the text.
    if (text.getSize() > maxFeedBytes)
        return false;

    const auto root = SafeXmlReader::Parse (text);
    const auto* version = root != nullptr ? root->getChildByName ("VERSION") : nullptr;
    if (version == nullptr)
        return false;

    // Reset only once VERSION is found: a failed Parse leaves the caller's feed unchanged, and a
    // successful one keeps no values from an earlier read.
    feed = UpdateFeed();
    feed.version = { version->getIntAttribute ("major"), version->getIntAttribute ("minor"),
                     version->getIntAttribute ("revision") };
    feed.compatibility = version->getBoolAttribute ("compatibility");
    feed.endOfLife = version->getBoolAttribute ("eol");
    // Without a URL element, or without this platform's attribute, the address stays empty and the
    // feed still counts as read.
    if (const auto* url = version->getChildByName ("URL"))
        feed.installerUrl = url->getStringAttribute (platformAttribute).trim();

    const auto notesUrl = [&root] (const char* element)
    {
        const auto* notes = root->getChildByName (element);
        return notes != nullptr ? notes->getStringAttribute ("url").trim() : juce::String();
    };
    feed.releaseNotesUrl = notesUrl ("RELEASENOTES");
    feed.endOfLifeNotesUrl = notesUrl ("EOLNOTES");
    return true;
}

juce::String UpdateFeed::PlatformAttribute (const juce::String& platformText)
{
    if (platformText.isNotEmpty())
        return platformText;
#if JUCE_MAC
    return "mac";
#elif JUCE_WINDOWS
    return "win";
#else
    return "linux";
#endif
}
