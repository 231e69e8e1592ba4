/*
 * Puts requests to the manager, lets settle() alternate engine passes and completion steps until
 * the queue is empty, and then compares what the getters return with the simulated device's own
 * state. Getters are read after a settle(), because an answer reaches the mirror only when its
 * request is taken off the queue. Every test also runs identify(), and tests that read name lists
 * build them after it, before asking for names. Parameter values, definitions and modifiers land
 * in the fixture's effect model, and two status values in its settings store, so those are checked
 * there instead of through the manager.
 */
#include "DeviceManagerFixture.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/model/effects/ParameterDefinition.h"
#include "support/Bytes.h"

// The manager, the real engine in step mode and the simulated XJ5: every request family is answered by
// the device and the mirror ends up holding what the device holds.

namespace
{
    // Cuts trailing padding so that a mirrored name can be compared with the device's. It uses
    // EXPECT_TRUE because ASSERT_TRUE returns without a value and would not compile in a function
    // that returns a string; a failed look-up is recorded and the test goes on.
    juce::String trimmedName (const DeviceManager& manager, int preset)
    {
        juce::String name;
        EXPECT_TRUE (manager.getPresetName (preset, name));
        return name.trimEnd();
    }
} // namespace

TEST_F (DeviceManagerFixture, IdentityVersionAndSystemInformationAreMirrored)
{
    // Has no settle() of its own: the one inside identify() drains it together with the version
    // and system queries.
    manager->SendQueryModel (0);
    identify();

    juce::uint8 model = 0;
    EXPECT_TRUE (manager->getIdentity (model));
    EXPECT_EQ (model, 8);

    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    ASSERT_TRUE (manager->getVersionInformation (version));
    EXPECT_EQ (version.major, 6u);
    EXPECT_EQ (version.minor, 2u);
    EXPECT_EQ (version.model, 8);

    QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo;
    ASSERT_TRUE (manager->getSystemInformation (sysInfo));
    EXPECT_EQ (manager->GetUserCabStartIndex(), SimulatedXJ5::factoryCabs);
    EXPECT_EQ (manager->GetScratchCabStartIndex(), SimulatedXJ5::factoryCabs + SimulatedXJ5::userCabs);
    // The count is 100 + 512 = 612 and leaves out the four scratchpads, so it equals the index of
    // the first scratchpad.
    EXPECT_EQ (manager->GetCabinetCount(), SimulatedXJ5::factoryCabs + SimulatedXJ5::userCabs);
}

TEST_F (DeviceManagerFixture, PresetNumberSceneNameAndNamesFollowTheDevice)
{
    identify();
    manager->InitializePresetNames();
    // The baseline for the same check after the bulk query: freshly built, unanswered names must
    // not count as fetched.
    EXPECT_FALSE (manager->HavePresetNamesBeenFetched (-1, 0));

    // Order matters here. Requests are answered in the order they are queued, so each query has to
    // follow the command whose effect it reads back: the number after the recall, the scene after
    // the scene change, and the edit name after both.
    manager->SendPresetRecall (2, 5, 0);
    manager->QueryPatchNum (0);
    manager->SendChangeScene (3, 0);
    manager->QuerySceneNum (0);
    manager->QueryPresetName (0);
    // With 127, 127 one request brings in the names of all presets, which the samples up to 511
    // below rely on.
    manager->QueryPatchNames (127, 127, 0);
    ASSERT_TRUE (settle());

    juce::uint16 preset = 0, scene = 0;
    ASSERT_TRUE (manager->getCurrentPresetNum (preset, scene));
    EXPECT_EQ (preset, device.currentPreset());
    EXPECT_EQ (preset, 2 * 128 + 5);
    EXPECT_EQ (scene, device.currentScene());
    EXPECT_EQ (scene, 3);

    // The same preset seen as a pair: 261 = 2 x 128 + 5 splits into bank 2, patch 5.
    juce::uint32 bank = 0, patch = 0;
    ASSERT_TRUE (manager->getCurrentBankPatch (bank, patch));
    EXPECT_EQ (bank, 2u);
    EXPECT_EQ (patch, 5u);

    // The scene change's resynchronisation notice is the editor's own. The recall's preset number is kept as
    // the device sent it: the sequencer, which keeps its recalls, knows it as its own.
    EXPECT_FALSE (engine.QueryResyncFlag());
    QORSysexMsg::PAYLOAD_PATCHNUM latched;
    EXPECT_TRUE (engine.QueryPatchNum (&latched, nullptr));
    EXPECT_EQ (latched.bank * 128 + latched.patch, 2 * 128 + 5);

    juce::String editName;
    manager->getCurrentPresetName (editName);
    EXPECT_EQ (editName.trimEnd(), device.presetName (preset));

    EXPECT_TRUE (manager->HavePresetNamesBeenFetched (-1, 0));
    // The samples sit on bank edges: 127 is the last patch of bank 0, 128 the first of bank 1, and
    // 511 = 3 x 128 + 127 the last of bank 3.
    for (int n : { 0, 127, 128, 300, 511 })
        EXPECT_EQ (trimmedName (*manager, n), device.presetName (n)) << n;

    juce::StringArray all;
    manager->GetAllPresetNames (all);
    ASSERT_EQ (all.size(), SimulatedXJ5::presetCount);
    // Neither side is trimmed, so the list entry and the edit buffer's name must agree in their
    // padding too.
    EXPECT_EQ (all[preset], editName);
}

