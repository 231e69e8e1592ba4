#include "support/gui/HeldDisplay.h"

#include "support/gui/XlibCalls.h"

namespace TestGui
{
    namespace
    {
        // One lock object per process: it counts its holders, and the file lock underneath is the process's.
        juce::InterProcessLock& DisplayLock()
        {
            static juce::InterProcessLock lock (
                "xj5-test-display-"
                + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789"));
            return lock;
        }
    } // namespace

    HeldDisplay::HeldDisplay() : m_lock (DisplayLock())
    {
        ParkPointerInCorner();
    }
} // namespace TestGui
