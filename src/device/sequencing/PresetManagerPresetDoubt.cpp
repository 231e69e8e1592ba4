#include "device/sequencing/PresetManager.h"

#include "device/sequencing/PresetStates.h"

// The program writes only where it knows the device is. A recall the device may have carried out without saying so
// (its answer lost, or refused when sent again after a send that timed out), a refused recall while the program shows
// another preset than the device named last (the bank manager's recall of the preset shown as it closes), and a read
// of the preset that got no answer that reads, all leave the device's preset in doubt; so does a recall the device
// took (its status said so) whose notice of the preset has not come within the wait for it, and a paste's
// confirmation that comes after the device named another preset (late, or the panel going back). The preset is then
// read again (the program shows what the device holds), and every run that keeps to a preset waits for that read; when
// the read fails too, those runs stop before they write, and a run asked for later reads again first. A recall in doubt
// leaves the edit buffer in doubt too: a bundle pending for it is dropped.

// The answer to a read of where the device is tells it only when it reads: a garbled one is as good as none.
bool PresetManager::TellsWhereTheDeviceIs (const PresetStateMachine& machine, const QORMidiMessage& request)
{
    juce::MidiMessage reply;
    const bool replied = request.getReceivedMessageCount() > 0 && request.getReceivedMessage (reply, 0);
    switch (machine.GetState())
    {
        case PS_GET_CURRENT_PATCH_NUM:
        {
            QORSysexMsg::PAYLOAD_PATCHNUM preset;
            return replied && QORSysexMsg::Parse_Sysex_Patchnum (&reply, &preset);
        }
        case PS_GET_CURRENT_SCENE_NUM:
        {
            QORSysexMsg::PAYLOAD_SET_SCENE scene;
            return replied && QORSysexMsg::Parse_Sysex_Set_Scene (&reply, &scene);
        }
        default: return true;
    }
}

// A request of the state `stateCode` of `failed` failed: refused, or unanswered after its last send. `sentBefore` when
// an earlier send of it timed out, which the device may have carried out all the same.
void PresetManager::TakeFailedPresetRequest (const PresetStateMachine& failed,
                                             int stateCode,
                                             bool sentBefore,
                                             bool refused)
{
    if (stateCode == PS_PRESET_RECALL)
    {
        bool inDoubt = true;
        {
            // Refused at its only send, the recall changed nothing: the device still holds the preset it named last,
            // and that is in doubt only when the program shows another one.
            const juce::ScopedLock sl (m_presetNumLock);
            inDoubt = ! (refused && ! sentBefore && m_announcedPreset == m_currentPreset);
        }
        // The runs queued behind the recall were made on the preset the program shows, where the recall did not take
        // them: they wait for the read like those asked for from now on.
        if (inDoubt)
        {
            // The device may have loaded the recalled preset, or may still load it, and no notice need tell: a recall
            // of the preset shown reads back as the preset shown, and its late answer may come in the read's place.
            ReadPresetInDoubt();
            for (auto* machine : m_machines)
                if (GuardOf (*machine) != nullptr && machine->IsTriggered() && machine->targetPreset >= 0)
                    ArmPresetRead (*machine);
        }
        TakeFailedOwnRecall (failed, inDoubt);
        return;
    }

    if (stateCode != PS_GET_CURRENT_PATCH_NUM)
        return;

    // The device would not say where it is: what waits to write stops here, and a run asked for later reads again.
    m_presetInDoubt = true;
    for (auto* machine : m_machines)
        if (const auto* guard = GuardOf (*machine);
            guard != nullptr && machine->IsTriggered() && machine->targetPreset >= 0)
            StopMovedRun (*machine, *guard, "XJ5-Edit could not read which preset the device holds.");
}

// A run that keeps to a preset, asked for while the device's preset is in doubt, was made on the preset the program
// shows. It waits for the preset to be read, which is asked for again when an earlier read failed.
void PresetManager::ArmPresetRead (PresetStateMachine& machine)
{
    if (! m_presetInDoubt)
        return;

    {
        const juce::ScopedLock sl (m_presetNumLock);
        if (m_currentPreset >= 0)
            machine.targetPreset = m_currentPreset;
    }
    QueryCurrentPresetNumber();
}

bool PresetManager::WaitsForPresetRead (const PresetStateMachine& machine) const
{
    return m_presetInDoubt && GuardOf (machine) != nullptr
           && GetStateMachine (PM_QUERY_CURRENT_PRESET_NUMBER).IsTriggered();
}

// From the device's taking of a recall of the program's own until its notice of the preset comes, a run made on the
// preset shown before does not begin: the device no longer holds that preset, and the program does not show the one
// it holds. A run that follows the recall waits for the notice too; one already moved begins, and stops.
bool PresetManager::WaitsForOwnRecallNotice (const PresetStateMachine& machine) const
{
    return m_ownRecallTaken >= 0 && GuardOf (machine) != nullptr && machine.targetPreset >= 0
           && machine.targetPreset != m_ownRecallTaken && machine.movedTo < 0;
}

// The notice of a recall the device took has not come within the wait for it: it was lost, or cut off its answer.
// It is taken as given, for the runs asked for by the time the device took the recall (those that follow it write
// there, those made before on another preset have moved); a run asked for since was made on the preset shown, and
// writes there only if the recall brought the device to it. Then the preset is read, so that the program shows what the
// device holds, and the runs wait for that read as after any recall left in doubt.
void PresetManager::TakeUnannouncedOwnRecall()
{
    if (m_ownRecallTaken < 0
        || QORMillisecondClock::distance (m_clock.getMillisecondCounter(), m_ownRecallTakenMs) < patchNumWaitMs)
        return;

    m_ownRecallUnannounced = TakeOwnRecallAsAnnounced();
    ReadPresetInDoubt();
}

// The recall the device took whose notice is still to come counts as announced: a notice of its preset from now on
// is the device's own, and the runs asked for by the time the device took it write where it went, but for the run
// of a later recall the device took (`laterRecall`), which goes where its own recall goes. The recalled preset.
int PresetManager::TakeOwnRecallAsAnnounced (const PresetStateMachine* laterRecall)
{
    m_ownRecalls.TakeUnannounced (m_ownRecallTaken, m_ownRecallTakenRecallOrder);
    return FollowTakenOwnRecall (laterRecall);
}

// The wait for the notice of the recall the device took ends: the runs asked for by then write where it went, or have
// moved, but for `laterRecall`'s run. The recalled preset.
int PresetManager::FollowTakenOwnRecall (const PresetStateMachine* laterRecall)
{
    const int preset = std::exchange (m_ownRecallTaken, -1);
    for (auto* machine : m_machines)
        if (machine != laterRecall && GuardOf (*machine) != nullptr && machine->IsTriggered()
            && machine->targetPreset >= 0)
            FollowOwnRecall (*machine, m_ownRecallTakenRecallOrder, preset, 0, true);
    return preset;
}

// A recall may have reloaded the edit buffer, and the device not said where it went (or a notice left where it is in
// doubt): a bundle pending for the edit buffer is dropped, and the preset is read. The runs that keep to a preset wait
// for that read.
void PresetManager::ReadPresetInDoubt()
{
    PresetBundle_ClearData();
    m_presetInDoubt = true;
    QueryCurrentPresetNumber();
}
