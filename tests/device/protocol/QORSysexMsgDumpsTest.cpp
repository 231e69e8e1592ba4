/*
 * Covers the long transfers: preset and cabinet streams, the bundle that joins several of them,
 * and cabinet name lists. A stream is a start message, data messages of fixed size and an end
 * message with a checksum. Builders set how many replies a request expects. The tests then replace
 * that count with the number of replies they hold, replay them into the request and call the
 * reader on the completed series. Damaged copies of good streams show what the readers refuse.
 * Several layouts depend on the model byte, so it is set before building.
 */
#include "SysexTestSupport.h"

#include "device/protocol/SysexUtilities.h"

using namespace SysexTest;
using M = QORSysexMsg;

namespace
{
    // Builds one name reply: a two-byte number, low part first, and a 32-byte text field padded
    // with zeros whose final byte is the flag. The text may take at most 31 bytes, because the
    // copy has no bound and byte 31 belongs to the flag.
    Bytes cabname (juce::uint32 number, const char* text, juce::uint8 last = 0)
    {
        Bytes name (32, 0);
        std::copy (text, text + std::strlen (text), name.begin());
        name[31] = last;
        return framed (Bytes { 0x08, 0x12 } + septets (number, 2) + name);
    }

    // Replays `replies` into a freshly built request whose expected count is their number.
    template <typename Build>
    void answer (QORMidiMessage& request, Build build, const std::vector<Bytes>& replies)
    {
        // Building comes first because it sets the expected count that the next line replaces. A
        // failed ASSERT leaves just this helper, so the calling test carries on with a request
        // that got no replies.
        ASSERT_TRUE (build (request));
        request.m_expectedReplyCount = (int) replies.size();
        replay (request, replies);
    }
} // namespace

TEST (DumpMessages, DumpRequestsAskForTheModelsStreamLength)
{
    {
        ModelByte model (8);
        QORMidiMessage request (3000);
        M::PAYLOAD_PATCH_DUMP dump;
        dump.bank = 2;
        dump.patch = 44;
        ASSERT_TRUE (M::Create_Sysex_Patch_Dump (&request, &dump));
        // One start, 64 data messages and one end make 66.
        EXPECT_EQ (request.m_expectedReplyCount, 66);
        EXPECT_EQ (sentBytes (request), framed ({ 0x08, 0x03, 0x02, 0x2C }));

        M::PAYLOAD_CAB_DUMP cab;
        // Model 8 sends the cabinet number in two bytes, high part first: 200 = 1 * 128 + 72,
        // hence 01 48. Most other numbers here go low part first.
        cab.cabNumber = 200;
        ASSERT_TRUE (M::Create_Sysex_Cab_Dump (&request, &cab));
        EXPECT_EQ (request.m_expectedReplyCount, 66);
        EXPECT_EQ (sentBytes (request), framed ({ 0x08, 0x19, 0x01, 0x48 }));

        QORMidiMessage bundle (3000);
        ASSERT_TRUE (M::Create_Sysex_Patch_Plus_Cab_Dump (&bundle, 127, 127));
        // Just the first message is expected at this point, as the number of streams that follow
        // is not known when the request is built.
        EXPECT_EQ (bundle.m_expectedReplyCount, 1);
        EXPECT_EQ (sentBytes (bundle), framed ({ 0x08, 0x46, 0x7F, 0x7F }));
    }
    {
        ModelByte model (3);
        QORMidiMessage request (3000);
        M::PAYLOAD_CAB_DUMP cab;
        cab.cabNumber = 200;
        ASSERT_TRUE (M::Create_Sysex_Cab_Dump (&request, &cab));
        // Model 3 has one byte for the cabinet number, so 200 is cut to its low seven bits, 72 or
        // 0x48.
        EXPECT_EQ (sentBytes (request), framed ({ 0x03, 0x19, 0x48 }));

        M::PAYLOAD_PATCH_DUMP dump;
        ASSERT_TRUE (M::Create_Sysex_Patch_Dump (&request, &dump));
        // The expected count follows the model: 34 replies here against 66 for model 8.
        EXPECT_EQ (request.m_expectedReplyCount, 34);
    }
    {
        ModelByte model (4); // no preset streams
        QORMidiMessage request (3000);
        M::PAYLOAD_PATCH_DUMP dump;
        EXPECT_FALSE (M::Create_Sysex_Patch_Dump (&request, &dump));
    }
}

