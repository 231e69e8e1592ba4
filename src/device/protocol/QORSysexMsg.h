/*
 * Declares the codec of the device protocol: the opcodes, plain payload records, and static
 * functions that turn records into frames and replies back into records. Outgoing data runs from a
 * filled record through a Create function into a juce::MidiMessage or a QORMidiMessage request;
 * incoming data runs from a message, or from a request, through a Parse function into a record.
 * The bool result is the sign of success, since zeroed records often look like valid data. Long
 * transfers are split into START, DATA and END messages. The only mutable static member is the
 * atomic model byte g_deviceId; everything else travels in the arguments.
 */
#pragma once

#include "device/protocol/QORDeviceModel.h"
#include "device/protocol/QORSysexMsgTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// A forward declaration is enough here because requests are handled by pointer; code that touches
// their members has to include the full definition.
class QORMidiMessage;

// Message types of the device protocol: byte 5 of every frame.
enum SYSEX_OPCODE : juce::uint8
{
    // Every opcode stays at or below 0x7F, since the body of a SysEx message may carry only
    // seven-bit data bytes. The list is not strictly in numeric order (the RAWIR and SYSTEM_DATA
    // groups sit near the end), so search all of it before giving a value to a new message.
    SYSEX_WHO_AM_I = 0x00,
    SYSEX_PARAM_DUMP = 0x01,
    SYSEX_PARAM_SET = 0x02,
    SYSEX_PATCH_DUMP = 0x03,
    SYSEX_PATCH_RCV = 0x04,
    SYSEX_PLACE_EFFECT = 0x05,
    SYSEX_CONNECT_EFFECT = 0x06,
    SYSEX_MODIFIER_SET = 0x07,
    SYSEX_QUERY_VERSION = 0x08,
    SYSEX_SET_NAME = 0x09,
    SYSEX_CABIR_RCV = 0x0A,
    SYSEX_CHECKSUM = 0x0B,
    SYSEX_SET_GRID = 0x0C,
    SYSEX_TUNER = 0x0D,
    SYSEX_QUERY_STATES = 0x0E,
    SYSEX_QUERY_NAME = 0x0F,
    SYSEX_TEMPO = 0x10,
    SYSEX_XY = 0x11,
    SYSEX_CABNAME = 0x12,
    SYSEX_CPU_LOAD = 0x13,
    SYSEX_PATCHNUM = 0x14,
    SYSEX_QUERY_NAME_BY_NUM = 0x15,
    SYSEX_GET_PARAM_INFO = 0x16,
    SYSEX_GET_MIDI_CHANNEL = 0x17,
    SYSEX_GET_MODIFIER_INFO = 0x18,
    SYSEX_CAB_DUMP = 0x19,
    SYSEX_GLOBAL_BLOCK_USED = 0x1A,
    SYSEX_GLOBAL_PATCH = 0x1B,
    SYSEX_BANK_DUMP = 0x1C,
    SYSEX_SAVE_PATCH = 0x1D,
    SYSEX_SET_BYPASS = 0x1E,
    SYSEX_GET_ALL_PARAMS = 0x1F,
    SYSEX_GET_GRID = 0x20,
    SYSEX_RESYNC = 0x21,
    SYSEX_SET_DEFAULTS = 0x22,
    SYSEX_LOOPER_STATE = 0x23,
    SYSEX_MOVE_EFFECT = 0x24,
    SYSEX_FW_UPDATE = 0x25,
    SYSEX_FPGA_UPDATE = 0x26,
    SYSEX_MICRO_UPDATE = 0x27,
    SYSEX_GET_PARAM_STRINGS = 0x28,
    SYSEX_SET_SCENE = 0x29,
    SYSEX_GET_FLAGS = 0x2A,
    SYSEX_MODIFIER_DUMP = 0x2B,
    SYSEX_MODIFIER = 0x2C,
    SYSEX_SET_CAB_NAME = 0x2D,
    SYSEX_SET_PARAM_DIRECT = 0x2E,
    SYSEX_BPM = 0x2F,
    SYSEX_GET_GRAPH = 0x30,
    SYSEX_SG_DATA = 0x31,
    SYSEX_MULTIMSG_START = 0x32,
    SYSEX_MULTIMSG_END = 0x33,
    SYSEX_ERASE_SECTOR = 0x34,
    SYSEX_GET_CONFIG = 0x35,
    SYSEX_GET_GRAPHN = 0x36,
    SYSEX_EDIT_EFFECT = 0x37,
    SYSEX_BROADCAST_KNOB = 0x38,
    SYSEX_BROADCAST_MODIFIER = 0x39,
    SYSEX_GET_POSITION = 0x3A,
    SYSEX_SET_MODPARAM_DIRECT = 0x3B,
    SYSEX_RECALL_PATCH = 0x3C,
    SYSEX_MUTE = 0x3E,
    SYSEX_SET_IRCAP_NAME = 0x3F,
    SYSEX_CONTROL_IRCAP = 0x40,
    SYSEX_DELETE_CABIR = 0x41,
    SYSEX_EDITOR_DISCONNECT = 0x42,
    SYSEX_DUMP_SYSTEM = 0x43,
    SYSEX_CAB_BANK_DUMP = 0x44,
    SYSEX_LAYOUT_SET = 0x45,
    SYSEX_PATCH_PLUS_CAB_DUMP = 0x46,
    SYSEX_GET_SYSINFO = 0x47,
    SYSEX_FSGRID = 0x48,
    // One acknowledgement type serves many requests, so PAYLOAD_STATUSMSG carries the opcode it
    // answers; match that opcode with the pending request before acting on the status.
    SYSEX_STATUS_MSG = 0x64,
    // The streamed transfers use three consecutive values for START, DATA and END, for example
    // 0x77, 0x78 and 0x79 for a preset.
    SYSEX_FPGA_UPDATE_START = 0x6A,
    SYSEX_FPGA_UPDATE_DATA = 0x6B,
    SYSEX_FPGA_UPDATE_END = 0x6C,
    SYSEX_MICRO_UPDATE_START = 0x6D,
    SYSEX_MICRO_UPDATE_DATA = 0x6E,
    SYSEX_MICRO_UPDATE_END = 0x6F,
    SYSEX_EFFECT_START = 0x74,
    SYSEX_EFFECT_DATA = 0x75,
    SYSEX_EFFECT_END = 0x76,
    SYSEX_PATCH_START = 0x77,
    SYSEX_PATCH_DATA = 0x78,
    SYSEX_PATCH_END = 0x79,
    SYSEX_CABIR_START = 0x7A,
    SYSEX_CABIR_DATA = 0x7B,
    SYSEX_CABIR_END = 0x7C,
    SYSEX_RAWIR_START = 0x67,
    SYSEX_RAWIR_DATA = 0x68,
    SYSEX_RAWIR_END = 0x69,
    SYSEX_FW_UPDATE_START = 0x7D,
    SYSEX_FW_UPDATE_DATA = 0x7E,
    // This is the top of the seven-bit range, so a new opcode can only fill a gap lower down.
    SYSEX_FW_UPDATE_END = 0x7F,
    SYSEX_SYSTEM_DATA_START = 0x61,
    SYSEX_SYSTEM_DATA = 0x62,
    SYSEX_SYSTEM_DATA_END = 0x63,
};

