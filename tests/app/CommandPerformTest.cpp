/*
 * Checks the command target in two ways: its static helpers that work out bank steps and build
 * list items are called directly, and its commands are run against a simulated device. In a
 * session test the device is set up first and connectThroughTarget lets the program read it;
 * perform then runs a command by number, triggered tells which state machine it started, and
 * runOut steps the sequence to its end. Only after runOut do the device, the grid's call list and
 * the prompts show the whole result. A change made to the device after connecting is unknown to
 * the program until the preset is loaded again with command 1104.
 */
#include "CommandSession.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "support/Opcodes.h"
#include "ui/toolkit/lists/SLC_ITEM.h"

#include <gtest/gtest.h>

namespace
{
    // The two delays are blocks of one type. The paste and library tests need such a pair, both to
    // paste from one onto the other and to have a type with no block left.
    constexpr juce::uint16 amp = XJ5::ID_DISTORT1;
    constexpr juce::uint16 delay = XJ5::ID_DELAY1;
    constexpr juce::uint16 delay2 = XJ5::ID_DELAY2;
    constexpr juce::uint16 reverb = XJ5::ID_REVERB1;

    // Cells of the test grids.
    constexpr int ampCell = 4;
    constexpr int reverbCell = 8;
    constexpr int emptyCell = 12;
} // namespace

