/*
 * Drives HeartbeatDecisions one tick at a time against a fake world and checks which actions come
 * out and in what order. A test sets the fake's fields, calls Tick or a request method, and
 * compares the action names logged since the last take(). Time is a plain field, so retry and
 * close bounds are tested to the millisecond and across the counter's wrap. Logged actions such as
 * a pause or opening the ports do not change the fake engine's state, so a test that needs their
 * effect sets it by hand before the next tick.
 */
#include "app/HeartbeatDecisions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    // The world of a tick with every read set by the test and every action recorded by name.
    struct FakeWorld : HeartbeatDecisions::World
    {
        // Moves only when a test moves it, so ticks in a row happen at the same instant unless a
        // test says otherwise.
        juce::uint32 now = 5000;
        // These values make a connected, unpaused engine; a test that wants a disconnected one
        // assigns an empty state.
        HeartbeatDecisions::EngineState engine { false, true, true, true };
        bool autoPause = false, patchNum = false, patchExpected = false, ownNotice = false, resync = false;
        bool states = false;
        bool reloads = true, overlay = false, sequenceRunning = false, updatePanel = false;
        bool bankManagerVisible = false, disconnectAccepted = true, userSavePending = false, pendingWork = false;
        std::function<void()> onProcessLoops;
        // Holds only the actions whose order or absence a test checks; overrides with an empty
        // body leave no trace here.
        std::vector<std::string> log;

        juce::uint32 Now() override { return now; }
        bool Ready() override { return true; }
        void DeliverPendingChangeCode() override {}
        HeartbeatDecisions::EngineState ReadEngineState() override { return engine; }
        bool QueryMidiConnections() override { return engine.connected(); }
        bool AutoPauseOnResync() override { return autoPause; }
        void ShowMidiLEDs() override {}
        void ShowTempoAndEditLEDs() override {}
        bool QueryDisconnectEditorFlag() override { return false; }
        bool QueryPatchNum (QORSysexMsg::PAYLOAD_PATCHNUM&, bool& wasExpected) override
        {
            wasExpected = patchExpected;
            // Reading clears the latch, so a notice is seen by one tick only, and a flag still set
            // after a tick shows that the tick never asked.
            return std::exchange (patchNum, false);
        }
        bool QueryResyncFlag() override { return std::exchange (resync, false); }
        bool QueryStatesFlag() override { return std::exchange (states, false); }
        void DispatchLiveBroadcasts() override { log.push_back ("broadcasts"); }
        bool HasPendingWork() override { return pendingWork; }
        void RetriggerMidiTraffic() override { log.push_back ("retrigger"); }
        // The sequencer's verdict is `ownNotice`; `reloads` whether it then reads the preset again.
        bool TakePresetNotice (const QORSysexMsg::PAYLOAD_PATCHNUM&, bool reloadDevicesOwn, bool& devicesOwn) override
        {
            // Set on both paths, as the caller needs it apart from the return value: a notice of
            // the device's own that is not reloaded leads to the pause.
            devicesOwn = ! ownNotice;
            const bool reloading = ownNotice || reloadDevicesOwn;
            log.push_back (reloading ? "reload preset" : "preset noted");
            // True only if a reload was wanted and also took place; "bank manager told" follows in
            // the log only then.
            return reloading && reloads;
        }
        bool UpdateFromResync() override
        {
            log.push_back ("resync");
            return reloads;
        }
        void HandleOutsideHardwareUpdate() override { log.push_back ("bank manager told"); }
        void QueryBlockStates() override { log.push_back ("block states"); }
        void ProcessLoops() override
        {
            // Lets a test run code in the middle of a tick, which is how the nested tick is
            // provoked.
            if (onProcessLoops)
                onProcessLoops();
        }
        void ProcessStopMode() override {}
        void OpenMidiConnections() override { log.push_back ("open ports"); }
        void PassConnectionToViews (bool) override {}
        void SetTitlebarIcon (bool) override {}
        bool UpdatePanelShowing() override { return updatePanel; }
        void QueryDeviceVersion() override { log.push_back ("query device"); }
        bool IsOverlayVisible() override { return overlay; }
        void DisplayPauseCommWarning() override { log.push_back ("pause warning"); }
        bool IsSequenceRunning() override { return sequenceRunning; }
        // Logs the request but leaves `engine.paused` alone; a test sets that field itself to go
        // on from the new state.
        void ApplyPause (bool pause) override { log.push_back (pause ? "pause" : "resume"); }
        bool BankManagerVisible() override { return bankManagerVisible; }
        void ShowQuitRefused() override { log.push_back ("quit refused"); }
        bool DisconnectEditor() override
        {
            // Logged before the answer, so a refused exchange shows in the log as well.
            log.push_back ("disconnect editor");
            return disconnectAccepted;
        }
        bool UserSavePending() override { return userSavePending; }
        void PrepareToClose() override { log.push_back ("prepare close"); }
        void RequestClose() override { log.push_back ("request close"); }

        // Empties the log as it returns it, so each expectation covers only what happened since
        // the previous call.
        std::vector<std::string> take() { return std::exchange (log, {}); }
    };

    using Log = std::vector<std::string>;

    // A tick on a connected engine after the connect edge, with the log cleared.
    struct Connected
    {
        // Declared before `decisions`, which is built on it; members are initialised in this
        // order.
        FakeWorld world;
        HeartbeatDecisions decisions { world };

        Connected()
        {
            // This tick takes the connect edge, whose device query would otherwise appear in every
            // test's first log.
            decisions.Tick();
            world.take();
        }
    };
} // namespace

