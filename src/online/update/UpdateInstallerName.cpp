#include "online/update/UpdateInstallerName.h"

#include "device/protocol/QORUtilities.h"
#include "online/http/ReceivedText.h"

juce::String UpdateInstallerName::FromUrl (const juce::String& installerUrl)
{
    const auto path = installerUrl.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    // "+" reads as a space, as installer names have always been made.
    juce::String segment;
    if (! ReceivedText::DecodePercentEscapes (path.fromLastOccurrenceOf ("/", false, false).replaceCharacter ('+', ' '),
                                              segment))
        return {};

    // A decoded segment may hold separators again ("%2F..%2F"); only its last component can name a file.
    const auto lastComponent =
        segment.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    if (lastComponent.isEmpty() || lastComponent == "." || lastComponent == "..")
        return {};

    const auto safe = MakeSafeFileName (lastComponent);
    return safe.isEmpty() ? juce::String() : safe + ".pkg";
}
