/*
 * Feeds framed messages straight into the engine's ProcessSysex and checks where each one goes:
 * filed with the request in flight, raised as a latch for the program to query, both, or neither.
 * The fixture sets the shared device id to 8, the model that message() frames by default, and
 * leaves it at 3 afterwards. process() delivers one message with or without a request, and
 * raisedLatch() then reads and clears the latches, so that each table row starts with none raised.
 * The later tests cover what a single message cannot show, such as series of replies, several
 * notices in a row and messages that do not read.
 */
#include "device/protocol/QORMidiProcessing.h"
#include "support/FakeClock.h"
#include "support/SimulatedXJ5.h"

#include <gtest/gtest.h>

namespace
{
    // Names the latch a message is expected to raise, so that a table row can hold one value
    // instead of nine flags.
    enum class Latch
    {
        none,
        tempo,
        tuner,
        looper,
        knob,
        modifier,
        patchNum,
        resync,
        disconnect,
        states
    };

    // Messages are framed with the frame codec; the matching rules are what is under test here.
    juce::MidiMessage message (juce::uint8 opcode, std::vector<juce::uint8> payload = {}, juce::uint8 model = 8)
    {
        return SimulatedXJ5::frame (opcode, payload, model);
    }

    struct MatchingFixture : ::testing::Test
    {
        // The id is static and outlives the fixture, so the destructor has to set it again;
        // otherwise tests that run later would inherit model 8.
        MatchingFixture() { QORSysexMsg::g_deviceId = 8; }
        ~MatchingFixture() override { QORSysexMsg::g_deviceId = 3; }

        // A null inFlight means that no request is waiting. The raw bytes and the message passed
        // along must be the same data, so both come from one local copy, which lives only as long
        // as the call.
        bool process (const juce::MidiMessage& m, QORMidiMessage* inFlight)
        {
            auto copy = m;
            return engine.ProcessSysex (copy.getRawData(), copy.getRawDataSize(), inFlight, &copy);
        }

        // Reads and clears every latch; returns the one raised, or none, or fails on two.
        Latch raisedLatch()
        {
            // Real payloads are needed even though their content is not looked at: a data latch
            // queried with a null pointer stays raised and would spill into the next row.
            QORSysexMsg::PAYLOAD_TUNER tuner;
            QORSysexMsg::PAYLOAD_LOOPER_STATE looper;
            QORSysexMsg::PAYLOAD_BROADCAST_KNOB knob;
            QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER modifier;
            QORSysexMsg::PAYLOAD_PATCHNUM patchNum;

            // Building the array runs all nine queries before the loop looks at any result.
            // Stopping at the first raised latch would leave the others standing for the next
            // call.
            const std::pair<Latch, bool> raised[] = {
                { Latch::tempo, engine.QueryTempoLED() },
                { Latch::tuner, engine.QueryTuner (&tuner) },
                { Latch::looper, engine.QueryLooperState (&looper) },
                { Latch::knob, engine.QueryBroadcastKnob (&knob) },
                { Latch::modifier, engine.QueryBroadcastModifier (&modifier) },
                { Latch::patchNum, engine.QueryPatchNum (&patchNum, nullptr) },
                { Latch::resync, engine.QueryResyncFlag() },
                { Latch::disconnect, engine.QueryDisconnectEditorFlag() },
                { Latch::states, engine.QueryStatesFlag() },
            };

            Latch found = Latch::none;
            for (const auto& [latch, isRaised] : raised)
            {
                if (isRaised)
                {
                    EXPECT_EQ (found, Latch::none) << "two latches raised";
                    found = latch;
                }
            }
            return found;
        }

        // Members are constructed in the order they are declared, so the clock and the ports must
        // stand before the engine, which is given both.
        FakeClock clock;
        VirtualMidiPorts ports;
        // In stepped mode the test drives the engine itself. Here it makes no passes at all and
        // calls ProcessSysex directly.
        QORMidiProcessing engine { ports, clock, QORMidiProcessing::Threading::stepped };
    };

