/*
 * Follows one request to the device from its sending to its completion or time-out. A time stamp
 * starts the wait, receivedMessage files each reply and either completes the request or restarts
 * the wait, and isTimedOut marks it once the wait is over. The sender polls GetMessageState, which
 * hides the real state until the lock flag is cleared.
 */
#include "device/protocol/QORMidiMessage.h"

#include "device/protocol/QORMillisecondClock.h"

#include <limits>

// The default MIDI message is the empty SysEx F0 F7: it reads as opcode 0, like a controller.
QORMidiMessage::QORMidiMessage (unsigned int timeoutMs) : m_timeoutMs (timeoutMs) {}

QORMidiMessage::QORMidiMessage (juce::MidiMessage& message, unsigned int timeoutMs)
    : m_sentMessage (message)
    , m_timeoutMs (timeoutMs)
{
}

QORMidiMessage::~QORMidiMessage()
{
    // Deleting a request the engine still holds leaves the engine a dangling pointer.
    const juce::ScopedLock sl (m_lockFlagLock);
    jassert (! m_lockFlag);
}

void QORMidiMessage::setMidiMessage (const juce::MidiMessage& message)
{
    // No lock guards the sent message, so it must not be replaced while another thread may read
    // it.
    m_sentMessage = message;
}

unsigned char QORMidiMessage::getSentMessageOpcode() const
{
    if (! m_sentMessage.isSysEx() || m_sentMessage.getRawDataSize() < 6)
        return 0;

    return m_sentMessage.getRawData()[5];
}

void QORMidiMessage::setTimestamp()
{
    setTimestamp (QORMillisecondClock::system().getMillisecondCounter());
}

void QORMidiMessage::setTimestamp (juce::uint32 nowMs)
{
    const juce::ScopedLock sl (m_timestampLock);
    m_timestamp = nowMs;
}

bool QORMidiMessage::isTimedOut()
{
    return isTimedOut (QORMillisecondClock::system().getMillisecondCounter());
}

bool QORMidiMessage::isTimedOut (juce::uint32 nowMs)
{
    if (GetInternalMessageState() == eQORMsgState_Complete)
        return false;

    const juce::ScopedLock sl (m_timestampLock);

    // A stamp of 0 stands for a request not yet sent, which cannot time out.
    if (m_timestamp == 0)
        return false;

    // The limit itself is still in time: with a time-out of 500, 500 ms pass and 501 ms do not.
    if (QORMillisecondClock::distance (nowMs, m_timestamp) <= m_timeoutMs)
        return false;

    SetMessageState (eQORMsgState_TimedOut);
    return true;
}

juce::uint32 QORMidiMessage::getTimeOutTime() const
{
    const juce::ScopedLock sl (m_timestampLock);
    // The sum wraps at 32 bits: 4294967000 plus 500 gives 204. Compare it by distance, not by
    // size.
    return m_timestamp + m_timeoutMs;
}

juce::uint32 QORMidiMessage::getTimeToTimeOut (juce::uint32 nowMs) const
{
    constexpr auto never = std::numeric_limits<juce::uint32>::max();
    if (GetInternalMessageState() == eQORMsgState_Complete)
        return never;

    const juce::ScopedLock sl (m_timestampLock);
    if (m_timestamp == 0)
        return never;

    const auto elapsed = QORMillisecondClock::distance (nowMs, m_timestamp);
    // The extra 1 matches the test in isTimedOut: with a time-out of 500 and 200 ms elapsed, 301
    // ms remain.
    return elapsed > m_timeoutMs ? 0 : m_timeoutMs + 1 - elapsed;
}

eQORMsgState QORMidiMessage::GetInternalMessageState() const
{
    const juce::ScopedLock sl (m_stateLock);
    return m_state;
}

void QORMidiMessage::SetMessageState (eQORMsgState state)
{
    const juce::ScopedLock sl (m_stateLock);
    m_state = state;
}

bool QORMidiMessage::receivedMessage (const juce::MidiMessage& reply)
{
    return receivedMessage (reply, QORMillisecondClock::system().getMillisecondCounter());
}

bool QORMidiMessage::receivedMessage (const juce::MidiMessage& reply, juce::uint32 nowMs)
{
    // A complete request files nothing more, but a timed-out one still does and can become
    // complete.
    if (GetInternalMessageState() == eQORMsgState_Complete)
        return false;

    const juce::ScopedLock sl (m_repliesLock);
    m_replies.push_back (reply);

    // With 2 expected, the first reply restarts the wait and the second completes the request.
    // With 0 expected no reply can match, since one has just been filed.
    if ((juce::int64) m_replies.size() == (juce::int64) m_expectedReplyCount.load())
    {
        SetMessageState (eQORMsgState_Complete);
        return true;
    }

    // The time-out therefore limits the gap between replies, not the whole exchange.
    setTimestamp (nowMs);
    return false;
}

int QORMidiMessage::getReceivedMessageCount() const
{
    const juce::ScopedLock sl (m_repliesLock);
    return (int) m_replies.size();
}

bool QORMidiMessage::getReceivedMessage (juce::MidiMessage& out, unsigned long index) const
{
    const juce::ScopedLock sl (m_repliesLock);

    if (index >= m_replies.size())
        return false;

    out = m_replies[index];
    return true;
}

void QORMidiMessage::exportToMemoryBlock (juce::MemoryBlock& block, bool sent, bool received) const
{
    if (sent)
        block.append (m_sentMessage.getRawData(), (size_t) m_sentMessage.getRawDataSize());

    if (received)
    {
        const juce::ScopedLock sl (m_repliesLock);
        for (const auto& reply : m_replies)
            block.append (reply.getRawData(), (size_t) reply.getRawDataSize());
    }
}

eQORMsgState QORMidiMessage::GetMessageState() const
{
    {
        const juce::ScopedLock sl (m_lockFlagLock);
        // The flag outranks the state: a complete request still reads as pending here, so the
        // sender does not delete it while the engine holds it.
        if (m_lockFlag)
            return eQORMsgState_Pending;
    }

    return GetInternalMessageState();
}

void QORMidiMessage::SetMessageLock (bool locked)
{
    // State and replies must be final before the flag is cleared, as the sender may then read or
    // delete the request.
    const juce::ScopedLock sl (m_lockFlagLock);
    m_lockFlag = locked;
}
