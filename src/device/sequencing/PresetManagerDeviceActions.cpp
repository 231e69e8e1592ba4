#include "device/sequencing/PresetManager.h"

#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetStates.h"

// State actions for connecting, identifying the device, reading and saving presets, names and cabinets.

namespace
{
    constexpr juce::uint16 ampEffectId = XJ5::ID_DISTORT1;
    constexpr juce::uint16 cabEffectId = XJ5::ID_CAB1;
    constexpr juce::uint16 allLayoutParams = 127;
    constexpr juce::uint16 lastScratchPad = 3;

    // Banks 126 and 127 address the edit buffer, which a recall would not change.
    bool IsStoredBank (juce::uint8 bank)
    {
        return bank != 126 && bank != 127;
    }

    QORSysexMsg::PAYLOAD_PARAM_SET_OUT ParamQuery (juce::uint16 effectId, juce::uint16 paramId)
    {
        return { effectId, paramId, 0, QORSysexMsg::PARAM_OP_QUERY };
    }
} // namespace

bool PresetManager::ExecuteDeviceStateAction (PresetStateMachine& machine, int stateCode, bool& endedStep)
{
    constexpr auto kept = DEVICE_REQUEST_KEPT;

    // The model the device answered the version query with; before that, the one being addressed.
    const auto connectedModel = (juce::uint8) (m_versionReceived ? m_version.model : QORSysexMsg::g_deviceId.load());
    const bool hasCabIRs = HasCabIRs (connectedModel);

    const auto sendParamSet = [this] (const QORSysexMsg::PAYLOAD_PARAM_SET_OUT& param)
    { return SendParamSet (&param, kept); };

    // The cabinet chosen for one channel of the Cab block, in the block's current X/Y set.
    const auto queryCabNameOf = [this, hasCabIRs] (juce::uint16 paramId) -> QORMidiMessage*
    {
        if (! hasCabIRs || ! m_grid.FindEffectId (cabEffectId) || m_effects == nullptr)
            return nullptr;

        auto state = XJ5::XY_STATE_X;
        GetEffectXYState (cabEffectId, state);
        PARAM_VALUE_RECORD record;
        if (! m_effects->GetCurrentValue (cabEffectId, paramId, state, record))
            return nullptr;

        return QueryCabinetName (record.value, kept);
    };

    QORMidiMessage* request = nullptr;
    switch (stateCode)
    {
        // Identity and configuration
        case PS_QUERY_DEVICE_MODEL: request = SendQueryModel (kept); break;
        case PS_QUERY_DEVICE_VERSION: request = SendVersionQuery (machine); break;
        case PS_QUERY_SYS_INFO: request = SendGetSysInfo (kept); break;
        case PS_GET_CURRENT_PATCH_NUM: request = QueryPatchNum (kept); break;
        case PS_GET_CURRENT_SCENE_NUM: request = QuerySceneNum (kept); break;
        case PS_CONFIG_MIDI_CHANNEL: request = QueryMidiChannel (kept); break;
        case PS_EDITOR_DISCONNECT: request = SendEditorDisconnect (kept); break;
        case PS_MUTE_OUTPUTS: request = SendMuteOperation ((MUTE_OPERATION) machine.muteOperation, kept); break;
        case PS_MUTE_ENABLE: request = SendMuteOperation (MUTE_OPERATION_MUTE, kept); break;
        case PS_MUTE_DISABLE: request = SendMuteOperation (MUTE_OPERATION_RESTORE, kept); break;

        // Names and cabinets
        case PS_GET_PATCH_NAMES: request = QueryPatchNames (machine.bank, machine.patch, kept); break;
        case PS_GET_CAB_NAMES_ALL: request = hasCabIRs ? QueryCabinetName (allCabNamesIndex, kept) : nullptr; break;
        case PS_GET_CAB_NAMES_FACTORY:
            request = hasCabIRs ? QueryCabinetName (factoryCabNamesIndex, kept) : nullptr;
            break;
        case PS_GET_CAB_NAMES_USER: request = hasCabIRs ? QueryCabinetName (userCabNamesIndex, kept) : nullptr; break;
        case PS_GET_CAB_NAME: request = hasCabIRs ? QueryCabinetName (machine.value, kept) : nullptr; break;

        case PS_GET_CAB_NAME_SCRATCHPAD:
        {
            // One scratch pad per run; the machine counts them as each is finished.
            if (! hasCabIRs || machine.cabIndex > lastScratchPad)
            {
                machine.cabIndex = lastScratchPad + 1;
                EndLocalStep (machine, endedStep);
                break;
            }

            const int pad =
                GetScratchPadOffset (m_version, m_sysInfoReceived ? &m_sysInfo : nullptr) + machine.cabIndex;
            request = QueryCabinetName ((juce::uint16) CabNumberOfSlot (pad), kept);
            break;
        }

        case PS_PRESET_QUERY_NAME: request = QueryPresetName (kept); break;

        case PS_PRESET_STORE_NAME:
        {
            juce::String name;
            getCurrentPresetName (name);
            UpdateLocalPresetName (machine.bank * 128 + machine.patch, name);
            break;
        }

        case PS_PRESET_RENAME: request = SendSetName (machine.GetPatchRenameText(), kept); break;

        case PS_SET_EDIT_FLAG:
        {
            juce::String name;
            getCurrentPresetName (name);
            request = SendSetName (name, kept);
            break;
        }

        case PS_DELETE_CAB: request = SendDeleteCabIr ((juce::uint16) CabNumberOfSlot (machine.cabIndex), kept); break;

        // Preset content of the edit buffer
        case PS_PRESET_QUERY_GRID: request = QueryPresetGrid (kept); break;
        case PS_PRESET_QUERY_AMP1: request = sendParamSet (ParamQuery (ampEffectId, 0)); break;
        case PS_PRESET_QUERY_CAB1_L:
            if (m_grid.FindEffectId (cabEffectId))
                request = sendParamSet (ParamQuery (cabEffectId, cabLeftParamId));
            break;
        case PS_PRESET_QUERY_CAB1_R:
            if (m_grid.FindEffectId (cabEffectId))
                request = sendParamSet (ParamQuery (cabEffectId, cabRightParamId));
            break;
        case PS_PRESET_QUERY_CAB1_L_NAME: request = queryCabNameOf (cabLeftParamId); break;
        case PS_PRESET_QUERY_CAB1_R_NAME: request = queryCabNameOf (cabRightParamId); break;
        case PS_PRESET_QUERY_CPU_USAGE: request = QueryCpuUsage (kept); break;
        case PS_PRESET_QUERY_STATES: request = QueryEffectStates (kept); break;
        case PS_PRESET_QUERY_FLAGS: request = QueryGetFlags (kept); break;

        case PS_PRESET_PATCH_DUMP:
        {
            QORSysexMsg::PAYLOAD_PATCH_DUMP dump;
            dump.bank = machine.bank;
            dump.patch = machine.patch;
            request = SendPatchDump (&dump, kept);
            break;
        }

        case PS_PRESET_PATCH_PLUS_CAB_DUMP: request = SendPatchPlusCabDump (machine.bank, machine.patch, kept); break;
        case PS_QUERY_TEMPO: request = SendQueryTempoBpm (kept); break;
        // A negative tempo is no tempo: it goes out as the lowest the device takes.
        case PS_SET_TEMPO: request = SendChangeTempo ((juce::uint16) juce::jmax<int> (0, machine.tempo), kept); break;
        case PS_QUERY_TEMPO_TO_USE: request = sendParamSet (ParamQuery (controllersEffectId, tempoToUseParamId)); break;
        case PS_SET_TEMPO_TO_USE:
            request = sendParamSet ({ machine.effectId, machine.paramId, machine.value, QORSysexMsg::PARAM_OP_SET });
            break;
        case PS_GET_POSITION: request = SendGetPosition (kept); break;
        case PS_LAYOUT_GET_ALL: request = SendLayoutSet ({ 0, 0, allLayoutParams, 0 }, kept); break;

        // Preset storage and selection
        case PS_PRESET_SAVE: request = SendSavePatch (machine.bank, machine.patch, kept); break;
        case PS_PRESET_RECALL:
            if (IsStoredBank (machine.bank))
                request = SendPresetRecall (machine.bank, machine.patch, kept);
            break;

        // The wait itself is the machine's: it stays in this state until the message or the time limit.
        case PS_WAIT_PATCHNUM: machine.WaitPatchnum_SetTimestamp(); break;

        // Footswitch and layout tables
        case PS_SET_FSGRID: request = SendFsGrid (&machine.fsGrid, kept); break;
        case PS_LAYOUT_SET:
            request = SendLayoutSet ({ 1, (juce::uint8) (machine.scene & 0xFF), machine.paramId, machine.value }, kept);
            break;

        default: return false;
    }

    if (request != nullptr)
        SetPendingRequest (request);

    return true;
}

