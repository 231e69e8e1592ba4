/*
 * Turns each editor operation into a request for the device and sees it through to its reply or
 * time-out. The Send and Query methods pass a small builder to queueRequest, which puts the
 * finished request on the completion queue and then hands the same object to the engine.
 * ProcessCompletedMessages later takes requests off the front in send order, passes the answered
 * ones to the reply handlers and retires them. Both ends run on the message thread, while the
 * engine sends on its own. Some requests also reset a cache or set a mark that belongs to their
 * reply, so those steps are tied to the order of queueing.
 */
#include "device/sequencing/DeviceManager.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/protocol/QORSysexMsgTable.h"
#include "device/protocol/SysexUtilities.h"

namespace
{
    constexpr juce::uint16 minimumTempo = 30;
    constexpr juce::uint16 maximumTempo = 250;
    // In a modifier info request this id asks for the whole set instead of one modifier, and
    // SendModifierGetInfo then expects modifierInfoReplies answers.
    constexpr juce::uint16 allModifiers = 127;
    constexpr int modifierInfoReplies = 16;
    // Sent in the scene field of a set-scene message, this asks for the scene instead of choosing
    // one. It equals allModifiers in value only; the two belong to different fields and should
    // stay separate constants.
    constexpr juce::int32 currentSceneQuery = 127;

    // A plain message builder as a request builder: the request keeps its expected count of 1.
    template <typename Create>
    auto plain (Create&& create)
    {
        // The builder is copied into the returned lambda, so the result does not depend on the
        // argument's lifetime. Pointers and references captured by `create` itself are not
        // extended by this. The lambda is not mutable, so `create` has to be callable as const.
        return [create] (QORMidiMessage& request)
        {
            // The message is built in a local, so a failed `create` leaves the request untouched
            // and queueRequest then drops it.
            juce::MidiMessage message;
            if (! create (&message))
                return false;

            request.setMidiMessage (message);
            return true;
        };
    }
} // namespace

DeviceManager::DeviceManager (QORMidiProcessing* engine, EffectManager* effects, GlobalConfiguration* settings)
    : m_engine (engine)
    , m_effects (effects)
    , m_settings (settings)
{
}

DeviceManager::~DeviceManager()
{
    // The engine is stopped before the manager goes, so nothing here is still in flight.
    for (auto* request : m_completionQueue)
    {
        // Checked in debug builds only: a pending request may still be in use by the engine, and
        // deleting it here would leave the engine with a dangling pointer. Requests still in the
        // queue are deleted whether or not they carry DEVICE_REQUEST_KEPT; null entries are
        // harmless to delete.
        jassert (request == nullptr || request->GetMessageState() != eQORMsgState_Pending);
        delete request;
    }

    m_completionQueue.clear();
}

void DeviceManager::AddAllowableDevice (const DEVICE_DATA& device)
{
    // The list gets its own heap copy and does not refer to the caller's struct.
    m_allowedDevices.add (new DEVICE_DATA (device));
}

void DeviceManager::RemoveAllowableDevices()
{
    m_allowedDevices.clear();
}

//==============================================================================
QORMidiMessage* DeviceManager::queueRequest (juce::uint32 flags, const std::function<bool (QORMidiMessage&)>& build)
{
    // `build` runs before this method returns and is not stored. That is why the callers' lambdas
    // may capture raw payload pointers and references: these need to stay valid only for the
    // duration of the Send call, not until the reply arrives.
    JUCE_ASSERT_MESSAGE_THREAD

    if (m_engine == nullptr)
        return nullptr;

    // Held by a unique_ptr until it is queued, so a builder that returns false frees the request
    // and the caller gets nullptr with neither queue touched.
    auto request = std::make_unique<QORMidiMessage> (requestTimeoutMs);
    if (! build (*request))
        return nullptr;

    // Set before the engine can see the request, since from then on another thread works with it.
    request->m_requesterFlags = flags;

    // The completion queue takes it before the engine does, so the queue's order is the send order.
    auto* queued = request.release();
    m_completionQueue.push_back (queued);
    // The engine shares the object, but deleting it remains this class's job. The returned pointer
    // is therefore only borrowed: unless `flags` holds DEVICE_REQUEST_KEPT,
    // ProcessCompletedMessages deletes the request once it is finished, and the caller must not
    // use the pointer after that.
    m_engine->EnqueueOutgoingMessage (queued);
    return queued;
}

