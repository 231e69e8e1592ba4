/*
 * Tests in four groups put trouble into the simulated XJ5, its port or its sequencer and check
 * what the bank manager leaves behind. Three groups are driven by tables: a row's lambda ticks the
 * fixture to a chosen request and stops or plants a fault there, and the test body settles and
 * compares cells, alerts and, where it matters, device and model with the row. The walk and
 * lost-port tables share presetWalk and cabWalk, whose order has to match the order of the save.
 * The fourth group starts sequences on the sequencer directly, so that they get in the bank
 * manager's way.
 */
#include "BankEngineFixture.h"

#include "device/model/cabinets/IRUtilities.h"

// Faults while the bank manager reads or saves: whatever goes wrong, every slot holds its old or its new
// content, a slot that failed is named and never marked saved, the slots after it are not written, and
// the outputs end unmuted with the device's messages counted again.

namespace
{
    using Fixture = BankEngineFixture;
    using Fault = SimulatedXJ5::Fault;

    // A slot of a walk: what to change in the model, and how to tell its old content from its new one.
    struct WalkSlot
    {
        // Counted from 0, while the texts shown to the user count from 1: preset slot 20 appears
        // as 3-5 and cab slot 121 as U122.
        int slot;
        // Applied between open and startSave, so that the walk finds the edit already recorded.
        std::function<void (Fixture&)> change;
        // Both ask the device, not the model. Both may be false for a cab whose upload broke off
        // halfway, which is the case cabMayBeIncomplete excuses.
        std::function<bool (const Fixture&)> isOld, isNew;
    };

    const auto presetV20 = SimulatedXJ5::presetValues (320, "NEW 20");
    const auto cabW121 = SimulatedXJ5::cabinetWords (150);

    // The parser gets a bare pointer and no length, so the size is checked first. An upload of
    // another length, an empty one included, gives an empty name.
    juce::String cabName (const std::vector<juce::uint32>& words)
    {
        juce::String name;
        if (words.size() == (size_t) IR_CAB_WORDS)
            IR_ParseNameFromUint (words.data(), name);
        return name;
    }

    // In walk order: data, then a name, then a slot to empty.
    std::vector<WalkSlot> presetWalk()
    {
        // An emptied preset is recognised by a single value, index 100, which has to read 0xFFFF.
        // The other checks compare the whole preset or its name.
        return {
            { 20, [] (Fixture& f) { f.replace (20, SimulatedXJ5::presetStream (0, 0, presetV20)); },
              [] (const Fixture& f)
              { return f.device.presetData (20) == SimulatedXJ5::presetValues (20, "Preset 020"); },
              [] (const Fixture& f) { return f.device.presetData (20) == presetV20; } },
            { 21, [] (Fixture& f) { f.rename (21, "RENAMED 21"); },
              [] (const Fixture& f) { return f.device.presetName (21) == "Preset 021"; },
              [] (const Fixture& f) { return f.device.presetName (21) == "RENAMED 21"; } },
            { 22, [] (Fixture& f) { f.clear (22); },
              [] (const Fixture& f)
              { return f.device.presetData (22) == SimulatedXJ5::presetValues (22, "Preset 022"); },
              [] (const Fixture& f) { return f.device.presetData (22)[100] == 0xFFFF; } },
        };
    }

    // Slot 120 comes last although its number is the lowest, because the slot to empty is written
    // after those with data or a name. For 121 and 122 an empty uploadedCabinet stands for the old
    // content: nothing has been sent to them yet. Slot 120 is judged by whether the device still
    // has a name for it.
    std::vector<WalkSlot> cabWalk()
    {
        return {
            { 121, [] (Fixture& f) { f.replace (121, SimulatedXJ5::cabinetStream (121, cabW121)); },
              [] (const Fixture& f) { return f.device.uploadedCabinet (121).empty(); },
              [] (const Fixture& f) { return f.device.uploadedCabinet (121) == cabW121; } },
            { 122,
              [] (Fixture& f)
              {
                  // A cab's name travels inside its words, so a rename needs the whole cab.
                  // RecordRename makes the engine read it, and settle lets that read end before
                  // the save begins.
                  f.rename (122, "New 122");
                  f.bank.RecordRename (122);
                  // A failed ASSERT leaves just this lambda; the test that called it goes on.
                  ASSERT_TRUE (f.settle());
              },
              [] (const Fixture& f) { return f.device.uploadedCabinet (122).empty(); },
              [] (const Fixture& f) { return cabName (f.device.uploadedCabinet (122)) == "New 122"; } },
            { 120, [] (Fixture& f) { f.clear (120); },
              [] (const Fixture& f) { return f.device.cabinetName (SimulatedXJ5::factoryCabs + 120).isNotEmpty(); },
              [] (const Fixture& f) { return f.device.cabinetName (SimulatedXJ5::factoryCabs + 120).isEmpty(); } },
        };
    }