TEST_F (DeviceManagerFixture, CabinetNamesFollowTheDeviceAcrossBulkSingleAndDeletion)
{
    identify();
    manager->InitializeCabinetArrays();

    // 0x3FFF asks for the factory and user names in one request; the scratchpads are asked for one
    // by one, at indexes 612 to 615.
    manager->QueryCabinetName (0x3FFF, 0);
    for (int i = 0; i < SimulatedXJ5::scratchCabs; ++i)
        manager->QueryCabinetName ((juce::uint16) (manager->GetScratchCabStartIndex() + i), 0);
    ASSERT_TRUE (settle());

    bool factory = false, user = false, scratch = false;
    manager->HaveCabNamesBeenFetched (factory, user, scratch);
    EXPECT_TRUE (factory && user && scratch);

    struct Case
    {
        int index;
        const char* name;
        const char* number;
    };
    // First and last slot of each range. The letter follows the range and the number restarts at 1
    // in each: index 611 is 611 - 100 + 1 = 512, hence U512, and 612 starts again at S001.
    const Case cases[] = {
        { 0, "Factory Cab 1", "F001" },  { 99, "Factory Cab 100", "F100" }, { 100, "User cab 1", "U001" },
        { 611, "User cab 512", "U512" }, { 612, "Scratch 1", "S001" },      { 615, "Scratch 4", "S004" },
    };
    for (const auto& c : cases)
    {
        juce::String name, number;
        ASSERT_TRUE (manager->GetCabName ((juce::uint16) c.index, name, number)) << c.index;
        EXPECT_EQ (name, c.name) << c.index;
        EXPECT_EQ (number, c.number) << c.index;
    }
    juce::String name, number;
    // 616 = 100 + 512 + 4 is the first index past the scratchpads.
    EXPECT_FALSE (manager->GetCabName (616, name, number));

    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    juce::Array<juce::uint8> formats;
    // With true the lists hold the user cabinets only, so position 4 is the fifth user slot, while
    // its entry in indexes is still the device-wide number 100 + 4 = 104.
    manager->GetCabNames (names, indexes, true);
    manager->GetCabFormat (formats, true);
    ASSERT_EQ (names.size(), SimulatedXJ5::userCabs);
    EXPECT_EQ (indexes[4], 104);
    EXPECT_EQ (names[4], device.cabinetName (104));
    EXPECT_EQ (formats[4], device.cabinetFormat (104));

    // A deleted user cabinet reads back empty, one name at a time.
    manager->SendDeleteCabIr (103, 0);
    // Asked after the deletion, so the reply describes the emptied slot; 103 - 100 + 1 gives the
    // number U004.
    manager->QueryCabinetName (103, 0);
    ASSERT_TRUE (settle());
    ASSERT_TRUE (manager->GetCabName (103, name, number));
    EXPECT_EQ (name, "EMPTY");
    EXPECT_EQ (number, "U004");
}

