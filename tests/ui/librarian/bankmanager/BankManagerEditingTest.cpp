/*
 * Runs the window's edits against a simulated device and checks that model and cells agree
 * afterwards. A typical test opens a bank, selects or drags slots, calls a key handler, and
 * compares the slot's name and flags with the mark on its cell. Prompts take their replies from a
 * queue filled beforehand, with a default once it is empty, and settle has to run before reading
 * anything that depends on device traffic. Edits stay in the model until a save, so tests that go
 * on to another window first reset the model or answer the closing question with yes.
 */
#include "BankManagerWindowFixture.h"

#include "device/model/cabinets/IRUtilities.h"

#include <cstdlib>

// The editing operations on the window's model and cells, their gating while other work runs, and the
// save of what they changed to the device.

namespace
{
    // Pads the slot to three digits, so 7 gives "Preset 007". The text must equal the simulated
    // device's own names, since the tests use it to tell which preset ended up where.
    juce::String presetName (int slot)
    {
        return "Preset " + juce::String (slot).paddedLeft ('0', 3);
    }

    // Where the first thing drawn in a cell starts from its left edge: the first column with a pixel well
    // apart from the cell's background (the faint edges of the glyphs vary with the colours).
    int firstDrawnColumn (ScrollableListCell& cell)
    {
        // On the list's white, as the window shows the cells.
        juce::Image picture (juce::Image::ARGB, cell.getWidth(), cell.getHeight(), true);
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colours::white);
            g.drawImageAt (cell.createComponentSnapshot (cell.getLocalBounds(), true, 1.0f), 0, 0);
        }
        // The top left pixel stands for the whole background, so nothing may be drawn in that
        // corner.
        const auto background = picture.getPixelAt (0, 0);
        // Adds up the differences of the three colour channels. On white, a grey of 200 gives 3 x
        // 55 = 165 and counts, while 202 gives 159 and is passed over as a faint edge.
        const auto apart = [&background] (juce::Colour c)
        {
            return std::abs (c.getRed() - background.getRed()) + std::abs (c.getGreen() - background.getGreen())
                       + std::abs (c.getBlue() - background.getBlue())
                   > 160;
        };
        // Columns form the outer loop, so the first hit is the leftmost one at any height.
        for (int x = 0; x < picture.getWidth(); ++x)
            for (int y = 0; y < picture.getHeight(); ++y)
                if (apart (picture.getPixelAt (x, y)))
                    return x;
        // A blank cell gives -1, and two blank cells would compare equal, so a caller should check
        // one result before comparing.
        return -1;
    }
} // namespace

using BankManagerEditing = BankManagerWindow;

TEST_F (BankManagerEditing, DropsMoveCopyAndSwapWholeRangesAndADropOntoItselfDoesNothing)
{
    // Slots missing from a case's lists are not checked, so a neighbour that must stay as it was
    // has to be listed with its old name or a flag of 0.
    struct Case
    {
        const char* what;
        std::initializer_list<int> dragged;
        int target;
        LIST_CELL_DRAG_ACTION action;
        std::vector<std::pair<int, juce::String>> names; // slot, name afterwards
        std::vector<std::pair<int, juce::uint32>> flags;
    };
    // The first case overlaps: slot 4 is source and target at once. It must end as "Preset 003"
    // with the replaced flag, and its old content must reach slot 5, so sources have to be taken
    // before targets are written, and only slot 3, which nothing refills, ends up cleared. A copy
    // leaves its source at 0, and a swap marks both ends as replaced.
    const Case cases[] = {
        { "3,4 moved onto 4",
          { 3, 4 },
          4,
          DRAG_ACTION_MOVE,
          { { 3, "" }, { 4, presetName (3) }, { 5, presetName (4) } },
          { { 3, BANK_FLAG_CLEARED }, { 4, BANK_FLAG_REPLACED }, { 5, BANK_FLAG_REPLACED } } },
        { "3,4 copied onto 10",
          { 3, 4 },
          10,
          DRAG_ACTION_COPY,
          { { 3, presetName (3) }, { 10, presetName (3) }, { 11, presetName (4) } },
          { { 3, 0 }, { 10, BANK_FLAG_REPLACED }, { 11, BANK_FLAG_REPLACED } } },
        { "3 swapped with 9",
          { 3 },
          9,
          DRAG_ACTION_SWAP,
          { { 3, presetName (9) }, { 9, presetName (3) } },
          { { 3, BANK_FLAG_REPLACED }, { 9, BANK_FLAG_REPLACED } } },
        { "3,4 dropped onto 3", { 3, 4 }, 3, DRAG_ACTION_MOVE, { { 3, presetName (3) } }, { { 3, 0 }, { 4, 0 } } },
    };

    for (const auto& c : cases)
    {
        openPresets();
        drop (c.dragged, c.target, c.action);
        ASSERT_TRUE (settle()) << c.what;
        for (const auto& [slot, text] : c.names)
            EXPECT_EQ (name (slot), text) << c.what << ", slot " << slot;
        for (const auto& [slot, value] : c.flags)
        {
            EXPECT_EQ (flags (slot), value) << c.what << ", slot " << slot;
            // The cell shows one mark for any change, so each nonzero flag must appear as
            // modified.
            EXPECT_EQ (mark (slot), value != 0 ? CELL_MODIFIED : CELL_UNCHANGED) << c.what << ", slot " << slot;
        }
        // The engine is closed and the model reset before hiding. Nothing was saved, so the next
        // case finds the device's own names again.
        window->GetEngine().Close (true);
        prompt.defaultAnswer = true;
        window->GetBankManager().Initialize (BANK_TYPE_PRESETS, 0); // nothing left to ask about
        window->HideDlg();
        ASSERT_TRUE (settle());
    }
}