// A step moves eight presets, so the place within the bank is kept. Stepping up from 509 of 512
// gives 517, which wraps to 5; stepping down from 3 gives -5, which wraps to 507. With 384
// presets, stepping up from 380 gives 388, which wraps to 4.
TEST (BankStep, StepsToTheSameSlotOfTheNextOrPreviousBankAndWraps)
{
    struct Case
    {
        int preset, count;
        bool up;
        int expected;
    };
    const Case cases[] = {
        { 509, 512, true, 5 }, { 3, 512, false, 507 }, { 0, 512, true, 8 },    { 503, 512, true, 511 },
        { 8, 512, false, 0 },  { 380, 384, true, 4 },  { 7, 384, false, 511 }, { 511, 512, false, 503 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Xj5CommandTarget::BankStepTarget (c.preset, c.count, c.up), c.expected)
            << c.preset << (c.up ? " up" : " down") << " of " << c.count;
}

// The stripe follows the bank number, preset divided by eight: even banks get the colour and odd
// banks none. Preset 503 is in bank 62 and is coloured, while 511 is in bank 63 and is not.
TEST (BankManagerSlots, PresetsAreStripedPerBankRenamableAndTrimmed)
{
    juce::StringArray names;
    // The blanks around each name are there to be removed: item 9 must come out as "Name 9".
    for (int i = 0; i < 512; ++i)
        names.add ("  Name " + juce::String (i) + "   ");

    const auto items = Xj5CommandTarget::MakePresetItems (names, 0xFF123456);
    ASSERT_EQ (items.size(), 512);

    for (const int i : { 0, 7, 16, 511 - 8 })
    {
        EXPECT_TRUE (items[i]->hasBackgroundColour) << i;
        EXPECT_EQ (items[i]->backgroundColour, 0xFF123456u) << i;
    }
    for (const int i : { 8, 15, 24, 511 })
        EXPECT_FALSE (items[i]->hasBackgroundColour) << i;

    EXPECT_EQ (items[9]->name, "Name 9");
    EXPECT_EQ (items[9]->value, 9u);
    EXPECT_TRUE (items[9]->number.endsWith ("  "));
    EXPECT_TRUE (items[9]->renameAllowed);
    EXPECT_EQ (items[9]->renameMaxLength, 31);
    // The 95 characters allowed in a name are the printable ASCII ones, from the space (32) to the
    // tilde (126).
    EXPECT_EQ (items[9]->renameCharacters.length(), 95);
    EXPECT_EQ (items[9]->renameCharacters[0], ' ');
    EXPECT_EQ (items[9]->renameCharacters.getLastCharacter(), '~');
}

// Both kinds of cabinet share one list and their values run on without a gap, so with 12 user cabs
// the first scratchpad has value 12. User cabs can be renamed and dragged, scratchpads cannot.
TEST (BankManagerSlots, UserCabinetsComeFirstThenScratchPadsWhichAreNeitherDraggedNorRenamed)
{
    juce::StringArray user, scratch { "Pad A ", "Pad B" };
    juce::Array<juce::uint8> userFormats, scratchFormats { 0, 32 };
    for (int i = 0; i < 12; ++i)
    {
        user.add ("Cab " + juce::String (i));
        // The format decides the italics: user cab 2 and the second scratchpad have format 32 and
        // are listed in italics, those with format 0 are upright.
        userFormats.add (i == 2 ? 32 : 0);
    }

    const auto items = Xj5CommandTarget::MakeCabItems (user, userFormats, scratch, scratchFormats);
    ASSERT_EQ (items.size(), 14);

    EXPECT_EQ (items[0]->number, "U01  ");
    EXPECT_EQ (items[11]->number, "U12  ");
    EXPECT_TRUE (items[2]->italic);
    EXPECT_FALSE (items[3]->italic);
    EXPECT_TRUE (items[0]->renameAllowed);
    EXPECT_TRUE (items[0]->dragDropAllowed);

    EXPECT_EQ (items[12]->number, "S001  ");
    EXPECT_EQ (items[12]->name, "Pad A");
    EXPECT_EQ (items[12]->value, 12u);
    EXPECT_FALSE (items[12]->italic);
    EXPECT_TRUE (items[13]->italic);
    EXPECT_FALSE (items[13]->renameAllowed);
    EXPECT_FALSE (items[13]->dragDropAllowed);
}

//==============================================================================
TEST_F (CommandSession, ASupportedDeviceGetsFreshNameTablesAndItsInitialisationAndLeavesTheTargetIdle)
{
    connectThroughTarget();

    EXPECT_TRUE (prompt.shown.empty());
    EXPECT_TRUE (target.IsIdle());
    // Seeing the end code among the delivered ones proves that the initialisation ran through, not
    // just that it was started.
    EXPECT_NE (std::find (delivered.begin(), delivered.end(), PCC_INITIALIZATION_END), delivered.end());
    juce::uint16 preset = 0, scene = 0;
    ASSERT_TRUE (manager.getCurrentPresetNum (preset, scene));
    EXPECT_EQ (preset, 130);
    EXPECT_FALSE (manager.HavePresetNamesBeenFetched (0, 512)) << "names are fetched only when needed";
    EXPECT_GT (strip.menuUpdates, 0);
}

TEST_F (CommandSession, OldFirmwareIsNamedInAWarningAndNothingIsInitialised)
{
    // The version has to be set before connecting, since the check is part of the connection.
    device.setFirmwareVersion (5, 10);
    connectThroughTarget();

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Incompatible Firmware Version");
    EXPECT_TRUE (prompt.shown[0].text.contains ("requires XJ5 firmware version 6.00 or later."));
    // The begin code is looked for here, not the end code, so that an initialisation started and
    // then broken off would fail the test too.
    EXPECT_EQ (std::find (delivered.begin(), delivered.end(), PCC_INITIALIZATION_BEGIN), delivered.end());
    EXPECT_TRUE (target.IsIdle());
}

TEST_F (CommandSession, CommandsAreDisabledWhileASequenceRunsAndEnabledAfterIt)
{
    connectThroughTarget();
    EXPECT_TRUE (enabled (1100));

    // Fetching a single name is a short sequence, yet three steps do not finish it, so the checks
    // that follow meet the target while it is busy.
    ASSERT_TRUE (manager.RefreshPresetNames (127, 127));
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_FALSE (target.IsIdle());
    EXPECT_FALSE (enabled (1100));
    // Command 1404 stays available during a sequence, unlike 1100.
    EXPECT_TRUE (enabled (1404));

    ASSERT_TRUE (runOut());
    EXPECT_TRUE (target.IsIdle());
    EXPECT_TRUE (enabled (1100));
}

// Each case checks the machine right after the command, before any step, and then runs the
// sequence out. Without that the next command would meet a busy target, which disables commands
// such as 1100.
TEST_F (CommandSession, EachSequencerCommandTriggersItsOperation)
{
    connectThroughTarget();
    grid.select (ampCell, amp);

    struct Case
    {
        int command;
        PRESET_MACHINE machine;
    };
    const Case cases[] = {
        { 1100, PM_CLEAR_PRESET },  { 1101, PM_INITIALIZE_PRESET },  { 1104, PM_LOAD_PRESET },
        { 1105, PM_RECALL_PRESET }, { 1118, PM_SAVE_PRESET },        { 1111, PM_CHANGE_SCENE },
        { 1123, PM_CHANGE_PRESET }, { 1124, PM_CHANGE_PRESET },      { 1403, PM_REFRESH_CONFIG },
        { 1201, PM_BLOCK_COPY },    { 1206, PM_BYPASS_BLOCK },       { 1214, PM_SCENE_BLOCK_BYPASS },
        { 1207, PM_SET_XY },        { 1216, PM_SCENE_BLOCK_SET_XY }, { 1211, PM_MOVE_BLOCK },
        { 1803, PM_XY_CLIPBOARD },  { 2402, PM_CHANGE_PRESET },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (perform (c.command));
        EXPECT_TRUE (triggered (c.machine)) << c.command;
        ASSERT_TRUE (runOut()) << c.command;
        // The selection is put back after each command, so that the next case starts from the amp
        // cell whatever the last one did to the grid.
        grid.select (ampCell, amp);
    }
    // None of these commands may ask or warn on an unedited preset with a block selected.
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (CommandSession, CutThenPasteOntoABlockOfAnotherTypeFillsAFreeBlockWithTheCutValues)
{
    setDeviceGrid ({ { ampCell, amp }, { reverbCell, reverb } });
    // An unusual value in one parameter shows at the end that the pasted block carries the cut
    // settings and not those of a newly inserted one.
    device.setParameter (amp, 1, 4321);
    connectThroughTarget();

    grid.select (ampCell, amp);
    // Cut is a copy followed by a delete. The grid is told to remove the block at once, but the
    // device's cell is empty only after the sequence has run out.
    ASSERT_TRUE (perform (1200));
    EXPECT_EQ (grid.calls, juce::StringArray ("remove"));
    ASSERT_TRUE (runOut());
    EXPECT_EQ (device.gridCell (ampCell).effectId, 0) << "the cut took the block out";
    EXPECT_EQ (manager.BlockClipboard_GetCopiedEffectId(), amp) << "the copy ran before the delete";

    // The clipboard's Amp replaces the selected Reverb: Amp 1 is free again, so it goes into that cell.
    grid.select (reverbCell, reverb);
    ASSERT_TRUE (perform (1202));
    ASSERT_TRUE (runOut());
    EXPECT_TRUE (grid.calls.contains ("reselect cell " + juce::String (reverbCell)));
    EXPECT_EQ (device.gridCell (reverbCell).effectId, amp);
    EXPECT_EQ (device.parameterValue (amp, 1), 4321);
    EXPECT_TRUE (prompt.shown.empty());
}

// Where the selected block has the clipboard's type, paste writes into it and inserts nothing.
// Where the type differs, a free block of the clipboard's type is needed, and here both delays are
// already in the grid.
TEST_F (CommandSession, PasteReusesABlockOfTheSameTypeOrWarnsWhenEveryBlockOfTheTypeIsPlaced)
{
    setDeviceGrid ({ { ampCell, delay }, { reverbCell, reverb }, { emptyCell, delay2 } });
    connectThroughTarget();

    grid.select (ampCell, delay);
    ASSERT_TRUE (perform (1201));
    ASSERT_TRUE (runOut());

    // The clipboard holds the first delay and the selection is the second: same type, so only the
    // paste machine starts and the block is selected again.
    grid.select (emptyCell, delay2);
    ASSERT_TRUE (perform (1202));
    EXPECT_TRUE (triggered (PM_BLOCK_PASTE));
    EXPECT_FALSE (triggered (PM_INSERT_BLOCK));
    EXPECT_TRUE (grid.calls.contains ("reselect " + juce::String (delay2)));
    ASSERT_TRUE (runOut());

    // A reverb cannot take delay values and no delay is free to replace it. The command still
    // counts as performed, but it ends in a warning and neither machine starts.
    grid.select (reverbCell, reverb);
    ASSERT_TRUE (perform (1202));
    EXPECT_FALSE (triggered (PM_INSERT_BLOCK));
    EXPECT_FALSE (triggered (PM_BLOCK_PASTE));
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Block Paste");
    EXPECT_EQ (prompt.shown[0].text, "Unable to complete Block Paste.\nAll available Delay blocks are in use.");
}

TEST_F (CommandSession, InsertShuntTakesTheNextFreeShuntAndDoesNothingWhenAllAreePlaced)
{
    std::vector<std::pair<int, juce::uint16>> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back ({ i, (juce::uint16) (XJ5::ID_SHUNT_FIRST + i) });
    setDeviceGrid (cells);
    connectThroughTarget();

    grid.select (emptyCell, 0);
    ASSERT_TRUE (perform (1209));
    // The first three shunts are in the grid, so the next free one is ID_SHUNT_FIRST + 3, inserted
    // as 303.
    EXPECT_EQ (grid.calls, juce::StringArray ("insert 303"));

    cells.clear();
    for (int i = 0; i < 36; ++i)
        cells.push_back ({ i, (juce::uint16) (XJ5::ID_SHUNT_FIRST + i) });
    setDeviceGrid (cells);
    // The grid was changed on the device alone. Loading the preset makes the program read it;
    // without this it would still count 33 shunts as free.
    ASSERT_TRUE (perform (1104));
    ASSERT_TRUE (runOut());

    // Emptied so that the earlier insert, and whatever the reload called, do not count against the
    // check that nothing is inserted now.
    grid.calls.clear();
    ASSERT_TRUE (perform (1209));
    EXPECT_TRUE (grid.calls.isEmpty());
    // Called directly, an insert reports a refusal by returning false, both for a shunt already
    // placed and for a number that is no effect.
    EXPECT_FALSE (target.ExecuteInsertEffect (XJ5::ID_SHUNT_FIRST));
    EXPECT_FALSE (target.ExecuteInsertEffect (99)) << "neither a block nor a shunt";
}

TEST_F (CommandSession, SaveDoesNothingWhileThePresetNameIsBeingTyped)
{
    connectThroughTarget();

    strip.nameEdited = true;
    // The command is accepted but starts no save while the name is being edited; once editing
    // ends, the same command saves.
    ASSERT_TRUE (perform (1118));
    EXPECT_FALSE (triggered (PM_SAVE_PRESET));

    strip.nameEdited = false;
    ASSERT_TRUE (perform (1118));
    EXPECT_TRUE (triggered (PM_SAVE_PRESET));
    EXPECT_EQ (strip.bundleDialogs, 0);
}

// With no known state there is nothing to toggle from, so X is the state sent. The request is read
// from the machine's own list before any step, as the sequence would go on to work through it.
TEST_F (CommandSession, ToggleXyOfABlockInAnUnknownStateSetsX)
{
    identify(); // no block states read yet
    grid.select (ampCell, amp);

    ASSERT_TRUE (perform (1207));
    ASSERT_TRUE (triggered (PM_SET_XY));
    const auto& list = manager.GetStateMachine (PM_SET_XY).xyList;
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0].effectId, amp);
    EXPECT_EQ (list[0].state, XJ5::XY_STATE_X);
}

