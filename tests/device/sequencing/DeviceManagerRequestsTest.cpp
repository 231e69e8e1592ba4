/*
 * Drives DeviceManager's request builders and compares the bytes the test device receives with
 * expected frames. A table pairs a builder call with its opcode, payload and reply count; one test
 * walks it, waits for each request through settle() and deletes it, since a request made with flag
 * 1 stays with its caller. The other tests cover the model byte shared through
 * QORSysexMsg::g_deviceId, a broadcast that returns no pointer, the cabinet list marks, and calls
 * that must build nothing. identify() has to come before the table, because the request for every
 * preset name is refused while the preset count is unknown.
 */
#include "DeviceManagerFixture.h"

#include "device/protocol/SysexTestSupport.h"
#include "support/Bytes.h"

// Every request builder, checked against frames written out by hand from the message tables: the
// XJ5's header (F0 00 7F 7F 08), the opcode, the payload septets, the 7-bit XOR checksum and F7.

namespace
{
    // The model byte comes first because SysexTest::framed wraps model, opcode and payload
    // together. It is a parameter so that the identity probe can be expected with 0x7F where other
    // frames carry 8.
    Bytes frameOf (juce::uint8 model, juce::uint8 opcode, const Bytes& payload)
    {
        Bytes body { model, opcode };
        body.insert (body.end(), payload.begin(), payload.end());
        return SysexTest::framed (body);
    }

    // The name travels as 32 bytes padded with spaces and without a terminating zero: "Clean"
    // gives five letters and 27 spaces. The loop has no bound of its own, so text must not be
    // longer than 32 characters.
    Bytes nameField (const char* text)
    {
        Bytes field (32, ' ');
        for (size_t i = 0; text[i] != 0; ++i)
            field[i] = (juce::uint8) text[i];
        return field;
    }

    using Build = std::function<QORMidiMessage*(DeviceManager&)>;

    // These payloads live at namespace scope because the table's lambdas capture nothing and hand
    // the builders plain pointers to them. Changing a number here means changing the hand-written
    // bytes of its row too.
    QORSysexMsg::PAYLOAD_MOVE_EFFECT move { 1, 2, 9 };
    QORSysexMsg::PAYLOAD_CONNECT_EFFECT connect { 0, 4, 1 };
    // The two numbers go out as one byte each, so 2 and 44 become 02 2C.
    QORSysexMsg::PAYLOAD_PATCH_DUMP patchDump { 2, 44, {} };
    // 32767 is 0x7FFF and needs three septets, low one first: 7F 7F 01. The ids before it take two
    // septets each, so 106 is 6A 00, and the closing 1 is a single byte.
    QORSysexMsg::PAYLOAD_PARAM_SET_OUT paramSet { 106, 1, 32767, 1 };
    QORSysexMsg::PAYLOAD_SET_PARAM_DIRECT paramDirect { 106, 1, 0.5f };
    QORSysexMsg::PAYLOAD_XY xySet { 106, 1, 1 };
    // 127 in the first field asks for all modifiers and raises the expected reply count to 16,
    // while 100 below asks for one and expects one. Only that first field reaches the wire, as two
    // septets.
    QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO allModifiers { 127, 0, 0, 0 };
    QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO oneModifier { 100, 0, 0, 0 };
    // 300 is 2 * 128 + 44, so its three septets are 2C 02 00. The last 1 follows as a single byte.
    QORSysexMsg::PAYLOAD_MODIFIER_SET modifierSet { 106, 1, 2, 300, 1 };
    QORSysexMsg::PAYLOAD_SET_MODPARAM_DIRECT modifierDirect { 106, 1, 2, 0.5f };

    // Returns a reference to one shared object, so the pointer passed to SendCabDump stays valid
    // after the call.
    QORSysexMsg::PAYLOAD_CAB_DUMP& cabDump()
    {
        static auto dump = []
        {
            auto d = std::make_unique<QORSysexMsg::PAYLOAD_CAB_DUMP>();
            // 200 is 1 * 128 + 72 and is expected as 01 48, high septet first. QueryCabinetName
            // and SendDeleteCabIr put the low septet first instead: 150 is 16 01.
            d->cabNumber = 200;
            return d;
        }();
        return *dump;
    }

