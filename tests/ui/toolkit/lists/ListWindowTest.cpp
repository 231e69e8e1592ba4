/*
 * Runs lists in real windows with synthetic mouse and key input, and paints them to pictures. The
 * fixture tests send presses, drags and keys through JUCE's own event path, pumping messages in
 * between, because a press has to be processed before the release or drag that builds on it. The
 * screenshot tests style a list, put its cells into chosen states and paint it; some pictures are
 * also compared with stored references, so a change to their sizes, names, colours or fonts
 * changes the expected result. A drag still running must be waited out before the components it
 * uses are destroyed.
 */
#include "ListTestSupport.h"
#include "support/gui/ScopedModifierKeys.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

using ListTest::Dot;
using ListTest::Items;

namespace
{
    using Codes = std::vector<LISTCTRL_CHANGE_CODE>;

    // The program's palette for list cells.
    constexpr juce::uint32 textColour = 0xFFE6E8EB;
    constexpr juce::uint32 secondaryColour = 0xFF9AA1AB;
    constexpr juce::uint32 hoverColour = 0xFF383D45;
    constexpr juce::uint32 selectionColour = 0xFF816133; // the accent at 45% over the panel
    constexpr juce::uint32 overlapColour = 0xFFAA7B36;   // the accent at 65%
    constexpr juce::uint32 raisedColour = 0xFF2F333A;
    constexpr juce::uint32 tagColour = 0xFF3E6B8A;

    // A list starts its drags under one such name, and a cell recognises a drag by it. The slot
    // list in DragStates registers the browser's name as well as its own.
    const juce::String slotDrag = "Brek-Manage Cell";
    const juce::String browserDrag = "Brek-Manage Browser";

    // The four faces of the program's own typeface, so that pictures draw the same on every machine.
    struct Fonts
    {
        // The skin has to be loaded before any font is asked for. A failure is reported with
        // EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        Fonts()
        {
            EXPECT_TRUE (skin.Load().wasOk());
            normal = skin.Font (SkinAsset::sansFont, 12.0f);
            bold = skin.Font (SkinAsset::sansBoldFont, 12.0f);
            italic = skin.Font (SkinAsset::sansItalicFont, 12.0f);
            boldItalic = skin.Font (SkinAsset::sansBoldItalicFont, 12.0f);
        }

        // Declared before the fonts, so it is created first and destroyed last. Style passes
        // pointers to these fonts, which is why the tests create Fonts before their lists.
        TestGui::TestSkin skin;
        juce::Font normal, bold, italic, boldItalic;
    };

    // Gives 0 for black up to 1 for white, so the marker checks can compare two pixels without
    // naming exact colours.
    float Brightness (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getPerceivedBrightness();
    }

    // Gives a list the program's look. Callers do this before DisplayItems, so the cells are
    // created with the right size, fonts and colours.
    void Style (QorScrollableListCtrl& list,
                const Fonts& fonts,
                int cellWidth,
                QorScrollableListCtrl::LAYOUT_MODE mode,
                int layoutCount)
    {
        list.SetLayoutMode (mode, layoutCount);
        list.SetCellSize (cellWidth, 20);
        list.SetColumnWidthSpacer (16);
        list.SetIcon (Dot());
        list.SetNumberFont (&fonts.normal, 12.0f, secondaryColour);
        list.SetNameFont (&fonts.normal, &fonts.bold, &fonts.italic, &fonts.boldItalic, 12.0f, textColour);
        list.SetColours (hoverColour, selectionColour, overlapColour);
    }

