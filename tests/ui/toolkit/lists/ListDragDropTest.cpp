/*
 * Drives the drag callbacks of list cells directly, with hand-made source details in place of a
 * mouse, and checks which drops are accepted, which action they turn into and what the list
 * reports afterwards. A drop runs from a cell to its list, which posts a change code and keeps the
 * target index, the dropped component and the file names for the owner to query. The recorder
 * collects the codes, and taking them starts a fresh collection, so a later empty result means
 * nothing new was posted. The last tests check how a list scrolls its content when a drag nears
 * the edge of the view.
 */
#include "ListTestSupport.h"
#include "support/gui/ScopedModifierKeys.h"

#include <gtest/gtest.h>

using ListTest::ChangeRecorder;
using ListTest::command;
using ListTest::DraggedOverIndices;
using ListTest::Items;
using ListTest::none;
using ListTest::Select;
using ListTest::shift;

namespace
{

    using Codes = std::vector<LISTCTRL_CHANGE_CODE>;
    using Indices = std::vector<int>;

    // The description carried by a drag is matched against these names with regard to case, so
    // "brek-manage browser" is refused further down.
    const juce::String slotDrag = "Brek-Manage Cell";
    const juce::String browserDrag = "Brek-Manage Browser";

    struct Permissions
    {
        bool swap, move, copy;
    };

    // The slot list and the browser list side by side in one window-less parent, each in one column.
    struct ListPair
    {
        // The defaults give twelve slots that permit every action, which is what the fixture tests
        // rely on; tests of permissions or of the list's end pass their own values.
        explicit ListPair (int slotCount = 12, Permissions target = { true, true, true })
            : slotItems (Items (slotCount))
            , browserItems (Items (4))
        {
            // The permissions have to be in the items before Configure passes them to
            // DisplayItems.
            for (auto& item : slotItems)
            {
                item.swapAllowed = target.swap;
                item.moveAllowed = target.move;
                item.copyAllowed = target.copy;
            }

            Configure (slots, slotItems, slotDrag);
            Configure (browser, browserItems, browserDrag);
            // Registration works in one direction here: the slots take drags from the browser,
            // while the browser is not told about the slots' name.
            slots.RegisterDragName (true, browserDrag);
            // The slots are 250 wide, so an x of 300 keeps the two lists from overlapping.
            browser.setTopLeftPosition (300, 0);
            parent.addAndMakeVisible (slots);
            parent.addAndMakeVisible (browser);
        }

        static void Configure (QorScrollableListCtrl& list, std::vector<SLC_ITEM>& items, const juce::String& name)
        {
            list.SetCellSize (100, 20);
            // With a single column the index of a cell equals its row, so the cells after a target
            // are the ones directly below it.
            list.SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIXED_COLUMNS, 1);
            list.EnableDragAndDrop (true, name, true);
            list.EnableMultipleSelection (true);
            list.DisplayItems (ListTest::Pointers (items));
        }

        ScrollableListCell* Slot (int index) { return slots.GetCellByIndex (index); }

        // The default position is the middle of a cell of 100 by 20.
        static juce::DragAndDropTarget::SourceDetails
        From (const juce::String& description, juce::Component* source, juce::Point<int> position = { 50, 10 })
        {
            return { description, source, position };
        }

        // A drop of the first slot onto `target` with `keys` held.
        void DropSlotOn (int target, int keys)
        {
            // The keys must be down while itemDropped runs, since the action is chosen from them
            // at the moment of the drop; the holder lives until the method returns.
            const TestGui::ScopedModifierKeys held (keys);
            Slot (target)->itemDropped (From (slotDrag, Slot (0)));
        }

        // The order of these members matters. The lists are destroyed before the parent that shows
        // them, and the recorder, which is built on the slots, goes before the slots do.
        std::vector<SLC_ITEM> slotItems, browserItems;
        juce::Component parent;
        QorScrollableListCtrl slots { 0, 0, 250, 400 };
        QorScrollableListCtrl browser { 0, 0, 250, 400 };
        ChangeRecorder recorder { slots };
    };

    // Inheriting from the pair lets the test bodies use its lists and helpers as their own
    // members.
    struct TwoLists : ::testing::Test, ListPair
    {
    };
} // namespace

