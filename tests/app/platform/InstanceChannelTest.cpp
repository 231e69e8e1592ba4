#include "app/platform/InstanceChannel.h"
#include "app/platform/ClosedFolder.h"
#include "support/gui/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
    const char* const applicationName = "XJ5-Edit";

    // A folder of the test that only its user may enter, as the channel asks of its folder.
    struct ClosedFolder
    {
        TempFolder temp;
        juce::File folder = PlatformTest::ClosedFolderIn (temp);
    };

    sockaddr_un SocketIn (const juce::File& folder)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, folder.getChildFile ("XJ5-Edit.socket").getFullPathName().toRawUTF8());
        return address;
    }

    // A peer of the same user that connects and writes one byte every `intervalMs` until it is told to stop.
    struct TricklingWriter
    {
        std::atomic<bool> stop { false };
        std::atomic<int> written { 0 };
        std::thread thread;

        TricklingWriter (const juce::File& folder, int intervalMs)
        {
            const int peer = socket (AF_UNIX, SOCK_STREAM, 0);
            const auto address = SocketIn (folder);
            EXPECT_EQ (connect (peer, reinterpret_cast<const sockaddr*> (&address), sizeof address), 0);
            thread = std::thread (
                [this, peer, intervalMs]
                {
                    for (int waited = 0; ! stop; waited += 10)
                    {
                        if (waited % intervalMs == 0)
                        {
                            if (send (peer, "x", 1, MSG_NOSIGNAL) != 1)
                                break;
                            ++written;
                        }
                        std::this_thread::sleep_for (std::chrono::milliseconds (10));
                    }
                    close (peer);
                });
        }

        ~TricklingWriter()
        {
            stop = true;
            thread.join();
        }
    };

    // Sets an environment variable for a test; the one before comes back after.
    struct ScopedEnvironment
    {
        const char* name;
        std::optional<std::string> before;

        ScopedEnvironment (const char* variable, const std::optional<juce::String>& value) : name (variable)
        {
            if (const char* was = getenv (name))
                before = was;
            if (value)
                setenv (name, value->toRawUTF8(), 1);
            else
                unsetenv (name);
        }

        ~ScopedEnvironment()
        {
            if (before)
                setenv (name, before->c_str(), 1);
            else
                unsetenv (name);
        }
    };

    struct Heard
    {
        std::vector<juce::String> lines;
        std::function<void (const juce::String&)> Listener()
        {
            return [this] (const juce::String& line) { lines.push_back (line); };
        }
    };
} // namespace

TEST (InstanceChannel, ASecondStartsCommandLineReachesTheListeningCopyOnTheMessageThread)
{
    ClosedFolder runtime;
    Heard heard;
    bool onMessageThread = false;
    InstanceChannel channel (runtime.folder, applicationName,
                             [&] (const juce::String& line)
                             {
                                 heard.lines.push_back (line);
                                 onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
                             });
    ASSERT_TRUE (channel.IsListening());

    EXPECT_TRUE (InstanceChannel::Tell (runtime.folder, applicationName, "--open \"a b.syx\""));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! heard.lines.empty(); }));
    EXPECT_EQ (heard.lines, std::vector<juce::String> { "--open \"a b.syx\"" });
    EXPECT_TRUE (onMessageThread);

    // An empty command line is a second start too.
    EXPECT_TRUE (InstanceChannel::Tell (runtime.folder, applicationName, {}));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return heard.lines.size() == 2; }));
    EXPECT_EQ (heard.lines[1], "");
}

TEST (InstanceChannel, NoOneIsToldWhereNoCopyListensOrTheFolderIsOpenToOthers)
{
    ClosedFolder runtime;
    EXPECT_FALSE (InstanceChannel::Tell (runtime.folder, applicationName, "x"));

    // A socket that an earlier run left behind is no listener, and a new listener takes its place.
    {
        Heard heard;
        InstanceChannel earlier (runtime.folder, applicationName, heard.Listener());
        ASSERT_TRUE (earlier.IsListening());
    }
    const auto socketFile = runtime.folder.getChildFile ("XJ5-Edit.socket");
    const int left = socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, socketFile.getFullPathName().toRawUTF8());
    ASSERT_EQ (bind (left, reinterpret_cast<sockaddr*> (&address), sizeof address), 0);
    close (left);
    EXPECT_FALSE (InstanceChannel::Tell (runtime.folder, applicationName, "x"));
    Heard heard;
    InstanceChannel channel (runtime.folder, applicationName, heard.Listener());
    EXPECT_TRUE (channel.IsListening());
    EXPECT_TRUE (InstanceChannel::Tell (runtime.folder, applicationName, "x"));
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return heard.lines.size() == 1; }));

    // A folder that others may enter is no place for it: neither end uses it.
    ClosedFolder open;
    chmod (open.folder.getFullPathName().toRawUTF8(), 0755);
    InstanceChannel exposed (open.folder, applicationName, heard.Listener());
    EXPECT_FALSE (exposed.IsListening());
    EXPECT_FALSE (open.folder.getChildFile ("XJ5-Edit.socket").exists());
    EXPECT_FALSE (InstanceChannel::Tell (open.folder, applicationName, "x"));
}