// The version query goes to the model the device named. Without one it probes the allowable models in
// order, each asked twice: the second time-out of a model moves the probe on, so the state's own retry
// limit is reached only once every model has had its turn.
QORMidiMessage* PresetManager::SendVersionQuery (PresetStateMachine& machine)
{
    if (m_identityReceived)
        return SendQueryVersion (DEVICE_REQUEST_KEPT, m_identityModel);

    if (machine.GetRetryCount() >= 2)
    {
        ++m_probeIndex;
        machine.ResetRetryCount();
    }

    if (! juce::isPositiveAndBelow (m_probeIndex, m_allowedDevices.size()))
        return nullptr;

    return SendQueryVersion (DEVICE_REQUEST_KEPT, (juce::uint8) m_allowedDevices.getUnchecked (m_probeIndex)->model);
}

// The reads that bring the preset into the mirror, and the connection's read of the system information. An answer to
// one of them that is cut short or garbled does not read, and its handler leaves the mirror as it was: the read is
// sent again like an unanswered one, and the run fails when it stays unreadable.
juce::String PresetManager::PresetDataReadOf (const PresetStateMachine& machine) const
{
    const int state = machine.GetState();
    if (&machine == &GetStateMachine (PM_QUERY_DEVICE_VERSION))
        return state == PS_QUERY_SYS_INFO ? "the system information" : juce::String();

    if (&machine != &GetStateMachine (PM_LOAD_PRESET) && &machine != &GetStateMachine (PM_RESYNC_PRESET))
        return {};

    switch (state)
    {
        case PS_PRESET_QUERY_STATES: return "the block states";
        case PS_PRESET_QUERY_GRID: return "the grid";
        case PS_PRESET_QUERY_AMP1:
        case PS_PRESET_QUERY_CAB1_L:
        case PS_PRESET_QUERY_CAB1_R:
        case PS_QUERY_TEMPO_TO_USE: return "a parameter value";
        case PS_PRESET_QUERY_NAME: return "the preset name";
        case PS_QUERY_TEMPO: return "the tempo";
        default: return {};
    }
}

