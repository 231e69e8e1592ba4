/*
 * Runs preset manager operations against a simulated XJ5 and compares the requests the device
 * heard, the exit code of the state machine, the data the device then holds and the manager's own
 * copy of it. A typical case connects, takes a mark() in the device's log, starts an operation and
 * runs its machine to the end; heardSince() and heardOf() then read the log from that mark, and
 * heardOf() without one covers connecting too. Offsets given to field() count from the start of
 * the whole frame: the model is byte 4, the opcode byte 5, and the data begins at byte 6.
 */
#include "StateActionFixture.h"
#include "support/Bytes.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

// The device, preset, name and cabinet states against the simulated XJ5 through the real engine.

using namespace Op;

namespace
{
    using DeviceActions = StateActionFixture;

    // A fresh sequencer and device for one case of a table.
    struct FreshSetup : StateActionFixture
    {
        // GoogleTest declares TestBody() pure virtual, so this empty body is what lets the fixture
        // be created as a plain local object. Nothing here calls SetUp() on it, so a case gets
        // what construction provides.
        void TestBody() override {}
    };

    // Strips whitespace from the end only: a padded name equals the plain text, while leading
    // blanks still count as a difference.
    juce::String trimmed (const juce::String& text)
    {
        return text.trimEnd();
    }
} // namespace

TEST_F (DeviceActions, ConnectingIdentifiesTheDeviceAndReadsItsVersionAndSystemInformation)
{
    connect();

    // Read from position 0, so the list is everything connecting sends; an extra, missing or
    // swapped request fails.
    EXPECT_EQ (heardSince (0), (std::vector<int> { whoAmI, queryVersion, getSysInfo }));
    juce::uint8 model = 0;
    EXPECT_TRUE (manager.getIdentity (model));
    EXPECT_EQ (model, SimulatedXJ5::model);
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    ASSERT_TRUE (manager.getVersionInformation (version));
    EXPECT_EQ (version.major, 6u);
    EXPECT_EQ (version.minor, 2u);
    // User cabinets are numbered straight after the factory ones, so their start index equals the
    // factory count.
    EXPECT_EQ (manager.GetUserCabStartIndex(), SimulatedXJ5::factoryCabs);
    // The last flag is true for a begin code and false for an end code; the middle one tells
    // whether the run is going well.
    EXPECT_EQ (codes, (std::vector<Code> { { 8, true, true }, { 9, true, false } }));
}