    // Slot names as the device lists them: number, then name.
    std::vector<SLC_ITEM> Slots (int count)
    {
        static const char* const names[] = { "Clean Room",   "Edge of Breakup", "Plexi Lead", "Ambient Swell",
                                             "Tight Rhythm", "<EMPTY>",         "Fuzz Face",  "Jazz Box" };
        // Starts from the plain items so that each value stays equal to its index, which
        // ChangeDefaultSelection relies on; the number and name are then replaced.
        auto items = Items (count);
        for (int i = 0; i < count; ++i)
        {
            auto& item = items[static_cast<size_t> (i)];
            // Pads to three digits, so slot 0 shows "001 " and the names line up.
            item.number = juce::String::formatted ("%03d ", i + 1);
            item.name = names[i % 8];
            // Matches the place of "<EMPTY>" in the names, so slots 5, 13, 21 and so on are
            // italic. Reordering the names means changing this number too.
            item.italic = i % 8 == 5;
            // The step of 11 differs from the 8 names, so the icon falls on different names: slots
            // 3, 14, 25 and 36.
            item.drawIcon = i % 11 == 3;
        }
        return items;
    }

    // A list that counts its activations.
    struct CountingList : QorScrollableListCtrl
    {
        using QorScrollableListCtrl::QorScrollableListCtrl;

        // Counts and then lets the list do its usual work. The count is needed because JUCE merges
        // change messages that are still pending: two activations in a row could look like one in
        // the recorder.
        void HandleCellSelection (ScrollableListCell* cell) override
        {
            ++activations;
            QorScrollableListCtrl::HandleCellSelection (cell);
        }

        int activations = 0;
    };

    // Twelve slots in columns of four, dragged within their own list in a window.
    struct DragWindow : ::testing::Test
    {
        DragWindow()
        {
            list.SetCellSize (100, 20);
            list.SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4);
            list.EnableMultipleSelection (true);
            // With true as the last argument the drag runs in the list itself, and the tests ask
            // the list whether one is active. DragStates passes false and asks the surrounding
            // component instead.
            list.EnableDragAndDrop (true, slotDrag, true);
            // The list gets addresses of the fixture's cursors, so these are declared above it and
            // outlive it. No fourth cursor is given.
            list.SetMouseCursors (&moveCursor, &swapCursor, &copyCursor, nullptr);
            window.addAndMakeVisible (list);
        }

        ~DragWindow() override
        {
            // A drag may still be finishing after the mouse button is released. Messages are
            // pumped until it is over, while the list and the window still exist; members are
            // destroyed only after this body.
            TestGui::RunMessageLoopUntil ([this] { return ! list.isDragAndDropActive(); });
        }

        void Show (std::vector<SLC_ITEM>& items)
        {
            list.DisplayItems (ListTest::Pointers (items));
            // Drops anything posted while the items were being shown, so a test starts with an
            // empty recorder.
            recorder.Take();
        }

        // Dereferences without a check, so the index must belong to an existing cell.
        ScrollableListCell& Cell (int index) { return *list.GetCellByIndex (index); }

        // A click that lets the list act on the press before the release comes.
        void ClickCell (int index)
        {
            TestGui::PressMouse (Cell (index), { 50, 10 });
            // Called here for its message pumping: the press is handled before the release is
            // sent. The codes themselves are thrown away.
            recorder.Take();
            TestGui::ReleaseMouse (Cell (index), { 50, 10 });
            recorder.Take();
        }

        // Presses on a cell, lets the list select it, then drags far enough to start a drag.
        void StartDrag (int from)
        {
            // The press point is the middle of a 100 by 20 cell. The move to (60, 12) is long
            // enough to begin a drag, unlike the two pixels in the trembling test below.
            TestGui::PressMouse (Cell (from), { 50, 10 });
            recorder.Take();
            TestGui::DragMouse (Cell (from), { 60, 12 });
        }

        // Three different standard cursors, so a test can tell from the cursor which kind of drop
        // the list is offering.
        juce::MouseCursor moveCursor { juce::MouseCursor::PointingHandCursor };
        juce::MouseCursor swapCursor { juce::MouseCursor::UpDownLeftRightResizeCursor };
        juce::MouseCursor copyCursor { juce::MouseCursor::CrosshairCursor };
        TestGui::TestWindow window { 440, 120 };
        // Destroyed before the window that shows it, and after the recorder that listens to it.
        // Moving these members would break that order.
        CountingList list { 0, 0, 420, 100 };
        ListTest::ChangeRecorder recorder { list };
    };
} // namespace

