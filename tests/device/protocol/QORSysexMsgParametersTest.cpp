/*
 * Checks the QORSysexMsg messages for parameters, modifiers, effect data and states, from single
 * frames up to replies that arrive as a series. Numbers travel as septets, seven bits per byte
 * with the lowest first: two bytes for ids and counts, three for values, five for 32-bit words and
 * floats. For a series, a test builds the request, sets its expected reply count to the number of
 * prepared frames, replays them into the request and then hands the request to the reader. Several
 * cases pin what a record holds after a failed or partial read.
 */
#include "SysexTestSupport.h"

using namespace SysexTest;
using M = QORSysexMsg;

namespace
{
    // Parameter 1 of effect 106 at 32767, knob 64, the two extra fields 5 and 6, then the text.
    Bytes paramReply (juce::uint8 opcode, const char* text)
    {
        // 106 is 6A 00 and 32767 is 7F 7F 01, since 127 + 127 * 128 + 1 * 16384 = 32767. The knob
        // is the single byte 0x40, and the extra fields take two bytes each.
        Bytes body { 0x08, opcode, 0x6A, 0x00, 0x01, 0x00, 0x7F, 0x7F, 0x01, 0x40, 0x05, 0x00, 0x06, 0x00 };
        for (const char* c = text; *c != 0; ++c)
            body.push_back ((juce::uint8) *c);
        // The terminator is sent even for an empty text, so the text part is at least one byte
        // long.
        body.push_back (0);
        return framed (body);
    }

    // The values count up from firstValue, so a test can tell from a value which block and
    // position it came from. The announced count matches the values present; a frame where they
    // differ has to be built by hand.
    Bytes effectData (int count, juce::uint32 firstValue)
    {
        Bytes body = Bytes { 0x08, 0x75 } + septets ((juce::uint32) count, 2);
        for (int i = 0; i < count; ++i)
            body = body + septets (firstValue + (juce::uint32) i, 3);
        return framed (body);
    }

    Bytes modifierMessage (juce::uint32 effectId, std::vector<juce::uint32> values)
    {
        // The count is a single byte here, unlike the two septets in effect data, and it is taken
        // from the values given, so it may exceed what the reader accepts.
        Bytes body = Bytes { 0x08, 0x2C } + septets (effectId, 2) + Bytes { (juce::uint8) values.size() };
        for (auto v : values)
            body = body + septets (v, 3);
        return framed (body);
    }

    const Bytes multimsgEnd = framed ({ 0x08, 0x33 });

    // The announced number of items is independent of what the test puts between start and end,
    // which lets a series disagree with it.
    Bytes multimsgStart (juce::uint32 items)
    {
        return framed (Bytes { 0x08, 0x32, 0x00 } + septets (items, 2));
    }
} // namespace

TEST (ParameterMessages, ParamSetRequestPacksItsFieldsInSeptets)
{
    ModelByte model (8);
    M::PAYLOAD_PARAM_SET_OUT set { 106, 1, 32767, 1 };
    juce::MidiMessage out;
    ASSERT_TRUE (M::Create_Sysex_Param_Set (&out, &set));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x02, 0x6A, 0x00, 0x01, 0x00, 0x7F, 0x7F, 0x01, 0x01 }));

    // A float is sent as its 32 bits in five septets. 1.0f is 0x3F800000: the lowest 21 bits are
    // zero, the next seven are 7C and the top four are 3.
    M::PAYLOAD_SET_PARAM_DIRECT direct { 106, 1, 1.0f };
    ASSERT_TRUE (M::Create_Sysex_Set_Param_Direct (&out, &direct));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x2E, 0x6A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x7C, 0x03 }));

    // 255 does not fit in seven bits and becomes 7F 01, as 127 + 128. 0.5f is 0x3F000000, which
    // differs from 1.0f only in the fourth septet, 78.
    M::PAYLOAD_SET_MODPARAM_DIRECT modDirect { 106, 255, 3, 0.5f };
    ASSERT_TRUE (M::Create_Sysex_Set_ModParam_Direct (&out, &modDirect));
    EXPECT_EQ (bytesOf (out),
               framed ({ 0x08, 0x3B, 0x6A, 0x00, 0x7F, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x78, 0x03 }));

    // 65534 becomes 7E 7F 03: 126 + 127 * 128 + 3 * 16384. The last field follows as a single
    // byte.
    M::PAYLOAD_MODIFIER_SET modSet { 106, 2, 14, 65534, 3 };
    ASSERT_TRUE (M::Create_Sysex_Modifier_Set (&out, &modSet));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x07, 0x6A, 0x00, 0x02, 0x00, 0x0E, 0x00, 0x7E, 0x7F, 0x03, 0x03 }));

    M::PAYLOAD_XY xy { 106, 1, 1 };
    ASSERT_TRUE (M::Create_Sysex_Xy (&out, &xy));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x11, 0x6A, 0x00, 0x01, 0x01 }));

    M::PAYLOAD_SET_SCENE scene { 127 };
    ASSERT_TRUE (M::Create_Sysex_Set_Scene (&out, &scene));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x29, 0x7F }));
}

