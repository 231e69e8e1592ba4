// The completion queue's dispatch, the reply handlers that keep the mirror and the reads of it.
// Every handler parses into a record of its own and stores it only when it parsed: a reply that does
// not read never wipes what the mirror holds.

#include "device/sequencing/DeviceManager.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/BlockStateWord.h"

namespace
{
    // GetGraphData writes this many floats through a bare pointer, so a caller's buffer must hold
    // at least 128 of them.
    constexpr int graphSamples = 128;

    // The count is checked before reply 0 is fetched, so a request that completed without an
    // answer gives false instead of a message. Later replies are not looked at; handlers of
    // multi-message exchanges hand the whole request to their parser instead.
    bool firstReply (QORMidiMessage* request, juce::MidiMessage& reply)
    {
        return request->getReceivedMessageCount() > 0 && request->getReceivedMessage (reply, 0);
    }

    // Reads reply 0 with `parse` into a copy of `out` (fields a reader leaves alone keep the cached
    // request's values); `out` changes only when the reply read.
    template <typename Payload>
    bool readFirstReply (QORMidiMessage* request, Payload& out, bool (*parse) (const juce::MidiMessage*, Payload*))
    {
        // The parser works on the copy, so a reply that fails halfway through leaves `out`
        // untouched. This is what lets ProcessXy, ProcessModifier and ProcessBroadcastModifier
        // pass a member of the mirror directly.
        juce::MidiMessage reply;
        Payload payload = out;
        if (! firstReply (request, reply) || ! parse (&reply, &payload))
            return false;

        out = payload;
        return true;
    }

    // Single parameter replies and the entries of a parameter dump both go through this
    // conversion, so m_effects receives the same record whichever way a value arrived.
    PARAM_VALUE_RECORD toRecord (const QORSysexMsg::PAYLOAD_PARAM_SET_IN& reply)
    {
        PARAM_VALUE_RECORD record;
        record.effectId = reply.effectId;
        record.paramId = reply.paramId;
        record.value = reply.value;
        record.position = reply.knobPosition;
        record.extra1 = reply.extra1;
        record.extra2 = reply.extra2;
        record.text = reply.text;
        return record;
    }

    // Identifiers beyond what a state word can name never match.
    template <typename States>
    auto findState (States& states, juce::uint16 effectId) -> decltype (&states.states[0])
    {
        // Without this test the loop would be searching for a value that the masked identifier
        // field cannot hold. The null result is the same as for a block that is simply absent.
        if (effectId > BlockStateWord::effectIdMask)
            return nullptr;

        // The first matching state wins. The returned pointer leads into the container itself, so
        // it must be used before the states are next replaced; its constness follows that of
        // `states`, which lets the const readers and SetEffectActive share the search.
        for (auto& state : states.states)
            if (BlockStateWord::EffectId (BlockStateWord::Read (state)) == effectId)
                return &state;

        return nullptr;
    }
} // namespace

//==============================================================================
void DeviceManager::DispatchCompleted (QORMidiMessage* request)
{
    // The handler is picked by the opcode that was sent, not by the one in the reply, so a refusal
    // still reaches the handler of the request it belongs to. The handlers' results are dropped
    // here, and an opcode with no case is ignored.
    switch (request->getSentMessageOpcode())
    {
        case SYSEX_WHO_AM_I: ProcessQueryModel (request); break;
        case SYSEX_PARAM_DUMP: ProcessParamDump (request); break;
        case SYSEX_PARAM_SET: ProcessParamSet (request); break;
        case SYSEX_PATCH_DUMP: ProcessPatchDump (request); break;
        case SYSEX_PLACE_EFFECT: ProcessPlaceEffect (request); break;
        case SYSEX_CONNECT_EFFECT:
        case SYSEX_SET_NAME:
        case SYSEX_SET_DEFAULTS:
        case SYSEX_EDIT_EFFECT:
        case SYSEX_RECALL_PATCH:
        case SYSEX_MUTE:
        case SYSEX_DELETE_CABIR:
        // These requests change nothing in the mirror when they complete: their handler reads the
        // status message and stores none of it.
        case SYSEX_EDITOR_DISCONNECT: ProcessStatusReply (request); break;
        case SYSEX_MODIFIER_SET:
        case SYSEX_SET_MODPARAM_DIRECT: ProcessSetModifierPayload (request); break;
        case SYSEX_QUERY_VERSION: ProcessQueryVersion (request); break;
        case SYSEX_QUERY_STATES: ProcessQueryStates (request); break;
        case SYSEX_QUERY_NAME: ProcessQueryName (request); break;
        case SYSEX_XY: ProcessXy (request); break;
        case SYSEX_CABNAME: ProcessCabName (request); break;
        case SYSEX_CPU_LOAD: ProcessMessageCpu (request); break;
        case SYSEX_PATCHNUM: ProcessPatchNum (request); break;
        case SYSEX_QUERY_NAME_BY_NUM: ProcessQueryNameByNum (request); break;
        case SYSEX_GET_PARAM_INFO: ProcessGetParamInfo (request); break;
        case SYSEX_GET_MIDI_CHANNEL: ProcessMidiChannel (request); break;
        case SYSEX_GET_MODIFIER_INFO: ProcessModifierGetInfo (request); break;
        case SYSEX_CAB_DUMP: ProcessCabDump (request); break;
        case SYSEX_GET_ALL_PARAMS: ProcessGetAllParams (request); break;
        case SYSEX_GET_GRID: ProcessGetGrid (request); break;
        case SYSEX_GET_PARAM_STRINGS: ProcessGetParamStrings (request); break;
        case SYSEX_SET_SCENE: ProcessSetScene (request); break;
        case SYSEX_GET_FLAGS: ProcessGetFlags (request); break;
        case SYSEX_MODIFIER_DUMP: ProcessModifierDump (request); break;
        case SYSEX_MODIFIER: ProcessModifier (request); break;
        case SYSEX_SET_PARAM_DIRECT: ProcessParamSetDirect (request); break;
        case SYSEX_BPM: ProcessMessageTempo (request); break;
        case SYSEX_GET_GRAPH:
        case SYSEX_GET_GRAPHN: ProcessGetGraph (request); break;
        case SYSEX_GET_CONFIG: ProcessDisplayOffset (request); break;
        case SYSEX_BROADCAST_MODIFIER: ProcessBroadcastModifier (request); break;
        case SYSEX_GET_POSITION: ProcessMessageGetPosition (request); break;
        case SYSEX_PATCH_PLUS_CAB_DUMP: ProcessPatchPlusCabDump (request); break;
        case SYSEX_GET_SYSINFO: ProcessGetSysInfo (request); break;
        default: break;
    }
}