    // One row of the walk test. failedSlot has to be -1 or a slot of the walk that belongs to
    // type, since the test finds the failure by comparing slot numbers.
    struct WalkFault
    {
        const char* name;
        BANK_TYPE type;
        std::function<void (Fixture&)> inject; // runs the walk to where the fault goes in, and puts it in
        int failedSlot;                        // -1: the walk recovers and completes
        // True where an upload ends for good after part of the cab has gone out: the slot may then
        // hold neither content, and the alert has to say so.
        bool cabMayBeIncomplete;
    };

    // Stops on the tick in which the device hears the save of slot 20, the first of the walk. A
    // fault planted then meets the requests that follow it.
    const auto afterFirstSave = [] (Fixture& f)
    { ASSERT_TRUE (f.runUntil ([&] { return ! f.savedSlots().empty(); })); };

    // Several rows mark the two sides of a limit: one lost answer is made good and three in a row
    // are not, and a broken cab upload is sent a second time while a broken preset upload ends the
    // walk.
    const WalkFault walkFaults[] = {
        { "a lost answer is asked for again", BANK_TYPE_PRESETS,
          [] (Fixture& f)
          {
              afterFirstSave (f);
              f.dropNextAnswers (1);
          },
          -1, false },
        { "a reply series cut short", BANK_TYPE_PRESETS,
          [] (Fixture& f)
          {
              afterFirstSave (f);
              f.device.injectFault (Fault::truncate); // the recall loses its preset-number message
          },
          -1, false },
        { "a refused save", BANK_TYPE_PRESETS,
          [] (Fixture& f)
          {
              // Slot 20 is written as data and slot 21 as a name, so the first setName belongs to
              // slot 21 and the refusal falls on what follows it.
              ASSERT_TRUE (f.runUntil ([&] { return ! f.heard (Op::setName).empty(); }));
              f.device.injectFault (Fault::refuse);
          },
          21, false },
        { "a refused upload message", BANK_TYPE_PRESETS,
          [] (Fixture& f) { f.device.injectUploadFault (Fault::refuse, 10); }, 20, false },
        { "a lost upload message", BANK_TYPE_PRESETS, [] (Fixture& f) { f.device.injectUploadFault (Fault::drop, 10); },
          20, false },
        { "a request that times out", BANK_TYPE_PRESETS,
          [] (Fixture& f)
          {
              afterFirstSave (f);
              // Each drop is planted after the device has heard the request before, so the three
              // losses hit consecutive requests, the repeats included.
              f.dropNextAnswers (3);
          },
          21, false },
        { "a cab upload refused once is sent again", BANK_TYPE_CABS,
          [] (Fixture& f) { f.device.injectUploadFault (Fault::refuse, 30); }, -1, false },
        { "a cab upload losing a message once is sent again", BANK_TYPE_CABS,
          [] (Fixture& f) { f.device.injectUploadFault (Fault::drop, 30); }, -1, false },
        { "a cab upload refused twice", BANK_TYPE_CABS,
          [] (Fixture& f)
          {
              f.device.injectUploadFault (Fault::refuse, 30);
              // The second cabirStart is the same cab, 121, begun again; the next fault waits for
              // it so that it meets the repeat and not the first attempt. In the lost-port table,
              // where nothing is refused, the same count means that the next cab has begun.
              ASSERT_TRUE (f.runUntil ([&] { return f.heard (Op::cabirStart).size() == 2; }));
              f.device.injectUploadFault (Fault::refuse, 5);
          },
          121, true },
        { "a cab delete that times out", BANK_TYPE_CABS,
          [] (Fixture& f)
          {
              // Two cabirEnd messages mean that the uploads of 121 and 122 are through, so the
              // lost answers belong to the delete of 120.
              ASSERT_TRUE (f.runUntil ([&] { return f.heard (Op::cabirEnd).size() == 2; }));
              f.dropNextAnswers (3);
          },
          120, false },
    };

