// The routing grid's writes, stepped by the main window's heartbeat against the simulated XJ5, with the grid
// editor taking the sequencer's codes as in the program: a write the device refuses fails its operation, which
// writes nothing more, reads the grid back and says in one alert what it wrote and, where the grid editor has
// one, why the device refused; a move or a step whose answer is lost, late or garbled is not made twice;
// undisturbed operations, and a lost answer to a write that sets a state, complete without a word. With the
// automatic pause on (as installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingShellWindow.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"

#include <algorithm>

namespace
{
    using GridInsert = QORSysexMsg::INSERT_DATA;
    using GridCable = QORSysexMsg::PAYLOAD_CONNECT_EFFECT;
    using GridCell = SimulatedXJ5::GridCell;

    // The delay the fixture's device holds in cell 16, the value of its parameter that the steps move, and the
    // setting of the modifier on that parameter that they move.
    constexpr juce::uint16 delayBlock = 113;
    constexpr juce::uint16 steppedParam = 5;
    constexpr juce::uint16 steppedFrom = 700;
    constexpr juce::uint16 steppedSetting = 3;
    constexpr juce::uint16 settingFrom = 40;

    struct GridOperation
    {
        const char* name; // as the reports name it
        PRESET_MACHINE machine;
        std::function<bool (PresetManager&)> trigger;
        // The state of each request it sends when undisturbed, in order.
        std::vector<int> requestStates;
        // What it leaves on the device when undisturbed.
        std::function<void (const SimulatedXJ5&)> expectDone;
    };

    // On the fixture's device: amp 106 in cell 4, cab 108 in cell 8, delay 113 in cell 16, each cabled from
    // the column before; cells 1, 20 and 24 empty.
    const GridOperation& insertAndConnect()
    {
        static const GridOperation operation {
            "Insert and Connect",
            PM_INSERT_AND_CONNECT,
            [] (PresetManager& m)
            {
                return m.InsertAndConnect ({ GridInsert { 20, 0, 116 }, GridInsert { 24, 0, 118 } },
                                           { GridCable { 16, 20, 1 }, GridCable { 20, 24, 1 } });
            },
            { PS_MUTE_ENABLE, PS_EFFECT_INSERT, PS_EFFECT_INSERT, PS_BLOCK_CONNECT, PS_BLOCK_CONNECT, PS_MUTE_DISABLE,
              PS_PRESET_QUERY_GRID, PS_PRESET_QUERY_FLAGS, PS_PRESET_QUERY_STATES, PS_PRESET_QUERY_CPU_USAGE },
            [] (const SimulatedXJ5& d)
            {
                EXPECT_EQ (d.gridCell (20), (GridCell { 116, 1 }));
                EXPECT_EQ (d.gridCell (24), (GridCell { 118, 1 }));
            }
        };
        return operation;
    }

