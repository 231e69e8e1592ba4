/*
 * Puts the browser pane of a live window through layout, scanning, commands and closing. Dump
 * files are written to the fixture's folder, read by the scan dialog and held there until its OK
 * hands them to the pane. The checks then read the pane directly and through the window's Browser_
 * calls. A window has to be open before a scan, and pending messages have to be dispatched after
 * the OK before the records are looked at. Preset and cab records live in the pane side by side
 * and outlast a closed window, while the splitter position travels through the settings.
 */
#include "BankManagerWindowFixture.h"

#include "library/irconvert/IRFixtures.h"
#include "library/translator/PresetDumps.h"
#include "ui/toolkit/prompts/PromptStrings.h"

#include <gtest/gtest.h>

// The browser pane in the Brek-Manage window: its place behind the splitter, what opening and closing the
// window do to it, and the commands that reach it through the window.

namespace
{
    // Both accessors dereference what the window hands back without a check, so they need the
    // fixture's window to exist already.
    struct BankManagerBrowserTest : BankManagerWindow
    {
        BrowserListComponent& pane() { return *window->GetBrowser(); }
        QORWindowSplitter& splitter() { return *window->GetSplitter(); }

        // Returns the full paths in the order of the names, and that order matters: the command
        // test sorts by time added and expects the first name back on top. The name is also the
        // file's stem, so a repeated name would overwrite its file and list the path twice.
        juce::StringArray writePresets (const juce::StringArray& names)
        {
            juce::StringArray paths;
            for (const auto& name : names)
            {
                const auto bytes =
                    PresetDumps::presetDump (SimulatedXJ5::model, PresetDumps::patternWords (4096, name.toRawUTF8()));
                const auto file = folder.get().getChildFile (name + ".syx");
                file.replaceWithData (bytes.data(), bytes.size());
                paths.add (file.getFullPathName());
            }
            return paths;
        }

        juce::StringArray writeCabs (const juce::StringArray& names)
        {
            juce::StringArray paths;
            for (const auto& name : names)
                paths.add (IRFixture::writeFile (folder.get().getChildFile (name + ".syx"),
                                                 IRFixture::cabDump (name, std::vector<float> (2040, 0.1f)))
                               .getFullPathName());
            return paths;
        }

        // Through the scan dialog; its OK reaches the pane through the window.
        void scan (const juce::StringArray& paths)
        {
            // ShowChooserDlg only starts the scan, so the loop pumps messages until the dialog
            // reports that it is done. HideDlg (false) acts as the OK, and the dispatch after it
            // lets the records arrive. A failed ASSERT returns from this helper alone; the calling
            // test runs on.
            ASSERT_TRUE (pane().ShowChooserDlg (paths, false));
            ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
            scanDialog.HideDlg (false);
            ASSERT_TRUE (TestGui::DispatchPendingMessages());
        }

        int paneWidth() { return pane().getWidth(); }
    };
} // namespace

TEST_F (BankManagerBrowserTest, ThePaneFillsTheRoomLeftOfTheSplitterAndTogglingTwiceRestoresIt)
{
    // Has to be set before opening, because the splitter takes its place from the settings at that
    // moment.
    settings.browserSplitterPreset = 0.25;
    openPresets();
    const auto shown = pane().getBounds();
    EXPECT_GT (shown.getWidth(), 100);
    // Pane, splitter and list must touch without a gap or overlap: each one starts where its left
    // neighbour ends.
    EXPECT_EQ (shown.getRight(), splitter().getX());
    EXPECT_EQ (list().getX(), splitter().getRight());
    EXPECT_TRUE (pane().isVisible());

    // Hiding drives the splitter to 0.0, so the earlier position must be kept elsewhere for the
    // second toggle to bring back the very same bounds.
    window->Browser_ToggleWindow();
    EXPECT_EQ (paneWidth(), 0);
    EXPECT_EQ (splitter().GetPosition(), 0.0);
    window->Browser_ToggleWindow();
    EXPECT_EQ (pane().getBounds(), shown);

    // The position the window closes with is the one it opens with.
    window->Browser_ToggleWindow();
    window->HideDlg();
    ASSERT_TRUE (settle());
    EXPECT_EQ (settings.browserSplitterPreset, 0.0);
}

TEST_F (BankManagerBrowserTest, APaneNeverShownOpensAtTheSplittersDefault)
{
    // A stored 0.0 leaves no earlier position to go back to, so the toggle has to fall back on the
    // splitter's default.
    settings.browserSplitterPreset = 0.0;
    openPresets();
    EXPECT_EQ (paneWidth(), 0);
    window->Browser_ToggleWindow();
    EXPECT_GT (splitter().GetDefaultPosition(), 0.0);
    EXPECT_NEAR (splitter().GetPosition(), splitter().GetDefaultPosition(), 0.01);
    EXPECT_GT (paneWidth(), 0);
}

