/*
 * Tests of how the bank manager fetches slot data that the model does not have yet. A test opens a
 * model that knows just the names, records an operation and ticks the fixture until the reads have
 * ended or reached a chosen point. The dump requests the device heard show what was read and in
 * which order, and the executed list, filled by the onOperationReady callback, shows whether the
 * operation ran. Pausing and resuming happen between ticks, so the position of the running request
 * matters there.
 */
#include "BankEngineFixture.h"

// The lazy reads of the slots an operation needs: the drop checks and the long-operation question, what
// is read, pause and resume, and a copy carried through paste and save to the device.

using BankEngineRead = BankEngineFixture;

namespace
{
    // Matched with contains, so a prompt may have more text around these sentences.
    const char* const tooFewTargets = "The number of dragged items is greater than the available target items.";
    const char* const overlaps = "The target overlaps with one or more dragged items.";
    const char* const cantQuery = "The target contains one or more items that can not be queried.";
    const char* const waitTime = "Large Brek-Manage operations increase waiting times.";

    // Ascending from first: range (20, 11) gives 20 to 30.
    juce::Array<int> range (int first, int count)
    {
        juce::Array<int> slots;
        for (int i = 0; i < count; ++i)
            slots.add (first + i);
        return slots;
    }
} // namespace

TEST_F (BankEngineRead, CopyingTwoUnreadSlotsThenPastingAndSavingLeavesTheDeviceAsTheModel)
{
    open (BANK_TYPE_PRESETS);
    // Taken before anything runs, as the reference for what has to arrive in slots 10 and 11.
    const auto original3 = device.presetData (3), original4 = device.presetData (4);

    // A copy has no target, hence -1; the place to paste is chosen later.
    bank.RecordOperation (PENDING_COPY, { 3, 4 }, -1);
    EXPECT_TRUE (bank.IsBusy());
    ASSERT_TRUE (settle());

    EXPECT_EQ (executed, std::vector<PENDING_OPERATION> { PENDING_COPY });
    // Field 7 is the low septet of the slot number, enough to tell slots below 128 apart.
    EXPECT_EQ (heardField (Op::patchDump, 7, 1), (std::vector<int> { 3, 4 }));
    EXPECT_TRUE (model.HasMemoryBlock (3) && model.HasMemoryBlock (4));
    EXPECT_EQ (flags (3) | flags (4), 0u); // a read changes nothing
    EXPECT_FALSE (bank.IsOperationPending());

    paste (10);
    save();

    EXPECT_EQ (savedSlots(), (std::vector<int> { 10, 11 }));
    EXPECT_EQ (device.presetData (10), original3);
    EXPECT_EQ (device.presetData (11), original4);
    // Sixteen slots take in the sources, the targets and their neighbours, so a preset written to
    // a wrong place nearby shows as well.
    for (int slot = 0; slot < 16; ++slot)
    {
        juce::String name;
        model.GetName (slot, name);
        EXPECT_EQ (name, device.presetName (slot)) << slot;
        EXPECT_EQ (flags (slot), 0u) << slot;
    }
    EXPECT_EQ (cells.marks[10], CELL_SAVED);
    EXPECT_EQ (cells.marks[11], CELL_SAVED);
    // The streamed part is evaluated just when the check fails, and then there is an alert to
    // index.
    EXPECT_TRUE (bankAlerts().empty()) << bankAlerts()[0];
    EXPECT_TRUE (outputsRestored());
    EXPECT_TRUE (bank.GetNamesNeedRefresh());
    EXPECT_EQ (bank.GetHardwareNames()[10], device.presetName (10));
}

// No read is needed for a slot whose dump the model holds, here 2, or for one that was cleared,
// here 3. The target range is the same two slots, so it adds nothing to read.
TEST_F (BankEngineRead, AnOperationOnKnownOrClearedSlotsRunsAtOnceWithoutTraffic)
{
    open (BANK_TYPE_PRESETS);
    replace (2, SimulatedXJ5::presetStream (0, 2, SimulatedXJ5::presetValues (9, "Known")));
    clear (3);
    const auto heardBefore = device.received().size();

    // No tick follows, so the checks below show that the operation ran inside this call.
    bank.RecordOperation (PENDING_DRAG_MOVE, { 2, 3 }, 2);

    EXPECT_EQ (executed, std::vector<PENDING_OPERATION> { PENDING_DRAG_MOVE });
    EXPECT_EQ (cells.deselections, 1);
    EXPECT_FALSE (bank.IsBusy());
    EXPECT_FALSE (bank.AreOutputsMuted());
    EXPECT_EQ (device.received().size(), heardBefore);
}

