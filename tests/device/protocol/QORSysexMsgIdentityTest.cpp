/*
 * Checks the QORSysexMsg builders and readers for identity, version, names, patch numbers and
 * other short messages. A builder fills a MIDI message whose raw bytes are compared with a
 * hand-written frame; a reader gets a hand-made frame and fills a payload record whose fields are
 * compared. A frame is F0 00 7F 7F, model byte, opcode, payload, checksum and F7, where the
 * checksum is the XOR of the bytes before it, cut to seven bits. Builders take no model argument,
 * so the tests that build create a ModelByte first, and its value shows up in the frame.
 */
#include "SysexTestSupport.h"

#include <functional>

using namespace SysexTest;
using M = QORSysexMsg;

// The model is set to 8 to show that it has no effect here: the fifth byte must stay 7F.
TEST (IdentityMessages, WhoAmIGoesToAnyDeviceWhateverTheModelByte)
{
    ModelByte model (8);
    juce::MidiMessage out;
    ASSERT_TRUE (M::Create_Sysex_WhoAmI (&out));
    // F0 00 7F 7F 7F 00: XOR = F0 ^ 7F = 8F -> 0F
    EXPECT_EQ (bytesOf (out), (Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x7F, 0x00, 0x0F, 0xF7 }));
}

TEST (IdentityMessages, RequestsWithoutPayloadCarryTheModelByteAndOpcode)
{
    ModelByte model (8);
    struct Case
    {
        bool (*build) (juce::MidiMessage*);
        juce::uint8 opcode;
    };
    const Case cases[] = {
        { M::Create_Sysex_Query_Version, 0x08 },     { M::Create_Sysex_Get_SysInfo, 0x47 },
        { M::Create_Sysex_Patchnum, 0x14 },          { M::Create_Sysex_Query_Name, 0x0F },
        { M::Create_Sysex_Get_Midi_Channel, 0x17 },  { M::Create_Sysex_Cpu_Load, 0x13 },
        { M::Create_Sysex_Get_Flags, 0x2A },         { M::Create_Sysex_Bpm, 0x2F },
        { M::Create_Sysex_Editor_Disconnect, 0x42 },
    };

    for (const auto& c : cases)
    {
        juce::MidiMessage out;
        ASSERT_TRUE (c.build (&out));
        // The cast prints the opcode as a number on failure, since a juce::uint8 is streamed as a
        // character.
        EXPECT_EQ (bytesOf (out), framed ({ 0x08, c.opcode })) << (int) c.opcode;
        // Without an output message the builder has to report false, not write through the
        // pointer.
        EXPECT_FALSE (c.build (nullptr));
    }
}

TEST (IdentityMessages, StatusMessageNeedsItsStatusByte)
{
    M::PAYLOAD_STATUSMSG status;
    // Opcode 0x64 is the status reply. The next byte is the opcode it answers, here 0x1D, and the
    // last is the result, with 0 for success.
    auto ack = frame ({ 0x08, 0x64, 0x1D, 0x00 });
    ASSERT_TRUE (M::Parse_Sysex_Status_Msg (&ack, &status));
    EXPECT_EQ (status.opcode, 0x1D);
    EXPECT_EQ (status.status, 0);

    // message takes the bytes as they are, while frame adds header, checksum and F7. This one ends
    // after the answered opcode, so index 7, where the status byte belongs, does not exist.
    auto sevenBytes = message ({ 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x64, 0x1D });
    EXPECT_FALSE (M::Parse_Sysex_Status_Msg (&sevenBytes, &status));

    juce::uint8 model = 0;
    EXPECT_FALSE (M::Parse_Sysex_WhoAmI (&sevenBytes, model));
}

TEST (IdentityMessages, WhoAmIAcceptsAnAcknowledgementOfAnyOpcodeOnlyWhenItIsOk)
{
    juce::uint8 model = 0;
    // The model is read from the reply's own model byte, 6, and the answered opcode 0x33 plays no
    // part.
    auto ok = frame ({ 0x06, 0x64, 0x33, 0x00 });
    ASSERT_TRUE (M::Parse_Sysex_WhoAmI (&ok, model));
    EXPECT_EQ (model, 6);

    auto refused = frame ({ 0x06, 0x64, 0x00, 0x01 });
    EXPECT_FALSE (M::Parse_Sysex_WhoAmI (&refused, model));

    // There is a zero in the status position here too, but 0x14 is not the status opcode, so the
    // layout alone must not be enough.
    auto other = frame ({ 0x06, 0x14, 0x00, 0x00 });
    EXPECT_FALSE (M::Parse_Sysex_WhoAmI (&other, model));
}