    // Joins fixture and row, so the test body can use the fixture's methods and hand itself to the
    // row's lambdas.
    struct BankEngineWalkFault : BankEngineFixture, ::testing::WithParamInterface<WalkFault>
    {
    };

    // GoogleTest finds this through the namespace of WalkFault, so it has to stay beside the type;
    // without it a failing row is printed as raw bytes.
    void PrintTo (const WalkFault& fault, std::ostream* out)
    {
        *out << fault.name;
    }

    // GoogleTest takes letters, digits and underscores in a test name, so other characters become
    // '_': "a refused save" gives a_refused_save. Names in a suite must be unique, so two rows may
    // not differ in replaced characters alone.
    std::string rowName (const char* text)
    {
        std::string name;
        // isalnum is undefined for negative values, which a plain char can have, hence the cast.
        for (const char* c = text; *c != 0; ++c)
            name += std::isalnum ((unsigned char) *c) ? *c : '_';
        return name;
    }
} // namespace

// failedSlot splits the walk: slots before it must be new and marked saved, the slot itself may be
// old or new, and those after it must be old. With -1 no slot matches, so the whole walk must have
// completed.
TEST_P (BankEngineWalkFault, EverySlotHoldsItsOldOrNewContentAndTheFailedOneIsNamed)
{
    const auto& fault = GetParam();
    const auto walk = fault.type == BANK_TYPE_PRESETS ? presetWalk() : cabWalk();
    open (fault.type);
    for (const auto& slot : walk)
        slot.change (*this);

    // This takes the confirmation off the prompt log, so bankAlerts below holds just what the walk
    // reported.
    startSave();
    // The walk has already been started here. Rows that plant an upload fault without running
    // first therefore hit its first upload, slot 20 or cab 121.
    fault.inject (*this);
    ASSERT_TRUE (settle());

    // Relies on the vector having the order of the walk, not of the slot numbers: when 121 fails,
    // 120 counts as a slot after it.
    bool failedYet = false;
    for (const auto& slot : walk)
    {
        SCOPED_TRACE (slot.slot);
        const bool failed = slot.slot == fault.failedSlot;
        failedYet = failedYet || failed;

        if (! (failed && fault.cabMayBeIncomplete))
        {
            EXPECT_TRUE (slot.isOld (*this) || slot.isNew (*this));
        }

        if (! failedYet)
        {
            EXPECT_TRUE (slot.isNew (*this));
            EXPECT_EQ (cells.marks[(size_t) slot.slot], CELL_SAVED);
            EXPECT_EQ (flags (slot.slot), 0u);
        }
        else
        {
            // The failed slot and every slot after it keep their changes, unsaved.
            EXPECT_EQ (cells.marks[(size_t) slot.slot], CELL_MODIFIED);
            EXPECT_NE (flags (slot.slot), 0u);
            if (! failed)
            {
                // The walk did not get this far, so new content, which the check above would
                // accept, is ruled out.
                EXPECT_TRUE (slot.isOld (*this));
            }
        }
    }

    const auto alerts = bankAlerts();
    if (fault.failedSlot < 0)
    {
        EXPECT_TRUE (alerts.empty());
    }
    else
    {
        // An ASSERT, because alerts[0] must not be read from an empty list.
        ASSERT_EQ (alerts.size(), 1u);
        // For preset slot 21 the number is 3-6: 21 / 8 + 1 = 3 and 21 % 8 + 1 = 6.
        EXPECT_TRUE (alerts[0].contains (cells.numbers[fault.failedSlot])) << alerts[0];
        EXPECT_TRUE (alerts[0].contains ("not written")) << alerts[0];
        // Checked both ways: the warning must appear for a cab cut off in its upload, and must not
        // for a preset or for a delete that timed out.
        EXPECT_EQ (alerts[0].contains ("may be incomplete"), fault.cabMayBeIncomplete) << alerts[0];
    }

    EXPECT_FALSE (bank.IsBusy());
    EXPECT_TRUE (outputsRestored());
    // This answers false while a run has the device's messages ignored, so true shows that the
    // walk ended that state after a failure too.
    EXPECT_TRUE (manager.UpdateFromResync());
}

