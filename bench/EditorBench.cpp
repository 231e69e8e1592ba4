#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/tables/Xj5LayoutNames.h"
#include "support/gui/RecordingShellWindow.h"
#include "support/gui/RepaintCounter.h"
#include "ui/editors/dialogs/ModifierDlgContent.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

// The effect editor switching to the page with the most widgets of our layout description: the page's
// widgets built, filled with stored values and painted once into an image, with the program's skin. The
// values come from the device model as the sequencer leaves them; no device is involved. And the modifier
// dialog following the device's position records.

namespace
{
    // Counts the paints of the component it is set on.
    struct PaintCounter : juce::ImageEffectFilter
    {
        void applyEffect (juce::Image& image, juce::Graphics& g, float scale, float alpha) override
        {
            ++count;
            g.setOpacity (alpha);
            g.drawImage (image,
                         image.getBounds().toFloat().withSize (image.getWidth() / scale, image.getHeight() / scale));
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
} // namespace
