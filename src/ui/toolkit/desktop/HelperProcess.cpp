#include "ui/toolkit/desktop/HelperProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

struct HelperProcess::STATE
{
    juce::WaitableEvent ended { true };
    juce::CriticalSection lock; // held while the helper is reaped, so that Stop never signals a reused id
    pid_t pid = 0;
    bool reaped = false;
    RESULT result;
};

// Reads the helper's output to its end, keeping at most the limit, then waits for its exit without reaping it
// (the id stays the helper's while Stop may still signal it) and reaps it under the lock.
void HelperProcess::Await (const std::shared_ptr<STATE>& state, int outputRead)
{
    std::string kept;
    if (outputRead >= 0)
    {
        char buffer[4096];
        for (;;)
        {
            const auto got = read (outputRead, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            kept.append (buffer, std::min ((size_t) got, HelperProcess::outputLimit - kept.size()));
        }
        close (outputRead);
    }

    siginfo_t info {};
    while (waitid (P_PID, (id_t) state->pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR)
    {
    }

    {
        const juce::ScopedLock sl (state->lock);
        int status = 0;
        const bool collected = waitpid (state->pid, &status, 0) == state->pid;
        state->reaped = true;
        state->result.exited = collected && WIFEXITED (status);
        state->result.exitCode = state->result.exited ? WEXITSTATUS (status) : -1;
        state->result.output = std::move (kept);
    }
    state->ended.signal();
}

HelperProcess::HelperProcess() : m_state (std::make_shared<STATE>()) {}

HelperProcess::~HelperProcess() = default;

juce::File HelperProcess::Find (const juce::String& name)
{
    if (name.isEmpty() || name.containsChar ('/'))
        return {};

    // Only absolute folders: an empty or relative entry of PATH would make the working folder decide.
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (juce::File::isAbsolutePath (folder))
        {
            const auto candidate = juce::File (folder).getChildFile (name);
            if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                return candidate;
        }

    return {};
}

bool HelperProcess::Start (const juce::File& program, const juce::StringArray& arguments, bool keepOutput)
{
    if (m_state->pid != 0 || ! program.existsAsFile())
        return false;

    int output[2] = { -1, -1 };
    if (keepOutput && pipe2 (output, O_CLOEXEC) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (keepOutput)
        posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The framework opens descriptors without close-on-exec (its message queue among them).
    posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);

    // The helper starts with the system's signal handling, whatever the program set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t noSignals, defaultSignals;
    sigemptyset (&noSignals);
    sigemptyset (&defaultSignals);
    for (const int signal : { SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD })
        sigaddset (&defaultSignals, signal);
    posix_spawnattr_setsigmask (&attributes, &noSignals);
    posix_spawnattr_setsigdefault (&attributes, &defaultSignals);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words { program.getFullPathName().toStdString() };
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    pid_t pid = 0;
    const int failed = posix_spawn (&pid, words.front().c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    if (keepOutput)
        close (output[1]);

    if (failed != 0)
    {
        if (keepOutput)
            close (output[0]);
        return false;
    }

    m_state->pid = pid;
    std::thread ([state = m_state, outputRead = output[0]] { Await (state, outputRead); }).detach();
    return true;
}

bool HelperProcess::WaitForEnd (int milliseconds) const
{
    return m_state->pid != 0 && m_state->ended.wait (milliseconds);
}

HelperProcess::RESULT HelperProcess::GetResult() const
{
    const juce::ScopedLock sl (m_state->lock);
    return m_state->result;
}

void HelperProcess::Stop()
{
    const juce::ScopedLock sl (m_state->lock);
    // Its session has its id as group id: whatever it started goes with it.
    if (m_state->pid > 0 && ! m_state->reaped)
        kill (-m_state->pid, SIGTERM);
}
