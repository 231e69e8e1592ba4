// The footswitch editor built from the program's own skin, against the simulated device through the real engine
// and sequencer: what the device's footswitch table holds shows in the slots, and every assignment the user
// makes reaches the table and is read back.

#include "device/sequencing/StateActionFixture.h"
#include "support/TempFolder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ProgramSkin.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/RecordingShellWindow.h"
#include "support/gui/ScopedModifierKeys.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/editors/footswitch/FootswitchBlockComponent.h"
#include "ui/editors/footswitch/Xj5FootswitchGrid.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/editors/grid/Xj5BlockComponent.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

namespace
{
    // The looper block and looperControl are different ids: the first sits in the routing grid,
    // the second is what a footswitch is given for it.
    constexpr juce::uint16 amp = 106, delay2 = 113, reverb = 110, delay = 112, looper = 169, scene1 = 184,
                           controlSwitch1 = 204, looperControl = 183;
    using View = FootswitchGrid::VIEWING_MODE;
    using Footswitch = SimulatedXJ5::Footswitch;

    // Holds everything the footswitch editor needs, from skin to sequencer, and replaces the
    // program's heartbeat with explicit ticks. A test calls start with the device's contents, acts
    // on a slot, settles, and then compares the device's table with the slots.
    struct FootswitchFixture : StateActionFixture
    {
        // The skin is loaded once per suite and shared by its tests, which must therefore leave it
        // unchanged.
        static void SetUpTestSuite() { skin = std::make_unique<TestGui::ProgramSkin>(); }
        static void TearDownTestSuite()
        {
            // The skin goes first, because the image cache releases only those images that nothing
            // else still holds.
            skin.reset();
            juce::ImageCache::releaseUnusedImages();
        }

        FootswitchFixture()
        {
            controls.ReadSkinComponents (&skin->engine);
            prompts.SetPromptStrings (g_promptKeyString, g_promptDefaultString);
            // The routing grid fills the depot's block icons from the skin, as in the program.
            GridUnitContent::Services services;
            services.skin = &skin->engine;
            services.depot = &depot;
            routing = std::make_unique<GridUnitContent> (shell, services);
        }

        // The grid uses the services held by the other members, so it is deleted before any of
        // them. Without the reset, menus would go first, since it is declared after the grid.
        ~FootswitchFixture() override { grid.reset(); }

        // The device's preset (cells as offset -> block) and footswitch table, read as the program does on
        // connection, then the editor in the view, showing what the device holds.
        void start (View view,
                    const std::vector<std::pair<int, juce::uint16>>& cells,
                    const std::map<int, Footswitch>& footswitches)
        {
            // Preset and table are placed on the device before the connection, because the reads
            // below copy them into the program. The manager has to be initialised and settled
            // before it can load the preset.
            setDeviceGrid (cells);
            for (const auto& [slot, footswitch] : footswitches)
                device.setFootswitch (slot, footswitch);
            connect();
            ASSERT_TRUE (manager.InitializeManager());
            ASSERT_TRUE (settle());
            ASSERT_TRUE (manager.LoadPresetData());
            ASSERT_TRUE (settle());
            // Delivers codes left over from the connection while there is no grid yet, so that
            // they do not reach the new editor.
            for (int i = 0; i < 10; ++i)
                deliverCode();
            build (view);
        }

        // Also called in the middle of a test to change the view. It replaces the grid, so
        // references from slot() and pointers to buttons or labels taken earlier no longer hold.
        void build (View view)
        {
            FootswitchGrid::Services services;
            services.skin = &skin->engine;
            services.depot = &depot;
            services.controls = &controls;
            services.prompts = &prompts;
            services.sequencer = &manager;
            grid = std::make_unique<Xj5FootswitchGrid> (services, view, (juce::uint16) 2, (juce::uint16) 4);
            grid->setTopLeftPosition (0, 0);
            grid->SetLabelStrings (view == View::preset ? "PRESET FOOTSWITCHES" : "GLOBAL FOOTSWITCHES",
                                   "Drag a block from the grid onto a footswitch, or right-click a footswitch.");
            // Refresh starts the read of the device's table; the slots show it only once that read
            // has settled.
            grid->Refresh();
            ASSERT_TRUE (settleFootswitches());
        }