    // One reply, the request it meets and the outcome. The request is made anew for each row,
    // while the engine and its latches are shared by all rows.
    struct Row
    {
        juce::uint8 reply;
        std::vector<juce::uint8> payload;
        int sent; // -1: no request in flight
        // True when the request counts the reply as its own. This is independent of the latch:
        // some notices, such as 0x38 to a 0x38 request, do both.
        bool filed;
        // A new request expects 1, so 1 also means that the reply has left the count alone. Only
        // replies that announce how many messages follow change it, and only when they are filed.
        int expectedAfter; // the request's expected count after the reply
        Latch latch;
    };
} // namespace

TEST_F (MatchingFixture, EveryReplyKindMatchesOnlyItsRequestsAndLatchesOnlyDeviceNotices)
{
    std::vector<Row> rows;

    // Replies that answer only a request of their own opcode.
    for (juce::uint8 op : std::initializer_list<juce::uint8> { 0x01, 0x08, 0x0F, 0x11, 0x12, 0x13, 0x15, 0x16, 0x17,
                                                               0x18, 0x1A, 0x1C, 0x20, 0x28, 0x2A, 0x2F, 0x30, 0x31,
                                                               0x35, 0x36, 0x3A, 0x44, 0x45, 0x47, 0x48 })
    {
        // Each opcode is tried against its own request, against 0x03, which is not in the list,
        // and with no request. The last two must leave no trace: these replies are not notices, so
        // they raise no latch either.
        rows.push_back ({ op, { 0x01 }, op, true, 1, Latch::none });
        rows.push_back ({ op, { 0x01 }, 0x03, false, 1, Latch::none });
        rows.push_back ({ op, { 0x01 }, -1, false, 1, Latch::none });
    }

    // A reply can answer a request of another opcode, as 0x29 does for 0x0E. 0x64 is a status
    // whose first byte names the opcode it answers, so { 0x09, 0 } fits a 0x09 request and not
    // 0x1D. 0x14 is an answer only to 0x14 and otherwise a preset notice, while 0x0D, 0x10 and
    // 0x21 go to their latch even when a request of their own opcode waits.
    const std::vector<Row> special = {
        { 0x02, {}, 0x02, true, 1, Latch::none },
        { 0x02, {}, 0x2E, true, 1, Latch::none },
        { 0x02, {}, 0x07, false, 1, Latch::none },
        { 0x07, {}, 0x07, true, 1, Latch::none },
        { 0x07, {}, 0x3B, true, 1, Latch::none },
        { 0x07, {}, 0x02, false, 1, Latch::none },
        { 0x0D, { 3, 2, 64 }, 0x0D, false, 1, Latch::tuner },
        { 0x0D, { 3, 2, 64 }, -1, false, 1, Latch::tuner },
        { 0x0E, {}, 0x0E, true, 1, Latch::none },
        { 0x0E, {}, 0x14, false, 1, Latch::states },
        { 0x10, {}, 0x10, false, 1, Latch::tempo },
        { 0x14, { 1, 5 }, 0x14, true, 1, Latch::none },
        { 0x14, { 1, 5 }, 0x3C, false, 1, Latch::patchNum },
        { 0x14, { 1, 5 }, -1, false, 1, Latch::patchNum },
        { 0x21, {}, 0x21, false, 1, Latch::resync },
        { 0x23, { 1, 2 }, 0x23, true, 1, Latch::looper },
        { 0x23, { 1, 2 }, 0x02, false, 1, Latch::looper },
        { 0x29, { 3 }, 0x0E, true, 1, Latch::none },
        { 0x29, { 3 }, 0x29, true, 1, Latch::none },
        { 0x29, { 3 }, 0x14, false, 1, Latch::none },
        { 0x2C, { 0 }, 0x2B, true, 1, Latch::none },
        { 0x2C, { 0 }, 0x2C, true, 1, Latch::none },
        { 0x2C, { 0 }, 0x01, false, 1, Latch::none },
        { 0x32, { 0, 5, 0 }, 0x01, true, 7, Latch::none },
        { 0x32, { 0, 5, 0 }, 0x12, true, 7, Latch::none },
        { 0x32, { 0, 0x10, 0x01 }, 0x2B, true, 146, Latch::none },
        { 0x32, { 0, 5, 0 }, 0x02, false, 1, Latch::none },
        { 0x33, {}, 0x12, true, 1, Latch::none },
        { 0x33, {}, 0x1F, false, 1, Latch::none },
        { 0x38, { 5, 0, 64 }, 0x38, true, 1, Latch::knob },
        { 0x38, { 5, 0, 64 }, -1, false, 1, Latch::knob },
        { 0x39, { 9 }, 0x39, true, 1, Latch::modifier },
        { 0x39, { 9 }, 0x38, false, 1, Latch::modifier },
        { 0x46, { 0x05, 0 }, 0x46, true, 199, Latch::none }, // preset and two cabinets
        { 0x46, { 0x0F, 0 }, 0x46, true, 331, Latch::none },
        { 0x46, { 0x00, 0 }, 0x46, true, 67, Latch::none },
        { 0x46, { 0x05, 0 }, 0x03, false, 1, Latch::none },
        { 0x61, { 0x00, 0x02, 0 }, 0x43, true, 6, Latch::none }, // 256 bytes
        { 0x61, { 0x00, 0x02, 0 }, 0x03, false, 1, Latch::none },
        { 0x62, {}, 0x43, true, 1, Latch::none },
        { 0x63, {}, 0x43, true, 1, Latch::none },
        { 0x62, {}, 0x03, false, 1, Latch::none },
        { 0x64, { 0x09, 0 }, 0x09, true, 1, Latch::none },
        { 0x64, { 0x09, 5 }, 0x09, true, 1, Latch::none },
        { 0x64, { 0x09, 0 }, 0x1D, false, 1, Latch::none },
        { 0x64, { 0x1F, 0 }, 0x1F, true, 1, Latch::none },
        { 0x64, { 0x42, 0 }, 0x42, true, 1, Latch::none },
        { 0x64, { 0x42, 0 }, 0x14, false, 1, Latch::disconnect },
        { 0x64, { 0x42, 0 }, -1, false, 1, Latch::disconnect },
        { 0x67, {}, 0x40, true, 1, Latch::none },
        { 0x68, {}, 0x40, true, 1, Latch::none },
        { 0x69, {}, 0x40, true, 1, Latch::none },
        { 0x68, {}, 0x19, false, 1, Latch::none },
        { 0x74, { 106, 0, 70, 0, 0 }, 0x1F, true, 4, Latch::none },
        { 0x74, { 106, 0, 64, 0, 0 }, 0x1F, true, 3, Latch::none },      // one full data message
        { 0x74, { 106, 0, 0, 0, 0 }, 0x1F, true, 2, Latch::none },       // no data message
        { 0x74, { 106, 0, 0x01, 0x01, 0 }, 0x1F, true, 5, Latch::none }, // 129 values
        { 0x74, { 106, 0, 70, 0, 0 }, 0x01, false, 1, Latch::none },
        { 0x75, {}, 0x1F, true, 1, Latch::none },
        { 0x76, {}, 0x1F, true, 1, Latch::none },
        { 0x77, {}, 0x03, true, 1, Latch::none },
        { 0x78, {}, 0x1C, true, 1, Latch::none },
        { 0x79, {}, 0x46, true, 1, Latch::none },
        { 0x78, {}, 0x19, false, 1, Latch::none },
        { 0x7A, {}, 0x19, true, 1, Latch::none },
        { 0x7B, {}, 0x40, true, 1, Latch::none },
        { 0x7B, {}, 0x44, true, 1, Latch::none },
        { 0x7C, {}, 0x46, true, 1, Latch::none },
        { 0x7C, {}, 0x03, false, 1, Latch::none },
        { 0x05, {}, 0x05, false, 1, Latch::none }, // answers nothing
        { 0x42, {}, 0x42, false, 1, Latch::none },
        { 0x00, {}, 0x00, false, 1, Latch::none },
        { 0x7D, {}, 0x7D, false, 1, Latch::none },
    };
    rows.insert (rows.end(), special.begin(), special.end());

    for (const auto& row : rows)
    {
        std::unique_ptr<QORMidiMessage> request;
        if (row.sent >= 0)
        {
            // The count and the expected number build up in the request, so each row needs a new
            // one. Without a request the pointer stays null, which process() passes on.
            request = std::make_unique<QORMidiMessage> (3000);
            request->setMidiMessage (message ((juce::uint8) row.sent, { 0x00 }));
        }

        // True even for the rows that answer nothing and raise nothing, so the return value does
        // not tell whether the message was of use.
        EXPECT_TRUE (process (message (row.reply, row.payload), request.get()));

        // The casts to int matter: a juce::uint8 would be printed as a character.
        const auto trace = ::testing::Message() << "reply 0x" << std::hex << (int) row.reply << " to 0x" << row.sent;
        if (request != nullptr)
        {
            EXPECT_EQ (request->getReceivedMessageCount(), row.filed ? 1 : 0) << trace;
            // Counts are sent as 7-bit bytes, low one first. 0x32 with 0x10, 0x01 announces 16 +
            // 128 = 144 messages, plus header and end 146. For 0x74, 70 values need two messages
            // of up to 64, plus two makes 4. For 0x46 the total is 1 + 66 for the preset and 66
            // more for each bit set: 0x05 has two bits, which gives 199.
            EXPECT_EQ (request->m_expectedReplyCount.load(), row.expectedAfter) << trace;
        }
        // Runs for each row, also where no latch is expected, because it clears the latches for
        // the next one.
        EXPECT_EQ (raisedLatch(), row.latch) << trace;
    }
}