    std::vector<GridOperation> gridOperations()
    {
        // Delete Block and Clear Preset read the modifiers afterwards, one request for each of the 16.
        std::vector<int> deleteStates { PS_EFFECT_DELETE, PS_PRESET_QUERY_GRID, PS_PRESET_QUERY_FLAGS,
                                        PS_PRESET_QUERY_STATES, PS_PRESET_QUERY_CPU_USAGE };
        deleteStates.insert (deleteStates.end(), 16, PS_MODIFIER_QUERY_ALL_IDS);
        // Clear Preset empties the four occupied cells in order.
        std::vector<int> clearStates { PS_SCENE_CHANGE };
        clearStates.insert (clearStates.end(), 4, PS_EFFECT_DELETE_ALL);
        clearStates.insert (clearStates.end(), { PS_EFFECT_INITIALIZE_INPUT, PS_EFFECT_INITIALIZE_OUTPUT,
                                                 PS_PRESET_RENAME, PS_PRESET_QUERY_GRID, PS_PRESET_QUERY_FLAGS,
                                                 PS_PRESET_QUERY_CPU_USAGE, PS_PRESET_QUERY_NAME });
        clearStates.insert (clearStates.end(), 16, PS_MODIFIER_QUERY_ALL_IDS);

        return {
            insertAndConnect(),
            // Block A is parked in the free cell 1 before block B takes its cell; the three cables of both
            // cells are made again.
            { "Block Swap",
              PM_BLOCK_SWAP,
              [] (PresetManager& m) { return m.SwapBlocks (4, 8); },
              { PS_MUTE_ENABLE, PS_EFFECT_INSERT, PS_EFFECT_INSERT, PS_EFFECT_INSERT, PS_BLOCK_CONNECT,
                PS_BLOCK_CONNECT, PS_BLOCK_CONNECT, PS_MUTE_DISABLE, PS_PRESET_QUERY_GRID, PS_PRESET_QUERY_FLAGS,
                PS_PRESET_QUERY_STATES, PS_PRESET_QUERY_CPU_USAGE },
              [] (const SimulatedXJ5& d)
              {
                  EXPECT_EQ (d.gridCell (4), (GridCell { 108, 1 }));
                  EXPECT_EQ (d.gridCell (8), (GridCell { 106, 1 }));
                  EXPECT_EQ (d.gridCell (1).effectId, 0);
              } },
            { "Move Block",
              PM_MOVE_BLOCK,
              [] (PresetManager& m) { return m.MoveEffectAt (16, SysEx_Move_Effect_Down, 2); },
              { PS_MUTE_ENABLE, PS_EFFECT_MOVE, PS_MUTE_DISABLE, PS_PRESET_QUERY_GRID, PS_PRESET_QUERY_FLAGS,
                PS_PRESET_QUERY_STATES },
              [] (const SimulatedXJ5& d)
              {
                  EXPECT_EQ (d.gridCell (18).effectId, delayBlock);
                  EXPECT_EQ (d.gridCell (16).effectId, 0);
              } },
            { "Insert Block",
              PM_INSERT_BLOCK,
              [] (PresetManager& m) { return m.InsertEffectAtGridOffset (20, 116); },
              { PS_EFFECT_INSERT, PS_PRESET_QUERY_GRID, PS_PRESET_QUERY_FLAGS, PS_PRESET_QUERY_STATES,
                PS_PRESET_QUERY_CPU_USAGE },
              [] (const SimulatedXJ5& d) { EXPECT_EQ (d.gridCell (20).effectId, 116); } },
            { "Block Connect",
              PM_BLOCK_CONNECT,
              [] (PresetManager& m) {
                  return m.ConnectBlocks ({ GridCable { 16, 20, 1 } });
              },
              { PS_BLOCK_CONNECT, PS_PRESET_QUERY_GRID, PS_PRESET_QUERY_FLAGS },
              [] (const SimulatedXJ5& d) { EXPECT_EQ (d.gridCell (20).connections, 1); } },
            { "Delete Block", PM_DELETE_BLOCK, [] (PresetManager& m) { return m.RemoveEffectAtGridOffset (16); },
              deleteStates, [] (const SimulatedXJ5& d) { EXPECT_EQ (d.gridCell (16).effectId, 0); } },
            { "Clear Preset", PM_CLEAR_PRESET, [] (PresetManager& m) { return m.ClearPreset(); }, clearStates,
              [] (const SimulatedXJ5& d)
              {
                  for (int offset = 0; offset < SimulatedXJ5::gridCells; ++offset)
                      EXPECT_EQ (d.gridCell (offset), GridCell {}) << offset;
              } },
        };
    }

    bool IsGridWrite (const juce::MidiMessage& message)
    {
        const auto opcode = message.getRawData()[5];
        return opcode == Op::placeEffect || opcode == Op::connectEffect || opcode == Op::moveEffect;
    }

    // A parameter or modifier request that only reads the value.
    bool IsQuery (const juce::MidiMessage& message)
    {
        const auto opcode = message.getRawData()[5];
        return (opcode == Op::paramSet && SysexTest::septetField (message, 13, 1) == 0)
               || (opcode == Op::modifierSet && SysexTest::septetField (message, 15, 1) == 0);
    }

    bool IsWriteState (int state)
    {
        return state == PS_EFFECT_INSERT || state == PS_EFFECT_DELETE || state == PS_EFFECT_DELETE_ALL
               || state == PS_BLOCK_CONNECT || state == PS_EFFECT_MOVE || state == PS_EFFECT_INITIALIZE_INPUT
               || state == PS_EFFECT_INITIALIZE_OUTPUT || state == PS_PRESET_RENAME;
    }

