#pragma once

#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "device/sequencing/PresetStates.h"

#include "support/EngineFixture.h"
#include "support/ScriptedUserPrompt.h"

#include <functional>

// The sequencer with stand-in actions for a few states, enough to run catalogue machines against the
// simulated device through the real engine. Every other state sends nothing.
class TestPresetManager : public PresetManager
{
public:
    using PresetManager::Machine;
    using PresetManager::PresetManager;

    void SetCachedGrid (const std::vector<juce::uint16>& cells)
    {
        m_gridReply.effectIds = cells;
        m_gridReply.connections.assign (cells.size(), 0);
    }

    void SetIdentityReceived() { m_identityReceived = true; }

    void SetCurrentPreset (int preset)
    {
        const juce::ScopedLock sl (m_presetNumLock);
        m_currentPreset = preset;
        m_announcedPreset = preset;
    }

    std::vector<int> actionsRun;

    // The program's own state actions instead of the stand-ins.
    bool realActions = false;

protected:
    bool ExecuteStateAction (PresetStateMachine& machine, int stateCode) override
    {
        actionsRun.push_back (stateCode);
        if (realActions)
            return PresetManager::ExecuteStateAction (machine, stateCode);

        constexpr auto kept = DEVICE_REQUEST_KEPT;
        QORMidiMessage* request = nullptr;
        switch (stateCode)
        {
            case PS_GET_CURRENT_PATCH_NUM: request = QueryPatchNum (kept); break;
            case PS_PRESET_QUERY_CPU_USAGE: request = QueryCpuUsage (kept); break;
            case PS_PRESET_QUERY_FLAGS: request = QueryGetFlags (kept); break;
            case PS_PRESET_SAVE: request = SendSavePatch (machine.bank, machine.patch, kept); break;
            case PS_PRESET_RECALL: request = SendPresetRecall (machine.bank, machine.patch, kept); break;
            case PS_EDITOR_DISCONNECT: request = SendEditorDisconnect (kept); break;
            case PS_MUTE_OUTPUTS: request = SendMuteOperation ((MUTE_OPERATION) machine.muteOperation, kept); break;
            case PS_SET_PARAM:
            {
                const QORSysexMsg::PAYLOAD_PARAM_SET_OUT param { machine.effectId, machine.paramId, machine.value,
                                                                 (juce::uint8) machine.paramAction };
                request = SendParamSet (&param, kept);
                break;
            }
            case PS_SET_PARAMS:
                if (! machine.paramSetList.isEmpty())
                    request = SendParamSet (&machine.paramSetList.getReference (0), kept);
                break;
            case PS_WAIT_PATCHNUM: machine.WaitPatchnum_SetTimestamp(); break;
            default: break;
        }

        if (request != nullptr)
            SetPendingRequest (request);
        return false;
    }

    // The program's walking states move their counters for what their actions sent; the stand-ins send
    // none of those, so only the machine's own list handling applies.
    void FinishStateItem (PresetStateMachine& machine) override
    {
        if (realActions)
            PresetManager::FinishStateItem (machine);
        else
            machine.FinishCurrentItem();
    }
};

// Records what the shared progress bar was told.
struct RecordingProgressBar : SequencerProgressBar
{
    void ShowSequencerProgress (double progress, const juce::String& text) override
    {
        visible = true;
        lastProgress = progress;
        lastText = text;
    }

    void HideSequencerProgress() override { visible = false; }

    bool visible = false;
    double lastProgress = 0.0;
    juce::String lastText;
};

// One tick of the main timer as the program runs it (deliver one change code, step the sequencer), then
// one pass of the engine's thread.
template <class Manager = TestPresetManager>
struct BasicSequencerFixture : EngineFixture
{
    struct Code
    {
        int code = 0;
        bool ok = false, begin = false;
        bool operator== (const Code& other) const
        {
            return code == other.code && ok == other.ok && begin == other.begin;
        }
    };

    BasicSequencerFixture() { manager.SetProgressBar (&progress); }

    // The engine lets go of the requests it holds before the sequencer deletes them.
    ~BasicSequencerFixture() override { engine.stopProcessing(); }

    void tick (bool stopMode = false)
    {
        deliverCode();
        manager.ProcessLoop (stopMode);
        pass();
    }

    void deliverCode()
    {
        if (Code code; takeCode (manager, code))
            codes.push_back (code);
    }

    // The next posted code, as a tick of the main timer delivers it; false when none is pending.
    static bool takeCode (PresetManager& sequencer, Code& code)
    {
        if (! sequencer.hasPendingChangeCode())
            return false;

        code.code = sequencer.getChangeCode (&code.ok, &code.begin);
        return true;
    }

    // Ticks until the condition holds (bounded); true when it did.
    bool runUntil (const std::function<bool()>& done, int maxTicks = 300)
    {
        for (int i = 0; i < maxTicks; ++i)
        {
            if (done())
                return true;
            tick();
        }
        return done();
    }

    // Runs the machine to its end and delivers every code it posted.
    STATE_MACHINE_EXIT_CODE runToEnd (PRESET_MACHINE id)
    {
        EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (id).IsTriggered(); }));
        for (int i = 0; i < 10; ++i)
            deliverCode();
        return manager.GetStateMachine (id).GetExitCode();
    }

    // Lets the engine give up on the request in flight.
    void timeOutRequestInFlight()
    {
        clock.advance (3001);
        pass();
    }

    // The parameter identifiers of the parameter sets the device heard, in order.
    std::vector<int> parameterSetsHeard() const
    {
        std::vector<int> ids;
        for (const auto& message : device.received())
            if (message.getRawDataSize() > 10 && message.getRawData()[5] == SYSEX_PARAM_SET)
                ids.push_back ((int) DecodeIntegerFromBuffer (&message, 8, 2));
        return ids;
    }

    ScriptedUserPrompt prompt;
    RecordingProgressBar progress;
    Xj5EffectManager effects;
    Manager manager { &engine, &effects, nullptr, clock };
    std::vector<Code> codes;
};

using SequencerFixture = BasicSequencerFixture<>;