TEST_F (BankManagerBrowserTest, APaneNeverShownOpensAtAThirdWithoutADefault)
{
    settings.browserSplitterPreset = 0.0;
    openPresets();
    // Taking the default away after opening leaves neither a stored nor a default position, which
    // is the one case where the third applies.
    splitter().SetDefaultPosition (0.0);
    window->Browser_ToggleWindow();
    EXPECT_NEAR (splitter().GetPosition(), 1.0 / 3.0, 0.01);
}

TEST_F (BankManagerBrowserTest, ReopeningKeepsBothListsAndTheirFavouritesButEmptiesTheSearch)
{
    openPresets();
    scan (writePresets ({ "Lead", "Clean" }));
    // Selects row 1, so the like below lands on "Clean" and leaves "Lead" plain, as the two
    // favourite flags at the end confirm.
    pane().GetListPtr()->SetCellSelectionState (1, true, true, false);
    window->Browser_SetLikeSelection (1);
    window->Browser_DisplayOnlyLikes (true);
    pane().GetSearchField()->setValue ("C");
    window->HideDlg();
    ASSERT_TRUE (settle());
    EXPECT_TRUE (pane().GetSearchText().isEmpty());

    openCabs();
    // The preset records are still held, but the count follows the bank type on show, so a cab
    // window starts at nothing.
    EXPECT_EQ (window->Browser_GetItemCount (false), 0);
    scan (writeCabs ({ "Room" }));
    EXPECT_EQ (window->Browser_GetItemCount (false), 1);
    window->HideDlg();
    ASSERT_TRUE (settle());

    openPresets();
    // The likes filter is a state of the open window and is off again, whereas the favourite flag
    // belongs to the record and survives.
    EXPECT_FALSE (window->Browser_IsDisplayingLikes());
    EXPECT_FALSE (window->Browser_IsAutoAuditionSet());
    EXPECT_EQ (window->Browser_GetItemCount (false), 2);
    const auto& presets = pane().GetRecords (BANK_TYPE_PRESETS);
    EXPECT_FALSE (presets[0]->favourite);
    EXPECT_TRUE (presets[1]->favourite);
    EXPECT_TRUE (pane().GetListPtr()->GetCellByIndex (1)->IsIconDrawn());
    EXPECT_EQ (pane().GetRecords (BANK_TYPE_CABS).size(), 1);
}

TEST_F (BankManagerBrowserTest, BrowserCommandsReachThePaneThroughTheWindow)
{
    openPresets();
    scan (writePresets ({ "B", "C", "A" }));

    // The argument picks the mode: 1 selects all, 0 none and -1 inverts. With row 0 of three
    // selected, inverting leaves rows 1 and 2, hence the count of 2.
    window->Browser_SelectItems (1);
    EXPECT_EQ (window->Browser_GetItemCount (true), 3);
    window->Browser_SelectItems (0);
    EXPECT_EQ (window->Browser_GetItemCount (true), 0);
    pane().GetListPtr()->SetCellSelectionState (0, true, true, false);
    window->Browser_SelectItems (-1);
    EXPECT_EQ (window->Browser_GetItemCount (true), 2);

    // Sorting reorders the records themselves: by name "A" leads, by time added the scan order B,
    // C, A returns. Row 1 below is therefore "C", and C.syx is the file expected to be revealed.
    window->Browser_Sort (SORT_OPTION_NAME);
    EXPECT_EQ (pane().GetRecords (BANK_TYPE_PRESETS)[0]->name, "A");
    window->Browser_Sort (SORT_OPTION_ADDED);
    EXPECT_EQ (pane().GetRecords (BANK_TYPE_PRESETS)[0]->name, "B");

    pane().GetListPtr()->SetCellSelectionState (1, true, true, false);
    window->Browser_ShowInFolder();
    ASSERT_EQ (revealed.size(), 1u);
    EXPECT_EQ (revealed[0], folder.get().getChildFile ("C.syx"));

    // With false only the selected "C" goes, 3 down to 2; with true the rest follows whatever is
    // selected.
    window->Browser_RemoveItems (false);
    EXPECT_EQ (window->Browser_GetItemCount (false), 2);
    window->Browser_RemoveItems (true);
    EXPECT_EQ (window->Browser_GetItemCount (false), 0);

    window->Browser_SetScratchpad (2);
    EXPECT_EQ (window->Browser_GetScratchpad(), 2);
    EXPECT_EQ (pane().GetScratchpad(), 2);

    window->Browser_ShowHelp();
    ASSERT_FALSE (prompt.shown.empty());
    EXPECT_EQ (prompt.shown.back().icon, UserPrompt::Icon::info);
    EXPECT_EQ (prompt.shown.back().title, GetPromptText (99));
    EXPECT_EQ (prompt.shown.back().text, GetPromptText (101));
}

