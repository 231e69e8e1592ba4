/*
 * Drives the bank manager window through its whole life: opening on presets or cabs, reacting to
 * sequencer codes, device changes and a lost port, and closing with or without a question. Most
 * tests open the window with a fixture helper, bring about one situation, then check the prompts
 * shown, the window's change code and the messages the simulated device received. Since prompts
 * and device messages pile up during a test, several tests note the current count first and look
 * only at what came later. The last part adds a stepped heartbeat, which lets the program's own
 * tick decisions notice an unplugged device and reconnect to it.
 */
#include "BankManagerWindowFixture.h"

#include "app/HeartbeatDecisions.h"
#include "device/protocol/SysexUtilities.h"
#include "support/gui/ScopedModifierKeys.h"
#include "ui/librarian/bankmanager/BankManagerMenus.h"

// The window itself: opening in both modes, status texts, the change dispatch, the hardware-change guard
// and closing.

namespace
{
    // These are only the beginnings of the full texts and are compared with startsWith, so the
    // wording after them may change without breaking the tests.
    const juce::String resyncPrompt = "Warning: storing or changing presets from the XJ5 or MIDI";
    const juce::String closePrompt = "Warning: if you close Brek-Manage your unsaved changes will be discarded.";
    const juce::String stopQueryPrompt = "Brek-Manage is querying the data necessary";
    const juce::String stopSavePrompt = "Brek-Manage save operation in progress.";

    // The top-level item texts of a menu, submenu titles included.
    juce::StringArray itemTexts (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                texts.add (it.getItem().text);
        return texts;
    }
} // namespace

using BankManagerWindowTest = BankManagerWindow;

TEST_F (BankManagerWindowTest, OpensOnEveryPresetSlotWithTheCurrentPresetMarkedAndItsOwnControls)
{
    openPresets (130);

    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->GetCellCount(), SimulatedXJ5::presetCount);
    EXPECT_EQ (list().GetDefaultSelection(), 130);
    EXPECT_EQ (name (7), "Preset 007");
    EXPECT_EQ (window->GetChangeCode(), 1);
    EXPECT_TRUE (prompt.shown.empty()) << "the backup warning is off";
    EXPECT_TRUE (window->GetModeControl ("preset_autoAudition")->isVisible());
    EXPECT_FALSE (window->GetModeControl ("cab_scratchpad")->isVisible());
    EXPECT_EQ (window->GetMenuBarModel().getMenuBarNames(),
               juce::StringArray ("Browser " + juce::String::charToString ((juce::juce_wchar) 214)));
    const auto menu = itemTexts (window->GetMenuBarModel().getMenuForIndex (0, "Browser"));
    EXPECT_TRUE (menu.contains ("Show / Hide"));
    EXPECT_FALSE (menu.contains ("Audition to"));
    // ASSERT_ rather than EXPECT_, so that a general fault stops at the first wrong slot instead
    // of reporting one failure per slot.
    for (int slot = 0; slot < SimulatedXJ5::presetCount; ++slot)
        ASSERT_EQ (mark (slot), CELL_UNCHANGED);
}

TEST_F (BankManagerWindowTest, OpensOnTheUserCabsFollowedByScratchpadsThatTakeNoDrops)
{
    openCabs();

    EXPECT_EQ (window->GetCellCount(), userCabs + SimulatedXJ5::scratchCabs);
    EXPECT_EQ (list().GetDefaultSelection(), -1);
    // The two cells on either side of the border: the last user cab still takes part in drag and
    // drop, the first scratchpad right after it does not.
    EXPECT_TRUE (cell (userCabs - 1).CanDragAndDrop());
    EXPECT_FALSE (cell (userCabs).CanDragAndDrop());
    EXPECT_TRUE (window->GetModeControl ("cab_scratchpad")->isVisible());
    EXPECT_FALSE (window->GetModeControl ("preset_btnHelp")->isVisible());
    const auto menu = itemTexts (window->GetMenuBarModel().getMenuForIndex (0, "Browser"));
    for (const auto* entry : { "Audition to", "Easy Setup...", "IR Processing Mode", "IR Output Format" })
        EXPECT_TRUE (menu.contains (entry)) << entry;
}

