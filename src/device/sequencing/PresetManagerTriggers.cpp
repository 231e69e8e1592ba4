/*
 * Turns requests from the rest of the program into work for state machines. A call looks up its
 * machine, gives up with false if the input is unusable or that machine is still running, and
 * otherwise triggers it and fills in the work data its steps will read. True therefore means
 * accepted, not done. Several calls that replace content also mark mirrored values as stale, and
 * do so only after the machine has accepted. Loading the preset's data and changing the scene
 * differ: they abort a running machine and start it again.
 */
#include "device/sequencing/PresetManager.h"

#include "device/model/grid/QORGridIterator.h"
#include "device/sequencing/PresetStates.h"

namespace
{
    // A request exactly 1000 ms after the last is still dropped, as the test in ChangePreset
    // includes the limit; 1001 ms passes.
    constexpr juce::uint32 presetChangeSpacingMs = 1000;

    // The coarse flag picks the operation ending in _2, the up flag the direction. No amount is
    // given: the operation itself stands for the step, so the increment methods pass 0 as the
    // value.
    juce::int32 StepAction (bool up, bool coarse)
    {
        if (up)
            return coarse ? QORSysexMsg::PARAM_OP_STEP_UP_2 : QORSysexMsg::PARAM_OP_STEP_UP;

        return coarse ? QORSysexMsg::PARAM_OP_STEP_DOWN_2 : QORSysexMsg::PARAM_OP_STEP_DOWN;
    }
} // namespace

// Tests the id alone: 0 and the shunts, both ends of their range included, are refused. Whether
// the block is in the current grid is not looked at.
bool PresetManager::IsValidBlock (juce::uint16 effectId) const
{
    return effectId != 0 && ! (effectId >= XJ5::ID_SHUNT_FIRST && effectId <= XJ5::ID_SHUNT_LAST);
}

// Starts the machine unless it runs; its work data is filled by the caller afterwards.
PresetStateMachine* PresetManager::Start (PRESET_MACHINE id)
{
    // A null result leaves the running machine and its work data untouched, so callers must check
    // it before they write any field.
    auto& machine = Machine (id);
    if (machine.IsTriggered())
        return nullptr;

    machine.Trigger();
    return &machine;
}

// What the mirror holds of the preset's values and modifiers is stale once the device changed them.
void PresetManager::ForgetPresetValues()
{
    if (m_effects == nullptr)
        return;

    m_effects->MarkEffectValueForResync();
    m_effects->ClearModifiersTable();
    m_effects->ClearModifierDump();
}

void PresetManager::ForgetPresetContent()
{
    ForgetPresetValues();
    if (m_effects != nullptr)
        m_effects->ClearScenes();
}

// The block in a cell is about to be replaced or removed: its modifiers and values are gone with it.
void PresetManager::ForgetBlockAt (juce::uint8 cell)
{
    if (m_effects == nullptr)
        return;

    // The id comes from the grid as mirrored now, so this has to run before the mirror shows the
    // change; afterwards it would find the new block or none.
    QORGrid grid;
    DeviceManager::GetGrid (grid);
    const auto effectId = grid.GetEffectId (cell);
    if (effectId == 0)
        return;

    m_effects->ClearAllModifiersForEffectId (effectId);
    if (auto* values = m_effects->GetEffectValues (effectId))
    {
        // Both sets are marked, since X and Y are tracked separately and one of them would
        // otherwise still count as current.
        values->SetNeedsResync (true, XJ5::XY_STATE_X);
        values->SetNeedsResync (true, XJ5::XY_STATE_Y);
    }
}

//==============================================================================
bool PresetManager::MuteOutputs (juce::uint32 muteOperation)
{
    auto* machine = Start (PM_MUTE_OUTPUTS);
    if (machine != nullptr)
        machine->muteOperation = muteOperation;
    return machine != nullptr;
}

bool PresetManager::QueryDeviceVersion()
{
    if (Start (PM_QUERY_DEVICE_VERSION) == nullptr)
        return false;

    // Old answers are dropped only after the start succeeded, so a refused call keeps the ones it
    // has. Until a new identity arrives, RetriggerMidiTraffic is refused as well.
    m_identityReceived = false;
    m_identityModel = 0;
    m_versionReceived = false;
    m_probeIndex = 0;
    return true;
}

