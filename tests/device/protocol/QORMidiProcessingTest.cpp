/*
 * Steps the MIDI engine by hand against a simulated device and a test clock, so that sends,
 * replies and time-outs fall in known passes. A test enqueues requests it owns, calls pass() and
 * reads their states back. Requests leave one at a time, and the engine lets go of one when it is
 * answered, timed out, withdrawn or cannot be sent. Later tests cover ports that vanish and
 * return, noticed through the device list or through two unanswered requests in a row.
 */
#include "support/EngineFixture.h"

namespace
{
    // The caller keeps ownership and hands the engine a bare pointer, so the object has to outlive
    // the engine's hold on it. The clock steps below are measured against the limit of 3000.
    std::unique_ptr<QORMidiMessage> patchNumRequest()
    {
        auto request = std::make_unique<QORMidiMessage> (3000);
        juce::MidiMessage message;
        QORSysexMsg::Create_Sysex_Patchnum (&message);
        request->setMidiMessage (message);
        return request;
    }

    std::vector<std::unique_ptr<QORMidiMessage>> patchNumRequests (int count)
    {
        std::vector<std::unique_ptr<QORMidiMessage>> requests;
        for (int i = 0; i < count; ++i)
            requests.push_back (patchNumRequest());
        return requests;
    }

    // These are the states as the sender sees them, so a request the engine still holds reads as
    // pending.
    std::vector<eQORMsgState> statesOf (const std::vector<std::unique_ptr<QORMidiMessage>>& requests)
    {
        std::vector<eQORMsgState> states;
        for (const auto& request : requests)
            states.push_back (request->GetMessageState());
        return states;
    }

    constexpr auto P = eQORMsgState_Pending;
    constexpr auto C = eQORMsgState_Complete;
    constexpr auto T = eQORMsgState_TimedOut;
} // namespace

TEST_F (EngineFixture, SendsOneRequestAtATimeAndTheNextInThePassItsPredecessorCompletes)
{
    auto requests = patchNumRequests (3);
    for (auto& request : requests)
        engine.EnqueueOutgoingMessage (request.get());

    // The device answers at once; its reply is taken in the following pass.
    const std::vector<std::pair<int, std::vector<eQORMsgState>>> afterPass = {
        { 1, { P, P, P } },
        { 2, { C, P, P } },
        { 3, { C, C, P } },
        { 3, { C, C, C } },
    };

    // Pass 1 sends the first request. Pass 2 files its reply and sends the second, and pass 3 does
    // the same for the third. Pass 4 completes the third with nothing left to send, so the count
    // stays at 3.
    for (const auto& [sent, states] : afterPass)
    {
        pass();
        EXPECT_EQ (device.receivedCount (SYSEX_PATCHNUM), sent);
        EXPECT_EQ (statesOf (requests), states);
    }
}

TEST_F (EngineFixture, ARequestExpectingNoReplyCompletesInThePassAfterSending)
{
    QORMidiMessage controller (3000);
    QORSysexMsg::Create_Midi_ControllerEvent (&controller, 1, 15, 127);
    engine.EnqueueOutgoingMessage (&controller);

    // Even with no reply to wait for, the engine holds the request until the next pass, so the
    // sender must not delete it right after the send.
    pass();
    EXPECT_EQ (controller.GetMessageState(), P);
    EXPECT_EQ (device.received().size(), 1u);
    pass();
    EXPECT_EQ (controller.GetMessageState(), C);
}

TEST_F (EngineFixture, WhilePausedQueuedRequestsWaitAndLeaveInOrderAfterwards)
{
    auto requests = patchNumRequests (2);
    engine.PauseOutgoingMessages (true);
    for (auto& request : requests)
        engine.EnqueueOutgoingMessage (request.get());

    pass (5);
    EXPECT_TRUE (engine.IsOutgoingPaused());
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { P, P }));
    EXPECT_TRUE (device.received().empty());

    engine.PauseOutgoingMessages (false);
    // Three passes do for two requests: send the first, complete it and send the second, complete
    // the second.
    pass (3);
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { C, C }));
}