QORMidiMessage* DeviceManager::queueMessage (const juce::MidiMessage& message, juce::uint32 flags)
{
    // Queues a ready-made message as it is. The expected reply count is left at its default, so
    // this suits messages with a single answer.
    return queueRequest (flags,
                         [&message] (QORMidiMessage& request)
                         {
                             request.setMidiMessage (message);
                             return true;
                         });
}

QORMidiMessage* DeviceManager::SendQueryModel (juce::uint32 flags)
{
    return queueRequest (flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_WhoAmI (m); }));
}

QORMidiMessage* DeviceManager::SendQueryVersion (juce::uint32 flags, juce::uint8 model)
{
    // queueRequest makes the same check, but it would come too late here: without an engine the
    // global model must stay as it was, because no probe goes out. When the probe does go out,
    // this method does not put the earlier model back.
    if (m_engine == nullptr)
        return nullptr;

    // Every later message is addressed to the model being probed.
    QORSysexMsg::g_deviceId = model;
    return queueRequest (flags,
                         plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Query_Version (m); }));
}

QORMidiMessage* DeviceManager::SendGetSysInfo (juce::uint32 flags)
{
    return queueRequest (flags,
                         plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Get_SysInfo (m); }));
}

QORMidiMessage* DeviceManager::QueryPatchNames (juce::uint8 bank, juce::uint8 patch, juce::uint32 flags)
{
    // The number of presets is known only from a version reply. Before one has arrived, or when
    // the count for that version is negative, nothing is queued and the caller gets nullptr.
    const int presetCount = m_versionReceived ? GetDevicePresetCount (m_version) : -1;
    if (presetCount < 0)
        return nullptr;

    // The builder gets the request itself instead of going through `plain`, so it can reach more
    // than the MIDI message, such as the expected reply count. The other builders called directly
    // on the request have the same access.
    return queueRequest (flags,
                         [bank, patch, presetCount] (QORMidiMessage& request)
                         {
                             QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM query;
                             query.bank = bank;
                             query.patch = patch;
                             return QORSysexMsg::Create_Sysex_Query_Name_By_Num (&request, &query, presetCount);
                         });
}

QORMidiMessage* DeviceManager::QueryPatchNum (juce::uint32 flags)
{
    return queueRequest (flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Patchnum (m); }));
}

QORMidiMessage* DeviceManager::QuerySceneNum (juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_SET_SCENE scene;
                                        // Query and change share one message type and differ only
                                        // in this value, so SendChangeScene called with 127 would
                                        // build the same message as this query. Unlike a change,
                                        // the query does not tell the engine to expect a
                                        // resynchronisation.
                                        scene.scene = currentSceneQuery;
                                        return QORSysexMsg::Create_Sysex_Set_Scene (m, &scene);
                                    }));
}

QORMidiMessage* DeviceManager::QueryCabinetName (juce::uint16 index, juce::uint32 flags)
{
    auto* request = queueRequest (flags,
                                  [index] (QORMidiMessage& r)
                                  {
                                      QORSysexMsg::PAYLOAD_GET_CABNAME query;
                                      query.cabNumber = index;
                                      return QORSysexMsg::Create_Sysex_Cabname (&r, &query);
                                  });
    if (request == nullptr)
        return nullptr;

    // The marks tell the reply handling that a bulk list is under way. They are set only once the
    // request is really queued, since ConsumeCabinetMark clears them through that request and a
    // mark without one would stay set. Setting them after queueing is early enough: completed
    // requests are processed on this same thread, so no reply can be handled in between. Any other
    // index is a single cabinet and leaves no mark.
    switch (index)
    {
        case allCabNamesIndex: m_fetchAllCabNames = true; break;
        case factoryCabNamesIndex: m_fetchFactoryCabNames = true; break;
        case userCabNamesIndex: m_fetchUserCabNames = true; break;
        default: break;
    }

    return request;
}

