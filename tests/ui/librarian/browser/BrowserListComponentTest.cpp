/*
 * Fills the browser pane through the scan dialog and checks what the pane then shows, keeps and
 * writes. The tests work on two views of the same data: the full record list of a bank type, and
 * the cells left visible by the search and the favourites filter. Cell indices refer to the
 * visible list, so they can differ from record indices. A typical test opens the window, writes
 * files, scans them, selects cells and calls the pane or its list. Scripted answers and file
 * choices must be queued before the call that asks for them.
 */
#include "ui/librarian/browser/BrowserListComponent.h"

#include "../bankmanager/BankManagerWindowFixture.h"
#include "library/irconvert/IRFixtures.h"
#include "library/translator/PresetDumps.h"
#include "support/gui/ScopedModifierKeys.h"

#include <gtest/gtest.h>

// The browser pane as the Brek-Manage window holds it, on the program's skin, filled through the real scan
// dialog from files in a temporary folder; choosers, alerts, menus and the file manager are scripted.

namespace
{
    using SysexTest::operator+;
    using Item = TestGui::RecordingMenuPresenter::Item;

    // Taken from the simulated device, so the generated dumps carry the same model as the device
    // the window works with.
    constexpr juce::uint8 xj5 = SimulatedXJ5::model;

    // The same name gives the same bytes, so a test can rebuild the expected content of a saved
    // bank from names alone.
    SysexTest::Bytes presetBytes (const juce::String& name)
    {
        return PresetDumps::presetDump (xj5, PresetDumps::patternWords (4096, name.toRawUTF8()));
    }

    // Copies the bytes into the type that read() returns, so the two can be compared directly.
    juce::MemoryBlock block (const SysexTest::Bytes& bytes)
    {
        return { bytes.data(), bytes.size() };
    }

    struct BrowserListComponentTest : BankManagerWindow
    {
        BrowserListComponentTest()
        {
            // Input files get a subfolder of their own, so a scan of it does not meet the banks
            // that tests write elsewhere under the temporary folder.
            files = folder.get().getChildFile ("files");
            files.createDirectory();
        }

        BrowserListComponent& pane() { return *window->GetBrowser(); }
        QorScrollableListCtrl& paneList() { return *pane().GetListPtr(); }

        // The file takes the preset's name, which lets a test find or delete the file behind a
        // record by that name.
        juce::File writePreset (const juce::String& name)
        {
            const auto bytes = presetBytes (name);
            auto file = files.getChildFile (name + ".syx");
            file.replaceWithData (bytes.data(), bytes.size());
            return file;
        }

        // Returns the files in the order of the names. Tests pass these paths and not the folder,
        // so files left from an earlier call are not scanned again.
        juce::StringArray writePresets (const juce::StringArray& names)
        {
            juce::StringArray paths;
            for (const auto& name : names)
                paths.add (writePreset (name).getFullPathName());
            return paths;
        }

        // Counts from 1, so the number in a name equals the record's place in an unsorted scan:
        // "Preset 10" is the tenth.
        juce::StringArray numbered (int count)
        {
            juce::StringArray names;
            for (int i = 1; i <= count; ++i)
                names.add ("Preset " + juce::String (i));
            return names;
        }

        // The scan dialog scans `paths` to its end and its OK hands the records to the pane.
        void scan (const juce::StringArray& paths, bool append = false)
        {
            // A failed ASSERT here leaves this helper but not the calling test, which goes on and
            // may report follow-up failures.
            ASSERT_TRUE (pane().ShowChooserDlg (paths, append));
            ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
            // Passing false accepts the result, as OK does; the dispatch that follows lets the
            // pane receive the records.
            scanDialog.HideDlg (false);
            ASSERT_TRUE (TestGui::DispatchPendingMessages());
        }

        // The list also contains filler cells that stand for no record. They are recognised by
        // their value and skipped, so an empty result means that no record is visible.
        std::vector<juce::String> shownNames()
        {
            std::vector<juce::String> names;
            for (int i = 0; i < paneList().GetCellCount(); ++i)
            {
                juce::String number, name;
                paneList().GetCellByIndex (i)->GetCellText (number, name);
                if (paneList().GetCellByIndex (i)->GetValue() != QorScrollableListCtrl::fillerValue)
                    names.push_back (name);
            }
            return names;
        }