//==============================================================================
bool DeviceManager::ProcessQueryModel (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    juce::uint8 model = 0;
    if (! firstReply (request, reply) || ! QORSysexMsg::Parse_Sysex_WhoAmI (&reply, model))
        return false;

    // The model and its flag are set together after a successful parse, so getIdentity reports
    // true only once a model has been read. A later failure keeps the earlier identity.
    m_identityReceived = true;
    m_identityModel = model;
    return true;
}

bool DeviceManager::ProcessQueryVersion (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    if (! firstReply (request, reply) || ! QORSysexMsg::Parse_Sysex_Query_Version (&reply, &version, false))
        return false;

    // IsEffectActive also relies on this record: its model decides which blocks can be bypassed.
    m_version = version;
    m_versionReceived = true;
    return true;
}

// Unlike most handlers, this one clears its part of the mirror on failure, whether the reply is
// missing, does not read or is a refusal. The parser is given a status record beside the system
// information for that last case.
bool DeviceManager::ProcessGetSysInfo (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo;
    QORSysexMsg::PAYLOAD_STATUSMSG status;

    if (! firstReply (request, reply) || ! QORSysexMsg::Parse_Sysex_Get_SysInfo (&reply, &sysInfo, &status))
    {
        // A device that refuses the request has no cabinet index space to offer.
        m_sysInfo = {};
        m_sysInfoReceived = false;
        return false;
    }

    m_sysInfo = sysInfo;
    m_sysInfoReceived = true;
    return true;
}

bool DeviceManager::ProcessPatchNum (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
    // The number is not stored here. It goes on together with the count of arrivals noted when the
    // request was sent, and the `&&` skips that step when the reply did not read. The result is
    // therefore false for an unread reply and also when the update itself returns false.
    return readFirstReply (request, patchNum, QORSysexMsg::Parse_Sysex_Patchnum)
           && UpdateFromPatchNumReply (patchNum, request->m_sentAfterArrivals.load());
}

bool DeviceManager::UpdateFromSysexPatchNum (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum)
{
    // Preset and scene change under one lock, so getCurrentPresetNum cannot pair the new preset
    // with the scene of the old one.
    const juce::ScopedLock sl (m_presetNumLock);
    // Bank and patch are folded into one number: bank 2, patch 5 becomes 2 * 128 + 5 = 261.
    // getCurrentBankPatch undoes this by division and remainder, which gives back the same pair as
    // long as the patch stays below 128.
    m_currentPreset = patchNum.bank * 128 + patchNum.patch;
    // A scene number belongs to the preset it was reported for, so a new preset starts from scene
    // 0 until a scene or states reply says otherwise.
    m_currentScene = 0;
    return true;
}

bool DeviceManager::ProcessSetScene (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_SET_SCENE scene;
    if (! readFirstReply (request, scene, QORSysexMsg::Parse_Sysex_Set_Scene))
        return false;

    // The lock is taken after parsing and covers the store alone; it is the one under which the
    // preset number is written and read.
    const juce::ScopedLock sl (m_presetNumLock);
    m_currentScene = scene.scene;
    return true;
}

