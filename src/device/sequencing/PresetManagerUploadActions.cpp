#include "device/sequencing/PresetManager.h"

#include "device/model/prompts/UserPrompt.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetStates.h"

// State actions for stream uploads, cabinet transfers and preset-cabinet bundles.

namespace
{
    constexpr juce::uint8 editBuffer = 127;
    constexpr int uploadIntervalMs = 1;

    // Replaces the stream's first message, which must carry `opcode`, by the same message with its
    // address changed by `readdress`. The rest of the stream is kept byte for byte.
    template <typename Payload, typename Readdress>
    bool RewriteFirstMessage (juce::MemoryBlock& stream,
                              juce::uint8 opcode,
                              bool (*parse) (const juce::MidiMessage*, Payload*),
                              bool (*create) (juce::MidiMessage*, const Payload*),
                              Readdress readdress)
    {
        const auto size = stream.getSize();
        const auto* bytes = static_cast<const juce::uint8*> (stream.getData());
        if (size <= 5 || bytes[5] != opcode)
            return false;

        size_t end = 0;
        while (end < size && bytes[end] != 0xF7)
            ++end;
        if (end == size)
            return false;

        const juce::MidiMessage first (bytes, (int) end + 1);
        Payload payload;
        juce::MidiMessage rebuilt;
        if (! parse (&first, &payload))
            return false;

        readdress (payload);
        if (! create (&rebuilt, &payload))
            return false;

        juce::MemoryBlock out (rebuilt.getRawData(), (size_t) rebuilt.getRawDataSize());
        out.append (bytes + end + 1, size - end - 1);
        stream.swapWith (out);
        return true;
    }

    bool IsBusy (int uploaderState)
    {
        return uploaderState == SysExMultiMsgTimer::running || uploaderState == SysExMultiMsgTimer::paused;
    }
} // namespace

//==============================================================================
// Stream helpers
bool PresetManager::PastePreset_SetStartMsg (juce::uint8 bank, juce::uint8 patch, juce::MemoryBlock& stream)
{
    return RewriteFirstMessage (stream, SYSEX_PATCH_START, &QORSysexMsg::Parse_Sysex_Patch_Start,
                                &QORSysexMsg::Create_Sysex_Patch_Start,
                                [&] (QORSysexMsg::PAYLOAD_PATCH_START& start)
                                {
                                    start.bank = bank;
                                    start.patch = patch;
                                });
}

bool PresetManager::PasteBlock_SetStartMsg (juce::uint16 effectId, juce::MemoryBlock& stream)
{
    return RewriteFirstMessage (stream, SYSEX_EFFECT_START, &QORSysexMsg::Parse_Sysex_Effect_Start,
                                &QORSysexMsg::Create_Sysex_Effect_Start,
                                [&] (QORSysexMsg::PAYLOAD_EFFECT_START& start) { start.effectId = effectId; });
}

bool PresetManager::ImportCabIr_SetStartMsg (juce::uint16 cabSlot, juce::MemoryBlock& stream)
{
    return RewriteFirstMessage (stream, SYSEX_CABIR_START, &QORSysexMsg::Parse_Sysex_Cabir_Start,
                                &QORSysexMsg::Create_Sysex_Cabir_Start,
                                [&] (QORSysexMsg::PAYLOAD_CABIR_START& start) { start.cabNumber = cabSlot; });
}

bool PresetManager::PastePreset_ConvertData (const juce::MemoryBlock& stream) const
{
    juce::uint8 model = 0;
    return m_versionReceived && ParseModelFromSysex (stream, model) && model == m_version.model;
}

juce::uint8 PresetManager::ConnectedModel() const
{
    return m_versionReceived ? m_version.model : QORSysexMsg::g_deviceId.load();
}

//==============================================================================
// Starting and checking a stream
bool PresetManager::StartUpload (PresetStateMachine& machine, const juce::String& title)
{
    // The whole stream is checked before its first message goes out: a damaged one sends nothing.
    m_uploader.SetMidiProcessing (m_engine);
    const auto* data = static_cast<const unsigned char*> (machine.dataBlock.getData());
    if (! m_uploader.SetSysexStream (data, (unsigned int) machine.dataBlock.getSize(), ConnectedModel())
        || ! m_uploader.StartMessageStream (uploadIntervalMs))
    {
        FailUpload (
            machine, STATE_MACHINE_EXIT_ABORTED, title,
            "Error: The data to send is damaged (an incomplete message or a wrong checksum). Nothing was sent.");
        return false;
    }

    m_uploadOwner = &machine;
    return true;
}