TEST (DumpMessages, StreamMessagesAreBuiltFull)
{
    ModelByte model (8);
    juce::MidiMessage out;

    M::PAYLOAD_PATCH_DATA data;
    // The array is filled with 64 values but the count says 63. The last slot must therefore go
    // out as zeros, not as the 0xFFFF stored there.
    data.count = 63;
    for (int i = 0; i < 64; ++i)
        data.values[i] = 0xFFFF;
    ASSERT_TRUE (M::Create_Sysex_Patch_Data (&out, &data));
    Bytes expected = Bytes { 0x08, 0x78, 0x3F, 0x00 };
    for (int i = 0; i < 63; ++i)
        expected = expected + Bytes { 0x7F, 0x7F, 0x03 };
    expected = expected + Bytes { 0, 0, 0 };
    EXPECT_EQ (bytesOf (out), framed (expected));

    M::PAYLOAD_PATCH_DATA read;
    // The builder accepts a partial count, but the reader insists on 64 even though the message
    // has its full length.
    EXPECT_FALSE (M::Parse_Sysex_Patch_Data (&out, &read)); // count 63

    data.count = 65;
    EXPECT_FALSE (M::Create_Sysex_Patch_Data (&out, &data));

    // The last field is split low part first: 0x1234 is 4660 = 36 * 128 + 52, hence 34 24.
    M::PAYLOAD_PATCH_START start { 1, 5, 0x1234 };
    ASSERT_TRUE (M::Create_Sysex_Patch_Start (&out, &start));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x77, 0x01, 0x05, 0x34, 0x24 }));

    // Two byte orders meet in one message: cabinet 200 goes high part first as 01 48, while the
    // word count 2048 = 16 * 128 goes low part first as 00 10.
    M::PAYLOAD_CABIR_START cabStart { 200, 2048 };
    ASSERT_TRUE (M::Create_Sysex_Cabir_Start (&out, &cabStart));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x7A, 0x01, 0x48, 0x00, 0x10 }));

    M::PAYLOAD_CABIR_DATA cabData;
    cabData.count = 1;
    cabData.words[0] = 0xFFFFFFFF;
    ASSERT_TRUE (M::Create_Sysex_Cabir_Data (&out, &cabData));
    // The size is the same for one word as for 32: 4 header bytes, model, opcode, a two-byte
    // count, 32 * 5 bytes of words, checksum and F7 make 170.
    EXPECT_EQ (out.getRawDataSize(), 170);
    // The slice is the count followed by the first word. A 32-bit word needs five bytes: four hold
    // 28 bits and the fifth the remaining four, so 0xFFFFFFFF ends in 0F.
    EXPECT_EQ (Bytes (out.getRawData() + 6, out.getRawData() + 13),
               (Bytes { 0x01, 0x00, 0x7F, 0x7F, 0x7F, 0x7F, 0x0F }));
    cabData.count = 33;
    EXPECT_FALSE (M::Create_Sysex_Cabir_Data (&out, &cabData));

    // Bit 31 lands in the fifth byte as bit 31 - 28 = 3, which is the final 08. Bit 0 is the
    // leading 01.
    M::PAYLOAD_CABIR_END cabEnd { 0x80000001 };
    ASSERT_TRUE (M::Create_Sysex_Cabir_End (&out, &cabEnd));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x7C, 0x01, 0x00, 0x00, 0x00, 0x08 }));

    // Here the cabinet number goes low part first, unlike in the start message: 300 = 2 * 128 + 44
    // gives 2C 02.
    M::PAYLOAD_DELETE_CABIR del { 300 };
    ASSERT_TRUE (M::Create_Sysex_Delete_Cabir (&out, &del));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x41, 0x2C, 0x02 }));
}

// No model is set here, because the reader picks the layout from the model byte inside the
// message. With 08 the number is two bytes, 1 * 128 + 72 = 200. With 03 it is one byte, 72, and
// the word count starts a byte earlier.
TEST (DumpMessages, CabinetStartFollowsTheModelOfTheMessage)
{
    M::PAYLOAD_CABIR_START start;
    auto xl = frame ({ 0x08, 0x7A, 0x01, 0x48, 0x00, 0x10 });
    ASSERT_TRUE (M::Parse_Sysex_Cabir_Start (&xl, &start));
    EXPECT_EQ (start.cabNumber, 200u);
    EXPECT_EQ (start.wordCount, 2048u);

    auto older = frame ({ 0x03, 0x7A, 0x48, 0x00, 0x10 });
    ASSERT_TRUE (M::Parse_Sysex_Cabir_Start (&older, &start));
    EXPECT_EQ (start.cabNumber, 72u);
    EXPECT_EQ (start.wordCount, 2048u);
}

