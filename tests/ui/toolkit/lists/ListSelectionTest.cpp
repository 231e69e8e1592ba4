/*
 * Drives a scrollable list by calling its mouse, key, navigation and selection handlers directly,
 * then checks which cells are selected, where the view stands and which change codes arrive. The
 * table-driven tests build a fresh list for each row, so no selection, anchor or pending code
 * carries over from the row before. Cells are prepared with Select, which asks for no post, and
 * Take empties the recorder, so the next Take holds just the codes of the step under test. The
 * item vector is created before its list and outlives it, because the list is filled from pointers
 * into that vector.
 */
#include "ListTestSupport.h"
#include "support/gui/ScopedModifierKeys.h"

#include <gtest/gtest.h>

#include <functional>

using ListTest::ChangeRecorder;
using ListTest::command;
using ListTest::Items;
using ListTest::MakeList;
using ListTest::none;
using ListTest::Select;
using ListTest::SelectedIndices;
using ListTest::shift;

namespace
{

    // Readable names for the bool that MakeList hands to EnableMultipleSelection; the tables below
    // use them in their mode column.
    constexpr bool single = false;
    constexpr bool multiple = true;

    using Codes = std::vector<LISTCTRL_CHANGE_CODE>;
    using Indices = std::vector<int>;

    // Sixteen presets in columns of four; each test starts with nothing posted.
    struct ListClicks
    {
        // The initialisers run in the order the members are declared, not in the order written
        // here. The items must exist before MakeList takes pointers to them, and the list before
        // the recorder registers with it.
        ListClicks (bool multipleSelection, int count = 16)
            : items (Items (count))
            , list (MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4 }, multipleSelection))
        {
        }

        void Press (int index, int keys)
        {
            // The keys count as held until this function returns, so the handler sees them and the
            // next call starts without them. Press and Release each take their own keys for that
            // reason.
            const TestGui::ScopedModifierKeys held (keys);
            list->HandleCellMouseDown (list->GetCellByIndex (index), false);
        }

        void Release (int index, int keys)
        {
            const TestGui::ScopedModifierKeys held (keys);
            list->HandleCellMouseUp (list->GetCellByIndex (index), false);
        }

        // No messages are dispatched between the press and the release, so codes posted by either
        // stay pending until the next Take. A test that must tell the two apart calls Press and
        // Release itself, with a Take after each.
        void Click (int index, int keys)
        {
            Press (index, keys);
            Release (index, keys);
        }

        // Keep these three members in this order. Destruction runs backwards: the recorder
        // unregisters from a list that still exists, and the list goes before the items it was
        // given pointers to.
        std::vector<SLC_ITEM> items;
        std::unique_ptr<QorScrollableListCtrl> list;
        ChangeRecorder recorder { *list };
    };

// GCC 12 at -O2 and above warns of an overlapping copy inside std::string's operator+ below, which cannot
// happen (a known false positive of that compiler, its bug 105329).
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Builds the trace text that identifies a failing table row. The keys are tested bit by bit,
    // so combined keys name both: multiple, shift | command, { 10, 14 } and cell 4 give "multiple
    // shift command, cell 4, selected before: 10 14".
    std::string Describe (bool mode, int keys, const Indices& before, int cell)
    {
        std::string text = mode ? "multiple" : "single";
        text += (keys & shift) != 0 ? " shift" : "";
        text += (keys & command) != 0 ? " command" : "";
        text += ", cell " + std::to_string (cell) + ", selected before:";
        for (int i : before)
            text += " " + std::to_string (i);
        return text;
    }
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic pop
#endif
} // namespace

