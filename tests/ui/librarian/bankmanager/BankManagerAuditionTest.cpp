/*
 * Hands preset and cab records to the bank manager window and compares what the simulated device
 * and the list cells hold afterwards. Most tests open a list, start an action, call settle() to
 * let the resulting traffic finish, and only then read the results, so checks placed before
 * settle() look at the state in between. The first fixture passes records built in memory straight
 * to the window. The second derives from it and sends the same dumps through files, a scan and the
 * browser pane, so both routes share one set of expected values.
 */
#include "BankManagerWindowFixture.h"

#include <algorithm>

// Auditions of browser entries, the scratchpad drop-down and the hand-off to Cab Easy Setup, against the
// simulated XJ5 through the real engine and sequencer.

namespace
{
    // The device numbers its cabs with the factory ones first, then the user cabs, then the
    // scratchpads. The cab list in these tests starts at the user cabs instead, so the third
    // scratchpad is firstScratchpad + 2 as a parameter value but userCabs + 2 as a list slot.
    constexpr int firstScratchpad = SimulatedXJ5::factoryCabs + SimulatedXJ5::userCabs;

    // Builds a record in memory. The path is only a label, as no file is written here; the bytes
    // to audition are in the dump.
    std::unique_ptr<BROWSER_DATA> presetEntry (int number, const juce::String& name)
    {
        auto entry = std::make_unique<BROWSER_DATA>();
        entry->fileType = BROWSER_FILE_PRESET_SYSEX;
        entry->name = name;
        entry->filePath = "/presets/" + name + ".syx";
        // The number is split in steps of 128: preset 300 goes in as 2 and 44, preset 301 as 2 and
        // 45.
        entry->dump =
            SimulatedXJ5::presetStream (number / 128, number % 128, SimulatedXJ5::presetValues (number, name));
        return entry;
    }

    // The record takes its name from the cab number, which is how the tests recognise it in a
    // cell: 150 shows up as "User cab 51" and 160 as "User cab 61".
    std::unique_ptr<BROWSER_DATA> cabEntry (int cabinet)
    {
        auto entry = std::make_unique<BROWSER_DATA>();
        entry->fileType = BROWSER_FILE_CAB_SYSEX;
        entry->name = SimulatedXJ5::defaultCabinetName (cabinet);
        entry->filePath = "/cabs/" + entry->name + ".syx";
        entry->dump = SimulatedXJ5::cabinetStream (cabinet, SimulatedXJ5::cabinetWords (cabinet));
        return entry;
    }
} // namespace

struct BankManagerAudition : BankManagerWindow
{
    // The preset's mono Cab block takes cab 7 with microphone 4, so that pointing it at a scratchpad shows.
    void presetWithCab()
    {
        // Both values must differ from what Easy Setup writes: 7 is no scratchpad and 4 is not the
        // reset microphone 0. Otherwise an untouched preset could pass for a changed one.
        device.setParameter (108, 0, 7);
        device.setParameter (108, 1, 4);
        // The parameters were set on the device behind the manager's back, so the preset is loaded
        // again before a test relies on them.
        manager.LoadPresetData();
        ASSERT_TRUE (settle());
    }

    // Needs the dialog to be showing already. The button press is followed by pending messages
    // first and device traffic second, because the answer has to be delivered before there is
    // anything to settle. A failed ASSERT leaves only this helper, not the calling test.
    void answerEasySetup (bool ok)
    {
        ASSERT_TRUE (easySetup.isVisible());
        (ok ? easySetup.GetOkButton() : easySetup.GetCancelButton())->ExecuteButtonPress();
        ASSERT_TRUE (TestGui::DispatchPendingMessages());
        ASSERT_TRUE (settle());
    }
};

TEST_F (BankManagerAudition, APresetAuditionLandsInTheEditBufferWithoutStoringIt)
{
    openPresets (5);
    // Copied before the audition, so the later comparison shows that the stored preset 5 is still
    // the same while the edit buffer has changed.
    const auto stored = device.presetData (5);

    window->AuditionEntry (*presetEntry (300, "Audition Lead"), 0);
    ASSERT_TRUE (settle());

    EXPECT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (300, "Audition Lead"));
    EXPECT_EQ (device.presetData (5), stored);
    EXPECT_EQ (device.receivedCount (Op::savePatch), 0);
    EXPECT_EQ (list().GetDefaultSelection(), -1) << "the current-preset marker goes";
    EXPECT_TRUE (list().isEnabled());
}

