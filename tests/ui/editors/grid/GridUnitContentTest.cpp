/*
 * Drives a GridUnitContent through clicks, keys, drops and refused or dropped messages, and
 * compares its cells, jacks and cables with the cells of a simulated XJ5. GridFixture carries the
 * harness: loadPreset fills the device and has the sequencer read it, the test acts on the grid,
 * and settleGrid ticks until the resulting requests have ended, so the device can be compared only
 * after that. LibraryGridFixture and GridWindowFixture rebuild the same grid with a block library
 * or inside a window. The grid addresses a cell by row and column, the device by row + 4 * column.
 */
#include "ui/editors/grid/GridUnitContent.h"

#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/effects/ModifierValues.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/tables/CommandPacking.h"
#include "device/sequencing/StateActionFixture.h"
#include "support/Opcodes.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/RecordingShellWindow.h"
#include "support/gui/ScopedModifierKeys.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/editors/grid/CableComponent.h"
#include "ui/editors/grid/GridDropDecision.h"
#include "ui/editors/grid/JackComponent.h"
#include "ui/editors/grid/Xj5BlockComponent.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

// The routing grid built from the program's own skin, against the simulated device through the real engine
// and sequencer: what the device holds shows as cells and cables, and every edit reaches the device.

namespace
{
    constexpr juce::uint16 amp = 106, reverb = 110, delay = 112, controllers = 141;

    // Each test gets a fresh grid, while the skin is made once per suite. Members used here but
    // not declared here, such as manager, engine, effects, clock and device, come from the base,
    // which is destroyed after this struct's own members, so the grid goes before them.
    struct GridFixture : StateActionFixture
    {
        // GoogleTest calls this once per suite, and the derived fixtures inherit it, so each of
        // their suites loads the skin anew into the same static pointer.
        static void SetUpTestSuite() { skin = std::make_unique<TestGui::ProgramSkin>(); }
        static void TearDownTestSuite()
        {
            // The skin goes first: the image cache releases only images that nobody else still
            // holds.
            skin.reset();
            juce::ImageCache::releaseUnusedImages();
        }

        // A virtual call is not involved, so derived constructors can simply call BuildGrid again
        // with their own services; the grid made here is then replaced.
        GridFixture() { BuildGrid (nullptr); }

        // The grid on the fixture's device, sequencer and skin; built again when a test needs a library.
        void BuildGrid (BlockLibraryManager* library,
                        std::function<void (juce::PopupMenu&)> fillBlockMenu = {},
                        std::function<void (int)> runBlockMenuChoice = {})
        {
            // The manager knows its listener by raw pointer. The old grid must be taken off the
            // list before the assignment below destroys it, or the next change code would go to a
            // dead object.
            if (grid != nullptr)
                manager.removeChangeListener (grid.get());
            GridUnitContent::Services services;
            services.skin = &skin->engine;
            services.engine = &engine;
            services.sequencer = &manager;
            services.effects = &effects;
            services.depot = &depot;
            services.clock = &clock;
            services.library = library;
            services.fillBlockMenu = std::move (fillBlockMenu);
            services.runBlockMenuChoice = std::move (runBlockMenuChoice);
            grid = std::make_unique<GridUnitContent> (shell, services);
            juce::Rectangle<int> bounds;
            grid->GetDefaultBounds (bounds);
            // The default bounds carry a position of their own; only the size is kept, so that the
            // grid starts at the origin.
            grid->setBounds (bounds.withPosition (0, 0));
            manager.addChangeListener (grid.get());
        }

        // The body runs while both the grid and the base's manager are still alive, which is the
        // last moment the listener can be removed.
        ~GridFixture() override { manager.removeChangeListener (grid.get()); }

        // The heartbeat's tick as the program runs it: hand the grid the next code, step the sequencer.
        void tickGrid()
        {
            // A waiting code is handed over before the sequencer steps, so the grid has reacted to
            // it before that step can raise another. At most one code is delivered per tick.
            if (manager.hasPendingChangeCode())
                grid->changeListenerCallback (&manager);
            manager.ProcessLoop (false);
            pass();
        }

        // The condition is tested before each tick and once more after the last, so one that
        // already holds costs no tick and 400 ticks allow 401 tests. The condition may have side
        // effects, such as advancing the clock. False means the ticks ran out.
        bool runGrid (const std::function<bool()>& done, int maxTicks = 400)
        {
            for (int i = 0; i < maxTicks; ++i)
            {
                if (done())
                    return true;
                tickGrid();
            }
            return done();
        }

        // Ticks until no machine runs and every code is delivered.
        bool settleGrid()
        {
            const auto done = runGrid ([&] { return ! anyTriggered(); });
            // The machines can stop while codes are still waiting, and a tick delivers one at
            // most, so ten more ticks let the grid catch up with the end of the sequence.
            for (int i = 0; i < 10; ++i)
                tickGrid();
            // Tells whether the machines stopped within the limit; it is not tested again after
            // the extra ticks.
            return done;
        }

