#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Input as the window system would deliver it: through the peer of the target's window and the desktop's
// main mouse source, so hit-testing, focus on click, enter and exit, listeners and key listeners all run.
// The target must be showing in a window (TestWindow). Positions are in the target's own coordinates; the
// default is its centre. Event times increase strictly. A press starts a gesture from the clock, well after the
// previous event, so single clicks are never taken for a double click; what follows it up to the release (moves,
// the release, a double click's second press) comes at a hand's pace whatever the clock does meanwhile, so a loaded
// machine turns no click into a drag and no double click into two clicks.
namespace TestGui
{
    void MoveMouse (juce::Component& target, juce::Point<int> position);
    void MoveMouse (juce::Component& target);

    // Press and release of the left button, or of the buttons given (e.g. ModifierKeys::rightButtonModifier).
    void PressMouse (juce::Component& target,
                     juce::Point<int> position,
                     int buttons = juce::ModifierKeys::leftButtonModifier);
    // A move with the buttons held, as after PressMouse: the pressed component receives it as a drag.
    void DragMouse (juce::Component& target,
                    juce::Point<int> position,
                    int buttons = juce::ModifierKeys::leftButtonModifier);
    void ReleaseMouse (juce::Component& target, juce::Point<int> position);
    void
    Click (juce::Component& target, juce::Point<int> position, int buttons = juce::ModifierKeys::leftButtonModifier);
    void Click (juce::Component& target);
    void DoubleClick (juce::Component& target);
    void DoubleClick (juce::Component& target, juce::Point<int> position);

    // Clicks (1 single, 2 double) as a user's hand makes them in the running program: the message loop runs
    // after each press and release, so what an event posts (change messages that post further ones) is
    // delivered before the next event and nothing coalesces. The presses follow each other well inside the
    // double-click time however long the deliveries take.
    void ClickDelivered (juce::Component& target, juce::Point<int> position, int clicks = 1);

    // One wheel movement over the target; a positive deltaY moves up.
    void Wheel (juce::Component& target, float deltaX, float deltaY);

    // A key press to whatever has the keyboard focus in the window of `anyComponentInWindow`; whether a
    // component used it.
    bool PressKey (juce::Component& anyComponentInWindow, const juce::KeyPress& key);

    // Focus as the window system changes it; whether the target (or a child) holds it afterwards.
    bool GiveFocus (juce::Component& target);
    void RemoveFocus();
} // namespace TestGui
