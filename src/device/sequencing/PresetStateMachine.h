#pragma once

#include "device/model/grid/QORGridIterator.h"
#include "device/model/snapshots/SceneClipboard.h"
#include "device/protocol/QORSysexMsg.h"
#include "device/sequencing/QorStateMachine.h"

#include <array>

// What the writes of a run that must keep to one preset changed, counted for the report of a run stopped
// part-way.
enum class WRITTEN_ITEM : int
{
    blockData,
    presetData,
    xyState,
    bypassState,
    sceneValue,
    paramValue,
    modifier,
    blockPlacement,
    cable,
    blockReset,
    presetName,
    store,
    count
};

// One device operation of the command sequencer: the state list of QorStateMachine plus the work data its
// states consume, and the rule that keeps a walking state current until its walk is done.
//
// A state that walks a list sends the item at the head and leaves it there; the sequencer calls
// FinishCurrentItem once that item's request has been answered (or the item is given up), so a time-out
// resends the same item and every item has its own retries.
class PresetStateMachine : public QorStateMachine
{
public:
    explicit PresetStateMachine (const QORMillisecondClock& clock = QORMillisecondClock::system());
    ~PresetStateMachine() override;

    void Init() override;
    void MoveToNextState() override;

    // The item of the current state is done: drops the head of the list it walks and resets the retries.
    void FinishCurrentItem();

    void SetPatchRenameText (const juce::String& text) { renameText = text; }
    const juce::String& GetPatchRenameText() const { return renameText; }

    // Starts the wait for the preset-number message once per wait; true when it started it now.
    bool WaitPatchnum_SetTimestamp();

    //==============================================================================
    // Work data, cleared by Init (except the rename text).
    juce::uint8 cell = 0;
    juce::uint16 effectId = 0;
    juce::uint16 paramId = 0;
    juce::uint16 value = 0;
    float floatValue = 0.0f;
    juce::int32 xyState = 0;
    juce::uint16 scene = 0;
    static constexpr juce::int32 sendNothingAction = 7;
    juce::int32 paramAction = 1; // 1 set, 2 default, 3/5 step up, 4/6 step down, sendNothingAction
    juce::int32 typeCounter = 0;
    juce::uint16 itemIndex = 0;
    juce::uint16 modifierIndex = 0;
    juce::uint8 gridPos = 0;
    QORGridIterator gridIterator;
    juce::uint8 bank = 0;
    juce::uint8 patch = 0;
    juce::uint16 cabIndex = 0; // a cabinet slot as uploads address it; the scratch-pad name walk's counter
    juce::uint32 muteOperation = 0;
    juce::int16 tempo = 0;
    juce::uint8 moveDirection = 0;
    juce::uint8 moveCount = 0;
    juce::uint8 graphIndex = 0;
    juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> connectList;
    juce::Array<QORSysexMsg::INSERT_DATA> insertList;
    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> paramSetList;
    juce::Array<QORSysexMsg::PAYLOAD_MODIFIER_SET> modifierSetList;
    juce::Array<QORSysexMsg::PAYLOAD_SET_MODPARAM_DIRECT> modParamDirectList;
    juce::Array<QORSysexMsg::PAYLOAD_MODIFIER> modifierList;
    juce::Array<juce::uint16> paramIdList;
    juce::Array<QORSysexMsg::PAYLOAD_XY> xyList;
    QORSysexMsg::PAYLOAD_FSGRID fsGrid;
    SceneClipboard sceneData;
    SceneClipboard sceneSource; // what each pass of a loop over the scenes starts from
    juce::MemoryBlock dataBlock;
    bool libraryReading = false;
    bool waitPatchNum = false;
    bool patchNumReceived = false;
    // The device's status taking the recall this run sent last was taken in ahead of the run's step: a notice the
    // device sent after it was read first.
    bool recallTakenAhead = false;
    bool waitStarted = false;
    juce::uint32 waitStartTime = 0;
    juce::uint32 waitTimeMs = 0;
    juce::uint32 loopCount = 0;
    juce::uint32 loopLimit = 0;

    // A run that writes into the edit buffer of one preset keeps to it: the preset (and, for a run on a
    // scene, the scene) it writes into, -1 for a run without such a target (or, for the scene, any scene of
    // the preset); the preset the device reported instead, -1 while it has not moved; what was written.
    juce::int32 targetPreset = -1;
    juce::int32 targetScene = -1;
    // When the run was asked for, in the order of all runs: the program's own recall moves only the runs asked
    // for after it.
    juce::uint64 askedOrder = 0;
    // The preset the program showed when the run was asked for: where it writes when the recall of the program's own
    // it follows fails.
    juce::int32 madeOnPreset = -1;
    // The recall of the program's own that the run followed and that failed, which sent it back to the preset it was
    // made on: it follows no recall asked for before that one (their notices may come late), 0 while none failed.
    juce::uint64 followsRecallsFrom = 0;
    juce::int32 movedTo = -1;
    // The device announced the target preset itself, on its own: it may have reloaded it into the edit buffer.
    bool reannounced = false;
    // The program's own recall, asked for before the run, took the device to another preset first.
    bool movedByOwnRecall = false;
    // The device holds the preset it named last, another than the run was made on: the program's own move of it (the
    // bank manager's save, a recall back that failed) left it there, not a move of the device's.
    bool heldElsewhere = false;
    // The number of the notice that moved the run (QORMidiProcessing::LastPatchNumArrival), 0 when unknown: a
    // write the engine sent after it arrived went to the preset the device went to.
    juce::uint64 movedByArrival = 0;
    // A run on a scene queued behind the program's own recall: the scene the recall leaves the device on is
    // read after it, and the run takes it when it begins.
    bool targetSceneAtBegin = false;
    std::array<juce::int32, (size_t) WRITTEN_ITEM::count> written {};
    // The write on its way to the device, unanswered so far (count: none): if the run ends here, the device
    // may have applied it.
    WRITTEN_ITEM sentItem = WRITTEN_ITEM::count;
    // A stream that was on its way when the device moved, stopped there: what it carried, its messages,
    // those sent before the device announced the move and those sent in all.
    struct CUT_STREAM
    {
        WRITTEN_ITEM item = WRITTEN_ITEM::count;
        int total = 0, beforeMove = 0, sent = 0;
    } cutStream;

    // A request whose effect depends on what the device holds when it arrives (a move by a distance, a step
    // up or down) is not sent again blindly once its answer is lost: what the device holds is read back first
    // (due: the state's next step reads; sent: the read is on its way). `readBackBefore` is what the request
    // was sent against (the moved block, the stepped value), -1 when the mirror did not know it.
    enum class READ_BACK
    {
        none,
        due,
        sent,
    };
    READ_BACK readBack = READ_BACK::none;
    juce::int32 readBackBefore = -1;
    // A run that changes the grid and had a write refused passes over its other writes, reads the grid back
    // and then stops with this report.
    juce::String refusalReport;

private:
    bool CurrentStateIsDone();
    void JumpBackToLoopStart();

    juce::String renameText;
};
