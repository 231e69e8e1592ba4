#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestGui
{
    // Counts the repaints asked for inside the component it is set on (set it with setCachedComponentImage,
    // which hands it over). Counting paints would also count the window system's own exposures, which other
    // programs' windows on the shared display cause at any time; a repaint request of any component inside
    // reaches it, an exposure does not. The component draws nothing while counted: only the requests matter.
    struct RepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++paints;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++paints;
            return true;
        }
        void releaseResources() override {}
        int paints = 0;
    };
} // namespace TestGui