    // The opcode of the request a state of these operations sends.
    int OpcodeOf (int state)
    {
        switch (state)
        {
            case PS_MUTE_ENABLE:
            case PS_MUTE_DISABLE: return Op::mute;
            case PS_EFFECT_INSERT:
            case PS_EFFECT_DELETE:
            case PS_EFFECT_DELETE_ALL: return Op::placeEffect;
            case PS_SCENE_CHANGE: return Op::setScene;
            case PS_EFFECT_INITIALIZE_INPUT:
            case PS_EFFECT_INITIALIZE_OUTPUT: return Op::setDefaults;
            case PS_PRESET_RENAME: return Op::setName;
            case PS_PRESET_QUERY_NAME: return Op::queryName;
            case PS_BLOCK_CONNECT: return Op::connectEffect;
            case PS_EFFECT_MOVE: return Op::moveEffect;
            case PS_PRESET_QUERY_GRID: return Op::getGrid;
            case PS_PRESET_QUERY_FLAGS: return Op::getFlags;
            case PS_PRESET_QUERY_STATES: return Op::queryStates;
            case PS_PRESET_QUERY_CPU_USAGE: return Op::cpuLoad;
            case PS_MODIFIER_QUERY_ALL_IDS: return Op::getModifierInfo;
            default: return -1;
        }
    }

    // The paragraph of a report that follows "\n\n" + heading + ": ", without its full stop; empty when none.
    juce::String ListOf (const juce::String& text, const juce::String& heading)
    {
        const auto paragraph = "\n\n" + heading + ": ";
        if (! text.contains (paragraph))
            return {};
        return text.fromFirstOccurrenceOf (paragraph, false, false)
            .upToFirstOccurrenceOf ("\n\n", false, false)
            .trimCharactersAtEnd (".");
    }

    juce::String Counted (int count, const char* one, const char* many)
    {
        return juce::String (count) + " " + (count == 1 ? one : many);
    }
} // namespace

struct GridWritesHeartbeat : HeartbeatFixture, ::testing::WithParamInterface<bool>
{
    static void SetUpTestSuite() { skin = std::make_unique<TestGui::ProgramSkin>(); }
    static void TearDownTestSuite()
    {
        skin.reset();
        juce::ImageCache::releaseUnusedImages();
    }

    GridWritesHeartbeat()
    {
        autoPause = GetParam();
        manager.addChangeListener (&gridEditor);
        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
    }

    ~GridWritesHeartbeat() override { manager.removeChangeListener (&gridEditor); }

    // The device's grid as the fixture starts it, read into the program; no alert shown yet.
    void resetGrid()
    {
        for (int offset = 0; offset < SimulatedXJ5::gridCells; ++offset)
            device.setGridCell (offset, {});
        device.setGridCell (0, { 37, 0 });
        device.setGridCell (4, { 106, 1 });
        device.setGridCell (8, { 108, 1 });
        device.setGridCell (16, { delayBlock, 1 });
        EXPECT_TRUE (manager.LoadPresetData());
        EXPECT_TRUE (settle());
        prompt.shown.clear();
    }

    // The delay's stepped parameter, and the setting of the modifier that drives it, at known values read into
    // the program's mirror.
    void readSteppedValues()
    {
        device.setParameter (delayBlock, steppedParam, steppedFrom);
        SimulatedXJ5::Modifier modifier { delayBlock, steppedParam, {} };
        modifier.settings[0] = 4; // its source: attached
        modifier.settings[steppedSetting] = settingFrom;
        device.setModifier (100, modifier);
        EXPECT_TRUE (manager.QueryEffectParameters (delayBlock, false));
        EXPECT_TRUE (settle());
        EXPECT_TRUE (manager.QueryModifyParameters (delayBlock, { steppedParam }));
        EXPECT_TRUE (settle());
        prompt.shown.clear();
    }