// True when the machine may leave its check state (the stream it started, if any, has been sent
// and acknowledged whole); false when the step must end here (still sending, or the run failed).
bool PresetManager::CheckUpload (PresetStateMachine& machine, const juce::String& title)
{
    if (m_uploadOwner != &machine)
        return true; // nothing was uploaded in this pass

    const int state = m_uploader.GetTimerState();
    if (IsBusy (state))
        return false;

    m_uploadOwner = nullptr;

    switch (state)
    {
        case SysExMultiMsgTimer::done: return true;

        case SysExMultiMsgTimer::timedOut:
            FailCutUpload (machine, STATE_MACHINE_EXIT_TIMEOUT, title,
                           "Error: The device stopped acknowledging the data. The upload was stopped before it "
                           "completed.");
            return false;

        case SysExMultiMsgTimer::noOutput:
            FailCutUpload (machine, STATE_MACHINE_EXIT_NO_MIDI, title,
                           "Error: The MIDI output was lost. The upload was stopped before it completed.");
            return false;

        case SysExMultiMsgTimer::deviceError:
            FailCutUpload (machine, STATE_MACHINE_EXIT_ABORTED, title,
                           "Error: The device refused the data. The upload was stopped before it completed.");
            return false;

        case SysExMultiMsgTimer::malformedStream:
            FailUpload (
                machine, STATE_MACHINE_EXIT_ABORTED, title,
                "Error: The data to send is damaged (an incomplete message or a wrong checksum). Nothing was sent.");
            return false;

        default:
            FailCutUpload (machine, STATE_MACHINE_EXIT_ABORTED, title,
                           "Error: The upload was stopped before it completed.");
            return false;
    }
}

// True while the machine's stream is on its way: stopping the run now leaves its target part written.
bool PresetManager::IsUploadInFlight (const PresetStateMachine& machine) const
{
    return m_uploadOwner == &machine && m_uploader.GetTimerState() != SysExMultiMsgTimer::done;
}

// A run stopped from outside while its stream is on its way: by a lost connection, or with the connection
// still there (a quit).
void PresetManager::StopCutUpload (PresetStateMachine& machine, STATE_MACHINE_EXIT_CODE exitCode)
{
    if (m_engine == nullptr || ! m_engine->QueryMidiConnections())
        FailCutUpload (machine, STATE_MACHINE_EXIT_NO_MIDI, machine.GetName(),
                       "Error: The MIDI connection was lost. The upload was stopped before it completed.");
    else
        FailCutUpload (machine, exitCode, machine.GetName(), "Error: The upload was stopped before it completed.");
}

// The device writes each message as it arrives: a stream stopped part-way leaves its target part written,
// and only sending it again whole makes it sound. A cabinet slot stays listed as incomplete until then.
void PresetManager::FailCutUpload (PresetStateMachine& machine,
                                   STATE_MACHINE_EXIT_CODE exitCode,
                                   const juce::String& title,
                                   const juce::String& reason)
{
    // The rest of the stream stays unsent: the report says where it stopped.
    if (m_uploadOwner == &machine)
    {
        m_uploader.CancelMessageStream();
        m_uploadOwner = nullptr;
    }

    const int state = machine.GetState();
    if (state == PS_CABIR_IMPORT_INIT || state == PS_CABIR_IMPORT_CHECK)
        SetCabIncomplete (machine.cabIndex, true);

    FailUpload (machine, exitCode, title,
                reason + "\n\n" + DescribeUploadTarget (machine)
                    + " may now be incomplete: repeat the operation to send it whole."
                    + DescribeBundleSave (machine, true));
}

// For a stopped bundle save or import: which of its cabinets were written and which were not; empty for any
// other run.
// `inFlightNamed`: the cabinet on its way is named elsewhere and left out here.
juce::String PresetManager::DescribeBundleSave (const PresetStateMachine& machine, bool inFlightNamed) const
{
    juce::StringArray written, notWritten;
    ListBundleCabs (machine, inFlightNamed, written, notWritten);
    return DescribeWrittenLists (written, notWritten);
}

