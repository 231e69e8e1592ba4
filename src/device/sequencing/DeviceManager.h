#pragma once

#include "device/model/effects/EffectManager.h"
#include "device/model/grid/QORGrid.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORMidiMessage.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/protocol/QORSysexMsg.h"

#include <deque>
#include <functional>
#include <set>
#include <vector>

// Marks a requester keeps on each of its requests (QORMidiMessage::m_requesterFlags).
enum DEVICE_REQUEST_FLAGS : juce::uint32
{
    DEVICE_REQUEST_KEPT = 1u << 0,          // the requester deletes the request itself after processing
    DEVICE_REQUEST_PROCESSED = 1u << 1,     // processed and removed from the completion queue
    DEVICE_REQUEST_ALERT_TIMEOUT = 1u << 2, // a time-out is shown to the user
};

// How SendMuteOperation leaves the device's outputs.
enum MUTE_OPERATION : juce::uint8
{
    MUTE_OPERATION_MUTE = 0,
    MUTE_OPERATION_RESTORE = 1,
};

// The device-facing half of the command sequencer: one builder per device request, the completion
// queue that retires each request in send order, the reply handlers that keep the mirror of the device,
// and the preset-name and cabinet-name caches. Message thread only, except the three values views read
// under their own locks. The command sequencer derives from it.
class DeviceManager
{
public:
    static constexpr unsigned int requestTimeoutMs = 3000;

    // Bulk cabinet-name requests.
    static constexpr juce::uint16 allCabNamesIndex = 0x3FFF;
    static constexpr juce::uint16 factoryCabNamesIndex = 0x3FFE;
    static constexpr juce::uint16 userCabNamesIndex = 0x3FFD;

    DeviceManager (QORMidiProcessing* engine, EffectManager* effects, GlobalConfiguration* settings);
    virtual ~DeviceManager();

    void AddAllowableDevice (const DEVICE_DATA& device);
    void RemoveAllowableDevices();

    //==============================================================================
    // Virtual operations
    virtual bool getCurrentPresetNum (juce::uint16& preset, juce::uint16& scene);
    virtual bool getCurrentBankPatch (juce::uint32& bank, juce::uint32& patch);
    virtual bool GetGrid (QORGrid& grid);
    virtual int GetUserCabStartIndex();
    virtual int GetScratchCabStartIndex();
    virtual int GetCabinetCount();
    virtual bool UpdateFromSysexPatchNum (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum);
    virtual void AmpBlockWasInserted() = 0;
    virtual void ProcessCompletedMessages();
    virtual bool ProcessMessage (QORMidiMessage* request) = 0;