// Checks the press and the release separately, because the list splits its work between them.
// Pressing one of several selected cells changes nothing yet, since that press may begin a drag of
// them all; the selection is reduced when the button comes up.
TEST (QorScrollableListCtrl, MouseDownAndUpSelectAndReportByModeKeysAndCellState)
{
    struct
    {
        // The columns follow the order of events: the state before, the input, then selection and
        // codes after the press, then the same after the release. An empty code list means that
        // the step must post nothing, not that its codes are ignored.
        bool mode;
        int anchor; // set by a plain click first; -1 leaves the anchor of a new list (0)
        // Set through Select, which leaves the anchor alone. With anchor 10 and { 10, 14 }
        // selected, Shift on cell 4 gives 4 to 10, although 14 was the cell selected last.
        Indices before;
        int keys, cell;
        Indices afterDown;
        Codes downCodes;
        Indices afterUp;
        Codes upCodes;
    } const cases[] = {
        // single selection: a click selects at once and reports 1; a selected cell reports nothing
        { single, -1, {}, none, 5, { 5 }, { LISTCTRL_CELL_CLICKED }, { 5 }, {} },
        { single, -1, { 3 }, command, 5, { 5 }, { LISTCTRL_CELL_CLICKED }, { 5 }, {} },
        { single, -1, { 5 }, none, 5, { 5 }, {}, { 5 }, {} },
        // multiple, Shift: a range from the anchor; command keeps what was selected
        { multiple,
          10,
          { 10, 14 },
          shift,
          4,
          { 4, 5, 6, 7, 8, 9, 10 },
          { LISTCTRL_SELECTION_CHANGED },
          { 4, 5, 6, 7, 8, 9, 10 },
          {} },
        { multiple,
          10,
          { 10, 14 },
          shift | command,
          4,
          { 4, 5, 6, 7, 8, 9, 10, 14 },
          { LISTCTRL_SELECTION_CHANGED },
          { 4, 5, 6, 7, 8, 9, 10, 14 },
          {} },
        { multiple,
          -1,
          {},
          shift,
          6,
          { 0, 1, 2, 3, 4, 5, 6 },
          { LISTCTRL_SELECTION_CHANGED },
          { 0, 1, 2, 3, 4, 5, 6 },
          {} },
        // multiple, command: toggles, selecting on the press and deselecting on the release
        { multiple, -1, { 5 }, command, 3, { 3, 5 }, { LISTCTRL_SELECTION_CHANGED }, { 3, 5 }, {} },
        { multiple, -1, { 5, 7 }, command, 5, { 5, 7 }, {}, { 7 }, { LISTCTRL_SELECTION_CHANGED } },
        // multiple, no keys
        { multiple, -1, {}, none, 5, { 5 }, { LISTCTRL_SELECTION_CHANGED }, { 5 }, {} },
        { multiple, -1, { 5, 7 }, none, 3, { 3 }, { LISTCTRL_SELECTION_CHANGED }, { 3 }, {} },
        { multiple, -1, { 5 }, none, 5, { 5 }, { LISTCTRL_CELL_CLICKED }, { 5 }, {} }, // not renamable
        { multiple, -1, { 5, 7 }, none, 7, { 5, 7 }, {}, { 7 }, { LISTCTRL_SELECTION_CHANGED } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (Describe (c.mode, c.keys, c.before, c.cell));
        ListClicks clicks (c.mode);
        // The anchor click has to come before Select, since a plain click replaces the selection
        // and would wipe out the prepared one.
        if (c.anchor >= 0)
            clicks.Click (c.anchor, none);
        Select (*clicks.list, c.before);
        // Drops the code that the anchor click may have posted; otherwise it would be counted as a
        // code of the press.
        clicks.recorder.Take();

        clicks.Press (c.cell, c.keys);
        EXPECT_EQ (SelectedIndices (*clicks.list), c.afterDown);
        // Taking the codes here also empties the recorder, so the check after the release sees the
        // codes of the release alone.
        EXPECT_EQ (clicks.recorder.Take(), c.downCodes);

        clicks.Release (c.cell, c.keys);
        EXPECT_EQ (SelectedIndices (*clicks.list), c.afterUp);
        EXPECT_EQ (clicks.recorder.Take(), c.upCodes);
    }
}

// Every way the user selects a cell, except a Shift-click, sets where the next Shift-click selects from, whatever
// was selected before: an earlier click's anchor (cell 1 here) is never used again.
TEST (QorScrollableListCtrl, ASelectionMadeOnACellMakesItWhereTheNextShiftClickSelectsFrom)
{
    struct
    {
        const char* what;
        Indices before;
        // However a row gets there, cell 6 must be the anchor when the function returns. The lists
        // have four rows, so the down key arrives there from 5 and the right key from 2, one
        // column of four further on.
        std::function<void (ListClicks&)> select; // makes cell 6 the anchor
    } const cases[] = {
        { "a click on the only selected cell", { 6 }, [] (ListClicks& c) { c.Click (6, none); } },
        { "a click on one of several selected cells", { 6, 9 }, [] (ListClicks& c) { c.Click (6, none); } },
        { "a click on an unselected cell", { 3 }, [] (ListClicks& c) { c.Click (6, none); } },
        { "a Ctrl-click adding a cell", { 3 }, [] (ListClicks& c) { c.Click (6, command); } },
        { "a Ctrl-click taking a cell away", { 6, 9 }, [] (ListClicks& c) { c.Click (6, command); } },
        { "the down key",
          { 5 },
          [] (ListClicks& c) { c.list->keyPressed (juce::KeyPress (juce::KeyPress::downKey)); } },
        { "the right key",
          { 2 },
          [] (ListClicks& c) { c.list->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)); } },
        { "a right-click on an unselected cell",
          { 3 },
          [] (ListClicks& c)
          {
              // The right-button handlers are called without modifier keys or a recorder check;
              // here just their effect on the anchor counts.
              c.list->HandleCellRightMouseDown (c.list->GetCellByIndex (6));
              c.list->HandleCellRightMouseUp (c.list->GetCellByIndex (6));
          } },
        { "a Shift-click after a click",
          {},
          [] (ListClicks& c)
          {
              c.Click (6, none);
              // This selects 6 to 8 but must leave the anchor at 6. Had it moved to 8, the final
              // Shift-click on 11 would give 8 to 11.
              c.Click (8, shift);
          } },
        { "a click, then the cells laid out again for a name that no longer fits",
          {},
          [] (ListClicks& c)
          {
              c.Click (6, none);
              // Resizing is switched on first, and the handler is then called directly, so that
              // the cells are laid out anew after the click. The anchor has to survive that.
              c.list->EnableCellResizing (true);
              c.list->HandleCellResize();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ListClicks clicks (multiple);
        // Plants a wrong anchor on purpose. If a row fails to replace it, the last Shift-click
        // selects 1 to 11 instead of 6 to 11, and the test shows it.
        clicks.Click (1, none);
        Select (*clicks.list, c.before);

        c.select (clicks);
        // Shift without command replaces the selection with the range, so cells prepared outside
        // it, such as 3, cannot show up in the result.
        clicks.Click (11, shift);

        EXPECT_EQ (SelectedIndices (*clicks.list), (Indices { 6, 7, 8, 9, 10, 11 }));
    }
}

// A rename is asked for on the release of a click whose press found the cell already selected
// alone. The first click therefore has to be finished, and its codes taken, before the second one
// starts.
TEST (QorScrollableListCtrl, ASecondSeparateClickOnTheOnlySelectedRenamableCellAsksForARename)
{
    auto items = Items (8);
    // Both flags are set on the item before the list is built from it. Without them a click on the
    // only selected cell ends with the press code and no request, as the "not renamable" row above
    // shows.
    items[5].renameSettingsGiven = true;
    items[5].renameAllowed = true;
    auto list = MakeList (items, {}, multiple);
    ChangeRecorder recorder (*list);
    auto* cell = list->GetCellByIndex (5);

    list->HandleCellMouseDown (cell, false);
    list->HandleCellMouseUp (cell, false);
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_SELECTION_CHANGED }); // the first click only selects

    // The press already reports the click on the selected cell; the rename request follows
    // separately on the release. A Take between the two keeps both codes visible.
    list->HandleCellMouseDown (cell, false);
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_CELL_CLICKED });
    list->HandleCellMouseUp (cell, false);
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_BEGIN_RENAME });

    // Single selection never asks.
    auto singleList = MakeList (items, {}, single);
    // The same items with the same rename flags, so the selection mode is the one difference from
    // the list above.
    ChangeRecorder singleRecorder (*singleList);
    auto* singleCell = singleList->GetCellByIndex (5);
    singleList->HandleCellMouseDown (singleCell, false);
    singleList->HandleCellMouseUp (singleCell, false);
    // Throws away what the first click posted. The check at the end is then about the second click
    // alone, which must post neither a click nor a rename.
    singleRecorder.Take();
    singleList->HandleCellMouseDown (singleCell, false);
    singleList->HandleCellMouseUp (singleCell, false);
    EXPECT_TRUE (singleRecorder.Take().empty());
}