void PresetManager::ListBundleCabs (const PresetStateMachine& machine,
                                    bool inFlightNamed,
                                    juce::StringArray& written,
                                    juce::StringArray& notWritten) const
{
    if (&machine == m_machines.getUnchecked (PM_IMPORT_PRESET_CAB_BUNDLE))
    {
        // One cabinet a pass of its loop: the passes before the current one are written.
        int done = 0;
        for (int index = 0; index < machine.GetCurrentStateIndex(); ++index)
            if (machine.GetStateAt (index) == PS_LOOP_START)
                done = (int) machine.loopCount;

        for (int k = 0; k < m_bundle.importSlots.size(); ++k)
            if (const int slot = m_bundle.importSlots[k]; slot >= 0 && ! (inFlightNamed && k == done))
                (k < done ? written : notWritten).add (DescribeCabSlot (slot));
        return;
    }

    if (&machine != m_machines.getUnchecked (PM_SAVE_PRESET_CAB_BUNDLE))
        return;

    for (int i = 0; i < m_bundle.savePairs.size(); ++i)
    {
        if (inFlightNamed && i == m_bundle.pairsWritten)
            continue;
        (i < m_bundle.pairsWritten ? written : notWritten).add (DescribeCabSlot (m_bundle.savePairs[i].second));
    }
}

juce::String PresetManager::DescribeUploadTarget (const PresetStateMachine& machine) const
{
    switch (machine.GetState())
    {
        case PS_BLOCK_PASTE_INIT:
        case PS_BLOCK_PASTE_CHECK: return "Block " + GetStringByValue (XJ5::g_effectIdStrings, machine.effectId);
        case PS_CABIR_IMPORT_INIT:
        case PS_CABIR_IMPORT_CHECK: return DescribeCabSlot (machine.cabIndex);
        default: return "The preset in the edit buffer";
    }
}

// A failed upload ends its run: nothing after it (a save, a rename, a cabinet name) may act as if the
// data had arrived.
void PresetManager::FailUpload (PresetStateMachine& machine,
                                STATE_MACHINE_EXIT_CODE exitCode,
                                const juce::String& title,
                                const juce::String& text)
{
    const bool alertFollows = title.isNotEmpty() || text.isNotEmpty();
    StopMachine (machine, exitCode, alertFollows ? StopNotice::alreadyShown : StopNotice::report);

    if (alertFollows)
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, "OK");
}