    // Only the first two values are filled, and count tells the builder to send just those. The
    // expected payload is therefore the id (6A 00), the count (02), then three septets a value: 3
    // is 03 00 00 and 500, which is 3 * 128 + 116, is 74 03 00.
    QORSysexMsg::PAYLOAD_MODIFIER modifierRecord()
    {
        QORSysexMsg::PAYLOAD_MODIFIER record;
        record.effectId = 106;
        record.count = 2;
        record.values[0] = 3;
        record.values[1] = 500;
        return record;
    }

    // One row of the table. The name is printed with a failed check, which is the only way to tell
    // which pass of the loop failed.
    struct RequestCase
    {
        const char* name;
        Build build;
        juce::uint8 opcode;
        // Holds just the septets between opcode and checksum; frameOf adds the rest. Empty means
        // the request carries no arguments.
        Bytes payload;
        // How many replies complete the request. A preset or cabinet dump expects 66, and asking
        // for the names of one bank expects 128 against 512 for all of them.
        int expectedReplies;
    };

    // 0.5f is 0x3F000000: septets 00 00 00 78 03. 766 is 0x2FE: 7E 05. 141 is 0x8D: 0D 01.
    const std::vector<RequestCase>& requestCases()
    {
        // Static, so the lambdas can use it without a capture and its address outlives the call.
        // Some rows below work as pairs: opcode 0x29 asks for the scene with 7F and changes it
        // with a scene number, and the tempo rows show the limits, since 20 is sent as 30 (1E 00
        // 00) and 300 as 250 (7A 01 00), while 120 passes unchanged. SendChangeTempo has no opcode
        // of its own but sets parameter 32 of effect 141 through 0x02.
        static const auto record = modifierRecord();
        // clang-format off: one request per line
        static const std::vector<RequestCase> cases {
            { "SendGetSysInfo", [] (DeviceManager& m) { return m.SendGetSysInfo (1); }, 0x47, {}, 1 },
            { "QueryPatchNames all",
              [] (DeviceManager& m) { return m.QueryPatchNames (127, 127, 1); },
              0x15,
              { 0x7F, 0x7F },
              512 },
            { "QueryPatchNames bank",
              [] (DeviceManager& m) { return m.QueryPatchNames (3, 127, 1); },
              0x15,
              { 0x03, 0x7F },
              128 },
            { "QueryPatchNames one",
              [] (DeviceManager& m) { return m.QueryPatchNames (3, 4, 1); },
              0x15,
              { 0x03, 0x04 },
              1 },
            { "QueryPatchNum", [] (DeviceManager& m) { return m.QueryPatchNum (1); }, 0x14, {}, 1 },
            { "QuerySceneNum", [] (DeviceManager& m) { return m.QuerySceneNum (1); }, 0x29, { 0x7F }, 1 },
            { "QueryCabinetName all",
              [] (DeviceManager& m) { return m.QueryCabinetName (0x3FFF, 1); },
              0x12,
              { 0x7F, 0x7F },
              3 },
            { "QueryCabinetName one",
              [] (DeviceManager& m) { return m.QueryCabinetName (150, 1); },
              0x12,
              { 0x16, 0x01 },
              1 },
            { "QueryPresetGrid", [] (DeviceManager& m) { return m.QueryPresetGrid (1); }, 0x20, {}, 1 },
            { "QueryPresetName", [] (DeviceManager& m) { return m.QueryPresetName (1); }, 0x0F, {}, 1 },
            { "QueryCpuUsage", [] (DeviceManager& m) { return m.QueryCpuUsage (1); }, 0x13, {}, 1 },
            { "QueryGetFlags", [] (DeviceManager& m) { return m.QueryGetFlags (1); }, 0x2A, {}, 1 },
            { "QueryEffectStates", [] (DeviceManager& m) { return m.QueryEffectStates (1); }, 0x0E, {}, 2 },
            { "QueryMidiChannel", [] (DeviceManager& m) { return m.QueryMidiChannel (1); }, 0x17, {}, 1 },
            { "QueryDisplayOffset",
              [] (DeviceManager& m) { return m.QueryDisplayOffset (1); },
              0x35,
              { 0x7E, 0x05 },
              1 },
            { "SendPlaceEffect",
              [] (DeviceManager& m) { return m.SendPlaceEffect (5, 0, 1); },
              0x05,
              { 0x00, 0x00, 0x05 },
              1 },
            { "SendInitializeEffect",
              [] (DeviceManager& m) { return m.SendInitializeEffect (106, 1); },
              0x22,
              { 0x6A, 0x00 },
              1 },
            { "SendMoveEffect",
              [] (DeviceManager& m) { return m.SendMoveEffect (&move, 1); },
              0x24,
              { 0x01, 0x02, 0x09 },
              1 },
            { "SendConnectEffect",
              [] (DeviceManager& m) { return m.SendConnectEffect (&connect, 1); },
              0x06,
              { 0x00, 0x04, 0x01 },
              1 },
            { "SendSetName", [] (DeviceManager& m) { return m.SendSetName ("Clean", 1); }, 0x09, nameField ("Clean"),
              1 },
            { "SendPatchDump",
              [] (DeviceManager& m) { return m.SendPatchDump (&patchDump, 1); },
              0x03,
              { 0x02, 0x2C },
              66 },
            { "SendCabDump",
              [] (DeviceManager& m) { return m.SendCabDump (&cabDump(), 1); },
              0x19,
              { 0x01, 0x48 },
              66 },
            { "SendPatchPlusCabDump",
              [] (DeviceManager& m) { return m.SendPatchPlusCabDump (1, 5, 1); },
              0x46,
              { 0x01, 0x05 },
              1 },
            { "SendGetParamInfo",
              [] (DeviceManager& m) { return m.SendGetParamInfo (106, 3, 1); },
              0x16,
              { 0x6A, 0x00, 0x03, 0x00 },
              1 },
            { "SendGetParamStrings",
              [] (DeviceManager& m) { return m.SendGetParamStrings (106, 12, 1); },
              0x28,
              { 0x6A, 0x00, 0x0C, 0x00 },
              1 },
            { "SendGetAllParams",
              [] (DeviceManager& m) { return m.SendGetAllParams (106, 1); },
              0x1F,
              { 0x6A, 0x00 },
              3 },
            { "SendModifierDump",
              [] (DeviceManager& m) { return m.SendModifierDump (106, 1); },
              0x2B,
              { 0x6A, 0x00 },
              3 },
            { "SendParamDump", [] (DeviceManager& m) { return m.SendParamDump (106, 1); }, 0x01, { 0x6A, 0x00 }, 3 },
            { "SendParamSet",
              [] (DeviceManager& m) { return m.SendParamSet (&paramSet, 1); },
              0x02,
              { 0x6A, 0x00, 0x01, 0x00, 0x7F, 0x7F, 0x01, 0x01 },
              1 },
            { "SendParamSetDirect",
              [] (DeviceManager& m) { return m.SendParamSetDirect (&paramDirect, 1); },
              0x2E,
              { 0x6A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x78, 0x03 },
              1 },
            { "SendEffectXY",
              [] (DeviceManager& m) { return m.SendEffectXY (&xySet, 1); },
              0x11,
              { 0x6A, 0x00, 0x01, 0x01 },
              1 },
            { "SendEditEffect", [] (DeviceManager& m) { return m.SendEditEffect (112, 1); }, 0x37, { 0x70, 0x00 }, 1 },
            { "SendGetGraph", [] (DeviceManager& m) { return m.SendGetGraph (1); }, 0x30, {}, 1 },
            { "SendGetGraphN", [] (DeviceManager& m) { return m.SendGetGraphN (2, 1); }, 0x36, { 0x02 }, 1 },
            { "SendChangeScene", [] (DeviceManager& m) { return m.SendChangeScene (3, 1); }, 0x29, { 0x03 }, 1 },
            { "SendModifierGetInfo all",
              [] (DeviceManager& m) { return m.SendModifierGetInfo (&allModifiers, 1); },
              0x18,
              { 0x7F, 0x00 },
              16 },
            { "SendModifierGetInfo one",
              [] (DeviceManager& m) { return m.SendModifierGetInfo (&oneModifier, 1); },
              0x18,
              { 0x64, 0x00 },
              1 },
            { "SendModifierSet",
              [] (DeviceManager& m) { return m.SendModifierSet (&modifierSet, 1); },
              0x07,
              { 0x6A, 0x00, 0x01, 0x00, 0x02, 0x00, 0x2C, 0x02, 0x00, 0x01 },
              1 },
            { "SendSetModifierDirect",
              [] (DeviceManager& m) { return m.SendSetModifierDirect (&modifierDirect, 1); },
              0x3B,
              { 0x6A, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x78, 0x03 },
              1 },
            { "SendModifier",
              [] (DeviceManager& m) { return m.SendModifier (&record, 1); },
              0x2C,
              { 0x6A, 0x00, 0x02, 0x03, 0x00, 0x00, 0x74, 0x03, 0x00 },
              1 },
            { "SendSavePatch", [] (DeviceManager& m) { return m.SendSavePatch (1, 7, 1); }, 0x1D, { 0x01, 0x07 }, 1 },
            { "SendPresetRecall",
              [] (DeviceManager& m) { return m.SendPresetRecall (3, 127, 1); },
              0x3C,
              { 0x03, 0x7F },
              1 },
            { "SendQueryTempoBpm", [] (DeviceManager& m) { return m.SendQueryTempoBpm (1); }, 0x2F, {}, 1 },
            { "SendChangeTempo low",
              [] (DeviceManager& m) { return m.SendChangeTempo (20, 1); },
              0x02,
              { 0x0D, 0x01, 0x20, 0x00, 0x1E, 0x00, 0x00, 0x01 },
              1 },
            { "SendChangeTempo high",
              [] (DeviceManager& m) { return m.SendChangeTempo (300, 1); },
              0x02,
              { 0x0D, 0x01, 0x20, 0x00, 0x7A, 0x01, 0x00, 0x01 },
              1 },
            { "SendChangeTempo in range",
              [] (DeviceManager& m) { return m.SendChangeTempo (120, 1); },
              0x02,
              { 0x0D, 0x01, 0x20, 0x00, 0x78, 0x00, 0x00, 0x01 },
              1 },
            { "SendGetPosition", [] (DeviceManager& m) { return m.SendGetPosition (1); }, 0x3A, {}, 1 },
            { "SendMuteOperation",
              [] (DeviceManager& m) { return m.SendMuteOperation (MUTE_OPERATION_RESTORE, 1); },
              0x3E,
              { 0x01 },
              1 },
            { "SendEditorDisconnect", [] (DeviceManager& m) { return m.SendEditorDisconnect (1); }, 0x42, {}, 1 },
            { "SendDeleteCabIr",
              [] (DeviceManager& m) { return m.SendDeleteCabIr (150, 1); },
              0x41,
              { 0x16, 0x01 },
              1 },
        };
        // clang-format on
        return cases;
    }
} // namespace

