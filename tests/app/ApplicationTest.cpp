/*
 * Runs the whole program in the test process against a simulated device and checks it from the
 * outside: boxes shown, messages the device received, window contents and the settings file. A
 * process can host the application only once, so each test skips itself when applicationRan is
 * already set. The usual path is to start a RunningApplication, pump the message loop until it is
 * connected, act, and pump again until the effect shows. Effects arrive through timers and posted
 * messages, so a check made without pumping first would often look too early. Time limits of the
 * program are passed with a fake clock instead of real waiting.
 */
#include "app/GenericDlgPresenter.h"
#include "app/HoverTooltips.h"
#include "app/MainAppWindow.h"
#include "app/RecordingDlgPresenter.h"
#include "app/RunningApplication.h"
#include "app/Xj5ContentComponent.h"
#include "app/Xj5EditApplication.h"
#include "app/Xj5UpdateChecker.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "support/FakeClock.h"
#include "support/Opcodes.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SimulatedXJ5.h"
#include "support/SmallFileSystem.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/XlibCalls.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/footswitch/FootswitchBlockComponent.h"
#include "ui/editors/footswitch/Xj5FootswitchGrid.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/librarian/RawPresetThreadDlg.h"
#include "ui/preferences/PreferencesDialogContent.h"
#include "ui/preferences/PrefsGeneralContent.h"
#include "ui/preferences/PrefsPromptsContent.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/buttons/QORCheckBox.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace AppTest;

// Follows one run from the first frame to the saved window state. The steps build on each other:
// pausing needs the open connection, and the quit requests must come last.
TEST (Application, StartsConnectsPausesResumesAndQuitsThroughTheDeviceDisconnection)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_NE (run.app->GetMainWindow(), nullptr);
    auto& window = run.window();
    auto* content = window.GetContentComponent();
    // 1024 by 647 is the content's size at multiplier 1.0, the base for the scaled size checked
    // further down.
    EXPECT_EQ (content->getWidth(), 1024);
    EXPECT_EQ (content->getHeight(), 647);
    EXPECT_DOUBLE_EQ (window.GetCurrentSizeMultiplier(), 1.0);
    EXPECT_TRUE (run.prompt.shown.empty());
    // The first frame already has the look without a device.
    TestGui::WriteScreenshot (TestGui::PaintComponent (window, window.getWidth(), window.getHeight()),
                              "app-main-window-first-frame");

    // Tips are looked for only while the pointer is over the program's window.
    auto* tips = run.app->GetTooltips();
    ASSERT_NE (tips, nullptr);
    TestGui::MoveMouse (*content);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return tips->GetWindow() != nullptr; }));
    // Negative coordinates lie left of and above the window's corner, so the pointer is outside
    // the window and the tip window must go.
    TestGui::MoveMouse (window, { -40, -40 });
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return tips->GetWindow() == nullptr; }));

    // Both ports open on the first ticks; the connect edge queries the device.
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* engine = QORMidiProcessing::getInstance();
    EXPECT_TRUE (engine->QueryMidiConnections());

    TestGui::WriteScreenshot (TestGui::PaintComponent (window, window.getWidth(), window.getHeight()),
                              "app-main-window-1x");

    // PauseCommunication toggles: this call pauses and the next one resumes. The engine follows
    // only while messages are pumped, hence the wait after each call.
    window.PauseCommunication();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return engine->IsOutgoingPaused(); }));
    EXPECT_EQ (window.GetChangeCode(), MainAppWindow::changeCodePause);

    // Connecting may already have asked for the preset, so the count before resuming is the
    // baseline; only a higher one proves a new query.
    const int presetQueries = run.device.receivedCount (Op::patchNum);
    window.PauseCommunication();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! engine->IsOutgoingPaused(); }));
    // Resuming asks the device for its current preset again.
    EXPECT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::patchNum) > presetQueries; }));

    // Multiplying before dividing matters in whole numbers: 1024 * 3 / 2 is 1536, while 3 / 2 on
    // its own would be 1 and leave the size as it was. The tolerance below absorbs the rounding.
    window.setSize (window.getWidth() * 3 / 2, window.getHeight() * 3 / 2);
    EXPECT_NEAR (window.GetCurrentSizeMultiplier(), 1.5, 0.01);
    TestGui::WriteScreenshot (TestGui::PaintComponent (window, window.getWidth(), window.getHeight()),
                              "app-main-window-1.5x");

    // The first quit request starts the disconnection and is refused; its end lets the close go on.
    run.app->systemRequestedQuit();
    EXPECT_FALSE (run.ended);
    run.app->systemRequestedQuit();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.ended; }));
    // Two quit requests were made, yet the device hears a single disconnect: the second request
    // must not send it again.
    EXPECT_EQ (run.device.receivedCount (Op::editorDisconnect), 1);

    run.Stop();
    EXPECT_FALSE (engine == nullptr);
    // An empty string would mean that the close stored no window state.
    EXPECT_TRUE (run.savedWindowState().isNotEmpty());
}