// Reloading or not, the operations under way hear of the notice. A notice the sequencer judges the program's own
// (the answer to its recall, a run's confirmation) is its own doing, whether or not the engine marked it as expected.
TEST (HeartbeatDecisions, APresetChangeReloadsUnlessItCameFromTheDeviceWhileAutoPauseIsOn)
{
    struct Case
    {
        bool expected, own, autoPause, reloads;
        Log log;
    };
    // With auto-pause on, only a notice that is neither expected nor the program's own is merely
    // noted and followed by a pause. Either mark alone is enough for the reload: row two has only
    // `expected`, row six only `own`. Where `reloads` is false the reload is asked for but fails,
    // and the bank manager is not told.
    const Case cases[] = {
        { true, false, false, true, { "reload preset", "bank manager told", "broadcasts" } },
        { true, false, true, true, { "reload preset", "bank manager told", "broadcasts" } },
        { false, false, false, true, { "reload preset", "bank manager told", "broadcasts" } },
        { false, false, false, false, { "reload preset", "broadcasts" } },
        { false, false, true, true, { "preset noted", "broadcasts", "pause" } },
        { false, true, true, true, { "reload preset", "bank manager told", "broadcasts" } },
        { false, true, true, false, { "reload preset", "broadcasts" } },
    };

    for (const auto& c : cases)
    {
        Connected t;
        t.world.patchNum = true;
        t.world.patchExpected = c.expected;
        t.world.ownNotice = c.own;
        t.world.autoPause = c.autoPause;
        t.world.reloads = c.reloads;
        t.decisions.Tick();
        // The four flags are printed as digits, e.g. 0010, to tell which row failed.
        EXPECT_EQ (t.world.take(), c.log) << c.expected << c.own << c.autoPause << c.reloads;
    }
}

TEST (HeartbeatDecisions, AResyncRequestReloadsOrPausesByTheAutoPauseSetting)
{
    for (const bool autoPause : { false, true })
    {
        Connected t;
        t.world.resync = true;
        t.world.autoPause = autoPause;
        t.decisions.Tick();
        // With auto-pause on, the resync itself is dropped and the pause comes after the
        // broadcasts; otherwise the reload comes before them, and the bank manager hears of it
        // because `reloads` is true by default.
        const Log expected =
            autoPause ? Log { "broadcasts", "pause" } : Log { "resync", "bank manager told", "broadcasts" };
        EXPECT_EQ (t.world.take(), expected);
    }
}

// A preset notice still reaches the operations that wait for the resume, which must not write elsewhere.
TEST (HeartbeatDecisions, WhilePausedOnlyTheReloadLatchesAreDrainedAndNothingActs)
{
    Connected t;
    t.world.engine.paused = true;
    t.world.patchNum = t.world.resync = t.world.states = true;
    t.decisions.Tick();

    // Auto-pause is off here, so an unpaused tick would have reloaded; the pause alone turns the
    // notice into "preset noted" and keeps the broadcasts out.
    EXPECT_EQ (t.world.take(), (Log { "preset noted" }));
    // The latches must be emptied even though nothing acts on them, or the stale requests would
    // fire on the first tick after the resume.
    EXPECT_FALSE (t.world.patchNum || t.world.resync || t.world.states);
}