    STATE_MACHINE_EXIT_CODE runOperation (const GridOperation& operation)
    {
        EXPECT_TRUE (operation.trigger (manager));
        EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (operation.machine).IsTriggered(); }));
        EXPECT_TRUE (settle());
        return manager.GetStateMachine (operation.machine).GetExitCode();
    }

    // The grid the editor shows is the one the device holds.
    void expectMirrorHoldsDeviceGrid()
    {
        QORGrid grid;
        manager.GetGrid (grid);
        ASSERT_EQ (grid.GetCount(), SimulatedXJ5::gridCells);
        for (int offset = 0; offset < SimulatedXJ5::gridCells; ++offset)
        {
            EXPECT_EQ (grid.GetEffectId (offset), device.gridCell (offset).effectId) << "cell " << offset;
            EXPECT_EQ (grid.GetConnectedFlag (offset), device.gridCell (offset).connections) << "cell " << offset;
        }
    }

    // The outputs that an operation muted were given back.
    void expectOutputsNotLeftMuted (size_t from)
    {
        const auto mutes = device.received (Op::mute, from);
        if (! mutes.empty())
        {
            EXPECT_EQ (mutes.back().getRawData()[6], 1) << "the last mute request is no restore";
        }
    }

    std::vector<juce::MidiMessage> heardSince (size_t from) const
    {
        const auto all = device.received();
        return { all.begin() + (long) from, all.end() };
    }

    int countHeard (juce::uint8 opcode, size_t from) const { return (int) device.received (opcode, from).size(); }

    // The requests of one opcode that write (a query of a value is none).
    int countWritesHeard (juce::uint8 opcode, size_t from) const
    {
        const auto heard = device.received (opcode, from);
        return (int) std::count_if (heard.begin(), heard.end(), [] (const auto& m) { return ! IsQuery (m); });
    }

    static inline std::unique_ptr<TestGui::ProgramSkin> skin;
    Xj5ImageDepot depot;
    TestGui::RecordingShellWindow shell;
    // Listens to the sequencer from the start, as in the program.
    GridUnitContent gridEditor { shell,
                                 { .skin = &skin->engine,
                                   .engine = &engine,
                                   .sequencer = &manager,
                                   .effects = &effects,
                                   .depot = &depot,
                                   .clock = &clock,
                                   .fillBlockMenu = {},
                                   .runBlockMenuChoice = {} } };
};

