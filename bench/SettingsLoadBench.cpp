#include "device/model/settings/SettingsStore.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/xml/SafeXmlReader.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"

#include <benchmark/benchmark.h>

// The settings file and the language file at start-up, each as large as the reader accepts (4 MB); the
// argument is the number of entries, the most that fit or fewer. The settings file is also loaded and saved
// whole, as a start and a quit of the program do it. Target: each well under a second.

namespace
{
    constexpr int kEntriesIn4MB = 185000;
    // The most entries the program's own indented form of the file holds in 4 MB.
    constexpr int kWrittenEntriesIn4MB = 125000;

    // Entries of short distinct names without values, padded with one long value up to 8 KB under the
    // reader's limit (room for the keys a save adds): compact (`<VALUE name="k0a1b"/>`, as many as fit) or as the
    // program writes them.
    juce::MemoryBlock PropertiesFile (int entries, bool asWritten)
    {
        const auto* const lineStart = asWritten ? "  <VALUE name=\"" : "<VALUE name=\"";
        const auto* const lineEnd = asWritten ? "\" val=\"\"/>\r\n" : "\"/>";
        juce::MemoryOutputStream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
        for (int i = 0; i < entries; ++i)
            out << lineStart << "k" << juce::String::toHexString (i) << lineEnd;

        const juce::String padStart ("  <VALUE name=\"PAD\" val=\""), padEnd ("\"/>\r\n</PROPERTIES>\r\n");
        const auto room =
            (int) SafeXmlReader::maxTextBytes - (int) out.getDataSize() - padStart.length() - padEnd.length() - 8192;
        out << padStart << juce::String::repeatedString ("p", juce::jmax (0, room)) << padEnd;
        return out.getMemoryBlock();
    }

    struct Folder
    {
        juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("xj5-bench-" + juce::Uuid().toString());

        Folder() { root.createDirectory(); }
        ~Folder() { root.deleteRecursively(); }

        // A compact file of the benchmark's number of entries.
        juce::File Write (const char* name, const benchmark::State& state) const
        {
            const auto file = root.getChildFile (name);
            const auto bytes = PropertiesFile ((int) state.range (0), false);
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }
    };

    void Report (benchmark::State& state, const juce::File& file)
    {
        state.counters["entries"] = (double) state.range (0);
        state.counters["file_bytes"] = (double) file.getSize();
    }

    void SettingsStoreLoad (benchmark::State& state)
    {
        Folder folder;
        const auto file = folder.Write ("XJ5-Edit.settings", state);
        for (auto _ : state)
        {
            SettingsStore store (file);
            store.Load();
            benchmark::DoNotOptimize (store.getValue ("k1"));
        }
        Report (state, file);
    }

    // The program's start and quit over a file it wrote itself: every key read, every key put back and the
    // file written.
    void SettingsStartAndQuit (benchmark::State& state)
    {
        Folder folder;
        GlobalConfiguration::FOLDERS folders;
        folders.settings = folder.root.getChildFile ("settings");
        folders.documents = folder.root.getChildFile ("documents");
        folders.home = folder.root;
        folders.settings.createDirectory();
        const auto file = folders.settings.getChildFile ("XJ5-Edit.settings");
        const auto bytes = PropertiesFile ((int) state.range (0), true);

        for (auto _ : state)
        {
            state.PauseTiming();
            file.replaceWithData (bytes.getData(), bytes.getSize());
            state.ResumeTiming();

            Xj5GlobalConfiguration settings (folders);
            settings.Load();
            settings.mainWindowState = "moved";
            if (! settings.Save())
                state.SkipWithError ("the settings were not saved");
        }
        Report (state, file);
    }

    void LanguageFileLoad (benchmark::State& state)
    {
        Folder folder;
        const auto file = folder.Write ("english.lngml", state);
        for (auto _ : state)
        {
            LanguageFileMgr prompts (folder.root);
            prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);
            juce::String text;
            benchmark::DoNotOptimize (prompts.GetPromptString (8, text));
        }
        Report (state, file);
    }
} // namespace

BENCHMARK (SettingsStoreLoad)->Arg (20000)->Arg (kEntriesIn4MB)->Unit (benchmark::kMillisecond);
BENCHMARK (SettingsStartAndQuit)->Arg (20000)->Arg (kWrittenEntriesIn4MB)->Unit (benchmark::kMillisecond);
BENCHMARK (LanguageFileLoad)->Arg (20000)->Arg (kEntriesIn4MB)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