// Direction of a block move in the grid.
enum SysEx_Move_Effect_Direction : juce::uint8
{
    // PAYLOAD_MOVE_EFFECT keeps the direction as a plain byte, so its zero default means left.
    SysEx_Move_Effect_Left = 0,
    SysEx_Move_Effect_Right = 1,
    SysEx_Move_Effect_Up = 2,
    SysEx_Move_Effect_Down = 3,
};

// The holder of the device protocol's codec: the model byte written into every message built, one
// builder (Create_Sysex_...) and one reader (Parse_Sysex_...) per message type, and the payload record
// of each. Never instantiated. Builders refuse a null output or record; readers refuse a null input,
// a message that is not SysEx, one of 5 bytes or fewer, or one of another opcode.
class QORSysexMsg
{
public:
    QORSysexMsg() = delete;

    // The model code of outgoing headers and of the device whose notices the engine takes. Only the
    // device query sets it; data built for another model names that model itself (the builders that
    // take a model). Read by the message, engine and worker threads.
    static std::atomic<juce::uint8> g_deviceId;

    // The maker's three-byte extended manufacturer identifier (bytes 1-3 of every frame). The real
    // value is not published with the protocol; this placeholder is used everywhere the frame needs it.
    static constexpr juce::uint8 g_manufacturerId[3] = { 0x00, 0x7F, 0x7F };

    // Model byte of WHO_AM_I, which any device answers.
    static constexpr juce::uint8 g_anyDevice = 0x7F;

    //==============================================================================
    // Identity, status and preset housekeeping

    struct PAYLOAD_STATUSMSG
    {
        juce::uint8 opcode = 0; // the opcode acknowledged
        // The zero default already reads as OK, so check the reader's bool before believing this
        // field.
        juce::uint8 status = 0; // 0 = OK
    };

    struct PAYLOAD_QUERY_VERSION
    {
        juce::uint32 major = 0;
        juce::uint32 minor = 0;
        juce::uint32 further[4] {};
        // Major 19 and minor 4 give 19.04, and minor 10 gives 19.10: the minor part counts
        // hundredths. Most such values are not exact in a float, so test for equality with the two
        // integers.
        float version = 0.0f;  // major + minor / 100
        juce::uint8 model = 0; // of the device that replied
    };

    // The counts double as numbering: with 100 factory cabinets, those take 0 to 99 and the user
    // cabinets begin at number 100.
    struct PAYLOAD_GET_SYSINFO
    {
        // A full value of 300 would show here as 44, which is 300 - 256.
        juce::uint16 first = 0;           // low 8 bits only
        juce::uint16 factoryCabCount = 0; // also the number of the first user cabinet
        juce::uint16 userCabCount = 0;
        juce::uint16 scratchpadCount = 0;
    };

    struct PAYLOAD_PATCHNUM
    {
        juce::int32 bank = 0;
        juce::int32 patch = 0;
    };

    struct PAYLOAD_QUERY_NAME
    {
        char name[32] {};
    };

    // Used in both directions: the builder takes it as const input for the request, and the reader
    // fills it from the reply. The bank and patch in the reply let a caller match a name to its
    // slot.
    struct PAYLOAD_QUERY_NAME_BY_NUM
    {
        juce::int32 bank = 0;
        juce::int32 patch = 0;
        char name[32] {};
    };

    // All 32 characters can be in use, so the field need not end in a zero: handle it as a
    // fixed-length block, not as a C string. A name of 4 characters is followed by 28 spaces.
    struct PAYLOAD_SETNAME
    {
        char name[32] {}; // space padded, 7-bit
    };

    // JUCE's own MidiMessage functions count channels from 1, so 0 here corresponds to channel 1
    // there.
    struct PAYLOAD_GET_MIDI_CHANNEL
    {
        juce::uint8 channel = 0; // 0-based
    };

    struct PAYLOAD_CPU_LOAD
    {
        juce::uint8 load = 0; // percent
    };

    struct PAYLOAD_GET_FLAGS
    {
        bool edited = false; // the current preset differs from its stored version
        bool flag1 = false;
        bool flag2 = false;
        bool flag3 = false;
    };

    // Whole beats only: a tempo of 120.5 has no exact value in this record.
    struct PAYLOAD_BPM
    {
        juce::uint16 bpm = 0;
    };

    struct PAYLOAD_SAVE_PATCH
    {
        juce::uint32 bank = 0;
        juce::uint32 patch = 0;
    };

    // One byte per field, against the 32 bits of PAYLOAD_SAVE_PATCH: a number above 255 is cut
    // when copied from there, for example 260 becomes 4.
    struct PAYLOAD_RECALL_PATCH
    {
        juce::uint8 bank = 0;
        juce::uint8 patch = 0;
    };