    //==============================================================================
    // Request builders. Each returns the queued request, or null (nothing sent) without an engine or a
    // payload. The request stays in the completion queue until processed; the caller deletes it
    // afterwards only when it passed DEVICE_REQUEST_KEPT.
    QORMidiMessage* SendQueryModel (juce::uint32 flags);
    QORMidiMessage* SendQueryVersion (juce::uint32 flags, juce::uint8 model);
    QORMidiMessage* SendGetSysInfo (juce::uint32 flags);
    QORMidiMessage* QueryPatchNames (juce::uint8 bank, juce::uint8 patch, juce::uint32 flags);
    QORMidiMessage* QueryPatchNum (juce::uint32 flags);
    QORMidiMessage* QuerySceneNum (juce::uint32 flags);
    QORMidiMessage* QueryCabinetName (juce::uint16 index, juce::uint32 flags);
    QORMidiMessage* QueryPresetGrid (juce::uint32 flags);
    QORMidiMessage* QueryPresetName (juce::uint32 flags);
    QORMidiMessage* QueryCpuUsage (juce::uint32 flags);
    QORMidiMessage* QueryGetFlags (juce::uint32 flags);
    QORMidiMessage* QueryEffectStates (juce::uint32 flags);
    QORMidiMessage* QueryMidiChannel (juce::uint32 flags);
    QORMidiMessage* QueryDisplayOffset (juce::uint32 flags);
    QORMidiMessage* SendPlaceEffect (juce::uint8 gridOffset, juce::uint16 effectId, juce::uint32 flags);
    QORMidiMessage* SendInitializeEffect (juce::uint16 effectId, juce::uint32 flags);
    QORMidiMessage* SendMoveEffect (const QORSysexMsg::PAYLOAD_MOVE_EFFECT* payload, juce::uint32 flags);
    QORMidiMessage* SendConnectEffect (const QORSysexMsg::PAYLOAD_CONNECT_EFFECT* payload, juce::uint32 flags);
    QORMidiMessage* SendSetName (const juce::String& name, juce::uint32 flags);
    QORMidiMessage* SendPatchDump (const QORSysexMsg::PAYLOAD_PATCH_DUMP* payload, juce::uint32 flags);
    QORMidiMessage* SendCabDump (const QORSysexMsg::PAYLOAD_CAB_DUMP* payload, juce::uint32 flags);
    QORMidiMessage* SendPatchPlusCabDump (juce::uint8 bank, juce::uint8 patch, juce::uint32 flags);
    QORMidiMessage* SendGetParamInfo (juce::uint16 effectId, juce::uint16 paramId, juce::uint32 flags);
    QORMidiMessage* SendGetParamStrings (juce::uint16 effectId, juce::uint16 paramId, juce::uint32 flags);
    QORMidiMessage* SendGetAllParams (juce::uint16 effectId, juce::uint32 flags);
    QORMidiMessage* SendModifierDump (juce::uint16 effectId, juce::uint32 flags);
    QORMidiMessage* SendParamDump (juce::uint16 effectId, juce::uint32 flags);
    QORMidiMessage* SendParamSet (const QORSysexMsg::PAYLOAD_PARAM_SET_OUT* payload, juce::uint32 flags);
    QORMidiMessage* SendParamSetDirect (const QORSysexMsg::PAYLOAD_SET_PARAM_DIRECT* payload, juce::uint32 flags);
    QORMidiMessage* SendEffectXY (const QORSysexMsg::PAYLOAD_XY* payload, juce::uint32 flags);
    QORMidiMessage* SendEditEffect (juce::uint16 effectId, juce::uint32 flags);
    QORMidiMessage* SendGetGraph (juce::uint32 flags);
    QORMidiMessage* SendGetGraphN (juce::uint8 graphNumber, juce::uint32 flags);
    QORMidiMessage* SendChangeScene (juce::uint16 scene, juce::uint32 flags);
    QORMidiMessage* SendModifierGetInfo (const QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO* payload, juce::uint32 flags);
    QORMidiMessage* SendModifierSet (const QORSysexMsg::PAYLOAD_MODIFIER_SET* payload, juce::uint32 flags);
    QORMidiMessage* SendSetModifierDirect (const QORSysexMsg::PAYLOAD_SET_MODPARAM_DIRECT* payload, juce::uint32 flags);
    QORMidiMessage* SendModifier (const QORSysexMsg::PAYLOAD_MODIFIER* payload, juce::uint32 flags);
    QORMidiMessage* SendSavePatch (juce::uint8 bank, juce::uint8 patch, juce::uint32 flags);
    QORMidiMessage* SendPresetRecall (juce::uint8 bank, juce::uint8 patch, juce::uint32 flags);
    QORMidiMessage* SendQueryTempoBpm (juce::uint32 flags);
    QORMidiMessage* SendChangeTempo (juce::uint16 tempo, juce::uint32 flags);
    QORMidiMessage* SendGetPosition (juce::uint32 flags);
    QORMidiMessage* SendMuteOperation (MUTE_OPERATION operation, juce::uint32 flags);
    QORMidiMessage* SendEditorDisconnect (juce::uint32 flags);
    QORMidiMessage* SendDeleteCabIr (juce::uint16 cabinetIndex, juce::uint32 flags);
    void BroadcastModifier_Enable (bool enable, juce::uint8 modifierIndex);

    //==============================================================================
    // Reads of the mirrored device state (message thread; none sends anything)
    bool getVersionInformation (QORSysexMsg::PAYLOAD_QUERY_VERSION& version) const;
    bool getSystemInformation (QORSysexMsg::PAYLOAD_GET_SYSINFO& sysInfo) const;
    bool getIdentity (juce::uint8& model) const;
    bool findEffectIdInGrid (juce::uint16 effectId);
    bool GetNextAvailableEffectId (XJ5::EFFECT_TYPE type, juce::uint16& effectId);
    bool GetBlockConnections (int offset, juce::Array<juce::uint8>& inputs, juce::Array<juce::uint8>& outputs);
    bool GetEffectXYState (juce::uint16 effectId, XJ5::XY_STATE& state) const;
    bool IsEffectActive (juce::uint16 effectId, bool& disabled) const;
    bool SetEffectActive (juce::uint16 effectId, bool engaged);
    void GetParamData (QORSysexMsg::PAYLOAD_PARAM_SET_IN& out) const;
    void GetModifierData (QORSysexMsg::PAYLOAD_MODIFIER_SET_IN& out) const;
    void GetGraphData (float* out) const;
    int GetPresetTempo() const;
    int GetPresetTempoToUse() const;
    int GetCpuLoad() const;
    bool getEditFlag() const;
    juce::uint8 GetLastError();
    bool GetExportedPreset (juce::MemoryBlock& out) const;
    bool GetExportedCabIr (juce::MemoryBlock& out) const;