        // One heartbeat tick: the next code to the editor, a sequencer step, an engine pass.
        void tickFootswitches()
        {
            // At most one code is taken per tick. The grid may be null, before build or after a
            // test has dropped it, and the code is then recorded only.
            if (Code code; takeCode (manager, code))
            {
                codes.push_back (code);
                if (grid != nullptr)
                    grid->changeListenerCallback (&manager);
            }
            manager.ProcessLoop (false);
            pass();
        }

        // Ticks until no machine runs and every code is delivered (the read an end code starts too).
        bool settleFootswitches()
        {
            // An idle machine is not the end, since a delivered end code can start another read.
            // So each round runs up to 400 ticks while something is active and 10 more to deliver
            // codes, and four rounds follow one another.
            for (int round = 0; round < 4; ++round)
            {
                for (int i = 0; i < 400 && anyTriggered(); ++i)
                    tickFootswitches();
                for (int i = 0; i < 10; ++i)
                    tickFootswitches();
            }
            return ! anyTriggered();
        }

        // Row 0 is the upper row and row 1 the lower, so footswitch 1, entry 0 of the table, is
        // slot (1, 0) and entry 5 is slot (0, 1).
        FootswitchBlockComponent& slot (int row, int column) { return *grid->GetSlot (row, column); }

        int setsHeard() const
        {
            // Counts all the table writes heard so far, with reads left out. Filling the device
            // with setFootswitch sends no message, so a test's own setup does not count.
            int sets = 0;
            for (const auto& message : heardOf (SYSEX_FSGRID))
                sets += field (message, 6, 1) == 1 ? 1 : 0;
            return sets;
        }

        static inline std::unique_ptr<TestGui::ProgramSkin> skin;
        Xj5ImageDepot depot;
        Xj5ControlManager controls;
        TempFolder promptFolder;
        // The folder is declared before this member because its path is needed here, and it
        // outlives the manager for the same reason.
        LanguageFileMgr prompts { promptFolder.get() };
        TestGui::RecordingShellWindow shell;
        std::unique_ptr<GridUnitContent> routing;
        std::unique_ptr<Xj5FootswitchGrid> grid;
        TestGui::RecordingMenuPresenter menus;
    };

    // A routing-grid block holding `effectId`, as a drag source.
    struct RoutingBlock
    {
        explicit RoutingBlock (juce::uint16 effectId) { block.SetEffectId (effectId); }
        juce::Point<int> location { 0, 3 };
        juce::Rectangle<int> bounds { 0, 0, 45, 37 };
        // The block is built from location and bounds, so both must be declared above it.
        Xj5BlockComponent block { location, bounds, 3, nullptr };

        // The details hold a plain pointer to the block, so the RoutingBlock must live until the
        // drop has been handled.
        juce::DragAndDropTarget::SourceDetails details() { return { BlockComponent::dragDescription, &block, {} }; }
    };
} // namespace

TEST_F (FootswitchFixture, AReadFillsTheBottomRowWithFootswitchesOneToFourAndTheTopRowWithFiveToEight)
{
    std::map<int, Footswitch> table;
    // Each entry gets its own effect id, 100 to 107, so a slot that shows the wrong entry is
    // noticed at once. The id is in the second field, which the global view shows, and the state 1
    // marks the footswitch as global.
    for (int s = 0; s < 8; ++s)
        table[s] = { 0, (juce::uint16) (100 + s), 1 };
    start (View::global, {}, table);

    for (int column = 0; column < 4; ++column)
    {
        EXPECT_EQ (slot (1, column).GetEffectId(), 100 + column) << column;
        EXPECT_EQ (slot (0, column).GetEffectId(), 104 + column) << column;
        EXPECT_EQ (grid->GetSlotLabel (1, column)->getText(), juce::String (column + 1));
        EXPECT_EQ (grid->GetSlotLabel (0, column)->getText(), juce::String (column + 5));
    }
    EXPECT_TRUE (slot (1, 0).isEnabled());
    EXPECT_TRUE (grid->GetGlobalButton (1, 0)->isVisible());
    EXPECT_TRUE (grid->GetGlobalButton (1, 0)->getToggleState());
}

