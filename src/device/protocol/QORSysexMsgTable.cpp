/*
 * Holds the byte layout of the sysex messages as constant tables and finds a field's offset or
 * byte count by its id. The builders and parsers name a table and an id and take positions from
 * here, so a layout change is made in one place. The searches have no length to go by: they run
 * until the row with id -1, which must therefore close each table. A byte count of -1 marks a text
 * that runs on from its offset. Where request and reply differ under one opcode they have separate
 * tables, and the same id may then sit at another offset.
 */
#include "device/protocol/QORSysexMsgTable.h"

// Rows are { field id, byte offset in the message, byte count }; the payload starts at offset 6.
// The comment after each table gives its opcode and whether it shapes requests (out), replies (in) or both.
const SYSEX_MSG_TABLE g_SET_NAME[] = { { 0, 6, 32 }, { -1, -1, -1 } };                                // 0x09 out
// Rows follow each other without gaps: each offset is the previous offset plus the previous count,
// here 6 + 2 = 8. Changing a count means moving the offsets of all rows after it.
const SYSEX_MSG_TABLE g_PLACE_EFFECT[] = { { 0, 6, 2 }, { 1, 8, 1 }, { -1, -1, -1 } };                // 0x05 out, in
const SYSEX_MSG_TABLE g_CONNECT_EFFECT[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 1 }, { -1, -1, -1 } }; // 0x06 out
// The value takes three bytes because two 7-bit bytes stop at 16383, while 65535 needs 3 * 16384 +
// 127 * 128 + 127. The fields end at offset 13.
const SYSEX_MSG_TABLE g_PARAM_SET_OUT[] = {
    { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 3 }, { 3, 13, 1 }, { -1, -1, -1 }
}; // 0x02 out
// Id 2 is the setting index, which puts the value under id 3 at offset 12 rather than id 2 at
// offset 10 as in g_PARAM_SET_OUT.
const SYSEX_MSG_TABLE g_MODIFIER_SET[] = { { 0, 6, 2 },  { 1, 8, 2 },  { 2, 10, 2 },
                                           { 3, 12, 3 }, { 4, 15, 1 }, { -1, -1, -1 } }; // 0x07 out
const SYSEX_MSG_TABLE g_STATUS_MSG[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } };     // 0x64 in
// Six separate single-byte fields at offsets 6 to 11, each limited to 127 by the 7-bit data byte.
const SYSEX_MSG_TABLE g_QUERY_VERSION[] = { { 0, 6, 1 },  { 1, 7, 1 },  { 2, 8, 1 },   { 3, 9, 1 },
                                            { 4, 10, 1 }, { 5, 11, 1 }, { -1, -1, -1 } }; // 0x08 in
// Id 4 is left out: the request has its operation there, and the reply has a text under id 5 at
// the same offset, 15. The parser asks for id 5, so renumbering the row would break it.
const SYSEX_MSG_TABLE g_MODIFIER_SET_incoming[] = { { 0, 6, 2 },  { 1, 8, 2 },   { 2, 10, 2 },
                                                    { 3, 12, 3 }, { 5, 15, -1 }, { -1, -1, -1 } }; // 0x07 in
// Has no id 3, so the knob position is id 4 at offset 13 and the text is id 7. readParamReply is
// given 4 as the first id of this tail and counts on from it.
const SYSEX_MSG_TABLE g_PARAM_SET_IN[] = { { 0, 6, 2 },  { 1, 8, 2 },  { 2, 10, 3 },  { 4, 13, 1 },
                                           { 5, 14, 2 }, { 6, 16, 2 }, { 7, 18, -1 }, { -1, -1, -1 } }; // 0x02 in