// A slot the device holds empty answers with a blank name. Once answered it counts as fetched, whichever reply
// carried it, and is listed as "EMPTY"; its neighbour keeps its name.
TEST_F (DeviceManagerFixture, AnEmptyCabinetSlotCountsAsFetchedOnceAnsweredAndIsListedAsEmpty)
{
    identify();
    constexpr int user = SimulatedXJ5::factoryCabs, scratch = user + SimulatedXJ5::userCabs;
    // Indexes the fetched array below, so the order must match the arguments of
    // HaveCabNamesBeenFetched: factory, user, scratch.
    enum List
    {
        factoryList,
        userList,
        scratchList
    };
    struct Case
    {
        const char* what;
        int emptied;
        std::vector<int> asked;
        List list;
    };
    // Each emptied slot needs a following slot in the same list, because the last check of the
    // loop reads emptied + 1 and that name must have been asked for in the same round. 0x3FFE
    // brings in the factory names alone and 0x3FFD the user names alone.
    const Case cases[] = {
        { "all names, a factory slot", 7, { 0x3FFF }, factoryList },
        { "all names, a user slot", user + 3, { 0x3FFF }, userList },
        { "the factory list", 10, { 0x3FFE }, factoryList },
        { "the user list", user + 6, { 0x3FFD }, userList },
        { "the scratchpads one by one", scratch + 1, { scratch, scratch + 1, scratch + 2, scratch + 3 }, scratchList },
    };
    for (const auto& c : cases)
    {
        manager->InitializeCabinetArrays();
        // Nothing refills a slot between rounds, so those emptied earlier stay empty. A new case
        // must not use a neighbour that another case empties.
        device.emptyCabinet (c.emptied);
        for (const int index : c.asked)
            manager->QueryCabinetName ((juce::uint16) index, 0);
        ASSERT_TRUE (settle()) << c.what;

        bool fetched[3] = { false, false, false };
        manager->HaveCabNamesBeenFetched (fetched[factoryList], fetched[userList], fetched[scratchList]);
        EXPECT_TRUE (fetched[c.list]) << c.what;

        juce::StringArray names;
        juce::Array<juce::uint16> indexes;
        juce::Array<juce::uint8> formats;
        // The second call appends to the arrays the first one filled. That gives 612 + 4 = 616
        // entries in device order, so a cabinet's index is also its position in names.
        manager->GetCabNames (names, indexes, false);
        manager->GetScratchPadCabs (names, indexes, formats);
        ASSERT_EQ (names.size(), scratch + SimulatedXJ5::scratchCabs) << c.what;
        EXPECT_EQ (names[c.emptied].trim(), "EMPTY") << c.what;
        EXPECT_EQ (names[c.emptied + 1].trim(), device.cabinetName (c.emptied + 1)) << c.what;
    }
}

// A preset may have a blank name: once answered it counts as fetched like any other, and stays blank.
TEST_F (DeviceManagerFixture, APresetWithABlankNameCountsAsFetchedOnceAnswered)
{
    identify();
    manager->InitializePresetNames();
    device.setPresetName (9, {});

    manager->QueryPatchNames (127, 127, 0);
    ASSERT_TRUE (settle());

    EXPECT_TRUE (manager->HavePresetNamesBeenFetched (-1, 0));
    EXPECT_TRUE (manager->HavePresetNamesBeenFetched (9, 1));
    // Unlike an empty cabinet slot, a blank preset gets no "EMPTY" text in its place.
    EXPECT_EQ (trimmedName (*manager, 9), "");
    EXPECT_EQ (trimmedName (*manager, 10), device.presetName (10));
}