TEST (ScrollableListCell, DragActionFollowsPermissionsAndModifierKeys)
{
    // Without keys the first permitted action wins in the order swap, move, copy. Command asks for
    // a move and shift for a copy, and both together count as no key. A key whose action is not
    // permitted falls back to the plain order: shift without the copy permission gives a swap, or
    // a move where swapping is forbidden too.
    struct
    {
        bool swap, move, copy;
        int keys;
        LIST_CELL_DRAG_ACTION action;
    } const cases[] = {
        // swap move   copy   keys             action
        { true, true, true, none, DRAG_ACTION_SWAP },
        { true, true, true, command, DRAG_ACTION_MOVE },
        { true, false, true, command, DRAG_ACTION_SWAP },
        { true, true, true, shift, DRAG_ACTION_COPY },
        { true, true, false, shift, DRAG_ACTION_SWAP },
        { true, true, true, shift | command, DRAG_ACTION_SWAP },
        { false, true, true, shift, DRAG_ACTION_COPY },
        { false, true, false, shift, DRAG_ACTION_MOVE },
        { false, true, true, none, DRAG_ACTION_MOVE },
        { false, true, true, command, DRAG_ACTION_MOVE },
        { false, true, true, shift | command, DRAG_ACTION_MOVE },
        { false, false, true, none, DRAG_ACTION_COPY },
        { false, false, true, shift | command, DRAG_ACTION_COPY },
        { false, false, false, none, DRAG_ACTION_NONE },
        { false, false, false, shift, DRAG_ACTION_NONE },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ScrollableListCell::DragActionFor (c.swap, c.move, c.copy, juce::ModifierKeys (c.keys)), c.action)
            << "swap " << c.swap << " move " << c.move << " copy " << c.copy << " keys " << c.keys;
}

TEST (ScrollableListCell, DropsReportTheActionOfTheTargetCell)
{
    struct
    {
        Permissions target;
        int keys;
        // Serves two checks: an empty list of codes also means that the cell must show no interest
        // in the drag.
        Codes codes;
    } const cases[] = {
        { { true, true, true }, none, { LISTCTRL_DROP_SWAP } },
        { { true, true, true }, command, { LISTCTRL_DROP_MOVE } },
        { { true, false, true }, command, { LISTCTRL_DROP_SWAP } },
        { { true, true, true }, shift, { LISTCTRL_DROP_COPY } },
        { { true, true, false }, shift, { LISTCTRL_DROP_SWAP } },
        { { false, true, true }, none, { LISTCTRL_DROP_MOVE } },
        { { false, false, true }, shift | command, { LISTCTRL_DROP_COPY } },
        { { false, false, false }, none, {} }, // no permission: refused, nothing posted
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("swap " + std::to_string (c.target.swap) + " move " + std::to_string (c.target.move) + " copy "
                      + std::to_string (c.target.copy) + " keys " + std::to_string (c.keys));
        // A new pair for each case keeps the drop target index of one case from being mistaken for
        // the result of the next.
        ListPair lists (12, c.target);

        {
            const TestGui::ScopedModifierKeys held (c.keys);
            EXPECT_EQ (lists.Slot (5)->isInterestedInDragSource (ListPair::From (slotDrag, lists.Slot (0))),
                       ! c.codes.empty());
        }
        // The drop is delivered even where the cell has just declined the drag, so itemDropped has
        // to refuse by itself.
        lists.DropSlotOn (5, c.keys);
        EXPECT_EQ (lists.recorder.Take(), c.codes);
        // A refused drop leaves the index at -1, so the owner cannot act on a target that took
        // nothing.
        EXPECT_EQ (lists.slots.GetDropTargetIndex(), c.codes.empty() ? -1 : 5);
    }
}

TEST_F (TwoLists, AnInternalDropNamesItsTargetAndInsertPosition)
{
    DropSlotOn (7, command);
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_DROP_MOVE });
    // Source and target belong to the same list, so the drop counts as internal. There is then no
    // foreign component to name, and GetDragInfo supplies the target instead.
    EXPECT_TRUE (slots.IsInternalDrop());
    EXPECT_EQ (slots.GetDroppedComponent(), nullptr);
    EXPECT_EQ (slots.GetDragInsert(), DRAG_INSERT_ONTO);

    juce::Array<int> indices;
    int target = -1;
    EXPECT_TRUE (slots.GetDragInfo (indices, target));
    EXPECT_EQ (target, 7);
}