TEST (HeartbeatDecisions,
      APauseWaitsForASequenceAResumeDoesNotAPauseIsRefusedUnderAnOverlayAndTogglesTheStateReadAtTheTickStart)
{
    Connected t;
    t.decisions.RequestPause();
    t.world.sequenceRunning = true;
    t.decisions.Tick();
    // The request is kept, not dropped: the next tick without a sequence carries it out with no
    // second call.
    EXPECT_EQ (t.world.take(), (Log { "broadcasts" }));

    t.world.sequenceRunning = false;
    t.decisions.Tick();
    EXPECT_EQ (t.world.take(), (Log { "broadcasts", "pause" }));

    // A resume waits for nothing: what is left to run cannot start before it.
    t.world.engine.paused = true;
    // The same condition that held the pause back above.
    t.world.sequenceRunning = true;
    t.decisions.RequestPause();
    t.decisions.Tick();
    // No broadcasts in this log: the tick read the engine as paused at its start and keeps to
    // that, though it ends in a resume.
    EXPECT_EQ (t.world.take(), (Log { "resume" }));

    t.world.engine.paused = false;
    t.world.overlay = true;
    t.decisions.RequestPause();
    t.decisions.Tick();
    t.decisions.Tick();
    // Two ticks but one warning: a pause refused under an overlay is dropped, not tried again once
    // the overlay is gone.
    EXPECT_EQ (t.world.take(), (Log { "broadcasts", "pause warning", "broadcasts" }));
    EXPECT_FALSE (t.decisions.IsPauseRequested());
}

TEST (HeartbeatDecisions, TheDeviceIsQueriedOnceOnTheConnectEdgeAndNotWhileTheUpdatePanelShows)
{
    FakeWorld world;
    HeartbeatDecisions decisions { world };
    world.updatePanel = true;
    decisions.Tick();
    // The engine is connected already; the decisions take over the change only once the panel is
    // gone.
    EXPECT_FALSE (decisions.IsConnected());

    world.updatePanel = false;
    decisions.Tick();
    decisions.Tick();
    // The first "broadcasts" is from the tick held by the panel, the query and second from the
    // tick that takes the edge, the last from a tick with no edge left.
    EXPECT_EQ (world.take(), (Log { "broadcasts", "query device", "broadcasts", "broadcasts" }));
    EXPECT_TRUE (decisions.IsConnected());

    // Losing one direction is enough to count as disconnected.
    world.engine.outputConnected = false;
    decisions.Tick();
    world.engine.outputConnected = true;
    decisions.Tick();
    // The disconnected tick tries the ports and sends no broadcasts; coming back is a new edge, so
    // the device is queried again.
    EXPECT_EQ (world.take(), (Log { "open ports", "query device", "broadcasts" }));
}

TEST (HeartbeatDecisions, PortsAreRetriedWhenMoreThanASecondApartEitherWayRoundTheCounter)
{
    struct Case
    {
        juce::uint32 first, second;
        bool retried;
    };
    // The limit is exclusive: 1000 ms is too early, 1001 is due. From 0xFFFFFF00 to 0x2E8 is 256 +
    // 744 = 1000 ms over the wrap, and 0x2E9 is one more. A clock that steps back from 6001 to
    // 5000 also counts as due, while an unchanged one does not.
    const Case cases[] = {
        { 5000, 6000, false },
        { 5000, 6001, true },
        { 0xFFFFFF00u, 0x000002E8u, false },
        { 0xFFFFFF00u, 0x000002E9u, true },
        { 6001, 5000, true },
        { 5000, 5000, false },
    };

    for (const auto& c : cases)
    {
        FakeWorld world;
        world.engine = {};
        HeartbeatDecisions decisions { world };
        // The first tick always tries the ports, so a second one 2000 ms later is needed to put
        // the latest attempt at exactly `c.first`.
        world.now = c.first - 2000;
        decisions.Tick();
        world.now = c.first;
        decisions.Tick();
        EXPECT_EQ (world.take(), (Log { "open ports", "open ports" }));

        world.now = c.second;
        decisions.Tick();
        const Log expected = c.retried ? Log { "open ports" } : Log {};
        EXPECT_EQ (world.take(), expected) << c.first << " " << c.second;
    }
}