TEST_F (BankEngineRead, DropChecksAndTheLongOperationQuestionDecideWhatIsRead)
{
    // askSetting goes into the setting that turns the long-operation question on, and answer is
    // the scripted reply to it. reads counts sources and targets together.
    struct Case
    {
        const char* what;
        BANK_TYPE type;
        PENDING_OPERATION operation;
        juce::Array<int> sources;
        int target;
        bool askSetting, answer;
        const char* prompt; // null: none
        int reads;          // -1: the operation does not run
    };

    // The rows sit on the limits. The last slot is 511, so from 510 two items fit and three do
    // not; two cabs dropped on 511 reach 512, the first scratchpad. A swap of 5 to 7 onto 6 to 8
    // shares 6 and 7 and is refused, while the same copy is allowed. Ten sources go through
    // without a question and eleven raise it.
    const Case cases[] = {
        { "a drop past the last slot",
          BANK_TYPE_PRESETS,
          PENDING_DRAG_COPY,
          { 0, 1, 2 },
          510,
          true,
          true,
          tooFewTargets,
          -1 },
        { "a drop that just fits", BANK_TYPE_PRESETS, PENDING_DRAG_COPY, { 0, 1 }, 510, true, true, nullptr, 4 },
        { "a swap onto its own sources",
          BANK_TYPE_PRESETS,
          PENDING_DRAG_SWAP,
          { 5, 6, 7 },
          6,
          true,
          true,
          overlaps,
          -1 },
        // A source inside the target range is listed, and read, twice.
        { "a copy onto its own sources", BANK_TYPE_PRESETS, PENDING_DRAG_COPY, { 5, 6, 7 }, 6, true, true, nullptr, 6 },
        { "a target range over a scratchpad",
          BANK_TYPE_CABS,
          PENDING_DRAG_COPY,
          { 508, 509 },
          511,
          true,
          true,
          cantQuery,
          -1 },
        { "a target range up to the last user cab",
          BANK_TYPE_CABS,
          PENDING_DRAG_SWAP,
          { 508 },
          511,
          true,
          true,
          nullptr,
          2 },
        { "eleven sources, cancelled", BANK_TYPE_PRESETS, PENDING_COPY, range (0, 11), -1, true, false, waitTime, -1 },
        { "eleven sources, confirmed", BANK_TYPE_PRESETS, PENDING_COPY, range (0, 11), -1, true, true, waitTime, 11 },
        { "ten sources", BANK_TYPE_PRESETS, PENDING_COPY, range (0, 10), -1, true, true, nullptr, 10 },
        { "eleven sources with the question off", BANK_TYPE_PRESETS, PENDING_COPY, range (0, 11), -1, false, false,
          nullptr, 11 },
    };

    // The rows share one fixture, so the prompts and the executed list are emptied for each, and
    // the device's log is counted from heardBefore.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open (c.type);
        prompt.shown.clear();
        prompt.answers = { c.answer };
        executed.clear();
        settings.promptManagerWaitTime = c.askSetting;
        const auto heardBefore = device.received().size();

        bank.RecordOperation (c.operation, c.sources, c.target);
        ASSERT_TRUE (settle());

        ASSERT_EQ (prompt.shown.size(), c.prompt == nullptr ? 0u : 1u);
        if (c.prompt != nullptr)
        {
            EXPECT_EQ (prompt.shown[0].title, "Brek-Manage");
            EXPECT_TRUE (prompt.shown[0].text.contains (c.prompt)) << prompt.shown[0].text;
        }

        const auto reads = heard (c.type == BANK_TYPE_PRESETS ? Op::patchDump : Op::cabDump, heardBefore).size();
        // -1 turns into 0 here: an operation that does not run must not have asked for a dump
        // either.
        EXPECT_EQ ((int) reads, juce::jmax (0, c.reads));
        EXPECT_EQ (executed.size(), c.reads < 0 ? 0u : 1u);
        // A refused operation stays recorded until the next recording replaces it.
        EXPECT_EQ (bank.IsOperationPending(), c.reads < 0);
        EXPECT_TRUE (outputsRestored());
    }
}

// Pausing stops further requests but does not take back the one under way, whose data is kept.
TEST_F (BankEngineRead, APausedReadStoresWhatArrivesAndResumesWithTheSlotsStillListed)
{
    open (BANK_TYPE_PRESETS);
    bank.RecordOperation (PENDING_COPY, { 0, 1, 2 }, -1);
    ASSERT_TRUE (runUntil ([&] { return heard (Op::patchDump).size() == 1; }));

    EXPECT_TRUE (bank.PauseOperation());
    EXPECT_EQ (bank.GetReadState(), BankManagerEngine::RUN_PAUSED);
    EXPECT_FALSE (bank.AreOutputsMuted());
    // settle counts a paused read as quiet, so it returns although slots 1 and 2 are still unread.
    ASSERT_TRUE (settle());

    // The read under way lands; nothing more is asked for while paused.
    EXPECT_EQ (heard (Op::patchDump).size(), 1u);
    EXPECT_TRUE (model.HasMemoryBlock (0));
    EXPECT_TRUE (executed.empty());
    EXPECT_TRUE (outputsRestored());

    // Resuming reads what is still listed, then the slots still lacking data once more.
    bank.QueryListData();
    EXPECT_TRUE (bank.AreOutputsMuted());
    ASSERT_TRUE (settle());
    // 0 was asked for before the pause. Resuming adds the slots without data, 1 and 2, behind the
    // 1 and 2 still listed, so both are read twice, yet the operation runs once with three
    // sources.
    EXPECT_EQ (heardField (Op::patchDump, 7, 1), (std::vector<int> { 0, 1, 2, 1, 2 }));
    EXPECT_EQ (executed, std::vector<PENDING_OPERATION> { PENDING_COPY });
    EXPECT_EQ (clipboard.size(), 3u);
    EXPECT_TRUE (outputsRestored());
}

