/*
 * Runs whole installer downloads on the worker thread and checks what they leave behind: the
 * result, the progress, the verifier's calls and the files in the folder. Bytes come from curl
 * talking to a local HTTPS server, or from a scripted source where exact lengths and moments
 * matter. The fixture owns the target file, the progress value and the verifier, and outlives the
 * threads a test makes. Results are read once the worker has ended.
 */
#include "online/update/QORAutoUpdateDownloadThread.h"
#include "online/update/CurlInstallerSource.h"

#include "online/TestHttpsServer.h"
#include "support/SmallFileSystem.h"

#include <functional>

namespace
{
    // Accepts any non-empty file and remembers what it saw.
    struct VerifierDouble : InstallerVerifier
    {
        // Judges by content alone. The call is counted before the file is read, so a refused file
        // counts as well, and zero calls means the download ended before verification.
        bool Verify (const juce::File& installer) override
        {
            ++calls;
            installer.loadFileAsData (seen);
            return ! seen.isEmpty();
        }

        int calls = 0;
        juce::MemoryBlock seen;
    };

    // Hands the sink a scripted reply without a network.
    struct SourceDouble : InstallerSource
    {
        // Keeps the order a sink relies on: Begin once with the announced length, then ShouldStop
        // and Write for each piece. The announced length and the bytes sent are independent:
        // announced 1000 with 9 pieces sends 900 bytes and still returns complete, so the
        // receiving side has to notice the shortfall.
        Outcome Fetch (const juce::String&, Sink& sink) override
        {
            if (! sink.Begin (announced))
                return Outcome::stopped;
            for (int i = 0; i < pieces; ++i)
            {
                const juce::HeapBlock<char> piece (pieceBytes, true);
                // ShouldStop is asked before the write, so a cancel made in afterPiece takes
                // effect before another piece reaches the sink.
                if (sink.ShouldStop() || ! sink.Write (piece.get(), pieceBytes))
                    return Outcome::stopped;
                if (afterPiece)
                    afterPiece (i);
            }
            return Outcome::complete;
        }

        // The length given to Begin; -1 stands for a reply without one.
        juce::int64 announced = 0;
        int pieces = 0;
        size_t pieceBytes = 100;
        // Runs on the thread that called Fetch, after the sink has taken the piece; the index
        // counts from 0.
        std::function<void (int)> afterPiece;
    };

    // Whether the server has seen a request, within 30 seconds (a loaded machine starves the server).
    bool WaitForRequest (const TestHttpsServer& server)
    {
        // 3000 sleeps of 10 ms make the 30 seconds; each turn reads the server's log afresh.
        for (int i = 0; i < 3000 && server.requests().empty(); ++i)
            juce::Thread::sleep (10);
        // Asked once more because the loop also ends when the time is up.
        return ! server.requests().empty();
    }

    struct QORAutoUpdateDownloadThreadTest : ::testing::Test
    {
        // One server process serves the whole suite, so a scenario stays in force until another
        // test sets its own.
        static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
        static void TearDownTestSuite() { server.reset(); }

        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no test goes on
            // without a server.
            ASSERT_TRUE (server->isRunning());
            // The marker that later shows whether the target file was replaced.
            output.replaceWithText ("old installer");
        }

        // Runs one download to its end and returns the result.
        int Download (InstallerSource& source, const juce::String& url, bool cancelFirst = false)
        {
            QORAutoUpdateDownloadThread thread (source, url, output, progress, &verifier, false, {});
            // Cancelling before startThread means the request is already pending when the worker
            // begins, and starting must not lose it.
            if (cancelFirst)
                thread.cancelDownload();
            thread.startThread();
            EXPECT_TRUE (thread.waitForThreadToExit (20000));
            return thread.GetResult();
        }

        juce::StringArray FilesInFolder() const
        {
            juce::StringArray names;
            for (const auto& f : folder.get().findChildFiles (juce::File::findFiles, false))
                names.add (f.getFileName());
            return names;
        }

        static inline std::unique_ptr<TestHttpsServer> server;
        TempFolder folder;
        // Must be declared after folder, which its initialiser uses.
        juce::File output = folder.get().getChildFile ("setup.pkg");
        std::atomic<double> progress { 0.0 };
        VerifierDouble verifier;
        // Reads the static server while the fixture is constructed, which works because
        // SetUpTestSuite has run by then.
        CurlInstallerSource curl { server->trustingOptions() };
    };
} // namespace