TEST (HeartbeatDecisions, TheFirstTickTriesThePortsAtOnceHoweverYoungTheCounter)
{
    // Below 1001 a time measured from zero would not be due yet, so the first attempt must not
    // depend on an elapsed time.
    for (const juce::uint32 now : { 0u, 300u, 999u, 1000u, 5000u, 0xFFFFFFF0u })
    {
        FakeWorld world;
        world.engine = {};
        world.now = now;
        HeartbeatDecisions decisions { world };
        decisions.Tick();
        EXPECT_EQ (world.take(), (Log { "open ports" })) << now;
    }
}

TEST (HeartbeatDecisions, TheHeartbeatKeepsItsPeriodWhileATickMayFindWorkAndRestsOtherwise)
{
    constexpr int busy = HeartbeatDecisions::busyIntervalMs, idle = HeartbeatDecisions::idleIntervalMs;
    struct Case
    {
        const char* what;
        std::function<void (Connected&)> arrange;
        int nextTickMs;
    };
    // `arrange` runs between two ticks, so each row starts from a heartbeat at rest and only its
    // own change can shorten the period.
    const Case cases[] = {
        { "nothing to do", [] (Connected&) {}, idle },
        { "work pending", [] (Connected& t) { t.world.pendingWork = true; }, busy },
        { "a pause waiting for a sequence",
          [] (Connected& t)
          {
              t.world.sequenceRunning = true;
              t.decisions.RequestPause();
          },
          busy },
        { "a disconnect exchange under way", [] (Connected& t) { t.decisions.CanCloseMainWindow(); }, busy },
    };

    for (const auto& c : cases)
    {
        Connected t;
        t.decisions.Tick();
        c.arrange (t);
        t.decisions.Tick();
        EXPECT_EQ (t.decisions.GetNextTickInMs(), c.nextTickMs) << c.what;
    }
}

TEST (HeartbeatDecisions, AConnectionChangeHeldByTheUpdatePanelKeepsThePeriod)
{
    FakeWorld world;
    world.engine = {};
    HeartbeatDecisions decisions { world };
    decisions.Tick(); // tries the ports
    world.engine = { false, true, true, true };
    world.updatePanel = true;
    // Far less than the retry period, so no second port attempt gets into the log.
    world.now += 20;
    decisions.Tick();
    // The change seen but not yet acted on counts as work; at the idle period the device query
    // would come late after the panel closes.
    EXPECT_EQ (decisions.GetNextTickInMs(), HeartbeatDecisions::busyIntervalMs);

    world.updatePanel = false;
    decisions.Tick();
    EXPECT_EQ (world.take(), (Log { "open ports", "broadcasts", "query device", "broadcasts" }));
    EXPECT_EQ (decisions.GetNextTickInMs(), HeartbeatDecisions::idleIntervalMs);
}

TEST (HeartbeatDecisions, ARestingDisconnectedHeartbeatWakesJustAfterThePortRetryFallsDue)
{
    struct Case
    {
        juce::uint32 sinceAttempt;
        int nextTickMs;
    };
    // The wait runs to the first millisecond at which a retry is due: 900 ms after the attempt,
    // 1000 - 900 + 1 = 101. It is capped by the idle period (901 left after 100 ms) and never
    // falls below the busy one (6 left after 995 ms).
    const Case cases[] = {
        { 0, HeartbeatDecisions::busyIntervalMs }, // the ports were tried in this tick
        { 100, HeartbeatDecisions::idleIntervalMs },
        { 900, 101 },
        { 995, HeartbeatDecisions::busyIntervalMs },
    };

    for (const auto& c : cases)
    {
        FakeWorld world;
        world.engine = {};
        HeartbeatDecisions decisions { world };
        decisions.Tick();
        if (c.sinceAttempt > 0)
        {
            world.now += c.sinceAttempt;
            decisions.Tick();
        }
        // A single attempt shows that the second tick only worked out the wait and did not itself
        // retry.
        EXPECT_EQ (world.take(), (Log { "open ports" })) << c.sinceAttempt;
        EXPECT_EQ (decisions.GetNextTickInMs(), c.nextTickMs) << c.sinceAttempt;
    }
}

