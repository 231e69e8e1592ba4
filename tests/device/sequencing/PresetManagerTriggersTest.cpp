/*
 * Checks what the manager's trigger calls accept and refuse, and what an accepted call puts into
 * the state machine it starts. A test calls a trigger, reads the machine's state list and work
 * data before the sequencer moves on and, where the outcome counts, drives it with tick() or
 * runToEnd(). The codes recorded by the fixture then show how a run began and ended. Since a
 * pending sequence makes its own trigger refuse, a test that needs the trigger again runs the
 * first sequence out. Later tests feed in notices and replies and look at what the manager keeps.
 */
#include "SequencerFixture.h"

#include "device/protocol/SysexTestSupport.h"

using Code = SequencerFixture::Code;

namespace
{
    struct PresetManagerTriggers : SequencerFixture
    {
        // Copies the state list as it stands at the call, so a test can compare the whole sequence
        // with a literal vector. Some triggers build the list from their arguments, so call this
        // after the trigger of interest.
        std::vector<int> StatesOf (PRESET_MACHINE id) const
        {
            std::vector<int> states;
            const auto& machine = manager.GetStateMachine (id);
            for (int i = 0; i < machine.GetStateCount(); ++i)
                states.push_back (machine.GetStateAt (i));
            return states;
        }

        // Hands out a reference, not a snapshot: what is read through it changes as the sequencer
        // ticks or a later trigger fills the machine again.
        const PresetStateMachine& Machine (PRESET_MACHINE id) const { return manager.GetStateMachine (id); }
    };
} // namespace

TEST_F (PresetManagerTriggers, EveryTriggerRefusesWhileItsSequenceRuns)
{
    // Three arbitrary bytes are enough here, because the paste trigger turns down a null or empty
    // dump but does not look at the contents until its sequence runs.
    const juce::MemoryBlock dump ("abc", 3);
    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> params;
    params.add ({ 106, 1, 2, 1 });

    // Each entry has to start a sequence of its own. The loop below does not tick, so an entry
    // that shared a pending sequence with one above it would already be refused at its first call.
    const std::vector<std::function<bool()>> triggers = {
        [&] { return manager.MuteOutputs (0); },
        [&] { return manager.QueryDeviceVersion(); },
        [&] { return manager.InitializeManager(); },
        [&] { return manager.RefreshPresetNames (127, 127); },
        [&] { return manager.RefreshCabNames (true, false, false); },
        [&] { return manager.RecallPreset (0, 3); },
        [&] { return manager.SavePreset (0, 3); },
        [&] { return manager.ExportPreset (0, 3, EXPORT_OPERATION_SNAPSHOT); },
        [&] { return manager.PastePreset (0, 3, &dump, false); },
        [&] { return manager.ClearPreset(); },
        [&] { return manager.ChangePreset (5, false, false); },
        [&] { return manager.RemoveEffectAtGridOffset (4); },
        [&] { return manager.QueryEffectParameters (106, true); },
        [&] { return manager.SetParameter (106, 1, 2); },
        [&] { return manager.SetMultiParameters (params); },
        [&] { return manager.SetModifier (106, 1, 0, 3); },
        [&] { return manager.SetEffectXyState (106, XJ5::XY_STATE_Y); },
        [&] { return manager.ToggleBypassState (106, true); },
        [&] { return manager.BlockLibrary_QueryBlockData (0); },
        [&] { return manager.SetLayoutParameter (1, 2, 3); },
        [&] { return manager.DeleteUserCab (3); },
    };

    for (size_t i = 0; i < triggers.size(); ++i)
    {
        EXPECT_TRUE (triggers[i]()) << i;
        // The same call with the same arguments is repeated at once, so the pending sequence is
        // what changes the answer from true to false. The streamed index tells which entry failed.
        EXPECT_FALSE (triggers[i]()) << i;
    }
}

TEST_F (PresetManagerTriggers, BlockTriggersRefuseNoBlockAndShunts)
{
    // Block 0 stands for no block. The refused 300, 310 and 335 and the accepted 336 place the
    // upper edge of the shunt range between 335 and 336.
    EXPECT_FALSE (manager.QueryEffectParameters (0, false));
    EXPECT_FALSE (manager.ToggleBypassState (300, true));
    EXPECT_FALSE (manager.SetParameter (335, 1, 1));
    EXPECT_FALSE (manager.BlockLibrary_QueryBlockData (310));
    EXPECT_TRUE (manager.SetParameter (336, 1, 1));
    // An accepted trigger only marks its machine as triggered. No machine counts as running until
    // the sequencer has ticked, so this is null even though SetParameter has just returned true.
    EXPECT_EQ (manager.GetRunningStateMachine(), nullptr);
}