TEST_F (BankManagerEditing, AMovePastTheLastSlotIsRefusedBeforeAnySourceIsCleared)
{
    openPresets();
    // Two items from the last slot would need one slot beyond the end. The room has to be checked
    // before the move begins, or slots 3 and 4 would be cleared with nowhere for their content to
    // go.
    drop ({ 3, 4 }, SimulatedXJ5::presetCount - 1, DRAG_ACTION_MOVE);
    ASSERT_TRUE (settle());

    EXPECT_TRUE (shows ("Unable to complete the drop operation.\nThe number of dragged items is greater"));
    EXPECT_EQ (flags (3), 0u);
    EXPECT_EQ (name (3), presetName (3));
    // The search starts at slot 0, and -1 means that no slot is modified.
    EXPECT_EQ (window->GetBankManager().FindNextModifiedElement (0), -1);
}

TEST_F (BankManagerEditing, PasteWritesTheClipboardOrSaysWhyItCannot)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int> copied; // empty: nothing copied
        std::initializer_list<int> selected;
        bool confirm;
        const char* prompt; // start of the text shown, or none
        std::vector<std::pair<int, juce::String>> names;
    };
    // One copied item may fill many selected slots, but only after asking, and slot 21 between the
    // targets must keep its name. Several items need exactly one start slot: 7 and 8 pasted at 40
    // fill 40 and 41, while two selected slots are refused even though the counts match. The empty
    // clipboard case also shows that closing the window drops the clipboard, as two items were
    // copied in an earlier case.
    const Case cases[] = {
        { "one onto three, confirmed",
          { 7 },
          { 20, 22, 24 },
          true,
          "Are you sure you want to paste the single clipboard item to each",
          { { 20, presetName (7) }, { 22, presetName (7) }, { 24, presetName (7) }, { 21, presetName (21) } } },
        { "one onto three, cancelled",
          { 7 },
          { 20, 22, 24 },
          false,
          "Are you sure you want to paste the single clipboard item to each",
          { { 20, presetName (20) } } },
        { "two from the start slot",
          { 7, 8 },
          { 40 },
          true,
          nullptr,
          { { 40, presetName (7) }, { 41, presetName (8) } } },
        { "two from the last slot",
          { 7, 8 },
          { SimulatedXJ5::presetCount - 1 },
          true,
          "Unable to complete the paste operation.",
          { { SimulatedXJ5::presetCount - 1, presetName (SimulatedXJ5::presetCount - 1) } } },
        { "two onto two", { 7, 8 }, { 40, 41 }, true, "Please select only one item", { { 40, presetName (40) } } },
        { "an empty clipboard", {}, { 40 }, true, "Please select only one item", { { 40, presetName (40) } } },
    };

    for (const auto& c : cases)
    {
        openPresets();
        if (c.copied.size() > 0)
        {
            select (c.copied);
            window->HandleKeyCopy (true);
            // Copying reads the presets from the device, so the clipboard is full only once that
            // work has ended.
            ASSERT_TRUE (settle()) << c.what;
            ASSERT_EQ (window->GetClipboardCount(), (int) c.copied.size()) << c.what;
        }
        // Taken after the copy, so its traffic is not counted against the paste.
        const auto heard = device.received().size();
        select (c.selected);
        // Remembers how many prompts came before, so that a text from an earlier case cannot
        // satisfy the check.
        const auto from = prompt.shown.size();
        prompt.answers = { c.confirm };
        window->HandleKeyPaste();

        if (c.prompt != nullptr)
            EXPECT_TRUE (shows (c.prompt, from)) << c.what;
        else
            EXPECT_EQ (prompt.shown.size(), from) << c.what;
        for (const auto& [slot, text] : c.names)
            EXPECT_EQ (name (slot), text) << c.what << ", slot " << slot;
        EXPECT_EQ (device.received().size(), heard) << c.what << ": a paste reads nothing";

        // A case that asks nothing leaves its reply in the queue. Clearing it makes the closing
        // question take the default yes.
        prompt.answers.clear();
        prompt.defaultAnswer = true;
        window->HideDlg();
        ASSERT_TRUE (settle());
    }
}

