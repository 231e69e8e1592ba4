#include "device/sequencing/PresetManager.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "device/sequencing/PresetStates.h"

// State actions for grid edits, parameter and modifier reads and writes, the parameter-definition fetch
// and the block-library scan, with the two triggers whose work data is read from the mirror.
//
// A walking state sends the item its counters point at and leaves them; FinishBlockStateItem moves them
// past the item once it is answered (or given up). A run that sends nothing only moves the counters
// and ends its step itself, so that no Finish follows it.

namespace
{
    constexpr juce::int32 lastEffectType = 42;
    constexpr juce::uint16 modifierSettings = QORSysexMsg::maxModifierValues;

    // The first cell at or after `from` holding something (blocksOnly: a block, not a shunt); -1 when none.
    int NextCell (const QORGrid& grid, int from, bool blocksOnly)
    {
        for (int offset = from; offset < grid.GetCount(); ++offset)
        {
            const auto id = grid.GetEffectId (offset);
            if (id != 0 && ! (blocksOnly && XJ5::IsEffectShunt (id)))
                return offset;
        }

        return -1;
    }

    // A modifier setting of a bypass-mode parameter is addressed through the bypass parameter.
    juce::uint16 ModifierTarget (juce::uint16 effectId, juce::uint16 paramId)
    {
        return XJ5::IsEffectParameterBypassMode (effectId, paramId) ? XJ5::PARAM_BYPASS : paramId;
    }

    bool IsStep (juce::int32 operation)
    {
        return operation >= QORSysexMsg::PARAM_OP_STEP_UP && operation <= QORSysexMsg::PARAM_OP_STEP_DOWN_2;
    }

    juce::String LibrarySpinner (int blockCount)
    {
        static const char* const frames[] = { "|", "/", "-", "\\" };
        return frames[blockCount % 4];
    }
} // namespace

// A block about to be covered by the first placed block gives way to a shunt first: the shunt's id, -1 when
// none is placed.
int PresetManager::ShuntBeforeInsert (const PresetStateMachine& machine) const
{
    if (machine.insertList.isEmpty())
        return -1;

    const auto& insert = machine.insertList.getReference (0);
    const auto occupant = m_grid.GetEffectId (insert.cell);
    if (occupant == 0 || XJ5::IsEffectShunt (occupant) || XJ5::IsEffectShunt (insert.effectId))
        return -1;

    return m_grid.GetNextAvailableShuntId (nullptr);
}

void PresetManager::EndLocalStep (PresetStateMachine& machine, bool& endedStep)
{
    machine.MoveToNextState();
    endedStep = true;
    ++m_localMoves;
}

