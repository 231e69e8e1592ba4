/*
 * Reads device slots one at a time into the bank model and writes modified slots back, driven by
 * the end codes given to HandleSequencerCode. QueryListData lists the slots a recorded operation
 * lacks, RequestFirstSlot asks for the front one, StoreReadDump puts the result in the model, and
 * HandleExportComplete asks for the next or calls the window. A save goes round ManageNextObject,
 * StartSaveStep and HandleManagedPreset until no flagged slot is left, or a pause or failure halts
 * it. Both paths share awaitedEndCode, which holds a single step. Open builds the dump that
 * cleared preset slots are written with.
 */
#include "library/bank/BankManagerEngine.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "library/translator/PresetTranslator.h"

#include <utility>

namespace
{
    // End codes of the sequences used here; each begin code is one less.
    constexpr int readPresetEnd = 105, readCabEnd = 117;
    constexpr int managePresetEnd = 113, importCabEnd = 115, deleteCabEnd = 119;
    constexpr int muteOutputsEnd = 121;

    // Operations on more source slots than this ask first (each slot costs a whole dump).
    constexpr int quietSourceLimit = 10;

    namespace Prompt
    {
        const char* const title = "Brek-Manage";
        const char* const tooFewTargets = "Unable to complete the drop operation.\nThe number of dragged items is "
                                          "greater than the available target items.";
        const char* const targetOverlaps =
            "Unable to complete the drop operation.\nThe target overlaps with one or more dragged items.";
        const char* const targetCantDragDrop =
            "Unable to complete the drop operation.\nThe target contains one or more items that can not be queried.";
        const char* const save = "Are you sure you want to save the changes?\n\nWARNING!\nTo avoid data loss, do not "
                                 "operate the XJ5 front panel or a connected foot controller/MIDI device during "
                                 "Brek-Manage save operations.";
        const char* const nothingToSave = "Nothing to save.";
        const char* const waitTime = "Large Brek-Manage operations increase waiting times.\n\nDo you wish to continue?";
    } // namespace Prompt
} // namespace

// The model, cells and clock are kept as references and must outlive the engine. The sequencer and
// settings may be null: without a sequencer no read or save step can start, and each attempt ends
// in the failure alert.
BankManagerEngine::BankManagerEngine (BankManager& bankModel,
                                      BankManagerCells& slotCells,
                                      PresetManager* presetManager,
                                      GlobalConfiguration* settingsStore,
                                      const QORMillisecondClock& millisecondClock)
    : model (bankModel)
    , cells (slotCells)
    , sequencer (presetManager)
    , settings (settingsStore)
    , clock (millisecondClock)
{
}

// Passing false to Close resets the mute fields without sending a request. The blank preset is
// built again at each opening because it depends on the model the sequencer reports at that
// moment.
void BankManagerEngine::Open()
{
    Close (false);
    walkIndex = 0;
    namesNeedRefresh = false;
    CreateClearedPreset();
}

void BankManagerEngine::Close (bool connected)
{
    // With the code at 0, HandleSequencerCode drops the end of a step that is still running, so a
    // late result can change neither the model nor the walk.
    awaitedEndCode = 0;
    readingSlot = -1;
    readState = saveState = RUN_IDLE;
    operationPending = false;
    pendingOperation = PENDING_NONE;
    slotsToRead.clearQuick();
    sourceSlots.clearQuick();
    targetSlot = -1;

    // The sequencer's deafness to the device's own changes is ours, not the device's: kept after a lost
    // connection, it would leave the reconnected program blind to every preset the device loads.
    IgnoreDeviceMessages (false);

    if (connected)
        SetOutputsMuted (false);
    else
        outputsMuted = muteRequested = false; // the device is gone, and with it whatever it was asked
}

// A stopped read or walk stays busy until its last step ends, because StopRead and
// ResumeSaveOperation change the run state but leave awaitedEndCode as it is.
bool BankManagerEngine::IsBusy() const
{
    return readState != RUN_IDLE || saveState != RUN_IDLE || awaitedEndCode != 0;
}

void BankManagerEngine::StampOwnAction()
{
    lastOwnAction = clock.getMillisecondCounter();
}

//==============================================================================
// Reads
void BankManagerEngine::RecordOperation (PENDING_OPERATION operation, const juce::Array<int>& sources, int target)
{
    operationPending = true;
    // The list is emptied here and not in QueryListData, which also runs when a read is resumed. A
    // read still running for an earlier recording is not cancelled; when it succeeds, its end code
    // starts the reads listed now.
    slotsToRead.clearQuick();
    targetSlot = target;
    pendingOperation = operation;
    sourceSlots = sources;
    QueryListData();
}