        // Reads as many cells as there are shown items, which relies on the item cells coming
        // before any filler. The text keeps its padding and trailing spaces.
        std::vector<juce::String> shownNumbers()
        {
            std::vector<juce::String> numbers;
            for (int i = 0; i < pane().GetItemCount (false); ++i)
            {
                juce::String number, name;
                paneList().GetCellByIndex (i)->GetCellText (number, name);
                numbers.push_back (number);
            }
            return numbers;
        }

        // Reads the records and not the cells, so entries hidden by a search or by the favourites
        // filter are included, in list order.
        std::vector<juce::String> recordNames (BANK_TYPE type = BANK_TYPE_PRESETS)
        {
            std::vector<juce::String> names;
            for (const auto* record : pane().GetRecords (type))
                names.push_back (record->name);
            return names;
        }

        // Index -1 addresses all cells and clears the old selection first. The indices then count
        // visible cells, so under a search they are not record positions.
        void selectInPane (std::initializer_list<int> indices)
        {
            paneList().SetCellSelectionState (-1, false, false, false);
            for (const int index : indices)
                paneList().SetCellSelectionState (index, true, false, false);
        }

        // Sets the value without opening the editor and then rebuilds the list. SORT_OPTION_NONE
        // leaves the records in their present order.
        void search (const juce::String& text)
        {
            pane().GetSearchField()->setValue (text);
            pane().RefreshBrowser (SORT_OPTION_NONE);
        }

        // A file that does not exist gives an empty block, so a comparison with real bank bytes
        // fails instead of stopping the test.
        juce::MemoryBlock read (const juce::File& file)
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            return bytes;
        }

        juce::File files;
    };
} // namespace

TEST_F (BrowserListComponentTest, NumbersArePaddedToTheWidthOfTheLargestShownNumber)
{
    openPresets();
    struct Case
    {
        int count;
        juce::String first, last;
    };
    // Nine records need one digit and ten need two, so the first number changes from "1" to "01".
    // Two spaces follow the digits in both cases.
    for (const auto& c : { Case { 9, "1  ", "9  " }, Case { 10, "01  ", "10  " } })
    {
        scan (writePresets (numbered (c.count)));
        const auto numbers = shownNumbers();
        ASSERT_EQ ((int) numbers.size(), c.count);
        EXPECT_EQ (numbers.front(), c.first) << c.count;
        EXPECT_EQ (numbers.back(), c.last) << c.count;
    }

    // Hiding the tenth record narrows the numbers again.
    search ("Preset 1");
    // "Preset 1" also matches "Preset 10". The largest visible number is therefore 10, and both
    // numbers keep two digits.
    EXPECT_EQ (shownNumbers(), (std::vector<juce::String> { "01  ", "10  " }));
    search ("Preset 2");
    // The one match is record 2, so a single digit is enough although ten records are still held.
    EXPECT_EQ (shownNumbers(), (std::vector<juce::String> { "2  " }));
}

TEST_F (BrowserListComponentTest, SearchIgnoresCaseAndKeepsEachRecordsPlaceInTheFullList)
{
    openPresets();
    scan (writePresets ({ "Lead 1", "Clean", "LEAD 2", "Crunch" }));

    search ("lead");
    EXPECT_EQ (shownNames(), (std::vector<juce::String> { "Lead 1", "LEAD 2" }));
    // "LEAD 2" is the second match but the third record, and it keeps the number 3.
    EXPECT_EQ (shownNumbers(), (std::vector<juce::String> { "1  ", "3  " }));
    EXPECT_EQ (pane().GetItemCount (false), 2);

    // The clear button shows everything again.
    pane().GetSearchClearButton()->triggerClick();
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_TRUE (pane().GetSearchText().isEmpty());
    EXPECT_EQ (shownNames(), (std::vector<juce::String> { "Lead 1", "Clean", "LEAD 2", "Crunch" }));
}