bool PresetManager::InitializeManager()
{
    return Start (PM_INITIALIZATION) != nullptr;
}
bool PresetManager::QueryCurrentPresetNumber()
{
    return Start (PM_QUERY_CURRENT_PRESET_NUMBER) != nullptr;
}
bool PresetManager::RefreshConfig()
{
    return Start (PM_REFRESH_CONFIG) != nullptr;
}
bool PresetManager::QueryParamDefinitions()
{
    return Start (PM_QUERY_PARAM_DEFINITIONS) != nullptr;
}
bool PresetManager::QueryBlockStates()
{
    return Start (PM_QUERY_BLOCK_STATES) != nullptr;
}
bool PresetManager::BlockLibrary_LoadFromDisk()
{
    return Start (PM_BLOCK_LIBRARY_LOAD) != nullptr;
}
bool PresetManager::InitializePreset()
{
    return Start (PM_INITIALIZE_PRESET) != nullptr;
}

bool PresetManager::RetriggerMidiTraffic()
{
    // The identity is tested first, so the machine is not even started while the device has not
    // identified itself.
    return m_identityReceived && Start (PM_RETRIGGER_MIDI_TRAFFIC) != nullptr;
}

bool PresetManager::RefreshPresetNames (juce::uint8 bank, juce::uint8 patch)
{
    auto* machine = Start (PM_REFRESH_PRESET_NAMES);
    if (machine == nullptr)
        return false;

    machine->bank = bank;
    machine->patch = patch;
    return true;
}

bool PresetManager::RefreshCabNames (bool factory, bool user, bool scratchPad)
{
    // Start does not fit here, because the step list is built before the trigger, and it must not
    // be taken apart under a running machine.
    auto& machine = Machine (PM_REFRESH_CAB_NAMES);
    if (machine.IsTriggered())
        return false;

    // The list is rebuilt on each call, or the steps of an earlier one would still be in it.
    // Asking for factory and user names gives begin, factory, user, complete; asking for all three
    // kinds gives one combined step between begin and complete.
    machine.RemoveAllStates();
    machine.AddState (PS_BEGIN_COMMUNICATIONS, true);
    if (factory && user && scratchPad)
    {
        machine.AddState (PS_GET_CAB_NAMES_ALL, true);
    }
    else
    {
        if (factory)
            machine.AddState (PS_GET_CAB_NAMES_FACTORY, true);
        if (user)
            machine.AddState (PS_GET_CAB_NAMES_USER, true);
        if (scratchPad)
            machine.AddState (PS_GET_CAB_NAME_SCRATCHPAD, true);
    }
    machine.AddState (PS_COMPLETE_COMMUNICATIONS, true);
    machine.Trigger();
    return true;
}

bool PresetManager::RefreshCabName (juce::uint16 cabIndex)
{
    auto* machine = Start (PM_REFRESH_CAB_NAME);
    if (machine != nullptr)
        machine->value = cabIndex;
    return machine != nullptr;
}

bool PresetManager::RecallPreset (juce::uint8 bank, juce::uint8 patch)
{
    auto* machine = Start (PM_RECALL_PRESET);
    if (machine == nullptr)
        return false;

    machine->bank = bank;
    machine->patch = patch;
    NoteRecallAsked (*machine);
    m_sceneClipboard.Init();
    ForgetBundleAtAsk (false);
    return true;
}

bool PresetManager::SavePreset (juce::uint8 bank, juce::uint8 patch)
{
    auto* machine = Start (PM_SAVE_PRESET);
    if (machine == nullptr)
        return false;

    machine->bank = bank;
    machine->patch = patch;
    return true;
}

bool PresetManager::ExportPreset (juce::uint8 bank, juce::uint8 patch, EXPORT_OPERATION operation)
{
    // Indexed by the operation, so the entries must stay in the order of the EXPORT_OPERATION
    // values. A new operation needs its own entry here, or the range check below refuses it.
    static const PRESET_MACHINE machines[] = { PM_FILE_EXPORT_TO_SYSEX,     PM_FILE_EXPORT_CSV,
                                               PM_GET_PRESET_DATA,          PM_FILE_SNAPSHOT,
                                               PM_FILE_EXPORT_TO_TEMPLATES, PM_EXPORT_PRESET_CAB_BUNDLE };

    if (! juce::isPositiveAndBelow ((int) operation, (int) std::size (machines)))
        return false;

    auto* machine = Start (machines[operation]);
    if (machine == nullptr)
        return false;

    // The CSV export gets no bank and patch from this call, so the arguments have no effect on it.
    if (operation != EXPORT_OPERATION_CSV)
    {
        machine->bank = bank;
        machine->patch = patch;
    }
    return true;
}

