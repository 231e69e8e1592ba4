/*
 * Renames list cells in place in a window with keyboard focus, sending key presses to the editor
 * as a user would. An accepted name is stored in the cell and reported with a change code, while a
 * reserved one brings up a warning through a scripted prompt and opens the editor again. The last
 * tests change a cell's text directly and check whether the list rebuilds itself when the text
 * outgrows the column.
 */
#include "ListTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"

#include <gtest/gtest.h>

using ListTest::Items;

namespace
{
    using Codes = std::vector<LISTCTRL_CHANGE_CODE>;

    const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

    // Finds the label by its type among the children of the cell and returns null when there is
    // none.
    juce::Label* RenameLabel (ScrollableListCell& cell)
    {
        for (auto* child : cell.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    // Eight renamable presets in columns of four, shown in a window so that the editor takes the focus.
    struct RenameWindow : ::testing::Test
    {
        RenameWindow()
        {
            for (auto& item : items)
            {
                item.renameSettingsGiven = true;
                item.renameAllowed = true;
            }
            // Keeps one cell that refuses renaming beside the seven that allow it.
            items[7].renameAllowed = false;

            list.SetCellSize (60, 20);
            list.SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIXED_ROWS, 4);
            list.SetNumberFont (&font, 14.0f, 0xFF9AA1AB);
            list.SetNameFont (&font, nullptr, nullptr, nullptr, 14.0f, 0xFFE6E8EB);
            window.addAndMakeVisible (list);
            Show();
        }

        void Show()
        {
            list.DisplayItems (ListTest::Pointers (items));
            // Drops the codes that building the list may have posted, so that a test sees just its
            // own.
            recorder.Take();
        }

        // Looks the cell up on each call, because a rebuild of the list replaces its cells and
        // would leave a kept reference dangling.
        ScrollableListCell& Cell (int index) { return *list.GetCellByIndex (index); }

        // Null also means that the label exists but is not being edited at the moment.
        juce::TextEditor* Editor (int index)
        {
            auto* label = RenameLabel (Cell (index));
            return label != nullptr ? label->getCurrentTextEditor() : nullptr;
        }

        // Opens the editor of a cell, types over its text and presses a key.
        void Rename (int index, const juce::String& text, const juce::KeyPress& key = returnKey)
        {
            // A failed ASSERT leaves this helper but not the test that called it, so the checks
            // there still run.
            ASSERT_TRUE (Cell (index).EditInPlace());
            auto* editor = Editor (index);
            ASSERT_NE (editor, nullptr);
            ASSERT_TRUE (editor->hasKeyboardFocus (false));
            editor->setText (text, false);
            Press (key);
        }

        // The editor hands Return on to its label through a message.
        void Press (const juce::KeyPress& key)
        {
            TestGui::PressKey (window, key);
            TestGui::DispatchPendingMessages();
        }

        juce::String Name (int index)
        {
            juce::String number, name;
            Cell (index).GetCellText (number, name);
            return name;
        }

        // Destruction runs from the bottom up: the recorder goes before the list, and the list
        // before its window and before the font it was given by pointer.
        ScriptedUserPrompt prompt;
        juce::Font font { 14.0f };
        std::vector<SLC_ITEM> items = Items (8);
        TestGui::TestWindow window { 500, 160 };
        QorScrollableListCtrl list { 0, 0, 500, 160 };
        ListTest::ChangeRecorder recorder { list };
    };
} // namespace

TEST_F (RenameWindow, ARenameStoresTheNameReportsItAndReturnsTheFocusToTheList)
{
    Rename (2, "Clean Boost");

    EXPECT_EQ (Name (2), "Clean Boost");
    EXPECT_FALSE (Cell (2).IsEditingName());
    // The focus has to return to the list, or the next key press would no longer reach it.
    EXPECT_TRUE (list.hasKeyboardFocus (false));
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_NAME_EDITED });
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (RenameWindow, AReservedNameDifferingOnlyInCaseIsRefusedAndTheEditorReopens)
{
    // The comparison ignores case but covers the whole name, so "empty" is refused while "Empty
    // Room" passes below.
    list.AddInvalidName ("EMPTY");
    Rename (2, "empty");

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, UserPrompt::Icon::warning);
    EXPECT_EQ (prompt.shown[0].title, "Warning");
    EXPECT_EQ (prompt.shown[0].text, "This name is reserved.\nPlease enter a different name.");
    EXPECT_EQ (Name (2), "Preset 2");
    ASSERT_TRUE (Cell (2).IsEditingName());
    EXPECT_EQ (Editor (2)->getText(), "empty"); // to be corrected, not typed again
    // A refused name posts nothing, so the owner does not store it.
    EXPECT_TRUE (recorder.Take().empty());

    Editor (2)->setText ("Empty Room", false);
    Press (returnKey);
    EXPECT_EQ (Name (2), "Empty Room");
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_NAME_EDITED });

    list.ClearAllInvalidNames();
    // With the reserved names cleared, the very name that was registered is accepted.
    Rename (3, "EMPTY");
    EXPECT_EQ (Name (3), "EMPTY");
}