    //==============================================================================
    // Preset names
    void InitializePresetNames();
    bool HavePresetNamesBeenFetched (int first, int count) const;
    bool getPresetName (int index, juce::String& name) const;
    void GetAllPresetNames (juce::StringArray& names);
    void getCurrentPresetName (juce::String& name) const;
    bool UpdateLocalPresetName (int index, const juce::String& name);

    //==============================================================================
    // Cabinet names. Indexes: factory 0..F-1, user F..F+U-1, scratch pads F+U..F+U+S-1.
    void InitializeCabinetArrays();
    void HaveCabNamesBeenFetched (bool& factory, bool& user, bool& scratch) const;
    void GetCabNames (juce::StringArray& names, juce::Array<juce::uint16>& indexes, bool userOnly) const;
    void GetCabFormat (juce::Array<juce::uint8>& formats, bool userOnly) const;
    void GetScratchPadCabs (juce::StringArray& names,
                            juce::Array<juce::uint16>& indexes,
                            juce::Array<juce::uint8>& formats) const;
    bool GetCabName (juce::uint16 index, juce::String& name, juce::String& number);
    // A slot as cabinet uploads address it (the user slots, then the scratch pads), named for the user.
    juce::String DescribeCabSlot (int slot) const;
    bool UpdateLocalCabName (int slot, const juce::String& name, juce::uint8 format);
    bool UpdateLocalCabName (int slot, const juce::MemoryBlock& cabinetDump);

    // A slot (numbered as DescribeCabSlot numbers it) that an interrupted upload may have left part
    // written. Its listed name carries this mark until it is written whole or emptied; the mark outlives
    // name refreshes and reconnections.
    static constexpr const char* incompleteCabMark = "[incomplete] ";
    void SetCabIncomplete (int slot, bool incomplete);
    bool IsCabIncomplete (int slot) const;
    bool GetCabIndices (juce::uint16 cabEffect, int& left, int& right, bool both);
    void getAmpNames (juce::String& amp1, juce::String& amp2) const;

protected:
    // The Controllers block, its tempo parameter and its choice of which tempo to use.
    static constexpr juce::uint16 controllersEffectId = XJ5::ID_CONTROL;
    static constexpr juce::uint16 tempoParamId = 32;
    static constexpr juce::uint16 tempoToUseParamId = 33;

    // The cabinet list entry: the device's CABNAME record, whose flag byte is the IR format.
    using CABNAME = QORSysexMsg::CABNAME;

    // The common steps of every builder, for the derived class's own requests too: builds the request
    // (null, nothing queued, without an engine or when `build` fails), records it in the completion
    // queue and hands it to the engine.
    QORMidiMessage* queueRequest (juce::uint32 flags, const std::function<bool (QORMidiMessage&)>& build);
    QORMidiMessage* queueMessage (const juce::MidiMessage& message, juce::uint32 flags);

    //==============================================================================
    // Reply handlers, one per sent opcode
    bool ProcessQueryModel (QORMidiMessage* request);
    bool ProcessParamDump (QORMidiMessage* request);
    bool ProcessParamSet (QORMidiMessage* request);
    bool ProcessPatchDump (QORMidiMessage* request);
    bool ProcessPlaceEffect (QORMidiMessage* request);
    bool ProcessStatusReply (QORMidiMessage* request);
    bool ProcessSetModifierPayload (QORMidiMessage* request);
    bool ProcessQueryVersion (QORMidiMessage* request);
    bool ProcessQueryStates (QORMidiMessage* request);
    bool ProcessQueryName (QORMidiMessage* request);
    bool ProcessXy (QORMidiMessage* request);
    bool ProcessCabName (QORMidiMessage* request);
    bool ProcessMessageCpu (QORMidiMessage* request);
    bool ProcessPatchNum (QORMidiMessage* request);
    // The device's answer to the program's own query of its preset number, which the engine sent after it had
    // received `sentAfterArrivals` messages: taken in as a notice is.
    virtual bool UpdateFromPatchNumReply (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum,
                                          [[maybe_unused]] juce::uint64 sentAfterArrivals)
    {
        return UpdateFromSysexPatchNum (patchNum);
    }
    bool ProcessQueryNameByNum (QORMidiMessage* request);
    bool ProcessGetParamInfo (QORMidiMessage* request);
    bool ProcessMidiChannel (QORMidiMessage* request);
    bool ProcessModifierGetInfo (QORMidiMessage* request);
    bool ProcessCabDump (QORMidiMessage* request);
    bool ProcessGetAllParams (QORMidiMessage* request);
    bool ProcessGetGrid (QORMidiMessage* request);
    bool ProcessGetParamStrings (QORMidiMessage* request);
    bool ProcessSetScene (QORMidiMessage* request);
    bool ProcessGetFlags (QORMidiMessage* request);
    bool ProcessModifierDump (QORMidiMessage* request);
    bool ProcessModifier (QORMidiMessage* request);
    bool ProcessParamSetDirect (QORMidiMessage* request);
    bool ProcessMessageTempo (QORMidiMessage* request);
    bool ProcessGetGraph (QORMidiMessage* request);
    bool ProcessDisplayOffset (QORMidiMessage* request);
    bool ProcessBroadcastModifier (QORMidiMessage* request);
    bool ProcessMessageGetPosition (QORMidiMessage* request);
    bool ProcessPatchPlusCabDump (QORMidiMessage* request);
    bool ProcessGetSysInfo (QORMidiMessage* request);