TEST_F (PresetManagerTriggers, APresetChangeWithinASecondOfTheLastOneIsRefused)
{
    // A refused change does not start the one-second wait: the change to 130 on the next line is
    // accepted at the same clock time.
    EXPECT_FALSE (manager.ChangePreset (-1, false, false));
    ASSERT_TRUE (manager.ChangePreset (130, false, false));
    // The preset number is split into bank and patch by 128: 130 is 1 * 128 + 2.
    EXPECT_EQ (Machine (PM_CHANGE_PRESET).bank, 1);
    EXPECT_EQ (Machine (PM_CHANGE_PRESET).patch, 2);
    // The time is taken at the trigger, not at the end of the run, because the second is counted
    // from the trigger.
    const auto triggeredAt = clock.getMillisecondCounter();
    ASSERT_EQ (runToEnd (PM_CHANGE_PRESET), STATE_MACHINE_EXIT_COMPLETED);

    // Running the sequence may already have used part of the second, so only the rest is added:
    // after a run of 200 ms the clock moves on by 800. The run must take no longer than 1000 ms
    // for this to be a step forward.
    clock.advance (1000 - (clock.getMillisecondCounter() - triggeredAt));
    EXPECT_FALSE (manager.ChangePreset (131, false, false));
    // Exactly 1000 ms after the trigger is still refused; 1001 ms is the first accepted time.
    clock.advance (1);
    EXPECT_TRUE (manager.ChangePreset (131, false, false));
}

TEST_F (PresetManagerTriggers, ABankPresetChangeStaysInTheDisplayBankOfTheCurrentPreset)
{
    manager.SetCurrentPreset (130); // shown as 17-3
    ASSERT_TRUE (manager.ChangeBankPreset (5, false, true));
    // Display banks hold eight presets and both numbers count from one. Preset 130 is 16 * 8 + 2,
    // shown as 17-3, so the fifth preset of that bank is 16 * 8 + 4 = 132.
    EXPECT_EQ (Machine (PM_CHANGE_PRESET).bank * 128 + Machine (PM_CHANGE_PRESET).patch, 132);
    EXPECT_TRUE (Machine (PM_CHANGE_PRESET).waitPatchNum);
    EXPECT_EQ (Machine (PM_CHANGE_PRESET).waitTimeMs, 2000u);
}

TEST_F (PresetManagerTriggers, ASceneChangeDuringARunningOneStartsAgainForTheNewScene)
{
    ASSERT_TRUE (manager.ChangeScene (2));
    // The ticks let the first change get under way, so that an index of 0 after the second call
    // shows a restart.
    tick();
    tick();
    ASSERT_TRUE (manager.ChangeScene (5));
    EXPECT_EQ (Machine (PM_CHANGE_SCENE).GetCurrentStateIndex(), 0);
    EXPECT_EQ (Machine (PM_CHANGE_SCENE).scene, 5);

    EXPECT_EQ (runToEnd (PM_CHANGE_SCENE), STATE_MACHINE_EXIT_COMPLETED);
    // The restarted run leaves two pairs of codes. The first 24 is closed by a 25 marked as not
    // successful, then the change to scene 5 sends its own 24 and a successful 25.
    EXPECT_EQ (
        codes,
        (std::vector<Code> { { 24, true, true }, { 25, false, false }, { 24, true, true }, { 25, true, false } }));
}

