#pragma once

#include "device/protocol/QORMillisecondClock.h"

#include <atomic>

// A millisecond clock that only moves when the test says so.
class FakeClock final : public QORMillisecondClock
{
public:
    explicit FakeClock (juce::uint32 start = 100000) : m_now (start) {}

    juce::uint32 getMillisecondCounter() const override { return m_now.load(); }
    void advance (juce::uint32 ms) { m_now += ms; }

private:
    std::atomic<juce::uint32> m_now;
};