bool DeviceManager::ProcessQueryName (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_QUERY_NAME name;
    if (! readFirstReply (request, name, QORSysexMsg::Parse_Sysex_Query_Name))
        return false;

    // The size is that of the destination, so m_editName must be an array and the parsed name at
    // least as long. The whole field is copied, including whatever follows the text, so nothing of
    // a longer earlier name remains.
    std::memcpy (m_editName, name.name, sizeof (m_editName));
    return true;
}

bool DeviceManager::ProcessMessageCpu (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_CPU_LOAD load;
    if (! readFirstReply (request, load, QORSysexMsg::Parse_Sysex_Cpu_Load))
        return false;

    // GetCpuLoad takes the same lock to read the value. Parsing is done before it, so a reader
    // waits for no more than the assignment.
    const juce::ScopedLock sl (m_cpuLock);
    m_cpuLoad = load.load;
    return true;
}

bool DeviceManager::ProcessGetFlags (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    if (! firstReply (request, reply))
        return false;

    // The lock pairs with getEditFlag. Here it also spans the parse, but the flags are still
    // replaced only after the reply has read.
    const juce::ScopedLock sl (m_flagsLock);
    QORSysexMsg::PAYLOAD_GET_FLAGS flags;
    if (! QORSysexMsg::Parse_Sysex_Get_Flags (&reply, &flags))
        return false;

    m_flags = flags;
    return true;
}

bool DeviceManager::ProcessMessageTempo (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_BPM bpm;
    if (! readFirstReply (request, bpm, QORSysexMsg::Parse_Sysex_Bpm))
        return false;

    // ProcessParamSet writes this same member when the tempo arrives as a parameter of the
    // controllers block, so GetPresetTempo returns whichever came last.
    m_presetTempo = bpm.bpm;
    return true;
}

bool DeviceManager::ProcessMidiChannel (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_GET_MIDI_CHANNEL channel;
    // Settings are tested first because the value has no other home: without them the reply is not
    // even parsed, and the request counts as failed.
    if (m_settings == nullptr || ! readFirstReply (request, channel, QORSysexMsg::Parse_Sysex_Get_Midi_Channel))
        return false;

    // Channels count from 0 in the reply and from 1 in the settings: 0 is stored as 1, and 15 as
    // 16.
    m_settings->runtimeValue1 = channel.channel + 1;
    return true;
}

bool DeviceManager::ProcessDisplayOffset (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_DISPLAY_OFFSET offset;
    if (m_settings == nullptr || ! readFirstReply (request, offset, QORSysexMsg::Parse_Sysex_Get_Display_Offset))
        return false;

    m_settings->runtimeValue2 = offset.offset;
    return true;
}

bool DeviceManager::ProcessXy (QORMidiMessage* request)
{
    // The member itself is the target, so fields the parser does not set keep their cached values,
    // and a failed read leaves all of them as they were.
    return readFirstReply (request, m_xy, QORSysexMsg::Parse_Sysex_Xy);
}

bool DeviceManager::ProcessModifier (QORMidiMessage* request)
{
    return readFirstReply (request, m_lastModifier, QORSysexMsg::Parse_Sysex_Modifier);
}

bool DeviceManager::ProcessBroadcastModifier (QORMidiMessage* request)
{
    return readFirstReply (request, m_modifierBroadcast, QORSysexMsg::Parse_Sysex_Broadcast_Modifier);
}

bool DeviceManager::ProcessMessageGetPosition (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_GET_POSITION position;
    // Validity follows the latest request, not the history: one failed query makes the position
    // invalid, although m_position itself keeps its last value. Code that reads m_position must
    // therefore test the flag first.
    m_positionValid = firstReply (request, reply) && QORSysexMsg::Parse_Sysex_Get_Position (&reply, &position);
    if (m_positionValid)
        m_position = position.position;

    return m_positionValid;
}

bool DeviceManager::ProcessGetGraph (QORMidiMessage* request)
{
    // The old curve is dropped before anything is checked, so after a failed request GetGraphData
    // converts a default record and not the graph of an earlier block or parameter.
    m_graph = {};

    juce::MidiMessage reply;
    if (! firstReply (request, reply))
        return false;

    QORSysexMsg::PAYLOAD_GET_GRAPH graph;
    // Both graph requests share this handler and fill the same record, but their replies need
    // different parsers. The reply is told apart by the request that was sent.
    const bool read = request->getSentMessageOpcode() == SYSEX_GET_GRAPHN
                          ? QORSysexMsg::Parse_Sysex_Get_GraphN (&reply, &graph)
                          : QORSysexMsg::Parse_Sysex_Get_Graph (&reply, &graph);
    if (read)
        m_graph = graph;

    return read;
}

bool DeviceManager::ProcessStatusReply (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_STATUSMSG status;
    // True means that a status message was read, not that the device accepted the request: the
    // status code inside is not examined. ProcessPlaceEffect is the handler that does look at it.
    return readFirstReply (request, status, QORSysexMsg::Parse_Sysex_Status_Msg);
}