const SYSEX_MSG_TABLE g_QUERY_NAME[] = { { 0, 6, 32 }, { -1, -1, -1 } };                                // 0x0F in
const SYSEX_MSG_TABLE g_QUERY_NAME_BY_NUM_Outgoing[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } };    // 0x15 out
// Begins with the same two single-byte fields as the request, so the 32-byte field starts at 8 and
// ends at 39.
const SYSEX_MSG_TABLE g_QUERY_NAME_BY_NUM_Incoming[] = {
    { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 32 }, { -1, -1, -1 }
};                                                                                                // 0x15 in
const SYSEX_MSG_TABLE g_CPU_LOAD[] = { { 0, 6, 1 }, { -1, -1, -1 } };                             // 0x13 in
const SYSEX_MSG_TABLE g_GET_PARAM_INFO_Outgoing[] = { { 0, 6, 2 }, { 1, 8, 2 }, { -1, -1, -1 } }; // 0x16 out
// Ids begin at 2 because the reply does not repeat the effect and parameter ids of the request.
// Its five fields take five bytes each, 25 in all, from offset 6 to 30.
const SYSEX_MSG_TABLE g_GET_PARAM_INFO_Incoming[] = { { 2, 6, 5 },  { 3, 11, 5 }, { 4, 16, 5 },
                                                      { 5, 21, 5 }, { 6, 26, 5 }, { -1, -1, -1 } }; // 0x16 in
