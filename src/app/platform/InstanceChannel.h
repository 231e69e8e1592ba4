#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// The word from a refused second start to the running copy of the program. The running copy listens on a local
// socket in a folder that only its user may enter; the refused start connects, writes its command line and closes.
// Only a peer of the same user is heard, and what is read is bounded: its size, and the time a writer may take.
// Neither end waits on the other longer than that time.
//
// The running copy notes the socket's folder beside its single-instance lock, where every start of the user looks:
// the folder a start would pick depends on its environment ($XDG_RUNTIME_DIR is set in a desktop session, not always
// in a terminal or over ssh) and on what exists and works at that moment (a folder full, read-only or squatted).
// The socket itself cannot lie beside the lock: that folder's path may be too long for a socket's name.
class InstanceChannel
{
public:
    static constexpr size_t commandLineLimit = 4096;
    static constexpr int writerPatienceMs = 2000;

    // This user's places for the socket, in order of preference: the $XDG_RUNTIME_DIR; "<application>-<user id>" in
    // /var/tmp (else /tmp); "<application>" in the home's ".cache". Nothing is made here.
    static juce::Array<juce::File> DefaultFolders (const juce::String& applicationName);

    // A folder of this user's own that no one else may enter, where the socket's name fits.
    static bool IsUsable (const juce::File& folder, const juce::String& applicationName);

    // Listens in the first of `folders` where it can: one that is usable (IsUsable) and where the socket can be
    // made; one that is missing is made (mode 0700) where no other user can put an entry in its place. Where it
    // listens is noted in `noteFolder` (TellNoted). A socket left by an earlier run is replaced: only the holder of
    // the single-instance lock listens. Each command line comes to `anotherStart` on the message thread.
    InstanceChannel (const juce::Array<juce::File>& folders,
                     const juce::File& noteFolder,
                     const juce::String& applicationName,
                     std::function<void (const juce::String& commandLine)> anotherStart);
    // Listens in `folder` alone, noted nowhere.
    InstanceChannel (const juce::File& folder,
                     const juce::String& applicationName,
                     std::function<void (const juce::String& commandLine)> anotherStart);
    ~InstanceChannel();

    bool IsListening() const;
    // Why it does not listen, for the user: each folder tried and the system's reason.
    const juce::String& GetFailure() const { return m_failure; }

    // From a refused start: tells the copy that listens in `folder`; false when none is heard there within the
    // writer's time, whatever that copy does (a stopped copy accepts nothing).
    static bool Tell (const juce::File& folder, const juce::String& applicationName, const juce::String& commandLine);
    // Tells the copy whose place is noted in `noteFolder`; false as Tell, and where no note of this user's own is.
    static bool
    TellNoted (const juce::File& noteFolder, const juce::String& applicationName, const juce::String& commandLine);

private:
    // Empty when it listens in `folder`; otherwise why not.
    juce::String Listen (const juce::File& folder,
                         const juce::String& applicationName,
                         std::function<void (const juce::String&)>& anotherStart);

    class Listener;
    std::unique_ptr<Listener> m_listener;
    juce::String m_failure;
};
