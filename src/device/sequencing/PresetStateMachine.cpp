/*
 * Holds the working data of one preset run and decides when the run may leave its current state.
 * Several states handle a list or a counter one item at a time: FinishCurrentItem drops the item
 * just handled, CurrentStateIsDone tells whether more remain, and MoveToNextState stays put until
 * none do. Loop ends and the wait for a preset number have their own rules for moving on. Init
 * must come before a run's data is filled in, since it clears all of that data.
 */
#include "device/sequencing/PresetStateMachine.h"

#include "device/sequencing/PresetStates.h"

PresetStateMachine::PresetStateMachine (const QORMillisecondClock& clockToUse) : QorStateMachine (clockToUse)
{
    PresetStateMachine::Init();
}

PresetStateMachine::~PresetStateMachine() = default;

void PresetStateMachine::Init()
{
    QorStateMachine::Init();

    cell = 0;
    effectId = 0;
    paramId = 0;
    value = 0;
    floatValue = 0.0f;
    xyState = 0;
    scene = 0;
    paramAction = 1;
    typeCounter = 0;
    itemIndex = 0;
    modifierIndex = 0;
    gridPos = 0;
    // Detaches the iterator, so it keeps no pointer to the grid of an earlier run.
    gridIterator.SetGridObject (nullptr);
    bank = 0;
    patch = 0;
    cabIndex = 0;
    muteOperation = 0;
    tempo = 0;
    moveDirection = 0;
    moveCount = 0;
    graphIndex = 0;
    connectList.clearQuick();
    insertList.clearQuick();
    paramSetList.clearQuick();
    modifierSetList.clearQuick();
    modParamDirectList.clearQuick();
    modifierList.clearQuick();
    paramIdList.clearQuick();
    xyList.clearQuick();
    fsGrid = {};
    sceneData.Init();
    sceneSource.Init();
    // With an empty block, a bundle's cabinet pass sends nothing, whereas a block paste or single
    // cabinet import fails for want of a first message to readdress.
    dataBlock.reset();
    libraryReading = false;
    waitPatchNum = false;
    patchNumReceived = false;
    waitStarted = false;
    waitStartTime = 0;
    waitTimeMs = 0;
    loopCount = 0;
    loopLimit = 0;
    targetPreset = -1;
    madeOnPreset = -1;
    followsRecallsFrom = 0;
    targetScene = -1;
    movedTo = -1;
    targetSceneAtBegin = false;
    reannounced = false;
    movedByOwnRecall = false;
    heldElsewhere = false;
    written.fill (0);
    sentItem = WRITTEN_ITEM::count;
    cutStream = {};
    readBack = READ_BACK::none;
    readBackBefore = -1;
    refusalReport.clear();
}

// Returns true only on the call that starts the clock. Later calls return false and leave the
// start time alone, so repeated calls cannot prolong the wait.
bool PresetStateMachine::WaitPatchnum_SetTimestamp()
{
    if (! waitPatchNum || waitTimeMs == 0 || waitStarted)
        return false;

    waitStartTime = Now();
    waitStarted = true;
    return true;
}

// Lists are consumed from the front, so the item being handled is always at index 0. The retry
// count is reset even in states that have nothing to remove.
void PresetStateMachine::FinishCurrentItem()
{
    switch (GetState())
    {
        case PS_GET_CAB_NAME_SCRATCHPAD: ++cabIndex; break;
        case PS_EFFECT_INSERT: insertList.remove (0); break;
        case PS_EFFECT_SET_XY: xyList.remove (0); break;
        case PS_BLOCK_CONNECT: connectList.remove (0); break;
        case PS_BLOCK_PASTE_MODIFIER: modifierList.remove (0); break;
        case PS_SET_PARAMS: paramSetList.remove (0); break;
        case PS_SCENE_PASTE_XY: sceneData.xyStates.remove (0); break;
        case PS_SCENE_PASTE_BYPASS: sceneData.bypassStates.remove (0); break;
        case PS_MODIFIER_QUERY_VALUES: paramIdList.remove (0); break;
        case PS_SET_MODIFIER: modifierSetList.remove (0); break;
        case PS_SET_MODIFIER_PARAM_DIRECT: modParamDirectList.remove (0); break;
        default: break;
    }

    ResetRetryCount();
}