// A context press on a selected cell keeps the whole selection, so that a menu can act on all of
// it; on an unselected cell it replaces the selection at once.
TEST (QorScrollableListCtrl, TheContextClickSelectsAnUnselectedCellAndReportsOnRelease)
{
    auto items = Items (8);
    auto list = MakeList (items, {}, multiple);
    ChangeRecorder recorder (*list);

    Select (*list, { 1, 2 });
    list->HandleCellRightMouseDown (list->GetCellByIndex (2));
    EXPECT_EQ (SelectedIndices (*list), (Indices { 1, 2 }));
    // The press on cell 2 posts nothing because the selection did not change; the right-click code
    // waits for the release.
    EXPECT_TRUE (recorder.Take().empty());
    list->HandleCellRightMouseUp (list->GetCellByIndex (2));
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_RIGHT_CLICK });

    list->HandleCellRightMouseDown (list->GetCellByIndex (6));
    EXPECT_EQ (SelectedIndices (*list), Indices { 6 });
    // This time the selection went from { 1, 2 } to { 6 }, so the press itself posts. No release
    // is sent, hence no right-click code here.
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_SELECTION_CHANGED });
}

// The handlers take a cell pointer, so they have to check that the cell is their own. Cell 1
// exists in both lists: matching by index alone would select a cell here and fail the test.
TEST (QorScrollableListCtrl, CellEventsOfAnotherListAreIgnored)
{
    auto items = Items (4);
    auto list = MakeList (items, {}, multiple);
    auto other = MakeList (items, {}, multiple);
    ChangeRecorder recorder (*list);
    auto* foreign = other->GetCellByIndex (1);

    list->HandleCellMouseDown (foreign, false);
    list->HandleCellRightMouseDown (foreign);
    list->HandleCellRightMouseUp (foreign);
    list->HandleCellSelection (foreign);
    // A null cell is handled like a foreign one: nothing is selected and nothing is posted.
    list->HandleCellMouseDown (nullptr, false);

    EXPECT_EQ (list->GetSelectedCellCount(), 0);
    EXPECT_TRUE (recorder.Take().empty());
}