TEST_F (EngineFixture, OnlyARequestStillQueuedCanBeWithdrawnAndItLeavesTimedOutAndUnsent)
{
    auto requests = patchNumRequests (3);
    for (auto& request : requests)
        engine.EnqueueOutgoingMessage (request.get());
    pass();

    EXPECT_FALSE (engine.WithdrawOutgoingMessage (requests[0].get())); // in flight
    EXPECT_TRUE (engine.WithdrawOutgoingMessage (requests[1].get()));
    // The second attempt fails because the first already took the request out of the queue.
    EXPECT_FALSE (engine.WithdrawOutgoingMessage (requests[1].get()));
    EXPECT_FALSE (engine.WithdrawOutgoingMessage (nullptr));
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { P, T, P }));

    pass (4);
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { C, T, C }));
    EXPECT_EQ (device.receivedCount (SYSEX_PATCHNUM), 2);
}

TEST_F (EngineFixture, ARequestTimesOutOnlyAfterMoreThanItsTimeOutWithoutAnswer)
{
    auto requests = patchNumRequests (2);
    device.injectFault (SimulatedXJ5::Fault::drop);
    for (auto& request : requests)
        engine.EnqueueOutgoingMessage (request.get());

    pass();
    // Exactly 3000 is still in time; the limit has to be exceeded.
    clock.advance (3000);
    pass();
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { P, P }));

    clock.advance (1);
    pass(); // released as timed out, and the next one leaves in the same pass
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { T, P }));
    EXPECT_EQ (device.receivedCount (SYSEX_PATCHNUM), 2);
    pass();
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { T, C }));
}

TEST_F (EngineFixture, ARequestSentAsTheCounterWrapsToZeroStillTimesOut)
{
    auto requests = patchNumRequests (2);
    device.injectFault (SimulatedXJ5::Fault::drop);
    for (auto& request : requests)
        engine.EnqueueOutgoingMessage (request.get());

    // Unsigned arithmetic gives the distance to the wrap: a counter at 5000 moves on by 4294962296
    // and reads 0. A request stamped 0 counts as never sent and would not time out, which would
    // hold up the queue behind it.
    clock.advance (0u - clock.getMillisecondCounter()); // the counter now reads 0
    pass();
    // 3002 leaves a millisecond to spare for a stamp other than 0: from 1 the difference is 3001,
    // which still exceeds 3000.
    clock.advance (3002);
    pass();
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { T, P }));
    EXPECT_EQ (runUntilReleased (*requests[1]), C);
}

TEST_F (EngineFixture, AReplyArrivingAfterTheTimeOutIsNotFiledUnderTheNextRequest)
{
    auto late = patchNumRequest();
    QORMidiMessage next (3000);
    juce::MidiMessage cpu;
    // The second request asks for something else, so a late PATCHNUM filed under it would show in
    // the opcode of its reply.
    QORSysexMsg::Create_Sysex_Cpu_Load (&cpu);
    next.setMidiMessage (cpu);

    device.injectFault (SimulatedXJ5::Fault::delay);
    engine.EnqueueOutgoingMessage (late.get());
    engine.EnqueueOutgoingMessage (&next);
    pass();
    clock.advance (3001);
    // This pass releases the first request and sends the second, which is then the one in flight
    // when the late reply arrives.
    pass();
    ASSERT_EQ (late->GetMessageState(), T);

    device.releaseDelayed(); // the held PATCHNUM: a notice now, not an answer
    EXPECT_EQ (runUntilReleased (next), C);
    ASSERT_EQ (next.getReceivedMessageCount(), 1);

    juce::MidiMessage reply;
    next.getReceivedMessage (reply, 0);
    EXPECT_EQ (reply.getRawData()[5], SYSEX_CPU_LOAD);

    QORSysexMsg::PAYLOAD_PATCHNUM patch;
    // The late reply is not lost: the engine takes in its patch number, which can be fetched here.
    EXPECT_TRUE (engine.QueryPatchNum (&patch, nullptr));
}

TEST_F (EngineFixture, WithoutOutputEachDueRequestIsReleasedTimedOutUnsent)
{
    engine.closeMidiOut();
    checkPortsLater();
    EXPECT_FALSE (engine.QueryOutputMidiConnection());
    EXPECT_TRUE (engine.QueryInputMidiConnection());

    auto requests = patchNumRequests (2);
    for (auto& request : requests)
        engine.EnqueueOutgoingMessage (request.get());

    // Without output a request does not wait for its time-out: each pass releases one, though the
    // clock has not been moved since they were queued.
    pass();
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { T, P }));
    pass();
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { T, T }));
    EXPECT_TRUE (device.received().empty());
}

