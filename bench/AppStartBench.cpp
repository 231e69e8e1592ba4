// Start-up and idle cost of the whole program under a display (Xvfb): the binary's cold start to its first
// shown window, the phases of a start measured in-process, and the CPU the running program takes while idle,
// connected to the simulated device and disconnected.
#include "BenchHeartbeat.h"
#include "BinaryData.h"
#include "app/MainAppWindow.h"
#include "app/Xj5EditApplication.h"
#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/tables/Xj5LayoutNames.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "support/SimulatedXJ5.h"
#include "support/TempFolder.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#ifndef XJ5_PROGRAM
#error "XJ5_PROGRAM names the program binary"
#endif

namespace
{
    using Clock = std::chrono::steady_clock;

    double msSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    bool haveDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    }

    // The application's own message loop, which sleeps until a message or a timer is due.
    void runMessageLoop (double ms)
    {
        BenchHeartbeat::runUntil ([] { return false; }, ms);
    }

    // CPU time (user and system) of this process or of another one, in milliseconds.
    double ownCpuMs()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
               + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    }

    double processCpuMs (int pid)
    {
        const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/" + juce::String (pid) + "/stat")
                                                               .loadFileAsString()
                                                               .fromLastOccurrenceOf (")", false, false),
                                                           true);
        // After the name: state is field 3, utime field 14 and stime field 15 of the whole line.
        if (fields.size() < 13)
            return 0.0;
        return (fields[11].getDoubleValue() + fields[12].getDoubleValue()) * 1000.0 / (double) sysconf (_SC_CLK_TCK);
    }

    // A shell command line; its output.
    juce::String run (const juce::String& script)
    {
        juce::ChildProcess child;
        if (! child.start (juce::StringArray { "sh", "-c", script }))
            return {};
        return child.readAllProcessOutput().trim();
    }

    bool isRunning (int pid)
    {
        return pid > 0 && juce::File ("/proc/" + juce::String (pid)).exists()
               && ! juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString().contains (") Z");
    }

    // The binary with a fresh HOME, no MIDI; returns its pid and first-window time in ms.
    struct StartedProgram
    {
        TempFolder home;
        int pid = -1;
        int holder = -1; // keeps the window-manager atoms on a display without a window manager
        double windowMs = -1.0;
        juce::String window;

        StartedProgram()
        {
            holder =
                run (juce::String ("'") + XJ5_CLOSE_WINDOW + "' --hold-atoms >/dev/null 2>&1 & echo $!").getIntValue();
            juce::Thread::sleep (200);
            const auto start = Clock::now();
            pid = run ("HOME='" + home.get().getFullPathName() + "' '" + XJ5_PROGRAM + "' >/dev/null 2>&1 & echo $!")
                      .getIntValue();
            // Polled every few milliseconds: xdotool's own --sync waits half a second between looks.
            for (int i = 0; i < 2000 && window.isEmpty(); ++i)
            {
                window = run ("xdotool search --onlyvisible --name '^XJ5-Edit$' 2>/dev/null | head -1");
                if (window.isEmpty())
                    juce::Thread::sleep (5);
            }
            windowMs = msSince (start);
        }

        ~StartedProgram()
        {
            // A close request as from a window manager, then a bounded wait for the process to end.
            run (juce::String ("'") + XJ5_CLOSE_WINDOW + "' " + window);
            for (int i = 0; i < 200 && isRunning (pid); ++i)
                juce::Thread::sleep (25);
            if (isRunning (pid))
                run ("kill " + juce::String (pid));
            if (holder > 0)
                run ("kill " + juce::String (holder));
        }
    };

    void BM_ColdStartToFirstWindow (benchmark::State& state)
    {
        if (! haveDisplay())
        {
            state.SkipWithError ("needs a display (run under xvfb-run)");
            return;
        }

        for (auto _ : state)
        {
            StartedProgram program;
            state.SetIterationTime (program.windowMs / 1000.0);
        }
    }

    void BM_IdleDisconnectedProgram (benchmark::State& state)
    {
        if (! haveDisplay())
        {
            state.SkipWithError ("needs a display (run under xvfb-run)");
            return;
        }

        for (auto _ : state)
        {
            StartedProgram program;
            juce::Thread::sleep (1000);
            const double before = processCpuMs (program.pid);
            juce::Thread::sleep (5000);
            state.counters["cpu_percent_of_one_core"] = (processCpuMs (program.pid) - before) / 5000.0 * 100.0;
        }
    }

    // The phases that do not need the application's managers, each on its own.
    void BM_PhaseArchive (benchmark::State& state)
    {
        for (auto _ : state)
        {
            juce::MemoryInputStream stream (BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false);
            juce::ZipFile archive (stream);
            benchmark::DoNotOptimize (archive.getNumEntries());
        }
    }

    void BM_PhaseSkin (benchmark::State& state)
    {
        juce::MemoryInputStream stream (BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false);
        juce::ZipFile archive (stream);
        for (auto _ : state)
        {
            SkinManager skin;
            benchmark::DoNotOptimize (skin.LoadSkinArchive (archive).wasOk());
        }
    }

    void BM_PhaseLayouts (benchmark::State& state)
    {
        juce::MemoryInputStream stream (BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false);
        juce::ZipFile archive (stream);
        for (auto _ : state)
        {
            juce::MemoryBlock block;
            std::unique_ptr<juce::InputStream> entry { archive.createStreamForEntry (
                *archive.getEntry (SkinAsset::blockLayoutXml)) };
            entry->readIntoMemoryBlock (block);
            auto root = juce::parseXML (block.toString());
            Xj5EffectLayoutManager layouts;
            Xj5EditApplication::RegisterLayoutNames (layouts);
            benchmark::DoNotOptimize (layouts.InitializeEffectLayouts (root.get()).wasOk());
        }
    }

    juce::JUCEApplicationBase* noApplication()
    {
        return nullptr;
    }

    // The real application once (its managers live once per process): the whole in-process start with the
    // window and its views, its first paint, then the idle cost while connected to the simulated device.
    void BM_InProcessStartAndConnectedIdle (benchmark::State& state)
    {
        if (! haveDisplay())
        {
            state.SkipWithError ("needs a display (run under xvfb-run)");
            return;
        }

        for (auto _ : state)
        {
            TempFolder folder;
            GlobalConfiguration::FOLDERS folders { folder.get().getChildFile ("settings"),
                                                   folder.get().getChildFile ("documents"), folder.get() };
            {
                Xj5GlobalConfiguration seeded (folders);
                seeded.Load();
                seeded.checkForUpdate = false;
                seeded.Save();
            }

            VirtualMidiPorts ports;
            SimulatedXJ5 device (ports);
            bool ended = false;
            Xj5OutsideWorld world;
            world.ports = &ports;
            world.folders = folders;
            world.endRun = [&ended] { ended = true; };

            juce::JUCEApplicationBase::createInstance = &noApplication;
            auto start = Clock::now();
            Xj5EditApplication app (world);
            app.initialise ({});
            state.counters["start_ms"] = msSince (start);

            auto& window = *app.GetMainWindow();
            start = Clock::now();
            benchmark::DoNotOptimize (window.createComponentSnapshot (window.getLocalBounds()).getWidth());
            state.counters["paint_ms"] = msSince (start);

            const auto connectStart = Clock::now();
            while (! window.GetDecisions().IsConnected() || PresetManager::getInstance()->IsStateMachineRunning())
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
                if (msSince (connectStart) > 20000.0)
                    break;
            }
            state.counters["connect_ms"] = msSince (connectStart);

            runMessageLoop (500);
            const double cpuBefore = ownCpuMs();
            const auto idleStart = Clock::now();
            runMessageLoop (3000);
            state.counters["connected_idle_cpu_percent_of_one_core"] =
                (ownCpuMs() - cpuBefore) / msSince (idleStart) * 100.0;
            state.counters["longest_tick_us"] = window.GetDecisions().GetLongestTickMicroseconds();

            app.systemRequestedQuit();
            for (int i = 0; i < 2000 && ! ended; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            app.shutdown();
        }
    }
} // namespace

BENCHMARK (BM_ColdStartToFirstWindow)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1)
    ->Repetitions (5)
    ->ReportAggregatesOnly (true);
BENCHMARK (BM_IdleDisconnectedProgram)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_PhaseArchive)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PhaseSkin)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PhaseLayouts)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_InProcessStartAndConnectedIdle)->Unit (benchmark::kMillisecond)->Iterations (1);
