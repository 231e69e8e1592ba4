/*
 * Turns one list of rows, each a code name, a number and a text, into the state codes that the
 * command sequencer's machines are built from. XJ5_PRESET_STATES takes another macro and applies
 * it to every row: here once for the PRESET_STATE enumeration, and in PresetStates.cpp for a
 * compile-time check and for g_presetStateStrings. The check makes a code equal to the position of
 * its row, so a code in range is also an index into the table. A new state therefore goes last
 * with the next number; put in the middle, it forces every later row to be renumbered. Codes 0 and
 * 1 equal the begin and complete codes that QorStateMachine::GetStateAt returns for a cursor
 * outside its list.
 */
#pragma once

#include "device/protocol/QORUtilities.h"

// Every state code of the command sequencer's machines, with the text that names it in the time-out
// report: the enumeration and the name table are both made from this one list. 0 and 1 open and close
// every list; 2 and 3 bracket a repeated stretch. Codes run from 0 in list order.
#define XJ5_PRESET_STATES(X)                                                        \
    X (PS_BEGIN_COMMUNICATIONS, 0, "begin communications")                          \
    X (PS_COMPLETE_COMMUNICATIONS, 1, "complete communications")                    \
    X (PS_LOOP_START, 2, "loop_start")                                              \
    X (PS_LOOP_END, 3, "loop_end")                                                  \
    X (PS_QUERY_DEVICE_MODEL, 4, "query_device_model")                              \
    X (PS_QUERY_DEVICE_VERSION, 5, "query_device_version")                          \
    X (PS_QUERY_SYS_INFO, 6, "query_sys_info")                                      \
    X (PS_GET_PATCH_NAMES, 7, "get_patch_names")                                    \
    X (PS_GET_CAB_NAMES_ALL, 8, "get_cab_names_all")                                \
    X (PS_GET_CAB_NAMES_FACTORY, 9, "get_cab_names_factory")                        \
    X (PS_GET_CAB_NAMES_USER, 10, "get_cab_names_user")                             \
    X (PS_GET_CAB_NAME, 11, "get_cab_name")                                         \
    X (PS_GET_CAB_NAME_SCRATCHPAD, 12, "get_cab_name_scratchpad")                   \
    X (PS_GET_CURRENT_PATCH_NUM, 13, "get_current_patch_num")                       \
    X (PS_GET_CURRENT_SCENE_NUM, 14, "get_current_scene_num")                       \
    X (PS_CONFIG_MIDI_CHANNEL, 15, "config_midi_channel")                           \
    X (PS_CONFIG_DISPLAY_OFFSET, 16, "config_display_offset")                       \
    X (PS_PRESET_QUERY_GRID, 17, "preset_query_grid")                               \
    X (PS_PRESET_QUERY_AMP1, 18, "preset_query_amp1")                               \
    X (PS_PRESET_QUERY_AMP2, 19, "preset_query_amp2")                               \
    X (PS_PRESET_QUERY_CAB1_L, 20, "preset_query_cab1_l")                           \
    X (PS_PRESET_QUERY_CAB1_R, 21, "preset_query_cab1_r")                           \
    X (PS_PRESET_QUERY_CAB1_L_NAME, 22, "preset_query_cab1_l_name")                 \
    X (PS_PRESET_QUERY_CAB1_R_NAME, 23, "preset_query_cab1_r_name")                 \
    X (PS_PRESET_QUERY_CPU_USAGE, 24, "preset_query_cpu_usage")                     \
    X (PS_PRESET_QUERY_STATES, 25, "preset_query_states")                           \
    X (PS_PRESET_QUERY_FLAGS, 26, "preset_query_flags")                             \
    X (PS_PRESET_QUERY_NAME, 27, "preset_query_name")                               \
    X (PS_PRESET_STORE_NAME, 28, "preset_store_name")                               \
    X (PS_PRESET_RENAME, 29, "preset_rename")                                       \
    X (PS_PRESET_PATCH_DUMP, 30, "preset_patch_dump")                               \
    X (PS_PRESET_PATCH_PLUS_CAB_DUMP, 31, "preset_patch_plus_cab_dump")             \
    X (PS_PRESET_PASTE_INIT, 32, "preset_paste_init")                               \
    X (PS_PRESET_PASTE_CHECK, 33, "preset_paste_check")                             \
    X (PS_PRESET_SAVE, 34, "preset_save")                                           \
    X (PS_PRESET_RECALL, 35, "preset_recall")                                       \
    X (PS_PRESET_BUNDLE_COPY_PATCH, 36, "preset_bundle_copy_patch")                 \
    X (PS_PRESET_BUNDLE_IMPORT_CAB, 37, "preset_bundle_import_cab")                 \
    X (PS_PRESET_BUNDLE_RESET_CAB_INDEX, 38, "preset_bundle_reset_cab_index")       \
    X (PS_PRESET_BUNDLE_SAVE_CAB, 39, "preset_bundle_save_cab")                     \
    X (PS_EFFECT_DELETE, 40, "effect_delete")                                       \
    X (PS_EFFECT_DELETE_ALL, 41, "effect_delete_all")                               \
    X (PS_EFFECT_INITIALIZE, 42, "effect_initialize")                               \
    X (PS_EFFECT_INITIALIZE_ALL, 43, "effect_initialize_all")                       \
    X (PS_EFFECT_INITIALIZE_INPUT, 44, "effect_initialize_input")                   \
    X (PS_EFFECT_INITIALIZE_OUTPUT, 45, "effect_initialize_output")                 \
    X (PS_EFFECT_INSERT_SHUNT, 46, "effect_insert_shunt")                           \
    X (PS_EFFECT_INSERT, 47, "effect_insert")                                       \
    X (PS_EFFECT_MOVE, 48, "effect_move")                                           \
    X (PS_EFFECT_BYPASS, 49, "effect_bypass")                                       \
    X (PS_EFFECT_GET_GRAPH, 50, "effect_get_graph")                                 \
    X (PS_EFFECT_GET_GRAPHN, 51, "effect_get_graphn")                               \
    X (PS_EFFECT_SET_XY, 52, "effect_set_xy")                                       \
    X (PS_SCENE_SET_XY, 53, "scene_set_xy")                                         \
    X (PS_PRESET_SET_TO_X, 54, "preset_set_to_x")                                   \
    X (PS_PRESET_SET_TO_Y, 55, "preset_set_to_y")                                   \
    X (PS_EFFECT_EDIT, 56, "effect_edit")                                           \
    X (PS_BLOCK_CONNECT, 57, "block_connect")                                       \
    X (PS_GET_PARAM_STRINGS, 58, "get_param_strings")                               \
    X (PS_GET_PARAM_INFO, 59, "get_param_info")                                     \
    X (PS_EFFECT_GET_ALL_PARAMS, 60, "effect_get_all_params")                       \
    X (PS_MODIFIER_DUMP, 61, "modifier_dump")                                       \
    X (PS_BLOCK_COPY_TO_CLIPBOARD, 62, "block_copy_to_clipboard")                   \
    X (PS_BLOCK_PASTE_INIT, 63, "block_paste_init")                                 \
    X (PS_BLOCK_PASTE_CHECK, 64, "block_paste_check")                               \
    X (PS_BLOCK_PASTE_MODIFIER, 65, "block_paste_modifier")                         \
    X (PS_BLOCK_PASTE_SET_X, 66, "block_paste_set_x")                               \
    X (PS_BLOCK_PASTE_SET_Y, 67, "block_paste_set_y")                               \
    X (PS_PRESET_PARAM_DUMP_INIT, 68, "preset_param_dump_init")                     \
    X (PS_PRESET_PARAM_DUMP, 69, "preset_param_dump")                               \
    X (PS_PRESET_GET_ALL_PARAMS_INIT, 70, "preset_get_all_params_init")             \
    X (PS_PRESET_GET_ALL_PARAMS_NEXT, 71, "preset_get_all_params_next")             \
    X (PS_EFFECT_PARAM_DUMP, 72, "effect_param_dump")                               \
    X (PS_SET_PARAM, 73, "set_param")                                               \
    X (PS_SET_PARAMS, 74, "set_params")                                             \
    X (PS_SET_PARAM_DIRECT, 75, "set_param_direct")                                 \
    X (PS_SCENE_CHANGE, 76, "scene_change")                                         \
    X (PS_SCENE_GET_PARAMETERS, 77, "scene_get_parameters")                         \
    X (PS_SCENE_SET_PARAMETERS, 78, "scene_set_parameters")                         \
    X (PS_SCENE_PASTE_XY, 79, "scene_paste_xy")                                     \
    X (PS_SCENE_PASTE_BYPASS, 80, "scene_paste_bypass")                             \
    X (PS_SCENE_PASTE_REPEAT, 81, "scene_paste_repeat")                             \
    X (PS_SCENE_PASTE_RETURN, 82, "scene_paste_return")                             \
    X (PS_SCENE_SWAP_COPY_INTO_CLIPBOARD_A, 83, "scene_swap_copy_into_clipboard_a") \
    X (PS_SCENE_SWAP_COPY_INTO_CLIPBOARD_B, 84, "scene_swap_copy_into_clipboard_b") \
    X (PS_SCENE_SWAP_SET_DATA_CLIPBOARDA, 85, "scene_swap_set_data_clipboarda")     \
    X (PS_SCENE_SWAP_SET_DATA_CLIPBOARDB, 86, "scene_swap_set_data_clipboardb")     \
    X (PS_SCENE_SWAP_CHANGE_TO_DESTINATION, 87, "scene_swap_change_to_destination") \
    X (PS_SCENE_SWAP_CHANGE_TO_SOURCE, 88, "scene_swap_change_to_source")           \
    X (PS_XY_COPY_TO_CLIPBOARD, 89, "xy_copy_to_clipboard")                         \
    X (PS_XY_PASTE_FROM_CLIPBOARD, 90, "xy_paste_from_clipboard")                   \
    X (PS_XY_PASTE_FROM_STATE, 91, "xy_paste_from_state")                           \
    X (PS_XY_SET_TO_X, 92, "xy_set_to_x")                                           \
    X (PS_XY_SET_TO_Y, 93, "xy_set_to_y")                                           \
    X (PS_XY_SET_RESYNC_X, 94, "xy_set_resync_x")                                   \
    X (PS_XY_SET_RESYNC_Y, 95, "xy_set_resync_y")                                   \
    X (PS_MODIFIER_QUERY_ALL_IDS, 96, "modifier_query_all_ids")                     \
    X (PS_MODIFIER_QUERY_ALL_VALUES, 97, "modifier_query_all_values")               \
    X (PS_MODIFIER_QUERY_VALUES, 98, "modifier_query_values")                       \
    X (PS_SET_MODIFIER, 99, "set_modifier")                                         \
    X (PS_SET_MODIFIER_PARAM_DIRECT, 100, "set_modifier_param_direct")              \
    X (PS_QUERY_TEMPO, 101, "query_tempo")                                          \
    X (PS_SET_TEMPO, 102, "set_tempo")                                              \
    X (PS_QUERY_TEMPO_TO_USE, 103, "query_tempo_to_use")                            \
    X (PS_SET_TEMPO_TO_USE, 104, "set_tempo_to_use")                                \
    X (PS_GET_POSITION, 105, "get_positon")                                         \
    X (PS_BLOCK_LIB_INIT, 106, "block_lib_init")                                    \
    X (PS_BLOCK_LIB_NEXT, 107, "block_lib_next")                                    \
    X (PS_PRESET_CSV_XY_SAVE, 108, "preset_csv_xy_save")                            \
    X (PS_PRESET_CSV_XY_RESTORE, 109, "preset_csv_xy_restore")                      \
    X (PS_CABIR_EXPORT, 110, "cabir_export")                                        \
    X (PS_CABIR_IMPORT_INIT, 111, "cabir_import_init")                              \
    X (PS_CABIR_IMPORT_CHECK, 112, "cabir_import_check")                            \
    X (PS_MUTE_OUTPUTS, 113, "mute_outputs")                                        \
    X (PS_MUTE_ENABLE, 114, "mute_enable")                                          \
    X (PS_MUTE_DISABLE, 115, "mute_disable")                                        \
    X (PS_SET_EDIT_FLAG, 116, "set_edit_flag")                                      \
    X (PS_DELETE_CAB, 117, "delete_cab")                                            \
    X (PS_EDITOR_DISCONNECT, 118, "editor_disconnect")                              \
    X (PS_WAIT_PATCHNUM, 119, "wait_patchnum")                                      \
    X (PS_RAW_PRESET_GET_X_PARAMS, 120, "raw_preset_get_x_params")                  \
    X (PS_RAW_PRESET_GET_Y_PARAMS, 121, "raw_preset_get_y_params")                  \
    X (PS_RAW_PRESET_GET_SCENE_STATES, 122, "raw_preset_get_scene_states")          \
    X (PS_SET_FSGRID, 123, "set_fsgrid")                                            \
    X (PS_LAYOUT_SET, 124, "layout_set")                                            \
    X (PS_LAYOUT_GET, 125, "layout_get")                                            \
    X (PS_LAYOUT_GET_ALL, 126, "layout_get_all")