    struct PAYLOAD_MUTE
    {
        juce::uint8 operation = 0;
    };

    struct PAYLOAD_SET_DEFAULTS
    {
        juce::uint16 effectId = 0;
    };

    static bool Create_Sysex_WhoAmI (juce::MidiMessage* out);
    // Hands back the model that answered, the value needed to address later messages to that
    // device.
    static bool Parse_Sysex_WhoAmI (const juce::MidiMessage* message, juce::uint8& model);
    static bool Parse_Sysex_Status_Msg (const juce::MidiMessage* message, PAYLOAD_STATUSMSG* payload);
    static bool Create_Sysex_Query_Version (juce::MidiMessage* out);
    // The caller states through shortForm which form of the reply it expects, so the choice has to
    // match the request that was sent.
    static bool
    Parse_Sysex_Query_Version (const juce::MidiMessage* message, PAYLOAD_QUERY_VERSION* payload, bool shortForm);
    static bool Create_Sysex_Get_SysInfo (juce::MidiMessage* out);
    static bool
    Parse_Sysex_Get_SysInfo (const juce::MidiMessage* message, PAYLOAD_GET_SYSINFO* payload, PAYLOAD_STATUSMSG* status);
    static bool Create_Sysex_Patchnum (juce::MidiMessage* out);
    static bool Parse_Sysex_Patchnum (const juce::MidiMessage* message, PAYLOAD_PATCHNUM* payload);
    static bool Create_Sysex_Query_Name (juce::MidiMessage* out);
    static bool Parse_Sysex_Query_Name (const juce::MidiMessage* message, PAYLOAD_QUERY_NAME* payload);
    // Fills a QORMidiMessage request rather than a bare message and needs the number of presets
    // besides the record, so the caller has to know that count first.
    static bool
    Create_Sysex_Query_Name_By_Num (QORMidiMessage* request, const PAYLOAD_QUERY_NAME_BY_NUM* payload, int presetCount);
    static bool Parse_Sysex_Query_Name_By_Num (const juce::MidiMessage* message, PAYLOAD_QUERY_NAME_BY_NUM* payload);
    static bool Create_Sysex_Set_Name (juce::MidiMessage* out, const PAYLOAD_SETNAME* payload);
    static bool Create_Sysex_Get_Midi_Channel (juce::MidiMessage* out);
    static bool Parse_Sysex_Get_Midi_Channel (const juce::MidiMessage* message, PAYLOAD_GET_MIDI_CHANNEL* payload);
    static bool Create_Sysex_Cpu_Load (juce::MidiMessage* out);
    static bool Parse_Sysex_Cpu_Load (const juce::MidiMessage* message, PAYLOAD_CPU_LOAD* payload);
    static bool Create_Sysex_Get_Flags (juce::MidiMessage* out);
    static bool Parse_Sysex_Get_Flags (const juce::MidiMessage* message, PAYLOAD_GET_FLAGS* payload);
    static bool Create_Sysex_Bpm (juce::MidiMessage* out);
    static bool Parse_Sysex_Bpm (const juce::MidiMessage* message, PAYLOAD_BPM* payload);
    static bool Create_Sysex_Save_Patch (juce::MidiMessage* out, const PAYLOAD_SAVE_PATCH* payload);
    static bool Create_Sysex_Recall_Patch (juce::MidiMessage* out, const PAYLOAD_RECALL_PATCH* payload);
    static bool Create_Sysex_Mute (juce::MidiMessage* out, const PAYLOAD_MUTE* payload);
    static bool Create_Sysex_Editor_Disconnect (juce::MidiMessage* out);
    static bool Create_Sysex_Set_Defaults (juce::MidiMessage* out, const PAYLOAD_SET_DEFAULTS* payload);

    //==============================================================================
    // Parameters, modifiers, scenes and block states

    // Operation codes of PARAM_SET and MODIFIER_SET.
    enum PARAM_OPERATION : juce::uint8
    {
        // Query is zero, the default of the operation field in PAYLOAD_PARAM_SET_OUT and
        // PAYLOAD_MODIFIER_SET. A record whose operation is left untouched therefore asks for a
        // value; to write one, set PARAM_OP_SET as well as the value.
        PARAM_OP_QUERY = 0,
        PARAM_OP_SET = 1,
        PARAM_OP_DEFAULT = 2,
        PARAM_OP_STEP_UP = 3,
        PARAM_OP_STEP_DOWN = 4,
        PARAM_OP_STEP_UP_2 = 5,
        PARAM_OP_STEP_DOWN_2 = 6,
    };

    struct PAYLOAD_PARAM_SET_OUT
    {
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;
        juce::uint16 value = 0;
        juce::uint8 operation = 0;
    };

    // Describes one parameter, whether it comes as a single PARAM_SET reply or as an item of a
    // parameter dump, so both paths can share the code that consumes it. The juce::String member
    // means it must be copied by assignment, never as raw bytes.
    struct PAYLOAD_PARAM_SET_IN
    {
        juce::uint16 effectId = 0;
        // With 255 here, value is a switch and not a parameter setting: 0 means the block is
        // engaged, so testing value as "bypassed" gives true for any non-zero number.
        juce::uint16 paramId = 0; // 255: the block's bypass state (0 engaged)
        juce::uint16 value = 0;
        juce::uint8 knobPosition = 0; // 0-127
        juce::uint16 extra1 = 0;
        juce::uint16 extra2 = 0;
        juce::String text;
    };

    // Carries the value as a float, where PAYLOAD_PARAM_SET_OUT holds a 16-bit integer; the two
    // value fields are not interchangeable. There is no operation field, so this record cannot
    // express a query or a step.
    struct PAYLOAD_SET_PARAM_DIRECT
    {
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;
        float value = 0.0f;
    };

    // The two identifiers select the parameter in the request; the same record type then receives
    // the reply.
    struct PAYLOAD_GET_PARAM_INFO
    {
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;
        juce::int32 info = 0;
        float minimum = 0.0f;
        float maximum = 0.0f;
        float multiplier = 0.0f;
        float fourth = 0.0f;
    };