//==============================================================================
// Grid and blocks

bool DeviceManager::ProcessGetGrid (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_GRID grid;
    if (! readFirstReply (request, grid, QORSysexMsg::Parse_Sysex_Get_Grid))
        return false;

    // The raw reply is kept besides the grid built from it, so GetGrid can later fill a caller's
    // own grid without asking the device again. It is already replaced when building m_grid fails
    // and the handler returns false.
    m_gridReply = grid;
    return GetGrid (m_grid);
}

bool DeviceManager::GetGrid (QORGrid& grid)
{
    return grid.InitializeFromPayload (m_gridReply.effectIds, m_gridReply.connections);
}

bool DeviceManager::ProcessQueryStates (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_QUERY_STATES states;
    QORSysexMsg::PAYLOAD_SET_SCENE scene;
    // The parser receives the current scene as a starting value, so a scene it does not set stays
    // what it was instead of falling back to the record's default.
    scene.scene = m_currentScene;
    if (! QORSysexMsg::Parse_Sysex_Query_States (request, &states, &scene))
        return false;

    m_states = states;
    {
        const juce::ScopedLock sl (m_presetNumLock);
        m_currentScene = scene.scene;
    }

    if (m_effects != nullptr)
    {
        // The packed states are turned into plain words in the order of the reply. The scene
        // passed with them is the one that came out of the parse, so the words are filed under the
        // scene they describe.
        std::vector<juce::uint32> words;
        for (const auto& state : m_states.states)
            words.push_back (BlockStateWord::Read (state));

        m_effects->SetSceneStates ((unsigned) scene.scene, words);
    }

    return true;
}

bool DeviceManager::ProcessPlaceEffect (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_PLACE_EFFECT placed;
    // The status reply does not say what was placed, so the cell and the effect identifier are
    // read back out of the request as it was sent.
    const auto& sent = request->getMidiMessage();
    if (! QORSysexMsg::Parse_Sysex_Place_Effect (&sent, &placed))
        return false;

    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_STATUSMSG status;
    if (! firstReply (request, reply) || ! QORSysexMsg::Parse_Sysex_Status_Msg (&reply, &status))
        return false;

    // A nonzero status is a refusal. Its opcode and code are kept for GetLastError, and the amp
    // handling below is skipped because nothing was placed or removed.
    if (status.status != 0)
    {
        m_lastErrorOpcode = status.opcode;
        m_lastErrorCode = status.status;
        return false;
    }

    // The device accepted the request, so it still counts as done, but a cell outside the mirrored
    // grid has no block to look up below.
    if (placed.cell >= m_grid.GetCount())
        return true;

    // A nonzero identifier is an insertion and zero is a removal. In both cases only amp blocks
    // need further work; other types return true with nothing changed.
    if (placed.effectId != 0)
    {
        if (XJ5::GetEffectType (placed.effectId) == XJ5::EFFECT_TYPE_AMP)
            AmpBlockWasInserted();

        return true;
    }

    // The grid is not refreshed yet: it still names the block that was removed.
    const auto removed = m_grid.GetEffectId (placed.cell);
    if (XJ5::GetEffectType (removed) != XJ5::EFFECT_TYPE_AMP || m_effects == nullptr)
        return true;

    // The removed amp's cached values are dropped for both X and Y, along with its global block
    // data and raw parameter block. Otherwise an amp placed again under the same identifier would
    // start with the values of the one that was taken away.
    if (auto* values = m_effects->GetEffectValues (removed))
    {
        values->RemoveParamValues (XJ5::XY_STATE_X);
        values->RemoveParamValues (XJ5::XY_STATE_Y);
        values->ClearGlobalBlockPatch();
        values->ClearGlobalBlockStates();
        values->ClearAllParamsMemBlock();
    }

    return true;
}

bool DeviceManager::findEffectIdInGrid (juce::uint16 effectId)
{
    return m_grid.FindEffectId (effectId);
}

// Gives the first identifier of the type that is not yet in the grid: if a type has 10 and 11 and
// 10 is placed, the result is 11. When all are in use it returns false and leaves `effectId`
// alone. The answer is as fresh as the last grid reply, so a placement not yet read back does not
// count.
bool DeviceManager::GetNextAvailableEffectId (XJ5::EFFECT_TYPE type, juce::uint16& effectId)
{
    juce::Array<juce::uint16> ids;
    XJ5::GetAllEffectIdByType (type, ids);

    for (auto id : ids)
    {
        if (! m_grid.FindEffectId (id))
        {
            effectId = id;
            return true;
        }
    }

    return false;
}