// With no sources and target -1, QueryListData skips its target checks and the waiting-time
// question and works from slotsToRead alone. If the dump is already there the list stays empty and
// no read is requested.
void BankManagerEngine::RecordRename (int slot)
{
    operationPending = true;
    slotsToRead.clearQuick();
    sourceSlots.clearQuick();
    targetSlot = -1;
    pendingOperation = PENDING_NONE;
    if (! model.HasMemoryBlock (slot))
        slotsToRead.add (slot);
    QueryListData();
}

void BankManagerEngine::QueryListData()
{
    if (! operationPending)
        return;

    const int count = model.GetItemCount();
    const int sources = sourceSlots.size();

    if (targetSlot >= 0)
    {
        // The sources cover consecutive slots from targetSlot. With 128 slots, a target of 126 and
        // 3 sources, the end is 129, so the drop is refused.
        if (count < targetSlot + sources)
            return Warn (Prompt::tooFewTargets);

        // Sources 3 and 4 swapped onto target 4 would cover slots 4 and 5, putting slot 4 on both
        // sides of the exchange. Other operations pass this check.
        for (int slot = targetSlot; slot < targetSlot + sources; ++slot)
            if (pendingOperation == PENDING_DRAG_SWAP && sourceSlots.contains (slot))
                return Warn (Prompt::targetOverlaps);

        for (int slot = targetSlot; slot < targetSlot + sources; ++slot)
            if (slot < cells.GetCellCount() && ! cells.CanDragAndDrop (slot))
                return Warn (Prompt::targetCantDragDrop);
    }

    // Without a settings store the question is asked as if the option were on. Ten sources go
    // through silently, eleven ask.
    const bool askFirst = settings == nullptr || settings->promptManagerWaitTime;
    if (sources > quietSourceLimit && askFirst
        && ! UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, Prompt::title, Prompt::waitTime, "OK", "Cancel"))
        return;

    // Cleared slots are never read; a slot still listed from a paused read is read again.
    const auto addRead = [this, count] (int slot)
    {
        juce::uint32 flags = 0;
        // A dump that is already in the model is used again, whether it came from an earlier read
        // or from an edit, until a save drops it.
        if (juce::isPositiveAndBelow (slot, count) && model.GetModificationFlag (slot, flags)
            && (flags & BANK_FLAG_CLEARED) == 0 && ! model.HasMemoryBlock (slot))
            slotsToRead.add (slot);
    };

    for (const int slot : sourceSlots)
        addRead (slot);
    // Targets are read as well, so the window's handler finds their present content in the model,
    // except for cleared slots.
    if (targetSlot >= 0)
        for (int slot = targetSlot; slot < targetSlot + sources; ++slot)
            addRead (slot);

    if (slotsToRead.isEmpty())
    {
        HandleExportComplete();
        return;
    }

    SetOutputsMuted (true);
    // Only an export makes the sequencer ignore the device's messages during reads;
    // HandleExportComplete and FailRead test for the same operation before they undo it.
    if (pendingOperation == PENDING_EXPORT)
        IgnoreDeviceMessages (true);

    readState = RUN_ACTIVE;

    // A read resumed while its last request is still with the sequencer goes on from that request's end.
    if (awaitedEndCode == 0)
        RequestFirstSlot();
}

// The slot stays at the front of slotsToRead until StoreReadDump has its dump. A null sequencer, a
// preset number that does not convert and a refused request all end in FailRead, which drops the
// whole operation.
bool BankManagerEngine::RequestFirstSlot()
{
    const int slot = slotsToRead.getFirst();
    bool started = false;

    if (sequencer != nullptr)
    {
        if (IsCabMode())
        {
            started = sequencer->ExportCabIr ((juce::uint16) slot);
        }
        else
        {
            unsigned bank = 0, patch = 0;
            started = ConvertPresetNumToBankPatch (slot, bank, patch)
                      && sequencer->ExportPreset ((juce::uint8) bank, (juce::uint8) patch, EXPORT_OPERATION_GET_DATA);
        }
    }

    if (! started)
    {
        FailRead (slot);
        return false;
    }

    Await (IsCabMode() ? readCabEnd : readPresetEnd);
    readingSlot = slot;
    return true;
}

