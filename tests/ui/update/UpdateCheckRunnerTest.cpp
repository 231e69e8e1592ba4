/*
 * Runs the update check against a local HTTPS server, with doubles standing in for the update
 * panel, the signature check and the user prompts. A test sets what the server returns, builds a
 * runner with Runner, calls CheckForUpdates and then reads the outcome from the doubles, quits and
 * started. CheckForUpdates (false) is the check at start, whose work arrives through the message
 * loop, so those tests pump messages before they look; with true the feed's outcome is read as
 * soon as the call returns. The server and the drawing skin are shared by the suite, while
 * settings, clients and doubles are new for each test.
 */
#include "ui/update/UpdateCheckRunner.h"
#include "UpdateTestKit.h"
#include "support/gui/HeldDisplay.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/XlibCalls.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"

using namespace UpdateTestKit;

namespace
{
    struct UpdateCheckRunnerTest : ::testing::Test
    {
        // The scenario of the test before may still be in place, so each test has to set its own
        // before it starts a check.
        static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
        static void TearDownTestSuite()
        {
            // Releases both statics while the test program is still running. The skin may never
            // have been built, and resetting an empty pointer does nothing.
            server.reset();
            programSkin.reset();
        }

        // Declared first among the members, so it is built before the others and destroyed after
        // them.
        TestGui::HeldDisplay display; // the progress dialog is a real window, with the focus

        void SetUp() override
        {
            TestGui::IgnoreXErrors(); // the progress dialog is a real window
            // A fatal failure in SetUp keeps the test body from running, so no test waits for a
            // server that never started.
            ASSERT_TRUE (server->isRunning());
            // The section and its pictures have to be in the skin before Load reads them.
            AddUpdateSkin (skin, true);
            ASSERT_TRUE (skin.Load().wasOk());
        }

        // Publishes a feed for `version`, its notes and an installer. Another installerPath
        // changes only the link inside the feed; the route stays at /dl/setup.exe.
        void Serve (const juce::String& version, const juce::String& installerPath = "/dl/setup.exe")
        {
            // Not leaked: the juce::var built from it in the routes below holds a counted
            // reference and frees it.
            auto* installer = new juce::DynamicObject();
            installer->setProperty ("hex", "5a");
            installer->setProperty ("repeat", 3000);
            server->setScenario (TestHttpsServer::routes (
                { { feedPath, TestHttpsServer::route (Feed (version, "compatibility=\"true\"",
                                                            "<URL linux=\"" + server->url (installerPath) + "\"/>")
                                                          .replace ("{notes}", server->url ("/notes")),
                                                      "text/xml") },
                  { "/notes", TestHttpsServer::route ("Notes.", "text/plain") },
                  { "/dl/setup.exe", juce::var (installer) } }));
        }

        // `verifying` false stands for this platform, which has no package signature check.
        std::unique_ptr<UpdateCheckRunner>
        Runner (bool verifying, InstallerSource* installerSource = nullptr, HttpClient* client = nullptr)
        {
            // The setup carries plain pointers to fixture members and lambdas that capture `this`,
            // so a runner must be gone before the fixture is. The tests keep it in a local or a
            // temporary.
            UpdateCheckRunner::Setup setup;
            setup.skin = &skin.Engine();
            setup.settings = settings.file.get();
            setup.supportAddress = supportAddress;
            setup.quit = [this] { ++quits; };
            // Nothing is executed: the path is noted for the test, and true reports a successful
            // start.
            setup.startInstaller = [this] (const juce::File& installer)
            {
                started.add (installer.getFullPathName());
                return true;
            };
            setup.services.http = client != nullptr ? client : &http;
            setup.services.installerSource = installerSource != nullptr ? installerSource : &source;
            setup.services.presenter = &presenter;
            setup.services.verifier = verifying ? &verifier : nullptr;
            // Set in both cases, so that a null verifier is handed over as a deliberate choice.
            setup.services.verifierGiven = true;
            return std::make_unique<UpdateCheckRunner> (setup);
        }

