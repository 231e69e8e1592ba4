// Messages: identity, status and preset housekeeping.
#include "device/protocol/QORSysexMsgCodec.h"

#include <cstring>

using namespace QORSysexMsgCodec;

namespace
{
    constexpr int statusMessageMinSize = 8; // up to the status byte
    // Names travel as a fixed block of 32 bytes. The parsers below copy exactly that many and add
    // no terminator.
    constexpr int nameSize = 32;

    // Bank 127 / patch 127 asks for every name; patch 127 alone for one bank (XJ5 only).
    constexpr juce::uint8 allPresets = 127;
    constexpr int presetsPerBank = 128;

    // The length test guards the direct reads of bytes 6 and 7 in the functions below, which
    // bypass the field tables.
    bool isStatusMessage (const juce::MidiMessage* message)
    {
        return isMessage (message, SYSEX_STATUS_MSG) && message->getRawDataSize() >= statusMessageMinSize;
    }
} // namespace

bool QORSysexMsg::Create_Sysex_WhoAmI (juce::MidiMessage* out)
{
    // Sent before the model is known, so every device answers.
    return out != nullptr && CreateSysExMessage (*out, SYSEX_WHO_AM_I, nullptr, 0, g_anyDevice) != 0;
}

// The answer is recognised as a status message whose status byte is 0. Any other status returns
// false and leaves model unchanged.
bool QORSysexMsg::Parse_Sysex_WhoAmI (const juce::MidiMessage* message, juce::uint8& model)
{
    if (! isStatusMessage (message) || message->getRawData()[7] != 0)
        return false;

    // The model is taken from the frame header, not from the payload. Parse_Sysex_Query_Version
    // reads the same byte.
    model = message->getRawData()[4];
    return true;
}

bool QORSysexMsg::Parse_Sysex_Status_Msg (const juce::MidiMessage* message, PAYLOAD_STATUSMSG* payload)
{
    if (payload == nullptr || ! isStatusMessage (message))
        return false;

    // Byte 6 is stored as the opcode and byte 7 as the status, the same status byte that
    // Parse_Sysex_WhoAmI requires to be 0.
    payload->opcode = message->getRawData()[6];
    payload->status = message->getRawData()[7];
    return true;
}

bool QORSysexMsg::Create_Sysex_Query_Version (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_QUERY_VERSION);
}

// The caller chooses the form; it is not worked out from the message. With shortForm set, the four
// further fields are zeroed instead of read, so no old values remain in the payload.
bool QORSysexMsg::Parse_Sysex_Query_Version (const juce::MidiMessage* message,
                                             PAYLOAD_QUERY_VERSION* payload,
                                             bool shortForm)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_QUERY_VERSION))
        return false;

    payload->major = field (message, g_QUERY_VERSION, 0);
    payload->minor = field (message, g_QUERY_VERSION, 1);
    for (int i = 0; i < 4; ++i)
        payload->further[i] = shortForm ? 0 : field (message, g_QUERY_VERSION, 2 + i);

    // The minor number counts hundredths: major 2 with minor 7 gives about 2.07, while minor 70
    // gives about 2.7. Being a float, the result should not be compared for exact equality.
    payload->version = (float) payload->minor / 100.0f + (float) payload->major;
    payload->model = message->getRawData()[4];
    return true;
}

bool QORSysexMsg::Create_Sysex_Get_SysInfo (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_GET_SYSINFO);
}

// False can mean two things here: an unusable message, or a status message sent in place of the
// reply. In the second case status is filled, so a caller should look at it after a failure. The
// payload is written only on success.
bool QORSysexMsg::Parse_Sysex_Get_SysInfo (const juce::MidiMessage* message,
                                           PAYLOAD_GET_SYSINFO* payload,
                                           PAYLOAD_STATUSMSG* status)
{
    if (payload == nullptr || message == nullptr)
        return false;

    if (isMessage (message, SYSEX_STATUS_MSG))
    {
        // The result is ignored because this path returns false either way. A null status is
        // turned away inside the call, so callers may pass null when they don't need the details.
        Parse_Sysex_Status_Msg (message, status);
        return false;
    }

    if (! isMessage (message, SYSEX_GET_SYSINFO) || ! hasFields (message, g_GET_SYSINFO))
        return false;

    // Only the low 8 bits are kept, so a decoded 0x1A3 is stored as 0xA3. The counts below are not
    // masked this way.
    payload->first = (juce::uint16) (field (message, g_GET_SYSINFO, 0) & 0xFF);
    payload->factoryCabCount = (juce::uint16) field (message, g_GET_SYSINFO, 1);
    payload->userCabCount = (juce::uint16) field (message, g_GET_SYSINFO, 2);
    payload->scratchpadCount = (juce::uint16) field (message, g_GET_SYSINFO, 3);
    return true;
}