TEST_F (BankManagerEditing, ClearInCabModeLeavesAnEmptyCabUntouched)
{
    openCabs();
    // Writing the word into the cell is enough to make slot 5 count as an empty cab. The model's
    // flags stay at 0, so a flag found afterwards can only come from the delete.
    juce::String number, text;
    cell (5).GetCellText (number, text);
    cell (5).SetCellText (number, "EMPTY");
    select ({ 5, 6 });
    EXPECT_EQ (window->GetEmptyCabCount(), 1);

    window->HandleKeyDelete();

    EXPECT_EQ (flags (5), 0u);
    EXPECT_EQ (mark (5), CELL_UNCHANGED);
    EXPECT_EQ (flags (6), BANK_FLAG_CLEARED);
    // A cleared cab takes the name "EMPTY", unlike a cleared preset, whose name becomes blank.
    EXPECT_EQ (name (6), "EMPTY");
    EXPECT_EQ (mark (6), CELL_MODIFIED);
}

TEST_F (BankManagerEditing, RenameOpensTheEditorOnceAndStoresTheNameButNotForAnEmptyCab)
{
    openPresets();
    select ({ 12 });
    EXPECT_TRUE (window->HandleKeyRename());
    EXPECT_TRUE (cell (12).IsEditingName());

    juce::String number, text;
    // Sets the text directly in place of typing; HandleListRenamed then takes the name from the
    // cell into the model.
    cell (12).GetCellText (number, text);
    cell (12).SetCellText (number, "Renamed");
    window->HandleListRenamed();
    ASSERT_TRUE (settle());
    EXPECT_EQ (flags (12), BANK_FLAG_RENAMED);
    EXPECT_EQ (mark (12), CELL_MODIFIED);
    EXPECT_TRUE (window->GetBankManager().HasMemoryBlock (12)) << "read at once for the save";
    // Resetting the model discards the rename, so the window closes without a question before the
    // cab half begins.
    window->GetBankManager().Initialize (BANK_TYPE_PRESETS, 0);
    window->HideDlg();
    ASSERT_TRUE (settle());

    openCabs();
    // Deleting first turns slot 3 into an empty cab, which has no name to edit.
    select ({ 3 });
    window->HandleKeyDelete();
    const auto from = prompt.shown.size();
    EXPECT_FALSE (window->HandleKeyRename());
    EXPECT_TRUE (shows ("Unable to rename User Cab.", from));
    EXPECT_FALSE (cell (3).IsEditingName());
}

