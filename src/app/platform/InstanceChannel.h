#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// The word from a refused second start to the running copy of the program. The framework's single-instance
// lock works on Linux, but its message to the running copy is a stub there, so the running copy never hears of
// the second start. The running copy listens on a local socket in a folder that only its user may enter; the
// refused start connects, writes its command line and closes. Only a peer of the same user is heard, and what
// is read is bounded: its size, and the time a writer may take.
class InstanceChannel
{
public:
    static constexpr size_t commandLineLimit = 4096;
    static constexpr int writerPatienceMs = 2000;

    // This user's folder for the socket: $XDG_RUNTIME_DIR when it is the user's own and closed to others; else
    // "<application>-<user id>", made closed to others, in the folder of the framework's lock (/var/tmp, else
    // /tmp). None when that folder is not safely the user's.
    static juce::File DefaultFolder (const juce::String& applicationName);

    // Listens in `folder`; each command line comes to `anotherStart` on the message thread. A socket left there
    // by an earlier run is replaced: only the holder of the single-instance lock listens.
    InstanceChannel (const juce::File& folder,
                     const juce::String& applicationName,
                     std::function<void (const juce::String& commandLine)> anotherStart);
    ~InstanceChannel();

    bool IsListening() const;

    // From a refused start: tells the copy that listens in `folder`; false when none is heard there.
    static bool Tell (const juce::File& folder, const juce::String& applicationName, const juce::String& commandLine);

private:
    class Listener;
    std::unique_ptr<Listener> m_listener;
};
