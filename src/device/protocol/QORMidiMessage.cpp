#include "device/protocol/QORMidiMessage.h"

QORMidiMessage::QORMidiMessage (unsigned int timeoutMs)
    : timeout (timeoutMs)
{
}

QORMidiMessage::QORMidiMessage (juce::MidiMessage& message, unsigned int timeoutMs)
    : sentMessage (message)
    , timeout (timeoutMs)
{
}

QORMidiMessage::~QORMidiMessage() = default;

void QORMidiMessage::setMidiMessage (const juce::MidiMessage& message)
{
    sentMessage = message;
}

unsigned char QORMidiMessage::getSentMessageOpcode() const
{
    if (! sentMessage.isSysEx() || sentMessage.getRawDataSize() < 6)
        return 0;

    return sentMessage.getRawData()[5];
}

void QORMidiMessage::setTimestamp()
{
    const juce::ScopedLock sl (timestampLock);
    timestamp = juce::Time::getMillisecondCounter();
}

bool QORMidiMessage::isTimedOut()
{
    const auto now = juce::Time::getMillisecondCounter();

    if (GetInternalMessageState() == eQORMsgState_Complete)
        return false;

    const juce::ScopedLock sl (timestampLock);
    if (timestamp == 0)
        return false;

    const auto forward = now - timestamp;
    const auto backward = timestamp - now;
    if (juce::jmin (forward, backward) <= timeout)
        return false;

    SetMessageState (eQORMsgState_TimedOut);
    return true;
}

eQORMsgState QORMidiMessage::GetInternalMessageState() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

void QORMidiMessage::SetMessageState (eQORMsgState newState)
{
    const juce::ScopedLock sl (stateLock);
    state = newState;
}

bool QORMidiMessage::receivedMessage (juce::MidiMessage& reply)
{
    if (GetInternalMessageState() == eQORMsgState_Complete)
        return false;

    const juce::ScopedLock sl (repliesLock);
    replies.push_back (reply);

    if ((int) replies.size() == m_expectedReplyCount)
    {
        SetMessageState (eQORMsgState_Complete);
        return true;
    }

    setTimestamp();
    return false;
}

int QORMidiMessage::getReceivedMessageCount() const
{
    const juce::ScopedLock sl (repliesLock);
    return (int) replies.size();
}

bool QORMidiMessage::getReceivedMessage (juce::MidiMessage& out, unsigned long index) const
{
    const juce::ScopedLock sl (repliesLock);
    if (index >= replies.size())
        return false;

    out = replies[index];
    return true;
}

void QORMidiMessage::exportToMemoryBlock (juce::MemoryBlock& block, bool sent, bool received) const
{
    if (sent)
        block.append (sentMessage.getRawData(), (size_t) sentMessage.getRawDataSize());

    if (received)
    {
        const juce::ScopedLock sl (repliesLock);
        for (const auto& reply : replies)
            block.append (reply.getRawData(), (size_t) reply.getRawDataSize());
    }
}

eQORMsgState QORMidiMessage::GetMessageState() const
{
    {
        const juce::ScopedLock sl (lockFlagLock);
        if (lockFlag)
            return eQORMsgState_Pending;
    }

    return GetInternalMessageState();
}

void QORMidiMessage::SetMessageLock (bool locked)
{
    const juce::ScopedLock sl (lockFlagLock);
    lockFlag = locked;
}