    // Every finished request at the head of the completion queue, in send order, up to the first still
    // with the engine.
    void ProcessFinishedRequests();
    void DispatchCompleted (QORMidiMessage* request);
    void ReportTimeOut (QORMidiMessage* request);
    void StoreParamValue (const QORSysexMsg::PAYLOAD_PARAM_SET_IN& reply);
    // For a bulk cabinet-name request: clears its list mark and returns its index; else -1.
    int ConsumeCabinetMark (QORMidiMessage* request);
    juce::String ListedCabName (int slot, const juce::String& name) const;

    //==============================================================================
    QORMidiProcessing* m_engine;
    EffectManager* m_effects;
    GlobalConfiguration* m_settings;

    juce::OwnedArray<DEVICE_DATA> m_allowedDevices;
    int m_probeIndex = 0;

    std::deque<QORMidiMessage*> m_completionQueue;
    bool m_processing = false; // a request is being processed: a nested call waits

    // Request caches, which double as the caches of their replies.
    QORSysexMsg::PAYLOAD_GET_PARAM_INFO m_paramInfo;
    QORSysexMsg::PAYLOAD_GET_PARAM_STRINGS m_paramStrings;
    QORSysexMsg::PAYLOAD_GET_ALL_PARAMS m_allParams;
    QORSysexMsg::PAYLOAD_MODIFIER_DUMP m_modifierDump;
    QORSysexMsg::PAYLOAD_XY m_xy;

    // Reply caches
    bool m_identityReceived = false;
    juce::uint8 m_identityModel = 0;
    bool m_versionReceived = false;
    QORSysexMsg::PAYLOAD_QUERY_VERSION m_version;
    bool m_sysInfoReceived = false;
    QORSysexMsg::PAYLOAD_GET_SYSINFO m_sysInfo;

    mutable juce::CriticalSection m_presetNumLock;
    int m_currentPreset = -1;
    int m_currentScene = 0;

    char m_editName[32] {};
    QORSysexMsg::PAYLOAD_GRID m_gridReply;
    QORGrid m_grid;
    QORSysexMsg::PAYLOAD_QUERY_STATES m_states;
    QORSysexMsg::PAYLOAD_PARAM_SET_IN m_lastParam;
    juce::uint16 m_presetTempo = 30;
    juce::uint16 m_tempoToUse = 0;
    QORSysexMsg::PAYLOAD_MODIFIER_SET_IN m_lastModifierSetting;
    QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO m_modifierInfo;
    QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER m_modifierBroadcast;
    QORSysexMsg::PAYLOAD_MODIFIER m_lastModifier;
    bool m_positionValid = false;
    juce::uint8 m_position = 0;
    QORSysexMsg::PAYLOAD_GET_GRAPH m_graph;

    mutable juce::CriticalSection m_flagsLock;
    QORSysexMsg::PAYLOAD_GET_FLAGS m_flags;

    mutable juce::CriticalSection m_cpuLock;
    juce::uint8 m_cpuLoad = 0;

    juce::uint8 m_lastErrorOpcode = 0;
    juce::uint8 m_lastErrorCode = 0;

    juce::MemoryBlock m_exportedPreset;
    juce::MemoryBlock m_exportedCabIr;

    // Name caches
    std::vector<QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM> m_presetNames;
    std::vector<CABNAME> m_factoryCabs, m_userCabs, m_scratchCabs;
    std::set<int> m_incompleteCabs;
    // Set while a bulk name request of that list is outstanding.
    bool m_fetchAllCabNames = false;
    bool m_fetchFactoryCabNames = false;
    bool m_fetchUserCabNames = false;

private:
    JUCE_DECLARE_NON_COPYABLE (DeviceManager)
};
