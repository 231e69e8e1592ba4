#pragma once

#include <juce_core/juce_core.h>

// The millisecond counter that time-outs and intervals of the transport read. The program uses the
// system's counter; tests pass a clock they move by hand, so no test waits for a time-out.
class QORMillisecondClock
{
public:
    virtual ~QORMillisecondClock() = default;

    virtual juce::uint32 getMillisecondCounter() const = 0;

    // juce::Time::getMillisecondCounter(), shared by everyone.
    static const QORMillisecondClock& system();

    // The counter wraps after 49 days: the distance is the shorter way round the 32-bit circle.
    static juce::uint32 distance (juce::uint32 a, juce::uint32 b) noexcept { return juce::jmin (a - b, b - a); }
};
