#pragma once

#include "support/gui/HeldDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestGui
{
    // A top-level window on the (virtual) desktop for widgets that need real mouse, key and focus handling.
    // Its content is laid out by the test; it is shown at (0, 0) on construction, with the keyboard focus.
    //
    // It holds its display (HeldDisplay) for its life. Every test that opens a window of its own should open it
    // through this class.
    class TestWindow : public juce::Component
    {
    public:
        TestWindow (int width, int height);
        ~TestWindow() override;

        void paint (juce::Graphics& g) override;

    private:
        HeldDisplay m_holdingDisplay;
    };
} // namespace TestGui
