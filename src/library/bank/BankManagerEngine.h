#pragma once

#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORMillisecondClock.h"
#include "library/bank/BankManager.h"
#include "library/bank/BankManagerCells.h"

#include <functional>

class PresetManager;

// The operation that waits for slot reads. Value 2 is not used.
enum PENDING_OPERATION : int
{
    PENDING_NONE = 0, // a name edited in place: only that slot's dump is read
    PENDING_COPY = 1,
    PENDING_CUT = 3,
    PENDING_DRAG_COPY = 4,
    PENDING_DRAG_MOVE = 5,
    PENDING_DRAG_SWAP = 6,
    PENDING_EXPORT = 7,
};

// The bank manager window's traffic with the device, without the window: the lazy reads of the slots an
// operation needs, the save walk that writes every modified slot back, and their pause, resume and stop.
// Every device step is one command-sequencer operation; the next step runs on that operation's end code,
// which the window hands to HandleSequencerCode with every other code of the sequencer.
//
// Only end codes of runs this class started are acted on, and their ok flag is read: a read that fails
// stops its operation with nothing changed; a save step that fails keeps its slot's changes and stops
// the walk. Either way the outputs are given back and one alert names the slot.
//
// Message thread only.
class BankManagerEngine
{
public:
    // readState and saveState
    enum RUN_STATE : int
    {
        RUN_IDLE = 0,
        RUN_ACTIVE = 1,
        RUN_PAUSED = 2,
    };

    BankManagerEngine (BankManager& model,
                       BankManagerCells& cells,
                       PresetManager* sequencer,
                       GlobalConfiguration* settings,
                       const QORMillisecondClock& clock = QORMillisecondClock::system());

    // Called once the recorded operation's reads are done (never for PENDING_NONE): the window runs the
    // operation there, taking the recorded slots from here.
    std::function<void (PENDING_OPERATION)> onOperationReady;

    //==============================================================================
    // A new opening: nothing recorded or running, the cleared preset of the connected model built.
    void Open();

    // The window closes: whatever runs is forgotten and the device's messages are acted on again. Connected,
    // the outputs are given back; without a connection nothing is sent.
    void Close (bool connected);

    //==============================================================================
    // Reads. A recording replaces what was recorded before and starts the reads at once.
    void RecordOperation (PENDING_OPERATION operation, const juce::Array<int>& sources, int target);
    void RecordRename (int slot);

    // Checks the recorded operation and reads what it lacks, or runs it at once when nothing is missing.
    // Also resumes a paused read.
    void QueryListData();

    //==============================================================================
    // Saving
    void HandleSaveButton();

    // A paused walk only: `stop` ends it, otherwise it goes on after the last slot it reached.
    void ResumeSaveOperation (bool stop);

    //==============================================================================
    // Pauses a running read or walk for a question and gives the outputs back; false when none ran.
    bool PauseOperation();

    // Stops a paused read.
    void StopRead() { readState = RUN_IDLE; }

    // The connection was lost during a save walk (running or paused) and the window closes with the
    // changes not yet written: one alert names the slots written, the one being written and the rest.
    // Nothing when no walk was under way. Called before the window forgets its slots.
    void ReportLostSave();

    //==============================================================================
    void HandleSequencerCode (int code, bool ok, bool begin);

    void UpdateHardwareNamesArray();
    void CreateClearedPreset();

    // A read or a walk is running or paused, or a step of one is still with the sequencer.
    bool IsBusy() const;

    //==============================================================================
    int GetReadState() const { return readState; }
    int GetSaveState() const { return saveState; }
    bool IsOperationPending() const { return operationPending; }
    PENDING_OPERATION GetPendingOperation() const { return pendingOperation; }
    const juce::Array<int>& GetSourceSlots() const { return sourceSlots; }
    int GetTargetSlot() const { return targetSlot; }
    bool AreOutputsMuted() const { return outputsMuted; }
    bool GetNamesNeedRefresh() const { return namesNeedRefresh; }
    void SetNamesNeedRefresh (bool refresh) { namesNeedRefresh = refresh; }
    juce::uint32 GetLastOwnAction() const { return lastOwnAction; }
    void StampOwnAction();
    const juce::StringArray& GetHardwareNames() const { return hardwareNames; }
    void SetHardwareNames (const juce::StringArray& names) { hardwareNames = names; }
    const juce::MemoryBlock& GetClearedPresetDump() const { return clearedPresetDump; }

private:
    // The two passes of a walk: every slot with data or a name to write, then the slots to empty, so that
    // a walk stopped half-way never has emptied the source of a move before its data was written.
    enum WALK_PASS
    {
        PASS_WRITES,
        PASS_CLEARS,
    };

    bool IsCabMode() const { return model.GetBankType() == BANK_TYPE_CABS; }
    bool RequestFirstSlot();
    bool StoreReadDump();
    void HandleExportComplete();
    void FailRead (int slot);

    int FindNextInPass (int start) const;
    bool ManageNextObject (bool first);
    bool StartSaveStep (const BANK_DATA_ELEMENT& element);
    void HandleManagedPreset();
    void HandleFailedSaveStep (int endCode);
    void FailSaveStep (bool cabMayBeIncomplete);

    void SetOutputsMuted (bool mute);
    void ApplyMute();
    void IgnoreDeviceMessages (bool ignore);
    void Await (int endCode);
    juce::String DescribeSlot (int slot) const;
    void Warn (const juce::String& text) const;

    BankManager& model;
    BankManagerCells& cells;
    PresetManager* sequencer;
    GlobalConfiguration* settings;
    const QORMillisecondClock& clock;

    bool operationPending = false;
    PENDING_OPERATION pendingOperation = PENDING_NONE;
    juce::Array<int> sourceSlots;
    int targetSlot = -1;
    juce::Array<int> slotsToRead;
    int readState = RUN_IDLE;
    int saveState = RUN_IDLE;
    int walkIndex = 0;
    WALK_PASS walkPass = PASS_WRITES;
    bool outputsMuted = false;
    bool namesNeedRefresh = false;
    juce::MemoryBlock clearedPresetDump;
    juce::uint32 lastOwnAction = 0;
    juce::StringArray hardwareNames;
    juce::Array<int> writtenSlots; // by the current or last walk, in walk order

    // The run this class waits for: its end code (0 for none), its machine and whether its begin code came.
    int awaitedEndCode = 0;
    int awaitedMachine = 0; // a PRESET_MACHINE
    bool awaitedRunBegan = false;
    // The slot whose read is with the sequencer; -1 for none.
    int readingSlot = -1;
    // What the current cab step sends, kept for its one retry.
    juce::MemoryBlock cabStepDump;
    bool cabStepRetried = false;
    // The mute state last asked of the device; a refused request is asked again when the running one ends.
    bool muteRequested = false;

    JUCE_DECLARE_NON_COPYABLE (BankManagerEngine)
};