TEST_F (BankManagerAudition, TwoQuickAuditionsEndWithTheLatestOnTheDevice)
{
    openPresets();

    window->AuditionEntry (*presetEntry (300, "First Try"), 0);
    window->AuditionEntry (*presetEntry (301, "Second Try"), 0); // the first paste still runs
    // Has to be read before settle(): the second entry is held only while the first paste runs,
    // and settling sends it and clears the flag.
    EXPECT_TRUE (window->IsAuditionKept());
    ASSERT_TRUE (settle());

    EXPECT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (301, "Second Try"));
    EXPECT_FALSE (window->IsAuditionKept());
    EXPECT_TRUE (list().isEnabled());
}

TEST_F (BankManagerAudition, ACabAuditionInAScratchpadReachesTheDeviceAndShowsInItsCellUnmarked)
{
    openCabs();
    // The window takes a scratchpad counted from 0, so the 2 passed below means the third one,
    // which the list holds right behind the user cabs.
    const int slot = userCabs + 2;

    window->AuditionEntry (*cabEntry (150), 2);
    ASSERT_TRUE (settle());

    EXPECT_EQ (device.uploadedCabinet (slot), SimulatedXJ5::cabinetWords (150));
    EXPECT_EQ (name (slot), "User cab 51");
    EXPECT_EQ (mark (slot), CELL_UNCHANGED);
    EXPECT_EQ (flags (slot), 0u) << "the save walk leaves a scratchpad alone";
    // A search from the first element finds nothing to save, so -1 covers the whole list and not
    // just this slot.
    EXPECT_EQ (window->GetBankManager().FindNextModifiedElement (0), -1);
    EXPECT_TRUE (device.uploadedCabinet (userCabs).empty()) << "the other scratchpads are untouched";
    EXPECT_TRUE (list().isEnabled());
}

TEST_F (BankManagerAudition, TwoQuickCabAuditionsEndWithTheLatestInTheScratchpad)
{
    openCabs();

    window->AuditionEntry (*cabEntry (150), 0);
    window->AuditionEntry (*cabEntry (160), 0);
    ASSERT_TRUE (settle());

    // Both auditions aim at the same scratchpad, so the content alone tells which one came last:
    // 160 must have replaced 150.
    EXPECT_EQ (device.uploadedCabinet (userCabs), SimulatedXJ5::cabinetWords (160));
    EXPECT_EQ (name (userCabs), "User cab 61");
    EXPECT_FALSE (window->IsAuditionKept());
}

TEST_F (BankManagerAudition, TheThirdItemOfTheScratchpadDropDownRunsItsCommand)
{
    openCabs();

    window->HandleScratchpadDropDown();
    ASSERT_EQ (menus.shown.size(), 1u);
    using Item = TestGui::RecordingMenuPresenter::Item;
    const std::vector<Item> expected { { 1, " Scratchpad 1", true, false },
                                       { 2, " Scratchpad 2", true, false },
                                       { 3, " Scratchpad 3", true, false },
                                       { 4, " Scratchpad 4", true, false } };
    EXPECT_EQ (TestGui::RecordingMenuPresenter::Items (menus.Last().menu), expected);
    auto* button = window->GetModeControl ("cab_scratchpad");
    EXPECT_EQ (menus.Last().options.getTargetComponent(), button);
    EXPECT_EQ (menus.Last().options.getMinimumWidth(), button->getWidth());

    // Menu ids count from 1, and 0 is the result of a menu closed without a choice. That is why
    // the second showing below must leave the command count at 1.
    menus.Choose (3);
    EXPECT_EQ (shell.commands, std::vector<juce::uint32> { 2219 });

    // Dismissed: nothing runs.
    window->HandleScratchpadDropDown();
    menus.Choose (0);
    EXPECT_EQ (shell.commands.size(), 1u);
}

