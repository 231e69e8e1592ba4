#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Tap tempo as the front panel counts it: every two taps closer than one beat at 30 BPM (2000 ms) give one
// tempo; a tap after a longer pause starts a new pair. Tempi are held to what the device takes, 30 to 250
// BPM, so quick taps (or two in the same millisecond) give 250.
class TapTempo
{
public:
    static constexpr double timeLimitMs = 60000.0 / 30.0;
    static constexpr int minimumBpm = 30, maximumBpm = 250;

    // The tempo a tap at `nowMs` completes, if any.
    std::optional<int> Tap (double nowMs);

    // A typed or tapped tempo held to the device's range.
    static int ClampBpm (double bpm);

private:
    bool m_firstTapTaken = false;
    double m_firstTapMs = 0.0;
};
