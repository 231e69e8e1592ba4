/*
 * Runs QORAutoUpdate's check and installer download against a test HTTPS server, with doubles in
 * place of the user's answers and the verifier. A test sets the server's scenario, scripts the
 * presenter and the folder prompt, then calls checkForUpdate, whose result says how the offer
 * ended. Where a download is tested, downloadUpdate follows on the same checker, because the offer
 * found by the check lives there. The server is shared by the suite, while the skin, settings and
 * doubles are new for each test.
 */
#include "UpdateTestKit.h"
#include "support/gui/TestWindow.h"
#include "support/gui/XlibCalls.h"

using namespace UpdateTestKit;

namespace
{
    // Checkers receive raw pointers to this fixture's members, so they must be destroyed before
    // it; the tests keep them as locals or temporaries. The member initialisers dereference the
    // server, which works because GoogleTest runs SetUpTestSuite before it builds the first
    // fixture.
    struct QORAutoUpdateTest : ::testing::Test
    {
        static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
        static void TearDownTestSuite() { server.reset(); }

        void SetUp() override
        {
            TestGui::IgnoreXErrors();
            // A fatal failure in SetUp keeps GoogleTest from running the test body, so a server
            // that is down or a skin that fails to load is reported here and not as a wrong update
            // result.
            ASSERT_TRUE (server->isRunning());
            AddUpdateSkin (skin, true);
            ASSERT_TRUE (skin.Load().wasOk());
        }

        // The feed and the notes on the server; "{notes}" in the feed names the notes.
        void Serve (const juce::String& feed, const juce::String& notes = "Fixed the tuner.")
        {
            // The marker is filled in here because the notes address depends on the running
            // server. A feed without the marker passes through unchanged, which lets a case put in
            // its own notes address beforehand.
            server->setScenario (TestHttpsServer::routes (
                { { feedPath, TestHttpsServer::route (feed.replace ("{notes}", server->url ("/notes")), "text/xml") },
                  { "/notes", TestHttpsServer::route (notes, "text/plain") } }));
        }

        // The path has to stay under "/dl/", the prefix InstallerRequested searches for.
        juce::String InstallerUrl() const { return server->url ("/dl/setup.exe"); }
        juce::String LinuxUrl() const { return "<URL linux=\"" + InstallerUrl() + "\"/>"; }

        // A checker with the test's doubles; `verifying` false stands for this platform, which verifies nothing.
        std::unique_ptr<QORAutoUpdate> Checker (bool verifying = true)
        {
            QORAutoUpdate::Services services;
            services.http = &http;
            services.installerSource = &source;
            services.presenter = &presenter;
            // This pointer and the flag below change together. For the same 1.9.0 feed, an
            // accepted offer gives checkAccepted with the verifier and checkManual without it.
            services.verifier = verifying ? &verifier : nullptr;
            services.verifierGiven = verifying;
            // The running version is 1.8.2, and the feeds are chosen around it: 1.8.3 is offered,
            // 1.8.2 and 1.7.9 are not.
            return std::make_unique<QORAutoUpdate> (&skin.Engine(), KIND_XJ5_EDIT, 1, 8, 2, settings.file.get(), false,
                                                    juce::String(), services);
        }

        // Judges by what reached the server and not by the checker's state, so a fetch whose
        // result was later dropped still counts.
        bool InstallerRequested() const
        {
            for (const auto& request : server->requests())
                if (request.path.startsWith ("/dl/"))
                    return true;
            return false;
        }

        static inline std::unique_ptr<TestHttpsServer> server;
        TestGui::TestSkin skin;
        Settings settings { *server };
        CurlHttpClient http { server->trustingOptions() };
        CurlInstallerSource source { server->trustingOptions() };
        PresenterDouble presenter;
        VerifierDouble verifier;
        ScriptedUserPrompt prompt;
    };
} // namespace

