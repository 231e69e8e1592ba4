#include "device/sequencing/PresetManager.h"

#include "device/sequencing/PresetStates.h"

#include <algorithm>

// Runs that write into the edit buffer of one preset keep to it, and the scene operations to the scene they
// write at each step. The device may move to another preset at any time (its panel, a footswitch; the
// device manager then holds its scene 0), and each further write of the run would land there. Such a run
// stops before its next write (the outputs it muted are given back as after any stop) and says what it
// wrote and what not; so does one whose writes a lost connection or a quit cut off.

namespace
{
    using Planned = std::array<juce::int32, (size_t) WRITTEN_ITEM::count>;

    constexpr juce::int32 unknownCount = -1;

    struct ITEM_TEXT
    {
        const char* one;
        const char* many; // null: written once, named without a count
    };

    // In the order of WRITTEN_ITEM, which is the order of the lists: a stream before what follows it.
    constexpr ITEM_TEXT itemTexts[] = {
        { "the block's data", nullptr },
        { "the preset's data", nullptr },
        { "X/Y state", "X/Y states" },
        { "bypass state", "bypass states" },
        { "scene level or controller value", "scene level or controller values" },
        { "parameter value", "parameter values" },
        { "modifier", "modifiers" },
        { "block placement", "block placements" },
        { "cable", "cables" },
        { "block reset", "block resets" },
        { "the preset name", nullptr },
        { "the save into preset slot", nullptr },
    };
    static_assert (std::size (itemTexts) == (size_t) WRITTEN_ITEM::count);

    juce::String PresetNumber (int preset)
    {
        return juce::String (preset).paddedLeft ('0', 3);
    }

    // What one request of the state writes; count when it writes nothing the report names.
    WRITTEN_ITEM ItemOfState (int state)
    {
        switch (state)
        {
            case PS_SCENE_PASTE_XY:
            case PS_SCENE_SET_XY:
            case PS_EFFECT_SET_XY:
            case PS_BLOCK_PASTE_SET_X:
            case PS_BLOCK_PASTE_SET_Y:
            case PS_XY_SET_TO_X:
            case PS_XY_SET_TO_Y:
            case PS_PRESET_SET_TO_X:
            case PS_PRESET_SET_TO_Y:
            case PS_PRESET_CSV_XY_RESTORE: return WRITTEN_ITEM::xyState;
            case PS_SCENE_PASTE_BYPASS:
            case PS_EFFECT_BYPASS: return WRITTEN_ITEM::bypassState;
            case PS_SET_PARAM:
            case PS_SET_PARAM_DIRECT: return WRITTEN_ITEM::paramValue;
            case PS_BLOCK_PASTE_MODIFIER:
            case PS_SET_MODIFIER:
            case PS_SET_MODIFIER_PARAM_DIRECT: return WRITTEN_ITEM::modifier;
            case PS_EFFECT_INSERT_SHUNT:
            case PS_EFFECT_INSERT:
            case PS_EFFECT_MOVE:
            case PS_EFFECT_DELETE:
            case PS_EFFECT_DELETE_ALL: return WRITTEN_ITEM::blockPlacement;
            case PS_BLOCK_CONNECT: return WRITTEN_ITEM::cable;
            case PS_EFFECT_INITIALIZE:
            case PS_EFFECT_INITIALIZE_ALL:
            case PS_EFFECT_INITIALIZE_INPUT:
            case PS_EFFECT_INITIALIZE_OUTPUT: return WRITTEN_ITEM::blockReset;
            case PS_PRESET_RENAME: return WRITTEN_ITEM::presetName;
            case PS_PRESET_SAVE: return WRITTEN_ITEM::store;
            default: return WRITTEN_ITEM::count;
        }
    }

    WRITTEN_ITEM ItemOfParameter (const QORSysexMsg::PAYLOAD_PARAM_SET_OUT& param, bool sceneRun)
    {
        if (param.operation == QORSysexMsg::PARAM_OP_QUERY)
            return WRITTEN_ITEM::count;
        if (param.paramId == XJ5::PARAM_BYPASS)
            return WRITTEN_ITEM::bypassState;
        return sceneRun ? WRITTEN_ITEM::sceneValue : WRITTEN_ITEM::paramValue;
    }

    // What the request the machine sends in its current state writes; count for a query or nothing.
    WRITTEN_ITEM ItemOfCurrentRequest (const PresetStateMachine& machine)
    {
        if (machine.GetState() != PS_SET_PARAMS)
            return ItemOfState (machine.GetState());
        return machine.paramSetList.isEmpty()
                   ? WRITTEN_ITEM::count
                   : ItemOfParameter (machine.paramSetList.getReference (0), machine.targetScene >= 0);
    }

    // The steps before which a run that keeps to its preset looks whether the device is still there: every
    // write, the scene changes of its own, the mute it begins with, the wait for its paste's confirmation
    // and a stream stopped part-way. A step that only reads back, and the wait for the run's own recall,
    // write nothing.
    bool IsStopPoint (const PresetStateMachine& machine)
    {
        const int index = machine.GetCurrentStateIndex();
        switch (machine.GetState())
        {
            case PS_SCENE_CHANGE:
            case PS_SCENE_PASTE_RETURN:
            case PS_MUTE_ENABLE:
            case PS_SET_EDIT_FLAG:
            case PS_PRESET_PASTE_INIT:
            case PS_BLOCK_PASTE_INIT:
            case PS_PRESET_BUNDLE_SAVE_CAB:
            case PS_CABIR_IMPORT_INIT: return true;
            case PS_PRESET_PASTE_CHECK:
            case PS_BLOCK_PASTE_CHECK: return machine.cutStream.item != WRITTEN_ITEM::count;
            case PS_WAIT_PATCHNUM: return index == 0 || machine.GetStateAt (index - 1) != PS_PRESET_RECALL;
            default: return ItemOfCurrentRequest (machine) != WRITTEN_ITEM::count;
        }
    }

    // Whether the run has gone past the wait for the confirmation of its paste (the wait ended without it).
    bool IsPastPasteConfirmationWait (const PresetStateMachine& machine)
    {
        for (int i = 1; i < machine.GetCurrentStateIndex(); ++i)
            if (machine.GetStateAt (i) == PS_WAIT_PATCHNUM && machine.GetStateAt (i - 1) == PS_PRESET_PASTE_CHECK)
                return true;
        return false;
    }

    void Add (Planned& planned, WRITTEN_ITEM item, juce::int32 count)
    {
        if (item == WRITTEN_ITEM::count || count == 0)
            return;

        auto& slot = planned[(size_t) item];
        slot = slot == unknownCount || count == unknownCount ? unknownCount : slot + count;
    }

    juce::String Describe (WRITTEN_ITEM item, juce::int32 count)
    {
        const auto& text = itemTexts[(size_t) item];
        if (text.many == nullptr)
            return text.one;
        if (count == unknownCount)
            return text.many;
        return juce::String (count) + " " + (count == 1 ? text.one : text.many);
    }
} // namespace

