#include "app/platform/XFocusReturn.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace
{
    // A window of the program's that can take the keys: shown, not minimised, neither a tooltip nor a menu.
    juce::ComponentPeer* KeyWindow (juce::Component* component)
    {
        auto* peer = component != nullptr && component->isShowing() ? component->getPeer() : nullptr;
        if (peer == nullptr || peer->isMinimised())
            return nullptr;
        const auto passive = juce::ComponentPeer::windowIgnoresKeyPresses | juce::ComponentPeer::windowIsTemporary;
        return (peer->getStyleFlags() & passive) == 0 ? peer : nullptr;
    }

    // The window a window manager would focus: the modal one the others wait for, else the frontmost.
    juce::ComponentPeer* FrontWindow()
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            if (auto* peer = KeyWindow (modal->getTopLevelComponent()))
                return peer;

        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* peer = KeyWindow (desktop.getComponent (i)))
                return peer;
        return nullptr;
    }
} // namespace

XFocusReturn::XFocusReturn()
{
    // The screen the display's name gives (":0.1" is the second), which is the framework's: its root is where
    // the focus goes when a window closes.
    int screen = 0;
    auto* connection = xcb_connect (nullptr, &screen);
    const auto* setup = xcb_connection_has_error (connection) == 0 ? xcb_get_setup (connection) : nullptr;
    auto roots = setup != nullptr ? xcb_setup_roots_iterator (setup) : xcb_screen_iterator_t {};
    for (; roots.rem > 0 && screen > 0; --screen)
        xcb_screen_next (&roots);
    if (roots.rem <= 0)
    {
        xcb_disconnect (connection);
        return;
    }

    m_root = roots.data->root;
    m_connection = connection;
    AWindowClosed();
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

XFocusReturn::~XFocusReturn()
{
    if (m_connection == nullptr)
        return;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    xcb_disconnect (m_connection);
}

bool XFocusReturn::FocusIsUnheld() const
{
    if (m_connection == nullptr)
        return false;

    auto* reply = xcb_get_input_focus_reply (m_connection, xcb_get_input_focus (m_connection), nullptr);
    if (reply == nullptr)
        return false;
    const auto focus = reply->focus;
    std::free (reply);
    return focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == m_root;
}

bool XFocusReturn::AWindowClosed()
{
    bool closed = false;
    for (auto* window : m_windows)
        closed = closed || ! juce::ComponentPeer::isValidPeer (window);

    m_windows.clearQuick();
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        m_windows.add (juce::ComponentPeer::getPeer (i));
    return closed;
}

void XFocusReturn::globalFocusChanged (juce::Component*)
{
    // Told after every change of the framework's focus, and after a window went away.
    if (! AWindowClosed() || ! FocusIsUnheld())
        return;
    if (auto* peer = FrontWindow())
        peer->grabFocus();
}
