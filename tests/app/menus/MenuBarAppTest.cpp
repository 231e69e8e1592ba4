/*
 * Checks the menu bar of the running program: its menus and rows, how they look when open, which
 * items stay enabled during a device sequence, and one command that queries the device. The model
 * is asked for a menu by index and name, and the result is read as a flat list or an item is
 * chosen from it. For the picture, real popup windows are opened, found among the desktop's
 * components and painted over an image of the main window. As popups open and close through
 * messages, each such step waits on the message loop.
 */
#include "app/RunningApplication.h"
#include "app/Xj5CommandTarget.h"
#include "app/Xj5ContentComponent.h"
#include "app/menus/MenuBarDriver.h"
#include "app/menus/MenuWalk.h"
#include "app/menus/Xj5MenuBarModel.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "ui/frontpanel/ControlUnitContent.h"

#include <gtest/gtest.h>

using namespace AppTest;
using namespace MenuWalk;
using namespace MenuBarDriver;

namespace
{
    // The popup menu windows on the desktop, painted where they stand relative to `window`; the area of
    // the last one on the screen.
    juce::Rectangle<int> PaintPopups (juce::Image& picture, juce::Component& window)
    {
        // Stays empty when no popup is open. With several, the last in the desktop's order wins.
        juce::Rectangle<int> area;
        juce::Graphics g (picture);
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* popup = desktop.getComponent (i);
            if (popup == &window || ! popup->isVisible() || popup->getWidth() <= 0)
                continue;

            const auto image = TestGui::PaintComponent (*popup, popup->getWidth(), popup->getHeight());
            // Screen positions become positions in the picture: with the window at (100, 50), a
            // popup at (130, 90) is drawn at (30, 40).
            const auto at = popup->getScreenPosition() - window.getScreenPosition();
            g.drawImageAt (image, at.x, at.y);
            area = popup->getScreenBounds();
        }
        return area;
    }

    int CountPopups (juce::Component& window)
    {
        // Everything visible on the desktop besides the main window counts as a popup, so no other
        // window may be open when this is used.
        int count = 0;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (desktop.getComponent (i) != &window && desktop.getComponent (i)->isVisible())
                ++count;
        return count;
    }
} // namespace

TEST (MenuBarApp, ShowsFiveMenusOfCommandItemsWithTheBlockMenusInsertAndLibrary)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto& model = BarModel (run);

    EXPECT_EQ (model.getMenuBarNames(), juce::StringArray ("Preset", "Block", "Tools", "Settings", "Help"));
    // Index and name both have to fit: a valid index without a name gives an empty menu, as does
    // an index below 0 or past the end.
    EXPECT_EQ (model.getMenuForIndex (0, {}).getNumItems(), 0) << "an empty name";
    EXPECT_EQ (model.getMenuForIndex (5, "Help").getNumItems(), 0) << "past the last menu";
    EXPECT_EQ (model.getMenuForIndex (-1, "Preset").getNumItems(), 0);

    const auto tools = Entries (model.getMenuForIndex (2, "Tools"));
    const auto* presetList = Find (tools, "Export As Text > Preset List...");
    ASSERT_NE (presetList, nullptr);
    EXPECT_EQ (presetList->id, 1304);
    EXPECT_TRUE (presetList->enabled);

    const auto block = Entries (model.getMenuForIndex (1, "Block"));
    const auto* insert = Find (block, "Insert");
    ASSERT_NE (insert, nullptr);
    EXPECT_TRUE (insert->isSubmenu);
    const auto* shunt = Find (block, "Insert > Shunt");
    ASSERT_NE (shunt, nullptr);
    // The item names the first shunt even while it is disabled, so the id does not depend on the
    // selection.
    EXPECT_EQ (shunt->id, Packed (2000, 300));
    EXPECT_FALSE (shunt->enabled) << "nothing is selected in the grid";
    // The library rows are command items named by their commands.
    EXPECT_NE (Find (block, "Library > Save"), nullptr);
    EXPECT_NE (Find (block, "Library > Save As..."), nullptr);

    // The window with the Block menu open and its Insert submenu beside it.
    auto& window = run.window();
    auto& strip = *dynamic_cast<ControlUnitContent*> (window.GetContentComponent()->GetStrip());
    strip.GetMenuBar()->showMenu (1);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return CountPopups (window) >= 1; }));
    // A popup counts as soon as it is visible. The messages still waiting are handled before it is
    // painted.
    TestGui::DispatchPendingMessages (200);
    auto picture = TestGui::PaintComponent (window, window.getWidth(), window.getHeight());
    // The area is kept because the Block menu is closed before its submenu is opened, and the
    // submenu has to be placed beside where it was.
    const auto blockArea = PaintPopups (picture, window);

    juce::PopupMenu::dismissAllActiveMenus();
    // Only when no popup is left does the next count of one or more prove that the Insert menu has
    // opened.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return CountPopups (window) == 0; }));

    // The submenu is copied within this statement, since the found item belongs to a temporary
    // menu that is gone at its end.
    auto insertMenu = *FindItem (model.getMenuForIndex (1, "Block"), "Insert")->subMenu;
    // Beside the Block menu's "Insert" row, as the submenu opens.
    const auto insertRow =
        blockArea.withX (blockArea.getRight()).withWidth (1).withTrimmedTop (blockArea.getHeight() - 70);
    // The target is one pixel in size, at the right edge of the Block menu and 70 above its
    // bottom. A menu at (0, 20) of 200 by 300 gives (200, 250).
    insertMenu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (insertRow.withHeight (1)));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return CountPopups (window) >= 1; }));
    TestGui::DispatchPendingMessages (200);
    // This paints onto the same picture, which still holds the Block menu although that window is
    // closed by now.
    PaintPopups (picture, window);
    TestGui::WriteScreenshot (picture, "app-menu-bar-block-insert");

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return CountPopups (window) == 0; }));
}

