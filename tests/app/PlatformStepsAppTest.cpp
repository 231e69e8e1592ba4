#include "app/RecordingDlgPresenter.h"
#include "app/RunningApplication.h"
#include "app/Xj5ContentComponent.h"
#include "app/imports/DesktopOpener.h"
#include "app/platform/ClosedFolder.h"
#include "app/platform/InstanceChannel.h"
#include "app/platform/InstanceLock.h"
#include "support/gui/MessagePump.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <thread>

using namespace AppTest;
using PlatformTest::ClosedFolderIn;

namespace
{
    constexpr int commandManagePresets = 1302;

    // Records what would have opened in the desktop and answers that nothing could.
    struct RefusingOpener : DesktopOpener
    {
        RefusingOpener() : previous (DesktopOpener::install (this)) {}
        ~RefusingOpener() override { DesktopOpener::install (previous); }

        void OpenAddress (const juce::String& address, ANSWER answer) override
        {
            addresses.add (address);
            answer (false);
        }

        juce::StringArray addresses;
        DesktopOpener* previous;
    };

    // The program's modal box as the framework runs it: the message loop goes on while it is up, and `meanwhile`
    // runs then, the first time a box is shown. Later boxes while it is up are counted and close at once.
    struct ModalBoxes : ScriptedUserPrompt
    {
        std::function<void()> meanwhile;
        int up = 0;

        void
        ShowAlert (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button) override
        {
            ScriptedUserPrompt::ShowAlert (icon, title, text, button);
            ++up;
            if (auto run = std::exchange (meanwhile, {}))
                run();
            --up;
        }
    };

    // The program quits on the system's signals, and does not ask to load the bank manager's presets.
    void quitsOnSignals (Xj5GlobalConfiguration& settings, Xj5OutsideWorld& world)
    {
        settings.promptManagerLoad = false;
        world.quitOnSignals = true;
    }

    ::testing::AssertionResult ConnectAndOpenBankManager (RunningApplication& run)
    {
        if (! TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs))
            return ::testing::AssertionFailure() << "never connected";
        auto* bankManager = run.window().GetContentComponent()->GetBankManager();
        if (! run.window().ExecuteCommand (commandManagePresets)
            || ! TestGui::RunMessageLoopUntil ([&] { return bankManager->isVisible(); }))
            return ::testing::AssertionFailure() << "Brek-Manage did not open";
        return ::testing::AssertionSuccess();
    }
} // namespace

// The system's quit request as a session's end sends it: refused while Brek-Manage is open, and otherwise the
// close of a connected program, through the device's disconnection.
TEST (PlatformStepsApp, AQuitSignalGoesAsACloseDoesRefusalAndDeviceDisconnectionIncluded)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run (quitsOnSignals);
    auto* bankManager = run.window().GetContentComponent()->GetBankManager();
    ASSERT_TRUE (ConnectAndOpenBankManager (run));

    const auto shownBefore = run.prompt.shown.size();
    std::raise (SIGTERM);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.prompt.shown.size() > shownBefore; }));
    EXPECT_EQ (run.prompt.shown.back().title, "XJ5-Edit");
    EXPECT_EQ (run.prompt.shown.back().text, "Please close Brek-Manage before exiting the application.");
    EXPECT_FALSE (run.ended);
    EXPECT_EQ (run.device.receivedCount (Op::editorDisconnect), 0);

    bankManager->HideDlg();
    ASSERT_FALSE (bankManager->isVisible());
    std::raise (SIGTERM);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.ended; }));
    EXPECT_EQ (run.device.receivedCount (Op::editorDisconnect), 1);

    run.Stop();
    EXPECT_TRUE (run.savedWindowState().isNotEmpty());
}

// A train of quit signals while Brek-Manage is open (a session that ends, `kill` again and again) gives one
// refusal for the user to close, not one per signal; once it is closed, the next request is refused with a box again.
TEST (PlatformStepsApp, QuitSignalsWhileTheRefusalIsUpAddNoBox)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run (quitsOnSignals);
    ASSERT_TRUE (ConnectAndOpenBankManager (run));

    ModalBoxes boxes;
    boxes.meanwhile = []
    {
        for (int signal = 0; signal < 10; ++signal)
        {
            std::raise (SIGTERM);
            EXPECT_TRUE (TestGui::DispatchPendingMessages());
        }
    };
    const auto boxIsClosed = [&] (size_t shown) { return boxes.shown.size() >= shown && boxes.up == 0; };
    std::raise (SIGTERM);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return boxIsClosed (1); }));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (boxes.shown.size(), 1u);
    EXPECT_FALSE (run.ended);

    std::raise (SIGTERM);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return boxIsClosed (2); }));
    EXPECT_EQ (boxes.shown.size(), 2u);
    for (const auto& box : boxes.shown)
        EXPECT_EQ (box.text, "Please close Brek-Manage before exiting the application.");
    EXPECT_FALSE (run.ended);
}

