// The tuner, the paused overlay and the strip after a reconnect, on the running program.

#include "RunningApplication.h"

#include "app/Xj5ContentComponent.h"
#include "device/model/tables/Xj5Utilities.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/editors/grid/Xj5BlockComponent.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/frontpanel/PausedCommContent.h"
#include "ui/frontpanel/TunerContent.h"
#include "ui/librarian/bankmanager/BankManagerListContent.h"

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

    ControlUnitContent& Strip (RunningApplication& run)
    {
        return *dynamic_cast<ControlUnitContent*> (run.window().GetContentComponent()->GetStrip());
    }

    // Connected, asked for the device's version and done with what the connection reads: the first connection
    // or the one after the device came back.
    ::testing::AssertionResult Reconnected (RunningApplication& run, int versionQueriesBefore)
    {
        if (! TestGui::RunMessageLoopUntil (
                [&]
                {
                    // The ports are tried again once a second on the program's clock.
                    if (! run.window().GetDecisions().IsConnected())
                        run.clock.advance (200);
                    return run.connected() && run.device.receivedCount (Op::queryVersion) > versionQueriesBefore;
                },
                RunningApplication::connectionPatienceMs))
            return ::testing::AssertionFailure() << "never connected";
        return ::testing::AssertionSuccess();
    }

    // What the strip shows of the device: the preset's name, the tempo and the CPU load.
    juce::StringArray Shown (RunningApplication& run)
    {
        auto& strip = Strip (run);
        return { strip.GetPresetNameField()->getValueText().trim(), strip.GetTempoField()->getValueText(),
                 strip.GetCpuField()->getValueText() };
    }

    // Whether the strip comes to show the device's preset, and the tempo and load it showed after the first
    // connection.
    ::testing::AssertionResult StripShows (RunningApplication& run, int preset, const juce::StringArray& firstShown)
    {
        juce::StringArray wanted (firstShown);
        wanted.set (0, run.device.presetName (preset));
        if (! TestGui::RunMessageLoopUntil ([&] { return Shown (run) == wanted; }))
            return ::testing::AssertionFailure() << "the strip shows \"" << Shown (run).joinIntoString ("\", \"")
                                                 << "\" instead of \"" << wanted.joinIntoString ("\", \"") << "\"";
        return ::testing::AssertionSuccess();
    }

    // The block the grid shows in a cell (0: none).
    juce::uint16 GridBlockAt (RunningApplication& run, int offset)
    {
        int row = 0, column = 0;
        XJ5::Grid_OffsetToRC (offset, row, column);
        const auto* cell = dynamic_cast<GridUnitContent*> (run.window().GetContentComponent()->GetGridEditor())
                               ->GetCellAt (row, column);
        return cell != nullptr ? cell->GetEffectId() : 0;
    }

    ::testing::AssertionResult GridShows (RunningApplication& run, int offset, juce::uint16 effectId)
    {
        if (! TestGui::RunMessageLoopUntil ([&] { return GridBlockAt (run, offset) == effectId; }))
            return ::testing::AssertionFailure()
                   << "the grid shows block " << GridBlockAt (run, offset) << " instead of " << effectId;
        return ::testing::AssertionSuccess();
    }

    // The device pulled out and seen gone by the program (its device list and its port check), a preset chosen
    // on its panel and a cell of its grid set meanwhile, then plugged in again.
    ::testing::AssertionResult
    PullAndPlugBack (RunningApplication& run, int presetChosenWhileAway, int cell, SimulatedXJ5::GridCell setWhileAway)
    {
        const int versionQueries = run.device.receivedCount (Op::queryVersion);
        run.device.unplug();
        if (! TestGui::RunMessageLoopUntil (
                [&]
                {
                    run.clock.advance (200);
                    return ! run.window().GetDecisions().IsConnected();
                },
                RunningApplication::connectionPatienceMs))
            return ::testing::AssertionFailure() << "the pull was never seen";
        run.device.sendPresetChange (presetChosenWhileAway);
        run.device.setGridCell (cell, setWhileAway);
        run.device.plugIn();
        return Reconnected (run, versionQueries);
    }

    // A preset button of the strip clicked: the device loads that preset of the bank.
    void ClickPresetButton (RunningApplication& run, int button)
    {
        TestGui::Click (*Strip (run).GetPresetButton (button));
    }

    // How far the world's clock moves to read a quarter of the counter's circle away from the system's counter
    // and from zero, so that no stamp read on the system's counter can pass for one read on the world's clock.
    juce::uint32 AwayFromTheSystemsCounter (const FakeClock& clock)
    {
        constexpr juce::uint32 quarter = 1u << 30;
        const auto system = QORMillisecondClock::system().getMillisecondCounter();
        return (system < 2 * quarter ? system + quarter : system - quarter) - clock.getMillisecondCounter();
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

// The sequencer keeps time on the world's clock, as the engine and the window do: preset changes more than a
// second apart on it both go through however little real time passes between them, and every machine that ran
// is stamped on it.
TEST (FrontPanelApp, TheSequencerKeepsTimeOnTheWorldsClock)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    run.clock.advance (AwayFromTheSystemsCounter (run.clock));
    const auto from = run.clock.getMillisecondCounter();
    ASSERT_TRUE (Reconnected (run, 0));
    const auto firstShown = Shown (run);

    const auto& sequencer = *PresetManager::getInstance();
    for (const int preset : { 1, 2 })
    {
        run.clock.advance (1001); // preset changes closer than 1001 ms are refused
        const auto clickedAt = run.clock.getMillisecondCounter();
        ClickPresetButton (run, preset);
        EXPECT_TRUE (StripShows (run, preset, firstShown));
        EXPECT_EQ (sequencer.GetStateMachine (PM_CHANGE_PRESET).GetTriggerTime(), clickedAt) << "preset " << preset;
    }

    const auto until = run.clock.getMillisecondCounter();
    for (int id = 0; id < PM_MACHINE_COUNT; ++id)
    {
        const auto& machine = sequencer.GetStateMachine ((PRESET_MACHINE) id);
        if (machine.GetTriggerTime() != 0)
        {
            EXPECT_LE (machine.GetTriggerTime() - from, until - from) << machine.GetName();
        }
    }
}

