#pragma once

#include "online/http/CurlHttpClient.h"
#include "ui/exchange/BrekChangeWindow.h"
#include "ui/shell/views/ExchangeWindowView.h"

// The exchange window in the shell's view slot. The window is a desktop window of its own, never a child of
// the content, so this holder stands in the slot: it owns the window and the program's HTTPS client, and is
// "visible" exactly while the window is.
class ExchangeWindowHost : public ExchangeWindowView, private juce::ComponentListener
{
public:
    // `services.http` may be null: the program's own client (system certificate store) is used then.
    explicit ExchangeWindowHost (BrekChangeDlg::Services services);
    ~ExchangeWindowHost() override;

    // The program's window: the settings, the control manager and the image store are the singletons.
    static std::unique_ptr<ExchangeWindowHost> CreateForProgram (SkinManager* skin, PresetManager* sequencer);

    void ShowWindow (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                     const QORSysexMsg::PAYLOAD_GET_SYSINFO& systemInformation,
                     juce::uint16 presetNumberOffset) override;
    void UpdateMidiConnection (bool connected) override { window->UpdateMidiConnection (connected); }
    void CloseAsByButton() override { window->closeButtonPressed(); }

    BrekChangeWindow& GetWindow() { return *window; }

    juce::Rectangle<int> GetContentPosition() const override { return {}; }
    void ScalingFactorChanged (bool) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    void componentVisibilityChanged (juce::Component& component) override;

    CurlHttpClient http;
    std::unique_ptr<BrekChangeWindow> window;

    JUCE_DECLARE_NON_COPYABLE (ExchangeWindowHost)
};
