// Start-up and idle cost of the whole program under a display (Xvfb): the binary's cold start to its first
// shown window, the phases of a start measured in-process (start, first paint, ports open, preset shown,
// definitions ready), the heartbeat's tick lengths, and the CPU the running program takes while idle,
// connected to the simulated device and disconnected, beside what a plain window of the framework takes idle
// on the same display. The sequencer's own connect, driven by the heartbeat in small, runs beside them for
// comparison.
//
// The application's managers live once per process, so each in-process start runs in a child process of
// this benchmark (the same binary, told by its environment what to run), which writes its figures to a file.
#include "SequencerSession.h"
#include "app/MainAppWindow.h"
#include "app/Xj5ContentComponent.h"
#include "app/Xj5EditApplication.h"
#include "app/Xj5OutsideWorld.h"
#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "support/SimulatedXJ5.h"
#include "support/TempFolder.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include "BinaryData.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>

#ifndef XJ5_PROGRAM
#error "XJ5_PROGRAM names the program binary"
#endif

namespace
{
    using Clock = std::chrono::steady_clock;
    using Figures = std::map<std::string, double>;

    // The environment of a child run: its settings folder, how long it idles, where its figures go.
    const char* const childFolderVariable = "XJ5_APPSTART_FOLDER";
    const char* const childIdleVariable = "XJ5_APPSTART_IDLE_MS";
    const char* const childOutputVariable = "XJ5_APPSTART_FIGURES";
    // Set instead of the folder: the child idles a plain window for that many milliseconds.
    const char* const childBareWindowVariable = "XJ5_APPSTART_BARE_WINDOW_MS";