bool PresetManager::ExecuteBlockStateAction (PresetStateMachine& machine, int stateCode, bool& endedStep)
{
    constexpr auto kept = DEVICE_REQUEST_KEPT;
    const auto sendParamSet = [this] (const QORSysexMsg::PAYLOAD_PARAM_SET_OUT& param)
    { return SendParamSet (&param, kept); };

    QORMidiMessage* request = nullptr;
    switch (stateCode)
    {
        // Grid changes
        case PS_EFFECT_DELETE: request = SendPlaceEffect (machine.cell, 0, kept); break;
        case PS_EFFECT_DELETE_ALL:
        case PS_EFFECT_INITIALIZE_ALL: ExecuteGridWalk (machine, stateCode, endedStep); return true;
        case PS_EFFECT_INITIALIZE: request = SendInitializeEffect (machine.effectId, kept); break;
        case PS_EFFECT_INITIALIZE_INPUT: request = SendInitializeEffect (XJ5::ID_NOISEGATE1, kept); break;
        case PS_EFFECT_INITIALIZE_OUTPUT: request = SendInitializeEffect (XJ5::ID_OUT1, kept); break;

        case PS_EFFECT_INSERT_SHUNT:
            if (const int shuntId = ShuntBeforeInsert (machine); shuntId >= 0)
                request = SendPlaceEffect (machine.insertList.getReference (0).cell, (juce::uint16) shuntId, kept);
            break;

        case PS_EFFECT_INSERT:
            if (! machine.insertList.isEmpty())
                request = SendPlaceEffect (machine.insertList.getReference (0).cell,
                                           machine.insertList.getReference (0).effectId, kept);
            break;

        case PS_EFFECT_MOVE:
        {
            const QORSysexMsg::PAYLOAD_MOVE_EFFECT move { machine.moveDirection, machine.moveCount, machine.cell };
            request = SendMoveEffect (&move, kept);
            break;
        }

        case PS_EFFECT_BYPASS:
            request = sendParamSet ({ machine.effectId, XJ5::PARAM_BYPASS, machine.value, QORSysexMsg::PARAM_OP_SET });
            break;

        case PS_BLOCK_CONNECT:
            if (! machine.connectList.isEmpty())
                request = SendConnectEffect (&machine.connectList.getReference (0), kept);
            break;

        // Parameters
        case PS_EFFECT_PARAM_DUMP:
        {
            // Fresh values of the set the block runs are not read again. A set holding only some of the
            // block's parameters (the preset read queries a few alone) is not complete, so it is read.
            if (! XJ5::IsCompatibleEffect (machine.effectId))
                break;

            auto state = XJ5::XY_STATE_X;
            GetEffectXYState (machine.effectId, state);
            const auto* values = m_effects != nullptr ? m_effects->GetEffectValues (machine.effectId) : nullptr;
            if (values == nullptr || ! values->HasParamValues (state) || values->GetNeedsResync (state))
                request = SendParamDump (machine.effectId, kept);
            break;
        }

        case PS_SET_PARAM:
            if (machine.paramAction != PresetStateMachine::sendNothingAction)
                request = sendParamSet (
                    { machine.effectId, machine.paramId, machine.value, (juce::uint8) machine.paramAction });
            break;

        case PS_SET_PARAMS:
            if (! machine.paramSetList.isEmpty())
                request = SendParamSet (&machine.paramSetList.getReference (0), kept);
            break;

        case PS_SET_PARAM_DIRECT:
        {
            const QORSysexMsg::PAYLOAD_SET_PARAM_DIRECT direct { machine.effectId, machine.paramId,
                                                                 machine.floatValue };
            request = SendParamSetDirect (&direct, kept);
            break;
        }

        case PS_PRESET_PARAM_DUMP_INIT:
        case PS_PRESET_GET_ALL_PARAMS_INIT:
            machine.gridIterator.SetGridObject (&m_grid);
            machine.gridIterator.Reset (false);
            break;

        case PS_PRESET_PARAM_DUMP:
        {
            // The walk moves on when the block is finished; a retry dumps the same block.
            auto next = machine.gridIterator;
            juce::uint16 id = 0;
            if (next.GetNext (true, id))
            {
                request = SendParamDump (id, kept);
                break;
            }

            machine.gridIterator.Reset (false);
            EndLocalStep (machine, endedStep);
            break;
        }

        case PS_PRESET_GET_ALL_PARAMS_NEXT:
        {
            juce::uint16 id = 0;
            bool found = false;
            while (! found && machine.gridIterator.GetNext (true, id))
                found = id != XJ5::ID_GLOBAL;

            if (found)
                machine.effectId = id;
            else
                machine.gridIterator.Reset (false);
            break;
        }

        case PS_EFFECT_GET_ALL_PARAMS: request = SendGetAllParams (machine.effectId, kept); break;
        case PS_MODIFIER_DUMP: request = SendModifierDump (machine.effectId, kept); break;
        case PS_EFFECT_EDIT: request = SendEditEffect (machine.effectId, kept); break;
        case PS_EFFECT_GET_GRAPHN: request = SendGetGraphN (machine.graphIndex, kept); break;

        // Parameter definitions
        case PS_GET_PARAM_INFO:
        case PS_GET_PARAM_STRINGS: ExecuteDefinitionWalk (machine, stateCode, endedStep); return true;

        // Modifiers
        case PS_MODIFIER_QUERY_ALL_IDS:
        case PS_MODIFIER_QUERY_ALL_VALUES: ExecuteModifierWalk (machine, stateCode, endedStep); return true;

        case PS_MODIFIER_QUERY_VALUES:
        {
            if (machine.paramIdList.isEmpty())
                break;

            const auto paramId = machine.paramIdList.getFirst();
            const QORSysexMsg::PAYLOAD_MODIFIER_SET query { machine.effectId,
                                                            ModifierTarget (machine.effectId, paramId),
                                                            machine.itemIndex, 0, 0 };
            request = SendModifierSet (&query, kept);
            break;
        }

        case PS_SET_MODIFIER:
            if (! machine.modifierSetList.isEmpty())
                request = SendModifierSet (&machine.modifierSetList.getReference (0), kept);
            break;

        case PS_SET_MODIFIER_PARAM_DIRECT:
            if (! machine.modParamDirectList.isEmpty())
                request = SendSetModifierDirect (&machine.modParamDirectList.getReference (0), kept);
            break;

        // User block library: one file per step
        case PS_BLOCK_LIB_INIT:
            if (m_blockLibrary != nullptr)
            {
                m_blockLibrary->ClearLibrary();
                m_blockLibrary->ReadBlocks_Initialize();
                machine.libraryReading = true;
            }
            break;

        case PS_BLOCK_LIB_NEXT:
        {
            juce::String fileName;
            BLOCK_STATUS status = BLOCK_STATUS_OK;
            machine.libraryReading = m_blockLibrary != nullptr && m_blockLibrary->ReadBlocks_Next (fileName, status);
            if (machine.libraryReading)
                machine.SetProgressText ("Reading Block Library: " + LibrarySpinner (m_blockLibrary->GetBlockCount()));
            break;
        }

        default: return false;
    }

    if (request != nullptr)
        SetPendingRequest (request);

    return true;
}