TEST_F (MatchingFixture, OnlyTheMakersMessagesFromTheAddressedModelCount)
{
    auto request = std::make_unique<QORMidiMessage> (3000);
    request->setMidiMessage (message (0x14));

    auto foreign = message (0x14, { 1, 5 });
    juce::MemoryBlock bytes (foreign.getRawData(), (size_t) foreign.getRawDataSize());
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    // Changes one byte of the maker's part of the header. The rest stays a well-formed 0x14
    // message, which would otherwise answer the request.
    data[2] = 0x20;
    // The checksum is the last byte before 0xF7 and covers everything in front of it, 0xF0
    // included. It has to be made anew, or the message would be refused for its checksum and the
    // test would say nothing about the header.
    data[bytes.getSize() - 2] = CalculateChecksum (data, bytes.getSize() - 2);

    process (juce::MidiMessage (data, (int) bytes.getSize()), request.get());
    // Sent a second time without a request, because a 0x14 that answers nothing would normally
    // raise the preset latch.
    process (juce::MidiMessage (data, (int) bytes.getSize()), nullptr);
    process (message (0x14, { 1, 5 }, 3), request.get()); // another model's reply
    process (message (0x14, { 1, 5 }, 3), nullptr);       // another model's notice
    EXPECT_EQ (request->getReceivedMessageCount(), 0);
    EXPECT_EQ (raisedLatch(), Latch::none);

    // WHO_AM_I addresses any model: the answer comes with the device's own.
    auto whoAmI = std::make_unique<QORMidiMessage> (3000);
    whoAmI->setMidiMessage (message (0x00, {}, 0x7F));
    process (message (0x64, { 0x00, 0 }, 8), whoAmI.get());
    EXPECT_EQ (whoAmI->GetInternalMessageState(), eQORMsgState_Complete);

    // A controller request is never answered.
    auto controller = juce::MidiMessage::controllerEvent (1, 15, 127);
    // A controller message has no SysEx opcode. The status below names opcode 0x00, so a missing
    // opcode read as zero would make it match by mistake.
    QORMidiMessage controllerRequest (controller, 3000);
    process (message (0x64, { 0x00, 0 }), &controllerRequest);
    EXPECT_EQ (controllerRequest.getReceivedMessageCount(), 0);
}

