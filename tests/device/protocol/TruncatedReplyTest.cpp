// Replies from which the program learns where the device is or where it writes (the preset number, the scene, the
// grid, a preset's name), or what the connection reads of the device and its preset (the system information, the
// tempo), are refused when they end before their last field, however short: a garbled reply that kept its opcode must
// not read as preset 0, scene 0, an empty grid, a name that ends in the checksum byte, no cabinet slots or tempo 0.
// Other readers keep the codec's rule that a field beyond a short message's end reads as 0.

#include "SysexTestSupport.h"

#include <functional>

using namespace SysexTest;
using M = QORSysexMsg;

TEST (TruncatedReply, RepliesThatTellWhereTheDeviceIsAreRefusedWhenCutShortOfTheirLastField)
{
    // True when the message reads; `right` then tells whether it read the values the whole reply carries.
    using Reader = std::function<bool (const juce::MidiMessage&, bool& right)>;
    const struct
    {
        const char* what;
        juce::uint8 opcode;
        Bytes payload; // the whole reply's payload, worked out from the layout tables
        Reader read;
    } readers[] = {
        { "preset number",
          0x14,
          { 0x02, 0x2C },
          [] (const juce::MidiMessage& m, bool& right)
          {
              M::PAYLOAD_PATCHNUM p;
              const bool read = M::Parse_Sysex_Patchnum (&m, &p);
              right = p.bank == 2 && p.patch == 44;
              return read;
          } },
        { "scene",
          0x29,
          { 0x05 },
          [] (const juce::MidiMessage& m, bool& right)
          {
              M::PAYLOAD_SET_SCENE p;
              const bool read = M::Parse_Sysex_Set_Scene (&m, &p);
              right = p.scene == 5;
              return read;
          } },
        { "grid of one cell",
          0x20,
          { 0x6A, 0x00, 0x05, 0x00 },
          [] (const juce::MidiMessage& m, bool& right)
          {
              M::PAYLOAD_GRID p;
              const bool read = M::Parse_Sysex_Get_Grid (&m, &p);
              right =
                  p.effectIds == std::vector<juce::uint16> { 106 } && p.connections == std::vector<juce::uint16> { 5 };
              return read;
          } },
        { "name of the preset held", 0x0F, Bytes (32, 'N'),
          [] (const juce::MidiMessage& m, bool& right)
          {
              M::PAYLOAD_QUERY_NAME p;
              const bool read = M::Parse_Sysex_Query_Name (&m, &p);
              right = juce::String (p.name, 32) == juce::String::repeatedString ("N", 32);
              return read;
          } },
        { "name by number", 0x15, Bytes { 0x03, 0x05 } + Bytes (32, 'N'),
          [] (const juce::MidiMessage& m, bool& right)
          {
              M::PAYLOAD_QUERY_NAME_BY_NUM p;
              const bool read = M::Parse_Sysex_Query_Name_By_Num (&m, &p);
              right =
                  p.bank == 3 && p.patch == 5 && juce::String (p.name, 32) == juce::String::repeatedString ("N", 32);
              return read;
          } },
        { "system information",
          0x47,
          { 0x01, 0x00, 0x64, 0x00, 0x00, 0x04, 0x04, 0x00 },
          [] (const juce::MidiMessage& m, bool& right)
          {
              M::PAYLOAD_GET_SYSINFO p;
              M::PAYLOAD_STATUSMSG status;
              const bool read = M::Parse_Sysex_Get_SysInfo (&m, &p, &status);
              right = p.factoryCabCount == 100 && p.userCabCount == 512 && p.scratchpadCount == 4;
              return read;
          } },
        { "tempo",
          0x2F,
          { 0x78, 0x00 },
          [] (const juce::MidiMessage& m, bool& right)
          {
              M::PAYLOAD_BPM p;
              const bool read = M::Parse_Sysex_Bpm (&m, &p);
              right = p.bpm == 120;
              return read;
          } },
    };

    for (const auto& reader : readers)
    {
        // Whole, it reads; cut after any of its bytes (framed again, with a checksum that fits), it does not.
        bool right = false;
        EXPECT_TRUE (reader.read (frame (Bytes { 0x08, reader.opcode } + reader.payload), right)) << reader.what;
        EXPECT_TRUE (right) << reader.what;
        for (size_t kept = 0; kept < reader.payload.size(); ++kept)
        {
            const Bytes cut (reader.payload.begin(), reader.payload.begin() + (std::ptrdiff_t) kept);
            EXPECT_FALSE (reader.read (frame (Bytes { 0x08, reader.opcode } + cut), right))
                << reader.what << " with " << kept << " of its " << reader.payload.size() << " payload bytes";
        }
    }

    // A reader that tells neither keeps the codec's rule: the MIDI channel of an empty reply reads as 0.
    M::PAYLOAD_GET_MIDI_CHANNEL channel;
    channel.channel = 9;
    auto empty = frame ({ 0x08, 0x17 });
    ASSERT_TRUE (M::Parse_Sysex_Get_Midi_Channel (&empty, &channel));
    EXPECT_EQ (channel.channel, 0);
}

// The states query is answered by the block states and the scene: a scene reply that does not read fails the whole
// answer, so that neither is taken in with scene 0 (or with the scene before) for the device's.
TEST (TruncatedReply, AStatesAnswerWhoseSceneDoesNotReadIsRefused)
{
    const Bytes states { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x0E, 0x78, 0x2C, 0x51, 0x11, 0x01, 0xF7 }; // one word

    for (const bool sceneReads : { true, false })
    {
        ModelByte model (8);
        QORMidiMessage request (3000);
        ASSERT_TRUE (M::Create_Sysex_Query_States (&request));
        replay (request, { states, framed (sceneReads ? Bytes { 0x08, 0x29, 0x03 } : Bytes { 0x08, 0x29 }) });

        M::PAYLOAD_QUERY_STATES read;
        M::PAYLOAD_SET_SCENE scene;
        scene.scene = 6;
        EXPECT_EQ (M::Parse_Sysex_Query_States (&request, &read, &scene), sceneReads) << sceneReads;
        if (sceneReads)
        {
            EXPECT_EQ (scene.scene, 3);
            EXPECT_EQ (read.states.size(), 1u);
        }
    }
}
