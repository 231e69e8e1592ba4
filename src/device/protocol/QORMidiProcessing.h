#pragma once

#include "device/protocol/QORAudioDeviceManager.h"
#include "device/protocol/QORMidiCommunicator.h"
#include "device/protocol/QORMidiMessage.h"
#include "device/protocol/QORMillisecondClock.h"
#include "device/protocol/QORSysexMsg.h"

#include <atomic>
#include <deque>
#include <functional>

// The one MIDI engine: a first-in first-out queue of requests sent one at a time on its own thread,
// replies matched to the request in flight, unsolicited device messages latched for the views, and
// the open ports checked once a second (a port whose device left the list is reopened by name when it
// returns, before the next request at the latest; one that keeps its name but stops answering is reopened
// after two unanswered requests in a row). The program uses the singleton on the platform's ports; tests build their
// own on virtual ports and a fake clock, and may step it instead of running its thread.
class QORMidiProcessing : public juce::Thread, public juce::Timer
{
public:
    // stepped: startProcessing starts no thread; the test calls the pass, the port check and the
    // device-list refresh itself.
    enum class Threading
    {
        ownThread,
        stepped
    };

    QORMidiProcessing (QORMidiPortLayer& ports,
                       const QORMillisecondClock& clock,
                       Threading threading = Threading::ownThread);
    ~QORMidiProcessing() override;

    // The program's engine on the platform's ports; null after deleteInstance, never built twice.
    static QORMidiProcessing* getInstance();
    static void deleteInstance();

    // Builds the program's engine on these ports and clock when none was built yet (the application
    // wires its outside world once, at start); the instance either way.
    static QORMidiProcessing* createInstance (QORMidiPortLayer& ports, const QORMillisecondClock& clock);

    // The clock the engine was built on, for the parts of the program that must keep time with it.
    const QORMillisecondClock& GetClock() const { return m_clock; }

    //==============================================================================
    // Life and ports (message thread, asserted)
    bool startProcessing (bool input, bool output);

    // Stops the thread and releases every queued request as timed out, so its sender may delete it.
    void stopProcessing();
    bool IsProccessRunning() const;

    bool openMidiIn (const juce::String& name, bool exact);
    bool openMidiOut (const juce::String& name, bool exact);
    bool closeMidiIn();
    bool closeMidiOut();
    bool closeMidi();

    juce::StringArray GetInputDevices() const;
    juce::StringArray GetOutputDevices() const;

    bool QueryMidiConnections() const;
    bool QueryInputMidiConnection() const;
    bool QueryOutputMidiConnection() const;
    bool QueryMidiInLED();
    bool QueryMidiOutLED();

    //==============================================================================
    // Requests (any thread). The caller keeps ownership and deletes the request only once
    // GetMessageState is no longer pending.
    bool EnqueueOutgoingMessage (QORMidiMessage* request);

    // Takes back a request that is still queued, unsent (the queue may be paused for long): it is released
    // as timed out and its sender may delete it. False when it is in flight or already released; the engine
    // then releases it itself.
    bool WithdrawOutgoingMessage (QORMidiMessage* request);
    // Opens both ports again by name before the next request goes out, or on the next pass if that comes
    // first, as for a port the device list showed gone and back: for a sender that gives up on a silent
    // device sooner than the rule of two unanswered requests.
    void ReopenPortsBeforeNextRequest();
    void PauseOutgoingMessages (bool pause);
    bool IsOutgoingPaused() const;

    // Told on the engine's thread each time the engine lets go of requests (answered, timed out or
    // released unsent), once their senders can see the final states. One listener; it only signals,
    // since a request may already be deleted when it runs. Setting or clearing it (message thread)
    // waits for a call in progress.
    void SetReleaseListener (std::function<void()> listener);

    // Told on the engine's thread after a pass that received or sent MIDI or found a port lost, so that a
    // resting heartbeat wakes for what the device does. One listener; it only signals. Setting or clearing
    // it (message thread) waits for a call in progress.
    void SetActivityListener (std::function<void()> listener);

    //==============================================================================
    // Latches of unsolicited device messages (message thread, asserted): each read clears its latch.
    bool QueryTempoLED();
    bool QueryTuner (QORSysexMsg::PAYLOAD_TUNER* out);
    bool QueryLooperState (QORSysexMsg::PAYLOAD_LOOPER_STATE* out);
    bool QueryBroadcastKnob (QORSysexMsg::PAYLOAD_BROADCAST_KNOB* out);
    bool QueryBroadcastModifier (QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER* out);
    void SetPatchNumExpected (bool expected);
    // Preset-number notices are kept in the order they arrived, each read once (the oldest first): the
    // program must see every preset the device went to, not only the last. The expected mark goes with the
    // newest notice; older ones read as not expected.
    bool QueryPatchNum (QORSysexMsg::PAYLOAD_PATCHNUM* out, bool* wasExpected);
    // Every message from the device is numbered as it arrives: the number of the notice the last QueryPatchNum
    // returned (compared with QORMidiMessage::m_sentAfterArrivals), 0 before any.
    juce::uint64 LastPatchNumArrival() const;
    // The engine's clock when that notice arrived: how late the message thread reads it says nothing of when the
    // device sent it.
    juce::uint32 LastPatchNumArrivalTime() const;
    void SetResyncIgnore (bool ignoreOnce);
    bool QueryResyncFlag();
    bool QueryDisconnectEditorFlag();
    bool QueryStatesFlag();

