/*
 * Drives the preset picker and the command target together against a simulated device and checks
 * what a user's choice does to the device, the program's names and the picker's visibility. A test
 * connects, opens the picker by a command, a file offer or a direct call, and most then choose an
 * item and let the sequencer settle. Sequencer codes reach the target and then the picker in each
 * tick, while the picker's own messages travel back through the message queue. Results therefore
 * hold only after the queue is dispatched and, where the device is involved, after settling.
 */
#include "CommandSession.h"

#include "device/protocol/QORUtilities.h"
#include "support/Opcodes.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "ui/librarian/picker/Xj5PresetPicker.h"
#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

namespace
{
    // Built on the first call and kept until the process ends, so the sessions share one skin and
    // the engine pointer each picker receives outlives it.
    TestGui::ProgramSkin& Skin()
    {
        static TestGui::ProgramSkin skin;
        return skin;
    }

    // The command target with the program's picker, both fed the sequencer's codes as the main window feeds
    // its listeners; the picker's own messages to the target arrive through the message loop.
    struct PickerSession : CommandSession
    {
        // The target and the views belong to the base, which is built before the picker member
        // exists, so the picker can only be handed over here.
        PickerSession()
        {
            views.picker = &picker;
            target.SetViews (views);
        }

        // One turn of the program's loop. It delivers at most one change code, so several queued
        // codes need several ticks. Messages are dispatched last, so what the picker posted during
        // this turn is handled before the next one.
        void tick()
        {
            if (manager.hasPendingChangeCode())
            {
                const int code = manager.getChangeCode (nullptr, nullptr);
                delivered.push_back (code);
                target.changeListenerCallback (&manager);
                picker.changeListenerCallback (&manager);
                // Sampled right after the picker handled the start of a name fetch, because the
                // list is enabled again by the time a test has settled. Each later fetch
                // overwrites the value.
                if (code == PCC_REFRESH_PRESET_NAMES_BEGIN || code == PCC_REFRESH_CAB_NAMES_BEGIN)
                    disabledWhileFetching = ! picker.GetListControl()->isEnabled();
            }
            forwardPresetNumber();
            manager.ProcessLoop (false);
            manager.Uploader().timerCallback();
            pass();
            clock.advance (10);
            TestGui::DispatchPendingMessages();
        }

        // Runs until no state machine is triggered, and returns false if that never happens. Ticks
        // spent confirming the quiet are not counted, so one pass may take 11 ticks: ten to
        // confirm and, if work appeared meanwhile, one more.
        bool settle (int maxTicks = 5000)
        {
            for (int i = 0; i < maxTicks; ++i)
            {
                if (! anyTriggered())
                {
                    // A code or message still queued can trigger new work, so a single idle moment
                    // does not count as settled.
                    for (int k = 0; k < 10; ++k)
                        tick();
                    if (! anyTriggered())
                        return true;
                }
                tick();
            }
            return false;
        }

        // The device is put on 130 before the program first queries it, so the later choices of
        // 200 are real changes.
        void connect()
        {
            device.sendPresetChange (130);
            pass();
            ASSERT_TRUE (manager.QueryDeviceVersion());
            ASSERT_TRUE (settle());
        }

        // A choice by a click on the item, past the picker's guard after the display.
        void choose (juce::uint32 value)
        {
            clock.advance (1000);
            auto* cell = picker.GetListControl()->GetCellByValue (value);
            ASSERT_NE (cell, nullptr) << value;
            // Saving is driven by an activation of the cell, the other operations by a mouse
            // press. The operation is read at each call, so one helper serves every list.
            picker.HandlePresetSelection (
                cell, picker.GetOperation() == PRESETLIST_OPERATION_SAVE_TO ? LISTCELL_ACTIVATE : LISTCELL_MOUSE_DOWN);
            TestGui::DispatchPendingMessages();
        }

        // The button's state matters only through the audition mode it sets, so that is what is
        // checked once the messages are through.
        void pin (bool on)
        {
            picker.GetPushpin()->SetButtonState (on, true);
            TestGui::DispatchPendingMessages();
            ASSERT_EQ (picker.GetAuditionMode(), on);
        }

        // Order matters from here: the settings need the folder, and the picker takes the
        // addresses of the settings and controls. Members are destroyed in reverse, so the picker
        // goes before what it points to.
        TempFolder temp;
        GlobalConfiguration settings { "in", "out", { temp.get(), temp.get(), temp.get() } };
        ControlManager controls;
        Xj5PresetPicker picker { &Skin().engine, &controls, &settings, nullptr, &manager, clock };
        ScriptedUserPrompt prompts;
        bool disabledWhileFetching = false;
    };
} // namespace

