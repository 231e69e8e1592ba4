/*
 * Reads one firmware limit from XML and tests versions against it; without a limit, any version
 * passes.
 */
#include "device/model/layouts/LayoutVersionCondition.h"

void LayoutVersionCondition::ReadNumberPair (const juce::String& text, juce::int32& first, juce::int32& second)
{
    juce::StringArray parts;
    parts.addTokens (text, ",; \t\r\n", {});
    // Adjacent separators, as in "7, 2", yield an empty token that would otherwise take the second
    // number's place.
    parts.removeEmptyStrings();
    first = parts[0].getIntValue();
    second = parts[1].getIntValue();
}

void LayoutVersionCondition::Read (const juce::XmlElement& element)
{
    const auto atLeastText = element.getStringAttribute ("version_gtet");
    const auto belowText = element.getStringAttribute ("version_lt");

    if (atLeastText.isNotEmpty())
    {
        active = true;
        atLeast = true;
        ReadNumberPair (atLeastText, major, minor);
    }
    else if (belowText.isNotEmpty())
    {
        active = true;
        atLeast = false;
        ReadNumberPair (belowText, major, minor);
    }
}

bool LayoutVersionCondition::IsAcceptable (unsigned firmwareMajor, unsigned firmwareMinor) const
{
    if (! active)
        return true;

    // Widened to 64 bits so that comparing with the signed limits involves no unsigned conversion.
    const auto M = static_cast<juce::int64> (firmwareMajor);
    const auto m = static_cast<juce::int64> (firmwareMinor);

    // With a limit of 7,2, versions 7.2 and 8.0 pass but 7.1 does not.
    if (atLeast)
        return M > major || (M == major && m >= minor);

    return M < major || (M == major && m < minor);
}
