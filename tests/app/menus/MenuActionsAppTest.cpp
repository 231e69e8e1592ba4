/*
 * Chooses items of the menu bar in the running program and follows each to its effect: a text file
 * on disk, the edit buffer of the simulated device, or calls recorded by a fake grid. File dialogs
 * are answered from a queue of files that has to be filled before the item is chosen. Work that
 * needs the device is awaited by running the message loop, while results that must come at once
 * are checked straight after the choice.
 */
#include "app/CommandSession.h"
#include "app/RunningApplication.h"
#include "app/imports/SyxFixtures.h"
#include "app/menus/MenuBarDriver.h"
#include "app/menus/MenuWalk.h"
#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "support/gui/MessagePump.h"
#include "ui/toolkit/prompts/PromptStrings.h"

#include <gtest/gtest.h>

using namespace AppTest;
using namespace MenuBarDriver;

TEST (MenuActionsApp, ThePresetListExportFetchesTheNamesFirstThenAsksWhereAndWritesAll512)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    // Preset numbers count from 0, while the list names bank and place from 1 with eight to a
    // bank: 1 becomes 1-2, and 511 = 63 * 8 + 7 becomes 64-8.
    run.device.setPresetName (1, "Second");
    run.device.setPresetName (511, "Last One");
    // The export has something to fetch only if connecting has not already brought in the names.
    ASSERT_FALSE (PresetManager::getInstance()->HavePresetNamesBeenFetched (0, 512));

    const auto folder = run.folder.get().getChildFile ("lists");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("preset names.txt");
    run.prompt.files.push_back (file);

    ASSERT_TRUE (Choose (BarModel (run), 2, "Export As Text > Preset List..."));
    EXPECT_TRUE (run.prompt.choosersShown.empty()) << "the names come first";
    // The file's appearance marks the end of the export, with a longer wait because the names have
    // to come from the device first.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return file.existsAsFile(); }, 20000));

    EXPECT_EQ (run.prompt.choosersShown, std::vector<juce::String> { "Export Preset List" });
    // Splitting at the line feed leaves the carriage return on each line, and the end of the last
    // line gives one more, empty token: 512 lines make 513.
    const auto lines = juce::StringArray::fromTokens (file.loadFileAsString(), "\n", "");
    ASSERT_EQ (lines.size(), 513);
    EXPECT_EQ (lines[1], "1-2\tSecond\r");
    EXPECT_EQ (lines[511], "64-8\tLast One\r");
    EXPECT_EQ (run.settings().mruDirectory, folder.getFullPathName() + juce::File::getSeparatorString());
    EXPECT_TRUE (run.prompt.shown.empty());

    // The names are held now: the dialog comes at once. A place that cannot be replaced is a warning and
    // keeps what was there.
    const auto blocked = folder.getChildFile ("taken");
    // Creating the inner file also creates the folder "taken", so the chosen target is a folder
    // with content, which a file cannot replace.
    ASSERT_TRUE (blocked.getChildFile ("keep.txt").create());
    run.prompt.files.push_back (blocked);
    ASSERT_TRUE (Choose (BarModel (run), 2, "Export As Text > Preset List..."));
    // No message loop runs between the choice and this check, so a second fetch of the names would
    // make it fail.
    ASSERT_EQ (run.prompt.shown.size(), 1u);
    EXPECT_EQ (run.prompt.shown[0].title, "Export Preset List");
    EXPECT_EQ (run.prompt.shown[0].text, "Unable to write the file: " + blocked.getFullPathName());
    EXPECT_TRUE (blocked.getChildFile ("keep.txt").existsAsFile());
}

TEST (MenuActionsApp, ImportPresetFromThePresetMenuPutsAOnePresetFileIntoTheEditBuffer)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    const auto values = SimulatedXJ5::presetValues (7, "Imported");
    run.prompt.files.push_back (
        SyxFixtures::Write (run.folder.get(), "one.syx", SimulatedXJ5::presetStream (0, 7, values)));

    ASSERT_TRUE (Choose (BarModel (run), 0, "Import Preset..."));
    EXPECT_EQ (run.prompt.choosersShown, std::vector<juce::String> { GetStringByValue (g_promptDefaultString, 23) });
    // The import is done when the device's edit buffer equals the values put into the file, which
    // also shows that nothing was changed on the way.
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.editBufferData() == values; }));
    EXPECT_TRUE (run.prompt.shown.empty());
}

TEST (MenuActionsApp, InsertAndLibraryItemsReachTheEntryPointsOnlyWhileTheirCommandIsEnabled)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto& model = BarModel (run);
    auto* target = Xj5CommandTarget::getInstance();

    FakeGrid grid;
    CommandViews views;
    views.grid = &grid;
    // From here the commands act on the fake grid, which records the calls and leaves the device
    // alone.
    target->SetViews (views);
    grid.select (20, 0); // an empty cell

    ASSERT_TRUE (Choose (model, 1, "Insert > Delay > Delay 2"));
    ASSERT_TRUE (Choose (model, 1, "Insert > Shunt"));
    // The effect ids in the calls are the arguments packed into the chosen items: 113 for Delay 2
    // and 300 for the first shunt.
    EXPECT_EQ (grid.calls, juce::StringArray ("insert 113", "insert 300"));

    auto* library = Xj5BlockLibraryManager::getInstance();
    auto* entry = library->AddNewBlock (XJ5::EFFECT_TYPE_REVERB);
    entry->SetName ("Hall");
    entry->SetParameterMemoryBlock (SimulatedXJ5::blockStream (110, SimulatedXJ5::presetValues (0, "Hall")));
    // The selected block has the type of the library entry, so the recall reuses it and places no
    // new one.
    grid.select (20, 110); // a Reverb block
    grid.calls.clear();
    const auto reverb = GetStringByValue (XJ5::g_effectTypeFriendlyStrings, XJ5::EFFECT_TYPE_REVERB);
    ASSERT_TRUE (Choose (model, 1, "Library > Recall > " + reverb + " > Hall"));
    EXPECT_EQ (grid.calls, juce::StringArray ("reselect 110")) << "loaded into the selected Reverb";

    // An item chosen from a menu built before the selection went away does nothing.
    grid.row = grid.column = -1;
    grid.calls.clear();
    // The ids go straight to the model because choosing by path would stop at the disabled item
    // and never reach the model's own check.
    model.menuItemSelected (MenuWalk::Packed (2000, 113), 1);
    model.menuItemSelected (MenuWalk::Packed (2002, entry->GetRunTimeId()), 1);
    EXPECT_TRUE (grid.calls.isEmpty());

    // The window's content is given back to the target while the program still runs and before the
    // fake grid, declared later than the program, is destroyed.
    target->SetBkeContentComp (run.window().GetContentComponent());
}