    struct PAYLOAD_GET_PARAM_STRINGS
    {
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;
        // Clear this before reusing the record: reading a reply of three names twice leaves six
        // entries.
        std::vector<juce::String> names; // appended to
    };

    struct PAYLOAD_GET_ALL_PARAMS
    {
        juce::uint16 effectId = 0;
        // A record reused for a second block still has the first block's values in front of the
        // new ones unless it is cleared, which shifts every index.
        std::vector<juce::uint32> values; // appended to
        bool flag0 = false;
        bool flag1 = false;
        bool flag2 = false;
        juce::uint8 globalBlock = 0;
    };

    struct PAYLOAD_EFFECT_START
    {
        juce::uint16 effectId = 0;
        juce::uint16 count = 0;
        juce::uint8 flags = 0;
        bool flag0 = false;
        bool flag1 = false;
        bool flag2 = false;
        juce::uint8 globalBlock = 0;
    };

    // One slice of a block's values. A block of 150 values needs at least three slices, for
    // example 64, 64 and 22, so read only the first count entries of each and keep a running
    // position for the destination.
    struct PAYLOAD_EFFECT_DATA
    {
        juce::uint32 count = 0; // at most 64
        juce::uint32 values[64] {};
    };

    struct PAYLOAD_MUTLIMSG_START
    {
        juce::uint32 first = 0;
        juce::uint32 itemCount = 0;
    };

    // Addresses one setting of one modifier: the block, the parameter it is attached to, and the
    // setting within it. The zero default of settingIndex is the controller source, so leaving it
    // unset addresses the source and not a neutral entry.
    struct PAYLOAD_MODIFIER_SET
    {
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;      // 255: the block's bypass mode
        juce::uint16 settingIndex = 0; // 0-14
        juce::uint16 value = 0;
        juce::uint8 operation = 0;
    };

    struct PAYLOAD_MODIFIER_SET_IN
    {
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;
        juce::uint16 settingIndex = 0;
        juce::uint16 value = 0;
        juce::String text;
    };

    // The float counterpart of PAYLOAD_MODIFIER_SET, again without an operation.
    struct PAYLOAD_SET_MODPARAM_DIRECT
    {
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;
        juce::uint16 settingIndex = 0;
        float value = 0.0f;
    };

    // Matches the range of settingIndex, 0-14. Raising it enlarges PAYLOAD_MODIFIER and every slot
    // of PAYLOAD_MODIFIER_DUMP.
    static constexpr int maxModifierValues = 15;
    static constexpr int maxDumpModifiers = 24;

    struct PAYLOAD_MODIFIER
    {
        // Zero is also the default, so a record that was never filled already counts as empty.
        juce::uint32 effectId = 0;                 // 0 marks an empty record
        juce::uint32 count = 0;                    // at most 15
        juce::uint32 values[maxModifierValues] {}; // setting 0 is the controller source
    };

    // A fixed table of 24 slots with no count of its own, so users have to test each slot's
    // effectId for 0 to find the filled ones. With 68 bytes a slot the record takes about 1.6 KB.
    struct PAYLOAD_MODIFIER_DUMP
    {
        juce::uint16 effectId = 0;
        PAYLOAD_MODIFIER modifiers[maxDumpModifiers] {};
    };

    // The identifiers 100-115 name sixteen modifiers. PAYLOAD_BROADCAST_MODIFIER counts the same
    // ones from 0, so identifier 107 here is index 7 there.
    struct PAYLOAD_GET_MODIFIER_INFO
    {
        juce::uint16 modifierId = 0; // 100-115
        juce::uint16 source = 0;
        juce::uint16 effectId = 0;
        juce::uint16 paramId = 0;
    };

    struct PAYLOAD_XY
    {
        juce::uint16 effectId = 0;
        juce::uint8 state = 0; // 0 X, 1 Y
        juce::uint8 flag = 1;
    };

    // The zero default names the first scene; a query has to put 127 in explicitly, or the request
    // selects scene 0.
    struct PAYLOAD_SET_SCENE
    {
        juce::int32 scene = 0; // 0-7; 127 asks for the current scene
    };

    struct EFFECT_STATE
    {
        // Bytes 0x12, 0x34, 0x56, 0x78 stand for 0x12345678. Build the word by shifting, as
        // copying it into an integer would reverse it on a little-endian machine.
        juce::uint8 bytes[4] {}; // most significant first
    };

    struct PAYLOAD_QUERY_STATES
    {
        std::vector<EFFECT_STATE> states;
    };

