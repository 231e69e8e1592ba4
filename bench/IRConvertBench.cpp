/*
 * Times the conversion of two synthetic cabinet responses into dumps and sets two of the timings
 * against sox. The WAV inputs are written on the first call of files() into a temporary folder
 * that lasts until the program exits, and the file-based benchmarks share them. Pipeline and sox
 * benchmarks are thin wrappers around convert() and sox(), which do their set-up before the timed
 * loop. The reporter gathers the real times under the benchmark names, and its Finalize() can
 * print a ratio only once both halves of a pair have run.
 */
#include "library/irconvert/BrowserEntryConverter.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <map>
#include <random>

// A 500 ms stereo WAV file made into a cab dump as the bank manager does it (left channel, auto trim,
// normal format), beside a sox command line that does the same steps (channel, rate -v 48k, trim to
// 8192 samples, fade, normalise) in the same run; then minimum phase and high resolution on their own.

namespace
{
    const IR_CIPHER_KEY benchKey { { 0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210 } };

    // A measured cabinet, roughly: a short lead-in, then decaying noise.
    juce::File writeResponse (const juce::File& folder, double rate)
    {
        const auto file = folder.getChildFile ("Cab " + juce::String ((int) rate) + ".wav");
        // Half a second of frames: 24000 at 48 kHz, 22050 at 44.1 kHz.
        const int frames = (int) (rate / 2);
        juce::AudioBuffer<float> buffer (2, frames);
        // The fixed seed repeats the same noise on every run, so timings stay comparable. The
        // right channel carries on the sequence and so differs from the left.
        std::mt19937 random (1);
        std::normal_distribution<float> noise (0.0f, 0.3f);
        // The first 30 samples are silent. The envelope falls by a factor e every rate / 100
        // samples, so at 48 kHz sample 480 (10 ms) is down to about 0.37.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, i < 30 ? 0.0f : noise (random) * std::exp (-(float) i / (float) (rate / 100)));

        // A JUCE output stream on an existing file starts at its end, so a leftover would be
        // appended to, not replaced.
        file.deleteFile();
        auto stream = file.createOutputStream();
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
        // The writer owns the stream now; without the release it would be deleted twice. The file
        // is completed when the writer goes out of scope.
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return file;
    }

    struct Files
    {
        Files()
        {
            folder.createDirectory();
            wav48 = writeResponse (folder, 48000.0);
            wav44 = writeResponse (folder, 44100.0);
        }

        ~Files() { folder.deleteRecursively(); }