        // Relies on Serve placing the installer under /dl/ and nothing else there.
        bool InstallerRequested() const
        {
            for (const auto& request : server->requests())
                if (request.path.startsWith ("/dl/"))
                    return true;
            return false;
        }

        // The box the program's prompts show for `shown`, in the program's look.
        static juce::Image PictureOfAlert (const ScriptedUserPrompt::Shown& shown)
        {
            // Built on first use and kept for the suite, as only the tests that write screenshots
            // need it.
            if (programSkin == nullptr)
                programSkin = std::make_unique<TestGui::ProgramSkin>();
            QorLookAndFeel look;
            look.Initialize (&programSkin->engine);
            const auto icon = shown.icon == UserPrompt::Icon::warning ? juce::MessageBoxIconType::WarningIcon
                                                                      : juce::MessageBoxIconType::InfoIcon;
            juce::AlertWindow box (shown.title, shown.text, icon);
            box.setLookAndFeel (&look);
            // Adding a button lays the box out again, so this comes before its width and height
            // are read for the picture.
            box.addButton ("OK", 1);
            auto picture = TestGui::PaintComponent (box, box.getWidth(), box.getHeight());
            // The look is a local too, so the box lets go of it before either is destroyed.
            box.setLookAndFeel (nullptr);
            return picture;
        }

        // One "title: text" entry per prompt. Tests compare the whole list, so a surplus prompt
        // fails them as well as a wrong one.
        juce::StringArray Texts() const
        {
            juce::StringArray texts;
            for (const auto& shown : prompt.shown)
                texts.add (shown.title + ": " + shown.text);
            return texts;
        }

        static inline std::unique_ptr<TestHttpsServer> server;
        static inline std::unique_ptr<TestGui::ProgramSkin> programSkin;
        juce::String supportAddress = "https://support.example.com";
        TestGui::TestSkin skin;
        // This and the two clients below read the server while the fixture is constructed, which
        // works because SetUpTestSuite has run by then.
        Settings settings { *server };
        CurlHttpClient http { server->trustingOptions() };
        CurlInstallerSource source { server->trustingOptions() };
        PresenterDouble presenter;
        VerifierDouble verifier;
        ScriptedUserPrompt prompt;
        int quits = 0;
        juce::StringArray started;
    };
} // namespace

TEST_F (UpdateCheckRunnerTest, TheCheckAtStartReadsTheFeedOffTheMessageThreadAndShowsThePanelWhenItArrives)
{
    // These tests count 1.9.0 as newer than the program and 1.8.2 as not newer.
    Serve ("major=\"1\" minor=\"9\" revision=\"0\"");
    presenter.answer = 0;
    auto runner = Runner (true);

    // The result 1 means a background check was started; without a feed address it is 0.
    EXPECT_EQ (runner->CheckForUpdates (false), 1);
    EXPECT_TRUE (presenter.titles.isEmpty()); // nothing waited for the network

    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! presenter.titles.isEmpty(); }, 30000));
    EXPECT_EQ (presenter.titles, juce::StringArray ("Software Update"));
    EXPECT_TRUE (prompt.shown.empty()); // declined: nothing more
}

TEST_F (UpdateCheckRunnerTest, TheCheckAtStartSaysNothingWhenNothingIsNewAndTheUserAskedCheckSaysSo)
{
    Serve ("major=\"1\" minor=\"8\" revision=\"2\"");
    auto runner = Runner (true);

    runner->CheckForUpdates (false);
    // This only shows that the request has arrived, not that the answer was handled, hence the two
    // steps that follow.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([] { return ! server->requests().empty(); }, 30000));
    TestGui::DispatchPendingMessages();
    runner.reset(); // waits for the worker
    EXPECT_TRUE (prompt.shown.empty());

    // The temporary runner is destroyed at the end of this statement, so the prompt must have been
    // shown by the time the call returns.
    Runner (true)->CheckForUpdates (true);
    EXPECT_EQ (Texts(), juce::StringArray ("Software Update: No update available."));
}