// "effect_delete_all" empties every occupied cell, "effect_initialize_all" resets every block, from
// gridPos on; the walk ends with gridPos back at 0.
void PresetManager::ExecuteGridWalk (PresetStateMachine& machine, int stateCode, bool& endedStep)
{
    const bool blocksOnly = stateCode == PS_EFFECT_INITIALIZE_ALL;
    const int cell = NextCell (m_grid, machine.gridPos, blocksOnly);
    if (cell >= 0)
    {
        auto* request = blocksOnly ? SendInitializeEffect (m_grid.GetEffectId (cell), DEVICE_REQUEST_KEPT)
                                   : SendPlaceEffect ((juce::uint8) cell, 0, DEVICE_REQUEST_KEPT);
        if (request != nullptr)
            SetPendingRequest (request);
        return;
    }

    // Every block went back to its defaults: what the mirror holds of them is stale.
    if (blocksOnly)
        ForgetPresetValues();

    machine.gridPos = 0;
    EndLocalStep (machine, endedStep);
}

// Effect types 1 to 42, and per type the parameters of its first effect id; typeCounter 0 both starts
// and ends the walk.
void PresetManager::ExecuteDefinitionWalk (PresetStateMachine& machine, int stateCode, bool& endedStep)
{
    if (machine.typeCounter == 0 || machine.typeCounter > lastEffectType)
    {
        machine.typeCounter = machine.typeCounter == 0 ? 1 : 0;
        machine.itemIndex = 0;
        EndLocalStep (machine, endedStep);
        return;
    }

    const int effectId = XJ5::GetFirstEffectIdByType (machine.typeCounter);
    if (effectId <= 0 || machine.itemIndex >= XJ5::GetParameterCount ((juce::uint16) effectId))
    {
        ++machine.typeCounter;
        machine.itemIndex = 0;
        EndLocalStep (machine, endedStep);
        return;
    }

    const auto id = (juce::uint16) effectId;
    const bool info = stateCode == PS_GET_PARAM_INFO;
    auto* request = info ? SendGetParamInfo (id, machine.itemIndex, DEVICE_REQUEST_KEPT)
                         : SendGetParamStrings (id, machine.itemIndex, DEVICE_REQUEST_KEPT);
    if (request != nullptr)
        SetPendingRequest (request);

    machine.SetProgressText ((info ? "Reading Block Definition for " : "Reading Block Definition Strings for ")
                             + GetStringByValue (XJ5::g_effectTypeFriendlyStrings, machine.typeCounter));
}

