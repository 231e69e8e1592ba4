/*
 * Drives the bank engine against a simulated device and checks a save from both ends: the messages
 * the device heard, and the marks, flags and dumps left behind. A test opens a bank, changes slots
 * through the fixture's helpers, then either runs the save to its end or starts it and interrupts
 * it at a chosen message. The fixture's device, bank, model and cells are shared by the steps of a
 * test, so message counts and stamps are taken just before a save and compared after it. settle()
 * stands between a copy or cut and its paste, so that the work begun by the first is done before
 * the second.
 */
#include "BankEngineFixture.h"

#include "device/model/cabinets/IRUtilities.h"

// The save walk: what each kind of change sends, in which order the slots are written, pause, resume
// and stop, and what a saved slot leaves in the model.

using BankEngineSave = BankEngineFixture;

namespace
{
    // The opcodes heard, without the mutes around the work and with runs of one opcode taken as one.
    std::vector<int> stepsOf (const std::vector<juce::MidiMessage>& messages)
    {
        std::vector<int> steps;
        for (const auto& message : messages)
        {
            // The opcode is byte 5, counted from the F0 at 0. A message of five bytes or fewer
            // becomes -1 and shows up as a step of its own instead of vanishing. A mute is skipped
            // before it reaches the list, so data, mute, data still folds into one data step.
            const int opcode = message.getRawDataSize() > 5 ? message.getRawData()[5] : -1;
            if (opcode != Op::mute && (steps.empty() || steps.back() != opcode))
                steps.push_back (opcode);
        }
        return steps;
    }

    juce::String cabName (const std::vector<juce::uint32>& words)
    {
        // The parser gets a bare pointer and no length, so a list of another size, such as the
        // empty one of a slot without an upload, gives an empty name instead of being read.
        juce::String name;
        if (words.size() == (size_t) IR_CAB_WORDS)
            IR_ParseNameFromUint (words.data(), name);
        return name;
    }

    // The words of a preset, with the name words left out.
    std::vector<juce::uint32> withoutName (std::vector<juce::uint32> values)
    {
        // Words 2 to 33, 32 in all, are zeroed on both sides of a comparison, so a difference that
        // remains lies in the sound data. The second bound covers lists shorter than 34 words.
        for (size_t i = 2; i < 34 && i < values.size(); ++i)
            values[i] = 0;
        return values;
    }
} // namespace