juce::String PresetManager::DescribeWrittenLists (const juce::StringArray& written,
                                                  const juce::StringArray& notWritten,
                                                  const juce::StringArray& possiblyWritten)
{
    juce::String text;
    if (! written.isEmpty())
        text << "\n\nWritten: " << written.joinIntoString (", ") << ".";
    if (! possiblyWritten.isEmpty())
        text << "\n\nPossibly written (sent, but the device did not answer): " << possiblyWritten.joinIntoString (", ")
             << ".";
    if (! notWritten.isEmpty())
        text << "\n\nNot written: " << notWritten.joinIntoString (", ") << ".";
    return text;
}

const PresetManager::RUN_GUARD* PresetManager::GuardOf (const PresetStateMachine& machine) const
{
    // The operations that write into the edit buffer, or store it into a slot.
    static constexpr RUN_GUARD guardedRuns[] = {
        { PM_SET_PARAM, false, false, "operation" },
        { PM_SET_PARAM_DIRECT, false, false, "operation" },
        { PM_BYPASS_BLOCK, false, false, "operation" },
        { PM_SET_XY, false, false, "operation" },
        { PM_SET_MODIFIER, false, false, "operation" },
        { PM_SET_MODIFIER_DIRECT, false, false, "operation" },
        { PM_SCENE_PASTE, true, false, "paste" },
        { PM_SCENE_PASTE_ALL, true, false, "paste" },
        { PM_SCENE_SWAP, true, false, "swap" },
        { PM_SCENE_BLOCK_BYPASS, true, false, "operation" },
        { PM_SCENE_BLOCK_SET_XY, true, false, "operation" },
        { PM_SAVE_PRESET, false, false, "save" },
        { PM_SAVE_PRESET_CAB_BUNDLE, false, true, "save" },
        { PM_MANAGE_PRESET, false, false, "save" },
        { PM_PASTE_PRESET, false, false, "paste" },
        { PM_IMPORT_PRESET_CAB_BUNDLE, false, true, "import" },
        { PM_CLEAR_PRESET, false, false, "operation" },
        { PM_INITIALIZE_PRESET, false, false, "operation" },
        { PM_FILE_EXPORT_CSV, false, false, "export" },
        { PM_DELETE_BLOCK, false, false, "operation" },
        { PM_INSERT_BLOCK, false, false, "operation" },
        { PM_BLOCK_CONNECT, false, false, "operation" },
        { PM_BLOCK_PASTE, false, false, "paste" },
        { PM_INITIALIZE_BLOCK, false, false, "operation" },
        { PM_BLOCK_SWAP, false, false, "swap" },
        { PM_MOVE_BLOCK, false, false, "operation" },
        { PM_INSERT_AND_CONNECT, false, false, "operation" },
        { PM_SET_MULTIPLE_PARAMS, false, false, "operation" },
        { PM_XY_CLIPBOARD, false, false, "operation" },
        { PM_BYPASS_ALL_BLOCKS, false, false, "operation" },
    };

    for (const auto& guard : guardedRuns)
        if (m_machines.getUnchecked (guard.id) == &machine)
            return &guard;
    return nullptr;
}

// At the trigger: the preset the device holds (and the scene the user sees) is the one the run is meant for,
// unless the program itself moves the device before the run begins: its own recalls and scene changes, once
// the device confirms them, are where the runs queued behind them write (TakeNotice, NoteOwnSceneChange).
void PresetManager::ArmRunGuard (PresetStateMachine& machine)
{
    machine.askedOrder = ++m_askedRuns;
    const auto* guard = GuardOf (machine);
    if (guard == nullptr)
        return;

    const juce::ScopedLock sl (m_presetNumLock);
    machine.madeOnPreset = PresetShown();
    // Asked for while the notice of a recall the device took is still to come, it was made on the preset shown, which
    // the device may no longer hold: it waits for that notice (WaitsForOwnRecallNotice).
    machine.targetPreset = m_ownRecallTaken >= 0 ? machine.madeOnPreset : m_announcedPreset;
    machine.followsRecallsFrom = 0;
    machine.targetScene = guard->scene && m_announcedPreset >= 0 ? m_currentScene : -1;
    machine.movedTo = -1;
    machine.movedByOwnRecall = false;
    machine.heldElsewhere = false;
    machine.movedByArrival = 0;

    // A Save asked for behind the program's own recall of the preset shown (the bank manager's as it closes) stores
    // once that recall is done, where it leaves the device, as the runs that follow a recall write.
    const bool save = &machine == m_machines.getUnchecked (PM_SAVE_PRESET) && ! FollowsOwnRecallUnder (machine);

    // The device went elsewhere on its own, or announced its preset again, and the program has not read that in:
    // the user still sees the preset before, and made the run on it. The run stops before its first write.
    if (m_unreadMove >= 0)
    {
        machine.movedTo = m_unreadMove;
        machine.reannounced = m_unreadMove == m_currentPreset;
    }
    // A Save stores into the slot the program shows what the device holds: when the device holds another preset
    // (the bank manager's recall of the shown preset was refused, say), it would store that one there. (Once the
    // device took a recall of the program's own whose notice is still to come, the Save waits for the notice.)
    else if (save && m_currentPreset >= 0 && m_announcedPreset != m_currentPreset)
    {
        machine.movedTo = m_announcedPreset;
        machine.reannounced = false;
        machine.heldElsewhere = true;
    }

    ArmPresetRead (machine);
}

// The run begins. A run on a scene that the program's own recall moved takes the scene the device was read
// on after the recall.
void PresetManager::StartRunGuard (PresetStateMachine& machine)
{
    if (! std::exchange (machine.targetSceneAtBegin, false) || machine.movedTo >= 0)
        return;

    const juce::ScopedLock sl (m_presetNumLock);
    machine.targetScene = m_currentScene;
    machine.sceneSource.fixed.returnScene = (juce::uint16) m_currentScene;
}

// The runs asked for with or after the program's own recall of `recalled` write where it went, whatever the device did
// before. A run asked for before it was made on the preset shown then, and so is a Save into the slot the user saw,
// a run asked for once the device had taken the recall while its notice was still to come (the program still
// showed the preset before), and one asked for after a recall of the preset shown then (a revert, the bank manager's
// recall as it closes), which changes nothing the user sees: an earlier recall may have shown another preset since,
// which the run was made on. They follow it only where it brings back the very preset the run was made on. Whether that
// notice comes late, or never and the wait for it ends, the device's panel may send the same one: the rule is the same.
// A run that a failed recall sent back to the preset it was made on follows none asked for before that one.
bool PresetManager::FollowsOwnRecall (const PresetStateMachine& machine, juce::uint64 recallOrder, int recalled) const
{
    const bool askedOnPresetShown =
        &machine == m_machines.getUnchecked (PM_SAVE_PRESET)
        || (recallOrder == m_ownRecallTakenRecallOrder && machine.askedOrder > m_ownRecallTakenLastAsked)
        || std::find (m_recallsOfPresetShown.begin(), m_recallsOfPresetShown.end(), recallOrder)
               != m_recallsOfPresetShown.end();
    return machine.askedOrder >= recallOrder && recallOrder >= machine.followsRecallsFrom
           && (! askedOnPresetShown || recalled == machine.madeOnPreset);
}

