/*
 * Builds test data paths from one root folder and does not check that the folder or file exists.
 */
#include "support/TestData.h"

namespace TestData
{
    juce::File Folder()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("XJ5_TEST_DATA", XJ5_TEST_DATA_DIR));
    }

    juce::File Syx (const juce::String& name)
    {
        return Folder().getChildFile ("syx").getChildFile (name);
    }
} // namespace TestData