TEST (HeartbeatDecisions, ATickStartedInsideARunningTickReturnsAtOnce)
{
    Connected t;
    int nested = 0;
    t.world.onProcessLoops = [&]
    {
        ++nested;
        // Set after the outer tick has read its latches, so only the nested tick could clear it.
        t.world.patchNum = true;
        t.decisions.Tick();
    };
    t.decisions.Tick();
    // A nested tick that went on would reach ProcessLoops again and count further.
    EXPECT_EQ (nested, 1);
    // The notice is left for the next ordinary tick rather than lost.
    EXPECT_TRUE (t.world.patchNum);
}

TEST (HeartbeatDecisions, QuittingWhileConnectedWaitsForOneDisconnectExchange)
{
    Connected t;
    EXPECT_FALSE (t.decisions.CanCloseMainWindow());
    EXPECT_FALSE (t.decisions.CanCloseMainWindow());
    // The second attempt to quit is held back as well, but starts no further exchange.
    EXPECT_EQ (t.world.take(), (Log { "disconnect editor" }));
    EXPECT_EQ (t.decisions.GetCloseState(), HeartbeatDecisions::CloseState::disconnecting);

    // The exchange's end code: the close goes on.
    t.decisions.CloseApplication();
    EXPECT_EQ (t.world.take(), (Log { "request close" }));
    // The end of the exchange only requests the close; the window then asks again, and this time
    // the preparation runs and the answer is yes.
    EXPECT_TRUE (t.decisions.CanCloseMainWindow());
    EXPECT_EQ (t.world.take(), (Log { "prepare close" }));
}

TEST (HeartbeatDecisions, AQuitIsRefusedWhileTheBankManagerShowsAndAllowedAtOnceWhenDisconnectedOrRefused)
{
    {
        Connected t;
        t.world.bankManagerVisible = true;
        EXPECT_FALSE (t.decisions.CanCloseMainWindow());
        // The bank manager is checked first: no exchange with the device is started for a quit
        // that is refused.
        EXPECT_EQ (t.world.take(), (Log { "quit refused" }));
    }
    {
        FakeWorld world;
        world.engine = {};
        HeartbeatDecisions decisions { world };
        EXPECT_TRUE (decisions.CanCloseMainWindow());
        // With no device connected there is nothing to take leave of, so no exchange is tried.
        EXPECT_EQ (world.take(), (Log { "prepare close" }));
    }
    {
        Connected t;
        t.world.disconnectAccepted = false;
        EXPECT_TRUE (t.decisions.CanCloseMainWindow());
        // The exchange was asked for but not accepted, so no end code would come to wait for; the
        // close goes on in the same call.
        EXPECT_EQ (t.world.take(), (Log { "disconnect editor", "prepare close" }));
    }
}

TEST (HeartbeatDecisions, AnUnansweredDisconnectLetsTheCloseGoOnAfterItsBoundOrALostConnection)
{
    struct Case
    {
        juce::uint32 elapsed;
        bool savePending, connectionLost, closes;
    };
    // The bound is exclusive: exactly `closeBoundMs` still waits, one more closes. A save of the
    // user's still pending holds the close even past the bound, and a lost connection ends the
    // wait at once, here after 10 ms.
    const Case cases[] = {
        { HeartbeatDecisions::closeBoundMs, false, false, false },
        { HeartbeatDecisions::closeBoundMs + 1, false, false, true },
        { HeartbeatDecisions::closeBoundMs + 1, true, false, false },
        { 10, false, true, true },
    };

    for (const auto& c : cases)
    {
        Connected t;
        // Set before the quit, because the bound is counted from there.
        t.world.now = 0xFFFFF000u; // the bound counts across the counter's wrap
        EXPECT_FALSE (t.decisions.CanCloseMainWindow());
        t.world.take();

        t.world.now += c.elapsed;
        t.world.userSavePending = c.savePending;
        if (c.connectionLost)
            t.world.engine.inputConnected = false;
        t.decisions.Tick();

        const auto log = t.world.take();
        // Searched for rather than compared as a whole, since the other entries of the tick differ
        // between a connected and a lost device.
        const bool closed = std::find (log.begin(), log.end(), "request close") != log.end();
        EXPECT_EQ (closed, c.closes) << c.elapsed << c.savePending << c.connectionLost;
    }
}
