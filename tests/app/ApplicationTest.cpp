#include "app/MainAppWindow.h"
#include "app/RunningApplication.h"
#include "app/Xj5ContentComponent.h"
#include "app/Xj5EditApplication.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "support/FakeClock.h"
#include "support/Opcodes.h"
#include "support/ScriptedUserPrompt.h"
#include "support/SimulatedXJ5.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/XErrorHandling.h"
#include "ui/librarian/RawPresetThreadDlg.h"

#include <gtest/gtest.h>

using namespace AppTest;

TEST (Application, StartsConnectsPausesResumesAndQuitsThroughTheDeviceDisconnection)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_NE (run.app->GetMainWindow(), nullptr);
    auto& window = run.window();
    auto* content = window.GetContentComponent();
    EXPECT_EQ (content->getWidth(), 1024);
    EXPECT_EQ (content->getHeight(), 647);
    EXPECT_DOUBLE_EQ (window.GetCurrentSizeMultiplier(), 1.0);
    EXPECT_TRUE (run.prompt.shown.empty());

    // Both ports open on the first ticks; the connect edge queries the device.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, 10000));
    auto* engine = QORMidiProcessing::getInstance();
    EXPECT_TRUE (engine->QueryMidiConnections());

    TestGui::WriteScreenshot (TestGui::PaintComponent (window, window.getWidth(), window.getHeight()),
                              "app-main-window-1x");

    window.PauseCommunication();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return engine->IsOutgoingPaused(); }));
    EXPECT_EQ (window.GetChangeCode(), MainAppWindow::changeCodePause);

    const int presetQueries = run.device.receivedCount (Op::patchNum);
    window.PauseCommunication();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! engine->IsOutgoingPaused(); }));
    // Resuming asks the device for its current preset again.
    EXPECT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::patchNum) > presetQueries; }));

    window.setSize (window.getWidth() * 3 / 2, window.getHeight() * 3 / 2);
    EXPECT_NEAR (window.GetCurrentSizeMultiplier(), 1.5, 0.01);
    TestGui::WriteScreenshot (TestGui::PaintComponent (window, window.getWidth(), window.getHeight()),
                              "app-main-window-1.5x");

    // The first quit request starts the disconnection and is refused; its end lets the close go on.
    run.app->systemRequestedQuit();
    EXPECT_FALSE (run.ended);
    run.app->systemRequestedQuit();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.ended; }, 10000));
    EXPECT_EQ (run.device.receivedCount (Op::editorDisconnect), 1);

    run.Stop();
    EXPECT_FALSE (engine == nullptr);
    EXPECT_TRUE (run.savedWindowState().isNotEmpty());
}

TEST (Application, QuitsWhenTheDeviceNeverAnswersTheDisconnection)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, 10000));

    run.device.injectFault (SimulatedXJ5::Fault::drop);
    run.app->systemRequestedQuit();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::editorDisconnect) == 1; }));
    EXPECT_FALSE (run.ended);

    run.clock.advance (HeartbeatDecisions::closeBoundMs + 1);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.ended; }));

    run.Stop();
    EXPECT_TRUE (run.savedWindowState().isNotEmpty());
}

TEST (Application, AStartThatNeverCompletesWritesNoSettings)
{
    // JUCE calls shutdown after a refused second start too: nothing was loaded, so nothing is written.
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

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
        Xj5EditApplication app (world);
        applicationRan = true;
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
    EXPECT_NE (dynamic_cast<RawPresetThreadDlg*> (window.GetContentComponent()->GetRawTransfer()), nullptr);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, 10000));

    // F5 reads the current preset again.
    const int gridReads = run.device.receivedCount (Op::getGrid);
    ASSERT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::F5Key)));
    EXPECT_TRUE (TestGui::RunMessageLoopUntil (
        [&] { return run.device.receivedCount (Op::getGrid) > gridReads && run.connected(); }, 10000));

    ASSERT_TRUE (TestGui::PressKey (window, juce::KeyPress ('2', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.currentScene() == 1; }, 10000));
    EXPECT_TRUE (run.prompt.shown.empty());
}

TEST (Application, OldFirmwareIsRefusedAndBothPortsStayClosed)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    run.device.setFirmwareVersion (5, 10);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! run.prompt.shown.empty(); }, 10000));
    EXPECT_EQ (run.prompt.shown[0].title, "Incompatible Firmware Version");

    auto* engine = QORMidiProcessing::getInstance();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! engine->QueryMidiConnections(); }));
    const int queries = run.device.receivedCount (Op::queryVersion);

    // The periodic retry finds no port names to open.
    for (int second = 0; second < 3; ++second)
    {
        run.clock.advance (1100);
        TestGui::RunMessageLoopUntil ([] { return false; }, 100);
    }
    EXPECT_FALSE (engine->QueryMidiConnections());
    EXPECT_EQ (run.device.receivedCount (Op::queryVersion), queries);
    EXPECT_EQ (run.prompt.shown.size(), 1u);
    auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    ASSERT_NE (settings, nullptr);
    EXPECT_TRUE (settings->midiIn.isEmpty());
    EXPECT_TRUE (settings->midiOut.isEmpty());
}
