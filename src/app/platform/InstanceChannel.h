#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// The word from a refused second start to the running copy of the program. The running copy listens on a
// local socket in a folder that only its user may enter; the refused start connects, writes its command line
// and closes. Only a peer of the same user is heard, and what is read is bounded: its size, and the time a
// writer may take. Neither end waits on the other longer than that time.
class InstanceChannel
{
public:
    static constexpr size_t commandLineLimit = 4096;
    static constexpr int writerPatienceMs = 2000;

    // This user's folder for the socket and the single-instance lock (InstanceLock), the first of: the
    // $XDG_RUNTIME_DIR; "<application>-<user id>" in /var/tmp (else /tmp); "<application>" in the home's
    // ".cache". Each is taken only where it is the user's own, closed to others, and the socket's name fits
    // there; the last two are made (mode 0700) when missing. None, said on stderr, when none is left.
    static juce::File DefaultFolder (const juce::String& applicationName);

    // A folder of this user's own that no one else may enter, where the socket's name fits.
    static bool IsUsable (const juce::File& folder, const juce::String& applicationName);

    // Listens in `folder`; each command line comes to `anotherStart` on the message thread. A socket left there
    // by an earlier run is replaced: only the holder of the single-instance lock listens.
    InstanceChannel (const juce::File& folder,
                     const juce::String& applicationName,
                     std::function<void (const juce::String& commandLine)> anotherStart);
    ~InstanceChannel();

    bool IsListening() const;

    // From a refused start: tells the copy that listens in `folder`; false when none is heard there within the
    // writer's time, whatever that copy does (a stopped copy accepts nothing).
    static bool Tell (const juce::File& folder, const juce::String& applicationName, const juce::String& commandLine);

private:
    class Listener;
    std::unique_ptr<Listener> m_listener;
};