bool PresetManager::PresetDataAnswerReads (const PresetStateMachine& machine, QORMidiMessage& request) const
{
    if (PresetDataReadOf (machine).isEmpty())
        return true;

    juce::MidiMessage reply;
    if (request.getReceivedMessageCount() == 0 || ! request.getReceivedMessage (reply, 0))
        return false;

    const auto namesParam = [&reply] (juce::uint16 effectId, juce::uint16 paramId)
    {
        QORSysexMsg::PAYLOAD_PARAM_SET_IN param;
        return QORSysexMsg::Parse_Sysex_Param_Set (&reply, &param) && param.effectId == effectId
               && param.paramId == paramId;
    };

    switch (machine.GetState())
    {
        case PS_QUERY_SYS_INFO:
        {
            // A device without system information answers with a status, which is an answer.
            QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo;
            QORSysexMsg::PAYLOAD_STATUSMSG status;
            return QORSysexMsg::Parse_Sysex_Get_SysInfo (&reply, &sysInfo, &status)
                   || QORSysexMsg::Parse_Sysex_Status_Msg (&reply, &status);
        }
        case PS_PRESET_QUERY_STATES:
        {
            QORSysexMsg::PAYLOAD_QUERY_STATES states;
            QORSysexMsg::PAYLOAD_SET_SCENE scene;
            return QORSysexMsg::Parse_Sysex_Query_States (&request, &states, &scene);
        }
        case PS_PRESET_QUERY_GRID:
        {
            QORSysexMsg::PAYLOAD_GRID grid;
            return QORSysexMsg::Parse_Sysex_Get_Grid (&reply, &grid);
        }
        case PS_PRESET_QUERY_AMP1: return namesParam (ampEffectId, 0);
        case PS_PRESET_QUERY_CAB1_L: return namesParam (cabEffectId, cabLeftParamId);
        case PS_PRESET_QUERY_CAB1_R: return namesParam (cabEffectId, cabRightParamId);
        case PS_QUERY_TEMPO_TO_USE: return namesParam (controllersEffectId, tempoToUseParamId);
        case PS_PRESET_QUERY_NAME:
        {
            QORSysexMsg::PAYLOAD_QUERY_NAME name;
            return QORSysexMsg::Parse_Sysex_Query_Name (&reply, &name);
        }
        case PS_QUERY_TEMPO:
        {
            QORSysexMsg::PAYLOAD_BPM bpm;
            return QORSysexMsg::Parse_Sysex_Bpm (&reply, &bpm);
        }
        default: return true;
    }
}

// A complete answer that tells what the request asked: it reads, names the write sent and says where the device is.
bool PresetManager::AnswerReads (const PresetStateMachine& machine, QORMidiMessage& request) const
{
    return PresetDataAnswerReads (machine, request) && AnswerNamesWrite (machine, request)
           && TellsWhereTheDeviceIs (machine, request);
}

int PresetManager::CabNumberOfSlot (int cabSlot)
{
    return GetUserCabStartIndex() + cabSlot;
}