// Follows one assignment all the way: the menu choice is written to the device, read back into the
// grid's entry and shown in the slot. The preset view works on effectIdMode0 throughout.
TEST_F (FootswitchFixture, AMenuChoiceForFootswitchOneReachesTheDevicesTableAndIsReadBack)
{
    start (View::preset, { { 0, amp }, { 4, reverb } }, {});
    slot (1, 0).ShowContextMenu();
    ASSERT_EQ (menus.shown.size(), 1u);
    const auto items = TestGui::RecordingMenuPresenter::Items (menus.Last().menu);
    ASSERT_FALSE (items.empty());
    EXPECT_EQ (items.front().text, "None");
    EXPECT_FALSE (items.front().enabled); // nothing assigned yet

    // The ids of the menu items are the effect ids themselves.
    menus.Choose (reverb);
    ASSERT_TRUE (settleFootswitches());

    EXPECT_EQ (device.footswitch (0).effectIdMode0, reverb);
    // The choice causes exactly one write; the read back is not counted.
    EXPECT_EQ (setsHeard(), 1);
    EXPECT_EQ (grid->GetEntry (0).effectIdMode0, reverb);
    EXPECT_EQ (slot (1, 0).GetEffectId(), reverb);
    EXPECT_TRUE (slot (1, 0).isEnabled());

    // "None" empties it again.
    slot (1, 0).ShowContextMenu();
    EXPECT_TRUE (TestGui::RecordingMenuPresenter::Items (menus.Last().menu).front().enabled);
    // Emptying has an item id of its own, because 0 is what a dismissed menu returns.
    menus.Choose (Xj5FootswitchGrid::noneItem);
    ASSERT_TRUE (settleFootswitches());
    EXPECT_EQ (device.footswitch (0).effectIdMode0, 0);
    EXPECT_EQ (slot (1, 0).GetEffectId(), 0);
}

TEST_F (FootswitchFixture, DismissingTheMenuOrChoosingAfterThePageWasRebuiltChangesNothing)
{
    start (View::preset, { { 0, amp } }, { { 0, { amp, 0, 0 } } });
    slot (1, 0).ShowContextMenu();
    menus.Choose (0);
    slot (1, 1).ShowContextMenu();
    // The menu's answer arrives after its slot has been deleted, so the callback must not touch
    // the old slot or grid. The ticks that follow run without a grid.
    grid.reset(); // a heartbeat tick rebuilt the editor's page meanwhile
    menus.Choose (amp);
    ASSERT_TRUE (settleFootswitches());

    EXPECT_EQ (setsHeard(), 0);
    EXPECT_EQ (device.footswitch (0).effectIdMode0, amp);
    EXPECT_EQ (device.footswitch (1).effectIdMode0, 0);
}

// The drop does not store the id it was given: the block carries 169 and the table receives 183.
TEST_F (FootswitchFixture, DraggingTheLooperFromTheRoutingGridOntoFootswitchThreeAssignsLooperControl)
{
    start (View::preset, { { 0, amp }, { 4, looper } }, {});
    RoutingBlock looperBlock (looper);

    ASSERT_TRUE (slot (1, 2).isInterestedInDragSource (looperBlock.details()));
    slot (1, 2).itemDropped (looperBlock.details());
    ASSERT_TRUE (settleFootswitches());

    EXPECT_EQ (device.footswitch (2).effectIdMode0, looperControl);
    EXPECT_EQ (slot (1, 2).GetEffectId(), looperControl);
}

