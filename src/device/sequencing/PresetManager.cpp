#include "device/sequencing/PresetManager.h"

#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/PresetStates.h"

#include <limits>

namespace
{
    constexpr juce::uint8 maxTimeOutsPerItem = 2;

    // Steps one tick may take beyond its first before it lets the message loop in again.
    constexpr int maxStepsPerTick = 64;

    juce::CriticalSection instanceLock;
    PresetManager* instance = nullptr;
    bool instanceCreated = false;

    bool IsProcessed (const QORMidiMessage& request)
    {
        return (request.m_requesterFlags & DEVICE_REQUEST_PROCESSED) != 0;
    }

    juce::String StateName (int stateCode)
    {
        const auto name = GetStringByValue (g_presetStateStrings, stateCode);
        return name.isNotEmpty() ? name : juce::String::formatted ("%d <no user-readable text>", stateCode);
    }

    // Refusals that are part of an operation's normal course: a device without system information or a
    // position to report answers those queries with a status.
    bool IsExpectedRefusal (unsigned char opcode)
    {
        return opcode == SYSEX_GET_SYSINFO || opcode == SYSEX_GET_POSITION;
    }
} // namespace

// Asks the message thread for an early tick; any thread may signal. It outlives the sequencer when the
// engine still holds it, and then asks for nothing.
class PresetManager::WakeUp final : public juce::AsyncUpdater
{
public:
    explicit WakeUp (PresetManager& owner) : m_owner (&owner) {}

    void Disarm()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        m_owner = nullptr;
        cancelPendingUpdate();
    }

private:
    void handleAsyncUpdate() override
    {
        if (m_owner != nullptr)
            m_owner->HandleWakeUp();
    }

    PresetManager* m_owner; // message thread only
};

PresetManager::PresetManager (QORMidiProcessing* engine,
                              Xj5EffectManager* effects,
                              GlobalConfiguration* settings,
                              const QORMillisecondClock& clock)
    : DeviceManager (engine, effects, settings)
    , m_clock (clock)
    , m_xj5Effects (effects)
    , m_wakeUp (std::make_shared<WakeUp> (*this))
{
    m_sceneClipboard.Init();
    DefineMachines();
}

PresetManager::~PresetManager()
{
    // The engine may hold the signal longer (and at exit it is gone already, so it is not asked to
    // let go): disarmed, it asks for nothing.
    m_wakeUp->Disarm();

    // The engine is stopped before the sequencer goes, so its request is no longer in flight. An
    // unprocessed one is still in the completion queue, which the device manager empties.
    jassert (m_pendingRequest == nullptr || m_pendingRequest->GetMessageState() != eQORMsgState_Pending);
    if (m_pendingRequest != nullptr && IsProcessed (*m_pendingRequest))
        delete m_pendingRequest;

    const juce::ScopedLock sl (instanceLock);
    if (instance == this)
        instance = nullptr;
}

PresetManager* PresetManager::getInstance()
{
    const juce::ScopedLock sl (instanceLock);
    if (instance == nullptr && ! instanceCreated)
    {
        // On the engine's clock, which the application wired to the outside world's: the spacing of preset
        // changes and the machines' waits keep time with the engine and the heartbeat.
        auto* engine = QORMidiProcessing::getInstance();
        instance = new PresetManager (engine, Xj5EffectManager::getInstance(), Xj5GlobalConfiguration::getInstance(),
                                      engine != nullptr ? engine->GetClock() : QORMillisecondClock::system());
        instance->SetBlockLibrary (Xj5BlockLibraryManager::getInstance());
        instanceCreated = true;
    }

    return instance;
}

void PresetManager::deleteInstance()
{
    PresetManager* doomed = nullptr;
    {
        const juce::ScopedLock sl (instanceLock);
        doomed = instance;
    }

    delete doomed;
}

//==============================================================================
// Change codes
bool PresetManager::hasPendingChangeCode()
{
    const juce::ScopedLock sl (m_changeCodeLock);
    if (m_postedCodes.empty())
        return false;

    m_deliveredCode = m_postedCodes.front();
    m_postedCodes.pop_front();
    return true;
}

int PresetManager::getChangeCode (bool* ok, bool* begin)
{
    const juce::ScopedLock sl (m_changeCodeLock);
    if (ok != nullptr)
        *ok = m_deliveredCode.ok;
    if (begin != nullptr)
        *begin = m_deliveredCode.begin;

    return m_deliveredCode.code;
}

bool PresetManager::IsChangeCodePending() const
{
    const juce::ScopedLock sl (m_changeCodeLock);
    return ! m_postedCodes.empty();
}

// Codes queue up rather than replace each other: a time-out or a stop-mode tick ends machines with
// two codes or several at once, and every listener must see its own.
void PresetManager::PostChangeCode (int code, bool ok, bool begin)
{
    const juce::ScopedLock sl (m_changeCodeLock);
    m_postedCodes.push_back ({ code, ok, begin });
}

juce::String PresetManager::DescribeRequest (const PresetStateMachine& machine)
{
    return "XJ5-Edit was unable to complete the following communication request: "
           + (machine.GetName().isEmpty() ? juce::String ("<no user-readable name>") : machine.GetName());
}

