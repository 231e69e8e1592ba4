/*
 * Checks the messages that place, move and connect blocks on the grid, and those for graphs,
 * configuration values, the footswitch table and parameter layouts. Some tests build a request and
 * compare its bytes; others feed a reader hand-made frames of right and wrong length. Replies
 * without a count are judged by their length, while the footswitch table states a count that its
 * body has to match. Numbers above 127 are split into seven-bit bytes, low part first. Payloads
 * are often filled with old data beforehand to show what a reader clears or keeps.
 */
#include "SysexTestSupport.h"

using namespace SysexTest;
using M = QORSysexMsg;

TEST (GridMessages, BlockPlacementRequestsAreFramed)
{
    ModelByte model (8);
    juce::MidiMessage out;

    // The effect identifier takes two bytes and the cell one, so identifier 0 at cell 5 becomes 00
    // 00 05.
    M::PAYLOAD_PLACE_EFFECT clear { 0, 5 };
    ASSERT_TRUE (M::Create_Sysex_Place_Effect (&out, &clear));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x05, 0x00, 0x00, 0x05 }));

    M::PAYLOAD_PLACE_EFFECT placed;
    // The reader accepts the request just built, so both directions share one layout.
    ASSERT_TRUE (M::Parse_Sysex_Place_Effect (&out, &placed));
    EXPECT_EQ (placed.effectId, 0);
    EXPECT_EQ (placed.cell, 5);

    M::PAYLOAD_MOVE_EFFECT move { SysEx_Move_Effect_Right, 2, 9 };
    ASSERT_TRUE (M::Create_Sysex_Move_Effect (&out, &move));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x24, 0x01, 0x02, 0x09 }));

    M::PAYLOAD_CONNECT_EFFECT connect { 4, 9, 1 };
    ASSERT_TRUE (M::Create_Sysex_Connect_Effect (&out, &connect));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x06, 0x04, 0x09, 0x01 }));

    M::PAYLOAD_EDIT_EFFECT edit { 169 }; // 0xA9 -> 29 01
    ASSERT_TRUE (M::Create_Sysex_Edit_Effect (&out, &edit));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x37, 0x29, 0x01 }));

    ASSERT_TRUE (M::Create_Sysex_Get_GraphN (&out, 2));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x36, 0x02 }));

    ASSERT_TRUE (M::Create_Sysex_Get_Display_Offset (&out)); // 766 = 0x2FE -> 7E 05
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x35, 0x7E, 0x05 }));
}

// A cell is a pair of two-byte numbers, an effect identifier and its connections. A valid length
// is therefore 8 + 4n bytes with n at least 1. Unlike a knob broadcast, a reply with no entries is
// refused.
TEST (GridMessages, GridReplyNeedsWholePairs)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        bool ok;
        size_t cells;
    } cases[] = {
        { "no pairs (8 bytes)", framed ({ 0x08, 0x20 }), false, 0 },
        { "one pair (12 bytes)", framed ({ 0x08, 0x20, 0x6A, 0x00, 0x05, 0x00 }), true, 1 },
        { "13 bytes", framed ({ 0x08, 0x20, 0x6A, 0x00, 0x05, 0x00, 0x01 }), false, 0 },
        { "other opcode", framed ({ 0x08, 0x21, 0x6A, 0x00, 0x05, 0x00 }), false, 0 },
    };

    for (const auto& c : cases)
    {
        M::PAYLOAD_GRID grid;
        // Two old cells are put in first. Both lists must come out empty after a refusal, and
        // equally long after a success.
        grid.effectIds = { 1, 2 };
        grid.connections = { 1, 2 };
        auto m = message (c.bytes);
        EXPECT_EQ (M::Parse_Sysex_Get_Grid (&m, &grid), c.ok) << c.what;
        EXPECT_EQ (grid.effectIds.size(), c.cells) << c.what;
        EXPECT_EQ (grid.connections.size(), c.cells) << c.what;
    }

    M::PAYLOAD_GRID grid;
    // Identifiers and connections alternate on the wire and are sorted into separate lists: 6A 00
    // is 106, 05 00 is 5, 2C 02 is 300 and 0F 00 is 15.
    auto two = frame ({ 0x08, 0x20, 0x6A, 0x00, 0x05, 0x00, 0x2C, 0x02, 0x0F, 0x00 });
    ASSERT_TRUE (M::Parse_Sysex_Get_Grid (&two, &grid));
    EXPECT_EQ (grid.effectIds, (std::vector<juce::uint16> { 106, 300 }));
    EXPECT_EQ (grid.connections, (std::vector<juce::uint16> { 5, 15 }));
}