// Stores the dump the last read brought; false when the read brought nothing (the operation stopped).
bool BankManagerEngine::StoreReadDump()
{
    const int slot = readingSlot;
    readingSlot = -1;
    // If the operation was dropped while the read ran, the dump is discarded and false ends the
    // chain. With an operation pending but no valid slot, true lets HandleExportComplete go on
    // with the list.
    if (! operationPending || ! juce::isPositiveAndBelow (slot, model.GetItemCount()))
        return operationPending;

    juce::MemoryBlock dump;
    if (sequencer != nullptr)
    {
        if (IsCabMode())
            sequencer->GetExportedCabIr (dump);
        else
            sequencer->GetExportedPreset (dump);
    }

    if (dump.isEmpty())
    {
        FailRead (slot);
        return false;
    }

    // A mark here would flag an untouched slot, and the next save would write it back to the
    // device.
    model.SetMemoryBlock (slot, dump, false);
    // The front entry may belong to a newer recording than the dump that just came. If slot 7 was
    // read and 3 is now in front, 7 is stored and 3 stays listed.
    if (slotsToRead.getFirst() == slot)
        slotsToRead.remove (0);
    return true;
}

void BankManagerEngine::HandleExportComplete()
{
    if (! operationPending)
        return;

    if (! slotsToRead.isEmpty())
    {
        // A paused read keeps its list and sends no request until QueryListData makes it active
        // again.
        if (readState == RUN_ACTIVE)
            RequestFirstSlot();
        return;
    }

    // The read is ended and the outputs are given back before the callback, so the window's code
    // there sees an idle read state.
    readState = RUN_IDLE;
    SetOutputsMuted (false);

    const auto operation = pendingOperation;
    if (operation == PENDING_NONE)
        return; // the rename only needed the dump; the recording stays until the next one

    if (operation == PENDING_EXPORT)
        IgnoreDeviceMessages (false);

    if (onOperationReady != nullptr)
        onOperationReady (operation);

    if (operation == PENDING_DRAG_COPY || operation == PENDING_DRAG_MOVE || operation == PENDING_DRAG_SWAP)
        cells.DeselectAllCells();

    // This comes after the callback, which still needs the recorded slots. A new operation must
    // not be recorded inside the callback, since this line would take away its pending mark.
    operationPending = false;
}

// A slot that could not be read stops its operation before anything is changed.
void BankManagerEngine::FailRead (int slot)
{
    readState = RUN_IDLE;
    readingSlot = -1;
    const auto operation = pendingOperation;
    operationPending = false;
    slotsToRead.clearQuick();

    // State, outputs and device messages are restored before the alert, so none of them depends on
    // how long it stays open.
    SetOutputsMuted (false);
    if (operation == PENDING_EXPORT)
        IgnoreDeviceMessages (false);

    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, Prompt::title,
                                 "Unable to read " + DescribeSlot (slot)
                                     + " from the XJ5.\n\nThe operation was stopped; nothing was changed.",
                                 "OK");
}

//==============================================================================
// Saving
void BankManagerEngine::HandleSaveButton()
{
    if (model.FindNextModifiedElement (0) < 0)
    {
        Warn (Prompt::nothingToSave);
        return;
    }

    if (! UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, Prompt::title, Prompt::save, "OK", "Cancel"))
        return;

    UpdateHardwareNamesArray();
    ManageNextObject (true);
}

// The cleared bit alone decides the pass: a slot with flags 0x6 is returned in the write pass, one
// with 0x1 or 0x5 in the clear pass.
int BankManagerEngine::FindNextInPass (int start) const
{
    for (int slot = model.FindNextModifiedElement (start); slot >= 0; slot = model.FindNextModifiedElement (slot + 1))
    {
        juce::uint32 flags = 0;
        model.GetModificationFlag (slot, flags);
        if (((flags & BANK_FLAG_CLEARED) != 0) == (walkPass == PASS_CLEARS))
            return slot;
    }

    return -1;
}