//==============================================================================
// Machines
PresetStateMachine* PresetManager::GetRunningStateMachine()
{
    JUCE_ASSERT_MESSAGE_THREAD

    for (auto* machine : m_machines)
        if (machine->IsTriggered() && machine->GetState() != PS_BEGIN_COMMUNICATIONS)
            return machine;

    return nullptr;
}

bool PresetManager::IsStateMachineRunning()
{
    return GetRunningStateMachine() != nullptr;
}

bool PresetManager::IsUserSave (const PresetStateMachine& machine) const
{
    return &machine == m_machines.getUnchecked (PM_SAVE_PRESET)
           || &machine == m_machines.getUnchecked (PM_SAVE_PRESET_CAB_BUNDLE);
}

bool PresetManager::IsUserSavePending() const
{
    return GetStateMachine (PM_SAVE_PRESET).IsTriggered() || GetStateMachine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered();
}

void PresetManager::SetGlobalHourGlassCursor (bool show)
{
    UserPrompt::get().SetWaitCursor (show);
}

void PresetManager::SetPendingRequest (QORMidiMessage* request)
{
    // One request at a time, and one the sequencer deletes itself once the device manager is done with it.
    jassert (m_pendingRequest == nullptr);
    jassert (request != nullptr && (request->m_requesterFlags & DEVICE_REQUEST_KEPT) != 0);
    if (m_pendingRequest == nullptr)
    {
        m_pendingRequest = request;
        m_pendingHandOver = m_ownRecalls.NoteHandedOver();
        const auto* running = GetRunningStateMachine();
        m_pendingOrder = running != nullptr ? running->askedOrder : 0;
    }
}

bool PresetManager::ExecuteStateAction (PresetStateMachine& machine, int stateCode)
{
    // A relative request whose answer was lost: what the device holds is read back before anything else.
    if (machine.readBack == PresetStateMachine::READ_BACK::due)
    {
        if (auto* request = SendReadBack (machine))
        {
            SetPendingRequest (request);
            machine.readBack = PresetStateMachine::READ_BACK::sent;
        }
        return false;
    }

    bool endedStep = false;
    const bool known = ExecuteDeviceStateAction (machine, stateCode, endedStep)
                       || ExecuteBlockStateAction (machine, stateCode, endedStep)
                       || ExecuteSceneStateAction (machine, stateCode, endedStep)
                       || ExecuteUploadStateAction (machine, stateCode, endedStep);

    if (! IsRequestSlotEmpty() && IsRelativeRequest (machine))
        machine.readBackBefore = RelativeBefore (machine);

    // States without an action send nothing, so the machine moves on.
    return known && endedStep;
}

void PresetManager::FinishStateItem (PresetStateMachine& machine)
{
    const int stateCode = machine.GetState();
    // The device and upload states keep no counter of their own beyond what the machine drains.
    if (! (FinishBlockStateItem (machine, stateCode) || FinishSceneStateItem (machine, stateCode)))
        machine.FinishCurrentItem();
}

//==============================================================================
// The tick
void PresetManager::ProcessLoop (bool stopMode)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // A modal box shown by a step runs the main timer again; that tick must not step the machines
    // whose step is still on the stack.
    if (m_inProcessLoop)
        return;

    const juce::ScopedValueSetter<bool> inLoop (m_inProcessLoop, true);

    // Without the device, nothing waits for its notice: the program reads its preset when it connects again.
    if (stopMode)
        m_ownRecallTaken = -1;
    else
        TakeUnannouncedOwnRecall();

    if (stopMode)
        RunStopMode (false);
    else if (auto* machine = MachineInTurn())
        StepMachine (*machine);

    ProcessCompletedMessages();

    if (! stopMode && m_heartbeat)
        RunWhileReady();

    ShowPendingReports();

    // A code to deliver, or work left over (a long run of steps, a reply taken in while this tick was
    // held): the next tick comes at once.
    if (m_heartbeat && (m_tickSoon || IsChangeCodePending()))
        m_wakeUp->triggerAsyncUpdate();
}

// The machine that steps in normal mode: the one that holds the sequencer, else the first triggered one,
// when the pause and the pending change codes let it step; none otherwise.
PresetStateMachine* PresetManager::MachineInTurn()
{
    RestoreOutputsOnReconnect();
    StartDeferredDisconnect();

    const bool codePending = IsChangeCodePending();
    const bool paused = m_engine != nullptr && m_engine->IsOutgoingPaused();

    auto* machine = GetRunningStateMachine();
    if (machine == nullptr)
        machine = NextToBegin();
    else
        machine = &RecallBefore (*machine);

    if (machine == nullptr)
        return nullptr;

    const bool started = machine->GetState() != PS_BEGIN_COMMUNICATIONS;
    return (paused ? started : ! codePending) ? machine : nullptr;
}