TEST_F (DeviceActions, AnUnknownModelIsProbedTwicePerAllowableModelUntilOneAnswers)
{
    struct Case
    {
        std::vector<juce::uint8> allowable;
        std::vector<int> modelsAsked;
        bool answered;
    };
    // Model 6 does not answer and is given up after two queries; model 8 answers its first, so {
    // 6, 8 } is heard as 6, 6, 8. With no allowable model the machine ends without sending.
    const Case cases[] = {
        { { 6 }, { 6, 6 }, false },
        { { 6, 8 }, { 6, 6, 8 }, true },
        { {}, {}, false },
    };

    for (const auto& c : cases)
    {
        FreshSetup fixture;
        // Clears the list the fixture starts with, so the table alone decides which models are
        // asked and in which order.
        fixture.manager.RemoveAllowableDevices();
        for (const auto model : c.allowable)
            fixture.manager.AddAllowableDevice ({ model, 6, 0 });

        // The state alone, with no model named by the device: a model that does not answer times out.
        auto& machine = fixture.manager.Machine (PM_RETRIGGER_MIDI_TRAFFIC);
        machine.Trigger();
        EXPECT_TRUE (fixture.runUntil (
            [&]
            {
                // A silent model ends a query only by time-out, so the clock has to move each time
                // the condition is checked.
                fixture.clock.advance (1000);
                return ! machine.IsTriggered();
            }));

        // The exit code is COMPLETED even when no model answered; getVersionInformation() below is
        // what tells the two outcomes apart.
        EXPECT_EQ (machine.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        std::vector<int> asked;
        for (const auto& query : fixture.heardOf (queryVersion))
            asked.push_back (query.getRawData()[4]);
        EXPECT_EQ (asked, c.modelsAsked);
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        EXPECT_EQ (fixture.manager.getVersionInformation (version), c.answered);
    }
}

TEST_F (DeviceActions, OperationsSendWhatTheirStatesSay)
{
    connect();

    struct Case
    {
        const char* what;
        std::function<bool()> trigger;
        PRESET_MACHINE machine;
        std::vector<int> heard;
    };
    // An opcode list cannot show that the two mutes differ, so their values are checked after the
    // loop.
    const std::vector<int> muteAround = { mute, patchDump, mute };
    // The checks after the loop rely on the order of these rows. The plain mute comes first, which
    // makes the export's pair mutes[1] and mutes[2]; the amplifier query comes last, which makes
    // its paramSet the final one heard. An empty list means that the operation completes without a
    // request, as both recalls do.
    const Case cases[] = {
        { "mute", [&] { return manager.MuteOutputs (MUTE_OPERATION_RESTORE); }, PM_MUTE_OUTPUTS, { mute } },
        { "disconnect", [&] { return manager.DisconnectEditor(); }, PM_EDITOR_DISCONNECT, { editorDisconnect } },
        { "export", [&] { return manager.ExportPreset (0, 3, EXPORT_OPERATION_SYSEX); }, PM_FILE_EXPORT_TO_SYSEX,
          muteAround },
        { "bundle",
          [&] { return manager.ExportPreset (0, 3, EXPORT_OPERATION_PRESET_CAB_BUNDLE); },
          PM_EXPORT_PRESET_CAB_BUNDLE,
          { mute, patchPlusCab, mute } },
        { "delete cab", [&] { return manager.DeleteUserCab (5); }, PM_DELETE_CAB, { deleteCabir } },
        { "tempo", [&] { return manager.SetPresetTempo (140); }, PM_SET_TEMPO, { paramSet, getFlags } },
        { "tempo to use",
          [&] { return manager.SetPresetTempoToUse (1); },
          PM_SET_TEMPO_TO_USE,
          { paramSet, getFlags, bpm } },
        { "config", [&] { return manager.RefreshConfig(); }, PM_REFRESH_CONFIG, { getMidiChannel } },
        { "recall edit buffer", [&] { return manager.RecallPreset (127, 0); }, PM_RECALL_PRESET, {} },
        { "recall 126", [&] { return manager.RecallPreset (126, 0); }, PM_RECALL_PRESET, {} },
        { "amp names",
          [&]
          {
              manager.AmpBlockWasInserted();
              return true;
          },
          PM_QUERY_AMP_NAMES,
          { queryStates, paramSet } },
    };

    for (const auto& c : cases)
    {
        // A mark for each row keeps connecting and the earlier rows out of the comparison.
        const auto first = mark();
        EXPECT_EQ (run (c.trigger, c.machine), STATE_MACHINE_EXIT_COMPLETED) << c.what;
        EXPECT_EQ (heardSince (first), c.heard) << c.what;
        // Lets anything the operation set off finish here, so that it is not heard in the next
        // row.
        EXPECT_TRUE (settle()) << c.what;
    }

    // The outputs are muted (0) around a dump and restored (1) after it.
    const auto mutes = heardOf (mute);
    ASSERT_GE (mutes.size(), 3u);
    EXPECT_EQ (field (mutes[1], 6, 1), 0);
    EXPECT_EQ (field (mutes[2], 6, 1), 1);

    juce::MemoryBlock exported;
    EXPECT_TRUE (manager.GetExportedPreset (exported));
    // User slot 5 is cabinet 100 + 5, so it is 105 that loses its name.
    EXPECT_TRUE (device.cabinetName (105).isEmpty());
    // The tempo lands in effect 141 as parameter 32 and the tempo to use as parameter 33; the
    // manager's copy of the latter has to agree with the device.
    EXPECT_EQ (device.parameterValue (141, 32), 140);
    EXPECT_EQ (device.parameterValue (141, 33), 1);
    EXPECT_EQ (manager.GetPresetTempoToUse(), 1);

    // The amplifier query asks for the type: effect 106, parameter 0, operation 0 (query).
    const auto ampQuery = heardOf (paramSet).back();
    EXPECT_EQ (field (ampQuery, 6, 2), 106);
    EXPECT_EQ (field (ampQuery, 8, 2), 0);
    EXPECT_EQ (field (ampQuery, 13, 1), 0);
}

TEST_F (DeviceActions, ARunThatMutedAndTimedOutGivesTheOutputsBack)
{
    connect();
    // Being alive is enough for it to take the alerts, so it is not passed to the manager.
    ScriptedUserPrompt prompts;

    // Every try of the dump loses its reply, so the export stops with the outputs still muted.
    ASSERT_TRUE (manager.ExportPreset (0, 3, EXPORT_OPERATION_SYSEX));
    // Three lost replies in a row use up the tries of one state; after fewer, the dump is
    // requested again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto dumpsBefore = heardOf (patchDump).size();
        // The fault hits the next request, so it is injected only once the dump state is reached.
        // Any earlier, it could take the reply to the first mute instead.
        ASSERT_TRUE (runUntil (
            [&] { return manager.GetStateMachine (PM_FILE_EXPORT_TO_SYSEX).GetState() == PS_PRESET_PATCH_DUMP; }));
        device.injectFault (SimulatedXJ5::Fault::drop);
        ASSERT_TRUE (runUntil ([&] { return heardOf (patchDump).size() > dumpsBefore; }));
        clock.advance (3500);
    }

    ASSERT_TRUE (settle());
    EXPECT_EQ (manager.GetStateMachine (PM_FILE_EXPORT_TO_SYSEX).GetExitCode(), STATE_MACHINE_EXIT_TIMEOUT);
    // The export stops before its own closing mute, so the outputs are restored by a separate run
    // of the mute machine. That is why settle() comes before these checks.
    EXPECT_EQ (manager.GetStateMachine (PM_MUTE_OUTPUTS).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);

    const auto mutes = heardOf (mute);
    ASSERT_EQ (mutes.size(), 2u);
    EXPECT_EQ (field (mutes[0], 6, 1), 0); // muted before the dump
    EXPECT_EQ (field (mutes[1], 6, 1), 1); // and restored after the time-out
}