TEST_F (BrowserListComponentTest, ATypedSearchShowsTheMatchesAndTheFieldTakesAtMost31PrintableCharacters)
{
    openPresets();
    scan (writePresets ({ "Lead 1", "Clean", "LEAD 2" }));

    pane().EditSearchField (true);
    auto* field = pane().GetSearchField();
    auto* editor = field->GetTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (field->isBeingEdited());
    EXPECT_FALSE (pane().GetSearchClearButton()->isVisible());

    // The accented letter is dropped. After "le", 29 of the 40 letters fit, because 2 + 29 = 31.
    editor->insertTextAtCaret (juce::String::fromUTF8 ("le\xc3\xa9") + juce::String::repeatedString ("a", 40));
    EXPECT_EQ (editor->getText(), "le" + juce::String::repeatedString ("a", 29));
    editor->setText ("lead");
    // The Return key is passed with the editor as its origin, the way a key typed into the open
    // editor reaches the field.
    EXPECT_TRUE (field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey), editor));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (shownNames(), (std::vector<juce::String> { "Lead 1", "LEAD 2" }));
    EXPECT_TRUE (pane().GetSearchClearButton()->isVisible());

    // Closing the editor from outside keeps the search that was entered.
    pane().EditSearchField (true);
    editor->setText ("clean");
    pane().EditSearchField (false);
    EXPECT_FALSE (field->isBeingEdited());
    // "clean" was typed but not confirmed with Return, so closing the editor drops it and the
    // earlier "lead" stays in force.
    EXPECT_EQ (pane().GetSearchText(), "lead");
}

TEST_F (BrowserListComponentTest, SpaceTogglesEachSelectedFavouriteAndFavouritesOnlyFollowsTheMarks)
{
    openPresets();
    scan (writePresets ({ "One", "Two", "Three" }));
    selectInPane ({ 0 });
    // Marks "One" first, so that the selection toggled below holds one marked and one unmarked
    // record.
    pane().SetLikeSelection (1);

    // Space on a favourite and a non-favourite swaps their marks.
    selectInPane ({ 0, 1 });
    EXPECT_TRUE (paneList().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    const auto& records = pane().GetRecords (BANK_TYPE_PRESETS);
    EXPECT_FALSE (records[0]->favourite);
    EXPECT_TRUE (records[1]->favourite);
    EXPECT_FALSE (paneList().GetCellByIndex (0)->IsIconDrawn());
    EXPECT_TRUE (paneList().GetCellByIndex (1)->IsIconDrawn());

    selectInPane ({ 2 });
    // Mode 2 marks the still unmarked "Three"; together with "Two" it makes the pair that the
    // favourites view shows.
    pane().SetLikeSelection (2);
    pane().DisplayOnlyLikes (true);
    EXPECT_EQ (shownNames(), (std::vector<juce::String> { "Two", "Three" }));

    // Unmarking hides the record at once.
    selectInPane ({ 0 });
    // The index counts visible cells: with favourites only, cell 0 is "Two" and not "One".
    pane().SetLikeSelection (0);
    EXPECT_EQ (shownNames(), (std::vector<juce::String> { "Three" }));

    // New scan results are no favourites: they stay hidden.
    scan (writePresets ({ "Four" }), true);
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "One", "Two", "Three", "Four" }));
    EXPECT_EQ (shownNames(), (std::vector<juce::String> { "Three" }));
    EXPECT_TRUE (pane().GetDisplayLikesState());

    pane().ClearAllLikes();
    // Clearing the marks also leaves the favourites view. Otherwise the list would be empty, with
    // no favourite left to show.
    EXPECT_FALSE (pane().GetDisplayLikesState());
    EXPECT_EQ (shownNames(), (std::vector<juce::String> { "One", "Two", "Three", "Four" }));
    for (const auto* record : records)
        EXPECT_FALSE (record->favourite) << record->name;
}

