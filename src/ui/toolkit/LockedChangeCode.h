#pragma once

#include <juce_core/juce_core.h>

// A view's change code: set before the change message goes out and read by its listeners, which may run on
// another thread than the one that set it.
class LockedChangeCode
{
public:
    int Get() const
    {
        const juce::ScopedLock sl (m_lock);
        return m_code;
    }

    void Set (int code)
    {
        const juce::ScopedLock sl (m_lock);
        m_code = code;
    }

private:
    juce::CriticalSection m_lock;
    int m_code = 0;
};