TEST (ParameterMessages, ParamSetReplyGivesValueKnobAndText)
{
    M::PAYLOAD_PARAM_SET_IN in;
    auto reply = message (paramReply (0x02, "12.5 dB"));
    ASSERT_TRUE (M::Parse_Sysex_Param_Set (&reply, &in));
    EXPECT_EQ (in.effectId, 106);
    EXPECT_EQ (in.paramId, 1);
    EXPECT_EQ (in.value, 32767);
    EXPECT_EQ (in.knobPosition, 64);
    EXPECT_EQ (in.extra1, 5);
    EXPECT_EQ (in.extra2, 6);
    EXPECT_EQ (in.text, "12.5 dB");

    auto empty = message (paramReply (0x02, ""));
    ASSERT_TRUE (M::Parse_Sysex_Param_Set (&empty, &in));
    EXPECT_TRUE (in.text.isEmpty());

    auto refused = frame ({ 0x08, 0x64, 0x02, 0x04 });
    EXPECT_FALSE (M::Parse_Sysex_Param_Set (&refused, &in));

    // A dump item has the same layout as a set reply and differs in the opcode, 0x01 against 0x02,
    // so each reader has to check it.
    auto dumpItem = message (paramReply (0x01, "On"));
    EXPECT_FALSE (M::Parse_Sysex_Param_Set (&dumpItem, &in));
    ASSERT_TRUE (M::Parse_Single_Sysex_Param_Dump (&dumpItem, &in));
    EXPECT_EQ (in.knobPosition, 64);
    EXPECT_EQ (in.text, "On");
}

TEST (ParameterMessages, ParamInfoReplyCarriesIntegerAndFloats)
{
    // The reply carries no effect or parameter id. Both are set here as the request would have
    // them, and the reader must leave them alone.
    M::PAYLOAD_GET_PARAM_INFO info { 106, 7 };
    auto reply = frame ({ 0x08, 0x16, 0x05, 0x00, 0x00, 0x00, 0x00, // info 5
                          0x00, 0x00, 0x00, 0x7C, 0x0B,             // -1.0
                          0x00, 0x00, 0x00, 0x7C, 0x03,             // 1.0
                          0x00, 0x00, 0x20, 0x16, 0x04,             // 100.0
                          0x00, 0x00, 0x00, 0x00, 0x00 });
    ASSERT_TRUE (M::Parse_Sysex_Get_Param_Info (&reply, &info));
    EXPECT_EQ (info.effectId, 106);
    EXPECT_EQ (info.paramId, 7);
    EXPECT_EQ (info.info, 5);
    // Exact comparison is right because the float bits are carried over whole. -1.0f is
    // 0xBF800000, so its last septet is 0B where 1.0f has 03: the sign bit adds 8.
    EXPECT_EQ (info.minimum, -1.0f);
    EXPECT_EQ (info.maximum, 1.0f);
    EXPECT_EQ (info.multiplier, 100.0f);
    EXPECT_EQ (info.fourth, 0.0f);
}

TEST (ParameterMessages, ValueNamesSkipEmptyTextsAndAcceptTheNoNamesStatus)
{
    M::PAYLOAD_GET_PARAM_STRINGS strings;
    // The second zero directly after "Off" is an empty text, which must not become an entry of its
    // own.
    auto reply = frame ({ 0x08, 0x28, 'O', 'f', 'f', 0, 0, 'O', 'n', 0 });
    ASSERT_TRUE (M::Parse_Sysex_Get_Param_Strings (&reply, &strings));
    EXPECT_EQ (strings.names, (std::vector<juce::String> { "Off", "On" }));

    // A last text without its terminator still ends at the checksum byte.
    auto unterminated = frame ({ 0x08, 0x28, 'A', 0, 'B' });
    M::PAYLOAD_GET_PARAM_STRINGS partial;
    ASSERT_TRUE (M::Parse_Sysex_Get_Param_Strings (&unterminated, &partial));
    EXPECT_EQ (partial.names, (std::vector<juce::String> { "A", "B" }));

    // Status 27 for opcode 0x28 counts as success, because a parameter may have no value names.
    // Another non-zero status, such as 5, is still a failure.
    auto none = frame ({ 0x08, 0x64, 0x28, 27 });
    EXPECT_TRUE (M::Parse_Sysex_Get_Param_Strings (&none, &strings));
    auto refused = frame ({ 0x08, 0x64, 0x28, 5 });
    EXPECT_FALSE (M::Parse_Sysex_Get_Param_Strings (&refused, &strings));
}

