/*
 * Checks that what is done through the manager arrives at the simulated device and that the
 * editor's own copy then agrees with it. Most tests call connectAndRead first, so that there is a
 * preset to edit, then trigger an operation and run its machine to the end. Results are compared
 * on both sides: the device's parameters, grid and names, and what manager and effects hold after
 * the replies. The definition fetch needs only a connection and goes on to the cache on disk.
 */
#include "StateActionFixture.h"
#include "support/Opcodes.h"

#include "device/model/effects/ParameterDefinition.h"
#include "support/TempFolder.h"

// A session as the program runs it, end to end: the sequencer with its own state actions, the real
// engine in step mode and the simulated XJ5. Connect, identify, initialise and read the current preset,
// then edit it.

using namespace Op;

namespace
{
    struct Session : StateActionFixture
    {
        // Looks only at the X set, so a value stored under Y would not be found here.
        juce::uint16 mirroredValue (juce::uint16 effectId, juce::uint16 paramId) const
        {
            PARAM_VALUE_RECORD record;
            EXPECT_TRUE (effects.GetCurrentValue (effectId, paramId, XJ5::XY_STATE_X, record));
            return record.value;
        }

        // Asks the manager for the grid on each call, so that calls before and after an edit see
        // the state of their moment. An empty cell gives 0.
        juce::uint16 mirroredCell (int offset)
        {
            QORGrid grid;
            manager.GetGrid (grid);
            return grid.GetEffectId (offset);
        }
    };
} // namespace

TEST_F (Session, ConnectingReadsTheCurrentPresetIntoTheMirror)
{
    connectAndRead();

    // Query device version, Initialization, then Load Preset started by the preset-number reply.
    EXPECT_EQ (codes, (std::vector<Code> { { 8, true, true },
                                           { 9, true, false },
                                           { 10, true, true },
                                           { 11, true, false },
                                           { 20, true, true },
                                           { 21, true, false } }));

    juce::uint16 preset = 0, scene = 0;
    ASSERT_TRUE (manager.getCurrentPresetNum (preset, scene));
    EXPECT_EQ (preset, 130);
    juce::String name;
    manager.getCurrentPresetName (name);
    // Names are compared without trailing blanks, so padding in the stored name does not matter.
    EXPECT_EQ (name.trimEnd(), "Preset 130");

    EXPECT_EQ (mirroredCell (4), 106);
    EXPECT_EQ (mirroredCell (8), 108);
    // Starts as true so that the check for false proves that the call wrote it; layout below
    // starts at 1 for the same reason.
    bool disabled = true;
    EXPECT_TRUE (manager.IsEffectActive (106, disabled));
    EXPECT_FALSE (disabled);
    EXPECT_EQ (manager.GetCpuLoad(), 37);
    EXPECT_EQ (manager.GetPresetTempo(), 120);

    // Amp type and both cabinet choices were read, and the chosen cabinet's name with them.
    EXPECT_EQ (mirroredValue (106, 0), device.parameterValue (106, 0));
    EXPECT_EQ (mirroredValue (108, 0), device.parameterValue (108, 0));
    EXPECT_EQ (mirroredValue (108, 2), device.parameterValue (108, 2));
    juce::String cab, number;
    ASSERT_TRUE (manager.GetCabName (0, cab, number));
    EXPECT_TRUE (cab.trimEnd().equalsIgnoreCase ("FACTORY CAB 1")) << cab;

    // Stops the test on a missing modifier, which the next line would otherwise dereference.
    ASSERT_NE (effects.GetModifierById (100), nullptr);
    EXPECT_EQ (effects.GetModifierById (100)->GetTargetEffectId(), 106);
    juce::uint16 layout = 1;
    EXPECT_TRUE (effects.GetLayoutParameter (7, 1, layout));
    EXPECT_EQ (layout, 0);
}

