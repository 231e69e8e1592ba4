/*
 * Checks the builders and readers for tuner, looper, knob and modifier messages, and the plain
 * MIDI controller event. Requests are built and compared byte for byte, while hand-written frames
 * are fed to the readers and the payload is examined. A frame whose second body byte is 0x64 is a
 * status reply: it names the opcode it answers and then a result, where 0 means accepted. The
 * tests also pin down what a reader does to the payload when it refuses a message, which differs
 * between readers.
 */
#include "SysexTestSupport.h"

using namespace SysexTest;
using M = QORSysexMsg;

TEST (BroadcastMessages, TunerReadingIsRead)
{
    M::PAYLOAD_TUNER tuner;
    // The body is model, opcode 0x0D, then note, string and deviation, one byte each; 0x3F is 63.
    auto reading = frame ({ 0x08, 0x0D, 0x03, 0x05, 0x3F });
    ASSERT_TRUE (M::Parse_Sysex_Tuner (&reading, &tuner));
    EXPECT_EQ (tuner.note, 3);
    EXPECT_EQ (tuner.string, 5);
    EXPECT_EQ (tuner.deviation, 63);

    auto tempo = frame ({ 0x08, 0x10 });
    EXPECT_FALSE (M::Parse_Sysex_Tuner (&tempo, &tuner));
}

TEST (BroadcastMessages, LooperStateReadsBroadcastsAndOkAcknowledgements)
{
    M::PAYLOAD_LOOPER_STATE state;
    auto broadcast = frame ({ 0x08, 0x23, 0x45, 0x12 });
    ASSERT_TRUE (M::Parse_Sysex_Looper_State (&broadcast, &state));
    EXPECT_EQ (state.state, 0x45);
    EXPECT_EQ (state.second, 0x12);

    // Result 3 is not 0, so the reader refuses the message and leaves the payload from the earlier
    // broadcast as it was.
    auto refused = frame ({ 0x08, 0x64, 0x23, 0x03 });
    EXPECT_FALSE (M::Parse_Sysex_Looper_State (&refused, &state));
    EXPECT_EQ (state.state, 0x45); // untouched

    // An accepted status carries no looper state, so the reader succeeds and zeroes both fields.
    auto ok = frame ({ 0x08, 0x64, 0x23, 0x00 });
    ASSERT_TRUE (M::Parse_Sysex_Looper_State (&ok, &state));
    EXPECT_EQ (state.state, 0);
    EXPECT_EQ (state.second, 0);

    auto other = frame ({ 0x08, 0x39, 0x10 });
    EXPECT_FALSE (M::Parse_Sysex_Looper_State (&other, &state));
}

TEST (BroadcastMessages, LooperAndModifierSwitchRequestsAreFramed)
{
    // The builders take no model argument. This sets the model byte they write, the 0x08 at the
    // start of each expected body.
    ModelByte model (8);
    juce::MidiMessage out;

    M::PAYLOAD_LOOPER looper { 1 };
    ASSERT_TRUE (M::Create_Sysex_Looper_State (&out, &looper));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x23, 0x01 }));

    // The fields are enable, index and value. The request carries the first two, and value is
    // filled in by the reader when a broadcast arrives.
    M::PAYLOAD_BROADCAST_MODIFIER modifier { 1, 5, 0 };
    ASSERT_TRUE (M::Create_Sysex_Broadcast_Modifier (&out, &modifier));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x39, 0x01, 0x05 }));
}

TEST (BroadcastMessages, KnobRequestListsParameterIdentifiers)
{
    ModelByte model (8);
    juce::MidiMessage out;

    // An empty list is still a valid request, sent with a count byte of 0.
    M::PAYLOAD_BROADCAST_KNOB none;
    ASSERT_TRUE (M::Create_Sysex_Broadcast_Knob (&out, &none));
    // F0 00 7F 7F 08 38 00: XOR = F0 ^ 08 ^ 38 = C0 -> 40
    EXPECT_EQ (bytesOf (out), (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x38, 0x00, 0x40, 0xF7 }));

    M::PAYLOAD_BROADCAST_KNOB two;
    // Identifiers go low seven bits first: 300 = 2 * 128 + 44, hence 2C 02. The count is a single
    // byte ahead of them.
    two.count = 2;
    two.paramIds[0] = 3;
    two.paramIds[1] = 300; // 2C 02
    ASSERT_TRUE (M::Create_Sysex_Broadcast_Knob (&out, &two));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x38, 0x02, 0x03, 0x00, 0x2C, 0x02 }));

    M::PAYLOAD_BROADCAST_KNOB tooMany;
    // One more than the 16 identifiers allowed, so nothing is built.
    tooMany.count = 17;
    EXPECT_FALSE (M::Create_Sysex_Broadcast_Knob (&out, &tooMany));
}