TEST_F (DragWindow, ARealDragFromCellToCellReportsTheDraggedCellsAndTheTarget)
{
    auto items = Items (12);
    Show (items);

    StartDrag (1);
    ASSERT_TRUE (list.isDragAndDropActive());
    // These items allow a swap and set no insertion, so the dragged cell shows the swap cursor,
    // and the drop below is reported as a swap.
    EXPECT_TRUE (Cell (1).getMouseCursor() == swapCursor);

    TestGui::DragMouse (Cell (6), { 50, 10 });
    EXPECT_TRUE (Cell (6).IsDraggedOver());
    TestGui::ReleaseMouse (Cell (6), { 50, 10 });

    // Pumps the messages as well, so the drop has been handled by the time the drag details are
    // read below.
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_DROP_SWAP });
    EXPECT_TRUE (list.IsInternalDrop());
    juce::Array<int> dragged;
    int target = -1;
    // Fills both variables and returns whether there was a drop to describe. A failure stops the
    // test, as the values would mean nothing.
    ASSERT_TRUE (list.GetDragInfo (dragged, target));
    EXPECT_EQ (dragged, juce::Array<int> { 1 });
    EXPECT_EQ (target, 6);
    EXPECT_FALSE (Cell (6).IsDraggedOver());
    // The cursor set for the drag must not stay on the source cell once the drop is done.
    EXPECT_TRUE (Cell (1).getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (DragWindow, AMoveOntoAnInsertingCellMarksThePlaceByTheThirdUnderTheMouse)
{
    auto items = Items (12);
    for (auto& item : items)
    {
        // Swapping is turned off and inserting on, so a drop between cells becomes possible and is
        // reported as a move.
        item.swapAllowed = false;
        item.insertAllowed = true;
    }
    Show (items);
    auto& to = Cell (6);
    // Builds the details JUCE would pass for a drag of cell 1, with the position relative to the
    // target cell. This way an exact y can be tried without moving the mouse.
    const auto over = [&] (int y) { return juce::DragAndDropTarget::SourceDetails (slotDrag, &Cell (1), { 50, y }); };

    // Without a drag in progress the marker stays onto.
    to.itemDragMove (over (2));
    EXPECT_EQ (to.GetInsertMarker(), DRAG_INSERT_ONTO);
    // Ends the hand-made visit, so that the cell is clean again before the real drag arrives.
    to.itemDragExit (over (2));

    StartDrag (1);
    TestGui::DragMouse (to, { 50, 10 });

    // The marker depends on y divided by the cell height of 20. 6 gives 0.3 and still means
    // before, 7 gives 0.35 and means onto; 13 gives 0.65 and is still onto, 14 gives 0.7 and means
    // after.
    struct
    {
        int y, keys;
        LIST_CELL_DRAG_INSERT marker;
    } const cases[] = {
        { 2, 0, DRAG_INSERT_BEFORE },
        { 6, 0, DRAG_INSERT_BEFORE },
        { 7, 0, DRAG_INSERT_ONTO }, // 0.35
        { 13, 0, DRAG_INSERT_ONTO },
        { 14, 0, DRAG_INSERT_AFTER }, // 0.7
        { 19, 0, DRAG_INSERT_AFTER },
        { 2, juce::ModifierKeys::shiftModifier, DRAG_INSERT_ONTO }, // a copy is never inserted
    };
    for (const auto& c : cases)
    {
        // Held for one row of the table. Shift turns the drag into a copy, so y 2 gives onto in
        // the last row but before in the first.
        const TestGui::ScopedModifierKeys held (c.keys);
        to.itemDragMove (over (c.y));
        EXPECT_EQ (to.GetInsertMarker(), c.marker) << "y " << c.y << " keys " << c.keys;
    }

    // Now by real mouse, at 3 / 20 = 0.15 and so in the top third. The marker at the moment of
    // release is the one that GetDragInsert reports afterwards.
    TestGui::DragMouse (to, { 50, 3 });
    EXPECT_EQ (to.GetInsertMarker(), DRAG_INSERT_BEFORE);
    TestGui::ReleaseMouse (to, { 50, 3 });

    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_DROP_MOVE });
    EXPECT_EQ (list.GetDragInsert(), DRAG_INSERT_BEFORE);
    // The target remains the cell under the mouse; that the item goes in front of it is told by
    // the insert marker alone.
    EXPECT_EQ (list.GetDropTargetIndex(), 6);
}