//==============================================================================
TEST_P (GridWritesHeartbeat, UndisturbedGridOperationsCompleteWithoutAnAlert)
{
    for (const auto& operation : gridOperations())
    {
        SCOPED_TRACE (operation.name);
        resetGrid();
        const auto from = device.received().size();
        EXPECT_EQ (runOperation (operation), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
        // The table's requests, in order (an amp placed makes the program read its names afterwards).
        const auto heard = heardSince (from);
        ASSERT_GE (heard.size(), operation.requestStates.size());
        for (size_t i = 0; i < operation.requestStates.size(); ++i)
            EXPECT_EQ (heard[i].getRawData()[5], OpcodeOf (operation.requestStates[i])) << "request " << (int) i;
        operation.expectDone (device);
        expectMirrorHoldsDeviceGrid();
    }
}

// Each request of each operation refused in turn (status 5): the operation fails with one report that names
// the refused step and lists what it wrote, sends no grid write after the refused one, leaves the outputs
// unmuted, and the editor's grid is the device's.
TEST_P (GridWritesHeartbeat, ARefusedRequestFailsTheOperationWhichWritesNoMoreReadsTheGridBackAndSaysWhatItWrote)
{
    for (const auto& operation : gridOperations())
        for (size_t refused = 0; refused < operation.requestStates.size(); ++refused)
        {
            const auto state = operation.requestStates[refused];
            const auto stateName = GetStringByValue (g_presetStateStrings, state);
            SCOPED_TRACE (juce::String (operation.name) + ", request " + juce::String ((int) refused) + " (" + stateName
                          + ")");
            resetGrid();
            const auto from = device.received().size();
            device.injectFaultAt (SimulatedXJ5::Fault::refuse, (int) refused);

            EXPECT_EQ (runOperation (operation), STATE_MACHINE_EXIT_ABORTED);
            ASSERT_EQ (prompt.shown.size(), 1u);
            const auto& text = prompt.shown[0].text;
            EXPECT_TRUE (text.startsWith (
                "Communication refused:\n\nXJ5-Edit was unable to complete the following communication request: "
                + juce::String (operation.name) + " : " + stateName + "\n\nThe device refused the request (status 5)."))
                << text;

            // Written: the writes the device took before the refusal; nothing possibly written.
            const auto heard = heardSince (from);
            ASSERT_GT (heard.size(), refused);
            int placements = 0, cables = 0, resets = 0;
            bool named = false;
            for (size_t i = 0; i < refused; ++i)
            {
                const auto opcode = heard[i].getRawData()[5];
                placements += opcode == Op::placeEffect || opcode == Op::moveEffect ? 1 : 0;
                cables += opcode == Op::connectEffect ? 1 : 0;
                resets += opcode == Op::setDefaults ? 1 : 0;
                named = named || opcode == Op::setName;
            }
            juce::StringArray written;
            if (placements > 0)
                written.add (Counted (placements, "block placement", "block placements"));
            if (cables > 0)
                written.add (Counted (cables, "cable", "cables"));
            if (resets > 0)
                written.add (Counted (resets, "block reset", "block resets"));
            if (named)
                written.add ("the preset name");
            EXPECT_EQ (ListOf (text, "Written"), written.joinIntoString (", ")) << text;
            EXPECT_FALSE (text.contains ("Possibly written")) << text;
            EXPECT_EQ (heard[refused].getRawData()[5], OpcodeOf (state));
            EXPECT_EQ (ListOf (text, "Not written").isNotEmpty(),
                       std::any_of (operation.requestStates.begin() + (long) refused, operation.requestStates.end(),
                                    IsWriteState))
                << text;

            for (size_t i = refused + 1; i < heard.size(); ++i)
                EXPECT_FALSE (IsGridWrite (heard[i])) << "a grid write after the refusal, message " << (int) i;
            expectOutputsNotLeftMuted (from);
            // A refused read of the grid leaves it unread.
            if (state != PS_PRESET_QUERY_GRID)
                expectMirrorHoldsDeviceGrid();
        }
}

// A refused placement, as the one alert words it, with the grid editor's reason: the device's refusal of an
// injected status 13 (no CPU left) of Insert and Connect's first placement, which leaves both cells and their
// cables unwritten, and its own refusal of the output block (which takes no cell) after a first block was placed.
TEST_P (GridWritesHeartbeat, ARefusedPlacementIsReportedWithWhatWasAndWasNotWritten)
{
    struct RefusedPlacement
    {
        PRESET_MACHINE machine;
        std::function<bool (PresetManager&)> trigger;
        bool injected;
        std::vector<std::pair<int, juce::uint16>> cellsAfter;
        int placementsHeard;
        const char* report;
    };
    const RefusedPlacement cases[] = {
        { PM_INSERT_AND_CONNECT,
          insertAndConnect().trigger,
          true,
          { { 20, 0 }, { 24, 0 } },
          1,
          "Insert and Connect : effect_insert\n\nThe device refused the request (status 13).\n\n"
          "Unable to insert block.\nNot enough CPU available to place the specified effect.\n\n"
          "Not written: 2 block placements, 2 cables." },
        { PM_INSERT_BLOCK,
          [] (PresetManager& m) {
              return m.InsertEffects ({ GridInsert { 20, 0, 116 }, GridInsert { 24, 0, XJ5::ID_OUT1 } });
          },
          false,
          { { 20, 116 }, { 24, 0 } },
          2,
          "Insert Block : effect_insert\n\nThe device refused the request (status 11).\n\n"
          "Unable to insert block.\nSpecified effect is not a routable effect.\n\n"
          "Written: 1 block placement.\n\nNot written: 1 block placement." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.report);
        resetGrid();
        const auto from = device.received().size();
        if (c.injected)
            device.injectFaultOn (SimulatedXJ5::Fault::refuse, Op::placeEffect, 0, 13);

        EXPECT_TRUE (c.trigger (manager));
        EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (c.machine).IsTriggered(); }));
        EXPECT_TRUE (settle());
        EXPECT_EQ (manager.GetStateMachine (c.machine).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
        EXPECT_EQ (countHeard (Op::placeEffect, from), c.placementsHeard);
        EXPECT_EQ (countHeard (Op::connectEffect, from), 0);
        for (const auto& [cell, id] : c.cellsAfter)
            EXPECT_EQ (device.gridCell (cell).effectId, id) << cell;
        expectMirrorHoldsDeviceGrid();
        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_EQ (prompt.shown[0].text,
                   "Communication refused:\n\nXJ5-Edit was unable to complete the following communication "
                   "request: "
                       + juce::String (c.report));
    }
}

