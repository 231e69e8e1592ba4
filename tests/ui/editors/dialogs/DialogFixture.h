/*
 * Moves the dialogs through complete exchanges one tick at a time. Codes taken from the manager go
 * to the editor and then the modifier dialog, whose reactions may start further sequences, so the
 * helpers run until nothing is triggered and no code is left. connectEditor comes first, then show
 * picks an effect and openPage one of its pages; each settles before returning, so the next call
 * starts from rest. Skin, layout XML and definitions folder are shared by the suite, everything
 * else is built for each test.
 */
#pragma once

// The modifier and sequencer dialogs as the program wires them: the program's skin and layout description,
// the effect editor with the dialogs as its peers, the real engine and sequencer against the simulated
// device, and each posted sequencer code handed to the editor and the modifier dialog as the main window
// hands them.

#include "../LayoutNames.h"

#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/sequencing/StateActionFixture.h"
#include "support/Opcodes.h"
#include "support/TempFolder.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingShellWindow.h"
#include "ui/editors/dialogs/EditorDialogPeers.h"
#include "ui/editors/dialogs/ModifierDlgContent.h"
#include "ui/editors/dialogs/SequencerContent.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace DialogTests
{
    // amp and cab are the blocks the constructor places on the device grid.
    constexpr juce::uint16 amp = 106, cab = 108, controllers = 141;
    // Grid codes for show, which passes them to HandleGridCode.
    constexpr int gridSelection = 1, gridControllers = 3;

    // Owns neither dialog. The editor owns this object, so both dialogs have to outlive the
    // editor.
    struct Peers final : EditorDialogPeers
    {
        Peers (ModifierDlgContent& m, SequencerContent& s) : modifier (m), sequencer (s) {}
        ModifierDlgContent* Modifier() const override { return &modifier; }
        SequencerContent* Sequencer() const override { return &sequencer; }

        ModifierDlgContent& modifier;
        SequencerContent& sequencer;
    };

    struct DialogFixture : StateActionFixture
    {
        // What is loaded once and kept for all tests of a suite, so that the skin and its layout
        // XML are not read again for each one.
        struct Suite
        {
            Suite()
            {
                // The stream is null when the archive has no such entry. layoutRoot then stays
                // null, and the fixture constructor's check on the layouts is where a problem
                // would show.
                std::unique_ptr<juce::InputStream> in (
                    skin.zip.createStreamForEntry (skin.zip.getIndexOfFileName (SkinAsset::blockLayoutXml)));
                if (in != nullptr)
                    layoutRoot = juce::parseXML (in->readEntireStreamAsString());
            }

            TestGui::ProgramSkin skin;
            std::unique_ptr<juce::XmlElement> layoutRoot;
            TempFolder definitions; // written by the suite's first connection, read by the others
        };

        // GoogleTest calls this before the suite's first fixture is constructed, which the
        // constructor needs because it dereferences suite.
        static void SetUpTestSuite() { suite = std::make_unique<Suite>(); }
        static void TearDownTestSuite()
        {
            // The skin has to go first: releaseUnusedImages frees only cached images that nobody
            // else still holds.
            suite.reset();
            juce::ImageCache::releaseUnusedImages();
        }

        static GlobalConfiguration::FOLDERS Folders (const TempFolder& folder)
        {
            GlobalConfiguration::FOLDERS folders;
            folders.settings = folders.documents = folders.home = folder.get();
            return folders;
        }

        DialogFixture()
        {
            RegisterLayoutNames (layouts);
            // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used
            // in a constructor. Construction therefore goes on after a failure.
            EXPECT_TRUE (layouts.InitializeEffectLayouts (suite->layoutRoot.get()).wasOk());
            controls.ReadSkinComponents (&suite->skin.engine);
            settings.effectDefsDir = suite->definitions.get().getFullPathName();
            prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);
            setDeviceGrid ({ { 0, amp }, { 1, cab } });

            const ParamControlUtilities::SOURCES sources {
                &effects, &layouts, &controls, &settings, &manager, &prompts
            };
            // Both dialogs must exist before the editor gets its Peers, which keep references to
            // them.
            modifier = std::make_unique<ModifierDlgContent> (window, &suite->skin.engine, &engine, &manager, sources);
            sequencer = std::make_unique<SequencerContent> (window, &suite->skin.engine, &engine, sources);

            EffectEditorContent::SERVICES services;
            services.sources = sources;
            services.presets = &manager;
            services.skin = &suite->skin.engine;
            editor = std::make_unique<EffectEditorContent> (window, services);
            editor->SetPeers (std::make_unique<Peers> (*modifier, *sequencer));
            // As the content links them.
            modifier->addChangeListener (editor.get());
            sequencer->addChangeListener (editor.get());
            window.addChangeListener (modifier.get());
            window.addChangeListener (sequencer.get());
        }

        // Order matters. The window outlives this body and must not keep pointers to deleted
        // dialogs, so they are unregistered first. The editor goes before the dialogs because its
        // Peers refer to them.
        ~DialogFixture() override
        {
            window.removeChangeListener (modifier.get());
            window.removeChangeListener (sequencer.get());
            editor.reset();
            modifier.reset();
            sequencer.reset();
            engine.stopProcessing();
        }

        // Hands every posted code to the editor and the modifier dialog; how many there were.
        int deliver()
        {
            int count = 0;
            // Asks the manager again after each code, so codes posted by the handlers themselves
            // are delivered in the same call and counted too.
            for (Code code; takeCode (manager, code); ++count)
            {
                codes.push_back (code);
                editor->HandleSequencerCode (code.code, code.ok);
                modifier->HandleSequencerCode (code.code);
            }
            return count;
        }

        // Codes left from the previous tick are delivered before the loop runs, so the dialogs
        // react first. Codes posted by this tick wait for the next step or deliver call.
        void step()
        {
            forwardPresetNumber();
            deliver();
            manager.ProcessLoop (false);
            pass();
        }

        // Runs every sequence out, the ones started on codes too, and sends the direct requests queued
        // outside any sequence (the modifier broadcast's switch).
        bool settleAll (int maxTicks = 200000)
        {
            // Unconditional steps, because a directly queued request does not count as triggered
            // and the loop below would not run for it.
            for (int i = 0; i < 3; ++i)
                step();
            // Delivering a code can start another sequence, hence the rounds. The limit ends a
            // chain that keeps restarting itself.
            for (int round = 0; round < 50; ++round)
            {
                for (int i = 0; i < maxTicks && anyTriggered(); ++i)
                    step();
                // Still running after maxTicks steps, so it is reported as not settled.
                if (anyTriggered())
                    return false;
                // The last step may have left codes behind. At rest means that none were left and
                // that nothing is running; otherwise another round follows.
                if (deliver() == 0 && ! anyTriggered())
                    return true;
            }
            return false;
        }

        void connectEditor()
        {
            ASSERT_TRUE (suite->skin.loaded.wasOk()) << suite->skin.loaded.getErrorMessage();
            connectAndRead();
            // Handed straight to the editor, so unlike codes going through deliver it does not
            // reach the modifier dialog and is not recorded in codes.
            editor->HandleSequencerCode (11, true);
            ASSERT_TRUE (settleAll());
        }

        void show (int gridCode, juce::uint16 effectId)
        {
            editor->HandleGridCode (gridCode, effectId);
            ASSERT_TRUE (settleAll());
            // Settling alone does not prove the switch, so the editor must also report the
            // requested effect.
            ASSERT_EQ (editor->GetShownEffect(), effectId);
        }

        void openPage (const juce::String& label)
        {
            const int position = editor->GetPageButtonIndex (label);
            // A negative index means the shown effect has no page button with this label; stop
            // here so it is not used as a position.
            ASSERT_GE (position, 0) << label;
            ASSERT_TRUE (editor->TogglePageButton (position));
            ASSERT_TRUE (settleAll());
        }

        // What a user's gesture on a widget publishes, delivered at once.
        static void gesture (QOREffectParam& widget, PARAM_CHANGE_CODE code)
        {
            widget.broadcastChangeCode (code, true, 0);
        }

        // Static, so it survives the single test; SetUpTestSuite fills it and TearDownTestSuite
        // empties it.
        static inline std::unique_ptr<Suite> suite;
        Xj5EffectLayoutManager layouts;
        Xj5ControlManager controls;
        // Each folder is declared ahead of the member built from it, settings and prompts, and is
        // therefore also destroyed after it.
        TempFolder settingsFolder;
        GlobalConfiguration settings { "", "", Folders (settingsFolder) };
        TempFolder promptFolder;
        LanguageFileMgr prompts { promptFolder.get() };
        TestGui::RecordingShellWindow window;
        std::unique_ptr<ModifierDlgContent> modifier;
        std::unique_ptr<SequencerContent> sequencer;
        std::unique_ptr<EffectEditorContent> editor;
    };
} // namespace DialogTests