TEST_F (PickerSession, GoToChangesAtOnceAndThePinKeepsThePickerOpen)
{
    connect();
    // The pinned round comes first and closes the picker by Escape, so the second round opens it
    // afresh. It also leaves the device on 201, which makes choosing 200 a change again.
    for (const bool pinned : { true, false })
    {
        ASSERT_TRUE (perform (1117));
        ASSERT_TRUE (picker.isVisible());
        EXPECT_EQ (picker.GetOperation(), PRESETLIST_OPERATION_SHOW_LIST);
        EXPECT_EQ (picker.GetItemCount(), 512);
        ASSERT_TRUE (settle());
        pin (pinned);

        choose (200);
        ASSERT_TRUE (settle());
        EXPECT_EQ (device.currentPreset(), 200) << pinned;
        EXPECT_EQ (picker.isVisible(), pinned);
        if (pinned)
        {
            // A second choice without reopening shows that the pinned picker still accepts
            // choices, not merely that it is visible.
            choose (201);
            ASSERT_TRUE (settle());
            EXPECT_EQ (device.currentPreset(), 201);
            picker.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            TestGui::DispatchPendingMessages();
            ASSERT_TRUE (settle());
            EXPECT_FALSE (picker.isVisible());
            EXPECT_GT (strip.menuUpdates, 0);
        }
    }
}

TEST_F (PickerSession, SaveToAsksAndSavesOnlyOnYes)
{
    connect();
    // The name changes on the device alone, so the program must read the names again before its
    // prompt can quote it.
    device.setPresetName (200, "Target Slot");
    ASSERT_TRUE (manager.RefreshPresetNames (127, 127));
    ASSERT_TRUE (settle());
    juce::String bufferName;
    // Taken before the save, since both the prompt and the saved slot are compared with it.
    manager.getCurrentPresetName (bufferName);

    ASSERT_TRUE (perform (1119));
    ASSERT_TRUE (settle());
    EXPECT_EQ (picker.GetOperation(), PRESETLIST_OPERATION_SAVE_TO);

    // No: nothing saved, the picker stays.
    prompts.answers = { false };
    const auto before = device.presetData (200);
    choose (200);
    ASSERT_TRUE (settle());
    ASSERT_EQ (prompts.shown.size(), 1u);
    EXPECT_EQ (prompts.shown[0].title, "Confirm Save To");
    // With eight presets to a bank, 200 is 25 * 8 + 0, which counted from one is bank 26, preset
    // 1.
    EXPECT_EQ (prompts.shown[0].text,
               "Are you sure you want to replace preset (26-1) \"Target Slot\" with \"" + bufferName.trim() + "\"?");
    EXPECT_TRUE (picker.isVisible());
    EXPECT_EQ (device.presetData (200), before);

    // Yes: saved there, changed to it, closed.
    prompts.answers = { true };
    choose (200);
    ASSERT_TRUE (settle());
    EXPECT_FALSE (picker.isVisible());
    EXPECT_EQ (device.currentPreset(), 200);
    EXPECT_EQ (device.presetName (200).trim(), bufferName.trim());
    juce::String cached;
    // The program's own copy of the name must follow the save too, not just the device's.
    manager.getPresetName (200, cached);
    EXPECT_EQ (cached.trim(), bufferName.trim());
}

TEST_F (PickerSession, ABankWhoseNamesWereNeverReadIsFetchedWithTheControlsDisabled)
{
    connect();
    // Forgets the names read while connecting, so that a bank can be found unread.
    manager.InitializePresetNames();
    device.setPresetName (300, "Fetched Name");

    ASSERT_TRUE (perform (1117));
    ASSERT_TRUE (settle());
    // Counted after the opening has settled, so that only queries caused by the bank change can
    // raise it. Preset 300 lies in the range checked next, 256 to 383.
    const auto namesBefore = device.receivedCount (Op::queryNameByNum);
    ASSERT_FALSE (manager.HavePresetNamesBeenFetched (256, 128));
    // Opening the picker may already have set this through a fetch of its own.
    disabledWhileFetching = false;
    picker.DisplayBank (SELECTOR_BTN_3);
    // Checked before any tick: choosing the bank must itself trigger the fetch.
    EXPECT_TRUE (triggered (PM_REFRESH_PRESET_NAMES));
    ASSERT_TRUE (settle());

    EXPECT_TRUE (disabledWhileFetching);
    EXPECT_TRUE (picker.GetListControl()->isEnabled());
    EXPECT_TRUE (manager.HavePresetNamesBeenFetched (256, 128));
    EXPECT_GT (device.receivedCount (Op::queryNameByNum), namesBefore);
    EXPECT_EQ (picker.GetCurrentSelector(), SELECTOR_BTN_3);
    auto* cell = picker.GetListControl()->GetCellByValue (300);
    ASSERT_NE (cell, nullptr);
    juce::String number, name;
    cell->GetCellText (number, name);
    EXPECT_EQ (name, "Fetched Name");
}

