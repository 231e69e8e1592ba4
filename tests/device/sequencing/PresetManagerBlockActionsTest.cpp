/*
 * Most tests here follow one path: put a grid on the simulated device, load it so that the manager
 * plans from a matching mirror, take a mark, run one request on its machine to the end, then
 * compare what the device heard since the mark and what it now holds. The mark has to follow the
 * load, or the load's own messages would be counted. Where a request fills a queue, some tests
 * read it between the request and the run. Others skip the request and write a machine's state
 * list or fields by hand.
 */
#include "StateActionFixture.h"
#include "support/Opcodes.h"

#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "support/TempFolder.h"

// The grid, parameter, modifier and block-library states against the simulated XJ5 through the real
// engine. Message fields are read at the offsets of the device's layout tables.

using namespace Op;

namespace
{
    struct BlockActions : StateActionFixture
    {
        // Connected, with the device's grid as given and the preset read into the mirror.
        void loadPreset (const std::vector<std::pair<int, juce::uint16>>& cells)
        {
            // The grid has to be in place before the load, because the mirror holds what the
            // device had when it was read. A cell changed on the device afterwards needs another
            // LoadPresetData.
            setDeviceGrid (cells);
            connect();
            // A failed ASSERT leaves this helper but not the calling test, which then goes on with
            // an unread mirror. The first failure reported is the one to follow.
            ASSERT_TRUE (manager.LoadPresetData());
            ASSERT_TRUE (settle());
        }

        // (cell, effect id) of every placement heard since the mark.
        std::vector<std::pair<int, int>> placements (size_t first) const
        {
            // The message carries the effect id at offset 6 and the cell after it at offset 8, so
            // the pair is in the reverse order of the bytes. Emptying a cell is a placement of
            // effect 0 and shows up here as (cell, 0).
            std::vector<std::pair<int, int>> found;
            for (const auto& message : heardOf (placeEffect, first))
                found.emplace_back (field (message, 8, 1), field (message, 6, 2));
            return found;
        }

        // Runs a machine whose state list the test writes, between 0 and 1.
        void runStates (PRESET_MACHINE id, const std::vector<int>& states)
        {
            // The machine's own states are dropped first, so what is heard comes from the given
            // states and the two that enclose them.
            auto& machine = manager.Machine (id);
            machine.RemoveAllStates();
            machine.AddState (PS_BEGIN_COMMUNICATIONS, true);
            for (const int state : states)
                machine.AddState (state, true);
            machine.AddState (PS_COMPLETE_COMMUNICATIONS, true);
            machine.Trigger();
            EXPECT_EQ (runToEnd (id), STATE_MACHINE_EXIT_COMPLETED);
        }

        // Counts over the whole test and not from a mark, so the runs of several requests add up.
        int runsOf (int state) const
        {
            return (int) std::count (manager.actionsRun.begin(), manager.actionsRun.end(), state);
        }
    };
} // namespace

