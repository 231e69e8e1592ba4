#include "device/sequencing/OwnRecalls.h"

#include <algorithm>

void OwnRecalls::NoteSent (int preset, bool again)
{
    std::erase_if (m_sent, [this] (const SENT& sent) { return IsExpired (sent); });

    // A send again belongs to the recall before it, as long as that one is still waited for.
    const bool sameRecall = again && ! m_sent.empty() && m_sent.back().preset == preset;
    const int recall = sameRecall ? m_sent.back().recall : ++m_recalls;
    const bool answered = sameRecall && m_sent.back().answered;
    m_sent.push_back ({ preset, recall, m_clock.getMillisecondCounter(), answered });
}

bool OwnRecalls::IsExpired (const SENT& sent) const
{
    return QORMillisecondClock::distance (m_clock.getMillisecondCounter(), sent.sentAt) > answerWindowMs;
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
    const int recall = found->recall;
    m_sent.erase (found);
    for (auto& sent : m_sent)
        if (sent.recall == recall)
            sent.answered = true;
    return answer;
}