TEST_F (BrowserListComponentTest, DraggingRecordsAfterAnotherMovesExactlyTheDraggedOnes)
{
    openPresets();
    scan (writePresets ({ "A1", "B2", "A3", "A4", "B5", "A6", "A7" }));

    // Despite its name, the helper can drop before, after or onto the target; the insert argument
    // decides. The drag starts at the first listed cell and carries the whole selection.
    const auto dragAfter = [this] (std::initializer_list<int> dragged, int target, LIST_CELL_DRAG_INSERT insert)
    {
        selectInPane (dragged);
        auto* first = paneList().GetCellByIndex (*dragged.begin());
        paneList().DragNDrop_InitiateDrag (first);
        paneList().DragNDrop_InitiateDrop (paneList().GetCellByIndex (target), first, DRAG_ACTION_MOVE, insert);
        ASSERT_TRUE (TestGui::DispatchPendingMessages());
    };

    // Records 2 and 4 after record 6.
    dragAfter ({ 1, 3 }, 5, DRAG_INSERT_AFTER);
    // Without B2 and A4 the list is A1, A3, B5, A6, A7. The two go in behind A6 in their old
    // order, which gives A1, A3, B5, A6, B2, A4, A7.
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "A1", "A3", "B5", "A6", "B2", "A4", "A7" }));
    EXPECT_EQ (shownNames(), recordNames());

    // Under a search the hidden records keep their places: A7 before A3.
    search ("A");
    EXPECT_EQ (shownNames(), (std::vector<juce::String> { "A1", "A3", "A6", "A4", "A7" }));
    // Cell 4 is A7 and cell 1 is A3 in the filtered list. In the full list A7 moves from the end
    // to just before A3, and the hidden B5 and B2 keep their order.
    dragAfter ({ 4 }, 1, DRAG_INSERT_BEFORE);
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "A1", "A7", "A3", "B5", "A6", "B2", "A4" }));

    // Onto an item, or onto one of the dragged items, nothing moves.
    search ({});
    dragAfter ({ 0 }, 3, DRAG_INSERT_ONTO);
    // Target cell 1 is part of the dragged selection, so there is no place outside it to insert
    // at.
    dragAfter ({ 0, 1 }, 1, DRAG_INSERT_AFTER);
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "A1", "A7", "A3", "B5", "A6", "B2", "A4" }));
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (BrowserListComponentTest, DeleteRemovesTheSelectedRecordsAndIsLeftToTheWindowWithoutASelection)
{
    openPresets();
    scan (writePresets ({ "One", "Two", "Three" }));
    paneList().SetCellSelectionState (-1, false, false, false);
    // A false result leaves the key unhandled, so JUCE offers it to the parent components, and the
    // window can act on it.
    EXPECT_FALSE (pane().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (recordNames().size(), 3u);

    selectInPane ({ 0, 2 });
    EXPECT_TRUE (pane().keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "Two" }));
    // "Two" was number 2 and becomes number 1: deleting renumbers the records, while hiding them
    // by a search does not.
    EXPECT_EQ (shownNumbers(), (std::vector<juce::String> { "1  " }));
}

TEST_F (BrowserListComponentTest, BanksHoldUpTo128EntriesUnlessShiftIsHeld)
{
    openPresets();
    SysexTest::Bytes bank;
    // The loop makes P0 to P128, which is 129 presets and one more than a bank may hold.
    for (int i = 0; i < 129; ++i)
        bank = bank + presetBytes ("P" + juce::String (i));
    const auto bankFile = files.getChildFile ("big.syx");
    bankFile.replaceWithData (bank.data(), bank.size());
    scan ({ bankFile.getFullPathName() });
    ASSERT_EQ (recordNames().size(), 129u);

    const auto out = folder.get().getChildFile ("out");
    struct Case
    {
        bool shift;
        bool written;
    };
    for (const auto& c : { Case { false, false }, Case { true, true } })
    {
        // The modifier state lasts for one pass of the loop, so the Shift case cannot affect code
        // after it.
        const TestGui::ScopedModifierKeys keys (c.shift ? juce::ModifierKeys::shiftModifier : 0);
        prompt.shown.clear();
        prompt.choosersShown.clear();
        prompt.files.push_back (out.getChildFile (c.shift ? "shift.syx" : "plain.syx"));
        pane().SaveToBankFile();
        EXPECT_EQ (! prompt.choosersShown.empty(), c.written) << c.shift;
        // getSize returns 0 for a file that does not exist, so this also checks that the refused
        // bank was not created.
        EXPECT_EQ (out.getChildFile (c.shift ? "shift.syx" : "plain.syx").getSize(),
                   c.written ? (juce::int64) bank.size() : 0)
            << c.shift;
        EXPECT_EQ (prompt.shown.empty(), c.written) << c.shift;
        EXPECT_EQ (shows ("Banks can contain up to 128 entries."), ! c.written) << c.shift;
        // In the refused case no chooser opens and the queued file stays unused. It has to be
        // removed, or the next save would pick it up.
        prompt.files.clear();
    }

    // With one record fewer the bank is written without Shift.
    selectInPane ({ 0 });
    pane().RemoveSelectedItems();
    prompt.files.push_back (out.getChildFile ("full.syx"));
    pane().SaveToBankFile();
    // Removing P0 leaves exactly 128 records, which the limit still allows, so the file is one
    // dump shorter than the original bank.
    EXPECT_EQ (out.getChildFile ("full.syx").getSize(),
               (juce::int64) bank.size() - (juce::int64) presetBytes ("P0").size());
}