TEST (IdentityMessages, QueryVersionGivesVersionAndModelOfTheReply)
{
    M::PAYLOAD_QUERY_VERSION version;
    auto reply = frame ({ 0x08, 0x08, 6, 2, 11, 12, 13, 14 });

    ASSERT_TRUE (M::Parse_Sysex_Query_Version (&reply, &version, false));
    EXPECT_EQ (version.major, 6u);
    EXPECT_EQ (version.minor, 2u);
    // The combined number is major plus minor hundredths: 6 + 2 / 100 = 6.02.
    EXPECT_FLOAT_EQ (version.version, 6.02f);
    EXPECT_EQ (version.model, 8);
    EXPECT_EQ (version.further[3], 14u);

    // The record is reused on purpose: further still holds values from the first call, so with
    // true the reader must overwrite them with zeros.
    ASSERT_TRUE (M::Parse_Sysex_Query_Version (&reply, &version, true));
    for (auto f : version.further)
        EXPECT_EQ (f, 0u);
}

TEST (IdentityMessages, SysInfoKeepsTheLowByteOfItsFirstFieldAndReportsARefusal)
{
    M::PAYLOAD_GET_SYSINFO info;
    M::PAYLOAD_STATUSMSG status;
    // 300 = 0x12C -> septets 2C 02; 120 factory, 512 user (00 04), 4 scratchpads
    auto reply = frame ({ 0x08, 0x47, 0x2C, 0x02, 0x78, 0x00, 0x00, 0x04, 0x04, 0x00 });
    ASSERT_TRUE (M::Parse_Sysex_Get_SysInfo (&reply, &info, &status));
    // The first field keeps eight bits, so 300 - 256 = 44, while the user count of 512 must
    // survive in full.
    EXPECT_EQ (info.first, 44);
    EXPECT_EQ (info.factoryCabCount, 120);
    EXPECT_EQ (info.userCabCount, 512);
    EXPECT_EQ (info.scratchpadCount, 4);

    // A refusal makes the read fail but still fills the status record, which is how the caller
    // learns the reason.
    auto refusal = frame ({ 0x08, 0x64, 0x47, 0x05 });
    EXPECT_FALSE (M::Parse_Sysex_Get_SysInfo (&refusal, &info, &status));
    EXPECT_EQ (status.opcode, 0x47);
    EXPECT_EQ (status.status, 5);
}

TEST (IdentityMessages, SingleFieldRepliesAreRead)
{
    M::PAYLOAD_PATCHNUM patch;
    // Bank and patch are one byte each. Read as a septet pair, 02 2C would give 2 + 44 * 128 =
    // 5634.
    auto patchnum = frame ({ 0x08, 0x14, 0x02, 0x2C });
    ASSERT_TRUE (M::Parse_Sysex_Patchnum (&patchnum, &patch));
    EXPECT_EQ (patch.bank, 2);
    EXPECT_EQ (patch.patch, 44);

    M::PAYLOAD_GET_MIDI_CHANNEL channel;
    auto ch = frame ({ 0x08, 0x17, 0x0F });
    ASSERT_TRUE (M::Parse_Sysex_Get_Midi_Channel (&ch, &channel));
    EXPECT_EQ (channel.channel, 15);

    M::PAYLOAD_CPU_LOAD load;
    auto cpu = frame ({ 0x08, 0x13, 0x3A });
    ASSERT_TRUE (M::Parse_Sysex_Cpu_Load (&cpu, &load));
    EXPECT_EQ (load.load, 58);

    M::PAYLOAD_BPM bpm;
    auto tempo = frame ({ 0x08, 0x2F, 0x78, 0x01 }); // 120 + 128 = 248
    ASSERT_TRUE (M::Parse_Sysex_Bpm (&tempo, &bpm));
    EXPECT_EQ (bpm.bpm, 248);

    M::PAYLOAD_GET_FLAGS flags;
    // 0x05 is binary 0101: bit 0 is edited and bit 2 is flag2, while bits 1 and 3 stay clear.
    auto fl = frame ({ 0x08, 0x2A, 0x05 });
    ASSERT_TRUE (M::Parse_Sysex_Get_Flags (&fl, &flags));
    EXPECT_TRUE (flags.edited);
    EXPECT_FALSE (flags.flag1);
    EXPECT_TRUE (flags.flag2);
    EXPECT_FALSE (flags.flag3);
}

