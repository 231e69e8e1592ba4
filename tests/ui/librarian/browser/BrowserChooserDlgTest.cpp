/*
 * Shows the scan dialog inside a test window, feeds it folders of generated preset dumps and WAV
 * files, and checks what it displays and hands over. The fixture writes the files, ShowDlg starts
 * a scan when it is given paths, and the test then runs the message loop until IsScanning turns
 * false. The dialog is closed by a button, a key or HideDlg, after which the change code tells the
 * outcome: 2 for accepted, 3 for discarded. Accepted records are fetched with GetBrowserData into
 * an array that the fixture owns.
 */
#include "ui/librarian/browser/BrowserChooserDlg.h"

#include "device/model/settings/GlobalConfiguration.h"
#include "library/irconvert/IRFixtures.h"
#include "library/translator/PresetDumps.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RepaintCounter.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestWindow.h"

#include <gtest/gtest.h>

// The dialog on the program's own skin with its real scan thread over temporary folders; the folder
// chooser is scripted.

namespace
{
    using SysexTest::operator+;

    // This value goes both into the version passed to ShowDlg and into the generated dumps, so the
    // files belong to the model the dialog is browsing for.
    constexpr juce::uint8 xj5 = 8;

    struct BrowserChooserDlgTest : ::testing::Test
    {
        static void SetUpTestSuite() { skin = std::make_unique<TestGui::ProgramSkin>(); }
        // The skin must go first: releaseUnusedImages frees just those cached images that nothing
        // else still refers to.
        static void TearDownTestSuite()
        {
            skin.reset();
            juce::ImageCache::releaseUnusedImages();
        }

        // All three folder settings point at one temporary folder, which keeps the user's real
        // settings and documents out of the tests.
        BrowserChooserDlgTest()
        {
            EXPECT_TRUE (skin->loaded.wasOk()) << skin->loaded.getErrorMessage();
            folders.settings = folders.documents = folders.home = settingsFolder.get();
            settings = std::make_unique<GlobalConfiguration> ("", "", folders);
            dialog = std::make_unique<BrowserChooserDlg> (&skin->engine, settings.get());
            window.addAndMakeVisible (*dialog);
            // addAndMakeVisible has just shown the dialog, so it is hidden again; the tests begin
            // from the closed state and open it through ShowDlg.
            dialog->setVisible (false);
            version.model = xj5;
        }

        // The dialog is destroyed before anything else because it was built with a raw pointer to
        // the settings and sits inside the window. The records need an explicit delete, since
        // juce::Array does not free what its pointers refer to.
        ~BrowserChooserDlgTest() override
        {
            dialog.reset();
            for (auto* record : taken)
                delete record;
        }

        juce::File folder (const juce::String& name) const { return temp.get().getChildFile (name); }

        // With asBank the dumps are joined into a single bank.syx, otherwise they become p0.syx,
        // p1.syx and so on. Either way a scan can find count presets, named from "Preset 0"
        // upwards.
        void writePresets (const juce::String& folderName, int count, bool asBank = false)
        {
            folder (folderName).createDirectory();
            SysexTest::Bytes bank;
            for (int i = 0; i < count; ++i)
            {
                const auto dump = PresetDumps::presetDump (
                    xj5, PresetDumps::patternWords (4096, ("Preset " + juce::String (i)).toRawUTF8()));
                if (asBank)
                    bank = bank + dump;
                else
                    folder (folderName)
                        .getChildFile ("p" + juce::String (i) + ".syx")
                        .replaceWithData (dump.data(), dump.size());
            }
            if (asBank)
                folder (folderName).getChildFile ("bank.syx").replaceWithData (bank.data(), bank.size());
        }

        // Sixteen mono samples are enough for a file that counts as one cab, and they keep the
        // scan short.
        void writeWavs (const juce::String& folderName, int count)
        {
            folder (folderName).createDirectory();
            for (int i = 0; i < count; ++i)
                IRFixture::writeWav (folder (folderName).getChildFile ("Cab " + juce::String (i) + ".wav"), 48000.0, 16,
                                     { std::vector<float> (16, 0.1f) });
        }

        // Many paths of one small file: a scan long enough to be stopped half-way.
        juce::StringArray longJob()
        {
            // A single file on disk is listed 20000 times, so the job is long for the scan but
            // cheap to set up.
            writeWavs ("long", 1);
            juce::StringArray paths;
            for (int i = 0; i < 20000; ++i)
                paths.add (folder ("long").getChildFile ("Cab 0.wav").getFullPathName());
            return paths;
        }

        // The wait runs the message loop for up to 20 seconds, because the scan works on its own
        // thread. A false result means the scan was still running at the end of that time.
        bool waitForScanEnd()
        {
            return TestGui::RunMessageLoopUntil ([this] { return ! dialog->IsScanning(); }, 20000);
        }

        // Returns how many records this call added, not the total. The new pointers stay in taken,
        // so the fixture deletes them at the end of the test.
        int takeRecords()
        {
            const auto before = taken.size();
            dialog->GetBrowserData (taken);
            return taken.size() - before;
        }

