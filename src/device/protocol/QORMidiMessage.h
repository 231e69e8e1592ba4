#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// State of a request as the processing engine leaves it.
enum eQORMsgState : juce::int32
{
    eQORMsgState_Pending = 0,
    eQORMsgState_Complete = 1,
    eQORMsgState_TimedOut = 2,
};

// One exchange with the device: the message sent, the replies the engine filed under it, how many
// replies complete it and how long it may wait. Created and deleted by its sender; while its lock flag
// is set it belongs to the processing engine and the sender reads it only through GetMessageState.
// Deleting it while the flag is set asserts.
class QORMidiMessage
{
public:
    explicit QORMidiMessage (unsigned int timeoutMs);
    QORMidiMessage (juce::MidiMessage& message, unsigned int timeoutMs);
    ~QORMidiMessage();

    void setMidiMessage (const juce::MidiMessage& message);
    const juce::MidiMessage& getMidiMessage() const noexcept { return m_sentMessage; }

    // Byte 5 of a SysEx message of at least 6 bytes; 0 otherwise (controller messages).
    unsigned char getSentMessageOpcode() const;

    // The engine passes the time of its own clock; the forms without it read the system counter.
    void setTimestamp();
    void setTimestamp (juce::uint32 nowMs);
    bool isTimedOut();
    bool isTimedOut (juce::uint32 nowMs);
    // Milliseconds from `nowMs` until isTimedOut reports the time-out: 0 once it does; the largest value
    // for a request that never times out (not sent, or complete).
    juce::uint32 getTimeToTimeOut (juce::uint32 nowMs) const;
    // When the request times out or would have, had its replies not completed it: its send or last reply plus its
    // time-out, on the clock the engine stamped it with.
    juce::uint32 getTimeOutTime() const;

    eQORMsgState GetInternalMessageState() const;
    void SetMessageState (eQORMsgState state);

    // Files one reply; true when it completed the request.
    bool receivedMessage (const juce::MidiMessage& reply);
    bool receivedMessage (const juce::MidiMessage& reply, juce::uint32 nowMs);

    int getReceivedMessageCount() const;
    bool getReceivedMessage (juce::MidiMessage& out, unsigned long index) const;

    // Appends the raw bytes of the sent message and/or of every reply, in arrival order.
    void exportToMemoryBlock (juce::MemoryBlock& block, bool sent, bool received) const;

    // The state as the sender sees it: pending while the engine holds the request.
    eQORMsgState GetMessageState() const;
    void SetMessageLock (bool locked);

    // Replies that complete the request (0: complete once sent). Written by the sender before queuing
    // and by the processing thread while the request is in flight.
    std::atomic<juce::int32> m_expectedReplyCount { 1 };

    // How many messages the engine had received from the device when it sent the request (notSent before):
    // whether it went out before or after a notice the device sent.
    static constexpr juce::uint64 notSent = ~(juce::uint64) 0;
    std::atomic<juce::uint64> m_sentAfterArrivals { notSent };
    // The engine's number of the last reply it filed (0 before any), counted with the messages above: whether the
    // device answered before or after a notice it sent.
    std::atomic<juce::uint64> m_lastReplyArrival { 0 };

    // The sender's own marks; the transport never touches them.
    juce::uint32 m_requesterFlags = 0;

private:
    juce::CriticalSection m_stateLock;
    eQORMsgState m_state = eQORMsgState_Pending;
    juce::CriticalSection m_lockFlagLock;
    bool m_lockFlag = false;
    juce::MidiMessage m_sentMessage;
    std::vector<juce::MidiMessage> m_replies;
    juce::CriticalSection m_repliesLock;
    juce::CriticalSection m_timestampLock;
    juce::uint32 m_timestamp = 0;
    const juce::uint32 m_timeoutMs;

    JUCE_DECLARE_NON_COPYABLE (QORMidiMessage)
};