// The first triggered run in the table's order that does not wait for the preset to be read, with the user's order
// kept around the program's own recalls and a bundle's import: neither overtakes a run asked for before it, which was
// made on the preset shown then, on its edit buffer as it was (a recall would move it to another preset, and it would
// stop unwritten; the import would replace what a bundle save asked for before it stores; when that run waits for the
// preset read, the read goes first), and a run that follows a recall begins after it (RecallBefore). A save stores
// what the runs asked for before it write into the edit buffer: it begins after them.
PresetStateMachine* PresetManager::NextToBegin()
{
    const auto firstAskedBefore = [this] (juce::uint64 order, bool waitingToo, bool editsOnly) -> PresetStateMachine*
    {
        for (auto* machine : m_machines)
            if (machine->IsTriggered() && machine->askedOrder < order
                && (waitingToo || ! (WaitsForPresetRead (*machine) || WaitsForOwnRecallNotice (*machine)))
                && (! editsOnly || (GuardOf (*machine) != nullptr && ! StartsWithRecall (*machine))))
                return machine;
        return nullptr;
    };

    // Each step goes to a run asked for earlier, or to the preset read, which is no recall and follows none.
    auto* import = m_machines.getUnchecked (PM_IMPORT_PRESET_CAB_BUNDLE);
    auto* next = firstAskedBefore (std::numeric_limits<juce::uint64>::max(), false, false);
    while (next != nullptr)
    {
        const bool save = next == m_machines.getUnchecked (PM_SAVE_PRESET)
                          || next == m_machines.getUnchecked (PM_SAVE_PRESET_CAB_BUNDLE);
        auto* editedBefore = save ? firstAskedBefore (next->askedOrder, true, true) : nullptr;
        if (StartsWithRecall (*next) || next == import || editedBefore != nullptr)
        {
            auto* earlier = save ? editedBefore : firstAskedBefore (next->askedOrder, true, false);
            if (earlier == nullptr)
                break;
            if (WaitsForOwnRecallNotice (*earlier))
                return nullptr;
            next = WaitsForPresetRead (*earlier) ? m_machines.getUnchecked (PM_QUERY_CURRENT_PRESET_NUMBER) : earlier;
        }
        else if (auto* recall = &RecallBefore (*next); recall != next)
            next = recall;
        else
            break;
    }
    return next;
}

bool PresetManager::StartsWithRecall (const PresetStateMachine& machine)
{
    return machine.GetStateCount() > 1 && machine.GetStateAt (1) == PS_PRESET_RECALL;
}

// The steps the following ticks would take one by one, taken now: each reply is processed as soon as it
// is finished, and the machine in turn steps again while its last step moved something. A step that
// moved nothing waits for the device, a time or an outside event, and so ends the run; a posted code
// ends it too, since no machine steps before the code is delivered.
void PresetManager::RunWhileReady()
{
    for (int step = 0; step < maxStepsPerTick; ++step)
    {
        ProcessFinishedRequests();

        auto* machine = MachineInTurn();
        if (machine == nullptr)
            return;

        const int index = machine->GetCurrentStateIndex();
        const bool slotEmpty = IsRequestSlotEmpty();
        const int localMoves = m_localMoves;

        StepMachine (*machine);

        const bool movedNothing = machine->IsTriggered() && machine->GetCurrentStateIndex() == index
                                  && IsRequestSlotEmpty() == slotEmpty && m_localMoves == localMoves;
        if (movedNothing)
            return;
    }

    m_tickSoon = true;
}

bool PresetManager::HasPendingWork() const
{
    if (m_pendingRequest != nullptr || ! m_completionQueue.empty() || m_tickSoon || m_disconnectDeferred
        || ! m_pendingReports.isEmpty() || IsChangeCodePending() || m_ownRecallTaken >= 0)
        return true;

    for (auto* machine : m_machines)
        if (machine->IsTriggered())
            return true;

    return false;
}

void PresetManager::AskForTick()
{
    if (! m_heartbeat)
        return;

    m_tickSoon = true;
    m_wakeUp->triggerAsyncUpdate();
}

void PresetManager::SetHeartbeat (std::function<void()> tick)
{
    JUCE_ASSERT_MESSAGE_THREAD
    m_heartbeat = std::move (tick);

    if (m_engine == nullptr)
        return;

    if (m_heartbeat)
        m_engine->SetReleaseListener ([wakeUp = m_wakeUp] { wakeUp->triggerAsyncUpdate(); });
    else
        m_engine->SetReleaseListener ({});
}

void PresetManager::HandleWakeUp()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! m_heartbeat)
        return;

    // Taking in a reply steps no machine, so it need not wait for a tick that a modal box holds.
    ProcessFinishedRequests();

    if (m_inProcessLoop)
    {
        m_tickSoon = true; // asked for again when that tick ends
        return;
    }

    const bool requestDone = m_pendingRequest != nullptr && m_pendingRequest->GetMessageState() != eQORMsgState_Pending;
    if (std::exchange (m_tickSoon, false) || requestDone || IsChangeCodePending())
        m_heartbeat();
}

void PresetManager::RunStopMode (bool spareUserSaves)
{
    for (auto* machine : m_machines)
    {
        if (! machine->IsTriggered() || (spareUserSaves && IsUserSave (*machine)))
            continue;

        // The outputs this program muted are given back as soon as the device can hear it: the restore
        // waits for the connection instead of ending with the runs around it.
        if (IsRestoreOfMutedOutputs (*machine) && m_pendingRequest == nullptr)
            continue;

        if (machine->GetState() != PS_BEGIN_COMMUNICATIONS && m_pendingRequest != nullptr)
            StepMachine (*machine);
        else
            StopMachine (*machine, STATE_MACHINE_EXIT_ABORTED);
    }
}