bool QORSysexMsg::Create_Sysex_Patchnum (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_PATCHNUM);
}

bool QORSysexMsg::Parse_Sysex_Patchnum (const juce::MidiMessage* message, PAYLOAD_PATCHNUM* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_PATCHNUM) || ! hasFields (message, g_PATCHNUM))
        return false;

    payload->bank = (juce::int32) field (message, g_PATCHNUM, 0);
    payload->patch = (juce::int32) field (message, g_PATCHNUM, 1);
    return true;
}

bool QORSysexMsg::Create_Sysex_Query_Name (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_QUERY_NAME);
}

bool QORSysexMsg::Parse_Sysex_Query_Name (const juce::MidiMessage* message, PAYLOAD_QUERY_NAME* payload)
{
    // Looked up from the table alone, so it can come before the message has been checked.
    const int index = SysExTable_GetIndex (g_QUERY_NAME, 0);

    if (payload == nullptr || ! isMessage (message, SYSEX_QUERY_NAME) || ! hasFields (message, g_QUERY_NAME))
        return false;

    // Copied byte for byte, without the integer decoding that the numeric fields go through.
    std::memcpy (payload->name, message->getRawData() + index, nameSize);
    return true;
}

// One request can bring many replies, so the expected number is installed with the message.
// presetCount is used only when all names are requested.
bool QORSysexMsg::Create_Sysex_Query_Name_By_Num (QORMidiMessage* request,
                                                  const PAYLOAD_QUERY_NAME_BY_NUM* payload,
                                                  int presetCount)
{
    if (request == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_QUERY_NAME_BY_NUM_Outgoing);
    writer.write (0, (juce::uint32) payload->bank);
    writer.write (1, (juce::uint32) payload->patch);

    // As a local, it keeps the request untouched if the build fails.
    juce::MidiMessage message;
    if (! writer.build (&message, SYSEX_QUERY_NAME_BY_NUM))
        return false;

    // Bank 127 with patch 127 expects presetCount replies. Bank 2 with patch 127 expects 128 on an
    // XJ5 but 1 on other models, and bank 2 with patch 5 expects 1.
    int expected = 1;
    // This test must come first: on an XJ5 the all-names request also satisfies the next condition
    // and would then expect 128 replies instead of presetCount.
    if (payload->patch == allPresets && payload->bank == allPresets)
        expected = presetCount;
    else if (payload->patch == allPresets && g_deviceId.load() == MODEL_XJ5)
        expected = presetsPerBank;

    return install (request, message, expected);
}

bool QORSysexMsg::Parse_Sysex_Query_Name_By_Num (const juce::MidiMessage* message, PAYLOAD_QUERY_NAME_BY_NUM* payload)
{
    const int index = SysExTable_GetIndex (g_QUERY_NAME_BY_NUM_Incoming, 2);

    if (payload == nullptr || ! isMessage (message, SYSEX_QUERY_NAME_BY_NUM)
        || ! hasFields (message, g_QUERY_NAME_BY_NUM_Incoming))
        return false;

    // Bank and patch come back with the name, which lets a caller place each reply when one
    // request brings a whole series.
    payload->bank = (juce::int32) field (message, g_QUERY_NAME_BY_NUM_Incoming, 0);
    payload->patch = (juce::int32) field (message, g_QUERY_NAME_BY_NUM_Incoming, 1);
    std::memcpy (payload->name, message->getRawData() + index, nameSize);
    return true;
}

