#pragma once

#include <juce_graphics/juce_graphics.h>

// The few calls tests make to Xlib itself, in a file of their own: Xlib defines macros (None, Bool, Status,
// KeyPress) that clash with the framework's headers.
namespace TestGui
{
    // Without a window manager (bare Xvfb) the atoms that the framework sets on a new window do not exist,
    // and Xlib's default handler ends the process on the first such error. The program itself runs with
    // the framework's handler, which ignores them; tests that open windows install the same.
    void IgnoreXErrors();

    // Moves the display's own pointer to the screen's bottom-right corner, where no test window lies. Left
    // where the server put it (the screen's centre), the pointer lies inside most test windows: each window
    // mapped or unmapped over it makes the server send enter and leave events, which the framework takes
    // for the user's mouse and which end a synthetic press half-way or light a widget (a paint counted).
    void ParkPointerInCorner();

    // What the display shows of the X window `window` (a peer's native handle) in `area`, in the window's
    // own pixels, read back from the server: what a user sees there, whatever the framework believes it drew.
    // An invalid image when the window cannot be read.
    juce::Image ReadWindowPixels (void* window, juce::Rectangle<int> area);

    // Input as the user's hand gives it: real pointer and key events, made by the display server itself (its
    // XTEST extension) and sent to whichever window the server picks (the one under the pointer, the one with
    // the keyboard focus), never handed to the framework directly. Whether the display took them.
    //
    // Moves the pointer to `position` in the X window `window` (a peer's native handle) and clicks the left
    // button there.
    bool ClickOnDisplay (void* window, juce::Point<int> position);
    // Whether the display gives its keys to the X window `window` or one of its children: the window system's
    // keyboard focus, whatever the framework believes.
    bool HoldsKeyboardFocus (void* window);
    // Presses and releases the key of `keysymName` (an X key name: "Escape", "p", "c"), with Control held if
    // asked.
    bool PressKeyOnDisplay (const char* keysymName, bool withControl = false);
} // namespace TestGui