TEST_F (EngineFixture, ClosingReleasesEveryQueuedRequestSoItsSenderCanDeleteIt)
{
    auto requests = patchNumRequests (3);
    device.injectFault (SimulatedXJ5::Fault::drop);
    for (auto& request : requests)
        engine.EnqueueOutgoingMessage (request.get());
    // One pass puts the first request in flight, unanswered because of the fault, so closing has
    // to release both kinds: one sent and two still queued.
    pass();

    EXPECT_TRUE (engine.closeMidi());
    EXPECT_FALSE (engine.IsProccessRunning());
    EXPECT_FALSE (engine.QueryMidiConnections());
    EXPECT_EQ (statesOf (requests), (std::vector<eQORMsgState> { T, T, T }));

    requests.clear(); // the senders delete them; the engine must not touch them again
    pass (3);
    EXPECT_EQ (device.receivedCount (SYSEX_PATCHNUM), 1);
}

TEST_F (EngineFixture, TheReleaseListenerHearsOfEveryRequestLetGoAndOfNothingElse)
{
    int heard = 0;
    engine.SetReleaseListener ([&heard] { ++heard; });

    auto answered = patchNumRequest();
    engine.EnqueueOutgoingMessage (answered.get());
    pass();
    EXPECT_EQ (heard, 0); // sent, not yet answered
    pass();
    EXPECT_EQ (heard, 1);

    auto lost = patchNumRequest();
    device.injectFault (SimulatedXJ5::Fault::drop);
    engine.EnqueueOutgoingMessage (lost.get());
    pass (3);
    EXPECT_EQ (heard, 1);
    clock.advance (3001);
    pass();
    EXPECT_EQ (heard, 2); // timed out
    pass (3);
    EXPECT_EQ (heard, 2); // idle passes

    engine.closeMidiOut();
    checkPortsLater();
    auto unsent = patchNumRequest();
    engine.EnqueueOutgoingMessage (unsent.get());
    pass();
    EXPECT_EQ (unsent->GetMessageState(), T);
    EXPECT_EQ (heard, 3);

    auto queued = patchNumRequest();
    engine.EnqueueOutgoingMessage (queued.get());
    // Stopping lets go of a request that no pass has picked up yet, and the listener hears of that
    // too.
    engine.stopProcessing();
    EXPECT_EQ (queued->GetMessageState(), T);
    EXPECT_EQ (heard, 4);

    // The listener refers to the local heard, and the engine belongs to the fixture, which
    // outlives this function, so the listener must be removed here.
    engine.SetReleaseListener ({});
}

TEST_F (EngineFixture, AfterARestartTheEngineSendsAgain)
{
    engine.stopProcessing();
    ASSERT_TRUE (engine.startProcessing (true, true));

    auto request = patchNumRequest();
    engine.EnqueueOutgoingMessage (request.get());
    EXPECT_EQ (runUntilReleased (*request), C);
}

TEST_F (EngineFixture, AVanishedPortIsNoticedAndReopenedByNameWhenItReturns)
{
    device.unplug();
    engine.RefreshDeviceList();
    // The refresh only brings in the new list; the connection state changes when the port check
    // acts on it.
    checkPortsLater();
    EXPECT_FALSE (engine.QueryMidiConnections());

    auto lost = patchNumRequest();
    engine.EnqueueOutgoingMessage (lost.get());
    EXPECT_EQ (runUntilReleased (*lost), T);

    device.plugIn();
    engine.RefreshDeviceList();
    checkPortsLater(); // listed again: reopened, and taken as connected at once
    EXPECT_TRUE (engine.QueryMidiConnections());

    auto back = patchNumRequest();
    engine.EnqueueOutgoingMessage (back.get());
    EXPECT_EQ (runUntilReleased (*back), C);
}

