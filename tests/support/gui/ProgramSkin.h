#pragma once

#include "support/TempFolder.h"
#include "ui/toolkit/skin/SkinManager.h"

namespace TestGui
{
    // The program's own embedded skin archive loaded into an engine of its own. Its hundreds of pictures take
    // a while to decode, so a suite keeps one for all its tests.
    struct ProgramSkin
    {
        ProgramSkin();

        juce::MemoryInputStream stream;
        juce::ZipFile zip { stream };
        TempFolder temp;
        SkinManager engine { temp.get() };
        juce::Result loaded;

        JUCE_DECLARE_NON_COPYABLE (ProgramSkin)
    };
} // namespace TestGui
