#pragma once

#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/snapshots/SceneClipboard.h"
#include "device/protocol/SysExMultiMsgTimer.h"
#include "device/sequencing/DeviceManager.h"
#include "device/sequencing/OwnRecalls.h"
#include "device/sequencing/PresetChangeCodes.h"
#include "device/sequencing/PresetStateMachine.h"
#include "device/sequencing/SequencerProgressBar.h"

#include <juce_events/juce_events.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>

class BlockLibraryManager;

// The sequencer's device operations in priority order: when none runs, the first triggered one starts.
enum PRESET_MACHINE : int
{
    PM_MUTE_OUTPUTS,
    PM_EDITOR_DISCONNECT,
    PM_QUERY_DEVICE_VERSION,
    PM_INITIALIZATION,
    PM_RETRIGGER_MIDI_TRAFFIC,
    PM_QUERY_PARAM_DEFINITIONS,
    PM_BLOCK_LIBRARY_LOAD,
    PM_REFRESH_CONFIG,
    PM_REFRESH_PRESET_NAMES,
    PM_REFRESH_CAB_NAMES,
    PM_REFRESH_CAB_NAME,
    PM_IMPORT_PRESET_CAB_BUNDLE,
    PM_RECALL_PRESET,
    PM_SAVE_PRESET,
    PM_FILE_SNAPSHOT,
    PM_SAVE_PRESET_CAB_BUNDLE,
    PM_PASTE_PRESET,
    PM_CLEAR_PRESET,
    PM_INITIALIZE_PRESET,
    PM_QUERY_CURRENT_PRESET_NUMBER,
    PM_CHANGE_PRESET,
    PM_LOAD_PRESET,
    PM_FILE_EXPORT_TO_SYSEX,
    PM_FILE_EXPORT_TO_TEMPLATES,
    PM_GET_PRESET_DATA,
    PM_FILE_EXPORT_CSV,
    PM_RESYNC_PRESET,
    PM_EXPORT_PRESET_CAB_BUNDLE,
    PM_GET_CAB_IR_DATA,
    PM_CHANGE_SCENE,
    PM_SET_NAME,
    PM_BLOCK_COPY,
    PM_DELETE_BLOCK,
    PM_INSERT_BLOCK,
    PM_BLOCK_PASTE,
    PM_INITIALIZE_BLOCK,
    PM_BLOCK_CONNECT,
    PM_BLOCK_SWAP,
    PM_MOVE_BLOCK,
    PM_INSERT_AND_CONNECT,
    PM_QUERY_EFFECT_ALL_PARAMS,
    PM_QUERY_EFFECT_SUBSET_PARAMS,
    PM_SET_PARAM_DIRECT,
    PM_SET_PARAM,
    PM_SET_MULTIPLE_PARAMS,
    PM_SET_XY,
    PM_QUERY_EFFECT_GRAPH_INDEX,
    PM_SCENE_PASTE,
    PM_SCENE_PASTE_ALL,
    PM_SCENE_SWAP,
    PM_SCENE_BLOCK_BYPASS,
    PM_SCENE_BLOCK_SET_XY,
    PM_XY_CLIPBOARD,
    PM_MODIFIERID_QUERY_VALUES,
    PM_SET_MODIFIER,
    PM_SET_MODIFIER_DIRECT,
    PM_SET_TEMPO,
    PM_SET_TEMPO_TO_USE,
    PM_QUERY_BLOCK_STATES,
    PM_BLOCK_LIBRARY_QUERY,
    PM_BLOCK_LIBRARY_QUERY_ALL,
    PM_SET_FOOTSWITCH_GRID,
    PM_GET_FOOTSWITCH_GRID,
    PM_QUERY_AMP_NAMES,
    PM_BYPASS_BLOCK,
    PM_BYPASS_ALL_BLOCKS,
    PM_KM9_SET_LAYOUT,
    PM_MANAGE_PRESET,
    PM_IMPORT_USER_CAB,
    PM_DELETE_CAB,
    PM_MACHINE_COUNT
};

// What ExportPreset fetches the preset for.
enum EXPORT_OPERATION : int
{
    EXPORT_OPERATION_SYSEX = 0,
    EXPORT_OPERATION_CSV = 1,
    EXPORT_OPERATION_GET_DATA = 2,
    EXPORT_OPERATION_SNAPSHOT = 3,
    EXPORT_OPERATION_TEMPLATE = 4,
    EXPORT_OPERATION_PRESET_CAB_BUNDLE = 5,
};

// Block data to paste: the block's complete parameter stream and its modifiers.
struct CLIPBOARD_BLOCK
{
    juce::uint16 effectId = 0; // copied from; 0 = none
    juce::MemoryBlock params;
    juce::Array<QORSysexMsg::PAYLOAD_MODIFIER> modifiers;
};

