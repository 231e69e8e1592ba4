#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "ui/shell/ShellView.h"

// The preset-exchange window as the shell drives it: a window of its own on the desktop, not a child
// of the content.
class ExchangeWindowView : public ShellView
{
public:
    // Shows the window for the connected device (the exchange command), searching on its first showing.
    virtual void ShowWindow (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                             const QORSysexMsg::PAYLOAD_GET_SYSINFO& systemInformation,
                             juce::uint16 presetNumberOffset) = 0;
    virtual void UpdateMidiConnection (bool connected) = 0;
    // Closes the window as its close button does.
    virtual void CloseAsByButton() = 0;
};