        // The device's preset, loaded as the program does on connection, shown by the grid.
        void loadPreset (const std::vector<std::tuple<int, int, juce::uint16, juce::uint16>>& cells)
        {
            // Every cell is emptied first, so a preset consists of just the cells the test lists.
            for (int offset = 0; offset < SimulatedXJ5::gridCells; ++offset)
                device.setGridCell (offset, {});
            // The device counts down the columns: row 2, column 11 is offset 2 + 4 * 11 = 46. In
            // the mask, bit r stands for a cable from row r of the column to the left, or from the
            // grid input for column 0.
            for (const auto& [row, column, id, mask] : cells)
                device.setGridCell (row + 4 * column, { id, mask });
            connect();
            // ASSERT returns from the enclosing function, which must therefore be void. A failure
            // here ends loadPreset only, not the test that called it.
            ASSERT_TRUE (manager.InitializeManager());
            ASSERT_TRUE (settleGrid());
            // The preset is requested only after initialization has settled, so the two sequences
            // do not overlap.
            ASSERT_TRUE (manager.LoadPresetData());
            ASSERT_TRUE (settleGrid());
        }

        Xj5BlockComponent& cell (int row, int column) { return *grid->GetCellAt (row, column); }
        JackComponent& jack (int row, int column, bool input) { return *grid->GetJackAt (row, column, input); }

        // The list keeps the grid's own cable order, and the tests that compare whole lists depend
        // on that order too.
        std::vector<std::pair<GridLocation, GridLocation>> cables() const
        {
            std::vector<std::pair<GridLocation, GridLocation>> list;
            for (int i = 0; i < grid->GetCableCount(); ++i)
            {
                GridLocation from, to;
                grid->GetCable (i)->GetGridConnections (from, to);
                list.emplace_back (from, to);
            }
            return list;
        }

        // What a jack click does: the framework toggles it on and tells the grid.
        void clickJack (int row, int column, bool input)
        {
            // With a synchronous notification the grid has handled the click when this returns.
            // JUCE notifies only on a change of state, so a jack that is already on would report
            // nothing.
            jack (row, column, input).setToggleState (true, juce::sendNotificationSync);
        }

        static inline std::unique_ptr<TestGui::ProgramSkin> skin;
        Xj5ImageDepot depot;
        TestGui::RecordingShellWindow shell;
        // Declared after the depot and the shell it was given, so it is destroyed before them.
        std::unique_ptr<GridUnitContent> grid;
    };

    using Cables = std::vector<std::pair<GridLocation, GridLocation>>;
    // Column values that put the grid's two ends into the same GridLocation form as a cell, so a
    // cable to an end compares like any other.
    constexpr int in = GridLocation::inputColumn, out = GridLocation::outputColumn;
} // namespace

TEST_F (GridFixture, APresetsGridAppearsAsCellsAndCables)
{
    ASSERT_TRUE (skin->loaded.wasOk());
    loadPreset ({ { 0, 0, amp, 0b0001 }, { 0, 1, reverb, 0b0001 }, { 2, 11, delay, 0 } });

    EXPECT_EQ (cell (0, 0).GetEffectId(), amp);
    EXPECT_EQ (cell (0, 1).GetEffectId(), reverb);
    EXPECT_EQ (cell (2, 11).GetEffectId(), delay);
    EXPECT_EQ (cell (1, 1).GetEffectId(), 0);
    // The first two cables come from the masks of columns 0 and 1. The delay has an empty mask but
    // stands in the last column, which leads to the grid output without any mask bit. The reverb
    // feeds nothing, since no cell in column 2 names its row.
    EXPECT_EQ (cables(), (Cables { { { 0, in }, { 0, 0 } }, { { 0, 0 }, { 0, 1 } }, { { 2, 11 }, { 2, out } } }));
    EXPECT_TRUE (cell (0, 0).isEnabled());
    EXPECT_FALSE (grid->IsBusy());
}

TEST_F (GridFixture, ClickingACellSelectsItsBlockAndAnnouncesTheSelection)
{
    loadPreset ({ { 0, 1, reverb, 0 } });
    cell (0, 1).setToggleState (true, juce::sendNotificationSync);

    EXPECT_EQ (grid->GetSelectedEffect(), reverb);
    EXPECT_EQ (grid->getChangeCode(), GridUnitContent::selectionChanged);
    // Both jacks of the selected cell show their icons; those of a cell that is not selected, here
    // (0, 2), stay hidden.
    EXPECT_TRUE (jack (0, 1, true).IsIconShown());
    EXPECT_TRUE (jack (0, 1, false).IsIconShown());
    EXPECT_FALSE (jack (0, 2, true).IsIconShown());

    // No cell of this preset holds 139, so selection by id also reaches elements outside the
    // cells.
    grid->SelectEffect (139);
    EXPECT_EQ (grid->GetSelectedEffect(), 139);
}

