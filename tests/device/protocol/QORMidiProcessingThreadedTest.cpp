/*
 * Exercises the engine while its processing thread runs against a simulated device, covering
 * completed, timed-out and abandoned requests, concurrent senders, the release listener and
 * reconnection. The fixture opens both ports and starts processing, so a test begins with a live
 * connection. Each test builds requests, hands the engine raw pointers and polls until the state
 * it needs appears. Requests stay owned by the test, so they have to outlive the engine's use of
 * them. Results are inspected after release, since until then the engine's thread may still be
 * working on a request.
 */
#include "device/protocol/QORMidiProcessing.h"
#include "support/SimulatedXJ5.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The engine's own thread against the simulated device, on the system clock. Every wait is bounded.
// These tests are the ones to run under ThreadSanitizer (see the README).

namespace
{
    // Polls about once a millisecond and returns true as soon as the condition holds. The
    // condition is tested before the clock, so one that already holds succeeds even with a timeout
    // of 0. It runs on the calling thread, so whatever it reads must be readable while the
    // engine's thread is working.
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 60000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::Thread::sleep (1);
        }
        return true;
    }

    // Builds the cheapest request used here. The timeout is how long the engine may wait for an
    // answer, and is unrelated to the timeout of waitUntil.
    std::unique_ptr<QORMidiMessage> patchNumRequest (unsigned int timeoutMs = 3000)
    {
        auto request = std::make_unique<QORMidiMessage> (timeoutMs);
        juce::MidiMessage message;
        QORSysexMsg::Create_Sysex_Patchnum (&message);
        request->setMidiMessage (message);
        return request;
    }

    // True for any final state, a timeout included, so tests go on to check which state was
    // reached.
    bool released (const QORMidiMessage& request)
    {
        return request.GetMessageState() != eQORMsgState_Pending;
    }

    // Member order matters: the device and the engine are built on ports, and C++ destroys members
    // in reverse, so the engine goes first while the ports and device still exist.
    struct ThreadedFixture : ::testing::Test
    {
        ThreadedFixture()
        {
            // The id is set before the ports are opened and processing starts, so no traffic runs
            // under another model.
            QORSysexMsg::g_deviceId = SimulatedXJ5::model;
            engine.RefreshDeviceList();
            EXPECT_TRUE (engine.openMidiIn (device.portName(), true));
            EXPECT_TRUE (engine.openMidiOut (device.portName(), true));
            EXPECT_TRUE (engine.startProcessing (true, true));
            EXPECT_TRUE (engine.IsProccessRunning());
        }

        // The id is static and outlives the fixture, so it is put back to 3 for whichever test
        // runs next in the same process.
        ~ThreadedFixture() override { QORSysexMsg::g_deviceId = 3; }

        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        QORMidiProcessing engine { ports, QORMillisecondClock::system() };
    };
} // namespace

TEST_F (ThreadedFixture, CompletesIdentityNameAndDumpRequests)
{
    auto whoAmI = std::make_unique<QORMidiMessage> (3000);
    juce::MidiMessage message;
    QORSysexMsg::Create_Sysex_WhoAmI (&message);
    whoAmI->setMidiMessage (message);

    auto names = std::make_unique<QORMidiMessage> (3000);
    QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM all;
    // Bank 127 with patch 127 asks for every name instead of one preset, and the preset count
    // passed below tells the builder how many there are. The test later expects 512 received
    // messages.
    all.bank = 127;
    all.patch = 127;
    QORSysexMsg::Create_Sysex_Query_Name_By_Num (names.get(), &all, SimulatedXJ5::presetCount);

    auto dump = std::make_unique<QORMidiMessage> (3000);
    QORSysexMsg::PAYLOAD_PATCH_DUMP preset;
    preset.bank = 1;
    preset.patch = 2;
    QORSysexMsg::Create_Sysex_Patch_Dump (dump.get(), &preset);

    for (auto* request : { whoAmI.get(), names.get(), dump.get() })
        engine.EnqueueOutgoingMessage (request);

    // Waits for the last request queued and then reads the other two without waiting, so it relies
    // on requests being released in the order they were enqueued.
    ASSERT_TRUE (waitUntil ([&] { return released (*dump); }));
    EXPECT_EQ (whoAmI->GetMessageState(), eQORMsgState_Complete);
    EXPECT_EQ (names->getReceivedMessageCount(), 512);
    ASSERT_EQ (dump->GetMessageState(), eQORMsgState_Complete);
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Patch_Dump (dump.get(), &preset));
    // Bank 1, patch 2 is preset 1 * 128 + 2 = 130 in the simulator's flat numbering.
    EXPECT_EQ (preset.values, SimulatedXJ5::presetValues (130, device.presetName (130)));
}

