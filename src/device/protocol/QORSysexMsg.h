#pragma once

#include "device/protocol/QORSysexMsgTable.h"

#include <atomic>

// Message types of the device protocol: byte 5 of every frame.
enum SYSEX_OPCODE : juce::uint8
{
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
    SYSEX_STATUS_MSG = 0x64,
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
    SYSEX_FW_UPDATE_END = 0x7F,
    SYSEX_SYSTEM_DATA_START = 0x61,
    SYSEX_SYSTEM_DATA = 0x62,
    SYSEX_SYSTEM_DATA_END = 0x63,
};

// The holder of the device protocol's codec: the model byte written into every message built, and
// (with the message catalogue) one builder and one reader per message type. Never instantiated.
class QORSysexMsg
{
public:
    QORSysexMsg() = delete;

    // The model code of outgoing headers. The device query sets it; converters that build data for
    // another model switch it for the time of a build. Shared by the message and worker threads.
    static std::atomic<juce::uint8> g_deviceId;

    // The maker's three-byte extended manufacturer identifier (bytes 1-3 of every frame). The real
    // value is not published with the protocol; this placeholder is used everywhere the frame needs it.
    static constexpr juce::uint8 g_manufacturerId[3] = { 0x00, 0x7F, 0x7F };

    // Model byte of WHO_AM_I, which any device answers.
    static constexpr juce::uint8 g_anyDevice = 0x7F;
};