QORMidiMessage* DeviceManager::QueryPresetGrid (juce::uint32 flags)
{
    return queueRequest (flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Get_Grid (m); }));
}

QORMidiMessage* DeviceManager::QueryPresetName (juce::uint32 flags)
{
    return queueRequest (flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Query_Name (m); }));
}

QORMidiMessage* DeviceManager::QueryCpuUsage (juce::uint32 flags)
{
    return queueRequest (flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Cpu_Load (m); }));
}

QORMidiMessage* DeviceManager::QueryGetFlags (juce::uint32 flags)
{
    return queueRequest (flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Get_Flags (m); }));
}

QORMidiMessage* DeviceManager::QueryEffectStates (juce::uint32 flags)
{
    return queueRequest (flags, [] (QORMidiMessage& r) { return QORSysexMsg::Create_Sysex_Query_States (&r); });
}

QORMidiMessage* DeviceManager::QueryMidiChannel (juce::uint32 flags)
{
    return queueRequest (flags,
                         plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Get_Midi_Channel (m); }));
}

QORMidiMessage* DeviceManager::QueryDisplayOffset (juce::uint32 flags)
{
    return queueRequest (
        flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Get_Display_Offset (m); }));
}

QORMidiMessage* DeviceManager::SendPlaceEffect (juce::uint8 gridOffset, juce::uint16 effectId, juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [gridOffset, effectId] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_PLACE_EFFECT place;
                                        place.effectId = effectId;
                                        place.cell = gridOffset;
                                        return QORSysexMsg::Create_Sysex_Place_Effect (m, &place);
                                    }));
}

QORMidiMessage* DeviceManager::SendInitializeEffect (juce::uint16 effectId, juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [effectId] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_SET_DEFAULTS defaults;
                                        defaults.effectId = effectId;
                                        return QORSysexMsg::Create_Sysex_Set_Defaults (m, &defaults);
                                    }));
}

QORMidiMessage* DeviceManager::SendMoveEffect (const QORSysexMsg::PAYLOAD_MOVE_EFFECT* payload, juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    // The payload is read while the message is built, inside this call. The caller may change or
    // free it as soon as the method returns, and the same holds for the other methods that take a
    // payload pointer.
    return queueRequest (
        flags, plain ([payload] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Move_Effect (m, payload); }));
}

QORMidiMessage* DeviceManager::SendConnectEffect (const QORSysexMsg::PAYLOAD_CONNECT_EFFECT* payload,
                                                  juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    return queueRequest (flags, plain ([payload] (juce::MidiMessage* m)
                                       { return QORSysexMsg::Create_Sysex_Connect_Effect (m, payload); }));
}

QORMidiMessage* DeviceManager::SendSetName (const juce::String& name, juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [name] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_SETNAME payload;
                                        // The limit is taken from the payload's own array, so it
                                        // follows the field if its size ever changes.
                                        convertJuceStringToBrekvoxString (name, payload.name,
                                                                          (int) sizeof (payload.name));
                                        return QORSysexMsg::Create_Sysex_Set_Name (m, &payload);
                                    }));
}

QORMidiMessage* DeviceManager::SendPatchDump (const QORSysexMsg::PAYLOAD_PATCH_DUMP* payload, juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    // The exported preset is the answer to this request or nothing: an earlier dump must not be
    // written out under this preset's name when this one does not arrive.
    m_exportedPreset.reset();

    return queueRequest (flags,
                         [payload] (QORMidiMessage& r) { return QORSysexMsg::Create_Sysex_Patch_Dump (&r, payload); });
}