INSTANTIATE_TEST_SUITE_P (Faults,
                          BankEngineWalkFault,
                          ::testing::ValuesIn (walkFaults),
                          [] (const auto& row) { return rowName (row.param.name); });

//==============================================================================
namespace
{
    // One row of the read test. failedSlot is one of the two sources the test cuts, 50 or 51, or
    // -1.
    struct ReadFault
    {
        const char* name;
        BANK_TYPE type;
        std::function<void (Fixture&)> inject;
        int failedSlot;          // -1: the read recovers and the operation runs
        // With this set the test accepts either ending; the default keeps the other rows strict.
        bool mayRecover = false; // the sequencer may ask again rather than end the run
    };

    // Each read is one run of the sequencer: a mute, the dump, the restore; the bank manager's own mute goes
    // first. The fault goes to the dump of the first or the second slot.
    const auto atRead = [] (Fixture& f, int read)
    { ASSERT_TRUE (f.runUntil ([&] { return (int) f.heard (Op::mute).size() >= 2 * read; })); };

    const ReadFault readFaults[] = {
        { "a preset read that times out", BANK_TYPE_PRESETS,
          [] (Fixture& f)
          {
              // Four mutes have gone out by then: the bank manager's own, the mute and the restore
              // of the first run, and the mute of the second. The next request is the dump of slot
              // 51.
              atRead (f, 2);
              f.dropNextAnswers (3);
          },
          51 },
        { "a preset read cut short is asked for again", BANK_TYPE_PRESETS,
          [] (Fixture& f)
          {
              atRead (f, 1);
              f.device.injectFault (Fault::truncate);
          },
          -1 },
        { "a preset read with a damaged message is asked for again", BANK_TYPE_PRESETS,
          [] (Fixture& f)
          {
              atRead (f, 1);
              f.device.injectFault (Fault::badChecksum);
          },
          -1 },
        { "a cab read that times out", BANK_TYPE_CABS,
          [] (Fixture& f)
          {
              atRead (f, 2);
              f.dropNextAnswers (3);
          },
          51 },
        { "a refused cab read", BANK_TYPE_CABS,
          [] (Fixture& f)
          {
              // Two mutes put the refusal on the dump of slot 50, so if the run does end, neither
              // slot has been read.
              atRead (f, 1);
              f.device.injectFault (Fault::refuse);
          },
          50, true },
    };

    struct BankEngineReadFault : BankEngineFixture, ::testing::WithParamInterface<ReadFault>
    {
    };

    void PrintTo (const ReadFault& fault, std::ostream* out)
    {
        *out << fault.name;
    }
} // namespace

// Whether the operation ran tells recovery from failure, and the branch taken then has its own set
// of results to meet.
TEST_P (BankEngineReadFault, AFailedReadStopsItsOperationWithNothingChanged)
{
    const auto& fault = GetParam();
    open (fault.type);

    // A cut clears its sources, so if it ran after a failed read, slots 50 and 51 would show it in
    // their flags and marks.
    bank.RecordOperation (PENDING_CUT, { 50, 51 }, -1);
    fault.inject (*this);
    ASSERT_TRUE (settle());

    const auto alerts = bankAlerts();
    const bool recovered = ! executed.empty();
    // == binds tighter than ||: a row with -1 must recover, a row with a slot must not, and
    // mayRecover lets both pass.
    EXPECT_TRUE (recovered == (fault.failedSlot < 0) || fault.mayRecover);
    if (recovered)
    {
        EXPECT_EQ (executed, std::vector<PENDING_OPERATION> { PENDING_CUT });
        EXPECT_TRUE (alerts.empty());
    }
    else
    {
        EXPECT_TRUE (executed.empty());
        // A failed read drops the recorded operation, unlike a refused drop or a cancelled
        // question, after which it stays recorded.
        EXPECT_FALSE (bank.IsOperationPending());
        EXPECT_EQ (flags (50) | flags (51), 0u);
        EXPECT_EQ (cells.marks[50], CELL_UNCHANGED);
        ASSERT_EQ (alerts.size(), 1u);
        // Slot 51 is 7-4 as a preset and U052 as a cab.
        EXPECT_TRUE (alerts[0].contains (cells.numbers[fault.failedSlot])) << alerts[0];
    }

    EXPECT_FALSE (bank.IsBusy());
    EXPECT_TRUE (outputsRestored());
}