TEST (DumpMessages, StreamReadersRefuseMalformedMessages)
{
    // Full bodies: 64 values of three bytes and 32 words of five bytes.
    const Bytes values64 (64 * 3, 0x01);
    const Bytes words32 (32 * 5, 0x01);

    using Reader = bool (*) (const juce::MidiMessage*);
    // Lambdas without captures convert to plain function pointers, so readers with different
    // payload types can share one table.
    const Reader patchData = [] (const juce::MidiMessage* m)
    {
        M::PAYLOAD_PATCH_DATA d;
        return M::Parse_Sysex_Patch_Data (m, &d);
    };
    const Reader cabData = [] (const juce::MidiMessage* m)
    {
        M::PAYLOAD_CABIR_DATA d;
        return M::Parse_Sysex_Cabir_Data (m, &d);
    };
    const Reader rawData = [] (const juce::MidiMessage* m)
    {
        M::PAYLOAD_RAWIR_DATA d;
        return M::Parse_Sysex_RawIR_Data (m, &d);
    };

    // A data message passes when opcode, count and length are all right. The rows break one at a
    // time: a count one too low with a full body, a right count with a short body, and raw IR
    // data, which has the cabinet layout but opcode 0x68 instead of 0x7B.
    const struct
    {
        const char* what;
        Reader read;
        Bytes bytes;
        bool ok;
    } cases[] = {
        { "patch data", patchData, framed (Bytes { 0x08, 0x78, 0x40, 0x00 } + values64), true },
        { "patch data count 63", patchData, framed (Bytes { 0x08, 0x78, 0x3F, 0x00 } + values64), false },
        { "patch data truncated", patchData, framed (Bytes { 0x08, 0x78, 0x40, 0x00 } + Bytes (30, 1)), false },
        { "cab data", cabData, framed (Bytes { 0x08, 0x7B, 0x20, 0x00 } + words32), true },
        { "cab data count 31", cabData, framed (Bytes { 0x08, 0x7B, 0x1F, 0x00 } + words32), false },
        { "cab data truncated", cabData, framed (Bytes { 0x08, 0x7B, 0x20, 0x00 } + Bytes (100, 1)), false },
        { "raw IR data as cab data", cabData, framed (Bytes { 0x08, 0x68, 0x20, 0x00 } + words32), false },
        { "raw IR data", rawData, framed (Bytes { 0x08, 0x68, 0x20, 0x00 } + words32), true },
        { "raw IR data truncated", rawData, framed (Bytes { 0x08, 0x68, 0x20, 0x00 } + Bytes (5, 1)), false },
    };

    for (const auto& c : cases)
    {
        auto m = message (c.bytes);
        EXPECT_EQ (c.read (&m), c.ok) << c.what;
    }

    M::PAYLOAD_RAWIR_START rawStart;
    auto rawStartMessage = frame ({ 0x08, 0x67, 0x01, 0x00, 0x10 });
    ASSERT_TRUE (M::Parse_Sysex_RawIR_Start (&rawStartMessage, &rawStart));
    // The last two body bytes, 00 10, give 16 * 128 = 2048.
    EXPECT_EQ (rawStart.wordCount, 2048);

    M::PAYLOAD_SYSTEM_DATA_START system;
    // The size takes three bytes, low first, so a 1 in the third stands for 128 * 128 = 16384.
    auto systemStart = frame ({ 0x08, 0x61, 0x00, 0x00, 0x01 });
    ASSERT_TRUE (M::Parse_Sysex_System_Data_Start (&systemStart, &system));
    EXPECT_EQ (system.size, 16384u);
}

