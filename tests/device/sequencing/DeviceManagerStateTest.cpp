/*
 * Feeds finished requests with hand-made replies to a manager that has no engine, then reads the
 * resulting state through its getters. feed() pairs a sent frame with its replies and processes it
 * at once, so each test is a sequence in which later replies build on earlier ones. Version and
 * system information come first where lists are involved, because they give the sizes of the
 * preset and cabinet lists. Block states and parameter values also land in the EffectManager the
 * fixture shares with the manager.
 */
#include "DeviceManagerFixture.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/SysexTestSupport.h"

// Reply handlers and reads fed with replies written out by hand from the message tables.

using SysexTest::septets;
using SysexTest::operator+;

namespace
{
    using Bytes = SysexTest::Bytes;

    // 8 is the model byte that starts the body of these frames; SysexTest::frame adds the framing
    // around it.
    juce::MidiMessage frame8 (juce::uint8 opcode, const Bytes& payload)
    {
        return SysexTest::frame (Bytes { 8, opcode } + payload);
    }

    // The states message has no checksum byte: header, 5-septet words, F7.
    juce::MidiMessage statesMessage (std::initializer_list<juce::uint32> words)
    {
        // Written out by hand because frame8 would add the checksum. Five septets hold 35 bits,
        // enough for a whole 32-bit word including the disabled flag in bit 31.
        Bytes bytes { 0xF0, 0x00, 0x7F, 0x7F, 8, 0x0E };
        for (auto word : words)
            bytes = bytes + septets (word, 5);
        bytes.push_back (0xF7);
        return SysexTest::message (bytes);
    }

    // Layout: effect and parameter in two septets each, the value in three, five bytes left at
    // zero, then the text with its terminating zero. An empty text still sends that zero.
    juce::MidiMessage paramReply (juce::uint16 effect, juce::uint16 param, juce::uint32 value, const char* text)
    {
        Bytes payload = septets (effect, 2) + septets (param, 2) + septets (value, 3) + Bytes { 0, 0, 0, 0, 0 };
        for (auto* c = text; *c != 0; ++c)
            payload.push_back ((juce::uint8) *c);
        payload.push_back (0);
        return frame8 (0x02, payload);
    }

    // Prefix holds the index that comes before the name and is empty for a reply that carries
    // none. The name is padded with spaces to 32 bytes and must fit in them.
    juce::MidiMessage nameField (juce::uint8 opcode, const Bytes& prefix, const char* name)
    {
        Bytes field (32, ' ');
        for (size_t i = 0; name[i] != 0; ++i)
            field[i] = (juce::uint8) name[i];
        return frame8 (opcode, prefix + field);
    }

    struct StateFixture : ::testing::Test
    {
        // ProcessCompletedMessages handles one finished request per call, so adding one and
        // processing one keeps the queue empty between steps. sentPayload matters where the
        // request's own arguments count, as with 7F 7F for all preset names.
        void feed (juce::uint8 sentOpcode, const std::vector<juce::MidiMessage>& replies, const Bytes& sentPayload = {})
        {
            manager.completed (frame8 (sentOpcode, sentPayload), replies);
            manager.ProcessCompletedMessages();
        }

        // The counts fix the cabinet numbering: factory entries are 0 to 99, user entries 100 to
        // 611 and scratch pads 612 to 615.
        void versionAndSysInfo()
        {
            feed (0x08, { frame8 (0x08, { 6, 2, 1, 0, 0, 0 }) });
            // 1, 100 factory, 512 user, 4 scratch pads
            feed (0x47, { frame8 (0x47, septets (1, 2) + septets (100, 2) + septets (512, 2) + septets (4, 2)) });
        }

        // Must stay above the manager, which is given its address, so that it is destroyed last.
        EffectManager effects;
        TestDeviceManager manager { nullptr, &effects, nullptr };
    };