    // Queries, writes, defaults and steps all go through this one builder; the record's operation
    // decides which is sent.
    static bool Create_Sysex_Param_Set (juce::MidiMessage* out, const PAYLOAD_PARAM_SET_OUT* payload);
    static bool Parse_Sysex_Param_Set (const juce::MidiMessage* message, PAYLOAD_PARAM_SET_IN* payload);
    static bool Create_Sysex_Set_Param_Direct (juce::MidiMessage* out, const PAYLOAD_SET_PARAM_DIRECT* payload);
    static bool Create_Sysex_Param_Dump (QORMidiMessage* request, juce::uint16 effectId);
    // Reads one message of a dump, which suits handling items as they arrive;
    // Parse_Completed_Sysex_Param_Dump takes the request and delivers the items as an array.
    static bool Parse_Single_Sysex_Param_Dump (const juce::MidiMessage* message, PAYLOAD_PARAM_SET_IN* payload);
    static bool Parse_Completed_Sysex_Param_Dump (QORMidiMessage* request, juce::Array<PAYLOAD_PARAM_SET_IN>& out);
    static bool Parse_Sysex_Multimsg_Start (const juce::MidiMessage* message, PAYLOAD_MUTLIMSG_START* payload);
    // Takes no record: the result only tells whether the message is the closing one of a
    // multi-message reply.
    static bool Parse_Sysex_Multimsg_End (const juce::MidiMessage* message);
    static bool Create_Sysex_Get_All_Params (QORMidiMessage* request, const PAYLOAD_GET_ALL_PARAMS* payload);
    static bool Parse_Sysex_Get_All_Params (QORMidiMessage* request, PAYLOAD_GET_ALL_PARAMS* payload);
    // START is the only message of the EFFECT group with a builder; DATA and END have readers
    // alone, so the values of this stream flow from the device to the program.
    static bool Create_Sysex_Effect_Start (juce::MidiMessage* out, const PAYLOAD_EFFECT_START* payload);
    static bool Parse_Sysex_Effect_Start (const juce::MidiMessage* message, PAYLOAD_EFFECT_START* payload);
    static bool Parse_Sysex_Effect_Data (const juce::MidiMessage* message, PAYLOAD_EFFECT_DATA* payload);
    static bool Parse_Sysex_Effect_End (const juce::MidiMessage* message);
    static bool Create_Sysex_Get_Param_Info (juce::MidiMessage* out, const PAYLOAD_GET_PARAM_INFO* payload);
    static bool Parse_Sysex_Get_Param_Info (const juce::MidiMessage* message, PAYLOAD_GET_PARAM_INFO* payload);
    static bool Create_Sysex_Get_Param_Strings (juce::MidiMessage* out, const PAYLOAD_GET_PARAM_STRINGS* payload);
    // Takes a mutable record with the identifiers already in it, and adds the names of the reply
    // behind those present.
    static bool Parse_Sysex_Get_Param_Strings (const juce::MidiMessage* message, PAYLOAD_GET_PARAM_STRINGS* payload);
    static bool Create_Sysex_Modifier_Set (juce::MidiMessage* out, const PAYLOAD_MODIFIER_SET* payload);
    static bool Parse_Sysex_Modifier_Set (const juce::MidiMessage* message, PAYLOAD_MODIFIER_SET_IN* payload);
    static bool Create_Sysex_Set_ModParam_Direct (juce::MidiMessage* out, const PAYLOAD_SET_MODPARAM_DIRECT* payload);
    static bool Create_Sysex_Modifier (juce::MidiMessage* out, const PAYLOAD_MODIFIER* payload);
    static bool Parse_Sysex_Modifier (const juce::MidiMessage* message, PAYLOAD_MODIFIER* payload);
    static bool Create_Sysex_Modifier_Dump (QORMidiMessage* request, juce::uint16 effectId);
    // Works on the request and not on one message, so it belongs after the replies have been
    // collected.
    static bool Parse_Sysex_Modifier_Dump (QORMidiMessage* request, PAYLOAD_MODIFIER_DUMP* payload);
    static bool Create_Sysex_Get_Modifier_Info (juce::MidiMessage* out, const PAYLOAD_GET_MODIFIER_INFO* payload);
    static bool Parse_Sysex_Get_Modifier_Info (const juce::MidiMessage* message, PAYLOAD_GET_MODIFIER_INFO* payload);
    static bool Create_Sysex_Xy (juce::MidiMessage* out, const PAYLOAD_XY* payload);
    static bool Parse_Sysex_Xy (const juce::MidiMessage* message, PAYLOAD_XY* payload);
    static bool Create_Sysex_Set_Scene (juce::MidiMessage* out, const PAYLOAD_SET_SCENE* payload);
    static bool Parse_Sysex_Set_Scene (const juce::MidiMessage* message, PAYLOAD_SET_SCENE* payload);
    static bool Create_Sysex_Query_States (QORMidiMessage* request);
    // Fills two records from one request: the block states and the scene they belong to. Taking
    // both from the same exchange keeps a state list from being paired with a scene asked for at
    // another time.
    static bool
    Parse_Sysex_Query_States (QORMidiMessage* request, PAYLOAD_QUERY_STATES* states, PAYLOAD_SET_SCENE* scene);

    //==============================================================================
    // Grid, block placement, graphs, footswitch and layout tables

    struct PAYLOAD_GRID
    {
        // The position in the list is the only link between a block and its cell, so do not sort
        // it or drop empty entries.
        std::vector<juce::uint16> effectIds; // per cell, in reply order
        std::vector<juce::uint16> connections;
    };

    // An untouched record is a valid command that clears cell 0, so set both fields before
    // building.
    struct PAYLOAD_PLACE_EFFECT
    {
        juce::uint16 effectId = 0; // 0 clears the cell
        juce::uint8 cell = 0;
    };

    // One block to place by a sequence of PLACE_EFFECT requests (the command sequencer's insert lists).
    struct INSERT_DATA
    {
        juce::uint8 cell = 0;
        // Occupies the byte that the alignment of effectId would leave as padding anyway, so the
        // record is 4 bytes long.
        juce::uint8 unused = 0;
        juce::uint16 effectId = 0; // 0 empties the cell
    };

    // Connections have a direction, from one cell to the other, and the zero default of connect
    // removes one.
    struct PAYLOAD_CONNECT_EFFECT
    {
        juce::uint8 fromCell = 0;
        juce::uint8 toCell = 0;
        juce::uint8 connect = 0; // 1 connect, 0 disconnect
    };

    struct PAYLOAD_MOVE_EFFECT
    {
        juce::uint8 direction = 0; // SysEx_Move_Effect_Direction
        juce::uint8 distance = 0;
        juce::uint8 cell = 0;
    };

    struct PAYLOAD_EDIT_EFFECT
    {
        juce::uint16 effectId = 0;
    };

    struct PAYLOAD_GET_GRAPH
    {
        // Each entry holds the raw 14 bits in an unsigned word and needs sign extension before
        // use: subtract 16384 from values of 8192 or more. So 16383 is -1, 8192 is -8192, and 100
        // stays 100.
        juce::uint32 values[128] {}; // 14-bit two's complement
    };

    struct PAYLOAD_GET_POSITION
    {
        // The reader's result does not reach this field by itself; the caller records there
        // whether position may be used.
        juce::uint8 valid = 0; // set by the caller
        juce::uint8 position = 0;
    };