TEST_F (BankManagerEditing, RevertPutsBackTheDevicesNamesForOneSlotOrAllAfterAsking)
{
    openPresets();
    select ({ 3, 4 });
    window->HandleKeyDelete();

    // With false only the selection is reverted, so slot 4, cleared in the same step, must stay
    // cleared.
    select ({ 3 });
    window->HandleKeyUndoPending (false);
    EXPECT_EQ (name (3), presetName (3));
    EXPECT_EQ (flags (3), 0u);
    EXPECT_EQ (mark (3), CELL_UNCHANGED);
    EXPECT_EQ (flags (4), BANK_FLAG_CLEARED);

    prompt.answers = { false };
    window->HandleKeyUndoPending (true);
    EXPECT_TRUE (shows ("Are you sure you want to undo all unsaved changes?"));
    EXPECT_EQ (flags (4), BANK_FLAG_CLEARED);

    // The queued no is used up, so this call gets the default reply, and the revert goes through.
    window->HandleKeyUndoPending (true);
    EXPECT_EQ (name (4), presetName (4));
    EXPECT_EQ (window->GetBankManager().FindNextModifiedElement (0), -1);

    const auto from = prompt.shown.size();
    window->HandleKeyUndoPending (true);
    EXPECT_EQ (prompt.shown.size(), from) << "nothing to revert, nothing asked";
}

TEST_F (BankManagerEditing, SearchMatchesNumberTextsOnlyWhenTheSettingSaysSo)
{
    openPresets();
    // Slot 12 is named "Preset 012"; slot 88 is numbered "12-1" (bank 12, preset 1).
    for (const bool numberAndName : { false, true })
    {
        // Slot 12 is numbered 2-5, so only its name can match, and it is bold in both rounds. Slot
        // 88 matches by number alone, so it follows the setting. Slot 7 is "Preset 007" and
        // numbered 1-8, so it never matches.
        settings.searchNumberAndName = numberAndName;
        window->ExecuteSearch ("12");
        EXPECT_TRUE (cell (12).IsNameBold());
        EXPECT_NE (cell (12).GetNameFontColor(), cell (7).GetNameFontColor());
        EXPECT_EQ (cell (88).IsNameBold(), numberAndName);
        EXPECT_FALSE (cell (7).IsNameBold());
    }

    window->ExecuteSearch ({});
    EXPECT_FALSE (cell (12).IsNameBold());
    EXPECT_EQ (window->GetSearchStatusText(), "");
}

TEST_F (BankManagerEditing, ADoubleClickLoadsThePresetAndMovesTheMarkerOnlyWhenTheDeviceWasAsked)
{
    openPresets (0);
    // Moves the clock well beyond the 1001 ms guard, so the first load is not refused.
    clock.advance (2000);
    select ({ 9 });
    window->HandleListDoubleClick();
    EXPECT_EQ (list().GetDefaultSelection(), 9);
    const auto stamped = window->GetEngine().GetLastOwnAction();
    EXPECT_EQ (stamped, clock.getMillisecondCounter());

    // Refused at once (the change runs, and within 1001 ms of it): the marker and the guard's stamp stay.
    clock.advance (5);
    select ({ 10 });
    window->HandleListDoubleClick();
    EXPECT_EQ (list().GetDefaultSelection(), 9);
    EXPECT_EQ (window->GetEngine().GetLastOwnAction(), stamped);
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.currentPreset(), 9);

    // Slot 10 is still selected from the refused attempt, so the same double click now succeeds
    // once the guard time is over.
    clock.advance (2000);
    window->HandleListDoubleClick();
    EXPECT_EQ (list().GetDefaultSelection(), 10);
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.currentPreset(), 10);
}