TEST (ParameterMessages, EffectStartSplitsItsFlags)
{
    const struct
    {
        juce::uint8 flags;
        bool b0, b1, b2;
        juce::uint8 globalBlock;
    } cases[] = {
        { 0x1B, true, true, false, 9 },
        { 0x70, false, false, false, 7 },
        { 0x08, false, false, false, 8 },
        { 0x04, false, false, true, 0 },
    };

    for (const auto& c : cases)
    {
        M::PAYLOAD_EFFECT_START start;
        auto m = frame ({ 0x08, 0x74, 0x6A, 0x00, 0x46, 0x00, c.flags });
        ASSERT_TRUE (M::Parse_Sysex_Effect_Start (&m, &start));
        EXPECT_EQ (start.effectId, 106);
        EXPECT_EQ (start.count, 70);
        EXPECT_EQ (start.flag0, c.b0) << (int) c.flags;
        EXPECT_EQ (start.flag1, c.b1) << (int) c.flags;
        EXPECT_EQ (start.flag2, c.b2) << (int) c.flags;
        EXPECT_EQ (start.globalBlock, c.globalBlock) << (int) c.flags;
    }

    ModelByte model (8);
    M::PAYLOAD_EFFECT_START start;
    start.effectId = 300;
    start.count = 70;
    // The builder sends the raw flags byte. The split fields are left unset here, so they are no
    // source for it.
    start.flags = 0x1B;
    juce::MidiMessage out;
    ASSERT_TRUE (M::Create_Sysex_Effect_Start (&out, &start));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x74, 0x2C, 0x02, 0x46, 0x00, 0x1B }));
}

// Two independent limits are tested. The block with 65 values is complete and still refused, so 64
// is a hard maximum; the one announcing 10 has 6 value bytes where 30 are needed. A block with no
// values is valid.
TEST (ParameterMessages, EffectDataCountMustFitLimitAndBody)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        bool ok;
    } cases[] = {
        { "64 values", effectData (64, 1), true },
        { "no values", effectData (0, 0), true },
        { "count 65", effectData (65, 1), false },
        { "count 10 with 2 values present", framed (Bytes { 0x08, 0x75, 0x0A, 0x00 } + septets (1, 3) + septets (2, 3)),
          false },
        { "wrong opcode", framed ({ 0x08, 0x74, 0x00, 0x00 }), false },
    };

    for (const auto& c : cases)
    {
        M::PAYLOAD_EFFECT_DATA data;
        auto m = message (c.bytes);
        EXPECT_EQ (M::Parse_Sysex_Effect_Data (&m, &data), c.ok) << c.what;
    }
}