    // Flags in the upper bits of a state word, whose low bits hold the effect id: 112 | engaged is
    // 0x01000070.
    constexpr juce::uint32 engaged = 1u << 24, xSet = 1u << 25, disabled = 1u << 31;
} // namespace

TEST_F (StateFixture, StateWordsGiveEngagedDisabledAndXYAndParameterRepliesSwitchTheEngagedBit)
{
    feed (0x08, { frame8 (0x08, { 6, 2, 1, 0, 0, 0 }) });
    // The states request is completed by two replies. The second gives the scene, 2, under which
    // the words are then found in the EffectManager.
    feed (0x0E, { statesMessage ({ 112 | engaged | xSet | disabled, 106 | engaged }), frame8 (0x29, { 2 }) });

    bool isDisabled = false;
    // Starts as Y, the opposite of what block 112 should report. For block 106 it then still holds
    // X, so both answers have to be written by the call.
    XJ5::XY_STATE state = XJ5::XY_STATE_Y;
    EXPECT_TRUE (manager.IsEffectActive (112, isDisabled));
    EXPECT_TRUE (isDisabled);
    EXPECT_TRUE (manager.GetEffectXYState (112, state));
    EXPECT_EQ (state, XJ5::XY_STATE_X);
    EXPECT_TRUE (manager.GetEffectXYState (106, state));
    EXPECT_EQ (state, XJ5::XY_STATE_Y);
    EXPECT_TRUE (manager.IsEffectActive (140, isDisabled));  // the output cannot be bypassed
    EXPECT_FALSE (manager.IsEffectActive (113, isDisabled)); // no word
    EXPECT_FALSE (manager.GetEffectXYState (113, state));

    std::vector<juce::uint32> stored;
    ASSERT_TRUE (effects.GetSceneStates (2, stored));
    EXPECT_EQ (stored.size(), 2u);

    // Parameter 255 is the bypass switch and works inversely to the engaged bit: 1 clears it and 0
    // sets it.
    feed (0x02, { paramReply (106, 255, 1, "Bypass") });
    EXPECT_FALSE (manager.IsEffectActive (106, isDisabled));
    feed (0x02, { paramReply (106, 255, 0, "On") });
    EXPECT_TRUE (manager.IsEffectActive (106, isDisabled));

    // The value went to the block's Y set, the set its state word names.
    PARAM_VALUE_RECORD record;
    EXPECT_TRUE (effects.GetCurrentValue (106, 255, XJ5::XY_STATE_Y, record));
    EXPECT_EQ (record.text, "On");
}

TEST_F (StateFixture, ControllerParametersSetTheTempoAndTheTempoToUse)
{
    struct Case
    {
        juce::uint16 param;
        juce::uint32 value;
        int tempo, toUse;
    };
    // The order matters, as the manager keeps its state between rows. Parameter 32 sets the tempo
    // and parameter 33 only the tempo to use, so 120 survives both middle rows; a value of 1 there
    // reads back as 1, and 2 as 0.
    const Case cases[] = {
        { 32, 120, 120, 0 },
        { 33, 1, 120, 1 },
        { 33, 2, 120, 0 },
        { 32, 250, 250, 0 },
    };

    EXPECT_EQ (manager.GetPresetTempo(), 30);
    for (const auto& c : cases)
    {
        feed (0x02, { paramReply (141, c.param, c.value, "") });
        EXPECT_EQ (manager.GetPresetTempo(), c.tempo) << c.param << " " << c.value;
        EXPECT_EQ (manager.GetPresetTempoToUse(), c.toUse) << c.param << " " << c.value;
    }
}

