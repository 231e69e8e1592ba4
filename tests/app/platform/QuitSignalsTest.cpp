#include "app/platform/QuitSignals.h"
#include "support/gui/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    volatile std::sig_atomic_t ownHandlerRan = 0;

    void OwnHandler (int)
    {
        ownHandlerRan = 1;
    }
} // namespace

TEST (QuitSignals, EachQuitSignalBecomesOneQuitRequestOnTheMessageThread)
{
    for (const int signal : { SIGTERM, SIGHUP, SIGINT })
    {
        int requests = 0;
        bool onMessageThread = false;
        QuitSignals signals (
            [&]
            {
                ++requests;
                onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            });
        ASSERT_TRUE (signals.IsTaken());

        std::raise (signal);
        EXPECT_EQ (requests, 0) << "taken in the handler itself";
        EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return requests > 0; })) << signal;
        EXPECT_TRUE (TestGui::DispatchPendingMessages());
        EXPECT_EQ (requests, 1) << signal;
        EXPECT_TRUE (onMessageThread) << signal;
    }
}

TEST (QuitSignals, SignalsThatComeTogetherAreOneQuitRequest)
{
    int requests = 0;
    QuitSignals signals ([&] { ++requests; });

    // A service manager's SIGTERM and the terminal's SIGHUP as a session ends, before the loop runs again.
    std::raise (SIGTERM);
    std::raise (SIGHUP);
    std::raise (SIGTERM);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return requests > 0; }));
    EXPECT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (requests, 1);

    // A later one is a request of its own.
    std::raise (SIGINT);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return requests == 2; }));
}

// Given up at the program's exit, the signals stay taken to the process's end: a second SIGTERM, a few
// milliseconds after the first, ends nothing early and asks for nothing. A program started after still gets the
// default handling.
TEST (QuitSignals, OnceGivenUpTheyEndNothingToTheProcesssEnd)
{
    struct sigaction own
    {
    }, before {};
    own.sa_handler = OwnHandler;
    sigemptyset (&own.sa_mask);
    ASSERT_EQ (sigaction (SIGTERM, &own, &before), 0);

    int requests = 0;
    {
        QuitSignals signals ([&] { ++requests; });
        std::raise (SIGTERM);
        EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return requests == 1; }));
    }

    for (const int signal : { SIGTERM, SIGHUP, SIGINT })
        std::raise (signal);
    EXPECT_EQ (ownHandlerRan, 0);
    EXPECT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (requests, 1);

    const pid_t child = fork();
    if (child == 0)
    {
        execl ("/bin/sh", "sh", "-c", "kill -TERM $$; exit 3", static_cast<char*> (nullptr));
        _exit (4);
    }
    ASSERT_GT (child, 0);
    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGTERM) << status;
    sigaction (SIGTERM, &before, nullptr);
}