// Connections are stored on the receiving cell: bit r of its flags means that row r of the column
// to the left feeds it. Inputs are therefore read from the block's own flags, while outputs need a
// search of the next column. Offsets are appended, so the caller must pass empty arrays to get
// this block's alone. False covers both a bad offset and a block without connections.
bool DeviceManager::GetBlockConnections (int offset,
                                         juce::Array<juce::uint8>& inputs,
                                         juce::Array<juce::uint8>& outputs)
{
    int row = 0, column = 0;
    if (offset < 0 || offset >= m_grid.GetCount() || ! XJ5::Grid_OffsetToRC (offset, row, column))
        return false;

    bool added = false;

    // The first column has nothing to its left, so its flags are not read. For a cell in column 1
    // with flags 3, bits 0 and 1 are set, and the cells at rows 0 and 1 of column 0 are added.
    if (column > 0)
    {
        const auto flags = m_grid.GetConnectedFlag (offset);
        for (int r = 0; r < XJ5::GRID_ROWS; ++r)
        {
            if ((flags & (1u << r)) != 0)
            {
                inputs.add ((juce::uint8) XJ5::Grid_RCToOffset (r, column - 1));
                added = true;
            }
        }
    }

    if (column < XJ5::GRID_COLUMNS - 1)
    {
        for (int r = 0; r < XJ5::GRID_ROWS; ++r)
        {
            const int next = XJ5::Grid_RCToOffset (r, column + 1);
            // The test uses `row`, the row of the block asked about, and not `r`: a cell of the
            // next column is an output when its own flags name this block's row. The bounds are
            // checked first because the offset is used to read the grid.
            if (next >= 0 && next < m_grid.GetCount() && (m_grid.GetConnectedFlag (next) & (1u << row)) != 0)
            {
                outputs.add ((juce::uint8) next);
                added = true;
            }
        }
    }

    return added;
}

// On false `state` is not written. StoreParamValue and ProcessParamDump depend on this: they
// preset X and ignore the result, so a block without a known state is filed under X.
bool DeviceManager::GetEffectXYState (juce::uint16 effectId, XJ5::XY_STATE& state) const
{
    if (! XJ5::IsCompatibleEffect (effectId) || m_states.states.empty())
        return false;

    const auto* found = findState (m_states, effectId);
    if (found == nullptr)
        return false;

    state = (BlockStateWord::Read (*found) & BlockStateWord::xSetBit) != 0 ? XJ5::XY_STATE_X : XJ5::XY_STATE_Y;
    return true;
}

// The result tells whether the block is engaged, and `disabled` is a separate bit of the same
// word, so a block can be both. `disabled` is cleared first, so the early returns leave it false.
bool DeviceManager::IsEffectActive (juce::uint16 effectId, bool& disabled) const
{
    disabled = false;

    if (XJ5::IsEffectShunt (effectId))
        return false;

    // A block that cannot be bypassed is active by definition, so no state word is needed for it.
    // The answer depends on the model in the last version reply.
    if (! XJ5::CanEffectBeBypassed (effectId, m_version.model))
        return true;

    const auto* found = findState (m_states, effectId);
    if (found == nullptr)
        return false;

    const auto word = BlockStateWord::Read (*found);
    disabled = (word & BlockStateWord::disabledBit) != 0;
    return (word & BlockStateWord::engagedBit) != 0;
}

// Changes the mirror and sends nothing to the device. The word is read, altered in one bit and
// written back, so the X/Y and disabled bits survive. False means that no state for this block is
// known yet.
bool DeviceManager::SetEffectActive (juce::uint16 effectId, bool engaged)
{
    auto* found = findState (m_states, effectId);
    if (found == nullptr)
        return false;

    const auto word = BlockStateWord::Read (*found);
    BlockStateWord::Write (*found,
                           engaged ? (word | BlockStateWord::engagedBit) : (word & ~BlockStateWord::engagedBit));
    return true;
}

//==============================================================================
// Parameters and modifiers

void DeviceManager::StoreParamValue (const QORSysexMsg::PAYLOAD_PARAM_SET_IN& reply)
{
    if (m_effects == nullptr)
        return;

    // X is the fallback for blocks with no X/Y state. For the others the value goes to the side
    // that the mirror last saw active, so stale states would file it on the wrong side.
    auto state = XJ5::XY_STATE_X;
    GetEffectXYState (reply.effectId, state);
    m_effects->SetParamValue (state, toRecord (reply));
}

bool DeviceManager::ProcessParamSet (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_PARAM_SET_IN param;
    if (! readFirstReply (request, param, QORSysexMsg::Parse_Sysex_Param_Set))
        return false;

    // The reply is remembered for GetParamData even when there is no effects store or the effect
    // identifier is 0.
    m_lastParam = param;
    StoreParamValue (param);

    if (param.effectId == 0)
        return true;

    // Bypass also lives in the block's state word, which IsEffectActive reads, so both copies have
    // to change together. The sense is inverted: value 0, not bypassed, sets the engaged bit.
    if (param.paramId == XJ5::PARAM_BYPASS)
        SetEffectActive (param.effectId, param.value == 0);

    // Two parameters of the controllers block are mirrored a second time, because GetPresetTempo
    // and GetPresetTempoToUse read plain members and not the effects store.
    if (param.effectId == controllersEffectId)
    {
        if (param.paramId == tempoToUseParamId)
            m_tempoToUse = param.value;
        else if (param.paramId == tempoParamId)
            m_presetTempo = param.value;
    }

    return true;
}