void PresetManager::StepMachine (PresetStateMachine& machine)
{
    if (! machine.IsTriggered())
        return;

    if (machine.GetDisplayProgressBar() && machine.HasMinimumRunTimeElapsed() && m_progressBar != nullptr)
        m_progressBar->ShowSequencerProgress (1.0, machine.GetProgressText());

    if (machine.GetDisplayWaitCursor())
        SetGlobalHourGlassCursor (true);

    if (m_engine == nullptr || ! m_engine->QueryMidiConnections())
    {
        // The request is still the engine's or unprocessed: wait for it before letting go.
        if (ReleaseFinishedRequest())
            StopMachine (machine, STATE_MACHINE_EXIT_NO_MIDI);
        return;
    }

    const int stateCode = machine.GetState();

    // A run that has not begun sent nothing: a request in the slot was left by a run that was stopped
    // or restarted. This run begins once it is over, so its begin code goes out once and the old
    // request's time-out counts against no state of it.
    if (stateCode == PS_BEGIN_COMMUNICATIONS && ! ReleaseFinishedRequest())
        return;

    if (stateCode == PS_BEGIN_COMMUNICATIONS)
        StartRunGuard (machine);

    bool endedStep = false;
    if (stateCode <= PS_LOOP_END)
        endedStep = RunFrameworkState (machine, stateCode);
    else if (IsRequestSlotEmpty())
    {
        endedStep = StopMovedRun (machine) || WaitsForOwnRecall (machine) || ExecuteStateAction (machine, stateCode);

        if (! IsRequestSlotEmpty())
            NoteWriteSent (machine);

        // From here the device may be silent until a restore is answered, whatever becomes of this run.
        if (stateCode == PS_MUTE_ENABLE && ! IsRequestSlotEmpty())
            m_outputsMutedByRun = true;
    }

    if (! endedStep && machine.IsTriggered())
        ApplyCompletionRule (machine);
}

bool PresetManager::RunFrameworkState (PresetStateMachine& machine, int stateCode)
{
    juce::uint32 begin = 0, end = 0;
    machine.GetCodes (begin, end);

    switch (stateCode)
    {
        case PS_BEGIN_COMMUNICATIONS:
            if (begin != 0)
                PostChangeCode ((int) begin, true, true);
            return false;

        case PS_COMPLETE_COMMUNICATIONS:
            // A run whose write was refused has read back what the device holds, and fails.
            if (machine.refusalReport.isNotEmpty())
            {
                StopMachine (machine, STATE_MACHINE_EXIT_ABORTED, StopNotice::alreadyShown);
                return true;
            }

            if (end != 0)
                PostChangeCode ((int) end, true, false);
            StopMachine (machine, STATE_MACHINE_EXIT_COMPLETED);
            return true;

        case PS_LOOP_END:
            if (IsRequestSlotEmpty())
                ++machine.loopCount;
            return false;

        default: return false;
    }
}