TEST_F (DeviceManagerFixture, EveryRequestIsSentByteForByteWithItsExpectedReplyCount)
{
    identify();

    for (const auto& c : requestCases())
    {
        // The device keeps the frames of earlier rows, so the count is taken before building. The
        // check for before + 1 then proves that this row sent exactly one frame.
        const auto before = device.received().size();
        auto* request = c.build (*manager);
        ASSERT_NE (request, nullptr) << c.name;
        EXPECT_EQ (request->m_expectedReplyCount.load(), c.expectedReplies) << c.name;
        // Read before settle(), because processing the request adds flag 2 to it.
        EXPECT_EQ (request->m_requesterFlags, 1u) << c.name;

        ASSERT_TRUE (settle()) << c.name;
        const auto sent = device.received();
        // An assertion rather than an expectation: back() must be the frame of this row for the
        // byte comparison to mean anything.
        ASSERT_EQ (sent.size(), before + 1) << c.name;
        EXPECT_EQ (bytesOf (sent.back()), frameOf (8, c.opcode, c.payload)) << c.name;

        // Kept: processed, out of the queue, still the requester's to delete.
        EXPECT_EQ (request->m_requesterFlags, 1u | 2u) << c.name;
        delete request;
    }
}

// Follows the model byte through three messages. The identity probe is addressed to 0x7F and
// leaves the shared id alone, the version probe stores the model it was given, and a plain request
// afterwards picks that model up.
TEST_F (DeviceManagerFixture, IdentityAndVersionProbesSetTheModelOfLaterMessages)
{
    // 3 differs from both 0x7F and 8, so a wrong source for the model byte or an unwanted write to
    // the id shows up. The id is shared by all managers and keeps its value after this test.
    QORSysexMsg::g_deviceId = 3;
    ASSERT_NE (manager->SendQueryModel (0), nullptr);
    ASSERT_TRUE (settle());
    EXPECT_EQ (bytesOf (device.received().back()), frameOf (0x7F, 0x00, {}));
    EXPECT_EQ (QORSysexMsg::g_deviceId.load(), 3);

    ASSERT_NE (manager->SendQueryVersion (0, 8), nullptr);
    // Checked before settle(), since the id changes when the probe is built and not when the
    // version reply arrives.
    EXPECT_EQ (QORSysexMsg::g_deviceId.load(), 8);
    ASSERT_TRUE (settle());
    EXPECT_EQ (bytesOf (device.received().back()), frameOf (8, 0x08, {}));

    ASSERT_NE (manager->QueryPatchNum (0), nullptr);
    ASSERT_TRUE (settle());
    EXPECT_EQ (bytesOf (device.received().back()), frameOf (8, 0x14, {}));
}