TEST_F (BrowserListComponentTest, SaveAsBankWritesEveryRecordInListOrderAndProposesASyxName)
{
    openPresets();
    scan (writePresets ({ "Lead", "Clean", "Crunch" }));
    // Sorting changes the record order to Clean, Crunch, Lead, and the saved bank is expected in
    // that order and not in scan order.
    pane().RefreshBrowser (SORT_OPTION_NAME);
    search ("Le"); // hidden records are written too
    settings.mruDirectory = folder.get().getFullPathName();

    const auto out = folder.get().getChildFile ("banks");
    // The chosen name has no extension and its folder has not been created by the test; saving
    // must provide both, as the read of Bank1.syx shows.
    prompt.files.push_back (out.getChildFile ("Bank1"));
    pane().SaveToBankFile();

    ASSERT_EQ (prompt.chooserStarts.size(), 1u);
    EXPECT_EQ (prompt.choosersShown.back(), "Save As Bank");
    EXPECT_TRUE (prompt.chooserStarts.back().hasFileExtension ("syx"));
    EXPECT_EQ (prompt.chooserStarts.back().getParentDirectory(), folder.get());
    EXPECT_EQ (read (out.getChildFile ("Bank1.syx")),
               block (presetBytes ("Clean") + presetBytes ("Crunch") + presetBytes ("Lead")));
    // The export folder is stored with a trailing separator, so a comparison with the bare path
    // would fail.
    EXPECT_EQ (settings.mruDirectory, out.getFullPathName() + juce::File::getSeparatorString());
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (BrowserListComponentTest, AnAppendedExtensionThatNamesAnExistingFileIsAskedAbout)
{
    openPresets();
    scan (writePresets ({ "Lead" }));
    const auto out = folder.get().getChildFile ("banks");
    out.createDirectory();
    out.getChildFile ("Bank1.syx").replaceWithText ("keep");

    // Declined: the chooser opens again, and the other name is written.
    prompt.answers.push_back (false);
    // Two choices are queued because declining reopens the chooser: the first pick meets the
    // existing file, the second is free.
    prompt.files.push_back (out.getChildFile ("Bank1"));
    prompt.files.push_back (out.getChildFile ("Bank2"));
    pane().SaveToBankFile();
    EXPECT_TRUE (shows ("Bank1.syx already exists."));
    EXPECT_EQ (prompt.choosersShown.size(), 2u);
    // The second chooser starts at the name with the extension added, which is the file the
    // question was about.
    EXPECT_EQ (prompt.chooserStarts.back(), out.getChildFile ("Bank1.syx"));
    EXPECT_EQ (out.getChildFile ("Bank1.syx").loadFileAsString(), "keep");
    EXPECT_EQ (read (out.getChildFile ("Bank2.syx")), block (presetBytes ("Lead")));

    // Accepted: replaced.
    prompt.answers.push_back (true);
    prompt.files.push_back (out.getChildFile ("Bank1"));
    pane().SaveToBankFile();
    EXPECT_EQ (read (out.getChildFile ("Bank1.syx")), block (presetBytes ("Lead")));

    // A cancelled chooser writes nothing and keeps the export folder.
    const auto before = settings.mruDirectory;
    // Both queued files have been used up, so this chooser counts as cancelled.
    pane().SaveToBankFile();
    EXPECT_EQ (settings.mruDirectory, before);
}

TEST_F (BrowserListComponentTest, ACabBankReaddressesOtherModelsAndLeavesImpulseResponsesOut)
{
    openCabs();
    const std::vector<float> samples (2040, 0.125f);
    const auto write = [this] (const juce::String& name, const juce::MemoryBlock& data)
    { return IRFixture::writeFile (files.getChildFile (name), data).getFullPathName(); };
    // One dump carries model 8 like the simulated device, the other model 3, so the saved bank
    // shows whether the second is readdressed.
    const auto eight = write ("eight.syx", IRFixture::cabDump ("Eight", samples, 8));
    const auto three = write ("three.syx", IRFixture::cabDump ("Three", samples, 3));
    const auto mono = files.getChildFile ("Mono.wav");
    const auto stereo = files.getChildFile ("Stereo.wav");
    ASSERT_TRUE (IRFixture::writeWav (mono, 48000.0, 16, { std::vector<float> (64, 0.1f) }));
    ASSERT_TRUE (
        IRFixture::writeWav (stereo, 48000.0, 16, { std::vector<float> (64, 0.1f), std::vector<float> (64, 0.2f) }));
    scan ({ eight, mono.getFullPathName(), three, stereo.getFullPathName() });
    // Four files give five records: one for each dump, one for the mono file and two for the
    // stereo file, one per channel.
    ASSERT_EQ (recordNames (BANK_TYPE_CABS).size(), 5u);

    const auto out = folder.get().getChildFile ("cabs.syx");
    prompt.files.push_back (out);
    pane().SaveToBankFile();

    // The expected bank holds the two dumps in scan order. "Three" is built again with model 8, so
    // everything apart from the addressing must stay as it was.
    auto expected = IRFixture::cabDump ("Eight", samples, 8);
    const auto readdressed = IRFixture::cabDump ("Three", samples, 8);
    expected.append (readdressed.getData(), readdressed.getSize());
    EXPECT_EQ (read (out), expected);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, UserPrompt::Icon::info);
    EXPECT_TRUE (prompt.shown[0].text.contains ("3 entries were left out")) << prompt.shown[0].text;

    // Only impulse responses: nothing is written.
    paneList().SetCellSelectionState (-1, false, false, false);
    const auto& records = pane().GetRecords (BANK_TYPE_CABS);
    // The record index can serve as a cell index here because no search or favourites filter is
    // active.
    for (int i = 0; i < records.size(); ++i)
        if (records[i]->fileType == BROWSER_FILE_CAB_SYSEX)
            paneList().SetCellSelectionState (i, true, false, false);
    pane().RemoveSelectedItems();
    // The three impulse responses are left, the same three that the message above counted as left
    // out.
    ASSERT_EQ (records.size(), 3);
    const auto nothing = folder.get().getChildFile ("nothing.syx");
    prompt.files.push_back (nothing);
    pane().SaveToBankFile();
    EXPECT_FALSE (nothing.exists());
    EXPECT_TRUE (shows ("Nothing was saved."));
}

