#include "device/sequencing/PresetManager.h"

#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetStates.h"

// Triggers of the slot management, cabinet import and preset-cabinet bundle operations.

namespace
{
    constexpr int cabChannels = 4;

    // The Cab-block channel of each bundle flag bit: cab 1 left and right, cab 2 left and right.
    struct CAB_CHANNEL
    {
        juce::uint16 effectId;
        juce::uint16 paramId;
    };

    constexpr CAB_CHANNEL cabChannelOfFlag[cabChannels] = { { 108, 0 }, { 108, 2 }, { 109, 0 }, { 109, 2 } };
} // namespace

bool PresetManager::ManagePreset (int presetNumber, const juce::MemoryBlock* dump, const juce::String* name)
{
    auto& machine = Machine (PM_MANAGE_PRESET);
    if (presetNumber < 0 || machine.IsTriggered())
        return false;

    machine.Trigger();
    machine.RemoveAllStates();
    machine.AddState (PS_BEGIN_COMMUNICATIONS, true);
    machine.AddState (PS_PRESET_RECALL, true);
    machine.AddState (PS_WAIT_PATCHNUM, true);
    if (dump != nullptr && ! dump->isEmpty())
    {
        machine.AddState (PS_PRESET_PASTE_INIT, true);
        machine.AddState (PS_PRESET_PASTE_CHECK, true);
        machine.AddState (PS_WAIT_PATCHNUM, true);
        machine.dataBlock = *dump;
    }
    if (name != nullptr)
    {
        machine.AddState (PS_PRESET_RENAME, true);
        machine.SetPatchRenameText (*name);
    }
    machine.AddState (PS_PRESET_SAVE, true);
    machine.AddState (PS_COMPLETE_COMMUNICATIONS, true);

    machine.waitPatchNum = true;
    machine.waitTimeMs = patchNumWaitMs;
    machine.bank = (juce::uint8) (presetNumber / 128);
    machine.patch = (juce::uint8) (presetNumber % 128);
    machine.targetPreset = presetNumber; // the preset it recalls, whatever the device holds now

    m_sceneClipboard.Init();
    ForgetPresetValues();
    return true;
}

bool PresetManager::ImportUserCab (juce::uint16 cabSlot, const juce::MemoryBlock& dump)
{
    auto* machine = Start (PM_IMPORT_USER_CAB);
    if (machine == nullptr)
        return false;

    machine->dataBlock = dump;
    machine->cabIndex = cabSlot;
    return true;
}

//==============================================================================
// Preset-cabinet bundles
// A bundle being imported is that import's input, which it reads step by step: nothing that happens to the edit
// buffer before or while the import runs takes it away before the import ends. The import keeps to its preset as
// every such run does; one that does not complete forgets the bundle, and so does one whose edit buffer was left or
// reloaded after its paste began, past its last write (StopMachine). What the edit buffer held before, the paste
// replaces.
void PresetManager::PresetBundle_ClearData()
{
    const auto& import = Machine (PM_IMPORT_PRESET_CAB_BUNDLE);
    if (! import.IsTriggered())
    {
        ForgetBundle();
        return;
    }

    ++m_bundle.serial; // a save asked for the bundle no longer finds what it took in the edit buffer
    for (int index = 0; index < import.GetCurrentStateIndex(); ++index)
        if (import.GetStateAt (index) == PS_PRESET_PASTE_INIT)
            m_bundle.left = true;
}

// An import or a recall asked for now forgets the pending bundle for the runs asked for after it. A bundle save asked
// for before it runs first (NextToBegin), on the edit buffer as it is and with the cabinets it took at its ask: it
// keeps its bundle. The import's own bundle is not yet its input then: it replaces the pending one outright.
void PresetManager::ForgetBundleAtAsk (bool replaced)
{
    const bool saveKeeps = Machine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered() && m_bundle.saving == m_bundle.serial;
    if (replaced)
        ForgetBundle();
    else
        PresetBundle_ClearData();
    if (saveKeeps)
        m_bundle.saving = m_bundle.serial;
}

void PresetManager::ForgetBundle()
{
    m_bundle.hasData = false;
    m_bundle.bank = 0;
    m_bundle.patch = 0;
    m_bundle.presetDump.reset();
    m_bundle.cabFlags = 0;
    m_bundle.cabDumps.clear();
    m_bundle.nextCab = 0;
    m_bundle.scratchOffset = 0;
    m_bundle.left = false;
    ++m_bundle.serial;
    // The pairs of a save and the slots of an import stay: a save or an import stopped because the device
    // moved (which forgets the bundle) still says which of its cabinets it wrote. The next one sets its own.
}

