#include "device/sequencing/OwnRecalls.h"

#include <algorithm>

void OwnRecalls::NoteSent (int preset, bool again)
{
    std::erase_if (m_sent, [this] (const SENT& sent) { return IsExpired (sent); });

    // A send again belongs to the recall before it: once that one is answered, the device only reloads the same
    // preset for it. Its own answer comes after this send, so it is waited for as long as any.
    const bool sameRecall = again && m_recalls > 0 && m_lastPreset == preset;
    if (! sameRecall)
    {
        ++m_recalls;
        m_lastPreset = preset;
    }
    m_sent.push_back (
        { preset, m_recalls, sameRecall && m_answered == m_recalls, m_clock.getMillisecondCounter(), answerWindowMs });
}

bool OwnRecalls::IsExpired (const SENT& sent) const
{
    return QORMillisecondClock::distance (m_clock.getMillisecondCounter(), sent.since) > sent.window;
}

bool OwnRecalls::Answers (int preset) const
{
    return std::any_of (m_sent.begin(), m_sent.end(),
                        [&] (const SENT& sent) { return sent.preset == preset && ! IsExpired (sent); });
}

OwnRecalls::Answer OwnRecalls::Take (int preset)
{
    std::erase_if (m_sent, [this] (const SENT& sent) { return IsExpired (sent); });

    // The device answers in the order it heard the recalls: the oldest send of that preset is answered.
    const auto found =
        std::find_if (m_sent.begin(), m_sent.end(), [&] (const SENT& sent) { return sent.preset == preset; });
    if (found == m_sent.end())
        return Answer::none;

    const auto answer = found->answered ? Answer::repeated : Answer::first;
    m_answered = found->recall;
    m_sent.erase (found);

    // Every other send of this recall went out before this answer: its own answer, if it comes, comes with it.
    for (auto& sent : m_sent)
        if (sent.recall == m_answered)
            sent = { sent.preset, sent.recall, true, m_clock.getMillisecondCounter(), sameBreathMs };
    return answer;
}
