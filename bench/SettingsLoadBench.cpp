#include "device/model/settings/SettingsStore.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/xml/SafeXmlReader.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"

#include <benchmark/benchmark.h>

// The settings file and the language file at start-up, each as large as the reader accepts (4 MB) and made
// of as many entries as fit; the argument is the number of entries. The settings file is also loaded and
// saved whole, as a start and a quit of the program do it. Target: each well under a second.

namespace
{
    constexpr int kEntriesIn4MB = 185000;

    // Entries of short distinct names, `<VALUE name="k0a1b"/>` (no value), padded with one long value up to
    // just under the reader's limit.
    juce::MemoryBlock PropertiesFile (int entries)
    {
        juce::MemoryOutputStream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PROPERTIES>";
        for (int i = 0; i < entries; ++i)
            out << "<VALUE name=\"k" << juce::String::toHexString (i) << "\"/>";

        const juce::String padStart ("<VALUE name=\"PAD\" val=\""), padEnd ("\"/></PROPERTIES>\r\n");
        const auto room =
            (int) SafeXmlReader::maxTextBytes - (int) out.getDataSize() - padStart.length() - padEnd.length() - 16;
        out << padStart << juce::String::repeatedString ("p", juce::jmax (0, room)) << padEnd;
        return out.getMemoryBlock();
    }

    struct Folder
    {
        juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("xj5-bench-" + juce::Uuid().toString());

        Folder() { root.createDirectory(); }
        ~Folder() { root.deleteRecursively(); }
    };

    void Report (benchmark::State& state, const juce::File& file)
    {
        state.counters["entries"] = (double) state.range (0);
        state.counters["file_bytes"] = (double) file.getSize();
    }

    void SettingsStoreLoad (benchmark::State& state)
    {
        Folder folder;
        const auto file = folder.root.getChildFile ("XJ5-Edit.settings");
        const auto bytes = PropertiesFile ((int) state.range (0));
        file.replaceWithData (bytes.getData(), bytes.getSize());

        for (auto _ : state)
        {
            SettingsStore store (file);
            store.Load();
            benchmark::DoNotOptimize (store.getValue ("k1"));
        }
        Report (state, file);
    }

    // The program's start and quit: every key read, every key put back and the file written.
    void SettingsStartAndQuit (benchmark::State& state)
    {
        Folder folder;
        GlobalConfiguration::FOLDERS folders;
        folders.settings = folder.root.getChildFile ("settings");
        folders.documents = folder.root.getChildFile ("documents");
        folders.home = folder.root;
        folders.settings.createDirectory();
        const auto file = folders.settings.getChildFile ("XJ5-Edit.settings");
        const auto bytes = PropertiesFile ((int) state.range (0));

        for (auto _ : state)
        {
            state.PauseTiming();
            file.replaceWithData (bytes.getData(), bytes.getSize());
            state.ResumeTiming();

            Xj5GlobalConfiguration settings (folders);
            settings.Load();
            settings.mainWindowState = "moved";
            benchmark::DoNotOptimize (settings.Save());
        }
        Report (state, file);
    }

    void LanguageFileLoad (benchmark::State& state)
    {
        Folder folder;
        const auto file = folder.root.getChildFile ("english.lngml");
        const auto bytes = PropertiesFile ((int) state.range (0));
        file.replaceWithData (bytes.getData(), bytes.getSize());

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
BENCHMARK (SettingsStartAndQuit)->Arg (20000)->Arg (kEntriesIn4MB)->Unit (benchmark::kMillisecond);
BENCHMARK (LanguageFileLoad)->Arg (20000)->Arg (kEntriesIn4MB)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
