#include "app/HeartbeatDecisions.h"

#include "device/protocol/QORMillisecondClock.h"

#include <cmath>

void HeartbeatDecisions::Tick()
{
    if (m_inTick || ! m_world.Ready())
        return;

    const juce::ScopedValueSetter<bool> running (m_inTick, true);
    const auto started = juce::Time::getHighResolutionTicks();

    m_world.DeliverPendingChangeCode();

    bool attemptedOpen = false;
    const auto state = m_world.ReadEngineState();
    if (state.connected())
    {
        UpdateMidiConnection (m_world.QueryMidiConnections());
        m_world.ShowMidiLEDs();

        if (state.paused)
            DrainPausedLatches();
        else
            DispatchLatches();

        m_world.ProcessLoops();
    }
    else
    {
        UpdateMidiConnection (false);
        m_world.ProcessStopMode();

        const auto now = m_world.Now();
        // The first tick tries at once, however young the system's counter.
        if (! m_openAttempted || QORMillisecondClock::distance (now, m_lastOpenAttempt) > retryIntervalMs)
        {
            m_world.OpenMidiConnections();
            m_lastOpenAttempt = now;
            m_openAttempted = attemptedOpen = true;
        }
    }

    ApplyPendingPause (state.paused);
    CheckCloseBound (state.connected());
    // Ports just opened are seen connected on the next tick.
    m_nextTickMs = attemptedOpen ? busyIntervalMs : NextTickInMs (state.connected());

    const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - started);
    m_tickLengths.Add (elapsed * 1.0e6);
}

void HeartbeatDecisions::TickLengths::Add (double us)
{
    ++ticks;
    longestUs = juce::jmax (longestUs, us);
    ++counts[(size_t) juce::jmin ((double) counts.size() - 1.0, us / bucketUs)];
}

double HeartbeatDecisions::TickLengths::Percentile (double share) const
{
    const auto wanted = (int) std::ceil (share * ticks);
    int seen = 0;
    for (size_t i = 0; i < counts.size(); ++i)
    {
        seen += counts[i];
        if (seen >= wanted && seen > 0)
            return i + 1 < counts.size() ? (double) (i + 1) * bucketUs : longestUs;
    }
    return 0.0;
}

void HeartbeatDecisions::DrainPausedLatches()
{
    // Nothing is reloaded while paused, but an operation waiting for the resume must still learn that the
    // device went elsewhere.
    QORSysexMsg::PAYLOAD_PATCHNUM patchNum {};
    bool wasExpected = false, devicesOwn = false;
    while (m_world.QueryPatchNum (patchNum, wasExpected))
        m_world.TakePresetNotice (patchNum, false, devicesOwn);
    m_world.QueryResyncFlag();
    m_world.QueryStatesFlag();
}

void HeartbeatDecisions::DispatchLatches()
{
    m_world.ShowTempoAndEditLEDs();

    if (m_world.QueryDisconnectEditorFlag())
        m_world.RetriggerMidiTraffic();

    const bool autoPause = m_world.AutoPauseOnResync();
    bool pauseWanted = false;

    // Every notice, in the order the device sent them, judged by the sequencer as it is read: an operation under
    // way must learn of each preset the device went to, whatever the pause preference makes of it afterwards.
    // Only a change the device made on its own pauses.
    QORSysexMsg::PAYLOAD_PATCHNUM patchNum {};
    bool wasExpected = false;
    while (m_world.QueryPatchNum (patchNum, wasExpected))
    {
        const bool reloadDevicesOwn = wasExpected || ! autoPause;
        bool devicesOwn = false;
        if (m_world.TakePresetNotice (patchNum, reloadDevicesOwn, devicesOwn))
            m_world.HandleOutsideHardwareUpdate();
        else if (devicesOwn && ! reloadDevicesOwn)
            pauseWanted = true;
    }

    if (m_world.QueryResyncFlag())
    {
        if (autoPause)
            pauseWanted = true;
        else if (m_world.UpdateFromResync())
            m_world.HandleOutsideHardwareUpdate();
    }

    m_world.DispatchLiveBroadcasts();

    if (m_world.QueryStatesFlag())
        m_world.QueryBlockStates();

    if (pauseWanted)
        m_pauseRequested = true;
}

void HeartbeatDecisions::ApplyPendingPause (bool pausedAtStart)
{
    if (! m_pauseRequested)
        return;

    if (m_world.IsOverlayVisible())
    {
        m_pauseRequested = false;
        m_world.DisplayPauseCommWarning();
        return;
    }

    // A pause waits for the run (the device would stay silent while paused); a resume waits for nothing,
    // since what is left to run cannot start before it.
    if (! pausedAtStart && m_world.IsSequenceRunning())
        return;

    m_pauseRequested = false;
    m_world.ApplyPause (! pausedAtStart);
}

// Nothing that waits for a tick may wait longer than at the full pace: only a world at rest slows down.
int HeartbeatDecisions::NextTickInMs (bool connected)
{
    if (! m_connectionSettled || m_pauseRequested || m_closeState == CloseState::disconnecting
        || m_world.HasPendingWork())
        return busyIntervalMs;

    if (connected)
        return idleIntervalMs;

    const auto sinceAttempt = QORMillisecondClock::distance (m_world.Now(), m_lastOpenAttempt);
    const auto untilRetry = sinceAttempt > retryIntervalMs ? 0u : retryIntervalMs + 1 - sinceAttempt;
    return juce::jlimit (busyIntervalMs, idleIntervalMs, (int) untilRetry);
}

void HeartbeatDecisions::UpdateMidiConnection (bool connected)
{
    m_world.PassConnectionToViews (connected);
    m_connectionSettled = connected == m_connected;
    if (m_connectionSettled)
        return;

    m_world.SetTitlebarIcon (connected);

    // The update panel holds the change back: it is taken up again on a later tick.
    if (m_world.UpdatePanelShowing())
        return;

    if (! m_connected)
        m_world.QueryDeviceVersion();

    m_connected = connected;
    m_connectionSettled = true;
}

bool HeartbeatDecisions::CanCloseMainWindow()
{
    if (m_world.BankManagerVisible())
    {
        m_world.ShowQuitRefused();
        return false;
    }

    const auto state = m_world.ReadEngineState();
    if (state.inputConnected && state.outputConnected && m_closeState != CloseState::mayQuit)
    {
        if (m_closeState == CloseState::disconnecting)
            return false;

        // A refused exchange would leave nothing to end it: the close goes on at once.
        if (m_world.DisconnectEditor())
        {
            m_closeState = CloseState::disconnecting;
            m_closeAskedAt = m_world.Now();
            return false;
        }
    }

    m_world.PrepareToClose();
    return true;
}

void HeartbeatDecisions::CloseApplication()
{
    m_closeState = CloseState::mayQuit;
    m_world.RequestClose();
}

void HeartbeatDecisions::CheckCloseBound (bool connected)
{
    if (m_closeState != CloseState::disconnecting)
        return;

    // A disconnect queued behind the user's own save waits for it; that time is not counted.
    if (m_world.UserSavePending())
    {
        m_closeAskedAt = m_world.Now();
        return;
    }

    if (! connected || QORMillisecondClock::distance (m_world.Now(), m_closeAskedAt) > closeBoundMs)
        CloseApplication();
}