TEST_F (BankManagerWindowTest, TheBackupWarningComesAfterTheListIsFilledWhenTheSettingAsksForIt)
{
    // Turns back on what the fixture switched off. The recorder is constructed after the fixture's
    // own prompt and receives the alerts from then on, which is why the checks read
    // `recorder.shown`.
    settings.promptManagerLoad = true;
    // Starts at -1, a count no list can have, so a warning that never came cannot be mistaken for
    // one that came over an empty list.
    int cellsWhenWarned = -1;
    struct Recorder : ScriptedUserPrompt
    {
        std::function<void()> onAlert;
        void ShowAlert (Icon icon, const juce::String& title, const juce::String& text, const juce::String& b) override
        {
            // The alert is recorded before the callback runs. `onAlert` must be set before
            // anything can raise an alert, because calling an empty std::function throws.
            ScriptedUserPrompt::ShowAlert (icon, title, text, b);
            onAlert();
        }
    } recorder;
    recorder.onAlert = [&] { cellsWhenWarned = window->GetCellCount(); };

    openPresets();

    ASSERT_EQ (recorder.shown.size(), 1u);
    EXPECT_EQ (recorder.shown[0].title, "Brek-Manage");
    EXPECT_TRUE (recorder.shown[0].text.startsWith ("Brek-Manage is reliable and robust"));
    EXPECT_EQ (cellsWhenWarned, SimulatedXJ5::presetCount);
}

TEST_F (BankManagerWindowTest, StatusLineCountsTheSelectionAndTheSearchItsMatches)
{
    openPresets();

    struct Case
    {
        std::initializer_list<int> selection;
        const char* status;
    };
    for (const auto& [selection, status] :
         std::initializer_list<Case> { { {}, "" }, { { 4 }, "1 item selected" }, { { 4, 5, 9 }, "3 items selected" } })
    {
        select (selection);
        // Sets the first cell to the state it already has, but with the last argument true where
        // select() passes false. For the empty selection it clears slot 0, which is not selected
        // anyway, so `selection.begin()` is never read when there is nothing in it.
        list().SetCellSelectionState (selection.size() > 0 ? *selection.begin() : 0, selection.size() > 0, false, true);
        TestGui::DispatchPendingMessages();
        EXPECT_EQ (window->GetStatusText(), status);
    }

    struct SearchCase
    {
        const char* text;
        const char* status;
    };
    // "Preset 00" matches the ten names from Preset 000 to Preset 009, while the full number
    // matches one. An empty search clears the status instead of reporting a count.
    for (const auto& [text, status] : std::initializer_list<SearchCase> { { "Preset 007", "1 matching item" },
                                                                          { "no such name", "0 matching items" },
                                                                          { "Preset 00", "10 matching items" },
                                                                          { "", "" } })
    {
        window->ExecuteSearch (text);
        EXPECT_EQ (window->GetSearchStatusText(), status) << text;
    }
}