void PresetManager::ApplyCompletionRule (PresetStateMachine& machine)
{
    if (m_pendingRequest == nullptr)
    {
        FinishStateItem (machine);
        machine.MoveToNextState();
        return;
    }

    const auto state = m_pendingRequest->GetMessageState();
    const auto sentAfterArrivals = m_pendingRequest->m_sentAfterArrivals.load();
    const auto refusal = state != eQORMsgState_Pending ? RefusalOf (machine, *m_pendingRequest) : 0;
    const bool readBack = machine.readBack == PresetStateMachine::READ_BACK::sent;
    const auto verdict = readBack && state == eQORMsgState_Complete ? JudgeReadBack (machine, *m_pendingRequest)
                                                                    : READ_BACK_VERDICT::unread;
    // An answer that does not read, or names another write than the one sent, is as good as none.
    const bool unreadableData = state == eQORMsgState_Complete && ! PresetDataAnswerReads (machine, *m_pendingRequest);
    const bool answerReads = state == eQORMsgState_Complete && AnswerReads (machine, *m_pendingRequest);
    const bool answered = state != eQORMsgState_Pending && m_pendingRequest->getReceivedMessageCount() > 0;
    if (answerReads && refusal == 0 && ! machine.recallTakenAhead
        && m_pendingRequest->getSentMessageOpcode() == SYSEX_RECALL_PATCH)
        m_ownRecalls.NoteTook (m_pendingRequest->m_lastReplyArrival.load());
    if (! ReleaseFinishedRequest())
        return;

    machine.readBack = PresetStateMachine::READ_BACK::none;
    const int stateCode = machine.GetState();
    const bool sentBefore = machine.GetRetryCount() > 0;
    if (refusal != 0)
    {
        if (sentBefore)
            ForgetValueInDoubt (machine);
        FailRefusedRun (machine, refusal, readBack);
        TakeFailedPresetRequest (machine, stateCode, sentBefore, true);
        return;
    }

    if (verdict != READ_BACK_VERDICT::unread)
    {
        TakeReadBack (machine, verdict);
        return;
    }

    // Taken back unsent, or never sent, from a run the device moved: no time-out of the device's, the run stops.
    if (sentAfterArrivals == QORMidiMessage::notSent && StopMovedRun (machine))
        return;

    if (answerReads && ! readBack)
    {
        if (IsOutputsRestore (machine))
            m_outputsMutedByRun = false;
        if (stateCode == PS_GET_CURRENT_PATCH_NUM)
            m_presetInDoubt = false; // the device said where it is

        // The answered write is done whether or not the run stops here: its report lists it as written only.
        const auto wrote = machine.sentItem;
        NoteWriteAnswered (machine);
        FinishStateItem (machine);
        machine.MoveToNextState();
        if (wrote != WRITTEN_ITEM::count)
            StopRunWrittenAfterMove (machine, wrote, sentAfterArrivals);
        return;
    }

    // Timed out, answered with nothing that reads or names the write, or read back without an answer that reads: the
    // next step sends the same item again, up to the third time-out of that item; a relative request reads back what
    // the device holds first.
    if (machine.IncrementRetryCount() <= maxTimeOutsPerItem)
    {
        if (IsRelativeRequest (machine))
            machine.readBack = PresetStateMachine::READ_BACK::due;
        return;
    }

    ForgetValueInDoubt (machine);

    if (machine.GetStateFailOnTimeOut())
    {
        // Neither its answer nor a read-back told whether the device carried out a relative request.
        if (IsRelativeRequest (machine))
            machine.sentItem = RelativeItem (machine);
        if (answered && (unreadableData || IsSceneChange (stateCode)))
            FailUnreadableAnswer (machine);
        else
            StopMachine (machine, STATE_MACHINE_EXIT_TIMEOUT);
        // The device may play the scene sent or the one before: a write taken on a guess would land in either.
        if (IsSceneChange (stateCode))
            QueryBlockStates();
        TakeFailedPresetRequest (machine, stateCode, true, false);
    }
    else
    {
        FinishStateItem (machine);
        machine.MoveToNextState();
    }
}

// What the device refused did not happen: the run must not go on, nor end as if it had. A run that writes more
// than one thing says what it wrote before and what not. A run that changes the grid passes over its other writes
// and reads the grid back first, so that the editor shows what the device holds, and its report gives the grid
// editor's reason for the refusal: the report takes the status from the device manager, so that nothing tells of
// the refusal a second time. A refused read-back shows nothing of the relative request whose answer was lost: that
// may have been carried out.
void PresetManager::FailRefusedRun (PresetStateMachine& machine, juce::uint8 status, bool readBack)
{
    GetLastError(); // this report tells of it
    const bool changesGrid = ChangesGrid (machine);
    const auto request = DescribeRequest (machine) + " : " + StateName (machine.GetState()) + "\n\nThe device ";
    const auto statusText = "(status " + juce::String (status) + ")";
    juce::String report;
    if (readBack)
    {
        machine.sentItem = RelativeItem (machine);
        report = "Communication stopped:\n\n" + request
                 + "did not answer the request, and refused to read back what it holds " + statusText
                 + ", so it was not sent again." + DescribeRunWrites (machine);
    }
    else
    {
        machine.sentItem = WRITTEN_ITEM::count; // refused: not written
        const auto reason = changesGrid && m_refusalReasons ? m_refusalReasons (status) : juce::String();
        report = "Communication refused:\n\n" + request + "refused the request " + statusText + "."
                 + (reason.isNotEmpty() ? "\n\n" + reason : juce::String())
                 + DescribeRunWrites (machine, ! changesGrid);
    }

    if (! changesGrid)
    {
        m_pendingReports.add (report);
        StopMachine (machine, STATE_MACHINE_EXIT_ABORTED, StopNotice::alreadyShown);
        return;
    }

    machine.refusalReport = report;
    for (int index = machine.GetCurrentStateIndex() + 1; index < machine.GetStateCount(); ++index)
        if (machine.GetStateAt (index) == PS_PRESET_QUERY_GRID)
        {
            machine.SetCurrentStateIndex (index);
            machine.ResetRetryCount();
            return;
        }

    StopMachine (machine, STATE_MACHINE_EXIT_ABORTED, StopNotice::alreadyShown);
}

// The last send of a read of the preset's data, or of a scene change, was answered with nothing that reads: the run
// does not go on, nor end, as if the device had told, and says what it could not read.
void PresetManager::FailUnreadableAnswer (PresetStateMachine& machine)
{
    const bool read = ! IsSceneChange (machine.GetState());
    juce::String report = "Communication stopped:\n\n" + DescribeRequest (machine) + " : "
                          + StateName (machine.GetState()) + "\n\nThe device's answer to "
                          + (read ? "the read of " + PresetDataReadOf (machine) : juce::String ("the scene change"))
                          + " could not be read, also when asked again.";
    if (read)
        report << " What the editor shows may differ from what the device holds.";
    else if (const auto* guard = GuardOf (machine))
        report << " The " << guard->noun << " was stopped"
               << (guard->scene ? " so that nothing is written to a scene it was not meant for." : ".")
               << DescribeRunWrites (machine);
    m_pendingReports.add (report);
    StopMachine (machine, STATE_MACHINE_EXIT_ABORTED, StopNotice::alreadyShown);
}