bool QORSysexMsg::Create_Sysex_Set_Name (juce::MidiMessage* out, const PAYLOAD_SETNAME* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    // A byte above 0x7F would end the SysEx frame early on the wire.
    char name[nameSize];
    // Works on a copy, since the payload is const. Clearing the top bit changes the character
    // rather than dropping it: 0xE9 goes out as 0x69. All 32 bytes are sent, whatever the length
    // of the text.
    for (int i = 0; i < nameSize; ++i)
        name[i] = (char) (payload->name[i] & 0x7F);

    PayloadWriter writer (g_SET_NAME);
    // The name goes in as raw bytes, matching the plain copy made by the name parsers.
    writer.writeBytes (0, name, nameSize);
    return writer.build (out, SYSEX_SET_NAME);
}

bool QORSysexMsg::Create_Sysex_Get_Midi_Channel (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_GET_MIDI_CHANNEL);
}

bool QORSysexMsg::Parse_Sysex_Get_Midi_Channel (const juce::MidiMessage* message, PAYLOAD_GET_MIDI_CHANNEL* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_GET_MIDI_CHANNEL))
        return false;

    payload->channel = (juce::uint8) field (message, g_GET_MIDI_CHANNEL, 0);
    return true;
}

bool QORSysexMsg::Create_Sysex_Cpu_Load (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_CPU_LOAD);
}

bool QORSysexMsg::Parse_Sysex_Cpu_Load (const juce::MidiMessage* message, PAYLOAD_CPU_LOAD* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_CPU_LOAD))
        return false;

    payload->load = (juce::uint8) field (message, g_CPU_LOAD, 0);
    return true;
}

bool QORSysexMsg::Create_Sysex_Get_Flags (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_GET_FLAGS);
}

bool QORSysexMsg::Parse_Sysex_Get_Flags (const juce::MidiMessage* message, PAYLOAD_GET_FLAGS* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_GET_FLAGS))
        return false;

    // One field holds four independent switches in its lowest bits. A value of 5 sets edited and
    // flag2 and clears the other two; higher bits are ignored.
    const auto bits = field (message, g_GET_FLAGS, 0);
    payload->edited = (bits & 1) != 0;
    payload->flag1 = (bits & 2) != 0;
    payload->flag2 = (bits & 4) != 0;
    payload->flag3 = (bits & 8) != 0;
    return true;
}

bool QORSysexMsg::Create_Sysex_Bpm (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_BPM);
}

bool QORSysexMsg::Parse_Sysex_Bpm (const juce::MidiMessage* message, PAYLOAD_BPM* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_BPM) || ! hasFields (message, g_BPM))
        return false;

    payload->bpm = (juce::uint16) field (message, g_BPM, 0);
    return true;
}

bool QORSysexMsg::Create_Sysex_Save_Patch (juce::MidiMessage* out, const PAYLOAD_SAVE_PATCH* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    // Bank comes before patch, as in the recall message, but the two messages have their own
    // tables and opcodes, so a layout change must be made for both.
    PayloadWriter writer (g_SAVE_PATCH);
    writer.write (0, payload->bank);
    writer.write (1, payload->patch);
    return writer.build (out, SYSEX_SAVE_PATCH);
}

bool QORSysexMsg::Create_Sysex_Recall_Patch (juce::MidiMessage* out, const PAYLOAD_RECALL_PATCH* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_RECALL_PATCH);
    writer.write (0, payload->bank);
    writer.write (1, payload->patch);
    return writer.build (out, SYSEX_RECALL_PATCH);
}

bool QORSysexMsg::Create_Sysex_Mute (juce::MidiMessage* out, const PAYLOAD_MUTE* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    // The operation is passed on as given; no range check is made here.
    PayloadWriter writer (g_MUTE);
    writer.write (0, payload->operation);
    return writer.build (out, SYSEX_MUTE);
}

bool QORSysexMsg::Create_Sysex_Editor_Disconnect (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_EDITOR_DISCONNECT);
}

// Names the effect by its identifier, not by its grid cell.
bool QORSysexMsg::Create_Sysex_Set_Defaults (juce::MidiMessage* out, const PAYLOAD_SET_DEFAULTS* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_SET_DEFAULTS);
    writer.write (0, payload->effectId);
    return writer.build (out, SYSEX_SET_DEFAULTS);
}