        // The Uuid gives each run a folder of its own, so the recursive delete in the destructor
        // can't hit another run's files.
        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("xj5-ir-bench-" + juce::Uuid().toString()) };
        juce::File wav48, wav44;
    };

    Files& files()
    {
        // Built on the first call, which the benchmarks make before their timed loop, so writing
        // the files isn't measured.
        static Files shared;
        return shared;
    }

    void convert (benchmark::State& state, const juce::File& file, int mode, int format)
    {
        BROWSER_DATA entry;
        entry.filePath = file.getFullPathName();
        entry.name = "Cab (L)";
        entry.fileType = BROWSER_FILE_WAV_LEFT;

        BrowserEntryConverter::SETTINGS settings;
        settings.processingMode = mode;
        settings.outputFormat = format;
        settings.version.model = 8;
        settings.cipherKey = benchKey;

        BrowserEntryConverter converter;
        for (auto _ : state)
        {
            // A new block each time, so every iteration pays for its own allocation; entry,
            // settings and converter are reused.
            juce::MemoryBlock dump;
            if (converter.ConvertFileData (&entry, settings, dump).failed())
                state.SkipWithError ("conversion failed");
            benchmark::DoNotOptimize (dump.getData());
        }
    }

    void sox (benchmark::State& state, const juce::File& file)
    {
        const auto out = files().folder.getChildFile ("sox-out.wav");
        // One string per argument keeps "Cab 48000.wav", with its space, in one piece. The effects
        // run in order: trim comes after rate, so 8192s counts samples at 48 kHz for both inputs.
        // The fade has no fade-in and a 64-sample fade-out that ends at sample 8192.
        const juce::StringArray command { "sox",
                                          "-q",
                                          file.getFullPathName(),
                                          "-e",
                                          "floating-point",
                                          out.getFullPathName(),
                                          "remix",
                                          "1",
                                          "rate",
                                          "-v",
                                          "48k",
                                          "trim",
                                          "0",
                                          "8192s",
                                          "fade",
                                          "t",
                                          "0",
                                          "8192s",
                                          "64s",
                                          "norm" };
        for (auto _ : state)
        {
            juce::ChildProcess process;
            // Flags of 0 capture no output, so sox can't stall on a pipe that nobody reads. The
            // exit code is asked for only after the process has finished within 60 s. Starting the
            // process is part of the time.
            if (! process.start (command, 0) || ! process.waitForProcessToFinish (60000) || process.getExitCode() != 0)
            {
                state.SkipWithError ("sox did not run (is it installed?)");
                break;
            }
        }
    }

    void Pipeline48k (benchmark::State& state)
    {
        convert (state, files().wav48, 2, 1);
    }
    void Pipeline44k (benchmark::State& state)
    {
        convert (state, files().wav44, 2, 1);
    }
    void Sox48k (benchmark::State& state)
    {
        sox (state, files().wav48);
    }
    void Sox44k (benchmark::State& state)
    {
        sox (state, files().wav44);
    }
    void MinimumPhase48k (benchmark::State& state)
    {
        // Differs from Pipeline48k in the processing mode alone (3 instead of 2), so the two
        // timings show what the mode costs.
        convert (state, files().wav48, 3, 1);
    }
    void HighResolution48k (benchmark::State& state)
    {
        convert (state, files().wav48, 1, 2);
    }

    void MinimumPhaseStep (benchmark::State& state)
    {
        IRProcess process;
        // Allocated once, outside the timed loop.
        std::vector<double> samples ((size_t) IRProcess::bufferSize, 0.0);
        for (auto _ : state)
        {
            samples[100] = 1.0;
            process.ir_min_phase (samples.data(), 0.0, IRProcess::bufferSize);
        }
    }

    void HighResolutionStep (benchmark::State& state)
    {
        CalcVeridynData layout;
        std::vector<double> samples ((size_t) IRProcess::bufferSize, 0.0);
        for (auto _ : state)
        {
            // execute() gets a pointer it may write through, so the 8192 input values are set
            // again before each run; the refill is timed too.
            std::fill (samples.begin(), samples.begin() + 8192, 0.01);
            layout.execute (samples.data());
        }
    }

    // UseRealTime is needed twice over: sox works in a child process, whose CPU time isn't counted
    // here, and it adds the "/real_time" to the names that Finalize() looks up.
    BENCHMARK (Pipeline48k)->Unit (benchmark::kMillisecond)->UseRealTime();
    BENCHMARK (Sox48k)->Unit (benchmark::kMillisecond)->UseRealTime();
    BENCHMARK (Pipeline44k)->Unit (benchmark::kMillisecond)->UseRealTime();
    BENCHMARK (Sox44k)->Unit (benchmark::kMillisecond)->UseRealTime();
    BENCHMARK (MinimumPhase48k)->Unit (benchmark::kMillisecond)->UseRealTime();
    BENCHMARK (HighResolution48k)->Unit (benchmark::kMillisecond)->UseRealTime();
    BENCHMARK (MinimumPhaseStep)->Unit (benchmark::kMillisecond)->UseRealTime();
    BENCHMARK (HighResolutionStep)->Unit (benchmark::kMillisecond)->UseRealTime();

    // The console's report, followed by how many times faster the pipeline is than sox.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            // Failed runs are left out, as their time means nothing. If a benchmark is repeated
            // under the same name, the last run counts.
            for (const auto& run : runs)
                if (! run.error_occurred)
                    times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            // Both names must be present, since a filtered or failed benchmark leaves no entry and
            // operator[] would insert a zero. With 5 ms for the pipeline and 60 ms for sox it
            // prints 12.0.
            for (const auto& [pipeline, soxRun] : { std::pair { "Pipeline48k/real_time", "Sox48k/real_time" },
                                                    std::pair { "Pipeline44k/real_time", "Sox44k/real_time" } })
                if (times.count (pipeline) != 0 && times.count (soxRun) != 0)
                    std::printf ("%s: %.1f times faster than sox (target: 10)\n", pipeline,
                                 times[soxRun] / times[pipeline]);
        }

    private:
        // Full benchmark name to real time per iteration, in the unit of the benchmark; all use
        // milliseconds, so the units cancel out.
        std::map<std::string, double> times;
    };
} // namespace

// Written out instead of BENCHMARK_MAIN because the run has to be given the reporter.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