TEST_F (BrowserListComponentTest, TheItemMenuEnablesBySelectionAndRunsTheChoice)
{
    openPresets();
    scan (writePresets ({ "One", "Two", "Three" }));

    // The menu is built anew for each selection, and the helper returns the id and enabled state
    // of its items. Later Choose calls act on the menu opened last.
    const auto enabledFor = [this] (std::initializer_list<int> selection)
    {
        selectInPane (selection);
        pane().HandleListPopupMenu();
        std::vector<std::pair<int, bool>> enabled;
        for (const auto& item : TestGui::RecordingMenuPresenter::Items (menus.Last().menu))
            enabled.emplace_back (item.id, item.enabled);
        return enabled;
    };

    using Row = std::vector<std::pair<int, bool>>;
    EXPECT_EQ (
        enabledFor ({}),
        (Row { { 2207, false }, { 2208, false }, { 2209, false }, { 2213, false }, { 2215, false }, { 2224, false } }));
    EXPECT_EQ (
        enabledFor ({ 1 }),
        (Row { { 2207, true }, { 2208, true }, { 2209, true }, { 2213, true }, { 2215, true }, { 2224, true } }));
    // With two records selected, 2213 and 2224 are disabled, while the other items accept any
    // non-empty selection.
    EXPECT_EQ (
        enabledFor ({ 0, 2 }),
        (Row { { 2207, true }, { 2208, true }, { 2209, true }, { 2213, false }, { 2215, true }, { 2224, false } }));

    // The application's keys label their items.
    const auto items = TestGui::RecordingMenuPresenter::Items (menus.Last().menu);
    EXPECT_EQ (items.front().text, "Mark selected as Favorite(s)");
    using Keys = std::vector<std::pair<int, juce::String>>;
    Keys keys;
    // Separators have no command, so they are skipped to keep the pairs in step with the real
    // items.
    for (juce::PopupMenu::MenuItemIterator it (menus.Last().menu); it.next();)
        if (! it.getItem().isSeparator)
            keys.emplace_back (it.getItem().itemID, it.getItem().shortcutKeyDescription);
    EXPECT_EQ (keys,
               (Keys { { 2207, "F" }, { 2208, "U" }, { 2209, "spacebar" }, { 2213, {} }, { 2215, {} }, { 2224, {} } }));

    menus.Choose (2224); // disabled for two
    EXPECT_TRUE (revealed.empty());
    // The menu still belongs to the selection of cells 0 and 2, so both records are marked.
    menus.Choose (2207);
    EXPECT_TRUE (pane().GetRecords (BANK_TYPE_PRESETS)[0]->favourite);
    EXPECT_TRUE (pane().GetRecords (BANK_TYPE_PRESETS)[2]->favourite);

    enabledFor ({ 1 });
    menus.Choose (2224);
    ASSERT_EQ (revealed.size(), 1u);
    EXPECT_EQ (revealed[0], files.getChildFile ("Two.syx"));
    // Cell 1 is still selected after its file was shown, so this choice deletes "Two".
    menus.Choose (2215);
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "One", "Three" }));
}