TEST_F (BankManagerAudition, EasySetupOkPointsTheUsedCabsAtTheirScratchpadsWithTheMicrophoneReset)
{
    presetWithCab();
    openCabs();

    window->Browser_ShowEasySetupDlg();
    ASSERT_TRUE (easySetup.isVisible());
    juce::String name;
    manager.getCurrentPresetName (name);
    EXPECT_EQ (easySetup.GetPresetLabel()->getText(), "000: " + name.trim());
    // Cab numbers are shown counting from 1, so the parameter value 7 reads as F008.
    EXPECT_TRUE (easySetup.GetValueLabel (0)->getText().startsWith ("F008: "))
        << easySetup.GetValueLabel (0)->getText();
    EXPECT_FALSE (easySetup.GetRowButton (1)->isEnabled()) << "a mono block: no right channel";
    // The dialog's choices count from 1: item 3 is kept as scratchpad 2 and sent as
    // firstScratchpad + 2.
    easySetup.HandleScratchpadChoice (0, 3); // the third scratchpad instead of the suggested first

    answerEasySetup (true);

    EXPECT_EQ (device.parameterValue (108, 0), firstScratchpad + 2);
    EXPECT_EQ (device.parameterValue (108, 1), 0);
    // The new cab reaches the preset through parameter changes only; nothing is stored on the
    // device.
    EXPECT_EQ (device.receivedCount (Op::savePatch), 0);
    EXPECT_EQ (window->GetEasyCabData().scratchpad[0], 2) << "the choices are kept for the next showing";
    EXPECT_TRUE (list().isEnabled());
}

TEST_F (BankManagerAudition, EasySetupCancelAndNoChangeLeaveThePresetAlone)
{
    presetWithCab();
    openCabs();
    // Taken after the setup has settled, so any later parameter message counts as a change, even
    // one that repeats the present value.
    const auto paramSets = device.receivedCount (Op::paramSet);

    window->Browser_ShowEasySetupDlg();
    answerEasySetup (false);
    window->Browser_ShowEasySetupDlg();
    // Items 1 to 4 are the scratchpads, which makes 5 the entry behind them.
    easySetup.HandleScratchpadChoice (0, 5); // "No Change"
    answerEasySetup (true);

    EXPECT_EQ (device.receivedCount (Op::paramSet), paramSets);
    EXPECT_EQ (device.parameterValue (108, 0), 7);
    EXPECT_EQ (device.parameterValue (108, 1), 4);
}

TEST_F (BankManagerAudition, EasySetupWithoutTheCabCountsSendsNothingAndSaysWhy)
{
    presetWithCab();
    openCabs();
    const auto paramSets = device.receivedCount (Op::paramSet);
    // Set only after the list has opened, so that the list loads normally and just the dialog's
    // answer meets the unknown counts. A scratchpad's cab value is built on those counts.
    manager.cabCountsUnknown = true;

    window->Browser_ShowEasySetupDlg();
    answerEasySetup (true);

    EXPECT_EQ (device.receivedCount (Op::paramSet), paramSets);
    EXPECT_EQ (device.parameterValue (108, 0), 7);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Brek-Manage");
    EXPECT_TRUE (prompt.shown[0].text.contains ("cab list")) << prompt.shown[0].text;
}

TEST_F (BankManagerAudition, TheAutoAuditionSwitchTurnsBothOnAndShowsEasySetupOnceItsBoxIsTicked)
{
    openCabs();
    auto* cabSwitch = dynamic_cast<QORPaintedButton*> (window->GetModeControl ("cab_autoAudition"));
    auto* presetSwitch = dynamic_cast<QORPaintedButton*> (window->GetModeControl ("preset_autoAudition"));
    ASSERT_NE (cabSwitch, nullptr);
    ASSERT_NE (presetSwitch, nullptr);

    // Only the cab switch is pressed; the preset switch has to follow it, as the two show one
    // setting.
    cabSwitch->ExecuteButtonPress();
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (cabSwitch->GetToggleState(), QORPaintedButton::ToggleOn);
    EXPECT_EQ (presetSwitch->GetToggleState(), QORPaintedButton::ToggleOn);
    // Cancel still takes over the ticked box, which is why switching on again further down shows
    // nothing.
    answerEasySetup (false);

    // Shown with its don't-show box ticked (its default): switching on again shows nothing.
    window->Browser_SetAutoAudition (false);
    EXPECT_EQ (presetSwitch->GetToggleState(), QORPaintedButton::ToggleOff);
    window->Browser_SetAutoAudition (true);
    EXPECT_FALSE (easySetup.isVisible());

    // Unticked and accepted, it comes back every time.
    window->Browser_ShowEasySetupDlg();
    easySetup.GetCheckBox()->ExecuteToggle (true, false, false);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    answerEasySetup (true);
    // Auto audition is already on from the call above; asking for it again is enough to bring the
    // dialog back.
    window->Browser_SetAutoAudition (true);
    EXPECT_TRUE (easySetup.isVisible());
}