TEST (DumpMessages, PresetStreamIsReadWholeAndChecked)
{
    const auto stream = messagesOf (fixture ("preset.syx"));
    ASSERT_EQ (stream.size(), 66u);

    ModelByte model (8);
    M::PAYLOAD_PATCH_DUMP dump;
    QORMidiMessage request (3000);
    answer (
        request, [&] (QORMidiMessage& r) { return M::Create_Sysex_Patch_Dump (&r, &dump); }, stream);
    ASSERT_TRUE (M::Parse_Sysex_Patch_Dump (&request, &dump));
    // The test does not set bank or patch itself; the values checked are those of the recorded
    // stream.
    EXPECT_EQ (dump.bank, 1u);
    EXPECT_EQ (dump.patch, 5u);
    // 64 data messages of 64 values each.
    ASSERT_EQ (dump.values.size(), 4096u);
    EXPECT_EQ (dump.values[1], 37u);
    EXPECT_EQ (dump.values[2], (juce::uint32) 'C');

    // Keeps the data intact and swaps the end message for one with a zero checksum, so the
    // checksum is what makes the reader refuse.
    auto badChecksum = stream;
    badChecksum.back() = framed ({ 0x08, 0x79, 0x00, 0x00, 0x00 });
    M::PAYLOAD_PATCH_DUMP bad;
    QORMidiMessage badRequest (3000);
    answer (
        badRequest, [&] (QORMidiMessage& r) { return M::Create_Sysex_Patch_Dump (&r, &bad); }, badChecksum);
    EXPECT_FALSE (M::Parse_Sysex_Patch_Dump (&badRequest, &bad));

    auto foreign = stream;
    // Index 0 is the start, so this replaces the third data message with a cabinet one. The series
    // still has 66 messages, so a check of the number alone would not catch it.
    foreign[3] = framed ({ 0x08, 0x7B, 0x20, 0x00 });
    M::PAYLOAD_PATCH_DUMP mixed;
    QORMidiMessage mixedRequest (3000);
    answer (
        mixedRequest, [&] (QORMidiMessage& r) { return M::Create_Sysex_Patch_Dump (&r, &mixed); }, foreign);
    EXPECT_FALSE (M::Parse_Sysex_Patch_Dump (&mixedRequest, &mixed));
}

TEST (DumpMessages, CabinetStreamIsReadWholeAndChecked)
{
    const auto stream = messagesOf (fixture ("cab.syx"));
    ASSERT_EQ (stream.size(), 66u);
    ModelByte model (8);

    // Uses a new request for each run, so replies from one series cannot leak into the next. The
    // caller supplies the payload in order to inspect it afterwards.
    auto run = [] (const std::vector<Bytes>& replies, M::PAYLOAD_CAB_DUMP& cab)
    {
        QORMidiMessage request (3000);
        answer (
            request, [&] (QORMidiMessage& r) { return M::Create_Sysex_Cab_Dump (&r, &cab); }, replies);
        return M::Parse_Sysex_Cab_Dump (&request, &cab);
    };

    auto cab = std::make_unique<M::PAYLOAD_CAB_DUMP>();
    ASSERT_TRUE (run (stream, *cab));
    EXPECT_EQ (cab->cabNumber, 200u);
    EXPECT_EQ (cab->words[0], (juce::uint32) (1u * 2654435761u));

    auto tooLong = stream;
    // The repeated message is valid in itself, and the expected count is raised to 67 along with
    // it. The refusal therefore comes from the reader finding more data than a cabinet holds.
    tooLong.insert (tooLong.begin() + 1, stream[1]); // 65 data messages
    auto longCab = std::make_unique<M::PAYLOAD_CAB_DUMP>();
    EXPECT_FALSE (run (tooLong, *longCab));

    auto withStatus = stream;
    withStatus.insert (withStatus.begin(), framed ({ 0x08, 0x64, 0x19, 0x00 }));
    auto statusCab = std::make_unique<M::PAYLOAD_CAB_DUMP>();
    EXPECT_FALSE (run (withStatus, *statusCab)); // only a capture request is acknowledged first
}

TEST (DumpMessages, BundleSeriesYieldsOneBlockPerStream)
{
    const auto series = messagesOf (fixture ("bundle.syx"));
    // One header message, then three streams of 66 messages: 199 in total.
    ASSERT_EQ (series.size(), 1u + 66u * 3u);

    ModelByte model (8);
    QORMidiMessage request (3000);
    answer (
        request, [] (QORMidiMessage& r) { return M::Create_Sysex_Patch_Plus_Cab_Dump (&r, 127, 127); }, series);

    M::PAYLOAD_PATCH_PLUS_CAB_DUMP header;
    juce::OwnedArray<juce::MemoryBlock> owned;
    juce::Array<juce::MemoryBlock*> blocks;
    const bool ok = M::Parse_Sysex_Patch_Plus_Cab_Dump_Complete (&request, &header, blocks);
    // The reader hands back raw pointers that the caller must delete. They are given to the owning
    // array before the assertions, so an early return still frees them.
    for (auto* b : blocks)
        owned.add (b);

    ASSERT_TRUE (ok);
    EXPECT_EQ (header.flags, 0x05);
    ASSERT_EQ (blocks.size(), 3);
    // A preset stream is a 12-byte start, 64 data messages of 202 bytes and an 11-byte end: 12 +
    // 12928 + 11 = 12951.
    EXPECT_EQ (blocks[0]->getSize(), 12951u);
    // A cabinet stream has the same shape with 170-byte data messages and a 13-byte end, 10905
    // bytes in all.
    EXPECT_EQ (blocks[1]->getSize(), 12u + 64u * 170u + 13u);
}

