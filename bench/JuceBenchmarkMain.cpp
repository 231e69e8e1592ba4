#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// The main of the benchmarks that run the MIDI engine: its device-list timer needs the message manager.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
