#include "device/protocol/SysExMultiMsgTimer.h"
#include "support/EngineFixture.h"
#include "support/SysexFrames.h"

namespace
{
    // A short preset stream as stored in a file: start, one data message, end.
    juce::MemoryBlock storedStream()
    {
        juce::MemoryBlock stream;
        for (const auto& message : { SimulatedXJ5::frame (SYSEX_PATCH_START, { 127, 127, 0, 0 }),
                                     SimulatedXJ5::frame (SYSEX_PATCH_DATA, { 64, 0, 1, 2, 3 }),
                                     SimulatedXJ5::frame (SYSEX_PATCH_END, { 0, 0, 0 }) })
            stream.append (message.getRawData(), (size_t) message.getRawDataSize());
        return stream;
    }

    struct UploaderFixture : EngineFixture
    {
        UploaderFixture() { uploader.SetMidiProcessing (&engine); }

        bool load (const juce::MemoryBlock& stream)
        {
            const auto* data = static_cast<const unsigned char*> (stream.getData());
            return uploader.SetSysexStream (data, (unsigned int) stream.getSize(), 8);
        }

        // One uploader tick and one engine pass, as the timer and the thread would interleave them.
        void tick (int count = 1)
        {
            for (int i = 0; i < count; ++i)
            {
                uploader.timerCallback();
                pass();
            }
        }

        int runToEnd (int maxTicks = 20)
        {
            for (int i = 0; i < maxTicks && uploader.GetTimerState() == SysExMultiMsgTimer::running; ++i)
            {
                tick();
                clock.advance (1000);
            }
            return uploader.GetTimerState();
        }

        int uploaded() const { return (int) device.received().size(); }

        // A stream stopped with its first message in flight, unanswered: the engine holds it until its time-out.
        void stopWithFirstMessageInFlight()
        {
            ASSERT_TRUE (load (storedStream()));
            device.injectFault (SimulatedXJ5::Fault::drop);
            ASSERT_TRUE (uploader.StartMessageStream (1));
            tick();
            ASSERT_TRUE (uploader.CancelMessageStream());
        }

        SysExMultiMsgTimer uploader;
    };
} // namespace

TEST_F (UploaderFixture, AnEmptyStreamIsDoneOnTheFirstTick)
{
    const unsigned char nothing = 0;
    EXPECT_TRUE (uploader.SetSysexStream (&nothing, 0, 8));
    ASSERT_TRUE (uploader.StartMessageStream (1));
    uploader.timerCallback();
    EXPECT_EQ (uploader.GetTimerState(), SysExMultiMsgTimer::done);
}

TEST_F (UploaderFixture, SendsEachMessageOnlyAfterThePreviousOneIsAcknowledged)
{
    ASSERT_TRUE (load (storedStream()));
    ASSERT_TRUE (uploader.StartMessageStream (1));

    // Each message leaves in the engine's pass after the tick that queued it, and the next is queued
    // in the tick after the pass that retired its acknowledged predecessor.
    const std::vector<std::pair<int, int>> afterTickAndPass = {
        { 1, SysExMultiMsgTimer::running }, { 1, SysExMultiMsgTimer::running }, { 2, SysExMultiMsgTimer::running },
        { 2, SysExMultiMsgTimer::running }, { 3, SysExMultiMsgTimer::running }, { 3, SysExMultiMsgTimer::running },
        { 3, SysExMultiMsgTimer::done },
    };

    for (const auto& [sent, state] : afterTickAndPass)
    {
        tick();
        EXPECT_EQ (uploaded(), sent);
        EXPECT_EQ (uploader.GetTimerState(), state);
    }

    const auto stream = storedStream();
    juce::MemoryBlock received;
    for (const auto& message : device.received())
        received.append (message.getRawData(), (size_t) message.getRawDataSize());
    EXPECT_EQ (received, stream);
}

TEST_F (UploaderFixture, EndsInEachFailureStateWhereTheFailureHappens)
{
    using Fault = SimulatedXJ5::Fault;
    struct Case
    {
        std::optional<Fault> fault;
        bool outputClosed;
        int state;
        int sent;
    };
    const Case cases[] = {
        { Fault::refuse, false, SysExMultiMsgTimer::deviceError, 1 },
        { Fault::drop, false, SysExMultiMsgTimer::timedOut, 1 },
        { Fault::badChecksum, false, SysExMultiMsgTimer::timedOut, 1 },
        { std::nullopt, true, SysExMultiMsgTimer::noOutput, 0 },
    };

    ASSERT_TRUE (load (storedStream()));

    for (const auto& c : cases)
    {
        const int before = uploaded();
        if (c.fault.has_value())
            device.injectFault (*c.fault, 5);
        if (c.outputClosed)
        {
            engine.closeMidiOut();
            checkPortsLater();
        }

        ASSERT_TRUE (uploader.StartMessageStream (1));
        EXPECT_EQ (runToEnd(), c.state);
        EXPECT_EQ (uploaded() - before, c.sent);
    }
}

// A device that went and came back between two refreshes of the device list leaves the ports open but dead.
// The stream stops at its first unanswered message, and the next request goes out on the ports opened again.
TEST_F (UploaderFixture, AStreamStoppedByADeadPortHasThePortsReopenedForTheNextRequest)
{
    ASSERT_TRUE (load (storedStream()));
    device.unplug();
    device.plugIn();

    ASSERT_TRUE (uploader.StartMessageStream (1));
    EXPECT_EQ (runToEnd(), SysExMultiMsgTimer::timedOut);
    EXPECT_EQ (uploaded(), 0);

    ASSERT_TRUE (uploader.StartMessageStream (1));
    EXPECT_EQ (runToEnd(), SysExMultiMsgTimer::done);
    EXPECT_EQ (uploaded(), 3);
}