TEST_F (DeviceManagerFixture, GridStatesAndBlockSwitchesFollowTheDevice)
{
    identify();
    // Offsets run down columns of four cells, so 9 = 2 x 4 + 1. Bit 0 of the connection mask
    // stands for row 0 of the column before, which is offset 4, the amp's cell; this is why 9
    // appears among the amp's outputs below.
    device.setGridCell (9, { 112, 0x1 }); // row 1, column 2, fed by row 0 of column 1

    manager->QueryPresetGrid (0);
    manager->QueryEffectStates (0);
    ASSERT_TRUE (settle());

    for (int offset = 0; offset < SimulatedXJ5::gridCells; ++offset)
    {
        const auto id = device.gridCell (offset).effectId;
        // Cells with id 0 hold no effect and are passed over.
        EXPECT_TRUE (id == 0 || manager->findEffectIdInGrid (id)) << offset;
    }

    juce::Array<juce::uint8> inputs, outputs;
    EXPECT_TRUE (manager->GetBlockConnections (4, inputs, outputs)); // the amp: fed by 0, feeds 8 and 9
    EXPECT_EQ (inputs, juce::Array<juce::uint8> ({ 0 }));
    EXPECT_EQ (outputs, juce::Array<juce::uint8> ({ 8, 9 }));

    // Both start at the opposite of the expected answer, so a getter that leaves them untouched
    // fails the test.
    bool disabled = true;
    XJ5::XY_STATE state = XJ5::XY_STATE_Y;
    EXPECT_TRUE (manager->IsEffectActive (112, disabled));
    EXPECT_FALSE (disabled);
    EXPECT_TRUE (manager->GetEffectXYState (112, state));
    EXPECT_EQ (state, XJ5::XY_STATE_X);

    // Bypass and the Y set, each set on the device and read back.
    const QORSysexMsg::PAYLOAD_PARAM_SET_OUT bypass { 112, 255, 1, QORSysexMsg::PARAM_OP_SET };
    const QORSysexMsg::PAYLOAD_XY toY { 112, 1, 1 };
    manager->SendParamSet (&bypass, 0);
    manager->SendEffectXY (&toY, 0);
    ASSERT_TRUE (settle());
    // The states have not been asked for again yet, so the bypass is known from the answer to the
    // set itself.
    EXPECT_FALSE (manager->IsEffectActive (112, disabled));

    manager->QueryEffectStates (0);
    ASSERT_TRUE (settle());
    // A bypassed block makes the return value false while disabled stays false: the two answers
    // are separate, and callers must not take one for the other.
    EXPECT_FALSE (manager->IsEffectActive (112, disabled));
    // Looks at the device instead of the mirror: bit 24 of its state word is 0 while the block is
    // bypassed.
    EXPECT_EQ ((device.blockState (112) >> 24) & 1u, 0u);
    EXPECT_TRUE (manager->GetEffectXYState (112, state));
    EXPECT_EQ (state, XJ5::XY_STATE_Y);

    juce::uint16 next = 0;
    EXPECT_TRUE (manager->GetNextAvailableEffectId (XJ5::EFFECT_TYPE_DELAY, next));
    // Delay 112 already sits at offset 9, so the free one must have another id.
    EXPECT_NE (next, 112);
}

TEST_F (DeviceManagerFixture, PlacementsCallTheAmpHookReportRefusalsAndForgetARemovedAmp)
{
    identify();
    // Grid, states and parameters are loaded first so that the amp's removal has something to
    // forget; without them the empty checks below would prove nothing.
    manager->QueryPresetGrid (0);
    manager->QueryEffectStates (0);
    manager->SendGetAllParams (106, 0);
    ASSERT_TRUE (settle());
    ASSERT_NE (effects.GetEffectValues (106), nullptr);

    // The grid still names the amp at offset 4 when its removal is acknowledged.
    manager->SendPlaceEffect (4, 0, 0);
    ASSERT_TRUE (settle());
    juce::MemoryBlock allParams;
    effects.GetEffectValues (106)->GetAllParamsMemBlock (allParams);
    EXPECT_TRUE (allParams.isEmpty());
    EXPECT_EQ (effects.GetEffectValues (106)->GetGlobalBlockPatch(), EffectValues::unknownGlobalBlock);
    // Placing effect 0 is a removal and must not call the amp hook.
    EXPECT_EQ (manager->ampInsertions, 0);

    manager->QueryPresetGrid (0);
    manager->SendPlaceEffect (20, 106, 0); // the amp again
    manager->SendPlaceEffect (21, 112, 0); // not an amp
    manager->SendPlaceEffect (60, 112, 0); // refused: no such cell
    ASSERT_TRUE (settle());
    // Of the four placements in this test only the one that puts the amp in a cell counts.
    EXPECT_EQ (manager->ampInsertions, 1);
    EXPECT_EQ (manager->GetLastError(), 5);
    // Reading the error also clears it, so the second read gives 0.
    EXPECT_EQ (manager->GetLastError(), 0);
    EXPECT_EQ (device.gridCell (4).effectId, 0);
}

