#pragma once

#include "RPThreadData.h"
#include "RawPreset.h"

#include "device/model/snapshots/SceneClipboard.h"
#include "device/protocol/QORMidiProcessing.h"

#include <functional>
#include <memory>
#include <vector>

// The X/Y side of a block.
enum Sysex_Xy_Parameter
{
    Sysex_Xy_Parameter_X = 0,
    Sysex_Xy_Parameter_Y = 1,
};

// Moves whole presets between the device and raw preset records one slot at a time, with single requests
// through the MIDI engine rather than through the sequencer. The owner creates one per job, starts it with
// ExecuteThread, polls GetStatus and each entry (under the entry's lock) and deletes it once it has ended.
class RawPresetThread : public juce::Thread
{
public:
    enum MODE
    {
        MODE_IMPORT = 0,            // records into device slots
        MODE_EXPORT = 1,            // device slots into ".dat" records
        MODE_EXPORT_ALL_BLOCKS = 2, // every block of device slots into ".blk" files
        MODE_COPY_X_TO_Y = 3,       // each block's X values onto its Y side, in device slots
    };

    static constexpr unsigned int replyTimeoutMs = 3000;
    static constexpr int pollIntervalMs = 100;
    static constexpr int fixedBlocks[] = { 139, 140, 141 }; // input gate, output, controllers

    // The program's form: the engine singleton, fetched when the job starts, and the system clock.
    explicit RawPresetThread (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version);
    RawPresetThread (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                     QORMidiProcessing* engine,
                     const QORMillisecondClock& clock);

    // Asks the job to stop and waits for its end: a request in flight belongs to the engine until it is
    // released, so the job is never killed under it.
    ~RawPresetThread() override;

    // Starts the job on the entries (owned by the caller, which keeps them alive until the job has ended);
    // false while a job runs.
    bool ExecuteThread (int mode,
                        const juce::Array<RPThreadData*>& entries,
                        juce::uint16 displayOffset,
                        const juce::String& directory);

    // The step in hand and the index of its entry; the empty text and -1 once the thread has ended.
    void GetStatus (juce::String& text, int& index);

    // Replaces the wait between two looks at a request (100 ms on the thread's wake-up event). Tests step
    // the engine and move the clock here. Set before ExecuteThread.
    void SetPollWait (std::function<void()> wait) { pollWait = std::move (wait); }

    void run() override;

    // Rebuilds the import lists from the record. Shunts are renumbered from the first free shunt in cell
    // order, since the device gives shunt ids by position; false (lists emptied) when the record holds more
    // shunts than the device has.
    bool BuildImportArrays (const RawPreset& preset);

    // Writes the record as "NNN_name.dat" in the folder, NNN being the shown slot number, with a counter
    // added while the name is taken. The device's name is made a safe file name, and the file is replaced
    // only once it is fully written. False when no name is free or the write fails.
    static bool WriteRecordFile (const juce::String& directory, int shownNumber, RawPreset& record);

    const std::vector<QORSysexMsg::INSERT_DATA>& GetInserts() const { return inserts; }
    const std::vector<QORSysexMsg::PAYLOAD_CONNECT_EFFECT>& GetConnections() const { return connections; }
    const std::vector<QORSysexMsg::PAYLOAD_MODIFIER_SET>& GetModifierSettings() const { return modifierSettings; }

private:
    using Request = std::unique_ptr<QORMidiMessage>;

    // One entry's run of steps: a step runs only while every earlier one succeeded and no stop is asked.
    class EntrySteps;

    // Requests: each Send queues one request (null when nothing could be sent); the caller waits for it and
    // reads the reply with the matching Process.
    Request Send (const juce::MidiMessage& message, int expectedReplies);
    Request Send (Request request, bool built);
    Request SendPresetRecall (juce::uint8 bank, juce::uint8 patch);
    Request QueryNameByNum (juce::uint8 bank, juce::uint8 patch);
    Request QueryPresetGrid();
    Request QueryEffectStates();
    Request SendChangeScene (juce::uint16 scene);
    Request SendModifierGetInfo (const QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO& info);
    Request SendModifierSet (const QORSysexMsg::PAYLOAD_MODIFIER_SET& set);
    Request SendEffectXY (const QORSysexMsg::PAYLOAD_XY& xy);
    Request SendParamDump (juce::uint16 effect);
    Request SendPlaceEffect (juce::uint8 position, juce::uint16 effect);
    Request SendSetName (const juce::String& name);
    Request SendConnectEffect (const QORSysexMsg::PAYLOAD_CONNECT_EFFECT& connection);
    Request SendParamSet (const QORSysexMsg::PAYLOAD_PARAM_SET_OUT& out);
    Request SendSavePatch (juce::uint8 bank, juce::uint8 patch);
    Request SendGetAllParams (juce::uint16 effect);
    Request SendModifierDump (juce::uint16 effect);
    Request SendMuteOperation (juce::uint8 operation);