// The cases use different slots, so they can run one after another on the same fixture. Their
// steps show the rule: a preset is recalled first and stored last, with data before name in
// between, while a cab goes out whole or is removed, without recall or store.
TEST_F (BankEngineSave, EachKindOfChangeSendsItsOwnSequence)
{
    constexpr int recall = Op::recallPatch, setName = Op::setName, store = Op::savePatch, start = Op::patchStart,
                  data = Op::patchData, end = Op::patchEnd, remove = Op::deleteCabir, cabStart = Op::cabirStart,
                  cabData = Op::cabirData, cabEnd = Op::cabirEnd;
    const auto newValues = SimulatedXJ5::presetValues (301, "Data Six");
    const auto cabWords = SimulatedXJ5::cabinetWords (150);

    struct Case
    {
        const char* what;
        BANK_TYPE type;
        int slot;
        // Runs after the bank is open and before the messages are counted, so what it sends itself
        // stays out of the compared steps.
        std::function<void()> change;
        std::vector<int> steps;
        std::function<void()> check;
    };

    const Case cases[] = {
        { "a new name alone",
          BANK_TYPE_PRESETS,
          5,
          [&] { rename (5, "Only Name"); },
          { recall, setName, store },
          [&]
          {
              EXPECT_EQ (device.presetName (5), "Only Name");
              // Only the name was sent, so the rest must still be what slot 5 held at the start.
              EXPECT_EQ (withoutName (device.presetData (5)), withoutName (SimulatedXJ5::presetValues (5, "")));
          } },
        { "new data and a new name",
          BANK_TYPE_PRESETS,
          6,
          [&]
          {
              replace (6, SimulatedXJ5::presetStream (0, 0, newValues));
              rename (6, "Both");
          },
          { recall, start, data, end, setName, store },
          [&]
          {
              // The new data carries the name "Data Six", so finding "Both" shows that the
              // separate name message came after the data and won.
              EXPECT_EQ (device.presetName (6), "Both");
              EXPECT_EQ (withoutName (device.presetData (6)), withoutName (newValues));
          } },
        { "a cleared slot",
          BANK_TYPE_PRESETS,
          7,
          [&] { clear (7); },
          { recall, start, data, end, store },
          [&] { EXPECT_EQ (device.presetData (7)[100], 0xFFFFu); } },
        { "a cleared slot renamed afterwards",
          BANK_TYPE_PRESETS,
          8,
          [&]
          {
              // The order matters: a clear drops a pending name change, so renaming first would
              // leave the slot blank and unnamed.
              clear (8);
              rename (8, "Fresh");
          },
          { recall, start, data, end, setName, store },
          [&]
          {
              EXPECT_EQ (device.presetName (8), "Fresh");
              EXPECT_EQ (device.presetData (8)[100], 0xFFFFu);
          } },
        { "a cleared cab",
          BANK_TYPE_CABS,
          120,
          [&] { clear (120); },
          { remove },
          [&] { EXPECT_TRUE (device.cabinetName (SimulatedXJ5::factoryCabs + 120).isEmpty()); } },
        { "a renamed cab",
          BANK_TYPE_CABS,
          121,
          [&]
          {
              rename (121, "New Cab");
              bank.RecordRename (121);
              // Work started by the rename has to end here, before the count in heardBefore is
              // taken.
              ASSERT_TRUE (settle());
          },
          { cabStart, cabData, cabEnd },
          [&]
          {
              const auto words = device.uploadedCabinet (121);
              EXPECT_EQ (cabName (words), "New Cab");
              // Both ranges below begin IR_HEADER_WORDS into their lists, so a short list would
              // put the start past the end. The header holds the changed name and is left out; the
              // rest must match the cab as it was.
              ASSERT_EQ (words.size(), (size_t) IR_CAB_WORDS);
              const auto read = SimulatedXJ5::cabinetWords (SimulatedXJ5::factoryCabs + 121);
              EXPECT_TRUE (std::equal (words.begin() + IR_HEADER_WORDS, words.end(), read.begin() + IR_HEADER_WORDS));
          } },
        { "a replaced cab",
          BANK_TYPE_CABS,
          122,
          [&] { replace (122, SimulatedXJ5::cabinetStream (122, cabWords)); },
          { cabStart, cabData, cabEnd },
          [&] { EXPECT_EQ (device.uploadedCabinet (122), cabWords); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open (c.type);
        c.change();
        const auto heardBefore = device.received().size();
        const auto stampBefore = bank.GetLastOwnAction();

        save();

        // Both iterators below must come from one list, so the messages are copied once.
        const auto all = device.received();
        EXPECT_EQ (stepsOf ({ all.begin() + (long) heardBefore, all.end() }), c.steps);
        c.check();
        EXPECT_EQ (cells.marks[(size_t) c.slot], CELL_SAVED);
        EXPECT_EQ (flags (c.slot), 0u);
        EXPECT_FALSE (model.HasMemoryBlock (c.slot)); // read anew when next needed
        EXPECT_TRUE (bankAlerts().empty());
        EXPECT_TRUE (outputsRestored());
        EXPECT_TRUE (manager.UpdateFromResync()); // the device's messages count again
        // A preset save moves the stamp of the bank's own last action, a cab save leaves it alone.
        EXPECT_EQ (bank.GetLastOwnAction() != stampBefore, c.type == BANK_TYPE_PRESETS);
        ASSERT_TRUE (settle());
    }
}

// Slot 1 is the lowest slot touched and still comes third: the slots with content go first, 5 then
// 9, and those to empty follow, 1 then 2. The source of a move is thus emptied only once its
// target has been written.
TEST_F (BankEngineSave, SlotsAreWrittenAscendingWithTheSlotsToEmptyLast)
{
    open (BANK_TYPE_PRESETS);
    bank.RecordOperation (PENDING_CUT, { 2 }, -1);
    ASSERT_TRUE (settle());
    paste (5); // a move from 2 to 5
    rename (9, "Nine");
    clear (1);
    // Read before the save, because slot 2 is blank on the device afterwards.
    const auto moved = device.presetData (2);

    save();

    EXPECT_EQ (savedSlots(), (std::vector<int> { 5, 9, 1, 2 }));
    EXPECT_EQ (device.presetData (5), moved);
    EXPECT_EQ (device.presetData (2)[100], 0xFFFFu);
    EXPECT_EQ (model.FindNextModifiedElement (0), -1);
}

TEST_F (BankEngineSave, AWalkStoppedAfterItsFirstStepKeepsTheSourceOfAMove)
{
    open (BANK_TYPE_PRESETS);
    bank.RecordOperation (PENDING_CUT, { 2 }, -1);
    ASSERT_TRUE (settle());
    paste (5);
    rename (9, "Nine");
    const auto moved = device.presetData (2);

    startSave();
    // Returns as soon as one slot is stored, which is 5, so the pause comes while slot 9 and the
    // emptying of slot 2 are still to do.
    ASSERT_TRUE (runUntil ([&] { return ! savedSlots().empty(); }));
    EXPECT_TRUE (bank.PauseOperation()); // the close question opens
    ASSERT_TRUE (settle());
    bank.ResumeSaveOperation (true); // and is answered OK
    ASSERT_TRUE (settle());

    // The data is in its new slot and still in its old one.
    EXPECT_EQ (savedSlots(), std::vector<int> { 5 });
    EXPECT_EQ (device.presetData (5), moved);
    EXPECT_EQ (device.presetData (2), moved);
    EXPECT_EQ (cells.marks[5], CELL_SAVED);
    EXPECT_EQ (cells.marks[2], CELL_MODIFIED);
    EXPECT_EQ (cells.marks[9], CELL_MODIFIED);
    // Slots the walk did not reach keep their flags, so a later save still finds them.
    EXPECT_EQ (flags (2), (juce::uint32) BANK_FLAG_CLEARED);
    EXPECT_EQ (flags (9), (juce::uint32) BANK_FLAG_RENAMED);
    EXPECT_FALSE (bank.IsBusy());
    EXPECT_TRUE (outputsRestored());
    EXPECT_TRUE (manager.UpdateFromResync());
}

TEST_F (BankEngineSave, APausedWalkMarksTheStepUnderWayAndResumesAfterIt)
{
    open (BANK_TYPE_PRESETS);
    for (const int slot : { 30, 31, 32 })
        rename (slot, "Name " + juce::String (slot));

    startSave();
    // A recall opens a preset's sequence, so exactly one recall heard means slot 30 has begun and
    // slot 31 has not. The pause then lets slot 30 finish and holds the walk there.
    ASSERT_TRUE (runUntil ([&] { return bank.IsBusy() && heard (Op::recallPatch).size() == 1; }));
    EXPECT_TRUE (bank.PauseOperation());
    ASSERT_TRUE (settle());

    EXPECT_EQ (savedSlots(), std::vector<int> { 30 });
    EXPECT_EQ (cells.marks[30], CELL_SAVED);
    EXPECT_EQ (bank.GetSaveState(), BankManagerEngine::RUN_PAUSED);
    EXPECT_TRUE (outputsRestored());
    EXPECT_FALSE (manager.UpdateFromResync()); // still ignored while paused

    bank.ResumeSaveOperation (false);
    ASSERT_TRUE (settle());

    EXPECT_EQ (savedSlots(), (std::vector<int> { 30, 31, 32 }));
    // The first 0 and 1 enclose slot 30, the second pair encloses slots 31 and 32. The outputs are
    // therefore not left muted for as long as the pause lasts.
    EXPECT_EQ (heardField (Op::mute, 6, 1), (std::vector<int> { 0, 1, 0, 1 }));
    EXPECT_TRUE (bankAlerts().empty());
    EXPECT_TRUE (manager.UpdateFromResync());
}

TEST_F (BankEngineSave, AWalkResumedBeforeItsStepEndedGoesOnWithoutARefusal)
{
    open (BANK_TYPE_PRESETS);
    for (const int slot : { 40, 41 })
        rename (slot, "Name " + juce::String (slot));

    startSave();
    ASSERT_TRUE (runUntil ([&] { return heard (Op::recallPatch).size() == 1; }));
    bank.PauseOperation();
    // There is no settle() after the pause, so the resume arrives while slot 40 may still be under
    // way. The walk must neither report this nor write a slot twice.
    bank.ResumeSaveOperation (false);
    ASSERT_TRUE (settle());

    EXPECT_EQ (savedSlots(), (std::vector<int> { 40, 41 }));
    EXPECT_TRUE (bankAlerts().empty());
    EXPECT_TRUE (outputsRestored());
}

TEST_F (BankEngineSave, NothingModifiedShowsItsNoticeAndACancelledSaveSendsNothing)
{
    open (BANK_TYPE_PRESETS);
    const auto heardBefore = device.received().size();

    bank.HandleSaveButton();
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].text, "Nothing to save.");

    rename (3, "Three");
    // The queued answer declines the question. Together with the earlier notice that makes two
    // prompts, and the rename stays pending.
    prompt.answers = { false };
    bank.HandleSaveButton();
    ASSERT_TRUE (settle());

    EXPECT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (device.received().size(), heardBefore);
    EXPECT_EQ (flags (3), (juce::uint32) BANK_FLAG_RENAMED);
}