bool DeviceManager::ProcessParamSetDirect (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_PARAM_SET_IN param;
    if (! readFirstReply (request, param, QORSysexMsg::Parse_Sysex_Param_Set))
        return false;

    // The direct form stores the value just as ProcessParamSet does, but leaves the engaged bit
    // and the tempo members alone.
    m_lastParam = param;
    StoreParamValue (param);
    return true;
}

bool DeviceManager::ProcessParamDump (QORMidiMessage* request)
{
    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_IN> params;
    if (! QORSysexMsg::Parse_Completed_Sysex_Param_Dump (request, params) || params.isEmpty() || m_effects == nullptr)
        return false;

    // The dump is taken to describe a single block: the first entry's identifier decides the X/Y
    // side for all the values. The test for an empty list above is what makes entry 0 readable.
    const auto effectId = params.getReference (0).effectId;
    auto state = XJ5::XY_STATE_X;
    GetEffectXYState (effectId, state);

    for (const auto& param : params)
        m_effects->SetParamValue (state, toRecord (param));

    // Only the side that was just filled is marked as in step; the other side of the block keeps
    // its own mark.
    if (auto* values = m_effects->GetEffectValues (effectId))
        values->SetNeedsResync (false, state);

    return true;
}

bool DeviceManager::ProcessGetParamInfo (QORMidiMessage* request)
{
    // Starting from the cached record matters because the identifiers used below come out of it:
    // fields the parser leaves alone still hold the values cached there.
    auto info = m_paramInfo;
    if (! readFirstReply (request, info, QORSysexMsg::Parse_Sysex_Get_Param_Info))
        return false;

    m_paramInfo = info;
    if (m_effects != nullptr)
        m_effects->SetParamInfo (info.effectId, info.paramId, (juce::uint32) info.info, info.minimum, info.maximum,
                                 info.multiplier, info.fourth);

    return true;
}

bool DeviceManager::ProcessGetParamStrings (QORMidiMessage* request)
{
    auto strings = m_paramStrings;
    // The cached record is copied for its identifiers, but its names belong to an earlier reply
    // and must not end up among the new ones.
    strings.names.clear();
    if (! readFirstReply (request, strings, QORSysexMsg::Parse_Sysex_Get_Param_Strings))
        return false;

    m_paramStrings = strings;
    if (m_effects != nullptr)
    {
        juce::StringArray texts;
        for (const auto& name : strings.names)
            texts.add (name);

        m_effects->SetParamStrings (strings.effectId, strings.paramId, texts);
    }

    return true;
}

bool DeviceManager::ProcessGetAllParams (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_GET_ALL_PARAMS all;
    // The effect identifier is carried over from the cached record, so it is still known if the
    // parser does not set it. It decides below which block receives the data.
    all.effectId = m_allParams.effectId;
    if (! QORSysexMsg::Parse_Sysex_Get_All_Params (request, &all))
        return false;

    m_allParams = all;
    if (m_effects != nullptr)
    {
        // The exchange is stored in raw form beside the parsed record. ProcessPlaceEffect clears
        // this block again when an amp is removed.
        juce::MemoryBlock raw;
        request->exportToMemoryBlock (raw, false, true);
        m_effects->SetGlobalBlockPatch (all.effectId, all.globalBlock);
        m_effects->SetMemBlockAllParams (all.effectId, raw);
    }

    return true;
}

bool DeviceManager::ProcessModifierDump (QORMidiMessage* request)
{
    // The record lives on the heap rather than the stack and is copied into the mirror only after
    // the whole dump has read.
    auto dump = std::make_unique<QORSysexMsg::PAYLOAD_MODIFIER_DUMP>();
    dump->effectId = m_modifierDump.effectId;
    if (! QORSysexMsg::Parse_Sysex_Modifier_Dump (request, dump.get()))
        return false;

    m_modifierDump = *dump;
    if (m_effects != nullptr)
    {
        for (const auto& modifier : m_modifierDump.modifiers)
        {
            // Effect identifier 0 marks an entry attached to no block, so it is not passed on.
            if (modifier.effectId == 0)
                continue;

            MODIFIER_RECORD record;
            record.effectId = modifier.effectId;
            record.count = modifier.count;
            // The copy is bounded by the source array alone, so the record's array must be at
            // least as long.
            std::copy (std::begin (modifier.values), std::end (modifier.values), record.values);
            m_effects->AddModifierDump (record);
        }
    }

    return true;
}