//==============================================================================
// Actions
bool PresetManager::ExecuteUploadStateAction (PresetStateMachine& machine, int stateCode, bool& endedStep)
{
    const bool bundle =
        &machine == &Machine (PM_IMPORT_PRESET_CAB_BUNDLE) || &machine == &Machine (PM_SAVE_PRESET_CAB_BUNDLE);

    switch (stateCode)
    {
        case PS_PRESET_PASTE_INIT:
        case PS_BLOCK_PASTE_INIT:
        case PS_CABIR_IMPORT_INIT:
        {
            // A new stream never starts before the previous one has finished.
            if (IsBusy (m_uploader.GetTimerState()))
            {
                endedStep = true;
                break;
            }

            if (stateCode == PS_PRESET_PASTE_INIT)
            {
                if (! PastePreset_ConvertData (machine.dataBlock))
                    FailUpload (machine, STATE_MACHINE_EXIT_ABORTED, "Paste Preset",
                                "Error: Unable to convert data for paste operation.");
                else if (! PastePreset_SetStartMsg (editBuffer, editBuffer, machine.dataBlock))
                    FailUpload (machine, STATE_MACHINE_EXIT_ABORTED, "Paste Preset",
                                "Error: Unable to set destination preset number for paste operation.");
                else if (StartUpload (machine, "Paste Preset") && ! bundle)
                    PresetBundle_ClearData(); // the edit buffer no longer holds the bundle's preset
            }
            else if (stateCode == PS_BLOCK_PASTE_INIT)
            {
                if (! PasteBlock_SetStartMsg (machine.effectId, machine.dataBlock))
                    FailUpload (machine, STATE_MACHINE_EXIT_ABORTED,
                                "Error: Unable to set effectId for block paste operation.", {});
                else
                    StartUpload (machine, machine.GetName());
            }
            else if (bundle && machine.dataBlock.isEmpty())
            {
                // A pass of a bundle's cabinet loop with no cabinet left: nothing to send.
            }
            else if (! ImportCabIr_SetStartMsg (machine.cabIndex, machine.dataBlock))
            {
                FailUpload (machine, STATE_MACHINE_EXIT_ABORTED, "Import Cab Ir",
                            "Error: Unable to set destination cab slot for import operation.");
            }
            else
            {
                StartUpload (machine, "Import Cab Ir");
            }

            endedStep = endedStep || ! machine.IsTriggered();
            break;
        }

        case PS_PRESET_PASTE_CHECK:
        case PS_BLOCK_PASTE_CHECK:
        case PS_CABIR_IMPORT_CHECK:
        {
            const bool uploaded = m_uploadOwner == &machine;
            if (! CheckUpload (machine, machine.GetName()))
            {
                endedStep = true;
                break;
            }

            if (uploaded && stateCode != PS_CABIR_IMPORT_CHECK)
                CountWritten (machine,
                              stateCode == PS_BLOCK_PASTE_CHECK ? WRITTEN_ITEM::blockData : WRITTEN_ITEM::presetData);

            // The device confirms a preset it loaded into the edit buffer, maybe a moment after the stream's end:
            // that notice is the program's own even once the run no longer waits for it.
            if (uploaded && stateCode == PS_PRESET_PASTE_CHECK && ! machine.patchNumReceived
                && AwaitedPreset (machine) >= 0)
                m_ownRecalls.NotePasteEnded (AwaitedPreset (machine), m_uploader.GetLastTimeOutTime(),
                                             m_machines.indexOf (&machine), machine.askedOrder);

            // Only a cabinet that arrived whole gets its name recorded, and is whole again if it was not.
            if (stateCode == PS_CABIR_IMPORT_CHECK && uploaded)
            {
                UpdateLocalCabName (machine.cabIndex, machine.dataBlock);
                SetCabIncomplete (machine.cabIndex, false);
                if (&machine == &Machine (PM_SAVE_PRESET_CAB_BUNDLE))
                    ++m_bundle.pairsWritten;
            }
            break;
        }

        case PS_CABIR_EXPORT:
        {
            // The payload carries a whole impulse response (8 KB): kept off the stack.
            auto dump = std::make_unique<QORSysexMsg::PAYLOAD_CAB_DUMP>();
            dump->cabNumber = (juce::uint32) CabNumberOfSlot (machine.cabIndex);
            if (auto* request = SendCabDump (dump.get(), DEVICE_REQUEST_KEPT))
                SetPendingRequest (request);
            break;
        }

        case PS_PRESET_BUNDLE_COPY_PATCH:
            machine.bank = m_bundle.bank;
            machine.patch = m_bundle.patch;
            machine.dataBlock = m_bundle.presetDump;
            break;

        case PS_PRESET_BUNDLE_IMPORT_CAB:
            // A pass without a cabinet left uploads nothing, rather than the previous pass's data again.
            machine.dataBlock.reset();
            if (m_bundle.nextCab < m_bundle.cabDumps.size())
            {
                machine.cabIndex = (juce::uint16) (m_bundle.nextCab + m_bundle.scratchOffset);
                machine.dataBlock = *m_bundle.cabDumps.getUnchecked (m_bundle.nextCab);
                ++m_bundle.nextCab;
            }
            break;

        case PS_PRESET_BUNDLE_RESET_CAB_INDEX: machine.cabIndex = 0; break;

        case PS_PRESET_BUNDLE_SAVE_CAB:
            // The pairs and their cabinets were taken at the trigger. Before its first write, the save checks that the
            // bundle it was asked for is still the edit buffer's: one let go since then (a recall taken, a preset
            // change) is no longer what the edit buffer holds. An import asked for after the save waits for it.
            // Begun, it keeps its cabinets, whatever is imported meanwhile.
            if (m_bundle.nextPair == 0
                && (m_bundle.saving != m_bundle.serial || m_bundle.savePairs.size() != (int) machine.loopLimit))
            {
                FailUpload (machine, STATE_MACHINE_EXIT_ABORTED, machine.GetName(),
                            "Error: The preset-cabinet bundle is no longer pending. Nothing was saved.");
                endedStep = true;
                break;
            }

            machine.dataBlock.reset();
            if (m_bundle.nextPair < m_bundle.savePairs.size())
            {
                machine.cabIndex = (juce::uint16) m_bundle.savePairs[m_bundle.nextPair].second;
                machine.dataBlock = m_bundle.saveCabs[m_bundle.nextPair];
                ++m_bundle.nextPair;
            }
            break;

        default: return false;
    }

    return true;
}
