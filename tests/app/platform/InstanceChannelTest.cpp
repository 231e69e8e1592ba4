#include "app/platform/InstanceChannel.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    const char* const applicationName = "XJ5-Edit";

    // A folder of the test that only its user may enter, as the channel asks of its folder.
    struct ClosedFolder
    {
        TempFolder temp;
        juce::File folder = temp.get().getChildFile ("runtime");

        ClosedFolder()
        {
            folder.createDirectory();
            chmod (folder.getFullPathName().toRawUTF8(), 0700);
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
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy (address.sun_path, runtime.folder.getChildFile ("XJ5-Edit.socket").getFullPathName().toRawUTF8());
    ASSERT_EQ (connect (stalled, reinterpret_cast<sockaddr*> (&address), sizeof address), 0);
    ASSERT_EQ (send (stalled, "half", 4, 0), 4);

    const juce::String longLine = juce::String::repeatedString ("a", (int) InstanceChannel::commandLineLimit + 100);
    EXPECT_TRUE (InstanceChannel::Tell (runtime.folder, applicationName, longLine));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! heard.lines.empty(); }));
    close (stalled);
    EXPECT_TRUE (TestGui::DispatchPendingMessages());
    ASSERT_EQ (heard.lines.size(), 1u);
    EXPECT_EQ (heard.lines[0], longLine.substring (0, (int) InstanceChannel::commandLineLimit));
}

TEST (InstanceChannel, TheUsersOwnRuntimeFolderIsTheDefaultAndAnOpenOneIsPassedOver)
{
    ClosedFolder runtime;
    const auto before = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    const bool hadOne = getenv ("XDG_RUNTIME_DIR") != nullptr;
    setenv ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (InstanceChannel::DefaultFolder (applicationName), runtime.folder);

    // Elsewhere: a folder of the user's own beside the framework's lock, closed to others.
    chmod (runtime.folder.getFullPathName().toRawUTF8(), 0755);
    const juce::String name = "XJ5-Edit-test-" + juce::String (getpid());
    const auto fallback = InstanceChannel::DefaultFolder (name);
    EXPECT_NE (fallback, runtime.folder);
    EXPECT_EQ (fallback.getFileName(), name + "-" + juce::String ((juce::int64) geteuid()));
    struct stat info
    {
    };
    ASSERT_EQ (lstat (fallback.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    fallback.deleteRecursively();

    if (hadOne)
        setenv ("XDG_RUNTIME_DIR", before.toRawUTF8(), 1);
    else
        unsetenv ("XDG_RUNTIME_DIR");
}
