// The tuner and the paused overlay on the running program.

#include "RunningApplication.h"

#include "app/Xj5ContentComponent.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/frontpanel/PausedCommContent.h"
#include "ui/frontpanel/TunerContent.h"

#include <gtest/gtest.h>

using namespace AppTest;

namespace
{
    TunerContent& Tuner (RunningApplication& run)
    {
        return *dynamic_cast<TunerContent*> (run.window().GetContentComponent()->GetTuner());
    }

    PausedCommContent& Overlay (RunningApplication& run)
    {
        return *dynamic_cast<PausedCommContent*> (run.window().GetContentComponent()->GetPausedOverlay());
    }

    // Connected, then paused by the user.
    ::testing::AssertionResult ConnectAndPause (RunningApplication& run)
    {
        if (! TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs))
            return ::testing::AssertionFailure() << "never connected";
        run.window().PauseCommunication();
        if (! TestGui::RunMessageLoopUntil ([&] { return Overlay (run).isVisible(); }))
            return ::testing::AssertionFailure() << "the overlay never showed";
        return ::testing::AssertionSuccess();
    }
} // namespace

TEST (FrontPanelApp, PausingShowsTheOverlayAndSilencesTheDeviceUntilSpaceResumes)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (ConnectAndPause (run));
    const auto heard = run.device.received().size();

    // A request made meanwhile waits on the paused engine.
    PresetManager::getInstance()->RefreshPresetNames (127, 127);
    TestGui::RunMessageLoopUntil ([] { return false; }, 300);
    EXPECT_EQ (run.device.received().size(), heard);

    const int queries = run.device.receivedCount (Op::patchNum);
    EXPECT_FALSE (Overlay (run).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (Overlay (run).keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! Overlay (run).isVisible(); }));
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::patchNum) > queries; }));
}

TEST (FrontPanelApp, QuittingWithATunerRequestQueuedOnThePausedEngineIsClean)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (ConnectAndPause (run));

    Tuner (run).DisplayTuner (1);
    EXPECT_EQ (Tuner (run).GetQueuedRequestCount(), 1u);
    run.Stop();
    EXPECT_TRUE (run.device.received (Op::patchNum).size() > 0);
}

TEST (FrontPanelApp, TheStripHostsTheMenuBarBesideItsControls)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto& strip = *dynamic_cast<ControlUnitContent*> (run.window().GetContentComponent()->GetStrip());
    ASSERT_NE (strip.GetMenuBar(), nullptr);
    EXPECT_TRUE (strip.GetMenuBar()->isShowing());
    EXPECT_FALSE (strip.GetMenuBar()->getBounds().isEmpty());

    auto& content = *run.window().GetContentComponent();
    TestGui::WriteScreenshot (TestGui::PaintComponent (content, content.getWidth(), content.getHeight()),
                              "frontpanel-main-window");
}

TEST (FrontPanelApp, ExportPresetToCsvNamesEveryParameterAsTheEditorsPagesDo)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    const auto file = run.folder.get().getChildFile ("preset.csv");
    run.prompt.files.push_back (file);
    ASSERT_TRUE (run.window().ExecuteCommand (1007));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return file.existsAsFile(); }, 60000));

    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();

    // Rows of the simulated preset (amp, cab and the controllers; every value reads "0"), their labels
    // from the block's parameter names as the pages show them; the amp's drive is moved by modifier 100
    // from controller 3 with the minimum setting 500.
    const char* const rows[] = {
        "Amp,Effect Type,0,0,,,,,,,,,,,,,",
        "Amp,Drive,0,0,3,0,0,500,0,0,0,0,0,0,0,0,0",
        "Amp,Bass,0,0,,,,,,,,,,,,,",
        "Amp,Master,0,0,,,,,,,,,,,,,",
        "Amp,Bypassed,0,0,,,,,,,,,,,,,",
        "Cab,Typel,0,0,,,,,,,,,,,,,",
        "Cab,Effect Type,0,0,,,,,,,,,,,,,",
        "Cab,Treble,0,0,,,,,,,,,,,,,",
        "Controllers,Lfo1type,0,,,,,,,,,,,,,,",
    };
    for (const auto* row : rows)
        EXPECT_TRUE (lines.contains (row)) << row;
    EXPECT_GT (lines.size(), 100) << "a row for each named parameter of the three blocks";
    EXPECT_TRUE (run.prompt.shown.empty());
}