TEST_F (BankManagerWindowTest, SequencerCodesTurnTheControlsOffForTheirSequenceAndTheStatusBackOnAtItsEnd)
{
    openPresets();
    // One selected cell gives the status line something to come back to: "1 item selected" can
    // only reappear if the count is worked out again.
    select ({ 2 });

    struct Case
    {
        int code;
        bool enabled;
        const char* status;
    };
    // The codes come in pairs, an even one that starts a sequence and the odd one after it that
    // ends it. Each end code thus meets controls that were just turned off. Code 17 stands last
    // because it leaves the controls on but empties the status, which 119 has just filled.
    const Case cases[] = {
        { 28, false, "" },  { 29, true, "1 item selected" },  { 30, false, "" },  { 31, true, "1 item selected" },
        { 50, false, "" },  { 51, true, "1 item selected" },  { 64, false, "" },  { 65, true, "1 item selected" },
        { 70, false, "" },  { 71, true, "1 item selected" },  { 104, false, "" }, { 105, true, "1 item selected" },
        { 116, false, "" }, { 117, true, "1 item selected" }, { 112, false, "" }, { 113, true, "1 item selected" },
        { 114, false, "" }, { 115, true, "1 item selected" }, { 118, false, "" }, { 119, true, "1 item selected" },
        { 17, true, "" },
    };
    for (const auto& c : cases)
    {
        // The last argument is true for the even start codes and false for the odd ones: 28 % 2 is
        // 0, so true; 29 % 2 is 1, so false.
        window->HandleSequencerChange (c.code, true, c.code % 2 == 0);
        EXPECT_EQ (window->GetSaveButton()->isEnabled(), c.enabled) << c.code;
        EXPECT_EQ (list().isEnabled(), c.enabled) << c.code;
        // Closing has to stay possible during every sequence, so this button is expected to be
        // enabled even where the others are not.
        EXPECT_TRUE (window->GetCloseButton()->isEnabled()) << c.code;
        EXPECT_EQ (window->GetStatusText(), c.status) << c.code;
    }

    // The main window's pause turns them off while the outgoing queue is held.
    shell.changeCode = 1;
    // The shell sends the same code both times; only the engine's paused state differs. The window
    // therefore has to read that state when the message arrives, and it must be set before the
    // message is sent.
    engine.PauseOutgoingMessages (true);
    shell.sendSynchronousChangeMessage();
    EXPECT_FALSE (window->GetSaveButton()->isEnabled());
    engine.PauseOutgoingMessages (false);
    shell.sendSynchronousChangeMessage();
    EXPECT_TRUE (window->GetSaveButton()->isEnabled());
}

TEST_F (BankManagerWindowTest, TheSplitterLaysTheListOutBesideTheBrowserPlace)
{
    openPresets();
    // Taken before the splitter moves, as the reference: only the left edge may shift, while the
    // right edge and the top stay where they were.
    const auto closed = list().getBounds();
    window->GetSplitter()->SetPosition (0.5, true);
    TestGui::DispatchPendingMessages();

    EXPECT_GT (list().getX(), closed.getX() + 300);
    EXPECT_EQ (list().getRight(), closed.getRight());
    EXPECT_EQ (list().getY(), closed.getY());

    // The splitter position is written to the settings on closing, so it can be checked only after
    // this call. The tolerance leaves room for rounding to whole pixels.
    window->HideDlg();
    EXPECT_NEAR (settings.browserSplitterPreset, 0.5, 0.01) << "kept for the next opening";
}

TEST_F (BankManagerWindowTest, ADeviceChangeRaisesThePromptOnlyAfterTheQuietTime)
{
    openPresets();
    // Every question is now answered with Cancel, so the window stays open once the prompt does
    // appear.
    prompt.defaultAnswer = false;
    window->GetEngine().StampOwnAction();

    // Tests both sides of the limit. With exactly the quiet time gone by since the stamp, the
    // change still counts as the window's own doing; one millisecond more and the prompt is
    // raised.
    clock.advance (BankManagerListContent::ownActionQuietMs);
    window->HandleOutsideHardwareUpdate();
    EXPECT_FALSE (shows (resyncPrompt));

    clock.advance (1);
    window->HandleOutsideHardwareUpdate();
    EXPECT_TRUE (shows (resyncPrompt));
    EXPECT_TRUE (window->isVisible()) << "Cancel proceeds";
    EXPECT_EQ (window->GetChangeCode(), 1);
}

