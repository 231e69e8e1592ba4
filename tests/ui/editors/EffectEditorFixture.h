#pragma once

// The effect editor end to end: the program's skin and layout description, the real engine and sequencer
// against the simulated device, the sequencer's change codes handed to the editor as the main window's
// timer hands them.

#include "ui/editors/effect/EffectEditorContent.h"

#include "LayoutNames.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/sequencing/StateActionFixture.h"
#include "support/Opcodes.h"
#include "support/TempFolder.h"
#include "support/gui/RecordingShellWindow.h"
#include "support/gui/Screenshot.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"
#include <BinaryData.h>
#include <cstring>

namespace
{
    constexpr juce::uint16 amp = 106, cab = 108, reverb = 110, delay = 112;
    constexpr int gridSelection = 1, gridControllers = 3, gridFootswitches = 4, gridMidi = 5;

    // The embedded resources, loaded once: their hundreds of pictures take a while to decode.
    struct Resources
    {
        Resources()
        {
            juce::ImageCache::releaseUnusedImages();
            loaded = engine.LoadSkinArchive (zip);
            std::unique_ptr<juce::InputStream> in (
                zip.createStreamForEntry (zip.getIndexOfFileName (SkinAsset::blockLayoutXml)));
            if (in != nullptr)
                layoutRoot = juce::parseXML (in->readEntireStreamAsString());
        }

        juce::MemoryInputStream stream { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false };
        juce::ZipFile zip { stream };
        TempFolder temp;
        SkinManager engine { temp.get() };
        juce::Result loaded = juce::Result::ok();
        std::unique_ptr<juce::XmlElement> layoutRoot;
        TempFolder definitions; // the cache the suite's first connection writes and the others read
    };

    GlobalConfiguration::FOLDERS Folders (const TempFolder& folder)
    {
        GlobalConfiguration::FOLDERS folders;
        folders.settings = folders.documents = folders.home = folder.get();
        return folders;
    }

    struct EffectEditorFixture : StateActionFixture
    {
        static void SetUpTestSuite() { resources = std::make_unique<Resources>(); }
        static void TearDownTestSuite()
        {
            resources.reset();
            juce::ImageCache::releaseUnusedImages();
        }

        EffectEditorFixture()
        {
            RegisterLayoutNames (layouts);
            EXPECT_TRUE (layouts.InitializeEffectLayouts (resources->layoutRoot.get()).wasOk());
            controls.ReadSkinComponents (&resources->engine);
            settings.effectDefsDir = resources->definitions.get().getFullPathName();
            prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);
            setDeviceGrid ({ { 0, amp }, { 1, cab }, { 2, delay }, { 3, reverb } });
            editor = makeEditor (effects);
        }

        ~EffectEditorFixture() override
        {
            editor.reset();
            engine.stopProcessing();
        }

        std::unique_ptr<EffectEditorContent> makeEditor (EffectManager& model)
        {
            EffectEditorContent::SERVICES services;
            services.sources = { &model, &layouts, &controls, &settings, &manager, &prompts };
            services.presets = &manager;
            services.skin = &resources->engine;
            return std::make_unique<EffectEditorContent> (window, services);
        }

        // Hands the editor every posted code, as the main window's timer does; how many there were.
        int deliver (EffectEditorContent& target)
        {
            int count = 0;
            for (Code code; takeCode (manager, code); ++count)
            {
                codes.push_back (code);
                target.HandleSequencerCode (code.code, code.ok);
            }
            return count;
        }

        // One tick of the main timer: the posted codes to the editor, a sequencer step, an engine pass.
        void step (EffectEditorContent& target)
        {
            forwardPresetNumber();
            deliver (target);
            manager.ProcessLoop (false);
            pass();
        }

        bool runEditorUntil (const std::function<bool()>& done, int maxTicks = 3000)
        {
            for (int i = 0; i < maxTicks; ++i)
            {
                if (done())
                    return true;
                step (*editor);
            }
            return done();
        }

        // Runs every sequence out, the ones the editor starts on their codes too.
        bool settleEditor (int maxTicks = 200000)
        {
            for (int round = 0; round < 50; ++round)
            {
                if (! runEditorUntil ([&] { return ! anyTriggered(); }, maxTicks))
                    return false;
                if (deliver (*editor) == 0 && ! anyTriggered())
                    return true;
            }
            return false;
        }