TEST_F (UpdateCheckRunnerTest, QuittingWhileTheCheckAtStartWaitsForTheFeedDoesNotWaitForTheServer)
{
    // The server keeps the feed back for longer than any test runs, and the client would wait for it.
    auto* held = new juce::DynamicObject();
    held->setProperty ("body", "<UPDATE/>");
    held->setProperty ("stall", 3600);
    server->setScenario (TestHttpsServer::routes ({ { feedPath, juce::var (held) } }));
    auto options = server->trustingOptions();
    // With a short timeout the client would give up by itself, and the test would pass even if
    // quitting did not end the transfer.
    options.stallTimeoutSeconds = 3600;
    CurlHttpClient patient (options);

    auto runner = Runner (true, nullptr, &patient);
    ASSERT_EQ (runner->CheckForUpdates (false), 1);
    // Makes sure the transfer is under way; otherwise the reset could come before the worker has
    // asked for anything.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([] { return ! server->requests().empty(); }, 30000));

    runner.reset(); // as at quitting: the worker is asked to exit and its transfer ends
    // Delivers whatever the worker posted before it ended, so that a late message would show up in
    // the checks below.
    TestGui::DispatchPendingMessages();
    EXPECT_TRUE (prompt.shown.empty());
    EXPECT_TRUE (presenter.titles.isEmpty());
}

TEST_F (UpdateCheckRunnerTest, OnThisPlatformAnAcceptedUpdateIsToBeInstalledByHandAndNothingIsFetched)
{
    const struct
    {
        const char* address;
        const char* text;
        const char* picture;
    } cases[] = {
        { "https://support.example.com",
          "The available update must be installed manually.\n\nPlease contact the support team at "
          "https://support.example.com to download the latest version.",
          "update-manual-install" },
        // Without an address the sentence would name nobody.
        { "", "The available update must be installed manually.", "update-manual-install-no-support-address" },
    };
    Serve ("major=\"1\" minor=\"9\" revision=\"0\"");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.picture);
        prompt.shown.clear();
        // Has to be set before Runner is called, which copies it into the setup.
        supportAddress = c.address;

        Runner (false)->CheckForUpdates (true);

        EXPECT_EQ (Texts(), juce::StringArray (juce::String ("Software Update: ") + c.text));
        // The expectation above does not end the test when it fails, so the list may be empty
        // here.
        if (! prompt.shown.empty())
            TestGui::WriteScreenshot (PictureOfAlert (prompt.shown[0]), c.picture);
        EXPECT_TRUE (prompt.choosersShown.empty());
        EXPECT_FALSE (InstallerRequested());
        EXPECT_TRUE (started.isEmpty());
    }
}

TEST_F (UpdateCheckRunnerTest, AnAskedForCheckThatLearntNothingSaysWhyAndWithoutAFeedAddressAsksNobody)
{
    const struct
    {
        const char* what;
        // An empty host means no feed is configured; port 1 on the loopback address stands for a
        // server that cannot be reached.
        juce::String host; // of the feed
        juce::var scenario;
        juce::String text;
    } cases[] = {
        { "nothing newer", server->base(),
          TestHttpsServer::routes (
              { { feedPath,
                  TestHttpsServer::route (Feed ("major=\"1\" minor=\"8\" revision=\"2\"", "", ""), "text/xml") } }),
          "No update available." },
        { "no feed on the server", server->base(), TestHttpsServer::routes ({}), UpdateCheckRunner::failedText },
        { "not a feed", server->base(),
          TestHttpsServer::routes ({ { feedPath, TestHttpsServer::route ("{\"major\": 9}") } }),
          UpdateCheckRunner::failedText },
        { "no server there", "https://127.0.0.1:1", TestHttpsServer::routes ({}), UpdateCheckRunner::failedText },
        { "no feed address", "", TestHttpsServer::routes ({}), UpdateCheckRunner::notConfiguredText },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server->setScenario (c.scenario);
        settings.file->setValue ("AUTO_UPDATE_FEED_HOST", c.host);
        prompt.shown.clear();

        Runner (true)->CheckForUpdates (true);

        EXPECT_EQ (Texts(), juce::StringArray ("Software Update: " + c.text));
        if (c.host.isEmpty())
        {
            // Earlier cases did reach the server, so this holds only because setting a scenario
            // also starts a new request log.
            EXPECT_TRUE (server->requests().empty());
            EXPECT_EQ (Runner (true)->CheckForUpdates (false), 0); // the check at start starts nothing
        }
    }
    // Each case clears the list first, so the one entry left belongs to the last case, the missing
    // feed address.
    ASSERT_EQ (prompt.shown.size(), 1u);
    TestGui::WriteScreenshot (PictureOfAlert (prompt.shown[0]), "update-not-configured");
}