//==============================================================================
TEST (QorScrollableListCtrl, ArrowKeysMoveTheSingleSelectionWrappingDownAndUpColumns)
{
    // Cells are numbered down the columns, so with four rows down adds 1 and right adds 4. Ten
    // items make three columns of four, with cells 10 and 11 as fillers that cannot be selected.
    const auto down = juce::KeyPress::downKey;
    const auto up = juce::KeyPress::upKey;
    const auto left = juce::KeyPress::leftKey;
    const auto right = juce::KeyPress::rightKey;

    struct
    {
        // The index to select first, or -1 for no selection; marked works the same way for the
        // default mark. The key is a plain JUCE key code.
        int items, rows, selected, marked, key;
        int expected; // the only selected cell afterwards, -1 for none
        // Whether a change is posted. Landing on the same cell still posts (9, right), whereas
        // running into a filler does not (6, right, to cell 10).
        bool posts;
    } const cases[] = {
        // items rows sel mark key    -> sel posts
        { 10, 4, 1, -1, down, 2, true },
        { 10, 4, 3, -1, down, 4, true },  // past the last row: row 0 of the next column
        { 10, 4, 4, -1, up, 3, true },    // above row 0: the last row of the previous column
        { 12, 4, 11, -1, down, 8, true }, // the last cell of the last column: row 0 of that column
        { 10, 4, 0, -1, up, 3, true },    // row 0 of column 0: the last row of column 0
        { 10, 4, 9, -1, down, 9, false }, // the next cell is a filler: nothing changes
        { 10, 4, 5, -1, right, 9, true },
        { 10, 4, 6, -1, right, 6, false }, // the cell to the right is a filler
        { 10, 4, 9, -1, right, 9, true },  // the last column: the same cell again
        { 10, 4, 1, -1, left, 1, true },   // the first column: the same cell again
        { 10, 4, 6, -1, left, 2, true },
        { 5, 1, 4, -1, right, 4, true },  // one row: columns do not wrap
        { 10, 4, -1, -1, down, 0, true }, // nothing selected: the first press selects cell 0 itself
        { 10, 4, -1, 6, right, 6, true }, // ... or the marked cell itself
        { 10, 4, -1, 6, up, 6, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("from " + std::to_string (c.selected) + " key " + std::to_string (c.key) + " in "
                      + std::to_string (c.items) + " items of " + std::to_string (c.rows) + " rows");
        auto items = Items (c.items);
        auto list = MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, c.rows }, multiple);
        if (c.selected >= 0)
            Select (*list, { c.selected });
        // Takes a value, not an index. Items gives each item its index as value, so here the two
        // agree.
        if (c.marked >= 0)
            list->ChangeDefaultSelection ((juce::uint32) c.marked);
        ChangeRecorder recorder (*list);

        // The key counts as used even when the selection stays put, as in the filler rows, so it
        // is not offered to anything else.
        EXPECT_TRUE (list->keyPressed (juce::KeyPress (c.key)));
        EXPECT_EQ (SelectedIndices (*list), c.expected >= 0 ? Indices { c.expected } : Indices {});
        EXPECT_EQ (recorder.Take(), c.posts ? Codes { LISTCTRL_SELECTION_CHANGED } : Codes {});
    }
}