bool DeviceManager::ProcessSetModifierPayload (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_MODIFIER_SET_IN setting;
    if (! readFirstReply (request, setting, QORSysexMsg::Parse_Sysex_Modifier_Set))
        return false;

    // Stored before the effects store is tested, so GetModifierData has the setting even when this
    // handler returns false.
    m_lastModifierSetting = setting;
    if (m_effects == nullptr)
        return false;

    MODIFIER_SETTING_RECORD record;
    record.effectId = setting.effectId;
    record.paramId = setting.paramId;
    record.setting = setting.settingIndex;
    record.value = setting.value;
    record.text = setting.text;

    auto* slot = m_effects->FindModifierByEffect (setting.effectId, setting.paramId);

    // Setting 0 is the modifier's source. A nonzero source on a parameter without a modifier
    // claims an unused slot. Any other setting for such a parameter, say setting 2, has nowhere to
    // go and ends in the null test below, as does a source of 0.
    if (setting.settingIndex == 0 && setting.value != 0 && slot == nullptr)
    {
        slot = m_effects->GetNextUnusedModifier();
        if (slot == nullptr)
            return false;

        slot->SetEffectId (setting.effectId, setting.paramId);
    }

    if (slot == nullptr)
        return false;

    // A source of 0 detaches the modifier, so a slot that had a source is reset. This must come
    // before SetParamValue, or the reset could wipe the value just stored.
    if (setting.settingIndex == 0 && setting.value == 0)
    {
        juce::uint16 source = 0;
        if (slot->GetValueByParamId (0, source) && source != 0)
            slot->Reset();
    }

    slot->SetParamValue (record);
    slot->SetNeedsResync (false);
    return true;
}

bool DeviceManager::ProcessModifierGetInfo (QORMidiMessage* request)
{
    if (m_effects == nullptr)
        return false;

    // Each reply describes one modifier. One that does not read, or whose identifier is 0, is
    // skipped without giving up the rest, so the result is true even if none could be used.
    // m_modifierInfo ends up with the last one that read.
    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO info;
        if (! request->getReceivedMessage (reply, (unsigned long) i)
            || ! QORSysexMsg::Parse_Sysex_Get_Modifier_Info (&reply, &info) || info.modifierId == 0)
            continue;

        m_modifierInfo = info;
        auto* slot = m_effects->GetModifierById (info.modifierId);
        if (slot == nullptr)
            continue;

        bool changed;
        // A slot counts as changed when its target differs, when it has no stored source, or when
        // that source differs from the reported one. If it holds source 2 and the reply says 3, it
        // is marked for resync and 3 is stored; if both say 2, the mark is cleared.
        if (slot->GetTargetEffectId() != info.effectId || slot->GetTargetParamId() != info.paramId)
        {
            slot->SetEffectId (info.effectId, info.paramId);
            changed = true;
        }
        else
        {
            juce::uint16 source = 0;
            changed = ! slot->GetValueByParamId (0, source) || source != info.source;
        }

        slot->SetNeedsResync (changed);
        if (changed)
        {
            MODIFIER_SETTING_RECORD record;
            record.effectId = info.effectId;
            record.paramId = info.paramId;
            // The reply carries the source but no other settings, so just setting 0 is written;
            // the resync mark stands for the rest.
            record.setting = 0;
            record.value = info.source;
            slot->SetParamValue (record);
        }
    }

    return true;
}

//==============================================================================
// Dumps: kept as the raw replies, only once the whole exchange reads.

bool DeviceManager::ProcessPatchDump (QORMidiMessage* request)
{
    // The parsed dump is used as a test and then dropped: what is kept is the exchange as it was
    // received.
    QORSysexMsg::PAYLOAD_PATCH_DUMP dump;
    if (! QORSysexMsg::Parse_Sysex_Patch_Dump (request, &dump))
        return false;

    m_exportedPreset.reset();
    request->exportToMemoryBlock (m_exportedPreset, false, true);
    return true;
}

bool DeviceManager::ProcessCabDump (QORMidiMessage* request)
{
    auto dump = std::make_unique<QORSysexMsg::PAYLOAD_CAB_DUMP>();
    if (! QORSysexMsg::Parse_Sysex_Cab_Dump (request, dump.get()))
        return false;

    // The old cabinet is cleared after the new exchange has read, so a failed dump leaves the
    // previous export available.
    m_exportedCabIr.reset();
    request->exportToMemoryBlock (m_exportedCabIr, false, true);
    return true;
}