TEST (PlatformStepsApp, ASecondStartIsShownInTheRunningCopysBox)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    TempFolder temp;
    const auto runtime = ClosedFolderIn (temp);
    RecordingDlgPresenter boxes;
    RunningApplication run ([&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world)
                            { world.instanceFolders = { runtime }; });

    EXPECT_TRUE (
        InstanceChannel::TellNoted (run.folders.settings, Xj5EditApplication::applicationName, "--some-option"));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! boxes.requests.empty(); }));
    const auto& box = boxes.requests.front();
    EXPECT_EQ (box.title, "XJ5-Edit");
    EXPECT_EQ (box.text, "Another instance of XJ5-Edit was trying to start.\nOnly one instance can execute at a time.");
    EXPECT_EQ (box.icon, DLG_ICON_WARNING_SMALL);
    EXPECT_TRUE (box.hyperlinkText.isEmpty());
    EXPECT_FALSE (box.showLogo);
    EXPECT_TRUE (box.buttonText.isEmpty());
}

// A copy that lets more copies run does not listen: the next copy runs beside it.
TEST (PlatformStepsApp, ACopyThatAllowsMoreThanOneHearsNoSecondStart)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    TempFolder temp;
    const auto runtime = ClosedFolderIn (temp);
    RunningApplication run (
        [&] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld& world)
        {
            settings.allowMoreThanOne = true;
            world.instanceFolders = { runtime };
        });

    EXPECT_FALSE (InstanceChannel::Tell (runtime, Xj5EditApplication::applicationName, {}));
    InstanceLock next (run.folders.settings, Xj5EditApplication::applicationName);
    EXPECT_EQ (next.GetState(), InstanceLock::State::taken);
}

// A lock that cannot be taken (here its name is a folder) is not the sign of a running copy: the program runs
// (and says so on stderr), and nothing listens in the name of a lock it does not hold.
TEST (PlatformStepsApp, ACopyWhoseLockFailsRunsWithoutListening)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    TempFolder temp;
    const auto runtime = ClosedFolderIn (temp);
    RunningApplication run (
        [&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world)
        {
            world.instanceFolders = { runtime };
            ASSERT_TRUE (world.folders.settings.getChildFile ("XJ5-Edit.lock").createDirectory());
        });

    EXPECT_FALSE (run.ended);
    EXPECT_NE (run.app->GetMainWindow(), nullptr);
    EXPECT_FALSE (InstanceChannel::Tell (runtime, Xj5EditApplication::applicationName, {}));
}

namespace
{
    // Another copy of the user's as a test holds it: the lock in the settings folder, and listening in a folder of
    // its own noted there.
    struct OtherCopy
    {
        TempFolder temp;
        const juce::File runtime = ClosedFolderIn (temp);
        std::optional<InstanceLock> lock;
        std::optional<InstanceChannel> channel;
        std::vector<juce::String> heard;

        void Start (const juce::File& settingsFolder, bool listening)
        {
            settingsFolder.createDirectory();
            lock.emplace (settingsFolder, Xj5EditApplication::applicationName);
            ASSERT_EQ (lock->GetState(), InstanceLock::State::taken);
            if (listening)
            {
                channel.emplace (juce::Array<juce::File> { runtime }, settingsFolder,
                                 Xj5EditApplication::applicationName,
                                 [this] (const juce::String& line) { heard.push_back (line); });
                ASSERT_TRUE (channel->IsListening());
            }
        }
    };
} // namespace

// A start that finds the user's lock held tells the running copy and ends before its window with 0, writing
// nothing; the framework's own lock is never asked for (it is one file for every user of the machine). The start
// looks where the running copy noted its socket, whatever place its own environment names (a terminal without
// $XDG_RUNTIME_DIR beside a desktop session that has it).
TEST (PlatformStepsApp, AStartThatFindsTheLockHeldTellsTheRunningCopyAndEnds)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    TempFolder temp;
    const auto ownPlace = ClosedFolderIn (temp);
    OtherCopy running;
    RunningApplication refused (
        [&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world)
        {
            running.Start (world.folders.settings, true);
            world.instanceFolders = { ownPlace };
        });
    EXPECT_TRUE (refused.ended);
    EXPECT_EQ (refused.app->GetMainWindow(), nullptr);
    EXPECT_FALSE (refused.app->IsInitialised());
    EXPECT_EQ (refused.app->getApplicationReturnValue(), 0);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return running.heard.size() == 1; }));
    EXPECT_TRUE (refused.prompt.shown.empty());
    const auto settingsFile = refused.folders.settings.getChildFile ("XJ5-Edit.settings");
    const auto seeded = settingsFile.loadFileAsString();
    EXPECT_TRUE (refused.app->moreThanOneInstanceAllowed());
    refused.Stop();
    EXPECT_EQ (settingsFile.loadFileAsString(), seeded);
}