TEST_F (MatchingFixture, ChecksumsAreTestedExceptOnTunerStatesAndTempo)
{
    // Flips the lowest bit of the checksum byte and leaves the payload as it was, so a message
    // that still gets through was not tested.
    const auto corrupt = [] (const juce::MidiMessage& m)
    {
        juce::MemoryBlock bytes (m.getRawData(), (size_t) m.getRawDataSize());
        static_cast<juce::uint8*> (bytes.getData())[bytes.getSize() - 2] ^= 0x01;
        return juce::MidiMessage (bytes.getData(), (int) bytes.getSize());
    };

    QORMidiMessage request (3000);
    request.setMidiMessage (message (0x02));
    // The opcode fits the request, so only the checksum can keep this reply from being filed.
    process (corrupt (message (0x02, { 1, 2 })), &request);
    EXPECT_EQ (request.getReceivedMessageCount(), 0);

    process (corrupt (message (0x10)), nullptr);
    EXPECT_EQ (raisedLatch(), Latch::tempo);
    process (corrupt (message (0x0D, { 1, 2, 3 })), nullptr);
    EXPECT_EQ (raisedLatch(), Latch::tuner);

    // The device sends the states message without a checksum byte.
    const juce::uint8 states[] = { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x0E, 1, 2, 3, 4, 5, 0xF7 };
    process (juce::MidiMessage (states, (int) sizeof (states)), nullptr);
    EXPECT_EQ (raisedLatch(), Latch::states);

    // Four header bytes and the end byte, with no room for a model or an opcode. Such input, like
    // a null pointer, is refused with false before anything is read from it.
    const juce::uint8 tooShort[] = { 0xF0, 0x00, 0x7F, 0x7F, 0xF7 };
    auto shortMessage = juce::MidiMessage (tooShort, 5);
    EXPECT_FALSE (engine.ProcessSysex (tooShort, 5, &request, &shortMessage));
    EXPECT_FALSE (engine.ProcessSysex (nullptr, 8, &request, &shortMessage));
}