// The call returns nothing, so the queue length is the only evidence that a request was made
// before the frame arrives. With no pointer handed out, no caller could delete the request, and
// the manager has to. The payload is true as 01, then the 3.
TEST_F (DeviceManagerFixture, BroadcastModifierEnableIsQueuedWithoutFlagsAndRetiredByTheManager)
{
    manager->BroadcastModifier_Enable (true, 3);
    EXPECT_EQ (manager->queued(), 1u);
    ASSERT_TRUE (settle());
    EXPECT_EQ (bytesOf (device.received().back()), frameOf (8, 0x39, { 0x01, 0x03 }));
}

// A list counts as fetched once its bulk request has been handled. Index 5 is an ordinary cabinet
// and must not mark its list, while 0x3FFE stands for the whole factory list and marks that one
// alone.
TEST_F (DeviceManagerFixture, CabinetListMarksAreSetOnlyForTheBulkIndexes)
{
    identify();
    manager->InitializeCabinetArrays();

    // A single name leaves the lists' marks alone: its reply replaces one entry.
    manager->QueryCabinetName (5, 0);
    ASSERT_TRUE (settle());
    // Left without values because HaveCabNamesBeenFetched reports through all three references.
    // Each check has to follow such a call.
    bool factory, user, scratch;
    manager->HaveCabNamesBeenFetched (factory, user, scratch);
    EXPECT_FALSE (factory);

    // The factory list mark makes the next reply refill the factory list only.
    manager->QueryCabinetName (0x3FFE, 0);
    ASSERT_TRUE (settle());
    manager->HaveCabNamesBeenFetched (factory, user, scratch);
    EXPECT_TRUE (factory);
    EXPECT_FALSE (user);
    EXPECT_FALSE (scratch);
}

