/*
 * Builds the manager's whole set of preset state machines from one static table. Each row gives a
 * machine's id, codes, display options and the ordered states it runs; DefineMachines turns the
 * rows into PresetStateMachine objects, appended to m_machines in table order, so a row's position
 * must equal its id. Every machine is framed by a begin and a complete state that the table does
 * not list. Triggers, such as those of the X/Y clipboard, later pick a machine by id, start it and
 * fill in its fields.
 */
#include "device/sequencing/PresetManager.h"

#include "device/sequencing/PresetStates.h"

#include <vector>

namespace
{
    // One table row, filled by position: adding or moving a field means going through every row.
    // The text members are plain pointers, so they need strings that outlive the table, as the
    // literals below do.
    struct MACHINE_DEFINITION
    {
        // Has to equal the row's index in the table, which makes it the index of the machine in
        // m_machines as well.
        PRESET_MACHINE id;
        const char* name;
        // The end code is the begin code plus one in every row, as 8 and 9 for the version query.
        // A pair can serve several machines: PM_SET_PARAM and PM_SET_PARAM_DIRECT share 68 and 69,
        // so a code alone does not tell which machine ran.
        juce::uint32 beginCode, endCode;
        // A sequence, not a set: a number may recur, as 73 does in the Block Paste row, and
        // AddState is called for each occurrence.
        std::vector<int> states;  // between 0 and 1
        // Compared by value with the entries of states, so it has an effect only if it is in that
        // row's own list, and it would then mark each occurrence.
        int skippedState;                  // skipped after its third time-out; -1 = none
        // Set independently: PM_QUERY_EFFECT_SUBSET_PARAMS has the bar without the wait cursor,
        // while PM_SET_PARAM has neither.
        bool progressBar, waitCursor;
        const char* progressText;          // null: the default text
        const char* renameText;            // null: none
    };
} // namespace