    //==============================================================================
    // What the thread and the timer run; callable directly in step mode. The pass, the port check and
    // ProcessSysex assert that they run on the engine's own thread (in step mode: the caller's).
    void executeMidiProcessing();
    void executeConnectionState();
    void RefreshDeviceList();

    // Files one received SysEx message under the request in flight or latches it.
    bool ProcessSysex (const unsigned char* data, int length, QORMidiMessage* inFlight, juce::MidiMessage* message);

    void run() override;
    void timerCallback() override;

private:
    // One latch slot: the newest message of its kind. The flag is atomic so readers can leave early
    // without the lock; the decision is repeated under it.
    template <typename Payload>
    struct Latch
    {
        juce::CriticalSection lock;
        std::atomic<bool> raised { false };
        Payload data {};
    };

    struct FlagLatch
    {
        juce::CriticalSection lock;
        std::atomic<bool> raised { false };
    };

    template <typename Payload, typename Reader>
    static bool writeLatch (Latch<Payload>& latch, juce::MidiMessage* message, Reader reader);
    template <typename Payload>
    static bool readLatch (Latch<Payload>& latch, Payload* out);
    static bool readFlag (FlagLatch& latch);
    static void raiseFlag (FlagLatch& latch);

    bool SetTunerMsg (juce::MidiMessage* message);
    bool SetLooperStateMsg (juce::MidiMessage* message);
    bool SetBroadcastKnobMsg (juce::MidiMessage* message);
    bool SetBroadcastModifierMsg (juce::MidiMessage* message);
    bool SetPatchNumMsg (juce::MidiMessage* message, juce::uint64 arrival);
    void SetResyncFlag();

    bool onEngineThread() const;
    QORMidiMessage* GetNextOutgoingMessage();
    bool isIdle();
    int nextPassDelayMs();
    void notifyReleased();
    void notifyActivity();
    void releaseQueuedRequests();
    void fileReply (QORMidiMessage* request, const juce::MidiMessage& reply, juce::uint64 arrival);

    // Counts requests released without any reply and reopens both ports after a run of them.
    void noteRequestAnswered (bool answered);

    // Closes the port and opens it again by the name it was started with (nothing without a name).
    void reopenPort (bool input);
    // Marks a started port that the device list lacks as gone, and one listed again as returned.
    static void
    noteListed (const juce::StringArray& names, const juce::String& name, bool& gone, std::atomic<bool>& returned);
    // Opens the returned ports again and takes their state at once (engine thread).
    void reopenReturnedPorts();
    juce::uint32 stampNow() const;

    const QORMillisecondClock& m_clock;
    const Threading m_threading;
    std::atomic<bool> m_stepping { false };
    QORMidiPortLayer& m_ports;

    QORAudioDeviceManager m_audioDeviceManager;
    QORMidiCommunicator m_communicator;

    std::deque<QORMidiMessage*> m_inFlight; // processing thread only
    std::deque<QORMidiMessage*> m_outgoing;
    juce::CriticalSection m_outgoingLock;

    mutable juce::CriticalSection m_connectionLock;
    bool m_inputConnected = false;
    bool m_outputConnected = false;
    juce::String m_inputName, m_outputName;

    juce::CriticalSection m_releaseListenerLock;
    std::function<void()> m_releaseListener;
    juce::CriticalSection m_activityListenerLock;
    std::function<void()> m_activityListener;

    juce::uint32 m_lastPortCheck = 0;               // processing thread only
    int m_unansweredInARow = 0;                     // processing thread only
    bool m_inputGone = false, m_outputGone = false; // message thread only
    std::atomic<bool> m_inputReturned { false }, m_outputReturned { false };
    std::atomic<bool> m_outgoingPaused { false };

    FlagLatch m_tempoLatch;
    Latch<QORSysexMsg::PAYLOAD_TUNER> m_tunerLatch;
    Latch<QORSysexMsg::PAYLOAD_LOOPER_STATE> m_looperLatch;
    Latch<QORSysexMsg::PAYLOAD_BROADCAST_KNOB> m_knobLatch;
    Latch<QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER> m_modifierLatch;
    // Every message from the device is numbered as it arrives (engine thread), so that a notice and the
    // replies around it can be put in the order the device sent them.
    juce::uint64 m_arrivals = 0;

    struct PatchNumNotice
    {
        QORSysexMsg::PAYLOAD_PATCHNUM record;
        juce::uint64 arrival = 0;
        juce::uint32 arrivedMs = 0;
    };
    // More than a heartbeat's tick could ever bring; beyond it the oldest goes.
    static constexpr size_t maxPatchNumNotices = 64;
    struct
    {
        juce::CriticalSection lock;
        std::atomic<bool> raised { false };
        std::deque<PatchNumNotice> notices;
    } m_patchNumLatch;
    bool m_patchNumExpected = false;          // under the patch-number latch's lock
    juce::uint64 m_lastPatchNumArrival = 0;   // message thread
    juce::uint32 m_lastPatchNumArrivalMs = 0; // message thread
    FlagLatch m_resyncLatch;
    bool m_resyncIgnoreOnce = false; // under the resync latch's lock
    FlagLatch m_disconnectLatch;
    FlagLatch m_statesLatch;

    JUCE_DECLARE_NON_COPYABLE (QORMidiProcessing)
};