TEST (ParameterMessages, AllParamsSeriesMustDeliverTheAnnouncedCount)
{
    // Builds, replays and reads one complete request. The checks inside use EXPECT because ASSERT
    // returns without a value and cannot be used in a function that returns bool.
    auto run = [] (int announced, std::vector<Bytes> data, M::PAYLOAD_GET_ALL_PARAMS& out)
    {
        ModelByte model (8);
        QORMidiMessage request (3000);
        out.effectId = 106;
        EXPECT_TRUE (M::Create_Sysex_Get_All_Params (&request, &out));
        // Three replies suit a start, one data block and an end.
        EXPECT_EQ (request.m_expectedReplyCount, 3);
        EXPECT_EQ (sentBytes (request), framed ({ 0x08, 0x1F, 0x6A, 0x00 }));

        std::vector<Bytes> series { framed (Bytes { 0x08, 0x74, 0x6A, 0x00 } + septets ((juce::uint32) announced, 2)
                                            + Bytes { 0x1B }) };
        series.insert (series.end(), data.begin(), data.end());
        series.push_back (framed ({ 0x08, 0x76 }));
        // The count has to match before the replay, as a series with two data blocks has four
        // messages and a request is read only when all its replies are there.
        request.m_expectedReplyCount = (int) series.size();
        replay (request, series);
        return M::Parse_Sysex_Get_All_Params (&request, &out);
    };

    M::PAYLOAD_GET_ALL_PARAMS params;
    // 64 values from 1000 and 6 from 2000 make 70. The last index, 69, is the sixth value of the
    // second block, 2005, which shows that blocks are joined in order.
    ASSERT_TRUE (run (70, { effectData (64, 1000), effectData (6, 2000) }, params));
    ASSERT_EQ (params.values.size(), 70u);
    EXPECT_EQ (params.values[0], 1000u);
    EXPECT_EQ (params.values[69], 2005u);
    EXPECT_TRUE (params.flag0);
    EXPECT_EQ (params.globalBlock, 9);

    M::PAYLOAD_GET_ALL_PARAMS shortOne;
    // The same 70 values are one short of the 71 announced.
    EXPECT_FALSE (run (71, { effectData (64, 1000), effectData (6, 2000) }, shortOne));

    M::PAYLOAD_GET_ALL_PARAMS corrupt;
    // 65 values exceed the block limit, so the bad block fails the whole read even though the
    // message is complete.
    EXPECT_FALSE (run (64, { effectData (65, 1) }, corrupt));
}

TEST (ParameterMessages, CompletedRequestsAreReadOnlyWhenWholeAndOfTheirOpcode)
{
    ModelByte model (8);
    M::PAYLOAD_GET_ALL_PARAMS params;

    QORMidiMessage pending (3000);
    M::Create_Sysex_Get_All_Params (&pending, &params);
    // The start announces 0 values, so nothing is missing by that count; the request is unfinished
    // because two of its three replies have not come.
    replay (pending, { framed ({ 0x08, 0x74, 0x6A, 0x00, 0x00, 0x00, 0x00 }) });
    EXPECT_FALSE (M::Parse_Sysex_Get_All_Params (&pending, &params)); // 1 of 3 replies

    QORMidiMessage refused (3000);
    M::Create_Sysex_Get_All_Params (&refused, &params);
    refused.m_expectedReplyCount = 1;
    // The request is complete with its one reply, but that reply is status 3 for opcode 0x1F, so
    // there are no values to read.
    replay (refused, { framed ({ 0x08, 0x64, 0x1F, 0x03 }) });
    EXPECT_FALSE (M::Parse_Sysex_Get_All_Params (&refused, &params));

    QORMidiMessage other (3000);
    // This request is complete as well, but it was built as a parameter dump with opcode 0x01 and
    // must not be read as an all-parameters request.
    M::Create_Sysex_Param_Dump (&other, 106);
    other.m_expectedReplyCount = 1;
    replay (other, { framed ({ 0x08, 0x76 }) });
    EXPECT_FALSE (M::Parse_Sysex_Get_All_Params (&other, &params));
}

TEST (ParameterMessages, ParamDumpComparesItemsWithTheAnnouncedCount)
{
    // An announced 0 is not compared with the items received. On a mismatch the read fails but the
    // items already read stay in the array, so callers must look at the result and not at the
    // size; the stray opcode leaves it empty.
    const struct
    {
        const char* what;
        std::vector<Bytes> series;
        bool ok;
        int items;
    } cases[] = {
        { "announced 2, got 2",
          { multimsgStart (2), paramReply (0x01, "A"), paramReply (0x01, "B"), multimsgEnd },
          true,
          2 },
        { "announced 3, got 2",
          { multimsgStart (3), paramReply (0x01, "A"), paramReply (0x01, "B"), multimsgEnd },
          false,
          2 },
        { "announced 0", { multimsgStart (0), paramReply (0x01, "A"), multimsgEnd }, true, 1 },
        { "stray opcode", { multimsgStart (1), paramReply (0x02, "A"), multimsgEnd }, false, 0 },
    };

    for (const auto& c : cases)
    {
        ModelByte model (8);
        QORMidiMessage request (3000);
        ASSERT_TRUE (M::Create_Sysex_Param_Dump (&request, 106));
        EXPECT_EQ (request.m_expectedReplyCount, 3);
        EXPECT_EQ (sentBytes (request), framed ({ 0x08, 0x01, 0x6A, 0x00 }));
        request.m_expectedReplyCount = (int) c.series.size();
        replay (request, c.series);

        juce::Array<M::PAYLOAD_PARAM_SET_IN> items;
        EXPECT_EQ (M::Parse_Completed_Sysex_Param_Dump (&request, items), c.ok) << c.what;
        EXPECT_EQ (items.size(), c.items) << c.what;
    }
}