// Modifiers 100 + modifierIndex, 16 of them. The identifiers are read one per step; the values of an
// attached modifier one setting (itemIndex 0 to 14) per step. modifierIndex 16 wraps to 0 on a step
// of its own, which ends the walk.
void PresetManager::ExecuteModifierWalk (PresetStateMachine& machine, int stateCode, bool& endedStep)
{
    if (machine.modifierIndex >= EffectManager::modifierCount)
    {
        machine.modifierIndex = 0;
        machine.itemIndex = 0;
        EndLocalStep (machine, endedStep);
        return;
    }

    const auto modifierId = (juce::uint16) (EffectManager::firstModifierId + machine.modifierIndex);
    QORMidiMessage* request = nullptr;

    if (stateCode == PS_MODIFIER_QUERY_ALL_IDS)
    {
        // The replies refill the table from scratch.
        if (machine.modifierIndex == 0 && m_effects != nullptr)
            m_effects->ClearModifiersTable();

        QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO query;
        query.modifierId = modifierId;
        request = SendModifierGetInfo (&query, DEVICE_REQUEST_KEPT);
    }
    else
    {
        const auto* modifier = m_effects != nullptr ? m_effects->GetModifierById (modifierId) : nullptr;
        if (modifier == nullptr || modifier->GetTargetEffectId() == 0 || machine.itemIndex >= modifierSettings)
        {
            // Absent, unattached, or detached by an earlier reply: on to the next modifier.
            machine.itemIndex = 0;
            ++machine.modifierIndex;
            EndLocalStep (machine, endedStep);
            return;
        }

        const auto effectId = modifier->GetTargetEffectId();
        const QORSysexMsg::PAYLOAD_MODIFIER_SET query { effectId,
                                                        ModifierTarget (effectId, modifier->GetTargetParamId()),
                                                        machine.itemIndex, 0, 0 };
        request = SendModifierSet (&query, DEVICE_REQUEST_KEPT);
    }

    if (request != nullptr)
        SetPendingRequest (request);
}

bool PresetManager::FinishBlockStateItem (PresetStateMachine& machine, int stateCode)
{
    switch (stateCode)
    {
        case PS_EFFECT_DELETE_ALL:
        case PS_EFFECT_INITIALIZE_ALL:
        {
            const int cell = NextCell (m_grid, machine.gridPos, stateCode == PS_EFFECT_INITIALIZE_ALL);
            machine.gridPos = (juce::uint8) (cell >= 0 ? cell + 1 : m_grid.GetCount());
            break;
        }

        case PS_GET_PARAM_INFO:
        case PS_GET_PARAM_STRINGS: ++machine.itemIndex; break;

        case PS_PRESET_PARAM_DUMP:
        {
            juce::uint16 id = 0;
            machine.gridIterator.GetNext (true, id);
            break;
        }

        case PS_MODIFIER_QUERY_ALL_IDS: ++machine.modifierIndex; break;

        case PS_MODIFIER_QUERY_ALL_VALUES:
            if (++machine.itemIndex >= modifierSettings)
            {
                machine.itemIndex = 0;
                ++machine.modifierIndex;
            }
            break;

        case PS_MODIFIER_QUERY_VALUES:
            // The parameter leaves the list once all its settings were read.
            if (! machine.paramIdList.isEmpty() && ++machine.itemIndex >= modifierSettings)
            {
                machine.itemIndex = 0;
                machine.FinishCurrentItem();
            }
            machine.ResetRetryCount();
            return true;

        default: return false;
    }

    machine.FinishCurrentItem();
    return true;
}

//==============================================================================
// Read-backs

bool PresetManager::ChangesGrid (const PresetStateMachine& machine)
{
    for (int index = 0; index < machine.GetStateCount(); ++index)
        switch (machine.GetStateAt (index))
        {
            case PS_EFFECT_DELETE:
            case PS_EFFECT_DELETE_ALL:
            case PS_EFFECT_INSERT_SHUNT:
            case PS_EFFECT_INSERT:
            case PS_EFFECT_MOVE:
            case PS_BLOCK_CONNECT: return true;
            default: break;
        }
    return false;
}

// A move by a distance and a step up or down (of a parameter or a modifier's setting) act on what the device
// holds when they arrive: sent twice, they move or step twice. Every other write sets a state of its own and
// may be sent again.
bool PresetManager::IsRelativeRequest (const PresetStateMachine& machine)
{
    switch (machine.GetState())
    {
        case PS_EFFECT_MOVE: return true;
        case PS_SET_PARAM: return IsStep (machine.paramAction);
        case PS_SET_MODIFIER:
            return ! machine.modifierSetList.isEmpty() && IsStep (machine.modifierSetList.getReference (0).operation);
        default: return false;
    }
}

