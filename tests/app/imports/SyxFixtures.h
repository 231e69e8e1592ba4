#pragma once

#include <juce_core/juce_core.h>

// The checked-in .syx fixtures (tests/data/syx) as files, and small files of our own beside them.
namespace SyxFixtures
{
    inline juce::File File (const char* name)
    {
        const auto tests = juce::File (__FILE__).getParentDirectory().getParentDirectory().getParentDirectory();
        const auto data =
            juce::SystemStats::getEnvironmentVariable ("XJ5_TEST_DATA", tests.getChildFile ("data").getFullPathName());
        return juce::File (data).getChildFile ("syx").getChildFile (name);
    }

    inline juce::MemoryBlock Data (const char* name)
    {
        juce::MemoryBlock block;
        File (name).loadFileAsData (block);
        return block;
    }

    inline juce::File Write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& data)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }
} // namespace SyxFixtures
