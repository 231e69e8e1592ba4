/*
 * Runs preset jobs against the device on a worker thread: import, export of presets or single
 * blocks, and copying X values to Y. ExecuteThread stores the job and starts the thread, run picks
 * the job, and ForEachEntry takes the entries in turn as a chain of steps. A step talks to the
 * device through Exchange, which sends a request, waits for its end and lets a Process method
 * judge the reply. The work is stateful: a preset is recalled first, and later requests act on
 * what the device currently has selected.
 */
#include "RawPresetThread.h"

#include "device/model/blocks/BlockEntry.h"
#include "device/model/grid/QORGridIterator.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORUtilities.h"
#include "device/sequencing/BlockStateWord.h"

#include <set>

namespace
{
    constexpr int presetsPerBank = 128;
    constexpr int gridCells = 48;
    // Modifier ids therefore run from 100 to 115, and the settings of each from 0 to 14.
    constexpr int firstModifier = 100;
    constexpr int modifierCount = 16;
    constexpr int settingsPerModifier = 15;
    // Parameter number that addresses a block's bypass, both for the scene switches and as a
    // modifier's target.
    constexpr juce::uint16 bypassParameter = 255;

    juce::uint8 BankOf (juce::uint16 slot)
    {
        return (juce::uint8) (slot / presetsPerBank);
    }

    // Together with BankOf this splits a preset number: slot 300 is bank 2, patch 44.
    juce::uint8 PatchOf (juce::uint16 slot)
    {
        return (juce::uint8) (slot % presetsPerBank);
    }

    // Scene states and parameter values arrive in separate passes. Looking the block up first
    // makes both land in the same record instead of creating a second one.
    RawEffect* FindOrAddEffect (RawPreset& preset, juce::uint16 id)
    {
        if (auto* effect = preset.FindEffect (id))
            return effect;

        auto* effect = preset.AddEffect();
        if (effect != nullptr)
        {
            effect->effectId = id;
            effect->shuntFlag = XJ5::IsEffectShunt (id) ? 1 : 0;
        }
        return effect;
    }

    // False for a null request and for one that ended without a reply, so the Process methods that
    // use it turn a time-out into a failure by themselves.
    bool FirstReply (QORMidiMessage* request, juce::MidiMessage& reply)
    {
        return request != nullptr && request->getReceivedMessageCount() > 0 && request->getReceivedMessage (reply, 0);
    }

    // Every block of the grid in walking order: cells, then the fixed blocks; no empty cell, no shunt.
    std::vector<juce::uint16> BlocksOf (QORGrid& grid)
    {
        // The ids are collected into a list first, so callers can exchange messages and fill the
        // preset while they loop without holding a walker on the grid.
        QORGridIterator walk;
        walk.SetGridObject (&grid);
        walk.Reset (false);

        std::vector<juce::uint16> ids;
        juce::uint16 id = 0;
        while (walk.GetNext (true, id))
            ids.push_back (id);
        return ids;
    }
} // namespace

//==============================================================================
// One entry's steps. A step runs while every earlier one succeeded and no stop was asked; an entry cut
// short by a stop is not done, and one a stop skipped before its first step is left as it was.
class RawPresetThread::EntrySteps
{
public:
    EntrySteps (RawPresetThread& owner, int entryIndex) : thread (owner), index (entryIndex) {}

    bool Step (const juce::String& text, const std::function<bool()>& body)
    {
        // After a failure or a stop the remaining Step calls fall through here, which lets the
        // jobs list their steps in a row without testing each result.
        if (! Runs())
            return false;

        if (text.isNotEmpty())
            thread.SetStatus (text, index);

        // Counted before the body runs, so an entry whose first step was cut short no longer looks
        // skipped.
        ++stepsRun;
        ok = body();
        return ok;
    }

    bool Runs()
    {
        // The stop is remembered once seen. Succeeded does not ask the thread again, so a stop
        // that arrives during a last step that succeeds still leaves the entry done.
        stopped = stopped || thread.threadShouldExit();
        return ok && ! stopped;
    }

    void Fail() { ok = false; }
    bool Succeeded() const { return ok && ! stopped; }
    // An entry that failed before its first step, such as an unreadable import record, is not
    // skipped, because ok is false.
    bool Skipped() const { return ok && stopped && stepsRun == 0; }

private:
    RawPresetThread& thread;
    const int index;
    bool ok = true;
    bool stopped = false;
    int stepsRun = 0;
};

//==============================================================================
RawPresetThread::RawPresetThread (const QORSysexMsg::PAYLOAD_QUERY_VERSION& versionRecord)
    : juce::Thread ("RawPresetThread")
    , version (versionRecord)
    , engineGiven (false)
    , clock (QORMillisecondClock::system())
{
}

// With engineGiven set, run uses exactly this engine and does not look up the shared instance, not
// even when the pointer is null. The clock drives both the time stamps of the entries and the time
// limit of the wait.
RawPresetThread::RawPresetThread (const QORSysexMsg::PAYLOAD_QUERY_VERSION& versionRecord,
                                  QORMidiProcessing* midiEngine,
                                  const QORMillisecondClock& millisecondClock)
    : juce::Thread ("RawPresetThread")
    , version (versionRecord)
    , engine (midiEngine)
    , engineGiven (true)
    , clock (millisecondClock)
{
}