WRITTEN_ITEM PresetManager::RelativeItem (const PresetStateMachine& machine)
{
    switch (machine.GetState())
    {
        case PS_EFFECT_MOVE: return WRITTEN_ITEM::blockPlacement;
        case PS_SET_MODIFIER: return WRITTEN_ITEM::modifier;
        default: return WRITTEN_ITEM::paramValue;
    }
}

// What the relative request of the state is sent against, as the mirror has it: the block in the cell that
// moves, or the value that steps (-1 when the mirror holds none).
juce::int32 PresetManager::RelativeBefore (const PresetStateMachine& machine) const
{
    if (machine.GetState() == PS_EFFECT_MOVE)
        return m_grid.GetEffectId (machine.cell);

    if (machine.GetState() == PS_SET_MODIFIER)
    {
        const auto& step = machine.modifierSetList.getReference (0);
        const auto* modifier =
            m_effects != nullptr ? m_effects->FindModifierByEffect (step.effectId, step.paramId) : nullptr;
        juce::uint16 value = 0;
        if (modifier == nullptr || modifier->GetNeedsResync()
            || ! modifier->GetValueByParamId (step.settingIndex, value))
            return -1;
        return value;
    }

    auto state = XJ5::XY_STATE_X;
    GetEffectXYState (machine.effectId, state);
    const auto* values = m_effects != nullptr ? m_effects->GetEffectValues (machine.effectId) : nullptr;
    PARAM_VALUE_RECORD record;
    if (values == nullptr || values->GetNeedsResync (state)
        || ! values->GetValueByParamId (machine.paramId, state, record))
        return -1;
    return record.value;
}

QORMidiMessage* PresetManager::SendReadBack (const PresetStateMachine& machine)
{
    if (machine.GetState() == PS_EFFECT_MOVE)
        return QueryPresetGrid (DEVICE_REQUEST_KEPT);

    if (machine.GetState() == PS_SET_MODIFIER)
    {
        const auto& step = machine.modifierSetList.getReference (0);
        const QORSysexMsg::PAYLOAD_MODIFIER_SET query { step.effectId, step.paramId, step.settingIndex, 0, 0 };
        return SendModifierSet (&query, DEVICE_REQUEST_KEPT);
    }

    const QORSysexMsg::PAYLOAD_PARAM_SET_OUT query { machine.effectId, machine.paramId, 0,
                                                     QORSysexMsg::PARAM_OP_QUERY };
    return SendParamSet (&query, DEVICE_REQUEST_KEPT);
}

// Whether what the device answered the read-back with shows the relative request carried out: the block in
// the cell it was moved to, or the value stepped away from where it was.
PresetManager::READ_BACK_VERDICT PresetManager::JudgeReadBack (const PresetStateMachine& machine,
                                                               const QORMidiMessage& request) const
{
    juce::MidiMessage reply;
    if (request.getReceivedMessageCount() == 0 || ! request.getReceivedMessage (reply, 0))
        return READ_BACK_VERDICT::unread;

    const auto before = machine.readBackBefore;
    if (machine.GetState() == PS_EFFECT_MOVE)
    {
        QORSysexMsg::PAYLOAD_GRID grid;
        if (! QORSysexMsg::Parse_Sysex_Get_Grid (&reply, &grid))
            return READ_BACK_VERDICT::unread;
        if (before <= 0)
            return READ_BACK_VERDICT::unknown;

        int row = 0, column = 0;
        XJ5::Grid_OffsetToRC (machine.cell, row, column);
        const int distance = machine.moveCount;
        switch (machine.moveDirection)
        {
            case SysEx_Move_Effect_Left: column -= distance; break;
            case SysEx_Move_Effect_Right: column += distance; break;
            case SysEx_Move_Effect_Up: row -= distance; break;
            default: row += distance; break;
        }

        const auto holdsBlock = [&grid, before] (int cell)
        { return cell >= 0 && (size_t) cell < grid.effectIds.size() && grid.effectIds[(size_t) cell] == before; };
        if (holdsBlock (XJ5::Grid_RCToOffset (row, column)))
            return READ_BACK_VERDICT::done;
        return holdsBlock (machine.cell) ? READ_BACK_VERDICT::notDone : READ_BACK_VERDICT::unknown;
    }

    // The device's answer echoes what it was asked about; one that names anything else does not read.
    juce::int32 value = -1;
    if (machine.GetState() == PS_SET_MODIFIER)
    {
        const auto& step = machine.modifierSetList.getReference (0);
        QORSysexMsg::PAYLOAD_MODIFIER_SET_IN setting;
        if (QORSysexMsg::Parse_Sysex_Modifier_Set (&reply, &setting) && setting.effectId == step.effectId
            && setting.paramId == step.paramId && setting.settingIndex == step.settingIndex)
            value = setting.value;
    }
    else
    {
        QORSysexMsg::PAYLOAD_PARAM_SET_IN param;
        if (QORSysexMsg::Parse_Sysex_Param_Set (&reply, &param) && param.effectId == machine.effectId
            && param.paramId == machine.paramId)
            value = param.value;
    }

    if (value < 0)
        return READ_BACK_VERDICT::unread;
    if (before < 0)
        return READ_BACK_VERDICT::unknown;
    return value != before ? READ_BACK_VERDICT::done : READ_BACK_VERDICT::notDone;
}