bool PresetManager::PastePreset (juce::uint8 bank, juce::uint8 patch, const juce::MemoryBlock* dump, bool waitPatchNum)
{
    // Checked before Start, because a machine once triggered would run with nothing to paste.
    if (dump == nullptr || dump->isEmpty())
        return false;

    auto* machine = Start (PM_PASTE_PRESET);
    if (machine == nullptr)
        return false;

    machine->bank = bank;
    machine->patch = patch;
    // The dump is copied, so the caller's block is not needed after the return.
    machine->dataBlock = *dump;
    if (waitPatchNum)
    {
        machine->waitPatchNum = true;
        machine->waitTimeMs = patchNumWaitMs;
    }
    return true;
}

bool PresetManager::ClearPreset()
{
    if (Start (PM_CLEAR_PRESET) == nullptr)
        return false;

    ForgetPresetContent();
    return true;
}

bool PresetManager::ChangePreset (int presetNumber, bool, bool waitPatchNum)
{
    auto& machine = Machine (PM_CHANGE_PRESET);
    // Negative numbers are refused first, as the casts below would wrap them into some other bank
    // and patch.
    if (presetNumber < 0 || machine.IsTriggered())
        return false;

    // Rapid preset buttons drop requests rather than queue them.
    if (QORMillisecondClock::distance (m_clock.getMillisecondCounter(), machine.GetLastInvocationTime())
        <= presetChangeSpacingMs)
        return false;

    machine.Trigger();
    // A bank holds 128 presets: number 300 gives bank 2 and patch 44.
    machine.bank = (juce::uint8) (presetNumber / 128);
    machine.patch = (juce::uint8) (presetNumber % 128);
    NoteRecallAsked (machine);
    if (waitPatchNum)
    {
        machine.waitPatchNum = true;
        machine.waitTimeMs = patchNumWaitMs;
    }
    return true;
}

// Builds the text of a preset number from the current bank and the wanted preset, then has it
// parsed back into a number: bank text 12 and preset 3 give 12-3. With no known current preset,
// number 0 supplies the bank. A text that cannot be parsed leads to a request for the current
// preset.
bool PresetManager::ChangeBankPreset (int presetInBank, bool unused, bool waitPatchNum)
{
    juce::uint16 current = 0, scene = 0;
    if (! getCurrentPresetNum (current, scene))
        current = 0;

    juce::String full, bankText, presetText;
    XJ5::FormatPresetNumber (current, {}, {}, full, bankText, presetText);

    juce::uint16 number = current;
    if (! XJ5::GetFormattedPresetNumber (bankText + "-" + juce::String (presetInBank), number))
        number = current;

    return ChangePreset (number, unused, waitPatchNum);
}

bool PresetManager::LoadPresetData()
{
    auto& machine = Machine (PM_LOAD_PRESET);
    // A running load works towards content that is about to be forgotten, so it is aborted and
    // started over instead of refusing the call. The method therefore returns true each time.
    if (machine.IsTriggered())
        StopMachine (machine, STATE_MACHINE_EXIT_ABORTED);

    machine.Trigger();
    ForgetPresetContent();
    return true;
}

bool PresetManager::ExportCabIr (juce::uint16 cabSlot)
{
    auto* machine = Start (PM_GET_CAB_IR_DATA);
    if (machine != nullptr)
        machine->cabIndex = cabSlot;
    return machine != nullptr;
}

bool PresetManager::DeleteUserCab (juce::uint16 cabSlot)
{
    auto* machine = Start (PM_DELETE_CAB);
    if (machine != nullptr)
        machine->cabIndex = cabSlot;
    return machine != nullptr;
}