// Covers the way out when the device falls silent: the program must wait for the answer at first,
// but not for ever.
TEST (Application, QuitsWhenTheDeviceNeverAnswersTheDisconnection)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));

    // The fault is set only after connecting, so that the start runs normally and the
    // disconnection is what stays unanswered. The device still counts what it receives, which the
    // next wait relies on.
    run.device.injectFault (SimulatedXJ5::Fault::drop);
    run.app->systemRequestedQuit();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::editorDisconnect) == 1; }));
    // The request is out and unanswered, and the clock has not moved, so the program must still be
    // running.
    EXPECT_FALSE (run.ended);

    // One millisecond past the bound makes the wait expire without the test sleeping through it.
    run.clock.advance (HeartbeatDecisions::closeBoundMs + 1);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.ended; }));

    run.Stop();
    // A close forced by the time limit must store the window state just as an answered one does.
    EXPECT_TRUE (run.savedWindowState().isNotEmpty());
}

TEST (Application, SettingsThatCannotBeSavedAtQuitAreShownOnceWhileTheProgramStillRuns)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    // Declared before the application so that it is destroyed after it; the settings folder lives
    // on this disk for the whole run.
    SmallFileSystem disk;
    RunningApplication run (
        [&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world)
        {
            world.folders.settings = disk.get();
            // The settings object handed to this function goes unused because the folder has just
            // changed. A second one, built on the new folders, writes the file the test later
            // compares.
            Xj5GlobalConfiguration seeded (world.folders);
            seeded.Load();
            seeded.checkForUpdate = false;
            seeded.Save();
        });
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    const auto file = disk.get().getChildFile ("XJ5-Edit.settings");
    // These bytes are the reference for the end of the test. They are read after connecting and
    // before the disk is filled, so whatever was saved until then is included.
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));

    // The window state changes at the close; the disk is full by then.
    disk.Fill (0);
    run.app->systemRequestedQuit();
    // As in the plain quit, the first request starts the disconnection and the second lets the
    // close follow its end.
    run.app->systemRequestedQuit();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.ended; }));
    const auto notices = [&]
    {
        // Only the title and the first line are matched; whatever follows the line break is left
        // open.
        return std::count_if (run.prompt.shown.begin(), run.prompt.shown.end(),
                              [] (const auto& shown) {
                                  return shown.title == "XJ5-Edit"
                                         && shown.text.startsWith ("The settings could not be saved:\n");
                              });
    };
    EXPECT_EQ (notices(), 1); // before the message loop ends, where a box can still be seen
    run.Stop();
    disk.Release();

    // Counted again after the shutdown, so a second report of the same failure would be noticed.
    EXPECT_EQ (notices(), 1);
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // A failed save must leave the old file whole: a truncated, empty or half-written one would
    // differ from the earlier bytes.
    EXPECT_EQ (after, before);
}

TEST (Application, AStartThatNeverCompletesWritesNoSettings)
{
    // JUCE calls shutdown after a refused second start too: nothing was loaded, so nothing is written.
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    // The outside world is put together by hand here, since RunningApplication would carry the
    // start through.
    TempFolder folder;
    GlobalConfiguration::FOLDERS folders { folder.get().getChildFile ("settings"), folder.get(), folder.get() };
    VirtualMidiPorts ports;
    ScriptedUserPrompt prompt;
    Xj5OutsideWorld world;
    world.ports = &ports;
    world.folders = folders;
    world.endRun = [] {};
    juce::JUCEApplicationBase::createInstance = &noApplication;
    {
        // The inner block destroys the application before the file is looked for, so a write from
        // its destructor would be caught as well.
        Xj5EditApplication app (world);
        // Set by hand so that later tests in the same process skip themselves.
        applicationRan = true;
        // Shutdown is called without any initialisation before it, which is the case under test.
        app.shutdown();
        EXPECT_FALSE (app.IsInitialised());
    }

    EXPECT_FALSE (folders.settings.getChildFile ("XJ5-Edit.settings").exists());
}