// With a single column there is no neighbour to move on to, so both ends wrap within it: 4 down
// gives 0, and 0 up gives 4. The handler returns the cell it has selected.
TEST (QorScrollableListCtrl, InOneColumnDownFromTheLastRowSelectsTheFirstAndUpTheLast)
{
    auto items = Items (5);
    auto list = MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_COLUMNS, 1 }, single);

    Select (*list, { 4 });
    EXPECT_EQ (list->HandleNavigateRow (true), list->GetCellByIndex (0));
    EXPECT_EQ (SelectedIndices (*list), Indices { 0 });
    EXPECT_EQ (list->HandleNavigateRow (false), list->GetCellByIndex (4));
    EXPECT_EQ (SelectedIndices (*list), Indices { 4 });
}

// With no items there is no cell to move to, and the handlers return null. Callers have to test
// the result before using it.
TEST (QorScrollableListCtrl, NavigationInAnEmptyListSelectsNothing)
{
    std::vector<SLC_ITEM> noItems;
    auto list = MakeList (noItems, {}, multiple);
    ChangeRecorder recorder (*list);

    EXPECT_EQ (list->HandleNavigateRow (true), nullptr);
    EXPECT_EQ (list->HandleNavigateCol (false), nullptr);
    EXPECT_TRUE (recorder.Take().empty());
}

TEST (QorScrollableListCtrl, NavigationScrollsTheNewCellIntoView)
{
    auto items = Items (40);
    auto list = MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4 }, single, 250, 100);
    Select (*list, { 1 });

    // Each step moves one column of four: 1, 5, 9, 13, 17, 21. The view is 250 wide and shows two
    // and a half columns, so reaching column 5 needs scrolling.
    for (int i = 0; i < 5; ++i)
        list->HandleNavigateCol (true);

    juce::Point<int> view;
    list->GetViewPosition (view);
    const auto cell = list->GetCellByIndex (21)->getBounds();
    // The whole width of the cell has to lie inside the view, not just one edge. The vertical
    // position is not checked.
    EXPECT_TRUE (cell.getX() >= view.x && cell.getRight() <= view.x + 250) << view.x;
}

