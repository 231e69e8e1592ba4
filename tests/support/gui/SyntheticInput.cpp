#include "support/gui/SyntheticInput.h"

#include "support/gui/MessagePump.h"

#include <functional>

namespace TestGui
{
    namespace
    {
        juce::int64 lastEventTime = 0;

        // A gesture starts from the clock, `gap` after the previous event at the least.
        juce::int64 GestureStartTime (juce::int64 gap)
        {
            lastEventTime = juce::jmax (juce::Time::currentTimeMillis(), lastEventTime + gap);
            return lastEventTime;
        }

        // The events of one gesture follow each other at the pace of a hand, whatever time a loaded machine lets
        // pass between them: the framework takes a press held past 300 ms for a drag, and presses further apart than
        // its double-click time (400 ms) for separate clicks. A double click spans three steps.
        juce::int64 NextTimeInGesture()
        {
            constexpr juce::int64 handStep = 40;
            lastEventTime += handStep;
            return lastEventTime;
        }

        // The framework counts a press as a further click of the previous press within its double-click time, and of
        // the one before within twice that: a gesture starts later, so it never continues the one before.
        const juce::int64 clickGap = 2 * juce::MouseEvent::getDoubleClickTimeout();

        juce::ComponentPeer& PeerOf (juce::Component& target)
        {
            auto* peer = target.getPeer();
            jassert (peer != nullptr); // the target must be showing in a window
            return *peer;
        }

        juce::Point<float> InPeer (juce::Component& target, juce::Point<int> position)
        {
            auto& top = PeerOf (target).getComponent();
            return top.getLocalPoint (&target, position.toFloat());
        }

        juce::Point<int> Centre (juce::Component& target)
        {
            return target.getLocalBounds().getCentre();
        }

        void SendMouse (juce::Component& target, juce::Point<int> position, int buttons, juce::int64 time)
        {
            // The buttons held are noted where the window system's own events note them: an enter or leave event
            // from the display's pointer then sees the press and leaves it alone, as it does for a real one.
            const auto mods = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons);
            juce::ModifierKeys::currentModifiers = mods;
            PeerOf (target).handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, InPeer (target, position),
                                              mods, juce::MouseInputSource::defaultPressure,
                                              juce::MouseInputSource::defaultOrientation, time);
        }

        // `clicks` presses and releases in one place, as one gesture; `between` runs after each of them.
        void Clicks (juce::Component& target,
                     juce::Point<int> position,
                     int buttons,
                     int clicks,
                     const std::function<void()>& between)
        {
            juce::Component::SafePointer<juce::Component> safe (&target);
            PressMouse (target, position, buttons);
            for (int click = 1;; ++click)
            {
                between();
                if (safe == nullptr)
                    return;
                ReleaseMouse (target, position);
                between();
                if (click >= clicks || safe == nullptr)
                    return;
                SendMouse (target, position, buttons, NextTimeInGesture());
            }
        }
    } // namespace

    void MoveMouse (juce::Component& target, juce::Point<int> position)
    {
        SendMouse (target, position, 0, GestureStartTime (1));
    }

    void MoveMouse (juce::Component& target)
    {
        MoveMouse (target, Centre (target));
    }

    void PressMouse (juce::Component& target, juce::Point<int> position, int buttons)
    {
        SendMouse (target, position, 0, GestureStartTime (clickGap));
        SendMouse (target, position, buttons, NextTimeInGesture());
    }

    void DragMouse (juce::Component& target, juce::Point<int> position, int buttons)
    {
        SendMouse (target, position, buttons, NextTimeInGesture());
    }

    void ReleaseMouse (juce::Component& target, juce::Point<int> position)
    {
        SendMouse (target, position, 0, NextTimeInGesture());
    }

    void Click (juce::Component& target, juce::Point<int> position, int buttons)
    {
        Clicks (target, position, buttons, 1, [] {});
    }

    void Click (juce::Component& target)
    {
        Click (target, Centre (target));
    }

    void DoubleClick (juce::Component& target)
    {
        DoubleClick (target, Centre (target));
    }

    void DoubleClick (juce::Component& target, juce::Point<int> position)
    {
        Clicks (target, position, juce::ModifierKeys::leftButtonModifier, 2, [] {});
    }

    void ClickDelivered (juce::Component& target, juce::Point<int> position, int clicks)
    {
        // A cell's change message makes its list post one, which makes the list's owner post one.
        constexpr int messageChainDepth = 4;
        Clicks (target, position, juce::ModifierKeys::leftButtonModifier, clicks,
                []
                {
                    for (int round = 0; round < messageChainDepth; ++round)
                        DispatchPendingMessages();
                });
    }

    void Wheel (juce::Component& target, float deltaX, float deltaY)
    {
        MoveMouse (target);
        juce::MouseWheelDetails wheel;
        wheel.deltaX = deltaX;
        wheel.deltaY = deltaY;
        wheel.isReversed = false;
        wheel.isSmooth = false;
        wheel.isInertial = false;
        PeerOf (target).handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                                          InPeer (target, Centre (target)), NextTimeInGesture(), wheel);
    }

    bool PressKey (juce::Component& anyComponentInWindow, const juce::KeyPress& key)
    {
        return PeerOf (anyComponentInWindow).handleKeyPress (key);
    }

    bool GiveFocus (juce::Component& target)
    {
        target.grabKeyboardFocus();
        return target.hasKeyboardFocus (true);
    }

    void RemoveFocus()
    {
        juce::Component::unfocusAllComponents();
    }
} // namespace TestGui