TEST (Application, HotKeysOnTheWindowReachTheDeviceAndTheRawTransferSlotHoldsItsDialog)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    auto& window = run.window();
    // The raw transfer dialog must fill its slot from the start, so this is checked before the
    // device is connected.
    EXPECT_NE (dynamic_cast<RawPresetThreadDlg*> (window.GetContentComponent()->GetRawTransfer()), nullptr);
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));

    // F5 reads the current preset again.
    const int gridReads = run.device.receivedCount (Op::getGrid);
    ASSERT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::F5Key)));
    // Both parts must hold at once: a grid query beyond the baseline, and a connection that is up.
    EXPECT_TRUE (TestGui::RunMessageLoopUntil (
        [&] { return run.device.receivedCount (Op::getGrid) > gridReads && run.connected(); },
        RunningApplication::connectionPatienceMs));

    // The device counts scenes from 0, so the key 2 with the command modifier must lead to scene
    // 1.
    ASSERT_TRUE (TestGui::PressKey (window, juce::KeyPress ('2', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.currentScene() == 1; }));
    EXPECT_TRUE (run.prompt.shown.empty());
}

TEST (Application, OldFirmwareIsRefusedAndBothPortsStayClosed)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    // The version is set before this test pumps the message loop, so that the program's version
    // query meets the old firmware.
    run.device.setFirmwareVersion (5, 10);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! run.prompt.shown.empty(); }));
    EXPECT_EQ (run.prompt.shown[0].title, "Incompatible Firmware Version");

    auto* engine = QORMidiProcessing::getInstance();
    // The ports close some time after the box appears, so the test waits for that before it takes
    // the query count as a baseline.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! engine->QueryMidiConnections(); }));
    const int queries = run.device.receivedCount (Op::queryVersion);

    // The periodic retry finds no port names to open.
    for (int second = 0; second < 3; ++second)
    {
        run.clock.advance (1100);
        // The condition is never true, so the loop pumps for the full 100 ms and lets the timers
        // act on the advanced clock. Three rounds pass 3300 ms of program time in about 300 ms of
        // real time.
        TestGui::RunMessageLoopUntil ([] { return false; }, 100);
    }
    EXPECT_FALSE (engine->QueryMidiConnections());
    EXPECT_EQ (run.device.receivedCount (Op::queryVersion), queries);
    // Still one box after three rounds: the retry must not repeat the refusal.
    EXPECT_EQ (run.prompt.shown.size(), 1u);
    // Asking without creating matters: a newly made settings object could have empty port names of
    // its own and pass the checks below for the wrong reason.
    auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    ASSERT_NE (settings, nullptr);
    EXPECT_TRUE (settings->midiIn.isEmpty());
    EXPECT_TRUE (settings->midiOut.isEmpty());
}

TEST (Application, MakesTheProgramsUpdateCheckerWhoseCheckAtStartWithoutAFeedAddressShowsNothing)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run (
        [] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld& world)
        {
            settings.checkForUpdate = true; // the feed host stays empty, as by default
            // Puts the program's real checker into the test's world, so that UpdateCheckRunner
            // itself is exercised.
            world.makeUpdateChecker = Xj5OutsideWorld::Platform().makeUpdateChecker;
        });
    auto& window = run.window();
    auto* checker = dynamic_cast<Xj5UpdateChecker*> (window.GetUpdateChecker());
    ASSERT_NE (checker, nullptr);
    // CheckForUpdates makes its checker before it tests the feed address, so there is one even
    // though no feed was read.
    ASSERT_NE (checker->GetRunner().GetChecker(), nullptr); // the check at start ran
    EXPECT_TRUE (checker->GetRunner().GetChecker()->getFeedAddress().isEmpty());

    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    // Pending messages are run first, so that a box or panel still waiting in the queue would be
    // seen by the next two checks.
    EXPECT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_TRUE (run.prompt.shown.empty());
    EXPECT_FALSE (checker->IsShowing());

    // The user's own check says that no check is set up, rather than that nothing is new.
    window.checkForUpdates (true);
    ASSERT_EQ (run.prompt.shown.size(), 1u);
    EXPECT_EQ (run.prompt.shown[0].title, "Software Update");
    EXPECT_EQ (run.prompt.shown[0].text, UpdateCheckRunner::notConfiguredText);
}

