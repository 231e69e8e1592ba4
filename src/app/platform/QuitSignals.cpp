#include "app/platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr std::array<int, 3> quitSignals { SIGTERM, SIGHUP, SIGINT };

    // Read by the handler: a lock-free atomic is safe to read there. None: the signal is dropped.
    std::atomic<int> noteWrite { -1 };

    void NoteQuitSignal (int)
    {
        const int savedErrno = errno;
        if (const int pipe = noteWrite.load(); pipe >= 0)
        {
            // A full pipe already holds a note: one is enough.
            const char note = 1;
            [[maybe_unused]] const auto written = write (pipe, &note, 1);
        }
        errno = savedErrno;
    }
} // namespace

QuitSignals::QuitSignals (std::function<void()> quitRequested) : m_quitRequested (std::move (quitRequested))
{
    int notes[2] = { -1, -1 };
    if (noteWrite.load() >= 0 || pipe2 (notes, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    m_noteRead = notes[0];
    m_noteWrite = notes[1];
    noteWrite = m_noteWrite;
    juce::LinuxEventLoop::registerFdCallback (m_noteRead, [this] (int) { TakeNotes(); });

    struct sigaction action
    {
    };
    action.sa_handler = NoteQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : quitSignals)
        sigaction (signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (m_noteRead < 0)
        return;

    // The handler stays: from here on it drops the signals. One that read the pipe's number just before may
    // still write to it, so the number is never freed (a file opened at exit could get it and take the byte):
    // it is turned into /dev/null, where the late byte goes harmlessly, and no closed pipe raises SIGPIPE.
    noteWrite = -1;
    juce::LinuxEventLoop::unregisterFdCallback (m_noteRead);
    // Without /dev/null both ends stay open and a late byte waits in the pipe.
    if (const int sink = open ("/dev/null", O_WRONLY | O_CLOEXEC); sink >= 0)
    {
        dup3 (sink, m_noteWrite, O_CLOEXEC);
        close (sink);
        close (m_noteRead);
    }
}

// Every note read so far makes one request: signals that came together are one quit.
void QuitSignals::TakeNotes()
{
    char notes[64];
    bool noted = false;
    while (read (m_noteRead, notes, sizeof notes) > 0)
        noted = true;

    if (noted && m_quitRequested)
        m_quitRequested();
}