TEST_F (GridFixture, DeleteRemovesTheSelectedBlockOnTheDeviceAndSelectsTheCellAgain)
{
    loadPreset ({ { 0, 0, amp, 0b0001 }, { 0, 1, reverb, 0b0001 } });
    grid->SetBlockToggle (0, 1, true);

    EXPECT_TRUE (grid->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    ASSERT_TRUE (settleGrid());

    // Offset 4 is row 0, column 1. The cell must end up selected although it is now empty, so the
    // next insert has a target.
    EXPECT_EQ (device.gridCell (4).effectId, 0);
    EXPECT_EQ (cell (0, 1).GetEffectId(), 0);
    EXPECT_TRUE (cell (0, 1).getToggleState());

    // The grid input holds no block: nothing to delete, the key is left to others.
    grid->SetBlockToggle (0, in, true);
    EXPECT_FALSE (grid->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
}

TEST_F (GridFixture, DroppingABlockOnAnEmptyCellOfItsRowMovesItOnTheDevice)
{
    loadPreset ({ { 0, 2, amp, 0 } });
    // The source is the cell component itself, and itemDropped is called directly, so the drop
    // logic is tested without mouse or window.
    const juce::DragAndDropTarget::SourceDetails details (BlockComponent::dragDescription, &cell (0, 2), { 5, 5 });
    ASSERT_TRUE (cell (0, 7).isInterestedInDragSource (details));
    cell (0, 7).itemDropped (details);
    ASSERT_TRUE (settleGrid());

    // Column 7 is offset 28 and column 2 is offset 8. The selection must follow the block to its
    // new cell.
    EXPECT_EQ (device.gridCell (28).effectId, amp);
    EXPECT_EQ (device.gridCell (8).effectId, 0);
    EXPECT_EQ (cell (0, 7).GetEffectId(), amp);
    EXPECT_TRUE (cell (0, 7).getToggleState());
}

TEST_F (GridFixture, ABlockOfAnotherGridIsNotTakenForAGridLocation)
{
    loadPreset ({ { 0, 2, amp, 0 } });
    Xj5ImageDepot otherDepot;
    // The pair 0, 2 is the same as the amp's row and column. If the grid trusted the location
    // alone, this drop would move the amp.
    juce::Point<int> location (0, 2);
    juce::Rectangle<int> bounds (0, 0, 45, 37);
    Xj5BlockComponent foreign (location, bounds, 3, &otherDepot); // a block of no grid, such as a footswitch slot
    foreign.SetEffectId (reverb);
    const juce::DragAndDropTarget::SourceDetails details (BlockComponent::dragDescription, &foreign, { 5, 5 });

    EXPECT_FALSE (cell (0, 7).isInterestedInDragSource (details));
    // The drop is forced although the cell has just declined it. Neither a started machine nor one
    // more message at the device is allowed, so the count is taken after the preset has loaded.
    const auto before = device.received().size();
    cell (0, 7).itemDropped (details);
    EXPECT_FALSE (anyTriggered());
    EXPECT_EQ (device.received().size(), before);
}

TEST_F (GridFixture, TwoJackClicksFillThePathWithShuntsAndConnectItInOneRequest)
{
    loadPreset ({ { 0, 1, amp, 0 }, { 0, 5, reverb, 0 } });

    clickJack (0, 1, false);
    // From the output of (0, 1), the same row can be reached several columns away, while row 1 is
    // offered in the next column, 2, but not in column 3.
    EXPECT_TRUE (cell (0, 5).IsHighlighted());
    EXPECT_TRUE (jack (0, 5, true).IsHighlighted());
    EXPECT_TRUE (jack (1, 2, true).IsHighlighted());
    EXPECT_FALSE (jack (1, 3, true).IsHighlighted());

    // Marked just before the second click, so that only the connect messages of this path are
    // counted.
    const auto before = mark();
    clickJack (0, 5, true);
    ASSERT_TRUE (settleGrid());

    // From column 1 to column 5 the path crosses the empty columns 2, 3 and 4, offsets 8, 12 and
    // 16, which receive shunts with consecutive ids.
    EXPECT_EQ (device.gridCell (8).effectId, 300);
    EXPECT_EQ (device.gridCell (12).effectId, 301);
    EXPECT_EQ (device.gridCell (16).effectId, 302);
    // A cable is stored in the cell it enters. The three shunts and the reverb at offset 20 each
    // take row 0, bit 0, which makes four connect messages and four cables.
    for (const int offset : { 8, 12, 16, 20 })
        EXPECT_EQ (device.gridCell (offset).connections, 1) << offset;
    EXPECT_EQ (heardOf (Op::connectEffect, before).size(), 4u);
    EXPECT_EQ (cables().size(), 4u);
    EXPECT_TRUE (cell (0, 1).getToggleState()); // the jack's cell is selected again

    // The same pair again breaks that one cable.
    clickJack (0, 3, false);
    EXPECT_TRUE (jack (0, 4, true).HasCable());
    clickJack (0, 4, true);
    ASSERT_TRUE (settleGrid());
    // The cable from column 3 to column 4 lives in the mask of offset 16. Only that mask is
    // cleared; the shunt itself stays in place.
    EXPECT_EQ (device.gridCell (16).connections, 0);
    EXPECT_EQ (device.gridCell (16).effectId, 302);
}

TEST_F (GridFixture, DisconnectAllPartsTheSelectedCellFromItsNeighboursButNotFromTheGridInput)
{
    loadPreset ({ { 0, 0, amp, 0b0001 }, { 0, 1, reverb, 0b0001 }, { 1, 2, delay, 0b0001 } });
    grid->SetBlockToggle (0, 1, true);
    EXPECT_TRUE (grid->IsBlockConnected (0, 1));

    EXPECT_TRUE (grid->SelectedBlock_DisconnectAll());
    ASSERT_TRUE (settleGrid());
    // The reverb's own mask at offset 4 holds its incoming cable. Its outgoing one is bit 0 in the
    // delay's mask at offset 1 + 4 * 2 = 9, so disconnecting must write to the neighbour as well.
    EXPECT_EQ (device.gridCell (4).connections, 0);
    EXPECT_EQ (device.gridCell (9).connections, 0);
    // The cable from the grid input belongs to the amp in column 0, not to the selected reverb,
    // and survives.
    EXPECT_EQ (cables(), (Cables { { { 0, in }, { 0, 0 } } }));
    EXPECT_FALSE (grid->IsBlockConnected (0, 1));
    EXPECT_TRUE (grid->IsBlockConnected (0, in));
}

// One refusal, one alert: whichever of the grid's own writes the device refuses with a status the grid explains,
// the user sees the sequencer's report of the failed operation with the grid's reason in it, and nothing after it;
// the grid shows what the device holds.
TEST_F (GridFixture, AWriteTheDeviceRefusesIsToldInOneAlertWithTheGridsReason)
{
    loadPreset ({ { 0, 0, amp, 0b0001 }, { 0, 1, reverb, 0b0001 } });
    const std::pair<juce::uint8, juce::String> reasons[] = {
        { 11, "Unable to insert block.\nSpecified effect is not a routable effect." },
        { 13, "Unable to insert block.\nNot enough CPU available to place the specified effect." },
    };
    // Feeds a drop from the amp's cell straight into the decision and its execution. It returns
    // true in any case so that it fits the table's act; whether the write was refused shows in the
    // alert.
    const auto drop = [] (GridFixture& f, GridLocation to, int action)
    {
        f.grid->ExecuteDrop (
            GridDropDecision::Decide ({ 0, 0 }, amp, false, to, f.cell (to.row, to.column).GetEffectId(), action));
        return true;
    };
    // Each row pairs one grid operation with the opcode of the write to refuse. act starts the
    // operation and returns whether it was accepted, before any answer from the device.
    const struct
    {
        const char* name;   // of the operation
        juce::uint8 opcode; // of the refused write
        std::function<bool (GridFixture&)> act;
    } actions[] = {
        { "Insert Block", Op::placeEffect,
          [] (GridFixture& f)
          {
              f.grid->SetBlockToggle (1, 3, true);
              return f.grid->SelectedBlock_InsertEffect (delay);
          } },
        { "Delete Block", Op::placeEffect,
          [] (GridFixture& f)
          {
              f.grid->SetBlockToggle (0, 1, true);
              return f.grid->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
          } },
        { "Move Block", Op::moveEffect,
          [&] (GridFixture& f) {
              return drop (f, { 0, 4 }, GridDropDecision::actionMove);
          } },
        { "Block Swap", Op::placeEffect,
          [&] (GridFixture& f) {
              return drop (f, { 0, 1 }, GridDropDecision::actionSwap);
          } },
        // A cable to the empty cell below the reverb: a shunt is placed there first.
        { "Insert and Connect", Op::placeEffect,
          [] (GridFixture& f)
          {
              f.clickJack (0, 0, false);
              f.clickJack (1, 1, true);
              return true;
          } },
        { "Block Connect", Op::connectEffect,
          [] (GridFixture& f)
          {
              f.grid->SetBlockToggle (0, 1, true);
              return f.grid->SelectedBlock_DisconnectAll();
          } },
    };

    // Six operations with two statuses make twelve rounds on one device and one grid. Since a
    // refused write must change nothing, the checks at the end of a round also establish the
    // starting state of the next.
    for (const auto& action : actions)
        for (const auto& [status, reason] : reasons)
        {
            SCOPED_TRACE (juce::String (action.name) + ", status " + juce::String (status));
            prompt.shown.clear();
            // The fault is armed for this opcode before the operation starts, so other messages of
            // the same sequence can pass.
            device.injectFaultOn (SimulatedXJ5::Fault::refuse, action.opcode, 0, status);
            ASSERT_TRUE (action.act (*this));
            ASSERT_TRUE (settleGrid());

            // Exactly one alert: a second one from the grid would fail here, as would a silent
            // refusal.
            ASSERT_EQ (prompt.shown.size(), 1u) << (prompt.shown.empty() ? juce::String() : prompt.shown.back().text);
            EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
            const auto& text = prompt.shown[0].text;
            EXPECT_TRUE (text.startsWith ("Communication refused:\n\nXJ5-Edit was unable to complete the following "
                                          "communication request: "
                                          + juce::String (action.name)))
                << text;
            // The status and the grid's reason must stand in the same text as the sequencer's
            // report checked above.
            EXPECT_TRUE (text.contains ("(status " + juce::String (status) + ").\n\n" + reason + "\n\n")) << text;
            EXPECT_EQ (cell (0, 0).GetEffectId(), amp);
            EXPECT_EQ (cell (0, 1).GetEffectId(), reverb);
            // The cell below the reverb must still be empty, so the refused shunt of the insert
            // and connect round has left nothing behind in the grid.
            EXPECT_EQ (cell (1, 1).GetEffectId(), 0);
            EXPECT_EQ (cables(), (Cables { { { 0, in }, { 0, 0 } }, { { 0, 0 }, { 0, 1 } } }));
        }
}

TEST_F (GridFixture, ARequestThatTimesOutLeavesTheGridEnabledAndNotBusy)
{
    loadPreset ({ { 0, 0, amp, 0 } });
    grid->SetBlockToggle (1, 3, true);
    device.injectFault (SimulatedXJ5::Fault::drop);
    ASSERT_TRUE (grid->SelectedBlock_InsertEffect (reverb));
    // The grid is first shown to be busy and disabled; otherwise the checks at the end could pass
    // without the request ever having started.
    ASSERT_TRUE (runGrid ([&] { return grid->IsBusy(); }));
    EXPECT_FALSE (cell (0, 0).isEnabled());

    ASSERT_TRUE (runGrid (
        [&]
        {
            // runGrid tests its condition before every tick, so the simulated clock moves one
            // second per tick and the timeout passes without real waiting.
            clock.advance (1000);
            return ! anyTriggered();
        }));
    // runGrid stops as soon as no machine runs. As in settleGrid, the remaining codes still have
    // to reach the grid before its state is checked.
    for (int i = 0; i < 10; ++i)
        tickGrid();

    EXPECT_FALSE (grid->IsBusy());
    EXPECT_TRUE (cell (0, 0).isEnabled());
}

TEST_F (GridFixture, TheControllersElementToSelectAfterARedrawStaysSelectedWhenTheNextSequenceStartsAtOnce)
{
    // As after a paste into the Controllers block: the editor reads the block again as soon as the paste ends,
    // and that request's begin code disables the grid before any posted message is delivered.
    loadPreset ({ { 0, 0, amp, 0 } });
    grid->SetBlockToggle (1, 3, true);
    ASSERT_TRUE (grid->SelectedBlock_InsertEffect (reverb));
    // Called while the insert is still running: the wish is kept until the grid has been redrawn.
    grid->SetBlockToggleAfterDrawGrid (controllers);
    ASSERT_TRUE (settleGrid());
    ASSERT_TRUE (manager.QueryEffectParameters (controllers, true));
    // Waits only until the new sequence has disabled the cells, not until it ends, because the
    // selection has to hold in just that state.
    ASSERT_TRUE (runGrid ([&] { return ! cell (0, 0).isEnabled(); }));

    TestGui::DispatchPendingMessages();
    EXPECT_TRUE (grid->IsControllerSelected());
    EXPECT_EQ (grid->getChangeCode(), GridUnitContent::controllersClicked);
    // The controllers element reports through IsControllerSelected; the selected effect id stays 0
    // and does not become 141.
    EXPECT_EQ (grid->GetSelectedEffect(), 0);
}

TEST_F (GridFixture, ModifiedBypassStatesAreQueriedTwiceASecondButNotWhileBusyOrBehindADialog)
{
    loadPreset ({ { 0, 0, amp, 0 } });
    const auto queries = [&] { return device.receivedCount (Op::queryStates); };
    // Advances the clock, gives the grid one chance to ask, and lets a resulting sequence finish
    // so that the grid is not busy at the next call.
    const auto tickAfter = [&] (juce::uint32 ms)
    {
        clock.advance (ms);
        grid->ProcessLoop();
        settleGrid();
    };

    // No modifier drives a bypass mode: nothing to ask.
    auto before = queries();
    tickAfter (600);
    EXPECT_EQ (queries(), before);

    auto* modifier = effects.GetModifierById (100);
    // Parameter 255 of the amp is its bypass mode here, as the assertion below confirms before any
    // query is counted.
    modifier->SetEffectId (amp, 255);
    for (juce::uint16 s = 0; s < ModifierValues::settingCount; ++s)
        modifier->SetParamValue ({ amp, 255, s, (juce::uint16) (s + 1), "s" });
    ASSERT_TRUE (effects.HasModifierAttachedToBypassMode());

    before = queries();
    // The interval is half a second: 600 ms makes a query due, while the 100 ms that follow do
    // not.
    tickAfter (600);
    EXPECT_EQ (queries(), before + 1);
    tickAfter (100);
    EXPECT_EQ (queries(), before + 1);

    shell.overlayVisible = true;
    // At least 700 ms have now passed since the last query, so only the visible overlay holds the
    // next one back.
    tickAfter (600);
    EXPECT_EQ (queries(), before + 1);
    shell.overlayVisible = false;

    // A sequence running: the grid is busy from its begin code to its end code.
    device.injectFault (SimulatedXJ5::Fault::delay);
    // The delay fault keeps this sequence open long enough to catch the grid busy.
    grid->SetBlockToggle (0, 0, true);
    ASSERT_TRUE (grid->SelectedBlock_InitializeEffect (false));
    ASSERT_TRUE (runGrid ([&] { return grid->IsBusy(); }));
    clock.advance (600);
    // Called directly instead of through tickAfter, whose settleGrid would let the sequence
    // finish. A query is due by time, so being busy is the only thing that can stop it.
    grid->ProcessLoop();
    EXPECT_EQ (queries(), before + 1);
}

namespace
{
    // The grid with a block library in a folder of its own.
    struct LibraryGridFixture : GridFixture
    {
        LibraryGridFixture()
        {
            // All folders lie inside the temporary one, so the library neither reads nor writes
            // the user's own files.
            GlobalConfiguration::FOLDERS folders;
            folders.settings = temp.get().getChildFile ("settings");
            folders.documents = temp.get().getChildFile ("docs");
            folders.home = temp.get().getChildFile ("home");
            config = std::make_unique<Xj5GlobalConfiguration> (folders);
            config->blocksDefsDir = temp.get().getFullPathName() + juce::File::getSeparatorString();
            library = std::make_unique<Xj5BlockLibraryManager> (config.get());
            library->AddCompatibleDevices (Xj5BlockLibraryManager::supportedDevices);
            library->SetDeviceInfo (8, 6, 1);

            // Replaces the grid the base constructor built without a library; the library has to
            // be set up before its pointer is passed on.
            BuildGrid (library.get());

            // What the command target finds selected when the insert runs.
            shell.onCommand = [this] (juce::uint32)
            {
                // The selection is recorded at the moment the command arrives, because the insert
                // acts on what is selected then, not on what is selected after the drop has
                // returned.
                selectedAtInsert = grid->GetSelectedEffect();
                controllersAtInsert = grid->IsControllerSelected();
                return true;
            };
        }

        // Writes a block file into the folder the library is configured with. It uses EXPECT
        // because ASSERT cannot stand in a function that returns a value.
        juce::File SaveBlock (const juce::String& name, XJ5::EFFECT_TYPE type) const
        {
            BlockEntry entry (type);
            entry.SetName (name);
            entry.SetDeviceInfo (8, 6, 0);
            const auto file = temp.get().getChildFile (name + ".blk");
            EXPECT_TRUE (entry.Write (file.getFullPathName()));
            return file;
        }

        // Declared first and so destroyed last: the library holds a pointer to the config, and
        // both work in this folder.
        TempFolder temp;
        std::unique_ptr<Xj5GlobalConfiguration> config;
        std::unique_ptr<Xj5BlockLibraryManager> library;
        // Starts at a value no test expects, so a recorded 0 proves that the command ran with an
        // empty cell selected.
        juce::uint16 selectedAtInsert = 0xFFFF;
        bool controllersAtInsert = false;
    };
} // namespace

TEST_F (LibraryGridFixture, ABlockFileDroppedOnACellSelectsThatCellAndRunsTheLibraryInsert)
{
    loadPreset ({ { 0, 0, amp, 0 } });
    // Neither file exists, so interest is decided from the list of names alone: one block file is
    // taken, two are not.
    EXPECT_FALSE (cell (2, 4).isInterestedInFileDrag ({ "a.blk", "b.blk" }));
    EXPECT_TRUE (cell (2, 4).isInterestedInFileDrag ({ "a.blk" }));

    cell (2, 4).filesDropped ({ SaveBlock ("Lead", XJ5::EFFECT_TYPE_DELAY).getFullPathName() }, 1, 1);

    ASSERT_EQ (shell.commands.size(), 1u);
    juce::uint16 command = 0, runtimeId = 0;
    // The shell receives a single packed number; unpacked, it gives the insert command and the
    // library's runtime id for the dropped block.
    MenuCommand_BitUnpack (shell.commands[0], command, runtimeId);
    EXPECT_EQ (command, 2002);
    EXPECT_EQ (runtimeId, 1);
    EXPECT_EQ (selectedAtInsert, 0); // the empty cell (2, 4)
    EXPECT_TRUE (cell (2, 4).getToggleState());
}

TEST_F (LibraryGridFixture, AControllersFileSelectsTheControllersElementBeforeTheInsertRuns)
{
    loadPreset ({ { 0, 0, amp, 0 } });
    cell (2, 4).filesDropped ({ SaveBlock ("Knobs", XJ5::EFFECT_TYPE_CONTROLLERS).getFullPathName() }, 1, 1);

    ASSERT_EQ (shell.commands.size(), 1u);
    EXPECT_TRUE (controllersAtInsert);
    // The type of the block overrules the cell it was dropped on, which must not become selected.
    EXPECT_FALSE (cell (2, 4).getToggleState());

    // An output mixer file goes to the grid output.
    cell (1, 1).filesDropped ({ SaveBlock ("Out", XJ5::EFFECT_TYPE_OUTPUT_MIXER).getFullPathName() }, 1, 1);
    EXPECT_EQ (selectedAtInsert, 140);
}

TEST_F (LibraryGridFixture, AFileThatIsNoBlockIsReportedAndNothingIsInserted)
{
    loadPreset ({ { 0, 0, amp, 0 } });
    const auto file = temp.get().getChildFile ("junk.blk");
    // The extension passes as a block file, so only reading the content can reveal that it is
    // none.
    ASSERT_TRUE (file.replaceWithText ("not a block"));

    cell (2, 4).filesDropped ({ file.getFullPathName() }, 1, 1);

    EXPECT_TRUE (shell.commands.empty());
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Block Libary Insert");
    EXPECT_FALSE (cell (2, 4).IsDragOver());
}

TEST_F (GridFixture, NavigationKeysClickTheNextElementAndEscapeClearsTheSelection)
{
    loadPreset ({ { 0, 0, amp, 0 } });
    grid->SetBlockToggle (0, 11, true);
    EXPECT_TRUE (grid->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    // The key only starts the click, which arrives through the message loop, so the loop has to
    // run before the selection is read. From column 11 the next element to the right is the grid
    // output.
    TestGui::RunMessageLoopUntil ([&] { return grid->GetGridOutput()->getToggleState(); });
    EXPECT_EQ (grid->GetSelectedEffect(), 140);

    EXPECT_TRUE (grid->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    int row = 0, column = 0;
    EXPECT_FALSE (grid->GetSelectedBlock (row, column));
    EXPECT_EQ (grid->getChangeCode(), GridUnitContent::selectionChanged);

    EXPECT_FALSE (grid->keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));
}

TEST_F (GridFixture, TheScreenshotShowsCablesBlockStatesAndAPendingConnection)
{
    // The shunt 300 in column 2 has bits 0 and 1 set and so joins the reverb in row 0 with the
    // delay in row 1.
    loadPreset ({ { 0, 0, amp, 0b0001 },
                  { 0, 1, reverb, 0b0001 },
                  { 1, 1, delay, 0b0001 },
                  { 0, 2, 300, 0b0011 },
                  { 0, 3, 130, 0b0001 },
                  { 2, 11, 116, 0 } });
    // Bypass, X/Y and disabled states are set on the components directly, to bring them all into
    // one picture without involving the device.
    cell (0, 1).SetActiveState (false, true);
    cell (0, 0).SetXYState (true, XJ5::XY_STATE_X);
    cell (0, 1).SetXYState (true, XJ5::XY_STATE_Y);
    cell (0, 3).SetDisabledState (true, "disabled");
    // One jack clicked without a second leaves the connection open, which is the pending state to
    // be drawn.
    clickJack (1, 1, false);

    const auto image = TestGui::PaintComponent (*grid, grid->getWidth(), grid->getHeight());
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "GridUnitContent").existsAsFile());
    // This proves only that something was painted within the cell's area; the look itself is
    // judged from the written image.
    EXPECT_GT (TestGui::LargestAlpha (image, cell (0, 0).getBounds()), 0);
}

namespace
{
    // The grid in a window on the virtual desktop, for real mouse input, with a one-item cell menu.
    struct GridWindowFixture : GridFixture
    {
        GridWindowFixture()
        {
            // The base constructor's grid is replaced before anything enters the window, so the
            // window never holds the old one. The two callbacks supply the menu's item and record
            // the chosen id.
            BuildGrid (
                nullptr, [] (juce::PopupMenu& menu) { menu.addItem (insertAmp, "Amp"); },
                [this] (int itemId) { chosen.push_back (itemId); });
            // The window does not take ownership; the grid still belongs to the fixture's pointer.
            window.addAndMakeVisible (*grid);
        }

        // The item id packs the command together with the effect id, so one number tells both what
        // to do and with which block.
        static inline const int insertAmp = (int) MenuCommand_BitPack (2000, amp);
        std::vector<int> chosen;
        TestGui::RecordingMenuPresenter menus;
        TestGui::TestWindow window { 1024, 251 };
    };
} // namespace

TEST_F (GridWindowFixture, ARealMouseDragMovesTheBlockOnTheDevice)
{
    loadPreset ({ { 0, 2, amp, 0 } });
    TestGui::PressMouse (cell (0, 2), { 20, 20 });
    // The first move stays inside the source cell and only starts the drag; the second carries it
    // to the target. Positions are relative to the component named in the call.
    TestGui::DragMouse (cell (0, 2), { 30, 22 });
    ASSERT_TRUE (grid->isDragAndDropActive());
    TestGui::DragMouse (cell (0, 7), { 20, 20 });
    EXPECT_TRUE (cell (0, 7).IsDragOver());
    TestGui::ReleaseMouse (cell (0, 7), { 20, 20 });
    ASSERT_TRUE (settleGrid());

    EXPECT_EQ (device.gridCell (28).effectId, amp);
    EXPECT_EQ (device.gridCell (8).effectId, 0);
    EXPECT_TRUE (menus.shown.empty());
}

TEST_F (GridWindowFixture, TheRightButtonOpensTheCellMenuButACtrlDragDoesNot)
{
    loadPreset ({ { 0, 2, amp, 0 } });
    TestGui::Click (cell (1, 4), { 20, 20 }, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ (menus.shown.size(), 1u);
    menus.Choose (insertAmp);
    EXPECT_EQ (chosen, std::vector<int> { insertAmp });

    // Ctrl is Cmd on Linux: held through a drag it forces a move, and the release opens no menu.
    {
        // The scope keeps Ctrl down until after the release, which is when a menu could wrongly
        // open. The count below must therefore remain at one.
        TestGui::ScopedModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
        const int buttons = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier;
        TestGui::PressMouse (cell (0, 2), { 20, 20 }, buttons);
        TestGui::DragMouse (cell (0, 2), { 30, 22 }, buttons);
        TestGui::DragMouse (cell (0, 5), { 20, 20 }, buttons);
        TestGui::ReleaseMouse (cell (0, 5), { 20, 20 });
    }
    EXPECT_EQ (menus.shown.size(), 1u);

    // Ctrl on a plain click still opens it.
    {
        TestGui::ScopedModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
        TestGui::Click (cell (2, 2), { 20, 20 },
                        juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    }
    EXPECT_EQ (menus.shown.size(), 2u);
}

TEST_F (GridWindowFixture, ADoubleClickOpensTheBlockButInNavigationModeTogglesItsBypass)
{
    loadPreset ({ { 0, 2, amp, 0 } });
    TestGui::DoubleClick (cell (0, 2), { 20, 20 });
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (grid->getChangeCode(), GridUnitContent::cellDoubleClicked);
    EXPECT_TRUE (shell.commands.empty());

    grid->NavigationMode (true);
    TestGui::DispatchPendingMessages();
    TestGui::DoubleClick (cell (0, 2), { 20, 20 });
    TestGui::DispatchPendingMessages();
    // The same double click now sends a bypass command to the shell instead of a change code.
    EXPECT_EQ (shell.commands, std::vector<juce::uint32> { 1206 });
    EXPECT_EQ (grid->getChangeCode(), 0) << "the grid announces nothing in navigation mode";
    EXPECT_TRUE (grid->IsInNavigationMode());
}

TEST_F (GridWindowFixture, TheGridEndsAndTheControllersButtonOpenTheCopyPasteResetMenuTheOtherViewButtonsNone)
{
    loadPreset ({ { 0, 2, amp, 0 } });
    using Item = TestGui::RecordingMenuPresenter::Item;
    const std::vector<Item> special { { 1201, "Copy", true, false },
                                      { 1202, "Paste", true, false },
                                      { 1204, "Reset", true, false },
                                      { 1208, "Reset Current Effect Type", true, false } };
    const std::pair<juce::Component*, bool> widgets[] = {
        { grid->GetGridInput(), true },
        { grid->GetGridOutput(), true },
        { grid->GetViewButton (GridUnitContent::controllersClicked), true },
        { grid->GetViewButton (GridUnitContent::footswitchesClicked), false },
        { grid->GetViewButton (GridUnitContent::midiClicked), false },
        { grid->GetViewButton (GridUnitContent::globalClicked), false },
    };
    for (const auto& [widget, hasMenu] : widgets)
    {
        ASSERT_NE (widget, nullptr);
        // Cleared for each widget, so the count and the last menu belong to this click alone.
        menus.shown.clear();
        TestGui::Click (*widget, widget->getLocalBounds().getCentre(), juce::ModifierKeys::rightButtonModifier);
        if (! hasMenu)
        {
            EXPECT_TRUE (menus.shown.empty()) << widget->getName();
            continue;
        }
        ASSERT_EQ (menus.shown.size(), 1u) << widget->getName();
        EXPECT_EQ (TestGui::RecordingMenuPresenter::Items (menus.Last().menu), special) << widget->getName();
    }
    EXPECT_TRUE (chosen.empty());
}