// 128 values of two bytes, plus 6 bytes of header, model and opcode and 2 of checksum and F7, make
// 264. The largest test value, 127 * 100 = 12700, stays below the two-byte limit of 16384.
TEST (GridMessages, GraphRepliesMustBeExactly264Bytes)
{
    Bytes values;
    for (int i = 0; i < 128; ++i)
        values = values + septets ((juce::uint32) (i * 100), 2);

    M::PAYLOAD_GET_GRAPH graph;
    auto exact = frame (Bytes { 0x08, 0x30 } + values);
    ASSERT_EQ (exact.getRawDataSize(), 264);
    ASSERT_TRUE (M::Parse_Sysex_Get_Graph (&exact, &graph));
    EXPECT_EQ (graph.values[1], 100u);
    EXPECT_EQ (graph.values[127], 12700u);

    // The numbered graph has the same body under opcode 0x36, and the plain reader must not take
    // it for its own 0x30.
    auto numbered = frame (Bytes { 0x08, 0x36 } + values);
    EXPECT_TRUE (M::Parse_Sysex_Get_GraphN (&numbered, &graph));
    EXPECT_FALSE (M::Parse_Sysex_Get_Graph (&numbered, &graph));

    // One byte less and one byte more are both refused, so the length is matched exactly and not
    // treated as a minimum.
    auto shortOne = frame (Bytes { 0x08, 0x30 } + Bytes (values.begin(), values.end() - 1));
    auto longOne = frame (Bytes { 0x08, 0x30 } + values + Bytes { 0 });
    EXPECT_FALSE (M::Parse_Sysex_Get_Graph (&shortOne, &graph));
    EXPECT_FALSE (M::Parse_Sysex_Get_Graph (&longOne, &graph));
}

TEST (GridMessages, PositionAndConfigRepliesAreRead)
{
    M::PAYLOAD_GET_POSITION position;
    auto reply = frame ({ 0x08, 0x3A, 0x21 });
    ASSERT_TRUE (M::Parse_Sysex_Get_Position (&reply, &position));
    EXPECT_EQ (position.position, 0x21);
    // An accepted status is no substitute for a position here, whereas the looper and modifier
    // readers do accept one.
    auto status = frame ({ 0x08, 0x64, 0x3A, 0x00 });
    EXPECT_FALSE (M::Parse_Sysex_Get_Position (&status, &position));

    M::PAYLOAD_GET_CONFIG config;
    // The identifier is 126 + 5 * 128 = 766, and the three value bytes give 127 + 127 * 128 + 3 *
    // 16384 = 65535.
    auto configReply = frame ({ 0x08, 0x35, 0x7E, 0x05, 0x7F, 0x7F, 0x03 });
    ASSERT_TRUE (M::Parse_Sysex_Get_Config (&configReply, &config));
    EXPECT_EQ (config.configId, 766);
    EXPECT_EQ (config.value, 65535);

    M::PAYLOAD_DISPLAY_OFFSET offset;
    // The display offset is configuration value 766 read as a signed 16-bit number, so the same
    // reply that gave 65535 gives -1 here.
    ASSERT_TRUE (M::Parse_Sysex_Get_Display_Offset (&configReply, &offset));
    EXPECT_EQ (offset.offset, -1);
    EXPECT_FALSE (M::Parse_Sysex_Get_Display_Offset (&configReply, nullptr));
}

