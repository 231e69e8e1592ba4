#include "app/platform/InstanceChannel.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    // A folder of this user that no one else may enter (the socket in it is then this user's alone).
    bool IsOwnClosedFolder (const juce::File& folder)
    {
        struct stat info
        {
        };
        return folder != juce::File() && lstat (folder.getFullPathName().toRawUTF8(), &info) == 0
               && S_ISDIR (info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
    }

    bool SocketAddress (const juce::File& folder, const juce::String& applicationName, sockaddr_un& address)
    {
        const auto path = folder.getChildFile (applicationName + ".socket").getFullPathName().toStdString();
        address = {};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return false;

        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

    bool PeerIsThisUser (int socket)
    {
        ucred peer {};
        socklen_t size = sizeof peer;
        return getsockopt (socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
    }

    void SetTimeout (int socket, int option, int milliseconds)
    {
        const timeval limit { milliseconds / 1000, (milliseconds % 1000) * 1000 };
        setsockopt (socket, SOL_SOCKET, option, &limit, sizeof limit);
    }
} // namespace

// Waits for second starts on a thread of its own, so that a writer that takes its time holds up no window.
class InstanceChannel::Listener final : private juce::Thread
{
public:
    using Call = std::function<void (const juce::String&)>;

    Listener (int socket, std::string path, Call anotherStart)
        : juce::Thread ("Instance channel")
        , m_socket (socket)
        , m_path (std::move (path))
        , m_anotherStart (std::make_shared<Call> (std::move (anotherStart)))
    {
        if (pipe2 (m_wake, O_CLOEXEC) == 0)
            startThread();
    }

    ~Listener() override
    {
        if (m_wake[1] >= 0)
        {
            const char wake = 1;
            [[maybe_unused]] const auto written = write (m_wake[1], &wake, 1);
        }
        // At most one writer's time: the wake ends the wait for the next.
        stopThread (2 * writerPatienceMs);
        m_anotherStart.reset();

        unlink (m_path.c_str());
        close (m_socket);
        for (const int end : m_wake)
            if (end >= 0)
                close (end);
    }

    bool IsListening() const { return isThreadRunning(); }

private:
    void run() override
    {
        for (;;)
        {
            pollfd waits[2] = { { m_socket, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
            if (poll (waits, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }

            if (waits[1].revents != 0 || threadShouldExit())
                return;
            if ((waits[0].revents & POLLIN) != 0)
                Hear();
        }
    }

    void Hear()
    {
        const int peer = accept4 (m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return;

        std::string text;
        bool heard = false;
        if (PeerIsThisUser (peer))
        {
            SetTimeout (peer, SO_RCVTIMEO, writerPatienceMs);
            char buffer[512];
            for (;;)
            {
                const auto got = recv (peer, buffer, sizeof buffer, 0);
                if (got < 0 && errno == EINTR)
                    continue;
                // A writer that stops short of its end (or takes too long) has said nothing.
                if (got <= 0)
                {
                    heard = got == 0;
                    break;
                }

                text.append (buffer, std::min ((size_t) got, commandLineLimit - text.size()));
                if (text.size() == commandLineLimit)
                {
                    heard = true;
                    break;
                }
            }
        }
        close (peer);

        if (! heard)
            return;

        // Delivered on the message thread while the channel lives.
        std::weak_ptr<Call> target = m_anotherStart;
        juce::MessageManager::callAsync (
            [target, commandLine = juce::String::fromUTF8 (text.data(), (int) text.size())]
            {
                if (const auto call = target.lock())
                    (*call) (commandLine);
            });
    }

    const int m_socket;
    const std::string m_path;
    int m_wake[2] = { -1, -1 };
    std::shared_ptr<Call> m_anotherStart;
};

juce::File InstanceChannel::DefaultFolder (const juce::String& applicationName)
{
    const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    if (juce::File::isAbsolutePath (runtime) && IsOwnClosedFolder (juce::File (runtime)))
        return juce::File (runtime);

    const juce::File lockFolder (juce::File ("/var/tmp").isDirectory() ? "/var/tmp" : "/tmp");
    const auto folder = lockFolder.getChildFile (applicationName + "-" + juce::String ((juce::int64) geteuid()));
    mkdir (folder.getFullPathName().toRawUTF8(), 0700);
    return IsOwnClosedFolder (folder) ? folder : juce::File();
}

InstanceChannel::InstanceChannel (const juce::File& folder,
                                  const juce::String& applicationName,
                                  std::function<void (const juce::String&)> anotherStart)
{
    sockaddr_un address;
    if (! IsOwnClosedFolder (folder) || ! SocketAddress (folder, applicationName, address))
        return;

    const int socket = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return;

    struct stat left
    {
    };
    if (lstat (address.sun_path, &left) == 0 && S_ISSOCK (left.st_mode))
        unlink (address.sun_path);

    if (bind (socket, reinterpret_cast<const sockaddr*> (&address), sizeof address) != 0 || listen (socket, 4) != 0)
    {
        close (socket);
        return;
    }

    m_listener = std::make_unique<Listener> (socket, address.sun_path, std::move (anotherStart));
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::IsListening() const
{
    return m_listener != nullptr && m_listener->IsListening();
}

bool InstanceChannel::Tell (const juce::File& folder,
                            const juce::String& applicationName,
                            const juce::String& commandLine)
{
    sockaddr_un address;
    if (! IsOwnClosedFolder (folder) || ! SocketAddress (folder, applicationName, address))
        return false;

    const int socket = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;

    bool told =
        connect (socket, reinterpret_cast<const sockaddr*> (&address), sizeof address) == 0 && PeerIsThisUser (socket);
    if (told)
    {
        SetTimeout (socket, SO_SNDTIMEO, writerPatienceMs);
        const auto text = commandLine.toStdString().substr (0, commandLineLimit);
        for (size_t sent = 0; sent < text.size();)
        {
            const auto wrote = send (socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
            {
                told = false;
                break;
            }
            sent += (size_t) wrote;
        }
    }

    close (socket);
    return told;
}
