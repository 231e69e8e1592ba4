/*
 * Measures how fast a bank of preset dumps is classified, cut into presets and searched for names,
 * all in memory. The bank is generated once, on first use, and shared by the benchmarks.
 * SeparateStream fills an array with heap blocks that the caller owns, so each user of it ends
 * with freeAll. Every benchmark reports bytes per second over the whole bank, which makes the
 * steps comparable with each other.
 */
#include "device/protocol/QORSysexMsg.h"
#include "device/protocol/SysexUtilities.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int bankPresets = 512;

    void append (juce::MemoryBlock& stream, const juce::MidiMessage& message)
    {
        stream.append (message.getRawData(), (size_t) message.getRawDataSize());
    }

    // A full XJ5 bank: 512 preset streams of 66 messages each (about 6.6 MB), each with its own name.
    const juce::MemoryBlock& xj5Bank()
    {
        // The lambda runs once, on the first call. The benchmarks call this before their loops, so
        // building the bank isn't timed.
        static const juce::MemoryBlock bank = []
        {
            // The device id is global: it is set to 8, the model later passed to SeparateStream,
            // while the messages are made, and put back at the end.
            const auto savedModel = QORSysexMsg::g_deviceId.load();
            QORSysexMsg::g_deviceId = 8;

            juce::MemoryBlock stream;
            juce::MidiMessage message;

            for (int preset = 0; preset < bankPresets; ++preset)
            {
                // Bank and number within it, each fitting a 7-bit MIDI value: preset 300 becomes
                // bank 2, number 44.
                QORSysexMsg::PAYLOAD_PATCH_START start { preset / 128, preset % 128, 0 };
                QORSysexMsg::Create_Sysex_Patch_Start (&message, &start);
                append (stream, message);

                // Padding to 32 characters keeps name[value - 2] in range for all 32 name
                // positions.
                const auto name = ("Preset " + juce::String (preset)).paddedRight (' ', 32);
                juce::uint32 checksum = 0;

                for (int block = 0; block < 64; ++block)
                {
                    QORSysexMsg::PAYLOAD_PATCH_DATA data;
                    data.count = 64;
                    for (int i = 0; i < 64; ++i)
                    {
                        // Index within the preset's 4096 values. Values 2 to 33, all in block 0,
                        // hold the name; the others get a pattern that varies with the preset and
                        // is kept to 16 bits. Block 1, i 0 of preset 3 gives 64 * 37 + 3 = 2371.
                        const int value = block * 64 + i;
                        data.values[i] = value >= 2 && value < 34 ? (juce::uint32) name[value - 2]
                                                                  : (juce::uint32) ((value * 37 + preset) & 0xFFFF);
                        // XOR over all 4096 values, name included; the end message carries it, so
                        // a value changed after this point would no longer match.
                        checksum ^= data.values[i];
                    }

                    QORSysexMsg::Create_Sysex_Patch_Data (&message, &data);
                    append (stream, message);
                }

                QORSysexMsg::PAYLOAD_PATCH_END end { checksum };
                QORSysexMsg::Create_Sysex_Patch_End (&message, &end);
                append (stream, message);
            }

            QORSysexMsg::g_deviceId = savedModel;
            return stream;
        }();

        return bank;
    }

    void freeAll (juce::Array<juce::MemoryBlock*>& pieces)
    {
        for (auto* piece : pieces)
            delete piece;
        // Drops the dangling pointers but keeps the array's storage, so the next round needn't
        // grow it again.
        pieces.clearQuick();
    }

    void BM_GetSysexType (benchmark::State& state)
    {
        const auto& bank = xj5Bank();
        for (auto _ : state)
            benchmark::DoNotOptimize (GetSysexType (bank));

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bank.getSize());
    }

    void BM_SeparateStream (benchmark::State& state)
    {
        auto bank = xj5Bank();
        juce::Array<juce::MemoryBlock*> pieces;
        for (auto _ : state)
        {
            SeparateStream (bank, SYSEX_PATCH_START, 8, pieces);
            // Freeing 512 blocks isn't part of the cut, so the clock stops for it; the array must
            // still be emptied before the next round.
            state.PauseTiming();
            freeAll (pieces);
            state.ResumeTiming();
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bank.getSize());
    }

    void BM_DecodePresetNames (benchmark::State& state)
    {
        auto bank = xj5Bank();
        juce::Array<juce::MemoryBlock*> pieces;
        // Cut once, before the loop, so that only the decoding is timed.
        SeparateStream (bank, SYSEX_PATCH_START, 8, pieces);

        for (auto _ : state)
        {
            juce::StringArray names;
            juce::Array<juce::uint8> banks, patches;
            DecodePresetNames (pieces, names, &banks, &patches);
            benchmark::DoNotOptimize (names.size());
        }

        freeAll (pieces);
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bank.getSize());
    }

    // What a loader does with a bank file: classify it, cut it into presets and list their names.
    void BM_LoadBankFile (benchmark::State& state)
    {
        auto bank = xj5Bank();
        juce::Array<juce::MemoryBlock*> pieces;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize (GetSysexType (bank));
            SeparateStream (bank, SYSEX_PATCH_START, 8, pieces);
            juce::StringArray names;
            // No bank and patch numbers are asked for here, unlike in BM_DecodePresetNames.
            DecodePresetNames (pieces, names, nullptr, nullptr);
            // Freed with the clock running, so this figure also holds the clean-up that
            // BM_SeparateStream leaves out.
            freeAll (pieces);
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bank.getSize());
    }
} // namespace

BENCHMARK (BM_GetSysexType)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SeparateStream)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DecodePresetNames)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadBankFile)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
