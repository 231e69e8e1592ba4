#pragma once

#include "device/protocol/QORUtilities.h"

// Payload layout tables: one per message direction. Each row is
// { field id, byte offset in the whole message, byte count (-1 = to the end of the message) },
// and a table ends with the row { -1, -1, -1 }. Builders write fields in row order from the start of
// the payload; readers look each field up by its id.
struct SYSEX_MSG_TABLE
{
    juce::int32 fieldId;
    juce::int32 offset;
    juce::int32 count;
};

// The byte offset of the first row with `fieldId`; -1 when the table is null, empty or lacks the id.
int SysExTable_GetIndex (const SYSEX_MSG_TABLE* table, int fieldId);

// That row's byte count; -1 when absent (and for a to-the-end row).
int SysExTable_GetByteCount (const SYSEX_MSG_TABLE* table, int fieldId);

// The sum of the byte counts of all rows; meaningful only for tables without a to-the-end row.
int SysExTable_GetPayloadSize (const SYSEX_MSG_TABLE* table);

// Opcode to "SYSEX_" + message name, for diagnostics only.
extern const STRING_VALUE_LIST g_Sysex_Mesages[];

extern const SYSEX_MSG_TABLE g_SET_NAME[];
extern const SYSEX_MSG_TABLE g_PLACE_EFFECT[];
extern const SYSEX_MSG_TABLE g_CONNECT_EFFECT[];
extern const SYSEX_MSG_TABLE g_PARAM_SET_OUT[];
extern const SYSEX_MSG_TABLE g_MODIFIER_SET[];
extern const SYSEX_MSG_TABLE g_STATUS_MSG[];
extern const SYSEX_MSG_TABLE g_QUERY_VERSION[];
extern const SYSEX_MSG_TABLE g_MODIFIER_SET_incoming[];
extern const SYSEX_MSG_TABLE g_PARAM_SET_IN[];
extern const SYSEX_MSG_TABLE g_QUERY_NAME[];
extern const SYSEX_MSG_TABLE g_QUERY_NAME_BY_NUM_Outgoing[];
extern const SYSEX_MSG_TABLE g_QUERY_NAME_BY_NUM_Incoming[];
extern const SYSEX_MSG_TABLE g_CPU_LOAD[];
extern const SYSEX_MSG_TABLE g_GET_PARAM_INFO_Outgoing[];
extern const SYSEX_MSG_TABLE g_GET_PARAM_INFO_Incoming[];
extern const SYSEX_MSG_TABLE g_GET_MODIFIER_INFO_Outgoing[];
extern const SYSEX_MSG_TABLE g_GET_MODIFIER_INFO_Incoming[];
extern const SYSEX_MSG_TABLE g_MODIFIER[];
extern const SYSEX_MSG_TABLE g_SET_DEFAULTS[];
extern const SYSEX_MSG_TABLE g_GET_FLAGS[];
extern const SYSEX_MSG_TABLE g_BPM[];
extern const SYSEX_MSG_TABLE g_GET_GRAPH[];
extern const SYSEX_MSG_TABLE g_GET_GRAPHN_Outgoing[];
extern const SYSEX_MSG_TABLE g_GET_GRAPHN_Incoming[];
extern const SYSEX_MSG_TABLE g_SET_PARAM_DIRECT[];
extern const SYSEX_MSG_TABLE g_SET_SCENE[];
extern const SYSEX_MSG_TABLE g_MOVE_EFFECT[];
extern const SYSEX_MSG_TABLE g_SAVE_PATCH[];
extern const SYSEX_MSG_TABLE g_GET_MIDI_CHANNEL[];
extern const SYSEX_MSG_TABLE g_PATCHNUM[];
extern const SYSEX_MSG_TABLE g_XY_Outgoing[];
extern const SYSEX_MSG_TABLE g_XY_Incoming[];
extern const SYSEX_MSG_TABLE g_TUNER[];
extern const SYSEX_MSG_TABLE g_QUERY_STATES[];
extern const SYSEX_MSG_TABLE g_PATCH_DUMP[];
extern const SYSEX_MSG_TABLE g_PATCH_START[];
extern const SYSEX_MSG_TABLE g_PATCH_DATA[];
extern const SYSEX_MSG_TABLE g_PATCH_END[];
extern const SYSEX_MSG_TABLE g_CABNAME_Outgoing[];
extern const SYSEX_MSG_TABLE g_CABNAME[];
extern const SYSEX_MSG_TABLE g_MULTIMSG_START[];
extern const SYSEX_MSG_TABLE g_CAB_DUMP_XL[];
extern const SYSEX_MSG_TABLE g_CAB_DUMP[];
extern const SYSEX_MSG_TABLE g_CABIR_START_XL[];
extern const SYSEX_MSG_TABLE g_CABIR_START[];
extern const SYSEX_MSG_TABLE g_CABIR_DATA[];
extern const SYSEX_MSG_TABLE g_CABIR_END[];
extern const SYSEX_MSG_TABLE g_GET_ALL_PARAMS[];
extern const SYSEX_MSG_TABLE g_EFFECT_START[];
extern const SYSEX_MSG_TABLE g_EFFECT_DATA[];
extern const SYSEX_MSG_TABLE g_LOOPER_STATE_Outgoing[];
extern const SYSEX_MSG_TABLE g_LOOPER_STATE[];
extern const SYSEX_MSG_TABLE g_MODIFIER_DUMP[];
extern const SYSEX_MSG_TABLE g_GET_PARAM_STRINGS_Outgoing[];
extern const SYSEX_MSG_TABLE g_GET_PARAM_STRINGS_Incoming[];
extern const SYSEX_MSG_TABLE g_GET_CONFIG_Outgoing[];
extern const SYSEX_MSG_TABLE g_GET_CONFIG_Incoming[];
extern const SYSEX_MSG_TABLE g_EDIT_EFFECT[];
extern const SYSEX_MSG_TABLE g_BROADCAST_KNOB_outgoing[];
extern const SYSEX_MSG_TABLE g_BROADCAST_KNOB_incoming[];
extern const SYSEX_MSG_TABLE g_BROADCAST_MODIFIER_outgoing[];
extern const SYSEX_MSG_TABLE g_BROADCAST_MODIFIER_incoming[];
extern const SYSEX_MSG_TABLE g_GET_POSITION[];
extern const SYSEX_MSG_TABLE g_PARAM_DUMP_outgoing[];
extern const SYSEX_MSG_TABLE g_PARAM_DUMP_incoming[];
extern const SYSEX_MSG_TABLE g_SET_MODPARAM_DIRECT[];
extern const SYSEX_MSG_TABLE g_RECALL_PATCH[];
extern const SYSEX_MSG_TABLE g_MUTE[];
extern const SYSEX_MSG_TABLE g_DELETE_CABIR[];
extern const SYSEX_MSG_TABLE g_RAWIR_START[];
extern const SYSEX_MSG_TABLE g_RAWIR_DATA[];
extern const SYSEX_MSG_TABLE g_RAWIR_END[];
extern const SYSEX_MSG_TABLE g_SYSTEM_DATA_START[];
extern const SYSEX_MSG_TABLE g_LAYOUT_SET_outgoing[];
extern const SYSEX_MSG_TABLE g_LAYOUT_SET_incoming[];
extern const SYSEX_MSG_TABLE g_PATCH_PLUS_CAB_DUMP[];
extern const SYSEX_MSG_TABLE g_FSGRID[];
extern const SYSEX_MSG_TABLE g_GET_SYSINFO[];
extern const SYSEX_MSG_TABLE g_GRID[];