// The thread must have ended before the members it uses go away, hence the wait without a limit.
// notify cuts a poll pause short, but a request already sent is still waited for until it
// completes or times out, so destruction can block for that long.
RawPresetThread::~RawPresetThread()
{
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

bool RawPresetThread::ExecuteThread (int jobMode,
                                     const juce::Array<RPThreadData*>& jobEntries,
                                     juce::uint16 offset,
                                     const juce::String& targetDirectory)
{
    // The job fields below are written without a lock. That holds because they change only while
    // no worker runs, and starting the thread comes last.
    if (isThreadRunning())
        return false;

    mode = jobMode;
    directory = targetDirectory;
    displayOffset = offset;
    // Copies the pointers, not the entries. The owner must keep the entries alive until the job
    // has ended.
    entries = jobEntries;
    return startThread();
}

void RawPresetThread::GetStatus (juce::String& text, int& index)
{
    const juce::ScopedLock sl (statusLock);
    // Without a running thread the answer is an empty text and index -1, whatever the last job
    // left in the fields.
    if (isThreadRunning())
    {
        text = statusText;
        index = statusIndex;
        return;
    }

    text = {};
    index = -1;
}

void RawPresetThread::SetStatus (const juce::String& text, int index)
{
    const juce::ScopedLock sl (statusLock);
    statusText = text;
    statusIndex = index;
}

void RawPresetThread::run()
{
    // The shared engine is fetched again at the start of each job. If there is none, the job ends
    // here and the entries keep their status.
    if (! engineGiven)
        engine = QORMidiProcessing::getInstance();
    if (engine == nullptr)
        return;

    // Shown until the first entry's first step sets its own text.
    SetStatus ("Initializing...", 0);

    switch (mode)
    {
        case MODE_IMPORT: Run_ImportToDevice(); break;
        case MODE_EXPORT: Run_ExportFromDevice(); break;
        case MODE_EXPORT_ALL_BLOCKS: Run_ExportFromDeviceAllBlocks(); break;
        case MODE_COPY_X_TO_Y: Run_CopyXToY(); break;
        default: break;
    }

    // Cleared before the end, so a reader never sees a finished job's last step.
    SetStatus ({}, -1);
}

//==============================================================================
// Requests
RawPresetThread::Request RawPresetThread::Send (const juce::MidiMessage& message, int expectedReplies)
{
    // For requests prepared as a plain MIDI message. The message is placed in a new request with
    // the reply time-out, and the number of replies to expect is set here, since no builder has
    // seen the request object.
    auto request = std::make_unique<QORMidiMessage> (replyTimeoutMs);
    request->setMidiMessage (message);
    request->m_expectedReplyCount = expectedReplies;
    return Send (std::move (request), true);
}

// Takes the builder's result as a flag, so that callers can build and send in one go. A null
// return covers a missing engine, a failed build and a refused message alike, and Exchange treats
// it as a failed exchange. The engine receives just the raw pointer while the caller keeps
// ownership, so the request must live until it has completed, timed out or been withdrawn.
RawPresetThread::Request RawPresetThread::Send (std::unique_ptr<QORMidiMessage> request, bool built)
{
    if (engine == nullptr || ! built || ! engine->EnqueueOutgoingMessage (request.get()))
        return {};
    return request;
}

RawPresetThread::Request RawPresetThread::SendPresetRecall (juce::uint8 bank, juce::uint8 patch)
{
    QORSysexMsg::PAYLOAD_RECALL_PATCH payload { bank, patch };
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Recall_Patch (&message, &payload) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::QueryNameByNum (juce::uint8 bank, juce::uint8 patch)
{
    QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM payload;
    payload.bank = bank;
    payload.patch = patch;
    // Built directly in the request object instead of through a separate MIDI message, so no reply
    // count is set on this path. The queries for states, parameter dumps, all parameters and
    // modifier dumps do the same.
    auto request = std::make_unique<QORMidiMessage> (replyTimeoutMs);
    const bool built = QORSysexMsg::Create_Sysex_Query_Name_By_Num (request.get(), &payload, 512);
    return Send (std::move (request), built);
}

RawPresetThread::Request RawPresetThread::QueryPresetGrid()
{
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Get_Grid (&message) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::QueryEffectStates()
{
    auto request = std::make_unique<QORMidiMessage> (replyTimeoutMs);
    const bool built = QORSysexMsg::Create_Sysex_Query_States (request.get());
    return Send (std::move (request), built);
}

RawPresetThread::Request RawPresetThread::SendChangeScene (juce::uint16 scene)
{
    QORSysexMsg::PAYLOAD_SET_SCENE payload;
    payload.scene = scene;
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Set_Scene (&message, &payload) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::SendModifierGetInfo (const QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO& info)
{
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Get_Modifier_Info (&message, &info) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::SendModifierSet (const QORSysexMsg::PAYLOAD_MODIFIER_SET& set)
{
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Modifier_Set (&message, &set) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::SendEffectXY (const QORSysexMsg::PAYLOAD_XY& xy)
{
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Xy (&message, &xy) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::SendParamDump (juce::uint16 effect)
{
    auto request = std::make_unique<QORMidiMessage> (replyTimeoutMs);
    const bool built = QORSysexMsg::Create_Sysex_Param_Dump (request.get(), effect);
    return Send (std::move (request), built);
}

RawPresetThread::Request RawPresetThread::SendPlaceEffect (juce::uint8 position, juce::uint16 effect)
{
    QORSysexMsg::PAYLOAD_PLACE_EFFECT payload;
    payload.effectId = effect;
    payload.cell = position;
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Place_Effect (&message, &payload) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::SendSetName (const juce::String& name)
{
    QORSysexMsg::PAYLOAD_SETNAME payload;
    juce::MidiMessage message;
    // The name has to fit the payload's fixed field. If the conversion fails, nothing is sent and
    // the null request makes the renaming step fail.
    return convertJuceStringToBrekvoxString (name, payload.name, (int) sizeof (payload.name))
                   && QORSysexMsg::Create_Sysex_Set_Name (&message, &payload)
               ? Send (message, 1)
               : Request();
}

RawPresetThread::Request RawPresetThread::SendConnectEffect (const QORSysexMsg::PAYLOAD_CONNECT_EFFECT& connection)
{
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Connect_Effect (&message, &connection) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::SendParamSet (const QORSysexMsg::PAYLOAD_PARAM_SET_OUT& out)
{
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Param_Set (&message, &out) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::SendSavePatch (juce::uint8 bank, juce::uint8 patch)
{
    QORSysexMsg::PAYLOAD_SAVE_PATCH payload;
    payload.bank = bank;
    payload.patch = patch;
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Save_Patch (&message, &payload) ? Send (message, 1) : Request();
}

RawPresetThread::Request RawPresetThread::SendGetAllParams (juce::uint16 effect)
{
    QORSysexMsg::PAYLOAD_GET_ALL_PARAMS payload;
    payload.effectId = effect;
    auto request = std::make_unique<QORMidiMessage> (replyTimeoutMs);
    const bool built = QORSysexMsg::Create_Sysex_Get_All_Params (request.get(), &payload);
    return Send (std::move (request), built);
}

RawPresetThread::Request RawPresetThread::SendModifierDump (juce::uint16 effect)
{
    auto request = std::make_unique<QORMidiMessage> (replyTimeoutMs);
    const bool built = QORSysexMsg::Create_Sysex_Modifier_Dump (request.get(), effect);
    return Send (std::move (request), built);
}

RawPresetThread::Request RawPresetThread::SendMuteOperation (juce::uint8 operation)
{
    QORSysexMsg::PAYLOAD_MUTE payload { operation };
    juce::MidiMessage message;
    return QORSysexMsg::Create_Sysex_Mute (&message, &payload) ? Send (message, 1) : Request();
}

// A status reply with an error code is the device refusing the request.
bool RawPresetThread::ProcessAcknowledged (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_STATUSMSG status;
    return FirstReply (request, reply) && QORSysexMsg::Parse_Sysex_Status_Msg (&reply, &status) && status.status == 0;
}

bool RawPresetThread::ProcessQueryNameByNum (QORMidiMessage* request, juce::String& name)
{
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM payload;
    if (! FirstReply (request, reply) || ! QORSysexMsg::Parse_Sysex_Query_Name_By_Num (&reply, &payload))
        return false;

    // The field size limits the read, so a name that fills the field needs no terminator.
    name = juce::String (juce::CharPointer_ASCII (payload.name), sizeof (payload.name)).trim();
    return true;
}

bool RawPresetThread::ProcessGetGrid (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    // Cleared before parsing, so that after a failed query GetGrid could not pick up the grid of
    // the preset before.
    gridReply = {};
    return FirstReply (request, reply) && QORSysexMsg::Parse_Sysex_Get_Grid (&reply, &gridReply);
}

bool RawPresetThread::ProcessQueryStates (QORMidiMessage* request)
{
    // Hands over the whole request instead of its first reply, because the states come together
    // with a scene record. Both land in members that QuerySceneData reads afterwards.
    return request != nullptr && QORSysexMsg::Parse_Sysex_Query_States (request, &statesReply, &sceneReply);
}

bool RawPresetThread::ProcessSetScene (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    return FirstReply (request, reply) && QORSysexMsg::Parse_Sysex_Set_Scene (&reply, &sceneReply);
}

// The structure goes both ways: the caller sends it with the modifier id set, and the reply then
// overwrites it with the target of that modifier.
bool RawPresetThread::ProcessModifierGetInfo (QORMidiMessage* request, QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO& info)
{
    juce::MidiMessage reply;
    return FirstReply (request, reply) && QORSysexMsg::Parse_Sysex_Get_Modifier_Info (&reply, &info);
}

bool RawPresetThread::ProcessModifierSet (QORMidiMessage* request, QORSysexMsg::PAYLOAD_MODIFIER_SET_IN& in)
{
    juce::MidiMessage reply;
    return FirstReply (request, reply) && QORSysexMsg::Parse_Sysex_Modifier_Set (&reply, &in);
}

// A reply that parses is enough here; its content is not compared with what was sent.
// ProcessParamSet works the same way.
bool RawPresetThread::ProcessXy (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_XY xy;
    return FirstReply (request, reply) && QORSysexMsg::Parse_Sysex_Xy (&reply, &xy);
}

bool RawPresetThread::ProcessParamSet (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_PARAM_SET_IN in;
    return FirstReply (request, reply) && QORSysexMsg::Parse_Sysex_Param_Set (&reply, &in);
}

bool RawPresetThread::ProcessGetAllParams (QORMidiMessage* request, juce::MemoryBlock& out)
{
    QORSysexMsg::PAYLOAD_GET_ALL_PARAMS payload;
    // The parsed payload serves only as a check that the dump is complete and well formed. What is
    // kept comes from the request's messages below.
    if (request == nullptr || ! QORSysexMsg::Parse_Sysex_Get_All_Params (request, &payload))
        return false;

    // The block file keeps the dump exactly as the device sent it.
    out.reset();
    request->exportToMemoryBlock (out, false, true);
    return true;
}

bool RawPresetThread::ProcessModifierDump (QORMidiMessage* request, std::vector<QORSysexMsg::PAYLOAD_MODIFIER>& out)
{
    auto dump = std::make_unique<QORSysexMsg::PAYLOAD_MODIFIER_DUMP>();
    if (request == nullptr || ! QORSysexMsg::Parse_Sysex_Modifier_Dump (request, dump.get()))
        return false;

    // Entries without an effect id are unused places in the dump. The others are appended, so the
    // caller should pass an empty list.
    for (auto& modifier : dump->modifiers)
        if (modifier.effectId != 0)
            out.push_back (modifier);
    return true;
}

// Returns 1 for a completed request, 2 for one that timed out or was withdrawn, and 0 for null. A
// stop request does not end this loop: the engine still holds the pointer, and leaving early would
// free the request under it.
int RawPresetThread::WaitOnMessageState (QORMidiMessage* request)
{
    if (request == nullptr)
        return 0;

    const auto sent = clock.getMillisecondCounter();
    for (;;)
    {
        switch (request->GetMessageState())
        {
            case eQORMsgState_Complete: return 1;
            case eQORMsgState_TimedOut: return 2;
            case eQORMsgState_Pending: break;
        }

        // The engine's own time-out ends a request it has sent; one it keeps queued (paused) would hold the
        // job for ever.
        if (clock.getMillisecondCounter() - sent >= 2 * replyTimeoutMs && engine->WithdrawOutgoingMessage (request))
            return 2;

        // pollWait replaces the pause when it is set. Otherwise the thread's own wait is used,
        // which notify can end early.
        if (pollWait)
            pollWait();
        else
            wait (pollIntervalMs);
    }
}

template <typename Process>
bool RawPresetThread::Exchange (Request request, Process process)
{
    if (request == nullptr)
        return false;

    // The wait's result is not needed, since the Process callable finds out from the request
    // itself whether a usable reply came. The request is destroyed on return, so the callable must
    // copy out whatever should last.
    WaitOnMessageState (request.get());
    return process (request.get());
}

bool RawPresetThread::Acknowledged (Request request)
{
    return Exchange (std::move (request), ProcessAcknowledged);
}

//==============================================================================
// Device steps
void RawPresetThread::GetGrid (QORGrid& grid)
{
    grid.RemoveAll();
    grid.InitializeFromPayload (gridReply.effectIds, gridReply.connections);
    // The fixed blocks do not sit in a cell and are therefore added by hand. Without them BlocksOf
    // would leave them out, and their values and states would be neither read nor written.
    for (auto id : fixedBlocks)
        grid.AddNonGridEffect ((juce::uint16) id);
}

bool RawPresetThread::QueryGridInto (QORGrid& grid)
{
    // The target grid is changed only after a valid reply, so on failure it keeps its earlier
    // content. The jobs clear it before they start on an entry.
    if (! Exchange (QueryPresetGrid(), [this] (QORMidiMessage* r) { return ProcessGetGrid (r); }))
        return false;

    GetGrid (grid);
    return true;
}

bool RawPresetThread::QueryPresetName (juce::uint8 bank, juce::uint8 patch, juce::String& name)
{
    return Exchange (QueryNameByNum (bank, patch),
                     [&name] (QORMidiMessage* r) { return ProcessQueryNameByNum (r, name); });
}

bool RawPresetThread::SetParameter (juce::uint16 effect, juce::uint16 parameter, juce::uint16 value)
{
    QORSysexMsg::PAYLOAD_PARAM_SET_OUT out;
    out.effectId = effect;
    out.paramId = parameter;
    out.value = value;
    out.operation = QORSysexMsg::PARAM_OP_SET;
    const bool ok = Exchange (SendParamSet (out), ProcessParamSet);
    // Also false when a stop is pending, although the device may have taken the value. This lets
    // the long parameter loops end after the current message instead of after the last block.
    return ok && ! threadShouldExit();
}

// Reads one side, X or Y, of the blocks in the preset's grid. The grid must have been queried
// before, because it supplies the block list.
bool RawPresetThread::QueryEffectParamData (Sysex_Xy_Parameter side, RawPreset& preset)
{
    for (auto id : BlocksOf (preset.grid))
    {
        if (side == Sysex_Xy_Parameter_Y && ! XJ5::HasEffectXYSwitching (id, Model()))
            continue;

        // The dump request names no side, so the block is switched to the wanted side first and
        // the dump then returns that side's values.
        if (! Exchange (SendEffectXY ({ id, (juce::uint8) side, 1 }), ProcessXy))
            return false;

        auto* effect = FindOrAddEffect (preset, id);
        if (effect == nullptr || effect->shuntFlag != 0)
            continue;

        juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_IN> dumped;
        if (! Exchange (SendParamDump (id), [&dumped] (QORMidiMessage* r)
                        { return QORSysexMsg::Parse_Completed_Sysex_Param_Dump (r, dumped); }))
            return false;

        for (auto& param : dumped)
            effect->AddParameter ((juce::uint16) side, { param.paramId, param.value });
    }

    return true;
}

// Writes the values recorded for the source side to the target side. An import passes the same
// side twice; the X-to-Y copy passes Y as target and X as source. The block list comes from the
// grid argument, so a recorded block that is not in that grid gets no values.
bool RawPresetThread::SetEffectParamData (Sysex_Xy_Parameter target,
                                          Sysex_Xy_Parameter source,
                                          QORGrid& grid,
                                          RawPreset& preset)
{
    for (auto id : BlocksOf (grid))
    {
        if (target == Sysex_Xy_Parameter_Y && ! XJ5::HasEffectXYSwitching (id, Model()))
            continue;

        if (! Exchange (SendEffectXY ({ id, (juce::uint8) target, 1 }), ProcessXy))
            return false;

        // A block without a record has been switched to the target side, but its values stay as
        // the device has them.
        const auto* effect = preset.FindEffect (id);
        if (effect == nullptr || effect->shuntFlag != 0)
            continue;

        for (auto& param : source == Sysex_Xy_Parameter_X ? effect->xParams : effect->yParams)
            if (! SetParameter (id, param.id, param.value))
                return false;
    }

    return true;
}

// Steps the device through its scenes and records, for the blocks of the preset's grid, whether
// each is engaged and which side it uses. The device is left on a later scene, so jobs that save
// afterwards go back to scene 0 first.
bool RawPresetThread::QuerySceneData (RawPreset& preset)
{
    const int scenes = XJ5::GetSceneCount (Model());

    // State words name blocks by 8 bits only: a word is kept when it names a block the preset holds.
    std::set<juce::uint16> blocks;
    for (auto id : BlocksOf (preset.grid))
        blocks.insert (id);

    bool result = false;
    for (int scene = 0; scene < scenes; ++scene)
    {
        // Emptied for each scene, so that states of the scene before cannot be recorded again
        // under the new number.
        statesReply.states.clear();
        result = Exchange (SendChangeScene ((juce::uint16) scene),
                           [this] (QORMidiMessage* r) { return ProcessSetScene (r); })
                 && Exchange (QueryEffectStates(), [this] (QORMidiMessage* r) { return ProcessQueryStates (r); });
        if (! result)
            continue;

        for (auto& state : statesReply.states)
        {
            const auto word = BlockStateWord::Read (state);
            const auto id = BlockStateWord::EffectId (word);
            if (blocks.count (id) == 0)
                continue;

            if (auto* effect = FindOrAddEffect (preset, id))
                effect->AddScene ({ (juce::uint16) sceneReply.scene,
                                    (juce::uint16) ((word & BlockStateWord::xSetBit) != 0 ? 0 : 1),
                                    (juce::uint8) ((word & BlockStateWord::engagedBit) != 0 ? 1 : 0), 0 });
        }
    }

    return result;
}

// Replays the recorded scene states on the device. A model without scenes has nothing to replay,
// which counts as success.
bool RawPresetThread::SetSceneData (RawPreset& preset)
{
    const int scenes = XJ5::GetSceneCount (Model());
    if (scenes <= 0)
        return true;

    juce::Array<SCENE_CLIPBOARD_DATA> xyStates, bypassStates;
    for (int scene = 0; scene < scenes; ++scene)
    {
        // Both lists are appended to by the preset, so they must be empty before each scene.
        xyStates.clearQuick();
        bypassStates.clearQuick();

        // The scene is selected before the switches are sent, since neither the X/Y switch nor the
        // bypass value names a scene.
        if (! Exchange (SendChangeScene ((juce::uint16) scene),
                        [this] (QORMidiMessage* r) { return ProcessSetScene (r); })
            || threadShouldExit())
            return false;

        // The list carries the state inverted. Only switchable blocks take an X/Y switch.
        preset.GetSceneXYStates (scene, xyStates);
        for (auto& state : xyStates)
        {
            if (! XJ5::HasEffectXYSwitching (state.effectId, Model()))
                continue;

            // A block recorded on X is listed as 1, and 1 ^ 1 sends 0; one on Y is listed as 0 and
            // sends 1.
            if (! Exchange (SendEffectXY ({ state.effectId, (juce::uint8) (state.state ^ 1), 1 }), ProcessXy)
                || threadShouldExit())
                return false;
        }

        // Blocks that cannot be bypassed (shunts, the fixed blocks) take no bypass switch either.
        preset.GetSceneBypassStates (scene, bypassStates);
        for (auto& state : bypassStates)
            if (XJ5::CanEffectBeBypassed (state.effectId, Model())
                && ! SetParameter (state.effectId, bypassParameter, state.state))
                return false;
    }

    return true;
}

bool RawPresetThread::QueryModifierData (RawPreset& preset)
{
    bool result = true;
    for (int id = firstModifier; id < firstModifier + modifierCount && result; ++id)
    {
        QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO info;
        info.modifierId = (juce::uint16) id;
        result = Exchange (SendModifierGetInfo (info),
                           [&info] (QORMidiMessage* r) { return ProcessModifierGetInfo (r, info); });
        // A modifier without a target effect is unused. It is left out of the record, and the loop
        // goes on with the next id.
        if (! result || info.modifierId == 0 || info.effectId == 0)
            continue;

        RawModifier modifier;
        modifier.effectId = info.effectId;
        modifier.parameterId = info.paramId;

        // The device names a block's bypass-mode target 255.
        const auto asked =
            XJ5::IsEffectParameterBypassMode (info.effectId, info.paramId) ? bypassParameter : info.paramId;
        for (int setting = 0; setting < settingsPerModifier; ++setting)
        {
            QORSysexMsg::PAYLOAD_MODIFIER_SET_IN in;
            result = Exchange (
                SendModifierSet ({ info.effectId, asked, (juce::uint16) setting, 0, QORSysexMsg::PARAM_OP_QUERY }),
                [&in] (QORMidiMessage* r) { return ProcessModifierSet (r, in); });
            if (result)
                modifier.settings.push_back ({ (juce::uint16) setting, in.value });
        }

        preset.AddModifier (modifier);
    }

    return result;
}

//==============================================================================
// Jobs
void RawPresetThread::ForEachEntry (const std::function<void (EntrySteps&, RPThreadData&, juce::uint16)>& body)
{
    for (int index = 0; index < entries.size(); ++index)
    {
        auto* entry = entries[index];
        if (entry == nullptr)
            continue;

        juce::uint16 slot = 0;
        {
            // The lock is held just long enough to stamp the start and copy the slot. The device
            // traffic that follows runs without it, so the owner's timer can poll the entry
            // meanwhile.
            const juce::ScopedLock sl (entry->lock);
            entry->startTime = clock.getMillisecondCounter();
            slot = entry->slot;
        }

        EntrySteps steps (*this, index);
        body (steps, *entry, slot);
        // Runs before the check below, so the entry that ends the job gets its final status as
        // well. Entries after it are not touched and stay as the owner queued them.
        EndEntry (*entry, steps);

        // The first entry that is not done ends the job.
        if (! steps.Succeeded())
            break;
    }
}

void RawPresetThread::EndEntry (RPThreadData& entry, const EntrySteps& steps)
{
    const juce::ScopedLock sl (entry.lock);
    // No step has run, so the entry keeps its earlier status instead of being marked failed.
    if (steps.Skipped())
        return;

    if (steps.Succeeded())
    {
        entry.status = RP_STATUS_DONE;
        entry.endTime = clock.getMillisecondCounter();
    }
    else
    {
        entry.status = RP_STATUS_FAILED;
    }
}

// The record is reused from entry to entry, so the reset comes first; it would otherwise wipe the
// device data and slot number set below. The name and content are left for the query steps to
// fill.
void RawPresetThread::StartRecord (RawPreset& record, juce::uint16 slot)
{
    record.Reset();
    record.deviceModel = version.model;
    record.firmwareMajor = (juce::uint8) version.major;
    record.firmwareMinor = (juce::uint8) version.minor;
    record.presetNumber = slot;
}

// Writes stored presets to the device, one per entry. The record is decoded and checked in full
// before the first message goes out. The save comes last and, like other steps, does not run after
// a failure, so a broken import never sends the request that stores the slot.
void RawPresetThread::Run_ImportToDevice()
{
    RawPreset record;
    QORGrid deviceGrid;

    ForEachEntry (
        [&] (EntrySteps& steps, RPThreadData& entry, juce::uint16 slot)
        {
            juce::MemoryBlock data;
            entry.GetMemoryBlock (data);

            record.Reset();
            deviceGrid.RemoveAll();

            // A record that does not read, or holds more shunts than the device has, never touches the slot.
            if (steps.Runs() && (! record.Read (data) || ! BuildImportArrays (record)))
                steps.Fail();

            const auto bank = BankOf (slot), patch = PatchOf (slot);
            const auto text = [slot] (const char* step)
            { return juce::String::formatted ("Importing preset: %d - ", slot) + step; };

            steps.Step (text ("Changing preset"), [&] { return Acknowledged (SendPresetRecall (bank, patch)); });
            steps.Step (text ("Renaming preset"), [&] { return Acknowledged (SendSetName (record.name)); });
            steps.Step (text ("Deleting blocks"),
                        [&]
                        {
                            // Effect id 0 empties a cell. Clearing the whole grid first means the
                            // inserts below meet no leftover blocks or shunts of the preset that
                            // was recalled.
                            for (int cell = 0; cell < gridCells; ++cell)
                                if (! Acknowledged (SendPlaceEffect ((juce::uint8) cell, 0)))
                                    return false;
                            return true;
                        });

            // Every block and link is sent even after a refused one, and every one must be taken.
            steps.Step (text ("Inserting blocks"),
                        [&]
                        {
                            bool all = true;
                            for (auto& insert : inserts)
                                all = Acknowledged (SendPlaceEffect (insert.cell, insert.effectId)) && all;
                            return all;
                        });
            steps.Step (text ("Connecting blocks"),
                        [&]
                        {
                            bool all = true;
                            for (auto& connection : connections)
                                all = Acknowledged (SendConnectEffect (connection)) && all;
                            return all;
                        });
            // The grid is read back from the device instead of taken from the record, so the
            // parameter steps address the blocks that were really placed.
            steps.Step (text ("Querying Grid"), [&] { return QueryGridInto (deviceGrid); });
            steps.Step (
                text ("Setting Effect's X Parameters"),
                [&] { return SetEffectParamData (Sysex_Xy_Parameter_X, Sysex_Xy_Parameter_X, deviceGrid, record); });
            steps.Step (
                text ("Setting Effect's Y Parameters"),
                [&] { return SetEffectParamData (Sysex_Xy_Parameter_Y, Sysex_Xy_Parameter_Y, deviceGrid, record); });
            steps.Step (text ("Setting Modifiers"),
                        [&]
                        {
                            for (auto& setting : modifierSettings)
                            {
                                QORSysexMsg::PAYLOAD_MODIFIER_SET_IN in;
                                if (! Exchange (SendModifierSet (setting),
                                                [&in] (QORMidiMessage* r) { return ProcessModifierSet (r, in); })
                                    || threadShouldExit())
                                    return false;
                            }
                            return true;
                        });
            steps.Step (text ("Settings Scenes"), [&] { return SetSceneData (record); });
            // The empty text keeps the status of the step before on display. Going back to scene 0
            // makes it the current scene when the patch is saved.
            steps.Step (
                {}, [&]
                { return Exchange (SendChangeScene (0), [this] (QORMidiMessage* r) { return ProcessSetScene (r); }); });
            steps.Step (text ("Saving patch"), [&] { return Acknowledged (SendSavePatch (bank, patch)); });
        });
}

// Reads presets from the device and writes each to a file of its own. The order matters: the
// recall selects the preset, and the grid must be in the record before the scene and parameter
// steps, which take their block list from it.
void RawPresetThread::Run_ExportFromDevice()
{
    RawPreset record;

    ForEachEntry (
        [&] (EntrySteps& steps, RPThreadData&, juce::uint16 slot)
        {
            StartRecord (record, slot);
            // The offset changes only the number shown and the one in the file name. Bank and
            // patch come from the plain slot, so slot 4 with offset 1 is shown as 5 but recalled
            // as 4.
            const int shown = slot + displayOffset;
            const auto bank = BankOf (slot), patch = PatchOf (slot);
            const auto text = [shown] (const char* step)
            { return juce::String::formatted ("Exporting preset: %d - ", shown) + step; };

            steps.Step (text ("Changing preset"), [&] { return Acknowledged (SendPresetRecall (bank, patch)); });
            steps.Step (text ("Querying preset name"), [&] { return QueryPresetName (bank, patch, record.name); });
            steps.Step (text ("Querying Grid"), [&] { return QueryGridInto (record.grid); });
            steps.Step (text ("Querying Scenes"), [&] { return QuerySceneData (record); });
            steps.Step (text ("Querying Effect X Parameters"),
                        [&] { return QueryEffectParamData (Sysex_Xy_Parameter_X, record); });
            steps.Step (text ("Querying Effect Y Parameters"),
                        [&] { return QueryEffectParamData (Sysex_Xy_Parameter_Y, record); });
            steps.Step (text ("Querying Modifiers"), [&] { return QueryModifierData (record); });
            steps.Step (text ("Writing file to disk"), [&] { return WriteRecordFile (directory, shown, record); });
        });
}

bool RawPresetThread::ExportBlock (juce::uint16 effect, const juce::String& presetName, const juce::String& folder)
{
    juce::MemoryBlock parameters;
    std::vector<QORSysexMsg::PAYLOAD_MODIFIER> modifiers;
    // Both exchanges must succeed before a block is built, so a failed query leaves no file
    // behind.
    if (! Exchange (SendGetAllParams (effect),
                    [&parameters] (QORMidiMessage* r) { return ProcessGetAllParams (r, parameters); })
        || ! Exchange (SendModifierDump (effect),
                       [&modifiers] (QORMidiMessage* r) { return ProcessModifierDump (r, modifiers); }))
        return false;

    juce::String blockName;
    XJ5::GetEffectName (effect, blockName);

    BlockEntry block (XJ5::GetEffectType (effect));
    block.SetDeviceInfo (version.model, (juce::uint8) version.major, (juce::uint8) version.minor);
    block.SetModified (true);
    block.SetName (presetName + " - " + blockName);
    block.SetPresetName (presetName);
    block.SetAppendTimeStamp (false);
    block.SetParameterMemoryBlock (parameters);
    if (! block.SetModifierData (modifiers))
        return false;

    juce::String name, path;
    // The name is read back from the block, so the file is named after what the block actually
    // stores.
    block.GetName (name);
    if (! CreateUniqueFileName (folder, MakeSafeFileName (name), ".blk", false, path)
        || block.WriteFile (path).failed())
        return false;

    // Cleared only once the file has been written; the failing paths return before this point.
    block.SetModified (false);
    return true;
}

void RawPresetThread::Run_ExportFromDeviceAllBlocks()
{
    QORGrid grid;

    ForEachEntry (
        [&] (EntrySteps& steps, RPThreadData&, juce::uint16 slot)
        {
            const int shown = slot + displayOffset;
            const auto bank = BankOf (slot), patch = PatchOf (slot);
            const auto prefix = juce::String::formatted ("Exporting preset: %d - ", shown);
            juce::String presetName;
            // The grid outlives the entry. Emptying it here means a failed step leaves no block
            // list of the previous preset for the loop below.
            grid.RemoveAll();

            steps.Step (prefix + "Changing preset", [&] { return Acknowledged (SendPresetRecall (bank, patch)); });
            steps.Step (prefix + "Querying preset name", [&] { return QueryPresetName (bank, patch, presetName); });
            steps.Step (prefix + "Querying Grid", [&] { return QueryGridInto (grid); });

            // Must come after the name query, whose step fills presetName. Preset 5 named "Clean"
            // gives "005 Clean" before MakeSafeFileName is applied.
            const auto folder =
                juce::File (directory)
                    .getChildFile (MakeSafeFileName (juce::String::formatted ("%.3d ", shown) + presetName))
                    .getFullPathName();
            for (auto id : BlocksOf (grid))
            {
                juce::String blockName;
                XJ5::GetEffectName (id, blockName);
                // Each block is a step of its own, so a stop takes effect between two blocks.
                // Files of blocks already exported remain.
                steps.Step (prefix + blockName, [&] { return ExportBlock (id, presetName, folder); });
            }
        });
}

// Overwrites the Y values of the listed presets with their X values, on the device itself, while
// its outputs are muted. Scenes are recorded before anything is switched, because reading X and
// writing Y changes the side the blocks are on; SetSceneData then puts the recorded sides and
// bypasses back before the save.
void RawPresetThread::Run_CopyXToY()
{
    const auto text = [] (const juce::String& label, const char* step)
    { return "Copy X-to-Y preset: " + label + step; };

    SetStatus (text ({}, " - Muting processor"), 0);
    const bool muted = Acknowledged (SendMuteOperation (0));

    RawPreset record;
    // If the device does not confirm the mute, no entry is started and none changes its status.
    if (muted)
        ForEachEntry (
            [&] (EntrySteps& steps, RPThreadData& entry, juce::uint16 slot)
            {
                juce::String label;
                {
                    const juce::ScopedLock sl (entry.lock);
                    // Copied under the lock, since the owner may access the text at the same time.
                    // An empty label is replaced by the slot number plus the display offset.
                    label = entry.label;
                }
                if (label.isEmpty())
                    label = juce::String (slot + displayOffset);

                StartRecord (record, slot);
                const auto bank = BankOf (slot), patch = PatchOf (slot);

                steps.Step (text (label, " - Changing preset"),
                            [&] { return Acknowledged (SendPresetRecall (bank, patch)); });
                steps.Step (text (label, " - Querying preset name"),
                            [&] { return QueryPresetName (bank, patch, record.name); });
                steps.Step (text (label, " - Querying Grid"), [&] { return QueryGridInto (record.grid); });
                steps.Step (text (label, " - Querying Scenes"), [&] { return QuerySceneData (record); });
                steps.Step (text (label, " - Querying Effect X Parameters"),
                            [&] { return QueryEffectParamData (Sysex_Xy_Parameter_X, record); });
                // The target is the grid just read from the same preset. Blocks without X/Y
                // switching are passed over inside, as they have no Y side to write.
                steps.Step (
                    text (label, " - Setting Effect's Y Parameters"), [&]
                    { return SetEffectParamData (Sysex_Xy_Parameter_Y, Sysex_Xy_Parameter_X, record.grid, record); });
                steps.Step (text (label, " - Settings Scenes"), [&] { return SetSceneData (record); });
                steps.Step (text (label, " - Change to Scene 0"),
                            [&] {
                                return Exchange (SendChangeScene (0),
                                                 [this] (QORMidiMessage* r) { return ProcessSetScene (r); });
                            });
                steps.Step (text (label, " - Saving patch"),
                            [&] { return Acknowledged (SendSavePatch (bank, patch)); });
            });

    // The outputs are restored whatever happened, a stop included.
    SetStatus (text ({}, " - Unmuting processor"), 0);
    // Exchange does not look at the stop flag, so this request goes out and is waited for even
    // after a stop. It is also sent when the mute was not confirmed, because the device may have
    // muted and only the reply been lost.
    Acknowledged (SendMuteOperation (1));
}

//==============================================================================
bool RawPresetThread::BuildImportArrays (const RawPreset& preset)
{
    // Turns a decoded preset into the lists of blocks, links and modifier settings that the import
    // sends. Nothing is sent from here, so a preset that cannot be placed is refused before the
    // device is touched. The lists are emptied first because they are members that outlive an
    // entry.
    inserts.clear();
    connections.clear();
    modifierSettings.clear();

    // Shunts are numbered afresh instead of keeping the ids of the record. The search runs against
    // an empty grid, so an id counts as taken only through givenShunts, which grows with each
    // shunt placed.
    const QORGrid noShunts;
    juce::Array<juce::uint16> givenShunts;

    for (int offset = 0; offset < preset.grid.GetCount(); ++offset)
    {
        const auto* cell = preset.grid.GetElement (offset);
        if (cell == nullptr)
            continue;

        if (cell->effectId != 0)
        {
            auto id = cell->effectId;
            if (XJ5::IsEffectShunt (id))
            {
                const int shunt = noShunts.GetNextAvailableShuntId (&givenShunts);
                if (shunt < 0)
                {
                    inserts.clear();
                    connections.clear();
                    return false;
                }

                id = (juce::uint16) shunt;
                givenShunts.add (id);
            }

            inserts.push_back ({ (juce::uint8) offset, 0, id });
        }

        // Links are kept even for an empty cell: the device stores them per cell.
        int row = 0, column = 0;
        // Links come from the column to the left, so a cell in column 0 cannot have any.
        if (! XJ5::Grid_OffsetToRC (offset, row, column) || column == 0)
            continue;

        // Bit r set means an input from row r of the previous column. A cell in column 3 with
        // flags 3 (bits 0 and 1) yields links from rows 0 and 1 of column 2.
        for (int bit = 0; bit < XJ5::GRID_ROWS; ++bit)
        {
            const int source = XJ5::Grid_RCToOffset (bit, column - 1);
            if ((cell->connectedFlags & (1 << bit)) != 0 && source >= 0)
                connections.push_back ({ (juce::uint8) source, (juce::uint8) offset, 1 });
        }
    }

    for (int m = 0; m < preset.GetModifierCount(); ++m)
    {
        const auto* modifier = preset.GetModifier (m);

        // The device names a block's bypass-mode target 255, as the export asks for it.
        const auto parameterId = XJ5::IsEffectParameterBypassMode (modifier->effectId, modifier->parameterId)
                                     ? bypassParameter
                                     : modifier->parameterId;
        // Flattened to one entry per setting, in recorded order, since the device takes one
        // setting per message. The last member is the operation, the place where the export passes
        // PARAM_OP_QUERY.
        for (auto& setting : modifier->settings)
            modifierSettings.push_back ({ modifier->effectId, parameterId, setting.id, setting.value, 1 });
    }

    return true;
}

bool RawPresetThread::WriteRecordFile (const juce::String& folder, int shownNumber, RawPreset& record)
{
    // The number is padded to three digits: 7 and "Lead" give "007_Lead", so that files sort by
    // preset number.
    const auto name = juce::String::formatted ("%0.3d_", shownNumber) + MakeSafeFileName (record.name.trim());

    juce::String path;
    if (! CreateUniqueFileName (folder, name, ".dat", false, path))
        return false;

    // Write appends and its final checksum covers the whole block, so it has to start with an
    // empty one.
    juce::MemoryBlock block;
    record.Write (block);
    return WriteMemoryBlock (path, block).wasOk();
}