TEST_F (StateFixture, BlockConnectionsComeFromTheConnectionFlagsOfBothNeighbouringColumns)
{
    Bytes grid;
    for (int offset = 0; offset < 48; ++offset)
    {
        // Cells are counted down columns of four, so 5 is row 1 of column 1 and 11 is row 3 of
        // column 2. A cell's flags name the rows of the previous column that feed it: 0101 on cell
        // 5 means cells 0 and 2, and 0010 on cell 11 means cell 5. The outputs of cell 5 are thus
        // found in the flags of column 2.
        const juce::uint32 flags = offset == 5 ? 0b0101 : offset == 11 ? 0b0010 : 0;
        grid = grid + septets (offset == 5 ? 112 : 0, 2) + septets (flags, 2);
    }
    feed (0x20, { frame8 (0x20, grid) });

    juce::Array<juce::uint8> inputs, outputs;
    EXPECT_TRUE (manager.GetBlockConnections (5, inputs, outputs));
    EXPECT_EQ (inputs, juce::Array<juce::uint8> ({ 0, 2 }));
    EXPECT_EQ (outputs, juce::Array<juce::uint8> ({ 11 }));
    // Valid offsets run from 0 to 47, so these are the first ones outside at either end.
    EXPECT_FALSE (manager.GetBlockConnections (48, inputs, outputs));
    EXPECT_FALSE (manager.GetBlockConnections (-1, inputs, outputs));
    EXPECT_TRUE (manager.findEffectIdInGrid (112));

    // A grid reply of the wrong length is refused and the grid stays.
    feed (0x20, { frame8 (0x20, { 0x01, 0x02, 0x03 }) });
    EXPECT_TRUE (manager.findEffectIdInGrid (112));
}

TEST_F (StateFixture, GraphSamplesAreSignedFourteenBitFractions)
{
    // 0x1FFF is 8191, the largest positive value, and gives 1.0. 0x2001 has the sign bit set and
    // stands for 8193 - 16384 = -8191, which gives -1.0.
    Bytes samples = septets (0x1FFF, 2) + septets (0x2001, 2) + septets (0, 2);
    for (int i = 3; i < 128; ++i)
        samples = samples + septets (0, 2);
    feed (0x30, { frame8 (0x30, samples) });

    float graph[128];
    manager.GetGraphData (graph);
    EXPECT_FLOAT_EQ (graph[0], 1.0f);
    EXPECT_FLOAT_EQ (graph[1], -1.0f);
    EXPECT_FLOAT_EQ (graph[2], 0.0f);
    // Nothing to check afterwards: a null destination just has to return without being written to.
    manager.GetGraphData (nullptr);
}

TEST_F (StateFixture, PresetNameListRangesRenamesAndTheEditBuffer)
{
    EXPECT_FALSE (manager.HavePresetNamesBeenFetched (0, 1)); // no version: an empty list
    versionAndSysInfo();
    manager.InitializePresetNames();

    std::vector<juce::MidiMessage> names;
    // Splits the running number into bank and position, so 300 is sent as 2 and 44.
    for (int n = 0; n < 512; ++n)
        names.push_back (nameField (0x15, { (juce::uint8) (n / 128), (juce::uint8) (n % 128) }, "Name"));
    feed (0x15, names, { 0x7F, 0x7F });

    EXPECT_TRUE (manager.HavePresetNamesBeenFetched (-1, 0));
    EXPECT_TRUE (manager.HavePresetNamesBeenFetched (0, 0));
    // The range reaches past the 512 entries but starts inside them, which is enough. The next one
    // starts at 600, outside the list, and fails.
    EXPECT_TRUE (manager.HavePresetNamesBeenFetched (500, 100));
    EXPECT_FALSE (manager.HavePresetNamesBeenFetched (600, 1));

    const juce::String longName ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    EXPECT_TRUE (manager.UpdateLocalPresetName (7, longName));
    EXPECT_FALSE (manager.UpdateLocalPresetName (512, longName));
    juce::String name;
    EXPECT_TRUE (manager.getPresetName (7, name));
    // The 40 characters are cut to 31, so the stored name ends in "abcde".
    EXPECT_EQ (name, longName.substring (0, 31));
    EXPECT_FALSE (manager.getPresetName (-1, name));

    // Has to come before the name reply, which carries no number of its own: the manager files
    // "Edited" under the current preset, here 3, and leaves entry 4 alone.
    feed (0x14, { frame8 (0x14, { 0, 3 }) });
    feed (0x0F, { nameField (0x0F, {}, "Edited") });
    juce::StringArray all;
    manager.GetAllPresetNames (all);
    EXPECT_EQ (all[3].trimEnd(), "Edited");
    EXPECT_EQ (all[4].trimEnd(), "Name");
}

