// Kept apart from the framework's headers: Xlib defines macros (None, Bool, Status) that clash with them.
#include "support/gui/XErrorHandling.h"

#include <X11/Xlib.h>

namespace TestGui
{
    void IgnoreXErrors()
    {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    }
} // namespace TestGui