// The block whose value the current request of the run writes; 0 for none.
juce::uint16 PresetManager::BlockOfValueWrite (const PresetStateMachine& machine)
{
    switch (machine.GetState())
    {
        case PS_SET_PARAM:
        case PS_SET_PARAM_DIRECT: return machine.effectId;
        case PS_SET_PARAMS: return machine.paramSetList.isEmpty() ? 0 : machine.paramSetList.getReference (0).effectId;
        default: return 0;
    }
}

// A value write whose last send went unanswered, or was refused after a send the device may have carried out, leaves
// the value in doubt: the program no longer holds the block's values as fresh, and reads them again before it shows
// them as the device's.
void PresetManager::ForgetValueInDoubt (const PresetStateMachine& machine)
{
    const auto effectId = BlockOfValueWrite (machine);
    if (effectId == 0 || m_effects == nullptr)
        return;

    if (auto* values = m_effects->GetEffectValues (effectId))
    {
        values->SetNeedsResync (true, XJ5::XY_STATE_X);
        values->SetNeedsResync (true, XJ5::XY_STATE_Y);
    }
}

// Whether the device's answer to a write of a value names what was written: the block and parameter of a value or a
// bypass, the block, parameter and setting of a modifier's setting, the scene of a scene change. An answer that names
// anything else is garbled: it says nothing of what the device holds now, and counts as the lost answer it is. (An
// X/Y choice is read back with the block states by its own run.)
bool PresetManager::AnswerNamesWrite (const PresetStateMachine& machine, const QORMidiMessage& request)
{
    juce::MidiMessage reply;
    const bool answered = request.getReceivedMessageCount() > 0 && request.getReceivedMessage (reply, 0);
    const auto namesParam = [&] (juce::uint16 effectId, juce::uint16 paramId)
    {
        QORSysexMsg::PAYLOAD_PARAM_SET_IN param;
        return answered && QORSysexMsg::Parse_Sysex_Param_Set (&reply, &param) && param.effectId == effectId
               && param.paramId == paramId;
    };
    const auto namesSetting = [&] (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 settingIndex)
    {
        QORSysexMsg::PAYLOAD_MODIFIER_SET_IN setting;
        return answered && QORSysexMsg::Parse_Sysex_Modifier_Set (&reply, &setting) && setting.effectId == effectId
               && setting.paramId == paramId && setting.settingIndex == settingIndex;
    };

    const auto namesScene = [&] (juce::uint16 scene)
    {
        QORSysexMsg::PAYLOAD_SET_SCENE answer;
        return answered && QORSysexMsg::Parse_Sysex_Set_Scene (&reply, &answer) && answer.scene == scene;
    };

    switch (machine.GetState())
    {
        case PS_SCENE_CHANGE: return namesScene (machine.scene);
        case PS_SCENE_PASTE_RETURN: return namesScene (machine.sceneData.fixed.returnScene);
        case PS_SET_PARAM:
        case PS_SET_PARAM_DIRECT: return namesParam (machine.effectId, machine.paramId);
        case PS_EFFECT_BYPASS: return namesParam (machine.effectId, XJ5::PARAM_BYPASS);
        case PS_SET_PARAMS:
            return machine.paramSetList.isEmpty()
                   || namesParam (machine.paramSetList.getReference (0).effectId,
                                  machine.paramSetList.getReference (0).paramId);
        case PS_SET_MODIFIER:
        {
            if (machine.modifierSetList.isEmpty())
                return true;
            const auto& step = machine.modifierSetList.getReference (0);
            return namesSetting (step.effectId, step.paramId, step.settingIndex);
        }
        case PS_SET_MODIFIER_PARAM_DIRECT:
        {
            if (machine.modParamDirectList.isEmpty())
                return true;
            const auto& direct = machine.modParamDirectList.getReference (0);
            return namesSetting (direct.effectId, direct.paramId, direct.settingIndex);
        }
        default: return true;
    }
}

