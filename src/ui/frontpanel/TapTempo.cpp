/*
 * Turns pairs of taps into tempi: the first tap stores its time, the second converts the gap and
 * clears the pair, so a third tap starts afresh.
 */
#include "TapTempo.h"

#include <cmath>

std::optional<int> TapTempo::Tap (double nowMs)
{
    const double interval = nowMs - m_firstTapMs;
    // A gap of exactly 2000 ms is already too long, and a clock that went backwards also starts a
    // new pair.
    if (! m_firstTapTaken || interval >= timeLimitMs || interval < 0.0)
    {
        m_firstTapTaken = true;
        m_firstTapMs = nowMs;
        return std::nullopt;
    }

    m_firstTapTaken = false;
    // Taps 500 ms apart give 60000 / 500 = 120; a zero gap is answered without dividing.
    return interval > 0.0 ? ClampBpm (std::round (60000.0 / interval)) : maximumBpm;
}

int TapTempo::ClampBpm (double bpm)
{
    return (int) juce::jlimit ((double) minimumBpm, (double) maximumBpm, bpm);
}