QORMidiMessage* DeviceManager::SendCabDump (const QORSysexMsg::PAYLOAD_CAB_DUMP* payload, juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    // Same rule as for the exported preset. The null check comes first, so a call without a
    // payload leaves the last export in place, while a request that fails to build has already
    // cleared it.
    m_exportedCabIr.reset();

    return queueRequest (flags,
                         [payload] (QORMidiMessage& r) { return QORSysexMsg::Create_Sysex_Cab_Dump (&r, payload); });
}

QORMidiMessage* DeviceManager::SendPatchPlusCabDump (juce::uint8 bank, juce::uint8 patch, juce::uint32 flags)
{
    // Shares m_exportedPreset with SendPatchDump, so starting either export discards the result of
    // the other. Take the earlier result before asking for the next one.
    m_exportedPreset.reset();
    return queueRequest (flags, [bank, patch] (QORMidiMessage& r)
                         { return QORSysexMsg::Create_Sysex_Patch_Plus_Cab_Dump (&r, bank, patch); });
}

QORMidiMessage* DeviceManager::SendGetParamInfo (juce::uint16 effectId, juce::uint16 paramId, juce::uint32 flags)
{
    // The cache is the request's record and later its reply's, also when nothing can be sent.
    m_paramInfo.effectId = effectId;
    m_paramInfo.paramId = paramId;

    return queueRequest (flags, plain ([this] (juce::MidiMessage* m)
                                       { return QORSysexMsg::Create_Sysex_Get_Param_Info (m, &m_paramInfo); }));
}

QORMidiMessage* DeviceManager::SendGetParamStrings (juce::uint16 effectId, juce::uint16 paramId, juce::uint32 flags)
{
    m_paramStrings.effectId = effectId;
    m_paramStrings.paramId = paramId;
    // Emptied before sending, so names from another parameter cannot mix with the new ones. If
    // nothing can be sent, the cache names the requested parameter with an empty list. There is
    // one such cache, so a second call redirects it to its own parameter.
    m_paramStrings.names.clear();

    return queueRequest (flags, plain ([this] (juce::MidiMessage* m)
                                       { return QORSysexMsg::Create_Sysex_Get_Param_Strings (m, &m_paramStrings); }));
}

QORMidiMessage* DeviceManager::SendGetAllParams (juce::uint16 effectId, juce::uint32 flags)
{
    m_allParams.effectId = effectId;
    m_allParams.values.clear();

    return queueRequest (flags, [this] (QORMidiMessage& r)
                         { return QORSysexMsg::Create_Sysex_Get_All_Params (&r, &m_allParams); });
}

QORMidiMessage* DeviceManager::SendModifierDump (juce::uint16 effectId, juce::uint32 flags)
{
    // The whole record is reset, not just the id, so no value from the previous effect's dump
    // remains while this one is being collected.
    m_modifierDump = {};
    m_modifierDump.effectId = effectId;

    return queueRequest (flags, [effectId] (QORMidiMessage& r)
                         { return QORSysexMsg::Create_Sysex_Modifier_Dump (&r, effectId); });
}

QORMidiMessage* DeviceManager::SendParamDump (juce::uint16 effectId, juce::uint32 flags)
{
    return queueRequest (flags, [effectId] (QORMidiMessage& r)
                         { return QORSysexMsg::Create_Sysex_Param_Dump (&r, effectId); });
}

QORMidiMessage* DeviceManager::SendParamSet (const QORSysexMsg::PAYLOAD_PARAM_SET_OUT* payload, juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    return queueRequest (
        flags, plain ([payload] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Param_Set (m, payload); }));
}

QORMidiMessage* DeviceManager::SendParamSetDirect (const QORSysexMsg::PAYLOAD_SET_PARAM_DIRECT* payload,
                                                   juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    return queueRequest (flags, plain ([payload] (juce::MidiMessage* m)
                                       { return QORSysexMsg::Create_Sysex_Set_Param_Direct (m, payload); }));
}

