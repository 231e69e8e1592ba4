/*
 * Runs complete transfer jobs against a simulated device and checks the requests it received, the
 * status of the entries and the files written. The fixture owns the entries and a temporary
 * folder; run hands them to a RawPresetThread and blocks until it ends, while the poll callback
 * drives the engine and the clock. Timeouts therefore follow the simulated clock and need no real
 * waiting. The device keeps its content and message log between two runs of one test, so some
 * checks start from an earlier message count or clear the edit content first.
 */
#include "library/raw/RawPresetThread.h"

#include "device/model/blocks/BlockEntry.h"

#include "support/EngineFixture.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"
#include "support/TempFolder.h"

namespace
{
    using Fault = SimulatedXJ5::Fault;

    constexpr juce::uint16 compressor = 100, amp = 106, delay = 112;

    // A stepped engine and the simulated device; the job runs on its own thread and, between two looks at
    // a request, steps the engine and moves the clock by the poll interval.
    struct RawTransferJob : EngineFixture
    {
        TempFolder folder;
        // Held by pointer so that the references returned by add, and the raw pointers given to
        // the thread, stay valid when the vector grows.
        std::vector<std::unique_ptr<RPThreadData>> entries;
        std::function<void (RawPresetThread&)> onPoll;

        RPThreadData& add (juce::uint16 slot, const juce::MemoryBlock& data = {})
        {
            entries.push_back (std::make_unique<RPThreadData>());
            entries.back()->SetData (slot, data, RP_STATUS_PENDING);
            return *entries.back();
        }

        int status (size_t entry) const
        {
            // The entry is shared with the job thread, so its status is read under the entry's own
            // lock.
            const juce::ScopedLock sl (entries[entry]->lock);
            return entries[entry]->status;
        }

        // Carries one job from start to finish. Its assertions end only this helper, so callers
        // check the entry status themselves. The display offset is added to the slot to get the
        // number shown in file names: slot 4 with offset 2 is written as 006.
        void run (int mode, juce::uint16 displayOffset = 0)
        {
            QORSysexMsg::PAYLOAD_QUERY_VERSION version;
            version.major = 6;
            version.minor = 2;
            version.model = SimulatedXJ5::model;

            juce::Array<RPThreadData*> pointers;
            for (auto& entry : entries)
                pointers.add (entry.get());

            RawPresetThread thread (version, &engine, clock);
            // Set before the job starts, because this callback moves requests and replies along.
            // The engine steps before the clock advances, so a reply can arrive before more time
            // counts against the request. onPoll runs last and sees the outcome of that step.
            thread.SetPollWait (
                [this, &thread]
                {
                    pass();
                    clock.advance (RawPresetThread::pollIntervalMs);
                    if (onPoll)
                        onPoll (thread);
                });
            ASSERT_TRUE (thread.ExecuteThread (mode, pointers, displayOffset, folder.get().getFullPathName()));
            // This limit is in real milliseconds and keeps a job that never ends from hanging the
            // tests.
            ASSERT_TRUE (thread.waitForThreadToExit (120000));

            juce::String text;
            int index = 0;
            thread.GetStatus (text, index);
            // Once the job has ended there is no text to show and no current entry, hence -1.
            EXPECT_TRUE (text.isEmpty());
            EXPECT_EQ (index, -1);
        }

        juce::File file (const juce::String& name) const { return folder.get().getChildFile (name); }

        // A preset of three blocks and a shunt, linked in a row, with values, a modifier and a bypassed block.
        void fillDevice()
        {
            device.setGridCell (0, { compressor, 0 });
            device.setGridCell (4, { amp, 0x1 });
            device.setGridCell (8, { 305, 0x1 });
            // Cell 13 is row 1 of column 3. Bit 0 links it to row 0 of column 2, which is the
            // shunt in cell 8.
            device.setGridCell (13, { delay, 0x1 });
            device.setParameter (compressor, 3, 777);
            device.setParameter (amp, 5, 1234);
            // 119 is the last of the block's 120 values, so a transfer that stops one short is
            // noticed.
            device.setParameter (delay, 119, 65000);
            // Parameter 255 is the bypass switch, and 1 means bypassed.
            device.setParameter (delay, 255, 1);
            SimulatedXJ5::Modifier modifier;
            modifier.effectId = amp;
            modifier.paramId = 5;
            // A different value for each setting, 3, 13, 23 and so on, makes a swap or shift
            // visible.
            for (size_t i = 0; i < modifier.settings.size(); ++i)
                modifier.settings[i] = (juce::uint16) (3 + 10 * i);
            device.setModifier (100, modifier);
        }
    };