INSTANTIATE_TEST_SUITE_P (Faults,
                          BankEngineReadFault,
                          ::testing::ValuesIn (readFaults),
                          [] (const auto& row) { return rowName (row.param.name); });

//==============================================================================
// The port lost in the middle of a walk: the window closes with it (it calls ReportLostSave, then Close),
// the user learns which slots reached the XJ5, and a cab cut off on its way is marked incomplete.
namespace
{
    struct LostSave
    {
        BANK_TYPE type;
        std::function<void (Fixture&)> runToCut; // runs the walk into the step of its second slot
        // Compared as a whole, so it also fixes the order: written, cut off, not written.
        const char* alert;
        int incompleteCab; // -1: none
    };

    // Slots that were emptied have no cell name left, hence 3-7 and U121 without one. "Preset 020"
    // is the old name although the new data carries "NEW 20", because replace does not touch the
    // cell's text.
    const LostSave lostSaves[] = {
        { BANK_TYPE_PRESETS,
          [] (Fixture& f)
          {
              afterFirstSave (f);
              ASSERT_TRUE (f.runUntil ([&] { return ! f.heard (Op::setName).empty(); }));
          },
          "The connection to the XJ5 was lost during the save.\n\nWritten: 3-5 \"Preset 020\".\n\n3-6 \"RENAMED 21\" "
          "was being written: it holds either its old or its new content.\n\nNot written: 3-7. Their changes were "
          "not saved.",
          -1 },
        { BANK_TYPE_CABS,
          [] (Fixture& f)
          {
              ASSERT_TRUE (f.runUntil ([&] { return f.heard (Op::cabirStart).size() == 2; }));
              // The count includes the data of the first cab, so the wait is measured from here:
              // more than five further messages put the cut inside the data of slot 122.
              const auto before = f.heard (Op::cabirData).size();
              ASSERT_TRUE (f.runUntil ([&] { return f.heard (Op::cabirData).size() > before + 5; }));
          },
          "The connection to the XJ5 was lost during the save.\n\nWritten: U122 \"Cab 122\".\n\nU123 \"New 122\" "
          "was being written: the cab in that slot may be incomplete until it is saved again.\n\nNot written: U121. "
          "Their changes were not saved.",
          122 },
    };

    struct BankEngineLostSave : BankEngineFixture, ::testing::WithParamInterface<LostSave>
    {
    };

    void PrintTo (const LostSave& lost, std::ostream* out)
    {
        *out << (lost.type == BANK_TYPE_CABS ? "cabs" : "presets");
    }
} // namespace

// The device's content is not examined here; the report and the incomplete marks are held against
// the point where the walk was cut.
TEST_P (BankEngineLostSave, TheUserIsToldWhatWasWrittenAndACutCabIsMarkedIncomplete)
{
    const auto& lost = GetParam();
    open (lost.type);
    for (const auto& slot : lost.type == BANK_TYPE_PRESETS ? presetWalk() : cabWalk())
        slot.change (*this);

    startSave();
    lost.runToCut (*this);
    losePort();

    // What the window does when the connection goes.
    bank.ReportLostSave();
    bank.Close (false);
    // Even without a port the sequencer has to run down: true means that no sequence and no walk
    // is left hanging.
    ASSERT_TRUE (settle());

    const auto alerts = bankAlerts();
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0], lost.alert);
    EXPECT_FALSE (bank.IsBusy());

    // Checked after a preset save as well, where incompleteCab is -1 and none of these cabs may be
    // marked.
    for (int slot = 120; slot <= 122; ++slot)
        EXPECT_EQ (manager.IsCabIncomplete (slot), slot == lost.incompleteCab) << slot;
    portBack();
}