TEST_F (PickerSession, APresetOfABankFileIsPastedAndItsStreamsGoWithTheClose)
{
    connect();
    juce::OwnedArray<juce::MemoryBlock> streams;
    streams.add (new juce::MemoryBlock (SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (0, "First"))));
    streams.add (new juce::MemoryBlock (SimulatedXJ5::presetStream (0, 1, SimulatedXJ5::presetValues (1, "Second"))));
    ASSERT_TRUE (target.OfferFilePresets (streams, { "1-1  ", "1-2  " }, { "First", "Second" }));
    // The target takes the streams over and leaves the caller's array empty.
    EXPECT_TRUE (streams.isEmpty());
    EXPECT_EQ (target.GetSysexStreams().size(), 2);
    ASSERT_TRUE (settle());
    EXPECT_EQ (picker.GetOperation(), PRESETLIST_OPERATION_CHOOSE_FILE);
    EXPECT_TRUE (picker.GetAuditionMode());

    // Items of a file list are valued by their position from zero, so 1 is the second preset.
    choose (1);
    ASSERT_TRUE (settle());
    EXPECT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (1, "Second"));
    EXPECT_TRUE (picker.isVisible()); // auditioning: the user may try another

    picker.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    TestGui::DispatchPendingMessages();
    EXPECT_FALSE (picker.isVisible());
    EXPECT_TRUE (target.GetSysexStreams().isEmpty());
}

// A bundle imported into the edit buffer waits for the strip's save; a preset of a file auditioned in the picker
// takes its place there, so the bundle is no longer pending.
TEST_F (PickerSession, AnAuditionedPresetDropsAPendingBundle)
{
    connect();
    auto preset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
    auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0001, { &preset, &cabinet }));
    ASSERT_TRUE (settle());
    // Without this the final checks would pass even if the import had left nothing pending.
    ASSERT_TRUE (manager.PresetBundle_HasData());

    juce::OwnedArray<juce::MemoryBlock> streams;
    streams.add (new juce::MemoryBlock (SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (0, "One"))));
    streams.add (new juce::MemoryBlock (SimulatedXJ5::presetStream (0, 1, SimulatedXJ5::presetValues (1, "Two"))));
    ASSERT_TRUE (target.OfferFilePresets (streams, { "1-1  ", "1-2  " }, { "One", "Two" }));
    ASSERT_TRUE (settle());
    ASSERT_TRUE (picker.GetAuditionMode());
    choose (1);
    ASSERT_TRUE (settle());
    ASSERT_EQ (device.editBufferData(), SimulatedXJ5::presetValues (1, "Two"));
    picker.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    TestGui::DispatchPendingMessages();

    EXPECT_FALSE (manager.PresetBundle_HasData());
    EXPECT_EQ (manager.PresetBundle_GetCabFlags(), 0);
}

TEST_F (PickerSession, TheCabinetListRecasesFactoryNamesAndShowsEmptyScratchpads)
{
    connect();
    ASSERT_TRUE (manager.RefreshCabNames (true, true, true));
    ASSERT_TRUE (settle());
    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    manager.GetCabNames (names, indexes, false);
    // Splits the list: names below this index are factory ones and get recased, names from it on
    // are shown as read, only trimmed.
    const int userStart = manager.GetUserCabStartIndex();
    ASSERT_GT (userStart, 0);

    // The list as a cabinet drop-down opens it: placeholders, filled by the picker.
    juce::StringArray numbers, placeholders;
    // One row for each named cabinet, then one for each scratchpad, so scratchpad i sits at row
    // names.size() + i.
    for (int i = 0; i < names.size() + SimulatedXJ5::scratchCabs; ++i)
    {
        numbers.add (juce::String (i + 1));
        placeholders.add ("?");
    }
    picker.DisplayPickerList (&target, numbers, placeholders, 0, {}, PRESETLIST_OPERATION_SHOW_LIST,
                              PRESETLIST_TYPE_CABINETS, false, {});
    // Called directly, so the rows are filled from names the manager already holds, with no tick
    // in between.
    picker.HandleRefreshCabinetNames();

    auto factory = names[0].trim();
    ReformatString (factory);
    EXPECT_EQ (picker.GetMasterArrayItem (0)->name, factory);
    EXPECT_EQ (picker.GetMasterArrayItem ((juce::uint32) userStart)->name, names[userStart].trim());
    juce::StringArray scratch;
    juce::Array<juce::uint16> scratchIndexes;
    juce::Array<juce::uint8> formats;
    manager.GetScratchPadCabs (scratch, scratchIndexes, formats);
    for (int i = 0; i < scratch.size(); ++i)
        EXPECT_EQ (picker.GetMasterArrayItem ((juce::uint32) (names.size() + i))->name,
                   scratch[i].trim().isEmpty() ? juce::String ("EMPTY") : scratch[i].trim());
}