TEST (ParameterMessages, ModifierIsWrittenWithItsValuesOnly)
{
    ModelByte model (8);
    M::PAYLOAD_MODIFIER modifier;
    modifier.effectId = 106;
    modifier.count = 2;
    modifier.values[0] = 1;
    modifier.values[1] = 65534;
    juce::MidiMessage out;
    ASSERT_TRUE (M::Create_Sysex_Modifier (&out, &modifier));
    // Two values are written, three septets each, however many the record has room for: 1 is 01 00
    // 00 and 65534 is 7E 7F 03.
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x2C, 0x6A, 0x00, 0x02, 0x01, 0x00, 0x00, 0x7E, 0x7F, 0x03 }));

    // 16 is more than a modifier message may carry, and the builder refuses it instead of cutting
    // the list.
    modifier.count = 16;
    EXPECT_FALSE (M::Create_Sysex_Modifier (&out, &modifier));
}

TEST (ParameterMessages, ModifierReaderRefusesBadCountsAndStatus)
{
    // 99 is a marker set before each read, so a count of 99 afterwards means the record was not
    // touched. A status of 0 returns true without filling anything, so true alone does not prove
    // that a modifier was read.
    const struct
    {
        const char* what;
        Bytes bytes;
        bool ok;
        juce::uint32 count;
    } cases[] = {
        { "two values", modifierMessage (106, { 1, 65534 }), true, 2 },
        { "count 16", modifierMessage (106, std::vector<juce::uint32> (16, 1)), false, 99 },
        { "count 5 with 1 value present", framed (Bytes { 0x08, 0x2C, 0x6A, 0x00, 0x05 } + septets (1, 3)), false, 99 },
        { "status ok leaves the record", framed ({ 0x08, 0x64, 0x2C, 0x00 }), true, 99 },
        { "status 5", framed ({ 0x08, 0x64, 0x2C, 0x05 }), false, 99 },
        { "other opcode", framed ({ 0x08, 0x2B, 0x6A, 0x00 }), false, 99 },
    };

    for (const auto& c : cases)
    {
        M::PAYLOAD_MODIFIER modifier;
        modifier.count = 99;
        auto m = message (c.bytes);
        EXPECT_EQ (M::Parse_Sysex_Modifier (&m, &modifier), c.ok) << c.what;
        EXPECT_EQ (modifier.count, c.count) << c.what;
    }
}

TEST (ParameterMessages, ModifierDumpFillsRecordsInOrder)
{
    ModelByte model (8);
    QORMidiMessage request (3000);
    ASSERT_TRUE (M::Create_Sysex_Modifier_Dump (&request, 106));
    EXPECT_EQ (sentBytes (request), framed ({ 0x08, 0x2B, 0x6A, 0x00 }));

    // The start announces 5 but three modifier messages follow, and the dump still succeeds: this
    // count is not enforced as it is for the parameter dump.
    const std::vector<Bytes> series { multimsgStart (5), modifierMessage (106, { 3, 4 }),
                                      modifierMessage (106, std::vector<juce::uint32> (16, 1)), // unreadable: skipped
                                      modifierMessage (107, { 9 }), multimsgEnd };
    request.m_expectedReplyCount = (int) series.size();
    replay (request, series);

    M::PAYLOAD_MODIFIER_DUMP dump;
    ASSERT_TRUE (M::Parse_Sysex_Modifier_Dump (&request, &dump));
    EXPECT_EQ (dump.modifiers[0].count, 2u);
    EXPECT_EQ (dump.modifiers[0].values[1], 4u);
    // The skipped message leaves no gap, so effect 107 lands in slot 1, right after the first
    // record. Slot 2 keeps its initial zero.
    EXPECT_EQ (dump.modifiers[1].effectId, 107u);
    EXPECT_EQ (dump.modifiers[2].effectId, 0u);
}

TEST (ParameterMessages, ModifierDumpWithMoreRecordsThanItHoldsFails)
{
    ModelByte model (8);
    QORMidiMessage request (3000);
    M::Create_Sysex_Modifier_Dump (&request, 106);
    // 25 readable records are more than the dump can hold. The read has to fail instead of writing
    // past the end or dropping the surplus silently.
    std::vector<Bytes> series (25, modifierMessage (106, { 1 }));
    request.m_expectedReplyCount = (int) series.size();
    replay (request, series);

    M::PAYLOAD_MODIFIER_DUMP dump;
    EXPECT_FALSE (M::Parse_Sysex_Modifier_Dump (&request, &dump));
}