TEST_F (QORAutoUpdateDownloadThreadTest, StreamsTenThousandBytesReplacesTheOldFileAndEndsAtExactlyOne)
{
    auto* route = new juce::DynamicObject();
    // 0x5a is 'Z', hence the 10,000 letters Z expected in the written file.
    route->setProperty ("hex", "5a");
    route->setProperty ("repeat", 10000);
    server->setScenario (TestHttpsServer::routes ({ { "/setup", juce::var (route) } }));

    EXPECT_EQ (Download (curl, server->url ("/setup")), QORAutoUpdateDownloadThread::resultReady);

    // Compared without a tolerance: progress that ends a rounding error short of 1.0 fails.
    EXPECT_EQ (progress.load(), 1.0);
    EXPECT_EQ (verifier.seen.getSize(), 10000u);
    juce::MemoryBlock written;
    output.loadFileAsData (written);
    EXPECT_EQ (written, juce::MemoryBlock (std::string (10000, 'Z').data(), 10000));
    EXPECT_EQ (FilesInFolder(), juce::StringArray ("setup.pkg")); // no temporary file left
}

TEST_F (QORAutoUpdateDownloadThreadTest, FailedTransfersAreErrorsAndLeaveTheOldFile)
{
    auto* dropped = new juce::DynamicObject();
    dropped->setProperty ("body", juce::String::repeatedString ("x", 4000));
    dropped->setProperty ("drop", true);
    server->setScenario (
        TestHttpsServer::routes ({ { "/dropped", juce::var (dropped) },
                                   { "/empty", TestHttpsServer::route ("", "application/octet-stream") } }));
    // The cases use one target file in turn, so the old content has to survive each of them for
    // the next to start right. "/missing" has no route in the scenario above.
    const struct
    {
        const char* what;
        juce::String url;
    } cases[] = {
        { "unreachable port", "https://127.0.0.1:1/setup" },
        { "404 page", server->url ("/missing") },
        { "connection dropped half way", server->url ("/dropped") },
        { "zero length, which no signature check passes", server->url ("/empty") },
        { "plain http", "http://127.0.0.1:1/setup" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Download (curl, c.url), QORAutoUpdateDownloadThread::resultError) << c.what;
        EXPECT_EQ (output.loadFileAsString(), "old installer") << c.what;
        EXPECT_EQ (FilesInFolder(), juce::StringArray ("setup.pkg")) << c.what;
    }
}

TEST_F (QORAutoUpdateDownloadThreadTest, ACancelBeforeTheStreamOpensIsKeptAndNothingIsRequested)
{
    server->setScenario (TestHttpsServer::routes ({ { "/setup", TestHttpsServer::route ("data") } }));

    EXPECT_EQ (Download (curl, server->url ("/setup"), true), QORAutoUpdateDownloadThread::resultCancelled);

    EXPECT_EQ (output.loadFileAsString(), "old installer");
    // setScenario deleted the log, so an empty one proves that this download sent no request.
    EXPECT_TRUE (server->requests().empty());
    EXPECT_EQ (verifier.calls, 0);
}

TEST_F (QORAutoUpdateDownloadThreadTest, RepliesWithoutOrBeyondTheirLengthAreErrorsAndWriteNothing)
{
    // Pieces are 100 bytes, so 11 of them send 1100 and 9 send 900 against the announced 1000. The
    // last row is a single byte over the limit.
    const struct
    {
        const char* what;
        juce::int64 announced;
        int pieces;
    } cases[] = {
        { "no length", -1, 10 },
        { "longer than announced", 1000, 11 },
        { "shorter than announced", 1000, 9 },
        { "announced beyond 1 GiB", QORAutoUpdateDownloadThread::maxInstallerBytes + 1, 1 },
    };
    for (const auto& c : cases)
    {
        SourceDouble source;
        source.announced = c.announced;
        source.pieces = c.pieces;
        EXPECT_EQ (Download (source, "https://h/setup"), QORAutoUpdateDownloadThread::resultError) << c.what;
        EXPECT_EQ (output.loadFileAsString(), "old installer") << c.what;
        // The count runs on through all rows, so a call in one row also fails those after it.
        EXPECT_EQ (verifier.calls, 0) << c.what;
    }
}