INSTANTIATE_TEST_SUITE_P (Faults,
                          BankEngineLostSave,
                          ::testing::ValuesIn (lostSaves),
                          [] (const auto& row) { return row.param.type == BANK_TYPE_CABS ? "Cabs" : "Presets"; });

//==============================================================================
using BankEngineOwnership = BankEngineFixture;

// The bank manager is handed the sequencer's codes whoever started the run. Here the failure of
// slot 9 arrives when its own read of slot 3 has just been asked for, and must not end the copy.
TEST_F (BankEngineOwnership, TheEndOfARunItDidNotStartIsNotTakenForItsOwn)
{
    open (BANK_TYPE_PRESETS);

    // Another part of the program reads slot 9 and times out; the read's failure is still waiting for
    // delivery when the copy starts, and the sequencer is giving the outputs back after it.
    ASSERT_TRUE (manager.ExportPreset (0, 9, EXPORT_OPERATION_GET_DATA));
    ASSERT_TRUE (runUntil ([&] { return ! heard (Op::mute).empty(); }));
    dropNextAnswers (3);
    // tick delivers a waiting code before it steps the sequencer, so a code posted in that step is
    // still pending when runUntil returns. One more tick here would deliver it before the copy
    // starts.
    ASSERT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_GET_PRESET_DATA).IsTriggered(); }));
    const auto codesBefore = codes.size();

    bank.RecordOperation (PENDING_COPY, { 3 }, -1);
    ASSERT_TRUE (settle());

    // Shows that a code was still to come when the copy was recorded, and makes the index below
    // valid.
    ASSERT_GT (codes.size(), codesBefore);
    EXPECT_EQ (codes[codesBefore].code, 1); // the time-out, then the failed read's end
    juce::MemoryBlock dump;
    model.GetMemoryBlock (3, dump);
    // The model holds the preset of slot 3, so the copy waited for its own read.
    EXPECT_EQ (dump, SimulatedXJ5::presetStream (0, 3, device.presetData (3)));
    EXPECT_EQ (executed, std::vector<PENDING_OPERATION> { PENDING_COPY });
    EXPECT_TRUE (bankAlerts().empty());
    EXPECT_TRUE (outputsRestored());
}

// Two triggers are refused in turn, one for a walk and one for a read, and each has to end in an
// alert of its own and not in a wait without end.
TEST_F (BankEngineOwnership, ARefusedTriggerIsAFailureThatNamesTheSlot)
{
    open (BANK_TYPE_PRESETS);
    rename (60, "Sixty");

    // The sequence the walk needs is already running for someone else.
    ASSERT_TRUE (manager.ManagePreset (100, nullptr, nullptr));
    // Just one prompt, the confirmation, is taken off the log, so an alert from the refused save
    // stays in it.
    startSave();
    // Occupies the sequence that reads a preset before the copy of slot 61 asks for it.
    ASSERT_TRUE (manager.ExportPreset (0, 9, EXPORT_OPERATION_GET_DATA));
    bank.RecordOperation (PENDING_COPY, { 61 }, -1);
    ASSERT_TRUE (settle());

    const auto alerts = bankAlerts();
    ASSERT_EQ (alerts.size(), 2u);
    // Slot 60 is 8-5, from 60 / 8 + 1 and 60 % 8 + 1, and slot 61 is 8-6.
    EXPECT_TRUE (alerts[0].contains ("Unable to save 8-5 \"Sixty\"")) << alerts[0];
    EXPECT_TRUE (alerts[1].contains ("Unable to read 8-6")) << alerts[1];
    // The rename survives the refusal with its own flag and nothing else, and the device keeps its
    // old name.
    EXPECT_EQ (flags (60), (juce::uint32) BANK_FLAG_RENAMED);
    EXPECT_EQ (cells.marks[60], CELL_MODIFIED);
    EXPECT_NE (device.presetName (60), "Sixty");
    EXPECT_TRUE (executed.empty());
    EXPECT_FALSE (bank.IsBusy());
    EXPECT_TRUE (outputsRestored());
    EXPECT_TRUE (manager.UpdateFromResync());
}
