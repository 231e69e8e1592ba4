/*
 * Checks how list cells turn mouse and key input into change codes, and how the list reacts to
 * them. The tests call the cells' handlers directly with events built by hand, then read the code
 * from the cell, or the list's own notifications through a recorder. A shared fixture supplies a
 * list with both filled cells and fillers. The last test checks that a cell can describe itself
 * well enough for a new one to be made from it.
 */
#include "ListTestSupport.h"

#include <gtest/gtest.h>

using ListTest::command;
using ListTest::Dot;
using ListTest::Items;

namespace
{
    // Short names keep the case table readable; they are bit flags and can be joined with |, as in
    // left | command.
    constexpr int left = juce::ModifierKeys::leftButtonModifier;
    constexpr int right = juce::ModifierKeys::rightButtonModifier;

    // The position is relative to the cell, which is both the target and the origin of the event.
    // The press position and time equal the current ones and the last argument is false, so the
    // event never counts as a drag. A click count of 2 marks a double click.
    juce::MouseEvent MouseEventFor (juce::Component& cell, juce::Point<int> position, int mods, int clicks)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position.toFloat(),
                 juce::ModifierKeys (mods),
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &cell,
                 &cell,
                 now,
                 position.toFloat(),
                 now,
                 clicks,
                 false };
    }

    // Ten presets and two filler cells in columns of four, with an icon area 16 pixels wide.
    struct CellEvents : ::testing::Test
    {
        // Cell size, icon area and layout are set before the items are displayed. Ten items in
        // columns of four need three columns, which makes 12 cells: indices 0 to 9 carry text, 10
        // and 11 are fillers.
        CellEvents()
        {
            list.SetCellSize (100, 20);
            list.SetColumnWidthSpacer (16);
            list.SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4);
            list.DisplayItems (ListTest::Pointers (items));
        }

        std::vector<SLC_ITEM> items = Items (10);
        QorScrollableListCtrl list { 0, 0, 400, 120 };
    };

    enum class Press
    {
        down,
        up
    };
} // namespace

TEST_F (CellEvents, EnabledCellsWithTextReportPressesReleasesAndTheirIconArea)
{
    // Cell 2 is the one given an icon. A press at x = 5 therefore counts as on the icon in cell 2
    // but not in cell 1, and x = 16 is the first pixel outside an area covering 0 to 15.
    struct
    {
        const char* what;
        Press press;
        int cell;
        juce::Point<int> position;
        int mods, clicks;
        LISTCELL_CHANGE_CODE code;
        bool onIcon;
    } const cases[] = {
        { "a press", Press::down, 1, { 50, 10 }, left, 1, LISTCELL_MOUSE_DOWN, false },
        { "a press on the icon area", Press::down, 2, { 5, 10 }, left, 1, LISTCELL_MOUSE_DOWN, true },
        { "a press on the icon area without an icon", Press::down, 1, { 5, 10 }, left, 1, LISTCELL_MOUSE_DOWN, false },
        { "a press right of the icon area", Press::down, 2, { 16, 10 }, left, 1, LISTCELL_MOUSE_DOWN, false },
        { "the second press of a double click", Press::down, 1, { 50, 10 }, left, 2, LISTCELL_ACTIVATE, false },
        { "a right press", Press::down, 2, { 5, 10 }, right, 1, LISTCELL_RIGHT_MOUSE_DOWN, true },
        // Ctrl is the command key on Linux: a Ctrl press toggles, it is no context click.
        { "a command press", Press::down, 1, { 50, 10 }, left | command, 1, LISTCELL_MOUSE_DOWN, false },
        { "a release", Press::up, 2, { 5, 10 }, left, 1, LISTCELL_MOUSE_UP, true },
        { "a right release", Press::up, 1, { 50, 10 }, right, 1, LISTCELL_RIGHT_MOUSE_UP, false },
        { "the release of a double click", Press::up, 1, { 50, 10 }, left, 2, LISTCELL_NONE, false },
        { "a press on a filler", Press::down, 11, { 50, 10 }, left, 1, LISTCELL_NONE, false },
    };

    for (const auto& c : cases)
    {
        list.DisplayItems (ListTest::Pointers (items)); // fresh cells: nothing reported yet
        // The cell is fetched after DisplayItems on every pass, because a pointer from the
        // previous pass would refer to a replaced cell.
        auto* cell = list.GetCellByIndex (c.cell);
        if (c.cell == 2)
            cell->SetIcon (Dot(), 16);
        else
            cell->SetIcon ({}, 16);

        const auto event = MouseEventFor (*cell, c.position, c.mods, c.clicks);
        if (c.press == Press::down)
            cell->mouseDown (event);
        else
            cell->mouseUp (event);

        // Starts as the opposite of the expected value, so the check fails if GetChangeCode leaves
        // the flag untouched. For an expected false it begins as true and has to be overwritten.
        bool onIcon = ! c.onIcon;
        EXPECT_EQ (cell->GetChangeCode (&onIcon), c.code) << c.what;
        EXPECT_EQ (onIcon, c.onIcon) << c.what;
    }
}

TEST_F (CellEvents, ADisabledCellReportsNothing)
{
    auto* cell = list.GetCellByIndex (1);
    // The handlers are called directly, so ignoring the input is up to the cell itself. Its code
    // must still be LISTCELL_NONE after both a press and a release.
    cell->setEnabled (false);
    cell->mouseDown (MouseEventFor (*cell, { 50, 10 }, left, 1));
    cell->mouseUp (MouseEventFor (*cell, { 50, 10 }, left, 1));
    EXPECT_EQ (cell->GetChangeCode(), LISTCELL_NONE);
    EXPECT_FALSE (cell->isInterestedInFileDrag ({ "/tmp/a.syx" }));
}