TEST_F (PresetManagerTriggers, LoadingAPresetRestartsARunningLoadAndForgetsTheOldContent)
{
    // Scene states are stored first so that there is old content to lose; without them the check
    // below would pass on an empty store.
    effects.SetSceneStates (1, { 1, 2 });
    ASSERT_TRUE (manager.LoadPresetData());
    tick();
    tick();
    ASSERT_TRUE (manager.LoadPresetData());

    EXPECT_EQ (Machine (PM_LOAD_PRESET).GetCurrentStateIndex(), 0);
    std::vector<juce::uint32> states;
    // Nothing has ticked since the second trigger, so the old states are gone as soon as the load
    // is asked for, not when new data arrives.
    EXPECT_FALSE (effects.GetSceneStates (1, states));
    EXPECT_EQ (runToEnd (PM_LOAD_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (codes.back(), (Code { 21, true, false }));
}

TEST_F (PresetManagerTriggers, CabinetNameRefreshesRunTheAskedTablesInOrder)
{
    struct Case
    {
        bool factory, user, scratch;
        std::vector<int> states;
    };
    // With all three tables asked for, the single state 8 does the work. Otherwise 9 stands for
    // factory, 10 for user and 12 for scratch, in that order, between the opening 0 and the
    // closing 1.
    const Case cases[] = {
        { true, true, true, { 0, 8, 1 } },
        { false, true, true, { 0, 10, 12, 1 } },
        { true, false, true, { 0, 9, 12, 1 } },
        { true, true, false, { 0, 9, 10, 1 } },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (manager.RefreshCabNames (c.factory, c.user, c.scratch));
        EXPECT_EQ (StatesOf (PM_REFRESH_CAB_NAMES), c.states);
        // The run has to finish before the next case, or its call to RefreshCabNames would be
        // refused and the ASSERT would end the test.
        EXPECT_EQ (runToEnd (PM_REFRESH_CAB_NAMES), STATE_MACHINE_EXIT_COMPLETED);
    }
}

TEST_F (PresetManagerTriggers, AnEffectQuerySelectsTheBlockOnTheDeviceOnlyWhenAsked)
{
    ASSERT_TRUE (manager.QueryEffectParameters (106, true));
    // State 56 is the selection on the device and comes before the query itself, 72. The second
    // call below, made with false, gives the same list without it.
    EXPECT_EQ (StatesOf (PM_QUERY_EFFECT_ALL_PARAMS), (std::vector<int> { 0, 56, 72, 1 }));
    EXPECT_EQ (runToEnd (PM_QUERY_EFFECT_ALL_PARAMS), STATE_MACHINE_EXIT_COMPLETED);

    ASSERT_TRUE (manager.QueryEffectParameters (106, false));
    EXPECT_EQ (StatesOf (PM_QUERY_EFFECT_ALL_PARAMS), (std::vector<int> { 0, 72, 1 }));
    EXPECT_EQ (Machine (PM_QUERY_EFFECT_ALL_PARAMS).effectId, 106);
}

TEST_F (PresetManagerTriggers, ExportsPickTheirMachineByOperation)
{
    struct Case
    {
        EXPORT_OPERATION operation;
        PRESET_MACHINE machine;
        juce::uint32 beginCode;
        int bank;
    };
    // Sysex and bundle export share the begin code 98, so the code alone does not tell the
    // machines apart; the IsTriggered check on the expected machine does. The CSV machine keeps
    // bank 0 although bank 2 is passed in.
    const Case cases[] = {
        { EXPORT_OPERATION_SYSEX, PM_FILE_EXPORT_TO_SYSEX, 98, 2 },
        { EXPORT_OPERATION_CSV, PM_FILE_EXPORT_CSV, 108, 0 },
        { EXPORT_OPERATION_GET_DATA, PM_GET_PRESET_DATA, 104, 2 },
        { EXPORT_OPERATION_SNAPSHOT, PM_FILE_SNAPSHOT, 106, 2 },
        { EXPORT_OPERATION_TEMPLATE, PM_FILE_EXPORT_TO_TEMPLATES, 102, 2 },
        { EXPORT_OPERATION_PRESET_CAB_BUNDLE, PM_EXPORT_PRESET_CAB_BUNDLE, 98, 2 },
    };

    // The value 6 matches none of the operations in the table. The trigger must return false and
    // start nothing, rather than fall back to some default export.
    EXPECT_FALSE (manager.ExportPreset (2, 9, (EXPORT_OPERATION) 6));
    EXPECT_EQ (manager.GetRunningStateMachine(), nullptr);

    for (const auto& c : cases)
    {
        ASSERT_TRUE (manager.ExportPreset (2, 9, c.operation));
        const auto& machine = Machine (c.machine);
        juce::uint32 begin = 0, end = 0;
        machine.GetCodes (begin, end);
        EXPECT_TRUE (machine.IsTriggered()) << c.operation;
        EXPECT_EQ (begin, c.beginCode) << c.operation;
        EXPECT_EQ (machine.bank, c.bank) << c.operation;
        EXPECT_EQ (runToEnd (c.machine), STATE_MACHINE_EXIT_COMPLETED);
    }
}

TEST_F (PresetManagerTriggers, BypassingAllBlocksSetsEveryBlockInTheCellsAndNothingElse)
{
    // Blocks in five cells, shunts in three.
    std::vector<juce::uint16> cells (48, 0);
    // Blocks and shunts are mixed, with empty cells between them, and both the first cell and the
    // last one, 47, are filled so that a walk stopping short at either end is noticed.
    cells[0] = 106;
    cells[4] = 300;
    cells[5] = 108;
    cells[9] = 301;
    cells[12] = 112;
    cells[20] = 302;
    cells[30] = 120;
    cells[47] = 126;
    manager.SetCachedGrid (cells);

    ASSERT_TRUE (manager.BypassAllBlocks (true));
    // The list is filled by the trigger itself, so it can be read without a tick. There is one
    // entry for each block, all with the same parameter, value and operation.
    const auto& list = Machine (PM_BYPASS_ALL_BLOCKS).paramSetList;
    std::vector<int> ids;
    for (const auto& entry : list)
    {
        ids.push_back (entry.effectId);
        EXPECT_EQ (entry.paramId, 255);
        EXPECT_EQ (entry.value, 1);
        EXPECT_EQ (entry.operation, 1);
    }
    // The ids come in cell order. The shunts 300, 301 and 302 and the empty cells leave no
    // entries.
    EXPECT_EQ (ids, (std::vector<int> { 106, 108, 112, 120, 126 }));
}

TEST_F (PresetManagerTriggers, TheGridCarriesTheBlocksEveryPresetHasOutsideTheCells)
{
    manager.SetCachedGrid ({ 106, 0 });
    QORGrid grid;
    ASSERT_TRUE (manager.GetGrid (grid));

    QORGridIterator all;
    all.SetGridObject (&grid);
    all.Reset (false);
    std::vector<int> ids;
    // GetNext writes the next id into its reference argument and returns false at the end, so the
    // loop needs no step expression of its own.
    for (juce::uint16 id = 0; all.GetNext (true, id);)
        ids.push_back (id);
    // The empty second cell does not show up. The blocks 139, 140, 141 and 1 follow those from the
    // cells, though the cached grid never named them.
    EXPECT_EQ (ids, (std::vector<int> { 106, 139, 140, 141, 1 }));
}

TEST_F (PresetManagerTriggers, TriggersFillTheWorkDataAfterStarting)
{
    // The work data is read before any tick, so the values come from the trigger call. A start
    // that cleared them after they were filled would show up here.
    ASSERT_TRUE (manager.SetParameterIncrement (106, 3, false, true));
    EXPECT_EQ (Machine (PM_SET_PARAM).paramAction, 6);
    EXPECT_EQ (runToEnd (PM_SET_PARAM), STATE_MACHINE_EXIT_COMPLETED);

    ASSERT_TRUE (manager.SetModifierIncrement (106, 3, 4, true, false));
    ASSERT_EQ (Machine (PM_SET_MODIFIER).modifierSetList.size(), 1);
    EXPECT_EQ (Machine (PM_SET_MODIFIER).modifierSetList[0].operation, 3);
    EXPECT_EQ (Machine (PM_SET_MODIFIER).modifierSetList[0].settingIndex, 4);

    ASSERT_TRUE (manager.SetPresetTempoToUse (2));
    EXPECT_EQ (Machine (PM_SET_TEMPO_TO_USE).effectId, 141);
    EXPECT_EQ (Machine (PM_SET_TEMPO_TO_USE).paramId, 33);
    EXPECT_EQ (Machine (PM_SET_TEMPO_TO_USE).value, 2);

    const juce::MemoryBlock dump ("dump", 4);
    // Neither refusal leaves the paste machine pending, otherwise the valid paste after them would
    // be refused too.
    EXPECT_FALSE (manager.PastePreset (0, 1, nullptr, true));
    const juce::MemoryBlock empty;
    EXPECT_FALSE (manager.PastePreset (0, 1, &empty, true));
    ASSERT_TRUE (manager.PastePreset (0, 1, &dump, true));
    EXPECT_EQ (Machine (PM_PASTE_PRESET).dataBlock, dump);
    EXPECT_TRUE (Machine (PM_PASTE_PRESET).waitPatchNum);

    manager.SetCurrentPreset (9);
    // A first argument of -1 is not stored as it is: with preset 9 just made current, the machine
    // gets scene 0.
    ASSERT_TRUE (manager.SetLayoutParameter (-1, 4, 5));
    EXPECT_EQ (Machine (PM_KM9_SET_LAYOUT).scene, 0);

    // The rename text belongs to one machine. Renaming to "Lead" must not change the "INIT" that
    // initializing a preset uses.
    manager.ChangePresetName ("Lead");
    EXPECT_EQ (Machine (PM_SET_NAME).GetPatchRenameText(), "Lead");
    EXPECT_EQ (Machine (PM_INITIALIZE_PRESET).GetPatchRenameText(), "INIT");
}

TEST_F (PresetManagerTriggers, TheMidiTrafficIsRetriggeredOnlyForADeviceThatAnswered)
{
    EXPECT_FALSE (manager.RetriggerMidiTraffic());
    manager.SetIdentityReceived();
    EXPECT_TRUE (manager.RetriggerMidiTraffic());

    ASSERT_TRUE (manager.QueryDeviceVersion()); // forgets the identity
    // The retrigger started above is run out first, so that the refusal on the next line can come
    // only from the forgotten identity and not from a sequence still pending.
    EXPECT_EQ (runToEnd (PM_RETRIGGER_MIDI_TRAFFIC), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_FALSE (manager.RetriggerMidiTraffic());
}

TEST_F (PresetManagerTriggers, PresetNumberAndResyncNoticesReloadUnlessIgnored)
{
    QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
    patchNum.bank = 1;
    patchNum.patch = 4;

    // While notices are ignored they are counted and start no load. Once ignoring is switched off
    // and a notice is handled, the count reads 0 again.
    manager.IgnoreAllPatchNum (true);
    EXPECT_FALSE (manager.UpdateFromSysexPatchNum (patchNum));
    EXPECT_EQ (manager.GetCountPatchNumIgnored(), 1);
    EXPECT_FALSE (Machine (PM_LOAD_PRESET).IsTriggered());

    manager.IgnoreAllPatchNum (false);
    EXPECT_TRUE (manager.UpdateFromSysexPatchNum (patchNum));
    EXPECT_EQ (manager.GetCountPatchNumIgnored(), 0);
    EXPECT_TRUE (Machine (PM_LOAD_PRESET).IsTriggered());
    // The starting values differ from the expected 132 (1 * 128 + 4) and 0, so a call that left
    // them untouched would be caught.
    juce::uint16 preset = 0, scene = 9;
    ASSERT_TRUE (manager.getCurrentPresetNum (preset, scene));
    EXPECT_EQ (preset, 132);
    EXPECT_EQ (scene, 0);

    manager.IgnoreAllResync (true);
    EXPECT_FALSE (manager.UpdateFromResync());
    EXPECT_FALSE (Machine (PM_RESYNC_PRESET).IsTriggered());
    manager.IgnoreAllResync (false);
    EXPECT_TRUE (manager.UpdateFromResync());
    EXPECT_TRUE (Machine (PM_RESYNC_PRESET).IsTriggered());
    // Unlike an ordinary trigger, a second resync notice is accepted while the resync from the
    // first is still pending.
    EXPECT_TRUE (manager.UpdateFromResync());
}

TEST_F (PresetManagerTriggers, TheCatalogueFramesEveryListAndSkipsOnlyTheTwoOptionalStates)
{
    std::vector<int> skipped;
    for (int id = 0; id < PM_MACHINE_COUNT; ++id)
    {
        const auto& machine = Machine ((PRESET_MACHINE) id);
        EXPECT_FALSE (machine.GetName().isEmpty()) << id;
        EXPECT_EQ (machine.GetStateAt (0), PS_BEGIN_COMMUNICATIONS) << id;
        EXPECT_EQ (machine.GetStateAt (machine.GetStateCount() - 1), PS_COMPLETE_COMMUNICATIONS) << id;

        juce::uint32 begin = 0, end = 0;
        machine.GetCodes (begin, end);
        // Begin codes are even and the matching end code is the next number, as with 24 and 25 for
        // a scene change.
        EXPECT_EQ (begin % 2, 0u) << id;
        EXPECT_EQ (end, begin + 1) << id;
    }

    for (const auto id : { PM_QUERY_DEVICE_VERSION, PM_EDITOR_DISCONNECT })
    {
        // The non-const accessor is needed because the walk moves the machine's current index. It
        // is set back to 0 afterwards so the machine is left at its first state.
        auto& machine = manager.Machine (id);
        for (int i = 0; i < machine.GetStateCount(); ++i)
        {
            machine.SetCurrentStateIndex (i);
            if (! machine.GetStateFailOnTimeOut())
                skipped.push_back (machine.GetState());
        }
        machine.SetCurrentStateIndex (0);
    }
    // State 4 belongs to the version query, whose list is checked on the next line; 118 is not in
    // that list, so it comes from the disconnect machine.
    EXPECT_EQ (skipped, (std::vector<int> { 4, 118 }));
    EXPECT_EQ (StatesOf (PM_QUERY_DEVICE_VERSION), (std::vector<int> { 0, 4, 5, 6, 1 }));

    auto resync = StatesOf (PM_RESYNC_PRESET);
    auto load = StatesOf (PM_LOAD_PRESET);
    // A resync is a preset load with state 105 added just before the closing state, so a state
    // added to one list has to be added to the other.
    load.insert (load.end() - 1, 105);
    EXPECT_EQ (resync, load);

    EXPECT_FALSE (Machine (PM_SET_PARAM).GetDisplayProgressBar());
    EXPECT_FALSE (Machine (PM_SET_PARAM).GetDisplayWaitCursor());
    EXPECT_TRUE (Machine (PM_QUERY_EFFECT_SUBSET_PARAMS).GetDisplayProgressBar());
    EXPECT_FALSE (Machine (PM_QUERY_EFFECT_SUBSET_PARAMS).GetDisplayWaitCursor());
    EXPECT_EQ (Machine (PM_REFRESH_PRESET_NAMES).GetProgressText(), "Reading preset names...");
}

TEST_F (PresetManagerTriggers, LayoutAndFootswitchRepliesAreTakenByTheSequencer)
{
    using namespace SysexTest;

    QORMidiMessage layout (3000);
    const QORSysexMsg::PAYLOAD_LAYOUT_SET set { 1, 7, 1, 300 };
    ASSERT_TRUE (QORSysexMsg::Create_Sysex_Layout_Set (&layout, &set));
    // The value travels as two seven-bit bytes, low part first: 0x2C + 0x02 * 128 is 44 + 256 =
    // 300. The 0x07 and 0x01 before it are the numbers the value is looked up by below.
    layout.receivedMessage (frame ({ 0x08, 0x45, 0x07, 0x01, 0x00, 0x2C, 0x02 }));
    ASSERT_EQ (layout.GetMessageState(), eQORMsgState_Complete);
    EXPECT_TRUE (manager.ProcessMessage (&layout));
    juce::uint16 value = 0;
    ASSERT_TRUE (effects.GetLayoutParameter (7, 1, value));
    EXPECT_EQ (value, 300);

    QORMidiMessage footswitches (3000);
    footswitches.setMidiMessage (frame ({ 0x08, 0x48, 0x00, 0x00 }));
    // Fields are again pairs with the low seven bits first: 6A 00 is 106, 6C 00 is 108 and 01 00
    // is state 1, which together make the one entry checked below.
    footswitches.receivedMessage (frame ({ 0x08, 0x48, 0x00, 0x01, 0x6A, 0x00, 0x6C, 0x00, 0x01, 0x00 }));
    ASSERT_EQ (footswitches.GetMessageState(), eQORMsgState_Complete);
    EXPECT_TRUE (manager.ProcessMessage (&footswitches));
    QORSysexMsg::PAYLOAD_FSGRID grid;
    manager.GetFootswitchGrid (grid);
    ASSERT_EQ (grid.entries.size(), 1u);
    EXPECT_EQ (grid.entries[0].effectIdMode0, 106);
    EXPECT_EQ (grid.entries[0].effectIdMode1, 108);
    EXPECT_EQ (grid.entries[0].state, 1);

    QORMidiMessage other (3000);
    other.setMidiMessage (frame ({ 0x08, 0x2A }));
    other.receivedMessage (frame ({ 0x08, 0x2A, 0x01 }));
    // False means the sequencer did not take the message, although it is complete, so the caller
    // can tell it from the two replies above.
    EXPECT_FALSE (manager.ProcessMessage (&other));
}
