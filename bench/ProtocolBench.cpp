// Throughput of the checksum and the septet codec over a buffer the size of a full preset bank.
#include "device/protocol/SysexUtilities.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr size_t bankSize = 6'600'000;

    const juce::MemoryBlock& bank()
    {
        static const juce::MemoryBlock block = []
        {
            juce::MemoryBlock b (bankSize);
            juce::Random random (1234);
            auto* bytes = static_cast<juce::uint8*> (b.getData());
            for (size_t i = 0; i < bankSize; ++i)
                bytes[i] = (juce::uint8) (random.nextInt (128));
            return b;
        }();
        return block;
    }

    void BM_CalculateChecksum (benchmark::State& state)
    {
        const auto* data = static_cast<const juce::uint8*> (bank().getData());
        for (auto _ : state)
            benchmark::DoNotOptimize (CalculateChecksum (data, bankSize));

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bankSize);
    }

    void BM_EncodeSeptets (benchmark::State& state)
    {
        const int septets = (int) state.range (0);
        const int count = (int) bankSize / septets;
        juce::MemoryBlock out (bankSize, true);

        for (auto _ : state)
        {
            for (int i = 0; i < count; ++i)
                EncodeIntegerToBuffer (out, i * septets, (juce::uint32) i * 2654435761u, septets);
            benchmark::ClobberMemory();
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) count * septets);
    }

    void BM_DecodeSeptets (benchmark::State& state)
    {
        const int septets = (int) state.range (0);
        const int count = (int) bankSize / septets;
        const auto* data = static_cast<const juce::uint8*> (bank().getData());

        for (auto _ : state)
        {
            juce::uint32 sum = 0;
            for (int i = 0; i < count; ++i)
                sum += DecodeIntegerFromBytes (data, (int) bankSize, i * septets, septets);
            benchmark::DoNotOptimize (sum);
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) count * septets);
    }
} // namespace

BENCHMARK (BM_CalculateChecksum)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EncodeSeptets)->Arg (3)->Arg (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DecodeSeptets)->Arg (3)->Arg (5)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