// With slot 5 cleared and slot 9 replaced, the first call skips 5 and starts 9. The next finds no
// write from 10 on, changes pass, searches again from 0 and starts 5. False means the walk is
// over, either finished or stopped by a step that could not start.
bool BankManagerEngine::ManageNextObject (bool first)
{
    if (walkIndex >= model.GetItemCount())
        walkIndex = 0;

    if (first)
    {
        walkPass = PASS_WRITES;
        writtenSlots.clearQuick();
    }

    walkIndex = FindNextInPass (first ? 0 : walkIndex + 1);
    if (walkIndex < 0 && walkPass == PASS_WRITES)
    {
        // The pass changes within this call because no step is running whose end code could bring
        // another one.
        walkPass = PASS_CLEARS;
        walkIndex = FindNextInPass (0);
    }

    if (walkIndex < 0)
    {
        saveState = RUN_IDLE;
        SetOutputsMuted (false);
        IgnoreDeviceMessages (false);
        return false;
    }

    // Repeated for each step because a pause gives the outputs back; if they are already muted,
    // SetOutputsMuted returns at once.
    SetOutputsMuted (true);
    IgnoreDeviceMessages (true);
    saveState = RUN_ACTIVE;
    cabStepRetried = false;

    if (! StartSaveStep (*model.GetDataElement (walkIndex)))
    {
        FailSaveStep (false);
        return false;
    }

    return true;
}

// Hands one slot to the sequencer; false when nothing could be started.
bool BankManagerEngine::StartSaveStep (const BANK_DATA_ELEMENT& element)
{
    if (sequencer == nullptr)
        return false;

    const int slot = walkIndex;
    if (IsCabMode())
    {
        if ((element.flags & BANK_FLAG_CLEARED) != 0)
        {
            Await (deleteCabEnd);
            return sequencer->DeleteUserCab ((juce::uint16) slot);
        }

        // A cab slot is written whole: without its dump (its read failed) there is nothing to send.
        cabStepDump.replaceAll (element.dump.getData(), element.dump.getSize());
        // The new name goes into the copy, so the model's own dump is unchanged if the step fails.
        if (cabStepDump.isEmpty()
            || ((element.flags & BANK_FLAG_RENAMED) != 0 && ! IR_Rename (cabStepDump, element.name)))
            return false;

        Await (importCabEnd);
        return sequencer->ImportUserCab ((juce::uint16) slot, cabStepDump);
    }

    // Replaced is tested first, so a slot with both bits sends its own dump. A slot that is only
    // renamed passes null data with a name; one replaced and renamed passes both.
    const juce::MemoryBlock* data = nullptr;
    if ((element.flags & BANK_FLAG_REPLACED) != 0)
        data = &element.dump;
    else if ((element.flags & BANK_FLAG_CLEARED) != 0)
        data = &clearedPresetDump;

    const auto* name = (element.flags & BANK_FLAG_RENAMED) != 0 ? &element.name : nullptr;

    Await (managePresetEnd);
    const bool started = sequencer->ManagePreset (slot, data, name);
    StampOwnAction();
    return started;
}

// Runs after each successful save step, so cab uploads and cab deletions end here as well as
// presets.
void BankManagerEngine::HandleManagedPreset()
{
    if (! juce::isPositiveAndBelow (walkIndex, model.GetItemCount()))
        return;

    // The slot now holds what the model holds; its dump is dropped so that a later copy reads the slot
    // as the device stores it (a new name included) rather than the dump read before the change.
    model.ClearModificationFlags (walkIndex);
    model.ClearMemoryBlock (walkIndex);
    cells.SetCellModified (walkIndex, CELL_SAVED);
    // ReportLostSave takes the written slots from this list and the unwritten ones from flags
    // still set, so clearing the flags and adding the slot belong together.
    writtenSlots.add (walkIndex);
    namesNeedRefresh = true;

    // A step that ends during a pause is recorded but starts nothing; ResumeSaveOperation later
    // goes on from the slot after it.
    if (saveState != RUN_PAUSED)
        ManageNextObject (false);
}

void BankManagerEngine::HandleFailedSaveStep (int endCode)
{
    // An upload that broke off may have left part of a cab in the slot: one more try before giving up.
    if (endCode == importCabEnd)
    {
        // The retry sends cabStepDump again, with any new name already in it. ManageNextObject
        // alone resets cabStepRetried, so one step is sent twice at most. A paused walk gets no
        // second try and goes straight to the alert.
        if (! cabStepRetried && saveState == RUN_ACTIVE && sequencer != nullptr)
        {
            cabStepRetried = true;
            if (sequencer->ImportUserCab ((juce::uint16) walkIndex, cabStepDump))
            {
                Await (importCabEnd);
                return;
            }
        }

        FailSaveStep (true);
        return;
    }

    FailSaveStep (false);
}

