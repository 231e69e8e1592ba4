#include "SequencerSession.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

// The sequencer as the program drives it: the engine on its own thread, the simulated XJ5 behind
// virtual ports, and the main window's heartbeat in small on the message thread, its ticks plain (the
// 10 ms interval only) or early as well (when the sequencer asks for one).

namespace
{
    using Ticks = BenchHeartbeat::Ticks;
    using Session = SequencerSession;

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
        state.counters["ticks"] = session.heartbeat.ticks - ticksBefore;
        state.counters["early_ticks"] = session.heartbeat.earlyTicks - earlyBefore;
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
        const int steps = session->manager.actionSteps + session->heartbeat.codesDelivered;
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
        const int ticksBefore = session->heartbeat.ticks, earlyBefore = session->heartbeat.earlyTicks;
        bool fetched = false;
        session->heartbeat.onCode = [&] (int code, bool, bool begin)
        { fetched = fetched || (code == PCC_QUERY_PARAM_DEFINITIONS_END && ! begin); };
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        session->manager.QueryParamDefinitions();
        const bool done = BenchHeartbeat::runUntil ([&] { return fetched; }, 120000);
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

        const int ticksBefore = session->heartbeat.ticks, earlyBefore = session->heartbeat.earlyTicks;
        int slot = 0, read = 0;
        bool failed = false;
        const auto readNext = [&]
        {
            failed = ! session->manager.ExportPreset ((juce::uint8) (slot / 128), (juce::uint8) (slot % 128),
                                                      EXPORT_OPERATION_GET_DATA);
        };
        session->heartbeat.onCode = [&] (int code, bool ok, bool begin)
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
        BenchHeartbeat::runUntil ([&] { return failed || read == SimulatedXJ5::presetCount; }, 300000);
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
        const int ticksBefore = session->heartbeat.ticks, earlyBefore = session->heartbeat.earlyTicks;
        const clockid_t clocks[] = { threadClock (session->engine.getThreadId()), CLOCK_THREAD_CPUTIME_ID,
                                     CLOCK_PROCESS_CPUTIME_ID };
        double before[std::size (clocks)] {};
        for (size_t i = 0; i < std::size (clocks); ++i)
            before[i] = cpuMs (clocks[i]);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        BenchHeartbeat::runUntil ([] { return false; }, idleMs);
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
