#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "support/SimulatedXJ5.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

// Connecting to the device as the program does, with the sequencer ticked every 10 ms as the main
// window ticks it and the engine on its own thread, against the simulated XJ5 answering at once:
// "Query device version", then "Initialization", whose preset-number reply starts "Load Preset".

namespace
{
    constexpr auto tickInterval = std::chrono::milliseconds (10);
    constexpr int versionEndCode = 9;
    constexpr int loadEndCode = 21;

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

    struct Connection
    {
        Connection()
        {
            QORSysexMsg::g_deviceId = SimulatedXJ5::model;
            engine.RefreshDeviceList();
            engine.openMidiIn (device.portName(), true);
            engine.openMidiOut (device.portName(), true);
            engine.startProcessing (true, true);
            manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
        }

        // The engine lets go of its requests before the sequencer deletes them.
        ~Connection() { engine.stopProcessing(); }

        // One tick of the main window: deliver one change code (and act on it as the program does),
        // hand on an announced preset number, step the sequencer.
        void tick()
        {
            ++ticks;
            if (manager.hasPendingChangeCode())
            {
                bool ok = false, begin = false;
                const int code = manager.getChangeCode (&ok, &begin);
                ++machineRuns;
                if (code == versionEndCode && ok)
                {
                    manager.InitializePresetNames();
                    manager.InitializeCabinetArrays();
                    manager.InitializeManager();
                }
                loaded = loaded || (code == loadEndCode && ! begin);
            }

            QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
            bool expected = false;
            if (engine.QueryPatchNum (&patchNum, &expected))
                manager.UpdateFromSysexPatchNum (patchNum);

            manager.ProcessLoop (false);
        }

        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        QORMidiProcessing engine { ports, QORMillisecondClock::system() };
        Xj5EffectManager effects;
        CountingPresetManager manager { &engine, &effects, nullptr };
        int ticks = 0;
        int machineRuns = 0; // begin and end codes delivered
        bool loaded = false;
    };
} // namespace

static void BM_ConnectIdentifyInitialiseAndReadThePreset (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto connection = std::make_unique<Connection>();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        auto deadline = start;
        connection->manager.QueryDeviceVersion();
        while (! connection->loaded && connection->ticks < 5000)
        {
            connection->tick();
            deadline += tickInterval;
            std::this_thread::sleep_until (deadline);
        }
        const auto wallMs =
            std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        if (! connection->loaded)
            state.SkipWithError ("the preset was not read");

        // Every machine spends a step on its begin state and one on its end state besides its actions.
        // A state that sends waits two more ticks: its reply is processed at the end of the next tick
        // (the engine thread has not answered yet when the sending tick ends), and the tick after that
        // finishes the state; the next state's action runs in the following tick.
        const int steps = connection->manager.actionSteps + connection->machineRuns;
        const auto requests = (int) connection->device.received().size();
        state.counters["requests"] = requests;
        state.counters["steps"] = steps;
        state.counters["steps_x_10ms"] = steps * 10.0;
        state.counters["wall_ms"] = wallMs;
        state.counters["excess_ms"] = wallMs - steps * 10.0;
        state.counters["ticks"] = connection->ticks;
        state.counters["steps_plus_2_per_request"] = steps + 2 * requests;
        connection.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ConnectIdentifyInitialiseAndReadThePreset)->Iterations (5)->Unit (benchmark::kMillisecond)->UseRealTime();