// Every grid operation's first grid write refused with a status the grid editor explains: one alert, the
// sequencer's report with the grid editor's reason in it, and the editor's grid is the device's.
TEST_P (GridWritesHeartbeat, ARefusalTheGridEditorExplainsIsToldInOneAlertWithItsReason)
{
    const std::pair<juce::uint8, juce::String> reasons[] = {
        { 11, "Unable to insert block.\nSpecified effect is not a routable effect." },
        { 13, "Unable to insert block.\nNot enough CPU available to place the specified effect." },
    };

    for (const auto& operation : gridOperations())
        for (const auto& [status, reason] : reasons)
        {
            const auto& states = operation.requestStates;
            const auto refused = std::find_if (states.begin(), states.end(), IsWriteState) - states.begin();
            SCOPED_TRACE (juce::String (operation.name) + ", status " + juce::String (status));
            resetGrid();
            device.injectFaultAt (SimulatedXJ5::Fault::refuse, (int) refused, status);

            EXPECT_EQ (runOperation (operation), STATE_MACHINE_EXIT_ABORTED);
            ASSERT_EQ (prompt.shown.size(), 1u) << (prompt.shown.empty() ? juce::String() : prompt.shown.back().text);
            const auto& text = prompt.shown[0].text;
            EXPECT_TRUE (text.startsWith ("Communication refused:")) << text;
            const auto because = "The device refused the request (status " + juce::String (status) + ").\n\n" + reason;
            EXPECT_TRUE (text.endsWith (because) || text.contains (because + "\n\n")) << text;
            expectMirrorHoldsDeviceGrid();
        }
}

//==============================================================================
namespace
{
    enum class LostAnswer
    {
        lost,    // the device carried it out and its answer never came
        late,    // the device carried it out and answered after the time-out
        garbled, // the device carried it out and its answer does not read
        unheard, // the request never reached the device
    };

    struct RelativeCase
    {
        const char* name;
        PRESET_MACHINE machine;
        juce::uint8 opcode;
        // The request that reads back what the device holds, and what a report calls the request's write.
        juce::uint8 readBackOpcode;
        const char* item;
        std::function<bool (PresetManager&)> trigger;
        // The device holds the request's effect exactly once.
        std::function<void (const SimulatedXJ5&)> expectOnce;
    };

    const RelativeCase relativeCases[] = {
        { "Move Block (16 down by 2)", PM_MOVE_BLOCK, Op::moveEffect, Op::getGrid, "1 block placement",
          [] (PresetManager& m) { return m.MoveEffectAt (16, SysEx_Move_Effect_Down, 2); },
          [] (const SimulatedXJ5& d)
          {
              EXPECT_EQ (d.gridCell (18).effectId, delayBlock);
              EXPECT_EQ (d.gridCell (16).effectId, 0);
          } },
        { "Move Block (16 right by 1)", PM_MOVE_BLOCK, Op::moveEffect, Op::getGrid, "1 block placement",
          [] (PresetManager& m) { return m.MoveEffectAt (16, SysEx_Move_Effect_Right, 1); },
          [] (const SimulatedXJ5& d)
          {
              EXPECT_EQ (d.gridCell (20).effectId, delayBlock);
              EXPECT_EQ (d.gridCell (16).effectId, 0);
          } },
        { "Set Param (a step up)", PM_SET_PARAM, Op::paramSet, Op::paramSet, "1 parameter value",
          [] (PresetManager& m) { return m.SetParameterIncrement (delayBlock, steppedParam, true, false); },
          [] (const SimulatedXJ5& d) { EXPECT_EQ (d.parameterValue (delayBlock, steppedParam), steppedFrom + 1); } },
        { "Set Param (a coarse step down)", PM_SET_PARAM, Op::paramSet, Op::paramSet, "1 parameter value",
          [] (PresetManager& m) { return m.SetParameterIncrement (delayBlock, steppedParam, false, true); },
          [] (const SimulatedXJ5& d) { EXPECT_EQ (d.parameterValue (delayBlock, steppedParam), steppedFrom - 1); } },
        { "Set Modifier (a step up)", PM_SET_MODIFIER, Op::modifierSet, Op::modifierSet, "1 modifier",
          [] (PresetManager& m)
          { return m.SetModifierIncrement (delayBlock, steppedParam, steppedSetting, true, false); },
          [] (const SimulatedXJ5& d) { EXPECT_EQ (d.modifier (100).settings[steppedSetting], settingFrom + 1); } },
    };
} // namespace

