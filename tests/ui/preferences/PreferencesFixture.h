/*
 * Builds the preferences dialog against a working skin, engine, sequencer and settings store, so
 * tests can drive its pages without the main window. The constructor prepares the settings and
 * prompts and fills the services struct with raw pointers and callbacks. A test then adjusts
 * settings or skin and calls Build, which creates the dialog, registers it as a listener and fills
 * its pages. Callbacks record what the dialog asked for in shared counters and lists.
 */
#pragma once

#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"
#include "ui/preferences/PreferencesDialogContent.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include "support/EngineFixture.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/RecordingShellWindow.h"

#include <BinaryData.h>

// The program's embedded skin, loaded once per test; a test may cut sections out before the dialog is built.
struct EmbeddedSkin
{
    EmbeddedSkin() { EXPECT_TRUE (engine.LoadSkinArchive (zip).wasOk()); }

    void Remove (const char* section)
    {
        // The passed section must be a direct child of the root; the true argument deletes the
        // element as well as detaching it.
        auto* root = engine.getSkinXML();
        root->removeChildElement (Skin_FindSection (root, section), true);
    }

    // False means the stream reads the embedded bytes in place. The zip reads through this stream,
    // so the stream has to be declared first.
    juce::MemoryInputStream stream { BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false };
    juce::ZipFile zip { stream };
    SkinManager engine;
};

// The dialog on the embedded skin, a stepped engine connected to the simulated device, a sequencer, a
// settings store in a temporary folder, the built-in prompts and scripted prompts.
struct PreferencesFixture : EngineFixture
{
    PreferencesFixture()
    {
        folders.settings = temp.get().getChildFile ("settings");
        folders.documents = temp.get().getChildFile ("documents");
        folders.home = temp.get();
        settings = std::make_unique<Xj5GlobalConfiguration> (folders);
        settings->Load();
        // Set after Load, so the simulated device's ports replace whatever the store held.
        settings->midiIn = device.portName();
        settings->midiOut = device.portName();
        prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);
        prompts.SetLanguage (LANGUAGE_ENGLISH);

        services.skin = &skin.engine;
        services.engine = &engine;
        services.sequencer = &sequencer;
        services.settings = settings.get();
        services.prompts = &prompts;
        // As the main window does: a port named none is closed.
        services.openMidiIn = [this]
        {
            ++reopened;
            if (settings->midiIn == "<< none >>")
                engine.closeMidiIn();
            else
                engine.openMidiIn (settings->midiIn, false);
            checkPortsLater();
            return engine.QueryInputMidiConnection();
        };
        // Unlike the input callback, this only counts the call and reports the current state; the
        // engine's output stays as it was.
        services.openMidiOut = [this]
        {
            ++reopened;
            return engine.QueryOutputMidiConnection();
        };
        services.enableTooltips = [this] (bool on) { tooltips.push_back (on); };
    }

    ~PreferencesFixture() override
    {
        // The dialog goes first, while the settings, prompts and sequencer it points to still
        // exist.
        built.reset();
        sequencer.removeAllChangeListeners();
    }

    // Settings and skin changes meant for the first display must be made before this call, because
    // it ends by filling the pages.
    PreferencesDialogContent& Build()
    {
        built = std::make_unique<PreferencesDialogContent> (window, services);
        sequencer.addChangeListener (built.get());
        window.addChangeListener (built.get());
        built->SetScalingFactor (1.0, true);
        built->DisplayPreferences();
        return *built;
    }

    TempFolder temp;
    EmbeddedSkin skin;
    GlobalConfiguration::FOLDERS folders;
    std::unique_ptr<Xj5GlobalConfiguration> settings;
    // Uses temp in its initialiser, so temp must stay declared above it.
    LanguageFileMgr prompts { temp.get() };
    Xj5EffectManager effects;
    PresetManager sequencer { &engine, &effects, nullptr, clock };
    ScriptedUserPrompt userPrompt;
    TestGui::RecordingShellWindow window;
    PreferencesServices services;
    // Counts input and output callbacks together.
    int reopened = 0;
    std::vector<bool> tooltips;
    std::unique_ptr<PreferencesDialogContent> built;
};