bool PresetManager::ChangeScene (juce::uint16 scene)
{
    // The newest scene wins: a running change starts again for it.
    auto& machine = Machine (PM_CHANGE_SCENE);
    if (machine.IsTriggered())
        StopMachine (machine, STATE_MACHINE_EXIT_ABORTED);

    machine.Trigger();
    machine.scene = scene;
    return true;
}

void PresetManager::ChangePresetName (const juce::String& name)
{
    // Returns nothing, so a caller does not learn when the name was dropped because an earlier
    // rename is still running.
    if (auto* machine = Start (PM_SET_NAME))
        machine->SetPatchRenameText (name);
}

//==============================================================================
// Blocks
bool PresetManager::RemoveEffectAtGridOffset (juce::uint8 cell)
{
    auto* machine = Start (PM_DELETE_BLOCK);
    if (machine == nullptr)
        return false;

    machine->cell = cell;
    ForgetBlockAt (cell);
    return true;
}

bool PresetManager::InsertEffectAtGridOffset (juce::uint8 cell, juce::uint16 effectId)
{
    juce::Array<QORSysexMsg::INSERT_DATA> inserts;
    inserts.add ({ cell, 0, effectId });
    return InsertEffects (inserts);
}

bool PresetManager::InsertEffects (const juce::Array<QORSysexMsg::INSERT_DATA>& inserts)
{
    auto* machine = Start (PM_INSERT_BLOCK);
    if (machine == nullptr)
        return false;

    machine->insertList = inserts;
    // What the target cells held is forgotten right away, before the device has confirmed any
    // insert.
    for (const auto& insert : inserts)
        ForgetBlockAt (insert.cell);
    return true;
}

bool PresetManager::ConnectBlocks (const juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT>& connects)
{
    auto* machine = Start (PM_BLOCK_CONNECT);
    if (machine != nullptr)
        machine->connectList = connects;
    return machine != nullptr;
}

bool PresetManager::MoveEffectAt (juce::uint8 cell, SysEx_Move_Effect_Direction direction, juce::uint8 count)
{
    auto* machine = Start (PM_MOVE_BLOCK);
    if (machine == nullptr)
        return false;

    machine->cell = cell;
    machine->moveDirection = direction;
    machine->moveCount = count;
    return true;
}

bool PresetManager::InsertAndConnect (const juce::Array<QORSysexMsg::INSERT_DATA>& inserts,
                                      const juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT>& connects)
{
    auto* machine = Start (PM_INSERT_AND_CONNECT);
    if (machine == nullptr)
        return false;

    machine->insertList = inserts;
    machine->connectList = connects;
    return true;
}

bool PresetManager::QueryEffectParameters (juce::uint16 effectId, bool selectOnDevice)
{
    auto& machine = Machine (PM_QUERY_EFFECT_ALL_PARAMS);
    if (! IsValidBlock (effectId) || machine.IsTriggered())
        return false;

    // Rebuilt on each call, as selecting the block on the device is optional: without this, an
    // edit step from an earlier call would stay. The check above makes sure no running machine
    // loses its steps.
    machine.RemoveAllStates();
    machine.AddState (PS_BEGIN_COMMUNICATIONS, true);
    if (selectOnDevice)
        machine.AddState (PS_EFFECT_EDIT, true);
    machine.AddState (PS_EFFECT_PARAM_DUMP, true);
    machine.AddState (PS_COMPLETE_COMMUNICATIONS, true);
    machine.Trigger();
    machine.effectId = effectId;
    return true;
}

bool PresetManager::QueryEffectMultiParameters (const juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT>& params)
{
    if (params.isEmpty())
        return false;

    auto* machine = Start (PM_QUERY_EFFECT_SUBSET_PARAMS);
    if (machine != nullptr)
        machine->paramSetList = params;
    return machine != nullptr;
}

//==============================================================================
// Parameters and modifiers
bool PresetManager::SetParameterDirect (juce::uint16 effectId, juce::uint16 paramId, float value)
{
    // An invalid id does not reach Start, so it leaves the machine free. This float path has a
    // machine of its own and can be accepted while the one of SetParameter is still running.
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_PARAM_DIRECT) : nullptr;
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;
    machine->paramId = paramId;
    machine->floatValue = value;
    return true;
}