// The command sequencer: every device operation is a PresetStateMachine started by a trigger and
// stepped by the ticks of the main timer, one machine and one request at a time. Views learn of a
// machine's start and end through change codes: each posted code is delivered by one tick of the main
// timer (hasPendingChangeCode, then the change message, then getChangeCode).
//
// Message thread only, except the change-code queue, which has its own lock.
class PresetManager : public DeviceManager, public juce::ChangeBroadcaster
{
public:
    PresetManager (QORMidiProcessing* engine,
                   Xj5EffectManager* effects,
                   GlobalConfiguration* settings,
                   const QORMillisecondClock& clock = QORMillisecondClock::system());
    ~PresetManager() override;

    // The program's sequencer on the program's engine, effect model and settings; null after
    // deleteInstance, never built twice.
    static PresetManager* getInstance();
    static void deleteInstance();

    //==============================================================================
    // The tick. Normal mode steps one machine; stop mode (a port is missing) ends every machine that is
    // not waiting for its request, reporting a stream it cut off. Either then processes one finished
    // request. A call made while a tick is running (from a modal box inside it) does nothing.
    //
    // With a heartbeat set, normal mode then takes in every finished request and goes on stepping while
    // each step moves something (a state, a request sent or let go, a machine stopped) and the rules let
    // it step: it stops where the device, the delivery of a change code or a time is awaited.
    void ProcessLoop (bool stopMode);

    // The tick of the heartbeat that calls ProcessLoop, so that the device, not the tick's interval, sets
    // the pace. The sequencer calls it on the message thread, outside any tick of its own, as soon as a
    // tick would find work at once: a request let go by the engine, a change code to deliver. A reply that
    // arrives while a tick is held by a modal box is taken in at once and the machine goes on when that
    // tick ends. The heartbeat keeps its own guard: a tick of its own still running is not started again.
    // Empty (the default): the sequencer waits for the heartbeat's next tick.
    void SetHeartbeat (std::function<void()> tick);

    // Whether the next tick has anything to do: a machine triggered, a request or reply to take in, a code
    // to deliver, a report to show. A heartbeat may rest while there is none.
    bool HasPendingWork() const;

    // Takes the next posted code for delivery; true when there was one.
    bool hasPendingChangeCode();

    // The code being delivered, with its ok and begin flags (either pointer may be null).
    int getChangeCode (bool* ok, bool* begin);

    bool IsStateMachineRunning();
    // A run is going, a save the user asked for is still to run, or the outputs a stopped run muted are about
    // to be given back: communication must not pause before (the device would stay silent while paused).
    bool HasRunToFinish()
    {
        return IsStateMachineRunning() || IsUserSavePending() || GetStateMachine (PM_MUTE_OUTPUTS).IsTriggered();
    }
    PresetStateMachine* GetRunningStateMachine();
    const PresetStateMachine& GetStateMachine (PRESET_MACHINE id) const { return *m_machines.getUnchecked (id); }

    // A save of the edit buffer into a slot that the user asked for is triggered and has not ended.
    bool IsUserSavePending() const;

    void SetProgressBar (SequencerProgressBar* bar) { m_progressBar = bar; }
    void SetGlobalHourGlassCursor (bool show);