TEST_F (BankManagerWindowTest, ADeviceChangeIsIgnoredInCabModeWithTheSettingOffAndWhileHidden)
{
    settings.promptManagerResync = false;
    openCabs();
    // Ten seconds are long enough for the prompt to appear in the other tests, so its absence here
    // comes from the setting, and further down from the hidden window, not from the quiet time.
    clock.advance (10000);
    window->HandleOutsideHardwareUpdate();
    EXPECT_FALSE (shows (resyncPrompt));

    settings.promptManagerResync = true;
    window->HideDlg();
    clock.advance (10000);
    window->HandleOutsideHardwareUpdate();
    EXPECT_FALSE (shows (resyncPrompt));
}

TEST_F (BankManagerWindowTest, OkOnADeviceChangeClosesForAReloadWithTheModesCode)
{
    // Runs the same steps in both modes. No answer is scripted, so the prompt's default applies,
    // which is OK. The change code goes from 1 while open to 2 for presets or 3 for cabs, and each
    // mode starts the refresh of its own names.
    for (const auto type : { BANK_TYPE_PRESETS, BANK_TYPE_CABS })
    {
        type == BANK_TYPE_PRESETS ? openPresets() : openCabs();
        clock.advance (10000);
        window->HandleOutsideHardwareUpdate();
        EXPECT_FALSE (window->isVisible());
        EXPECT_EQ (window->GetChangeCode(), type == BANK_TYPE_PRESETS ? 2 : 3);
        EXPECT_TRUE (manager.GetStateMachine (PM_LOAD_PRESET).IsTriggered()) << "the current preset is loaded again";
        EXPECT_TRUE (
            manager.GetStateMachine (type == BANK_TYPE_PRESETS ? PM_REFRESH_PRESET_NAMES : PM_REFRESH_CAB_NAMES)
                .IsTriggered());
        // The sequences triggered above must run out before the next round; otherwise a machine
        // left over from the preset round could satisfy the checks of the cab round.
        ASSERT_TRUE (settle());
    }
}

TEST_F (BankManagerWindowTest, CancelOnADeviceChangeResumesAPausedRead)
{
    openPresets();
    select ({ 20, 21 });
    window->HandleKeyCopy (true);
    // Waits until the device has seen a dump request, so that the change arrives while the copy is
    // still reading.
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchDump) > 0; }));
    clock.advance (10000);
    prompt.answers = { false };

    window->HandleOutsideHardwareUpdate();

    EXPECT_TRUE (shows (resyncPrompt));
    // Active straight after the call, with no tick in between: the answer itself resumes the read.
    // That both slots reach the clipboard afterwards shows that nothing was lost by the pause.
    EXPECT_EQ (window->GetEngine().GetReadState(), BankManagerEngine::RUN_ACTIVE);
    ASSERT_TRUE (settle());
    EXPECT_EQ (window->GetClipboardCount(), 2);
}

