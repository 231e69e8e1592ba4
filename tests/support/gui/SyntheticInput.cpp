#include "support/gui/SyntheticInput.h"

#include "support/gui/MessagePump.h"

namespace TestGui
{
    namespace
    {
        juce::int64 lastEventTime = 0;

        // The time of the next event; a click starts well after the previous one so it stays single.
        juce::int64 NextEventTime (juce::int64 gap = 1)
        {
            lastEventTime = juce::jmax (juce::Time::currentTimeMillis(), lastEventTime + gap);
            return lastEventTime;
        }

        // `gap` after the previous event, whatever time passed meanwhile: the pace of the user's hand.
        juce::int64 EventTimeAfterLast (juce::int64 gap)
        {
            lastEventTime += gap;
            return lastEventTime;
        }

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
    } // namespace

    void MoveMouse (juce::Component& target, juce::Point<int> position)
    {
        SendMouse (target, position, 0, NextEventTime());
    }

    void MoveMouse (juce::Component& target)
    {
        MoveMouse (target, Centre (target));
    }

    void PressMouse (juce::Component& target, juce::Point<int> position, int buttons)
    {
        MoveMouse (target, position);
        SendMouse (target, position, buttons, NextEventTime (clickGap));
    }

    void DragMouse (juce::Component& target, juce::Point<int> position, int buttons)
    {
        SendMouse (target, position, buttons, NextEventTime());
    }

    void ReleaseMouse (juce::Component& target, juce::Point<int> position)
    {
        SendMouse (target, position, 0, NextEventTime());
    }

    void Click (juce::Component& target, juce::Point<int> position, int buttons)
    {
        juce::Component::SafePointer<juce::Component> safe (&target);
        PressMouse (target, position, buttons);
        if (safe != nullptr)
            ReleaseMouse (target, position);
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
        Click (target, position);
        SendMouse (target, position, juce::ModifierKeys::leftButtonModifier, NextEventTime());
        SendMouse (target, position, 0, NextEventTime());
    }

    void ClickDelivered (juce::Component& target, juce::Point<int> position, int clicks)
    {
        // A cell's change message makes its list post one, which makes the list's owner post one.
        constexpr int messageChainDepth = 4;
        constexpr juce::int64 pressToRelease = 60, releaseToPress = 90;
        const auto deliver = []
        {
            for (int round = 0; round < messageChainDepth; ++round)
                DispatchPendingMessages();
        };

        juce::Component::SafePointer<juce::Component> safe (&target);
        PressMouse (target, position);
        for (int click = 1;; ++click)
        {
            deliver();
            if (safe == nullptr)
                return;
            SendMouse (target, position, 0, EventTimeAfterLast (pressToRelease));
            deliver();
            if (click >= clicks || safe == nullptr)
                return;
            SendMouse (target, position, juce::ModifierKeys::leftButtonModifier, EventTimeAfterLast (releaseToPress));
        }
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
                                          InPeer (target, Centre (target)), NextEventTime(), wheel);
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