    //==============================================================================
    // Device notices
    // A preset-number notice the device sent, judged once as it is read (TakeNotice) and acted on whichever way it
    // came: the confirmation a run waits for ends its wait, the answer to the program's own recall is where the runs
    // behind it write, and anything else is the device's own doing (`devicesOwn`), which the runs that keep to
    // one preset hear of. True when the preset is read again: for news of the program's own, and for the device's
    // own change only when `reloadDevicesOwn` (else the heartbeat pauses). Nothing is read while paused.
    bool TakeDeviceNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum, bool reloadDevicesOwn, bool& devicesOwn);
    // TakeDeviceNotice, reloading the device's own changes too.
    bool UpdateFromSysexPatchNum (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum) override;
    bool UpdateFromResync();
    // Communication resumes after a pause: what the device may have changed meanwhile (its preset names,
    // its cabinets, the preset it holds) is read again.
    void ReadDeviceAfterPause();
    void IgnoreAllResync (bool ignore) { m_ignoreAllResync = ignore; }
    void IgnoreAllPatchNum (bool ignore) { m_ignoreAllPatchNum = ignore; }
    int GetCountPatchNumIgnored() const { return m_patchNumIgnoredCount; }

    bool GetGrid (QORGrid& grid) override;
    void AmpBlockWasInserted() override;
    bool ProcessMessage (QORMidiMessage* request) override;

    void GetFootswitchGrid (QORSysexMsg::PAYLOAD_FSGRID& grid) const { grid = m_footswitchGrid; }
    QORMidiMessage* SendFsGrid (QORSysexMsg::PAYLOAD_FSGRID* grid, juce::uint32 flags);
    QORMidiMessage* SendLayoutSet (const QORSysexMsg::PAYLOAD_LAYOUT_SET& layout, juce::uint32 flags);

    //==============================================================================
    // Triggers: true when the operation was started; false while it already runs (unless noted) or
    // when its arguments are refused.
    bool MuteOutputs (juce::uint32 muteOperation);
    bool DisconnectEditor();
    bool QueryDeviceVersion();
    bool InitializeManager();
    bool RetriggerMidiTraffic();
    bool QueryParamDefinitions();
    bool BlockLibrary_LoadFromDisk();
    bool RefreshConfig();
    bool RefreshPresetNames (juce::uint8 bank, juce::uint8 patch);
    bool RefreshCabNames (bool factory, bool user, bool scratchPad);
    bool RefreshCabName (juce::uint16 cabIndex);
    bool RecallPreset (juce::uint8 bank, juce::uint8 patch);
    bool SavePreset (juce::uint8 bank, juce::uint8 patch);
    bool ExportPreset (juce::uint8 bank, juce::uint8 patch, EXPORT_OPERATION operation);
    bool PastePreset (juce::uint8 bank, juce::uint8 patch, const juce::MemoryBlock* dump, bool waitPatchNum);
    bool ClearPreset();
    bool InitializePreset();
    bool QueryCurrentPresetNumber();
    bool ChangePreset (int presetNumber, bool unused, bool waitPatchNum);
    bool ChangeBankPreset (int presetInBank, bool unused, bool waitPatchNum);
    bool LoadPresetData();
    // Cabinet slots here and in ImportUserCab are numbered as uploads address them: the user slots, then the
    // scratch pads (DescribeCabSlot).
    bool ExportCabIr (juce::uint16 cabSlot);
    bool ChangeScene (juce::uint16 scene);
    void ChangePresetName (const juce::String& name);
    bool RemoveEffectAtGridOffset (juce::uint8 cell);
    bool InsertEffectAtGridOffset (juce::uint8 cell, juce::uint16 effectId);
    bool InsertEffects (const juce::Array<QORSysexMsg::INSERT_DATA>& inserts);
    bool ConnectBlocks (const juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT>& connects);
    bool MoveEffectAt (juce::uint8 cell, SysEx_Move_Effect_Direction direction, juce::uint8 count);
    bool InsertAndConnect (const juce::Array<QORSysexMsg::INSERT_DATA>& inserts,
                           const juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT>& connects);
    bool QueryEffectParameters (juce::uint16 effectId, bool selectOnDevice);
    bool QueryEffectMultiParameters (const juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT>& params);
    bool SetParameterDirect (juce::uint16 effectId, juce::uint16 paramId, float value);
    bool SetParameter (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 value);
    bool SetParameterIncrement (juce::uint16 effectId, juce::uint16 paramId, bool up, bool coarse);
    bool SetParameterDefault (juce::uint16 effectId, juce::uint16 paramId);
    bool SetMultiParameters (const juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT>& params);
    bool SetEffectXyState (juce::uint16 effectId, XJ5::XY_STATE state);
    bool QueryGraphData (juce::uint16 effectId, juce::uint8 graphIndex);
    bool QueryModifyParameters (juce::uint16 effectId, const juce::Array<juce::uint16>& paramIds);
    bool SetModifier (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting, juce::uint16 value);
    bool SetModifierIncrement (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting, bool up, bool coarse);
    bool SetModifierDefault (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting);
    bool SetModifierDirect (juce::uint16 effectId, juce::uint16 paramId, juce::uint16 setting, float value);
    bool SetPresetTempo (juce::int16 bpm);
    bool SetPresetTempoToUse (juce::uint16 mode);
    bool QueryBlockStates();
    bool BlockLibrary_QueryBlockData (juce::uint16 effectId);
    bool SetFootswitchGrid (const std::vector<QORSysexMsg::FOOTSWITCH_DATA>& entries);
    bool QueryFootswitchGrid();
    bool ToggleBypassState (juce::uint16 effectId, bool bypass);
    bool BypassAllBlocks (bool bypass);
    bool SetLayoutParameter (int scene, juce::uint16 paramId, juce::uint16 value);
    bool DeleteUserCab (juce::uint16 cabSlot);

    //==============================================================================
    // Block, scene and X/Y clipboards
    bool BlockClipboard_CopyBlock (juce::uint16 effectId);
    bool BlockClipboard_PasteBlock (juce::uint16 effectId, const CLIPBOARD_BLOCK* data);
    bool BlockClipboard_HasData() const { return ! m_blockClipboard.params.isEmpty(); }
    juce::uint16 BlockClipboard_GetCopiedEffectId() const { return m_blockClipboard.effectId; }
    bool BlockLibrary_GetBlockData (juce::uint16 effectId,
                                    juce::MemoryBlock& params,
                                    std::vector<QORSysexMsg::PAYLOAD_MODIFIER>& modifiers) const;

    bool SceneClipboard_HasData() const { return m_sceneClipboard.fixed.scene >= 0; }
    bool SceneClipboard_CopyScene();
    bool SceneClipboard_PasteScene();
    bool SceneClipboard_PasteAll();
    bool SceneClipboard_Swap (juce::uint16 targetScene);
    bool SceneClipboard_ToggleBypassState (juce::uint16 effectId, bool bypass);
    bool SceneClipboard_SetXyState (juce::uint16 effectId, XJ5::XY_STATE state);

    bool XYClipboard_Copy (juce::uint16 effectId, XJ5::XY_STATE state);
    bool XYClipboard_Paste (juce::uint16 effectId, XJ5::XY_STATE target);
    void XYClipboard_XtoY (juce::uint16 effectId, XJ5::XY_STATE from, XJ5::XY_STATE to);
    void XYClipboard_SwapXY (juce::uint16 effectId);
    void XYClipboard_GetString (juce::String& text) const;
    juce::uint16 XYClipboard_GetEffectId() const;

    bool CopySceneToClipboard (SceneClipboard& clipboard);
    void GetSceneSpecificParameters (juce::uint16 scene,
                                     const SceneClipboard* from,
                                     juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT>& params);

    //==============================================================================
    // Stream uploads, cabinet transfers and preset-cabinet bundles
    static bool PastePreset_SetStartMsg (juce::uint8 bank, juce::uint8 patch, juce::MemoryBlock& stream);
    static bool PasteBlock_SetStartMsg (juce::uint16 effectId, juce::MemoryBlock& stream);
    static bool ImportCabIr_SetStartMsg (juce::uint16 cabSlot, juce::MemoryBlock& stream);
    bool PastePreset_ConvertData (const juce::MemoryBlock& stream) const;

    bool ManagePreset (int presetNumber, const juce::MemoryBlock* dump, const juce::String* name);
    bool ImportUserCab (juce::uint16 cabSlot, const juce::MemoryBlock& dump);
    bool PresetBundle_Import (juce::uint8 bank,
                              juce::uint8 patch,
                              juce::uint8 cabFlags,
                              const juce::Array<juce::MemoryBlock*>& dumps);
    // The destination of a cab position that the save leaves as it is: its channel keeps the cabinet it uses,
    // and the bundle's cabinet is uploaded nowhere.
    static constexpr juce::uint16 bundleCabLeftAsIs = 0xFFFF;
    void PresetBundle_Save (juce::uint8 bank,
                            juce::uint8 patch,
                            juce::uint16 slot1,
                            bool user1,
                            juce::uint16 slot2,
                            bool user2,
                            juce::uint16 slot3,
                            bool user3,
                            juce::uint16 slot4,
                            bool user4);
    void PresetBundle_ClearData();
    bool PresetBundle_HasData() const { return m_bundle.hasData; }
    juce::uint8 PresetBundle_GetCabFlags() const { return m_bundle.hasData ? m_bundle.cabFlags : 0; }

    //==============================================================================
    // Block edits whose work data comes from the mirror: the block's reset keeping its type (and cabinets),
    // and two cells trading blocks while the cables stay.
    bool InitializeEffect (juce::uint16 effectId, bool keepType);
    bool SwapBlocks (juce::uint8 cellA, juce::uint8 cellB);

    // The library that "Block Library Load" scans (not owned); getInstance sets the program's.
    void SetBlockLibrary (BlockLibraryManager* library) { m_blockLibrary = library; }

    // What the grid editor says of a status with which the device refused a grid write (empty: nothing). The
    // report of a refused grid operation holds it, so that one refusal is told in one alert.
    using RefusalReasons = std::function<juce::String (juce::uint8 status)>;
    void SetRefusalReasons (RefusalReasons reasons) { m_refusalReasons = std::move (reasons); }