bool DeviceManager::ProcessPatchPlusCabDump (QORMidiMessage* request)
{
    QORSysexMsg::PAYLOAD_PATCH_PLUS_CAB_DUMP header;
    juce::OwnedArray<juce::MemoryBlock> streams;
    juce::Array<juce::MemoryBlock*> pieces;
    // The parser hands out raw pointers that this method must free. They are moved into the owning
    // array before the result is tested, so they are released on the failure path too.
    const bool read = QORSysexMsg::Parse_Sysex_Patch_Plus_Cab_Dump_Complete (request, &header, pieces);
    for (auto* piece : pieces)
        streams.add (piece);

    if (! read)
        return false;

    // The cabinet streams are decoded, so their checksums are tested before the exchange is kept.
    for (int i = 1; i < streams.size(); ++i)
        if (! IR_UnpackSysexToUint (*streams[i], nullptr, nullptr))
            return false;

    // This shares its storage with ProcessPatchDump, so GetExportedPreset returns the later of the
    // two, with or without cabinets.
    m_exportedPreset.reset();
    request->exportToMemoryBlock (m_exportedPreset, false, true);
    return true;
}

//==============================================================================
// Reads

bool DeviceManager::getVersionInformation (QORSysexMsg::PAYLOAD_QUERY_VERSION& version) const
{
    // The record is copied out even when no version has been read, so callers must go by the
    // result and not by the contents. The two reads that follow work the same way.
    version = m_version;
    return m_versionReceived;
}

bool DeviceManager::getSystemInformation (QORSysexMsg::PAYLOAD_GET_SYSINFO& sysInfo) const
{
    sysInfo = m_sysInfo;
    return m_sysInfoReceived;
}

bool DeviceManager::getIdentity (juce::uint8& model) const
{
    model = m_identityModel;
    return m_identityReceived;
}

bool DeviceManager::getCurrentPresetNum (juce::uint16& preset, juce::uint16& scene)
{
    const juce::ScopedLock sl (m_presetNumLock);
    // A negative number means that no preset is known. Unlike the reads above, the outputs are
    // then left as the caller had them.
    if (m_currentPreset < 0)
        return false;

    preset = (juce::uint16) m_currentPreset;
    scene = (juce::uint16) m_currentScene;
    return true;
}

bool DeviceManager::getCurrentBankPatch (juce::uint32& bank, juce::uint32& patch)
{
    const juce::ScopedLock sl (m_presetNumLock);
    if (m_currentPreset < 0)
        return false;

    // The cast applies before the division, so both results are unsigned: 261 gives bank 2 and
    // patch 5.
    bank = (juce::uint32) m_currentPreset / 128;
    patch = (juce::uint32) m_currentPreset % 128;
    return true;
}

void DeviceManager::GetParamData (QORSysexMsg::PAYLOAD_PARAM_SET_IN& out) const
{
    out = m_lastParam;
}

void DeviceManager::GetModifierData (QORSysexMsg::PAYLOAD_MODIFIER_SET_IN& out) const
{
    out = m_lastModifierSetting;
}

void DeviceManager::GetGraphData (float* out) const
{
    if (out == nullptr)
        return;

    for (int i = 0; i < graphSamples; ++i)
    {
        // 14-bit two's complement.
        auto sample = (int) (m_graph.values[i] & 0x3FFF);
        // Values from 0x2000 up are negative: 0x3FFF is 16383 - 16384 = -1. Dividing by 8191 maps
        // 0x1FFF to exactly 1.0, while the lowest value, 0x2000, becomes -8192 and lands just
        // below -1.0.
        if (sample >= 0x2000)
            sample -= 0x4000;

        out[i] = (float) sample / 8191.0f;
    }
}

int DeviceManager::GetPresetTempo() const
{
    return m_presetTempo;
}

int DeviceManager::GetPresetTempoToUse() const
{
    // Values above 1 are reported as 0, so a caller never sees a larger choice: 1 stays 1, and 5
    // becomes 0.
    return m_tempoToUse <= 1 ? m_tempoToUse : 0;
}

int DeviceManager::GetCpuLoad() const
{
    const juce::ScopedLock sl (m_cpuLock);
    return m_cpuLoad;
}

bool DeviceManager::getEditFlag() const
{
    const juce::ScopedLock sl (m_flagsLock);
    return m_flags.edited;
}

// Reading the error also clears it, so a second call returns 0 until another placement is refused.
// The opcode goes with it, so code that needs the opcode must look at it first.
juce::uint8 DeviceManager::GetLastError()
{
    const auto code = m_lastErrorCode;
    m_lastErrorOpcode = 0;
    m_lastErrorCode = 0;
    return code;
}

namespace
{
    // An empty block is not copy-assigned: the framework would pass a null pointer to memcpy.
    void copyBlock (const juce::MemoryBlock& from, juce::MemoryBlock& to)
    {
        // The target is emptied as well, so a caller reusing a block does not mistake its old
        // contents for an export.
        if (from.isEmpty())
            to.reset();
        else
            to = from;
    }
} // namespace

// The result is true even when nothing has been exported, so a caller has to test whether `out` is
// empty. The same holds for GetExportedCabIr.
bool DeviceManager::GetExportedPreset (juce::MemoryBlock& out) const
{
    copyBlock (m_exportedPreset, out);
    return true;
}

bool DeviceManager::GetExportedCabIr (juce::MemoryBlock& out) const
{
    copyBlock (m_exportedCabIr, out);
    return true;
}