TEST_F (BankEngineSave, ASlotRenamedAndSavedIsReadAgainSoACopyCarriesTheNewName)
{
    open (BANK_TYPE_PRESETS);
    // Brings slot 40's dump into the model under its old name. If the save left that dump in
    // place, the second copy would paste the old name into slot 41.
    bank.RecordOperation (PENDING_COPY, { 40 }, -1);
    ASSERT_TRUE (settle());
    rename (40, "Fresh Name");
    save();
    ASSERT_EQ (device.presetName (40), "Fresh Name");

    bank.RecordOperation (PENDING_COPY, { 40 }, -1);
    ASSERT_TRUE (settle());
    paste (41);
    save();

    // One dump request for each copy: the second did not reuse what the first had read.
    EXPECT_EQ (heardField (Op::patchDump, 7, 1), (std::vector<int> { 40, 40 }));
    EXPECT_EQ (device.presetName (41), "Fresh Name");
}

TEST_F (BankEngineSave, TheClearedPresetIsTheBlankXJ5Preset)
{
    open (BANK_TYPE_PRESETS);
    const auto& blank = bank.GetClearedPresetDump();
    // A start message of 12 bytes, 64 data messages of 202 and an end message of 11: 12 + 12928 +
    // 11 = 12951 bytes.
    ASSERT_EQ (blank.getSize(), 12u + 64u * 202u + 11u);
    EXPECT_EQ (GetSysexType (blank), SYSEX_FILE_PRESET);
}

