#pragma once

#include <juce_events/juce_events.h>

struct xcb_connection_t;

// The framework reads its X connection only when the connection's socket has data, but Xlib reads ahead:
// whatever arrives while the framework waits for one of its replies (a pointer poll, the sync as a window
// closes) waits in Xlib's queue until something more comes. On a quiet display it can wait there for good: a
// close request that does nothing, the exposed area of a closed alert never repainted. A few times a second
// this sends a message of its own to one of the program's windows, from a connection of its own, so that the
// framework reads again and takes whatever waits. The framework ignores the message itself.
class XEventQueueWake final : private juce::Timer
{
public:
    static constexpr int intervalMs = 100;

    XEventQueueWake();
    ~XEventQueueWake() override;

    // False without a display: nothing is sent.
    bool IsConnected() const { return m_connection != nullptr; }

private:
    void timerCallback() override;

    xcb_connection_t* m_connection = nullptr;
    juce::uint32 m_messageType = 0;
};