protected:
    // What a state does (codes 4 and up; the sequencer runs 0 to 3 itself). An action that sends builds
    // its request with DEVICE_REQUEST_KEPT only while IsRequestSlotEmpty() and hands it to
    // SetPendingRequest. A walking state sends its current item and leaves it in place: the item is
    // finished by the completion rule once answered. Returns true when the action ended the step itself
    // (stopped or moved the machine), false to let the completion rule decide.
    virtual bool ExecuteStateAction (PresetStateMachine& machine, int stateCode);

    // The current item of a state is done: answered, sent nothing, or given up after its time-outs. Drops
    // the head of a walked list; a state that walks by a counter moves its counter here, never when
    // sending, so that a retry sends the same item.
    virtual void FinishStateItem (PresetStateMachine& machine);

    // The state actions by family, each in its own source file. Each answers false for a state it does not
    // own; for its own states it sets `endedStep` as ExecuteStateAction returns it, or moves the state's
    // counter in the Finish form.
    bool ExecuteDeviceStateAction (PresetStateMachine& machine,
                                   int stateCode,
                                   bool& endedStep); // device, presets, names, cabinets
    bool ExecuteBlockStateAction (PresetStateMachine& machine,
                                  int stateCode,
                                  bool& endedStep); // grid, parameters, modifiers, definitions
    bool ExecuteSceneStateAction (PresetStateMachine& machine,
                                  int stateCode,
                                  bool& endedStep); // scenes, X/Y states, clipboards
    bool ExecuteUploadStateAction (PresetStateMachine& machine,
                                   int stateCode,
                                   bool& endedStep); // uploads, cabinet transfers, bundles
    bool FinishBlockStateItem (PresetStateMachine& machine, int stateCode);
    bool FinishSceneStateItem (PresetStateMachine& machine, int stateCode);

    bool IsRequestSlotEmpty() const { return m_pendingRequest == nullptr; }
    void SetPendingRequest (QORMidiMessage* request);
    PresetStateMachine& Machine (PRESET_MACHINE id)
    {
        JUCE_ASSERT_MESSAGE_THREAD
        return *m_machines.getUnchecked (id);
    }
    // The paced uploader steps on its own timer; tests step it directly.
    SysExMultiMsgTimer& Uploader() { return m_uploader; }

    // An answer to the program's own request is no move of the device.
    bool UpdateFromPatchNumReply (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum,
                                  juce::uint64 sentAfterArrivals) override;

    // The preset the device named last, in a notice or an answer: also one a run awaited or the sequencer
    // ignored, which the device manager does not take in.
    int m_announcedPreset = -1;