TEST (InstanceChannel, WhatIsReadIsBoundedInSizeAndInTheTimeAWriterTakes)
{
    ClosedFolder runtime;
    Heard heard;
    InstanceChannel channel (runtime.folder, applicationName, heard.Listener());

    // A writer that connects and says nothing to its end is not heard; the one after it is.
    const int stalled = socket (AF_UNIX, SOCK_STREAM, 0);
    const auto address = SocketIn (runtime.folder);
    ASSERT_EQ (connect (stalled, reinterpret_cast<const sockaddr*> (&address), sizeof address), 0);
    ASSERT_EQ (send (stalled, "half", 4, 0), 4);

    const juce::String longLine = juce::String::repeatedString ("a", (int) InstanceChannel::commandLineLimit + 100);
    EXPECT_TRUE (InstanceChannel::Tell (runtime.folder, applicationName, longLine));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! heard.lines.empty(); }));
    close (stalled);
    EXPECT_TRUE (TestGui::DispatchPendingMessages());
    ASSERT_EQ (heard.lines.size(), 1u);
    EXPECT_EQ (heard.lines[0], longLine.substring (0, (int) InstanceChannel::commandLineLimit));
}

// A writer that keeps writing a little at a time has one writer's time in all: the next start is heard after it.
TEST (InstanceChannel, AWriterThatTricklesHasOneWritersTimeInAll)
{
    ClosedFolder runtime;
    Heard heard;
    InstanceChannel channel (runtime.folder, applicationName, heard.Listener());
    TricklingWriter trickling (runtime.folder, 300);

    EXPECT_TRUE (InstanceChannel::Tell (runtime.folder, applicationName, "next"));
    // Well within the writer's minute of trickling, and well beyond one writer's time.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! heard.lines.empty(); }, 30000));
    EXPECT_EQ (heard.lines, std::vector<juce::String> { "next" });
}

// The listener ends as soon as the channel goes, in the midst of a writer's bytes: its thread is never killed
// (which aborts the program).
TEST (InstanceChannel, ItsEndWaitsForNoWriter)
{
    ClosedFolder runtime;
    Heard heard;
    std::optional<InstanceChannel> channel;
    channel.emplace (runtime.folder, applicationName, heard.Listener());
    TricklingWriter trickling (runtime.folder, 1500);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return trickling.written > 0; }));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));

    const auto start = std::chrono::steady_clock::now();
    channel.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (InstanceChannel::writerPatienceMs));
    EXPECT_FALSE (runtime.folder.getChildFile ("XJ5-Edit.socket").exists());
    EXPECT_TRUE (heard.lines.empty());
}

// A running copy that takes no one (stopped by Ctrl-Z in its terminal) holds up no second start, however many
// come: each gives up within a writer's time.
TEST (InstanceChannel, ASecondStartGivesUpWhenTheRunningCopyTakesNoOne)
{
    ClosedFolder runtime;
    const int stopped = socket (AF_UNIX, SOCK_STREAM, 0);
    const auto address = SocketIn (runtime.folder);
    ASSERT_EQ (bind (stopped, reinterpret_cast<const sockaddr*> (&address), sizeof address), 0);
    ASSERT_EQ (listen (stopped, 1), 0);

    for (int start = 0; start < 6; ++start)
    {
        auto told = std::async (std::launch::async,
                                [&] { return InstanceChannel::Tell (runtime.folder, applicationName, "x"); });
        if (told.wait_for (std::chrono::seconds (30)) != std::future_status::ready)
        {
            ADD_FAILURE() << "start " << start << " hangs";
            // A closed listener lets the waiting connection go.
            close (stopped);
            return;
        }
        told.get();
    }
    close (stopped);
}