TEST_F (ThreadedFixture, RequestsFromSeveralThreadsAllCompleteWhileBroadcastsArrive)
{
    constexpr int perThread = 25;
    std::vector<std::unique_ptr<QORMidiMessage>> requests;
    // All 75 requests exist before a thread starts, so the vector is not resized while the senders
    // index it.
    for (int i = 0; i < 3 * perThread; ++i)
        requests.push_back (patchNumRequest());

    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t)
        senders.emplace_back (
            [&, t]
            {
                for (int i = 0; i < perThread; ++i)
                    engine.EnqueueOutgoingMessage (requests[(size_t) (t * perThread + i)].get());
            });

    std::thread broadcaster (
        [&]
        {
            for (int i = 0; i < 50; ++i)
            {
                device.sendTempo();
                device.sendTuner (i % 12, i % 6, 64);
                juce::Thread::sleep (1);
            }
        });

    const auto allReleased = [&]
    { return std::all_of (requests.begin(), requests.end(), [] (const auto& r) { return released (*r); }); };

    // Counts the polls that found the tempo LED on. Requiring at least one proves a broadcast got
    // through, not just the replies.
    int tempoSeen = 0;
    const bool allDone = waitUntil (
        [&]
        {
            tempoSeen += engine.QueryTempoLED() ? 1 : 0;
            QORSysexMsg::PAYLOAD_TUNER tuner;
            // The tuner result is ignored. The call is there to read the tuner state from this
            // thread while broadcasts are coming in.
            engine.QueryTuner (&tuner);
            return tempoSeen > 0 && allReleased();
        });

    // Joined before the assertion below, because a failed ASSERT returns at once and destroying a
    // std::thread that is still joinable terminates the program.
    for (auto& sender : senders)
        sender.join();
    broadcaster.join();

    ASSERT_TRUE (allDone);
    for (const auto& request : requests)
        EXPECT_EQ (request->GetMessageState(), eQORMsgState_Complete);
}

TEST_F (ThreadedFixture, StoppingWithRequestsQueuedReleasesThemAll)
{
    std::vector<std::unique_ptr<QORMidiMessage>> requests;
    // Pausing first keeps the ten requests in the queue, so that closing has something to release.
    engine.PauseOutgoingMessages (true);
    for (int i = 0; i < 10; ++i)
    {
        requests.push_back (patchNumRequest());
        engine.EnqueueOutgoingMessage (requests.back().get());
    }

    // The states are read straight after this returns, with no wait, so closing must have released
    // the queue by then. The 3000 ms timeouts play no part.
    EXPECT_TRUE (engine.closeMidi());
    for (const auto& request : requests)
        EXPECT_EQ (request->GetMessageState(), eQORMsgState_TimedOut);

    requests.clear();
}

TEST_F (ThreadedFixture, AnUnansweredRequestTimesOutAndTheNextGoesThrough)
{
    auto lost = patchNumRequest (50);
    auto next = patchNumRequest();
    // The fault is set before anything is queued, so it hits the first request. The second one
    // completes, which shows that the drop applies once.
    device.injectFault (SimulatedXJ5::Fault::drop);
    engine.EnqueueOutgoingMessage (lost.get());
    engine.EnqueueOutgoingMessage (next.get());

    ASSERT_TRUE (waitUntil ([&] { return released (*next); }));
    EXPECT_EQ (lost->GetMessageState(), eQORMsgState_TimedOut);
    EXPECT_EQ (next->GetMessageState(), eQORMsgState_Complete);
}

TEST_F (ThreadedFixture, TheReleaseListenerIsToldOfEachRequestOnTheEnginesThreadUntilItIsCleared)
{
    // Atomic because the listener increments it on the engine's thread while this thread reads it.
    std::atomic<int> heard { 0 };
    engine.SetReleaseListener ([&heard] { ++heard; });

    std::vector<std::unique_ptr<QORMidiMessage>> requests;
    for (int i = 0; i < 20; ++i)
    {
        requests.push_back (patchNumRequest());
        engine.EnqueueOutgoingMessage (requests.back().get());
    }

    ASSERT_TRUE (waitUntil ([&] { return heard.load() == 20; }));
    // Read as soon as the twentieth call is counted, so a request's final state must be in place
    // before the listener is told of it.
    for (const auto& request : requests)
        EXPECT_EQ (request->GetMessageState(), eQORMsgState_Complete);

    // An empty function clears the listener. It captures a local by reference, so it must not be
    // called after this test body ends.
    engine.SetReleaseListener ({});
    auto after = patchNumRequest();
    engine.EnqueueOutgoingMessage (after.get());
    ASSERT_TRUE (waitUntil ([&] { return released (*after); }));
    EXPECT_EQ (heard.load(), 20);
}

TEST_F (ThreadedFixture, AVanishedDeviceIsReopenedWhenItComesBack)
{
    device.unplug();
    engine.RefreshDeviceList();
    // The engine's thread notices the loss in its own time, so the test waits for it. Plugging in
    // again earlier could hide the disconnection altogether.
    ASSERT_TRUE (waitUntil ([&] { return ! engine.QueryMidiConnections(); }));

    device.plugIn();
    engine.RefreshDeviceList();
    // The test does not call openMidiIn or openMidiOut again: the engine has to restore both
    // connections itself after the list is refreshed.
    ASSERT_TRUE (waitUntil ([&] { return engine.QueryMidiConnections(); }));

    auto request = patchNumRequest();
    engine.EnqueueOutgoingMessage (request.get());
    ASSERT_TRUE (waitUntil ([&] { return released (*request); }));
    EXPECT_EQ (request->GetMessageState(), eQORMsgState_Complete);
}
