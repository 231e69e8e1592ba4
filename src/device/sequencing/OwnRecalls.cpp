#include "device/sequencing/OwnRecalls.h"

#include <algorithm>

namespace
{
    // Whether `a` is later than `b` on a counter that wraps.
    bool IsLater (juce::uint32 a, juce::uint32 b)
    {
        return (juce::int32) (a - b) > 0;
    }

    // A closed recall is kept this long after its last send could still be answered, so that a notice that
    // arrived in time is judged by its arrival however late the message thread reads it.
    constexpr juce::uint32 readLatenessMs = OwnRecalls::answerWindowMs;
} // namespace

void OwnRecalls::NoteSent (int preset, bool again)
{
    ForgetClosed();

    const auto now = m_clock.getMillisecondCounter();
    if (again && ! m_recalls.empty() && m_recalls.back().preset == preset)
    {
        auto& recall = m_recalls.back();
        ++recall.sends;
        recall.sentMs = now;
        recall.released = false;
        return;
    }

    m_recalls.push_back ({ .preset = preset, .sentMs = now });
}

void OwnRecalls::NoteReleased (bool heard, juce::uint32 timeOutTime)
{
    if (m_recalls.empty() || m_recalls.back().released)
        return;

    // The device never heard a send that did not go out: no answer is owed for it, and the send before it, if
    // any, keeps its time.
    auto& recall = m_recalls.back();
    recall.released = true;
    if (heard)
        recall.timeOutTime = timeOutTime;
    else
        --recall.sends;
}

bool OwnRecalls::IsOpen (const RECALL& recall, juce::uint32 atMs) const
{
    if (recall.answers >= recall.sends)
        return false;
    if (recall.released)
        return ! IsLater (atMs, recall.timeOutTime);
    return QORMillisecondClock::distance (atMs, recall.sentMs) <= answerWindowMs;
}

void OwnRecalls::ForgetClosed()
{
    const auto now = m_clock.getMillisecondCounter();
    const auto closed = [&] (const RECALL& recall) {
        return &recall != &m_recalls.back()
               && (recall.answers >= recall.sends || ! IsOpen (recall, now - readLatenessMs));
    };
    std::erase_if (m_recalls, closed);
}

bool OwnRecalls::Answers (int preset, juce::uint32 arrivedMs) const
{
    return std::any_of (m_recalls.begin(), m_recalls.end(),
                        [&] (const RECALL& recall) { return recall.preset == preset && IsOpen (recall, arrivedMs); });
}

OwnRecalls::Answer OwnRecalls::Take (int preset, juce::uint32 arrivedMs)
{
    // The device answers in the order it heard the recalls: the oldest open recall of that preset is answered.
    const auto found =
        std::find_if (m_recalls.begin(), m_recalls.end(),
                      [&] (const RECALL& recall) { return recall.preset == preset && IsOpen (recall, arrivedMs); });
    if (found == m_recalls.end())
        return Answer::none;

    return found->answers++ == 0 ? Answer::first : Answer::repeated;
}

bool OwnRecalls::AwaitsFurtherAnswers() const
{
    const auto now = m_clock.getMillisecondCounter();
    return std::any_of (m_recalls.begin(), m_recalls.end(),
                        [&] (const RECALL& recall) { return recall.sends > 1 && IsOpen (recall, now); });
}
