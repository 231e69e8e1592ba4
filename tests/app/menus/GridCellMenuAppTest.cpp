/*
 * Runs the whole program against a simulated device and works the context menu of two empty grid
 * cells. A recording presenter keeps the menus that would have been shown, so the test can read
 * their rows and choose one by id. The choice then travels through the program to the device,
 * whose grid is polled until the shunt arrives. The cell has to be selected before its menu is
 * asked for, since an insert goes to the selected cell.
 */
#include "app/RunningApplication.h"
#include "app/Xj5ContentComponent.h"
#include "app/menus/MenuWalk.h"
#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "support/gui/MessagePump.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/editors/grid/Xj5BlockComponent.h"

#include <gtest/gtest.h>

using namespace AppTest;

// A grid cell's context menu in the running program: the block commands, the Library menu and the
// insert items, and what a chosen insert item does on the device.
TEST (GridCellMenuApp, ACellMenuOffersTheBlockCommandsTheLibraryAndTheInsertItemsAndInsertsTheChoice)
{
    // The test runs only in a process where no application has run before; otherwise it is
    // skipped.
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* grid = dynamic_cast<GridUnitContent*> (run.window().GetContentComponent()->GetGridEditor());
    ASSERT_NE (grid, nullptr);

    // The block goes into the library before the menu is opened, because the Recall rows are built
    // from what the library holds then.
    auto* entry = Xj5BlockLibraryManager::getInstance()->AddNewBlock (XJ5::EFFECT_TYPE_REVERB);
    entry->SetName ("Hall");
    entry->SetParameterMemoryBlock (SimulatedXJ5::blockStream (110, SimulatedXJ5::presetValues (0, "Hall")));
    const auto reverb = GetStringByValue (XJ5::g_effectTypeFriendlyStrings, XJ5::EFFECT_TYPE_REVERB);

    // Offsets count down the columns, four rows to each: row 1 of column 4 is 1 + 4 * 4 = 17.
    constexpr int row = 1, column = 4, offset = row + 4 * column;
    ASSERT_EQ (run.device.gridCell (offset).effectId, 0) << "an empty cell";
    TestGui::RecordingMenuPresenter menus;
    grid->SetBlockToggle (row, column, true);
    grid->ShowBlockContextMenu (*grid->GetCellAt (row, column));
    ASSERT_EQ (menus.shown.size(), 1u);

    const auto entries = MenuWalk::Entries (menus.Last().menu);
    const juce::String inOrder[] = { "Edit > Cut Block",
                                     "Bypass/Engage",
                                     "Move > Column Right",
                                     "Library > Save",
                                     "Library > Recall > " + reverb + " > Hall",
                                     "Shunt",
                                     "Delay > Delay 2" };
    // Each path has to be found after the one before it. A missing path gives -1, which is never
    // greater than the previous index, so it fails as well, even as the first.
    int previous = -1;
    for (const auto& path : inOrder)
    {
        const int index = MenuWalk::IndexOf (entries, path);
        EXPECT_GT (index, previous) << path;
        previous = index;
    }
    EXPECT_EQ (MenuWalk::Find (entries, "Insert"), nullptr) << "the insert items are the menu's own";
    // The plain titles are wrapped in strings because the elements of a braced list must share one
    // type, and the last one is a string expression.
    for (const auto& path :
         { juce::String ("Shunt"), juce::String ("Delay > Delay 2"), "Library > Recall > " + reverb + " > Hall" })
    {
        const auto* item = MenuWalk::Find (entries, path);
        ASSERT_NE (item, nullptr) << path;
        EXPECT_TRUE (item->enabled) << path;
    }

    // The shunt item names the first shunt; each insert takes the next free one into the selected cell.
    menus.Choose (MenuWalk::Find (entries, "Shunt")->id);
    // Waiting for the connected state as well keeps the second insert from starting before the
    // program is ready again.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil (
        [&] { return XJ5::IsEffectShunt (run.device.gridCell (offset).effectId) && run.connected(); },
        RunningApplication::connectionPatienceMs));
    constexpr int otherOffset = 2 + 4 * 5;
    grid->SetBlockToggle (2, 5, true);
    grid->ShowBlockContextMenu (*grid->GetCellAt (2, 5));
    // The second menu is read afresh. The temporary list lives to the end of this statement, so
    // the found entry is still valid when its id is taken.
    menus.Choose (MenuWalk::Find (MenuWalk::Entries (menus.Last().menu), "Shunt")->id);
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return XJ5::IsEffectShunt (run.device.gridCell (otherOffset).effectId); }));
    EXPECT_TRUE (XJ5::IsEffectShunt (run.device.gridCell (offset).effectId)) << "the first shunt stays";
    // Both menu choices were the same Shunt row, yet the cells must hold different shunts.
    EXPECT_NE (run.device.gridCell (otherOffset).effectId, run.device.gridCell (offset).effectId);
    EXPECT_EQ (menus.shown.size(), 2u);
    EXPECT_TRUE (run.prompt.shown.empty());
}