// The device answered the read-back that a relative request's lost answer called for.
void PresetManager::TakeReadBack (PresetStateMachine& machine, READ_BACK_VERDICT verdict)
{
    switch (verdict)
    {
        case READ_BACK_VERDICT::done:
            NoteWriteAnswered (machine);
            FinishStateItem (machine);
            machine.MoveToNextState();
            return;

        case READ_BACK_VERDICT::unknown:
            machine.sentItem = RelativeItem (machine);
            m_pendingReports.add ("Communication stopped:\n\n" + DescribeRequest (machine) + " : "
                                  + StateName (machine.GetState())
                                  + "\n\nThe device did not answer the request, and what it holds now does not "
                                    "show whether it was carried out, so it was not sent again."
                                  + DescribeRunWrites (machine));
            StopMachine (machine, STATE_MACHINE_EXIT_ABORTED, StopNotice::alreadyShown);
            return;

        case READ_BACK_VERDICT::notDone: // the next step sends it again
        case READ_BACK_VERDICT::unread: return;
    }
}

bool PresetManager::IsSceneChange (int stateCode)
{
    return stateCode == PS_SCENE_CHANGE || stateCode == PS_SCENE_PASTE_RETURN;
}

// The status code with which the device refused the request, when that fails the run; 0 otherwise. A state
// that may be skipped after its time-outs is passed over when refused, too.
juce::uint8 PresetManager::RefusalOf (const PresetStateMachine& machine, const QORMidiMessage& request) const
{
    if (! machine.GetStateFailOnTimeOut() || IsExpectedRefusal (request.getSentMessageOpcode()))
        return 0;
    return StatusOf (request);
}

// The status code with which the device answered the request, when it refused it; 0 otherwise.
juce::uint8 PresetManager::StatusOf (const QORMidiMessage& request)
{
    const auto sent = request.getSentMessageOpcode();
    for (int i = 0; i < request.getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        QORSysexMsg::PAYLOAD_STATUSMSG status;
        if (request.getReceivedMessage (reply, (unsigned long) i)
            && QORSysexMsg::Parse_Sysex_Status_Msg (&reply, &status) && status.opcode == sent && status.status != 0)
            return status.status;
    }

    return 0;
}

// True once the slot is empty: a request the engine and the device manager are done with is deleted,
// one still on its way stays.
bool PresetManager::ReleaseFinishedRequest()
{
    if (m_pendingRequest == nullptr)
        return true;

    if (m_pendingRequest->GetMessageState() == eQORMsgState_Pending || ! IsProcessed (*m_pendingRequest))
        return false;

    NoteRequestAnswered();
    // A recall the device refused loads nothing and is answered by no notice.
    if (m_pendingRequest->getSentMessageOpcode() == SYSEX_RECALL_PATCH)
    {
        NoteRecallWentOut();
        const bool sent = m_pendingRequest->m_sentAfterArrivals != QORMidiMessage::notSent;
        const bool refused = sent && StatusOf (*m_pendingRequest) != 0;
        m_ownRecalls.NoteReleased (sent && ! refused, m_pendingRequest->getTimeOutTime(),
                                   m_pendingRequest->GetMessageState() != eQORMsgState_TimedOut, refused);
    }

    delete m_pendingRequest;
    m_pendingRequest = nullptr;
    return true;
}