// Connecting fetches no preset names, so the command first starts a refresh and leaves the opening
// pending. The window opens when that refresh ends, with all 512 names and the current preset,
// 130.
TEST_F (CommandSession, ManagePresetsFetchesMissingNamesThenOpensOnceWhenTheRefreshEnds)
{
    connectThroughTarget();
    bankManager.setVisible (false);

    ASSERT_TRUE (perform (1302));
    EXPECT_TRUE (triggered (PM_REFRESH_PRESET_NAMES));
    EXPECT_TRUE (bankManager.opened.empty());
    ASSERT_TRUE (runOut());

    ASSERT_EQ (bankManager.opened.size(), 1u);
    EXPECT_TRUE (bankManager.opened[0].presets);
    EXPECT_EQ (bankManager.opened[0].items, 512);
    EXPECT_EQ (bankManager.opened[0].current, 130);
    EXPECT_EQ (bankManager.opened[0].changePreset, manager.getEditFlag()) << "true exactly when the user was asked";
    // The user is asked once if the preset has unsaved edits, and not at all otherwise.
    EXPECT_EQ (prompt.shown.size(), manager.getEditFlag() ? 1u : 0u);

    // A later refresh with nothing pending opens nothing.
    ASSERT_TRUE (manager.RefreshPresetNames (127, 127));
    ASSERT_TRUE (runOut());
    EXPECT_EQ (bankManager.opened.size(), 1u);
}