// clang-format off
enum PRESET_STATE : int
{
// Turns one row into one enumerator and drops the text; the third parameter must still be there,
// since each row passes three arguments. The row for 105 becomes PS_GET_POSITION = 105, so the
// number comes from the row and not from its place in the enumeration. Two rows with the same
// number would still compile here; the assertion in PresetStates.cpp is what stops them. The
// helper is undefined again right after its use, while the list macro stays defined because
// PresetStates.cpp expands it with helpers of its own.
#define XJ5_PRESET_STATE_ENUMERATOR(name, code, text) name = code,
    // PS_STATE_COUNT has no number of its own, so it takes the code of the last row plus one:
    // PS_LAYOUT_GET_ALL is 126, which makes it 127. That equals the number of rows only while the
    // codes run from 0 without a gap. If the next row were given 128 instead of 127, the count
    // would become 129 for 128 rows, and the assertion would fail the build. The count also sizes
    // the name table, which has 128 entries: indexes 0 to 126 for the states and index 127 for the
    // closing row -1. It is a bound, not a state to put in a machine's list.
    XJ5_PRESET_STATES (XJ5_PRESET_STATE_ENUMERATOR)
#undef XJ5_PRESET_STATE_ENUMERATOR
    PS_STATE_COUNT
};
// clang-format on

// Code and text of every state in code order, closed by the row -1.
extern const STRING_VALUE_LIST g_presetStateStrings[PS_STATE_COUNT + 1];