//==============================================================================
// Through the browser pane: its records come from a real folder scan, its requests and drops reach the
// window as the pane posts them.
struct BankManagerPaneAudition : BankManagerAudition
{
    // A skip here keeps the test body from running, and pane() depends on that because it
    // dereferences the browser pointer without a check.
    void SetUp() override
    {
        if (window->GetBrowser() == nullptr)
            GTEST_SKIP() << "the window holds no browser pane";
        files = folder.get().getChildFile ("files");
        files.createDirectory();
    }

    BrowserListComponent& pane() { return *window->GetBrowser(); }
    QorScrollableListCtrl& paneList() { return *pane().GetListPtr(); }

    juce::String write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = files.getChildFile (name + ".syx");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file.getFullPathName();
    }

    // The scan dialog scans the files to their end and its OK hands the records to the pane.
    void scan (const juce::StringArray& paths)
    {
        // The order matters: the dialog must finish scanning before it is closed, and the records
        // arrive in the pane only once the pending messages have run.
        ASSERT_TRUE (pane().ShowChooserDlg (paths, false));
        ASSERT_TRUE (TestGui::RunMessageLoopUntil ([this] { return ! scanDialog.IsScanning(); }, 20000));
        scanDialog.HideDlg (false);
        ASSERT_TRUE (TestGui::DispatchPendingMessages());
    }

    void scanPresets()
    {
        // The file names A, B and C fix the order in the pane, so the tests can address Lead,
        // Rhythm and Solo as 0, 1 and 2.
        scan ({ write ("A", presetEntry (300, "Pane Lead")->dump), write ("B", presetEntry (301, "Pane Rhythm")->dump),
                write ("C", presetEntry (302, "Pane Solo")->dump) });
        ASSERT_EQ (pane().GetItemCount (false), 3);
    }

    void scanCabs()
    {
        scan ({ write ("A", cabEntry (150)->dump), write ("B", cabEntry (160)->dump) });
        ASSERT_EQ (pane().GetItemCount (false), 2);
    }

    void selectInPane (std::initializer_list<int> indices)
    {
        // Index -1 clears the old selection first; the loop then adds to it cell by cell, which
        // allows gaps such as 0 and 2.
        paneList().SetCellSelectionState (-1, false, false, false);
        for (const int index : indices)
            paneList().SetCellSelectionState (index, true, false, false);
    }

    // A double click on one record, delivered as the pane posts it.
    void audition (int index)
    {
        // The double click acts on the selected record, so the selection comes first. There is no
        // settle() in here, which lets a test start a second audition while the first still runs.
        selectInPane ({ index });
        pane().HandleListDoubleClick();
        ASSERT_TRUE (TestGui::DispatchPendingMessages());
    }

    // The pane's selection dragged onto slot `target`.
    void dropOnSlot (int target)
    {
        // Just the first selected cell travels as the drag source, yet a drop loads every selected
        // record.
        auto* source = paneList().GetFirstSelectedCell();
        ASSERT_NE (source, nullptr);
        cell (target).itemDropped (juce::DragAndDropTarget::SourceDetails ("Brek-Manage Browser", source, {}));
        ASSERT_TRUE (TestGui::DispatchPendingMessages());
    }

    juce::File files;
};

TEST_F (BankManagerPaneAudition, ADoubleClickedPresetLandsInTheEditBufferAndTheLatestOfTwoQuickOnesStays)
{
    openPresets();
    scanPresets();

    audition (0);
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (300, "Pane Lead"));

    audition (1); // sent
    audition (2); // refused while the first paste runs, and kept
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (302, "Pane Solo"));
    EXPECT_EQ (device.receivedCount (Op::savePatch), 0);
}