bool PresetManager::PresetBundle_Import (juce::uint8 bank,
                                         juce::uint8 patch,
                                         juce::uint8 cabFlags,
                                         const juce::Array<juce::MemoryBlock*>& dumps)
{
    if (dumps.isEmpty() || dumps.getFirst() == nullptr)
        return false;

    const int cabinetCount = GetCabinetCount();
    const int scratchOffset = GetScratchPadOffset (m_version, m_sysInfoReceived ? &m_sysInfo : nullptr);

    auto* machine = Start (PM_IMPORT_PRESET_CAB_BUNDLE);
    if (machine == nullptr)
        return false;

    ForgetBundleAtAsk (true);
    machine->waitPatchNum = true;
    machine->waitTimeMs = patchNumWaitMs;

    // Each used Cab channel is pointed at the k-th scratch-pad cabinet, which follows the last regular one.
    for (int bit = 0, k = 0; bit < cabChannels; ++bit)
    {
        if ((cabFlags & (1 << bit)) == 0)
            continue;

        const auto& channel = cabChannelOfFlag[bit];
        machine->paramSetList.add (
            { channel.effectId, channel.paramId, (juce::uint16) (cabinetCount + k++), QORSysexMsg::PARAM_OP_SET });
        ++machine->loopLimit;
    }

    m_bundle.hasData = true;
    m_bundle.bank = bank;
    m_bundle.patch = patch;
    m_bundle.cabFlags = cabFlags;
    m_bundle.scratchOffset = (juce::int16) scratchOffset;
    m_bundle.presetDump = *dumps.getFirst();
    for (int i = 1; i < dumps.size(); ++i)
        m_bundle.cabDumps.add (dumps[i] != nullptr ? new juce::MemoryBlock (*dumps[i]) : new juce::MemoryBlock());

    // Pass k of the cabinet loop uploads the k-th cabinet, if the bundle holds one.
    m_bundle.importSlots.clearQuick();
    for (int k = 0; k < (int) machine->loopLimit; ++k)
        m_bundle.importSlots.add (k < m_bundle.cabDumps.size() && ! m_bundle.cabDumps[k]->isEmpty() ? scratchOffset + k
                                                                                                    : -1);
    return true;
}

void PresetManager::PresetBundle_Save (juce::uint8 bank,
                                       juce::uint8 patch,
                                       juce::uint16 slot1,
                                       bool user1,
                                       juce::uint16 slot2,
                                       bool user2,
                                       juce::uint16 slot3,
                                       bool user3,
                                       juce::uint16 slot4,
                                       bool user4)
{
    if (! m_bundle.hasData || Machine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered())
        return;

    const int cabinetCount = GetCabinetCount();
    const int scratchOffset = GetScratchPadOffset (m_version, m_sysInfoReceived ? &m_sysInfo : nullptr);

    auto* machine = Start (PM_SAVE_PRESET_CAB_BUNDLE);
    machine->bank = bank;
    machine->patch = patch;
    m_bundle.savePairs.clearQuick();
    m_bundle.saveCabs.clearQuick();
    m_bundle.saving = m_bundle.serial;
    m_bundle.nextPair = 0;
    m_bundle.pairsWritten = 0;

    const std::pair<juce::uint16, bool> destinations[cabChannels] = { { slot1, user1 },
                                                                      { slot2, user2 },
                                                                      { slot3, user3 },
                                                                      { slot4, user4 } };
    for (int bit = 0, k = 0; bit < cabChannels; ++bit)
    {
        if ((m_bundle.cabFlags & (1 << bit)) == 0)
            continue;

        const int bundleCab = k++;
        const auto& channel = cabChannelOfFlag[bit];
        const auto [slot, user] = destinations[bundleCab];

        // Only a channel given a destination, still using the bundle's cabinet, and whose cabinet the bundle
        // holds, is pointed at the destination: the preset never refers to a slot that receives nothing.
        XJ5::XY_STATE xy = XJ5::XY_STATE_X;
        GetEffectXYState (channel.effectId, xy);
        PARAM_VALUE_RECORD current;
        if (slot == bundleCabLeftAsIs || m_effects == nullptr
            || ! m_effects->GetCurrentValue (channel.effectId, channel.paramId, xy, current)
            || current.value != cabinetCount + bundleCab || bundleCab >= m_bundle.cabDumps.size())
            continue;

        machine->paramSetList.add ({ channel.effectId, channel.paramId,
                                     (juce::uint16) (user ? CabNumberOfSlot (slot) : slot + cabinetCount),
                                     QORSysexMsg::PARAM_OP_SET });
        m_bundle.savePairs.add ({ bundleCab, user ? slot : slot + scratchOffset });
        m_bundle.saveCabs.add (*m_bundle.cabDumps.getUnchecked (bundleCab));
        ++machine->loopLimit;
    }
}