TEST_F (CommandSession, AFailedRefreshRunsNothingThatWaitedForIt)
{
    connectThroughTarget();

    ASSERT_TRUE (perform (1302));
    // A second action is set waiting beside the one the command left pending, to show that a
    // failure drops both.
    target.SetPendingAction (Xj5CommandTarget::PendingAction::exportPresetList, true);
    int exports = 0;
    target.GetSlots().ExportPresetList = [&] { ++exports; };
    // Every answer is lost until the refresh gives up.
    for (int i = 0; i < 20 && triggered (PM_REFRESH_PRESET_NAMES); ++i)
    {
        device.injectFault (SimulatedXJ5::Fault::drop);
        // Steps until the device has heard one more message, so that the timeout falls on a
        // request that was really sent. The limits of 50 steps and 20 rounds keep a stalled
        // sequence from hanging the test.
        const auto heard = device.received().size();
        for (int k = 0; k < 50 && device.received().size() == heard; ++k)
            step();
        timeOutRequestInFlight();
    }
    ASSERT_TRUE (runOut());

    EXPECT_TRUE (bankManager.opened.empty());
    EXPECT_EQ (exports, 0);
    // A pending action that outlived the failure would run at the end of some later refresh, long
    // after the user asked for it.
    EXPECT_FALSE (target.IsPendingAction (Xj5CommandTarget::PendingAction::openPresets));
    EXPECT_FALSE (target.IsPendingAction (Xj5CommandTarget::PendingAction::exportPresetList));
    EXPECT_FALSE (triggered (PM_REFRESH_PRESET_NAMES)) << "no refetch";
}

