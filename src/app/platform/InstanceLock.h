#pragma once

#include <juce_core/juce_core.h>

// One running copy per user. The framework's single-instance lock is one file in /var/tmp for every user of the
// machine: another user's file makes the lock fail open (copies run side by side), and another user can hold it.
// This one is an advisory lock (flock) on "<application>.lock" in a folder of the user's own (the settings folder,
// whose file it guards), which no other user can take, hold or remove; it is held until the process ends, however
// it ends, and no child process inherits it.
class InstanceLock
{
public:
    enum class State
    {
        taken,
        heldByAnotherCopy,
        // Not taken for another reason: the copy runs, and says why (Failure).
        failed
    };

    InstanceLock (const juce::File& folder, const juce::String& applicationName);
    ~InstanceLock();

    State GetState() const { return m_state; }
    // What failed, for the user: the lock file and the system's reason.
    const juce::String& GetFailure() const { return m_failure; }

    // Held by another copy: tries again on the same file (the holder may have ended since).
    State TryAgain();

private:
    int m_file = -1;
    State m_state = State::failed;
    juce::String m_path;
    juce::String m_failure;

    JUCE_DECLARE_NON_COPYABLE (InstanceLock)
};