// The slot keeps its flags, dump and red mark; nothing after it is written.
void BankManagerEngine::FailSaveStep (bool cabMayBeIncomplete)
{
    // StartSaveStep sets the wait before it calls the sequencer. For a step that was refused no
    // end code follows, and without this reset IsBusy would stay true.
    awaitedEndCode = 0;
    saveState = RUN_IDLE;
    SetOutputsMuted (false);
    IgnoreDeviceMessages (false);

    const auto consequence = cabMayBeIncomplete
                                 ? juce::String ("The cab in that slot may be incomplete until it is saved again. ")
                                 : juce::String ("That slot keeps its unsaved changes. ");
    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, Prompt::title,
                                 "Unable to save " + DescribeSlot (walkIndex) + " to the XJ5.\n\n" + consequence
                                     + "The save was stopped: the slots after it were not written.",
                                 "OK");
}

// Has to run before Close, which sets saveState to idle and would leave nothing to report.
void BankManagerEngine::ReportLostSave()
{
    if (saveState == RUN_IDLE)
        return;

    // A code of 0 here means the walk was paused between two steps, when walkIndex names a slot
    // that is already written.
    const int beingWritten = awaitedEndCode != 0 ? walkIndex : -1;
    juce::StringArray written, notWritten;
    for (const int slot : writtenSlots)
        written.add (DescribeSlot (slot));
    // Slots of both passes are listed together, in slot order. The slot being written still has
    // its flags and would be named twice without the test.
    for (int slot = model.FindNextModifiedElement (0); slot >= 0; slot = model.FindNextModifiedElement (slot + 1))
        if (slot != beingWritten)
            notWritten.add (DescribeSlot (slot));

    juce::String text ("The connection to the XJ5 was lost during the save.");
    if (! written.isEmpty())
        text << "\n\nWritten: " << written.joinIntoString (", ") << ".";

    if (beingWritten >= 0)
    {
        // A cab is written message by message; a preset slot is stored in one step at the end of its save.
        text << "\n\n"
             << DescribeSlot (beingWritten) << " was being written: "
             << (awaitedEndCode == importCabEnd ? "the cab in that slot may be incomplete until it is saved again."
                                                : "it holds either its old or its new content.");
    }

    if (! notWritten.isEmpty())
        text << "\n\nNot written: " << notWritten.joinIntoString (", ") << ". Their changes were not saved.";

    Warn (text);
}

void BankManagerEngine::ResumeSaveOperation (bool stop)
{
    if (saveState != RUN_PAUSED)
        return;

    if (stop)
    {
        // The pause has already given the outputs back, so only the device's messages have to be
        // let through again.
        saveState = RUN_IDLE;
        IgnoreDeviceMessages (false);
        return;
    }

    // A step still with the sequencer continues the walk when it ends.
    if (awaitedEndCode != 0)
    {
        saveState = RUN_ACTIVE;
        SetOutputsMuted (true);
        return;
    }

    ManageNextObject (false);
}

// A step already with the sequencer is not interrupted; only what follows it is held back. During
// a paused save or export the device's messages go on being ignored.
bool BankManagerEngine::PauseOperation()
{
    if (readState == RUN_ACTIVE)
        readState = RUN_PAUSED;
    else if (saveState == RUN_ACTIVE)
        saveState = RUN_PAUSED;
    else
        return false;

    SetOutputsMuted (false);
    return true;
}

//==============================================================================
void BankManagerEngine::HandleSequencerCode (int code, bool ok, bool begin)
{
    // Asks again for a change that was refused while another mute request ran. If the mute was
    // accepted and the restore refused, muteRequested is true and outputsMuted false, so the end
    // of the mute sends the restore.
    if (code == muteOutputsEnd && ! begin)
        ApplyMute();

    if (awaitedEndCode == 0 || sequencer == nullptr)
        return;

    // The sequencer starts no run while codes wait for delivery, so the codes of an earlier run that were
    // still queued when ours was triggered arrive while ours has not begun; they are not ours.
    const auto& machine = sequencer->GetStateMachine ((PRESET_MACHINE) awaitedMachine);
    const bool waitingToBegin = machine.IsTriggered() && machine.GetState() == QorStateMachine::beginCommunications;

    if (begin)
    {
        // A preset read waits for 105, so 104 marks its begin. Once set, the flag holds until
        // Await starts another wait.
        awaitedRunBegan = awaitedRunBegan || (code == awaitedEndCode - 1 && ! waitingToBegin);
        return;
    }

    // A run can fail before it begins; it succeeds only after its begin.
    if (code != awaitedEndCode || ! (awaitedRunBegan || (! ok && ! waitingToBegin)))
        return;

    // Reset before the handlers run, because they may start the next step and set a new code,
    // which a later reset would wipe out.
    awaitedEndCode = 0;
    if (code == readPresetEnd || code == readCabEnd)
    {
        if (! ok)
        {
            // The slot is taken off record in either case; if the operation has gone meanwhile,
            // the failure ends here without an alert.
            const int slot = std::exchange (readingSlot, -1);
            if (operationPending)
                FailRead (slot);
        }
        else if (StoreReadDump())
        {
            HandleExportComplete();
        }
        return;
    }

    if (saveState == RUN_IDLE)
        return; // the walk was stopped while this step ran

    if (ok)
        HandleManagedPreset();
    else
        HandleFailedSaveStep (code);
}