// The recall of the program's own still under way that was asked for after the one of `recallOrder` and before the
// run, if any: that later one decides where the run writes.
const PresetStateMachine* PresetManager::LaterOwnRecall (const PresetStateMachine& machine,
                                                         juce::uint64 recallOrder) const
{
    const PresetStateMachine* latest = nullptr;
    for (const auto id : { PM_RECALL_PRESET, PM_CHANGE_PRESET })
        if (const auto& later = GetStateMachine (id); later.IsTriggered() && later.askedOrder > recallOrder
                                                      && later.askedOrder < machine.askedOrder
                                                      && (latest == nullptr || later.askedOrder > latest->askedOrder))
            latest = &later;
    return latest;
}

bool PresetManager::FollowsLaterOwnRecall (const PresetStateMachine& machine, juce::uint64 recallOrder) const
{
    const auto* later = LaterOwnRecall (machine, recallOrder);
    return later != nullptr && FollowsOwnRecall (machine, later->askedOrder, later->bank * 128 + later->patch);
}

int PresetManager::PresetShown() const
{
    const juce::ScopedLock sl (m_presetNumLock);
    return m_currentPreset >= 0 ? m_currentPreset : m_announcedPreset;
}

void PresetManager::NoteRecallAsked (const PresetStateMachine& recall)
{
    constexpr size_t kept = 16; // far more than can be on their way at once
    if (recall.bank * 128 + recall.patch != PresetShown())
        return;
    m_recallsOfPresetShown.push_back (recall.askedOrder);
    if (m_recallsOfPresetShown.size() > kept)
        m_recallsOfPresetShown.pop_front();
}

// Whether the run follows a recall of the program's own that is queued or on its way, or that the device took and
// whose notice is still to come.
bool PresetManager::FollowsOwnRecallUnder (const PresetStateMachine& machine) const
{
    for (const auto id : { PM_RECALL_PRESET, PM_CHANGE_PRESET })
        if (const auto& recall = GetStateMachine (id);
            recall.IsTriggered() && FollowsOwnRecall (machine, recall.askedOrder, recall.bank * 128 + recall.patch))
            return true;
    return m_ownRecallTaken >= 0 && FollowsOwnRecall (machine, 0, m_ownRecallTaken);
}

// A run that does not follow a recall of the program's own, made on the preset before, has moved when the recall goes
// to another preset: its writes would land there.
void PresetManager::MoveByOwnRecall (PresetStateMachine& machine, int preset, juce::uint64 arrival)
{
    if (machine.movedTo >= 0 || preset == machine.targetPreset)
        return;

    machine.movedTo = preset;
    machine.reannounced = false;
    machine.movedByOwnRecall = true;
    machine.heldElsewhere = false;
    machine.movedByArrival = arrival;
    CutStreamOfMovedRun (machine);
}

// A recall of the program's own, the one asked for as `recallOrder`, went to `preset`. The runs that follow it write
// there, whatever the device did before (`keepsMove` false: the run that recalled writes there even if the device
// moved it); a run asked for before the recall was made on the preset shown then, and so is a Save into the slot the
// user saw: where the recall went to another preset, they have moved. So has a run asked for after a later recall
// still under way that it does not follow: it follows none asked for before that one.
void PresetManager::FollowOwnRecall (
    PresetStateMachine& machine, juce::uint64 recallOrder, int preset, juce::uint64 arrival, bool keepsMove)
{
    if (! FollowsOwnRecall (machine, recallOrder, preset)
        || (LaterOwnRecall (machine, recallOrder) != nullptr && ! FollowsLaterOwnRecall (machine, recallOrder)))
    {
        MoveByOwnRecall (machine, preset, arrival);
        return;
    }
    if (machine.movedTo >= 0 && keepsMove)
        return;

    machine.targetPreset = preset;
    machine.movedTo = -1;
    if (GuardOf (machine)->scene && machine.GetState() == PS_BEGIN_COMMUNICATIONS)
        machine.targetSceneAtBegin = true;
}

// The device took a recall of the program's own: it holds the recalled preset from now on, though the notice that
// answers the recall may come late. Until it comes, the runs made on another preset wait (WaitsForOwnRecallNotice);
// whatever ends the wait (the notice, a later recall taken, the device's own notice, the answer to a query of the
// preset, the time limit) moves those that do not follow the recall (a Save asked for while it was on its way) before
// they write. The recall loaded the preset into the edit buffer, of the preset shown too: a bundle pending for it goes
// now, not with the notice, which may never come. The device answers in the order it heard the program: the notice
// of an earlier recall it took, still to come, comes no more; that recall went where it asked before this one.
void PresetManager::NoteOwnRecallTaken (const PresetStateMachine& recall)
{
    const int preset = recall.bank * 128 + recall.patch;
    if (m_ownRecallTaken >= 0 && m_ownRecallTakenRecallOrder != recall.askedOrder)
        TakeOwnRecallAsAnnounced (&recall);
    PresetBundle_ClearData();
    // The notice that follows the status may have been read first.
    if (! m_ownRecalls.IsAnswered (preset))
    {
        m_ownRecallTaken = preset;
        m_ownRecallTakenMs = m_clock.getMillisecondCounter();
        m_ownRecallTakenRecallOrder = recall.askedOrder;
        m_ownRecallTakenLastAsked = m_askedRuns;
    }
}