// The sequencer refuses a sequence that is already running, so a resume that asked again at once
// would fail with an alert.
TEST_F (BankEngineRead, AReadResumedBeforeItsRequestEndedGoesOnWithoutARefusal)
{
    open (BANK_TYPE_PRESETS);
    bank.RecordOperation (PENDING_COPY, { 0, 1 }, -1);
    ASSERT_TRUE (runUntil ([&] { return heard (Op::patchDump).size() == 1; }));

    bank.PauseOperation();
    // No tick lies between pause and resume, so the first request is still unanswered at this
    // point.
    bank.QueryListData(); // Cancel on the close question, at once
    ASSERT_TRUE (settle());

    EXPECT_EQ (executed, std::vector<PENDING_OPERATION> { PENDING_COPY });
    EXPECT_TRUE (bankAlerts().empty());
    EXPECT_TRUE (outputsRestored());
}

// With slot 7 as the single source nothing is left to ask for when its data lands, so the cut runs
// without a resume. With slots still listed, as in the longer copy above, it would wait.
TEST_F (BankEngineRead, TheLastReadEndingWhilePausedRunsTheOperation)
{
    open (BANK_TYPE_PRESETS);
    bank.RecordOperation (PENDING_CUT, { 7 }, -1);
    ASSERT_TRUE (runUntil ([&] { return heard (Op::patchDump).size() == 1; }));
    bank.PauseOperation();
    ASSERT_TRUE (settle());

    EXPECT_EQ (executed, std::vector<PENDING_OPERATION> { PENDING_CUT });
    EXPECT_EQ (bank.GetReadState(), BankManagerEngine::RUN_IDLE);
    EXPECT_EQ (flags (7), (juce::uint32) BANK_FLAG_CLEARED);
}

TEST_F (BankEngineRead, ResumingAPausedLongReadAsksAgainAndCancelKeepsItPaused)
{
    open (BANK_TYPE_PRESETS);
    bank.RecordOperation (PENDING_COPY, range (20, 11), -1);
    ASSERT_TRUE (runUntil ([&] { return heard (Op::patchDump).size() == 1; }));
    bank.PauseOperation();
    ASSERT_TRUE (settle());
    // Drops the question that the first start raised, so the one counted below comes from the
    // resume.
    prompt.shown.clear();

    // Slot 20 has landed, which leaves ten slots without data, and the question is raised all the
    // same.
    prompt.answers = { false };
    bank.QueryListData();
    ASSERT_TRUE (settle());

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_TRUE (prompt.shown[0].text.contains (waitTime));
    EXPECT_EQ (bank.GetReadState(), BankManagerEngine::RUN_PAUSED);
    // Still the one request from before the pause: cancelling sends nothing.
    EXPECT_EQ (heard (Op::patchDump).size(), 1u);
    EXPECT_TRUE (outputsRestored());
}

TEST_F (BankEngineRead, ARenamedCabIsReadAtOnceAndAnExportIgnoresTheDeviceMeanwhile)
{
    open (BANK_TYPE_CABS);
    rename (130, "Renamed");
    bank.RecordRename (130);
    ASSERT_TRUE (settle());

    // The device numbers user cabs after the factory ones, so slot 130 is asked for with
    // factoryCabs added. The number spans two septets, which heardSlots joins.
    EXPECT_EQ (heardSlots (Op::cabDump), (std::vector<int> { SimulatedXJ5::factoryCabs + 130 }));
    EXPECT_TRUE (model.HasMemoryBlock (130));
    EXPECT_TRUE (executed.empty()); // nothing runs after the read of a rename
    // The rename stays recorded after its read, until the export below replaces it.
    EXPECT_TRUE (bank.IsOperationPending());

    bank.RecordOperation (PENDING_EXPORT, { 131 }, -1);
    ASSERT_TRUE (runUntil ([&] { return bank.GetReadState() == BankManagerEngine::RUN_ACTIVE; }));
    // Asked in the middle of the read on purpose: the answer is false during an export's run and
    // true again once it has ended.
    EXPECT_FALSE (manager.UpdateFromResync());
    ASSERT_TRUE (settle());
    EXPECT_EQ (executed, std::vector<PENDING_OPERATION> { PENDING_EXPORT });
    EXPECT_TRUE (manager.UpdateFromResync());
}
