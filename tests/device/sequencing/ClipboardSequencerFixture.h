#pragma once

#include "SequencerFixture.h"

// The sequencer running the real scene, X/Y, clipboard and upload actions, with stand-ins for the
// device, preset and block states those machines pass through. Each tick also delivers a latched
// preset-number message, as the main window does, and steps the paced uploader, whose timer the
// test drives.
class ClipboardTestPresetManager : public TestPresetManager
{
public:
    using PresetManager::Uploader;
    using TestPresetManager::TestPresetManager;

    // The XJ5 of the simulated device has answered the version and system queries.
    void SetConnectedDevice()
    {
        m_version.model = SimulatedXJ5::model;
        m_versionReceived = true;
        m_sysInfo.factoryCabCount = SimulatedXJ5::factoryCabs;
        m_sysInfo.userCabCount = SimulatedXJ5::userCabs;
        m_sysInfo.scratchpadCount = SimulatedXJ5::scratchCabs;
        m_sysInfoReceived = true;
        InitializeCabinetArrays();
        SetCurrentPreset (0);
    }

    void ProcessLoop (bool stopMode)
    {
        QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
        if (m_engine->QueryPatchNum (&patchNum, nullptr))
            UpdateFromSysexPatchNum (patchNum);

        PresetManager::ProcessLoop (stopMode);
        Uploader().timerCallback();
    }

protected:
    bool ExecuteStateAction (PresetStateMachine& machine, int stateCode) override
    {
        bool endedStep = false;
        if (ExecuteSceneStateAction (machine, stateCode, endedStep)
            || ExecuteUploadStateAction (machine, stateCode, endedStep))
        {
            actionsRun.push_back (stateCode);
            return endedStep;
        }

        constexpr auto kept = DEVICE_REQUEST_KEPT;
        QORMidiMessage* request = nullptr;
        switch (stateCode)
        {
            case PS_MUTE_ENABLE: request = SendMuteOperation (MUTE_OPERATION_MUTE, kept); break;
            case PS_MUTE_DISABLE: request = SendMuteOperation (MUTE_OPERATION_RESTORE, kept); break;
            case PS_PRESET_QUERY_STATES: request = QueryEffectStates (kept); break;
            case PS_PRESET_RENAME: request = SendSetName (machine.GetPatchRenameText(), kept); break;
            case PS_EFFECT_GET_ALL_PARAMS: request = SendGetAllParams (machine.effectId, kept); break;
            case PS_MODIFIER_DUMP: request = SendModifierDump (machine.effectId, kept); break;
            case PS_EFFECT_PARAM_DUMP: request = SendParamDump (machine.effectId, kept); break;
            case PS_EFFECT_BYPASS:
            {
                const QORSysexMsg::PAYLOAD_PARAM_SET_OUT bypass { machine.effectId, 255, machine.value, 1 };
                request = SendParamSet (&bypass, kept);
                break;
            }
            case PS_SET_PARAM:
                if (machine.paramAction == 7)
                    break; // nothing to set
                return TestPresetManager::ExecuteStateAction (machine, stateCode);
            default: return TestPresetManager::ExecuteStateAction (machine, stateCode);
        }

        actionsRun.push_back (stateCode);
        if (request != nullptr)
            SetPendingRequest (request);
        return false;
    }

    // The real scene states move their own counters; the stand-ins only drain lists.
    void FinishStateItem (PresetStateMachine& machine) override
    {
        const int stateCode = machine.GetState();
        if (! FinishSceneStateItem (machine, stateCode))
            machine.FinishCurrentItem();
    }
};

struct ClipboardSequencerFixture : BasicSequencerFixture<ClipboardTestPresetManager>
{
    ClipboardSequencerFixture()
    {
        manager.SetConnectedDevice();
        device.setGridCell (12, { 112, 1 });
        device.setGridCell (16, { 113, 1 });
    }

    // Runs the machine to its end like runToEnd, with room for streams of many messages.
    STATE_MACHINE_EXIT_CODE finish (PRESET_MACHINE id)
    {
        EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (id).IsTriggered(); }, 5000));
        for (int i = 0; i < 10; ++i)
            deliverCode();
        return manager.GetStateMachine (id).GetExitCode();
    }

    // The requests of one opcode the device heard, in order.
    std::vector<juce::MidiMessage> heard (juce::uint8 opcode) const
    {
        std::vector<juce::MidiMessage> found;
        for (const auto& message : device.received())
            if (message.getRawDataSize() > 6 && message.getRawData()[5] == opcode)
                found.push_back (message);
        return found;
    }

    // A field of every request of one opcode the device heard.
    std::vector<int> heardField (juce::uint8 opcode, int index, int septets) const
    {
        std::vector<int> values;
        for (const auto& message : heard (opcode))
            values.push_back ((int) DecodeIntegerFromBuffer (&message, index, septets));
        return values;
    }

    // Reads the grid and the block states into the mirror, as a preset load does.
    void mirrorBlockStates()
    {
        ASSERT_TRUE (manager.QueryBlockStates());
        ASSERT_EQ (finish (PM_QUERY_BLOCK_STATES), STATE_MACHINE_EXIT_COMPLETED);
    }
};