TEST_F (BrowserListComponentTest, AuditionMarksTheRecordAndTheMarkSurvivesARedisplay)
{
    openPresets();
    scan (writePresets ({ "One", "Two", "Three" }));
    int broadcasts = 0;
    struct Counter : juce::ChangeListener
    {
        int& count;
        explicit Counter (int& c) : count (c) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } counter (broadcasts);
    // Change messages are delivered through the message queue, so the count is read after a
    // dispatch.
    pane().addChangeListener (&counter);

    selectInPane ({ 1 });
    EXPECT_TRUE (paneList().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (pane().GetChangeCode(), BrowserListComponent::changeCodeAudition);
    EXPECT_EQ (broadcasts, 1);
    // The list marks the auditioned record as its default selection, given as a cell index.
    EXPECT_EQ (paneList().GetDefaultSelection(), 1);

    search ("T");
    EXPECT_EQ (paneList().GetDefaultSelection(), 0); // "Two" is first of "Two", "Three"
    const auto& records = pane().GetRecords (BANK_TYPE_PRESETS);
    // Rebuilding the list must carry the one mark along: the cell moved from 1 to 0, but the
    // record is the same.
    EXPECT_EQ (std::count_if (records.begin(), records.end(), [] (auto* r) { return r->auditioned; }), 1);

    // A record whose file went away is not auditioned; selection changes audition only with auto-audition.
    files.getChildFile ("Three.syx").deleteFile();
    // Under the search "T" cell 1 is "Three", whose file has just been deleted, so the double
    // click causes no broadcast.
    selectInPane ({ 1 });
    pane().HandleListDoubleClick();
    paneList().SetCellSelectionState (0, true, true, true);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (broadcasts, 1);
    pane().SetAutoAudition (true);
    paneList().SetCellSelectionState (1, true, true, true);
    paneList().SetCellSelectionState (0, true, true, true);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    // One more broadcast arrives although two cells were selected: "Three" has no file any more,
    // so "Two" is the one that can be auditioned.
    EXPECT_EQ (broadcasts, 2);

    pane().ClearAudition();
    EXPECT_EQ (paneList().GetDefaultSelection(), -1);
    EXPECT_TRUE (std::none_of (records.begin(), records.end(), [] (auto* r) { return r->auditioned; }));
    // The listener is a local variable and the pane outlives it, so it must be removed before the
    // test returns.
    pane().removeChangeListener (&counter);
}

TEST_F (BrowserListComponentTest, DropsFromTheSlotListAreRefusedWithAWarning)
{
    openPresets();
    scan (writePresets ({ "One", "Two" }));

    // The source cell comes from the slot list and the target from the pane, which is what sets
    // this drop apart from reordering.
    paneList().DragNDrop_InitiateDrop (paneList().GetCellByIndex (0), &cell (3), DRAG_ACTION_MOVE, DRAG_INSERT_BEFORE);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
    EXPECT_EQ (prompt.shown[0].text, "Dragging from the memory locations to the Browser is not currently supported.");
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "One", "Two" }));

    // The pane itself takes only the registered drags, and refuses them too.
    const juce::DragAndDropTarget::SourceDetails fromSlots ("Brek-Manage Cell", &cell (3), {});
    const juce::DragAndDropTarget::SourceDetails other ("Something Else", &cell (3), {});
    // The two drags differ in their description alone. The pane accepts the slot drag as a target
    // so that it can answer the drop with a warning.
    EXPECT_TRUE (pane().isInterestedInDragSource (fromSlots));
    EXPECT_FALSE (pane().isInterestedInDragSource (other));
    pane().itemDropped (fromSlots);
    EXPECT_EQ (prompt.shown.size(), 2u);
}