TEST_F (BankManagerWindowTest, ClosingAsksWhatWouldBeLostAndCancelKeepsEverything)
{
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        juce::String question; // empty: none
    };
    // Each case brings the window into one state and names the question that closing must then
    // raise. The lambdas work on the fixture, so they must run after openPresets().
    const Case cases[] = {
        { "clean", [] {}, {} },
        { "modified",
          [&]
          {
              select ({ 3 });
              window->HandleKeyDelete();
          },
          closePrompt },
        { "reading",
          [&]
          {
              select ({ 30, 31 });
              window->HandleKeyCopy (true);
              ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchDump) > 0; }));
          },
          stopQueryPrompt },
        { "saving",
          [&]
          {
              select ({ 3, 4 });
              window->HandleKeyDelete();
              // Answers the save's own confirmation. The loop below replaces the list before it
              // closes the window, so this answer cannot be taken for the closing question.
              prompt.answers = { true };
              window->GetEngine().HandleSaveButton();
              ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::recallPatch) > 0; }));
          },
          stopSavePrompt },
    };

    for (const auto& c : cases)
    {
        for (const bool ok : { false, true })
        {
            openPresets();
            c.prepare();
            // Noted after prepare(), so prompts raised while getting into the state are not
            // counted as the closing question.
            const auto from = prompt.shown.size();
            prompt.answers = { ok };
            window->HideDlg();
            const bool asked = prompt.shown.size() > from;
            EXPECT_EQ (asked, c.question.isNotEmpty()) << c.what;
            if (asked)
            {
                EXPECT_TRUE (prompt.shown[from].text.startsWith (c.question)) << c.what;
            }
            // The window stays open only if it asked and was told to cancel. A clean window closes
            // for either value of `ok`, since nobody is asked.
            EXPECT_EQ (window->isVisible(), asked && ! ok) << c.what << " ok " << ok;
            // After a cancel the scripted answer is used up, so this second attempt gets the
            // default, OK, and closes the window for the next round.
            if (window->isVisible())
                window->HideDlg();
            ASSERT_TRUE (settle()) << c.what;
            // The clean case never uses its answer; dropping it here keeps it from answering a
            // question in a later round.
            prompt.answers.clear();
            prompt.defaultAnswer = true;
        }
    }
}

TEST_F (BankManagerWindowTest, ClosingRecallsTheMarkedPresetOrTheDevicesOrAsksForIt)
{
    const auto recalls = [&] (size_t from)
    {
        // Bytes 6 and 7 of the message hold the bank and the patch, with 128 patches to a bank.
        // Bank 1 and patch 2 give slot 1 * 128 + 2 = 130.
        std::vector<int> slots;
        for (const auto& message : device.received (Op::recallPatch, from))
            slots.push_back ((int) DecodeIntegerFromBuffer (&message, 6, 1) * 128
                             + (int) DecodeIntegerFromBuffer (&message, 7, 1));
        return slots;
    };

    openPresets (130);
    // Only recalls sent from here on count, so those from opening the window are left out. Exactly
    // one is expected, for the preset marked on opening.
    auto from = device.received().size();
    window->HideDlg();
    ASSERT_TRUE (settle());
    EXPECT_EQ (recalls (from), std::vector<int> { 1 * 128 + 2 });

    juce::uint32 bank = 0, patch = 0;
    // Read before the cabs are opened: that mode has no marked preset, so closing has to fall back
    // on the one the device itself is on.
    ASSERT_TRUE (manager.getCurrentBankPatch (bank, patch));
    openCabs();
    from = device.received().size();
    window->HideDlg();
    ASSERT_TRUE (settle());
    EXPECT_EQ (recalls (from), std::vector<int> { (int) (bank * 128 + patch) });
}

TEST_F (BankManagerWindowTest, ClosingWithoutAConnectionAsksNothingAndSendsNothing)
{
    openPresets (130);
    select ({ 3 });
    window->HandleKeyDelete();

    // This second window is given no `midi` service, which is what makes it unconnected. The
    // fixture's own window stays open beside it with an unsaved change of its own.
    BankManagerListContent::Services services;
    services.skin = &skin().engine;
    services.sequencer = &manager;
    services.settings = &settings;
    services.clock = &clock;
    BankManagerListContent unconnected (shell, services);
    SLC_ITEM item;
    item.name = "Preset 000";
    juce::Array<SLC_ITEM*> items { &item };
    unconnected.DisplayDlg (BANK_TYPE_PRESETS, items, 0, false);
    unconnected.GetList()->SetCellSelectionState (0, true, true, false);
    unconnected.HandleKeyDelete();
    // Taken after the delete, so it measures the closing alone. The ticks run by settle()
    // afterwards would carry anything the close had queued to the device before the counts are
    // compared.
    const auto from = device.received().size();

    unconnected.HideDlg();
    EXPECT_FALSE (unconnected.isVisible());
    EXPECT_TRUE (prompt.shown.empty());
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.received().size(), from);
}