TEST (GridMessages, FootswitchTableIsSentWhole)
{
    ModelByte model (8);
    juce::MidiMessage out;

    M::PAYLOAD_FSGRID query;
    ASSERT_TRUE (M::Create_Sysex_FsGrid (&out, &query));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x48, 0x00, 0x00 }));

    M::PAYLOAD_FSGRID set;
    set.operation = 1;
    set.count = 3; // stale: the array decides
    set.entries.resize (8);
    set.entries[0] = { 106, 300, 0x0101 };
    ASSERT_TRUE (M::Create_Sysex_FsGrid (&out, &set));
    // The builder writes the real number of entries back into the payload, so the caller's count
    // changes from 3 to 8.
    EXPECT_EQ (set.count, 8u);

    // An entry is three two-byte numbers; 0x0101 is 257 = 2 * 128 + 1, hence 01 02. The seven
    // entries left at zero add 7 * 6 bytes.
    Bytes expected { 0x08, 0x48, 0x01, 0x08, 0x6A, 0x00, 0x2C, 0x02, 0x01, 0x02 };
    expected.resize (expected.size() + 7 * 6, 0);
    EXPECT_EQ (bytesOf (out), framed (expected));

    M::PAYLOAD_FSGRID read;
    ASSERT_TRUE (M::Parse_Sysex_FsGrid (&out, &read));
    EXPECT_EQ (read.operation, 1u);
    ASSERT_EQ (read.entries.size(), 8u);
    EXPECT_EQ (read.entries[0].effectIdMode1, 300);
    EXPECT_EQ (read.entries[0].state, 0x0101);

    M::PAYLOAD_FSGRID tooMany;
    // The count is sent in a single seven-bit byte, which can hold no more than 127.
    tooMany.entries.resize (128);
    EXPECT_FALSE (M::Create_Sysex_FsGrid (&out, &tooMany));
}

// Entries take 6 bytes, so a 12-byte body holds two. A count of 3 would need 18 bytes and is
// refused, which keeps the reader from running past the message.
TEST (GridMessages, FootswitchCountLargerThanTheBodyIsRefused)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        bool ok;
    } cases[] = {
        { "count 2, two entries", framed (Bytes { 0x08, 0x48, 0x00, 0x02 } + Bytes (12, 1)), true },
        { "count 3, two entries", framed (Bytes { 0x08, 0x48, 0x00, 0x03 } + Bytes (12, 1)), false },
        { "count 127, no entries", framed ({ 0x08, 0x48, 0x00, 0x7F }), false },
        { "no count", framed ({ 0x08, 0x48 }), false },
    };

    for (const auto& c : cases)
    {
        M::PAYLOAD_FSGRID grid;
        // Four old entries are in place beforehand, so a refusal has to empty the list and a
        // success has to shrink it to two.
        grid.entries.resize (4);
        auto m = message (c.bytes);
        EXPECT_EQ (M::Parse_Sysex_FsGrid (&m, &grid), c.ok) << c.what;
        EXPECT_EQ (grid.entries.size(), c.ok ? 2u : 0u) << c.what;
    }
}

TEST (GridMessages, LayoutQueryOfAllParametersExpectsTheModelsReplyCount)
{
    // Parameter 127 stands for all parameters, and the number of replies then depends on the
    // model, down to none for model 6. Any single parameter, such as 1, brings one reply.
    const struct
    {
        juce::uint8 model;
        juce::uint16 paramId;
        int expected;
    } cases[] = { { 8, 127, 16 }, { 6, 127, 0 }, { 5, 127, 152 }, { 10, 127, 152 }, { 8, 1, 1 } };

    for (const auto& c : cases)
    {
        ModelByte model (c.model);
        QORMidiMessage request (3000);
        M::PAYLOAD_LAYOUT_SET layout { 0, 0, c.paramId, 0 };
        ASSERT_TRUE (M::Create_Sysex_Layout_Set (&request, &layout));
        // The cast prints the model as a number; a juce::uint8 would otherwise be streamed as a
        // character.
        EXPECT_EQ (request.m_expectedReplyCount, c.expected) << (int) c.model;
    }

    ModelByte model (8);
    QORMidiMessage request (3000);
    // The fields are operation, scene, parameter and value. The first two take one byte each, the
    // others two, so 300 goes out as 2C 02.
    M::PAYLOAD_LAYOUT_SET set { 1, 7, 1, 300 };
    ASSERT_TRUE (M::Create_Sysex_Layout_Set (&request, &set));
    EXPECT_EQ (sentBytes (request), framed ({ 0x08, 0x45, 0x01, 0x07, 0x01, 0x00, 0x2C, 0x02 }));

    M::PAYLOAD_LAYOUT_SET read;
    // The reply has no operation byte: its body goes straight from the opcode to the scene. The 9
    // set here must survive, showing that the reader leaves that field alone.
    read.operation = 9;
    auto reply = frame ({ 0x08, 0x45, 0x07, 0x01, 0x00, 0x2C, 0x02 });
    ASSERT_TRUE (M::Parse_Sysex_Layout_Set (&reply, &read));
    EXPECT_EQ (read.operation, 9);
    EXPECT_EQ (read.scene, 7);
    EXPECT_EQ (read.paramId, 1);
    EXPECT_EQ (read.value, 300);
}
