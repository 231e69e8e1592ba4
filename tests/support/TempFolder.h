#pragma once

#include <juce_core/juce_core.h>

// A fresh folder under the system's temporary folder, deleted with its content at the end of a test.
// Its name is unique, so test processes that run in parallel never share one.
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("xj5-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};
