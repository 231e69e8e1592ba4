#include "device/sequencing/OwnRecalls.h"

#include <algorithm>

namespace
{
    // Whether `a` is later than `b` on a counter that wraps.
    bool IsLater (juce::uint32 a, juce::uint32 b)
    {
        return (juce::int32) (a - b) > 0;
    }

    // A closed expectation is kept this long after its last send could still be answered, so that a notice that
    // arrived in time is judged by its arrival however late the message thread reads it.
    constexpr juce::uint32 readLatenessMs = OwnRecalls::answerWindowMs;
} // namespace

OwnRecalls::EXPECTED* OwnRecalls::LastRecall()
{
    const auto last = std::find_if (m_expected.rbegin(), m_expected.rend(), [] (const auto& e) { return ! e.paste; });
    return last != m_expected.rend() ? &*last : nullptr;
}

void OwnRecalls::NoteSent (int preset, bool again, juce::uint64 order)
{
    ForgetClosed();

    const auto now = m_clock.getMillisecondCounter();
    auto* recall = LastRecall();
    if (again && recall != nullptr && recall->preset == preset && ! recall->closed)
    {
        ++recall->sends;
        recall->sentMs = now;
        recall->released = false;
        return;
    }

    m_expected.push_back ({ .preset = preset, .order = order, .sentMs = now });
}

void OwnRecalls::NoteReleased (bool heard, juce::uint32 timeOutTime, bool answered, bool refused)
{
    auto* recall = LastRecall();
    if (recall == nullptr || recall->released)
        return;

    // The device never heard a send that did not go out, and loads nothing for one it refused: no answer is owed
    // for it, and the send before it, if any, keeps its time. But a device busy with a send that timed out may
    // refuse the next and carry the first out still: it may do so as long as it could after any send again.
    recall->released = true;
    if (! heard)
    {
        --recall->sends;
        if (refused && recall->timedOut)
            recall->refusedTimeOutTime = timeOutTime;
        return;
    }

    // A send that timed out may still be answered, and reload, after the sends that followed it: which notice
    // answered which send is not known, so the count of answers does not close the wait for it.
    recall->timeOutTime = timeOutTime;
    recall->timedOut = recall->timedOut || ! answered;
}

void OwnRecalls::NoteTook (juce::uint64 statusArrival)
{
    if (auto* recall = LastRecall())
        recall->statusArrival = statusArrival;
}

void OwnRecalls::NoteWentOut (juce::uint64 sentAfterArrivals)
{
    auto* recall = LastRecall();
    if (recall == nullptr)
        return;
    if (! recall->wentOutAfter.has_value())
        recall->wentOutAfter = sentAfterArrivals;
    recall->lastWentOutAfter = sentAfterArrivals;
}

void OwnRecalls::NotePasteEnded (int preset, juce::uint32 timeOutTime, int owner, juce::uint64 order)
{
    ForgetClosed();
    m_expected.push_back ({ .preset = preset,
                            .paste = true,
                            .owner = owner,
                            .order = order,
                            .sentMs = m_clock.getMillisecondCounter(),
                            .released = true,
                            .timeOutTime = timeOutTime,
                            .handedOverBefore = m_handedOver });
}

void OwnRecalls::NoteAnswered (juce::uint64 handedOver, juce::uint64 replyArrival, juce::uint64 order)
{
    if (replyArrival == 0)
        return;
    for (auto& e : m_expected)
    {
        const bool later = e.paste ? (e.order != order || order == 0) && e.handedOverBefore < handedOver
                                   : TookOnlySend (e) && e.statusArrival < replyArrival;
        if (later)
            e.laterAnswerArrival = std::min (e.laterAnswerArrival.value_or (replyArrival), replyArrival);
    }
}

// The device took the recall's only send (no other may still be carried out): its notice follows that status at once.
bool OwnRecalls::TookOnlySend (const EXPECTED& expected)
{
    return ! expected.paste && expected.statusArrival != 0 && expected.sends == 1 && ! expected.timedOut;
}

bool OwnRecalls::IsOpen (const EXPECTED& expected, juce::uint32 atMs) const
{
    return ! expected.closed && expected.answers < expected.sends && InWindow (expected, atMs);
}

// The device answers in the order it heard the program: what it sent before it heard the recall answers nothing of
// it, and a paste is confirmed, and a recall taken announced, before the answer to a later request or never. A notice
// of unknown arrival is judged by its time alone.
bool OwnRecalls::ArrivedAfterSend (const EXPECTED& expected, juce::uint64 arrival)
{
    if (arrival == 0)
        return true;
    const bool beforeLaterAnswer = ! expected.laterAnswerArrival.has_value() || arrival < *expected.laterAnswerArrival;
    return beforeLaterAnswer
           && (expected.paste || (expected.wentOutAfter.has_value() && arrival > *expected.wentOutAfter));
}

// Whether the last send may still be answered at `atMs`.
bool OwnRecalls::InWindow (const EXPECTED& expected, juce::uint32 atMs) const
{
    if (expected.released)
        return ! IsLater (atMs, expected.timeOutTime);
    return QORMillisecondClock::distance (atMs, expected.sentMs) <= answerWindowMs;
}

// A send of the recall timed out unanswered and may still be carried out, whatever answers were counted.
bool OwnRecalls::MayStillReload (const EXPECTED& expected, juce::uint32 atMs) const
{
    return expected.timedOut
           && (InWindow (expected, atMs)
               || (expected.refusedTimeOutTime.has_value() && ! IsLater (atMs, *expected.refusedTimeOutTime)));
}