// The runs that follow the program's own recall `recall`, and no recall asked for after it, were to write into the
// recalled preset. It failed: unless an answer of its was heard before (the run then writes there already), that
// preset was never reached, and they go back to the preset the user saw as they asked for them, not the one an
// earlier recall of the program's own left the device in since. Where the device's preset is in doubt, the read
// decides; else the device holds the preset it named last, and a run made on another one stops before it writes.
void PresetManager::TakeFailedOwnRecall (const PresetStateMachine& recall, bool inDoubt)
{
    int holds = -1;
    {
        const juce::ScopedLock sl (m_presetNumLock);
        holds = m_announcedPreset;
    }
    const int recalled = recall.bank * 128 + recall.patch;
    for (auto* machine : m_machines)
    {
        const auto* guard = GuardOf (*machine);
        if (guard == nullptr || machine == &recall || ! machine->IsTriggered() || machine->targetPreset < 0
            || machine->movedTo >= 0 || machine->madeOnPreset < 0 || machine->askedOrder < recall.askedOrder
            || recall.askedOrder < machine->followsRecallsFrom || FollowsLaterOwnRecall (*machine, recall.askedOrder))
            continue;

        // Where this recall was to take it, or took it, it writes, but never where a recall asked for before took the
        // device: the user asked for the run after this one. Nor does a run asked for after it that does not follow it
        // (a recall of the preset shown then, the run made on another preset shown since).
        const bool follows = FollowsOwnRecall (*machine, recall.askedOrder, recalled);
        machine->followsRecallsFrom = recall.askedOrder;
        if (! follows || machine->targetPreset == recalled)
            continue;

        machine->targetPreset = machine->madeOnPreset;
        if (inDoubt || holds == machine->targetPreset)
            continue;

        const juce::String noun (guard->noun);
        StopMovedRun (*machine, *guard,
                      "The change to preset " + PresetNumber (recalled) + " asked for before the " + noun
                          + " was refused: the device holds preset " + PresetNumber (holds) + ", not the preset the "
                          + noun + " was asked for on.");
    }
}

// A run that follows a recall of the program's own begins after it, whatever the order of their machines: begun
// first, it would write into the preset the device holds before the recall (the bank manager's closing recall
// queued behind a bundle import, say). The recall to run first, else the run itself.
PresetStateMachine& PresetManager::RecallBefore (PresetStateMachine& machine)
{
    if (machine.GetState() != PS_BEGIN_COMMUNICATIONS || GuardOf (machine) == nullptr)
        return machine;

    auto* first = &machine;
    for (const auto id : { PM_RECALL_PRESET, PM_CHANGE_PRESET })
        if (auto& recall = Machine (id);
            recall.IsTriggered() && recall.GetState() == PS_BEGIN_COMMUNICATIONS
            && recall.askedOrder < first->askedOrder
            && FollowsOwnRecall (machine, recall.askedOrder, recall.bank * 128 + recall.patch))
            first = &recall;
    return *first;
}

// When the notice being taken arrived, on the engine's clock; now for one the engine did not hand over.
juce::uint32 PresetManager::NoticeArrivalTime() const
{
    if (m_engine == nullptr || m_engine->LastPatchNumArrival() == 0)
        return m_clock.getMillisecondCounter();
    return m_engine->LastPatchNumArrivalTime();
}

// The engine's number of the notice being taken, 0 when not known.
juce::uint64 PresetManager::NoticeArrival() const
{
    return m_engine != nullptr ? m_engine->LastPatchNumArrival() : 0;
}

// The recall on its way went out: a notice that arrived before it tells where the device was before it heard it.
void PresetManager::NoteRecallWentOut()
{
    if (m_pendingRequest != nullptr && m_pendingRequest->getSentMessageOpcode() == SYSEX_RECALL_PATCH
        && m_pendingRequest->m_sentAfterArrivals != QORMidiMessage::notSent)
        m_ownRecalls.NoteWentOut (m_pendingRequest->m_sentAfterArrivals);
}

// The device answered the request on its way (its reply may be read before the run steps to it), or acknowledged the
// last stream: another run's paste that ended before that request is confirmed, and a recall taken before announced,
// by no later notice.
void PresetManager::NoteRequestAnswered()
{
    if (m_pendingRequest != nullptr)
        m_ownRecalls.NoteAnswered (m_pendingHandOver, m_pendingRequest->m_lastReplyArrival.load(), m_pendingOrder);
    m_ownRecalls.NoteAnswered (0, m_uploader.FirstAcknowledgedArrival(), 0);
}

// Whether the device took the recall the run has on its way, saying so with its status, before it sent the message
// numbered `arrival`: the run has not stepped to that status yet.
bool PresetManager::TookRecallBefore (const PresetStateMachine& machine, juce::uint64 arrival) const
{
    if (machine.GetState() != PS_PRESET_RECALL || machine.recallTakenAhead || m_pendingRequest == nullptr
        || m_pendingRequest->getSentMessageOpcode() != SYSEX_RECALL_PATCH
        || m_pendingRequest->GetMessageState() != eQORMsgState_Complete)
        return false;
    const auto answered = m_pendingRequest->m_lastReplyArrival.load();
    return answered != 0 && answered < arrival && RefusalOf (machine, *m_pendingRequest) == 0
           && AnswerReads (machine, *m_pendingRequest);
}

