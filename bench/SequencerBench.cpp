#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "support/SimulatedXJ5.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <chrono>

// The sequencer as the program drives it: the engine on its own thread, the simulated XJ5 behind
// virtual ports, and the main window's heartbeat in small on the message thread: a real 10 ms timer
// whose tick delivers one change code, hands on a latched preset number and steps the sequencer. The
// message loop runs as the application's does. "plain" ticks only on the timer; "early" also ticks when
// the sequencer asks for it (PresetManager::SetHeartbeat).

namespace juce
{
    // The application's own message loop blocks here until a message or a timer is due (JUCE has no
    // public form that returns between messages).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
    constexpr int tickIntervalMs = 10;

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

    enum class Ticks
    {
        plain,
        early
    };

    struct Session : private juce::Timer
    {
        explicit Session (Ticks mode)
        {
            QORSysexMsg::g_deviceId = SimulatedXJ5::model;
            engine.RefreshDeviceList();
            engine.openMidiIn (device.portName(), true);
            engine.openMidiOut (device.portName(), true);
            engine.startProcessing (true, true);
            manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });

            if (mode == Ticks::early)
                manager.SetHeartbeat (
                    [this]
                    {
                        ++earlyTicks;
                        tick();
                    });
            startTimer (tickIntervalMs);
        }

        // The engine lets go of its requests before the sequencer deletes them.
        ~Session() override
        {
            stopTimer();
            manager.SetHeartbeat ({});
            engine.stopProcessing();
        }

        // One tick of the main window; a tick is never started inside another.
        void tick()
        {
            if (inTick)
                return;

            const juce::ScopedValueSetter<bool> running (inTick, true);
            ++ticks;
            if (manager.hasPendingChangeCode())
            {
                bool ok = false, begin = false;
                const int code = manager.getChangeCode (&ok, &begin);
                ++codesDelivered;
                if (onCode)
                    onCode (code, ok, begin);
            }

            QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
            bool expected = false;
            if (engine.QueryPatchNum (&patchNum, &expected))
                manager.UpdateFromSysexPatchNum (patchNum);

            manager.ProcessLoop (false);
        }

        // Runs the message loop until `done` holds or `limitMs` have passed; true when it holds.
        bool runUntil (const std::function<bool()>& done, double limitMs)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli> (limitMs);
            while (! done() && std::chrono::steady_clock::now() < end)
                juce::dispatchNextMessageOnSystemQueue (false);
            return done();
        }

        // Device query, then initialisation, whose preset-number reply starts "Load Preset" (as the command
        // target and the heartbeat do); true once the preset has been read.
        bool connect()
        {
            bool loaded = false;
            onCode = [this, &loaded] (int code, bool ok, bool begin)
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
            const bool done = runUntil ([&] { return loaded; }, 20000);
            onCode = nullptr;
            return done;
        }

        void timerCallback() override { tick(); }

        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        QORMidiProcessing engine { ports, QORMillisecondClock::system() };
        Xj5EffectManager effects;
        CountingPresetManager manager { &engine, &effects, nullptr };
        std::function<void (int, bool, bool)> onCode;
        bool inTick = false;
        int ticks = 0;      // all ticks: the timer's and the early ones
        int earlyTicks = 0; // asked for by the sequencer
        int codesDelivered = 0;
    };

    double msSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    double cpuMs (clockid_t clock)
    {
        timespec time {};
        clock_gettime (clock, &time);
        return (double) time.tv_sec * 1e3 + (double) time.tv_nsec / 1e6;
    }

    clockid_t threadClock (juce::Thread::ThreadID thread)
    {
        clockid_t clock {};
        pthread_getcpuclockid ((pthread_t) thread, &clock);
        return clock;
    }

    void reportTicks (benchmark::State& state, const Session& session, int ticksBefore, int earlyBefore)
    {
        state.counters["ticks"] = session.ticks - ticksBefore;
        state.counters["early_ticks"] = session.earlyTicks - earlyBefore;
    }
} // namespace

// From the device query to the current preset read, against a device answering at once.
static void BM_ConnectIdentifyInitialiseAndReadThePreset (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto session = std::make_unique<Session> ((Ticks) state.range (0));
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const bool loaded = session->connect();
        const auto wallMs = msSince (start);

        state.PauseTiming();
        if (! loaded)
            state.SkipWithError ("the preset was not read");

        // Every machine spends a step on its begin state and one on its end state besides its actions.
        const int steps = session->manager.actionSteps + session->codesDelivered;
        state.counters["wall_ms"] = wallMs;
        state.counters["requests"] = (double) session->device.received().size();
        state.counters["steps"] = steps;
        reportTicks (state, *session, 0, 0);
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ConnectIdentifyInitialiseAndReadThePreset)
    ->ArgName ("early")
    ->Arg ((int) Ticks::plain)
    ->Arg ((int) Ticks::early)
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();

