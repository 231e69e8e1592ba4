#pragma once

#include "support/TestData.h"

#include <juce_core/juce_core.h>

// The checked-in .syx fixtures (tests/data/syx) as files, and small files of our own beside them.
namespace SyxFixtures
{
    inline juce::File File (const char* name)
    {
        return TestData::Syx (name);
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
        file.deleteFile();
        file.create();
        if (! data.isEmpty()) // replacing with nothing would delete the file
            file.replaceWithData (data.getData(), data.getSize());
        return file;
    }
} // namespace SyxFixtures
