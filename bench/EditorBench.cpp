#include "BenchHeartbeat.h"
#include "SimulatorConnection.h"
#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/model/tables/Xj5LayoutNames.h"
#include "support/FakeClock.h"
#include "support/SimulatedXJ5.h"
#include "support/TempFolder.h"
#include "support/gui/RecordingShellWindow.h"
#include "support/gui/RepaintCounter.h"
#include "support/gui/XlibCalls.h"
#include "ui/editors/dialogs/ModifierDlgContent.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

// The effect editor switching to the page with the most widgets of our layout description: the page's
// widgets built, filled with stored values and painted once into an image, with the program's skin. The
// values come from the device model as the sequencer leaves them; no device is involved. The modifier
// dialog following the device's position records. And the main window's three standing views (front-panel
// strip, routing grid, effect editor) in one window while the simulated device streams knob positions.

namespace
{
    // Counts the paints of the component it is set on.
    struct PaintCounter : juce::ImageEffectFilter
    {
        void applyEffect (juce::Image& image, juce::Graphics& g, float scale, float alpha) override
        {
            ++count;
            g.setOpacity (alpha);
            g.drawImage (image, image.getBounds().toFloat().withSize ((float) image.getWidth() / scale,
                                                                      (float) image.getHeight() / scale));
        }
        int count = 0;
    };

    struct Largest
    {
        juce::uint16 effectId = 0;
        int pageIndex = -1;
        int controls = 0;
        juce::String name;
    };

    // The program's skin and layout description, read as the program reads them.
    struct Resources
    {
        Resources()
        {
            skin.LoadSkinArchive (zip);
            std::unique_ptr<juce::InputStream> in (
                zip.createStreamForEntry (zip.getIndexOfFileName (SkinAsset::blockLayoutXml)));
            layoutRoot = juce::parseXML (in->readEntireStreamAsString());
            for (auto* row = g_skinEffectTypeStrings; row->value != -1; ++row)
                layouts.EffectLayouts_AddEffectType (row->text, row->value);
            for (auto* row = XJ5::g_skinEffectIdStrings; row->value != -1; ++row)
                layouts.EffectLayouts_AddEffectId (row->text, row->value);
            for (auto* row = g_skinPageLayoutString; row->value != -1; ++row)
                layouts.EffectLayouts_AddPageLayout (row->text, row->value);
            layouts.InitializeEffectLayouts (layoutRoot.get());
            controls.ReadSkinComponents (&skin);
        }

        juce::MemoryInputStream stream { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false };
        juce::ZipFile zip { stream };
        SkinManager skin {
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("xj5-bench-skins")
        };
        std::unique_ptr<juce::XmlElement> layoutRoot;
        Xj5EffectLayoutManager layouts;
        Xj5ControlManager controls;
        Xj5EffectManager effects;
        TestGui::RecordingShellWindow window;
    };

    struct Rig : Resources
    {
        Rig()
        {
            EffectEditorContent::SERVICES services;
            services.sources = { &effects, &layouts, &controls, nullptr, nullptr, nullptr };
            services.skin = &skin;
            editor = std::make_unique<EffectEditorContent> (window, services);

            FindLargestPage();
            for (juce::uint16 paramId = 0; paramId < 256; ++paramId)
            {
                PARAM_VALUE_RECORD record;
                record.effectId = largest.effectId;
                record.paramId = paramId;
                record.value = (juce::uint16) (paramId * 211);
                record.position = (juce::uint8) (paramId % 128);
                record.text = juce::String (paramId * 1.5, 1) + " dB";
                effects.SetParamValue (XJ5::XY_STATE_X, record);
            }

            editor->HandleGridSelectionChange (largest.effectId, false);
            editor->HandleGetParamValuesComplete();
            image = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        }