QORMidiMessage* DeviceManager::SendEffectXY (const QORSysexMsg::PAYLOAD_XY* payload, juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    return queueRequest (
        flags, plain ([payload] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Xy (m, payload); }));
}

QORMidiMessage* DeviceManager::SendEditEffect (juce::uint16 effectId, juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [effectId] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_EDIT_EFFECT edit;
                                        edit.effectId = effectId;
                                        return QORSysexMsg::Create_Sysex_Edit_Effect (m, &edit);
                                    }));
}

QORMidiMessage* DeviceManager::SendGetGraph (juce::uint32 flags)
{
    return queueRequest (flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Get_Graph (m); }));
}

QORMidiMessage* DeviceManager::SendGetGraphN (juce::uint8 graphNumber, juce::uint32 flags)
{
    return queueRequest (flags, plain ([graphNumber] (juce::MidiMessage* m)
                                       { return QORSysexMsg::Create_Sysex_Get_GraphN (m, graphNumber); }));
}

QORMidiMessage* DeviceManager::SendChangeScene (juce::uint16 scene, juce::uint32 flags)
{
    // The device announces the scene change with a resynchronisation message that is ours. It may come as
    // soon as the change is queued (the engine sends on its own thread), so it is expected before that.
    m_engine->SetResyncIgnore (true);

    auto* request = queueRequest (flags, plain (
                                             [scene] (juce::MidiMessage* m)
                                             {
                                                 QORSysexMsg::PAYLOAD_SET_SCENE payload;
                                                 payload.scene = scene;
                                                 return QORSysexMsg::Create_Sysex_Set_Scene (m, &payload);
                                             }));

    // With no request queued there will be no announcement to wait for. Left on, the setting could
    // swallow a resynchronisation that the device sends for a reason of its own.
    if (request == nullptr)
        m_engine->SetResyncIgnore (false);

    return request;
}

QORMidiMessage* DeviceManager::SendModifierGetInfo (const QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO* payload,
                                                    juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    return queueRequest (flags,
                         [payload] (QORMidiMessage& r)
                         {
                             // Written out instead of using `plain`, because the reply count
                             // depends on the payload.
                             juce::MidiMessage message;
                             if (! QORSysexMsg::Create_Sysex_Get_Modifier_Info (&message, payload))
                                 return false;

                             r.setMidiMessage (message);
                             // Asking for id 127 sets the expected count to 16, while an id such
                             // as 5 leaves it at 1. The count has to be in place before the
                             // request is queued, because the engine may send it at once and needs
                             // to know when the answers are complete.
                             if (payload->modifierId == allModifiers)
                                 r.m_expectedReplyCount = modifierInfoReplies;
                             return true;
                         });
}

QORMidiMessage* DeviceManager::SendModifierSet (const QORSysexMsg::PAYLOAD_MODIFIER_SET* payload, juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    return queueRequest (flags, plain ([payload] (juce::MidiMessage* m)
                                       { return QORSysexMsg::Create_Sysex_Modifier_Set (m, payload); }));
}

QORMidiMessage* DeviceManager::SendSetModifierDirect (const QORSysexMsg::PAYLOAD_SET_MODPARAM_DIRECT* payload,
                                                      juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    return queueRequest (flags, plain ([payload] (juce::MidiMessage* m)
                                       { return QORSysexMsg::Create_Sysex_Set_ModParam_Direct (m, payload); }));
}

QORMidiMessage* DeviceManager::SendModifier (const QORSysexMsg::PAYLOAD_MODIFIER* payload, juce::uint32 flags)
{
    if (payload == nullptr)
        return nullptr;

    return queueRequest (
        flags, plain ([payload] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Modifier (m, payload); }));
}

QORMidiMessage* DeviceManager::SendSavePatch (juce::uint8 bank, juce::uint8 patch, juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [bank, patch] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_SAVE_PATCH save;
                                        save.bank = bank;
                                        save.patch = patch;
                                        return QORSysexMsg::Create_Sysex_Save_Patch (m, &save);
                                    }));
}