// A request whose effect depends on what the device holds is sent again only once the device was read back
// and showed it not carried out.
TEST_P (GridWritesHeartbeat, AMoveOrStepWhoseAnswerIsLostLateOrGarbledIsNotMadeTwice)
{
    const std::pair<LostAnswer, const char*> faults[] = {
        { LostAnswer::lost, "lost" },
        { LostAnswer::late, "late" },
        { LostAnswer::garbled, "garbled" },
        { LostAnswer::unheard, "unheard" },
    };

    for (const auto& c : relativeCases)
        for (const auto& [fault, faultName] : faults)
        {
            SCOPED_TRACE (juce::String (c.name) + ", answer " + faultName);
            resetGrid();
            readSteppedValues();
            const auto from = device.received().size();
            const auto requests = [&] { return countWritesHeard (c.opcode, from); };

            const auto injected = fault == LostAnswer::lost      ? SimulatedXJ5::Fault::drop
                                  : fault == LostAnswer::late    ? SimulatedXJ5::Fault::delay
                                  : fault == LostAnswer::garbled ? SimulatedXJ5::Fault::garbled
                                                                 : SimulatedXJ5::Fault::unheard;
            device.injectFaultOn (injected, c.opcode, 0);
            ASSERT_TRUE (c.trigger (manager));

            // The late answer comes once the program has given up on it and sent its next request.
            if (fault == LostAnswer::late)
            {
                ASSERT_TRUE (runUntil ([&] { return requests() == 1; }));
                const auto sent = device.received().size();
                ASSERT_TRUE (runUntil ([&] { return device.received().size() > sent; }));
                device.releaseDelayed();
            }

            const auto& machine = manager.GetStateMachine (c.machine);
            EXPECT_TRUE (runUntil ([&] { return ! machine.IsTriggered(); }));
            EXPECT_TRUE (settle());

            EXPECT_EQ (machine.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
            c.expectOnce (device);
            EXPECT_EQ (requests(), fault == LostAnswer::unheard ? 2 : 1);
            expectMirrorHoldsDeviceGrid();
        }
}

// The move's answer is lost, and by the time the grid is read back the block stands elsewhere: whether the
// device moved it cannot be told, so it is not moved again and the user hears that it may have been.
TEST_P (GridWritesHeartbeat, AMoveWhoseLostAnswerTheGridCannotExplainIsReportedAsPossiblyMade)
{
    resetGrid();
    const auto from = device.received().size();
    device.injectFaultOn (SimulatedXJ5::Fault::drop, Op::moveEffect, 0);
    ASSERT_TRUE (manager.MoveEffectAt (16, SysEx_Move_Effect_Down, 2));
    ASSERT_TRUE (runUntil ([&] { return countHeard (Op::moveEffect, from) == 1; }));
    device.setGridCell (18, {});
    device.setGridCell (30, { delayBlock, 0 });

    EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_MOVE_BLOCK).IsTriggered(); }));
    EXPECT_TRUE (settle());
    EXPECT_EQ (manager.GetStateMachine (PM_MOVE_BLOCK).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_EQ (countHeard (Op::moveEffect, from), 1);
    EXPECT_EQ (device.gridCell (30).effectId, delayBlock);
    expectMirrorHoldsDeviceGrid();
    expectOutputsNotLeftMuted (from);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].text,
               "Communication stopped:\n\nXJ5-Edit was unable to complete the following communication request: "
               "Move Block : effect_move\n\nThe device did not answer the request, and what it holds now does not "
               "show whether it was carried out, so it was not sent again.\n\n"
               "Possibly written (sent, but the device did not answer): 1 block placement.");
}

