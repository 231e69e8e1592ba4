/*
 * Measures how long the skin embedded in the program takes to load, first in separate steps and
 * then as a whole. Archive opens the embedded zip and Engine supplies a skin manager with nothing
 * loaded. The description and asset benchmarks call their step directly, while the two readers go
 * through TimeReader, which loads the full skin before the clock starts. WholeSkinStartUp chains
 * the steps in the order description, assets, controls, look and feel, where the last two read
 * from the engine that the first two filled.
 */
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include <functional>

// The skin's part of start-up on the complete embedded archive, step by step as the program runs them:
// the description, the assets, the control managers' looks and the look and feel. Target: the whole under
// 300 ms.

namespace
{
    struct Archive
    {
        // The false makes the stream read the embedded bytes in place instead of copying them. It
        // is declared before the zip because the zip reads through it and has to be destroyed
        // first.
        juce::MemoryInputStream stream { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false };
        juce::ZipFile zip { stream };

        juce::MemoryBlock Description()
        {
            juce::MemoryBlock block;
            // An entry that isn't found has index -1, for which the zip returns no stream; the
            // block then stays empty.
            std::unique_ptr<juce::InputStream> in (
                zip.createStreamForEntry (zip.getIndexOfFileName (SkinAsset::componentsXml)));
            if (in != nullptr)
                in->readIntoMemoryBlock (block);
            return block;
        }
    };

    // An engine that finds no skin files of the user's.
    struct Engine
    {
        // TemporaryFile only picks an unused name and creates nothing, so the path leads to no
        // folder. It comes before skin, whose initialiser uses it.
        juce::TemporaryFile folder;
        SkinManager skin { folder.getFile() };
    };

    void ReportArchive (benchmark::State& state)
    {
        state.counters["archive_bytes"] = (double) BinaryData::resources_zipSize;
    }

    void SetSkinXML (benchmark::State& state)
    {
        Archive archive;
        const auto description = archive.Description();
        Engine engine;
        for (auto _ : state)
        {
            // setSkinXML takes a pointer to a non-const block, so each round gets a new copy;
            // making the copy is part of the time.
            auto block = description;
            benchmark::DoNotOptimize (engine.skin.setSkinXML (&block, SkinEngine::requiredVersion).wasOk());
        }
        state.counters["description_bytes"] = (double) description.getSize();
    }

    void LoadAssetsFromZip (benchmark::State& state)
    {
        Archive archive;
        for (auto _ : state)
        {
            // Each round needs a cold start. The last engine is already gone, so images that only
            // the cache still holds can be released; otherwise this round could be served from the
            // cache and look too fast. Building and destroying the engine stay off the clock.
            state.PauseTiming();
            auto engine = std::make_unique<Engine>();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
            benchmark::DoNotOptimize (engine->skin.loadAssetsFromZip (archive.zip).wasOk());
            state.PauseTiming();
            engine.reset();
            state.ResumeTiming();
        }
        ReportArchive (state);
    }

    // `read` once per iteration on an engine that holds the whole skin.
    void TimeReader (benchmark::State& state, const std::function<bool (SkinManager&)>& read)
    {
        Archive archive;
        Engine engine;
        // An error set before the loop keeps the loop from running at all, so no reader is timed
        // on a half-loaded skin.
        if (engine.skin.LoadSkinArchive (archive.zip).failed())
            state.SkipWithError ("the embedded skin does not load");
        for (auto _ : state)
            benchmark::DoNotOptimize (read (engine.skin));
    }

    void ReadSkinComponents (benchmark::State& state)
    {
        TimeReader (state,
                    [] (SkinManager& skin)
                    {
                        // A new manager each round, so that nothing read earlier is reused; its
                        // construction and destruction are timed with the read.
                        Xj5ControlManager controls;
                        controls.ReadSkinComponents (&skin);
                        return controls.GetToggleProps().present;
                    });
    }

    void LookAndFeelInitialize (benchmark::State& state)
    {
        TimeReader (state,
                    [] (SkinManager& skin)
                    {
                        // New for each round, as in ReadSkinComponents, and timed from
                        // construction to destruction.
                        QorLookAndFeel lookAndFeel;
                        lookAndFeel.Initialize (&skin);
                        return lookAndFeel.genericDlgData.present;
                    });
    }

    // The four in a row, on a fresh engine each time: the figure the target is about.
    void WholeSkinStartUp (benchmark::State& state)
    {
        // Opening the zip and extracting the description happen once, outside the figure.
        Archive archive;
        const auto description = archive.Description();
        for (auto _ : state)
        {
            state.PauseTiming();
            auto engine = std::make_unique<Engine>();
            juce::ImageCache::releaseUnusedImages();
            // Copied while the clock is stopped, whereas SetSkinXML times its copy.
            auto block = description;
            state.ResumeTiming();

            engine->skin.setSkinXML (&block, SkinEngine::requiredVersion);
            engine->skin.loadAssetsFromZip (archive.zip);
            // This and the look and feel live until the end of the loop body, after timing has
            // resumed, so their destruction counts.
            Xj5ControlManager controls;
            controls.ReadSkinComponents (&engine->skin);
            QorLookAndFeel lookAndFeel;
            lookAndFeel.Initialize (&engine->skin);
            benchmark::DoNotOptimize (lookAndFeel.genericDlgData.present);

            state.PauseTiming();
            engine.reset();
            state.ResumeTiming();
        }
        ReportArchive (state);
    }
} // namespace

// Without UseRealTime these go by the CPU time of the benchmark's thread, unlike the conversion
// benchmarks, which need wall time.
BENCHMARK (SetSkinXML)->Unit (benchmark::kMillisecond);
BENCHMARK (LoadAssetsFromZip)->Unit (benchmark::kMillisecond);
BENCHMARK (ReadSkinComponents)->Unit (benchmark::kMillisecond);
BENCHMARK (LookAndFeelInitialize)->Unit (benchmark::kMillisecond);
BENCHMARK (WholeSkinStartUp)->Unit (benchmark::kMillisecond);
