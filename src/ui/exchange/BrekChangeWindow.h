#pragma once

#include "ui/exchange/BrekChangeDlg.h"

// The preset exchange's own window on the desktop: a fixed-size document window titled "Brek-Change"
// around the exchange dialog, kept for the whole run; it is on the desktop only while shown. It first opens
// centred on the main window; its place is then kept in the settings. A lost MIDI connection resets the
// dialog and closes it.
class BrekChangeWindow : public juce::DocumentWindow
{
public:
    explicit BrekChangeWindow (const BrekChangeDlg::Services& services);
    ~BrekChangeWindow() override;

    // Shows the window; the first time, unless the settings keep its place, centred on `owner` (the main
    // window; the screen when null).
    void ShowWindow (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                     const QORSysexMsg::PAYLOAD_GET_SYSINFO& systemInformation,
                     juce::uint16 presetNumberOffset,
                     juce::Component* owner = nullptr);
    void closeButtonPressed() override;
    void UpdateMidiConnection (bool connected);

    BrekChangeDlg& GetDialog() { return dialog; }

private:
    // Fixed size, never above the screen's top, at least the title bar on screen at the bottom.
    class Constrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        void checkBounds (juce::Rectangle<int>& bounds,
                          const juce::Rectangle<int>& previous,
                          const juce::Rectangle<int>& limits,
                          bool top,
                          bool left,
                          bool bottom,
                          bool right) override;
        int titleBarHeight = 0;
    };

    BrekChangeDlg dialog;
    GlobalConfiguration* settings;
    Constrainer constrainer;
    bool connected = false;
    bool placed = false; // the window has a place of its own: kept in the settings, or shown before

    JUCE_DECLARE_NON_COPYABLE (BrekChangeWindow)
};