TEST_F (MatchingFixture, ASeriesHeaderIsCountedAgainstTheTotalItAnnounces)
{
    QORMidiMessage request (3000);
    request.setMidiMessage (message (0x01, { 106, 0 }));
    // The number a series request starts with, before the device has told the real one. If the
    // header did not replace it, the request would be complete after the header and two data
    // messages.
    request.m_expectedReplyCount = 3;

    // Announces five data messages, which makes seven with this header and the closing 0x33.
    process (message (0x32, { 0, 5, 0 }), &request);
    for (int i = 0; i < 5; ++i)
        process (message (0x01, { 106, 0, (juce::uint8) i, 0 }), &request);
    // Six messages have come, one short of the total, so the request has to go on waiting.
    EXPECT_EQ (request.GetInternalMessageState(), eQORMsgState_Pending);

    process (message (0x33), &request);
    EXPECT_EQ (request.GetInternalMessageState(), eQORMsgState_Complete);
    EXPECT_EQ (request.getReceivedMessageCount(), 7);
}

//==============================================================================
// Every preset the device went to is read, in the order it sent them: a move followed by another notice in the
// same pass is not lost. The expected mark goes with the newest.
TEST_F (MatchingFixture, ThePresetNumberNoticesAreReadInOrderAndTheNewestCarriesTheExpectedMark)
{
    // A 0x3C request does not take 0x14 as its answer, so both messages go to the latch although a
    // request is in flight.
    QORMidiMessage recall (3000);
    recall.setMidiMessage (message (0x3C, { 0, 1 }));

    process (message (0x14, { 0, 5 }), &recall);
    process (message (0x14, { 2, 44 }), &recall);
    // Set after both notices have arrived, and it must go with the second. The first read
    // therefore gives false and the second true.
    engine.SetPatchNumExpected (true);

    QORSysexMsg::PAYLOAD_PATCHNUM patch;
    // Starts as true, so that the false expected from the first read must have been written by the
    // query.
    bool expected = true;
    ASSERT_TRUE (engine.QueryPatchNum (&patch, &expected));
    EXPECT_EQ (patch.bank, 0);
    EXPECT_EQ (patch.patch, 5);
    EXPECT_FALSE (expected);
    // Taken between the two reads because the value belongs to the notice last read, not to the
    // last one that arrived; both are in already at this point.
    const auto first = engine.LastPatchNumArrival();
    ASSERT_TRUE (engine.QueryPatchNum (&patch, &expected));
    EXPECT_EQ (patch.bank, 2);
    EXPECT_EQ (patch.patch, 44);
    EXPECT_TRUE (expected);
    EXPECT_GT (engine.LastPatchNumArrival(), first);

    // Reading the last clears the mark too; a clear latch leaves it alone.
    engine.SetPatchNumExpected (true);
    // Nothing is latched, so the query fails and must not use up the mark, which then goes to the
    // notice of preset 3. Preset 4 comes after that read and gets none.
    EXPECT_FALSE (engine.QueryPatchNum (&patch, &expected));
    process (message (0x14, { 0, 3 }), nullptr);
    ASSERT_TRUE (engine.QueryPatchNum (&patch, &expected));
    EXPECT_TRUE (expected);
    process (message (0x14, { 0, 4 }), nullptr);
    ASSERT_TRUE (engine.QueryPatchNum (&patch, &expected));
    EXPECT_FALSE (expected);
}