// The window closes with the connection, but says what reached the XJ5; the cab cut off on its way is listed
// as incomplete when the window opens again on the reconnected device.
TEST_F (BankManagerWindowTest, ALostPortDuringACabSaveIsReportedAndTheCutCabIsListedIncompleteAfterwards)
{
    openCabs();
    for (const int slot : { 3, 4, 5 })
    {
        // Puts other cabs into the slots without going through the user interface, slot 3 getting
        // cab 153, slot 4 cab 154 and so on. The cell must be marked modified as well for the slot
        // to be shown as changed.
        window->GetBankManager().SetMemoryBlock (
            slot, SimulatedXJ5::cabinetStream (150 + slot, SimulatedXJ5::cabinetWords (150 + slot)), true);
        window->SetCellModified (slot, CELL_MODIFIED);
    }

    prompt.answers = { true };
    window->GetEngine().HandleSaveButton();
    // The second start message means that the first cab, slot 3, is through and slot 4 has begun.
    // At least six more data messages then put the cut in the middle of slot 4, with slot 5 not
    // yet started.
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::cabirStart) == 2; }));
    const int before = device.receivedCount (Op::cabirData);
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::cabirData) > before + 5; }));

    const auto from = prompt.shown.size();
    losePort();
    // No heartbeat runs in this test, so the window is told of the lost connection directly.
    window->UpdateMidiConnection (false);
    EXPECT_FALSE (window->isVisible());
    ASSERT_TRUE (settle());

    juce::StringArray bankAlerts;
    // Other parts of the program may raise alerts about the lost port too, so only those under the
    // window's own title are counted.
    for (size_t i = from; i < prompt.shown.size(); ++i)
        if (prompt.shown[i].title == "Brek-Manage")
            bankAlerts.add (prompt.shown[i].text);
    ASSERT_EQ (bankAlerts.size(), 1);
    // The numbers shown start at 1, so slots 3, 4 and 5 appear as U004, U005 and U006, one in each
    // of the three states: written, cut off and not written.
    EXPECT_EQ (bankAlerts[0],
               "The connection to the XJ5 was lost during the save.\n\nWritten: U004 \"User cab 4\".\n\nU005 "
               "\"User cab 5\" was being written: the cab in that slot may be incomplete until it is saved "
               "again.\n\nNot written: U006 \"User cab 6\". Their changes were not saved.");

    portBack();
    openCabs();
    // This local `name` hides the fixture's name() helper, so the cell texts are read through the
    // window instead.
    juce::String number, name;
    ASSERT_TRUE (window->GetCellText (4, number, name));
    EXPECT_EQ (name, juce::String (DeviceManager::incompleteCabMark) + SimulatedXJ5::defaultCabinetName (154));
    ASSERT_TRUE (window->GetCellText (3, number, name));
    EXPECT_EQ (name, SimulatedXJ5::defaultCabinetName (153));
    screenshot ("cabs_incomplete_1x", 1.0);
    window->HideDlg();
    ASSERT_TRUE (settle());
}

namespace
{
    // The main window's tick decisions over the fixture's engine, sequencer and window: each tick is the
    // program's, then one engine pass, the engine's port check, its device-list refresh every 2 s, and 10 ms
    // of the clock.
    struct SteppedHeartbeat final : HeartbeatDecisions::World
    {
        explicit SteppedHeartbeat (BankManagerWindow& f) : fixture (f) {}

        void tick()
        {
            // The decisions come first and the engine pass second, so what a tick sends goes out
            // within the same step. The port check follows, and its result is seen by the next
            // tick.
            decisions.Tick();
            fixture.pass();
            fixture.engine.executeConnectionState();
            // Each step moves the clock on by 10 ms, so 200 steps make the 2 s between two
            // refreshes.
            if (++ticks % 200 == 0)
                fixture.engine.RefreshDeviceList();
            fixture.clock.advance (10);
        }

