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
#include <sys/stat.h>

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

} // namespace

// The system's quit request as a session's end sends it: refused while Brek-Manage is open, and otherwise the
// close of a connected program, through the device's disconnection.
TEST (PlatformStepsApp, AQuitSignalGoesAsACloseDoesRefusalAndDeviceDisconnectionIncluded)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run (
        [] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld& world)
        {
            settings.promptManagerLoad = false;
            world.quitOnSignals = true;
        });
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* bankManager = run.window().GetContentComponent()->GetBankManager();
    ASSERT_TRUE (run.window().ExecuteCommand (commandManagePresets));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return bankManager->isVisible(); }));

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

    RunningApplication run (
        [] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld& world)
        {
            settings.promptManagerLoad = false;
            world.quitOnSignals = true;
        });
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* bankManager = run.window().GetContentComponent()->GetBankManager();
    ASSERT_TRUE (run.window().ExecuteCommand (commandManagePresets));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return bankManager->isVisible(); }));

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
    RunningApplication run ([&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world) { world.instanceFolder = runtime; });

    EXPECT_TRUE (InstanceChannel::Tell (runtime, Xj5EditApplication::applicationName, "--some-option"));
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
            world.instanceFolder = runtime;
        });

    EXPECT_FALSE (InstanceChannel::Tell (runtime, Xj5EditApplication::applicationName, {}));
    InstanceLock next (runtime, Xj5EditApplication::applicationName);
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
    ASSERT_TRUE (runtime.getChildFile ("XJ5-Edit.lock").createDirectory());
    RunningApplication run ([&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world) { world.instanceFolder = runtime; });

    EXPECT_FALSE (run.ended);
    EXPECT_NE (run.app->GetMainWindow(), nullptr);
    EXPECT_FALSE (InstanceChannel::Tell (runtime, Xj5EditApplication::applicationName, {}));
}

// A start that finds the user's lock held tells the running copy and ends before its window, writing nothing;
// the framework's own lock is never asked for (it is one file for every user of the machine).
TEST (PlatformStepsApp, AStartThatFindsTheLockHeldTellsTheRunningCopyAndEnds)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    TempFolder temp;
    const auto runtime = ClosedFolderIn (temp);
    InstanceLock held (runtime, Xj5EditApplication::applicationName);
    ASSERT_EQ (held.GetState(), InstanceLock::State::taken);
    std::vector<juce::String> heard;
    InstanceChannel running (runtime, Xj5EditApplication::applicationName,
                             [&] (const juce::String& line) { heard.push_back (line); });

    RunningApplication refused ([&] (Xj5GlobalConfiguration&, Xj5OutsideWorld& world)
                                { world.instanceFolder = runtime; });
    EXPECT_TRUE (refused.ended);
    EXPECT_EQ (refused.app->GetMainWindow(), nullptr);
    EXPECT_FALSE (refused.app->IsInitialised());
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return heard.size() == 1; }));
    const auto settingsFile = refused.folders.settings.getChildFile ("XJ5-Edit.settings");
    const auto seeded = settingsFile.loadFileAsString();
    EXPECT_TRUE (refused.app->moreThanOneInstanceAllowed());
    refused.Stop();
    EXPECT_EQ (settingsFile.loadFileAsString(), seeded);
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