TEST_F (DeviceActions, TheScratchPadRefreshAsksFourConsecutiveCabinets)
{
    connect();
    const auto first = mark();

    ASSERT_EQ (run ([&] { return manager.RefreshCabNames (false, false, true); }, PM_REFRESH_CAB_NAMES),
               STATE_MACHINE_EXIT_COMPLETED);

    // Scratch-pad offset (the user cabinet count, 512) + the first user cabinet (100) + 0..3.
    std::vector<int> asked;
    for (const auto& query : heardOf (cabName, first))
        asked.push_back (field (query, 6, 2));
    EXPECT_EQ (asked, (std::vector<int> { 612, 613, 614, 615 }));

    juce::StringArray names;
    juce::Array<juce::uint16> indexes;
    juce::Array<juce::uint8> formats;
    manager.GetScratchPadCabs (names, indexes, formats);
    ASSERT_EQ (names.size(), 4);
    // The pads' names count from 1, so index 3, cabinet 615, is number 4.
    EXPECT_EQ (trimmed (names[3]), "SCRATCH 4");
}

// A cabinet slot is numbered as uploads address it (the user slots, then the scratch pads); the device reads and
// deletes cabinets by their numbers, factory cabinets first: slot s is cabinet 100 + s. Messages worked out by
// hand: CAB_DUMP (0x19) carries the number high septet first, DELETE_CABIR (0x41) low septet first.
TEST_F (DeviceActions, ACabinetSlotIsReadAndDeletedByItsCabinetNumber)
{
    connect();

    struct Case
    {
        const char* what;
        std::function<bool()> trigger;
        PRESET_MACHINE machine;
        juce::uint8 opcode;
        Bytes sent;
        int cabinet;
    };
    // Slot 512 is cabinet 612 = 4 * 128 + 100, sent high part first as 0x04, 0x64. Slot 199 is
    // cabinet 299 = 2 * 128 + 43, sent low part first as 0x2B, 0x02. The labels count from 1, so
    // slot 2 is U003.
    const Case cases[] = {
        { "read U003", [&] { return manager.ExportCabIr (2); }, PM_GET_CAB_IR_DATA, cabDump,
          SysexTest::framed ({ 0x08, 0x19, 0x00, 0x66 }), 102 },
        { "read S001", [&] { return manager.ExportCabIr (512); }, PM_GET_CAB_IR_DATA, cabDump,
          SysexTest::framed ({ 0x08, 0x19, 0x04, 0x64 }), 612 },
        { "delete U005", [&] { return manager.DeleteUserCab (4); }, PM_DELETE_CAB, deleteCabir,
          SysexTest::framed ({ 0x08, 0x41, 0x68, 0x00 }), 104 },
        { "delete U200", [&] { return manager.DeleteUserCab (199); }, PM_DELETE_CAB, deleteCabir,
          SysexTest::framed ({ 0x08, 0x41, 0x2B, 0x02 }), 299 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto first = mark();
        ASSERT_EQ (run (c.trigger, c.machine), STATE_MACHINE_EXIT_COMPLETED);

        const auto sent = heardOf (c.opcode, first);
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (bytesOf (sent[0]), c.sent);
        if (c.machine == PM_GET_CAB_IR_DATA)
        {
            // Comparing the data itself shows that the number named the right cabinet, which a
            // well-formed request alone would not.
            juce::MemoryBlock exported;
            ASSERT_TRUE (manager.GetExportedCabIr (exported));
            EXPECT_EQ (exported, SimulatedXJ5::cabinetStream (c.cabinet, SimulatedXJ5::cabinetWords (c.cabinet)));
        }
        else
        {
            EXPECT_TRUE (device.cabinetName (c.cabinet).isEmpty());
        }
    }

    // 4 and 199 are valid cabinet numbers as well. Had the slots been sent unconverted, these two
    // would have been deleted in place of 104 and 299.
    EXPECT_TRUE (device.cabinetName (4).isNotEmpty());
    EXPECT_TRUE (device.cabinetName (199).isNotEmpty());
}

TEST_F (DeviceActions, CabinetNamesAreReadByListOrOneAtATime)
{
    connect();

    // Asking for all three groups sends a single query, numbered 0x3FFF, where the scratch pads
    // alone take one query per cabinet.
    ASSERT_EQ (run ([&] { return manager.RefreshCabNames (true, true, true); }, PM_REFRESH_CAB_NAMES),
               STATE_MACHINE_EXIT_COMPLETED);
    ASSERT_EQ (run ([&] { return manager.RefreshCabName (150); }, PM_REFRESH_CAB_NAME), STATE_MACHINE_EXIT_COMPLETED);

    std::vector<int> asked;
    for (const auto& query : heardOf (cabName))
        asked.push_back (field (query, 6, 2));
    EXPECT_EQ (asked, (std::vector<int> { 0x3FFF, 150 }));

    bool factory = false, user = false, scratch = false;
    manager.HaveCabNamesBeenFetched (factory, user, scratch);
    EXPECT_TRUE (factory);
    EXPECT_TRUE (user);
    juce::String name, number;
    ASSERT_TRUE (manager.GetCabName (150, name, number));
    // Cabinet 150 is user slot 50, and the names count from 1, hence 51.
    EXPECT_EQ (trimmed (name), "User cab 51");
}

TEST_F (DeviceActions, WithoutCabinetImpulseResponsesTheCabinetStatesSendNothing)
{
    // Not connected: the addressed model, one without cabinet IRs, decides.
    QORSysexMsg::g_deviceId = 5;

    // The operation is accepted and its machine ends as completed, not as failed, although there
    // is nothing to ask such a model.
    EXPECT_EQ (run ([&] { return manager.RefreshCabNames (true, true, true); }, PM_REFRESH_CAB_NAMES),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (run ([&] { return manager.RefreshCabNames (false, true, true); }, PM_REFRESH_CAB_NAMES),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (run ([&] { return manager.RefreshCabName (3); }, PM_REFRESH_CAB_NAME), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_TRUE (heardSince (0).empty());
}

TEST_F (DeviceActions, SavingStoresTheEditBufferAndItsNameInTheSlot)
{
    connect();

    manager.ChangePresetName ("Crunch Lead");
    // ChangePresetName() only starts the name machine. It is run to its end before the save, so
    // that the edit buffer already holds the new name when it is stored.
    ASSERT_EQ (runToEnd (PM_SET_NAME), STATE_MACHINE_EXIT_COMPLETED);
    ASSERT_EQ (run ([&] { return manager.SavePreset (1, 4); }, PM_SAVE_PRESET), STATE_MACHINE_EXIT_COMPLETED);

    // SavePreset (1, 4) addresses preset 1 * 128 + 4 = 132.
    EXPECT_EQ (device.presetName (132), "Crunch Lead");
    juce::String cached;
    ASSERT_TRUE (manager.getPresetName (132, cached));
    EXPECT_EQ (trimmed (cached), "Crunch Lead");
}

TEST_F (DeviceActions, PresetNamesAreReadForEverySlotOrOneSlot)
{
    connect();
    // The pair (2, 9) is preset 2 * 128 + 9 = 265. Reading that one name must not mark the whole
    // range as fetched.
    ASSERT_EQ (run ([&] { return manager.RefreshPresetNames (2, 9); }, PM_REFRESH_PRESET_NAMES),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_TRUE (manager.HavePresetNamesBeenFetched (265, 1));
    EXPECT_FALSE (manager.HavePresetNamesBeenFetched (0, SimulatedXJ5::presetCount));

    // The pair (127, 127) asks for every slot, after which the full range counts as fetched.
    ASSERT_EQ (run ([&] { return manager.RefreshPresetNames (127, 127); }, PM_REFRESH_PRESET_NAMES),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_TRUE (manager.HavePresetNamesBeenFetched (0, SimulatedXJ5::presetCount));
    juce::String name;
    ASSERT_TRUE (manager.getPresetName (300, name));
    EXPECT_EQ (trimmed (name), "Preset 300");
}

TEST_F (DeviceActions, LayoutAndFootswitchTablesReachTheDeviceAndComeBack)
{
    connect();

    ASSERT_EQ (run ([&] { return manager.SetLayoutParameter (3, 1, 77); }, PM_KM9_SET_LAYOUT),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.layoutValue (3, 1), 77);
    juce::uint16 value = 0;
    ASSERT_TRUE (effects.GetLayoutParameter (3, 1, value));
    EXPECT_EQ (value, 77);

    std::vector<QORSysexMsg::FOOTSWITCH_DATA> entries (SimulatedXJ5::footswitchCount);
    // The values are the effect ids for mode 0 and mode 1 and then the state, as the checks below
    // read them; the other entries keep their defaults.
    entries[2] = { 106, 108, 1 };
    ASSERT_EQ (run ([&] { return manager.SetFootswitchGrid (entries); }, PM_SET_FOOTSWITCH_GRID),
               STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.footswitch (2).effectIdMode1, 108);

    // The grid is queried from the device before it is compared, so the way back is covered as
    // well.
    ASSERT_EQ (run ([&] { return manager.QueryFootswitchGrid(); }, PM_GET_FOOTSWITCH_GRID),
               STATE_MACHINE_EXIT_COMPLETED);
    QORSysexMsg::PAYLOAD_FSGRID grid;
    manager.GetFootswitchGrid (grid);
    ASSERT_EQ (grid.entries.size(), (size_t) SimulatedXJ5::footswitchCount);
    EXPECT_EQ (grid.entries[2].effectIdMode0, 106);
    EXPECT_EQ (grid.entries[2].state, 1);
}

TEST_F (DeviceActions, APresetChangeThatWaitsConsumesTheDevicesPresetNumber)
{
    connect();
    ASSERT_EQ (run ([&] { return manager.ChangePreset (130, false, true); }, PM_CHANGE_PRESET),
               STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (device.currentPreset(), 130);
    // The number the device announces is the answer to this change, so it is counted as ignored
    // and does not set off PM_LOAD_PRESET.
    EXPECT_EQ (manager.GetCountPatchNumIgnored(), 1);
    EXPECT_FALSE (manager.GetStateMachine (PM_LOAD_PRESET).IsTriggered());
    EXPECT_EQ (heardOf (recallPatch).size(), 1u);
}

TEST_F (DeviceActions, AScratchPadWhoseReplyWasLostIsAskedAgain)
{
    connect();
    const auto first = mark();
    // Only the next reply is lost, the one for cabinet 612. That query is repeated before the
    // machine moves on, so 612 is heard twice and the other three once.
    device.injectFault (SimulatedXJ5::Fault::drop);

    ASSERT_TRUE (manager.RefreshCabNames (false, false, true));
    EXPECT_TRUE (runUntil (
        [&]
        {
            // Without moving the clock the lost reply would not time out and the query would not
            // be repeated.
            clock.advance (500);
            return ! manager.GetStateMachine (PM_REFRESH_CAB_NAMES).IsTriggered();
        }));

    std::vector<int> asked;
    for (const auto& query : heardOf (cabName, first))
        asked.push_back (field (query, 6, 2));
    EXPECT_EQ (asked, (std::vector<int> { 612, 612, 613, 614, 615 }));
}