// The running copy's lock file removed meanwhile (by hand, or by a cleaner of old files): the start still finds that
// copy where it noted its socket, tells it and ends.
TEST (PlatformStepsApp, AStartFindsTheRunningCopyWhoseLockFileWasRemoved)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    OtherCopy running;
    RunningApplication refused (
        [&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world)
        {
            running.Start (world.folders.settings, true);
            ASSERT_TRUE (world.folders.settings.getChildFile ("XJ5-Edit.lock").deleteFile());
            world.instanceFolders = { running.runtime };
        });
    EXPECT_TRUE (refused.ended);
    EXPECT_EQ (refused.app->GetMainWindow(), nullptr);
    EXPECT_EQ (refused.app->getApplicationReturnValue(), 0);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return running.heard.size() == 1; }));
}

namespace
{
    // How many open files of this process are `file`.
    int OpenedInThisProcess (const juce::File& file)
    {
        int opened = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/fd"), false, "*",
                                                                juce::File::findFilesAndDirectories))
            if (entry.getFile().getLinkedTarget() == file)
                ++opened;
        return opened;
    }
} // namespace

// A copy that holds the lock but is no longer heard is ending (it stops listening before it lets the lock go, once
// its settings are written): the start waits for its end, then runs with the settings it left and listens itself.
TEST (PlatformStepsApp, AStartWaitsForACopyThatIsEndingAndRunsWithTheSettingsItLeft)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    TempFolder temp;
    const auto ownPlace = ClosedFolderIn (temp);
    OtherCopy ending;
    std::thread end;
    RunningApplication run (
        [&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world)
        {
            ending.Start (world.folders.settings, false);
            world.instanceFolders = { ownPlace };
            const auto folders = world.folders;
            // Once the start waits on the lock (its file open beside the holder's), the copy writes its settings
            // and ends.
            end = std::thread (
                [&ending, folders]
                {
                    const auto lockFile = folders.settings.getChildFile ("XJ5-Edit.lock");
                    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
                    while (OpenedInThisProcess (lockFile) < 2 && juce::Time::getMillisecondCounter() < deadline)
                        std::this_thread::sleep_for (std::chrono::milliseconds (5));
                    Xj5GlobalConfiguration left (folders);
                    left.Load();
                    left.mruDirectory = "/left/by/the/ending/copy/";
                    left.Save();
                    ending.lock.reset();
                });
        });
    end.join();

    EXPECT_FALSE (run.ended);
    ASSERT_NE (run.app->GetMainWindow(), nullptr);
    EXPECT_EQ (run.app->getApplicationReturnValue(), 0);
    EXPECT_EQ (run.settings().mruDirectory, "/left/by/the/ending/copy/");
    EXPECT_TRUE (InstanceChannel::TellNoted (run.folders.settings, Xj5EditApplication::applicationName, {}));
}

// A copy that holds the lock and answers nothing (stopped, or unable to listen) leaves the start no way to reach it:
// the start says so, in a box and on stderr, and ends with an error after a while.
TEST (PlatformStepsApp, AStartThatTheRunningCopyDoesNotAnswerSaysSoAndEndsWithAnError)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    TempFolder temp;
    const auto ownPlace = ClosedFolderIn (temp);
    OtherCopy silent;
    RunningApplication refused (
        [&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world)
        {
            silent.Start (world.folders.settings, false);
            world.instanceFolders = { ownPlace };
        });
    EXPECT_TRUE (refused.ended);
    EXPECT_EQ (refused.app->GetMainWindow(), nullptr);
    EXPECT_NE (refused.app->getApplicationReturnValue(), 0);
    ASSERT_EQ (refused.prompt.shown.size(), 1u);
    EXPECT_EQ (refused.prompt.shown[0].title, "XJ5-Edit");
    EXPECT_EQ (refused.prompt.shown[0].text, "XJ5-Edit is already running but did not answer.");
    EXPECT_EQ (refused.prompt.shown[0].icon, UserPrompt::Icon::warning);
}

// The about box's link goes to the desktop's opener (never the framework's launch through a shell); a link the
// desktop could not open is told.
TEST (PlatformStepsApp, TheAboutBoxsLinkGoesToTheDesktopOpenerWhichSaysWhenNothingOpened)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RecordingDlgPresenter boxes;
    RefusingOpener opener;
    RunningApplication run;
    ASSERT_TRUE (run.window().ExecuteCommand (2301));
    ASSERT_EQ (boxes.boxes.size(), 1u);
    auto* link = boxes.boxes[0]->GetHyperlink();
    ASSERT_NE (link, nullptr);
    ASSERT_TRUE (link->isVisible());

    link->triggerClick();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! opener.addresses.isEmpty(); }));
    EXPECT_EQ (opener.addresses, juce::StringArray (boxes.requests[0].hyperlinkAddress));
    ASSERT_EQ (run.prompt.shown.size(), 1u);
    EXPECT_EQ (run.prompt.shown[0].title, "XJ5-Edit");
    EXPECT_EQ (run.prompt.shown[0].text, "Unable to open " + boxes.requests[0].hyperlinkAddress);
}