const SYSEX_MSG_TABLE g_GET_MODIFIER_INFO_Outgoing[] = { { 0, 6, 2 }, { -1, -1, -1 } };             // 0x18 out
const SYSEX_MSG_TABLE g_GET_MODIFIER_INFO_Incoming[] = {
    { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 2 }, { 3, 12, 2 }, { -1, -1, -1 }
};                                                                                                       // 0x18 in
// Id 2 describes the first value of a list whose length is given by id 1. Further values follow
// every three bytes, so the value with index 2 is at 9 + 2 * 3 = 15.
const SYSEX_MSG_TABLE g_MODIFIER[] = { { 0, 6, 2 }, { 1, 8, 1 }, { 2, 9, 3 }, { -1, -1, -1 } };          // 0x2C out, in
const SYSEX_MSG_TABLE g_SET_DEFAULTS[] = { { 0, 6, 2 }, { -1, -1, -1 } };                                // 0x22 out
const SYSEX_MSG_TABLE g_GET_FLAGS[] = { { 0, 6, 1 }, { -1, -1, -1 } };                                   // 0x2A in
const SYSEX_MSG_TABLE g_BPM[] = { { 0, 6, 2 }, { -1, -1, -1 } };                                         // 0x2F in
// One block of 256 bytes, at offsets 6 to 261. g_GET_GRAPHN_Incoming has the same shape under
// another opcode.
const SYSEX_MSG_TABLE g_GET_GRAPH[] = { { 0, 6, 256 }, { -1, -1, -1 } };                                 // 0x30 in
const SYSEX_MSG_TABLE g_GET_GRAPHN_Outgoing[] = { { 0, 6, 1 }, { -1, -1, -1 } };                         // 0x36 out
const SYSEX_MSG_TABLE g_GET_GRAPHN_Incoming[] = { { 0, 6, 256 }, { -1, -1, -1 } };                       // 0x36 in
// The value is a float here, and its 32 bits need five 7-bit bytes. g_PARAM_SET_OUT has a
// three-byte integer at the same offset, so the two tables must not be swapped.
const SYSEX_MSG_TABLE g_SET_PARAM_DIRECT[] = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 5 }, { -1, -1, -1 } }; // 0x2E out
// Used in both directions. The parser of the states query also reads the scene reply through this
// table.
const SYSEX_MSG_TABLE g_SET_SCENE[] = { { 0, 6, 1 }, { -1, -1, -1 } };                                   // 0x29 out, in
const SYSEX_MSG_TABLE g_MOVE_EFFECT[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 1 }, { -1, -1, -1 } };       // 0x24 out
const SYSEX_MSG_TABLE g_SAVE_PATCH[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } };                     // 0x1D out
const SYSEX_MSG_TABLE g_GET_MIDI_CHANNEL[] = { { 0, 6, 1 }, { -1, -1, -1 } };                            // 0x17 in
const SYSEX_MSG_TABLE g_PATCHNUM[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } };                       // 0x14 in
const SYSEX_MSG_TABLE g_XY_Outgoing[] = { { 0, 6, 2 }, { 1, 8, 1 }, { 2, 9, 1 }, { -1, -1, -1 } };       // 0x11 out
// Shorter than the request: id 2 is missing, so asking this table for it gives -1.
const SYSEX_MSG_TABLE g_XY_Incoming[] = { { 0, 6, 2 }, { 1, 8, 1 }, { -1, -1, -1 } };                    // 0x11 in
const SYSEX_MSG_TABLE g_TUNER[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 1 }, { -1, -1, -1 } };             // 0x0D in
// Describes the first state word. The parser takes the start offset from here and then steps five
// bytes at a time up to F7, since this message has no checksum byte.
const SYSEX_MSG_TABLE g_QUERY_STATES[] = { { 0, 6, 5 }, { -1, -1, -1 } };                                // 0x0E in
// One request layout for two opcodes, so a change here affects both. The reply to 0x46 has its own
// table, g_PATCH_PLUS_CAB_DUMP.
const SYSEX_MSG_TABLE g_PATCH_DUMP[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } };                  // 0x03, 0x46 out
const SYSEX_MSG_TABLE g_PATCH_START[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, { -1, -1, -1 } };    // 0x77 out, in
// Same layout as g_EFFECT_DATA: a two-byte field followed by a block of 192 bytes.
const SYSEX_MSG_TABLE g_PATCH_DATA[] = { { 0, 6, 2 }, { 1, 8, 192 }, { -1, -1, -1 } };                // 0x78 out, in
const SYSEX_MSG_TABLE g_PATCH_END[] = { { 0, 6, 3 }, { -1, -1, -1 } };                                // 0x79 out, in
const SYSEX_MSG_TABLE g_CABNAME_Outgoing[] = { { 0, 6, 2 }, { -1, -1, -1 } };                         // 0x12 out
const SYSEX_MSG_TABLE g_CABNAME[] = { { 0, 6, 2 }, { 1, 8, 32 }, { -1, -1, -1 } };                    // 0x12 in
// Id 1 is the item count that the parameter dump compares with the items it has read.
const SYSEX_MSG_TABLE g_MULTIMSG_START[] = { { 0, 6, 1 }, { 1, 7, 2 }, { -1, -1, -1 } };              // 0x32 in
// Opcode 0x19 has two request layouts, and this one has an extra byte. The opcode does not tell
// them apart, so whoever builds the message must pick the table.
const SYSEX_MSG_TABLE g_CAB_DUMP_XL[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } };                 // 0x19 out
const SYSEX_MSG_TABLE g_CAB_DUMP[] = { { 0, 6, 1 }, { -1, -1, -1 } };                                 // 0x19 out
// The single-byte field at 7 moves the two-byte field to offset 8; in g_CABIR_START it is at 7 and
// has id 1, not 2. Both share opcode 0x7A, so reading with the wrong table would give a wrong
// number and no error.
const SYSEX_MSG_TABLE g_CABIR_START_XL[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, { -1, -1, -1 } }; // 0x7A out, in
const SYSEX_MSG_TABLE g_CABIR_START[] = { { 0, 6, 1 }, { 1, 7, 2 }, { -1, -1, -1 } };                 // 0x7A out, in
// Like the patch data but with a block of 160 bytes, which ends at offset 167.
const SYSEX_MSG_TABLE g_CABIR_DATA[] = { { 0, 6, 2 }, { 1, 8, 160 }, { -1, -1, -1 } };                // 0x7B out, in
const SYSEX_MSG_TABLE g_CABIR_END[] = { { 0, 6, 5 }, { -1, -1, -1 } };                                // 0x7C out, in
const SYSEX_MSG_TABLE g_GET_ALL_PARAMS[] = { { 0, 6, 2 }, { -1, -1, -1 } };                           // 0x1F out
// Id 2 is a single byte of packed flags, which Parse_Sysex_Effect_Start takes apart bit by bit.
const SYSEX_MSG_TABLE g_EFFECT_START[] = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 1 }, { -1, -1, -1 } };  // 0x74 out, in
// The 192 bytes have room for 64 values of three bytes. How many are present is told by id 0: a
// count of 10 means that 30 bytes are read.
const SYSEX_MSG_TABLE g_EFFECT_DATA[] = { { 0, 6, 2 }, { 1, 8, 192 }, { -1, -1, -1 } };               // 0x75 in
const SYSEX_MSG_TABLE g_LOOPER_STATE_Outgoing[] = { { 0, 6, 1 }, { -1, -1, -1 } };                    // 0x23 out
// Reply ids start at 1, so id 0 exists just in the request table although both tables begin at
// offset 6.
const SYSEX_MSG_TABLE g_LOOPER_STATE[] = { { 1, 6, 1 }, { 2, 7, 1 }, { -1, -1, -1 } };                // 0x23 in
const SYSEX_MSG_TABLE g_MODIFIER_DUMP[] = { { 0, 6, 2 }, { -1, -1, -1 } };                            // 0x2B out
const SYSEX_MSG_TABLE g_GET_PARAM_STRINGS_Outgoing[] = { { 0, 6, 2 }, { 1, 8, 2 }, { -1, -1, -1 } };  // 0x28 out
// A single open-ended row: the zero-terminated names follow one another from offset 6. The
// request's ids 0 and 1 are not repeated in the reply, hence the id 2.
const SYSEX_MSG_TABLE g_GET_PARAM_STRINGS_Incoming[] = { { 2, 6, -1 }, { -1, -1, -1 } };              // 0x28 in
const SYSEX_MSG_TABLE g_GET_CONFIG_Outgoing[] = { { 0, 6, 2 }, { -1, -1, -1 } };                      // 0x35 out
const SYSEX_MSG_TABLE g_GET_CONFIG_Incoming[] = { { 0, 6, 2 }, { 1, 8, 3 }, { -1, -1, -1 } };         // 0x35 in
const SYSEX_MSG_TABLE g_EDIT_EFFECT[] = { { 0, 6, 2 }, { -1, -1, -1 } };                              // 0x37 out
const SYSEX_MSG_TABLE g_BROADCAST_KNOB_outgoing[] = { { 0, 6, 1 }, { 1, 7, 2 }, { -1, -1, -1 } };     // 0x38 out
// The reply drops id 0 and adds id 2, so id 1 moves from offset 7 to 6. Reading it with the
// request table would start one byte late.
const SYSEX_MSG_TABLE g_BROADCAST_KNOB_incoming[] = { { 1, 6, 2 }, { 2, 8, 1 }, { -1, -1, -1 } };     // 0x38 in
const SYSEX_MSG_TABLE g_BROADCAST_MODIFIER_outgoing[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } }; // 0x39 out
// The reply holds nothing but id 2 at offset 6, so neither request id can be looked up here.
const SYSEX_MSG_TABLE g_BROADCAST_MODIFIER_incoming[] = { { 2, 6, 1 }, { -1, -1, -1 } };              // 0x39 in
const SYSEX_MSG_TABLE g_GET_POSITION[] = { { 0, 6, 1 }, { -1, -1, -1 } };                             // 0x3A in
const SYSEX_MSG_TABLE g_PARAM_DUMP_outgoing[] = { { 0, 6, 2 }, { -1, -1, -1 } };                      // 0x01 out
// Same offsets and counts as g_PARAM_SET_IN, but numbered without a gap, so the knob position is
// id 3 and the text id 6. The two must stay aligned with the ids that readParamReply is given.
const SYSEX_MSG_TABLE g_PARAM_DUMP_incoming[] = {
    { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 3 }, { 3, 13, 1 }, { 4, 14, 2 }, { 5, 16, 2 }, { 6, 18, -1 }, { -1, -1, -1 }
}; // 0x01 in
// As g_SET_PARAM_DIRECT with a two-byte setting index put in before the float, which moves from
// offset 10 to 12.
const SYSEX_MSG_TABLE g_SET_MODPARAM_DIRECT[] = {
    { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 2 }, { 3, 12, 5 }, { -1, -1, -1 }
};                                                                                     // 0x3B out
const SYSEX_MSG_TABLE g_RECALL_PATCH[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } }; // 0x3C out
const SYSEX_MSG_TABLE g_MUTE[] = { { 0, 6, 1 }, { -1, -1, -1 } };                      // 0x3E out
const SYSEX_MSG_TABLE g_DELETE_CABIR[] = { { 0, 6, 2 }, { -1, -1, -1 } };              // 0x41 out
// This table and the next two have the same rows as g_CABIR_START, g_CABIR_DATA and g_CABIR_END,
// under opcodes of their own.
const SYSEX_MSG_TABLE g_RAWIR_START[] = { { 0, 6, 1 }, { 1, 7, 2 }, { -1, -1, -1 } };  // 0x67 in
const SYSEX_MSG_TABLE g_RAWIR_DATA[] = { { 0, 6, 2 }, { 1, 8, 160 }, { -1, -1, -1 } }; // 0x68 in
const SYSEX_MSG_TABLE g_RAWIR_END[] = { { 0, 6, 5 }, { -1, -1, -1 } };                 // 0x69 in
const SYSEX_MSG_TABLE g_SYSTEM_DATA_START[] = { { 0, 6, 3 }, { -1, -1, -1 } };         // 0x61 in
const SYSEX_MSG_TABLE g_LAYOUT_SET_outgoing[] = {
    { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, { 3, 10, 2 }, { -1, -1, -1 }
};                                                                                                         // 0x45 out
// Id 0 is absent from the reply, so each remaining field sits one byte earlier than in the
// request: 7 becomes 6, 8 becomes 7 and 10 becomes 9.
const SYSEX_MSG_TABLE g_LAYOUT_SET_incoming[] = { { 1, 6, 1 }, { 2, 7, 2 }, { 3, 9, 2 }, { -1, -1, -1 } }; // 0x45 in
const SYSEX_MSG_TABLE g_PATCH_PLUS_CAB_DUMP[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, -1, -1 } };              // 0x46 in
// Two single bytes and three two-byte fields, 8 payload bytes in all, in the same layout for
// request and reply.
const SYSEX_MSG_TABLE g_FSGRID[] = {
    { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, { 3, 10, 2 }, { 4, 12, 2 }, { -1, -1, -1 }
}; // 0x48 out, in
const SYSEX_MSG_TABLE g_GET_SYSINFO[] = {
    { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 2 }, { 3, 12, 2 }, { -1, -1, -1 }
};                                                                             // 0x47 in
const SYSEX_MSG_TABLE g_GRID[] = { { 0, 6, 2 }, { 1, 8, 2 }, { -1, -1, -1 } }; // 0x20 in

// Pairs each opcode with its name and ends with the entry -1. It must be searched, not indexed by
// opcode: 0x3D has no entry, which shifts those after it, and 0x67 to 0x69 and 0x61 to 0x63 stand
// out of numeric order.
const STRING_VALUE_LIST g_Sysex_Mesages[] = {
    { 0x00, "SYSEX_WHO_AM_I" },
    { 0x01, "SYSEX_PARAM_DUMP" },
    { 0x02, "SYSEX_PARAM_SET" },
    { 0x03, "SYSEX_PATCH_DUMP" },
    { 0x04, "SYSEX_PATCH_RCV" },
    { 0x05, "SYSEX_PLACE_EFFECT" },
    { 0x06, "SYSEX_CONNECT_EFFECT" },
    { 0x07, "SYSEX_MODIFIER_SET" },
    { 0x08, "SYSEX_QUERY_VERSION" },
    { 0x09, "SYSEX_SET_NAME" },
    { 0x0A, "SYSEX_CABIR_RCV" },
    { 0x0B, "SYSEX_CHECKSUM" },
    { 0x0C, "SYSEX_SET_GRID" },
    { 0x0D, "SYSEX_TUNER" },
    { 0x0E, "SYSEX_QUERY_STATES" },
    { 0x0F, "SYSEX_QUERY_NAME" },
    { 0x10, "SYSEX_TEMPO" },
    { 0x11, "SYSEX_XY" },
    { 0x12, "SYSEX_CABNAME" },
    { 0x13, "SYSEX_CPU_LOAD" },
    { 0x14, "SYSEX_PATCHNUM" },
    { 0x15, "SYSEX_QUERY_NAME_BY_NUM" },
    { 0x16, "SYSEX_GET_PARAM_INFO" },
    { 0x17, "SYSEX_GET_MIDI_CHANNEL" },
    { 0x18, "SYSEX_GET_MODIFIER_INFO" },
    { 0x19, "SYSEX_CAB_DUMP" },
    { 0x1A, "SYSEX_GLOBAL_BLOCK_USED" },
    { 0x1B, "SYSEX_GLOBAL_PATCH" },
    { 0x1C, "SYSEX_BANK_DUMP" },
    { 0x1D, "SYSEX_SAVE_PATCH" },
    { 0x1E, "SYSEX_SET_BYPASS" },
    { 0x1F, "SYSEX_GET_ALL_PARAMS" },
    { 0x20, "SYSEX_GET_GRID" },
    { 0x21, "SYSEX_RESYNC" },
    { 0x22, "SYSEX_SET_DEFAULTS" },
    { 0x23, "SYSEX_LOOPER_STATE" },
    { 0x24, "SYSEX_MOVE_EFFECT" },
    { 0x25, "SYSEX_FW_UPDATE" },
    { 0x26, "SYSEX_FPGA_UPDATE" },
    { 0x27, "SYSEX_MICRO_UPDATE" },
    { 0x28, "SYSEX_GET_PARAM_STRINGS" },
    { 0x29, "SYSEX_SET_SCENE" },
    { 0x2A, "SYSEX_GET_FLAGS" },
    { 0x2B, "SYSEX_MODIFIER_DUMP" },
    { 0x2C, "SYSEX_MODIFIER" },
    { 0x2D, "SYSEX_SET_CAB_NAME" },
    { 0x2E, "SYSEX_SET_PARAM_DIRECT" },
    { 0x2F, "SYSEX_BPM" },
    { 0x30, "SYSEX_GET_GRAPH" },
    { 0x31, "SYSEX_SG_DATA" },
    { 0x32, "SYSEX_MULTIMSG_START" },
    { 0x33, "SYSEX_MULTIMSG_END" },
    { 0x34, "SYSEX_ERASE_SECTOR" },
    { 0x35, "SYSEX_GET_CONFIG" },
    { 0x36, "SYSEX_GET_GRAPHN" },
    { 0x37, "SYSEX_EDIT_EFFECT" },
    { 0x38, "SYSEX_BROADCAST_KNOB" },
    { 0x39, "SYSEX_BROADCAST_MODIFIER" },
    { 0x3A, "SYSEX_GET_POSITION" },
    { 0x3B, "SYSEX_SET_MODPARAM_DIRECT" },
    { 0x3C, "SYSEX_RECALL_PATCH" },
    { 0x3E, "SYSEX_MUTE" },
    { 0x3F, "SYSEX_SET_IRCAP_NAME" },
    { 0x40, "SYSEX_CONTROL_IRCAP" },
    { 0x41, "SYSEX_DELETE_CABIR" },
    { 0x42, "SYSEX_EDITOR_DISCONNECT" },
    { 0x43, "SYSEX_DUMP_SYSTEM" },
    { 0x44, "SYSEX_CAB_BANK_DUMP" },
    { 0x45, "SYSEX_LAYOUT_SET" },
    { 0x46, "SYSEX_PATCH_PLUS_CAB_DUMP" },
    { 0x47, "SYSEX_GET_SYSINFO" },
    { 0x48, "SYSEX_FSGRID" },
    { 0x64, "SYSEX_STATUS_MSG" },
    { 0x6A, "SYSEX_FPGA_UPDATE_START" },
    { 0x6B, "SYSEX_FPGA_UPDATE_DATA" },
    { 0x6C, "SYSEX_FPGA_UPDATE_END" },
    { 0x6D, "SYSEX_MICRO_UPDATE_START" },
    { 0x6E, "SYSEX_MICRO_UPDATE_DATA" },
    { 0x6F, "SYSEX_MICRO_UPDATE_END" },
    { 0x74, "SYSEX_EFFECT_START" },
    { 0x75, "SYSEX_EFFECT_DATA" },
    { 0x76, "SYSEX_EFFECT_END" },
    { 0x77, "SYSEX_PATCH_START" },
    { 0x78, "SYSEX_PATCH_DATA" },
    { 0x79, "SYSEX_PATCH_END" },
    { 0x7A, "SYSEX_CABIR_START" },
    { 0x7B, "SYSEX_CABIR_DATA" },
    { 0x7C, "SYSEX_CABIR_END" },
    { 0x67, "SYSEX_RAWIR_START" },
    { 0x68, "SYSEX_RAWIR_DATA" },
    { 0x69, "SYSEX_RAWIR_END" },
    { 0x7D, "SYSEX_FW_UPDATE_START" },
    { 0x7E, "SYSEX_FW_UPDATE_DATA" },
    { 0x7F, "SYSEX_FW_UPDATE_END" },
    { 0x61, "SYSEX_SYSTEM_DATA_START" },
    { 0x62, "SYSEX_SYSTEM_DATA" },
    { 0x63, "SYSEX_SYSTEM_DATA_END" },
    { -1, "" },
};

//==============================================================================
static const SYSEX_MSG_TABLE* findRow (const SYSEX_MSG_TABLE* table, int fieldId)
{
    // A null table counts as one without rows. The first row with the wanted id wins, so ids have
    // to be unique within a table. The closing row is not compared, so a search for -1 finds
    // nothing.
    if (table != nullptr)
        for (auto* row = table; row->fieldId != -1; ++row)
            if (row->fieldId == fieldId)
                return row;

    return nullptr;
}

// Returns the offset from the start of the whole message, header included. For g_PARAM_SET_IN, id
// 4 gives 13 and the absent id 3 gives -1. Real offsets start at 6, so -1 cannot be mistaken for
// one.
int SysExTable_GetIndex (const SYSEX_MSG_TABLE* table, int fieldId)
{
    const auto* row = findRow (table, fieldId);
    return row != nullptr ? row->offset : -1;
}

// Here -1 has two meanings: the id is not in the table, or the row is a text without a fixed
// length. SysExTable_GetIndex tells them apart, since a text row still has a real offset.
int SysExTable_GetByteCount (const SYSEX_MSG_TABLE* table, int fieldId)
{
    const auto* row = findRow (table, fieldId);
    return row != nullptr ? row->count : -1;
}

// Adds up the counts, so g_PARAM_SET_OUT gives 2 + 2 + 3 + 1 = 8 and a null table gives 0. The sum
// is the payload length just for tables of fixed fields: a text row would take one off, and
// g_MODIFIER gives 6, room for a single value.
int SysExTable_GetPayloadSize (const SYSEX_MSG_TABLE* table)
{
    int size = 0;

    if (table != nullptr)
        for (auto* row = table; row->fieldId != -1; ++row)
            size += row->count;

    return size;
}