// The first connection's fetch of every parameter definition: both walks, against a device answering at once.
static void BM_FetchEveryParameterDefinition (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto session = std::make_unique<Session> (Ticks::early);
        if (! session->connect())
            state.SkipWithError ("not connected");
        const auto heardBefore = session->device.received().size();
        const int ticksBefore = session->ticks, earlyBefore = session->earlyTicks;
        bool fetched = false;
        session->onCode = [&] (int code, bool, bool begin)
        { fetched = fetched || (code == PCC_QUERY_PARAM_DEFINITIONS_END && ! begin); };
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        session->manager.QueryParamDefinitions();
        const bool done = session->runUntil ([&] { return fetched; }, 120000);
        const auto wallMs = msSince (start);

        state.PauseTiming();
        if (! done)
            state.SkipWithError ("the definitions were not fetched");

        state.counters["wall_ms"] = wallMs;
        state.counters["requests"] = (double) (session->device.received().size() - heardBefore);
        reportTicks (state, *session, ticksBefore, earlyBefore);
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_FetchEveryParameterDefinition)->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();

// Every preset slot read with "Get Preset Data", one run after the other as the bank manager reads them
// (the next run is triggered when the end code of the last one is delivered), from a device that sends
// each reply message 1 ms after the one before it, as a USB-MIDI link does.
static void BM_ReadEveryPresetDump (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto session = std::make_unique<Session> ((Ticks) state.range (0));
        if (! session->connect())
            state.SkipWithError ("not connected");

        const int ticksBefore = session->ticks, earlyBefore = session->earlyTicks;
        int slot = 0, read = 0;
        bool failed = false;
        const auto readNext = [&]
        {
            failed = ! session->manager.ExportPreset ((juce::uint8) (slot / 128), (juce::uint8) (slot % 128),
                                                      EXPORT_OPERATION_GET_DATA);
        };
        session->onCode = [&] (int code, bool ok, bool begin)
        {
            if (code != PCC_GET_PRESET_DATA_END || begin)
                return;

            juce::MemoryBlock dump;
            failed = failed || ! ok || ! session->manager.GetExportedPreset (dump) || dump.isEmpty();
            ++read;
            if (! failed && ++slot < SimulatedXJ5::presetCount)
                readNext();
        };
        session->device.setReplyPacing (1);
        const auto deviceMsBefore = session->device.pacedMilliseconds();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        readNext();
        session->runUntil ([&] { return failed || read == SimulatedXJ5::presetCount; }, 300000);
        const auto wallMs = msSince (start);

        state.PauseTiming();
        if (failed || read != SimulatedXJ5::presetCount)
            state.SkipWithError ("not every preset was read");

        const auto deviceMs = (double) (session->device.pacedMilliseconds() - deviceMsBefore);
        state.counters["wall_ms"] = wallMs;
        state.counters["device_reply_ms"] = deviceMs;
        state.counters["wall_per_device"] = wallMs / deviceMs;
        reportTicks (state, *session, ticksBefore, earlyBefore);
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ReadEveryPresetDump)
    ->ArgName ("early")
    ->Arg ((int) Ticks::early)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();

// Connected and idle, as a share of one core: the engine's thread, the message thread (the heartbeat's
// ticks and the loop that runs them) and the whole process (with JUCE's timer thread, which fires them).
static void BM_IdleEngineAndHeartbeat (benchmark::State& state)
{
    constexpr double idleMs = 10000;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto session = std::make_unique<Session> (Ticks::early);
        if (! session->connect())
            state.SkipWithError ("not connected");
        const int ticksBefore = session->ticks, earlyBefore = session->earlyTicks;
        const clockid_t clocks[] = { threadClock (session->engine.getThreadId()), CLOCK_THREAD_CPUTIME_ID,
                                     CLOCK_PROCESS_CPUTIME_ID };
        double before[std::size (clocks)] {};
        for (size_t i = 0; i < std::size (clocks); ++i)
            before[i] = cpuMs (clocks[i]);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        session->runUntil ([] { return false; }, idleMs);
        const auto wallMs = msSince (start);

        state.PauseTiming();
        const char* names[] = { "engine_cpu_pct", "message_thread_cpu_pct", "process_cpu_pct" };
        for (size_t i = 0; i < std::size (clocks); ++i)
            state.counters[names[i]] = 100.0 * (cpuMs (clocks[i]) - before[i]) / wallMs;
        reportTicks (state, *session, ticksBefore, earlyBefore);
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_IdleEngineAndHeartbeat)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