// Where the runtime folder is no good for the socket (open to others, another user's, so deep that the socket's name
// does not fit, or where the socket cannot be made), the next of the user's own places is taken: "<name>-<user id>" in
// /var/tmp, or where that one is not the user's own (a folder or a link put there by another user), "<name>" in the
// home's
// ".cache"; none is left without a home. Each place taken is closed to others.
TEST (InstanceChannel, ThePlaceIsTheFirstOfTheUsersOwnWhereTheSocketsNameFits)
{
    TempFolder temp;
    // Its own name, so that its folders in /var/tmp are its own.
    const juce::String name = "XJ5-Edit-test-" + juce::String (getpid());
    const juce::File shared (juce::File ("/var/tmp").isDirectory() ? "/var/tmp" : "/tmp");
    const auto sharedPlace = shared.getChildFile (name + "-" + juce::String ((juce::int64) geteuid()));
    const auto home = temp.get().getChildFile ("home");
    home.createDirectory();
    const auto homePlace = home.getChildFile (".cache").getChildFile (name);
    const bool root = geteuid() == 0;

    enum class Runtime
    {
        own,
        open,
        otherUsers,
        deep,
        blocked,
        unset
    };
    enum class Shared
    {
        free,
        otherUsersFolder,
        link
    };
    struct Case
    {
        Runtime runtime;
        Shared shared;
        bool hasHome;
        juce::File expected;
    };
    const juce::File runtimeFolder = temp.get().getChildFile ("runtime");
    const std::vector<Case> cases {
        { Runtime::own, Shared::free, true, runtimeFolder },
        { Runtime::open, Shared::free, true, sharedPlace },
        { Runtime::otherUsers, Shared::free, true, sharedPlace },
        { Runtime::deep, Shared::free, true, sharedPlace },
        { Runtime::blocked, Shared::free, true, sharedPlace },
        { Runtime::unset, Shared::free, true, sharedPlace },
        { Runtime::deep, Shared::otherUsersFolder, true, homePlace },
        { Runtime::unset, Shared::link, true, homePlace },
        { Runtime::deep, Shared::link, false, {} },
    };

    for (const auto& row : cases)
    {
        if ((row.runtime == Runtime::otherUsers || row.shared == Shared::otherUsersFolder) && ! root)
            continue;
        const auto trace = ::testing::Message() << "runtime " << (int) row.runtime << ", /var/tmp " << (int) row.shared
                                                << ", home " << row.hasHome;
        SCOPED_TRACE (trace);

        runtimeFolder.deleteRecursively();
        sharedPlace.deleteRecursively();
        unlink (sharedPlace.getFullPathName().toRawUTF8());
        home.getChildFile (".cache").deleteRecursively();
        temp.get().getChildFile ("settings").deleteRecursively();

        auto runtime = runtimeFolder;
        if (row.runtime == Runtime::deep)
            runtime = runtimeFolder.getChildFile (juce::String::repeatedString ("d", 110));
        ASSERT_TRUE (runtime.createDirectory());
        chmod (runtimeFolder.getFullPathName().toRawUTF8(), 0700);
        chmod (runtime.getFullPathName().toRawUTF8(), row.runtime == Runtime::open ? 0755 : 0700);
        if (row.runtime == Runtime::blocked)
        {
            ASSERT_TRUE (runtime.getChildFile (name + ".socket").createDirectory());
        }
        if (row.runtime == Runtime::otherUsers)
        {
            ASSERT_EQ (chown (runtime.getFullPathName().toRawUTF8(), 61002, 61002), 0);
        }

        const auto elsewhere = temp.get().getChildFile ("elsewhere");
        elsewhere.createDirectory();
        chmod (elsewhere.getFullPathName().toRawUTF8(), 0700);
        if (row.shared == Shared::otherUsersFolder)
        {
            ASSERT_EQ (mkdir (sharedPlace.getFullPathName().toRawUTF8(), 0700), 0);
            ASSERT_EQ (chown (sharedPlace.getFullPathName().toRawUTF8(), 61002, 61002), 0);
        }
        if (row.shared == Shared::link)
        {
            ASSERT_EQ (symlink (elsewhere.getFullPathName().toRawUTF8(), sharedPlace.getFullPathName().toRawUTF8()), 0);
        }

        const ScopedEnvironment runtimeVariable ("XDG_RUNTIME_DIR", row.runtime == Runtime::unset
                                                                        ? std::nullopt
                                                                        : std::optional (runtime.getFullPathName()));
        const ScopedEnvironment homeVariable ("HOME",
                                              row.hasHome ? std::optional (home.getFullPathName()) : std::nullopt);
        // Where it listens is noted where the lock is.
        const auto noteFolder = temp.get().getChildFile ("settings");
        Heard heard;
        InstanceChannel channel (InstanceChannel::DefaultFolders (name), noteFolder, name, heard.Listener());
        const auto note = noteFolder.getChildFile (name + ".socket-folder");
        const juce::File place (note.existsAsFile() ? note.loadFileAsString() : juce::String());
        EXPECT_EQ (place.getFullPathName(), row.expected.getFullPathName());
        EXPECT_EQ (channel.IsListening(), row.expected != juce::File());
        EXPECT_EQ (channel.GetFailure().isEmpty(), row.expected != juce::File()) << channel.GetFailure();
        if (place != juce::File())
        {
            struct stat info
            {
            };
            ASSERT_EQ (lstat (place.getFullPathName().toRawUTF8(), &info), 0);
            EXPECT_TRUE (S_ISDIR (info.st_mode));
            EXPECT_EQ (info.st_mode & 0777, 0700u);
            EXPECT_EQ (info.st_uid, geteuid());
            // A start finds it there.
            EXPECT_TRUE (InstanceChannel::TellNoted (noteFolder, name, "x"));
            EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return heard.lines.size() == 1; }));
        }
    }
    sharedPlace.deleteRecursively();
    unlink (sharedPlace.getFullPathName().toRawUTF8());
}