TEST_F (DeviceManagerFixture, ParameterValuesDefinitionsAndTempoFollowTheDevice)
{
    identify();
    manager->QueryEffectStates (0);

    const QORSysexMsg::PAYLOAD_PARAM_SET_OUT gain { 106, 1, 4000, QORSysexMsg::PARAM_OP_SET };
    const QORSysexMsg::PAYLOAD_SET_PARAM_DIRECT level { 106, 2, 0.25f };
    manager->SendParamSet (&gain, 0);
    manager->SendParamSetDirect (&level, 0);
    manager->SendParamDump (112, 0);
    manager->SendGetParamInfo (106, 3, 0);
    manager->SendGetParamStrings (106, 12, 0);
    // The device holds 300 to 250 and answers with a parameter set of effect 141, the last set
    // reply of this batch. That is why GetParamData reports 141 and 250 below, and not the gain or
    // the level.
    manager->SendChangeTempo (300, 0);
    manager->SendQueryTempoBpm (0);
    ASSERT_TRUE (settle());

    PARAM_VALUE_RECORD record;
    ASSERT_TRUE (effects.GetCurrentValue (106, 1, XJ5::XY_STATE_X, record));
    // Compared with the device's stored value, not with the 4000 that was sent, since the mirror
    // must follow what the device kept. The level, sent as the float 0.25, is likewise compared as
    // the integer the device holds.
    EXPECT_EQ (record.value, device.parameterValue (106, 1));
    ASSERT_TRUE (effects.GetCurrentValue (106, 2, XJ5::XY_STATE_X, record));
    EXPECT_EQ (record.value, device.parameterValue (106, 2));
    EXPECT_EQ (record.text, juce::String (device.parameterValue (106, 2)));

    QORSysexMsg::PAYLOAD_PARAM_SET_IN last;
    manager->GetParamData (last);
    EXPECT_EQ (last.effectId, 141);
    EXPECT_EQ (last.value, 250);

    for (juce::uint16 param = 0; param < 8; ++param)
        EXPECT_TRUE (effects.GetCurrentValue (112, param, XJ5::XY_STATE_X, record)) << param;
    // Once its whole dump has been taken in, the X set must not be marked as needing another.
    EXPECT_FALSE (effects.GetEffectValues (112)->GetNeedsResync (XJ5::XY_STATE_X));

    const auto* definition = effects.GetParameterDefinition (106, 3);
    ASSERT_NE (definition, nullptr);
    EXPECT_EQ (definition->maximum, 10.0f);
    const auto* selector = effects.GetParameterDefinition (106, 12);
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->valueTexts, juce::StringArray ({ "Mono", "Stereo" }));

    EXPECT_EQ (device.parameterValue (141, 32), 250);
    EXPECT_EQ (manager->GetPresetTempo(), 120); // the tempo query came last
}

TEST_F (DeviceManagerFixture, ModifiersFollowTheDevice)
{
    identify();

    // An effect id of 127 asks for the modifiers as a whole instead of those of one effect.
    const QORSysexMsg::PAYLOAD_GET_MODIFIER_INFO all { 127, 0, 0, 0 };
    manager->SendModifierGetInfo (&all, 0);
    ASSERT_TRUE (settle());

    auto* slot = effects.GetModifierById (100);
    ASSERT_NE (slot, nullptr);
    EXPECT_EQ (slot->GetTargetEffectId(), device.modifier (100).effectId);
    EXPECT_EQ (slot->GetTargetParamId(), device.modifier (100).paramId);
    juce::uint16 source = 0;
    EXPECT_TRUE (slot->GetValueByParamId (0, source));
    EXPECT_EQ (source, device.modifier (100).settings[0]);

    // A new modifier on the delay's parameter 4, then one of its settings, then removed again.
    const QORSysexMsg::PAYLOAD_MODIFIER_SET assign { 112, 4, 0, 7, QORSysexMsg::PARAM_OP_SET };
    // Must follow the assignment: setting 2 belongs to the modifier that giving setting 0, the
    // source, a value of 7 creates.
    const QORSysexMsg::PAYLOAD_MODIFIER_SET rate { 112, 4, 2, 900, QORSysexMsg::PARAM_OP_SET };
    manager->SendModifierSet (&assign, 0);
    manager->SendModifierSet (&rate, 0);
    ASSERT_TRUE (settle());

    // Found by its target, because the device chooses the slot; the slot number needed to look
    // into the device is then read from the modifier itself.
    auto* added = effects.FindModifierByEffect (112, 4);
    ASSERT_NE (added, nullptr);
    juce::uint16 value = 0;
    EXPECT_TRUE (added->GetValueByParamId (2, value));
    EXPECT_EQ (value, 900);
    EXPECT_EQ (device.modifier (added->GetModifierId()).settings[2], 900);

    manager->SendModifierDump (106, 0);
    ASSERT_TRUE (settle());
    std::vector<MODIFIER_RECORD> dump;
    ASSERT_TRUE (effects.GetModifierDumpByEffectId (106, dump));
    ASSERT_EQ (dump.size(), 1u);
    EXPECT_EQ (dump[0].values[1], device.modifier (100).settings[1]);

    // Setting the source to 0 removes the modifier, so afterwards the look-up by target must find
    // nothing.
    const QORSysexMsg::PAYLOAD_MODIFIER_SET remove { 112, 4, 0, 0, QORSysexMsg::PARAM_OP_SET };
    manager->SendModifierSet (&remove, 0);
    ASSERT_TRUE (settle());
    EXPECT_EQ (effects.FindModifierByEffect (112, 4), nullptr);
}

