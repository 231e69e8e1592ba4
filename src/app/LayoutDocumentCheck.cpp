/*
 * Checks a layout document from the root inwards and stops at the first mismatch, returning its
 * reason as text.
 */
#include "app/LayoutDocumentCheck.h"

#include "ui/toolkit/skin/SkinVocabulary.h"

juce::String CheckLayoutDocument (const juce::XmlElement& root, const DEVICE_DATA* supportedDevices)
{
    if (root.getStringAttribute (LayoutDocument::name) != LayoutDocument::applicationName)
        return "Invalid application name.";

    if (root.getIntAttribute (LayoutDocument::versionAttribute) != LayoutDocument::version)
        return "Invalid application version.";

    // Only the major version is compared: a layout for firmware 6 fits every 6.xx.
    for (auto* device : root.getChildWithTagNameIterator (LayoutDocument::device))
    {
        int major = 0, minor = 0;
        if (! GetDeviceVersion (supportedDevices, device->getIntAttribute (LayoutDocument::model), major, minor))
            return "Invalid firmware model.";

        // An absent attribute reads as 0, so it passes only where the supported major is 0 too. A
        // document without device children skips the loop and is accepted.
        if (device->getIntAttribute (LayoutDocument::majorVersion) != major)
            return "Invalid firmware version.";
    }

    return {};
}