// A notice names the preset the device holds now, at its scene 0. It is the program's own doing when it
// answers a recall the program sent (the runs behind that recall write into the recalled preset from now
// on, unless the device moved them before), or when it is the confirmation the running operation awaits of
// what it has sent. Anything else the device did on its own: every run that keeps to a preset has moved,
// to another preset or, when the notice names the preset it holds, to that preset reloaded into the edit
// buffer (the panel re-selecting it), which no longer holds what the run wrote or meant to store.
//
// Each notice is judged here once, in the order the device sent them, and what it decides takes effect here:
// a confirmation taken ends the wait for it, so that a second notice of the same preset is the device's own.
// The bundle imported into the edit buffer stays only with the confirmation its import waits for: any other preset
// put there, by a recall or the device, takes it away. So does a notice of the bundle's preset once the import no
// longer waits: its own late confirmation and the panel's re-select of that preset (the confirmation cut off its
// answer) look alike, and only the re-select reloads the edit buffer.
PresetManager::NOTICE PresetManager::TakeNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& patchNum)
{
    const int preset = patchNum.bank * 128 + patchNum.patch;
    const auto arrived = NoticeArrivalTime();
    const auto arrival = NoticeArrival();
    m_lastNoticeArrival = arrival;
    NoteRecallWentOut();
    NoteRequestAnswered();
    auto* running = GetRunningStateMachine();
    // Judged in the order the device sent them: the status that took the running recall, when it came first, is
    // taken in before this notice.
    if (running != nullptr && TookRecallBefore (*running, arrival))
    {
        m_ownRecalls.NoteTook (m_pendingRequest->m_lastReplyArrival.load());
        NoteOwnRecallTaken (*running);
        running->recallTakenAhead = true;
    }
    // The device acknowledged a message of the running stream before it sent this notice: what it owed before that
    // stream comes no more.
    if (running != nullptr && m_uploadOwner == running && arrival > 0 && m_uploader.AcknowledgedBefore (arrival))
        m_ownRecalls.CloseOwedBefore (running->askedOrder);
    // A run that does not wait for its confirmation takes it in as any notice, but is not moved by it.
    bool confirms = running != nullptr && ConfirmsSentWork (*running, preset, arrived);
    const bool awaitsRecall = confirms && AwaitsOwnRecall (*running);

    // A paste's confirmation answers no recall, though it may name the recalled preset. One that comes after its
    // paste ended is the program's own all the same.
    auto answer = OwnRecalls::Answer::none;
    OwnRecalls::SOURCE source;
    if (confirms && ! awaitsRecall)
        m_ownRecalls.TakeConfirmation (preset, arrived, arrival);
    else
        answer = m_ownRecalls.Take (preset, arrived, arrival, &source);
    // Only the recall's own notice confirms it: once the device named another preset after taking it, a notice of
    // the recalled preset is a move of its own.
    if (awaitsRecall && answer == OwnRecalls::Answer::none && m_ownRecalls.LeftLastRecallBefore (arrival))
        confirms = false;
    const bool confirmation = confirms && running->waitPatchNum;
    const bool ownPaste = answer == OwnRecalls::Answer::pasted;
    const bool ownRecall = answer != OwnRecalls::Answer::none && ! ownPaste;
    // The notice of a later recall of the program's own, read before its status, ends the wait for the notice of one
    // the device took before it as that status would (NoteOwnRecallTaken): the device went there first.
    if (ownRecall && m_ownRecallTaken >= 0 && source.recallOrder != m_ownRecallTakenRecallOrder)
        FollowTakenOwnRecall (nullptr);

    // A paste's confirmation that comes once the run that pasted no longer waits for it cannot be told from the
    // panel's re-select of the preset, which reloads the edit buffer: that run writes and stores no more, as after a
    // re-announcement. It stays the program's own: nothing pauses for it.
    auto* const confirmedLate = ownPaste && source.pasteOwner >= 0 ? m_machines[source.pasteOwner] : nullptr;
    const bool pasterMoved =
        confirmedLate != nullptr && confirmedLate->IsTriggered() && IsPastPasteConfirmationWait (*confirmedLate);

    // Taken once: a second notice of the preset is the device's own, whether or not the run waits for it.
    if (confirms)
        running->patchNumReceived = true;

    // A paste's confirmation after the device named another preset: it may have come late, after the device's own
    // notice, or be the panel going back to the pasted preset. Where the device is now is read.
    if (confirmation && ! awaitsRecall && running->movedTo >= 0 && running->movedTo != preset)
        ReadPresetInDoubt();

    // A paste's confirmation names the preset its edit buffer belongs to, which the device may have left
    // since it sent it: it says nothing of where the device is.
    if (! confirmation || ownRecall)
    {
        m_announcedPreset = preset;
        m_ownRecallTaken = -1;
        m_ownRecallUnannounced = -1;
    }

    if (! (confirmation && ! ownRecall && running == m_machines.getUnchecked (PM_IMPORT_PRESET_CAB_BUNDLE)))
        PresetBundle_ClearData();

    for (auto* machine : m_machines)
    {
        const auto* guard = GuardOf (*machine);
        if (guard == nullptr || ! machine->IsTriggered() || machine->targetPreset < 0)
            continue;

        const bool begun = machine->GetState() != PS_BEGIN_COMMUNICATIONS;
        if (ownRecall)
        {
            FollowOwnRecall (*machine, source.recallOrder, preset, arrival, ! (machine == running && awaitsRecall));
            continue;
        }

        // The confirmation of a paste moves the others only where it says the device is elsewhere. A run the
        // device's re-announcement moved hears where the device went after it, and keeps when it first moved.
        const bool leaves = machine->movedTo < 0 || (machine->reannounced && preset != machine->targetPreset);
        if (leaves
            && ((pasterMoved && machine == confirmedLate) || ! (confirms || ownPaste)
                || (begun && (preset != machine->targetPreset || machine->targetScene > 0))))
        {
            if (machine->movedTo < 0 || machine->movedByArrival == 0)
                machine->movedByArrival = arrival;
            machine->movedTo = preset;
            machine->reannounced = preset == machine->targetPreset;
            machine->movedByOwnRecall = false;
            machine->heldElsewhere = false;
            CutStreamOfMovedRun (*machine);
        }
    }

    WithdrawRequestOfMovedRun();
    return { answer, confirmation, ! confirms && answer == OwnRecalls::Answer::none };
}

// The device answered the program's own query of its preset. That is no move of the device (it says nothing
// of the scene, which the next answer gives), unless the device holds another preset than a run expects:
// then it went there unheard (a notice missed, or one during a pause), or at the program's own recall whose notice
// never came; or, still on the preset it named last, it was never brought to the run's preset (a recall of the
// program's own failed).
void PresetManager::NoteAnsweredPreset (int preset)
{
    const bool named = preset == m_announcedPreset;
    m_announcedPreset = preset;
    // The device answers in the order it heard the program: the notice of a recall it took before the query comes no
    // more (the answer is a reply after that recall's status, NoteRequestAnswered), unless a send that timed out may
    // still be carried out, and answered, late.
    m_ownRecallTaken = -1;
    const bool ownRecall = std::exchange (m_ownRecallUnannounced, -1) == preset;
    for (auto* machine : m_machines)
        if (machine->IsTriggered() && machine->targetPreset >= 0 && machine->movedTo < 0
            && preset != machine->targetPreset)
        {
            machine->movedTo = preset;
            machine->reannounced = false;
            machine->movedByOwnRecall = ownRecall;
            machine->heldElsewhere = named && ! ownRecall;
        }
    WithdrawRequestOfMovedRun();
}

// A run marked moved sends nothing more: the request of its step that the engine has not sent yet (it waits behind
// another in flight) is taken back, and the run stops at that step with the request not written. (A read-back
// taken back leaves the request before it possibly written.)
void PresetManager::WithdrawRequestOfMovedRun()
{
    auto* running = GetRunningStateMachine();
    if (running == nullptr || m_pendingRequest == nullptr || m_engine == nullptr || running->movedTo < 0
        || GuardOf (*running) == nullptr || ! IsStopPoint (*running)
        || running->readBack == PresetStateMachine::READ_BACK::sent)
        return;

    if (m_engine->WithdrawOutgoingMessage (m_pendingRequest))
        running->sentItem = WRITTEN_ITEM::count;
}

// The preset whose confirmation a run's wait takes; -1 takes any.
int PresetManager::AwaitedPreset (const PresetStateMachine& machine) const
{
    if (&machine == m_machines.getUnchecked (PM_CHANGE_PRESET))
        return machine.bank * 128 + machine.patch;
    return machine.targetPreset;
}

bool PresetManager::TakesAsConfirmation (const PresetStateMachine& machine, int preset, juce::uint32 arrivedMs)
{
    return machine.waitPatchNum && ConfirmsSentWork (machine, preset, arrivedMs);
}