TEST (Application, TheAboutBoxTheTransferNoticeAndTheMessageBoxShowThroughThePresenter)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    // Declared before the application so that it is still there while the application is being
    // destroyed.
    RecordingDlgPresenter boxes;
    RunningApplication run;
    auto& window = run.window();

    // Help > About... and Tools > Orvane-Bot.
    EXPECT_TRUE (window.ExecuteCommand (2301));
    EXPECT_TRUE (window.ExecuteCommand (1300));
    // This request has an address but neither link text nor button text; the next one has both
    // texts. The two cases are compared at the end of the test.
    window.ShowGenericDlg ("Title", "Text", DLG_ICON_WARNING_SMALL, {}, "https://example.org/", false, {});
    window.ShowGenericDlg ("Title", "Text", DLG_ICON_NONE, "Link", "https://example.org/", false, "Retry");
    // Stops the test unless there are four requests, since the checks below index them in the
    // order of the calls above.
    ASSERT_EQ (boxes.requests.size(), 4u);

    const auto& about = boxes.requests[0];
    EXPECT_EQ (about.title, "About XJ5-Edit");
    // The version matches the product constants 1, 8 and 2 of UpdateCheckRunner, so a new version
    // has to be entered here as well.
    EXPECT_TRUE (about.text.startsWith ("Version 1.8.2\n\nCopyright"));
    EXPECT_TRUE (about.text.contains (juce::String (juce::Time::getCurrentTime().getYear())));
    EXPECT_EQ (about.icon, DLG_ICON_NONE);
    // The link text is compared with the address in the same request, which keeps the address
    // itself out of the test.
    EXPECT_EQ (about.hyperlinkText, "For updates please visit " + about.hyperlinkAddress);
    EXPECT_TRUE (about.hyperlinkAddress.startsWith ("https://"));
    EXPECT_TRUE (about.showLogo);
    EXPECT_TRUE (boxes.LinkShown (0));

    const auto& notice = boxes.requests[1];
    EXPECT_EQ (notice.title, "Orvane-Bot");
    EXPECT_EQ (notice.text, "Orvane-Bot compatibility will be added in a future version of XJ5-Edit.\nPlease exit "
                            "XJ5-Edit and launch the stand-alone Orvane-Bot application.");
    EXPECT_EQ (notice.hyperlinkText, "Orvane-Bot is available at " + notice.hyperlinkAddress);
    EXPECT_FALSE (notice.showLogo);

    // An empty link text hides the link; an empty button text keeps the box's own.
    EXPECT_FALSE (boxes.LinkShown (2));
    EXPECT_EQ (boxes.ButtonText (2), "Close");
    EXPECT_TRUE (boxes.LinkShown (3));
    EXPECT_EQ (boxes.ButtonText (3), "Retry");

    auto& box = *boxes.boxes[0];
    TestGui::WriteScreenshot (TestGui::PaintComponent (box, box.getWidth(), box.getHeight()), "app-about-box");
}

namespace
{
    // Waits inside a modal loop for the message box's window and closes it as its title bar's close button
    // does, remembering what it saw.
    struct ModalBoxCloser : juce::Timer
    {
        // Showing the box blocks the test's own code, so a timer has to do the closing; it fires
        // within the modal loop every 10 ms.
        ModalBoxCloser() { startTimer (10); }

        void timerCallback() override
        {
            auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            // Before the dialog opens, and again after it has closed, there is no modal window.
            // The tick then does nothing, which also keeps the recorded values as they are.
            if (window == nullptr)
                return;

            title = window->getName();
            box = dynamic_cast<GenericDialogContent*> (window->getContentComponent());
            sawBox = box != nullptr;
            // Everything is recorded before the close, because window and box may be gone
            // afterwards.
            wasOnScreen = window->isOnDesktop() && window->isVisible();
            window->closeButtonPressed();
        }

        juce::String title;
        // A SafePointer turns null when its component is deleted, which is how the test learns
        // that the box was freed.
        juce::Component::SafePointer<GenericDialogContent> box;
        bool sawBox = false, wasOnScreen = false;
    };
} // namespace

