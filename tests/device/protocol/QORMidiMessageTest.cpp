/*
 * Pins down the life of a single request without an engine: it starts pending, collects replies,
 * and ends complete or timed out. Times are passed in as numbers, so no test has to wait. The
 * stored time stamp drives the time-out, a partial reply renews it, and asking isTimedOut can
 * itself change the state. While the lock is set, the sender is shown a pending request whatever
 * the stored state.
 */
#include "device/protocol/QORMidiMessage.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    juce::MidiMessage bytes (std::initializer_list<juce::uint8> list)
    {
        const std::vector<juce::uint8> data (list);
        return juce::MidiMessage (data.data(), (int) data.size());
    }

    // PARAM_SET request for model 8 (checksum not relevant to the request object).
    const auto paramSet = bytes ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x02, 0x6A, 0x00, 0x01, 0x00, 0x55, 0xF7 });
    // The replies differ in byte 5 and in length, 9 and 8 bytes, so a test can tell which one it
    // got.
    const auto replyA = bytes ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x32, 0x01, 0x11, 0xF7 });
    const auto replyB = bytes ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x33, 0x22, 0xF7 });

    std::vector<juce::uint8> toVector (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return { data, data + block.getSize() };
    }
} // namespace

TEST (QORMidiMessage, AFreshRequestIsPendingWithoutRepliesAndReadsAsOpcodeZero)
{
    QORMidiMessage request (3000);
    EXPECT_EQ (request.GetMessageState(), eQORMsgState_Pending);
    EXPECT_EQ (request.getReceivedMessageCount(), 0);
    EXPECT_EQ (request.getSentMessageOpcode(), 0);
    EXPECT_EQ (request.m_expectedReplyCount.load(), 1);
    EXPECT_EQ (request.m_requesterFlags, 0u);
    // The time stamp was never set, so no amount of time runs it out.
    EXPECT_FALSE (request.isTimedOut (100000));
}

TEST (QORMidiMessage, OpcodeIsByteFiveOfASysExOfAtLeastSixBytes)
{
    struct Case
    {
        juce::MidiMessage message;
        unsigned char opcode;
    };
    // The second case ends right on byte 5; the third is one byte short of it and reads as 0.
    const Case cases[] = {
        { paramSet, 0x02 },
        { bytes ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x14 }), 0x14 },
        { bytes ({ 0xF0, 0x00, 0x7F, 0x7F, 0xF7 }), 0x00 },
        { juce::MidiMessage::controllerEvent (3, 15, 127), 0x00 },
    };

    for (const auto& c : cases)
    {
        QORMidiMessage request (3000);
        request.setMidiMessage (c.message);
        EXPECT_EQ (request.getSentMessageOpcode(), c.opcode);
    }
}

TEST (QORMidiMessage, APartialReplyKeepsItPendingAndRestartsTheTimeStamp)
{
    auto sent = paramSet;
    QORMidiMessage request (sent, 3000);
    request.m_expectedReplyCount = 2;
    request.setTimestamp (1000);

    EXPECT_FALSE (request.receivedMessage (replyA, 2500));
    EXPECT_EQ (request.GetInternalMessageState(), eQORMsgState_Pending);
    // 5500 - 2500 = 3000 is not over the limit, while 5500 - 1000 = 4500 would have been.
    EXPECT_FALSE (request.isTimedOut (5500)); // 3000 after the reply, not after sending
    // This reply comes 3100 after the first and is still taken: receivedMessage does not apply the
    // time-out itself.
    EXPECT_TRUE (request.receivedMessage (replyB, 5600));
    EXPECT_EQ (request.GetInternalMessageState(), eQORMsgState_Complete);
}

TEST (QORMidiMessage, ARepliesFiledAfterCompletionAreNotStored)
{
    QORMidiMessage request (3000);
    EXPECT_TRUE (request.receivedMessage (replyA, 1));
    EXPECT_FALSE (request.receivedMessage (replyB, 2));
    EXPECT_EQ (request.getReceivedMessageCount(), 1);
}

TEST (QORMidiMessage, TimesOutOnlyStrictlyAfterItsTimeOut)
{
    struct Case
    {
        juce::uint32 sentAt, now;
        bool timedOut;
    };
    // The difference is taken in 32 bits: 0x100 - 0xFFFFFF00 wraps to 512. In the last case now
    // lies 4000 before the stamp, and that size alone exceeds 3000.
    const Case cases[] = {
        { 1000, 4000, false },
        { 1000, 4001, true },
        { 0, 999999, false },                // never sent
        { 0xFFFFFF00u, 0x00000100u, false }, // counter wrapped: 512 ms apart
        { 5000, 1000, true },                // absolute difference
    };

    for (const auto& c : cases)
    {
        QORMidiMessage request (3000);
        request.setTimestamp (c.sentAt);
        EXPECT_EQ (request.isTimedOut (c.now), c.timedOut) << c.sentAt << " " << c.now;
        // isTimedOut does more than answer: once the limit is passed it moves the request to timed
        // out.
        EXPECT_EQ (request.GetInternalMessageState(), c.timedOut ? eQORMsgState_TimedOut : eQORMsgState_Pending);
    }
}