TEST_F (StateFixture, ASingleCabinetReplyReplacesTheEntryOfItsList)
{
    versionAndSysInfo();
    manager.InitializeCabinetArrays();

    // User numbers count from 1 after the 100 factory cabinets, so 105 - 100 + 1 gives U006.
    // Likewise 613 - 612 + 1 gives S002 for the scratch pad below.
    feed (0x12, { nameField (0x12, septets (105, 2), "GREEN 412") });
    feed (0x12, { nameField (0x12, septets (2, 2), "BRIGHT") });
    feed (0x12, { frame8 (0x12, septets (613, 2) + Bytes (32, 0)) });

    juce::String name, number;
    ASSERT_TRUE (manager.GetCabName (105, name, number));
    EXPECT_EQ (name, "GREEN 412"); // user names are left as typed
    EXPECT_EQ (number, "U006");
    ASSERT_TRUE (manager.GetCabName (2, name, number));
    EXPECT_EQ (name, "Bright"); // factory names are re-cased
    ASSERT_TRUE (manager.GetCabName (613, name, number));
    EXPECT_EQ (name, "Empty"); // stored as "EMPTY", re-cased like every scratch-pad name
    EXPECT_EQ (number, "S002");
    ASSERT_TRUE (manager.GetCabName (104, name, number));
    EXPECT_EQ (name, "EMPTY"); // never fetched

    juce::StringArray pads;
    juce::Array<juce::uint16> indexes;
    juce::Array<juce::uint8> formats;
    manager.GetScratchPadCabs (pads, indexes, formats);
    EXPECT_EQ (pads.size(), 4);
    // The first pad has index 612, so the second must be 613.
    EXPECT_EQ (indexes[1], 613);
}

TEST_F (StateFixture, CabIndicesComeFromTheCabBlocksValuesAndItsTypeSelector)
{
    Bytes grid = septets (108, 2) + septets (0, 2);
    for (int offset = 1; offset < 48; ++offset)
        grid = grid + septets (0, 2) + septets (0, 2);
    feed (0x20, { frame8 (0x20, grid) });

    // Parameter 0 holds the left cabinet and 2 the right one, while 12 selects the type. In the
    // mono case the right index reads -1 unless the last argument of GetCabIndices asks for it
    // anyway.
    feed (0x02, { paramReply (108, 0, 5, "5") });
    feed (0x02, { paramReply (108, 2, 9, "9") });
    feed (0x02, { paramReply (108, 12, 0, "Mono") });

    int left = 0, right = 0;
    EXPECT_TRUE (manager.GetCabIndices (108, left, right, false));
    EXPECT_EQ (left, 5);
    EXPECT_EQ (right, -1);
    EXPECT_TRUE (manager.GetCabIndices (108, left, right, true));
    EXPECT_EQ (right, 9);

    feed (0x02, { paramReply (108, 12, 1, "Dual STEREO") });
    EXPECT_TRUE (manager.GetCabIndices (108, left, right, false));
    EXPECT_EQ (right, 9);

    EXPECT_FALSE (manager.GetCabIndices (109, left, right, false));
    // Left held 5 from the calls above, so -1 shows that a failed lookup resets it.
    EXPECT_EQ (left, -1);

    juce::String amp1, amp2;
    manager.getAmpNames (amp1, amp2);
    EXPECT_EQ (amp1, "Not Used");
    EXPECT_EQ (amp2, "");
}