        bool runUntil (const std::function<bool()>& done, int maxTicks = 20000)
        {
            for (int i = 0; i < maxTicks && ! done(); ++i)
                tick();
            return done();
        }

        // Connected (or not) as the ticks see it, with nothing left to run.
        bool settle (bool connected)
        {
            // Both conditions must hold in the same step, because the connection may be seen as
            // changed while sequences it started or cut off are still running.
            return runUntil (
                [&] { return decisions.IsConnected() == connected && ! AnyMachineTriggered (fixture.manager); });
        }

        juce::uint32 Now() override { return fixture.clock.getMillisecondCounter(); }
        bool Ready() override { return true; }
        void DeliverPendingChangeCode() override
        {
            if (fixture.manager.hasPendingChangeCode())
                fixture.manager.sendSynchronousChangeMessage();
        }
        HeartbeatDecisions::EngineState ReadEngineState() override
        {
            auto& engine = fixture.engine;
            return { engine.IsOutgoingPaused(), engine.QueryInputMidiConnection(), engine.QueryOutputMidiConnection(),
                     engine.IsProccessRunning() };
        }
        bool QueryMidiConnections() override { return fixture.engine.QueryMidiConnections(); }
        bool AutoPauseOnResync() override { return false; }
        void ShowMidiLEDs() override {}
        void ShowTempoAndEditLEDs() override {}
        bool QueryDisconnectEditorFlag() override { return fixture.engine.QueryDisconnectEditorFlag(); }
        bool QueryPatchNum (QORSysexMsg::PAYLOAD_PATCHNUM& record, bool& wasExpected) override
        {
            return fixture.engine.QueryPatchNum (&record, &wasExpected);
        }
        bool QueryResyncFlag() override { return fixture.engine.QueryResyncFlag(); }
        bool QueryStatesFlag() override { return fixture.engine.QueryStatesFlag(); }
        void DispatchLiveBroadcasts() override {}
        void RetriggerMidiTraffic() override { fixture.manager.RetriggerMidiTraffic(); }
        bool
        TakePresetNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& record, bool reloadDevicesOwn, bool& devicesOwn) override
        {
            return fixture.manager.TakeDeviceNotice (record, reloadDevicesOwn, devicesOwn);
        }
        bool UpdateFromResync() override { return fixture.manager.UpdateFromResync(); }
        void HandleOutsideHardwareUpdate() override { fixture.window->HandleOutsideHardwareUpdate(); }
        void QueryBlockStates() override { fixture.manager.QueryBlockStates(); }
        void ProcessLoops() override
        {
            // Does the work of the program's timers by hand: one step of the sequencer, then one
            // of its uploader, whose callback is called directly. ProcessStopMode() makes the same
            // sequencer call with true.
            fixture.manager.ProcessLoop (false);
            fixture.manager.Uploader().timerCallback();
        }
        void ProcessStopMode() override { fixture.manager.ProcessLoop (true); }
        void OpenMidiConnections() override
        {
            auto& engine = fixture.engine;
            const auto& name = fixture.device.portName();
            // Each direction is opened only if it is not open yet, so a repeated attempt leaves a
            // working port alone. Processing starts as soon as either one is there.
            const bool input = engine.QueryInputMidiConnection() || engine.openMidiIn (name, false);
            const bool output = engine.QueryOutputMidiConnection() || engine.openMidiOut (name, false);
            if (input || output)
                engine.startProcessing (true, true);
        }
        void PassConnectionToViews (bool connected) override { fixture.window->UpdateMidiConnection (connected); }
        void SetTitlebarIcon (bool) override {}
        bool UpdatePanelShowing() override { return false; }
        void QueryDeviceVersion() override { fixture.manager.QueryDeviceVersion(); }
        bool IsOverlayVisible() override { return false; }
        void DisplayPauseCommWarning() override {}
        bool IsSequenceRunning() override { return fixture.manager.HasRunToFinish(); }
        void ApplyPause (bool) override {}
        bool BankManagerVisible() override { return fixture.window->isVisible(); }
        void ShowQuitRefused() override {}
        bool DisconnectEditor() override { return false; }
        bool UserSavePending() override { return false; }
        void PrepareToClose() override {}
        void RequestClose() override {}

