#pragma once

#include "device/protocol/QORSysexMsg.h"

#include <juce_core/juce_core.h>

#include <array>

// The decisions of the main window's 10 ms tick and of its quit handshake, apart from the window: which
// latches are read and where they go, when communication pauses or resumes, when the ports are tried
// again, and when the program may close. The window gives it the world it reads and acts on; tests give
// it a fake. Nothing here waits.
class HeartbeatDecisions
{
public:
    // Reads of the engine's state, taken once per tick.
    struct EngineState
    {
        bool paused = false;
        bool inputConnected = false;
        bool outputConnected = false;
        bool threadRunning = false;

        bool connected() const { return inputConnected && outputConnected && threadRunning; }
    };

    // Everything a tick reads and does. Latch reads clear their latch.
    class World
    {
    public:
        virtual ~World() = default;

        virtual juce::uint32 Now() = 0;
        // The engine, the sequencer and the views the tick steps all exist.
        virtual bool Ready() = 0;
        // Delivers the sequencer's pending change code to its listeners; nothing when none is pending.
        virtual void DeliverPendingChangeCode() = 0;
        virtual EngineState ReadEngineState() = 0;
        virtual bool QueryMidiConnections() = 0;
        virtual bool AutoPauseOnResync() = 0;

        virtual void ShowMidiLEDs() = 0;
        virtual void ShowTempoAndEditLEDs() = 0;
        virtual bool QueryDisconnectEditorFlag() = 0;
        virtual bool QueryPatchNum (QORSysexMsg::PAYLOAD_PATCHNUM& record, bool& wasExpected) = 0;
        virtual bool QueryResyncFlag() = 0;
        virtual bool QueryStatesFlag() = 0;
        // The looper, knob and modifier latches, each handed to its view.
        virtual void DispatchLiveBroadcasts() = 0;
        // Whether the sequencer or a view has work of its own for the next tick (a machine triggered, a
        // reply to take in, an LED to put out, a poll). A world that cannot tell keeps the full pace.
        virtual bool HasPendingWork() { return true; }

        virtual void RetriggerMidiTraffic() = 0;
        // The sequencer judges the preset-number notice and takes it in (the operations under way hear of it
        // whatever follows): `devicesOwn` when the device changed its preset on its own, which is reloaded only
        // when `reloadDevicesOwn`. True when the preset is being reloaded.
        virtual bool
        TakePresetNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& record, bool reloadDevicesOwn, bool& devicesOwn) = 0;
        virtual bool UpdateFromResync() = 0;
        virtual void HandleOutsideHardwareUpdate() = 0;
        virtual void QueryBlockStates() = 0;

        virtual void ProcessLoops() = 0;
        virtual void ProcessStopMode() = 0;
        virtual void OpenMidiConnections() = 0;

        virtual void PassConnectionToViews (bool connected) = 0;
        virtual void SetTitlebarIcon (bool connected) = 0;
        virtual bool UpdatePanelShowing() = 0;
        virtual void QueryDeviceVersion() = 0;

        virtual bool IsOverlayVisible() = 0;
        virtual void DisplayPauseCommWarning() = 0;
        virtual bool IsSequenceRunning() = 0;
        // Pauses (true) or resumes communication and tells the views.
        virtual void ApplyPause (bool pause) = 0;

        // Quit handshake.
        virtual bool BankManagerVisible() = 0;
        virtual void ShowQuitRefused() = 0;
        virtual bool DisconnectEditor() = 0;
        virtual bool UserSavePending() = 0;
        virtual void PrepareToClose() = 0;
        // Asks the application to quit again (the window's close button).
        virtual void RequestClose() = 0;
    };

    enum class CloseState
    {
        nothingDone,
        disconnecting,
        mayQuit
    };

    // Port retries: more than this apart on the millisecond counter.
    static constexpr juce::uint32 retryIntervalMs = 1000;
    // The heartbeat's period while a tick may find work. At rest it waits up to idleIntervalMs (less when
    // a port retry falls due sooner): what the device sends, a machine triggered and the user's requests
    // bring the full pace back at once.
    static constexpr int busyIntervalMs = 10;
    static constexpr int idleIntervalMs = 250;
    // The disconnect exchange ends after three time-outs of 3000 ms; a silent or refusing device lets the
    // close go on after that and a margin.
    static constexpr juce::uint32 closeBoundMs = 3 * 3000 + 2000;

    explicit HeartbeatDecisions (World& world) : m_world (world) {}

    // One tick. A tick that starts while one runs (a modal box inside it) returns at once.
    void Tick();

    void UpdateMidiConnection (bool connected);
    void RequestPause() { m_pauseRequested = true; }
    bool IsPauseRequested() const { return m_pauseRequested; }

    bool CanCloseMainWindow();
    // The disconnect exchange ended (or was given up): the close goes on.
    void CloseApplication();

    CloseState GetCloseState() const { return m_closeState; }
    // When the next tick is due, in milliseconds, as the last tick found the world.
    int GetNextTickInMs() const { return m_nextTickMs; }

    // The wall time of the ticks that ran, for the benchmarks: 0.1 ms buckets up to 100 ms, one beyond.
    struct TickLengths
    {
        static constexpr double bucketUs = 100.0;
        std::array<int, 1001> counts {};
        int ticks = 0;
        double longestUs = 0.0;

        void Add (double us);
        // The upper edge of the bucket that holds the given share (0..1) of the ticks, in microseconds.
        double Percentile (double share) const;
    };

    const TickLengths& GetTickLengths() const { return m_tickLengths; }
    bool IsConnected() const { return m_connected; }

private:
    void DrainPausedLatches();
    void DispatchLatches();
    void ApplyPendingPause (bool pausedAtStart);
    void CheckCloseBound (bool connected);
    int NextTickInMs (bool connected);

    World& m_world;
    bool m_inTick = false;
    bool m_connected = false;
    bool m_pauseRequested = false;
    bool m_connectionSettled = true; // false while the update panel holds a change back
    int m_nextTickMs = busyIntervalMs;
    juce::uint32 m_lastOpenAttempt = 0;
    bool m_openAttempted = false;
    CloseState m_closeState = CloseState::nothingDone;
    juce::uint32 m_closeAskedAt = 0;
    TickLengths m_tickLengths;
};
