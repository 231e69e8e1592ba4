#include "support/gui/XlibCalls.h"

#include <X11/Xlib.h>

namespace TestGui
{
    void IgnoreXErrors()
    {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    }

    void ParkPointerInCorner()
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        const auto screen = DefaultScreen (display);
        XWarpPointer (display, 0, RootWindow (display, screen), 0, 0, 0, 0, DisplayWidth (display, screen) - 1,
                      DisplayHeight (display, screen) - 1);
        XSync (display, False);
        XCloseDisplay (display);
    }
} // namespace TestGui