        BankManagerWindow& fixture;
        // Receives this object as its world while the object is still being constructed. `fixture`
        // is declared before it and so is already bound by then.
        HeartbeatDecisions decisions { *this };
        int ticks = 0;
    };
} // namespace

// A save cut by the lost port leaves nothing behind in the sequencer: once the device is back, a preset it
// loads, asked for by the program or chosen on its own panel, is read as after a first connection.
TEST_F (BankManagerWindowTest, AfterAPortLostDuringACabSaveTheReconnectedProgramReadsThePresetsTheDeviceLoads)
{
    SteppedHeartbeat heartbeat (*this);
    // The connection must first be made through the heartbeat, so that its decisions know of it
    // and can notice the loss later.
    ASSERT_TRUE (heartbeat.settle (true));
    openCabs();
    for (const int slot : { 3, 4 })
    {
        window->GetBankManager().SetMemoryBlock (
            slot, SimulatedXJ5::cabinetStream (150 + slot, SimulatedXJ5::cabinetWords (150 + slot)), true);
        window->SetCellModified (slot, CELL_MODIFIED);
    }

    prompt.answers = { true };
    window->GetEngine().HandleSaveButton();
    ASSERT_TRUE (heartbeat.runUntil ([&] { return device.receivedCount (Op::cabirData) > 5; }));

    // Nobody tells the window here: the engine's port check and the tick decisions have to find
    // the loss themselves and pass it on, which closes the window.
    device.unplug();
    ASSERT_TRUE (heartbeat.settle (false));
    EXPECT_FALSE (window->isVisible());
    device.plugIn();
    ASSERT_TRUE (heartbeat.settle (true));

    const auto loaded = [this] (int preset)
    {
        // Compares the name the program holds with the one stored in the device, so it turns true
        // only once the preset has really been read. The program's copy may carry padding, hence
        // the trim.
        juce::String name;
        manager.getCurrentPresetName (name);
        return name.trim() == device.presetName (preset);
    };
    // The argument counts from 1 while the device counts from 0, so asking for 3 loads preset 2.
    ASSERT_TRUE (manager.ChangeBankPreset (3, false, false));
    EXPECT_TRUE (heartbeat.runUntil ([&] { return loaded (2); })) << "a preset button";
    EXPECT_EQ (device.currentPreset(), 2);

    // Now the change starts at the device. Preset 5 differs from the one just loaded, so the wait
    // cannot be met by the earlier read.
    device.sendPresetChange (5);
    EXPECT_TRUE (heartbeat.runUntil ([&] { return loaded (5); })) << "the device's panel";
}

TEST_F (BankManagerWindowTest, ScreenshotsOfBothModesAtOneAndOneAndAHalfTimes)
{
    // Makes no comparison; it writes four images to look at. The deletes give the list modified
    // cells, the search gives it matches, and the status count is updated by hand because select()
    // alone is not relied on for that.
    openPresets (130);
    select ({ 5, 6, 7 });
    window->HandleKeyDelete();
    window->ExecuteSearch ("Preset 01");
    select ({ 5, 6, 7 });
    window->UpdateStatusSelectionCount();
    screenshot ("presets_1x", 1.0);
    screenshot ("presets_1.5x", 1.5);
    // The deletes are still unsaved, so closing raises its question, which the default answer OK
    // lets through before the cabs are opened.
    window->HideDlg();

    openCabs();
    select ({ 2 });
    window->UpdateStatusSelectionCount();
    screenshot ("cabs_1x", 1.0);
    screenshot ("cabs_1.5x", 1.5);
}