// Whether the notice is the device's confirmation of what the run sent: only while a wait for it lies ahead
// and it has not come yet, and only once what it confirms has gone out: the run is in the wait, or at the
// recall or stream just before it, and the recall was sent or the whole stream went out before the notice
// arrived. A notice of the run's preset before that is the device's own.
bool PresetManager::ConfirmsSentWork (const PresetStateMachine& machine, int preset, juce::uint32 arrivedMs)
{
    const int awaited = AwaitedPreset (machine);
    if (machine.patchNumReceived || (awaited >= 0 && awaited != preset))
        return false;

    // A recall's notice confirms it only while it may still answer it: not once its answer window has passed (a busy
    // message thread may step the run into its wait only after the notice's time).
    const int current = machine.GetCurrentStateIndex();
    if (machine.GetState() == PS_WAIT_PATCHNUM)
        return ! AwaitsOwnRecall (machine) || ! m_ownRecalls.AnswerWindowOver (preset, arrivedMs);
    if (current + 1 >= machine.GetStateCount() || machine.GetStateAt (current + 1) != PS_WAIT_PATCHNUM)
        return false;

    switch (machine.GetState())
    {
        case PS_PRESET_RECALL: return m_ownRecalls.Answers (preset, arrivedMs, NoticeArrival());
        case PS_PRESET_PASTE_CHECK:
            return m_uploadOwner == &machine
                   && m_uploader.CountSentBefore (NoticeArrival()) == m_uploader.GetMessageCount();
        default: return false;
    }
}

// The run has recalled a preset (or is about to) and waits for the device to confirm it.
bool PresetManager::AwaitsOwnRecall (const PresetStateMachine& machine) const
{
    const int index = machine.GetCurrentStateIndex();
    return machine.GetState() == PS_PRESET_RECALL
           || (machine.GetState() == PS_WAIT_PATCHNUM && index > 0
               && machine.GetStateAt (index - 1) == PS_PRESET_RECALL);
}

// A stream into the edit buffer goes on on its own timer: once the device has moved, it stops at its next
// message, and the run's report says how far it got. Its timer is faster than the heartbeat, so it may have
// ended after the move before the move was read: its last messages went into the other preset's edit buffer
// all the same, and it is counted as if cut there.
void PresetManager::CutStreamOfMovedRun (PresetStateMachine& machine)
{
    const int state = machine.GetState();
    const int uploader = m_uploader.GetTimerState();
    const bool ended = uploader == SysExMultiMsgTimer::done;
    if (m_uploadOwner != &machine || (state != PS_PRESET_PASTE_CHECK && state != PS_BLOCK_PASTE_CHECK)
        || (! ended && uploader != SysExMultiMsgTimer::running && uploader != SysExMultiMsgTimer::paused))
        return;

    const auto arrival = NoticeArrival();
    const int beforeMove = m_uploader.CountSentBefore (arrival);

    // Ended whole before the move: its check counts it as written.
    if (ended && beforeMove == m_uploader.GetSentCount())
        return;

    if (! ended)
        m_uploader.CancelMessageStream();
    machine.cutStream = { state == PS_PRESET_PASTE_CHECK ? WRITTEN_ITEM::presetData : WRITTEN_ITEM::blockData,
                          m_uploader.GetMessageCount(), beforeMove, m_uploader.GetSentCount() };
}

void PresetManager::CountWritten (PresetStateMachine& machine, WRITTEN_ITEM item)
{
    if (machine.targetPreset >= 0 && item != WRITTEN_ITEM::count)
        ++machine.written[(size_t) item];
}

// The run sent a request: a write is on its way (the device may apply it even if its answer never comes),
// and a recall of the run's own is where it writes from now on, whatever the device held before.
void PresetManager::NoteWriteSent (PresetStateMachine& machine)
{
    if (machine.GetState() == PS_PRESET_RECALL)
    {
        m_ownRecalls.NoteSent (machine.bank * 128 + machine.patch, machine.GetRetryCount() > 0, machine.askedOrder);
        machine.recallTakenAhead = false;
    }

    if (GuardOf (machine) == nullptr)
        return;

    if (machine.GetState() == PS_PRESET_RECALL)
    {
        machine.targetPreset = machine.bank * 128 + machine.patch;
        machine.movedTo = -1;
        machine.movedByOwnRecall = false;
        machine.heldElsewhere = false;
    }

    if (machine.targetPreset >= 0)
        machine.sentItem = ItemOfCurrentRequest (machine);
}

// The device answered the current request of the run: what it wrote is counted, and a scene change of the
// program's own is where the run writes from now on, and the runs queued behind it.
void PresetManager::NoteWriteAnswered (PresetStateMachine& machine)
{
    const int state = machine.GetState();
    if (state == PS_PRESET_RECALL && ! machine.recallTakenAhead)
        NoteOwnRecallTaken (machine);
    if (state == PS_SCENE_CHANGE || state == PS_SCENE_PASTE_RETURN)
        NoteOwnSceneChange (machine, state == PS_SCENE_CHANGE ? machine.scene : machine.sceneData.fixed.returnScene);

    if (GuardOf (machine) == nullptr)
        return;

    machine.sentItem = WRITTEN_ITEM::count;
    switch (state)
    {
        case PS_SCENE_CHANGE:
        case PS_SCENE_PASTE_RETURN: return;

        case PS_SET_PARAMS:
            if (! machine.paramSetList.isEmpty())
                CountWritten (machine,
                              ItemOfParameter (machine.paramSetList.getReference (0), machine.targetScene >= 0));
            return;

        default: CountWritten (machine, ItemOfState (machine.GetState())); return;
    }
}

// The device took a scene change the program sent: the run that sent it writes there from now on, and so do
// the runs on a scene queued behind it (a return to the scene ends the operation there too). A scene the
// device chose on its own is never taken: the runs it moved stop (HasRunMoved).
void PresetManager::NoteOwnSceneChange (const PresetStateMachine& sender, int scene)
{
    for (auto* machine : m_machines)
    {
        if (! machine->IsTriggered() || machine->targetScene < 0 || machine->movedTo >= 0)
            continue;

        machine->targetScene = scene;
        if (machine != &sender)
            machine->sceneSource.fixed.returnScene = (juce::uint16) scene;
    }
}

// Whether the device reported another preset, or (for a run on one scene) another scene, since the run
// was asked for or last moved it there itself.
bool PresetManager::HasRunMoved (PresetStateMachine& machine)
{
    if (machine.targetPreset < 0)
        return false;
    if (machine.movedTo >= 0)
        return true;

    // A scene learned from the device's block states, rather than announced.
    const juce::ScopedLock sl (m_presetNumLock);
    if (machine.targetScene >= 0 && m_currentScene != machine.targetScene)
    {
        machine.movedTo = m_currentPreset;
        machine.reannounced = false;
    }
    return machine.movedTo >= 0;
}

bool PresetManager::StopMovedRun (PresetStateMachine& machine)
{
    const auto* guard = GuardOf (machine);
    if (guard == nullptr || ! IsStopPoint (machine) || ! HasRunMoved (machine))
        return false;

    StopMovedRun (machine, *guard, {});
    return true;
}