    static bool ProcessAcknowledged (QORMidiMessage* request);
    static bool ProcessQueryNameByNum (QORMidiMessage* request, juce::String& name);
    bool ProcessGetGrid (QORMidiMessage* request);
    bool ProcessQueryStates (QORMidiMessage* request);
    bool ProcessSetScene (QORMidiMessage* request);
    static bool ProcessModifierGetInfo (QORMidiMessage* request, QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO& info);
    static bool ProcessModifierSet (QORMidiMessage* request, QORSysexMsg::PAYLOAD_MODIFIER_SET_IN& in);
    static bool ProcessXy (QORMidiMessage* request);
    static bool ProcessParamSet (QORMidiMessage* request);
    static bool ProcessGetAllParams (QORMidiMessage* request, juce::MemoryBlock& out);
    static bool ProcessModifierDump (QORMidiMessage* request, std::vector<QORSysexMsg::PAYLOAD_MODIFIER>& out);

    // Waits until the engine has released the request: 1 answered, 2 timed out, 0 without a request.
    // A request the engine still holds unsent after two reply time-outs (its queue is paused) is taken back
    // and counts as timed out.
    int WaitOnMessageState (QORMidiMessage* request);

    // Sends, waits and reads the reply: the success of `process`.
    template <typename Process>
    bool Exchange (Request request, Process process);
    bool Acknowledged (Request request);

    void GetGrid (QORGrid& grid);
    bool QueryEffectParamData (Sysex_Xy_Parameter side, RawPreset& preset);
    bool SetEffectParamData (Sysex_Xy_Parameter target, Sysex_Xy_Parameter source, QORGrid& grid, RawPreset& preset);
    bool QuerySceneData (RawPreset& preset);
    bool SetSceneData (RawPreset& preset);
    bool QueryModifierData (RawPreset& preset);
    bool QueryPresetName (juce::uint8 bank, juce::uint8 patch, juce::String& name);
    bool QueryGridInto (QORGrid& grid);
    bool SetParameter (juce::uint16 effect, juce::uint16 parameter, juce::uint16 value);

    void Run_ImportToDevice();
    void Run_ExportFromDevice();
    void Run_ExportFromDeviceAllBlocks();
    void Run_CopyXToY();
    bool ExportBlock (juce::uint16 effect, const juce::String& presetName, const juce::String& folder);

    void SetStatus (const juce::String& text, int index);
    // Runs the body for each entry of the job in order, with the entry's slot, and marks the entry.
    void ForEachEntry (const std::function<void (EntrySteps&, RPThreadData&, juce::uint16)>& body);
    void EndEntry (RPThreadData& entry, const EntrySteps& steps);
    void StartRecord (RawPreset& record, juce::uint16 slot);
    juce::uint8 Model() const { return version.model; }

    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    QORMidiProcessing* engine = nullptr;
    const bool engineGiven;
    const QORMillisecondClock& clock;
    std::function<void()> pollWait;

    int mode = -1;
    juce::Array<RPThreadData*> entries;
    juce::String directory;
    juce::uint16 displayOffset = 0;

    juce::CriticalSection statusLock;
    juce::String statusText;
    int statusIndex = -1;

    std::vector<QORSysexMsg::INSERT_DATA> inserts;
    std::vector<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> connections;
    std::vector<QORSysexMsg::PAYLOAD_MODIFIER_SET> modifierSettings;

    QORSysexMsg::PAYLOAD_GRID gridReply;
    QORSysexMsg::PAYLOAD_QUERY_STATES statesReply;
    QORSysexMsg::PAYLOAD_SET_SCENE sceneReply;

    JUCE_DECLARE_NON_COPYABLE (RawPresetThread)
};