// Finds the machine that belongs to the end code, so HandleSequencerCode can ask whether that run
// has begun. A new end code needs a row in the table, or awaitedMachine keeps the value of the
// step before.
void BankManagerEngine::Await (int endCode)
{
    static const std::pair<int, PRESET_MACHINE> machines[] = { { readPresetEnd, PM_GET_PRESET_DATA },
                                                               { readCabEnd, PM_GET_CAB_IR_DATA },
                                                               { managePresetEnd, PM_MANAGE_PRESET },
                                                               { importCabEnd, PM_IMPORT_USER_CAB },
                                                               { deleteCabEnd, PM_DELETE_CAB } };
    for (const auto& [end, machine] : machines)
        if (end == endCode)
            awaitedMachine = machine;

    awaitedEndCode = endCode;
    awaitedRunBegan = false;
}

//==============================================================================
void BankManagerEngine::UpdateHardwareNamesArray()
{
    hardwareNames.clearQuick();
    for (int slot = 0; slot < cells.GetCellCount(); ++slot)
    {
        juce::String number, name;
        cells.GetCellText (slot, number, name);
        // An entry is added even when the cell gives no text, so the array index stays equal to
        // the slot index.
        hardwareNames.add (name);
    }
}

// The dump is emptied first and filled last, so a null sequencer, a model without a case or a
// failed conversion leaves it empty.
void BankManagerEngine::CreateClearedPreset()
{
    clearedPresetDump.reset();
    if (sequencer == nullptr)
        return;

    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    sequencer->getVersionInformation (version);

    PresetTranslator translator;
    if (! translator.CreateBlankPreset (version.model))
        return;

    bool translated = false;
    switch (version.model)
    {
        case 3: translated = translator.Translate_To_BrekvoxII(); break;
        case 5: translated = translator.Translate_To_Km9 (false); break;
        case 6: translated = translator.Translate_To_BrekvoxXL (false); break;
        case 7: translated = translator.Translate_To_BrekvoxXL (true); break;
        case 8: translated = translator.Translate_To_XJ5(); break;
        case 10: translated = translator.Translate_To_Km9 (true); break;
        default: break;
    }

    if (translated)
        translator.GetConvertedSysexData (clearedPresetDump);
}

//==============================================================================
void BankManagerEngine::SetOutputsMuted (bool mute)
{
    if (outputsMuted == mute)
        return;

    // This is the state wanted, while muteRequested is the last one the sequencer accepted.
    // Recording it before the request keeps the wish alive when the request is refused.
    outputsMuted = mute;
    ApplyMute();
}

void BankManagerEngine::ApplyMute()
{
    if (sequencer != nullptr && muteRequested != outputsMuted
        && sequencer->MuteOutputs (outputsMuted ? MUTE_OPERATION_MUTE : MUTE_OPERATION_RESTORE))
        muteRequested = outputsMuted;
}

void BankManagerEngine::IgnoreDeviceMessages (bool ignore)
{
    if (sequencer == nullptr)
        return;

    sequencer->IgnoreAllResync (ignore);
    sequencer->IgnoreAllPatchNum (ignore);
}

juce::String BankManagerEngine::DescribeSlot (int slot) const
{
    juce::String number, name;
    // Without a cell the slot is counted from 1, so index 4 is named slot 5.
    if (! cells.GetCellText (slot, number, name))
        return "slot " + juce::String (slot + 1);

    // The list pads its numbers for alignment; a message names the slot without that.
    number = number.trim();
    name = name.trim();
    // A number text of " 12" with the name "Lead " gives 12 "Lead"; a blank name leaves the number
    // alone.
    return name.isEmpty() ? number : number + " \"" + name + "\"";
}

void BankManagerEngine::Warn (const juce::String& text) const
{
    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, Prompt::title, text, "OK");
}
