#pragma once

#include "BenchHeartbeat.h"
#include "SimulatorConnection.h"
#include "device/model/effects/Xj5EffectManager.h"
#include "support/SimulatedXJ5.h"

#include <memory>

// Counts the steps that ran a state's action.
class CountingPresetManager : public PresetManager
{
public:
    using PresetManager::PresetManager;
    int actionSteps = 0;

protected:
    bool ExecuteStateAction (PresetStateMachine& machine, int stateCode) override
    {
        ++actionSteps;
        return PresetManager::ExecuteStateAction (machine, stateCode);
    }
};

// The engine on the simulated XJ5 and a sequencer of its own, stepped by the heartbeat in small.
struct SequencerSession
{
    explicit SequencerSession (BenchHeartbeat::Ticks ticks) : heartbeat (engine, manager, ticks)
    {
        ConnectToSimulator (engine, device);
        manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
    }

    // The engine lets go of its requests before the sequencer deletes them.
    ~SequencerSession() { engine.stopProcessing(); }

    // Device query, then initialisation, whose preset-number reply starts "Load Preset" (as the command
    // target and the heartbeat do); true once the preset has been read.
    bool connect()
    {
        bool loaded = false;
        heartbeat.onCode = [this, &loaded] (int code, bool ok, bool begin)
        {
            if (code == PCC_QUERY_DEVICE_VERSION_END && ok)
            {
                manager.InitializePresetNames();
                manager.InitializeCabinetArrays();
                manager.InitializeManager();
            }
            loaded = loaded || (code == PCC_LOAD_PRESET_END && ! begin);
        };

        manager.QueryDeviceVersion();
        const bool done = BenchHeartbeat::runUntil ([&] { return loaded; }, 20000);
        heartbeat.onCode = nullptr;
        return done;
    }

    VirtualMidiPorts ports;
    SimulatedXJ5 device { ports };
    QORMidiProcessing engine { ports, QORMillisecondClock::system() };
    Xj5EffectManager effects;
    CountingPresetManager manager { &engine, &effects, nullptr };
    BenchHeartbeat heartbeat;
};