    struct PAYLOAD_GET_CONFIG
    {
        juce::uint16 configId = 0;
        juce::uint16 value = 0;
    };

    // Too large for a byte, so it needs the 16-bit configId of PAYLOAD_GET_CONFIG.
    static constexpr juce::uint16 displayOffsetConfigId = 766;

    // The offset is signed, unlike the value of PAYLOAD_GET_CONFIG: the 16-bit pattern 0xFFFF
    // means -1 here and 65535 there. The two leading bytes keep offset at byte 2 of a 4-byte
    // record.
    struct PAYLOAD_DISPLAY_OFFSET
    {
        juce::uint8 reserved[2] {};
        juce::int16 offset = 0;
    };

    // One footswitch slot, with a separate block identifier for each of two modes; the slot number
    // is not stored and follows from the position in PAYLOAD_FSGRID::entries.
    struct FOOTSWITCH_DATA
    {
        juce::uint16 effectIdMode0 = 0;
        juce::uint16 effectIdMode1 = 0;
        juce::uint16 state = 0;
    };

    struct PAYLOAD_FSGRID
    {
        juce::uint32 operation = 0; // 0 query, 1 set
        // Nothing in the record ties this to entries.size(), so code that fills the list has to
        // keep both in step.
        juce::uint32 count = 0;
        std::vector<FOOTSWITCH_DATA> entries; // in slot order
    };

    // The zero default of operation makes an untouched record a query for parameter 0 of scene 0.
    // The meaning of paramId 127 as "all" applies to queries, so do not reuse such a record for a
    // set.
    struct PAYLOAD_LAYOUT_SET
    {
        juce::uint8 operation = 0; // 1 set, 0 query
        juce::uint8 scene = 0;
        juce::uint16 paramId = 0; // 127 in a query asks for all
        juce::uint16 value = 0;
    };

    static bool Create_Sysex_Get_Grid (juce::MidiMessage* out);
    static bool Parse_Sysex_Get_Grid (const juce::MidiMessage* message, PAYLOAD_GRID* payload);
    static bool Create_Sysex_Place_Effect (juce::MidiMessage* out, const PAYLOAD_PLACE_EFFECT* payload);
    static bool Parse_Sysex_Place_Effect (const juce::MidiMessage* message, PAYLOAD_PLACE_EFFECT* payload);
    static bool Create_Sysex_Connect_Effect (juce::MidiMessage* out, const PAYLOAD_CONNECT_EFFECT* payload);
    static bool Create_Sysex_Move_Effect (juce::MidiMessage* out, const PAYLOAD_MOVE_EFFECT* payload);
    static bool Create_Sysex_Edit_Effect (juce::MidiMessage* out, const PAYLOAD_EDIT_EFFECT* payload);
    static bool Create_Sysex_Get_Graph (juce::MidiMessage* out);
    static bool Parse_Sysex_Get_Graph (const juce::MidiMessage* message, PAYLOAD_GET_GRAPH* payload);
    // The index goes into the request, but PAYLOAD_GET_GRAPH has no field for it: the caller has
    // to remember which graph it asked for when the reply comes.
    static bool Create_Sysex_Get_GraphN (juce::MidiMessage* out, juce::uint8 index);
    static bool Parse_Sysex_Get_GraphN (const juce::MidiMessage* message, PAYLOAD_GET_GRAPH* payload);
    static bool Create_Sysex_Get_Position (juce::MidiMessage* out);
    static bool Parse_Sysex_Get_Position (const juce::MidiMessage* message, PAYLOAD_GET_POSITION* payload);
    static bool Create_Sysex_Get_Config (juce::MidiMessage* out, const PAYLOAD_GET_CONFIG* payload);
    static bool Parse_Sysex_Get_Config (const juce::MidiMessage* message, PAYLOAD_GET_CONFIG* payload);
    // Needs no record because the configuration entry is fixed; the general form,
    // Create_Sysex_Get_Config, takes the identifier from its caller.
    static bool Create_Sysex_Get_Display_Offset (juce::MidiMessage* out);
    static bool Parse_Sysex_Get_Display_Offset (const juce::MidiMessage* message, PAYLOAD_DISPLAY_OFFSET* payload);
    // Takes a non-const record, unlike the other builders, so do not assume the caller's record is
    // unchanged afterwards.
    static bool Create_Sysex_FsGrid (juce::MidiMessage* out, PAYLOAD_FSGRID* payload);
    static bool Parse_Sysex_FsGrid (const juce::MidiMessage* message, PAYLOAD_FSGRID* payload);
    static bool Create_Sysex_Layout_Set (QORMidiMessage* request, const PAYLOAD_LAYOUT_SET* payload);
    static bool Parse_Sysex_Layout_Set (const juce::MidiMessage* message, PAYLOAD_LAYOUT_SET* payload);

    //==============================================================================
    // Bulk dumps of presets, cabinets and impulse responses

    static constexpr int patchDataValues = 64;
    // A full impulse response of 2048 words takes 64 DATA messages of 32 words.
    static constexpr int cabDataWords = 32;
    static constexpr int cabIRWords = 2048;

    // A whole preset in one list, the joined form of what PAYLOAD_PATCH_DATA carries in slices of
    // up to 64 values. A preset of 200 values splits into 64, 64, 64 and 8.
    struct PAYLOAD_PATCH_DUMP
    {
        juce::uint32 bank = 0;
        juce::uint32 patch = 0;
        std::vector<juce::uint32> values; // in stream order
    };

    // Opens a preset stream and names its slot. To move a stored preset, change bank and patch and
    // keep third as it was read.
    struct PAYLOAD_PATCH_START
    {
        juce::int32 bank = 0;
        juce::int32 patch = 0;
        juce::int32 third = 0; // carried unchanged when a stored preset goes to another slot
    };

    struct PAYLOAD_PATCH_DATA
    {
        // Signed, so a range check has to cover negative values as well as those above 64 before
        // it bounds a loop over values.
        juce::int32 count = 0;
        juce::uint32 values[patchDataValues] {};
    };