// A broadcast carries no count, so the number of triples comes from the length. Framing and opcode
// take 8 bytes and a triple 3, so 8 bytes give 0 triples, 11 give 1, and 10 are refused because
// two bytes are left over.
TEST (BroadcastMessages, KnobBroadcastLengthDecidesTheTriples)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        bool ok;
        int count;
    } cases[] = {
        { "no triple (8 bytes)", framed ({ 0x08, 0x38 }), true, 0 },
        { "two stray bytes (10 bytes)", framed ({ 0x08, 0x38, 0x01, 0x00 }), false, 0 },
        { "one triple (11 bytes)", framed ({ 0x08, 0x38, 0x2C, 0x02, 0x40 }), true, 1 },
        { "seven bytes", { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x38, 0xF7 }, false, 0 },
        { "status ok", framed ({ 0x08, 0x64, 0x38, 0x00 }), true, 0 },
        { "status refused", framed ({ 0x08, 0x64, 0x38, 0x02 }), false, 0 },
        { "other opcode", framed ({ 0x08, 0x39, 0x2C, 0x02, 0x40 }), false, 0 },
    };

    for (const auto& c : cases)
    {
        M::PAYLOAD_BROADCAST_KNOB knobs;
        knobs.count = 9; // stale content is cleared
        auto m = message (c.bytes);
        EXPECT_EQ (M::Parse_Sysex_Broadcast_Knob (&m, &knobs), c.ok) << c.what;
        // The count is 0 after a refusal too, so the reader resets it whether or not it accepts
        // the message.
        EXPECT_EQ (knobs.count, c.count) << c.what;
    }

    M::PAYLOAD_BROADCAST_KNOB knobs;
    auto one = frame ({ 0x08, 0x38, 0x2C, 0x02, 0x40 });
    ASSERT_TRUE (M::Parse_Sysex_Broadcast_Knob (&one, &knobs));
    // A triple is a two-byte identifier, low part first, and a position: 2C 02 is 44 + 2 * 128 =
    // 300.
    EXPECT_EQ (knobs.paramIds[0], 300);
    EXPECT_EQ (knobs.positions[0], 0x40);
}

// Surplus triples are dropped without failing the message: 20 arrive and 16 are stored. The last
// one kept has i = 15, so its identifier is 15 and its position 100 + 15 = 115.
TEST (BroadcastMessages, KnobBroadcastKeepsTheFirstSixteenTriples)
{
    Bytes body { 0x08, 0x38 };
    for (juce::uint8 i = 0; i < 20; ++i)
        body = body + Bytes { i, 0x00, (juce::uint8) (100 + i) };

    M::PAYLOAD_BROADCAST_KNOB knobs;
    auto m = frame (body);
    ASSERT_TRUE (M::Parse_Sysex_Broadcast_Knob (&m, &knobs));
    EXPECT_EQ (knobs.count, 16);
    EXPECT_EQ (knobs.paramIds[15], 15);
    EXPECT_EQ (knobs.positions[15], 115);
}

TEST (BroadcastMessages, ModifierBroadcastSetsOnlyTheValue)
{
    // Enable and index are preset to show that a value broadcast leaves them alone, since the
    // message holds nothing but the value.
    M::PAYLOAD_BROADCAST_MODIFIER modifier { 1, 4, 0 };
    auto value = frame ({ 0x08, 0x39, 0x55 });
    ASSERT_TRUE (M::Parse_Sysex_Broadcast_Modifier (&value, &modifier));
    EXPECT_EQ (modifier.enable, 1);
    EXPECT_EQ (modifier.index, 4);
    EXPECT_EQ (modifier.value, 0x55);

    // An accepted status, unlike a value broadcast, resets the index as well as the value.
    auto ok = frame ({ 0x08, 0x64, 0x39, 0x00 });
    ASSERT_TRUE (M::Parse_Sysex_Broadcast_Modifier (&ok, &modifier));
    EXPECT_EQ (modifier.index, 0);
    EXPECT_EQ (modifier.value, 0);

    auto refused = frame ({ 0x08, 0x64, 0x39, 0x01 });
    EXPECT_FALSE (M::Parse_Sysex_Broadcast_Modifier (&refused, &modifier));
    auto other = frame ({ 0x08, 0x38 });
    EXPECT_FALSE (M::Parse_Sysex_Broadcast_Modifier (&other, &modifier));
}

TEST (BroadcastMessages, ControllerEventExpectsNoReply)
{
    QORMidiMessage request (3000);
    ASSERT_TRUE (M::Create_Midi_ControllerEvent (&request, 3, 15, 127));
    // MIDI stores the channel from 0, so channel 3 becomes status byte 0xB0 + 2 = 0xB2.
    EXPECT_EQ (sentBytes (request), (Bytes { 0xB2, 0x0F, 0x7F }));
    // No reply will come, so the expected count is 0. This is not SysEx either, so the sent opcode
    // reads as 0.
    EXPECT_EQ (request.m_expectedReplyCount, 0);
    EXPECT_EQ (request.getSentMessageOpcode(), 0);

    // One value out of range per row: channel below 1, channel above 16, controller above 127,
    // negative value.
    const int bad[][3] = { { 0, 15, 127 }, { 17, 15, 127 }, { 3, 128, 0 }, { 3, 15, -1 } };
    for (const auto& b : bad)
        EXPECT_FALSE (M::Create_Midi_ControllerEvent (&request, b[0], b[1], b[2]));

    EXPECT_FALSE (M::Create_Midi_ControllerEvent (nullptr, 3, 15, 127));
}