TEST_F (StateFixture, ARequestWithoutTheKeptFlagIsDeletedAndOneWithItSurvivesMarkedProcessed)
{
    // The test keeps this pointer to read the flags later and to delete the request. The second
    // request's pointer is dropped, because the manager deletes that one.
    auto* kept = manager.completed (frame8 (0x13, {}), { frame8 (0x13, { 55 }) }, DEVICE_REQUEST_KEPT);
    manager.completed (frame8 (0x13, {}), { frame8 (0x13, { 56 }) }, 0);
    manager.ProcessCompletedMessages();
    EXPECT_EQ (kept->m_requesterFlags, 3u);
    // Still 55 because one call handles one request, in the order they were added; 56 arrives with
    // the next call.
    EXPECT_EQ (manager.GetCpuLoad(), 55);
    manager.ProcessCompletedMessages();
    EXPECT_EQ (manager.GetCpuLoad(), 56);
    EXPECT_EQ (manager.queued(), 0u);
    delete kept;
}

TEST_F (StateFixture, ABundleIsKeptOnlyWhenItsCabinetStreamDecodes)
{
    // Header (one cabinet follows), a preset stream of zero values, then a cabinet stream.
    std::vector<juce::MidiMessage> series { frame8 (0x46, { 0x01, 0x00 }), frame8 (0x77, { 1, 10, 0, 0 }) };
    // Each data frame carries a count of 64 and 64 values of three septets, hence 192 zero bytes.
    for (int i = 0; i < 64; ++i)
        series.push_back (frame8 (0x78, septets (64, 2) + Bytes (192, 0)));
    series.push_back (frame8 (0x79, septets (0, 3)));

    std::vector<juce::uint32> words (IR_CAB_WORDS, 0x01020304);
    juce::MemoryBlock cab ((size_t) IR_GetDumpSize (8), true);
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    version.model = 8;
    ASSERT_TRUE (
        IR_PackUintToSysex (words.data(), IR_EXPORT_USER, 5, version, {}, static_cast<juce::uint8*> (cab.getData())));
    const auto* bytes = static_cast<const juce::uint8*> (cab.getData());
    const auto cabinetSeries = [&] (bool corruptEnd)
    {
        // The packed stream is cut back into its messages: 12 header bytes, 64 blocks of 170, and
        // a 13-byte end frame from 12 + 64 * 170 = 10892 to 10905.
        std::vector<juce::MidiMessage> messages { SysexTest::message (Bytes (bytes, bytes + 12)) };
        for (int i = 0; i < 64; ++i)
            messages.push_back (SysexTest::message (Bytes (bytes + 12 + 170 * i, bytes + 12 + 170 * (i + 1))));
        // The false end frame has the same opcode and length as the real one and valid framing;
        // only its five-septet value is wrong. The refusal therefore has to come from decoding the
        // whole cabinet stream.
        messages.push_back (corruptEnd ? frame8 (0x7C, septets (99, 5))
                                       : SysexTest::message (Bytes (bytes + 10892, bytes + 10905)));
        return messages;
    };

    // Copied before any cabinet frames are added, so both bundles share the same preset part and
    // differ only in the last frame.
    auto broken = series;
    for (const auto& m : cabinetSeries (true))
        broken.push_back (m);
    feed (0x46, broken, { 1, 10 });
    juce::MemoryBlock kept;
    manager.GetExportedPreset (kept);
    EXPECT_TRUE (kept.isEmpty());

    for (const auto& m : cabinetSeries (false))
        series.push_back (m);
    feed (0x46, series, { 1, 10 });
    manager.GetExportedPreset (kept);
    // Every reply is kept, from the 10-byte bundle header on: 12 bytes of preset header, 64 blocks
    // of 202, an 11-byte end and the cabinet stream, 23866 bytes in all.
    EXPECT_EQ (kept.getSize(), 10 + 12 + 64 * 202 + 11 + 10905u);
}