bool PresetManager::SetParameter (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 value)
{
    // The set, increment and default calls share this machine and differ in paramAction. While one
    // of them runs, the next is refused, for other blocks as well, and the caller has to ask
    // again.
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_PARAM) : nullptr;
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;
    machine->paramId = paramId;
    machine->value = value;
    machine->paramAction = QORSysexMsg::PARAM_OP_SET;
    return true;
}

bool PresetManager::SetParameterIncrement (juce::uint16 effectId, juce::uint16 paramId, bool up, bool coarse)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_PARAM) : nullptr;
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;
    machine->paramId = paramId;
    // Written although the step needs no value, so the machine does not carry over one from an
    // earlier set.
    machine->value = 0;
    machine->paramAction = StepAction (up, coarse);
    return true;
}

bool PresetManager::SetParameterDefault (juce::uint16 effectId, juce::uint16 paramId)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_PARAM) : nullptr;
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;
    machine->paramId = paramId;
    machine->paramAction = QORSysexMsg::PARAM_OP_DEFAULT;
    return true;
}

bool PresetManager::SetMultiParameters (const juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT>& params)
{
    if (params.isEmpty())
        return false;

    auto* machine = Start (PM_SET_MULTIPLE_PARAMS);
    if (machine != nullptr)
        machine->paramSetList = params;
    return machine != nullptr;
}

bool PresetManager::SetEffectXyState (juce::uint16 effectId, XJ5::XY_STATE state)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_XY) : nullptr;
    if (machine == nullptr)
        return false;

    // PS_EFFECT_SET_XY sends the head of this list, so the entry has to be in place before that
    // step runs. The id is also kept on its own in effectId.
    machine->xyList.add ({ effectId, (juce::uint8) state, 1 });
    machine->effectId = effectId;
    return true;
}

bool PresetManager::QueryGraphData (juce::uint16 effectId, juce::uint8 graphIndex)
{
    auto* machine = Start (PM_QUERY_EFFECT_GRAPH_INDEX);
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;
    machine->graphIndex = graphIndex;
    return true;
}

bool PresetManager::QueryModifyParameters (juce::uint16 effectId, const juce::Array<juce::uint16>& paramIds)
{
    auto* machine = Start (PM_MODIFIERID_QUERY_VALUES);
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;
    machine->paramIdList = paramIds;
    return true;
}

bool PresetManager::SetModifier (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting, juce::uint16 value)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_MODIFIER) : nullptr;
    // The set, increment and default calls for modifiers share one machine and differ only in the
    // value and operation of the entry they add.
    if (machine != nullptr)
        machine->modifierSetList.add ({ effectId, paramId, setting, value, QORSysexMsg::PARAM_OP_SET });
    return machine != nullptr;
}

bool PresetManager::SetModifierIncrement (
    juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting, bool up, bool coarse)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_MODIFIER) : nullptr;
    // StepAction returns 32 bits and the entry takes the operation as 8, so the step operations
    // must fit into a byte.
    if (machine != nullptr)
        machine->modifierSetList.add ({ effectId, paramId, setting, 0, (juce::uint8) StepAction (up, coarse) });
    return machine != nullptr;
}

bool PresetManager::SetModifierDefault (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_MODIFIER) : nullptr;
    if (machine != nullptr)
        machine->modifierSetList.add ({ effectId, paramId, setting, 0, QORSysexMsg::PARAM_OP_DEFAULT });
    return machine != nullptr;
}

bool PresetManager::SetModifierDirect (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting, float value)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_SET_MODIFIER_DIRECT) : nullptr;
    if (machine != nullptr)
        machine->modParamDirectList.add ({ effectId, paramId, setting, value });
    return machine != nullptr;
}

bool PresetManager::SetPresetTempo (juce::int16 bpm)
{
    auto* machine = Start (PM_SET_TEMPO);
    if (machine != nullptr)
        machine->tempo = bpm;
    return machine != nullptr;
}

bool PresetManager::SetPresetTempoToUse (juce::uint16 mode)
{
    auto* machine = Start (PM_SET_TEMPO_TO_USE);
    if (machine == nullptr)
        return false;

    // The tempo choice is written like any block parameter, to a fixed block and parameter id. The
    // caller supplies only the value, so there is no id to check.
    machine->effectId = controllersEffectId;
    machine->paramId = tempoToUseParamId;
    machine->value = mode;
    return true;
}