// With a null first argument the builders return null and queue nothing. SendGetParamInfo still
// records the effect and parameter it was asked about, so the cache is filled before the builder
// gives up.
TEST (DeviceManagerWithoutEngine, BuildsNothingButStillFillsTheRequestCaches)
{
    // Declared ahead of the manager so that it is destroyed after it, as the manager is given its
    // address.
    EffectManager effects;
    TestDeviceManager manager (nullptr, &effects, nullptr);

    const auto model = QORSysexMsg::g_deviceId.load();
    EXPECT_EQ (manager.SendGetParamInfo (106, 7, 1), nullptr);
    EXPECT_EQ (manager.paramInfoCache().effectId, 106);
    EXPECT_EQ (manager.paramInfoCache().paramId, 7);
    // Asks for a model that differs from the current one, whichever test ran before: 8 leads to 3,
    // anything else to 8. Were the id stored although no probe was built, the next check would
    // fail.
    EXPECT_EQ (manager.SendQueryVersion (0, model == 8 ? 3 : 8), nullptr);
    EXPECT_EQ (QORSysexMsg::g_deviceId.load(), model);
    EXPECT_EQ (manager.QueryPatchNum (1), nullptr);
    EXPECT_EQ (manager.queued(), 0u);
}

// identify() is left out on purpose here, as it would make the first call succeed. Refusal means a
// null result and also no trace in the queue or at the device, which the last two checks confirm.
TEST_F (DeviceManagerFixture, MissingPayloadsAndAnUnknownPresetCountBuildNothing)
{
    EXPECT_EQ (manager->QueryPatchNames (127, 127, 0), nullptr); // no version reply yet
    EXPECT_EQ (manager->SendParamSet (nullptr, 0), nullptr);
    EXPECT_EQ (manager->SendCabDump (nullptr, 0), nullptr);
    EXPECT_EQ (manager->SendModifierGetInfo (nullptr, 0), nullptr);
    EXPECT_EQ (manager->queued(), 0u);
    EXPECT_TRUE (device.received().empty());
}