TEST_F (DeviceManagerFixture, StatusValuesGraphsAndPositionFollowTheDevice)
{
    identify();
    manager->QueryCpuUsage (0);
    manager->QueryGetFlags (0);
    manager->QueryMidiChannel (0);
    manager->QueryDisplayOffset (0);
    manager->SendGetGraphN (1, 0);
    manager->SendGetPosition (0);
    ASSERT_TRUE (settle());

    EXPECT_EQ (manager->GetCpuLoad(), 37);
    EXPECT_TRUE (manager->getEditFlag());
    // The MIDI channel and the display offset are kept in the settings store, not in the manager.
    EXPECT_EQ (settings->runtimeValue1, 1);
    EXPECT_EQ (settings->runtimeValue2, SimulatedXJ5::displayOffset);

    // Graph 1 of the device: sample i is (i - 64) x 2.
    float graph[128];
    manager->GetGraphData (graph);
    // Samples are signed and divided by 8191: sample 0 is (0 - 64) x 2 = -128, sample 64 is 0 and
    // sample 127 is 63 x 2 = 126.
    EXPECT_FLOAT_EQ (graph[0], -128.0f / 8191.0f);
    EXPECT_FLOAT_EQ (graph[64], 0.0f);
    EXPECT_FLOAT_EQ (graph[127], 126.0f / 8191.0f);
}

TEST_F (DeviceManagerFixture, DumpsAreKeptAsTheDevicesRawStreams)
{
    identify();
    const QORSysexMsg::PAYLOAD_PATCH_DUMP presetRequest { 1, 10, {} };
    auto cabRequest = std::make_unique<QORSysexMsg::PAYLOAD_CAB_DUMP>();
    cabRequest->cabNumber = 150;
    manager->SendPatchDump (&presetRequest, 0);
    manager->SendCabDump (cabRequest.get(), 0);
    ASSERT_TRUE (settle());

    juce::MemoryBlock preset, cabinet;
    ASSERT_TRUE (manager->GetExportedPreset (preset));
    ASSERT_TRUE (manager->GetExportedCabIr (cabinet));
    // 12 + 12928 + 11 = 12951 bytes: the messages are kept whole and joined, not decoded.
    EXPECT_EQ ((int) preset.getSize(), 12 + 64 * 202 + 11); // start, 64 data messages, end
    EXPECT_EQ ((int) cabinet.getSize(), IR_GetDumpSize (8));

    juce::uint16 number = 0;
    // Sized in advance, because the unpacker is given a bare pointer and cannot grow the buffer.
    std::vector<juce::uint32> words (2048);
    ASSERT_TRUE (IR_UnpackSysexToUint (cabinet, words.data(), &number));
    EXPECT_EQ (number, 150);
    EXPECT_EQ (words, SimulatedXJ5::cabinetWords (150));
    juce::String name;
    EXPECT_TRUE (IR_ParseNameFromSysex (cabinet, name));
    EXPECT_EQ (name, device.cabinetName (150));

    // The bundle replaces the exported preset with the whole exchange: header, preset and cabinet.
    manager->SendPatchPlusCabDump (1, 10, 0);
    ASSERT_TRUE (settle());
    juce::MemoryBlock bundle;
    manager->GetExportedPreset (bundle);
    // 10 header bytes, then as many bytes as the two separate dumps take, with nothing between or
    // after them.
    EXPECT_EQ (bundle.getSize(), 10 + preset.getSize() + (size_t) IR_GetDumpSize (8));

    // A user slot updated from a dump takes its name and format.
    identify();
    manager->InitializeCabinetArrays();
    // This call counts from the first user slot while GetCabName takes the device-wide index, so
    // slot 50 is read back as 100 + 50 = 150. No cabinet name is queried in this test, so the name
    // can only have come from the dump.
    EXPECT_TRUE (manager->UpdateLocalCabName (50, cabinet));
    juce::String number50;
    ASSERT_TRUE (manager->GetCabName (150, name, number50));
    EXPECT_EQ (name, device.cabinetName (150));
}
