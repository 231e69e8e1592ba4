#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestGui
{
    // Holds the keyboard's modifier keys (as juce::ModifierKeys::getCurrentModifiers reports them) for the
    // life of the object, then puts the previous state back. Mouse buttons are left as they are.
    class ScopedModifierKeys
    {
    public:
        explicit ScopedModifierKeys (int keyFlags) : m_previous (juce::ModifierKeys::currentModifiers)
        {
            juce::ModifierKeys::currentModifiers =
                m_previous.withOnlyMouseButtons().withFlags (keyFlags & juce::ModifierKeys::allKeyboardModifiers);
        }

        ~ScopedModifierKeys() { juce::ModifierKeys::currentModifiers = m_previous; }

        ScopedModifierKeys (const ScopedModifierKeys&) = delete;
        ScopedModifierKeys& operator= (const ScopedModifierKeys&) = delete;

    private:
        const juce::ModifierKeys m_previous;
    };
} // namespace TestGui