TEST (QORMidiMessage, TheTimeToTheTimeOutEndsExactlyWhenItTimesOut)
{
    struct Case
    {
        juce::uint32 sentAt, now, timeToTimeOut;
    };
    // The result is 3001 minus the time passed, but not below 0: 3001 - 512 = 2489 for the wrapped
    // case. It is 3001 because a difference of exactly 3000 has not timed out yet.
    const Case cases[] = {
        { 1000, 1000, 3001 },
        { 1000, 4000, 1 },
        { 1000, 4001, 0 },
        { 1000, 9000, 0 },
        { 0xFFFFFF00u, 0x00000100u, 2489 }, // counter wrapped: 512 ms apart
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sentAt) + " " + juce::String (c.now));
        QORMidiMessage request (3000);
        request.setTimestamp (c.sentAt);
        ASSERT_EQ (request.getTimeToTimeOut (c.now), c.timeToTimeOut);
        // At 0 the millisecond before may already be over the limit, so only the second check
        // applies. The false check comes first because a true one changes the state.
        if (c.timeToTimeOut > 0)
        {
            EXPECT_FALSE (request.isTimedOut (c.now + c.timeToTimeOut - 1));
        }
        EXPECT_TRUE (request.isTimedOut (c.now + c.timeToTimeOut));
    }

    // Never sent, or answered: it never times out.
    constexpr auto never = std::numeric_limits<juce::uint32>::max();
    QORMidiMessage unsent (3000);
    EXPECT_EQ (unsent.getTimeToTimeOut (999999), never);
    QORMidiMessage answered (3000);
    answered.setTimestamp (10);
    answered.receivedMessage (replyA, 20);
    EXPECT_EQ (answered.getTimeToTimeOut (90000), never);
}

TEST (QORMidiMessage, ACompletedRequestNeverTimesOut)
{
    QORMidiMessage request (3000);
    request.setTimestamp (10);
    request.receivedMessage (replyA, 20);
    EXPECT_FALSE (request.isTimedOut (90000));
    EXPECT_EQ (request.GetInternalMessageState(), eQORMsgState_Complete);
}

TEST (QORMidiMessage, TheSenderSeesPendingWhileTheEngineHoldsTheRequest)
{
    QORMidiMessage request (3000);
    request.SetMessageLock (true);

    // States set under the lock are stored but not shown. The last one, timed out, appears when
    // the lock comes off.
    for (auto state : { eQORMsgState_Complete, eQORMsgState_TimedOut })
    {
        request.SetMessageState (state);
        EXPECT_EQ (request.GetMessageState(), eQORMsgState_Pending);
    }

    // The lock must also be off before the request is destroyed, or its destructor asserts in
    // builds with assertions.
    request.SetMessageLock (false);
    EXPECT_EQ (request.GetMessageState(), eQORMsgState_TimedOut);
}

TEST (QORMidiMessage, ReadingAReplyPastTheCountLeavesTheOutputAlone)
{
    QORMidiMessage request (3000);
    request.m_expectedReplyCount = 2;
    request.receivedMessage (replyA, 1);

    juce::MidiMessage out = replyB;
    // Replies count from 0, so with one stored, index 1 is past the end.
    EXPECT_FALSE (request.getReceivedMessage (out, 1));
    EXPECT_EQ (out.getRawDataSize(), replyB.getRawDataSize());
    EXPECT_EQ (out.getRawData()[5], 0x33);

    EXPECT_TRUE (request.getReceivedMessage (out, 0));
    EXPECT_EQ (out.getRawData()[5], 0x32);
}

TEST (QORMidiMessage, ExportAppendsSentBytesThenEveryReplyInArrivalOrder)
{
    auto sent = paramSet;
    QORMidiMessage request (sent, 3000);
    request.m_expectedReplyCount = 2;
    request.receivedMessage (replyA, 1);
    request.receivedMessage (replyB, 2);

    // The byte already in the block has to survive in front of the exported ones.
    juce::MemoryBlock block ("\x01", 1);
    request.exportToMemoryBlock (block, true, true);

    const std::vector<juce::uint8> expected {
        0x01, 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x02, 0x6A, 0x00, 0x01, 0x00, 0x55, 0xF7, 0xF0, 0x00,
        0x7F, 0x7F, 0x08, 0x32, 0x01, 0x11, 0xF7, 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x33, 0x22, 0xF7,
    };
    EXPECT_EQ (toVector (block), expected);

    juce::MemoryBlock repliesOnly;
    // 9 + 8 bytes: the 12 sent bytes are left out.
    request.exportToMemoryBlock (repliesOnly, false, true);
    EXPECT_EQ (repliesOnly.getSize(), 17u);
}

TEST (QORMidiMessage, AControllerRequestReportsOpcodeZero)
{
    auto controller = juce::MidiMessage::controllerEvent (3, 15, 127);
    QORMidiMessage request (controller, 3000);
    EXPECT_EQ (request.getSentMessageOpcode(), 0);
}