TEST_F (DragWindow, AClickWhoseMouseTremblesStaysAClick)
{
    auto items = Items (12);
    items[3].renameSettingsGiven = true;
    items[3].renameAllowed = true;
    Show (items);
    // Selects cell 3 without posting, so the press below is the second click on a cell selected
    // alone, the one that asks for a rename.
    list.SetCellSelectionState (3, true, true, false);

    TestGui::PressMouse (Cell (3), { 50, 10 });
    // Lets the list handle the press and drops its code, so what is left at the end comes from the
    // release.
    recorder.Take();
    // Two pixels across and one down is too short for a drag. The release must therefore still
    // count as the end of a click.
    TestGui::DragMouse (Cell (3), { 52, 11 });
    TestGui::ReleaseMouse (Cell (3), { 52, 11 });

    EXPECT_FALSE (list.isDragAndDropActive());
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_BEGIN_RENAME });
}

TEST_F (DragWindow, ReturnOnAFocusedCellActivatesOnce)
{
    auto items = Items (12);
    Show (items);

    ClickCell (3);
    // The key goes to whichever component has the focus, so the test is meaningless unless the
    // click gave it to the cell.
    ASSERT_TRUE (Cell (3).hasKeyboardFocus (false));
    ASSERT_EQ (list.GetFirstSelectedCell(), &Cell (3));

    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_CELL_ACTIVATED });
    // The cell sits inside the list, and a key it does not use would go on to its parent. Exactly
    // one activation shows that cell and list did not both act on it.
    EXPECT_EQ (list.activations, 1);

    // With the focus on the list itself, the list activates the single selected cell.
    list.grabKeyboardFocus();
    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_CELL_ACTIVATED });
    // The total since the window was made: one from the cell, one from the list.
    EXPECT_EQ (list.activations, 2);
}

TEST_F (DragWindow, ArrowKeysFromAFocusedCellReachTheList)
{
    auto items = Items (12);
    Show (items);
    ClickCell (1);
    ASSERT_TRUE (Cell (1).hasKeyboardFocus (false));

    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::rightKey)));
    // The cell has the focus, yet the list moves the selection: from 1 to 5, one column of four to
    // the right.
    EXPECT_EQ (list.GetFirstSelectedCell(), &Cell (5));
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_SELECTION_CHANGED });
}

//==============================================================================
TEST (QorScrollableListCtrlScreenshots, LayoutModes)
{
    const Fonts fonts;
    struct
    {
        const char* name;
        QorScrollableListCtrl::LAYOUT_MODE mode;
        // The count is the number of rows or columns; fitting to the height passes 0, as the list
        // works out the rows itself.
        int count, items, width, height;
    } const layouts[] = {
        { "list-layout-fixed-rows", QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 8, 40, 620, 190 },
        { "list-layout-one-column", QorScrollableListCtrl::LAYOUT_FIXED_COLUMNS, 1, 12, 220, 190 },
        { "list-layout-fit-height", QorScrollableListCtrl::LAYOUT_FIT_HEIGHT, 0, 30, 620, 130 },
    };

    for (const auto& layout : layouts)
    {
        auto items = Slots (layout.items);
        QorScrollableListCtrl list (0, 0, layout.width, layout.height);
        Style (list, fonts, 120, layout.mode, layout.count);
        list.EnableMultipleSelection (true);
        list.DisplayItems (ListTest::Pointers (items));
        // Neighbours 2 and 3 show two selected cells touching, 3 also has the icon, and 9 stands
        // apart.
        for (const int i : { 2, 3, 9 })
            list.SetCellSelectionState (i, true, false, false);
        list.ChangeDefaultSelection (6);

        const auto image = TestGui::PaintComponent (list, layout.width, layout.height);
        // Checks just that the picture was written. These layouts are for looking at and are not
        // compared with a reference.
        EXPECT_TRUE (TestGui::WriteScreenshot (image, layout.name).existsAsFile()) << layout.name;
    }
}