// The device answered a write that the engine sent after the notice that moved the run to another preset had
// arrived: the device had moved already, and carried it out in the preset it went to. Nothing more is written, and
// the run says so. A notice of the run's own preset leaves a write in that preset, but not a store: the device may
// have reloaded the edit buffer before it, and stored the slot's own preset instead of what the run wrote. A store
// the device moved before, having re-announced its preset first or not, may hold either.
void PresetManager::StopRunWrittenAfterMove (PresetStateMachine& machine,
                                             WRITTEN_ITEM written,
                                             juce::uint64 sentAfterArrivals)
{
    const auto* guard = GuardOf (machine);
    const bool store = written == WRITTEN_ITEM::store;
    if (guard == nullptr || machine.movedTo < 0 || (machine.reannounced && ! store) || machine.movedByArrival == 0
        || sentAfterArrivals == QORMidiMessage::notSent || sentAfterArrivals < machine.movedByArrival)
        return;

    const juce::String noun (guard->noun);
    StopMovedRun (machine, *guard,
                  machine.reannounced ? "The device announced its preset again before the " + noun
                                            + " stored it, and may have reloaded it: the slot may hold what the "
                                              "preset held before."
                  : store ? "The device changed to another preset or scene before the " + noun
                                + " stored it: the slot may hold another preset, or what the preset held before."
                          : "The device changed to another preset or scene as the " + noun
                                + " wrote to it, and carried out its last request there.");
}

void PresetManager::StopMovedRun (PresetStateMachine& machine, const RUN_GUARD& guard, juce::String why)
{
    // The stream this run cut is told of here, not as an upload that failed.
    if (machine.cutStream.item != WRITTEN_ITEM::count && m_uploadOwner == &machine)
        m_uploadOwner = nullptr;

    const juce::String noun (guard.noun);
    if (why.isEmpty() && machine.movedByOwnRecall)
        why = "The change to preset " + PresetNumber (machine.movedTo) + " asked for before the " + noun
              + " was made first: the edit buffer no longer holds the preset the " + noun + " was asked for on.";
    else if (why.isEmpty() && machine.heldElsewhere)
        why = "The device holds preset " + PresetNumber (machine.movedTo) + ", not the preset the " + noun
              + " was asked for on.";
    else if (why.isEmpty())
        why = machine.reannounced
                  ? "The device announced its preset again during the " + noun + " and may have reloaded it."
                  : "The device changed to another preset or scene during the " + noun + ".";
    m_pendingReports.add ("Communication stopped:\n\n" + DescribeRequest (machine) + "\n\n" + why + " The " + noun
                          + " was stopped so that nothing is written to a " + (guard.scene ? "scene" : "preset")
                          + " it was not meant for." + DescribeRunWrites (machine));
    StopMachine (machine, STATE_MACHINE_EXIT_ABORTED, StopNotice::alreadyShown);
}

// A recall the program sent more than once may still be answered, and the device loads the preset again for each
// answer: a write made before would be lost to that reload, and a recall of another preset undone by it. Every run
// waits at its next write or recall of another preset until the recall has all its answers or its last send's
// time-out has passed.
bool PresetManager::WaitsForOwnRecall (const PresetStateMachine& machine) const
{
    if (machine.GetState() == PS_PRESET_RECALL)
        return m_ownRecalls.AwaitsFurtherAnswers (machine.bank * 128 + machine.patch);
    return IsStopPoint (machine) && m_ownRecalls.AwaitsFurtherAnswers();
}

// What a run that keeps to one preset wrote before it was cut off (by a lost connection, a quit or a
// time-out), once it sent any write at all: its target is part written. For any other run, only a relative
// request that may have been carried out.
juce::String PresetManager::DescribeCutWrites (const PresetStateMachine& machine) const
{
    const auto& written = machine.written;
    const bool keepsToPreset = GuardOf (machine) != nullptr && machine.targetPreset >= 0;
    if (machine.sentItem == WRITTEN_ITEM::count
        && (! keepsToPreset || std::all_of (written.begin(), written.end(), [] (auto count) { return count == 0; })))
        return {};

    return DescribeRunWrites (machine);
}

void PresetManager::ReportCutWrites (PresetStateMachine& machine)
{
    const auto writes = DescribeCutWrites (machine);
    if (writes.isEmpty())
        return;

    const juce::String noun (GuardOf (machine)->noun);
    const bool lost = m_engine == nullptr || ! m_engine->QueryMidiConnections();
    m_pendingReports.add ("Communication stopped:\n\n" + DescribeRequest (machine) + "\n\n"
                          + (lost ? "The MIDI connection was lost during the " + noun + ". " : juce::String()) + "The "
                          + noun + " was stopped before it completed." + writes);
}

