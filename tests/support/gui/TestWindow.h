#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestGui
{
    // A top-level window on the (virtual) desktop for widgets that need real mouse, key and focus handling.
    // Its content is laid out by the test; it is shown at (0, 0) on construction, with the keyboard focus.
    //
    // The window system's focus is one per display and test processes run side by side, so a window holds a
    // lock of its display for its life: test windows of other processes wait instead of taking the focus
    // away in the middle of a test. Every test that opens a window should open it through this class.
    class TestWindow : public juce::Component
    {
    public:
        TestWindow (int width, int height);
        ~TestWindow() override;

        void paint (juce::Graphics& g) override;

    private:
        juce::InterProcessLock::ScopedLockType m_holdingDisplay;
    };
} // namespace TestGui