TEST_F (CommandSession, ManageCabsWithOnlyFactoryNamesMissingOpensAtOnce)
{
    connectThroughTarget();
    // The first flag leaves the factory names out. The list shows only user cabs and scratchpads,
    // so their names are enough for it to open without a refresh.
    ASSERT_TRUE (manager.RefreshCabNames (false, true, true));
    ASSERT_TRUE (runOut());

    ASSERT_TRUE (perform (1303));
    EXPECT_FALSE (triggered (PM_REFRESH_CAB_NAMES));
    ASSERT_EQ (bankManager.opened.size(), 1u);
    EXPECT_FALSE (bankManager.opened[0].presets);
    EXPECT_EQ (bankManager.opened[0].items, SimulatedXJ5::userCabs + SimulatedXJ5::scratchCabs);
    // Cabinets have no current entry, unlike presets, hence -1.
    EXPECT_EQ (bankManager.opened[0].current, -1);
}

TEST_F (CommandSession, TheBankManagersReopenCodesWaitForTheNextRefresh)
{
    connectThroughTarget();
    ASSERT_TRUE (manager.RefreshCabNames (false, true, true));
    ASSERT_TRUE (runOut());

    bankManager.code = BankManagerView::changeCodeReopenCabs;
    // The target reads the code when it is notified and only notes that the cabs are to be opened.
    bankManager.sendSynchronousChangeMessage();
    EXPECT_TRUE (target.IsPendingAction (Xj5CommandTarget::PendingAction::openCabs));

    // A refresh of a single cab name is enough to release the waiting action.
    ASSERT_TRUE (manager.RefreshCabName (0));
    ASSERT_TRUE (runOut());
    EXPECT_EQ (bankManager.opened.size(), 1u);
    EXPECT_FALSE (target.IsPendingAction (Xj5CommandTarget::PendingAction::openCabs));
}

TEST_F (CommandSession, HotKeysReachTheDeviceThroughTheCommandManager)
{
    connectThroughTarget();
    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);
    commands.getKeyMappings()->resetToDefaultMappings();

    EXPECT_TRUE (
        commands.getKeyMappings()->keyPressed (juce::KeyPress ('2', juce::ModifierKeys::commandModifier, 0), nullptr));
    ASSERT_TRUE (runOut());
    // Scenes count from 0 on the device, so the key for scene 2 selects number 1.
    EXPECT_EQ (device.currentScene(), 1) << "scene 2";

    const auto reads = device.receivedCount (Op::queryName);
    EXPECT_TRUE (commands.getKeyMappings()->keyPressed (juce::KeyPress (juce::KeyPress::F5Key), nullptr));
    ASSERT_TRUE (runOut());
    EXPECT_GT (device.receivedCount (Op::queryName), reads) << "the preset was read again";
    commands.setFirstCommandTarget (nullptr);
}