TEST (QorScrollableListCtrlScreenshots, CellStates)
{
    const Fonts fonts;
    // A real window is needed here because the hovered state comes from a mouse move delivered to
    // a cell.
    TestGui::TestWindow window (240, 200);
    QorScrollableListCtrl list (0, 0, 240, 200);
    Style (list, fonts, 200, QorScrollableListCtrl::LAYOUT_FIXED_COLUMNS, 1);
    window.addAndMakeVisible (list);

    const char* const names[] = { "Selected",    "Hovered", "Number box", "Default mark",
                                  "Italic name", "Icon",    "Background", "Plain" };
    auto items = Items (8);
    for (int i = 0; i < 8; ++i)
    {
        auto& item = items[static_cast<size_t> (i)];
        item.number = juce::String::formatted ("%03d ", 101 + i);
        // Each name says which state its row shows, so the states set below have to keep to these
        // positions.
        item.name = names[i];
    }
    items[2].hasNumberBackground = true;
    items[2].numberBackgroundColour = tagColour;
    items[4].italic = true;
    items[5].drawIcon = true;
    items[6].hasBackgroundColour = true;
    items[6].backgroundColour = raisedColour;
    list.DisplayItems (ListTest::Pointers (items));

    list.SetCellSelectionState (0, true, true, false);
    list.ChangeDefaultSelection (3);
    TestGui::MoveMouse (*list.GetCellByIndex (1));
    // Stops before painting when the hover did not take, rather than reporting a picture that
    // differs for no visible reason.
    ASSERT_TRUE (list.GetCellByIndex (1)->IsHovered());

    const auto image = TestGui::PaintComponent (list, 240, 200);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "list-cell-states").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/lists/reference/list-cell-states.png"));
}