TEST (IdentityMessages, ReadersRefuseMalformedInput)
{
    M::PAYLOAD_PATCHNUM patch;
    M::PAYLOAD_QUERY_NAME name;
    M::PAYLOAD_QUERY_NAME_BY_NUM byNum;
    M::PAYLOAD_CPU_LOAD load;
    const Bytes nameBytes (32, 'A');

    // The wrappers give readers with different payload types one signature, so a single table can
    // drive them. They write into the records above by reference.
    const std::function<bool (const juce::MidiMessage*)> patchnum = [&] (auto* m)
    { return M::Parse_Sysex_Patchnum (m, &patch); };
    const std::function<bool (const juce::MidiMessage*)> queryName = [&] (auto* m)
    { return M::Parse_Sysex_Query_Name (m, &name); };
    const std::function<bool (const juce::MidiMessage*)> nameByNum = [&] (auto* m)
    { return M::Parse_Sysex_Query_Name_By_Num (m, &byNum); };
    const std::function<bool (const juce::MidiMessage*)> cpu = [&] (auto* m)
    { return M::Parse_Sysex_Cpu_Load (m, &load); };

    // The two name cases carry all 32 characters but lack the checksum and F7, so they are two
    // bytes short of the full 40 and 42.
    const struct
    {
        const char* what;
        Bytes bytes;
        const std::function<bool (const juce::MidiMessage*)>& read;
    } cases[] = {
        { "patchnum of another opcode", framed ({ 0x08, 0x15, 0x02, 0x2C }), patchnum },
        { "five bytes", { 0xF0, 0x00, 0x7F, 0x7F, 0x08 }, patchnum },
        { "not SysEx", { 0x90, 0x40, 0x7F }, cpu },
        { "query name of 38 bytes", Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x0F } + nameBytes, queryName },
        { "name by number of 40 bytes", Bytes { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x15, 1, 2 } + nameBytes, nameByNum },
    };

    for (const auto& c : cases)
    {
        auto m = message (c.bytes);
        EXPECT_FALSE (c.read (&m)) << c.what;
    }

    // This frame is well formed, so a failure below can come from the null argument alone.
    auto ok = frame ({ 0x08, 0x14, 0x00, 0x00 });
    EXPECT_FALSE (M::Parse_Sysex_Patchnum (nullptr, &patch));
    EXPECT_FALSE (M::Parse_Sysex_Patchnum (&ok, nullptr));
}

TEST (IdentityMessages, NamesAreCopiedAsReceived)
{
    Bytes nameBytes (32, ' ');
    const char* text = "Crunch Lead";
    // Eleven characters are copied without the terminator; the other 21 stay spaces.
    std::copy (text, text + 11, nameBytes.begin());

    auto reply = frame (Bytes { 0x08, 0x15, 0x03, 0x05 } + nameBytes);
    M::PAYLOAD_QUERY_NAME_BY_NUM byNum;
    ASSERT_TRUE (M::Parse_Sysex_Query_Name_By_Num (&reply, &byNum));
    EXPECT_EQ (byNum.bank, 3);
    EXPECT_EQ (byNum.patch, 5);
    // The length is passed explicitly because the name field is 32 raw characters with no
    // terminator to rely on.
    EXPECT_EQ (juce::String (byNum.name, 32), juce::String ("Crunch Lead") + juce::String::repeatedString (" ", 21));

    auto current = frame (Bytes { 0x08, 0x0F } + nameBytes);
    M::PAYLOAD_QUERY_NAME name;
    ASSERT_TRUE (M::Parse_Sysex_Query_Name (&current, &name));
    EXPECT_EQ (std::memcmp (name.name, nameBytes.data(), 32), 0);
}

