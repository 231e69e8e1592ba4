#pragma once

#include "app/HeartbeatDecisions.h"
#include "device/model/effects/Xj5EffectManager.h"
#include "device/sequencing/PresetManager.h"
#include "support/EngineFixture.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SequencerSteps.h"

#include <functional>
#include <optional>

// The sequencer with its paced uploader in the test's hand.
class HeartbeatSequencer final : public PresetManager
{
public:
    using PresetManager::PresetManager;
    using PresetManager::Uploader;
};

// The program's timers in small, on the test's clock: every 10 ms the heartbeat's tick, a step of the paced
// uploader and a pass of the engine's thread (requests, replies and the port check, once a second); every
// two seconds the engine's device-list refresh. The world does what the main window does, without views.
struct HeartbeatFixture : EngineFixture, HeartbeatDecisions::World
{
    static constexpr juce::uint32 tickMs = 10;
    static constexpr juce::uint32 listRefreshMs = 2000;

    HeartbeatFixture()
    {
        manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
        device.setGridCell (16, { 113, 1 });
        EXPECT_TRUE (settle());
        EXPECT_TRUE (decisions.IsConnected());
        manager.InitializePresetNames();
        manager.InitializeCabinetArrays();
    }

    ~HeartbeatFixture() override { engine.stopProcessing(); }

    // The start the guard's tests share: the device answers in the order it heard the program, and announces its own
    // changes after; the sequencer is initialised and settled, with no alert left from its start.
    void startInAnswerOrder()
    {
        device.keepAnswerOrder (true);
        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
        prompt.shown.clear();
    }

    void tick()
    {
        decisions.Tick();
        manager.Uploader().timerCallback();
        engine.executeMidiProcessing();
        engine.executeConnectionState();
        if (sinceListRefresh() >= listRefreshMs)
        {
            engine.RefreshDeviceList();
            lastListRefresh = clock.getMillisecondCounter();
        }
        clock.advance (tickMs);
    }

    // The message thread held for `ms`: the engine goes on taking the device's messages, nothing else runs; `each`
    // after every tick's pass.
    void holdMessageThread (juce::uint32 ms, const std::function<void()>& each = {})
    {
        for (juce::uint32 t = 0; t < ms; t += tickMs)
        {
            engine.executeMidiProcessing();
            engine.executeConnectionState();
            clock.advance (tickMs);
            if (each)
                each();
        }
    }

    juce::uint32 sinceListRefresh() const
    {
        return QORMillisecondClock::distance (clock.getMillisecondCounter(), lastListRefresh);
    }

    bool runUntil (const std::function<bool()>& done, int maxTicks = 5000)
    {
        for (int i = 0; i < maxTicks && ! done(); ++i)
            tick();
        return done();
    }

    const PresetStateMachine& machine (PRESET_MACHINE id) const { return manager.GetStateMachine (id); }

    bool runToEnd (PRESET_MACHINE id)
    {
        return runUntil ([&] { return ! machine (id).IsTriggered(); });
    }

    // Until nothing is left to do for a while.
    bool settle()
    {
        return runUntil ([&, quiet = 0]() mutable { return (quiet = idle() ? quiet + 1 : 0) > 10; });
    }

    // The user's click on "Communications paused. Click to resume...", as the window takes it: the heartbeat
    // resumes and the program reads the device again.
    bool resume()
    {
        EXPECT_TRUE (engine.IsOutgoingPaused());
        decisions.RequestPause();
        return runUntil ([&] { return ! engine.IsOutgoingPaused(); });
    }

    // Until nothing is left to do, or the automatic pause has come.
    bool settleOrPause()
    {
        return runUntil ([&, quiet = 0]() mutable
                         { return engine.IsOutgoingPaused() || (quiet = idle() ? quiet + 1 : 0) > 10; });
    }

    // Until nothing is left to do, resuming each automatic pause as it comes (a few at most).
    bool settleResuming()
    {
        for (int round = 0; round < 4; ++round)
        {
            if (! settleOrPause())
                return false;
            if (! engine.IsOutgoingPaused())
                return true;
            if (! resume())
                return false;
        }
        return false;
    }

    // Until `done`, letting what the device holds back (a slow recall's load and answer) go `heldMs` after it began
    // to hold it; the user resumes an automatic pause as it comes.
    bool runReleasingHeld (juce::uint32 heldMs, const std::function<bool()>& done, int maxTicks = 20000)
    {
        return runUntil (
            [&]
            {
                if (engine.IsOutgoingPaused() && ! resume())
                    return true;
                if (! device.holdsDelayed())
                    heldBackSince.reset();
                else if (! heldBackSince)
                    heldBackSince = clock.getMillisecondCounter();
                else if (QORMillisecondClock::distance (clock.getMillisecondCounter(), *heldBackSince) >= heldMs)
                    device.releaseDelayed();
                return done();
            },
            maxTicks);
    }

