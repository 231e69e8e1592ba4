/*
 * Stands in for the exchange window in the shell: it builds the window, passes calls on to it and
 * copies the window's visibility to itself through a component listener.
 */
#include "ui/exchange/ExchangeWindowHost.h"

#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"

ExchangeWindowHost::ExchangeWindowHost (BrekChangeDlg::Services services)
{
    // Only this copy of the services is changed. `http` is declared before `window`, so the client
    // outlives the dialog that uses it.
    if (services.http == nullptr)
        services.http = &http;

    window = std::make_unique<BrekChangeWindow> (services);
    window->addComponentListener (this);
    juce::Component::setVisible (false);
}

ExchangeWindowHost::~ExchangeWindowHost()
{
    // Done while the window still exists, so its destruction cannot call back into a
    // half-destroyed host.
    window->removeComponentListener (this);
}

std::unique_ptr<ExchangeWindowHost> ExchangeWindowHost::CreateForProgram (SkinManager* skin, PresetManager* sequencer)
{
    // `http` stays null here, which makes the constructor use the host's own client.
    BrekChangeDlg::Services services;
    services.skin = skin;
    services.controls = Xj5ControlManager::getInstanceWithoutCreating();
    services.settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    services.images = Xj5ImageDepot::getInstanceWithoutCreating();
    services.sequencer = sequencer;
    return std::make_unique<ExchangeWindowHost> (services);
}

void ExchangeWindowHost::ShowWindow (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                                     const QORSysexMsg::PAYLOAD_GET_SYSINFO& systemInformation,
                                     juce::uint16 presetNumberOffset)
{
    // The host stands in the main window's content: its top-level component is the main window.
    auto* mainWindow = getTopLevelComponent();
    // A host without a parent is its own top-level component; null is passed then.
    window->ShowWindow (version, systemInformation, presetNumberOffset, mainWindow != this ? mainWindow : nullptr);
}

void ExchangeWindowHost::componentVisibilityChanged (juce::Component& component)
{
    juce::Component::setVisible (component.isVisible());
}