TEST_F (CellEvents, ReturnActivatesACellWithTextAndIsConsumed)
{
    auto* cell = list.GetCellByIndex (1);
    // The return value tells JUCE whether the key was used. False lets the key travel on to the
    // parent components, which is what the down key needs here, and a filler such as cell 11 lets
    // even return pass.
    EXPECT_TRUE (cell->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (cell->GetChangeCode(), LISTCELL_ACTIVATE);

    EXPECT_FALSE (cell->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_FALSE (list.GetCellByIndex (11)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST_F (CellEvents, TheListActsOnTheEventsOfItsCells)
{
    // The recorder is attached before the first event. Every Take below expects just the codes
    // since the previous one, so a surplus notification would fail the comparison too.
    ListTest::ChangeRecorder recorder (list);
    auto* cell = list.GetCellByIndex (3);

    cell->mouseDown (MouseEventFor (*cell, { 50, 10 }, left, 1));
    EXPECT_EQ (recorder.Take(), std::vector<LISTCTRL_CHANGE_CODE> { LISTCTRL_CELL_CLICKED });
    EXPECT_EQ (list.GetFirstSelectedCell(), cell);

    // The second press of a double click must produce the activation alone, without another
    // LISTCTRL_CELL_CLICKED.
    cell->mouseDown (MouseEventFor (*cell, { 50, 10 }, left, 2));
    EXPECT_EQ (recorder.Take(), std::vector<LISTCTRL_CHANGE_CODE> { LISTCTRL_CELL_ACTIVATED });

    // The list reports the right click on the release of the button, not on the press.
    cell->mouseUp (MouseEventFor (*cell, { 50, 10 }, right, 1));
    EXPECT_EQ (recorder.Take(), std::vector<LISTCTRL_CHANGE_CODE> { LISTCTRL_RIGHT_CLICK });
}

TEST_F (CellEvents, AttributesDescribeTheCellForANewOne)
{
    SLC_ITEM item;
    item.number = "12 ";
    item.name = "Crunch";
    item.tooltip = "Slot 12";
    item.value = 11;
    item.italic = true;
    item.drawIcon = true;
    item.dragDropAllowed = false;
    item.swapAllowed = false;
    item.copyAllowed = false;
    item.moveAllowed = false;
    item.insertAllowed = true;
    item.fileDropAllowed = false;
    item.hasBackgroundColour = true;
    item.backgroundColour = 0xFF2F333A;
    item.hasNumberBackground = true;
    item.numberBackgroundColour = 0xFF4FB3E8;
    item.renameSettingsGiven = true;
    item.renameAllowed = true;
    item.renameMaxLength = 16;
    item.renameCharacters = "ABC";
    // The second item carries no rename settings, which gives the test a cell for each case: index
    // 0 with its own settings, index 1 without.
    std::vector<SLC_ITEM> two { item, Items (1)[0] };
    list.DisplayItems (ListTest::Pointers (two));

    // The copy starts with default values, so whatever differs from them must have been written by
    // GetAttributes. A new item attribute needs a line in both halves of this test to be covered.
    SLC_ITEM copy;
    list.GetCellByIndex (0)->GetAttributes (&copy);
    EXPECT_EQ (copy.number, item.number);
    EXPECT_EQ (copy.name, item.name);
    EXPECT_EQ (copy.tooltip, item.tooltip);
    EXPECT_EQ (copy.value, item.value);
    EXPECT_EQ (copy.italic, item.italic);
    EXPECT_EQ (copy.drawIcon, item.drawIcon);
    EXPECT_EQ (copy.dragDropAllowed, item.dragDropAllowed);
    EXPECT_EQ (copy.swapAllowed, item.swapAllowed);
    EXPECT_EQ (copy.copyAllowed, item.copyAllowed);
    EXPECT_EQ (copy.moveAllowed, item.moveAllowed);
    EXPECT_EQ (copy.insertAllowed, item.insertAllowed);
    EXPECT_EQ (copy.fileDropAllowed, item.fileDropAllowed);
    EXPECT_EQ (copy.hasBackgroundColour, item.hasBackgroundColour);
    EXPECT_EQ (copy.backgroundColour, item.backgroundColour);
    EXPECT_EQ (copy.hasNumberBackground, item.hasNumberBackground);
    EXPECT_EQ (copy.numberBackgroundColour, item.numberBackgroundColour);
    EXPECT_TRUE (copy.renameSettingsGiven);
    EXPECT_EQ (copy.renameAllowed, item.renameAllowed);
    EXPECT_EQ (copy.renameMaxLength, item.renameMaxLength);
    EXPECT_EQ (copy.renameCharacters, item.renameCharacters);

    // Without rename settings a cell keeps the list's: rename off.
    SLC_ITEM plain;
    list.GetCellByIndex (1)->GetAttributes (&plain);
    // The cell reports its settings as given even though its item had none, so a cell made from
    // this description keeps the same rename behaviour.
    EXPECT_TRUE (plain.renameSettingsGiven);
    EXPECT_FALSE (plain.renameAllowed);
    // With renaming off, EditInPlace refuses and returns false.
    EXPECT_FALSE (list.GetCellByIndex (1)->EditInPlace());
}