// Each row runs a user-asked check with a fresh checker and compares the result, the number of
// panels and the notes shown. An offer without a usable installer address still shows its panel,
// while an unreadable feed shows none. End of life outranks the version comparison: 0.9.9 is older
// than 1.8.2 and still gets a notice.
TEST_F (QORAutoUpdateTest, DecidesFromTheFeedWhatToOfferAndWhatAnAcceptedOfferGives)
{
    const auto link = LinuxUrl();
    // The padding is 16 characters, so 70000 copies make 1,120,000, past 1 MB by either way of
    // counting. Being XML comments, they leave the feed well formed, so its size is what makes
    // that row fail.
    const auto big = juce::String::repeatedString ("<!-- padding -->", 70000);
    const struct
    {
        const char* what;
        juce::String feed;
        juce::String notes;
        // Plain numbers compared with checkForUpdate's result: 0 nothing to offer, 1 accepted, 2
        // end of life, 3 offered without a usable installer, 4 unreadable feed. Renumbering the
        // checker's result constants would break the table.
        int expected;
        const char* shownNotes; // nullptr: no panel
    } cases[] = {
        { "1.8.3", Feed ("major=\"1\" minor=\"8\" revision=\"3\"", "compatibility=\"true\"", link), "Fixed.", 1,
          "Fixed." },
        { "1.9.0", Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", link), "Fixed.", 1,
          "Fixed." },
        { "2.0.0", Feed ("major=\"2\" minor=\"0\" revision=\"0\"", "compatibility=\"true\"", link), "Fixed.", 1,
          "Fixed." },
        { "1.8.2, the same", Feed ("major=\"1\" minor=\"8\" revision=\"2\"", "compatibility=\"true\"", link), "", 0,
          nullptr },
        { "1.7.9, older", Feed ("major=\"1\" minor=\"7\" revision=\"9\"", "compatibility=\"true\"", link), "", 0,
          nullptr },
        { "0.9.9 at its end of life", Feed ("major=\"0\" minor=\"9\" revision=\"9\"", "eol=\"true\"", link), "The end.",
          2, "The end." },
        { "not compatible", Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"false\"", link), "Fixed.",
          3, "Fixed." },
        { "no URL", Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", ""), "Fixed.", 3,
          "Fixed." },
        { "a URL for the mac only",
          Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"",
                "<URL mac=\"" + InstallerUrl() + "\"/>"),
          "Fixed.", 3, "Fixed." },
        { "an http installer",
          Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"",
                "<URL linux=\"http://127.0.0.1/dl/setup.exe\"/>"),
          "Fixed.", 3, "Fixed." },
        { "an installer name of dots",
          Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"",
                "<URL linux=\"" + server->url ("/dl/%2F..%2F") + "\"/>"),
          "Fixed.", 3, "Fixed." },
        { "notes as an HTML page", Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", link),
          "<!DOCTYPE html><HTML><body>Oops</body></html>", 1, "No release notes available." },
        { "notes over http",
          Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", link)
              .replace ("{notes}", "http://127.0.0.1/notes"),
          "Fixed.", 1, "No release notes available." },
        { "end-of-life notes as HTML", Feed ("major=\"0\" minor=\"9\" revision=\"9\"", "eol=\"true\"", link),
          "<html>Oops</html>", 2, "No notes available." },
        { "malformed XML", "<UPDATE><VERSION major=\"9\" minor=", "", 4, nullptr },
        { "not XML", "{\"major\": 9}", "", 4, nullptr },
        { "no VERSION", "<UPDATE><URL linux=\"x\"/></UPDATE>", "", 4, nullptr },
        { "over 1 MB", Feed ("major=\"9\" minor=\"0\" revision=\"0\"", "compatibility=\"true\"", link + big), "", 4,
          nullptr },
    };
    for (const auto& c : cases)
    {
        Serve (c.feed, c.notes);
        // The presenter serves all rows, so titles left from the row before would spoil this row's
        // panel count.
        presenter.titles.clear();
        juce::String notesShown;
        // Captures a string that lives for one iteration, so the callback has to be set again
        // before each check.
        presenter.onShow = [&notesShown] (juce::Component& panel)
        {
            for (auto* child : panel.getChildren())
                if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                    notesShown = editor->getText();
        };

        EXPECT_EQ (Checker()->checkForUpdate (true, {}), c.expected) << c.what;

        EXPECT_EQ (presenter.titles.size(), c.shownNotes != nullptr ? 1 : 0) << c.what;
        if (c.shownNotes != nullptr)
        {
            EXPECT_EQ (notesShown, c.shownNotes) << c.what;
        }
        // Accepting an offer in the check must not fetch anything from "/dl/"; that is left to
        // downloadUpdate, which this test never calls.
        EXPECT_FALSE (InstallerRequested()) << c.what;
        EXPECT_TRUE (prompt.choosersShown.empty()) << c.what;
    }
}

