#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct xcb_connection_t;

// Without a window manager (a bare X server, a kiosk session) nobody gives the keyboard focus back when one of the
// program's windows closes (an alert, the About box, a chooser): the display hands it to the root window, keys go to
// whichever window lies under the pointer, and the framework takes its windows for unfocused. The next key or click
// that opens a view then focuses the window anew, and the display's word of that focus, read a moment later, makes
// the framework give the keys back to the component that had them before the closed window opened: over the view
// just shown or the cell just clicked. So when one of the program's windows has closed and no window holds the focus,
// the program's front window takes it at once, as a window manager would. Where another program's window holds it,
// or the user left the focus on the desktop while all the program's windows stayed, nothing is done.
class XFocusReturn final : private juce::FocusChangeListener
{
public:
    XFocusReturn();
    ~XFocusReturn() override;

    // False without a display: nothing is done.
    bool IsConnected() const { return m_connection != nullptr; }

    // Whether no window holds the display's keyboard focus (none, the root window, or the pointer's window).
    bool FocusIsUnheld() const;

private:
    void globalFocusChanged (juce::Component* focused) override;

    // Whether a window seen at the last change has gone since; notes the windows there are now.
    bool AWindowClosed();

    xcb_connection_t* m_connection = nullptr;
    // The root window of the program's screen.
    juce::uint32 m_root = 0;
    juce::Array<juce::ComponentPeer*> m_windows;
};