TEST_F (BrowserListComponentTest, DroppedFilesOpenTheScanDialogAppendingWhileShiftIsHeld)
{
    openPresets();
    scan (writePresets ({ "Old" }));
    // The file is written but not scanned, so "New" can enter the list through a drop and in no
    // other way.
    const auto dropped = writePresets ({ "New" });

    // The order matters: with Shift, "New" joins "Old", and without it the result replaces both.
    // The other way round, "Old" would be gone before the append was tested.
    for (const bool shift : { true, false })
    {
        const TestGui::ScopedModifierKeys keys (shift ? juce::ModifierKeys::shiftModifier : 0);
        paneList().filesDropped (dropped, 10, 40);
        ASSERT_TRUE (TestGui::DispatchPendingMessages());
        EXPECT_TRUE (scanDialog.isVisible()) << shift;
        EXPECT_EQ (scanDialog.GetAppendEntriesFlag(), shift);
        ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
        scanDialog.HideDlg (false);
        ASSERT_TRUE (TestGui::DispatchPendingMessages());
        EXPECT_EQ (recordNames(),
                   shift ? (std::vector<juce::String> { "Old", "New" }) : (std::vector<juce::String> { "New" }));
    }
}

TEST_F (BrowserListComponentTest, ScanResultsReplaceOrAppendAndTheRecursiveChoiceIsKept)
{
    openPresets();
    search ("x");
    scan (writePresets ({ "A", "B" }));
    // A search for "x" would hide the new records, so accepting a scan clears the search text.
    EXPECT_TRUE (pane().GetSearchText().isEmpty());
    scan (writePresets ({ "C" }));
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "C" }));
    scan (writePresets ({ "D", "E" }), true);
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "C", "D", "E" }));
    EXPECT_EQ (shownNames(), recordNames());

    // A discarded scan changes nothing; the dialog's recursive box becomes the setting.
    settings.browserRecurseDirectories = true;
    ASSERT_TRUE (pane().ShowChooserDlg (writePresets ({ "F" }), false));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
    scanDialog.HideDlg (true);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    // Passing true to HideDlg discards the finished scan, so "F" does not reach the list although
    // its file exists.
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "C", "D", "E" }));

    ASSERT_TRUE (pane().ShowChooserDlg ({}, false));
    // The notification is sent synchronously, so the box's new state is in effect before the scan
    // starts.
    scanDialog.GetRecursiveBox()->setToggleState (false, juce::sendNotificationSync);
    prompt.files.push_back (files);
    scanDialog.HandleBrowseButton();
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
    scanDialog.HideDlg (false);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_FALSE (settings.browserRecurseDirectories);
    // The folder now holds A to F, one file for each preset written in this test. The scan
    // replaces the old list with these six.
    EXPECT_EQ (recordNames().size(), 6u);

    // The lists are per bank type.
    pane().SetBankType (BANK_TYPE_CABS);
    pane().RefreshBrowser (SORT_OPTION_NONE);
    // The presets are still held under their own type; the cab list has had no scan and is empty.
    EXPECT_EQ (pane().GetItemCount (false), 0);
}

TEST_F (BrowserListComponentTest, OpenBankFileScansTheChosenFileIntoTheList)
{
    openPresets();
    scan (writePresets ({ "Old" }));
    const auto bankFile = files.getChildFile ("two.syx");
    // Two dumps in one file must come out as two records, in file order.
    const auto bank = presetBytes ("X") + presetBytes ("Y");
    bankFile.replaceWithData (bank.data(), bank.size());

    settings.mruDirImport = files.getFullPathName();
    prompt.files.push_back (bankFile);
    pane().OpenBankFile();
    EXPECT_EQ (prompt.choosersShown.back(), "Import Preset");
    EXPECT_EQ (prompt.chooserStarts.back(), files);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
    scanDialog.HideDlg (false);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    // Opening a bank replaces the list, so "Old" is gone.
    EXPECT_EQ (recordNames(), (std::vector<juce::String> { "X", "Y" }));
    // The import setting holds the folder of the chosen file and not the path of the file itself.
    EXPECT_EQ (settings.mruDirImport, files.getFullPathName());
}