//==============================================================================
TEST (QorScrollableListCtrl, KeysActivateReportSpaceAndSelectAll)
{
    // Select-all has to work for both key codes, since the letter may arrive in either case.
    const auto commandA = juce::KeyPress ('A', juce::ModifierKeys::commandModifier, 0);
    const auto commandLowerA = juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0);

    struct
    {
        bool mode;
        Indices before;
        juce::KeyPress key;
        // What keyPressed must return. Keys the list does not act on give false, so a parent can
        // still use them: Return without exactly one selected cell, Space without a selection, or
        // select-all in single selection.
        bool consumed;
        Indices after;
        Codes codes;
    } const cases[] = {
        { single, {}, juce::KeyPress (juce::KeyPress::returnKey), false, {}, {} },
        { single, { 3 }, juce::KeyPress (juce::KeyPress::returnKey), true, { 3 }, { LISTCTRL_CELL_ACTIVATED } },
        { multiple, { 3, 5 }, juce::KeyPress (juce::KeyPress::returnKey), false, { 3, 5 }, {} },
        { multiple, {}, juce::KeyPress (juce::KeyPress::spaceKey), false, {}, {} },
        { multiple, { 3, 5 }, juce::KeyPress (juce::KeyPress::spaceKey), true, { 3, 5 }, { LISTCTRL_SPACE_PRESSED } },
        { multiple, { 3 }, commandA, true, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { LISTCTRL_SELECTION_CHANGED } },
        { multiple, {}, commandLowerA, true, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { LISTCTRL_SELECTION_CHANGED } },
        { single, { 3 }, commandA, false, { 3 }, {} },
        { multiple, { 3 }, juce::KeyPress ('a'), false, { 3 }, {} },
        { multiple,
          { 3 },
          juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::commandModifier, 0),
          false,
          { 3 },
          {} },
        { multiple,
          { 3 },
          juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::commandModifier, 0),
          false,
          { 3 },
          {} },
        { multiple, { 3 }, juce::KeyPress (juce::KeyPress::F2Key), false, { 3 }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription().toStdString());
        auto items = Items (10);
        auto list = MakeList (items, {}, c.mode);
        Select (*list, c.before);
        // The codes are compared together with the selection, because Return and Space post a code
        // while leaving the selection as it was.
        ChangeRecorder recorder (*list);

        EXPECT_EQ (list->keyPressed (c.key), c.consumed);
        EXPECT_EQ (SelectedIndices (*list), c.after);
        EXPECT_EQ (recorder.Take(), c.codes);
    }
}

TEST (QorScrollableListCtrl, ADisabledListTakesNoKeys)
{
    auto items = Items (4);
    auto list = MakeList (items, {}, single);
    Select (*list, { 1 });
    // Disabling comes after the selection, so the check below can show that cell 1 stays selected
    // and the down key did not move it.
    list->setEnabled (false);

    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (SelectedIndices (*list), Indices { 1 });
    // The cell was never disabled itself; JUCE reports a component as disabled when one of its
    // parents is.
    EXPECT_FALSE (list->GetCellByIndex (1)->isEnabled());
}

//==============================================================================
TEST (QorScrollableListCtrl, SelectionStateCanBeSetForOneOrAllCellsAndPostsWhenAsked)
{
    auto items = Items (6);
    auto list = MakeList (items, {}, multiple);
    ChangeRecorder recorder (*list);

    // The arguments are the cell index (-1 for all cells), the new state, whether to clear the
    // others first, and whether to post a change.
    list->SetCellSelectionState (-1, false, false, true);
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_SELECTION_CHANGED }); // even when nothing changed

    list->SetCellSelectionState (2, true, false, false);
    // Without the clearing flag the states add up: 2 and then 4 leaves both selected. The next
    // call sets the flag, and 3 remains alone.
    list->SetCellSelectionState (4, true, false, false);
    EXPECT_EQ (SelectedIndices (*list), (Indices { 2, 4 }));
    list->SetCellSelectionState (3, true, true, false);
    EXPECT_EQ (SelectedIndices (*list), Indices { 3 });
    list->SetCellSelectionState (99, true, true, false); // outside: only the clearing
    EXPECT_EQ (SelectedIndices (*list), Indices {});
    list->SetCellSelectionState (-1, true, false, false);
    // Six items in columns of four fill two columns of 4, which makes 8 cells. Setting all cells
    // thus reaches further than select-all by key, which stops at the last item.
    EXPECT_EQ (list->GetSelectedCellCount(), 8); // every cell, fillers too
    EXPECT_TRUE (recorder.Take().empty());

    list->SetCellSelectionState (-1, false, false, false);
    // Selected in the order 5, 1 but returned as 1, 5: the order follows the cell index, not the
    // order of selection.
    Select (*list, { 5, 1 });
    juce::Array<ScrollableListCell*> selected;
    list->GetSelectedCells (selected);
    // Must stop the test on a wrong size, because the next lines index into the array.
    ASSERT_EQ (selected.size(), 2);
    EXPECT_EQ (selected[0], list->GetCellByIndex (1));
    EXPECT_EQ (selected[1], list->GetCellByIndex (5));
    EXPECT_EQ (list->GetFirstSelectedCell(), list->GetCellByIndex (1));
}

