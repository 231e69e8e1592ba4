/*
 * Carries the command line of a second start to the running copy over a Unix stream socket, where
 * the closing of the connection marks the end of the text. In the running copy the constructor
 * tries its folders through Listen, which binds the socket and gives it to a Listener; that
 * object's thread takes one peer at a time and posts the text to the message thread. In the second
 * start, TellNoted reads the folder from the note the constructor wrote and hands it to Tell,
 * which connects and sends. Both ends check the folder or the peer's user id before any text
 * passes, and measure their waits against one steady-clock deadline.
 */
#include "app/platform/InstanceChannel.h"

#include "device/protocol/QORUtilities.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <chrono>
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
    using Clock = std::chrono::steady_clock;

    // A folder of this user that no one else may enter (the socket in it is then this user's alone).
    bool IsOwnClosedFolder (const juce::File& folder)
    {
        // lstat does not follow a link, so a link to a folder fails the S_ISDIR test. The mask 077
        // covers every group and other bit: mode 0700 passes, while 0750 leaves 050 and fails.
        struct stat info
        {
        };
        return folder != juce::File() && lstat (folder.getFullPathName().toRawUTF8(), &info) == 0
               && S_ISDIR (info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
    }

    // A folder in which no other user can put or replace an entry: this user's or the system's, and writable by
    // no one else unless sticky (as /var/tmp is).
    bool IsSafeParent (const juce::File& folder)
    {
        // A root-owned folder of mode 1777 passes although others may write to it, because the
        // sticky bit keeps them from removing or renaming entries they do not own; 0775 without
        // that bit fails.
        struct stat info
        {
        };
        return lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode)
               && (info.st_uid == geteuid() || info.st_uid == 0)
               && ((info.st_mode & 022) == 0 || (info.st_mode & S_ISVTX) != 0);
    }

    // Held at zero because poll takes a negative timeout as a wait without end. Part milliseconds
    // are cut off, so 0.6 ms left already counts as none.
    int MillisecondsLeft (Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
        return (int) std::max<decltype (left)> (left, 0);
    }

    // The path must leave room for its terminating zero: with a sun_path of 108 bytes, 107
    // characters fit and 108 do not. False leaves the address without a path.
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

    // The user id comes from the kernel's record of the connection, not from anything the peer
    // sends. Both ends use this check.
    bool PeerIsThisUser (int socket)
    {
        ucred peer {};
        socklen_t size = sizeof peer;
        return getsockopt (socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
    }

    // A local socket refuses at once (EAGAIN) while the listener's queue is full, as when the running copy is
    // stopped: tried again until the deadline.
    bool Connect (int socket, const sockaddr_un& address, Clock::time_point deadline)
    {
        for (;;)
        {
            // EISCONN can come from a repeated call after an interrupted one had connected after
            // all, so it counts as success.
            if (connect (socket, reinterpret_cast<const sockaddr*> (&address), sizeof address) == 0 || errno == EISCONN)
                return true;
            if (errno == EINPROGRESS)
            {
                // The connection is still being made: the socket turns writable when the attempt
                // ends either way, and SO_ERROR then tells success (0) from failure.
                pollfd wait { socket, POLLOUT, 0 };
                int failure = 0;
                socklen_t size = sizeof failure;
                return poll (&wait, 1, MillisecondsLeft (deadline)) == 1
                       && getsockopt (socket, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
            }
            if ((errno != EAGAIN && errno != EINTR) || MillisecondsLeft (deadline) == 0)
                return false;
            // With no descriptors, poll is just a pause: 20 ms, or less when the deadline is
            // nearer, so 7 ms left gives a pause of 7.
            poll (nullptr, 0, std::min (20, MillisecondsLeft (deadline)));
        }
    }

    // Where the listening copy notes the socket's folder.
    juce::File NoteIn (const juce::File& noteFolder, const juce::String& applicationName)
    {
        return noteFolder.getChildFile (applicationName + ".socket-folder");
    }

    // The folder noted in `note`, a file of this user's own (never a link); none otherwise.
    juce::File ReadNote (const juce::File& note)
    {
        // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from hanging on a pipe
        // that has no writer.
        const int file = open (note.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (file < 0)
            return {};

        struct stat info
        {
        };
        std::string text;
        // The checks use the open descriptor, so the file examined is the one that is read. The
        // size limit fits the purpose: a folder path longer than sun_path could not hold a socket
        // anyway.
        if (fstat (file, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == geteuid()
            && info.st_size <= (off_t) sizeof sockaddr_un::sun_path)
        {
            text.resize ((size_t) info.st_size);
            // A short or failed read empties the text, which is then no absolute path, so the
            // result is no folder.
            if (read (file, text.data(), text.size()) != (ssize_t) text.size())
                text.clear();
        }
        close (file);

        const auto path = juce::String::fromUTF8 (text.data(), (int) text.size());
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    // Sends as much as the socket takes and waits for room before the rest. An empty text succeeds
    // without a send; the listener then sees only the close and delivers an empty command line.
    bool SendAll (int socket, const std::string& text, Clock::time_point deadline)
    {
        for (size_t sent = 0; sent < text.size();)
        {
            // MSG_NOSIGNAL turns a peer that has closed into an error return; otherwise SIGPIPE
            // would by default end the process.
            const auto wrote = send (socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (wrote > 0)
            {
                sent += (size_t) wrote;
                continue;
            }
            if (wrote == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return false;

            pollfd wait { socket, POLLOUT, 0 };
            const int left = MillisecondsLeft (deadline);
            // A poll that times out returns 0 and goes round once more; that last send is tried
            // before the spent deadline ends the loop.
            if (left == 0 || (poll (&wait, 1, left) < 0 && errno != EINTR))
                return false;
        }
        return true;
    }
} // namespace

// Waits for second starts on a thread of its own, so that a writer that takes its time holds up no window.
class InstanceChannel::Listener final : private juce::Thread
{
public:
    using Call = std::function<void (const juce::String&)>;

    // Takes over the bound, listening socket and its path, both released in the destructor.
    // Without the wake pipe no thread is started, since nothing could end its wait; Listen finds
    // that out through IsListening.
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
        // The byte is not read by the thread, so the pipe stays readable and every later poll, in
        // run or in Read, returns at once too.
        if (m_wake[1] >= 0)
        {
            const char wake = 1;
            [[maybe_unused]] const auto written = write (m_wake[1], &wake, 1);
        }
        // The wake ends any wait of the thread, a writer's included: it ends by itself, and is never killed.
        signalThreadShouldExit();
        // Waits without limit: the thread uses the socket, the pipe and the call, so none of them
        // may go before it has ended.
        waitForThreadToExit (-1);
        // Drops the lasting reference to the call, so a message still queued finds its weak
        // pointer empty and does nothing.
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
            // Waits without a timeout on both a new peer and the wake. The wake is looked at
            // first, so a peer arriving during shutdown is not taken up.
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
        // The accepted socket does not inherit the listener's flags, hence both are given here.
        // Further peers wait in the listen queue until this one is done.
        const int peer = accept4 (m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            return;

        std::string text;
        // The user check comes first, so nothing is read from a peer of another user.
        const bool heard = PeerIsThisUser (peer) && Read (peer, text);
        close (peer);

        if (! heard)
            return;

        // Delivered on the message thread while the channel lives.
        std::weak_ptr<Call> target = m_anotherStart;
        juce::MessageManager::callAsync (
            [target, commandLine = juce::String::fromUTF8 (text.data(), (int) text.size())]
            {
                // The locked pointer keeps the call alive until it returns, even if the channel is
                // destroyed meanwhile.
                if (const auto call = target.lock())
                    (*call) (commandLine);
            });
    }

    // The whole command line within one writer's time; a writer that stops short of its end (or takes too
    // long) has said nothing. The wake ends the read at once.
    bool Read (int peer, std::string& text)
    {
        // Set once for the whole text, not renewed by each piece: a writer that sends one byte a
        // second is dropped after 2000 ms.
        const auto deadline = Clock::now() + std::chrono::milliseconds (writerPatienceMs);
        char buffer[512];
        for (;;)
        {
            pollfd waits[2] = { { peer, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
            const int left = MillisecondsLeft (deadline);
            const int ready = left > 0 ? poll (waits, 2, left) : 0;
            // An interrupted poll passes this test; the recv below does not block, so with nothing
            // to read it reports EAGAIN and the loop waits again.
            if (ready == 0 || (ready < 0 && errno != EINTR) || waits[1].revents != 0 || threadShouldExit())
                return false;

            const auto got = recv (peer, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0)
                return true;
            if (got < 0)
            {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                return false;
            }

            // Appends only up to the limit: with 4000 bytes held and 512 received, 96 are added
            // and the read ends at 4096 without waiting for the close. The subtraction cannot
            // wrap, as a full text has already returned.
            text.append (buffer, std::min ((size_t) got, commandLineLimit - text.size()));
            if (text.size() == commandLineLimit)
                return true;
        }
    }

    const int m_socket;
    const std::string m_path;
    // The thread polls end 0 and the destructor writes to end 1; -1 marks an end that was not
    // opened.
    int m_wake[2] = { -1, -1 };
    std::shared_ptr<Call> m_anotherStart;
};

// A relative path in either variable is skipped, since it would depend on the working directory.
// The user id in the shared folder's entry keeps users apart: for user 1000 the name ends in
// "-1000".
juce::Array<juce::File> InstanceChannel::DefaultFolders (const juce::String& applicationName)
{
    juce::Array<juce::File> folders;
    const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    if (juce::File::isAbsolutePath (runtime))
        folders.add (juce::File (runtime));

    // Where the runtime folder is missing, not this user's, too deep for the socket's name or unusable: a folder of
    // the user's own, made where no one else can put one in its place.
    const juce::File shared (juce::File ("/var/tmp").isDirectory() ? "/var/tmp" : "/tmp");
    folders.add (shared.getChildFile (applicationName + "-" + juce::String ((juce::int64) geteuid())));
    const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    if (juce::File::isAbsolutePath (home))
        folders.add (juce::File (home).getChildFile (".cache").getChildFile (applicationName));
    return folders;
}

// The address is filled only to learn whether the path fits; it is then discarded.
bool InstanceChannel::IsUsable (const juce::File& folder, const juce::String& applicationName)
{
    sockaddr_un address;
    return IsOwnClosedFolder (folder) && SocketAddress (folder, applicationName, address);
}

InstanceChannel::InstanceChannel (const juce::Array<juce::File>& folders,
                                  const juce::File& noteFolder,
                                  const juce::String& applicationName,
                                  std::function<void (const juce::String&)> anotherStart)
{
    juce::StringArray tried;
    for (const auto& folder : folders)
    {
        const auto failure = Listen (folder, applicationName, anotherStart);
        if (failure.isEmpty())
        {
            // Without a note folder, as from the single-folder constructor, listening alone is
            // success.
            if (noteFolder == juce::File())
                return;
            const auto noted = WriteMemoryBlock (
                NoteIn (noteFolder, applicationName).getFullPathName(),
                juce::MemoryBlock (folder.getFullPathName().toRawUTF8(), folder.getFullPathName().getNumBytesAsUTF8()));
            if (noted.wasOk())
                return;
            // No start would find it.
            m_listener.reset();
            m_failure = "listening in " + folder.getFullPathName() + ", but could not note it in "
                        + noteFolder.getFullPathName() + ": " + noted.getErrorMessage();
            return;
        }
        // Reasons gather across folders and become the failure text only if none of them works.
        tried.add (folder.getFullPathName() + ": " + failure);
    }
    m_failure = tried.isEmpty() ? juce::String ("no folder to listen in") : tried.joinIntoString ("; ");
}

InstanceChannel::InstanceChannel (const juce::File& folder,
                                  const juce::String& applicationName,
                                  std::function<void (const juce::String&)> anotherStart)
    : InstanceChannel (juce::Array<juce::File> { folder }, {}, applicationName, std::move (anotherStart))
{
}

// The parent is made before the folder, so that the folder has somewhere to go. The results of
// mkdir are not looked at, because the ownership check that follows judges whatever is there, made
// now or earlier.
juce::String InstanceChannel::Listen (const juce::File& folder,
                                      const juce::String& applicationName,
                                      std::function<void (const juce::String&)>& anotherStart)
{
    // A missing folder (and a missing parent, as the home's ".cache") is made where no one else can put an entry.
    for (const auto& missing : { folder.getParentDirectory(), folder })
        if (! missing.exists() && IsSafeParent (missing.getParentDirectory()))
            mkdir (missing.getFullPathName().toRawUTF8(), 0700);

    sockaddr_un address;
    if (! IsOwnClosedFolder (folder))
        return "not a folder of this user's own closed to others";
    if (! SocketAddress (folder, applicationName, address))
        return "too deep for the socket's name";

    const int socket = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return std::strerror (errno);

    struct stat left
    {
    };
    // bind fails on a name that exists, even when nobody listens on it any more. Only a socket is
    // removed; another kind of file stays and makes bind report the failure.
    if (lstat (address.sun_path, &left) == 0 && S_ISSOCK (left.st_mode))
        unlink (address.sun_path);

    if (bind (socket, reinterpret_cast<const sockaddr*> (&address), sizeof address) != 0)
    {
        // The reason is taken before close, which may change errno.
        const juce::String failure (std::strerror (errno));
        close (socket);
        return failure;
    }
    if (listen (socket, 4) != 0)
    {
        const juce::String failure (std::strerror (errno));
        // bind has already created the name in the folder, so it has to be removed here as well.
        unlink (address.sun_path);
        close (socket);
        return failure;
    }

    // From here the Listener owns the socket and its name: resetting it closes the one and removes
    // the other, so the failure path below does neither itself.
    m_listener = std::make_unique<Listener> (socket, address.sun_path, std::move (anotherStart));
    if (! m_listener->IsListening())
    {
        m_listener.reset();
        return "no thread to listen on";
    }
    return {};
}

// Defined here because the unique_ptr needs the complete Listener type to destroy it, and the
// header only declares that class.
InstanceChannel::~InstanceChannel() = default;

// Also false once the thread has left its loop, as it does when poll fails.
bool InstanceChannel::IsListening() const
{
    return m_listener != nullptr && m_listener->IsListening();
}

// True means that the whole text was handed to the socket, not that the other copy has read or
// acted on it.
bool InstanceChannel::Tell (const juce::File& folder,
                            const juce::String& applicationName,
                            const juce::String& commandLine)
{
    sockaddr_un address;
    if (! IsOwnClosedFolder (folder) || ! SocketAddress (folder, applicationName, address))
        return false;

    // Non-blocking, so that a full listen queue makes connect return at once and Connect can keep
    // to its deadline.
    const int socket = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return false;

    // One deadline for the whole word, the connection included.
    const auto deadline = Clock::now() + std::chrono::milliseconds (writerPatienceMs);
    // The order matters: the listener's user is checked before any of the command line is sent.
    // The text is cut to the same 4096 bytes at which the reading end stops.
    const bool told = Connect (socket, address, deadline) && PeerIsThisUser (socket)
                      && SendAll (socket, commandLine.toStdString().substr (0, commandLineLimit), deadline);
    close (socket);
    return told;
}

bool InstanceChannel::TellNoted (const juce::File& noteFolder,
                                 const juce::String& applicationName,
                                 const juce::String& commandLine)
{
    // The note only names a place: Tell applies its own folder and peer checks to it, so an
    // outdated note ends in false.
    const auto folder = ReadNote (NoteIn (noteFolder, applicationName));
    return folder != juce::File() && Tell (folder, applicationName, commandLine);
}