TEST (MenuBarApp, WhileASequenceRunsEveryItemIsDisabledButPauseCommunications)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto& model = BarModel (run);
    model.UpdateAllMenus();
    // All menus are built once while the program is idle. If their enabled states were kept from
    // here, the check during the sequence would find too many enabled items.
    for (int index = 0; index < Xj5MenuBarModel::menuCount; ++index)
        model.getMenuForIndex (index, model.getMenuBarNames()[index]);

    // A sequence starts after the menus were last updated, and waits for the device.
    auto* target = Xj5CommandTarget::getInstance();
    // The device is told to hold back its answer before the request goes out, which keeps the
    // sequence busy for as long as the menus are read.
    run.device.injectFault (SimulatedXJ5::Fault::delay);
    ASSERT_TRUE (PresetManager::getInstance()->RefreshPresetNames (127, 127));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! target->IsIdle(); }));
    // The sequence turns busy before its request reaches the device: a release before the device holds the
    // answer would free nothing and leave the answer held for good.
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.holdsDelayed(); }));

    int enabled = 0;
    for (int index = 0; index < Xj5MenuBarModel::menuCount; ++index)
    {
        for (const auto& entry : Entries (model.getMenuForIndex (index, model.getMenuBarNames()[index])))
        {
            if (entry.isSubmenu)
                continue;
            juce::uint16 command = 0, argument = 0;
            MenuCommand_BitUnpack ((juce::uint32) entry.id, command, argument);
            // Each item must be enabled exactly when its command is 1404. The count after the loop
            // adds that this item is present, and present once.
            EXPECT_EQ (entry.enabled, command == 1404) << entry.path;
            enabled += entry.enabled ? 1 : 0;
        }
    }
    EXPECT_EQ (enabled, 1);

    run.device.releaseDelayed();
    // The sequence is brought to its end before the program is torn down.
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return target->IsIdle(); }));
}

TEST (MenuBarApp, RefreshAfterNewFirmwareQueriesTheDeviceDefinitions)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    // Connecting may already have sent such requests, so the test looks for a rise in the count,
    // not for a fixed number.
    const int before = run.device.receivedCount (Op::getParamInfo);
    ASSERT_TRUE (Choose (BarModel (run), 3, "Refresh after new FW"));
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return run.device.receivedCount (Op::getParamInfo) > before; }));
}