TEST_F (MatchingFixture, ANoticeArrivingAfterItsRequestCompletedIsLatchedNotSwallowed)
{
    QORMidiMessage query (3000);
    query.setMidiMessage (message (0x14));

    process (message (0x14, { 0, 1 }), &query);  // the answer
    // The request expects one reply and has it, so it must not take this message, though the
    // opcode fits. Filed there, the preset change would be lost to the program.
    process (message (0x14, { 2, 44 }), &query); // a preset change on the device, same pass
    EXPECT_EQ (query.getReceivedMessageCount(), 1);

    QORSysexMsg::PAYLOAD_PATCHNUM patch;
    ASSERT_TRUE (engine.QueryPatchNum (&patch, nullptr));
    EXPECT_EQ (patch.bank, 2);
    EXPECT_EQ (patch.patch, 44);
}

TEST_F (MatchingFixture, IgnoreOnceSwallowsOnlyTheNextResync)
{
    // The setting is good for one message: the first resync uses it up and raises nothing, the
    // second is latched. The last query is false because reading the latch cleared it.
    engine.SetResyncIgnore (true);
    process (message (0x21), nullptr);
    EXPECT_FALSE (engine.QueryResyncFlag());
    process (message (0x21), nullptr);
    EXPECT_TRUE (engine.QueryResyncFlag());
    EXPECT_FALSE (engine.QueryResyncFlag());
}

TEST_F (MatchingFixture, ADataLatchReadIntoNothingStaysRaised)
{
    process (message (0x0D, { 7, 4, 70 }), nullptr);
    // With nowhere to put the data the query returns false and keeps it, so the next call with a
    // real payload still gets the reading.
    EXPECT_FALSE (engine.QueryTuner (nullptr));

    QORSysexMsg::PAYLOAD_TUNER tuner;
    ASSERT_TRUE (engine.QueryTuner (&tuner));
    EXPECT_EQ (tuner.note, 7);
    EXPECT_EQ (tuner.string, 4);
    EXPECT_EQ (tuner.deviation, 70);
    EXPECT_FALSE (engine.QueryTuner (&tuner));
}

TEST_F (MatchingFixture, AMessageThatDoesNotReadRaisesNoDataLatch)
{
    process (message (0x38, { 5, 0 }), nullptr); // not whole triples
    QORSysexMsg::PAYLOAD_BROADCAST_KNOB knob;
    EXPECT_FALSE (engine.QueryBroadcastKnob (&knob));
}

TEST_F (MatchingFixture, AMessageThatDoesNotReadLeavesTheRaisedLatchHoldingTheLastGoodOne)
{
    // Each triple is an id in two 7-bit bytes, low one first, and a position. 0x15, 0x01 is 21 +
    // 128 = 149.
    process (message (0x38, { 0x15, 0x01, 64, 3, 0, 100 }), nullptr); // ids 149 and 3
    // Must neither clear the latch nor write over part of it: the count and both pairs below are
    // those of the message before.
    process (message (0x38, { 5, 0 }), nullptr);                      // not whole triples

    QORSysexMsg::PAYLOAD_BROADCAST_KNOB knob;
    ASSERT_TRUE (engine.QueryBroadcastKnob (&knob));
    EXPECT_EQ (knob.count, 2);
    EXPECT_EQ (knob.paramIds[0], 149);
    EXPECT_EQ (knob.positions[0], 64);
    EXPECT_EQ (knob.paramIds[1], 3);
    EXPECT_EQ (knob.positions[1], 100);
}

TEST_F (MatchingFixture, ARefusedBlockReadCompletesWithItsOneStatusReply)
{
    QORMidiMessage request (3000);
    request.setMidiMessage (message (0x1F, { 106, 0 }));
    // Set to the count of a series on purpose. With the default of 1, any reply would complete the
    // request and the test would prove nothing.
    request.m_expectedReplyCount = 3;

    // A status that names the request's own opcode ends the series at once, since no data will
    // follow. Otherwise the request would wait for two more messages until its time-out.
    process (message (0x64, { 0x1F, 5 }), &request);
    EXPECT_EQ (request.GetInternalMessageState(), eQORMsgState_Complete);
    EXPECT_EQ (request.getReceivedMessageCount(), 1);
}