    struct PAYLOAD_PATCH_END
    {
        // Start from 0 and XOR each value in: 0x0F, 0xF0 and 0x3C give 0xC3. Changing any value
        // while copying a preset means computing this again.
        juce::uint32 checksum = 0; // XOR of all values of the preset
    };

    // The word array alone takes 8 KB, so think twice before putting several of these on a
    // thread's stack.
    struct PAYLOAD_CAB_DUMP
    {
        juce::uint32 cabNumber = 0;
        juce::uint32 words[cabIRWords] {};
    };

    // Here the word count stands next to the cabinet number, while each DATA record has its own
    // count for its slice.
    struct PAYLOAD_CABIR_START
    {
        juce::uint32 cabNumber = 0;
        juce::uint32 wordCount = 0;
    };

    struct PAYLOAD_CABIR_DATA
    {
        juce::uint32 count = 0;
        juce::uint32 words[cabDataWords] {};
    };

    struct PAYLOAD_CABIR_END
    {
        juce::uint32 checksum = 0;
    };

    struct PAYLOAD_RAWIR_START
    {
        juce::uint8 first = 0;
        // A signed 16-bit count: the 2048 words of cabIRWords fit, and the limit is 32767.
        juce::int16 wordCount = 0;
    };

    struct PAYLOAD_RAWIR_DATA
    {
        juce::int16 count = 0;
        juce::uint32 words[cabDataWords] {};
    };

    struct PAYLOAD_RAWIR_END
    {
        juce::uint32 checksum = 0;
    };

    struct PAYLOAD_PATCH_PLUS_CAB_DUMP
    {
        // The set bits give the number of streams to expect: flags 0x05 has bits 0 and 2 set, so
        // two cabinets follow, which makes three streams with the preset.
        juce::uint8 flags = 0; // bits 0-3: which cabinet streams follow the preset
        juce::uint8 second = 0;
    };

    // All fourteen bits set, 16383, the largest number that two seven-bit data bytes can hold; no
    // real cabinet may use it as its number.
    static constexpr juce::uint32 allCabNames = 0x3FFF;

    struct PAYLOAD_GET_CABNAME
    {
        juce::uint32 cabNumber = 0;
    };

    struct CABNAME
    {
        juce::uint32 cabNumber = 0;
        // With the closing zero at most 31 characters fit; the last byte of the 32-byte field
        // received is kept apart in flag so that it cannot run into the text.
        char name[32] {};     // zero-terminated
        juce::uint8 flag = 0; // the 32nd byte of the name field as received
    };

    struct PAYLOAD_CABNAMES
    {
        // Clear the list before a fresh query, or the old names stay in front and a cabinet can
        // appear twice.
        std::vector<CABNAME> names; // appended to
    };

    struct PAYLOAD_SYSTEM_DATA_START
    {
        juce::uint32 size = 0;
    };

    struct PAYLOAD_DELETE_CABIR
    {
        juce::uint16 cabNumber = 0;
    };

    static bool Create_Sysex_Patch_Dump (QORMidiMessage* request, const PAYLOAD_PATCH_DUMP* payload);
    // Reads the preset from the request's replies into one record; the Patch_Start, Patch_Data and
    // Patch_End readers do the work one message at a time.
    static bool Parse_Sysex_Patch_Dump (QORMidiMessage* request, PAYLOAD_PATCH_DUMP* payload);
    // The preset stream builders without a model build for the connected one (g_deviceId).
    static bool Create_Sysex_Patch_Start (juce::MidiMessage* out, const PAYLOAD_PATCH_START* payload);
    // Pass the same model to the START, DATA and END builders of one stream, so that all its
    // frames name one target. The overloads without a model depend on g_deviceId, which a device
    // query on another thread may change between calls.
    static bool
    Create_Sysex_Patch_Start (juce::MidiMessage* out, const PAYLOAD_PATCH_START* payload, juce::uint8 model);
    static bool Parse_Sysex_Patch_Start (const juce::MidiMessage* message, PAYLOAD_PATCH_START* payload);
    static bool Create_Sysex_Patch_Data (juce::MidiMessage* out, const PAYLOAD_PATCH_DATA* payload);
    static bool Create_Sysex_Patch_Data (juce::MidiMessage* out, const PAYLOAD_PATCH_DATA* payload, juce::uint8 model);
    static bool Parse_Sysex_Patch_Data (const juce::MidiMessage* message, PAYLOAD_PATCH_DATA* payload);
    static bool Create_Sysex_Patch_End (juce::MidiMessage* out, const PAYLOAD_PATCH_END* payload);
    static bool Create_Sysex_Patch_End (juce::MidiMessage* out, const PAYLOAD_PATCH_END* payload, juce::uint8 model);
    // Sees only the END message, so checking the transfer needs a checksum that the caller has
    // kept over the DATA values.
    static bool Parse_Sysex_Patch_End (const juce::MidiMessage* message, PAYLOAD_PATCH_END* payload);
    static bool Create_Sysex_Cab_Dump (QORMidiMessage* request, const PAYLOAD_CAB_DUMP* payload);
    // Fills the caller's 8 KB record in place, so it has to outlive the call and not be shared
    // with another thread meanwhile.
    static bool Parse_Sysex_Cab_Dump (QORMidiMessage* request, PAYLOAD_CAB_DUMP* payload);
    // The cabinet stream builders without a model build for the connected one (g_deviceId).
    static bool Create_Sysex_Cabir_Start (juce::MidiMessage* out, const PAYLOAD_CABIR_START* payload);
    static bool
    Create_Sysex_Cabir_Start (juce::MidiMessage* out, const PAYLOAD_CABIR_START* payload, juce::uint8 model);
    static bool Parse_Sysex_Cabir_Start (const juce::MidiMessage* message, PAYLOAD_CABIR_START* payload);
    static bool Create_Sysex_Cabir_Data (juce::MidiMessage* out, const PAYLOAD_CABIR_DATA* payload);
    // At most 32 words go into one message, so a longer response has to be cut by the caller, with
    // count set for each slice; the last one may be shorter.
    static bool Create_Sysex_Cabir_Data (juce::MidiMessage* out, const PAYLOAD_CABIR_DATA* payload, juce::uint8 model);
    static bool Parse_Sysex_Cabir_Data (const juce::MidiMessage* message, PAYLOAD_CABIR_DATA* payload);
    static bool Create_Sysex_Cabir_End (juce::MidiMessage* out, const PAYLOAD_CABIR_END* payload);
    static bool Create_Sysex_Cabir_End (juce::MidiMessage* out, const PAYLOAD_CABIR_END* payload, juce::uint8 model);
    static bool Parse_Sysex_Cabir_End (const juce::MidiMessage* message, PAYLOAD_CABIR_END* payload);
    // The RAWIR group has readers and no builders: this stream is only received.
    static bool Parse_Sysex_RawIR_Start (const juce::MidiMessage* message, PAYLOAD_RAWIR_START* payload);
    static bool Parse_Sysex_RawIR_Data (const juce::MidiMessage* message, PAYLOAD_RAWIR_DATA* payload);
    static bool Parse_Sysex_RawIR_End (const juce::MidiMessage* message, PAYLOAD_RAWIR_END* payload);
    static bool Create_Sysex_Delete_Cabir (juce::MidiMessage* out, const PAYLOAD_DELETE_CABIR* payload);
    static bool Create_Sysex_Patch_Plus_Cab_Dump (QORMidiMessage* request, juce::uint8 bank, juce::uint8 patch);
    // Reads the header message alone, whose flags tell which cabinet streams to wait for. The
    // Complete variant takes the request and hands out raw pointers; juce::Array frees its own
    // storage but not the blocks, so the caller has to delete each one, also when it drops the
    // result early.
    static bool Parse_Sysex_Patch_Plus_Cab_Dump (const juce::MidiMessage* message,
                                                 PAYLOAD_PATCH_PLUS_CAB_DUMP* payload);
    // Appends one new block per stream (preset first, then each cabinet); the caller owns them.
    static bool Parse_Sysex_Patch_Plus_Cab_Dump_Complete (QORMidiMessage* request,
                                                          PAYLOAD_PATCH_PLUS_CAB_DUMP* header,
                                                          juce::Array<juce::MemoryBlock*>& out);
    // The reply may be one name or a list, so the builder fills a request, and there are two
    // readers: one for a single message and one for the finished request.
    static bool Create_Sysex_Cabname (QORMidiMessage* request, const PAYLOAD_GET_CABNAME* payload);
    static bool Parse_Single_Sysex_Cabname (const juce::MidiMessage* message, CABNAME* payload);
    static bool Parse_Completed_Sysex_Cabname (QORMidiMessage* request, PAYLOAD_CABNAMES* payload);
    static bool Parse_Sysex_System_Data_Start (const juce::MidiMessage* message, PAYLOAD_SYSTEM_DATA_START* payload);