private:
    struct ChangeCode
    {
        int code = 0;
        bool ok = false;
        bool begin = false;
    };

    // How long a run waits for the device to confirm a preset change.
    static constexpr juce::uint32 patchNumWaitMs = 2000;
    // The Cab block's cabinet choices for its left and right channels.
    static constexpr juce::uint16 cabLeftParamId = 0;
    static constexpr juce::uint16 cabRightParamId = 2;

    void DefineMachines();
    bool IsValidBlock (juce::uint16 effectId) const;
    bool IsChangeCodePending() const;
    void PostChangeCode (int code, bool ok, bool begin);

    static juce::String DescribeRequest (const PresetStateMachine& machine);
    // "\n\nWritten: a, b.", "\n\nPossibly written (...): c." and "\n\nNot written: d." for the lists that are
    // not empty.
    static juce::String DescribeWrittenLists (const juce::StringArray& written,
                                              const juce::StringArray& notWritten,
                                              const juce::StringArray& possiblyWritten = {});
    void RunStopMode (bool spareUserSaves);
    PresetStateMachine* MachineInTurn();
    PresetStateMachine* NextToBegin();
    static bool StartsWithRecall (const PresetStateMachine& machine);
    void RunWhileReady();
    // A machine was triggered: with a heartbeat, its first step need not wait for the tick's interval.
    void AskForTick();
    void HandleWakeUp();
    void StepMachine (PresetStateMachine& machine);
    bool RunFrameworkState (PresetStateMachine& machine, int stateCode);
    void ApplyCompletionRule (PresetStateMachine& machine);
    bool ReleaseFinishedRequest();
    // Whether the one who stops a run has already told the user why.
    enum class StopNotice
    {
        report,
        alreadyShown,
    };
    void
    StopMachine (PresetStateMachine& machine, STATE_MACHINE_EXIT_CODE exitCode, StopNotice notice = StopNotice::report);
    bool IsOutputsRestore (const PresetStateMachine& machine) const;
    bool IsRestoreOfMutedOutputs (const PresetStateMachine& machine) const;
    void RestoreOutputsOnReconnect();
    static juce::uint8 StatusOf (const QORMidiMessage& request);
    juce::uint8 RefusalOf (const PresetStateMachine& machine, const QORMidiMessage& request) const;
    void ShowPendingReports();
    bool IsUserSave (const PresetStateMachine& machine) const;
    void StartDeferredDisconnect();
    PresetStateMachine* Start (PRESET_MACHINE id);
    void ForgetPresetValues();
    void ForgetPresetContent();
    void ForgetBlockAt (juce::uint8 cell);

    // State actions' helpers
    QORMidiMessage* SendVersionQuery (PresetStateMachine& machine);
    // What a read of the preset's data (or the connection's read of the system information) fetches, in words; empty
    // for any other request of `machine`.
    juce::String PresetDataReadOf (const PresetStateMachine& machine) const;
    bool PresetDataAnswerReads (const PresetStateMachine& machine, QORMidiMessage& request) const;
    bool AnswerReads (const PresetStateMachine& machine, QORMidiMessage& request) const;
    void FailUnreadableAnswer (PresetStateMachine& machine);
    // The device's number of a cabinet slot as uploads address it: its reads, deletes, name queries and the
    // Cab block's choices count the factory cabinets first.
    int CabNumberOfSlot (int cabSlot);
    void EndLocalStep (PresetStateMachine& machine, bool& endedStep);
    int ShuntBeforeInsert (const PresetStateMachine& machine) const;
    void ExecuteGridWalk (PresetStateMachine& machine, int stateCode, bool& endedStep);
    void ExecuteDefinitionWalk (PresetStateMachine& machine, int stateCode, bool& endedStep);
    void ExecuteModifierWalk (PresetStateMachine& machine, int stateCode, bool& endedStep);

    // What the device holds, read back after a refused grid write or a relative request's lost answer.
    static bool ChangesGrid (const PresetStateMachine& machine);
    static bool IsRelativeRequest (const PresetStateMachine& machine);
    static WRITTEN_ITEM RelativeItem (const PresetStateMachine& machine);
    juce::int32 RelativeBefore (const PresetStateMachine& machine) const;
    QORMidiMessage* SendReadBack (const PresetStateMachine& machine);
    enum class READ_BACK_VERDICT
    {
        done,    // the request was carried out: the run goes on
        notDone, // the device holds what it held before: the request is sent again
        unknown, // neither: the run stops, the request possibly carried out
        unread,  // no answer that reads: read again
    };
    READ_BACK_VERDICT JudgeReadBack (const PresetStateMachine& machine, const QORMidiMessage& request) const;
    static bool AnswerNamesWrite (const PresetStateMachine& machine, const QORMidiMessage& request);
    static juce::uint16 BlockOfValueWrite (const PresetStateMachine& machine);
    void ForgetValueInDoubt (const PresetStateMachine& machine);
    void TakeReadBack (PresetStateMachine& machine, READ_BACK_VERDICT verdict);
    static bool IsSceneChange (int stateCode);
    // `readBack`: the device refused the read-back, not the request it follows.
    void FailRefusedRun (PresetStateMachine& machine, juce::uint8 status, bool readBack);

    const QORMillisecondClock& m_clock;
    Xj5EffectManager* m_xj5Effects;
    SequencerProgressBar* m_progressBar = nullptr;
    QORSysexMsg::PAYLOAD_FSGRID m_footswitchGrid;

    mutable juce::CriticalSection m_changeCodeLock;
    std::deque<ChangeCode> m_postedCodes;
    ChangeCode m_deliveredCode;

    SceneClipboard m_sceneClipboard;

    // Clipboards, the paced uploader and the pending bundle (scene, X/Y and upload state families).
    struct XY_CLIPBOARD
    {
        juce::uint16 effectId = 0; // also the target of the last X/Y operation
        XJ5::XY_STATE requested = XJ5::XY_STATE_Y;
        std::unique_ptr<EffectValues> values; // the copied set, under the id it was copied from; null = none
        XJ5::XY_STATE copied = XJ5::XY_STATE_X;
        juce::Array<QORSysexMsg::PAYLOAD_MODIFIER> modifiers;
    };

    struct PRESET_BUNDLE
    {
        bool hasData = false;
        juce::uint8 bank = 0, patch = 0;
        juce::MemoryBlock presetDump;
        juce::uint8 cabFlags = 0;
        juce::OwnedArray<juce::MemoryBlock> cabDumps;
        juce::uint16 nextCab = 0;
        juce::int16 scratchOffset = 0;
        juce::Array<std::pair<juce::int32, juce::int32>> savePairs; // {bundle cabinet, destination slot}
        juce::int32 nextPair = 0;
        juce::int32 pairsWritten = 0;         // pairs whose cabinet a save has written whole, in pair order
        juce::Array<juce::int32> importSlots; // the scratch-pad slot each cabinet pass of an import writes, -1 none
        bool left = false;       // the edit buffer was left or reloaded while the import ran: forgotten at its end
        juce::uint32 serial = 0; // counts the bundles let go: one a save took is still the edit buffer's while equal
        juce::uint32 saving = 0; // the bundle a save was asked for
        juce::Array<juce::MemoryBlock> saveCabs; // the cabinet of each pair, taken at the save's ask
    };

    juce::uint8 ConnectedModel() const;
    bool StartUpload (PresetStateMachine& machine, const juce::String& title);
    bool CheckUpload (PresetStateMachine& machine, const juce::String& title);
    juce::String DescribeUploadTarget (const PresetStateMachine& machine) const;
    bool IsUploadInFlight (const PresetStateMachine& machine) const;
    void StopCutUpload (PresetStateMachine& machine, STATE_MACHINE_EXIT_CODE exitCode);
    void FailCutUpload (PresetStateMachine& machine,
                        STATE_MACHINE_EXIT_CODE exitCode,
                        const juce::String& title,
                        const juce::String& reason);
    juce::String DescribeBundleSave (const PresetStateMachine& machine, bool inFlightNamed) const;
    void ListBundleCabs (const PresetStateMachine& machine,
                         bool inFlightNamed,
                         juce::StringArray& written,
                         juce::StringArray& notWritten) const;
    void FailUpload (PresetStateMachine& machine,
                     STATE_MACHINE_EXIT_CODE exitCode,
                     const juce::String& title,
                     const juce::String& text);
    bool StartXYClipboard (PRESET_CHANGE_CODE beginCode, const std::vector<int>& states);
    void ForgetBundle();
    void ForgetBundleAtAsk (bool replaced);

    // Runs that write into the edit buffer of one preset (and the scene operations, into one scene) keep
    // to it when the device moves under them; each says what it wrote when it stops part-way.
    struct RUN_GUARD
    {
        PRESET_MACHINE id;
        bool scene;       // writes into one scene at a time, not the preset as a whole
        bool bundle;      // works on an imported bundle, which a reload of the same preset takes away
        const char* noun; // what the report calls the run
    };
    const RUN_GUARD* GuardOf (const PresetStateMachine& machine) const;
    void ArmRunGuard (PresetStateMachine& machine);
    void StartRunGuard (PresetStateMachine& machine);
    bool FollowsOwnRecall (const PresetStateMachine& machine, juce::uint64 recallOrder, int recalled) const;
    bool FollowsOwnRecallUnder (const PresetStateMachine& machine) const;
    const PresetStateMachine* LaterOwnRecall (const PresetStateMachine& machine, juce::uint64 recallOrder) const;
    bool FollowsLaterOwnRecall (const PresetStateMachine& machine, juce::uint64 recallOrder) const;
    int PresetShown() const;
    void NoteRecallAsked (const PresetStateMachine& recall);
    void MoveByOwnRecall (PresetStateMachine& machine, int preset, juce::uint64 arrival);
    void NoteOwnRecallTaken (const PresetStateMachine& recall);
    void FollowOwnRecall (
        PresetStateMachine& machine, juce::uint64 recallOrder, int preset, juce::uint64 arrival, bool keepsMove);
    void TakeFailedOwnRecall (const PresetStateMachine& recall, bool inDoubt);
    PresetStateMachine& RecallBefore (PresetStateMachine& machine);
    // What a preset-number notice is to the program: the answer to its own recall or paste, the confirmation the
    // running run waits for, or (neither) the device's own doing.
    struct NOTICE
    {
        OwnRecalls::Answer answer = OwnRecalls::Answer::none;
        bool confirmation = false;
        bool devicesOwn = false;
    };
    NOTICE TakeNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum);
    juce::uint32 NoticeArrivalTime() const;
    juce::uint64 NoticeArrival() const;
    void NoteRecallWentOut();
    void NoteRequestAnswered();
    bool TookRecallBefore (const PresetStateMachine& machine, juce::uint64 arrival) const;
    bool WaitsForOwnRecall (const PresetStateMachine& machine) const;
    void NoteOwnSceneChange (const PresetStateMachine& sender, int scene);
    void NoteAnsweredPreset (int preset);
    bool TakePresetNumber (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum, NOTICE notice);
    int AwaitedPreset (const PresetStateMachine& machine) const;
    bool TakesAsConfirmation (const PresetStateMachine& machine, int preset, juce::uint32 arrivedMs);
    bool ConfirmsSentWork (const PresetStateMachine& machine, int preset, juce::uint32 arrivedMs);
    bool AwaitsOwnRecall (const PresetStateMachine& machine) const;
    void CutStreamOfMovedRun (PresetStateMachine& machine);
    void NoteWriteSent (PresetStateMachine& machine);
    void NoteWriteAnswered (PresetStateMachine& machine);
    void CountWritten (PresetStateMachine& machine, WRITTEN_ITEM item);
    bool HasRunMoved (PresetStateMachine& machine);
    bool StopMovedRun (PresetStateMachine& machine);
    void WithdrawRequestOfMovedRun();
    void StopRunWrittenAfterMove (PresetStateMachine& machine, WRITTEN_ITEM written, juce::uint64 sentAfterArrivals);
    void StopMovedRun (PresetStateMachine& machine, const RUN_GUARD& guard, juce::String why);
    void ReportCutWrites (PresetStateMachine& machine);
    juce::String DescribeCutWrites (const PresetStateMachine& machine) const;
    juce::String DescribeRunWrites (const PresetStateMachine& machine, bool onlyIfSeveral = false) const;
    void AddPlannedWrites (const PresetStateMachine& machine,
                           int index,
                           const SceneClipboard*& sceneData,
                           std::array<juce::int32, (size_t) WRITTEN_ITEM::count>& planned) const;
    void ReadModifierDumpInto (juce::uint16 effectId, juce::Array<QORSysexMsg::PAYLOAD_MODIFIER>& into) const;

    // The device's preset in doubt: a recall, or a read of the preset, ended without the device saying where it is.
    // The preset is read again before a run that keeps to a preset begins, and such a run stops when it cannot be.
    static bool TellsWhereTheDeviceIs (const PresetStateMachine& machine, const QORMidiMessage& request);
    void TakeFailedPresetRequest (const PresetStateMachine& failed, int stateCode, bool sentBefore, bool refused);
    void ArmPresetRead (PresetStateMachine& machine);
    bool WaitsForPresetRead (const PresetStateMachine& machine) const;
    bool WaitsForOwnRecallNotice (const PresetStateMachine& machine) const;
    void TakeUnannouncedOwnRecall();
    int TakeOwnRecallAsAnnounced (const PresetStateMachine* laterRecall = nullptr);
    int FollowTakenOwnRecall (const PresetStateMachine* laterRecall);
    void ReadPresetInDoubt();
    bool m_presetInDoubt = false;

    // The recalls the program sent and the pastes it made, to tell their answers from the device's own preset
    // changes.
    OwnRecalls m_ownRecalls { m_clock };
    // A preset the device went to (or announced again) on its own that the program has not read in: the automatic
    // pause holds it back, or communication resumed and the device is not read again yet. -1 when none.
    int m_unreadMove = -1;
    // The preset a recall of the program's own that the device took (its status said so) asks for, until a notice or
    // the answer to a query says where the device is, or its wait for the notice is over. -1 when none. With when the
    // program took the status, the order of the run that recalled, and the last run asked for by then (both kept after:
    // a run asked for later was made on the preset shown before the notice, FollowsOwnRecall).
    int m_ownRecallTaken = -1;
    juce::uint32 m_ownRecallTakenMs = 0;
    juce::uint64 m_ownRecallTakenRecallOrder = 0, m_ownRecallTakenLastAsked = 0;
    // Such a recall's preset once its wait for the notice is over, until the read of the preset answers: a run that
    // read moves was moved by the program's own recall. -1 when none.
    int m_ownRecallUnannounced = -1;
    juce::uint64 m_askedRuns = 0; // runs asked for so far, to order them
    // The orders of the last recalls asked for of the preset shown then (a revert, the bank manager's recall as it
    // closes), which change nothing the user sees (FollowsOwnRecall).
    std::deque<juce::uint64> m_recallsOfPresetShown;
    juce::uint64 m_lastNoticeArrival = 0; // the number of the last notice taken (QORMidiProcessing's count)
    SysExMultiMsgTimer m_uploader;
    CLIPBOARD_BLOCK m_blockClipboard;
    SceneClipboard m_swapCopyA, m_swapCopyB;
    juce::uint16 m_swapTarget = 0;
    XY_CLIPBOARD m_xyClipboard;
    std::array<juce::int32, XJ5::GRID_CELLS> m_savedXyStates {};
    PRESET_BUNDLE m_bundle;
    PresetStateMachine* m_uploadOwner = nullptr; // the machine whose stream the uploader carries
    QORMidiMessage* m_pendingRequest = nullptr;
    juce::uint64 m_pendingHandOver = 0; // its number to OwnRecalls::NoteAnswered
    juce::uint64 m_pendingOrder = 0;    // the run that handed it over
    bool m_ignoreAllResync = false;
    bool m_ignoreAllPatchNum = false;
    int m_patchNumIgnoredCount = 0;

    // A run's mute may still be in force on the device (sent, no restore answered since), and its
    // restore waits for the connection to come back.
    bool m_outputsMutedByRun = false;
    bool m_restoreOnReconnect = false;

    bool m_inProcessLoop = false;
    bool m_disconnectDeferred = false;

    // Early ticks: the heartbeat, the signal that asks for it from any thread (shared with the engine,
    // which may outlive the sequencer), the steps in which a state moved on by itself, and whether a
    // tick would find work that no reply or code will announce.
    class WakeUp;
    std::function<void()> m_heartbeat;
    std::shared_ptr<WakeUp> m_wakeUp;
    int m_localMoves = 0;
    bool m_tickSoon = false;
    juce::StringArray m_pendingReports;

    juce::OwnedArray<PresetStateMachine> m_machines;

    BlockLibraryManager* m_blockLibrary = nullptr;
    RefusalReasons m_refusalReasons;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