TEST_F (QORAutoUpdateDownloadThreadTest, ACancelDuringATrickleEndsWithTwoAndKeepsTheOldFile)
{
    SourceDouble source;
    source.announced = 100000;
    source.pieces = 1000;
    // The callback needs the thread and the thread needs the source, so the pointer is filled in
    // after construction. That must happen before startThread, as the worker reads it.
    QORAutoUpdateDownloadThread* running = nullptr;
    source.afterPiece = [&running] (int piece)
    {
        // Index 2 is the third piece, so 300 bytes have been taken when the cancel arrives.
        if (piece == 2)
            running->cancelDownload();
    };
    QORAutoUpdateDownloadThread thread (source, "https://h/setup", output, progress, &verifier, false, {});
    running = &thread;
    thread.startThread();
    ASSERT_TRUE (thread.waitForThreadToExit (60000));

    EXPECT_EQ (thread.GetResult(), QORAutoUpdateDownloadThread::resultCancelled);
    // 300 of 100,000 bytes is 0.003: progress stays where the cancel found it.
    EXPECT_DOUBLE_EQ (progress.load(), 0.003);
    EXPECT_EQ (output.loadFileAsString(), "old installer");
    EXPECT_EQ (FilesInFolder(), juce::StringArray ("setup.pkg"));
}

TEST_F (QORAutoUpdateDownloadThreadTest, DestroyingItDuringAStalledReadReturnsWithinTheReadTimeOut)
{
    auto* stalled = new juce::DynamicObject();
    stalled->setProperty ("body", "never sent");
    stalled->setProperty ("stall", 30);
    server->setScenario (TestHttpsServer::routes ({ { "/stall", juce::var (stalled) } }));

    auto thread = std::make_unique<QORAutoUpdateDownloadThread> (curl, server->url ("/stall"), output, progress,
                                                                 &verifier, false, juce::String());
    thread->startThread();
    // Without this wait the thread could be destroyed before its request was sent, and no stalled
    // read would be tested.
    ASSERT_TRUE (WaitForRequest (*server));
    const auto started = juce::Time::getMillisecondCounter();
    thread.reset();

    const auto stallTimeOutMs = juce::uint32 (server->trustingOptions().stallTimeoutSeconds * 1000);
    // The difference of two unsigned 32-bit counters stays right even if the counter wraps between
    // them.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, stallTimeOutMs);
    EXPECT_EQ (output.loadFileAsString(), "old installer");
}

TEST_F (QORAutoUpdateDownloadThreadTest, AnUnwrapFailureIsACancelWithItsTextAndShowsNothingFromTheWorker)
{
    // Three pieces of 100 bytes match the announced 300, so the transfer itself succeeds and the
    // failure comes from unwrapping.
    SourceDouble source;
    source.announced = 300;
    source.pieces = 3; // zeros: format version 0
    QORAutoUpdateDownloadThread thread (source, "https://h/setup", output, progress, &verifier, true, "ac1,ca1");
    thread.startThread();
    ASSERT_TRUE (thread.waitForThreadToExit (60000));

    EXPECT_EQ (thread.GetResult(), QORAutoUpdateDownloadThread::resultCancelled);
    EXPECT_EQ (thread.GetUnwrapError(), "An error was encountered while processing the installer.");
    // Unwrapping comes before verification, so the verifier is never reached.
    EXPECT_EQ (verifier.calls, 0);
    EXPECT_EQ (output.loadFileAsString(), "old installer");
}

// Smaller than the file's write buffer: the short write comes only at the flush, which the framework does
// not report.
TEST_F (QORAutoUpdateDownloadThreadTest, AnInstallerThatFindsTheDiskFullIsAnErrorAndLeavesTheOldFile)
{
    SmallFileSystem disk;
    const auto installer = disk.get().getChildFile ("setup.pkg");
    // Written before the disk is filled, while there is still room for it.
    ASSERT_TRUE (installer.replaceWithText ("old installer"));
    SourceDouble source;
    source.pieces = 100;
    // 100 pieces of 100 bytes: exactly the announced 10,000 are sent, so the length checks pass
    // and the disk is what fails the download.
    source.announced = source.pieces * (juce::int64) source.pieceBytes;

    disk.Fill (SmallFileSystem::pageBytes);
    // Kept outside the scope below so that the result outlives the thread.
    int result = -1;
    {
        // Started from this thread, the worker sees the same small file system.
        QORAutoUpdateDownloadThread thread (source, "https://u.example/setup", installer, progress, &verifier, false,
                                            {});
        thread.startThread();
        EXPECT_TRUE (thread.waitForThreadToExit (20000));
        result = thread.GetResult();
    }
    // Released only after the thread is destroyed, so its clean-up meets the full disk too.
    disk.Release();

    EXPECT_EQ (result, QORAutoUpdateDownloadThread::resultError)
        << (disk.IsReal() ? "small file system" : "file size limit");
    EXPECT_EQ (verifier.calls, 0);
    EXPECT_EQ (installer.loadFileAsString(), "old installer");
    EXPECT_EQ (disk.Names().joinIntoString (" "), "setup.pkg"); // no temporary left
}