TEST_F (BankManagerPaneAudition, LoadingASlotByDoubleClickOrMenuTakesTheAuditionMarkerOffThePane)
{
    openPresets (0);
    scanPresets();
    // The marker lives in two places, the list's default selection and a flag on the record, and
    // it counts as gone only when both are clear.
    const auto marked = [this]
    {
        const auto& records = pane().GetRecords (BANK_TYPE_PRESETS);
        return paneList().GetDefaultSelection() >= 0
               || std::any_of (records.begin(), records.end(), [] (auto* record) { return record->auditioned; });
    };

    for (const auto& [slot, fromMenu] : { std::pair { 9, false }, { 12, true } })
    {
        audition (1);
        ASSERT_TRUE (settle());
        ASSERT_TRUE (marked());

        clock.advance (2000);
        select ({ slot });
        if (fromMenu)
            window->HandleListPopupChoice (BKM_LOAD);
        else
            window->HandleListDoubleClick();
        // Read before settle(): the marker must go as soon as the load is requested, not when the
        // device has answered.
        EXPECT_FALSE (marked()) << slot;
        ASSERT_TRUE (settle());
        EXPECT_EQ (device.currentPreset(), slot);
    }
}

TEST_F (BankManagerPaneAudition, TheFirstCabAuditionShowsEasySetupAndCancelStillAuditionsIntoTheChosenScratchpad)
{
    presetWithCab();
    openCabs();
    scanCabs();
    // Counted from 0, so this picks the second scratchpad, list slot userCabs + 1.
    window->Browser_SetScratchpad (1);

    audition (0);
    ASSERT_TRUE (settle());
    ASSERT_TRUE (easySetup.isVisible());
    EXPECT_TRUE (device.uploadedCabinet (userCabs + 1).empty()) << "the audition waits for the dialog";

    // The answer releases the waiting audition, and the settle() inside the helper carries it
    // through to the device.
    answerEasySetup (false);

    EXPECT_EQ (device.uploadedCabinet (userCabs + 1), SimulatedXJ5::cabinetWords (150));
    EXPECT_EQ (name (userCabs + 1), "User cab 51");
    EXPECT_EQ (mark (userCabs + 1), CELL_UNCHANGED);
    EXPECT_EQ (device.parameterValue (108, 0), 7) << "Cancel leaves the preset's cab alone";

    // Shown with its box ticked: the next audition goes straight to the scratchpad.
    audition (1);
    EXPECT_FALSE (easySetup.isVisible());
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.uploadedCabinet (userCabs + 1), SimulatedXJ5::cabinetWords (160));
}

TEST_F (BankManagerPaneAudition, EasySetupOkPointsTheCabAtTheScratchpadBeforeTheWaitingAudition)
{
    presetWithCab();
    openCabs();
    scanCabs();
    window->Browser_SetScratchpad (3);

    audition (1);
    // Item 4 here and Browser_SetScratchpad (3) above name the same scratchpad, one counted from 1
    // and the other from 0, so the preset ends up pointing at the slot that receives the audition.
    easySetup.HandleScratchpadChoice (0, 4);
    answerEasySetup (true);

    EXPECT_EQ (device.parameterValue (108, 0), firstScratchpad + 3);
    EXPECT_EQ (device.parameterValue (108, 1), 0);
    EXPECT_EQ (device.uploadedCabinet (userCabs + 3), SimulatedXJ5::cabinetWords (160));
    EXPECT_TRUE (list().isEnabled());
}

TEST_F (BankManagerPaneAudition, DroppingTwoRecordsOnASlotLoadsBothAndTooFewTargetsLoadNothing)
{
    openPresets();
    scanPresets();

    // Records 0 and 2 leave a gap in the pane, but they land side by side in slots 10 and 11.
    selectInPane ({ 0, 2 });
    dropOnSlot (10);

    EXPECT_EQ (name (10), "Pane Lead");
    EXPECT_EQ (name (11), "Pane Solo");
    EXPECT_EQ (mark (10), CELL_MODIFIED);
    EXPECT_EQ (mark (11), CELL_MODIFIED);
    EXPECT_EQ (name (12), "Preset 012");
    EXPECT_TRUE (cell (10).IsSelected() && cell (11).IsSelected());
    juce::MemoryBlock loaded;
    ASSERT_TRUE (window->GetBankManager().GetMemoryBlock (11, loaded));
    EXPECT_FALSE (loaded.isEmpty());
    EXPECT_TRUE (prompt.shown.empty());

    // Two records need two slots and only the last one, 511, is left. The drop is refused as a
    // whole, so not even the first record is loaded.
    dropOnSlot (SimulatedXJ5::presetCount - 1);
    EXPECT_TRUE (shows ("Unable to complete the drop operation."));
    EXPECT_EQ (name (SimulatedXJ5::presetCount - 1), "Preset 511");
    EXPECT_EQ (mark (SimulatedXJ5::presetCount - 1), CELL_UNCHANGED);
}