TEST_F (TwoLists, ADropFromARegisteredListReportsItsCellAsTheDroppedComponent)
{
    auto* browserCell = browser.GetCellByIndex (2);
    EXPECT_TRUE (Slot (4)->isInterestedInDragSource (From (browserDrag, browserCell)));

    // No key is held and the target permits everything, so the drop from the other list becomes a
    // swap just like an internal one.
    Slot (4)->itemDropped (From (browserDrag, browserCell));
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_DROP_SWAP });
    EXPECT_FALSE (slots.IsInternalDrop());
    // The owner gets the very cell that was dragged and can find its item in the other list
    // through it.
    EXPECT_EQ (slots.GetDroppedComponent(), browserCell);
    EXPECT_EQ (slots.GetDropTargetIndex(), 4);
    juce::Array<int> indices;
    int target = -1;
    // GetDragInfo describes drags within the list, so it reports failure for a drop from outside.
    EXPECT_FALSE (slots.GetDragInfo (indices, target));

    // Passing false withdraws the name, after which the same drag that was accepted above is
    // refused.
    slots.RegisterDragName (false, browserDrag);
    EXPECT_FALSE (Slot (4)->isInterestedInDragSource (From (browserDrag, browserCell)));
}

TEST_F (TwoLists, CellsAcceptDragsByNameSourceAndState)
{
    juce::Component plain;
    struct
    {
        const char* what;
        juce::String description;
        juce::Component* source;
        // Acceptance needs both a known description and a source that is a cell other than the
        // target. The source need not belong to the list whose name it carries, as the third case
        // shows.
        bool accepted;
    } const cases[] = {
        { "a cell of this list", slotDrag, Slot (0), true },
        { "a cell of the browser under its registered name", browserDrag, browser.GetCellByIndex (0), true },
        { "the browser's cell under this list's name", slotDrag, browser.GetCellByIndex (0), true },
        { "this list's name from something not a cell", slotDrag, &plain, false },
        { "an unknown name", "Other Drag", Slot (0), false },
        { "a name differing in case", "brek-manage browser", browser.GetCellByIndex (0), false },
        { "the target itself", slotDrag, Slot (5), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Slot (5)->isInterestedInDragSource (From (c.description, c.source)), c.accepted) << c.what;

    // Disabled after the table has run, because the accepted cases above need the cell enabled.
    Slot (5)->setEnabled (false);
    EXPECT_FALSE (Slot (5)->isInterestedInDragSource (From (slotDrag, Slot (0))));

    // A cell outside any list accepts nothing.
    ScrollableListCell loose (0, 0);
    // The text rules out emptiness as the reason for the refusal, leaving the absence of a list.
    loose.SetCellText ("1", "Loose");
    EXPECT_FALSE (loose.isInterestedInDragSource (From (slotDrag, Slot (0))));
}

TEST_F (TwoLists, ItemsThatForbidDraggingAndFillerCellsRefuseDrops)
{
    slotItems[3].dragDropAllowed = false;
    // Twelve items in rows of five need three columns, so the cells 12 to 14 are fillers without
    // an item.
    slots.SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 5); // 12 items in 15 cells
    slots.DisplayItems (ListTest::Pointers (slotItems));
    ASSERT_EQ (slots.GetCellCount(), 15);

    EXPECT_FALSE (Slot (3)->isInterestedInDragSource (From (slotDrag, Slot (0))));
    EXPECT_FALSE (Slot (13)->isInterestedInDragSource (From (slotDrag, Slot (0))));
    EXPECT_FALSE (Slot (13)->CanDragAndDrop());
    // Index 11 is the last cell with an item; its acceptance shows that the refusals stop exactly
    // at the fillers.
    EXPECT_TRUE (Slot (11)->isInterestedInDragSource (From (slotDrag, Slot (0))));
}

TEST_F (TwoLists, DropsAreIgnoredWhileDragAndDropIsOff)
{
    slots.EnableDragAndDrop (false, slotDrag, true);
    // DropSlotOn does not ask isInterestedInDragSource first, so this checks that itemDropped
    // itself respects the switch.
    DropSlotOn (6, none);
    EXPECT_TRUE (recorder.Take().empty());
    EXPECT_EQ (slots.GetDropTargetIndex(), -1);
}