TEST (IdentityMessages, NameByNumberExpectsOneReplyPerAskedName)
{
    struct Case
    {
        juce::uint8 model;
        int bank, patch, expected;
    };
    // 127 acts as a wildcard. For both fields the count equals the 512 given to the builder; for
    // the patch alone it means 128 replies on model 8 but one on model 6.
    const Case cases[] = {
        { 8, 127, 127, 512 }, // every preset
        { 8, 3, 127, 128 },   // one bank, XJ5 only
        { 6, 3, 127, 1 },
        { 8, 3, 5, 1 },
    };

    for (const auto& c : cases)
    {
        ModelByte model (c.model);
        QORMidiMessage request (3000);
        M::PAYLOAD_QUERY_NAME_BY_NUM ask;
        ask.bank = c.bank;
        ask.patch = c.patch;
        ASSERT_TRUE (M::Create_Sysex_Query_Name_By_Num (&request, &ask, 512));
        EXPECT_EQ (request.m_expectedReplyCount, c.expected) << c.bank << "/" << c.patch;
        // The wildcard is sent unchanged as 7F, so the model affects the expected count and the
        // model byte but not the payload.
        EXPECT_EQ (sentBytes (request), framed ({ c.model, 0x15, (juce::uint8) c.bank, (juce::uint8) c.patch }));
    }
}

TEST (IdentityMessages, HousekeepingCommandsCarryTheirFields)
{
    ModelByte model (8);
    juce::MidiMessage out;

    M::PAYLOAD_SAVE_PATCH save { 2, 44 };
    ASSERT_TRUE (M::Create_Sysex_Save_Patch (&out, &save));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x1D, 0x02, 0x2C }));

    M::PAYLOAD_RECALL_PATCH recall { 3, 127 };
    ASSERT_TRUE (M::Create_Sysex_Recall_Patch (&out, &recall));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x3C, 0x03, 0x7F }));

    M::PAYLOAD_MUTE mute { 1 };
    ASSERT_TRUE (M::Create_Sysex_Mute (&out, &mute));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x3E, 0x01 }));

    M::PAYLOAD_SET_DEFAULTS defaults { 200 }; // 0xC8 -> 48 01
    ASSERT_TRUE (M::Create_Sysex_Set_Defaults (&out, &defaults));
    EXPECT_EQ (bytesOf (out), framed ({ 0x08, 0x22, 0x48, 0x01 }));

    M::PAYLOAD_SETNAME name;
    ASSERT_TRUE (convertJuceStringToBrekvoxString ("Clean", name.name, 32));
    ASSERT_TRUE (M::Create_Sysex_Set_Name (&out, &name));
    Bytes expectedName { 'C', 'l', 'e', 'a', 'n' };
    expectedName.resize (32, ' ');
    EXPECT_EQ (bytesOf (out), framed (Bytes { 0x08, 0x09 } + expectedName));
    // 4 header bytes, model, opcode, 32 characters, checksum and F7 make 40. A short name is
    // padded with spaces, so the length does not depend on the text.
    EXPECT_EQ (out.getRawDataSize(), 40);
}

TEST (IdentityMessages, SetNameNeverPutsAByteAbove0x7FIntoTheFrame)
{
    ModelByte model (8);
    M::PAYLOAD_SETNAME name;
    // Each character has its top bit set, which MIDI reserves for status bytes; one of them inside
    // the frame would break the SysEx message.
    std::fill (std::begin (name.name), std::end (name.name), (char) 0xE9);

    juce::MidiMessage out;
    ASSERT_TRUE (M::Create_Sysex_Set_Name (&out, &name));
    const auto bytes = bytesOf (out);
    // F0 and F7 are skipped, as they are meant to have the top bit. Writing i + 1 < size keeps the
    // unsigned arithmetic from wrapping if the frame is empty.
    for (size_t i = 1; i + 1 < bytes.size(); ++i)
        EXPECT_LT (bytes[i], 0x80) << i;
}
