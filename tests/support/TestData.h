#pragma once

#include <juce_core/juce_core.h>

// The checked-in test data (tests/data), found wherever the test binary is started from.
namespace TestData
{
    // XJ5_TEST_DATA when set, else the folder of the source tree this build was configured from.
    juce::File Folder();

    // A .syx fixture of tests/data/syx.
    juce::File Syx (const juce::String& name);
} // namespace TestData