// The device answers a recall with a preset-number message of its own. The sequencer keeps its recalls and
// knows their answers by the preset they name; the engine's expected mark, which goes with the newest notice,
// would also cover a notice of the device's own that comes after the answer.
QORMidiMessage* DeviceManager::SendPresetRecall (juce::uint8 bank, juce::uint8 patch, juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [bank, patch] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_RECALL_PATCH recall;
                                        recall.bank = bank;
                                        recall.patch = patch;
                                        return QORSysexMsg::Create_Sysex_Recall_Patch (m, &recall);
                                    }));
}

QORMidiMessage* DeviceManager::SendQueryTempoBpm (juce::uint32 flags)
{
    return queueRequest (flags, plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Bpm (m); }));
}

QORMidiMessage* DeviceManager::SendChangeTempo (juce::uint16 tempo, juce::uint32 flags)
{
    // The tempo has no message of its own for setting: it goes out as an ordinary parameter set on
    // the controllers effect. `set` is captured by value, and its address is used only while the
    // message is built.
    QORSysexMsg::PAYLOAD_PARAM_SET_OUT set;
    set.effectId = controllersEffectId;
    set.paramId = tempoParamId;
    set.operation = QORSysexMsg::PARAM_OP_SET;
    // Values out of range are brought to the nearest limit, not refused: 20 is sent as 30, 300 as
    // 250, and 120 stays 120.
    set.value = juce::jlimit (minimumTempo, maximumTempo, tempo);

    return queueRequest (
        flags, plain ([set] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Param_Set (m, &set); }));
}

QORMidiMessage* DeviceManager::SendGetPosition (juce::uint32 flags)
{
    return queueRequest (flags,
                         plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Get_Position (m); }));
}

QORMidiMessage* DeviceManager::SendMuteOperation (MUTE_OPERATION operation, juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [operation] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_MUTE mute;
                                        mute.operation = operation;
                                        return QORSysexMsg::Create_Sysex_Mute (m, &mute);
                                    }));
}

QORMidiMessage* DeviceManager::SendEditorDisconnect (juce::uint32 flags)
{
    return queueRequest (flags,
                         plain ([] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Editor_Disconnect (m); }));
}

QORMidiMessage* DeviceManager::SendDeleteCabIr (juce::uint16 cabinetIndex, juce::uint32 flags)
{
    return queueRequest (flags, plain (
                                    [cabinetIndex] (juce::MidiMessage* m)
                                    {
                                        QORSysexMsg::PAYLOAD_DELETE_CABIR remove;
                                        remove.cabNumber = cabinetIndex;
                                        return QORSysexMsg::Create_Sysex_Delete_Cabir (m, &remove);
                                    }));
}

void DeviceManager::BroadcastModifier_Enable (bool enable, juce::uint8 modifierIndex)
{
    // Fire and forget. The request is not returned, so the caller cannot tell whether it was
    // queued. With no flags set, it is deleted after processing and a time-out raises no alert.
    queueRequest (0, plain (
                         [enable, modifierIndex] (juce::MidiMessage* m)
                         {
                             QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER broadcast;
                             broadcast.enable = enable ? 1 : 0;
                             broadcast.index = modifierIndex;
                             return QORSysexMsg::Create_Sysex_Broadcast_Modifier (m, &broadcast);
                         }));
}