        bool hasFocus (juce::Component* c) const { return c != nullptr && c->hasKeyboardFocus (false); }

        // One skin serves the whole suite, so it is loaded once in SetUpTestSuite and not again
        // for each test.
        static inline std::unique_ptr<TestGui::ProgramSkin> skin;
        TempFolder temp, settingsFolder;
        GlobalConfiguration::FOLDERS folders;
        std::unique_ptr<GlobalConfiguration> settings;
        ScriptedUserPrompt prompts;
        TestGui::TestWindow window { 1024, 646 };
        // Declared after the settings, prompts and window, so that even the default reverse order
        // of destruction would remove the dialog before them.
        std::unique_ptr<BrowserChooserDlg> dialog;
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        juce::Array<BROWSER_DATA*> taken;
    };
} // namespace

TEST_F (BrowserChooserDlgTest, DroppedFoldersAreScannedAtOnceAndOkHandsTheRecordsOn)
{
    writePresets ("a", 2);
    writePresets ("b", 1);
    // Two folders with 2 and 1 presets are scanned as one job, which gives the count of 3 below.
    // The directory text shows the first path.
    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_PRESETS,
                                  { folder ("a").getFullPathName(), folder ("b").getFullPathName() }, true, true));
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (dialog->GetTitleText(), "BROWSE FOR PRESETS");
    EXPECT_EQ (dialog->GetDirectoryText(), folder ("a").getFullPathName());
    // The test dispatches no messages between ShowDlg and these checks, so they see the dialog as
    // it is during a scan: Cancel has the focus and the other controls are locked.
    EXPECT_TRUE (hasFocus (dialog->GetCancelButton()));
    EXPECT_FALSE (dialog->GetOkButton()->isEnabled());
    EXPECT_FALSE (dialog->GetBrowseButton()->isEnabled());
    EXPECT_FALSE (dialog->GetRecursiveBox()->isEnabled());

    ASSERT_TRUE (waitForScanEnd());
    EXPECT_EQ (dialog->GetCountText(), "3 Presets Found");
    EXPECT_EQ (dialog->GetProgressText(), "Scan Complete.");
    EXPECT_TRUE (dialog->GetOkButton()->isEnabled());
    EXPECT_TRUE (hasFocus (dialog->GetOkButton()));
    EXPECT_TRUE (dialog->GetAppendEntriesFlag());

    dialog->GetOkButton()->ExecuteButtonPress();
    // The button press takes effect through the message queue, so the queue must be emptied before
    // the dialog's state is checked.
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_EQ (dialog->GetChangeCode(), 2);
    EXPECT_EQ (takeRecords(), 3);
    // The records change hands once. A second fetch finds nothing, otherwise two owners would
    // delete the same pointers.
    EXPECT_EQ (takeRecords(), 0);
}

TEST_F (BrowserChooserDlgTest, TheHiddenDialogsProgressBarAsksForNoRepaintsAndShowsWithTheDialog)
{
    juce::ProgressBar* bar = nullptr;
    // The bar is looked up by type among the direct children, so the test depends on the dialog
    // having a juce::ProgressBar there.
    for (auto* child : dialog->getChildren())
        if (auto* found = dynamic_cast<juce::ProgressBar*> (child))
            bar = found;
    ASSERT_NE (bar, nullptr);
    auto* counter = new TestGui::RepaintCounter();
    // The component takes ownership of the counter, so it is not deleted here; it stays readable
    // as long as the bar keeps it.
    bar->setCachedComponentImage (counter);

    // The bar's own refresh runs every 30 ms while it is visible: several would have passed.
    TestGui::RunMessageLoopUntil ([] { return false; }, 200);
    EXPECT_EQ (counter->paints, 0);
    EXPECT_FALSE (bar->isVisible());

    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_PRESETS, {}, true, true));
    EXPECT_TRUE (bar->isVisible());
    dialog->HideDlg (true);
    EXPECT_FALSE (bar->isVisible());
}

TEST_F (BrowserChooserDlgTest, WithoutPathsOkWaitsForAScanAndEscapeDiscards)
{
    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_CABS, {}, false, false));
    EXPECT_EQ (dialog->GetTitleText(), "BROWSE FOR CABS");
    EXPECT_TRUE (dialog->GetDirectoryText().isEmpty());
    EXPECT_FALSE (dialog->GetOkButton()->isEnabled());
    EXPECT_TRUE (dialog->GetBrowseButton()->isEnabled());
    // With nothing to scan, the focus goes to Browse instead of Cancel.
    EXPECT_TRUE (hasFocus (dialog->GetBrowseButton()));
    EXPECT_FALSE (dialog->GetRecursiveBox()->getToggleState());

    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_EQ (dialog->GetChangeCode(), 3);
    EXPECT_FALSE (dialog->keyPressed (juce::KeyPress ('a')));
}