        // The machines still running, for a failure's message.
        juce::String running() const
        {
            juce::String names;
            for (int id = 0; id < PM_MACHINE_COUNT; ++id)
                if (manager.GetStateMachine ((PRESET_MACHINE) id).IsTriggered())
                    names << id << " (state " << manager.GetStateMachine ((PRESET_MACHINE) id).GetState() << ") ";
            for (auto op : heardSince (device.received().size() > 5 ? device.received().size() - 5 : 0))
                names << juce::String::toHexString (op) << " ";
            return names;
        }

        // Connects, then ends the initialisation as the editor sees it: definitions from the cache, or read
        // from the device and cached.
        void connectEditor()
        {
            connectAndRead();
            editor->HandleSequencerCode (11, true);
            ASSERT_TRUE (settleEditor()) << running();
        }

        void show (int gridCode, juce::uint16 effectId)
        {
            editor->HandleGridCode (gridCode, effectId);
            ASSERT_TRUE (settleEditor()) << running();
            ASSERT_EQ (editor->GetShownEffect(), effectId);
            ASSERT_TRUE (editor->IsPageShown());
        }

        void openPage (const juce::String& label)
        {
            const int position = editor->GetPageButtonIndex (label);
            ASSERT_GE (position, 0) << label;
            ASSERT_TRUE (editor->TogglePageButton (position));
            ASSERT_TRUE (settleEditor()) << running();
        }

        template <class Widget>
        Widget* firstWidget (const std::function<bool (Widget&)>& accept = {}) const
        {
            for (auto* widget : editor->GetParamControls())
                if (auto* found = dynamic_cast<Widget*> (widget); found != nullptr && (! accept || accept (*found)))
                    return found;
            return nullptr;
        }

        // The page that has a widget of the parameter: each page of the block opened in turn.
        bool openPageWith (juce::uint16 paramId)
        {
            for (int i = 0; i < editor->GetVisiblePageButtonCount(); ++i)
            {
                if (editor->GetParamControlByParamId (0, paramId) != nullptr)
                    return true;
                editor->TogglePageButton (i);
                settleEditor();
            }
            return editor->GetParamControlByParamId (0, paramId) != nullptr;
        }

        // The values the device heard for a parameter, in order.
        std::vector<int> valuesHeard (juce::uint16 effectId, juce::uint16 paramId, size_t from = 0) const
        {
            std::vector<int> values;
            for (const auto& message : heardOf (Op::paramSet, from))
                if (field (message, 6, 2) == effectId && field (message, 8, 2) == paramId)
                    values.push_back (field (message, 10, 3));
            return values;
        }

        // What the user drags a knob to, as the knob publishes it.
        static void drag (QORRotaryKnob& knob, float fraction)
        {
            knob.SetKnobPositionPercent (fraction);
            knob.broadcastChangeCode (PARAM_CHANGE_VALUE_CHANGED, true, knob.GetValue());
        }

        void screenshot (const juce::String& name)
        {
            EXPECT_TRUE (TestGui::WriteScreenshot (
                             TestGui::PaintComponent (*editor, editor->getWidth(), editor->getHeight()), name)
                             .existsAsFile());
            for (auto* child : editor->getChildren())
            {
                if (! child->isVisible())
                    continue;
                // The header's drop-downs have no label text: nothing is drawn above their fields.
                auto drawn = child->getBounds();
                if (auto* list = dynamic_cast<DropDownLargeList*> (child);
                    list == editor->GetEffectTypesDropDown() || list == editor->GetBlocksLibraryDropDown())
                    drawn.setTop (drawn.getY() + list->GetFieldRectangle().getY());
                EXPECT_TRUE (editor->getLocalBounds().contains (drawn))
                    << name << ": " << child->getName() << " " << child->getBounds().toString();
            }
        }

        static inline std::unique_ptr<Resources> resources;
        Xj5EffectLayoutManager layouts;
        Xj5ControlManager controls;
        TempFolder settingsFolder;
        GlobalConfiguration settings { "", "", Folders (settingsFolder) };
        TempFolder promptFolder;
        LanguageFileMgr prompts { promptFolder.get() };
        TestGui::RecordingShellWindow window;
        std::unique_ptr<EffectEditorContent> editor;
    };
} // namespace
