#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class SkinManager;
class QORMidiProcessing;
class PresetManager;
class Xj5GlobalConfiguration;
class LanguageFileMgr;

// What the preferences read and drive outside themselves. The program hands in its singletons and the main
// window's port reopening; tests hand in their own engine, sequencer and settings. Any member may be null.
struct PreferencesServices
{
    SkinManager* skin = nullptr;
    QORMidiProcessing* engine = nullptr;
    PresetManager* sequencer = nullptr;
    Xj5GlobalConfiguration* settings = nullptr;
    LanguageFileMgr* prompts = nullptr;

    // Reopen one port by its setting after the user chose it (closed for none); whether it is open.
    std::function<bool()> openMidiIn, openMidiOut;
    // Creates or deletes the program's tool-tip window at once.
    std::function<void (bool)> enableTooltips;
};