//==============================================================================
void DeviceManager::ProcessCompletedMessages()
{
    // Handles at most one request per call, and only the one at the front. A pending front request
    // holds back those behind it even when they are finished, which keeps replies in the order the
    // requests were sent.
    JUCE_ASSERT_MESSAGE_THREAD

    // A time-out alert runs a modal loop, whose timers may call here again: the nested call waits.
    if (m_processing || m_completionQueue.empty())
        return;

    auto* request = m_completionQueue.front();
    if (request == nullptr)
    {
        m_completionQueue.pop_front();
        return;
    }

    // Read once and used for every decision below, so all branches agree on the outcome even
    // though the engine works on its own thread.
    const auto state = request->GetMessageState();
    if (state == eQORMsgState_Pending)
        return;

    // Stays set until the method returns, which includes the handlers and the alert, and is reset
    // on every way out.
    const juce::ScopedValueSetter<bool> busy (m_processing, true);

    if (state == eQORMsgState_Complete)
    {
        // ProcessMessage has the first go at the reply; DispatchCompleted gets only what it
        // reports as not handled.
        if (! ProcessMessage (request))
            DispatchCompleted (request);
    }
    else
    {
        // A bulk name request that timed out must not leave its mark for a later single-name reply.
        ConsumeCabinetMark (request);
    }

    // Retired before any alert is shown, so nothing can process or delete it twice.
    m_completionQueue.pop_front();
    // Set after the handlers have run, so whoever holds a kept request and sees this flag knows
    // its reply has already been dealt with.
    request->m_requesterFlags |= DEVICE_REQUEST_PROCESSED;
    // Read before the alert: while the modal loop runs, the holder of a kept request may delete
    // it, so the request must not be read again afterwards.
    const bool kept = (request->m_requesterFlags & DEVICE_REQUEST_KEPT) != 0;

    if (state == eQORMsgState_TimedOut)
        ReportTimeOut (request);

    // A kept request now belongs to its holder, since the queue no longer has it and the
    // destructor will not delete it.
    if (! kept)
        delete request;
}

void DeviceManager::ProcessFinishedRequests()
{
    // Bounded by the queue's length, whatever a reply handler queues meanwhile.
    for (auto count = m_completionQueue.size(); count > 0 && ! m_completionQueue.empty(); --count)
    {
        const auto* head = m_completionQueue.front();
        // Stops at the first pending request, and when called from inside a handler or an alert,
        // where each call below would return without doing anything.
        if (m_processing || (head != nullptr && head->GetMessageState() == eQORMsgState_Pending))
            return;

        ProcessCompletedMessages();
    }
}

void DeviceManager::ReportTimeOut (QORMidiMessage* request)
{
    if ((request->m_requesterFlags & DEVICE_REQUEST_ALERT_TIMEOUT) == 0)
        return;

    // The text is complete before the alert opens, so the request is not needed while the modal
    // loop runs. Both counts are shown to tell a silent device from a partial answer: a request
    // for all modifiers that got nine replies reads "Recvd 9, expected 16".
    const auto text = "DeviceManager: Message timed out for opCode: "
                      + GetStringByValue (g_Sysex_Mesages, request->getSentMessageOpcode()) + ". Recvd "
                      + juce::String (request->getReceivedMessageCount()) + ", expected "
                      + juce::String (request->m_expectedReplyCount.load());

    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, text, {}, "OK");
}

// Clears the mark of a bulk cabinet name request and returns its index, or -1 when the request was
// for something else or for a single name. The mark is cleared by the call, so call it once per
// finished request and use the returned value.
int DeviceManager::ConsumeCabinetMark (QORMidiMessage* request)
{
    if (request->getSentMessageOpcode() != SYSEX_CABNAME)
        return -1;

    const auto& sent = request->getMidiMessage();
    // The index is read back from the message that was sent, because the request does not record
    // it separately. Two septets, low one first: bytes 0x7F and 0x01 give 127 + 128 = 255. The
    // field position comes from the same table that describes the outgoing message.
    const auto index = DecodeIntegerFromBuffer (&sent, SysExTable_GetIndex (g_CABNAME_Outgoing, 0), 2);

    switch (index)
    {
        case allCabNamesIndex: m_fetchAllCabNames = false; break;
        case factoryCabNamesIndex: m_fetchFactoryCabNames = false; break;
        case userCabNamesIndex: m_fetchUserCabNames = false; break;
        // A single-name request set no mark, so it must not clear one that a bulk request further
        // back in the queue still needs.
        default: return -1;
    }

    return (int) index;
}