// Whether or not a port check ran while the device was away, the first request after the list shows it
// again goes out on a port opened anew: none is lost on the dead one.
TEST_F (EngineFixture, APortTheListShowedGoneIsReopenedForTheFirstRequestAfterItIsListedAgain)
{
    struct Case
    {
        const char* name;
        bool checkedWhileAway;
    };
    const Case cases[] = {
        { "no port check while away", false },
        { "a port check while away", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        device.unplug();
        engine.RefreshDeviceList();
        // In the other case no check runs, so the device list alone has shown the engine that the
        // port was gone.
        if (c.checkedWhileAway)
        {
            checkPortsLater();
            ASSERT_FALSE (engine.QueryMidiConnections());
        }

        device.plugIn();
        engine.RefreshDeviceList();

        // The device counts across both rounds, so the new request is measured against the count
        // before it.
        const int heardBefore = device.receivedCount (SYSEX_PATCHNUM);
        auto request = patchNumRequest();
        engine.EnqueueOutgoingMessage (request.get());
        EXPECT_EQ (runUntilReleased (*request), C);
        EXPECT_EQ (device.receivedCount (SYSEX_PATCHNUM), heardBefore + 1);
        EXPECT_TRUE (engine.QueryMidiConnections());
    }
}

namespace
{
    // Sends one PATCHNUM request and lets its time-out pass; the state its sender then sees.
    eQORMsgState sendPastItsTimeOut (EngineFixture& f)
    {
        auto request = patchNumRequest();
        f.engine.EnqueueOutgoingMessage (request.get());
        f.pass();
        // A reply, if there is one, is already waiting, and the next pass takes it before judging
        // the time-out, so an answered request ends complete although 3001 have passed. Either way
        // the engine has let go of the request before it is destroyed here.
        f.clock.advance (3001);
        f.pass();
        return request->GetMessageState();
    }
} // namespace

TEST_F (EngineFixture, APortThatVanishesAndReturnsBetweenTwoListRefreshesIsReopenedAfterTwoUnansweredRequests)
{
    // The list reads the same before and after, so the port check sees nothing; the old ports are dead.
    device.unplug();
    device.plugIn();
    engine.RefreshDeviceList();
    checkPortsLater();
    EXPECT_TRUE (engine.QueryMidiConnections());

    // Both requests go out on the dead port and time out. The second loss in a row makes the
    // engine reopen, so the third request is answered.
    EXPECT_EQ (sendPastItsTimeOut (*this), T);
    EXPECT_EQ (sendPastItsTimeOut (*this), T);
    EXPECT_EQ (device.receivedCount (SYSEX_PATCHNUM), 0);

    EXPECT_EQ (sendPastItsTimeOut (*this), C);
}

TEST_F (EngineFixture, OneUnansweredRequestAloneLeavesThePortsOpen)
{
    device.injectFault (SimulatedXJ5::Fault::drop);
    ASSERT_EQ (sendPastItsTimeOut (*this), T);

    // An answered request ends the run: the next unanswered one starts counting again.
    ASSERT_EQ (sendPastItsTimeOut (*this), C);

    device.unplug();
    device.plugIn();
    ASSERT_EQ (sendPastItsTimeOut (*this), T);
    // Had the answered request not ended the run, the dropped one and the loss just before would
    // make two, the ports would be reopened and this request would complete.
    EXPECT_EQ (sendPastItsTimeOut (*this), T);
    EXPECT_EQ (device.receivedCount (SYSEX_PATCHNUM), 2); // the dropped one and the answered one
}

TEST_F (EngineFixture, PortsAreCheckedOnlyWhenMoreThanASecondHasPassed)
{
    // Makes the last check a recent one, so that the 1000 and the 1 below are counted from here.
    checkPortsLater();
    device.unplug();
    engine.RefreshDeviceList();

    clock.advance (1000);
    engine.executeConnectionState();
    EXPECT_TRUE (engine.QueryMidiConnections());

    clock.advance (1);
    engine.executeConnectionState();
    EXPECT_FALSE (engine.QueryMidiConnections());
}

TEST_F (EngineFixture, NoPortOpensBeforeTheFirstDeviceListRefresh)
{
    // The fixture's ports exist, but this engine has no list yet, so it finds nothing to open and
    // refuses to start.
    QORMidiProcessing fresh (ports, clock, QORMidiProcessing::Threading::stepped);
    EXPECT_TRUE (fresh.GetInputDevices().isEmpty());
    EXPECT_FALSE (fresh.openMidiIn (device.portName(), true));
    EXPECT_FALSE (fresh.startProcessing (true, true));
    EXPECT_FALSE (fresh.IsProccessRunning());

    fresh.RefreshDeviceList();
    EXPECT_EQ (fresh.GetOutputDevices(), juce::StringArray (device.portName()));
}

TEST_F (EngineFixture, EnqueueingNothingIsRefused)
{
    EXPECT_FALSE (engine.EnqueueOutgoingMessage (nullptr));
}

TEST (QORMidiProcessingSingleton, IsBuiltOnceAndGoneAfterDeletion)
{
    auto* engine = QORMidiProcessing::getInstance();
    ASSERT_NE (engine, nullptr);
    EXPECT_EQ (QORMidiProcessing::getInstance(), engine);
    // Asking for the instance builds the engine but does not start its processing.
    EXPECT_FALSE (engine->IsProccessRunning());

    QORMidiProcessing::deleteInstance();
    EXPECT_EQ (QORMidiProcessing::getInstance(), nullptr);
}