bool PresetStateMachine::CurrentStateIsDone()
{
    switch (GetState())
    {
        // Slots 0 to 3 are read; the fourth increment makes cabIndex 4 and ends the state.
        case PS_GET_CAB_NAME_SCRATCHPAD: return cabIndex > 3;
        case PS_EFFECT_DELETE_ALL:
        case PS_EFFECT_INITIALIZE_ALL:
        case PS_PRESET_SET_TO_X:
        case PS_PRESET_SET_TO_Y:
        // Position 0 means finished as well as not yet begun, so gridPos must have been advanced
        // before this is asked. The other counters tested against 0 work alike.
        case PS_PRESET_CSV_XY_RESTORE: return gridPos == 0;
        case PS_EFFECT_INSERT: return insertList.isEmpty();
        case PS_EFFECT_SET_XY: return xyList.isEmpty();
        case PS_BLOCK_CONNECT: return connectList.isEmpty();
        case PS_GET_PARAM_STRINGS:
        case PS_GET_PARAM_INFO: return typeCounter == 0;
        case PS_BLOCK_PASTE_MODIFIER: return modifierList.isEmpty();
        case PS_PRESET_PARAM_DUMP: return gridIterator.IsReset();
        case PS_SET_PARAMS: return paramSetList.isEmpty();
        case PS_SCENE_PASTE_XY: return sceneData.xyStates.isEmpty();
        case PS_SCENE_PASTE_BYPASS: return sceneData.bypassStates.isEmpty();
        case PS_MODIFIER_QUERY_ALL_IDS: return modifierIndex == 0;
        case PS_MODIFIER_QUERY_ALL_VALUES: return modifierIndex == 0 && itemIndex == 0;
        case PS_MODIFIER_QUERY_VALUES: return paramIdList.isEmpty();
        case PS_SET_MODIFIER: return modifierSetList.isEmpty();
        case PS_SET_MODIFIER_PARAM_DIRECT: return modParamDirectList.isEmpty();
        case PS_BLOCK_LIB_NEXT: return ! libraryReading;
        default: return true;
    }
}

void PresetStateMachine::MoveToNextState()
{
    switch (GetState())
    {
        case PS_LOOP_END:
            // The test comes after the loop body, so the body has run once even when loopLimit is
            // 0. loopCount is only compared here, not advanced.
            if (loopCount < loopLimit)
                JumpBackToLoopStart();
            else
                QorStateMachine::MoveToNextState();
            return;

        case PS_WAIT_PATCHNUM:
            // Without a start time the wait ends at once. With waitTimeMs at 500, a distance of
            // 499 stays and 500 moves on, notice or not.
            if (waitPatchNum && ! patchNumReceived && waitStarted
                && QORMillisecondClock::distance (Now(), waitStartTime) < waitTimeMs)
                return;

            // waitPatchNum stays set, so a later wait of the same run waits again.
            patchNumReceived = false;
            waitStarted = false;
            waitStartTime = 0;
            QorStateMachine::MoveToNextState();
            return;

        default:
            if (CurrentStateIsDone())
                QorStateMachine::MoveToNextState();
            return;
    }
}

void PresetStateMachine::JumpBackToLoopStart()
{
    // Searches backwards, so the nearest loop start wins. A start at index 2 makes index 3
    // current: the start state itself is not repeated.
    for (int index = currentIndex - 1; index >= 0; --index)
    {
        if (GetStateAt (index) == PS_LOOP_START)
        {
            currentIndex = index + 1;
            return;
        }
    }

    // With no loop start before it, the loop end acts as an ordinary state and the run goes
    // forward.
    QorStateMachine::MoveToNextState();
}