// Every end of a run is reported: a run that did not complete posts its end code with ok false, so a
// view waiting for it is released, and the wait cursor and progress bar never outlive the run.
void PresetManager::StopMachine (PresetStateMachine& machine, STATE_MACHINE_EXIT_CODE exitCode, StopNotice notice)
{
    // Whoever stops a run whose stream is on its way (stop mode, a quit, a lost port), its target is left
    // part written: the cut is reported and marked as every cut upload is.
    if (exitCode != STATE_MACHINE_EXIT_COMPLETED && IsUploadInFlight (machine))
    {
        StopCutUpload (machine, exitCode);
        return;
    }

    machine.Stop (exitCode);

    if (machine.refusalReport.isNotEmpty())
        m_pendingReports.add (std::exchange (machine.refusalReport, {}));

    // A stream still on its way belongs to no run now: a later run of this machine must not take
    // its outcome for its own.
    if (m_uploadOwner == &machine)
        m_uploadOwner = nullptr;

    // An emptied cabinet slot holds nothing part written any more.
    if (exitCode == STATE_MACHINE_EXIT_COMPLETED && &machine == &Machine (PM_DELETE_CAB))
        SetCabIncomplete (machine.cabIndex, false);

    // A bundle whose import did not complete, or whose edit buffer the device left or reloaded meanwhile, is not
    // kept for a later save.
    if (&machine == &Machine (PM_IMPORT_PRESET_CAB_BUNDLE)
        && (exitCode != STATE_MACHINE_EXIT_COMPLETED || m_bundle.left))
        ForgetBundle();

    juce::uint32 begin = 0, end = 0;
    machine.GetCodes (begin, end);

    if (exitCode == STATE_MACHINE_EXIT_TIMEOUT && machine.GetDisplayTimeOutMessage())
    {
        if (notice == StopNotice::report)
            m_pendingReports.add ("Communication time-out:\n\n" + DescribeRequest (machine) + " : "
                                  + StateName (machine.GetLastCmdExecuted()) + DescribeCutWrites (machine));
        PostChangeCode (PCC_TIME_OUT, false, false);
    }

    if (exitCode != STATE_MACHINE_EXIT_COMPLETED && end != 0)
        PostChangeCode ((int) end, false, false);

    if (notice == StopNotice::report && IsUserSave (machine)
        && (exitCode == STATE_MACHINE_EXIT_NO_MIDI || exitCode == STATE_MACHINE_EXIT_ABORTED))
        m_pendingReports.add ("Communication stopped:\n\n" + DescribeRequest (machine)
                              + DescribeBundleSave (machine, false));
    else if (notice == StopNotice::report
             && (exitCode == STATE_MACHINE_EXIT_NO_MIDI || exitCode == STATE_MACHINE_EXIT_ABORTED))
        ReportCutWrites (machine);

    if (machine.GetDisplayProgressBar() && m_progressBar != nullptr)
        m_progressBar->HideSequencerProgress();

    if (machine.GetDisplayWaitCursor())
        SetGlobalHourGlassCursor (false);

    // A run that muted the outputs and stopped before giving them back would leave the device silent:
    // they are restored next, or as soon as the connection is back. A restore that fails is not retried
    // at once, so a device that will not restore cannot keep the sequencer busy.
    if (exitCode != STATE_MACHINE_EXIT_COMPLETED && m_outputsMutedByRun)
    {
        if (exitCode == STATE_MACHINE_EXIT_NO_MIDI)
            m_restoreOnReconnect = true;
        else if (&machine != &Machine (PM_MUTE_OUTPUTS))
            MuteOutputs (MUTE_OPERATION_RESTORE);
    }
}

bool PresetManager::IsOutputsRestore (const PresetStateMachine& machine) const
{
    const int state = machine.GetState();
    return state == PS_MUTE_DISABLE || (state == PS_MUTE_OUTPUTS && machine.muteOperation == MUTE_OPERATION_RESTORE);
}

bool PresetManager::IsRestoreOfMutedOutputs (const PresetStateMachine& machine) const
{
    return m_outputsMutedByRun && &machine == m_machines.getUnchecked (PM_MUTE_OUTPUTS)
           && machine.muteOperation == MUTE_OPERATION_RESTORE;
}

void PresetManager::RestoreOutputsOnReconnect()
{
    if (! m_restoreOnReconnect || m_engine == nullptr || ! m_engine->QueryMidiConnections())
        return;

    m_restoreOnReconnect = false;
    if (m_outputsMutedByRun)
        MuteOutputs (MUTE_OPERATION_RESTORE);
}

// Shown once the tick's work is done, with the tick still marked as running.
void PresetManager::ShowPendingReports()
{
    while (! m_pendingReports.isEmpty())
    {
        const auto text = m_pendingReports[0];
        m_pendingReports.remove (0);
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "XJ5-Edit", text, "OK");
    }
}

//==============================================================================
// Editor disconnect
bool PresetManager::DisconnectEditor()
{
    auto& disconnect = Machine (PM_EDITOR_DISCONNECT);
    if (disconnect.IsTriggered() || m_disconnectDeferred)
        return false;

    if (! m_inProcessLoop)
    {
        // The stop-mode tick that clears the way, sparing a save the user asked for.
        const juce::ScopedValueSetter<bool> inLoop (m_inProcessLoop, true);
        RunStopMode (true);
        ProcessCompletedMessages();
        ShowPendingReports();
    }

    // Quitting must not drop a save: the disconnect waits until it has ended.
    if (IsUserSavePending())
    {
        m_disconnectDeferred = true;
        return true;
    }

    disconnect.Trigger();
    return true;
}

void PresetManager::StartDeferredDisconnect()
{
    if (! m_disconnectDeferred || IsUserSavePending())
        return;

    m_disconnectDeferred = false;
    Machine (PM_EDITOR_DISCONNECT).Trigger();
}

//==============================================================================
// Device notices
bool PresetManager::UpdateFromSysexPatchNum (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum)
{
    bool devicesOwn = false;
    return TakeDeviceNotice (patchNum, true, devicesOwn);
}

bool PresetManager::TakeDeviceNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum,
                                      bool reloadDevicesOwn,
                                      bool& devicesOwn)
{
    // Every notice counts for the runs that keep to one preset, even one ignored or awaited below.
    const auto notice = TakeNotice (patchNum);
    devicesOwn = notice.devicesOwn;
    if ((devicesOwn && ! reloadDevicesOwn) || (m_engine != nullptr && m_engine->IsOutgoingPaused()))
    {
        if (devicesOwn)
            m_unreadMove = patchNum.bank * 128 + patchNum.patch;
        return false;
    }
    return TakePresetNumber (patchNum, notice);
}