TEST_F (UpdateCheckRunnerTest, AVerifiedInstallerIsCheckedAgainStartedAndTheProgramQuits)
{
    Serve ("major=\"1\" minor=\"9\" revision=\"0\"");
    TempFolder chosen;
    // Queued before the check, because the folder chooser takes its answer from this list.
    prompt.files.push_back (chosen.get());
    auto runner = Runner (true);

    runner->CheckForUpdates (true);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return quits > 0; }, 30000));

    // The link ends in setup.exe, and the file is expected in the chosen folder with .pkg
    // appended.
    EXPECT_EQ (started, juce::StringArray (chosen.get().getChildFile ("setup.exe.pkg").getFullPathName()));
    EXPECT_EQ (verifier.calls, 2); // after the download and right before the start
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (UpdateCheckRunnerTest, ClosingTheProgressDialogCancelsTheDownloadAndSaysSo)
{
    // Announces 1000000 bytes, delivers ten and then idles, so the download is certain to be
    // unfinished when the dialog closes.
    struct Endless : InstallerSource
    {
        Outcome Fetch (const juce::String&, Sink& sink) override
        {
            const char piece[10] = {};
            if (! sink.Begin (1000000) || ! sink.Write (piece, sizeof (piece)))
                return Outcome::stopped;
            // Polling is the only way out of this loop: the fetch ends once the sink asks for it.
            while (! sink.ShouldStop())
                juce::Thread::sleep (5);
            return Outcome::stopped;
        }
    } endless;
    Serve ("major=\"1\" minor=\"9\" revision=\"0\"");
    TempFolder chosen;
    prompt.files.push_back (chosen.get());
    auto runner = Runner (true, &endless);

    runner->CheckForUpdates (true);
    ASSERT_TRUE (runner->IsShowing());
    auto* dialog = runner->GetChecker()->findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (dialog, nullptr);
    dialog->exitModalState (0); // what the title bar's close button does

    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! prompt.shown.empty(); }));
    EXPECT_EQ (Texts(), juce::StringArray ("Software Update: Update canceled."));
    // The checker is still there after its dialog has closed, so its result can be read.
    EXPECT_EQ (runner->GetChecker()->getDownloadResult(), QORAutoUpdateDownloadThread::resultCancelled);
}

TEST_F (UpdateCheckRunnerTest, DecliningTheFolderChooserClosesTheProgressDialogAndReportsNothing)
{
    Serve ("major=\"1\" minor=\"9\" revision=\"0\"");
    // No folder was queued in prompt.files, which the scripted chooser treats as the user
    // declining.
    auto runner = Runner (true);

    runner->CheckForUpdates (true);
    // The dialog closes through the message loop, so IsShowing is meaningful only after this.
    TestGui::DispatchPendingMessages();

    EXPECT_EQ (prompt.choosersShown, std::vector<juce::String> { "Save installer to..." });
    EXPECT_FALSE (runner->IsShowing());
    EXPECT_FALSE (InstallerRequested());
    EXPECT_TRUE (prompt.shown.empty());
}