TEST_F (CommandSession, BypassOfABlockWhoseBypassModeAModifierDrivesIsRefusedUntilTheModifierHasNoSource)
{
    SimulatedXJ5::Modifier driven;
    driven.effectId = amp;
    driven.paramId = 255; // the bypass mode
    // A first setting other than 0 gives the modifier a source. Set to 0 further down, the
    // modifier stays on the bypass mode but no longer drives it.
    driven.settings[0] = 3;
    device.setModifier (100, driven);
    setDeviceGrid ({ { ampCell, amp } });
    connectThroughTarget();
    grid.select (ampCell, amp);

    ASSERT_TRUE (perform (1206));
    EXPECT_FALSE (triggered (PM_BYPASS_BLOCK));
    EXPECT_EQ (prompt.shown.size(), 1u);

    driven.settings[0] = 0;
    device.setModifier (100, driven);
    // The preset is loaded again so that the program learns of the changed modifier; otherwise the
    // bypass would still be refused.
    ASSERT_TRUE (perform (1104));
    ASSERT_TRUE (runOut());
    ASSERT_TRUE (perform (1206));
    EXPECT_TRUE (triggered (PM_BYPASS_BLOCK));
    ASSERT_TRUE (runOut());
    bool disabled = false;
    EXPECT_FALSE (manager.IsEffectActive (amp, disabled)) << "the engaged block is bypassed";
    EXPECT_EQ (prompt.shown.size(), 1u);
}

// Cut and bypass need a block under the selection, while inserting a shunt is allowed on an empty
// cell. Command 2204 depends on the bank manager being visible, not on the grid.
TEST_F (CommandSession, TheRulesReadTheGridSelectionAndTheBankManager)
{
    setDeviceGrid ({ { ampCell, amp } });
    connectThroughTarget();

    EXPECT_FALSE (enabled (1200));
    EXPECT_FALSE (enabled (1206));
    grid.select (ampCell, amp);
    EXPECT_TRUE (enabled (1200));
    EXPECT_TRUE (enabled (1206));
    grid.select (emptyCell, 0);
    EXPECT_FALSE (enabled (1200));
    EXPECT_TRUE (enabled (1209));

    EXPECT_FALSE (enabled (2204));
    bankManager.setVisible (true);
    EXPECT_TRUE (enabled (2204));
}

TEST_F (CommandSession, LibraryInsertPastesIntoABlockOfItsTypeAndRemembersWhereItWent)
{
    BlockLibraryManager library;
    // The target is given this test's own library, so that the entries made below are the ones it
    // finds by their run-time id.
    target.SetDeviceWorld (&manager, &engine, &effects, &library);
    setDeviceGrid ({ { ampCell, delay }, { reverbCell, reverb }, { emptyCell, delay2 } });
    connectThroughTarget();
    grid.select (reverbCell, reverb);

    const auto values = SimulatedXJ5::presetValues (0, "Hall");
    // Adds an entry of the effect's type and returns its id. Without data the entry can be found
    // but has no parameters to paste.
    const auto saved = [&] (juce::uint16 effect, bool withData)
    {
        auto* entry = library.AddNewBlock (XJ5::GetEffectType (effect));
        if (withData)
            entry->SetParameterMemoryBlock (SimulatedXJ5::blockStream (effect, values));
        return entry->GetRunTimeId();
    };
    const auto reverbEntry = saved (reverb, true);
    const auto delayEntry = saved (delay, true);
    const auto emptyEntry = saved (reverb, false);

    ASSERT_TRUE (target.ExecuteInsertLibraryBlock (reverbEntry));
    EXPECT_TRUE (triggered (PM_BLOCK_PASTE));
    // The library notes which entry went into the block as soon as the paste starts, before the
    // device has the values.
    EXPECT_EQ (library.Association_GetRuntimeId (reverb), reverbEntry);
    ASSERT_TRUE (runOut());
    EXPECT_EQ (device.blockData (reverb), values);
    EXPECT_TRUE (prompt.shown.empty());

    // A full type, an unknown entry and an entry that holds no parameters are refused before any request.
    ASSERT_TRUE (target.ExecuteInsertLibraryBlock (delayEntry));
    ASSERT_TRUE (target.ExecuteInsertLibraryBlock (999));
    ASSERT_TRUE (target.ExecuteInsertLibraryBlock (emptyEntry));
    EXPECT_FALSE (triggered (PM_INSERT_BLOCK));
    EXPECT_FALSE (triggered (PM_BLOCK_PASTE));
    const juce::String notFound ("Unable to complete Block Library Insert.\nLibrary object not found.");
    const std::vector<juce::String> expected { "Unable to complete Block Library Insert.\nAll available Delay blocks "
                                               "are in use.",
                                               notFound, notFound };
    std::vector<juce::String> shown;
    for (const auto& box : prompt.shown)
    {
        EXPECT_EQ (box.title, "Block Libary Insert");
        shown.push_back (box.text);
    }
    EXPECT_EQ (shown, expected);
    // The refused inserts leave the earlier link between the reverb and its entry as it was.
    EXPECT_EQ (library.Association_GetRuntimeId (reverb), reverbEntry);
}
