#pragma once

#include <juce_core/juce_core.h>

// The file name an installer is saved under: the last path segment of its address, decoded and made safe,
// with ".pkg" appended (also when it already ends in ".pkg"). Empty when nothing usable is left, or when
// the decoded segment is not UTF-8 text.
class UpdateInstallerName
{
public:
    UpdateInstallerName() = delete;

    static juce::String FromUrl (const juce::String& installerUrl);
};