TEST_F (BankManagerBrowserTest, ShiftF3OpensThePanesSearchAndF3TheSlotSearchClosingTheOther)
{
    openPresets();
    const juce::KeyPress f3 (juce::KeyPress::F3Key),
        shiftF3 (juce::KeyPress::F3Key, juce::ModifierKeys::shiftModifier, 0);
    // The second round starts with the slot search still open from F3, so Shift+F3 must close it
    // there, which a first round from a fresh window cannot show.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE (window->keyPressed (shiftF3));
        EXPECT_TRUE (pane().GetSearchField()->isBeingEdited());
        EXPECT_FALSE (window->GetSearchField()->isBeingEdited());

        EXPECT_TRUE (window->keyPressed (f3));
        EXPECT_TRUE (window->GetSearchField()->isBeingEdited());
        EXPECT_FALSE (pane().GetSearchField()->isBeingEdited());
    }
}

TEST_F (BankManagerBrowserTest, ALostConnectionClosesTheScanDialogWithTheWindowAndDiscardsWhatItFound)
{
    openPresets();
    ASSERT_TRUE (pane().ShowChooserDlg (writePresets ({ "One", "Two" }), false));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
    ASSERT_TRUE (scanDialog.isVisible());
    // The found records sit in the dialog at this point; the pane has none until the OK.
    EXPECT_EQ (scanDialog.GetHeldRecordCount(), 2);

    // The order counts: the device goes first, then the engine's list is refreshed and the port
    // check falls due, so that the query really fails before the window is told of it.
    device.unplug();
    engine.RefreshDeviceList();
    checkPortsLater();
    ASSERT_FALSE (engine.QueryMidiConnections());
    window->UpdateMidiConnection (false);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());

    EXPECT_FALSE (window->isVisible());
    EXPECT_FALSE (scanDialog.isVisible());
    EXPECT_EQ (scanDialog.GetChangeCode(), 3);
    EXPECT_EQ (scanDialog.GetHeldRecordCount(), 0);
    EXPECT_TRUE (pane().GetRecords (BANK_TYPE_PRESETS).isEmpty());
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (BankManagerBrowserTest, ClosingAsksBeforeTheScanDialogGoesAndANoKeepsItWithWhatItFound)
{
    const auto paths = writePresets ({ "One", "Two" });
    // No comes first and yes second. The first round's OK adds two records that the pane keeps, so
    // the second starts with those two and must end with them unchanged.
    for (const bool close : { false, true })
    {
        openPresets();
        select ({ 3 });
        window->HandleKeyDelete(); // an unsaved change, so closing asks
        ASSERT_TRUE (pane().ShowChooserDlg (paths, false));
        ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
        ASSERT_EQ (scanDialog.GetHeldRecordCount(), 2);

        const auto held = pane().GetRecords (BANK_TYPE_PRESETS).size();
        const auto from = prompt.shown.size();
        prompt.answers = { close };
        // triggerClick posts its click as a message instead of acting at once, so the loop has to
        // wait for the prompt count to rise.
        window->GetCloseButton()->triggerClick();
        ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return prompt.shown.size() > from; }));
        ASSERT_TRUE (TestGui::DispatchPendingMessages());

        EXPECT_TRUE (prompt.shown[from].text.startsWith ("Warning: if you close Brek-Manage your unsaved changes"))
            << close;
        EXPECT_EQ (window->isVisible(), ! close);
        EXPECT_EQ (scanDialog.isVisible(), ! close);
        EXPECT_EQ (scanDialog.GetHeldRecordCount(), close ? 0 : 2);
        EXPECT_EQ (pane().GetRecords (BANK_TYPE_PRESETS).size(), held) << "nothing taken in without its OK";

        // The kept scan still gives its records to the pane with its OK.
        if (! close)
        {
            scanDialog.HideDlg (false);
            ASSERT_TRUE (TestGui::DispatchPendingMessages());
            EXPECT_EQ (pane().GetRecords (BANK_TYPE_PRESETS).size(), held + 2);
            // The deleted slot is still unsaved, so closing asks again and needs a yes this time.
            prompt.answers = { true };
            window->HideDlg();
        }
        ASSERT_TRUE (settle());
        ASSERT_FALSE (window->isVisible());
    }
}

TEST_F (BankManagerBrowserTest, ScreenshotsOfTheWindowWithThePaneHoldingRecords)
{
    // Presets and cabs keep separate splitter settings, so both are set for the pane to be seen in
    // each mode.
    settings.browserSplitterPreset = 0.3;
    settings.browserSplitterCab = 0.3;
    openPresets();
    scan (writePresets ({ "Crunch Lead", "Clean Chorus", "Ambient Swell", "Metal Rhythm", "Blues Drive" }));
    // Row 1 is liked and row 3 selected afterwards, so the pictures show both states.
    pane().GetListPtr()->SetCellSelectionState (1, true, true, false);
    window->Browser_SetLikeSelection (1);
    pane().GetListPtr()->SetCellSelectionState (3, true, true, false);
    screenshot ("BrowserPresets", 1.0);
    screenshot ("BrowserPresetsScaled", 0.75);

    window->HideDlg();
    ASSERT_TRUE (settle());
    openCabs();
    scan (writeCabs ({ "4x12 Vintage", "2x12 Open Back", "1x12 Tweed" }));
    screenshot ("BrowserCabs", 1.0);
}
