/*
 * Runs the scene, X/Y and block clipboards of a preset manager, and its CSV export, against a
 * simulated device. A typical test gives the device known values, mirrors its block states, starts
 * an operation whose bool result tells whether it was accepted, and drives the matching state
 * machine to its exit with `finish`. It then checks two things: the state the device ended in and
 * the requests it heard on the way. The request log keeps growing through a test and takes in the
 * preparation too, so tests note its size before the operation and look at the entries after that
 * mark.
 */
#include "ClipboardSequencerFixture.h"
#include "support/Opcodes.h"
#include "support/SequencerSteps.h"

using Code = SequencerFixture::Code;

namespace
{
    // Blocks of the simulated preset: input 37, drive 106, cab 108, delays 112 and 113.
    struct PresetManagerClipboard : ClipboardSequencerFixture
    {
        // The order level, loop, c1, c2, s1, s2 is also the order in which `sceneValues` returns
        // them, so expected lists such as { 111, 222, 3, 4, 1, 0 } can be written exactly like the
        // call that set them.
        void setSceneValues (int s,
                             juce::uint16 level,
                             juce::uint16 loop,
                             juce::uint16 c1,
                             juce::uint16 c2,
                             juce::uint16 s1,
                             juce::uint16 s2)
        {
            device.setSceneValues (s, { level, loop, c1, c2, s1, s2 });
        }

        // Converts to a vector of int so that a test can compare with a literal list and a
        // mismatch prints all the values.
        std::vector<int> sceneValues (int s) const
        {
            const auto values = device.sceneValues (s);
            return { values.begin(), values.end() };
        }

        // Returns with the change completed, not merely accepted, so the next step starts on the
        // new scene. The ASSERT macros return from the enclosing function, which is why this
        // helper and `setXy` must return void.
        void changeScene (int scene)
        {
            ASSERT_TRUE (manager.ChangeScene ((juce::uint16) scene));
            ASSERT_EQ (finish (PM_CHANGE_SCENE), STATE_MACHINE_EXIT_COMPLETED);
        }

        void setXy (juce::uint16 effectId, XJ5::XY_STATE state)
        {
            ASSERT_TRUE (manager.SetEffectXyState (effectId, state));
            ASSERT_EQ (finish (PM_SET_XY), STATE_MACHINE_EXIT_COMPLETED);
        }

        // Requests of an opcode heard from the `first`-th on.
        std::vector<int> scenesHeardSince (size_t first) const
        {
            // The scene number is the field at offset 6, length 1, of the request; scenes count
            // from 0.
            const auto all = heardField (Op::setScene, 6, 1);
            // The clamp keeps the start within the list: a `first` beyond the end gives an empty
            // result instead of an iterator past it.
            return { all.begin() + (long) juce::jmin (first, all.size()), all.end() };
        }

        // Bit 24 set means engaged, so the test is for its absence. For block 106, 0x0200006A is
        // bypassed and on X, while 0x0100006A is engaged and on Y.
        static bool isBypassed (juce::uint32 word) { return (word & (1u << 24)) == 0; }
        // Bit 25 set means X. This is the reverse of the state sent in an X/Y request, where X is
        // 0 and Y is 1.
        static bool isOnX (juce::uint32 word) { return (word & (1u << 25)) != 0; }
    };
} // namespace