bool PresetManager::UpdateFromPatchNumReply (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum,
                                             juce::uint64 sentAfterArrivals)
{
    // A notice that arrived after the query went out is at least as new as the answer: the device answered with
    // the preset the notice named, or went there afterwards. The answer must not take the program back.
    if (sentAfterArrivals != QORMidiMessage::notSent && m_lastNoticeArrival > sentAfterArrivals)
        return false;

    const int preset = patchNum.bank * 128 + patchNum.patch;
    NoteAnsweredPreset (preset);
    auto* running = GetRunningStateMachine();
    const bool confirmation =
        running != nullptr && TakesAsConfirmation (*running, preset, m_clock.getMillisecondCounter());
    if (confirmation)
        running->patchNumReceived = true;
    return TakePresetNumber (patchNum, { OwnRecalls::Answer::none, confirmation, false });
}

bool PresetManager::TakePresetNumber (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum, NOTICE notice)
{
    const int preset = patchNum.bank * 128 + patchNum.patch;

    // A run waits for the device to confirm its own preset: a notice of another one is no confirmation.
    if (notice.confirmation)
    {
        ++m_patchNumIgnoredCount;
        return false;
    }

    // A further answer to a recall already answered brings nothing new: nothing is reloaded for it.
    if (m_ignoreAllPatchNum || notice.answer == OwnRecalls::Answer::repeated)
    {
        ++m_patchNumIgnoredCount;
        return false;
    }

    // A notice that names the preset already loaded (the device may send one with the replies of a scene
    // change) leaves the copied scene valid for it: only another preset empties the scene clipboard.
    bool samePreset = false;
    {
        const juce::ScopedLock sl (m_presetNumLock);
        samePreset = m_currentPreset >= 0 && m_currentPreset == preset;
    }

    LoadPresetData();
    DeviceManager::UpdateFromSysexPatchNum (patchNum);
    m_patchNumIgnoredCount = 0;
    m_unreadMove = -1;

    // A bundle pending for the edit buffer goes with it: another preset leaves neither valid.
    if (! samePreset)
    {
        m_sceneClipboard.Init();
        PresetBundle_ClearData();
    }
    return true;
}

bool PresetManager::UpdateFromResync()
{
    if (m_ignoreAllResync)
        return false;

    auto& resync = Machine (PM_RESYNC_PRESET);
    if (! resync.IsTriggered())
        resync.Trigger();

    ForgetPresetValues();

    return true;
}

void PresetManager::ReadDeviceAfterPause()
{
    InitializePresetNames();
    InitializeCabinetArrays();
    QueryCurrentPresetNumber();
}

bool PresetManager::GetGrid (QORGrid& grid)
{
    const bool result = DeviceManager::GetGrid (grid);

    // The blocks every preset has without a cell: input gate, output, controllers and the global block.
    for (const juce::uint16 id : { XJ5::ID_NOISEGATE1, XJ5::ID_OUT1, XJ5::ID_CONTROL, XJ5::ID_GLOBAL })
        grid.AddNonGridEffect (id);

    return result;
}

void PresetManager::AmpBlockWasInserted()
{
    auto& query = Machine (PM_QUERY_AMP_NAMES);
    if (! query.IsTriggered())
        query.Trigger();
}

bool PresetManager::ProcessMessage (QORMidiMessage* request)
{
    if (request == nullptr || request->GetMessageState() != eQORMsgState_Complete)
        return false;

    const auto opcode = request->getSentMessageOpcode();
    if (opcode == SYSEX_LAYOUT_SET)
    {
        for (int i = 0; i < request->getReceivedMessageCount(); ++i)
        {
            juce::MidiMessage reply;
            QORSysexMsg::PAYLOAD_LAYOUT_SET layout;
            if (request->getReceivedMessage (reply, (unsigned long) i)
                && QORSysexMsg::Parse_Sysex_Layout_Set (&reply, &layout) && m_xj5Effects != nullptr)
                m_xj5Effects->SetLayoutParameter ({ layout.operation, layout.scene, layout.paramId, layout.value });
        }
        return true;
    }

    if (opcode == SYSEX_FSGRID)
    {
        juce::MidiMessage reply;
        if (request->getReceivedMessage (reply, 0))
            QORSysexMsg::Parse_Sysex_FsGrid (&reply, &m_footswitchGrid);
        return true;
    }

    return false;
}

QORMidiMessage* PresetManager::SendFsGrid (QORSysexMsg::PAYLOAD_FSGRID* grid, juce::uint32 flags)
{
    juce::MidiMessage message;
    if (grid == nullptr || ! QORSysexMsg::Create_Sysex_FsGrid (&message, grid))
        return nullptr;

    return queueMessage (message, flags);
}

QORMidiMessage* PresetManager::SendLayoutSet (const QORSysexMsg::PAYLOAD_LAYOUT_SET& layout, juce::uint32 flags)
{
    // The builder writes into the request, since a query for every setting expects several replies.
    return queueRequest (flags, [&layout] (QORMidiMessage& request)
                         { return QORSysexMsg::Create_Sysex_Layout_Set (&request, &layout); });
}