// The machines in priority order. Lists marked empty are built by their trigger.
void PresetManager::DefineMachines()
{
    // Static, so the table and its vectors are built on the first call and then kept. A new row
    // goes where its id falls in the enum, not simply at the end. The empty lists belong to
    // PM_REFRESH_CAB_NAMES, PM_QUERY_EFFECT_ALL_PARAMS, PM_XY_CLIPBOARD and PM_MANAGE_PRESET.
    static const MACHINE_DEFINITION definitions[] = {
        { PM_MUTE_OUTPUTS, "Mute Outputs", 120, 121, { 113 }, -1, true, true, nullptr, nullptr },
        { PM_EDITOR_DISCONNECT, "Editor Disconnect", 122, 123, { 118 }, 118, true, true, nullptr, nullptr },
        { PM_QUERY_DEVICE_VERSION, "Query device version", 8, 9, { 4, 5, 6 }, 4, true, true, nullptr, nullptr },
        { PM_INITIALIZATION, "Initialization", 10, 11, { 13, 14, 15 }, -1, true, true, nullptr, nullptr },
        { PM_RETRIGGER_MIDI_TRAFFIC, "Retrigger Midi Traffic", 130, 131, { 5 }, -1, true, true, nullptr, nullptr },
        { PM_QUERY_PARAM_DEFINITIONS, "Query Param Definitions", 62, 63, { 59, 58 }, -1, true, true, nullptr, nullptr },
        { PM_BLOCK_LIBRARY_LOAD, "Block Library Load", 60, 61, { 106, 107 }, -1, true, true, nullptr, nullptr },
        { PM_REFRESH_CONFIG, "Refresh Config", 14, 15, { 15 }, -1, true, true, nullptr, nullptr },
        { PM_REFRESH_PRESET_NAMES, "Refresh Preset Names", 16, 17, { 7 }, -1, true, true, "Reading preset names...", nullptr },
        { PM_REFRESH_CAB_NAMES, "Refresh Cab Names", 18, 19, {  }, -1, true, true, "Reading cabinet names...", nullptr },
        { PM_REFRESH_CAB_NAME, "Refresh Cab Name", 18, 19, { 11 }, -1, true, true, nullptr, nullptr },
        { PM_IMPORT_PRESET_CAB_BUNDLE, "Import Preset-Cab Bundle", 134, 135, { 114, 36, 32, 33, 119, 25, 74, 2, 37, 111, 112, 3, 38, 12, 115 }, -1, true, true, nullptr, nullptr },
        { PM_RECALL_PRESET, "Recall Preset", 30, 31, { 35 }, -1, true, true, nullptr, nullptr },
        { PM_SAVE_PRESET, "Save Preset", 26, 27, { 34, 26, 27, 28 }, -1, true, true, nullptr, nullptr },
        { PM_FILE_SNAPSHOT, "File Snapshot", 106, 107, { 114, 30, 115 }, -1, true, true, nullptr, nullptr },
        { PM_SAVE_PRESET_CAB_BUNDLE, "Save Preset-Cab Bundle", 136, 137, { 114, 2, 39, 111, 112, 3, 74, 34, 115, 26, 7, 10 }, -1, true, true, nullptr, nullptr },
        { PM_PASTE_PRESET, "Paste Preset", 50, 51, { 32, 33, 119 }, -1, true, true, nullptr, nullptr },
        { PM_CLEAR_PRESET, "Clear Preset", 46, 47, { 76, 41, 44, 45, 29, 17, 26, 24, 27, 96 }, -1, true, true, nullptr, "" },
        { PM_INITIALIZE_PRESET, "Initialize Preset", 48, 49, { 76, 43, 44, 45, 29, 26, 25, 27, 18, 20, 22, 21, 23, 77, 74, 96 }, -1, true, true, nullptr, "INIT" },
        { PM_QUERY_CURRENT_PRESET_NUMBER, "Query Current Preset Number", 12, 13, { 13, 14 }, -1, true, true, nullptr, nullptr },
        { PM_CHANGE_PRESET, "Change Preset", 28, 29, { 35, 119, 26 }, -1, true, true, nullptr, nullptr },
        { PM_LOAD_PRESET, "Load Preset", 20, 21, { 25, 17, 18, 20, 22, 21, 23, 24, 26, 27, 101, 103, 77, 74, 96, 126 }, -1, true, true, nullptr, nullptr },
        { PM_FILE_EXPORT_TO_SYSEX, "File Export to Sysex", 98, 99, { 114, 30, 115 }, -1, true, true, nullptr, nullptr },
        { PM_FILE_EXPORT_TO_TEMPLATES, "File Export to Templates", 102, 103, { 114, 30, 115 }, -1, true, true, nullptr, nullptr },
        { PM_GET_PRESET_DATA, "Get Preset Data", 104, 105, { 114, 30, 115 }, -1, true, true, nullptr, nullptr },
        { PM_FILE_EXPORT_CSV, "File Export CSV", 108, 109, { 114, 96, 97, 108, 54, 25, 68, 69, 55, 25, 69, 109, 115, 25, 26 }, -1, true, true, nullptr, nullptr },
        { PM_RESYNC_PRESET, "Resync Preset", 22, 23, { 25, 17, 18, 20, 22, 21, 23, 24, 26, 27, 101, 103, 77, 74, 96, 126, 105 }, -1, true, true, nullptr, nullptr },
        { PM_EXPORT_PRESET_CAB_BUNDLE, "Export Preset-Cab Bundle", 98, 99, { 114, 31, 115 }, -1, true, true, nullptr, nullptr },
        { PM_GET_CAB_IR_DATA, "Get Preset Data", 116, 117, { 114, 110, 115 }, -1, true, true, nullptr, nullptr },
        { PM_CHANGE_SCENE, "Change Scene", 24, 25, { 76, 25, 18, 20, 22, 21, 23, 77, 74, 24 }, -1, true, true, nullptr, nullptr },
        { PM_SET_NAME, "Set Name", 32, 33, { 29, 26, 27 }, -1, true, true, nullptr, nullptr },
        { PM_BLOCK_COPY, "Block Copy", 52, 53, { 60, 61, 62 }, -1, true, true, nullptr, nullptr },
        { PM_DELETE_BLOCK, "Delete Block", 34, 35, { 40, 17, 26, 25, 24, 96 }, -1, true, true, nullptr, nullptr },
        { PM_INSERT_BLOCK, "Insert Block", 36, 37, { 47, 17, 26, 25, 24 }, -1, true, true, nullptr, nullptr },
        { PM_BLOCK_PASTE, "Block Paste", 54, 55, { 114, 63, 64, 65, 66, 73, 67, 73, 66, 96, 116, 115, 26, 25 }, -1, true, true, nullptr, nullptr },
        { PM_INITIALIZE_BLOCK, "Initialize Block", 6, 7, { 42, 74, 26, 24 }, -1, true, true, nullptr, nullptr },
        { PM_BLOCK_CONNECT, "Block Connect", 42, 43, { 57, 17, 26 }, -1, true, true, nullptr, nullptr },
        { PM_BLOCK_SWAP, "Block Swap", 40, 41, { 114, 47, 57, 115, 17, 26, 25, 24 }, -1, true, true, nullptr, nullptr },
        { PM_MOVE_BLOCK, "Move Block", 38, 39, { 114, 48, 115, 17, 26, 25 }, -1, true, true, nullptr, nullptr },
        { PM_INSERT_AND_CONNECT, "Insert and Connect", 42, 43, { 114, 46, 47, 57, 115, 17, 26, 25, 24 }, -1, true, true, nullptr, nullptr },
        { PM_QUERY_EFFECT_ALL_PARAMS, "Query Effect All Params", 64, 65, {  }, -1, true, true, nullptr, nullptr },
        { PM_QUERY_EFFECT_SUBSET_PARAMS, "Query Effect Subset Params", 66, 67, { 74 }, -1, true, false, nullptr, nullptr },
        { PM_SET_PARAM_DIRECT, "Set Param Direct", 68, 69, { 75, 26, 24 }, -1, false, false, nullptr, nullptr },
        { PM_SET_PARAM, "Set Param", 68, 69, { 73, 26, 24 }, -1, false, false, nullptr, nullptr },
        { PM_SET_MULTIPLE_PARAMS, "Set Multiple Params", 70, 71, { 74, 26, 24 }, -1, false, false, nullptr, nullptr },
        { PM_SET_XY, "Set XY", 80, 81, { 52, 26, 24, 25, 72, 20, 22, 21, 23 }, -1, true, true, nullptr, nullptr },
        { PM_QUERY_EFFECT_GRAPH_INDEX, "Query Effect Graph Index", 72, 73, { 51 }, -1, false, false, nullptr, nullptr },
        { PM_SCENE_PASTE, "Scene Paste", 74, 75, { 114, 79, 80, 78, 74, 115, 25, 26 }, -1, true, true, nullptr, nullptr },
        { PM_SCENE_PASTE_ALL, "Scene Paste All", 74, 75, { 114, 2, 76, 79, 80, 78, 74, 81, 3, 82, 115, 25, 26 }, -1, true, true, nullptr, nullptr },
        { PM_SCENE_SWAP, "Scene Swap", 76, 77, { 114, 83, 87, 76, 25, 77, 74, 84, 85, 79, 80, 78, 74, 88, 76, 86, 79, 80, 78, 74, 115, 25, 26, 18, 20, 22, 21, 23, 77, 74 }, -1, true, true, nullptr, nullptr },
        { PM_SCENE_BLOCK_BYPASS, "Scene Block Bypass", 78, 79, { 2, 76, 49, 81, 3, 82, 25, 26 }, -1, true, true, nullptr, nullptr },
        { PM_SCENE_BLOCK_SET_XY, "Scene Block Set XY", 78, 79, { 2, 76, 53, 81, 3, 82, 25, 26, 24 }, -1, true, true, nullptr, nullptr },
        { PM_XY_CLIPBOARD, "XY Clipboard", 82, 83, {  }, -1, true, true, nullptr, nullptr },
        { PM_MODIFIERID_QUERY_VALUES, "ModifierId Query Values", 88, 89, { 98 }, -1, true, true, nullptr, nullptr },
        { PM_SET_MODIFIER, "Set Modifier", 90, 91, { 99, 26 }, -1, false, false, nullptr, nullptr },
        { PM_SET_MODIFIER_DIRECT, "Set Modifier Direct", 90, 91, { 100, 26 }, -1, false, false, nullptr, nullptr },
        { PM_SET_TEMPO, "Set Tempo", 92, 93, { 102, 26 }, -1, true, true, nullptr, nullptr },
        { PM_SET_TEMPO_TO_USE, "Set Tempo To Use", 94, 95, { 104, 26, 101 }, -1, true, true, nullptr, nullptr },
        { PM_QUERY_BLOCK_STATES, "Query Block States", 110, 111, { 24, 25 }, -1, false, false, nullptr, nullptr },
        { PM_BLOCK_LIBRARY_QUERY, "Block Library Query", 56, 57, { 60, 61 }, -1, true, true, nullptr, nullptr },
        { PM_BLOCK_LIBRARY_QUERY_ALL, "Block Library Query All", 58, 59, { 70, 71, 2, 60, 61, 71, 3 }, -1, true, true, nullptr, nullptr },
        { PM_SET_FOOTSWITCH_GRID, "Set Footswitch Grid", 138, 139, { 123, 26 }, -1, true, true, nullptr, nullptr },
        { PM_GET_FOOTSWITCH_GRID, "Get Footswitch Grid", 140, 141, { 123 }, -1, true, true, nullptr, nullptr },
        { PM_QUERY_AMP_NAMES, "Query Amp Names", 44, 45, { 25, 18 }, -1, true, true, nullptr, nullptr },
        { PM_BYPASS_BLOCK, "Bypass Block", 2, 3, { 49, 26 }, -1, false, false, nullptr, nullptr },
        { PM_BYPASS_ALL_BLOCKS, "Bypass All Blocks", 4, 5, { 74, 26 }, -1, false, false, nullptr, nullptr },
        { PM_KM9_SET_LAYOUT, "Km9 Set Layout", 142, 143, { 124 }, -1, true, true, nullptr, nullptr },
        { PM_MANAGE_PRESET, "Manage Preset", 112, 113, {  }, -1, true, true, nullptr, nullptr },
        { PM_IMPORT_USER_CAB, "Import User Cab", 114, 115, { 111, 112 }, -1, true, true, nullptr, nullptr },
        { PM_DELETE_CAB, "Delete Cab", 118, 119, { 117 }, -1, true, true, nullptr, nullptr },    };

    // Stops the build on a missing or surplus row, but cannot see two rows in the wrong order;
    // that is left to the assertion inside the loop.
    static_assert (std::size (definitions) == PM_MACHINE_COUNT);

    // Appends without clearing, so m_machines has to be empty on entry: on a second call the first
    // row would meet a non-zero size and every machine would be added again.
    for (const auto& definition : definitions)
    {
        // Tested before the add, while the size is still the index the new machine will get: 0 for
        // the first row, 1 for the second. jassert acts in debug builds only, so by default a
        // release build does not report a wrong order.
        jassert (definition.id == m_machines.size());
        auto* machine = m_machines.add (new PresetStateMachine (m_clock));
        machine->SetName (definition.name);
        machine->SetCodes (definition.beginCode, definition.endCode);
        machine->SetDisplayProgressBar (definition.progressBar);
        machine->SetDisplayWaitCursor (definition.waitCursor);
        // The setter is skipped rather than called with null, so the machine keeps the text it was
        // constructed with. The rename text below is handled the same way.
        if (definition.progressText != nullptr)
            machine->SetProgressText (definition.progressText);
        if (definition.renameText != nullptr)
            machine->SetPatchRenameText (definition.renameText);

        // Added for rows with an empty list too, so those machines hold just the begin and
        // complete states until their trigger builds the rest. StartXYClipboard removes all
        // states, this pair included, and therefore has to add both again.
        machine->AddState (PS_BEGIN_COMMUNICATIONS, true);
        // The second argument is false just for the skippable state. The version query lists 4, 5
        // and 6 with skippedState 4, so it gets begin, 4 with false, 5 and 6 with true, then
        // complete. With -1 no listed state matches and all are added with true.
        for (const int state : definition.states)
            machine->AddState (state, state != definition.skippedState);
        machine->AddState (PS_COMPLETE_COMMUNICATIONS, true);
    }
}