TEST (QorScrollableListCtrlScreenshots, DragStates)
{
    // A browser list drags one file onto the slots; both run their drags in the window's container.
    struct Holder : juce::Component, juce::DragAndDropContainer
    {
    };

    const Fonts fonts;
    TestGui::TestWindow window (460, 140);
    // JUCE looks for the drag container among the parents of the dragged component. Both lists are
    // children of this holder, so a drag from one can reach the other.
    Holder holder;
    holder.setBounds (0, 0, 460, 140);
    window.addAndMakeVisible (holder);

    QorScrollableListCtrl slots (0, 0, 240, 120);
    Style (slots, fonts, 200, QorScrollableListCtrl::LAYOUT_FIXED_COLUMNS, 1);
    slots.EnableDragAndDrop (true, slotDrag, false);
    slots.RegisterDragName (true, browserDrag);
    holder.addAndMakeVisible (slots);

    QorScrollableListCtrl browser (300, 0, 150, 60);
    Style (browser, fonts, 120, QorScrollableListCtrl::LAYOUT_FIXED_COLUMNS, 1);
    browser.EnableDragAndDrop (true, browserDrag, false);
    holder.addAndMakeVisible (browser);

    const char* const names[] = { "Selected, dragged over", "Dragged over", "Insert before", "Insert after", "Plain" };
    auto items = Items (5);
    for (int i = 0; i < 5; ++i)
    {
        auto& item = items[static_cast<size_t> (i)];
        item.number = juce::String::formatted ("%03d ", 201 + i);
        item.name = names[i];
        // Cells 2 and 3 accept insertion and can show a before or after marker; the others accept
        // a swap and are highlighted as a whole.
        item.insertAllowed = i == 2 || i == 3;
        item.swapAllowed = ! item.insertAllowed;
    }
    slots.DisplayItems (ListTest::Pointers (items));
    slots.SetCellSelectionState (0, true, true, false);

    auto files = Items (2);
    browser.DisplayItems (ListTest::Pointers (files));
    auto* file = browser.GetCellByIndex (0);
    TestGui::PressMouse (*file, { 40, 10 });
    // The press has to be handled before the mouse moves, or there would be no pressed cell for
    // the drag to start from.
    TestGui::DispatchPendingMessages();
    TestGui::DragMouse (*file, { 60, 60 }); // below the browser, over nothing
    TestGui::DragMouse (*file, { 70, 70 });
    // The drag must really be running: without one the markers would stay at onto, and cells 2 and
    // 3 would show none.
    ASSERT_TRUE (holder.isDragAndDropActive());

    // A mouse can be over one cell at a time, but the picture needs four in their dragged-over
    // state. So the cells are told directly, while the real drag waits over nothing.
    const auto over = [file] (int y) { return juce::DragAndDropTarget::SourceDetails (browserDrag, file, { 60, y }); };
    slots.GetCellByIndex (0)->itemDragMove (over (10));
    slots.GetCellByIndex (1)->itemDragMove (over (10));
    // 2 / 20 = 0.1 lies in the top third and 18 / 20 = 0.9 in the bottom one, which gives before
    // for cell 2 and after for cell 3.
    slots.GetCellByIndex (2)->itemDragMove (over (2));
    slots.GetCellByIndex (3)->itemDragMove (over (18));
    ASSERT_EQ (slots.GetCellByIndex (2)->GetInsertMarker(), DRAG_INSERT_BEFORE);
    ASSERT_EQ (slots.GetCellByIndex (3)->GetInsertMarker(), DRAG_INSERT_AFTER);

    const auto image = TestGui::PaintComponent (slots, 240, 120);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "list-cell-drag-states").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/lists/reference/list-cell-drag-states.png"));

    // The markers darken the top edge of cell 2 (at y 41) and the bottom edge of cell 3 (at y 61).
    const int x = 205;
    // Compares the edge with the middle of the same cell, ten rows below. The margin of 0.05 asks
    // for a clear difference, not a rounding one.
    EXPECT_LT (Brightness (image, x, 41), Brightness (image, x, 51) - 0.05f);
    // Cell 3 covers y 61 to 80, so its bottom edge is row 80 and 71 is its middle.
    EXPECT_LT (Brightness (image, x, 80), Brightness (image, x, 71) - 0.05f);
    EXPECT_FLOAT_EQ (Brightness (image, x, 21), Brightness (image, x, 31)); // no marker on cell 1

    // Undoes the four direct moves, since no real mouse movement will send these cells an exit.
    for (int i = 0; i < 4; ++i)
        slots.GetCellByIndex (i)->itemDragExit (over (10));
    TestGui::ReleaseMouse (*file, { 70, 70 });
    // The drag refers to the holder and the browser's cell, which are locals here. It has to be
    // over before they are destroyed at the end of the test.
    TestGui::RunMessageLoopUntil ([&holder] { return ! holder.isDragAndDropActive(); });
}

TEST (QorScrollableListCtrlScreenshots, RenameInPlace)
{
    const Fonts fonts;
    TestGui::TestWindow window (460, 110);
    QorScrollableListCtrl list (0, 0, 460, 110);
    Style (list, fonts, 200, QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4);
    window.addAndMakeVisible (list);

    auto items = Slots (8);
    for (auto& item : items)
    {
        // The permission to rename has to be on the items before they are displayed, or
        // EditInPlace could refuse and stop the test.
        item.renameSettingsGiven = true;
        item.renameAllowed = true;
    }
    list.DisplayItems (ListTest::Pointers (items));
    list.SetCellSelectionState (5, true, true, false);

    auto* cell = list.GetCellByIndex (5);
    ASSERT_TRUE (cell->EditInPlace());
    // Relies on the label being the first child of the cell. If another child came before it, the
    // cast would give null and the next line would stop the test.
    auto* label = dynamic_cast<juce::Label*> (cell->getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // JUCE returns an editor only while the label is being edited, so this also proves that
    // editing has begun.
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The false keeps the editor from announcing the change; the text is there for the picture,
    // and the rename is not completed.
    editor->setText ("Warm Clean", false);

    // Painted while the editor is still open, so the picture shows the text field in place of the
    // name of slot 5.
    const auto image = TestGui::PaintComponent (list, 460, 110);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "list-rename").existsAsFile());
}
