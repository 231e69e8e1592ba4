#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// State of a request as the engine leaves it.
enum eQORMsgState : juce::int32
{
    eQORMsgState_Pending = 0,
    eQORMsgState_Complete = 1,
    eQORMsgState_TimedOut = 2,
};

// One exchange with the device: the message sent, the replies the engine files under it, how many
// replies complete it and how long it may wait. Created and deleted by its sender; the engine only
// borrows it. Each field group has its own lock so either thread can touch one without waiting for
// the other's work (nesting: replies, then time stamp, then state).
class QORMidiMessage
{
public:
    explicit QORMidiMessage (unsigned int timeoutMs);
    QORMidiMessage (juce::MidiMessage& message, unsigned int timeoutMs);
    ~QORMidiMessage();

    void setMidiMessage (const juce::MidiMessage& message);

    // Byte 5 of a sent SysEx message of at least 6 bytes, else 0 (a controller message reads as 0).
    unsigned char getSentMessageOpcode() const;

    void setTimestamp();
    bool isTimedOut();

    eQORMsgState GetInternalMessageState() const;
    void SetMessageState (eQORMsgState newState);

    // Files one reply; true when it completed the request. Replies after completion are dropped.
    bool receivedMessage (juce::MidiMessage& reply);
    int getReceivedMessageCount() const;
    bool getReceivedMessage (juce::MidiMessage& out, unsigned long index) const;

    // Appends the raw bytes of the sent message and/or of every reply, in arrival order.
    void exportToMemoryBlock (juce::MemoryBlock& block, bool sent, bool received) const;

    // The state as the sender sees it: pending while the engine holds the request.
    eQORMsgState GetMessageState() const;
    void SetMessageLock (bool locked);

    int m_expectedReplyCount = 1;
    juce::uint32 m_requesterFlags = 0;

private:
    juce::CriticalSection stateLock;
    eQORMsgState state = eQORMsgState_Pending;
    juce::CriticalSection lockFlagLock;
    bool lockFlag = false;
    juce::MidiMessage sentMessage;
    std::vector<juce::MidiMessage> replies;
    juce::CriticalSection repliesLock;
    juce::CriticalSection timestampLock;
    juce::uint32 timestamp = 0;
    juce::uint32 timeout = 0;

    JUCE_DECLARE_NON_COPYABLE (QORMidiMessage)
};