// The move's or step's answer is lost, and the read-back that would tell whether the device carried it out
// cannot tell: the device refuses it, or answers none of its tries, or none in a form that reads. The request
// may have been carried out: it is not sent again, and the one report lists it as possibly written, never as
// not written. A grid whose read-back was refused is read once more, so the editor shows what the device holds.
TEST_P (GridWritesHeartbeat, AMoveOrStepWhoseReadBackCannotTellIsReportedAsPossiblyWritten)
{
    struct ReadBackFault
    {
        SimulatedXJ5::Fault fault;
        const char* name;
        const char* heading;
        const char* why; // what the report says after the request's name; empty: nothing
    };
    const ReadBackFault readBackFaults[] = {
        { SimulatedXJ5::Fault::refuse, "refused", "Communication stopped:",
          "The device did not answer the request, and refused to read back what it holds (status 5), so it was "
          "not sent again." },
        { SimulatedXJ5::Fault::drop, "unanswered", "Communication time-out:", "" },
        { SimulatedXJ5::Fault::garbled, "garbled", "Communication time-out:", "" },
    };

    for (const auto& c : relativeCases)
        for (const auto& [fault, faultName, heading, why] : readBackFaults)
        {
            SCOPED_TRACE (juce::String (c.name) + ", read-back " + faultName);
            resetGrid();
            readSteppedValues();
            const auto from = device.received().size();
            const auto reads = [&]
            {
                const auto heard = countHeard (c.readBackOpcode, from);
                return c.readBackOpcode == c.opcode ? heard - countWritesHeard (c.opcode, from) : heard;
            };

            device.injectFaultOn (SimulatedXJ5::Fault::drop, c.opcode, 0);
            ASSERT_TRUE (c.trigger (manager));
            ASSERT_TRUE (runUntil ([&] { return countWritesHeard (c.opcode, from) == 1; }));
            const auto readsBefore = reads();

            // Each read-back meets the fault, armed again as the one before it goes out; a refusal ends them.
            const auto& machine = manager.GetStateMachine (c.machine);
            device.injectFaultOn (fault, c.readBackOpcode, 0);
            int armedAfter = readsBefore;
            EXPECT_TRUE (runUntil (
                [&]
                {
                    if (fault != SimulatedXJ5::Fault::refuse && reads() > armedAfter)
                    {
                        armedAfter = reads();
                        device.injectFaultOn (fault, c.readBackOpcode, 0);
                    }
                    return ! machine.IsTriggered();
                }));
            device.clearFaults();
            EXPECT_TRUE (settle());

            EXPECT_GT (reads(), readsBefore) << "the device was read back";
            EXPECT_NE (machine.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            EXPECT_EQ (countWritesHeard (c.opcode, from), 1) << "sent again";
            c.expectOnce (device);
            ASSERT_EQ (prompt.shown.size(), 1u);
            const auto& text = prompt.shown[0].text;
            const auto request = "\n\nXJ5-Edit was unable to complete the following communication request: "
                                 + juce::String (c.name).upToFirstOccurrenceOf (" (", false, false) + " : ";
            EXPECT_TRUE (text.startsWith (heading + request)) << text;
            // After the request's state: why, then the request possibly written and nothing listed as not written.
            EXPECT_EQ (text.fromFirstOccurrenceOf (request, false, false).fromFirstOccurrenceOf ("\n\n", false, false),
                       juce::String (why) + (*why != 0 ? "\n\n" : "")
                           + "Possibly written (sent, but the device did not answer): " + c.item + ".");
            if (fault == SimulatedXJ5::Fault::refuse)
                expectMirrorHoldsDeviceGrid();
        }
}

// A placement or a cable sets what a cell holds: sent again after its lost answer, it lands once all the same.
TEST_P (GridWritesHeartbeat, AWriteThatSetsAStateIsSentAgainAfterItsLostAnswerAndCompletes)
{
    const std::pair<const char*, juce::uint8> cases[] = {
        { "Insert Block", Op::placeEffect },
        { "Block Connect", Op::connectEffect },
    };

    for (const auto& [name, opcode] : cases)
    {
        SCOPED_TRACE (name);
        const auto operations = gridOperations();
        const auto& operation = *std::find_if (operations.begin(), operations.end(),
                                               [&] (const auto& o) { return o.name == juce::String (name); });
        resetGrid();
        const auto from = device.received().size();
        device.injectFaultOn (SimulatedXJ5::Fault::drop, opcode, 0);

        EXPECT_EQ (runOperation (operation), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
        EXPECT_EQ (countHeard (opcode, from), 2);
        operation.expectDone (device);
        expectMirrorHoldsDeviceGrid();
    }
}

INSTANTIATE_TEST_SUITE_P (AutomaticPause,
                          GridWritesHeartbeat,
                          ::testing::Values (true, false),
                          [] (const ::testing::TestParamInfo<bool>& param) { return param.param ? "On" : "Off"; });