TEST (DumpMessages, CabinetNamesAreReadWithTheirFlag)
{
    M::CABNAME name;
    auto reply = message (cabname (300, "4X12 RECTO", 0x2A));
    // 4 header bytes, model, opcode, a two-byte number, 32 bytes of name, checksum and F7.
    ASSERT_EQ (reply.getRawDataSize(), 42);
    ASSERT_TRUE (M::Parse_Single_Sysex_Cabname (&reply, &name));
    EXPECT_EQ (name.cabNumber, 300u);
    EXPECT_STREQ (name.name, "4X12 RECTO");
    EXPECT_EQ (name.flag, 0x2A);

    const auto full = cabname (1, "A");
    // The shortest length accepted is 41 bytes: a reply without its closing F7 is still read, but
    // one that has lost the checksum as well is refused.
    auto fortyOne = message (Bytes (full.begin(), full.end() - 1)); // no F7
    EXPECT_TRUE (M::Parse_Single_Sysex_Cabname (&fortyOne, &name));
    auto forty = message (Bytes (full.begin(), full.end() - 2));
    EXPECT_FALSE (M::Parse_Single_Sysex_Cabname (&forty, &name));
}

TEST (DumpMessages, CabinetNameListMustMatchItsAnnouncedCount)
{
    const Bytes start10 = framed ({ 0x08, 0x32, 0x00, 0x0A, 0x00 });
    const Bytes start2 = framed ({ 0x08, 0x32, 0x00, 0x02, 0x00 });
    const Bytes end = framed ({ 0x08, 0x33 });

    // The start message announces ten names (0A 00) but nine follow, so the list is well formed
    // except for its count.
    std::vector<Bytes> nine { start10 };
    for (juce::uint32 i = 0; i < 9; ++i)
        nine.push_back (cabname (i, "CAB"));
    nine.push_back (end);

    // Asking for 0x3FFF requests the whole list, which comes between a start and an end message.
    // Asking for one number brings a single name message with neither around it.
    const struct
    {
        const char* what;
        juce::uint32 asked;
        std::vector<Bytes> series;
        bool ok;
    } cases[] = {
        { "announced 10, got 9", 0x3FFF, nine, false },
        { "announced 2, got 2", 0x3FFF, { start2, cabname (0, "A"), cabname (1, "B"), end }, true },
        { "single name", 7, { cabname (7, "ONE") }, true },
        { "stray opcode", 0x3FFF, { start2, framed ({ 0x08, 0x14, 0, 0 }), end }, false },
    };

    for (const auto& c : cases)
    {
        ModelByte model (8);
        QORMidiMessage request (3000);
        M::PAYLOAD_GET_CABNAME ask { c.asked };
        ASSERT_TRUE (M::Create_Sysex_Cabname (&request, &ask));
        // The builder's figure is a starting point: 3 for a list, 1 for a single name. It is
        // checked before the next line replaces it with the real length of the series.
        EXPECT_EQ (request.m_expectedReplyCount, c.asked == 0x3FFF ? 3 : 1) << c.what;
        request.m_expectedReplyCount = (int) c.series.size();
        replay (request, c.series);

        M::PAYLOAD_CABNAMES names;
        EXPECT_EQ (M::Parse_Completed_Sysex_Cabname (&request, &names), c.ok) << c.what;
    }

    ModelByte model (8);
    QORMidiMessage request (3000);
    M::PAYLOAD_GET_CABNAME all { 0x3FFF };
    ASSERT_TRUE (M::Create_Sysex_Cabname (&request, &all));
    // 0x3FFF is fourteen set bits, so both seven-bit halves are 7F.
    EXPECT_EQ (sentBytes (request), framed ({ 0x08, 0x12, 0x7F, 0x7F }));
}