TEST_F (Session, AParameterEditReachesTheDeviceAndItsReplyTheModel)
{
    connectAndRead();
    // Connecting has already exchanged messages; the mark limits the search below to those heard
    // from here on.
    const auto first = mark();

    ASSERT_EQ (run ([&] { return manager.SetParameter (106, 1, 4321); }, PM_SET_PARAM), STATE_MACHINE_EXIT_COMPLETED);
    const auto sets = heardOf (paramSet, first);
    // The assertion also guards the indexing that follows. Numbers travel seven bits to a byte,
    // lowest first: 4321 is 33 * 128 + 97, which gives 0x61, 0x21 and a zero top byte.
    ASSERT_EQ (sets.size(), 1u);
    // effect 106 = 0x6A 0x00, parameter 1 = 0x01 0x00, value 4321 = 0x61 0x21 0x00, operation 1.
    EXPECT_EQ (std::vector<int> (sets[0].getRawData() + 6, sets[0].getRawData() + 14),
               (std::vector<int> { 0x6A, 0x00, 0x01, 0x00, 0x61, 0x21, 0x00, 0x01 }));
    EXPECT_EQ (device.parameterValue (106, 1), 4321);
    EXPECT_EQ (mirroredValue (106, 1), 4321);

    // Builds on the edit before it: one step up from 4321 gives 4322, on the device and in the
    // mirror.
    ASSERT_EQ (run ([&] { return manager.SetParameterIncrement (106, 1, true, false); }, PM_SET_PARAM),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.parameterValue (106, 1), 4322);
    EXPECT_EQ (mirroredValue (106, 1), 4322);

    ASSERT_EQ (run ([&] { return manager.SetParameterDefault (106, 1); }, PM_SET_PARAM), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.parameterValue (106, 1), 0);
    EXPECT_EQ (mirroredValue (106, 1), 0);
}

TEST_F (Session, GridEditsReachTheDeviceAndTheMirrorReadsTheGridBack)
{
    connectAndRead();

    ASSERT_EQ (run ([&] { return manager.InsertEffectAtGridOffset (16, 110); }, PM_INSERT_BLOCK),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.gridCell (16).effectId, 110);
    EXPECT_EQ (mirroredCell (16), 110);

    // Offsets count downwards within a column, so one step down from cell 16 is cell 17.
    ASSERT_EQ (run ([&] { return manager.MoveEffectAt (16, SysEx_Move_Effect_Down, 1); }, PM_MOVE_BLOCK),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.gridCell (17).effectId, 110);
    EXPECT_EQ (mirroredCell (17), 110);

    juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> cables;
    cables.add ({ 8, 13, 1 });
    ASSERT_EQ (run ([&] { return manager.ConnectBlocks (cables); }, PM_BLOCK_CONNECT), STATE_MACHINE_EXIT_COMPLETED);
    // The cable is recorded at its destination: cell 13 carries the bit for the one coming from
    // cell 8.
    EXPECT_EQ (device.gridCell (13).connections & 1, 1);

    // Names cell 17, where the move left the block, not cell 16, where it was inserted.
    ASSERT_EQ (run ([&] { return manager.RemoveEffectAtGridOffset (17); }, PM_DELETE_BLOCK),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.gridCell (17).effectId, 0);
    EXPECT_EQ (mirroredCell (17), 0);
}