TEST_F (BrowserChooserDlgTest, BrowseStoresTheFolderAndStartsAfreshWhileACancelledChooserChangesNothing)
{
    writeWavs ("first", 12);
    writeWavs ("second", 2);
    // The setting starts at the first folder, so the later check proves that browsing changed it.
    settings->mruDirImport = folder ("first").getFullPathName();
    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_CABS, { folder ("first").getFullPathName() }, true, false));
    ASSERT_TRUE (waitForScanEnd());
    EXPECT_EQ (dialog->GetCountText(), "12 User Cabs Found");

    dialog->HandleBrowseButton(); // nothing scripted: the chooser is cancelled
    EXPECT_EQ (prompts.choosersShown.back(), "Choose a directory. XJ5-Edit will automatically scan it for User Cabs.");
    EXPECT_EQ (dialog->GetHeldRecordCount(), 12);
    EXPECT_FALSE (dialog->IsScanning());

    prompts.files.push_back (folder ("second"));
    dialog->GetBrowseButton()->ExecuteButtonPress();
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (settings->mruDirImport, folder ("second").getFullPathName());
    EXPECT_EQ (dialog->GetDirectoryText(), folder ("second").getFullPathName());
    ASSERT_TRUE (waitForScanEnd());
    // The count is 2 and not 14: a new browse drops the twelve records of the earlier scan.
    EXPECT_EQ (dialog->GetCountText(), "2 User Cabs Found");
    EXPECT_EQ (takeRecords(), 2);
}

TEST_F (BrowserChooserDlgTest, CancelDuringAScanStopsItAndKeepsTheDialogAndWhatWasFound)
{
    const auto paths = longJob();
    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_CABS, paths, true, false));
    // Waits until at least one cab is counted. Cancelling earlier could leave nothing found, and
    // the check for more than zero records would fail.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil (
        [this] { return dialog->GetCountText() != "0 User Cabs Found" && dialog->GetCountText().isNotEmpty(); },
        20000));

    dialog->GetCancelButton()->ExecuteButtonPress();
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    // While a scan runs, Cancel ends the scan and not the dialog, and OK can still accept the
    // partial result.
    EXPECT_TRUE (dialog->isVisible());
    ASSERT_TRUE (waitForScanEnd());
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (dialog->GetProgressText(), "Scan Canceled.");
    EXPECT_TRUE (dialog->GetOkButton()->isEnabled());
    const auto found = dialog->GetHeldRecordCount();
    EXPECT_GT (found, 0);
    EXPECT_LT (found, paths.size());
    EXPECT_EQ (dialog->GetCountText(), juce::String (found) + " User Cabs Found");

    dialog->HideDlg (false);
    EXPECT_EQ (dialog->GetChangeCode(), 2);
    EXPECT_EQ (takeRecords(), found);
}

TEST_F (BrowserChooserDlgTest, HidingFromOutsideCancelsTheScanAndDiscardsItsRecords)
{
    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_CABS, longJob(), true, false));
    dialog->HideDlg (true);
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_EQ (dialog->GetChangeCode(), 3);
    // The dialog is hidden at once, but the thread may still be working, so the records are
    // checked after the scan has ended.
    ASSERT_TRUE (waitForScanEnd());
    EXPECT_EQ (dialog->GetHeldRecordCount(), 0);

    // The next showing starts from nothing.
    writeWavs ("next", 1);
    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_CABS, { folder ("next").getFullPathName() }, true, false));
    ASSERT_TRUE (waitForScanEnd());
    EXPECT_EQ (dialog->GetCountText(), "1 User Cabs Found");
    EXPECT_EQ (takeRecords(), 1);
}

TEST_F (BrowserChooserDlgTest, TheBankFilesBoxHoldsBetweenShowingsAndDecidesTheNextScan)
{
    writePresets ("banks", 3, true);
    const juce::StringArray paths { folder ("banks").getFullPathName() };
    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_PRESETS, paths, true, false));
    ASSERT_TRUE (waitForScanEnd());
    EXPECT_EQ (dialog->GetCountText(), "3 Presets Found");
    EXPECT_TRUE (dialog->GetBankFilesBox()->getToggleState());

    dialog->GetBankFilesBox()->triggerClick();
    // triggerClick works asynchronously. Without this dispatch the dialog would be hidden before
    // the box had changed.
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    dialog->HideDlg (true);

    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_PRESETS, paths, true, false));
    EXPECT_FALSE (dialog->GetBankFilesBox()->getToggleState());
    ASSERT_TRUE (waitForScanEnd());
    // The folder holds nothing but bank.syx, so with bank files switched off the same paths give
    // no presets, and the scan still completes normally.
    EXPECT_EQ (dialog->GetCountText(), "0 Presets Found");
    EXPECT_EQ (dialog->GetProgressText(), "Scan Complete.");
}

TEST_F (BrowserChooserDlgTest, TheScanDialogIsDrawnOverTheWindow)
{
    writeWavs ("shown", 12);
    ASSERT_TRUE (dialog->ShowDlg (version, BANK_TYPE_CABS, { folder ("shown").getFullPathName() }, true, false));
    ASSERT_TRUE (waitForScanEnd());

    const auto image = TestGui::PaintComponent (*dialog, 1024, 646);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "BrowserChooserDlg").existsAsFile());
    // The panel is opaque where no child draws, the window around it only dimmed.
    EXPECT_EQ (image.getPixelAt (270, 440).getAlpha(), 255);
}
