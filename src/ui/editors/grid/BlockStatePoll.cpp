/*
 * Limits a repeated check to one per interval, measured from the last check that was allowed.
 */
#include "ui/editors/grid/BlockStatePoll.h"

bool BlockStatePoll::IsDue (bool held)
{
    if (held)
        return false;
    const auto now = m_clock.getMillisecondCounter();
    if (QORMillisecondClock::distance (now, m_lastCheck) < intervalMs)
        return false;
    m_lastCheck = now;
    return true;
}