bool PresetManager::ToggleBypassState (juce::uint16 effectId, bool bypass)
{
    auto* machine = IsValidBlock (effectId) ? Start (PM_BYPASS_BLOCK) : nullptr;
    if (machine == nullptr)
        return false;

    machine->effectId = effectId;
    // Sets the state that is asked for and does not look at the current one: true gives 1, false
    // gives 0.
    machine->value = bypass ? 1 : 0;
    return true;
}

bool PresetManager::BypassAllBlocks (bool bypass)
{
    auto* machine = Start (PM_BYPASS_ALL_BLOCKS);
    if (machine == nullptr)
        return false;

    // The blocks in the cells only: the non-grid blocks and the global block keep their state.
    QORGrid grid;
    GetGrid (grid);
    QORGridIterator cells;
    // The iterator is given the address of the local grid, so it must not be used beyond this
    // method.
    cells.SetGridObject (&grid);
    cells.Reset (true);
    // Adds one bypass write per block found, all in one list for the machine: three blocks give
    // three entries. A grid without blocks gives an empty list, and the call still reports that it
    // was accepted.
    for (juce::uint16 id = 0; cells.GetNext (true, id);)
        machine->paramSetList.add (
            { id, XJ5::PARAM_BYPASS, (juce::uint16) (bypass ? 1 : 0), QORSysexMsg::PARAM_OP_SET });

    return true;
}

//==============================================================================
// Block library, footswitches and layout
bool PresetManager::BlockLibrary_QueryBlockData (juce::uint16 effectId)
{
    // IsValidBlock would not do here, since it refuses 0 and this call takes 0 to mean all blocks.
    if (effectId >= XJ5::ID_SHUNT_FIRST && effectId <= XJ5::ID_SHUNT_LAST)
        return false;

    auto* machine = Start (effectId == 0 ? PM_BLOCK_LIBRARY_QUERY_ALL : PM_BLOCK_LIBRARY_QUERY);
    if (machine == nullptr)
        return false;

    if (effectId == 0)
    {
        QORGrid grid;
        GetGrid (grid);
        // The machine for all blocks gets a limit instead of an id, counted from the grid as it is
        // at this moment.
        machine->loopLimit = (juce::uint32) grid.GetEffectCount();
    }
    else
    {
        machine->effectId = effectId;
    }

    // All dumps go, not only the one of the queried block: copying another block to the clipboard
    // then finds no modifiers until its dump has been read again.
    if (m_effects != nullptr)
        m_effects->ClearModifierDump();
    return true;
}

bool PresetManager::QueryFootswitchGrid()
{
    auto* machine = Start (PM_GET_FOOTSWITCH_GRID);
    // Operation 0 asks for the grid, and 1 in SetFootswitchGrid writes it. The two calls use
    // separate machines, so one can be accepted while the other runs.
    if (machine != nullptr)
        machine->fsGrid.operation = 0;
    return machine != nullptr;
}

bool PresetManager::SetFootswitchGrid (const std::vector<QORSysexMsg::FOOTSWITCH_DATA>& entries)
{
    auto* machine = Start (PM_SET_FOOTSWITCH_GRID);
    if (machine == nullptr)
        return false;

    machine->fsGrid.operation = 1;
    // Taken from the entries themselves, so that the number and the list cannot disagree.
    machine->fsGrid.count = (juce::uint32) entries.size();
    machine->fsGrid.entries = entries;
    return true;
}

bool PresetManager::SetLayoutParameter (int scene, juce::uint16 paramId, juce::uint16 value)
{
    auto* machine = Start (PM_KM9_SET_LAYOUT);
    if (machine == nullptr)
        return false;

    // Any negative scene stands for the current one: with scene 3 active, -1 becomes 3. The lookup
    // happens once, now, so a later scene change does not move the target.
    if (scene < 0)
    {
        juce::uint16 preset = 0, currentScene = 0;
        getCurrentPresetNum (preset, currentScene);
        scene = currentScene;
    }

    // Keeps the low byte, so the stored number lies between 0 and 255; 259 would become 3.
    machine->scene = (juce::uint16) (scene & 0xFF);
    machine->paramId = paramId;
    machine->value = value;
    return true;
}