//==============================================================================
// Scene clipboard
// The request of the run that was replaced is no business of the new run: its time-out neither
// restarts the new run's first step nor counts against it.
TEST_F (PresetManagerClipboard, ASceneChangeRestartedOverARequestThatThenTimesOutBeginsOnlyOnceMore)
{
    auto& change = manager.GetStateMachine (PM_CHANGE_SCENE);
    // Armed before the first change, so that it is the request for scene 2 that stays without an
    // answer.
    device.injectFault (SimulatedXJ5::Fault::drop);
    ASSERT_TRUE (manager.ChangeScene (2));
    // The second change has to come while the first request is in flight. Without this wait the
    // first run could be replaced before it had sent anything, and there would be no time-out to
    // test.
    ASSERT_TRUE (runUntil ([&] { return heard (Op::setScene).size() == 1; }));
    ASSERT_TRUE (manager.ChangeScene (5));
    timeOutRequestInFlight();

    EXPECT_EQ (finish (PM_CHANGE_SCENE), STATE_MACHINE_EXIT_COMPLETED);
    // Code 24 opens a run and 25 closes it. The replaced run closes with false, the new one opens
    // and closes with true; a restart caused by the old time-out would show as a further entry.
    EXPECT_EQ (
        codes,
        (std::vector<Code> { { 24, true, true }, { 25, false, false }, { 24, true, true }, { 25, true, false } }));
    // Each scene is requested once. A repeat of either request after the time-out would add a
    // third entry.
    EXPECT_EQ (heardField (Op::setScene, 6, 1), (std::vector<int> { 2, 5 }));
    EXPECT_EQ (change.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
}

TEST_F (PresetManagerClipboard, PastingAnEmptySceneClipboardIsRefused)
{
    EXPECT_FALSE (manager.SceneClipboard_HasData());
    EXPECT_FALSE (manager.SceneClipboard_PasteScene());
    EXPECT_FALSE (manager.SceneClipboard_PasteAll());
    // The refusal must come before the machine is triggered; a false result with a running machine
    // would still send writes.
    EXPECT_FALSE (manager.GetStateMachine (PM_SCENE_PASTE).IsTriggered());
}

// The device may announce its preset number among the replies of a scene change. That preset is the one
// the scene was copied from, so the copy stays for the paste; only another preset's number empties it.
TEST_F (PresetManagerClipboard, APresetNumberNoticeKeepsTheCopiedSceneUnlessItNamesAnotherPreset)
{
    // `send` receives the fixture as an argument because the lambdas in the table capture nothing.
    // `kept` is the expected answer of both the data query and the paste.
    struct Case
    {
        const char* notice;
        std::function<void (PresetManagerClipboard&)> send;
        bool kept;
    };
    const Case cases[] = {
        { "the loaded preset's, among a scene change's replies",
          [] (PresetManagerClipboard& f)
          {
              // The fault has to be armed before the scene change, as it places the notice among
              // the replies of that change.
              f.device.injectFault (SimulatedXJ5::Fault::broadcastInDump);
              f.changeScene (3);
          },
          true },
        { "another preset's", [] (PresetManagerClipboard& f) { f.device.sendPresetChange (7); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.notice);
        ASSERT_TRUE (manager.SceneClipboard_CopyScene());
        // Drops the codes of the previous case and of the copy, so that the count of code 20 below
        // belongs to this notice alone.
        codes.clear();
        c.send (*this);
        // Waits until the reload has begun. An earlier look at the clipboard could find the copy
        // still there merely because the notice had not been handled yet.
        ASSERT_TRUE (runUntil (
            [&] {
                return std::count (codes.begin(), codes.end(), Code { 20, true, true }) == 1;
            }))
            << "the notice reloads the preset";

        EXPECT_EQ (manager.SceneClipboard_HasData(), c.kept);
        EXPECT_EQ (manager.SceneClipboard_PasteScene(), c.kept);
        // In the first case a paste has just been accepted and a reload is under way. Both must
        // come to rest before the next case copies again.
        ASSERT_TRUE (runUntil ([&] { return ! AnyMachineTriggered (manager); }, 5000));
    }
}

TEST_F (PresetManagerClipboard, APastedSceneGivesBackItsBypassAndXyStatesAndItsSixValues)
{
    setSceneValues (2, 111, 222, 3, 4, 1, 0);
    // Parameter 255 carries the bypass: 1 bypasses the block, 0 engages it.
    device.setParameter (106, 255, 1);
    changeScene (2);
    setXy (108, XJ5::XY_STATE_Y);
    // The drive was bypassed on the device directly and not through the manager, so the states are
    // mirrored before the copy is taken.
    mirrorBlockStates();
    ASSERT_TRUE (manager.SceneClipboard_CopyScene());
    EXPECT_TRUE (manager.SceneClipboard_HasData());

    // The device moves on: another scene, the drive engaged, the cab back on X.
    changeScene (5);
    device.setParameter (106, 255, 0);
    setXy (108, XJ5::XY_STATE_X);

    // The two `setXy` calls above are in the log as well; the paste's own requests begin at this
    // index.
    const auto xyBefore = heard (Op::xy).size();
    ASSERT_TRUE (manager.SceneClipboard_PasteScene());
    EXPECT_EQ (finish (PM_SCENE_PASTE), STATE_MACHINE_EXIT_COMPLETED);

    // The drive and the cab were both moved away from the copied state, so these two checks cannot
    // pass unless the paste wrote them. The drive's X was the same throughout and must stay.
    EXPECT_TRUE (isBypassed (device.blockState (106)));
    EXPECT_FALSE (isOnX (device.blockState (108)));
    EXPECT_TRUE (isOnX (device.blockState (106)));
    EXPECT_EQ (sceneValues (5), (std::vector<int> { 111, 222, 3, 4, 1, 0 }));

    // A stored X bit goes out as state 0, a Y as state 1.
    const auto xy = heard (Op::xy);
    // Offset 6 holds the block and offset 8 the state. Just the cab, 108, was copied on Y, so its
    // request carries 1 and the others 0.
    for (size_t i = xyBefore; i < xy.size(); ++i)
        EXPECT_EQ (DecodeIntegerFromBuffer (&xy[i], 8, 1), DecodeIntegerFromBuffer (&xy[i], 6, 2) == 108 ? 1u : 0u);
    // Input 37 is not expected here: it has a bypass state but gets no X/Y request.
    std::vector<int> ids;
    for (size_t i = xyBefore; i < xy.size(); ++i)
        ids.push_back ((int) DecodeIntegerFromBuffer (&xy[i], 6, 2));
    EXPECT_EQ (ids, (std::vector<int> { 106, 108, 112, 113 })); // one per block whose state is known
}

// The device's notice of a preset (its panel, a footswitch) arrives while a write of the paste waits for its
// answer: the device manager then holds scene 0 of that preset. Whether the notice names another preset or the one
// the paste writes into (the panel re-selecting it reloads it, on whatever scene), the paste writes nothing more
// and says what it wrote.
TEST_F (PresetManagerClipboard, APasteWhosePresetOrSceneChangedUnderItStopsAndSaysWhatWasWritten)
{
    struct Case
    {
        const char* what;
        int scene;     // the paste's target
        // Counted from 0: the mute is 0, the X/Y states 1 to 4, the bypass states 5 to 9 and the
        // values 10 to 15. The held write counts as written, so 2 gives two X/Y states, and 12
        // gives all four, all five and three of six values.
        int heldWrite; // the request whose answer waits for the notice: mute, 4 X/Y states, 5 bypass states, values
        bool samePreset;
        juce::String written, notWritten;
    };
    // In the last case the paste's target is scene 0, the very scene a reload lands on. Comparing
    // scene numbers alone would not notice that change, so the renewed notice itself has to stop
    // the paste.
    const Case cases[] = {
        { "another preset, during the X/Y states", 5, 2, false, "Written: 2 X/Y states.",
          "Not written: 2 X/Y states, 5 bypass states, 6 scene level or controller values." },
        { "the same preset, during the values", 5, 12, true,
          "Written: 4 X/Y states, 5 bypass states, 3 scene level or controller values.",
          "Not written: 3 scene level or controller values." },
        { "the same preset, already on scene 1", 0, 12, true,
          "Written: 4 X/Y states, 5 bypass states, 3 scene level or controller values.",
          "Not written: 3 scene level or controller values." },
    };

    setSceneValues (2, 111, 222, 3, 4, 1, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The target and scene 0 start with values that differ from the copied ones in all six
        // places, so a stray write would be visible.
        setSceneValues (c.scene, 5, 6, 7, 8, 0, 1);
        setSceneValues (0, 5, 6, 7, 8, 0, 1);
        changeScene (2);
        mirrorBlockStates();
        ASSERT_TRUE (manager.SceneClipboard_CopyScene());
        changeScene (c.scene);

        const auto alerts = prompt.shown.size();
        // Armed after the scene changes, so that the count starts with the paste's own first
        // write.
        device.injectFaultAt (SimulatedXJ5::Fault::delay, c.heldWrite);
        ASSERT_TRUE (manager.SceneClipboard_PasteScene());
        ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
        // The snapshot is taken with the write held back. In the last case scene 0 is the target
        // and is already partly pasted, so the values set above would be the wrong baseline.
        const auto before = sceneValues (0);
        // Adding 7 modulo 128 gives a different preset within 0 to 127, for example 4 from 125.
        device.sendPresetChange (c.samePreset ? device.currentPreset() : (device.currentPreset() + 7) % 128);
        // Lets the manager take in the notice before the held answer is released. In the opposite
        // order the paste could go on to its next write first.
        tick();
        device.releaseDelayed();
        const auto exit = finish (PM_SCENE_PASTE);
        // The notice also reloads the preset. Waiting for every machine to rest lets a late write
        // show up before scene 0 is compared.
        ASSERT_TRUE (runUntil ([&] { return ! AnyMachineTriggered (manager); }, 5000));

        EXPECT_EQ (exit, STATE_MACHINE_EXIT_ABORTED);
        EXPECT_EQ (sceneValues (0), before) << "nothing more lands on scene 1";
        // Exactly one new alert is expected per stopped paste, so the last one shown is the one to
        // read.
        ASSERT_EQ (prompt.shown.size(), alerts + 1);
        const auto& text = prompt.shown.back().text;
        EXPECT_TRUE (text.startsWith ("Communication stopped:\n\nXJ5-Edit was unable to complete the following "
                                      "communication request: Scene Paste\n\n"
                                      + juce::String (c.samePreset ? "The device announced its preset again during "
                                                                     "the paste and may have reloaded it."
                                                                   : "The device changed to another preset or scene "
                                                                     "during the paste.")))
            << text;
        EXPECT_EQ (text.contains ("\n\nWritten: "), c.written.isNotEmpty()) << text;
        EXPECT_TRUE (text.contains ("\n\n" + c.written)) << text;
        EXPECT_TRUE (text.endsWith ("\n\n" + c.notWritten)) << text;
    }
}

// Beside a block's identifier (bits 0-7) and its flags the device may set bits of its own in a state word.
TEST_F (PresetManagerClipboard, BitsTheDeviceSetsBesideABlockIdentifierDoNotChangeWhichBlocksAPastedSceneAddresses)
{
    // Sets bits 8, 10, 13, 15 and 28, all outside the identifier and the flags in bits 24 and 25.
    // Reading 16 bits as the identifier would turn block 106 (0x6A) into 42346 (0xA56A).
    device.setBlockStateCarriedBits (0xA500u | (1u << 28));
    device.setParameter (106, 255, 1);
    setXy (108, XJ5::XY_STATE_Y);
    mirrorBlockStates();
    ASSERT_TRUE (manager.SceneClipboard_CopyScene());

    device.setParameter (106, 255, 0);
    setXy (108, XJ5::XY_STATE_X);
    const auto xyBefore = heard (Op::xy).size();
    const auto setsBefore = heard (SYSEX_PARAM_SET).size();
    ASSERT_TRUE (manager.SceneClipboard_PasteScene());
    EXPECT_EQ (finish (PM_SCENE_PASTE), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_TRUE (isBypassed (device.blockState (106)));
    EXPECT_FALSE (isOnX (device.blockState (108)));

    std::vector<int> xyIds, bypassIds;
    const auto xy = heard (Op::xy);
    for (size_t i = xyBefore; i < xy.size(); ++i)
        xyIds.push_back ((int) DecodeIntegerFromBuffer (&xy[i], 6, 2));
    const auto sets = heard (SYSEX_PARAM_SET);
    // Offset 8 names the parameter and offset 6 the block. The filter keeps the bypass requests
    // and leaves out sets of other parameters.
    for (size_t i = setsBefore; i < sets.size(); ++i)
        if (DecodeIntegerFromBuffer (&sets[i], 8, 2) == XJ5::PARAM_BYPASS)
            bypassIds.push_back ((int) DecodeIntegerFromBuffer (&sets[i], 6, 2));

    EXPECT_EQ (xyIds, (std::vector<int> { 106, 108, 112, 113 }));
    // Input 37 appears here but not among the X/Y requests, which makes five bypass states against
    // four X/Y states.
    EXPECT_EQ (bypassIds, (std::vector<int> { 37, 106, 108, 112, 113 }));
}

TEST_F (PresetManagerClipboard, PasteAllVisitsEverySceneAndReturnsToTheCurrentOne)
{
    setSceneValues (2, 111, 222, 3, 4, 1, 0);
    changeScene (2);
    mirrorBlockStates();
    ASSERT_TRUE (manager.SceneClipboard_CopyScene());
    // The current scene must differ from the copied one; otherwise a return to scene 2 could not
    // be told from a return to the starting scene.
    changeScene (3);

    const auto before = heard (Op::setScene).size();
    ASSERT_TRUE (manager.SceneClipboard_PasteAll());
    EXPECT_EQ (finish (PM_SCENE_PASTE_ALL), STATE_MACHINE_EXIT_COMPLETED);

    // Nine changes: scenes 0 to 7 in order, the copied scene 2 included, then back to 3, which is
    // therefore listed twice.
    EXPECT_EQ (scenesHeardSince (before), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 3 }));
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ (sceneValues (s), (std::vector<int> { 111, 222, 3, 4, 1, 0 })) << "scene " << s;
    EXPECT_EQ (device.currentScene(), 3);
}

TEST_F (PresetManagerClipboard, SwappingTwoScenesExchangesTheirValuesAndEndsOnTheSource)
{
    // The two scenes differ in each of the six values, so one that is left out of the exchange
    // cannot go unnoticed.
    setSceneValues (2, 111, 222, 3, 4, 1, 0);
    setSceneValues (6, 999, 888, 7, 8, 0, 1);
    changeScene (2);
    mirrorBlockStates();

    const auto before = heard (Op::setScene).size();
    ASSERT_TRUE (manager.SceneClipboard_Swap (6));
    EXPECT_EQ (finish (PM_SCENE_SWAP), STATE_MACHINE_EXIT_COMPLETED);

    // Starting on scene 2, the swap needs two changes: to 6, and back to 2, where it also ends.
    EXPECT_EQ (scenesHeardSince (before), (std::vector<int> { 6, 2 }));
    EXPECT_EQ (sceneValues (6), (std::vector<int> { 111, 222, 3, 4, 1, 0 }));
    EXPECT_EQ (sceneValues (2), (std::vector<int> { 999, 888, 7, 8, 0, 1 }));
    EXPECT_EQ (device.currentScene(), 2);
}

TEST_F (PresetManagerClipboard, ABlockBypassForEverySceneSetsItInEachAndReturns)
{
    changeScene (4);
    const auto scenesBefore = heard (Op::setScene).size();
    const auto setsBefore = parameterSetsHeard().size();

    ASSERT_TRUE (manager.SceneClipboard_ToggleBypassState (106, true));
    EXPECT_EQ (finish (PM_SCENE_BLOCK_BYPASS), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (scenesHeardSince (scenesBefore), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 4 }));
    const auto sets = parameterSetsHeard();
    // Eight bypass sets for nine scene changes: the final return to scene 4 writes nothing.
    EXPECT_EQ (std::count (sets.begin() + (long) setsBefore, sets.end(), 255), 8);
    // An identifier that belongs to no block of the preset is refused by the return value.
    EXPECT_FALSE (manager.SceneClipboard_ToggleBypassState (300, true));
}