TEST (ParameterMessages, ModifierInfoAndXyRepliesAreRead)
{
    M::PAYLOAD_GET_MODIFIER_INFO info;
    auto reply = frame ({ 0x08, 0x18, 0x64, 0x00, 0x03, 0x00, 0x6A, 0x00, 0x7F, 0x01 });
    ASSERT_TRUE (M::Parse_Sysex_Get_Modifier_Info (&reply, &info));
    EXPECT_EQ (info.modifierId, 100);
    EXPECT_EQ (info.source, 3);
    EXPECT_EQ (info.effectId, 106);
    EXPECT_EQ (info.paramId, 255);

    // The reply has an id and a state but no flag, so the 7 set here must survive the read.
    M::PAYLOAD_XY xy { 0, 0, 7 };
    auto xyReply = frame ({ 0x08, 0x11, 0x6A, 0x00, 0x01 });
    ASSERT_TRUE (M::Parse_Sysex_Xy (&xyReply, &xy));
    EXPECT_EQ (xy.effectId, 106);
    EXPECT_EQ (xy.state, 1);
    EXPECT_EQ (xy.flag, 7);

    M::PAYLOAD_MODIFIER_SET_IN modSet;
    // The text starts directly after the three value bytes, where the request has one more
    // single-byte field.
    auto modReply = frame ({ 0x08, 0x07, 0x6A, 0x00, 0x02, 0x00, 0x0E, 0x00, 0x7E, 0x7F, 0x03, '2', 'H', 'z', 0 });
    ASSERT_TRUE (M::Parse_Sysex_Modifier_Set (&modReply, &modSet));
    EXPECT_EQ (modSet.settingIndex, 14);
    EXPECT_EQ (modSet.value, 65534);
    EXPECT_EQ (modSet.text, "2Hz");
}

TEST (ParameterMessages, QueryStatesReadsWordsWithoutAChecksumByte)
{
    auto run = [] (std::vector<Bytes> series, M::PAYLOAD_QUERY_STATES& states, M::PAYLOAD_SET_SCENE& scene)
    {
        ModelByte model (8);
        QORMidiMessage request (3000);
        EXPECT_TRUE (M::Create_Sysex_Query_States (&request));
        EXPECT_EQ (request.m_expectedReplyCount, 2);
        request.m_expectedReplyCount = (int) series.size();
        replay (request, series);
        return M::Parse_Sysex_Query_States (&request, &states, &scene);
    };

    // This reply is written by hand because framed would add a checksum byte, which this message
    // does not have.
    const Bytes header { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x0E };
    // Lowest septet first, 0x12345678 is 78 2C 51 11 01: 0x78 is its low seven bits and 01 its top
    // four.
    const Bytes oneWord = header + Bytes { 0x78, 0x2C, 0x51, 0x11, 0x01, 0xF7 }; // 0x12345678
    const Bytes sceneReply = framed ({ 0x08, 0x29, 0x03 });

    M::PAYLOAD_QUERY_STATES states;
    M::PAYLOAD_SET_SCENE scene;
    ASSERT_TRUE (run ({ oneWord, sceneReply }, states, scene));
    ASSERT_EQ (states.states.size(), 1u);
    // The word is stored as four bytes with the most significant first, the reverse of the order
    // on the wire.
    EXPECT_EQ (Bytes (states.states[0].bytes, states.states[0].bytes + 4), (Bytes { 0x12, 0x34, 0x56, 0x78 }));
    EXPECT_EQ (scene.scene, 3);

    M::PAYLOAD_QUERY_STATES none;
    // A reply without words is valid and yields an empty list, not an error.
    ASSERT_TRUE (run ({ header + Bytes { 0xF7 }, sceneReply }, none, scene));
    EXPECT_TRUE (none.states.empty());

    M::PAYLOAD_QUERY_STATES broken;
    // Three bytes do not make a whole five-byte word, so the reply is refused.
    EXPECT_FALSE (run ({ header + Bytes { 0x01, 0x02, 0x03, 0xF7 }, sceneReply }, broken, scene));
    // The first reply is good here, but the second has opcode 0x14 where the scene reply, 0x29, is
    // expected.
    EXPECT_FALSE (run ({ oneWord, framed ({ 0x08, 0x14, 0x00, 0x00 }) }, broken, scene));
}
