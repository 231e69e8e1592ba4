#pragma once

#include "device/protocol/QORMillisecondClock.h"

// The grid's twice-a-second re-query of block states that modifiers may change on the device.
class BlockStatePoll
{
public:
    static constexpr juce::uint32 intervalMs = 500;

    explicit BlockStatePoll (const QORMillisecondClock& clock) : m_clock (clock) {}

    // True at most once per interval; a held poll (overlay shown, communication paused, a sequence running)
    // does not count as a check, so it runs at the first tick after the hold ends once the interval is over.
    bool IsDue (bool held);

private:
    const QORMillisecondClock& m_clock;
    juce::uint32 m_lastCheck = 0;
};