// Entry 5 is slot (0, 1) in the upper row. Dropping the same block on footswitch 2 clears that
// entry, so the block does not end up on two footswitches.
TEST_F (FootswitchFixture, DroppingAGridBlockThatASlotAlreadyShowsMovesTheAssignment)
{
    start (View::preset, { { 0, amp } }, { { 5, { amp, 0, 0 } } });
    RoutingBlock ampBlock (amp);

    slot (1, 1).itemDropped (ampBlock.details());
    ASSERT_TRUE (settleFootswitches());

    EXPECT_EQ (device.footswitch (1).effectIdMode0, amp);
    EXPECT_EQ (device.footswitch (5).effectIdMode0, 0);
    EXPECT_EQ (slot (0, 1).GetEffectId(), 0);
}

TEST_F (FootswitchFixture, DraggingASlotSwapsWithAFilledSlotAndMovesOntoAnEmptyOneOrWithCmd)
{
    struct Case
    {
        // The column in the lower row, which is also the entry's index in the table.
        int target;
        bool cmd;
        juce::uint16 source, destination;
    };
    // With amp on entry 0 and reverb on entry 1, the swap leaves reverb and amp. The same drop
    // with Cmd leaves 0 and amp, so the reverb is overwritten.
    const Case cases[] = {
        { 1, false, reverb, amp }, // filled: swap
        { 1, true, 0, amp },       // Cmd forces a move
        { 2, false, 0, amp },      // empty: move
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.target) + (c.cmd ? " cmd" : ""));
        device.setFootswitch (0, { 0, amp, 1 });
        device.setFootswitch (1, { 0, reverb, 1 });
        device.setFootswitch (2, { 0, 0, 0 });
        // The first case builds the editor. The later ones refresh it, since the entries were just
        // reset on the device behind its back.
        if (grid == nullptr)
            start (View::global, {}, {});
        else
        {
            grid->Refresh();
            ASSERT_TRUE (settleFootswitches());
        }

        auto& source = slot (1, 0);
        auto& target = slot (1, c.target);
        const juce::DragAndDropTarget::SourceDetails details (BlockComponent::dragDescription, &source, {});
        // The drop is delivered without mouse events, so the source's part of the drag is called
        // by hand before the target is asked.
        source.mouseDrag_UpdateParent();
        ASSERT_TRUE (target.isInterestedInDragSource (details));
        target.itemDragEnter (details);
        {
            // The keys are held only around the drop, which is where Cmd is looked at.
            TestGui::ScopedModifierKeys keys (c.cmd ? juce::ModifierKeys::commandModifier : 0);
            target.itemDropped (details);
        }
        ASSERT_TRUE (settleFootswitches());
        EXPECT_EQ (device.footswitch (0).effectIdMode1, c.source);
        EXPECT_EQ (device.footswitch (c.target).effectIdMode1, c.destination);
    }
}

// The low byte of the state belongs to the global view: 0 is off, 1 latching and 2 momentary. The
// state runs from 0x0100 through 0x0101 and 0x0102 back to 0x0100, so the high byte must survive
// each write, as must the preset's amp.
TEST_F (FootswitchFixture, TurningAGlobalButtonOnWritesLatchingAndTheSwitchThenSelectsMomentary)
{
    start (View::global, {}, { { 0, { amp, reverb, 0x0100 } } });
    auto* global = grid->GetGlobalButton (1, 0);
    auto* mode = grid->GetModeSwitch (1, 0, false);
    ASSERT_NE (mode, nullptr);
    EXPECT_FALSE (global->getToggleState());
    EXPECT_FALSE (mode->isVisible());

    global->setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (settleFootswitches());
    EXPECT_EQ (device.footswitch (0).state, 0x0101);
    EXPECT_EQ (device.footswitch (0).effectIdMode0, amp);
    EXPECT_TRUE (mode->isVisible());
    EXPECT_TRUE (mode->GetButtonState()); // Latch

    mode->ExecuteToggle (true, false, false);
    // The switch reports its change through the message queue, so the queue has to run before the
    // sequencer has anything to settle. The global button above notifies synchronously and does
    // not need this.
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    ASSERT_TRUE (settleFootswitches());
    EXPECT_EQ (device.footswitch (0).state, 0x0102);
    EXPECT_FALSE (mode->GetButtonState()); // Momt.

    global->setToggleState (false, juce::sendNotificationSync);
    ASSERT_TRUE (settleFootswitches());
    EXPECT_EQ (device.footswitch (0).state, 0x0100);
    EXPECT_FALSE (mode->isVisible());
}