TEST (ScrollableListCell, DraggingSeveralCellsHighlightsTheCellsThatWouldReceiveThem)
{
    // Three dragged cells over index 10 need the cells 10 to 12. With 13 cells they all exist and
    // light up; with 12 the last index is 11, the group does not fit, and the cell under the mouse
    // is marked alone.
    for (const int cellCount : { 12, 13 })
    {
        SCOPED_TRACE (std::to_string (cellCount) + " cells");
        ListPair lists (cellCount);
        // The size of the highlighted group comes from the selection in the list the drag started
        // from.
        Select (lists.slots, { 0, 1, 2 });

        lists.Slot (10)->itemDragEnter (ListPair::From (slotDrag, lists.Slot (0)));
        lists.Slot (10)->itemDragMove (ListPair::From (slotDrag, lists.Slot (0)));
        EXPECT_EQ (DraggedOverIndices (lists.slots), cellCount == 13 ? (Indices { 10, 11, 12 }) : Indices { 10 });

        // Leaving one cell has to clear the marks on its neighbours as well.
        lists.Slot (10)->itemDragExit (ListPair::From (slotDrag, lists.Slot (0)));
        EXPECT_TRUE (DraggedOverIndices (lists.slots).empty());
    }
}

TEST_F (TwoLists, OneDraggedCellHighlightsOnlyTheCellUnderTheMouse)
{
    Select (browser, { 1 });
    Slot (4)->itemDragMove (From (browserDrag, browser.GetCellByIndex (1)));
    // A move marks the cell it arrives at and leaves earlier marks alone; clearing them is the
    // work of the exit call, which is left out here on purpose.
    Slot (6)->itemDragMove (From (browserDrag, browser.GetCellByIndex (1)));
    EXPECT_EQ (DraggedOverIndices (slots), (Indices { 4, 6 })); // without an exit between them
    // The drop lands on cell 4, yet the mark on cell 6 must vanish too, so a drop clears the whole
    // list.
    Slot (4)->itemDropped (From (browserDrag, browser.GetCellByIndex (1)));
    EXPECT_TRUE (DraggedOverIndices (slots).empty());
}

//==============================================================================
TEST_F (TwoLists, FilesDroppedOnACellAreReportedWithTheCellInNaturalOrder)
{
    // Given out of order so that sorting shows. Natural order compares the numbers, putting bank9
    // before bank10, where a comparison by character would reverse them.
    const juce::StringArray files { "/tmp/bank10.syx", "/tmp/bank9.syx", "/tmp/a.syx" };
    EXPECT_TRUE (Slot (2)->isInterestedInFileDrag (files));
    EXPECT_FALSE (Slot (2)->isInterestedInFileDrag ({}));

    Slot (2)->fileDragEnter (files, 10, 10);
    Slot (2)->fileDragMove (files, 10, 10);
    // Three files mark three cells, starting with the one under the mouse.
    EXPECT_EQ (DraggedOverIndices (slots), (Indices { 2, 3, 4 }));
    Slot (2)->filesDropped (files, 10, 10);

    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_FILES_ON_CELL });
    EXPECT_EQ (slots.GetDropTargetIndex(), 2);
    EXPECT_TRUE (DraggedOverIndices (slots).empty());
    juce::StringArray names;
    // After a drop on a cell the names are read from that cell; after a drop on the list they are
    // read from the list.
    Slot (2)->GetDroppedFileNames (names);
    EXPECT_EQ (names, (juce::StringArray { "/tmp/a.syx", "/tmp/bank9.syx", "/tmp/bank10.syx" }));
}

