/*
 * Lets tests read from and act on the X server directly, past the framework. Apart from
 * IgnoreXErrors, each public function opens its own connection to the default display and closes
 * it before returning, so the calls share no connection. Window ids belong to the server, which is
 * why a handle from the framework's connection works on these too. The error handler is the one
 * piece of shared state: it covers the whole process, and the functions that take a window rely on
 * it to see a failed request as a null or zero result.
 */
#include "support/gui/XlibCalls.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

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
        // With no source window the move is unconditional, and with the root as destination the
        // position is absolute. Pixels count from 0, so on a 1280 by 1024 screen the corner is
        // (1279, 1023).
        XWarpPointer (display, 0, RootWindow (display, screen), 0, 0, 0, 0, DisplayWidth (display, screen) - 1,
                      DisplayHeight (display, screen) - 1);
        XSync (display, False);
        XCloseDisplay (display);
    }

    juce::Image ReadWindowPixels (void* window, juce::Rectangle<int> area)
    {
        std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);
        if (display == nullptr || area.isEmpty())
            return {};

        // XDestroyImage is a macro and has no address to pass as a deleter, so a lambda wraps it.
        const auto destroy = [] (XImage* image) { XDestroyImage (image); };
        std::unique_ptr<XImage, decltype (destroy)> pixels (
            XGetImage (display.get(), (Window) (juce::pointer_sized_uint) window, area.getX(), area.getY(),
                       (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap),
            destroy);
        // The request fails, for example, when the area reaches outside the window or the window
        // is not mapped. Xlib's default error handler would end the process before this check is
        // reached.
        if (pixels == nullptr)
            return {};

        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                // The fixed shifts presume eight bits per channel with red on top: pixel 0x1B1D21
                // splits into 0x1B, 0x1D and 0x21. Coordinates here are relative to the area, not
                // to the window.
                const auto pixel = XGetPixel (pixels.get(), x, y);
                bits.setPixelColour (x, y,
                                     juce::Colour ((juce::uint8) ((pixel & pixels->red_mask) >> 16),
                                                   (juce::uint8) ((pixel & pixels->green_mask) >> 8),
                                                   (juce::uint8) (pixel & pixels->blue_mask)));
            }

        return image;
    }

    namespace
    {
        using DisplayConnection = std::unique_ptr<Display, int (*) (Display*)>;

        DisplayConnection OpenWithInputExtension()
        {
            DisplayConnection display (XOpenDisplay (nullptr), XCloseDisplay);
            int event = 0, error = 0, major = 0, minor = 0;
            // A display without the extension is closed and reported as null, so callers need just
            // one check for both failures.
            if (display != nullptr && XTestQueryExtension (display.get(), &event, &error, &major, &minor) == 0)
                display.reset();
            return display;
        }
    } // namespace

    bool ClickOnDisplay (void* window, juce::Point<int> position)
    {
        const auto display = OpenWithInputExtension();
        if (display == nullptr)
            return false;

        const auto root = DefaultRootWindow (display.get());
        int x = 0, y = 0;
        Window child = 0;
        // Fake motion takes screen coordinates, so the position is translated from the window to
        // the root first.
        if (XTranslateCoordinates (display.get(), (Window) (juce::pointer_sized_uint) window, root, position.x,
                                   position.y, &x, &y, &child)
            == 0)
            return false;

        // The move on its own first, as a hand arrives before it presses.
        XTestFakeMotionEvent (display.get(), -1, x, y, CurrentTime);
        // Waits until the server has handled the motion before the button events are sent.
        XSync (display.get(), False);
        XTestFakeButtonEvent (display.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent (display.get(), 1, False, CurrentTime);
        XSync (display.get(), False);
        return true;
    }

    bool HoldsKeyboardFocus (void* window)
    {
        DisplayConnection display (XOpenDisplay (nullptr), XCloseDisplay);
        if (display == nullptr)
            return false;

        Window focus = 0;
        int revert = 0;
        XGetInputFocus (display.get(), &focus, &revert);
        const auto target = (Window) (juce::pointer_sized_uint) window;
        const auto root = DefaultRootWindow (display.get());
        // PointerRoot (1) and None (0) are no window.
        while (focus > PointerRoot && focus != root)
        {
            // The focus may lie on a child of the window, so the search climbs from the focused
            // window through its parents. If the child of `window` has the focus, the first round
            // misses and the second matches; reaching the root means the focus is elsewhere.
            if (focus == target)
                return true;
            Window parent = 0, rootOfTree = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree (display.get(), focus, &rootOfTree, &parent, &children, &count) == 0)
                return false;
            // Only the parent is wanted, but Xlib allocates the list of children as well and
            // leaves the caller to free it.
            if (children != nullptr)
                XFree (children);
            focus = parent;
        }
        return false;
    }

    bool PressKeyOnDisplay (const char* keysymName, bool withControl)
    {
        const auto display = OpenWithInputExtension();
        if (display == nullptr)
            return false;

        const auto key = XKeysymToKeycode (display.get(), XStringToKeysym (keysymName));
        const auto control = XKeysymToKeycode (display.get(), XK_Control_L);
        // Code 0 means that no key produces the symbol. Both codes are checked before anything is
        // sent, so a failure leaves no key held down.
        if (key == 0 || (withControl && control == 0))
            return false;

        if (withControl)
            XTestFakeKeyEvent (display.get(), control, True, CurrentTime);
        XTestFakeKeyEvent (display.get(), key, True, CurrentTime);
        XTestFakeKeyEvent (display.get(), key, False, CurrentTime);
        // Control goes down first and comes up last, so that it encloses the key. Left down, it
        // would alter later key presses on this display.
        if (withControl)
            XTestFakeKeyEvent (display.get(), control, False, CurrentTime);
        XSync (display.get(), False);
        return true;
    }
} // namespace TestGui