    //==============================================================================
    // Device broadcasts and controller events

    static constexpr int maxBroadcastKnobs = 16;

    struct PAYLOAD_TUNER
    {
        // Counting in semitones from A, 0 is A, 3 is C and 11 is G sharp, so a table of names that
        // starts at C has to be turned by nine places.
        juce::int32 note = 0;   // 0-11, A first
        juce::int32 string = 0; // 0-5
        juce::int32 deviation = 0;
    };

    // Only switches the broadcasts on or off; what they report arrives in PAYLOAD_LOOPER_STATE.
    // The default is off.
    struct PAYLOAD_LOOPER
    {
        juce::uint32 enable = 0; // 1 broadcasts on, 0 off
    };

    struct PAYLOAD_LOOPER_STATE
    {
        juce::uint8 state = 0;
        juce::uint8 second = 0;
    };

    // Two parallel arrays: entry i of positions belongs to entry i of paramIds, and only the first
    // count entries mean anything. Keep count at 16 or below, since the arrays have no room beyond
    // that and the byte could hold up to 255.
    struct PAYLOAD_BROADCAST_KNOB
    {
        juce::uint8 count = 0;
        juce::uint16 paramIds[maxBroadcastKnobs] {};
        juce::uint8 positions[maxBroadcastKnobs] {};
    };

    struct PAYLOAD_BROADCAST_MODIFIER
    {
        juce::uint8 enable = 0;
        // Index 0 is modifier 100 and index 15 is modifier 115; add 100 before comparing with
        // PAYLOAD_GET_MODIFIER_INFO::modifierId.
        juce::uint8 index = 0; // modifier identifier minus 100
        juce::uint8 value = 0;
    };

    static bool Parse_Sysex_Tuner (const juce::MidiMessage* message, PAYLOAD_TUNER* payload);
    static bool Create_Sysex_Looper_State (juce::MidiMessage* out, const PAYLOAD_LOOPER* payload);
    static bool Parse_Sysex_Looper_State (const juce::MidiMessage* message, PAYLOAD_LOOPER_STATE* payload);
    // Used both ways: the program can announce knob positions with this builder and take the
    // device's own with the reader below.
    static bool Create_Sysex_Broadcast_Knob (juce::MidiMessage* out, const PAYLOAD_BROADCAST_KNOB* payload);
    static bool Parse_Sysex_Broadcast_Knob (const juce::MidiMessage* message, PAYLOAD_BROADCAST_KNOB* payload);
    static bool Create_Sysex_Broadcast_Modifier (juce::MidiMessage* out, const PAYLOAD_BROADCAST_MODIFIER* payload);
    static bool Parse_Sysex_Broadcast_Modifier (const juce::MidiMessage* message, PAYLOAD_BROADCAST_MODIFIER* payload);
    // Builds a controller event, not a frame with an opcode, so the model byte and the
    // manufacturer identifier play no part in it. It still goes into a QORMidiMessage, as the
    // larger requests do.
    static bool Create_Midi_ControllerEvent (QORMidiMessage* request, int channel, int controller, int value);
};