TEST_F (QORAutoUpdateTest, TheStartUpCheckReadsNothingWhenSkippedAndTheUserAskedCheckStillReads)
{
    Serve (Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", LinuxUrl()));
    presenter.answer = 0;
    settings.file->setValue ("AUTO_UPDATE_SKIP_CHECK", true);

    EXPECT_EQ (Checker()->checkForUpdate (false, {}), QORAutoUpdate::checkNothing);
    // The result alone would not tell a skipped check from one that read the feed and found
    // nothing; the empty request log does.
    EXPECT_TRUE (server->requests().empty());

    // The flag is still set here: it holds back the check called with false, not the one called
    // with true.
    EXPECT_EQ (Checker()->checkForUpdate (true, {}), QORAutoUpdate::checkDeclined);
    EXPECT_EQ (server->requests().size(), 2u); // the feed and its notes
}

TEST_F (QORAutoUpdateTest, TheStartUpToggleShowsTheSkipFlagAndIsStoredWhenThePanelCloses)
{
    TestGui::TestSkin withToggle;
    AddUpdateSkin (withToggle, true, true);
    ASSERT_TRUE (withToggle.Load().wasOk());
    Serve (Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", LinuxUrl()));
    QORAutoUpdate::Services services;
    services.http = &http;
    services.presenter = &presenter;
    QORAutoUpdate checker (&withToggle.Engine(), KIND_XJ5_EDIT, 1, 8, 2, settings.file.get(), false, {}, services);
    // Starts as true so that a panel without a toggle fails the test as well as one that shows it
    // ticked.
    bool shownTicked = true;
    presenter.answer = 0;
    presenter.onShow = [&shownTicked] (juce::Component& panel)
    {
        for (auto* child : panel.getChildren())
            if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
            {
                shownTicked = toggle->getToggleState();
                // With no notification sent, no click handler runs, so the checker has to read the
                // toggle's state itself to store it.
                toggle->setToggleState (true, juce::dontSendNotification); // the user ticks it
            }
    };

    EXPECT_EQ (checker.checkForUpdate (false, {}), QORAutoUpdate::checkDeclined);

    EXPECT_FALSE (shownTicked);
    EXPECT_TRUE (settings.file->getBoolValue ("AUTO_UPDATE_SKIP_CHECK"));
    // The same checker is asked again, which shows that the stored choice takes effect without
    // building a new one.
    EXPECT_EQ (checker.checkForUpdate (false, {}), QORAutoUpdate::checkNothing);
}

TEST_F (QORAutoUpdateTest, AFolderThatNoLongerExistsIsReplacedByTheHomeFolderAndWrittenBack)
{
    settings.file->setValue ("AUTO_UPDATE_DIR", settings.folder.get().getChildFile ("gone").getFullPathName());

    // The checker is built and destroyed in this statement with no check run, so the stored folder
    // must be corrected without one.
    Checker();

    EXPECT_EQ (settings.file->getValue ("AUTO_UPDATE_DIR"),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());
}

TEST_F (QORAutoUpdateTest, OnThisPlatformAnAcceptedUpdateAsksNothingMoreAndFetchesNoInstaller)
{
    Serve (Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", LinuxUrl()));
    auto checker = Checker (false);

    EXPECT_EQ (checker->checkForUpdate (true, {}), QORAutoUpdate::checkManual);
    // Refused even though the feed names a Linux installer and the offer was accepted; the
    // expectations below show it stops before the folder chooser.
    EXPECT_FALSE (checker->downloadUpdate());

    EXPECT_TRUE (prompt.choosersShown.empty());
    EXPECT_FALSE (InstallerRequested());
}

TEST_F (QORAutoUpdateTest, DownloadsToTheChosenFolderUnderTheInstallerNameAndReportsOnce)
{
    // DynamicObject is reference counted, and the juce::var made from it below takes ownership, so
    // nothing deletes it here.
    auto* installer = new juce::DynamicObject();
    installer->setProperty ("hex", "5a");
    installer->setProperty ("repeat", 10000);
    // Serve has no route for an installer body, so the routes are set directly. The notes marker
    // stays unfilled, and the offer can be accepted all the same.
    server->setScenario (TestHttpsServer::routes (
        { { feedPath, TestHttpsServer::route (Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"",
                                                    "<URL linux=\"" + server->url ("/dl/XJ5-Edit%20Setup") + "\"/>"),
                                              "text/xml") },
          { "/dl/XJ5-Edit%20Setup", juce::var (installer) } }));
    TempFolder chosen;
    prompt.files.push_back (chosen.get());
    auto checker = Checker();
    int reports = 0;
    // Change messages posted by a ChangeBroadcaster arrive through the message loop, so the count
    // moves while RunMessageLoopUntil runs below.
    struct Counter : juce::ChangeListener
    {
        int& count;
        explicit Counter (int& c) : count (c) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } counter (reports);
    checker->addChangeListener (&counter);

    ASSERT_EQ (checker->checkForUpdate (true, {}), QORAutoUpdate::checkAccepted);
    TestGui::TestWindow window (400, 145); // the progress panel on screen: off screen it cancels
    // Adding by reference gives the window no ownership; the checker remains owned by its
    // unique_ptr.
    window.addAndMakeVisible (*checker);
    ASSERT_TRUE (checker->downloadUpdate());
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&reports] { return reports > 0; }, 30000));

    EXPECT_EQ (reports, 1);
    EXPECT_EQ (checker->getDownloadResult(), QORAutoUpdateDownloadThread::resultReady);
    // The last part of the address, "XJ5-Edit%20Setup", is percent-decoded to "XJ5-Edit Setup"
    // and, having no extension, gets ".pkg".
    EXPECT_EQ (checker->getOutputFile(), chosen.get().getChildFile ("XJ5-Edit Setup.pkg"));
    EXPECT_EQ (checker->getOutputFile().getSize(), 10000);
    EXPECT_EQ (prompt.choosersShown, std::vector<juce::String> { "Save installer to..." });
    EXPECT_EQ (settings.file->getValue ("AUTO_UPDATE_DIR"), chosen.get().getFullPathName());
}