TEST_F (BlockActions, ClearingEmptiesEveryOccupiedCellShuntsIncludedInOrder)
{
    // Cell 30 holds a shunt, so a walk that passed over shunts would leave its placement out of
    // the list below.
    loadPreset ({ { 5, 106 }, { 30, 301 } });
    const auto first = mark();

    ASSERT_EQ (run ([&] { return manager.ClearPreset(); }, PM_CLEAR_PRESET), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (placements (first), (std::vector<std::pair<int, int>> { { 5, 0 }, { 30, 0 } }));
    EXPECT_EQ (device.gridCell (5).effectId, 0);
    EXPECT_EQ (device.gridCell (30).effectId, 0);
    // The input gate and the output are reset too.
    std::vector<int> reset;
    for (const auto& message : heardOf (setDefaults, first))
        reset.push_back (field (message, 6, 2));
    // 139 and 140 have no cell in this grid, so they cannot be emptied by a placement and are set
    // to their defaults instead.
    EXPECT_EQ (reset, (std::vector<int> { 139, 140 }));
}

TEST_F (BlockActions, InitialisingResetsBlocksButNotShuntsAndLeavesTheirValuesStale)
{
    // The shunt 300 sits between two blocks, so the walk has to step over it and still reach 108
    // in cell 12.
    loadPreset ({ { 4, 106 }, { 8, 300 }, { 12, 108 } });
    ASSERT_NE (effects.GetEffectValues (108), nullptr);
    const auto first = mark();

    ASSERT_EQ (run ([&] { return manager.InitializePreset(); }, PM_INITIALIZE_PRESET, 1000),
               STATE_MACHINE_EXIT_COMPLETED);

    std::vector<int> reset;
    for (const auto& message : heardOf (setDefaults, first))
        reset.push_back (field (message, 6, 2));
    EXPECT_EQ (reset, (std::vector<int> { 106, 108, 139, 140 }));
    // The reset changes the values at the device, so the mirror's copy no longer matches and has
    // to be read again.
    EXPECT_TRUE (effects.GetEffectValues (108)->GetNeedsResync (XJ5::XY_STATE_X));
}

TEST_F (BlockActions, FreshValuesOfTheCurrentSetAreNotDumpedAgain)
{
    loadPreset ({ { 4, 106 } });

    // Three queries of the same block: the first, with true, sends editEffect and a dump; the
    // second finds the values fresh and sends nothing; the third sends the dump alone, as the
    // values were marked stale in between.
    auto first = mark();
    ASSERT_EQ (run ([&] { return manager.QueryEffectParameters (106, true); }, PM_QUERY_EFFECT_ALL_PARAMS),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (heardSince (first), (std::vector<int> { editEffect, paramDump }));
    EXPECT_FALSE (effects.GetEffectValues (106)->GetNeedsResync (XJ5::XY_STATE_X));

    first = mark();
    ASSERT_EQ (run ([&] { return manager.QueryEffectParameters (106, false); }, PM_QUERY_EFFECT_ALL_PARAMS),
               STATE_MACHINE_EXIT_COMPLETED);
    // A query with nothing to ask still ends as completed, so the exit code alone does not tell
    // whether a dump was read.
    EXPECT_TRUE (heardSince (first).empty());

    effects.MarkEffectValueForResync();
    first = mark();
    ASSERT_EQ (run ([&] { return manager.QueryEffectParameters (106, false); }, PM_QUERY_EFFECT_ALL_PARAMS),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (heardSince (first), (std::vector<int> { paramDump }));
}

TEST_F (BlockActions, ASetParamOfActionSevenSendsNoParameter)
{
    connect();
    auto& machine = manager.Machine (PM_SET_PARAM);
    // No request is used here: the fields are filled in by hand after Trigger and before runToEnd
    // steps the machine.
    machine.Trigger();
    machine.effectId = 106;
    machine.paramAction = 7;
    const auto first = mark();

    EXPECT_EQ (runToEnd (PM_SET_PARAM), STATE_MACHINE_EXIT_COMPLETED);
    // The whole list is compared, so a parameter message of any kind would fail this, while the
    // two messages around the action are still expected.
    EXPECT_EQ (heardSince (first), (std::vector<int> { getFlags, cpuLoad }));
}

TEST_F (BlockActions, WithoutAttachedModifiersTheValueWalkSendsNothingAndEndsAfterSeventeenRuns)
{
    connect();
    const auto first = mark();

    // The walk over the identifiers is left out, so the mirror knows of no attached modifier,
    // although the simulated device has one on the amp.
    runStates (PM_XY_CLIPBOARD, { PS_MODIFIER_QUERY_ALL_VALUES });

    EXPECT_TRUE (heardSince (first).empty());
    // One run more than the 16 identifiers, 100 to 115, that the walk in the next test reads.
    EXPECT_EQ (runsOf (PS_MODIFIER_QUERY_ALL_VALUES), 17);
}

TEST_F (BlockActions, TheModifierWalksReadEveryIdentifierThenEverySettingOfTheAttachedOnes)
{
    connect();
    const auto first = mark();

    // The order matters: the first walk learns which modifiers are attached and to what, and the
    // second asks for the settings of those alone.
    runStates (PM_XY_CLIPBOARD, { PS_MODIFIER_QUERY_ALL_IDS, PS_MODIFIER_QUERY_ALL_VALUES });

    std::vector<int> ids;
    for (const auto& message : heardOf (getModifierInfo, first))
        ids.push_back (field (message, 6, 2));
    std::vector<int> expectedIds (16);
    std::iota (expectedIds.begin(), expectedIds.end(), 100);
    EXPECT_EQ (ids, expectedIds);

    // Modifier 100 drives the amp's parameter 1: its 15 settings are read, nothing else.
    std::vector<std::tuple<int, int, int>> settings;
    // Each request names the block, the parameter the modifier drives and the index of the
    // setting. The modifier's own id is not among the fields read here.
    for (const auto& message : heardOf (modifierSet, first))
        settings.emplace_back (field (message, 6, 2), field (message, 8, 2), field (message, 10, 2));
    ASSERT_EQ (settings.size(), 15u);
    EXPECT_EQ (settings.front(), std::make_tuple (106, 1, 0));
    EXPECT_EQ (settings.back(), std::make_tuple (106, 1, 14));

    // Starts at 0 so that a value left unwritten cannot pass for the expected 500.
    juce::uint16 rate = 0;
    ASSERT_NE (effects.GetModifierById (100), nullptr);
    EXPECT_TRUE (effects.GetModifierById (100)->GetValueByParamId (1, rate));
    EXPECT_EQ (rate, 500);
}

TEST_F (BlockActions, ModifierSettingsOfABypassModeParameterAreAddressedThroughTheBypass)
{
    connect();
    const auto first = mark();

    // Parameter 23 is the amp's bypass mode.
    ASSERT_EQ (run (
                   [&] {
                       return manager.QueryModifyParameters (106, { 1, 23 });
                   },
                   PM_MODIFIERID_QUERY_VALUES),
               STATE_MACHINE_EXIT_COMPLETED);

    std::vector<std::pair<int, int>> asked;
    for (const auto& message : heardOf (modifierSet, first))
        asked.emplace_back (field (message, 8, 2), field (message, 10, 2));
    // Two parameters of 15 settings each make 30 requests: entries 0 to 14 belong to parameter 1
    // and 15 to 29 to parameter 23. The ASSERT also keeps the indexing below within the list.
    ASSERT_EQ (asked.size(), 30u);
    EXPECT_EQ (asked[0], std::make_pair (1, 0));
    EXPECT_EQ (asked[14], std::make_pair (1, 14));
    // The caller asked for 23, but the message carries 255, with the setting index starting again
    // at 0.
    EXPECT_EQ (asked[15], std::make_pair (255, 0));
    EXPECT_EQ (asked[29], std::make_pair (255, 14));
}

TEST_F (BlockActions, SwappingWithAnEmptyCellMovesTheBlockThereAndLeavesAShuntWithTheCablesKept)
{
    loadPreset ({ { 0, 100 }, { 4, 106 }, { 12, 108 } });
    // Cell 0 feeds the amp in cell 4; the empty cell 8 feeds the cab in cell 12.
    device.setGridCell (4, { 106, 1 });
    // A cable is kept in the cell it leads into: bit 0 of cell 4 is the one from cell 0, and bit 0
    // of cell 12 the one from cell 8.
    device.setGridCell (12, { 108, 1 });
    // The first load read the grid without these cables. Without a second one the manager would
    // have none to put back after the swap.
    ASSERT_TRUE (manager.LoadPresetData());
    ASSERT_TRUE (settle());
    const auto first = mark();

    ASSERT_EQ (run ([&] { return manager.SwapBlocks (4, 8); }, PM_BLOCK_SWAP), STATE_MACHINE_EXIT_COMPLETED);

    // Parked in the first free cell (1), then the stand-in shunt into cell 4 and the amp into cell 8.
    EXPECT_EQ (placements (first), (std::vector<std::pair<int, int>> { { 1, 106 }, { 4, 300 }, { 8, 106 } }));
    EXPECT_EQ (device.gridCell (4).effectId, 300);
    EXPECT_EQ (device.gridCell (8).effectId, 106);
    // Cell 1 ends up empty although no placement of 0 was heard for it: placing the amp in cell 8
    // takes it out of the cell it was parked in.
    EXPECT_EQ (device.gridCell (1).effectId, 0);

    std::vector<std::tuple<int, int, int>> cables;
    for (const auto& message : heardOf (connectEffect, first))
        cables.emplace_back (field (message, 6, 1), field (message, 7, 1), field (message, 8, 1));
    // Both cables are made again between the same cells as before, so they now join the shunt in
    // cell 4 and the amp in cell 8.
    EXPECT_EQ (cables, (std::vector<std::tuple<int, int, int>> { { 0, 4, 1 }, { 8, 12, 1 } }));

    EXPECT_FALSE (manager.SwapBlocks (4, 48));
}

TEST_F (BlockActions, InitialisingABlockKeepingItsTypeSendsTheTypeAndCabinetsBack)
{
    loadPreset ({ { 12, 108 } });
    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> choices;
    // The three values differ from each other and from 0, so one sent back can be told from a
    // default and from its neighbours.
    choices.add ({ 108, 12, 3, QORSysexMsg::PARAM_OP_SET });
    choices.add ({ 108, 0, 5, QORSysexMsg::PARAM_OP_SET });
    choices.add ({ 108, 2, 7, QORSysexMsg::PARAM_OP_SET });
    ASSERT_EQ (run ([&] { return manager.SetMultiParameters (choices); }, PM_SET_MULTIPLE_PARAMS),
               STATE_MACHINE_EXIT_COMPLETED);

    ASSERT_TRUE (manager.InitializeEffect (108, true));
    // The values to send back are gathered at the request, before the run resets the block, so the
    // queue can be checked here.
    const auto& queued = manager.GetStateMachine (PM_INITIALIZE_BLOCK).paramSetList;
    ASSERT_EQ (queued.size(), 3);
    EXPECT_EQ (queued[0].paramId, 12);
    EXPECT_EQ (queued[1].paramId, 0);
    EXPECT_EQ (queued[2].paramId, 2);
    EXPECT_TRUE (effects.GetEffectValues (108)->GetNeedsResync (XJ5::XY_STATE_Y));
    // A second request is turned down while the first is pending, and the first one's queue still
    // restores all three values below.
    EXPECT_FALSE (manager.InitializeEffect (108, true));

    ASSERT_EQ (runToEnd (PM_INITIALIZE_BLOCK), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.parameterValue (108, 12), 3);
    EXPECT_EQ (device.parameterValue (108, 0), 5);
    EXPECT_EQ (device.parameterValue (108, 2), 7);

    // Without keeping the type the block stays at its defaults.
    ASSERT_EQ (run ([&] { return manager.InitializeEffect (108, false); }, PM_INITIALIZE_BLOCK),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.parameterValue (108, 12), 0);
}

TEST_F (BlockActions, AnInsertedBlockFirstDisplacesAnOccupantWithAShunt)
{
    struct Case
    {
        std::vector<std::pair<int, juce::uint16>> grid;
        std::vector<std::pair<int, int>> placed;
    };
    // A block in the cell is first replaced by shunt 300 and then by 112. A shunt is overwritten
    // directly, as is an empty cell, so those cases take one placement.
    const Case cases[] = {
        { { { 4, 106 } }, { { 4, 300 }, { 4, 112 } } },
        { { { 4, 301 } }, { { 4, 112 } } },
        { {}, { { 4, 112 } } },
    };

    for (const auto& c : cases)
    {
        loadPreset (c.grid);
        const auto first = mark();
        juce::Array<QORSysexMsg::INSERT_DATA> inserts;
        inserts.add ({ 4, 0, 112 });
        juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> cables;
        cables.add ({ 0, 4, 1 });

        ASSERT_EQ (run ([&] { return manager.InsertAndConnect (inserts, cables); }, PM_INSERT_AND_CONNECT),
                   STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_EQ (placements (first), c.placed);
        EXPECT_EQ (device.gridCell (4).effectId, 112);
        // Bit 0 of cell 4 is the cable from cell 0. The mask leaves the cell's other cables out of
        // the check.
        EXPECT_EQ (device.gridCell (4).connections & 1, 1);
        // Lets what the insert started finish, so that it does not run into the next case's load.
        ASSERT_TRUE (settle());
    }
}

TEST_F (BlockActions, AMoveSendsDirectionDistanceAndCellInThatOrder)
{
    loadPreset ({ { 4, 106 } });
    const auto first = mark();

    ASSERT_EQ (run ([&] { return manager.MoveEffectAt (4, SysEx_Move_Effect_Right, 2); }, PM_MOVE_BLOCK),
               STATE_MACHINE_EXIT_COMPLETED);

    const auto moves = heardOf (moveEffect, first);
    ASSERT_EQ (moves.size(), 1u);
    EXPECT_EQ (std::vector<int> (moves[0].getRawData() + 6, moves[0].getRawData() + 9), (std::vector<int> { 1, 2, 4 }));
    // One step to the right is four cells on, so two steps from cell 4 end at 4 + 2 * 4 = 12.
    EXPECT_EQ (device.gridCell (12).effectId, 106);
}

TEST_F (BlockActions, ParameterModifierAndBlockRequestsReachTheDevice)
{
    loadPreset ({ { 4, 106 }, { 8, 300 }, { 12, 108 } });
    const auto first = mark();

    ASSERT_EQ (run ([&] { return manager.SetParameterDirect (106, 2, 0.5f); }, PM_SET_PARAM_DIRECT),
               STATE_MACHINE_EXIT_COMPLETED);
    // The direct values fit a full scale of 65534: 0.5 gives 32767, and the 0.25 further down
    // gives 16383.5, rounded to 16384.
    EXPECT_EQ (device.parameterValue (106, 2), 32767);

    ASSERT_EQ (run ([&] { return manager.SetModifier (106, 1, 1, 700); }, PM_SET_MODIFIER),
               STATE_MACHINE_EXIT_COMPLETED);
    // The modifier is reached through the block and parameter it drives: (106, 1) leads to
    // modifier 100, and the next 1 is the setting's index.
    EXPECT_EQ (device.modifier (100).settings[1], 700);
    ASSERT_EQ (run ([&] { return manager.SetModifierDirect (106, 1, 2, 0.25f); }, PM_SET_MODIFIER_DIRECT),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.modifier (100).settings[2], 16384);

    ASSERT_EQ (run ([&] { return manager.ToggleBypassState (106, true); }, PM_BYPASS_BLOCK),
               STATE_MACHINE_EXIT_COMPLETED);
    // Bit 24 is clear in a bypassed block, hence the comparison with 0.
    EXPECT_EQ (device.blockState (106) & (1u << 24), 0u);
    ASSERT_EQ (run ([&] { return manager.BypassAllBlocks (true); }, PM_BYPASS_ALL_BLOCKS),
               STATE_MACHINE_EXIT_COMPLETED);
    // 108 was not bypassed on its own before, so this shows the request for all blocks reaching
    // it. The shunt's bypass value below stays 0, as shunts are passed over.
    EXPECT_EQ (device.blockState (108) & (1u << 24), 0u);
    EXPECT_EQ (device.parameterValue (300, 255), 0);

    ASSERT_EQ (run ([&] { return manager.QueryGraphData (106, 3); }, PM_QUERY_EFFECT_GRAPH_INDEX),
               STATE_MACHINE_EXIT_COMPLETED);
    ASSERT_EQ (heardOf (getGraphN, first).size(), 1u);
    EXPECT_EQ (field (heardOf (getGraphN, first)[0], 6, 1), 3);

    // A fresh mark, as the list below is compared whole and the earlier requests would be in it.
    const auto copied = mark();
    ASSERT_EQ (run ([&] { return manager.BlockLibrary_QueryBlockData (108); }, PM_BLOCK_LIBRARY_QUERY),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (heardSince (copied), (std::vector<int> { getAllParams, modifierDump }));
}

TEST_F (BlockActions, QueryingEveryBlockWalksTheGridThenTheBlocksOutsideIt)
{
    loadPreset ({ { 4, 106 }, { 8, 300 }, { 12, 108 } });
    const auto first = mark();

    // Block id 0 asks for every block and runs on a machine of its own, not the one for a single
    // block.
    ASSERT_EQ (run ([&] { return manager.BlockLibrary_QueryBlockData (0); }, PM_BLOCK_LIBRARY_QUERY_ALL),
               STATE_MACHINE_EXIT_COMPLETED);

    // Shunts and the global block are passed over.
    std::vector<int> read;
    for (const auto& message : heardOf (getAllParams, first))
        read.push_back (field (message, 6, 2));
    // Several requests in a row for one block count as one visit. Only neighbouring repeats are
    // dropped, so a block visited again later would still show up.
    read.erase (std::unique (read.begin(), read.end()), read.end());
    EXPECT_EQ (read, (std::vector<int> { 106, 108, 139, 140, 141 }));
}

TEST_F (BlockActions, LoadingTheLibraryScansItsFilesOnePerStep)
{
    TempFolder temp;
    GlobalConfiguration::FOLDERS folders;
    folders.settings = temp.get().getChildFile ("settings");
    folders.documents = temp.get().getChildFile ("docs");
    folders.home = temp.get().getChildFile ("home");
    Xj5GlobalConfiguration config (folders);
    const auto root = temp.get().getChildFile ("blocks");
    config.blocksDefsDir = root.getFullPathName() + juce::File::getSeparatorString();

    Xj5BlockLibraryManager library (&config);
    library.AddCompatibleDevices (Xj5BlockLibraryManager::supportedDevices);
    library.SetDeviceInfo (8, 6, 2);
    ASSERT_TRUE (library.Initialize());
    // The files are written after Initialize, so the library does not know them until it is loaded
    // through the manager.
    for (const auto* name : { "Warm", "Bright" })
    {
        BlockEntry entry (XJ5::EFFECT_TYPE_AMP);
        entry.SetName (name);
        entry.SetDeviceInfo (8, 6, 0);
        ASSERT_TRUE (
            entry.Write (root.getChildFile ("Amp").getChildFile (juce::String (name) + ".blk").getFullPathName()));
    }
    library.AddNewBlock (XJ5::EFFECT_TYPE_DELAY); // gone with the reload

    // Without a library the sequence has nothing to read.
    EXPECT_EQ (run ([&] { return manager.BlockLibrary_LoadFromDisk(); }, PM_BLOCK_LIBRARY_LOAD),
               STATE_MACHINE_EXIT_COMPLETED);
    // Still the delay block added by hand: the manager has no library yet, so its load completes
    // without touching this one.
    EXPECT_EQ (library.GetBlockCount(), 1);

    manager.SetBlockLibrary (&library);
    EXPECT_EQ (run ([&] { return manager.BlockLibrary_LoadFromDisk(); }, PM_BLOCK_LIBRARY_LOAD),
               STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (library.GetBlockCount(), 2);
    // The load without a library takes one run. The other takes three: one for each of the two
    // files and one that finds none left.
    EXPECT_EQ (runsOf (PS_BLOCK_LIB_NEXT), 1 + 3);
    EXPECT_EQ (manager.GetStateMachine (PM_BLOCK_LIBRARY_LOAD).GetProgressText(), "Reading Block Library: -");
    // Counted from the very start: this test never connects, and the loading itself asks nothing
    // of the device.
    EXPECT_TRUE (heardSince (0).empty());
}

TEST_F (BlockActions, AWalkRetriesTheItemWhoseReplyWasLostBeforeMovingOn)
{
    loadPreset ({ { 5, 106 }, { 30, 301 } });
    const auto first = mark();

    // Lose the reply to the walk's first placement (the scene change before the walk is answered).
    ASSERT_TRUE (manager.ClearPreset());
    // The fault is set only once the walk's state is reached. Set earlier, it would take the reply
    // to a message sent before the walk.
    ASSERT_TRUE (
        runUntil ([&] { return manager.GetStateMachine (PM_CLEAR_PRESET).GetState() == PS_EFFECT_DELETE_ALL; }));
    device.injectFault (SimulatedXJ5::Fault::drop);
    EXPECT_TRUE (runUntil (
        [&]
        {
            // The condition moves the clock on each time it is checked, so the lost reply's
            // time-out passes without real waiting.
            clock.advance (500);
            return ! manager.GetStateMachine (PM_CLEAR_PRESET).IsTriggered();
        }));

    EXPECT_EQ (manager.GetStateMachine (PM_CLEAR_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
    // The device heard the first placement and only its reply was lost, so cell 5 is named twice.
    // Repeating it does no harm, as the cell is already empty.
    EXPECT_EQ (placements (first), (std::vector<std::pair<int, int>> { { 5, 0 }, { 5, 0 }, { 30, 0 } }));
}

TEST_F (BlockActions, ASwapParksBlockAInTheFirstFreeCellOrPlacesBothDirectly)
{
    std::vector<std::pair<int, juce::uint16>> full;
    // Leaves no cell free: shunts fill cells 0 to 35 and blocks the rest, with id 100 in cell 36
    // and 104 in cell 40.
    for (int cell = 0; cell < SimulatedXJ5::gridCells; ++cell)
        full.emplace_back (cell, (juce::uint16) (cell < 36 ? 300 + cell : 100 + cell - 36));

    struct Case
    {
        std::vector<std::pair<int, juce::uint16>> grid;
        juce::uint8 cellA, cellB;
        std::vector<std::pair<int, int>> inserts; // (cell, effect id)
    };
    // In the first case cell 0 is free, so 106 is parked there, 108 goes to cell 4 and 106 on to
    // cell 8. In the full grid there is nowhere to park, so each block is placed straight into the
    // other's cell, block A's first.
    const Case cases[] = {
        { { { 4, 106 }, { 8, 108 } }, 4, 8, { { 0, 106 }, { 4, 108 }, { 8, 106 } } },
        { full, 36, 40, { { 40, 100 }, { 36, 104 } } },
        // Both cells empty: one stand-in shunt for both.
        { { { 0, 106 } }, 20, 24, { { 1, 300 }, { 20, 300 }, { 24, 300 } } },
    };

    for (const auto& c : cases)
    {
        loadPreset (c.grid);
        ASSERT_TRUE (manager.SwapBlocks (c.cellA, c.cellB));

        std::vector<std::pair<int, int>> inserts;
        // The list is read before the machine has been stepped, so this checks the plan and not
        // what the device heard.
        for (const auto& insert : manager.GetStateMachine (PM_BLOCK_SWAP).insertList)
            inserts.emplace_back (insert.cell, insert.effectId);
        EXPECT_EQ (inserts, c.inserts);
        ASSERT_TRUE (settle());
    }
}