TEST_F (UploaderFixture, AStreamThatIsNotAllWholeFramesIsRefusedAndSendsNothing)
{
    const auto whole = storedStream();
    const auto* bytes = static_cast<const juce::uint8*> (whole.getData());
    const auto size = whole.getSize();

    juce::MemoryBlock badChecksum (whole);
    static_cast<juce::uint8*> (badChecksum.getData())[10] ^= 0x01; // last byte of the first frame's payload

    juce::MemoryBlock strayBytes (bytes, 12);
    strayBytes.append ("\x01\x02", 2);
    strayBytes.append (bytes + 12, size - 12);

    juce::MemoryBlock cutShort (bytes, size - 1); // no F7 at the end

    for (const auto& stream : { badChecksum, strayBytes, cutShort })
    {
        EXPECT_FALSE (load (stream));
        ASSERT_TRUE (uploader.StartMessageStream (1));
        EXPECT_EQ (runToEnd(), SysExMultiMsgTimer::malformedStream);
        EXPECT_EQ (uploaded(), 0);
    }

    // A stream of another model has no message of this one: nothing to send is not "done".
    juce::MemoryBlock otherModel (whole);
    auto* other = static_cast<juce::uint8*> (otherModel.getData());
    for (size_t i = 0; i + 4 < otherModel.getSize(); ++i)
        if (other[i] == 0xF0)
            other[i + 4] = 6;
    EXPECT_FALSE (load (otherModel));

    // A model byte of 0x80 or above is no model, even where the stream's frames carry it.
    for (const unsigned char model : std::initializer_list<unsigned char> { 0x80, 0xF0 })
    {
        const auto statusModel = SysexTest::withByteFour (whole, model);
        EXPECT_FALSE (uploader.SetSysexStream (static_cast<const unsigned char*> (statusModel.getData()),
                                               (unsigned int) statusModel.getSize(), model));
        ASSERT_TRUE (uploader.StartMessageStream (1));
        EXPECT_EQ (runToEnd(), SysExMultiMsgTimer::malformedStream);
        EXPECT_EQ (uploaded(), 0);
    }
}

TEST_F (UploaderFixture, RefusesChangesWhileRunningAndKeepsItsInterval)
{
    ASSERT_TRUE (load (storedStream()));
    EXPECT_TRUE (uploader.SetTimeInterval (5));
    EXPECT_FALSE (uploader.SetTimeInterval (5));
    EXPECT_FALSE (uploader.SetTimeInterval (1001));
    EXPECT_FALSE (uploader.SetSysexStream (nullptr, 0, 8));

    ASSERT_TRUE (uploader.StartMessageStream (-1));
    EXPECT_FALSE (uploader.StartMessageStream (1));
    EXPECT_FALSE (load (storedStream()));
    EXPECT_TRUE (uploader.SetTimeInterval (1000));
    EXPECT_EQ (uploader.GetTimerState(), SysExMultiMsgTimer::running);
}

TEST_F (UploaderFixture, PausesResumesAndCancels)
{
    ASSERT_TRUE (load (storedStream()));
    EXPECT_FALSE (uploader.PauseMessageStream (true));
    EXPECT_FALSE (uploader.CancelMessageStream());

    ASSERT_TRUE (uploader.StartMessageStream (1));
    EXPECT_FALSE (uploader.PauseMessageStream (false));
    EXPECT_TRUE (uploader.PauseMessageStream (true));
    EXPECT_EQ (uploader.GetTimerState(), SysExMultiMsgTimer::paused);

    tick (3); // a paused stream does not step
    EXPECT_EQ (uploaded(), 0);

    EXPECT_TRUE (uploader.PauseMessageStream (false));
    tick();
    EXPECT_EQ (uploaded(), 1);
    EXPECT_TRUE (uploader.CancelMessageStream());
    EXPECT_EQ (uploader.GetTimerState(), SysExMultiMsgTimer::cancelled);
    tick (3);
    EXPECT_EQ (uploaded(), 1);
}

TEST_F (UploaderFixture, ARestartWhileTheEngineStillHoldsTheLastRequestDoesNotDeleteIt)
{
    ASSERT_NO_FATAL_FAILURE (stopWithFirstMessageInFlight());

    ASSERT_TRUE (uploader.StartMessageStream (1));
    uploader.DeleteSentMessages();
    clock.advance (3001);
    EXPECT_EQ (runToEnd(), SysExMultiMsgTimer::done); // the held request times out, then all is sent
    EXPECT_EQ (uploaded(), 4);
}

// A stream whose first message waits behind another still in flight (a stopped stream's, unanswered) is cancelled:
// that message is taken back from the engine and counts as not sent, and nothing of the stream goes out once the
// request ahead of it has timed out.
TEST_F (UploaderFixture, ACancelledStreamTakesBackTheMessageTheEngineHasNotSentYet)
{
    ASSERT_NO_FATAL_FAILURE (stopWithFirstMessageInFlight());

    ASSERT_TRUE (uploader.StartMessageStream (1));
    tick(); // queued behind it
    ASSERT_EQ (uploader.GetSentCount(), 1);
    ASSERT_TRUE (uploader.CancelMessageStream());
    EXPECT_EQ (uploader.GetSentCount(), 0);

    clock.advance (3001);
    tick (5);
    EXPECT_EQ (uploaded(), 1);
    EXPECT_EQ (uploader.GetTimerState(), SysExMultiMsgTimer::cancelled);
}