    double msSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    bool haveDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    }

    bool needDisplay (benchmark::State& state)
    {
        if (haveDisplay())
            return true;
        state.SkipWithError ("needs a display (run under xvfb-run)");
        return false;
    }

    // The machine is shared: every figure is read beside the load it was taken under.
    void reportLoad (benchmark::State& state)
    {
        state.counters["load_1m"] =
            juce::File ("/proc/loadavg").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    }

    // CPU time (user and system) of this process or of another one, in milliseconds.
    double ownCpuMs()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
               + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    }

    // CPU time of another process; nothing once it has gone.
    std::optional<double> processCpuMs (int pid)
    {
        const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/" + juce::String (pid) + "/stat")
                                                               .loadFileAsString()
                                                               .fromLastOccurrenceOf (")", false, false),
                                                           true);
        // After the name: state is field 3, utime field 14 and stime field 15 of the whole line.
        if (fields.size() < 13 || fields[0] == "Z")
            return std::nullopt;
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
        return pid > 0 && processCpuMs (pid).has_value();
    }

    // The program's single-instance lock is the user's, in the runtime folder (the measured copy gets one of
    // its own) or else in /var/tmp: a copy of the program started while another one of the same user runs (a
    // test suite's) would quit at once. The measured copy gets a /var/tmp of its own where the system allows a
    // private mount; the command that starts it so, or nothing where it cannot be had.
    const std::optional<juce::String>& ownVarTmpLauncher()
    {
        static const auto launcher = []() -> std::optional<juce::String>
        {
            for (const juce::String isolation : { "--mount", "--user --map-root-user --mount" })
                if (run ("unshare " + isolation
                         + " sh -c 'mount -t tmpfs xj5-lock /var/tmp' >/dev/null 2>&1 && echo ok")
                    == "ok")
                    return "unshare " + isolation + " sh -c 'mount -t tmpfs xj5-lock /var/tmp && exec \"$0\"' ";
            return std::nullopt;
        }();
        return launcher;
    }

    // Keeps the window-manager atoms on a display without a window manager, as long as it lives.
    struct WindowManagerAtoms
    {
        int holder = -1;

        WindowManagerAtoms()
        {
            holder =
                run (juce::String ("'") + XJ5_CLOSE_WINDOW + "' --hold-atoms >/dev/null 2>&1 & echo $!").getIntValue();
            juce::Thread::sleep (200);
        }

        ~WindowManagerAtoms()
        {
            if (holder > 0)
                run ("kill " + juce::String (holder));
        }
    };

    // The binary with a fresh HOME, no MIDI and, where it can be had, a /var/tmp of its own; its pid and
    // first-window time in ms. `failure` says why there is nothing to measure.
    struct StartedProgram
    {
        WindowManagerAtoms atoms;
        TempFolder home;
        int pid = -1;
        double windowMs = -1.0;
        juce::String window;
        juce::String failure;

        StartedProgram()
        {
            const auto& launcher = ownVarTmpLauncher();
            const auto start = Clock::now();
            // The launcher replaces itself with the program: the pid is the program's.
            const auto runtime = home.get().getChildFile ("runtime");
            runtime.createDirectory();
            chmod (runtime.getFullPathName().toRawUTF8(), 0700);
            pid = run ("HOME='" + home.get().getFullPathName() + "' XDG_RUNTIME_DIR='" + runtime.getFullPathName()
                       + "' " + launcher.value_or (juce::String()) + "'" + XJ5_PROGRAM + "' >/dev/null 2>&1 & echo $!")
                      .getIntValue();
            // Polled every few milliseconds: xdotool's own --sync waits half a second between looks. Only this
            // process's window counts: other programs on the display may have one of the same title.
            const auto deadline = start + std::chrono::seconds (60);
            while (window.isEmpty() && isRunning (pid) && Clock::now() < deadline)
            {
                window = run ("xdotool search --onlyvisible --all --pid " + juce::String (pid)
                              + " --name '^XJ5-Edit$' 2>/dev/null | head -1");
                if (window.isEmpty())
                    juce::Thread::sleep (5);
            }
            windowMs = msSince (start);

            if (window.isNotEmpty())
                return;
            if (isRunning (pid))
                failure = "the program showed no window within 60 s";
            else if (! launcher)
                failure = "the program ended before its window: another copy holds the single-instance lock and no "
                          "private /var/tmp can be had here";
            else
                failure = "the program ended before its window";
        }

        ~StartedProgram()
        {
            // A close request as from a window manager, then a bounded wait for the process to end.
            if (window.isNotEmpty())
                run (juce::String ("'") + XJ5_CLOSE_WINDOW + "' " + window);
            for (int i = 0; i < 200 && isRunning (pid); ++i)
                juce::Thread::sleep (25);
            if (isRunning (pid))
                run ("kill " + juce::String (pid));
        }
    };

    void BM_ColdStartToFirstWindow (benchmark::State& state)
    {
        if (! needDisplay (state))
            return;

        for (auto _ : state)
        {
            StartedProgram program;
            if (program.failure.isNotEmpty())
            {
                state.SkipWithError (program.failure.toRawUTF8());
                break;
            }
            state.SetIterationTime (program.windowMs / 1000.0);
        }
        reportLoad (state);
    }

    void BM_IdleDisconnectedProgram (benchmark::State& state)
    {
        if (! needDisplay (state))
            return;

        for (auto _ : state)
        {
            StartedProgram program;
            if (program.failure.isNotEmpty())
            {
                state.SkipWithError (program.failure.toRawUTF8());
                break;
            }
            juce::Thread::sleep (1000);
            const auto before = processCpuMs (program.pid);
            const auto start = Clock::now();
            juce::Thread::sleep (5000);
            const auto after = processCpuMs (program.pid);
            if (! before || ! after)
            {
                state.SkipWithError ("the program ended while it was measured");
                break;
            }
            state.counters["cpu_percent_of_one_core"] = (*after - *before) / msSince (start) * 100.0;
        }
        reportLoad (state);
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

    // The sequencer's connect as SequencerBench runs it (early ticks): what the engine alone needs.
    void BM_SequencerHeartbeatConnect (benchmark::State& state)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            auto session = std::make_unique<SequencerSession> (BenchHeartbeat::Ticks::early);
            state.ResumeTiming();

            const auto start = Clock::now();
            const bool loaded = session->connect();
            const auto wallMs = msSince (start);

            state.PauseTiming();
            if (! loaded)
                state.SkipWithError ("the preset was not read");
            state.counters["connect_ms"] = wallMs;
            session.reset();
            state.ResumeTiming();
        }
        reportLoad (state);
    }

    //==============================================================================
    // The in-process start (a child run)

    juce::JUCEApplicationBase* noApplication()
    {
        return nullptr;
    }

    // Notes the time of the window's first paint; it paints nothing itself.
    class PaintProbe : public juce::Component
    {
    public:
        PaintProbe()
        {
            setInterceptsMouseClicks (false, false);
            setSize (1, 1);
        }

        void paint (juce::Graphics&) override
        {
            if (! painted)
                paintedAt = Clock::now();
            painted = true;
        }

        bool painted = false;
        Clock::time_point paintedAt;
    };

    // Notes the sequencer's "Load Preset" end; the time is taken once the tick that delivered it is over.
    class CodeWatcher : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            bool begin = false;
            if (PresetManager::getInstance()->getChangeCode (nullptr, &begin) == PCC_LOAD_PRESET_END && ! begin)
                presetLoaded = true;
        }

        bool presetLoaded = false;
    };

    // The ticks between two readings of the heartbeat's tick lengths.
    HeartbeatDecisions::TickLengths ticksBetween (const HeartbeatDecisions::TickLengths& before,
                                                  const HeartbeatDecisions::TickLengths& after)
    {
        auto between = after;
        between.ticks -= before.ticks;
        for (size_t i = 0; i < between.counts.size(); ++i)
            between.counts[i] -= before.counts[i];
        // The longest of the window: the exact figure when it was set there, else its bucket's edge.
        if (after.longestUs == before.longestUs)
        {
            between.longestUs = 0.0;
            for (size_t i = 0; i < between.counts.size(); ++i)
                if (between.counts[i] > 0)
                    between.longestUs = (double) (i + 1) * HeartbeatDecisions::TickLengths::bucketUs;
        }
        return between;
    }

    void addTicks (Figures& figures, const std::string& phase, const HeartbeatDecisions::TickLengths& ticks)
    {
        figures[phase + "_ticks"] = ticks.ticks;
        figures[phase + "_tick_p50_us"] = ticks.Percentile (0.5);
        figures[phase + "_tick_p99_us"] = ticks.Percentile (0.99);
        figures[phase + "_tick_max_us"] = ticks.longestUs;
    }

    // The real application with the simulated device on the folder given: start, first paint, connect,
    // definitions, then idle for the time given.
    Figures runApplication (const juce::File& folderRoot, double idleMs)
    {
        Figures figures;
        GlobalConfiguration::FOLDERS folders { folderRoot.getChildFile ("settings"),
                                               folderRoot.getChildFile ("documents"), folderRoot };
        VirtualMidiPorts ports;
        SimulatedXJ5 device (ports);
        bool ended = false;
        Xj5OutsideWorld world;
        world.ports = &ports;
        world.folders = folders;
        world.endRun = [&ended] { ended = true; };

        juce::JUCEApplicationBase::createInstance = &noApplication;
        const auto start = Clock::now();
        Xj5EditApplication app (world);
        app.initialise ({});
        figures["start_ms"] = msSince (start);

        auto& window = *app.GetMainWindow();
        auto* engine = QORMidiProcessing::getInstance();
        auto* sequencer = PresetManager::getInstance();
        auto* effects = Xj5EffectManager::getInstanceWithoutCreating();
        PaintProbe probe;
        window.GetContentComponent()->addAndMakeVisible (probe);
        CodeWatcher watcher;
        sequencer->addChangeListener (&watcher);

        BenchHeartbeat::runUntil ([&] { return probe.painted; }, 20000);
        const auto painted = probe.paintedAt;
        figures["first_paint_ms"] = std::chrono::duration<double, std::milli> (painted - start).count();
        const auto ticksAtPaint = window.GetDecisions().GetTickLengths();

        std::optional<Clock::time_point> portsOpen, presetShown, definitionsReady;
        const auto settled = [&]
        {
            const auto now = Clock::now();
            if (! portsOpen && engine->QueryInputMidiConnection() && engine->QueryOutputMidiConnection())
                portsOpen = now;
            if (! presetShown && watcher.presetLoaded)
                presetShown = now;
            if (! definitionsReady && effects->HasEffectDefitions())
                definitionsReady = now;
            return presetShown && definitionsReady && ! sequencer->IsStateMachineRunning();
        };
        BenchHeartbeat::runUntil (settled, 60000);
        const auto since =
            [&] (const std::optional<Clock::time_point>& from, const std::optional<Clock::time_point>& to)
        { return from && to ? std::chrono::duration<double, std::milli> (*to - *from).count() : -1.0; };
        const std::optional<Clock::time_point> paintedAt = painted;
        figures["paint_to_ports_open_ms"] = since (paintedAt, portsOpen);
        figures["ports_open_to_preset_shown_ms"] = since (portsOpen, presetShown);
        figures["paint_to_preset_shown_ms"] = since (paintedAt, presetShown);
        figures["paint_to_definitions_ready_ms"] = since (paintedAt, definitionsReady);
        figures["paint_to_idle_ms"] = msSince (painted);
        const auto ticksConnected = window.GetDecisions().GetTickLengths();
        addTicks (figures, "connecting", ticksBetween (ticksAtPaint, ticksConnected));

        if (idleMs > 0.0)
        {
            // Whatever the connect left behind (a bubble fading, the last repaints) settles first.
            BenchHeartbeat::runUntil ([] { return false; }, 1000);
            const auto ticksBefore = window.GetDecisions().GetTickLengths();
            const double cpuBefore = ownCpuMs();
            const auto idleStart = Clock::now();
            BenchHeartbeat::runUntil ([] { return false; }, idleMs);
            const auto wallMs = msSince (idleStart);
            figures["connected_idle_cpu_percent_of_one_core"] = (ownCpuMs() - cpuBefore) / wallMs * 100.0;
            const auto idleTicks = ticksBetween (ticksBefore, window.GetDecisions().GetTickLengths());
            addTicks (figures, "idle", idleTicks);
            figures["idle_ticks_per_second"] = idleTicks.ticks * 1000.0 / wallMs;
        }
        addTicks (figures, "all", window.GetDecisions().GetTickLengths());

        sequencer->removeChangeListener (&watcher);
        window.GetContentComponent()->removeChildComponent (&probe);
        app.systemRequestedQuit();
        BenchHeartbeat::runUntil ([&] { return ended; }, 20000);
        app.shutdown();
        return figures;
    }

    // A plain framework window of the program's size, idle and nothing else: what any window costs on this
    // display, the floor under the program's own idle figures.
    Figures runBareWindow (double idleMs)
    {
        // As a standalone program, whose X errors the framework notes instead of ending the process.
        juce::JUCEApplicationBase::createInstance = &noApplication;
        juce::DocumentWindow window ("Reference window", juce::Colours::black, juce::DocumentWindow::allButtons);
        window.setResizable (true, true);
        window.centreWithSize (1026, 673);
        window.setVisible (true);
        BenchHeartbeat::runUntil ([] { return false; }, 1000);
        const double cpuBefore = ownCpuMs();
        const auto start = Clock::now();
        BenchHeartbeat::runUntil ([] { return false; }, idleMs);
        return { { "bare_window_idle_cpu_percent_of_one_core", (ownCpuMs() - cpuBefore) / msSince (start) * 100.0 } };
    }

    void writeFigures (const Figures& figures)
    {
        juce::String lines;
        for (const auto& [name, value] : figures)
            lines << name << " " << juce::String (value, 3) << "\n";
        juce::File (juce::SystemStats::getEnvironmentVariable (childOutputVariable, {})).replaceWithText (lines);
    }

    void BM_InProcessRun (benchmark::State& state)
    {
        const juce::File folder (juce::SystemStats::getEnvironmentVariable (childFolderVariable, {}));
        const auto idleMs = juce::SystemStats::getEnvironmentVariable (childIdleVariable, "0").getDoubleValue();
        for (auto _ : state)
            writeFigures (runApplication (folder, idleMs));
    }

    void BM_BareWindowRun (benchmark::State& state)
    {
        const auto idleMs = juce::SystemStats::getEnvironmentVariable (childBareWindowVariable, "0").getDoubleValue();
        for (auto _ : state)
            writeFigures (runBareWindow (idleMs));
    }

    //==============================================================================
    // The in-process start (from the parent)

    // A settings folder as a user's first start leaves it, without the update check at start.
    void seedSettings (const juce::File& root)
    {
        GlobalConfiguration::FOLDERS folders { root.getChildFile ("settings"), root.getChildFile ("documents"), root };
        Xj5GlobalConfiguration seeded (folders);
        seeded.Load();
        seeded.checkForUpdate = false;
        seeded.Save();
    }

    // This benchmark once more, as a child told by the environment given what to run; its figures.
    Figures runSelf (const juce::String& environment, const juce::String& benchmark)
    {
        TempFolder scratch;
        const auto output = scratch.get().getChildFile ("figures.txt");
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        run (environment + " " + childOutputVariable + "='" + output.getFullPathName() + "' '" + self.getFullPathName()
             + "' --benchmark_filter='^" + benchmark + "/' >/dev/null 2>&1");

        Figures figures;
        juce::StringArray lines;
        lines.addLines (output.loadFileAsString());
        for (const auto& line : lines)
            if (line.containsChar (' '))
                figures[line.upToFirstOccurrenceOf (" ", false, false).toStdString()] =
                    line.fromFirstOccurrenceOf (" ", false, false).getDoubleValue();
        return figures;
    }

    // A child that starts the application on the folder.
    Figures runChild (const juce::File& folder, double idleMs)
    {
        return runSelf (juce::String (childFolderVariable) + "='" + folder.getFullPathName() + "' " + childIdleVariable
                            + "=" + juce::String (idleMs),
                        "BM_InProcessRun");
    }

    enum class Definitions
    {
        fetched,
        cached
    };

    void reportChild (benchmark::State& state, const Figures& figures)
    {
        if (figures.empty())
            state.SkipWithError ("the child run gave no figures");
        for (const auto& [name, value] : figures)
            state.counters[name] = value;
        reportLoad (state);
    }

    // The whole start with the simulated device, a first connect that fetches the definitions or reads
    // them from the cache a previous start wrote, then 3 s connected and idle.
    void BM_InProcessStartAndConnectedIdle (benchmark::State& state)
    {
        if (! needDisplay (state))
            return;

        for (auto _ : state)
        {
            TempFolder folder;
            seedSettings (folder.get());
            if ((Definitions) state.range (0) == Definitions::cached)
                runChild (folder.get(), 0.0);
            reportChild (state, runChild (folder.get(), 3000.0));
        }
    }

    // Connected and idle for 30 s, definitions cached.
    void BM_ConnectedIdleThirtySeconds (benchmark::State& state)
    {
        if (! needDisplay (state))
            return;

        for (auto _ : state)
        {
            TempFolder folder;
            seedSettings (folder.get());
            runChild (folder.get(), 0.0);
            const auto figures = runChild (folder.get(), 30000.0);
            Figures idle;
            for (const auto& [name, value] : figures)
                if (name.rfind ("idle", 0) == 0 || name.rfind ("connected_idle", 0) == 0)
                    idle[name] = value;
            reportChild (state, idle);
        }
    }

    // A plain window idle for 5 s beside the program's idle figures, in a child of its own as they are.
    void BM_IdleBareWindow (benchmark::State& state)
    {
        if (! needDisplay (state))
            return;

        for (auto _ : state)
            reportChild (state, runSelf (juce::String (childBareWindowVariable) + "=5000", "BM_BareWindowRun"));
    }

    // A child run registers only its own benchmark; the parent all the others.
    [[maybe_unused]] const bool registered = []
    {
        if (std::getenv (childFolderVariable) != nullptr)
        {
            benchmark::RegisterBenchmark ("BM_InProcessRun", BM_InProcessRun)->Iterations (1);
            return true;
        }
        if (std::getenv (childBareWindowVariable) != nullptr)
        {
            benchmark::RegisterBenchmark ("BM_BareWindowRun", BM_BareWindowRun)->Iterations (1);
            return true;
        }

        benchmark::RegisterBenchmark ("BM_ColdStartToFirstWindow", BM_ColdStartToFirstWindow)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->Iterations (1)
            ->Repetitions (5)
            ->ReportAggregatesOnly (true);
        benchmark::RegisterBenchmark ("BM_InProcessStartAndConnectedIdle", BM_InProcessStartAndConnectedIdle)
            ->ArgName ("cached")
            ->Arg ((int) Definitions::fetched)
            ->Arg ((int) Definitions::cached)
            ->Unit (benchmark::kMillisecond)
            ->Iterations (1);
        benchmark::RegisterBenchmark ("BM_ConnectedIdleThirtySeconds", BM_ConnectedIdleThirtySeconds)
            ->Unit (benchmark::kMillisecond)
            ->Iterations (1);
        benchmark::RegisterBenchmark ("BM_IdleDisconnectedProgram", BM_IdleDisconnectedProgram)
            ->Unit (benchmark::kMillisecond)
            ->Iterations (1);
        benchmark::RegisterBenchmark ("BM_IdleBareWindow", BM_IdleBareWindow)
            ->Unit (benchmark::kMillisecond)
            ->Iterations (1);
        benchmark::RegisterBenchmark ("BM_SequencerHeartbeatConnect", BM_SequencerHeartbeatConnect)
            ->Unit (benchmark::kMillisecond)
            ->Iterations (1)
            ->Repetitions (5)
            ->ReportAggregatesOnly (true);
        benchmark::RegisterBenchmark ("BM_PhaseArchive", BM_PhaseArchive)->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark ("BM_PhaseSkin", BM_PhaseSkin)->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark ("BM_PhaseLayouts", BM_PhaseLayouts)->Unit (benchmark::kMillisecond);
        return true;
    }();
} // namespace