void OwnRecalls::ForgetClosed()
{
    const auto now = m_clock.getMillisecondCounter();
    const auto* lastRecall = LastRecall();
    std::deque<EXPECTED> kept;
    for (const auto& e : m_expected)
        if (&e == lastRecall || ! (e.closed || e.answers >= e.sends || ! IsOpen (e, now - readLatenessMs))
            || MayStillReload (e, now))
            kept.push_back (e);
    m_expected = std::move (kept);
}

// The device announces in the order it heard the program: once it names another preset, a recall it answered
// will be answered no more (a notice of that preset now is its own doing), and a paste of another preset will not
// be confirmed. A recall not answered yet may still be: the device may have sent the notice before it heard it.
void OwnRecalls::CloseOthers (int preset, juce::uint64 arrival)
{
    // A recall whose only send the device took before it sent this notice would have been answered before it.
    const auto tookBefore = [arrival] (const EXPECTED& e)
    { return arrival != 0 && TookOnlySend (e) && e.statusArrival < arrival; };
    for (auto& e : m_expected)
    {
        if (e.preset == preset)
            continue;
        const bool left = tookBefore (e);
        if (left && e.leftArrival == 0)
            e.leftArrival = arrival;
        if (e.paste || e.answers > 0 || left)
            e.closed = true;
    }
}

bool OwnRecalls::LeftLastRecallBefore (juce::uint64 arrival)
{
    const auto* recall = LastRecall();
    return recall != nullptr && recall->leftArrival != 0 && recall->leftArrival < arrival;
}

std::deque<OwnRecalls::EXPECTED>::iterator OwnRecalls::FindOpen (int preset, juce::uint32 atMs, juce::uint64 arrival)
{
    // The device answers in the order it heard the program: the oldest open expectation of that preset.
    return std::find_if (m_expected.begin(), m_expected.end(),
                         [&] (const EXPECTED& e) { return Awaits (e, preset, atMs, arrival); });
}

bool OwnRecalls::Awaits (const EXPECTED& expected, int preset, juce::uint32 atMs, juce::uint64 arrival) const
{
    return expected.preset == preset && IsOpen (expected, atMs) && ArrivedAfterSend (expected, arrival);
}

bool OwnRecalls::Answers (int preset, juce::uint32 arrivedMs, juce::uint64 arrival) const
{
    const auto found = std::find_if (m_expected.begin(), m_expected.end(),
                                     [&] (const EXPECTED& e) { return Awaits (e, preset, arrivedMs, arrival); });
    return found != m_expected.end() && ! found->paste;
}

bool OwnRecalls::AnswerWindowOver (int preset, juce::uint32 atMs) const
{
    for (auto e = m_expected.rbegin(); e != m_expected.rend(); ++e)
        if (! e->paste && e->preset == preset)
            return ! InWindow (*e, atMs);
    return false;
}

OwnRecalls::Answer OwnRecalls::Take (int preset, juce::uint32 arrivedMs, juce::uint64 arrival, SOURCE* source)
{
    CloseOthers (preset, arrival);
    const auto found = FindOpen (preset, arrivedMs, arrival);
    if (found == m_expected.end())
        return Answer::none;

    if (source != nullptr)
        *source = { found->owner, found->order };

    if (found->paste)
    {
        found->answers = 1;
        return Answer::pasted;
    }

    found->answerArrival = arrival;
    return found->answers++ == 0 ? Answer::first : Answer::repeated;
}

void OwnRecalls::TakeConfirmation (int preset, juce::uint32 arrivedMs, juce::uint64 arrival)
{
    CloseOthers (preset);
    const auto found = FindOpen (preset, arrivedMs, arrival);
    if (found != m_expected.end() && found->paste)
        found->answers = 1;
}

void OwnRecalls::TakeUnannounced (int preset, juce::uint64 order)
{
    CloseOthers (preset);
    const auto last = std::find_if (m_expected.rbegin(), m_expected.rend(),
                                    [preset, order] (const EXPECTED& e)
                                    { return ! e.paste && e.preset == preset && e.order == order; });
    if (last != m_expected.rend())
    {
        last->answers = std::max (last->answers, 1);
        last->closed = true;
    }
}

void OwnRecalls::CloseOwedBefore (juce::uint64 order)
{
    for (auto& e : m_expected)
        if (! (e.paste && e.order == order))
            e.closed = true;
}

bool OwnRecalls::IsAnswered (int preset)
{
    const auto* recall = LastRecall();
    return recall != nullptr && recall->preset == preset && recall->answers > 0
           && (recall->answerArrival == 0 || ! recall->lastWentOutAfter.has_value()
               || recall->answerArrival > *recall->lastWentOutAfter);
}

// A send that timed out may be carried out late even after the device named another preset (its panel moved it):
// its reload then takes the device away from there. Such a notice closes the recall, so that its late answer is
// the move it is, but the wait for it stands until the last send's time-out.
bool OwnRecalls::AwaitsFurtherAnswers (int recalling) const
{
    const auto now = m_clock.getMillisecondCounter();
    return std::any_of (m_expected.begin(), m_expected.end(),
                        [&] (const EXPECTED& e)
                        {
                            return ! e.paste && (e.sends > 1 || e.timedOut) && e.preset != recalling
                                   && (IsOpen (e, now) || MayStillReload (e, now));
                        });
}