TEST (Application, TheProgramsOwnPresenterShowsTheAboutBoxModallyAndFreesItOnClose)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    auto& window = run.window();

    // Help > About... returns once the box is closed; the box goes with its window (the leak checker of the
    // sanitized build sees any that stays behind).
    ModalBoxCloser closer;
    EXPECT_TRUE (window.ExecuteCommand (2301));
    // The closer has done its work; stopped here, it cannot close anything during the pumping
    // below.
    closer.stopTimer();
    EXPECT_EQ (closer.title, "About XJ5-Edit");
    EXPECT_TRUE (closer.sawBox);
    EXPECT_TRUE (closer.wasOnScreen);
    // The queue is emptied before the pointer is checked, so a box freed through a posted message
    // counts as freed.
    EXPECT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (closer.box.getComponent(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST (Application, TheBlockDefinitionsNoticeOfAFirstConnectHangsIntoTheGridClearOfTheMenuBarAndPresetName)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    // A fresh settings folder holds no definitions: the first connect reads them and says so.
    RunningApplication run;
    auto& window = run.window();
    auto& content = *window.GetContentComponent();
    const auto& bubble = content.GetBubble();
    // The wait ends with the notice or with the connection, whichever is first. A connection
    // without a notice then fails at once with its own message instead of using up the time limit.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return bubble.isVisible() || run.connected(); },
                                               RunningApplication::connectionPatienceMs));
    ASSERT_TRUE (bubble.isVisible()) << "no notice on the first connect";
    TestGui::WriteScreenshot (TestGui::PaintComponent (window, window.getWidth(), window.getHeight()),
                              "app-block-definitions-notice");

    auto* strip = dynamic_cast<ControlUnitContent*> (content.GetStrip());
    ASSERT_NE (strip, nullptr);
    // The menu bar and the name field sit deeper in the component tree, so their areas are
    // converted to the content's coordinates before they are compared with the notice.
    const auto inContent = [&] (juce::Component* part) { return content.getLocalArea (part, part->getLocalBounds()); };
    const auto shown = bubble.getBounds();
    // The notice must lie wholly inside the grid; overlapping it would not be enough.
    EXPECT_TRUE (content.GetGridEditor()->getBoundsInParent().contains (shown)) << shown.toString();
    EXPECT_FALSE (shown.intersects (inContent (strip->GetMenuBar())));
    EXPECT_FALSE (shown.intersects (inContent (strip->GetPresetNameField())));
}

TEST (Application, PreferencesOpenFromTheTitleBarAndCtrlPAndTheirChangesReachTheDeviceAndTheSettingsFile)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    auto& window = run.window();
    auto* prefs = dynamic_cast<PreferencesDialogContent*> (window.GetContentComponent()->GetPreferences());
    ASSERT_NE (prefs, nullptr);
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    // The page exists from the start but is hidden, so the steps below can prove that the button
    // and the key open it.
    EXPECT_FALSE (prefs->isVisible());

    window.buttonClicked (run.app->GetLookAndFeel().GetSettingsButton());
    EXPECT_TRUE (prefs->isVisible());
    EXPECT_TRUE (window.IsModeDialogVisible());
    // Hidden again, so that the shortcut has to open the page itself.
    prefs->HidePreferences();
    ASSERT_TRUE (TestGui::PressKey (window, juce::KeyPress ('p', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (prefs->isVisible());

    // Down visits every page and comes back to the first.
    juce::StringArray visited;
    for (int i = 0; i < prefs->GetCategoryCount(); ++i)
    {
        // The page is noted before the key is pressed, so the list begins with the page shown on
        // opening. With four pages the index runs 0, 1, 2, 3 and wraps to 0 at the last press.
        const auto* row = prefs->GetCategory (prefs->GetCategoryIndex());
        visited.add (row->page->GetCategoryName());
        TestGui::WriteScreenshot (TestGui::PaintComponent (window, window.getWidth(), window.getHeight()),
                                  "app-preferences-" + row->page->GetCategoryName().toLowerCase());
        EXPECT_TRUE (prefs->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    }
    EXPECT_EQ (visited, juce::StringArray ({ "General", "Workspace", "Refresh", "Options" }));
    EXPECT_EQ (prefs->GetCategoryIndex(), 0);

    // No input port: the connection goes down; the device again: it comes back and passes the firmware check.
    auto* general = prefs->GetGeneralPage();
    // Taken before the port is changed, so that the version query of the reconnection can be told
    // from the earlier ones.
    const int versionQueries = run.device.receivedCount (Op::queryVersion);
    general->PortChosen (true, PrefsGeneralContent::noPortItem, {});
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! window.GetDecisions().IsConnected(); }));
    // Item 1 stands for the first name in the list passed along, here the simulated device's port.
    general->PortChosen (true, 1, { run.device.portName() });
    ASSERT_TRUE (TestGui::RunMessageLoopUntil (
        [&] { return run.connected() && run.device.receivedCount (Op::queryVersion) > versionQueries; },
        RunningApplication::connectionPatienceMs));
    EXPECT_TRUE (run.prompt.shown.empty());

    // Tool tips off in Options.
    auto* prompts = prefs->GetPromptsPage();
    ASSERT_NE (run.app->GetTooltips(), nullptr);
    // The synchronous notification runs the listeners before the call returns, so the next line
    // needs no pumping. The tooltip object itself must be gone, not merely hidden.
    prompts->GetCheckBox (3)->setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (run.app->GetTooltips(), nullptr);

    // Quitting runs the disconnection; the settings file then holds the changes.
    run.app->systemRequestedQuit();
    run.app->systemRequestedQuit();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.ended; }));
    run.Stop();
    // A new settings object reads the file, so the values checked are those on disk and not those
    // left in the running program's memory.
    Xj5GlobalConfiguration saved (run.folders);
    saved.Load();
    EXPECT_FALSE (saved.showTooltips);
    EXPECT_EQ (saved.midiIn, run.device.portName());
}