TEST_F (Session, ANameSavedWithThePresetIsReadBackFromTheDevice)
{
    connectAndRead();

    manager.ChangePresetName ("Session Tone");
    // The rename must be finished before the save is triggered, because the save is a machine of
    // its own and has to store the new name.
    ASSERT_EQ (runToEnd (PM_SET_NAME), STATE_MACHINE_EXIT_COMPLETED);
    // Bank 1, preset 2 is 1 * 128 + 2 = 130, the number under which the name is looked up on the
    // device and in the list.
    ASSERT_EQ (run ([&] { return manager.SavePreset (1, 2); }, PM_SAVE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.presetName (130), "Session Tone");

    // Resets the list before the refresh, so that the name found under 130 is the one the device
    // reported.
    manager.InitializePresetNames();
    ASSERT_EQ (run ([&] { return manager.RefreshPresetNames (1, 2); }, PM_REFRESH_PRESET_NAMES),
               STATE_MACHINE_EXIT_COMPLETED);
    juce::String name;
    ASSERT_TRUE (manager.getPresetName (130, name));
    EXPECT_EQ (name.trimEnd(), "Session Tone");
}

TEST_F (Session, ASaveTheDeviceRefusesEndsAsAFailureAndIsReported)
{
    connectAndRead();
    // Collects the prompts of this test from here on, apart from the fixture's own, so the count
    // of one below covers the refused save alone.
    ScriptedUserPrompt prompts;

    const auto before = device.presetName (130);
    ASSERT_TRUE (manager.SavePreset (1, 2));
    // The fault is set only once the save state is reached; set earlier, it could refuse another
    // request of the run.
    ASSERT_TRUE (runUntil ([&] { return manager.GetStateMachine (PM_SAVE_PRESET).GetState() == PS_PRESET_SAVE; }));
    device.injectFault (SimulatedXJ5::Fault::refuse);
    ASSERT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_SAVE_PRESET).IsTriggered(); }));
    // The run can be over while its codes are still pending, so they are delivered before the
    // prompts are counted.
    for (int i = 0; i < 10; ++i)
        deliverCode();

    EXPECT_EQ (manager.GetStateMachine (PM_SAVE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_EQ (device.presetName (130), before);
    ASSERT_EQ (prompts.shown.size(), 1u);
    EXPECT_TRUE (prompts.shown[0].text.contains ("Save Preset"));
}

TEST_F (Session, TheDefinitionFetchAsksEveryParameterOfEveryTypeAndTheCacheKeepsThem)
{
    connect();

    int parameters = 0;
    // One effect stands for its type, and a type without an effect adds nothing to the expected
    // count.
    for (int type = 1; type <= 42; ++type)
        if (const int id = XJ5::GetFirstEffectIdByType (type); id > 0)
            parameters += XJ5::GetParameterCount ((juce::uint16) id);
    // With a count of zero the comparisons below would hold without anything having been fetched.
    ASSERT_GT (parameters, 0);

    // The program sets the device's firmware before fetching: definitions belong to it.
    effects.SetFirmwareVersion (6, 2);

    // The limit grows with the work: each parameter takes two requests, one for its info and one
    // for its strings, so 20 per parameter leaves ten for each request.
    ASSERT_EQ (run ([&] { return manager.QueryParamDefinitions(); }, PM_QUERY_PARAM_DEFINITIONS, 20 * parameters),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ ((int) heardOf (getParamInfo).size(), parameters);
    EXPECT_EQ ((int) heardOf (getParamStrings).size(), parameters);
    EXPECT_TRUE (manager.GetStateMachine (PM_QUERY_PARAM_DEFINITIONS)
                     .GetProgressText()
                     .startsWith ("Reading Block Definition Strings for "));

    auto* definition = effects.GetParameterDefinition (106, 5);
    ASSERT_NE (definition, nullptr);
    EXPECT_EQ (definition->maximum, 10.0f);
    EXPECT_EQ (definition->valueTexts, juce::StringArray ({ "Mono", "Stereo" }));

    // What the program does when the fetch ends: write the cache, which a later start reads.
    TempFolder cache;
    ASSERT_TRUE (effects.WriteEffectDefinition (cache.get().getFullPathName(), SimulatedXJ5::model));
    EXPECT_TRUE (cache.get().getChildFile ("effectDefinitions_08.cache").existsAsFile());

    // A second manager has fetched nothing, so the definitions and the firmware version it returns
    // can only come from the cache file.
    Xj5EffectManager restarted;
    ASSERT_TRUE (restarted.ReadEffectDefinition (cache.get().getFullPathName(), SimulatedXJ5::model));
    auto* cached = restarted.GetParameterDefinition (106, 5);
    ASSERT_NE (cached, nullptr);
    EXPECT_EQ (cached->maximum, 10.0f);
    EXPECT_EQ (cached->valueTexts, definition->valueTexts);
    EXPECT_EQ (restarted.GetFirmwareMajor(), 6u);
}