TEST_F (QORAutoUpdateTest, DecliningTheFolderChooserStartsNoDownload)
{
    Serve (Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", LinuxUrl()));
    auto checker = Checker();

    ASSERT_EQ (checker->checkForUpdate (true, {}), QORAutoUpdate::checkAccepted);
    // No file was pushed to the prompt, so the chooser comes back without a folder and the
    // download never starts.
    EXPECT_FALSE (checker->downloadUpdate());

    EXPECT_FALSE (InstallerRequested());
    EXPECT_EQ (checker->getDownloadResult(), 0);
}

TEST_F (QORAutoUpdateTest, TheEndOfLifeNoticeWithoutACentrePositionShowsOkAtZeroAndNoCancel)
{
    TestGui::TestSkin builtIn;
    AddUpdateSkin (builtIn, false);
    ASSERT_TRUE (builtIn.Load().wasOk());
    Serve (Feed ("major=\"0\" minor=\"9\" revision=\"9\"", "eol=\"true\"", LinuxUrl()), "Thank you for playing.");
    QORAutoUpdate::Services services;
    services.http = &http;
    services.presenter = &presenter;
    QORAutoUpdate checker (&builtIn.Engine(), KIND_XJ5_EDIT, 1, 8, 2, settings.file.get(), false, {}, services);
    juce::Rectangle<int> ok;
    // Starts as true, so the expectation below holds only if the cancel button was found and
    // hidden.
    bool cancelShown = true;
    presenter.onShow = [&] (juce::Component& panel)
    {
        for (auto* child : panel.getChildren())
        {
            if (child->getName() == "infoOkayButton")
                ok = child->getBounds();
            if (child->getName() == "infoCancelButton")
                cancelShown = child->isVisible();
        }
    };

    // The presenter's answer is left at its default, which accepts an update elsewhere; an
    // end-of-life notice still ends as declined.
    EXPECT_EQ (checker.checkForUpdate (true, {}), QORAutoUpdate::checkDeclined);

    EXPECT_EQ (ok.getX(), 0);
    EXPECT_FALSE (cancelShown);
}

TEST_F (QORAutoUpdateTest, ScreenshotsOfTheInformationPanelsAndTheProgressPanel)
{
    const juce::String notes =
        "XJ5-Edit 1.9.0\n\n- The block editor scrolls with the wheel.\n- Cab names load faster.\n"
        "- Needs firmware 4.02 or later on the device.";
    const struct
    {
        const char* picture;
        juce::String feed;
    } cases[] = {
        { "update-information-newer",
          Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", LinuxUrl()) },
        { "update-information-end-of-life",
          Feed ("major=\"1\" minor=\"8\" revision=\"2\"", "eol=\"true\"", LinuxUrl()) },
    };
    for (const auto& c : cases)
    {
        Serve (c.feed, notes);
        presenter.answer = 0;
        presenter.onShow = [&c] (juce::Component& panel)
        { EXPECT_TRUE (TestGui::WriteScreenshot (PictureOf (panel), c.picture).existsAsFile()); };
        Checker()->checkForUpdate (true, {});
    }

    // Half way through a download.
    struct HalfWay : InstallerSource
    {
        // Holds the download in mid-flight for the picture: it reports 500 of 1000 bytes, which
        // makes the progress exactly 0.5, then waits until told to stop. It blocks until then, so
        // it must not run on the thread that runs the message loop.
        Outcome Fetch (const juce::String&, Sink& sink) override
        {
            const char half[500] = {};
            if (! sink.Begin (1000) || ! sink.Write (half, sizeof (half)))
                return Outcome::stopped;
            while (! sink.ShouldStop())
                juce::Thread::sleep (5);
            return Outcome::stopped;
        }
    } halfWay;
    Serve (Feed ("major=\"1\" minor=\"9\" revision=\"0\"", "compatibility=\"true\"", LinuxUrl()));
    // The loop above left the answer at 0, which would decline the offer and leave nothing to
    // download.
    presenter.answer = 1;
    // The callback from the loop's last round would otherwise run for this panel and overwrite the
    // end-of-life picture.
    presenter.onShow = nullptr;
    TempFolder chosen;
    prompt.files.push_back (chosen.get());
    QORAutoUpdate::Services services;
    services.http = &http;
    services.installerSource = &halfWay;
    services.presenter = &presenter;
    services.verifier = &verifier;
    // Declared after halfWay and the services, so it is destroyed before the source its download
    // may still be using.
    QORAutoUpdate checker (&skin.Engine(), KIND_XJ5_EDIT, 1, 8, 2, settings.file.get(), false, {}, services);
    ASSERT_EQ (checker.checkForUpdate (true, {}), QORAutoUpdate::checkAccepted);
    ASSERT_TRUE (checker.downloadUpdate());
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&checker] { return checker.getProgress() == 0.5; }));
    // The condition is never met, so the loop runs for the full 1500 ms, and the result is ignored
    // on purpose.
    TestGui::RunMessageLoopUntil ([] { return false; }, 1500); // the bar's own animation catches up

    EXPECT_TRUE (TestGui::WriteScreenshot (PictureOf (checker), "update-progress").existsAsFile());
}