    // The preset the program shows; -1 before it knows one.
    int shown()
    {
        juce::uint16 preset = 0, scene = 0;
        return manager.getCurrentPresetNum (preset, scene) ? (int) preset : -1;
    }

    // A row of a table begins on preset 0, shown, past every wait the row before left, with the automatic pause
    // set as the row says.
    bool startRowOnPresetZero (bool pauseOnDeviceChanges)
    {
        autoPause = pauseOnDeviceChanges;
        clock.advance (6100);
        device.changePresetOnPanel (0);
        const bool settled = settleResuming() && shown() == 0 && device.currentPreset() == 0;
        prompt.shown.clear();
        clock.advance (1100); // preset changes closer than 1001 ms apart are refused
        return settled;
    }

    // Nothing left for the heartbeat: no run, no stream, and no wait of the sequencer's own (the wait for the notice
    // of a recall the device took, say).
    bool idle()
    {
        return ! manager.HasPendingWork() && manager.Uploader().GetTimerState() != SysExMultiMsgTimer::running;
    }

    //==============================================================================
    // HeartbeatDecisions::World, as the main window's
    juce::uint32 Now() override { return clock.getMillisecondCounter(); }
    bool Ready() override { return true; }
    void DeliverPendingChangeCode() override
    {
        if (manager.hasPendingChangeCode())
            manager.sendSynchronousChangeMessage();
    }
    HeartbeatDecisions::EngineState ReadEngineState() override
    {
        return { engine.IsOutgoingPaused(), engine.QueryInputMidiConnection(), engine.QueryOutputMidiConnection(),
                 engine.IsProccessRunning() };
    }
    bool QueryMidiConnections() override { return engine.QueryMidiConnections(); }
    bool AutoPauseOnResync() override { return autoPause; }
    void ShowMidiLEDs() override {}
    void ShowTempoAndEditLEDs() override {}
    bool QueryDisconnectEditorFlag() override { return engine.QueryDisconnectEditorFlag(); }
    bool QueryPatchNum (QORSysexMsg::PAYLOAD_PATCHNUM& record, bool& wasExpected) override
    {
        return engine.QueryPatchNum (&record, &wasExpected);
    }
    bool QueryResyncFlag() override { return engine.QueryResyncFlag(); }
    bool QueryStatesFlag() override { return engine.QueryStatesFlag(); }
    void DispatchLiveBroadcasts() override {}
    bool HasPendingWork() override { return manager.HasPendingWork(); }
    void RetriggerMidiTraffic() override { manager.RetriggerMidiTraffic(); }
    bool
    TakePresetNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& record, bool reloadDevicesOwn, bool& devicesOwn) override
    {
        ++noticesTaken;
        return manager.TakeDeviceNotice (record, reloadDevicesOwn, devicesOwn);
    }
    bool UpdateFromResync() override { return manager.UpdateFromResync(); }
    void HandleOutsideHardwareUpdate() override {}
    void QueryBlockStates() override { manager.QueryBlockStates(); }
    void ProcessLoops() override { manager.ProcessLoop (false); }
    void ProcessStopMode() override { manager.ProcessLoop (true); }
    void OpenMidiConnections() override
    {
        const bool inputOpen = engine.QueryInputMidiConnection() || engine.openMidiIn (device.portName(), false);
        const bool outputOpen = engine.QueryOutputMidiConnection() || engine.openMidiOut (device.portName(), false);
        if (inputOpen || outputOpen)
            engine.startProcessing (true, true);
    }
    void PassConnectionToViews (bool) override {}
    void SetTitlebarIcon (bool) override {}
    bool UpdatePanelShowing() override { return false; }
    void QueryDeviceVersion() override { manager.QueryDeviceVersion(); }
    bool IsOverlayVisible() override { return false; }
    void DisplayPauseCommWarning() override {}
    bool IsSequenceRunning() override { return manager.HasRunToFinish(); }
    void ApplyPause (bool pause) override
    {
        engine.PauseOutgoingMessages (pause);
        if (! pause)
            manager.ReadDeviceAfterPause();
    }
    bool BankManagerVisible() override { return false; }
    void ShowQuitRefused() override {}
    bool DisconnectEditor() override { return manager.DisconnectEditor(); }
    bool UserSavePending() override { return manager.IsUserSavePending(); }
    void PrepareToClose() override {}
    void RequestClose() override { closeRequested = true; }

    ScriptedUserPrompt prompt;
    Xj5EffectManager effects;
    HeartbeatSequencer manager { &engine, &effects, nullptr, clock };
    HeartbeatDecisions decisions { *this };
    juce::uint32 lastListRefresh = clock.getMillisecondCounter();
    bool closeRequested = false;
    // As a new install has it; a test that switches it off says why.
    bool autoPause = true;
    // The device's preset-number messages the heartbeat handed to the sequencer.
    int noticesTaken = 0;
    // Since when the device holds back what it has not sent yet (runReleasingHeld).
    std::optional<juce::uint32> heldBackSince;
};