// An entry holds the preset's effect and the global one side by side. The preset view shows the
// global effect where the low byte of the state is set, but it must never write that effect back
// into the preset's field.
TEST_F (FootswitchFixture, APresetViewWriteLeavesAGlobalSlotsOwnAssignmentOnTheDeviceUnchanged)
{
    start (View::preset, { { 0, amp }, { 4, reverb } },
           { { 1, { delay, scene1, 0x0101 } }, { 2, { reverb, controlSwitch1, 0x0002 } } });
    EXPECT_EQ (slot (1, 1).GetEffectId(), scene1);
    EXPECT_TRUE (slot (1, 1).IsGlobalFootswitch());
    EXPECT_TRUE (slot (1, 1).IsEngaged());
    EXPECT_EQ (grid->GetGlobalLabel (1, 1)->getText(), "(Global)\n(Latching)");
    EXPECT_EQ (grid->GetGlobalLabel (1, 2)->getText(), "(Global)\n(Momentary)");
    // In the preset view a global slot only names its mode in the label; the switch itself stays
    // hidden.
    EXPECT_FALSE (grid->GetModeSwitch (1, 1, true)->isVisible());

    slot (1, 0).ShowContextMenu();
    menus.Choose (amp);
    ASSERT_TRUE (settleFootswitches());

    // Only the chosen entry changes. Entry 1 keeps delay under the shown scene1, and entry 2 keeps
    // reverb under the control switch.
    EXPECT_EQ (device.footswitch (0).effectIdMode0, amp);
    EXPECT_EQ (device.footswitch (1).effectIdMode0, delay);
    EXPECT_EQ (device.footswitch (1).state, 0x0101);
    EXPECT_EQ (device.footswitch (2).effectIdMode0, reverb);
    EXPECT_EQ (device.footswitch (2).state, 0x0002);
}