TEST (Application, ABlockSelectedInTheGridIsShownInTheEffectEditor)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* content = run.window().GetContentComponent();
    auto* editor = dynamic_cast<EffectEditorContent*> (content->GetEffectEditor());
    ASSERT_NE (editor, nullptr);

    // The simulated preset holds effect 108 in its third cell; the grid shows it once the preset is read.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return content->GetGridEditor()->SelectEffect (108); }));
    // The editor may show the block while its data is still being read, so the wait also requires
    // the preset manager to be idle.
    EXPECT_TRUE (TestGui::RunMessageLoopUntil (
        [&] { return editor->GetShownEffect() == 108 && ! PresetManager::getInstance()->IsStateMachineRunning(); },
        10000));
    EXPECT_TRUE (run.prompt.shown.empty());
}

TEST (Application, TheFootswitchesButtonShowsTheDevicesFootswitchTableOnTheEditorsPresetPage)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    // Footswitches are counted from 0 here: index 0 is read back at slot (1, 0) and index 4 at
    // slot (0, 0). The first number is the effect shown from the preset, the second the global
    // one.
    run.device.setFootswitch (0, { 108, 0, 0 });
    run.device.setFootswitch (4, { 0, 204, 2 });
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* content = run.window().GetContentComponent();
    auto* editor = dynamic_cast<EffectEditorContent*> (content->GetEffectEditor());
    auto* grid = dynamic_cast<GridUnitContent*> (content->GetGridEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (grid, nullptr);
    // The click waits until the preset has been read, so that the footswitch request does not meet
    // a running state machine.
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return ! PresetManager::getInstance()->IsStateMachineRunning(); }));

    // triggerClick posts the click instead of running it, so its effect can only be seen after
    // pumping.
    grid->GetViewButton (GridUnitContent::footswitchesClicked)->triggerClick();
    // Looks the grid up afresh on each call and returns it only when the first footswitch already
    // holds effect 108; a missing or still unfilled grid gives null and the wait goes on.
    const auto shown = [&]
    {
        auto* footswitches = dynamic_cast<Xj5FootswitchGrid*> (editor->GetFootswitchGrid());
        return footswitches != nullptr && footswitches->GetSlot (1, 0)->GetEffectId() == 108 ? footswitches : nullptr;
    };
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return shown() != nullptr; }));
    auto* footswitches = shown();
    EXPECT_EQ (footswitches->GetViewingMode(), FootswitchGrid::VIEWING_MODE::preset);
    EXPECT_EQ (footswitches->GetSlot (0, 0)->GetEffectId(), 204); // footswitch 5 is global
    // The second footswitch has no preset effect, so its label must name both the global source
    // and the momentary mode, on two lines.
    EXPECT_EQ (footswitches->GetGlobalLabel (0, 0)->getText(), "(Global)\n(Momentary)");
    EXPECT_EQ (footswitches->GetTitle()->getText(), "PRESET FOOTSWITCHES");
    EXPECT_TRUE (footswitches->isShowing());
    EXPECT_TRUE (run.prompt.shown.empty());
    // Only the editor is painted, not the whole window, and the picture must really have been
    // written to disk.
    const auto picture = TestGui::PaintComponent (*editor, editor->getWidth(), editor->getHeight());
    EXPECT_TRUE (TestGui::WriteScreenshot (picture, "EffectEditor_FootswitchesPreset").existsAsFile());
}
