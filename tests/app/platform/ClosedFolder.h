#pragma once

#include "support/TempFolder.h"

#include <sys/stat.h>

namespace PlatformTest
{
    // The user's runtime folder, closed to others, in a temporary folder of the test: the place the instance
    // channel and lock ask for.
    inline juce::File ClosedFolderIn (const TempFolder& temp)
    {
        const auto folder = temp.get().getChildFile ("runtime");
        folder.createDirectory();
        chmod (folder.getFullPathName().toRawUTF8(), 0700);
        return folder;
    }
} // namespace PlatformTest