TEST (QorScrollableListCtrl, TheDefaultMarkGoesToTheFirstCellWithTheValue)
{
    auto items = Items (40);
    // Items 30 and 31 now share the value 31. The search runs from the front, so cell 30 gets the
    // mark and 31 does not.
    items[30].value = 31;
    auto list = MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4 }, single, 250, 100);

    // Cell 30 is in column 7 (30 / 4), far to the right of a view 250 wide, so marking it has to
    // scroll.
    list->ChangeDefaultSelection (31);
    EXPECT_EQ (list->GetDefaultSelection(), 30);
    EXPECT_FALSE (list->GetCellByIndex (31)->IsDefault());
    EXPECT_EQ (list->GetSelectedCellCount(), 0); // a mark, not a selection

    juce::Point<int> view;
    list->GetViewPosition (view);
    EXPECT_GT (view.x, 0); // scrolled to the marked cell

    // No item has this value: the old mark is removed rather than kept, and the view stays where
    // it was.
    list->ChangeDefaultSelection (999);
    EXPECT_EQ (list->GetDefaultSelection(), -1);
    juce::Point<int> after;
    list->GetViewPosition (after);
    EXPECT_EQ (after, view); // scrolled nowhere

    // Sets a mark again first, so that the removal has something to remove.
    list->ChangeDefaultSelection (2);
    list->RemoveDefaultSelection();
    EXPECT_EQ (list->GetDefaultSelection(), -1);
}

TEST (QorScrollableListCtrl, ScrollingACellIntoViewBringsItsNearEdgeToTheViewEdge)
{
    // Columns 100 wide in a view 250 wide and rows 20 high in a view 60 high (no scroll bars in the way).
    auto items = Items (40);
    auto list = MakeList (items, { QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 8 }, single, 250, 60);
    // With bars one pixel thick the visible area is 249 by 59, which is where those numbers below
    // come from.
    list->SetScrollbarThickness (1);
    list->DisplayItems (ListTest::Pointers (items));
    juce::Point<int> view;

    // The cell spans x 300 to 400 and y 101 to 121, beyond the right and bottom edges of the view.
    // It moves just far enough: 400 - 249 = 151 and 121 - 59 = 62.
    list->ScrollCellIntoView (list->GetCellByIndex (3 * 8 + 5)); // column 3, row 5
    list->GetViewPosition (view);
    EXPECT_EQ (view.x, 400 - 249);
    EXPECT_EQ (view.y, 121 - 59);

    // From (151, 62) this cell lies to the left and above, so now its left and top edges set the
    // position: x 100, and y 21, as rows start at y 1.
    list->ScrollCellIntoView (list->GetCellByIndex (1 * 8 + 1)); // column 1, row 1: left and top edges
    list->GetViewPosition (view);
    EXPECT_EQ (view, juce::Point<int> (100, 21));

    // The cell covers y 41 to 61 and the view y 21 to 80, so the position must not change.
    list->ScrollCellIntoView (list->GetCellByIndex (1 * 8 + 2)); // already in view
    juce::Point<int> same;
    list->GetViewPosition (same);
    EXPECT_EQ (same, view);

    // There is nothing to compare; the call just has to return without touching a cell.
    list->ScrollCellIntoView (nullptr);
}