// After each reconnect the strip and the grid show what the device holds, as after the first connection, and
// the strip follows the preset buttons: a plain pull, and a pull while Brek-Manage saves cabs.
TEST (FrontPanelApp, AfterTheDeviceIsPluggedBackThePresetButtonsChangeTheStripsPreset)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (Reconnected (run, 0));
    const auto firstShown = Shown (run);
    ASSERT_EQ (firstShown[0], run.device.presetName (0));
    ClickPresetButton (run, 1);
    EXPECT_TRUE (StripShows (run, 1, firstShown));
    constexpr int cabCell = 8;
    const auto cab = run.device.gridCell (cabCell);
    ASSERT_NE (cab.effectId, 0);
    ASSERT_TRUE (GridShows (run, cabCell, cab.effectId));

    ASSERT_TRUE (PullAndPlugBack (run, 2, cabCell, {}));
    EXPECT_TRUE (StripShows (run, 2, firstShown)) << "after a plain pull";
    EXPECT_TRUE (GridShows (run, cabCell, 0)) << "after a plain pull";
    ClickPresetButton (run, 3);
    EXPECT_TRUE (StripShows (run, 3, firstShown)) << "after a plain pull";

    ASSERT_TRUE (run.window().ExecuteCommand (1303)); // Brek-Manage Cabs
    auto& bankManager = *dynamic_cast<BankManagerListContent*> (run.window().GetContentComponent()->GetBankManager());
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return bankManager.isVisible(); }));
    for (const int slot : { 3, 4 })
    {
        bankManager.GetBankManager().SetMemoryBlock (
            slot, SimulatedXJ5::cabinetStream (150 + slot, SimulatedXJ5::cabinetWords (150 + slot)), true);
        bankManager.SetCellModified (slot, CELL_MODIFIED);
    }
    run.prompt.answers = { true };
    bankManager.GetEngine().HandleSaveButton();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::cabirData) > 5; }));

    ASSERT_TRUE (PullAndPlugBack (run, 4, cabCell, cab));
    EXPECT_FALSE (bankManager.isVisible());
    EXPECT_TRUE (StripShows (run, 4, firstShown)) << "after a pull during a save";
    EXPECT_TRUE (GridShows (run, cabCell, cab.effectId)) << "after a pull during a save";
    ClickPresetButton (run, 5);
    EXPECT_TRUE (StripShows (run, 5, firstShown)) << "after a pull during a save";

    auto& content = *run.window().GetContentComponent();
    TestGui::WriteScreenshot (TestGui::PaintComponent (content, content.getWidth(), content.getHeight()),
                              "frontpanel-after-reconnect");
}
