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
#include "support/gui/XErrorHandling.h"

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