// U001 copied onto U003 and U005 cleared: the copy reads U001 itself and writes it whole into U003, the clear
// empties U005, and no other cabinet on the device changes.
TEST_F (BankEngineSave, ACopiedUserCabLandsWholeInItsTargetAndAClearedOneIsEmptiedAndNothingElseChanges)
{
    constexpr int factory = SimulatedXJ5::factoryCabs, cabinets = factory + userCabSlots + SimulatedXJ5::scratchCabs;
    open (BANK_TYPE_CABS);
    bank.RecordOperation (PENDING_COPY, { 0 }, -1);
    ASSERT_TRUE (settle());
    paste (2);
    clear (4);

    save();

    EXPECT_EQ (device.uploadedCabinet (2), SimulatedXJ5::cabinetWords (factory)); // U001 as the device holds it
    // Cabinets count through factory, user and scratch cabs, so U005 is factory + 4. The copy's
    // target is expected to keep its default name here, which is why the uploads are checked by
    // the next loop.
    for (int cabinet = 0; cabinet < cabinets; ++cabinet)
        EXPECT_EQ (device.cabinetName (cabinet),
                   cabinet == factory + 4 ? juce::String() : SimulatedXJ5::defaultCabinetName (cabinet))
            << cabinet;
    // Runs past the user slots into the scratch cabs, so a stray upload there is noticed too.
    for (int slot = 0; slot < cabinets - factory; ++slot)
        EXPECT_EQ (device.uploadedCabinet (slot).empty(), slot != 2) << slot;

    EXPECT_EQ (cells.marks[2], CELL_SAVED);
    EXPECT_EQ (cells.marks[4], CELL_SAVED);
    EXPECT_EQ (model.FindNextModifiedElement (0), -1);
    // The text after << is evaluated only when the check fails, and then the list has a first
    // entry to index.
    EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].title << ": " << prompt.shown[0].text;
    EXPECT_TRUE (outputsRestored());
}