TEST_F (RenameWindow, EscapeLeavesTheNameAsItWas)
{
    Rename (1, "Lead", escapeKey);
    EXPECT_EQ (Name (1), "Preset 1");
    EXPECT_FALSE (Cell (1).IsEditingName());
    EXPECT_TRUE (recorder.Take().empty());
}

TEST_F (RenameWindow, OnlyRenamableCellsOpenOneEditor)
{
    EXPECT_FALSE (Cell (7).EditInPlace());
    EXPECT_TRUE (Cell (1).EditInPlace());
    // The result tells whether this call opened an editor, so a second call returns false and
    // leaves the open one in place.
    EXPECT_FALSE (Cell (1).EditInPlace()); // already open
    EXPECT_EQ (Editor (1)->getText(), "Preset 1");
}

TEST_F (RenameWindow, TheEditorTakesOnlyTheAllowedCharactersUpToTheLimit)
{
    items[4].renameMaxLength = 6;
    items[4].renameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    // The changed item is shown again so that its cell picks up the limit and the permitted
    // characters.
    Show();

    ASSERT_TRUE (Cell (4).EditInPlace());
    auto* editor = Editor (4);
    editor->selectAll();
    // The text goes in at the caret, where the filter applies as it does to typing. The characters
    // are filtered before the length is cut: "AB-cd EFGH" becomes "AB EFGH" and then "AB EFG".
    // Cutting to six first would leave just "AB ".
    editor->insertTextAtCaret ("AB-cd EFGH");
    EXPECT_EQ (editor->getText(), "AB EFG");
    Press (returnKey);
    EXPECT_EQ (Name (4), "AB EFG");
}

TEST_F (RenameWindow, AnOwnerMayRebuildTheListWhenTheNameIsReported)
{
    recorder.onChange = [this] (LISTCTRL_CHANGE_CODE code)
    {
        if (code != LISTCTRL_NAME_EDITED)
            return;
        juce::String number, name;
        // The new name must be copied from the cell into the item before the rebuild, which
        // creates the cells from the items and would otherwise bring back the old name.
        Cell (2).GetCellText (number, name);
        items[2].name = name;
        list.DisplayItems (ListTest::Pointers (items)); // deletes the cell and its editor
    };

    Rename (2, "Rebuilt");
    EXPECT_EQ (recorder.Take(), Codes { LISTCTRL_NAME_EDITED });
    EXPECT_EQ (Name (2), "Rebuilt");
    EXPECT_FALSE (Cell (2).IsEditingName());
}

//==============================================================================
TEST_F (RenameWindow, ATextThatNoLongerFitsRebuildsTheListKeepingSelectionMarkAndReservedNames)
{
    list.EnableCellResizing (true);
    list.EnableMultipleSelection (true);
    list.SetCellSelectionState (5, true, false, false);
    list.SetCellSelectionState (6, true, false, false);
    list.ChangeDefaultSelection (2);
    list.AddInvalidName ("EMPTY");
    const int narrow = list.GetCellWidth();
    // Kept for comparison alone; the cell it points to is gone after the rebuild and must not be
    // used.
    auto* old = &Cell (6);

    // The new text is wider than the column, and with resizing enabled the list answers by
    // building all its cells again at a larger width.
    Cell (6).SetCellText ("7 ", "A name far too long for the column it is in");
    recorder.Take();

    EXPECT_NE (list.GetCellByIndex (6), old); // rebuilt
    EXPECT_GT (list.GetCellWidth(), narrow);
    EXPECT_EQ (Name (6), "A name far too long for the column it is in");
    ASSERT_EQ (list.GetSelectedCellCount(), 1); // the first selected cell only
    // Of the selected cells 5 and 6 the lower one is kept.
    EXPECT_EQ (list.GetFirstSelectedCell()->GetValue(), 5u);
    EXPECT_EQ (list.GetDefaultSelection(), 2);
    EXPECT_TRUE (Cell (2).IsDefault());

    // The name is refused again, with a single prompt, which shows that the reserved names
    // outlived the rebuild.
    Rename (1, "Empty");
    EXPECT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (Name (1), "Preset 1");
}

TEST_F (RenameWindow, WithoutCellResizingTheListKeepsItsCells)
{
    auto* old = &Cell (6);
    Cell (6).SetCellText ("7 ", "A name far too long for the column it is in");
    recorder.Take();
    // The fixture does not enable resizing, so the same long text leaves the cell in place.
    EXPECT_EQ (list.GetCellByIndex (6), old);
    // The cell still records that it wanted a new size, although the list does not act on it.
    EXPECT_EQ (Cell (6).GetChangeCode(), LISTCELL_RESIZE);
}