//==============================================================================
// Triggers
bool PresetManager::InitializeEffect (juce::uint16 effectId, bool keepType)
{
    auto& machine = Machine (PM_INITIALIZE_BLOCK);
    if (machine.IsTriggered())
        return false;

    const auto type = XJ5::GetEffectType (effectId);
    const int typeParamId = XJ5::GetEffectTypeParameter (effectId);
    auto state = XJ5::XY_STATE_X;
    GetEffectXYState (effectId, state);

    machine.Trigger();
    machine.effectId = effectId;

    auto* values = m_effects != nullptr ? m_effects->GetEffectValues (effectId) : nullptr;
    if (values == nullptr)
        return true;

    // The device resets the block, then gets its type (and a cabinet its choices) back.
    if (keepType)
    {
        const auto keep = [&] (int paramId)
        {
            PARAM_VALUE_RECORD record;
            if (paramId < 0 || ! values->GetValueByParamId ((juce::uint16) paramId, state, record))
                return;

            for (const auto& queued : machine.paramSetList)
                if (queued.paramId == paramId)
                    return;

            machine.paramSetList.add ({ effectId, (juce::uint16) paramId, record.value, QORSysexMsg::PARAM_OP_SET });
        };

        keep (typeParamId);
        if (type == XJ5::EFFECT_TYPE_CAB)
        {
            keep (cabLeftParamId);
            keep (cabRightParamId);
        }
    }

    values->SetNeedsResync (true, XJ5::XY_STATE_X);
    values->SetNeedsResync (true, XJ5::XY_STATE_Y);
    return true;
}

bool PresetManager::SwapBlocks (juce::uint8 cellA, juce::uint8 cellB)
{
    auto& machine = Machine (PM_BLOCK_SWAP);
    if (cellA >= m_grid.GetCount() || cellB >= m_grid.GetCount() || machine.IsTriggered())
        return false;

    machine.Trigger();

    // An empty cell takes part as a shunt, so that both cells end up placed.
    const int freeShunt = m_grid.GetNextAvailableShuntId (nullptr);
    const auto standIn = (juce::uint16) (freeShunt >= 0 ? freeShunt : 0);
    const auto idOf = [&] (juce::uint8 cell)
    {
        const auto id = m_grid.GetEffectId (cell);
        return id != 0 ? id : standIn;
    };
    const auto idA = idOf (cellA), idB = idOf (cellB);

    // With a free cell, block A is parked there before block B takes its cell.
    const int parking = m_grid.FindFirstEmptyBlock();
    if (parking >= 0)
    {
        machine.insertList.add ({ (juce::uint8) parking, 0, idA });
        machine.insertList.add ({ cellA, 0, idB });
        machine.insertList.add ({ cellB, 0, idA });
    }
    else
    {
        machine.insertList.add ({ cellB, 0, idA });
        machine.insertList.add ({ cellA, 0, idB });
    }

    // The cables stay where they were: every connection of both cells is made again.
    for (const auto cell : { cellA, cellB })
    {
        juce::Array<juce::uint8> inputs, outputs;
        GetBlockConnections (cell, inputs, outputs);
        for (const auto from : inputs)
            machine.connectList.add ({ from, cell, 1 });
        for (const auto to : outputs)
            machine.connectList.add ({ cell, to, 1 });
    }

    return true;
}