// What the run wrote, and what it would still have written from its current step to its end. `onlyIfSeveral`: empty
// for a run that writes no more than one thing, which its report names already.
juce::String PresetManager::DescribeRunWrites (const PresetStateMachine& machine, bool onlyIfSeveral) const
{
    juce::StringArray written, notWritten, possiblyWritten;

    // The cabinets of a bundle, in the order the run writes them: a save's before the rest, an import's after.
    juce::StringArray cabsWritten, cabsNotWritten;
    ListBundleCabs (machine, false, cabsWritten, cabsNotWritten);
    const bool cabsFirst = &machine == m_machines.getUnchecked (PM_SAVE_PRESET_CAB_BUNDLE);
    if (cabsFirst)
    {
        written = cabsWritten;
        notWritten = cabsNotWritten;
    }

    // A stream stopped part-way: its messages before the move, and those sent after it into the edit
    // buffer of the preset the device went to.
    juce::String streamText;
    if (const auto& cut = machine.cutStream; cut.item != WRITTEN_ITEM::count)
    {
        const auto of = juce::String (" of ")
                        + (cut.item == WRITTEN_ITEM::presetData ? "the preset's " : "the block's ")
                        + juce::String (cut.total) + " messages";
        if (cut.beforeMove == cut.total)
            written.add (itemTexts[(size_t) cut.item].one); // all of it had gone before the move
        else if (cut.beforeMove > 0)
            written.add (juce::String (cut.beforeMove) + of);
        if (cut.sent == 0)
            notWritten.add (itemTexts[(size_t) cut.item].one); // withdrawn before its first message went out
        else if (cut.total > cut.sent)
            notWritten.add (juce::String (cut.total - cut.sent) + of);
        if (const int after = cut.sent - cut.beforeMove; after > 0)
            streamText << "\n\n"
                       << after << (after == 1 ? " message" : " messages")
                       << " of the stream went out after the device had "
                       << (machine.reannounced ? "announced preset " + PresetNumber (machine.movedTo)
                                                     + " again (it may have reloaded it)"
                                               : "changed to preset " + PresetNumber (machine.movedTo))
                       << " and changed its edit buffer, which is not stored.";
    }

    // An item as the lists name it: the store with its slot (and where the device had gone instead).
    const auto describe = [&] (size_t i, juce::int32 count)
    {
        if ((WRITTEN_ITEM) i != WRITTEN_ITEM::store)
            return Describe ((WRITTEN_ITEM) i, count);
        return juce::String (itemTexts[i].one) + " " + PresetNumber (machine.bank * 128 + machine.patch)
               + (machine.movedTo >= 0 && machine.movedTo != machine.targetPreset
                      ? (machine.heldElsewhere ? " (the device held preset " : " (the device had changed to preset ")
                            + PresetNumber (machine.movedTo) + ")"
                      : juce::String());
    };

    for (size_t i = 0; i < machine.written.size(); ++i)
        if (machine.written[i] > 0)
            written.add (describe (i, machine.written[i]));

    Planned planned {};
    juce::String scenesLeft;
    const SceneClipboard* sceneData = &machine.sceneData;
    for (int index = machine.GetCurrentStateIndex(); index < machine.GetStateCount(); ++index)
    {
        // A pass of a loop over the scenes writes one scene; the passes not begun are named by their scenes.
        if (machine.GetStateAt (index) == PS_LOOP_END && machine.targetScene >= 0
            && machine.loopCount + 1 < machine.loopLimit)
        {
            const auto first = (int) machine.loopCount + 2, last = (int) machine.loopLimit;
            scenesLeft = first == last ? "scene " + juce::String (last)
                                       : "scenes " + juce::String (first) + " to " + juce::String (last);
        }
        AddPlannedWrites (machine, index, sceneData, planned);
    }

    if (machine.cutStream.item != WRITTEN_ITEM::count)
        planned[(size_t) machine.cutStream.item] = 0;

    // The write whose answer never came is the first of those still planned.
    if (const auto sent = (size_t) machine.sentItem; machine.sentItem != WRITTEN_ITEM::count)
    {
        possiblyWritten.add (describe (sent, 1));
        if (planned[sent] > 0)
            --planned[sent];
    }

    for (size_t i = 0; i < planned.size(); ++i)
        if (planned[i] != 0)
            notWritten.add (describe (i, planned[i]));
    if (! cabsFirst)
    {
        written.addArray (cabsWritten);
        notWritten.addArray (cabsNotWritten);
    }
    if (scenesLeft.isNotEmpty())
        notWritten.add (scenesLeft);

    if (onlyIfSeveral)
    {
        // Each list entry is one thing unless it counts more (a walk over the grid counts as many).
        juce::int64 things = written.size() + notWritten.size() + possiblyWritten.size();
        for (const auto count : machine.written)
            things += count > 1 ? count - 1 : 0;
        for (const auto count : planned)
            things += count == unknownCount ? 1 : (count > 1 ? count - 1 : 0);
        if (things <= 1)
            return {};
    }

    return streamText + DescribeWrittenLists (written, notWritten, possiblyWritten);
}

// The writes the state at `index` would make: its own list where the run has built it, else what the step
// before it builds the list from. `sceneData` follows a swap from its first scene's data to its second's.
void PresetManager::AddPlannedWrites (const PresetStateMachine& machine,
                                      int index,
                                      const SceneClipboard*& sceneData,
                                      Planned& planned) const
{
    const int state = machine.GetStateAt (index);
    const bool current = index == machine.GetCurrentStateIndex();
    const bool sceneRun = machine.targetScene >= 0;

    switch (state)
    {
        case PS_SCENE_SWAP_SET_DATA_CLIPBOARDA:
            if (! current)
                sceneData = &m_swapCopyA;
            return;
        case PS_SCENE_SWAP_SET_DATA_CLIPBOARDB:
            if (! current)
                sceneData = &m_swapCopyB;
            return;

        case PS_SCENE_PASTE_XY: Add (planned, WRITTEN_ITEM::xyState, sceneData->xyStates.size()); return;
        case PS_SCENE_PASTE_BYPASS: Add (planned, WRITTEN_ITEM::bypassState, sceneData->bypassStates.size()); return;
        case PS_EFFECT_SET_XY: Add (planned, WRITTEN_ITEM::xyState, machine.xyList.size()); return;
        case PS_BLOCK_PASTE_MODIFIER: Add (planned, WRITTEN_ITEM::modifier, machine.modifierList.size()); return;
        case PS_SET_MODIFIER: Add (planned, WRITTEN_ITEM::modifier, machine.modifierSetList.size()); return;
        case PS_EFFECT_INSERT_SHUNT:
            Add (planned, WRITTEN_ITEM::blockPlacement, ShuntBeforeInsert (machine) >= 0 ? 1 : 0);
            return;
        case PS_EFFECT_INSERT: Add (planned, WRITTEN_ITEM::blockPlacement, machine.insertList.size()); return;
        case PS_BLOCK_CONNECT: Add (planned, WRITTEN_ITEM::cable, machine.connectList.size()); return;
        case PS_SET_PARAM:
            Add (planned, WRITTEN_ITEM::paramValue,
                 machine.paramAction != PresetStateMachine::sendNothingAction ? 1 : 0);
            return;

        // Walks over the grid, as long as it holds blocks.
        case PS_PRESET_SET_TO_X:
        case PS_PRESET_SET_TO_Y:
        case PS_PRESET_CSV_XY_RESTORE:
        case PS_EFFECT_DELETE_ALL:
        case PS_EFFECT_INITIALIZE_ALL: Add (planned, ItemOfState (state), unknownCount); return;

        // A stream is counted at its start, or at its check once it is on its way.
        case PS_BLOCK_PASTE_CHECK: Add (planned, WRITTEN_ITEM::blockData, current ? 1 : 0); return;
        case PS_PRESET_PASTE_CHECK: Add (planned, WRITTEN_ITEM::presetData, current ? 1 : 0); return;
        case PS_BLOCK_PASTE_INIT: Add (planned, WRITTEN_ITEM::blockData, 1); return;
        case PS_PRESET_PASTE_INIT: Add (planned, WRITTEN_ITEM::presetData, 1); return;

        case PS_SET_PARAMS:
        {
            const int before = index > 0 && ! current ? machine.GetStateAt (index - 1) : -1;
            if (before == PS_SCENE_SET_PARAMETERS)
            {
                const auto& values = sceneData->fixed.values;
                Add (planned, WRITTEN_ITEM::sceneValue,
                     (juce::int32) std::count_if (std::begin (values), std::end (values),
                                                  [] (const auto& value) { return value.valid; }));
            }
            else if (before == PS_XY_PASTE_FROM_CLIPBOARD || before == PS_XY_PASTE_FROM_STATE)
            {
                Add (planned, WRITTEN_ITEM::paramValue, unknownCount);
            }
            else if (before != PS_SCENE_GET_PARAMETERS)
            {
                for (const auto& param : machine.paramSetList)
                    Add (planned, ItemOfParameter (param, sceneRun), 1);
            }
            return;
        }

        default: Add (planned, ItemOfState (state), 1); return;
    }
}