        // The first variant's page with the most controls, its own and the variant's.
        void FindLargestPage()
        {
            for (int type = 1; type < 64; ++type)
            {
                const int id = XJ5::GetFirstEffectIdByType (type);
                auto* variant = id > 0 ? layouts.GetEffectVariant ((juce::uint16) id, {}) : nullptr;
                if (variant == nullptr)
                    continue;
                for (int i = 0; i < variant->GetPageCount(); ++i)
                {
                    auto* page = variant->GetEffectPage (i);
                    const int count = variant->controls.size() + page->pageControls.size()
                                      + page->parameterControls.size() + page->mixerControls.size();
                    if (count > largest.controls)
                        largest = { (juce::uint16) id, i, count, page->name };
                }
            }
        }

        int LargestPosition() const { return editor->GetPageButtonPosition (largest.pageIndex); }
        void SwitchAway() { editor->TogglePageButton (LargestPosition() == 0 ? 1 : 0); }
        // As a click on its button does.
        void SwitchToLargestPage() { editor->TogglePageButton (LargestPosition()); }

        void Paint()
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
        }

        std::unique_ptr<EffectEditorContent> editor;
        Largest largest;
        juce::Image image;
    };

    void BM_SwitchToTheLargestPage (benchmark::State& state)
    {
        Rig rig;
        for (auto _ : state)
        {
            state.PauseTiming();
            rig.SwitchAway();
            state.ResumeTiming();
            rig.SwitchToLargestPage();
            rig.Paint();
        }

        // One more switch, each widget's paints counted.
        rig.SwitchAway();
        rig.SwitchToLargestPage();
        juce::OwnedArray<PaintCounter> counters;
        for (auto* widget : rig.editor->GetParamControls())
            if (auto* component = dynamic_cast<juce::Component*> (widget))
                component->setComponentEffect (counters.add (new PaintCounter()));
        rig.Paint();
        int paints = 0;
        for (auto* counter : counters)
            paints += counter->count;
        for (auto* widget : rig.editor->GetParamControls())
            if (auto* component = dynamic_cast<juce::Component*> (widget))
                component->setComponentEffect (nullptr);

        state.SetLabel (rig.largest.name.toStdString() + " of effect " + std::to_string (rig.largest.effectId));
        state.counters["widgets"] = (double) counters.size();
        state.counters["paints"] = (double) paints;
    }
    BENCHMARK (BM_SwitchToTheLargestPage)->Unit (benchmark::kMillisecond);

    // Knob positions streamed while modifiers move the parameters: up to sixteen widgets of the largest page
    // modulated, one record of all their positions per tick, each applied as the main window's timer
    // hands it over, then the editor painted as the next frame would be.
    void BM_StreamedKnobRecord (benchmark::State& state)
    {
        Rig rig;
        rig.SwitchToLargestPage();
        QORSysexMsg::PAYLOAD_BROADCAST_KNOB record;
        for (auto* widget : rig.editor->GetParamControls())
            if (record.count < QORSysexMsg::maxBroadcastKnobs
                && widget->GetParameterId() != QOREffectParam::noParameter)
            {
                widget->SetModifierState (true);
                record.paramIds[record.count++] = widget->GetParameterId();
            }

        int tick = 0;
        for (auto _ : state)
        {
            for (int i = 0; i < record.count; ++i)
                record.positions[i] = (juce::uint8) ((tick + 8 * i) % 128);
            rig.editor->BroadcastKnob_UpdateValues (record);
            rig.Paint();
            ++tick;
        }
        state.counters["modulated"] = (double) record.count;
        state.SetItemsProcessed (state.iterations());
    }
    BENCHMARK (BM_StreamedKnobRecord)->Iterations (1000)->Unit (benchmark::kMicrosecond);

    // The modifier dialog open on a modifier with a source while the device streams its position: 1,000
    // records as the heartbeat hands them over. Only the graph may ask to be repainted, once per record.
    void BM_ModifierPositionRecords (benchmark::State& state)
    {
        constexpr juce::uint16 amp = 106, drive = 1;
        Rig rig; // the editor fills the page geometries from the skin, the dialog's graph among them
        auto* modifier = rig.effects.GetModifierById (100);
        modifier->SetEffectId (amp, drive);
        modifier->SetParamValue ({ amp, drive, 0, 1, "LFO 1A" });
        ModifierDlgContent dialog (rig.window, &rig.skin, nullptr, nullptr,
                                   { &rig.effects, &rig.layouts, &rig.controls, nullptr, nullptr, nullptr });
        dialog.DisplayModifierDlg ("Edit Modifier", amp, drive, drive);

        auto* dialogCounter = new TestGui::RepaintCounter(); // owned by the component it is set on
        auto* graphCounter = new TestGui::RepaintCounter();
        dialog.setCachedComponentImage (dialogCounter);
        dialog.GetGraph()->setCachedComponentImage (graphCounter);

        constexpr int records = 1000;
        QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER record;
        for (auto _ : state)
            for (int i = 0; i < records; ++i)
            {
                record.value = (juce::uint8) (i % 128);
                dialog.BroadcastLfo_UpdateValue (record);
            }

        const double rounds = (double) state.iterations() * records;
        state.counters["records"] = rounds;
        state.counters["repaints per record"] = dialogCounter->paints / rounds;
        state.counters["of them the graph's"] = graphCounter->paints / rounds;
        dialog.setCachedComponentImage (nullptr);
        dialog.GetGraph()->setCachedComponentImage (nullptr);
    }
    BENCHMARK (BM_ModifierPositionRecords)->Unit (benchmark::kMicrosecond);

    // What the editor reaches beside itself in the program: the grid's selection and the strip's menus.
    struct ViewPeers : EffectEditorPeers
    {
        const juce::ChangeBroadcaster* Grid() const override { return grid; }
        int GridChangeCode() const override { return grid->getChangeCode(); }
        juce::uint16 GridSelectedEffect() const override { return grid->GetSelectedEffect(); }
        void UpdateStripMenus() override { strip->UpdateMenu (-1); }
        void UpdateStripAmpNames() override { strip->UpdateSelectedAmpNames(); }
        void UpdateBlockMenu() override { strip->UpdateMenu (1); }

        GridUnitContent* grid = nullptr;
        ControlUnitContent* strip = nullptr;
    };

    // The strip, the grid and the editor in one window as the content places and wires them, on the program's
    // skin, against the simulated device through the real engine and sequencer. The engine is stepped: the
    // passes of its thread run at the start and the end of each tick, and the clock is the tick's own.
    struct LiveViews : Resources, juce::ChangeListener
    {
        LiveViews()
        {
            ConnectToSimulator (engine, device);
            manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
            settings.effectDefsDir = folder.get().getFullPathName();
            for (auto id : Candidates())
                device.setGridCell ((int) blocks.size(), { blocks.emplace_back (id), 0 });

            CONTROL_UNIT_WORLD world;
            world.sequencer = &manager;
            world.engine = &engine;
            world.settings = &settings;
            world.effects = &effects;
            world.clock = &clock;
            world.menuBar.updateMenu = [this] (int) { ++menuRebuilds; };
            strip = std::make_unique<ControlUnitContent> (window, &skin, world);

            GridUnitContent::Services grid;
            grid.skin = &skin;
            grid.engine = &engine;
            grid.sequencer = &manager;
            grid.effects = &effects;
            grid.depot = &depot;
            grid.clock = &clock;
            routing = std::make_unique<GridUnitContent> (window, grid);

            EffectEditorContent::SERVICES services;
            services.sources = { &effects, &layouts, &controls, &settings, &manager, nullptr };
            services.presets = &manager;
            services.skin = &skin;
            services.engine = &engine;
            auto peers = std::make_unique<ViewPeers>();
            peers->grid = routing.get();
            peers->strip = strip.get();
            editor = std::make_unique<EffectEditorContent> (window, services, std::move (peers));

            juce::Rectangle<int> area;
            for (ShellView* view : Views())
            {
                view->setBounds (view->GetContentPosition());
                area = area.getUnion (view->getBounds());
                content.addAndMakeVisible (view);
            }
            content.setBounds (area.withPosition (0, 0));
            TestGui::IgnoreXErrors(); // the atoms a bare display lacks, as the program's own handler does
            content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            content.setVisible (true);

            for (auto* listener : { (juce::ChangeListener*) strip.get(), (juce::ChangeListener*) routing.get(),
                                    (juce::ChangeListener*) editor.get(), (juce::ChangeListener*) this })
                manager.addChangeListener (listener);
            routing->addChangeListener (strip.get());
            routing->addChangeListener (editor.get());
        }

        ~LiveViews() override
        {
            routing->removeChangeListener (strip.get());
            routing->removeChangeListener (editor.get());
            for (auto* listener : { (juce::ChangeListener*) strip.get(), (juce::ChangeListener*) routing.get(),
                                    (juce::ChangeListener*) editor.get(), (juce::ChangeListener*) this })
                manager.removeChangeListener (listener);
            content.removeFromDesktop();
            editor.reset();
            routing.reset();
            strip.reset();
            engine.stopProcessing();
            QORSysexMsg::g_deviceId = 3;
        }

        // The first block of each type that has a page of at least sixteen widgets, for the device's grid.
        std::vector<juce::uint16> Candidates()
        {
            std::vector<juce::uint16> ids;
            for (int type = 1; type < 64 && ids.size() < (size_t) SimulatedXJ5::gridCells; ++type)
            {
                const int id = XJ5::GetFirstEffectIdByType (type);
                auto* variant = id > 0 ? layouts.GetEffectVariant ((juce::uint16) id, {}) : nullptr;
                if (variant == nullptr || type == XJ5::EFFECT_TYPE_INPUT_NOISEGATE
                    || type == XJ5::EFFECT_TYPE_OUTPUT_MIXER || type == XJ5::EFFECT_TYPE_CONTROLLERS)
                    continue;
                for (int i = 0; i < variant->GetPageCount(); ++i)
                    if (auto* page = variant->GetEffectPage (i); variant->controls.size() + page->pageControls.size()
                                                                     + page->parameterControls.size()
                                                                     + page->mixerControls.size()
                                                                 >= 16)
                    {
                        ids.push_back ((juce::uint16) id);
                        break;
                    }
            }
            return ids;
        }

        std::vector<ShellView*> Views() const { return { strip.get(), routing.get(), editor.get() }; }

        // The command target's part of the connection: the device identified, the sequencer initialised.
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            bool ok = false, begin = false;
            const int code = manager.getChangeCode (&ok, &begin);
            if (code == PCC_QUERY_DEVICE_VERSION_END && ok)
            {
                manager.InitializePresetNames();
                manager.InitializeCabinetArrays();
                manager.InitializeManager();
            }
            subsetQueries += code == PCC_QUERY_EFFECT_SUBSET_PARAMS_BEGIN ? 1 : 0;
        }

        // The main window's tick while connected, in its order.
        void tick()
        {
            engine.executeMidiProcessing();
            if (manager.hasPendingChangeCode())
                manager.sendSynchronousChangeMessage();

            strip->UpdateMidiConnection (true);
            routing->UpdateMidiConnection (true);
            editor->UpdateMidiConnection (true);
            strip->SetMidiInLED (engine.QueryMidiInLED());
            strip->SetMidiOutLED (engine.QueryMidiOutLED());
            strip->SetTempoLED (engine.QueryTempoLED());
            strip->SetEditLED (manager.getEditFlag());

            QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
            bool expected = false;
            if (engine.QueryPatchNum (&patchNum, &expected))
                manager.UpdateFromSysexPatchNum (patchNum);
            QORSysexMsg::PAYLOAD_BROADCAST_KNOB knob;
            if (engine.QueryBroadcastKnob (&knob))
            {
                if (editor->BroadcastKnob_IsEnabled())
                    editor->BroadcastKnob_UpdateValues (knob);
                else
                    editor->BroadcastKnob_UpdateMsgState (true);
            }
            if (engine.QueryStatesFlag())
                manager.QueryBlockStates();

            manager.ProcessLoop (false);
            strip->ProcessLoop();
            routing->ProcessLoop();
            editor->ProcessLoop();

            engine.executeMidiProcessing();
            clock.advance (10);
        }

        // What the message loop does between two ticks: the views' asynchronous messages.
        static void dispatchMessages()
        {
            for (int i = 0; i < 200 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
            {
            }
        }

        bool anyTriggered() const
        {
            for (int id = 0; id < PM_MACHINE_COUNT; ++id)
                if (manager.GetStateMachine ((PRESET_MACHINE) id).IsTriggered())
                    return true;
            return false;
        }

        // Ticks until the sequencer has been idle long enough for every code to be delivered.
        bool settle (int maxTicks = 20000)
        {
            for (int i = 0, quiet = 0; i < maxTicks; ++i)
            {
                dispatchMessages();
                tick();
                quiet = anyTriggered() ? 0 : quiet + 1;
                if (quiet == 20)
                    return true;
            }
            return false;
        }

        bool connect() { return manager.QueryDeviceVersion() && settle(); }

        enum class Stream
        {
            sixteenKnobs,   // the page with the most knobs, sixteen of them modulated
            withDependents, // the page with the most knobs whose position others depend on
        };

        // The knobs of the shown page to modulate: those with dependents first, none that depends on one
        // taken before it (the device keeps a modulated value of its own), at most sixteen.
        std::vector<QORRotaryKnob*> ModulatedKnobs (int& withDependents) const
        {
            std::vector<QORRotaryKnob*> knobs;
            for (auto* widget : editor->GetParamControls())
                if (auto* knob = dynamic_cast<QORRotaryKnob*> (widget);
                    knob != nullptr && knob->isVisible() && knob->GetParameterId() != QOREffectParam::noParameter)
                    knobs.push_back (knob);
            const auto dependentsOf = [this] (QORRotaryKnob* knob)
            {
                juce::Array<juce::uint16> dependents;
                editor->HasDependentParamControls (knob->GetParameterId(), dependents);
                return dependents;
            };
            std::stable_partition (knobs.begin(), knobs.end(),
                                   [&] (QORRotaryKnob* k) { return ! dependentsOf (k).isEmpty(); });

            std::vector<QORRotaryKnob*> chosen;
            juce::Array<juce::uint16> excluded;
            withDependents = 0;
            for (auto* knob : knobs)
                if (chosen.size() < 16 && ! excluded.contains (knob->GetParameterId()))
                {
                    chosen.push_back (knob);
                    const auto dependents = dependentsOf (knob);
                    excluded.addArray (dependents);
                    withDependents += dependents.isEmpty() ? 0 : 1;
                }
            return chosen;
        }

        // Shows the page of the grid's blocks that serves the stream best; false when none has knobs for it.
        bool ShowPageFor (Stream kind)
        {
            struct Choice
            {
                juce::uint16 effectId = 0;
                int page = -1;
                size_t score = 0;
            } best;
            for (auto id : blocks)
            {
                routing->SelectEffect (id);
                if (! settle() || editor->GetShownEffect() != id)
                    continue;
                for (int page = 0; page < editor->GetVisiblePageButtonCount(); ++page)
                {
                    editor->TogglePageButton (page);
                    settle();
                    int dependents = 0;
                    const auto knobs = ModulatedKnobs (dependents);
                    const bool fits = kind == Stream::sixteenKnobs ? knobs.size() == 16 : dependents > 0;
                    const auto score = (size_t) dependents * 100 + knobs.size();
                    if (fits && score > best.score)
                        best = { id, page, score };
                }
            }
            if (best.page < 0)
                return false;
            routing->SelectEffect (best.effectId);
            settle();
            editor->TogglePageButton (best.page);
            return settle();
        }

        FakeClock clock;
        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        QORMidiProcessing engine { ports, clock, QORMidiProcessing::Threading::stepped };
        TempFolder folder;
        GlobalConfiguration settings { "XJ5 MIDI", "XJ5 MIDI", { folder.get(), folder.get(), folder.get() } };
        PresetManager manager { &engine, &effects, &settings, clock };
        Xj5ImageDepot depot;
        std::vector<juce::uint16> blocks;
        std::unique_ptr<ControlUnitContent> strip;
        std::unique_ptr<GridUnitContent> routing;
        std::unique_ptr<EffectEditorContent> editor;
        juce::Component content;
        int menuRebuilds = 0, subsetQueries = 0;
    };

    // The repaints asked for inside a component, counted while the counter is set on it.
    struct CountedRepaints
    {
        explicit CountedRepaints (juce::Component& c) : component (c) { component.setCachedComponentImage (counter); }
        ~CountedRepaints() { component.setCachedComponentImage (nullptr); }
        int count() const { return counter->paints; }
        // Setting a counter asks for a repaint, which the counters around it count: zeroed once all are set.
        void reset() { counter->paints = 0; }

        juce::Component& component;
        TestGui::RepaintCounter* counter = new TestGui::RepaintCounter(); // owned by the component
    };

    // The device streams 1,000 knob records, one per tick, to the modulated knobs of a page while the strip
    // and the grid are shown beside the editor: sixteen knobs of the page with the most, and the knobs of the
    // page with the most whose position others depend on (no page of our layouts has sixteen knobs and
    // dependents). A record whose knob has dependents makes the editor re-read them ("Query Effect Subset
    // Params"), whose codes reach the strip and the grid. The knobs are marked modulated on the page, as a
    // modifier the device reports marks them; the device model holds no modifier, so dependents are looked
    // for. A knob k moves every (k mod 4) + 1 records, so that unmoved knobs show whether they are left
    // alone. Timed: each tick (the engine's passes, code delivery, the sequencer's step, the views' loops,
    // the record applied); painting is not, the repaints asked for are counted per widget.
    void BM_KnobRecordsWithStripAndGridShown (benchmark::State& state)
    {
        LiveViews rig;
        if (! rig.connect())
            return state.SkipWithError ("the connection did not end");
        const auto kind = (LiveViews::Stream) state.range (0);
        if (! rig.ShowPageFor (kind))
            return state.SkipWithError ("no page has knobs for the stream");

        int withDependents = 0;
        const auto knobs = rig.ModulatedKnobs (withDependents);
        for (auto* knob : knobs)
            knob->SetModifierState (true);
        rig.editor->BroadcastKnob_UpdateMsgState (false);
        rig.settle();
        if (rig.device.knobBroadcastList().size() != knobs.size())
            return state.SkipWithError ("the device was not given the modulated knobs");

        std::vector<std::unique_ptr<CountedRepaints>> widgets;
        std::vector<int> changes;
        for (auto* widget : rig.editor->GetParamControls())
            if (auto* component = dynamic_cast<juce::Component*> (widget))
            {
                widgets.push_back (std::make_unique<CountedRepaints> (*component));
                changes.push_back (0);
            }
        CountedRepaints editorRepaints (*rig.editor), stripRepaints (*rig.strip), gridRepaints (*rig.routing),
            midiInLed (*rig.strip->GetMidiInLed()), midiOutLed (*rig.strip->GetMidiOutLed());
        for (auto* counted : { &editorRepaints, &stripRepaints, &gridRepaints, &midiInLed, &midiOutLed })
            counted->reset();
        for (auto& counted : widgets)
            counted->reset();
        rig.menuRebuilds = rig.subsetQueries = 0;

        const auto position = [] (int record, size_t knob)
        {
            const int k = (int) knob;
            return (record / (k % 4 + 1) * 7 + k * 8) % 128;
        };
        std::vector<int> shownPositions;
        for (auto* knob : knobs)
            shownPositions.push_back (juce::roundToInt (knob->GetKnobPositionPercent() * 127.0f));

        int record = 0, shownOnNextTick = 0;
        for (auto _ : state)
        {
            std::vector<std::pair<int, int>> positions;
            for (size_t k = 0; k < knobs.size(); ++k)
            {
                const int p = position (record, k);
                positions.emplace_back (knobs[k]->GetParameterId(), p);
                if (p != shownPositions[k])
                {
                    const auto index = std::find_if (widgets.begin(), widgets.end(),
                                                     [&] (const auto& w) { return &w->component == knobs[k]; });
                    ++changes[(size_t) (index - widgets.begin())];
                    shownPositions[k] = p;
                }
            }
            rig.device.sendKnobPositions (positions);

            const auto start = std::chrono::steady_clock::now();
            rig.tick();
            state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());

            bool shown = true;
            for (size_t k = 0; k < knobs.size(); ++k)
                shown =
                    shown
                    && std::abs (knobs[k]->GetKnobPositionPercent() - (float) positions[k].second / 127.0f) < 0.004f;
            shownOnNextTick += shown ? 1 : 0;
            ++record;
            LiveViews::dispatchMessages();
        }
        rig.settle();

        std::printf ("%s:\n", kind == LiveViews::Stream::sixteenKnobs ? "Sixteen knobs" : "Knobs with dependents");
        int widgetRepaints = 0, moved = 0, overChanges = 0, unchangedRepainted = 0;
        for (size_t i = 0; i < widgets.size(); ++i)
        {
            const int repaints = widgets[i]->count();
            widgetRepaints += repaints;
            moved += changes[i];
            overChanges += repaints > changes[i] ? 1 : 0;
            unchangedRepainted += changes[i] == 0 && repaints > 0 ? 1 : 0;
            if (changes[i] > 0 || repaints > 0)
                std::printf ("  widget %-24s parameter %5d: %4d value changes, %4d repaints asked for\n",
                             widgets[i]->component.getName().toRawUTF8(),
                             (int) dynamic_cast<QOREffectParam*> (&widgets[i]->component)->GetParameterId(), changes[i],
                             repaints);
        }

        const auto* page = rig.editor->GetCurrentPage();
        state.SetLabel ((page != nullptr ? page->name : juce::String()).toStdString() + " of effect "
                        + std::to_string (rig.editor->GetShownEffect()));
        state.counters["records"] = record;
        state.counters["modulated knobs"] = (double) knobs.size();
        state.counters["of them with dependents"] = withDependents;
        state.counters["shown on the next tick"] = shownOnNextTick;
        state.counters["knob value changes"] = moved;
        state.counters["widget repaints"] = widgetRepaints;
        state.counters["widgets over their changes"] = overChanges;
        state.counters["unchanged widgets repainted"] = unchangedRepainted;
        state.counters["other editor repaints"] = editorRepaints.count() - widgetRepaints;
        state.counters["strip repaints"] = stripRepaints.count() - midiInLed.count() - midiOutLed.count();
        state.counters["of the MIDI LEDs"] = midiInLed.count() + midiOutLed.count();
        state.counters["grid repaints"] = gridRepaints.count();
        state.counters["menu rebuilds"] = rig.menuRebuilds;
        state.counters["subset queries"] = rig.subsetQueries;
    }
    BENCHMARK (BM_KnobRecordsWithStripAndGridShown)
        ->ArgName ("withDependents")
        ->Arg (0)
        ->Arg (1)
        ->Iterations (1000)
        ->UseManualTime()
        ->Unit (benchmark::kMicrosecond);
} // namespace