TEST_F (BankManagerEditing, NothingEditsReadsOrWritesWhileAReadRuns)
{
    openPresets();
    select ({ 30, 31 });
    window->HandleKeyCopy (true);
    // Waits until the read is under way and the list is off. Key presses sent earlier would meet
    // an idle engine and prove nothing.
    ASSERT_TRUE (runUntil ([&] { return window->GetEngine().IsBusy() && ! list().isEnabled(); }));

    const auto press = [&] (int key, juce::ModifierKeys modifiers = {})
    { return window->keyPressed (juce::KeyPress (key, modifiers, 0)); };
    const auto command = juce::ModifierKeys::commandModifier;
    // The selection moves away from the slots being read, so a command that did get through would
    // show up as a flag on 40 or as changed source slots.
    select ({ 40 });
    // The keys count as handled although they do nothing, so true here does not mean that the
    // command ran.
    EXPECT_TRUE (press ('S', command));
    EXPECT_TRUE (press ('X', command));
    EXPECT_TRUE (press (juce::KeyPress::deleteKey));
    EXPECT_EQ (window->GetEngine().GetSaveState(), BankManagerEngine::RUN_IDLE) << "no walk beside the read";
    EXPECT_EQ (window->GetEngine().GetSourceSlots(), juce::Array<int> ({ 30, 31 })) << "the read keeps its record";
    EXPECT_EQ (flags (40), 0u);

    // A name committed meanwhile goes back to the model's.
    juce::String number, text;
    cell (40).GetCellText (number, text);
    cell (40).SetCellText (number, "Meanwhile");
    window->HandleListRenamed();
    EXPECT_EQ (name (40), presetName (40));
    EXPECT_EQ (window->GetEngine().GetSourceSlots(), juce::Array<int> ({ 30, 31 }));

    window->HandleListPopupMenu();
    // Select all changes nothing in the model and stays on; every other item has to be off during
    // the read.
    for (const auto& item : TestGui::RecordingMenuPresenter::Items (menus.Last().menu))
        EXPECT_EQ (item.enabled, item.id == BKM_SELECT_ALL) << item.text;

    ASSERT_TRUE (settle());
    EXPECT_EQ (window->GetClipboardCount(), 2);
    EXPECT_TRUE (list().isEnabled()) << "on again once the read is over";
}

TEST_F (BankManagerEditing, CutAndPasteThenSaveLeavesTheDeviceWithTheBlankAndTheMovedPreset)
{
    openPresets();
    // Fetched before the cut, because slot 3 is overwritten on the device by the save.
    const auto oldThree = device.presetData (3);
    select ({ 3 });
    // False makes this a cut, so slot 3 is left as a cleared slot that the save must write as
    // well.
    window->HandleKeyCopy (false);
    ASSERT_TRUE (settle());
    select ({ 10 });
    window->HandleKeyPaste();

    prompt.answers = { true };
    ASSERT_TRUE (window->keyPressed (juce::KeyPress ('S', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (settle());

    EXPECT_EQ (device.presetData (10), oldThree);
    const auto blank = device.presetData (3);
    // The cleared slot must hold a real blank preset on the device, not missing data, and it must
    // differ from what was there.
    ASSERT_FALSE (blank.empty());
    EXPECT_NE (blank, oldThree);
    EXPECT_EQ (mark (3), CELL_SAVED);
    EXPECT_EQ (mark (10), CELL_SAVED);
    EXPECT_EQ (window->GetBankManager().FindNextModifiedElement (0), -1);

    // Without the red dot the saved rows line up with the unchanged ones of their stripe again.
    select ({});
    // Rules out -1, with which two blank cells would pass as lined up. The pairs 3 and 5, and 10
    // and 12, are both odd or both even, so each shares a stripe colour.
    EXPECT_GT (firstDrawnColumn (cell (5)), 0);
    EXPECT_EQ (firstDrawnColumn (cell (3)), firstDrawnColumn (cell (5)));
    EXPECT_EQ (firstDrawnColumn (cell (10)), firstDrawnColumn (cell (12)));
    screenshot ("SavedRows", 1.0);
}

TEST_F (BankManagerEditing, ARenamedCabIsSavedUnderItsNewName)
{
    openCabs();
    select ({ 6 });
    ASSERT_TRUE (window->HandleKeyRename());
    juce::String number, text;
    cell (6).GetCellText (number, text);
    cell (6).SetCellText (number, "Fresh Cab");
    window->HandleListRenamed();
    ASSERT_TRUE (settle());

    prompt.answers = { true };
    window->GetEngine().HandleSaveButton();
    ASSERT_TRUE (settle());

    // Reads the name back from the uploaded words, so the check covers what was sent and not just
    // the model. The size comes first because the parser gets a bare pointer and no length.
    const auto words = device.uploadedCabinet (6);
    juce::String stored;
    ASSERT_EQ (words.size(), (size_t) IR_CAB_WORDS);
    ASSERT_TRUE (IR_ParseNameFromUint (words.data(), stored));
    EXPECT_EQ (stored, "Fresh Cab");
    EXPECT_EQ (mark (6), CELL_SAVED);
}
