#pragma once

#include <juce_core/juce_core.h>

namespace TestGui
{
    // The window system's focus and pointer are one per display, and test processes run side by side: a test
    // that puts a window on the display holds the display's lock for as long as the window is up, so that the
    // windows of other test processes wait instead of taking the focus or the pointer away in the middle of a
    // test (a repaint counted, a key gone elsewhere). Every window a test shows is under one of these.
    class HeldDisplay
    {
    public:
        HeldDisplay();

    private:
        juce::InterProcessLock::ScopedLockType m_lock;
    };
} // namespace TestGui
