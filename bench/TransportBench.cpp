/*
 * Measures an engine joined to a simulated device: how fast it gets through a batch of requests,
 * and how much CPU the process uses while no requests are queued. Both benchmarks build a
 * ConnectedEngine before their loop, so connecting stays out of the measured time. The first polls
 * its requests until the batch is done; the second compares process CPU time with wall time around
 * one long sleep.
 */
#include "SimulatorConnection.h"
#include "device/protocol/QORMidiProcessing.h"
#include "support/SimulatedXJ5.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <sys/resource.h>

// The engine's real thread against the simulated XJ5 answering at once.

namespace
{
    struct ConnectedEngine
    {
        ConnectedEngine() { ConnectToSimulator (engine, device); }

        // The order of these members matters: device and engine both take a reference to ports, so
        // ports is built first and destroyed last.
        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        QORMidiProcessing engine { ports, QORMillisecondClock::system() };
    };

    // Adds user and system time for all threads of the process, so the engine thread's work counts
    // although the calling thread sleeps.
    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }
} // namespace

// Requests with one reply each, queued together as the command sequencer and the views queue them.
static void BM_SingleReplyRequestsPerSecond (benchmark::State& state)
{
    ConnectedEngine connected;
    constexpr int batch = 200;

    juce::MidiMessage patchNum;
    QORSysexMsg::Create_Sysex_Patchnum (&patchNum);

    for (auto _ : state)
    {
        // The vector keeps ownership while the engine gets bare pointers, so the requests have to
        // live until the wait below is over.
        std::vector<std::unique_ptr<QORMidiMessage>> requests;
        for (int i = 0; i < batch; ++i)
        {
            requests.push_back (std::make_unique<QORMidiMessage> (patchNum, 3000));
            connected.engine.EnqueueOutgoingMessage (requests.back().get());
        }

        // Only the last request is polled, which relies on the queue finishing in order; an
        // earlier one still pending is reported as an error by the check below.
        while (requests.back()->GetMessageState() == eQORMsgState_Pending)
            juce::Thread::sleep (1);

        for (const auto& request : requests)
            if (request->GetMessageState() != eQORMsgState_Complete)
                state.SkipWithError ("a request did not complete");
    }

    state.SetItemsProcessed (state.iterations() * batch);
}
// Real time is the measure because the exchange happens on the engine thread while this one mostly
// sleeps.
BENCHMARK (BM_SingleReplyRequestsPerSecond)->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (2.0);

// The whole process while the engine thread idles for 10 s with its ports open: CPU time over wall time.
static void BM_IdleEngineCpu (benchmark::State& state)
{
    ConnectedEngine connected;

    for (auto _ : state)
    {
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        juce::Thread::sleep (10000);
        const double cpu = processCpuSeconds() - cpuBefore;
        const double wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
        // For example, 0.05 s of CPU over 10 s of wall time gives 0.5. Several busy threads can
        // push it above 100.
        state.counters["idle_cpu_percent_of_one_core"] = 100.0 * cpu / wall;
    }
}
BENCHMARK (BM_IdleEngineCpu)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
