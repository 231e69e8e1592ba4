/*
 * Wraps the exchange dialog in a fixed-size desktop window. Showing hands the dialog its device
 * data first, then places the window and puts it on the desktop; closing saves the place and takes
 * both down again. A lost MIDI connection closes along the same path as the close button.
 */
#include "ui/exchange/BrekChangeWindow.h"

#include "device/model/settings/GlobalConfiguration.h"

BrekChangeWindow::BrekChangeWindow (const BrekChangeDlg::Services& services)
    : juce::DocumentWindow ("Brek-Change", juce::Colours::black, juce::DocumentWindow::closeButton, false)
    , dialog (services)
    , settings (services.settings)
{
    setResizable (false, false);
    setUsingNativeTitleBar (false);
    dialog.ShowCloseButton (false);
    setContentNonOwned (&dialog, true);

    // Minimum and maximum are both the size that fitting the dialog just gave, so
    // setContentNonOwned must come first.
    constrainer.setSizeLimits (getWidth(), getHeight(), getWidth(), getHeight());
    constrainer.titleBarHeight = getTitleBarHeight();
    setConstrainer (&constrainer);

    // Restored after the constrainer is set, so a saved place is held to the same limits. An
    // unreadable string leaves `placed` false and the first showing centres the window.
    if (settings != nullptr && settings->brekChangeWindowState.isNotEmpty())
        placed = restoreWindowStateFromString (settings->brekChangeWindowState);
}

BrekChangeWindow::~BrekChangeWindow()
{
    // The base class keeps plain pointers to both members, which are destroyed before it.
    setConstrainer (nullptr);
    clearContentComponent();
}

void BrekChangeWindow::Constrainer::checkBounds (juce::Rectangle<int>& bounds,
                                                 const juce::Rectangle<int>& previous,
                                                 const juce::Rectangle<int>& limits,
                                                 bool top,
                                                 bool left,
                                                 bool bottom,
                                                 bool right)
{
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, top, left, bottom, right);
    if (limits.isEmpty())
        return;

    // With limits from 0 to 1080 and a title bar of 26, y stays within 0 to 1054. The inner jmax
    // keeps the range valid when the limits are lower than the title bar.
    bounds.setY (
        juce::jlimit (limits.getY(), juce::jmax (limits.getY(), limits.getBottom() - titleBarHeight), bounds.getY()));
}

void BrekChangeWindow::ShowWindow (const QORSysexMsg::PAYLOAD_QUERY_VERSION& version,
                                   const QORSysexMsg::PAYLOAD_GET_SYSINFO& systemInformation,
                                   juce::uint16 presetNumberOffset,
                                   juce::Component* owner)
{
    dialog.ShowDlg (version, systemInformation, presetNumberOffset);
    if (! placed)
    {
        centreAroundComponent (owner, getWidth(), getHeight());
        placed = true;
    }
    if (! isOnDesktop())
        addToDesktop();
    setVisible (true);
    toFront (true);
}

void BrekChangeWindow::closeButtonPressed()
{
    if (settings != nullptr)
        settings->brekChangeWindowState = getWindowStateAsString();
    dialog.HideDlg();
    setVisible (false);
    // A window on the desktop keeps a native window and its repaint timer even while hidden.
    removeFromDesktop();
}

void BrekChangeWindow::UpdateMidiConnection (bool isConnected)
{
    // Acts only on the change from connected to not connected; repeated reports of no connection
    // do nothing.
    if (connected && ! isConnected)
    {
        dialog.ResetState (true);
        closeButtonPressed();
    }
    connected = isConnected;
}
