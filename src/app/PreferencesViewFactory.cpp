/*
 * Gathers what the preferences dialog needs into one services record and builds the dialog from
 * it.
 */
#include "app/PreferencesViewFactory.h"

#include "app/MainAppWindow.h"
#include "app/Xj5EditApplication.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "ui/preferences/PreferencesDialogContent.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"

std::unique_ptr<PreferencesView> MakePreferencesView (MainAppWindow& window)
{
    PreferencesServices services;
    services.skin = window.GetSkinManager();
    services.engine = QORMidiProcessing::getInstance();
    services.sequencer = PresetManager::getInstance();
    // Null when the settings do not exist yet; the same holds for the prompts below.
    services.settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    services.prompts = LanguageFileMgr::getInstanceWithoutCreating();
    // Captures the window by reference, so the window must outlive the dialog and these callbacks.
    services.openMidiIn = [&window] { return window.OpenMidiInDevice(); };
    services.openMidiOut = [&window] { return window.OpenMidiOutDevice(); };
    services.enableTooltips = [] (bool on)
    {
        // Looked up on each call, so a missing application is simply skipped.
        if (auto* app = Xj5EditApplication::getRunning())
            app->EnableTooltips (on);
    };
    return std::make_unique<PreferencesDialogContent> (window, services);
}
