#pragma once

#include "device/protocol/QORMidiMessage.h"
#include "device/protocol/SysexStreamParser.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

class QORMidiProcessing;

// Sends a stored SysEx stream to the device one message at a time, each as its own request, moving on
// only when the device has acknowledged the previous one. Steps on its own timer on the message thread
// (timerCallback is the step; tests call it directly); the owner starts it and polls its state. Every
// operation but the state read asserts that it runs on the message thread.
class SysExMultiMsgTimer : public juce::Timer
{
public:
    enum State
    {
        idle = 0,
        running = 1,
        paused = 2,
        cancelled = 3,
        done = 4,            // every message sent and acknowledged
        deviceError = 5,     // the device answered a message with a non-zero status code
        noOutput = 6,        // no MIDI output when a message was due
        timedOut = 7,        // a message got no complete reply in time
        malformedStream = 8, // the stream is not a run of whole frames with right checksums
    };

    SysExMultiMsgTimer();
    ~SysExMultiMsgTimer() override;

    void SetMidiProcessing (QORMidiProcessing* engine);

    // Loads the stream (model selects the messages, as for SysexStreamParser). False for null data and
    // while running or paused (the loaded stream stays). A stream that is not a run of whole frames
    // with right checksums is loaded but refused: it returns false and, started, ends as malformed
    // without sending a byte.
    bool SetSysexStream (const unsigned char* data, unsigned int length, unsigned char model);

    bool SetTimeInterval (unsigned int ms);
    bool StartMessageStream (int ms);
    bool PauseMessageStream (bool pause);
    // Stops the stream where it is; a message the engine has not sent yet is withdrawn from it.
    bool CancelMessageStream();
    int GetTimerState() const;
    void DeleteSentMessages();

    // How far the last stream got: its messages, those sent (the last may be unanswered), and those sent
    // before the engine received its message number `arrival` (QORMidiProcessing::LastPatchNumArrival).
    int GetMessageCount() const { return m_stream.GetTotalNumberOfMessages(); }
    int GetSentCount() const { return m_sent; }
    int CountSentBefore (juce::uint64 arrival);
    // Whether the device acknowledged a message of the stream before it sent its message number `arrival`.
    bool AcknowledgedBefore (juce::uint64 arrival);
    // The engine's number of the stream's first acknowledgement, whether or not the stream acted on it yet (0: none).
    juce::uint64 FirstAcknowledgedArrival();
    // Until when the device may still answer the last message it acknowledged (its last reply plus the reply
    // time-out), on the engine's clock: what it does on a stream's end may follow the acknowledgement.
    juce::uint32 GetLastTimeOutTime() const { return m_lastTimeOutTime; }

    void timerCallback() override;

private:
    void setState (int state);
    void finish (int state);
    unsigned int getInterval() const;

    // A request still held by the engine is never deleted: it waits here until the engine lets go.
    void retireRequest();
    void deleteReleasedRequests();

    static bool isWholeStream (const unsigned char* data, unsigned int length, unsigned char model);

    QORMidiProcessing* m_engine = nullptr;
    SysexStreamParser m_stream;
    bool m_streamWhole = true;

    mutable juce::CriticalSection m_stateLock;
    int m_state = idle;
    mutable juce::CriticalSection m_intervalLock;
    unsigned int m_interval = 0;
    juce::CriticalSection m_requestLock;
    std::unique_ptr<QORMidiMessage> m_request;
    std::vector<std::unique_ptr<QORMidiMessage>> m_heldByEngine;
    juce::uint8 m_deviceError = 0;
    int m_sent = 0;
    std::vector<juce::uint64> m_sentAfterArrivals; // of each message acknowledged, in order
    juce::uint64 m_firstAcknowledgedArrival = 0;   // the engine's number of the stream's first acknowledgement
    juce::uint32 m_lastTimeOutTime = 0;
    const unsigned int m_replyTimeoutMs = 3000;

    JUCE_DECLARE_NON_COPYABLE (SysExMultiMsgTimer)
};
