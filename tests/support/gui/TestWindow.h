#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestGui
{
    // A top-level window on the (virtual) desktop for widgets that need real mouse, key and focus handling.
    // Its content is laid out by the test; it is shown at (0, 0) on construction.
    class TestWindow : public juce::Component
    {
    public:
        TestWindow (int width, int height);
        ~TestWindow() override;

        void paint (juce::Graphics& g) override;
    };
} // namespace TestGui
