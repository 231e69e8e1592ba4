#include "app/platform/XEventQueueWake.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace
{
    // An atom of its own: with none, a display without a window manager could make the message read as a
    // window manager's close request (whose atoms the framework then holds as none).
    const char* const wakeAtomName = "_XJ5_EDIT_WAKE";
} // namespace

XEventQueueWake::XEventQueueWake()
{
    auto* connection = xcb_connect (nullptr, nullptr);
    if (xcb_connection_has_error (connection) != 0)
    {
        xcb_disconnect (connection);
        return;
    }

    const auto cookie = xcb_intern_atom (connection, 0, (uint16_t) std::strlen (wakeAtomName), wakeAtomName);
    auto* reply = xcb_intern_atom_reply (connection, cookie, nullptr);
    if (reply == nullptr)
    {
        xcb_disconnect (connection);
        return;
    }

    m_messageType = reply->atom;
    std::free (reply);
    m_connection = connection;
    startTimer (intervalMs);
}

XEventQueueWake::~XEventQueueWake()
{
    stopTimer();
    if (m_connection != nullptr)
        xcb_disconnect (m_connection);
}

void XEventQueueWake::timerCallback()
{
    // Any of the program's windows will do: they all share the framework's one connection.
    auto* peer = juce::ComponentPeer::getNumPeers() > 0 ? juce::ComponentPeer::getPeer (0) : nullptr;
    if (peer != nullptr)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = (xcb_window_t) (juce::pointer_sized_uint) peer->getNativeHandle();
        message.type = m_messageType;
        xcb_send_event (m_connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                        reinterpret_cast<const char*> (&message));
        xcb_flush (m_connection);
    }

    // Nothing is asked of this connection; what comes back (an error for a window just closed) is dropped.
    while (auto* event = xcb_poll_for_event (m_connection))
        std::free (event);
}
