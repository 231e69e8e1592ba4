#include "app/platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::InstanceLock (const juce::File& folder, const juce::String& applicationName)
    : m_path (folder.getChildFile (applicationName + ".lock").getFullPathName())
{
    m_file = open (m_path.toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (m_file < 0)
    {
        m_failure = m_path + ": " + juce::String (std::strerror (errno));
        return;
    }

    // The folder is the user's own; a file that is not (put there while it was open to others) is no lock.
    struct stat info
    {
    };
    if (fstat (m_file, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_uid != geteuid())
    {
        m_failure = m_path + ": not a file of this user's own";
        close (m_file);
        m_file = -1;
        return;
    }

    TryAgain();
}

InstanceLock::State InstanceLock::TryAgain()
{
    if (m_file < 0 || m_state == State::taken)
        return m_state;

    int locked = -1;
    do
        locked = flock (m_file, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);

    if (locked == 0)
        m_state = State::taken;
    else if (errno == EWOULDBLOCK)
        m_state = State::heldByAnotherCopy;
    else
    {
        m_state = State::failed;
        m_failure = m_path + ": " + juce::String (std::strerror (errno));
        close (m_file);
        m_file = -1;
    }
    return m_state;
}

// The file stays: removing a lock file races with the next copy that opens it.
InstanceLock::~InstanceLock()
{
    if (m_file >= 0)
        close (m_file);
}