    juce::MemoryBlock load (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    // The record as text, with shunt identifiers written as "S": the device numbers shunts by position.
    juce::String describe (const RawPreset& record)
    {
        const auto id = [] (int value)
        { return value >= 300 && value <= 335 ? juce::String ("S") : juce::String (value); };

        // The preset number and the device fields are left out, so records taken from different
        // slots can compare equal.
        juce::String text = record.name + "|";
        // An empty cell is skipped unless it carries links.
        for (int cell = 0; cell < record.grid.GetCount(); ++cell)
            if (auto* element = record.grid.GetElement (cell); element->effectId != 0 || element->connectedFlags != 0)
                text << cell << ":" << id (element->effectId) << "/" << (int) element->connectedFlags << " ";

        for (int e = 0; e < record.GetEffectCount(); ++e)
        {
            const auto* effect = record.GetEffect (e);
            text << "\n" << id (effect->effectId) << " shunt " << (int) effect->shuntFlag << " scenes";
            for (auto& scene : effect->scenes)
                text << " " << (int) scene.scene << "/" << (int) scene.xyValue << "/" << (int) scene.enabled;
            for (auto* list : { &effect->xParams, &effect->yParams })
            {
                text << " |";
                for (auto& param : *list)
                    text << " " << (int) param.id << "=" << (int) param.value;
            }
        }

        for (int m = 0; m < record.GetModifierCount(); ++m)
        {
            const auto* modifier = record.GetModifier (m);
            text << "\nmodifier " << (int) modifier->effectId << "." << (int) modifier->parameterId;
            for (auto& setting : modifier->settings)
                text << " " << (int) setting.id << "=" << (int) setting.value;
        }
        return text;
    }
} // namespace

TEST_F (RawTransferJob, ARecordExportedFromOneSlotAndImportedIntoAnotherExportsTheSameExceptShuntIds)
{
    fillDevice();
    device.setPresetName (6, "Clean Lead");
    add (6);
    run (RawPresetThread::MODE_EXPORT);
    ASSERT_EQ (status (0), RP_STATUS_DONE);

    RawPreset exported;
    ASSERT_TRUE (exported.Read (load (file ("006_Clean Lead.dat"))));
    EXPECT_EQ (exported.presetNumber, 6);
    EXPECT_EQ (exported.deviceModel, SimulatedXJ5::model);
    ASSERT_NE (exported.FindEffect (delay), nullptr);
    // The export holds all 120 values of the block, although fillDevice sets only one of them
    // besides the bypass switch.
    EXPECT_EQ (exported.FindEffect (delay)->xParams.size(), 120u);
    EXPECT_EQ (exported.FindEffect (delay)->scenes.size(), 8u);
    EXPECT_EQ (exported.GetModifierCount(), 1);

    // Empties the edit content, so that what the device holds after the import came from the
    // record.
    device.clearEditContent();
    entries.clear();
    add (9, load (file ("006_Clean Lead.dat")));
    // The log also contains the export, so its length is kept to limit the search below to import
    // traffic.
    const auto importFrom = device.received().size();
    run (RawPresetThread::MODE_IMPORT);
    ASSERT_EQ (status (0), RP_STATUS_DONE);

    // Each scene bypasses or engages the three grid blocks; shunts and the fixed blocks take no bypass switch.
    std::vector<int> bypassed;
    // Bytes 6 and 7 of the message hold the block and bytes 8 and 9 the parameter, each as two
    // septets.
    for (auto& message : device.received (Op::paramSet, importFrom))
        if (SysexTest::septetField (message, 8, 2) == 255)
            bypassed.push_back ((int) SysexTest::septetField (message, 6, 2));
    ASSERT_EQ (bypassed.size(), 8u * 3u);
    for (auto id : bypassed)
        EXPECT_TRUE (id == compressor || id == amp || id == delay) << id;
    EXPECT_EQ (device.presetName (9), "Clean Lead");
    // The shunt was exported as 305 and is renumbered on import, where the first shunt becomes
    // 300.
    EXPECT_EQ (device.gridCell (8).effectId, 300);
    EXPECT_EQ (device.parameterValue (delay, 255), 1);
    EXPECT_EQ (device.currentScene(), 0);

    entries.clear();
    add (9);
    run (RawPresetThread::MODE_EXPORT);
    ASSERT_EQ (status (0), RP_STATUS_DONE);
    RawPreset reimported;
    ASSERT_TRUE (reimported.Read (load (file ("009_Clean Lead.dat"))));
    EXPECT_EQ (describe (reimported), describe (exported));
    EXPECT_EQ (reimported.grid.GetElement (8)->effectId, 300);
}

TEST_F (RawTransferJob, AFailedRequestFailsItsEntryAndEndsTheJob)
{
    struct Case
    {
        int mode;
        Fault fault;
        // Counted from 0. Copy X to Y sends a mute first, so its grid request is number 3 and not
        // 2 as in an export.
        int atRequest;
        juce::uint8 statusCode;
        const char* what;
    };

    // Import requests: recall 0, name 1, deletions 2-49, insertions from 50. Export: recall 0, name 1, grid 2.
    const Case cases[] = {
        { RawPresetThread::MODE_EXPORT, Fault::drop, 0, 0, "no reply to the recall" },
        { RawPresetThread::MODE_EXPORT, Fault::refuse, 0, 5, "the recall refused with an error code" },
        { RawPresetThread::MODE_EXPORT, Fault::garbled, 1, 0, "a name reply that does not parse" },
        { RawPresetThread::MODE_EXPORT, Fault::badChecksum, 2, 0, "a grid reply with a bad checksum" },
        { RawPresetThread::MODE_EXPORT, Fault::refuse, 2, 5, "a status instead of the grid" },
        { RawPresetThread::MODE_IMPORT, Fault::refuse, 50, 5, "the first insertion refused" },
        { RawPresetThread::MODE_IMPORT, Fault::drop, 49, 0, "no reply to the last deletion" },
        { RawPresetThread::MODE_COPY_X_TO_Y, Fault::garbled, 3, 0, "a grid reply that does not parse" },
    };

    RawPreset record;
    record.name = "Two";
    record.grid.InitializeFromPayload ({ compressor, 0, 0, 0, amp, 0, 0, 0 }, { 0, 0, 0, 0, 1, 0, 0, 0 });
    juce::MemoryBlock bytes;
    record.Write (bytes);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // New entries make both start as pending in each case.
        entries.clear();
        add (20, c.mode == RawPresetThread::MODE_IMPORT ? bytes : juce::MemoryBlock());
        add (21, c.mode == RawPresetThread::MODE_IMPORT ? bytes : juce::MemoryBlock());
        const auto before = device.received().size();
        const auto savesBefore = device.receivedCount (Op::savePatch);

        device.injectFaultAt (c.fault, c.atRequest, c.statusCode);
        run (c.mode);

        EXPECT_EQ (status (0), RP_STATUS_FAILED);
        EXPECT_EQ (status (1), RP_STATUS_PENDING);
        // Whichever step failed, the device has saved nothing and no file or folder is left
        // behind.
        EXPECT_EQ (device.receivedCount (Op::savePatch), savesBefore);
        EXPECT_TRUE (folder.get().findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
        if (c.mode == RawPresetThread::MODE_IMPORT && c.atRequest == 50)
        {
            // The other insertion was still sent, and the refused one fails the step all the same.
            const auto places = device.received (Op::placeEffect, before);
            // 48 deletions and 2 insertions, for the compressor and the amp.
            EXPECT_EQ (places.size(), 50u);
        }
    }
}

TEST_F (RawTransferJob, ARecordThatDoesNotReadFailsItsEntryBeforeAnyRequest)
{
    RawPreset record;
    record.name = "Broken";
    juce::MemoryBlock bytes;
    record.Write (bytes);
    // Byte 10 is the third byte of the name length, so the length goes from 6 to 65542. The final
    // checksum no longer matches either.
    static_cast<char*> (bytes.getData())[10] ^= 0x01;

    add (30, bytes);
    add (31, bytes);
    run (RawPresetThread::MODE_IMPORT);

    EXPECT_EQ (status (0), RP_STATUS_FAILED);
    EXPECT_EQ (status (1), RP_STATUS_PENDING);
    EXPECT_TRUE (device.received().empty());
}

TEST_F (RawTransferJob, APausedEngineFailsTheStepInsteadOfWaitingForEver)
{
    // While output is paused no request leaves the engine. The simulated clock still advances with
    // each poll, which lets the step time out.
    engine.PauseOutgoingMessages (true);
    add (3);
    run (RawPresetThread::MODE_EXPORT);
    engine.PauseOutgoingMessages (false);
    // Steps the resumed engine, so that a request still waiting in a queue would reach the device
    // and show up in the check below.
    pass (3);

    EXPECT_EQ (status (0), RP_STATUS_FAILED);
    EXPECT_TRUE (device.received().empty());
    EXPECT_GE (entries[0]->startTime, 100000u);
    // A failed entry has a start time but gets no end time.
    EXPECT_EQ (entries[0]->endTime, 0u);
}

TEST_F (RawTransferJob, AStopWaitsForTheOutstandingRequestAndLeavesTheEntryNotDone)
{
    fillDevice();
    RawPreset record;
    ASSERT_TRUE (record.Read (
        []
        {
            RawPreset source;
            source.name = "Stop";
            source.grid.InitializeFromPayload ({ compressor }, { 0 });
            source.AddEffect()->effectId = compressor;
            // Three values, so that a stop during the second write leaves a third that must not be
            // sent.
            source.FindEffect (compressor)->xParams = { { 1, 2 }, { 3, 4 }, { 5, 6 } };
            juce::MemoryBlock bytes;
            source.Write (bytes);
            return bytes;
        }()));
    juce::MemoryBlock bytes;
    record.Write (bytes);
    add (40, bytes);
    add (41, bytes);

    // Recall, name, 48 deletions, 1 insertion, grid, X switch, then the parameter writes: the second is held.
    device.injectFaultAt (Fault::delay, 54, 0);
    // Counted from 0, the recall is request 0, the name 1, the deletions 2 to 49, the insertion
    // 50, the grid 51, the X switch 52 and the two writes 53 and 54. The counter stays at -1 until
    // the stop is signalled and then counts polls.
    int pollsAfterStop = -1;
    onPoll = [&] (RawPresetThread& thread)
    {
        if (pollsAfterStop < 0 && device.holdsDelayed())
        {
            thread.signalThreadShouldExit();
            pollsAfterStop = 0;
        }
        else if (pollsAfterStop >= 0 && ++pollsAfterStop == 5)
        {
            // Held back until the fifth poll after the stop, so a job that did not wait for the
            // reply would already have ended.
            device.releaseDelayed();
        }
    };
    run (RawPresetThread::MODE_IMPORT);

    EXPECT_GE (pollsAfterStop, 5);
    EXPECT_EQ (status (0), RP_STATUS_FAILED);
    EXPECT_EQ (status (1), RP_STATUS_PENDING);
    // The first write and the held one arrived; the third was never sent, and neither was a save.
    EXPECT_EQ (device.receivedCount (Op::paramSet), 2);
    EXPECT_EQ (device.receivedCount (Op::savePatch), 0);
}

TEST_F (RawTransferJob, CopyXToYWithNoEntryStillMutesAndRestoresTheOutputs)
{
    run (RawPresetThread::MODE_COPY_X_TO_Y);

    const auto mutes = device.received (Op::mute);
    ASSERT_EQ (mutes.size(), 2u);
    // Byte 6 carries the state: 0 mutes and 1 restores.
    EXPECT_EQ (mutes[0].getRawData()[6], 0);
    EXPECT_EQ (mutes[1].getRawData()[6], 1);
    EXPECT_EQ (device.received().size(), 2u);
}

TEST_F (RawTransferJob, CopyXToYWritesEachSwitchableBlocksXValuesIntoItsYSideAndSaves)
{
    fillDevice();
    add (5).label = "2B";
    run (RawPresetThread::MODE_COPY_X_TO_Y);

    EXPECT_EQ (status (0), RP_STATUS_DONE);
    EXPECT_EQ (device.receivedCount (Op::savePatch), 1);
    // Every switchable grid block gets its 120 values on its Y side; shunts and the fixed blocks are left.
    int ySets = 0;
    // The X/Y switch is a separate message that applies to the writes after it, so the loop
    // replays the log in order and carries the current side along.
    bool onY = false;
    for (auto& message : device.received())
    {
        const auto opcode = message.getRawData()[5];
        if (opcode == Op::xy)
            onY = SysexTest::septetField (message, 8, 1) == 1;
        // Parameter 255 is the bypass switch and not one of the 120 values, so it is not counted.
        if (opcode == Op::paramSet && SysexTest::septetField (message, 8, 2) != 255)
            ySets += onY ? 1 : 0;
    }
    EXPECT_EQ (ySets, 3 * 120);
    EXPECT_EQ (device.received (Op::mute).size(), 2u);
}

TEST_F (RawTransferJob, AnEmptyGridStillExportsTheFixedBlocksAndTheirBlockFiles)
{
    device.clearEditContent();
    device.setPresetName (0, "Clean");
    add (0);
    run (RawPresetThread::MODE_EXPORT);
    ASSERT_EQ (status (0), RP_STATUS_DONE);

    RawPreset record;
    ASSERT_TRUE (record.Read (load (file ("000_Clean.dat"))));
    ASSERT_EQ (record.GetEffectCount(), 3);
    // The fixed blocks have the identifiers 139 to 141 and are exported although no grid cell
    // holds them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (record.GetEffect (i)->effectId, 139 + i);

    entries.clear();
    add (0);
    run (RawPresetThread::MODE_EXPORT_ALL_BLOCKS);
    ASSERT_EQ (status (0), RP_STATUS_DONE);
    // Block files go into a folder named with a space, while the record file has an underscore
    // after the number.
    const auto blocks = file ("000 Clean").findChildFiles (juce::File::findFiles, false, "*.blk");
    ASSERT_EQ (blocks.size(), 3);

    BlockEntry entry (XJ5::EFFECT_TYPE_INPUT_NOISEGATE);
    ASSERT_EQ (entry.Read (file ("000 Clean").getChildFile ("Clean - Input Noise Gate.blk").getFullPathName()),
               BLOCK_STATUS_OK);
    juce::String name;
    entry.GetName (name);
    EXPECT_EQ (name, "Clean - Input Noise Gate");
    juce::MemoryBlock dump;
    ASSERT_TRUE (entry.GetParameterMemoryBlock (dump));
    // The dump in the file has to match the device's own byte stream for block 139, the input
    // noise gate.
    EXPECT_EQ (dump, SimulatedXJ5::blockStream (139, device.blockData (139)));
}

TEST_F (RawTransferJob, ExportNamesFilesFromTheShownNumberAndNeverReplacesOne)
{
    device.setPresetName (4, "Clean Lead");
    // Takes the name that slot 4 will ask for, since its shown number is 4 + 2 = 6.
    ASSERT_TRUE (file ("006_Clean Lead.dat").replaceWithText ("mine"));
    device.setPresetName (5, "");
    add (4);
    add (5);
    run (RawPresetThread::MODE_EXPORT, 2);

    EXPECT_EQ (status (0), RP_STATUS_DONE);
    EXPECT_EQ (status (1), RP_STATUS_DONE);
    EXPECT_EQ (file ("006_Clean Lead.dat").loadFileAsString(), "mine");
    EXPECT_TRUE (file ("006_Clean Lead(1).dat").existsAsFile());
    // Slot 5 is shown as 7, and an empty preset name leaves nothing after the underscore.
    EXPECT_TRUE (file ("007_.dat").existsAsFile());
}