TEST_F (TwoLists, FilesOutsideAcceptingCellsGoToTheList)
{
    slotItems[1].fileDropAllowed = false;
    // A cell with neither name nor number has no text, and that alone makes it refuse files.
    slotItems[2].name = {};
    slotItems[2].number = {};
    slots.DisplayItems (ListTest::Pointers (slotItems));
    const juce::StringArray files { "/tmp/b2.syx", "/tmp/b10.syx", "/tmp/b1.syx" };

    EXPECT_FALSE (Slot (1)->isInterestedInFileDrag (files));
    EXPECT_FALSE (Slot (2)->isInterestedInFileDrag (files)); // no text
    EXPECT_TRUE (slots.isInterestedInFileDrag (files));
    EXPECT_FALSE (slots.isInterestedInFileDrag ({}));

    slots.filesDropped (files, 10, 50);
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_FILES_ON_LIST });
    // A drop on the list has no target cell, which the owner recognises by the index -1.
    EXPECT_EQ (slots.GetDropTargetIndex(), -1);
    EXPECT_EQ (slots.GetDroppedComponent(), nullptr);
    juce::StringArray names;
    slots.GetDroppedFileNames (names);
    EXPECT_EQ (names, (juce::StringArray { "/tmp/b1.syx", "/tmp/b2.syx", "/tmp/b10.syx" }));

    // Called without asking for interest first, an empty set of files must still post nothing.
    slots.filesDropped ({}, 10, 50);
    EXPECT_TRUE (recorder.Take().empty());

    slots.EnableDragAndDrop (false, slotDrag, true);
    EXPECT_FALSE (slots.isInterestedInFileDrag (files));
}

//==============================================================================
TEST (QorScrollableListCtrl, AutoScrollMovesTheContentNearTheViewEdgesWithinItsLimits)
{
    auto items = Items (80); // 20 columns of 100: content 2000 wide in a view of 300
    auto list = ListTest::MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4 }, true, 300, 120);
    // The positions passed to AutoScroll are relative to the cell passed with them, so the place
    // in the view is the cell's x plus the position minus the scroll offset.
    auto* cell = list->GetCellByIndex (0);
    juce::Point<int> view;

    list->AutoScroll (cell, { 100, 10 }, false);
    list->GetViewPosition (view);
    EXPECT_EQ (view.x, 0); // off by default

    list->EnableAutoScrolling (true);
    list->AutoScroll (cell, { 290, 10 }, false); // inside the right margin: 2000 / 100
    list->GetViewPosition (view);
    EXPECT_EQ (view.x, 20);
    // The view starts at 20, so the point lies 280 pixels into it, still inside the right margin.
    // Four steps of 20 take the offset from 20 to 100.
    list->AutoScroll (cell, { 300, 10 }, true); // fast: four steps
    list->GetViewPosition (view);
    EXPECT_EQ (view.x, 100);
    list->AutoScroll (list->GetCellByIndex (4), { 50, 10 }, false); // 50 pixels into the view: no margin
    list->GetViewPosition (view);
    EXPECT_EQ (view.x, 100);
    // Cell 4 heads the second column at x 100, which puts the point 10 pixels into the view and
    // inside the left margin. Four steps back take the offset from 100 to 20.
    list->AutoScroll (list->GetCellByIndex (4), { 10, 10 }, true);
    list->GetViewPosition (view);
    EXPECT_EQ (view.x, 20);
    // The point is 5 pixels into the view. A full fast move would lead from 20 to -60, so the
    // offset is held at 0.
    list->AutoScroll (cell, { 25, 10 }, true);
    list->GetViewPosition (view);
    EXPECT_EQ (view.x, 0); // never past the first column
}

TEST (QorScrollableListCtrl, AutoScrollLeavesContentNarrowerThanTheViewAtTheLeftEdge)
{
    auto items = Items (8); // two columns: 200 wide in a view of 210
    auto list = ListTest::MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4 }, true, 210, 120);
    list->EnableAutoScrolling (true);

    // Cell 4 starts at x 100, so the point is at 195 in a view of 210. The furthest offset works
    // out as 200 - 210 = -10, which must be treated as 0.
    list->AutoScroll (list->GetCellByIndex (4), { 95, 10 }, true); // inside the right margin
    list->AutoScroll (list->GetCellByIndex (0), { 5, 10 }, true);
    // Ending on a push to the right keeps the push to the left before it from hiding a shift.
    list->AutoScroll (list->GetCellByIndex (4), { 95, 10 }, false);

    juce::Point<int> view;
    list->GetViewPosition (view);
    EXPECT_EQ (view.x, 0);
    // The parent of the cells is checked as well, so that the content really stands at the edge
    // and not just the reported offset.
    EXPECT_EQ (list->GetCellByIndex (0)->getParentComponent()->getX(), 0);
}