TEST_F (FootswitchFixture, InThePresetViewAGlobalSlotRefusesItsMenuDropsAndTheDeleteKey)
{
    start (View::preset, { { 0, amp } }, { { 0, { delay, reverb, 1 } }, { 1, { amp, 0, 0 } } });
    ASSERT_TRUE (slot (1, 0).IsGlobalFootswitch());
    EXPECT_FALSE (slot (1, 0).IsEngaged()); // the reverb is not in this preset

    // The slot answers with a message in place of the menu, so the user learns why nothing opens.
    slot (1, 0).ShowContextMenu();
    EXPECT_TRUE (menus.shown.empty());
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "PRESET FOOTSWITCHES");
    EXPECT_TRUE (prompt.shown[0].text.startsWith ("You must disable Global mode"));

    RoutingBlock ampBlock (amp);
    EXPECT_FALSE (slot (1, 0).isInterestedInDragSource (ampBlock.details()));
    // A global slot is refused as a source too, while the same target accepts a block from the
    // routing grid.
    const juce::DragAndDropTarget::SourceDetails fromGlobal (BlockComponent::dragDescription, &slot (1, 0), {});
    EXPECT_FALSE (slot (1, 2).isInterestedInDragSource (fromGlobal));
    EXPECT_TRUE (slot (1, 2).isInterestedInDragSource (ampBlock.details()));

    // The key is reported as unused whether or not the slot acts on it, so only the device tells
    // the two cases apart.
    EXPECT_FALSE (slot (1, 0).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    ASSERT_TRUE (settleFootswitches());
    EXPECT_EQ (setsHeard(), 0);

    // Delete on a slot of its own empties it on the device, and still leaves the key to others.
    EXPECT_FALSE (slot (1, 1).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    ASSERT_TRUE (settleFootswitches());
    EXPECT_EQ (device.footswitch (1).effectIdMode0, 0);
    EXPECT_EQ (device.footswitch (0).effectIdMode0, delay);
}

// The preset view offers what the preset's grid holds, plus a group of ids that need no block
// there. The looper and the id 300 are placed in the grid and are still not offered.
TEST_F (FootswitchFixture, ThePresetViewOffersThePresetsBlocksButNeverTheLooperAndTheGlobalViewEveryBlock)
{
    start (View::preset, { { 0, amp }, { 4, looper }, { 8, 300 } }, {});
    EXPECT_TRUE (grid->ConfiguredEffectsContains (amp));
    EXPECT_FALSE (grid->ConfiguredEffectsContains (reverb));
    EXPECT_FALSE (grid->ConfiguredEffectsContains (looper));
    EXPECT_FALSE (grid->ConfiguredEffectsContains (300));
    // None of these ids is in the preset's grid, yet each one can be assigned.
    for (const juce::uint16 id : std::initializer_list<juce::uint16> { 176, 183, 184, 192, 203, 204 })
        EXPECT_TRUE (grid->ConfiguredEffectsContains (id)) << id;

    juce::StringArray names;
    for (auto* group : grid->GetConfiguredGroups())
        names.add (group->name);
    auto sorted = names;
    // The comparison ignores case, so the groups are expected in the order a reader would look for
    // them.
    sorted.sort (true);
    EXPECT_EQ (names, sorted);

    // The device stays as it was and only the view changes. The reverb, which is not in the
    // preset, is now offered.
    build (View::global);
    EXPECT_TRUE (grid->ConfiguredEffectsContains (reverb));
    EXPECT_TRUE (grid->ConfiguredEffectsContains (delay2));
    EXPECT_FALSE (grid->ConfiguredEffectsContains (looper));
    EXPECT_FALSE (grid->ConfiguredEffectsContains (300));
}

TEST_F (FootswitchFixture, ArrowKeysMoveTheSelectionWithinTheGridStartingTopLeft)
{
    start (View::global, {}, {});
    int row = -1, column = -1;
    // Nothing is selected at first, so the first arrow key selects the top left slot and does not
    // move from it.
    EXPECT_FALSE (grid->GetSelectedBlock (row, column));

    const auto press = [&] (int key)
    {
        EXPECT_TRUE (grid->keyPressed (juce::KeyPress (key)));
        EXPECT_TRUE (grid->GetSelectedBlock (row, column));
        return std::make_pair (row, column);
    };
    using P = std::pair<int, int>;
    EXPECT_EQ (press (juce::KeyPress::rightKey), P (0, 0));
    EXPECT_EQ (press (juce::KeyPress::rightKey), P (0, 1));
    // Three presses from column 1 reach column 3 and then stay there: the selection stops at the
    // edge and does not wrap.
    for (int i = 0; i < 3; ++i)
        press (juce::KeyPress::rightKey);
    EXPECT_EQ (std::make_pair (row, column), P (0, 3));
    EXPECT_EQ (press (juce::KeyPress::downKey), P (1, 3));
    EXPECT_EQ (press (juce::KeyPress::downKey), P (1, 3));
    EXPECT_EQ (press (juce::KeyPress::leftKey), P (1, 2));
    EXPECT_TRUE (slot (1, 2).IsHighlighted());
    EXPECT_FALSE (slot (1, 3).IsHighlighted());
    EXPECT_FALSE (grid->keyPressed (juce::KeyPress ('a')));
}

TEST_F (FootswitchFixture, BothViewsAreDrawnForReview)
{
    const std::map<int, Footswitch> table {
        { 0, { amp, reverb, 0x0000 } },       { 1, { delay2, scene1, 0x0001 } },
        { 2, { 0, controlSwitch1, 0x0002 } }, { 3, { delay2, delay2, 0x0000 } },
        { 4, { looperControl, 0, 0x0100 } },  { 5, { controlSwitch1, delay, 0x0000 } },
    };
    start (View::preset, { { 0, amp }, { 4, delay2 } }, table);
    const auto preset = TestGui::PaintComponent (*grid, grid->getWidth(), grid->getHeight());
    EXPECT_TRUE (TestGui::WriteScreenshot (preset, "FootswitchGrid_Preset").existsAsFile());

    build (View::global);
    const auto global = TestGui::PaintComponent (*grid, grid->getWidth(), grid->getHeight());
    EXPECT_TRUE (TestGui::WriteScreenshot (global, "FootswitchGrid_Global").existsAsFile());

    // The slots and their numbers are drawn where the skin places them.
    juce::Rectangle<int> bounds;
    ASSERT_TRUE (grid->GetBoundsForBlock (1, 0, bounds));
    // Any alpha above 0 within the slot's bounds shows that something was painted there.
    EXPECT_GT (TestGui::LargestAlpha (global, bounds), 0);
    // The grid has rows 0 and 1 only, so row 2 has no bounds and the call reports false.
    EXPECT_FALSE (grid->GetBoundsForBlock (2, 0, bounds));
}

namespace
{
    // The footswitch editor in a real window, for clicks and drags as the window system delivers them.
    struct FootswitchWindowFixture : FootswitchFixture
    {
        void show (View view, const std::map<int, Footswitch>& footswitches)
        {
            start (view, {}, footswitches);
            // The window does not own the grid. As a member of the derived fixture it is destroyed
            // first, and that detaches the grid before the base fixture deletes it.
            window.addAndMakeVisible (*grid);
        }

        TestGui::TestWindow window { 773, 223 };
    };
} // namespace

// Ctrl with the left button can mean a menu or a forced move, and what tells them apart is whether
// the mouse moves before it is released. The press alone must therefore not open the menu.
TEST_F (FootswitchWindowFixture, TheRightButtonOrAPlainCtrlClickOpensTheSlotMenuButACtrlDragMovesInstead)
{
    show (View::global, { { 0, { 0, amp, 1 } }, { 1, { 0, reverb, 1 } } });
    TestGui::Click (slot (1, 3), { 20, 20 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (menus.shown.size(), 1u);

    {
        // Ctrl is set for the whole program as well as in each event, since a drop can ask for the
        // current keys and not for those of the event.
        TestGui::ScopedModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
        const int buttons = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier;
        TestGui::PressMouse (slot (1, 0), { 20, 20 }, buttons);
        // A short move within the source starts the drag; the next one carries it over the target.
        TestGui::DragMouse (slot (1, 0), { 30, 22 }, buttons);
        TestGui::DragMouse (slot (1, 1), { 20, 20 }, buttons);
        TestGui::ReleaseMouse (slot (1, 1), { 20, 20 });
    }
    EXPECT_EQ (menus.shown.size(), 1u);
    ASSERT_TRUE (settleFootswitches());
    // Ctrl forces a move onto the filled slot: entry 0 ends empty and entry 1 holds the amp in
    // place of the reverb, where a plain drag would have swapped them.
    EXPECT_EQ (device.footswitch (0).effectIdMode1, 0);
    EXPECT_EQ (device.footswitch (1).effectIdMode1, amp);

    {
        TestGui::ScopedModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
        TestGui::Click (slot (1, 2), { 20, 20 },
                        juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    }
    EXPECT_EQ (menus.shown.size(), 2u);
}