TEST_F (PresetManagerClipboard, AnXyStateForEverySceneIsSentOncePerScene)
{
    const auto before = heard (Op::xy).size();
    ASSERT_TRUE (manager.SceneClipboard_SetXyState (108, XJ5::XY_STATE_Y));
    EXPECT_EQ (finish (PM_SCENE_BLOCK_SET_XY), STATE_MACHINE_EXIT_COMPLETED);

    // One request per scene, with none left over for a restore, so the cab stays on Y afterwards.
    EXPECT_EQ (heard (Op::xy).size() - before, 8u);
    EXPECT_FALSE (isOnX (device.blockState (108)));
}

//==============================================================================
// X/Y clipboard
TEST_F (PresetManagerClipboard, AnXySetPastesIntoABlockOfTheSameTypeOnly)
{
    // Gives the source the values 100 to 107, all different, so a parameter pasted into the wrong
    // place is caught.
    for (int p = 0; p < 8; ++p)
        device.setParameter (112, p, (juce::uint16) (100 + p));
    mirrorBlockStates();

    ASSERT_TRUE (manager.XYClipboard_Copy (112, XJ5::XY_STATE_X));
    EXPECT_EQ (finish (PM_XY_CLIPBOARD), STATE_MACHINE_EXIT_COMPLETED);
    juce::String text;
    manager.XYClipboard_GetString (text);
    EXPECT_EQ (text, GetStringByValue (XJ5::g_effectIdStrings, 112) + "-X");

    // A delay's set does not fit the cab. The refusal must also leave the clipboard as it was,
    // which the unchanged text shows.
    EXPECT_FALSE (manager.XYClipboard_Paste (108, XJ5::XY_STATE_X));
    juce::String unchanged;
    manager.XYClipboard_GetString (unchanged);
    EXPECT_EQ (unchanged, text);

    const auto xyBefore = heard (Op::xy).size();
    // The copy ran on the same state machine, so its codes must go before those of the paste are
    // compared.
    codes.clear();
    ASSERT_TRUE (manager.XYClipboard_Paste (113, XJ5::XY_STATE_Y));
    EXPECT_EQ (finish (PM_XY_CLIPBOARD), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (codes, (std::vector<Code> { { 84, true, true }, { 85, true, false } }));

    for (int p = 0; p < 8; ++p)
        EXPECT_EQ (device.parameterValue (113, p), 100 + p);

    // Switched to Y for the paste, then back to X.
    const auto xy = heardField (Op::xy, 8, 1);
    EXPECT_EQ (std::vector<int> (xy.begin() + (long) xyBefore, xy.end()), (std::vector<int> { 1, 0 }));
    EXPECT_TRUE (isOnX (device.blockState (113)));

    // The clipboard now names the paste target, its values still those of the block copied from.
    manager.XYClipboard_GetString (text);
    EXPECT_EQ (text, GetStringByValue (XJ5::g_effectIdStrings, 113) + "-X");
    EXPECT_EQ (manager.XYClipboard_GetEffectId(), 112);
}

//==============================================================================
// Block clipboard
TEST_F (PresetManagerClipboard, ACopiedBlockPastesItsParametersAndModifiersIntoAnother)
{
    // The values run from 3000 to 3759 in steps of 11. No two are equal, so a shifted or swapped
    // value shows up in the comparison.
    std::vector<juce::uint32> values (70);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (juce::uint32) (3000 + i * 11);
    device.setBlockValues (106, values);

    EXPECT_FALSE (manager.BlockClipboard_CopyBlock (0));
    ASSERT_TRUE (manager.BlockClipboard_CopyBlock (106));
    EXPECT_EQ (finish (PM_BLOCK_COPY), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_TRUE (manager.BlockClipboard_HasData());
    EXPECT_EQ (manager.BlockClipboard_GetCopiedEffectId(), 106);

    // With a null block the paste takes its data from the clipboard. The refusal here is therefore
    // due to the target 300, as the clipboard is filled.
    EXPECT_FALSE (manager.BlockClipboard_PasteBlock (300, nullptr));
    const auto xyBefore = heard (Op::xy).size();
    const auto setsBefore = parameterSetsHeard().size();
    ASSERT_TRUE (manager.BlockClipboard_PasteBlock (113, nullptr));
    EXPECT_EQ (finish (PM_BLOCK_PASTE), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (device.blockData (113), values);
    // Modifier 101 must now point at the paste target. The single modifier request is counted over
    // the whole test, copy included.
    EXPECT_EQ (device.modifier (101).effectId, 113);
    EXPECT_EQ (heard (Op::modifier).size(), 1u);

    // Data of our own model needs no defaults: no parameter is set; X, Y, then back to X.
    EXPECT_EQ (parameterSetsHeard().size(), setsBefore);
    const auto xy = heardField (Op::xy, 8, 1);
    EXPECT_EQ (std::vector<int> (xy.begin() + (long) xyBefore, xy.end()), (std::vector<int> { 0, 1, 0 }));
    // Counted over the whole test as well: one mute request with 0 followed by one with 1.
    EXPECT_EQ (heardField (Op::mute, 6, 1), (std::vector<int> { 0, 1 }));
}

TEST_F (PresetManagerClipboard, ABlockOfAnotherModelPastedIntoAnAmpResetsItsDefaultInBothSets)
{
    // The block is built by hand and passed by pointer, so this paste works without a preceding
    // copy.
    CLIPBOARD_BLOCK block;
    block.effectId = 106;
    // Writes a stream of seventy sevens into `block.params` with its model replaced by 3, so that
    // the data counts as foreign.
    ReplaceModelInSysex (SimulatedXJ5::blockStream (106, std::vector<juce::uint32> (70, 7)), 3, block.params);

    const auto setsBefore = heard (SYSEX_PARAM_SET).size();
    ASSERT_TRUE (manager.BlockClipboard_PasteBlock (106, &block));
    EXPECT_EQ (finish (PM_BLOCK_PASTE), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (device.blockData (106), std::vector<juce::uint32> (70, 7));
    const auto params = heardField (SYSEX_PARAM_SET, 8, 2);
    const auto operations = heardField (SYSEX_PARAM_SET, 13, 1);
    // Parameter 21 is set twice, once for each of the X and Y sets, both times with 2 in the field
    // at offset 13. The block data checked above still equals the pasted sevens.
    EXPECT_EQ (std::vector<int> (params.begin() + (long) setsBefore, params.end()), (std::vector<int> { 21, 21 }));
    EXPECT_EQ (std::vector<int> (operations.begin() + (long) setsBefore, operations.end()),
               (std::vector<int> { 2, 2 }));
}

//==============================================================================
// Whole-preset X/Y switching of the parameter export
TEST_F (PresetManagerClipboard, TheCsvExportSwitchesEveryBlockToXThenYAndRestoresEachOne)
{
    // One block starts on Y so that restoring each block's own state differs from simply putting
    // all of them back on X.
    setXy (108, XJ5::XY_STATE_Y);
    mirrorBlockStates();
    // The grid is handed to the manager in cell order, before the export starts.
    std::vector<juce::uint16> cells;
    for (int cell = 0; cell < SimulatedXJ5::gridCells; ++cell)
        cells.push_back (device.gridCell (cell).effectId);
    manager.SetCachedGrid (cells);

    const auto before = heard (Op::xy).size();
    ASSERT_TRUE (manager.ExportPreset (0, 0, EXPORT_OPERATION_CSV));
    EXPECT_EQ (finish (PM_FILE_EXPORT_CSV), STATE_MACHINE_EXIT_COMPLETED);

    std::vector<std::pair<int, int>> switches;
    const auto xy = heard (Op::xy);
    for (size_t i = before; i < xy.size(); ++i)
        switches.emplace_back ((int) DecodeIntegerFromBuffer (&xy[i], 6, 2),
                               (int) DecodeIntegerFromBuffer (&xy[i], 8, 1));

    // Each row is one pass over the four blocks with X/Y states: all to X, all to Y, then each to
    // its former state, which is 1 for the cab and 0 for the rest.
    const std::vector<std::pair<int, int>> expected { { 106, 0 }, { 108, 0 }, { 112, 0 }, { 113, 0 },
                                                      { 106, 1 }, { 108, 1 }, { 112, 1 }, { 113, 1 },
                                                      { 106, 0 }, { 108, 1 }, { 112, 0 }, { 113, 0 } };
    EXPECT_EQ (switches, expected);
    EXPECT_FALSE (isOnX (device.blockState (108)));
}

TEST_F (PresetManagerClipboard, SwappingAndCopyingXyKeepTheBlockOnItsSetAndTheFormerXInTheClipboard)
{
    for (int p = 0; p < 8; ++p)
        device.setParameter (112, p, (juce::uint16) (100 + p));
    mirrorBlockStates();

    codes.clear();
    // The call gives no result to check, so acceptance shows through the machine's exit and its
    // pair of codes.
    manager.XYClipboard_SwapXY (112);
    EXPECT_EQ (finish (PM_XY_CLIPBOARD), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (codes, (std::vector<Code> { { 84, true, true }, { 85, true, false } }));
    EXPECT_TRUE (isOnX (device.blockState (112)));
    juce::String text;
    manager.XYClipboard_GetString (text);
    EXPECT_EQ (text, GetStringByValue (XJ5::g_effectIdStrings, 112) + "-X");

    const auto xyBefore = heard (Op::xy).size();
    manager.XYClipboard_XtoY (112, XJ5::XY_STATE_X, XJ5::XY_STATE_Y);
    EXPECT_EQ (finish (PM_XY_CLIPBOARD), STATE_MACHINE_EXIT_COMPLETED);
    const auto xy = heardField (Op::xy, 8, 1);
    // The block is on X, so writing the Y set takes a switch to Y and one back to X.
    EXPECT_EQ (std::vector<int> (xy.begin() + (long) xyBefore, xy.end()), (std::vector<int> { 1, 0 }));
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ (device.parameterValue (112, p), 100 + p);

    // Copying a set onto itself and swapping an unknown block are both ignored. With no return
    // value to look at, the idle machine is the evidence.
    manager.XYClipboard_XtoY (112, XJ5::XY_STATE_Y, XJ5::XY_STATE_Y);
    manager.XYClipboard_SwapXY (300);
    EXPECT_FALSE (manager.GetStateMachine (PM_XY_CLIPBOARD).IsTriggered());
}
