/*
 * Sends presets, blocks, cabinets and bundles through the manager to a simulated device, then
 * checks what the device holds, which codes were posted and what the user was told. A test builds
 * a stream, injects a fault if it wants one, calls the trigger and drives the machine with
 * finish() or runUntil(). Faults are set before the trigger because they count messages of the
 * coming upload. Device counters and content last for a whole test, so loops compare with values
 * taken before each run. The mute sequence can outlast the machine that failed, so some tests wait
 * for it too.
 */
#include "ClipboardSequencerFixture.h"
#include "support/Opcodes.h"
#include "support/SequencerSteps.h"

using Code = SequencerFixture::Code;

namespace
{
    constexpr int slot = 9;

    // Builds preset content that a test can recognise. From index 40 on, each value is changed by
    // the XOR, so it differs from what the simulated device makes up for preset 300; the part
    // before that, which holds the name, stays as generated.
    std::vector<juce::uint32> soundValues (const juce::String& name)
    {
        auto values = SimulatedXJ5::presetValues (300, name);
        for (size_t i = 40; i < values.size(); ++i)
            values[i] ^= 0x5A5A;
        return values;
    }

    // A stream with one byte of its `index`-th message changed, its checksum left as it was.
    juce::MemoryBlock corruptMessage (juce::MemoryBlock stream, int index)
    {
        // The stream was passed by value, so the caller's copy keeps its good bytes.
        auto* bytes = static_cast<juce::uint8*> (stream.getData());
        int seen = -1;
        for (size_t i = 0; i < stream.getSize(); ++i)
        {
            // Counting starts at -1 and the increment runs only on an F0 byte, so index 0 means
            // the first message and index 10 the eleventh.
            if (bytes[i] == 0xF0 && ++seen == index)
            {
                // Flipping the lowest bit keeps a data byte below 0x80, so the message framing
                // survives and only the checksum can show the damage. The message has to be longer
                // than eight bytes.
                bytes[i + 8] ^= 0x01;
                break;
            }
        }
        return stream;
    }

    struct PresetManagerUpload : ClipboardSequencerFixture
    {
        // Compares two presets but skips the values 2 to 33, which hold the name, since storing
        // under another name changes those. Sizes are compared first, so the loop does not read
        // past the shorter one.
        bool sameExceptName (const std::vector<juce::uint32>& a, const std::vector<juce::uint32>& b) const
        {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
                if ((i < 2 || i > 33) && a[i] != b[i])
                    return false;
            return true;
        }

        // Gives the value from the last mute message the device received, or -1 if there was none.
        // A test that expects 1, outputs on again, therefore cannot pass just because nothing was
        // sent.
        int mutesHeardLast() const
        {
            const auto ops = heardField (Op::mute, 6, 1);
            return ops.empty() ? -1 : ops.back();
        }
    };

    // The ways an upload fails half-way, and what the test does to bring each about.
    enum class UploadFault
    {
        deviceError,
        timeOut,
        // Found before the first message goes out, unlike the other faults, so the device is left
        // untouched and the user gets no warning about an incomplete preset.
        damagedStream,
        outputLost,
    };

    struct FaultCase
    {
        UploadFault fault;
        const char* name;
    };

    constexpr FaultCase faultCases[] = {
        { UploadFault::deviceError, "device error" },
        { UploadFault::timeOut, "time-out" },
        { UploadFault::damagedStream, "damaged stream" },
        { UploadFault::outputLost, "output lost" },
    };
} // namespace

//==============================================================================
// Manage Preset
TEST_F (PresetManagerUpload, ManagePresetStoresTheUploadedDumpUnderTheNewNameInTheSlot)
{
    const auto values = soundValues ("UPLOADED");
    // The dump is addressed to bank 4, patch 44. That it ends up in slot 9 shows that the
    // trigger's argument decides, not the address in the stream.
    const auto dump = SimulatedXJ5::presetStream (4, 44, values);
    const juce::String name ("Renamed");

    ASSERT_TRUE (manager.ManagePreset (slot, &dump, &name));
    EXPECT_EQ (finish (PM_MANAGE_PRESET), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (codes, (std::vector<Code> { { 112, true, true }, { 113, true, false } }));
    EXPECT_TRUE (sameExceptName (device.presetData (slot), values));
    EXPECT_EQ (device.presetName (slot), "Renamed");
    // These are the data messages alone. With one start and one end message a preset stream has
    // 66, the number the bundle tests use to place a fault beyond the preset.
    EXPECT_EQ (device.receivedCount (Op::patchData), 64);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST_F (PresetManagerUpload, ManagePresetWithoutDumpOrNameRecallsWaitsAndSaves)
{
    ASSERT_TRUE (manager.ManagePreset (slot, nullptr, nullptr));
    // Refused because the first call is still pending; the slot number itself is valid. The list
    // of actions below shows that it added no steps to the run.
    EXPECT_FALSE (manager.ManagePreset (3, nullptr, nullptr));
    EXPECT_EQ (finish (PM_MANAGE_PRESET), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (manager.actionsRun, (std::vector<int> { PS_PRESET_RECALL, PS_WAIT_PATCHNUM, PS_PRESET_SAVE }));
    // The machine has finished by now, so this refusal is due to the negative slot and not to a
    // running sequence.
    EXPECT_FALSE (manager.ManagePreset (-1, nullptr, nullptr));
}

TEST_F (PresetManagerUpload, AnUploadThatFailsHalfWayNeverReachesTheSlot)
{
    for (const auto& c : faultCases)
    {
        SCOPED_TRACE (c.name);
        // The fixture is shared by the cases, so codes and prompts from the one before are
        // dropped; otherwise the check for a single prompt would count them too.
        codes.clear();
        prompt.shown.clear();

        const auto original = device.presetData (slot);
        auto dump = SimulatedXJ5::presetStream (0, 0, soundValues ("HALF WAY"));
        if (c.fault == UploadFault::damagedStream)
            dump = corruptMessage (dump, 10);
        // The device's counters keep growing over the cases, so later checks compare with these
        // starting values and not with zero.
        const int startsBefore = device.receivedCount (Op::patchStart);
        const int savesBefore = device.receivedCount (Op::savePatch);

        if (c.fault == UploadFault::deviceError)
            device.injectUploadFault (SimulatedXJ5::Fault::refuse, 10);
        if (c.fault == UploadFault::timeOut)
            device.injectUploadFault (SimulatedXJ5::Fault::drop, 10);

        const juce::String name ("Never");
        ASSERT_TRUE (manager.ManagePreset (slot, &dump, &name));

        if (c.fault == UploadFault::timeOut || c.fault == UploadFault::outputLost)
        {
            const int dataBefore = device.receivedCount (Op::patchData);
            // Waiting for ten more data messages, out of 64, makes sure that the upload is cut in
            // the middle and not before it began.
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchData) >= dataBefore + 10; }));
            if (c.fault == UploadFault::timeOut)
                timeOutRequestInFlight();
            else
            {
                // The device has to be gone before the list is refreshed, or the refresh would
                // still find it and the loss would go unnoticed.
                device.unplug();
                engine.RefreshDeviceList();
                checkPortsLater();
            }
        }

        EXPECT_NE (finish (PM_MANAGE_PRESET), STATE_MACHINE_EXIT_COMPLETED);
        if (c.fault == UploadFault::outputLost)
            device.plugIn();

        // The upload writes to the edit buffer and a separate save message copies it to the slot.
        // No new save message, together with unchanged slot data, shows that the run stopped
        // before that step.
        EXPECT_EQ (device.receivedCount (Op::savePatch), savesBefore);
        EXPECT_EQ (device.presetData (slot), original);
        EXPECT_NE (device.presetName (slot), "Never");
        ASSERT_FALSE (codes.empty());
        EXPECT_EQ (codes.back(), (Code { 113, false, false }));
        // One failure gives one prompt, whichever way the upload was cut off.
        ASSERT_EQ (prompt.shown.size(), 1u);
        if (c.fault == UploadFault::damagedStream)
        {
            EXPECT_EQ (device.receivedCount (Op::patchStart), startsBefore); // checked whole, nothing sent
            EXPECT_FALSE (prompt.shown[0].text.contains ("may now be incomplete"));
        }
        else
        {
            EXPECT_TRUE (prompt.shown[0].text.contains ("The preset in the edit buffer may now be incomplete"));
        }
    }
}

// The device writes each message as it arrives, so the user is told what a stopped upload may have left
// part written.
TEST_F (PresetManagerUpload, AnUploadStoppedPartWayNamesWhatMayNowBeIncomplete)
{
    struct Case
    {
        // The wording the alert is expected to use for the thing that was being written.
        const char* target;
        std::function<bool()> trigger;
        PRESET_MACHINE machine;
        int refusedMessage; // counted from the first message of the run's first stream
    };

    const auto preset = SimulatedXJ5::presetStream (0, 0, soundValues ("PART"));
    const auto cabinet = SimulatedXJ5::cabinetStream (107, SimulatedXJ5::cabinetWords (107));
    CLIPBOARD_BLOCK block;
    block.params = SimulatedXJ5::blockStream (113, std::vector<juce::uint32> (70, 9));
    // The bundle takes pointers to non-const blocks, so it gets copies of its own and the const
    // originals stay usable for the other cases.
    juce::MemoryBlock bundlePreset = preset, bundleCab = cabinet;
    const juce::Array<juce::MemoryBlock*> bundle { &bundlePreset, &bundleCab };

    // Slots count from 0 but are shown from 1, so user slot 5 is U006. The block has only 70
    // values and needs an early refusal, at message 2. In the bundle, 66 + 20 = 86 passes over the
    // 66 messages of the preset and lands in the cabinet.
    const Case cases[] = {
        { "The preset in the edit buffer", [&] { return manager.PastePreset (0, 0, &preset, false); }, PM_PASTE_PRESET,
          20 },
        { "User cabinet U006", [&] { return manager.ImportUserCab (5, cabinet); }, PM_IMPORT_USER_CAB, 20 },
        { "Block Delay 2", [&] { return manager.BlockClipboard_PasteBlock (113, &block); }, PM_BLOCK_PASTE, 2 },
        // Past the bundle's preset, into its cabinet.
        { "Scratch-pad cabinet S001", [&] { return manager.PresetBundle_Import (0, 0, 0b0001, bundle); },
          PM_IMPORT_PRESET_CAB_BUNDLE, 66 + 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        prompt.shown.clear();

        device.injectUploadFault (SimulatedXJ5::Fault::refuse, c.refusedMessage);
        ASSERT_TRUE (c.trigger());
        EXPECT_EQ (finish (c.machine), STATE_MACHINE_EXIT_ABORTED);
        // The aborted machine is done, but the mute sequence may still be going. Waiting for it
        // keeps the next case from starting in the middle of it.
        EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_MUTE_OUTPUTS).IsTriggered(); }));

        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_EQ (prompt.shown[0].title, manager.GetStateMachine (c.machine).GetName());
        // Just the ending is compared, because the text before it gives the reason for the stop.
        EXPECT_TRUE (prompt.shown[0].text.endsWith ("\n\n" + juce::String (c.target)
                                                    + " may now be incomplete: repeat the operation to send it whole."))
            << prompt.shown[0].text;
    }
}

// However a cabinet upload or a block paste is cut off, the user is told what may be left part written, and
// a cabinet slot is listed as incomplete until a whole cabinet is written into it.
TEST_F (PresetManagerUpload, AnUploadCutOffNamesItsTargetAndACabinetIsListedIncompleteUntilWrittenWhole)
{
    struct Case
    {
        const char* target;
        bool portLost; // else refused
        std::function<bool()> trigger;
        PRESET_MACHINE machine;
    };

    const auto cabinet = SimulatedXJ5::cabinetStream (107, SimulatedXJ5::cabinetWords (107));
    CLIPBOARD_BLOCK block;
    block.params = SimulatedXJ5::blockStream (113, std::vector<juce::uint32> (70, 9));
    const auto importCab = [&] { return manager.ImportUserCab (5, cabinet); };
    const auto pasteBlock = [&] { return manager.BlockClipboard_PasteBlock (113, &block); };

    const Case cases[] = {
        { "User cabinet U006", true, importCab, PM_IMPORT_USER_CAB },
        { "User cabinet U006", false, importCab, PM_IMPORT_USER_CAB },
        { "Block Delay 2", true, pasteBlock, PM_BLOCK_PASTE },
    };

    // Reads the name of user slot 5 from the cabinet list as it is now. It is called again after
    // each change, so a mark that appears or goes away is seen.
    const auto listedName = [&]
    {
        juce::StringArray names;
        juce::Array<juce::uint16> indexes;
        manager.GetCabNames (names, indexes, true);
        return names[5];
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.target) + (c.portLost ? ", port lost" : ", refused"));
        prompt.shown.clear();

        if (! c.portLost)
            device.injectUploadFault (SimulatedXJ5::Fault::refuse, 20);
        // The two counters are added so that one wait serves both kinds of upload: a cabinet
        // raises the first and a block paste the second.
        const int before = device.receivedCount (Op::cabirData) + device.receivedCount (Op::effectData);
        ASSERT_TRUE (c.trigger());
        if (c.portLost)
        {
            // At least one data message must have arrived before the port is lost, otherwise
            // nothing would be part written and there would be nothing to warn about.
            ASSERT_TRUE (runUntil (
                [&] { return device.receivedCount (Op::cabirData) + device.receivedCount (Op::effectData) > before; }));
            losePort();
        }
        EXPECT_NE (finish (c.machine), STATE_MACHINE_EXIT_COMPLETED);

        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_EQ (prompt.shown[0].title, manager.GetStateMachine (c.machine).GetName());
        EXPECT_TRUE (prompt.shown[0].text.endsWith ("\n\n" + juce::String (c.target)
                                                    + " may now be incomplete: repeat the operation to send it whole."))
            << prompt.shown[0].text;

        // The port has to be back before the second, whole import below, which could not reach the
        // device without it.
        if (c.portLost)
            portBack();

        // The incomplete mark is kept for cabinet slots, so a block paste ends here with the alert
        // as its only trace.
        if (c.machine != PM_IMPORT_USER_CAB)
            continue;

        EXPECT_TRUE (manager.IsCabIncomplete (5));
        EXPECT_TRUE (listedName().startsWith (DeviceManager::incompleteCabMark)) << listedName();
        juce::String name, number;
        // This lookup numbers the cabinets through, factory ones first, so user slot 5 is at
        // factoryCabs + 5, while IsCabIncomplete takes the plain slot number.
        ASSERT_TRUE (manager.GetCabName ((juce::uint16) (SimulatedXJ5::factoryCabs + 5), name, number));
        EXPECT_TRUE (name.startsWith (DeviceManager::incompleteCabMark)) << name;

        // Written whole: listed as the device names it.
        ASSERT_TRUE (manager.ImportUserCab (5, cabinet));
        EXPECT_EQ (finish (PM_IMPORT_USER_CAB), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_FALSE (manager.IsCabIncomplete (5));
        // The name comes from cabinet 107, the source of the stream, and not from slot 5. The mark
        // is gone as well, which gives the next case a clean start.
        EXPECT_EQ (listedName(), SimulatedXJ5::defaultCabinetName (107));
    }
}

TEST_F (PresetManagerUpload, ADumpOfAnotherModelIsNotPasted)
{
    const auto dump = SimulatedXJ5::presetStream (0, 0, soundValues ("OTHER"), 3);
    // The trigger accepts the dump, since it is not empty. The mismatch is found when the sequence
    // runs, so the failure shows as an abort with a prompt and not as a false return.
    ASSERT_TRUE (manager.PastePreset (0, 0, &dump, false));
    EXPECT_EQ (finish (PM_PASTE_PRESET), STATE_MACHINE_EXIT_ABORTED);

    // No start message went out, so the conversion failed before the edit buffer could be touched.
    EXPECT_EQ (device.receivedCount (Op::patchStart), 0);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Paste Preset");
    EXPECT_EQ (prompt.shown[0].text, "Error: Unable to convert data for paste operation.");
    EXPECT_EQ (codes.back(), (Code { 51, false, false }));
}

TEST_F (PresetManagerUpload, StartMessagesAreReaddressedAndTheRestOfTheStreamKept)
{
    // PATCH_START bank 4, patch 44 becomes 127/127, its word count 4096 kept: F0 00 7F 7F 08 77 7F 7F 00 20 cs F7.
    auto stream = SimulatedXJ5::presetStream (4, 44, soundValues ("X"));
    const auto original = stream;
    ASSERT_TRUE (PresetManager::PastePreset_SetStartMsg (127, 127, stream));
    const auto* bytes = static_cast<const juce::uint8*> (stream.getData());
    const juce::uint8 start[] = { 0xF0, 0x00, 0x7F, 0x7F, 0x08, 0x77, 0x7F, 0x7F, 0x00, 0x20 };
    EXPECT_EQ (std::vector<juce::uint8> (bytes, bytes + 10),
               std::vector<juce::uint8> (std::begin (start), std::end (start)));
    // The checksum covers the ten bytes before it and has to be worked out again, because bank and
    // patch have changed.
    EXPECT_EQ (bytes[10], CalculateChecksum (bytes, 10));
    EXPECT_EQ (stream.getSize(), original.getSize());
    // The start message is twelve bytes long with its checksum and F7, so everything from byte 12
    // on must be the same as before.
    EXPECT_EQ (
        std::memcmp (bytes + 12, static_cast<const juce::uint8*> (original.getData()) + 12, stream.getSize() - 12), 0);

    // The wrong start message, or too short a stream, is refused and left alone.
    auto cabinet = SimulatedXJ5::cabinetStream (100, SimulatedXJ5::cabinetWords (100));
    EXPECT_FALSE (PresetManager::PastePreset_SetStartMsg (127, 127, cabinet));
    // Each helper accepts its own kind of start message: a cabinet stream is turned down here and
    // on the line above, and accepted by the cabinet helper below.
    EXPECT_FALSE (PresetManager::PasteBlock_SetStartMsg (107, cabinet));
    juce::MemoryBlock tiny ("\xF0\x00\x7F", 3);
    EXPECT_FALSE (PresetManager::ImportCabIr_SetStartMsg (5, tiny));
    EXPECT_TRUE (PresetManager::ImportCabIr_SetStartMsg (5, cabinet));
    // The cabinet slot goes into the same two bytes, 6 and 7, that hold bank and patch in a preset
    // start: 0 and then 5.
    EXPECT_EQ (static_cast<const juce::uint8*> (cabinet.getData())[6], 0);
    EXPECT_EQ (static_cast<const juce::uint8*> (cabinet.getData())[7], 5);
}

//==============================================================================
// Cabinets
TEST_F (PresetManagerUpload, AnImportedCabinetArrivesWholeAndIsNamed)
{
    const auto words = SimulatedXJ5::cabinetWords (107);
    // The stream is a temporary that is gone when this statement ends, before finish() drives the
    // upload, so the manager cannot rely on the caller's buffer.
    ASSERT_TRUE (manager.ImportUserCab (5, SimulatedXJ5::cabinetStream (107, words)));
    EXPECT_EQ (finish (PM_IMPORT_USER_CAB), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (device.uploadedCabinet (5), words);
    juce::String name, number;
    ASSERT_TRUE (manager.GetCabName ((juce::uint16) (SimulatedXJ5::factoryCabs + 5), name, number));
    EXPECT_EQ (name, SimulatedXJ5::defaultCabinetName (107));
}

TEST_F (PresetManagerUpload, ACabinetRefusedHalfWayKeepsItsOldNameMarkedIncomplete)
{
    // The old name is read before the upload, because the later check needs it to show what the
    // mark was put in front of.
    juce::String before, number;
    manager.GetCabName ((juce::uint16) (SimulatedXJ5::factoryCabs + 5), before, number);

    device.injectUploadFault (SimulatedXJ5::Fault::refuse, 20);
    ASSERT_TRUE (manager.ImportUserCab (5, SimulatedXJ5::cabinetStream (107, SimulatedXJ5::cabinetWords (107))));
    EXPECT_EQ (finish (PM_IMPORT_USER_CAB), STATE_MACHINE_EXIT_ABORTED);

    juce::String after;
    manager.GetCabName ((juce::uint16) (SimulatedXJ5::factoryCabs + 5), after, number);
    // The slot keeps its earlier name behind the mark. The name of cabinet 107 is not taken over,
    // since that cabinet did not arrive whole.
    EXPECT_EQ (after, DeviceManager::incompleteCabMark + before);
    EXPECT_EQ (codes.back(), (Code { 115, false, false }));
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Import User Cab");
}

//==============================================================================
// Bundles
struct PresetManagerBundle : PresetManagerUpload
{
    // Imports the bundle and runs it to the end, leaving it pending for a save. The ASSERT macros
    // need a function returning void, and a failure leaves this function but not the test that
    // called it.
    void importBundle()
    {
        preset = SimulatedXJ5::presetStream (2, 5, presetValues);
        cab1 = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
        cab2 = SimulatedXJ5::cabinetStream (160, SimulatedXJ5::cabinetWords (160));
        const juce::Array<juce::MemoryBlock*> dumps { &preset, &cab1, &cab2 };

        // Two bits are set in 0b0101, one for each of the two cabinets that follow the preset in
        // the array.
        ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0101, dumps));
        ASSERT_EQ (finish (PM_IMPORT_PRESET_CAB_BUNDLE), STATE_MACHINE_EXIT_COMPLETED);
    }

    // Cabinets are numbered factory first, then user, then scratch-pad, so this sum is the number
    // of the first scratch-pad cabinet.
    static constexpr int cabinetCount = SimulatedXJ5::factoryCabs + SimulatedXJ5::userCabs;
    // Bank 2, patch 5 as one preset number: 2 * 128 + 5 = 261.
    static constexpr int bundleSlot = 2 * 128 + 5;
    const std::vector<juce::uint32> presetValues = soundValues ("BUNDLE");
    juce::MemoryBlock preset, cab1, cab2;
};

TEST_F (PresetManagerBundle, AnImportedBundleLandsInTheEditBufferAndTheScratchPads)
{
    importBundle();

    EXPECT_TRUE (sameExceptName (device.editBufferData(), presetValues));
    // The device's upload slots leave out the factory cabinets, so scratch pads start at userCabs
    // here, while the parameter values below count the factory ones too.
    EXPECT_EQ (device.uploadedCabinet (SimulatedXJ5::userCabs + 0), SimulatedXJ5::cabinetWords (150));
    EXPECT_EQ (device.uploadedCabinet (SimulatedXJ5::userCabs + 1), SimulatedXJ5::cabinetWords (160));
    EXPECT_EQ (device.parameterValue (108, 0), cabinetCount + 0);
    EXPECT_EQ (device.parameterValue (109, 0), cabinetCount + 1);
    // An import does not store anything: the slot still holds what the simulated device generates
    // for it under its present name.
    EXPECT_EQ (device.presetData (bundleSlot), SimulatedXJ5::presetValues (bundleSlot, device.presetName (bundleSlot)));
    EXPECT_TRUE (manager.PresetBundle_HasData());
    EXPECT_EQ (manager.PresetBundle_GetCabFlags(), 0b0101);
    EXPECT_EQ (mutesHeardLast(), 1);
}

TEST_F (PresetManagerBundle, ASavedBundleStoresItsCabinetsAndThePresetPointingAtThem)
{
    importBundle();
    // The import posted codes of its own. They are dropped so that the comparison below sees just
    // those of the save.
    codes.clear();

    // After bank and patch come four pairs of a target slot and a flag. Here the two cabinets go
    // to user slots 7 and 8 and the last two pairs are switched off.
    manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
    EXPECT_EQ (finish (PM_SAVE_PRESET_CAB_BUNDLE), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (codes, (std::vector<Code> { { 136, true, true }, { 137, true, false } }));
    EXPECT_EQ (device.uploadedCabinet (7), SimulatedXJ5::cabinetWords (150));
    EXPECT_EQ (device.uploadedCabinet (8), SimulatedXJ5::cabinetWords (160));
    // After the import this pointed at the first scratch pad. The save moves it to the user slot
    // where the cabinet is now stored.
    EXPECT_EQ (device.parameterValue (108, 0), SimulatedXJ5::factoryCabs + 7);
    EXPECT_EQ (device.parameterValue (109, 0), SimulatedXJ5::factoryCabs + 8);
    EXPECT_TRUE (sameExceptName (device.presetData (bundleSlot), presetValues));
}

TEST_F (PresetManagerBundle, AChannelPointedElsewhereIsLeftOutOfTheSave)
{
    importBundle();
    // Block 109 now points at cabinet 5 and no longer at the bundle's second scratch pad.
    ASSERT_TRUE (manager.SetParameter (109, 0, 5));
    ASSERT_EQ (finish (PM_SET_PARAM), STATE_MACHINE_EXIT_COMPLETED);

    manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
    EXPECT_EQ (finish (PM_SAVE_PRESET_CAB_BUNDLE), STATE_MACHINE_EXIT_COMPLETED);

    EXPECT_EQ (device.uploadedCabinet (7), SimulatedXJ5::cabinetWords (150));
    // Slot 8 stays empty although its flag was true in the call: where the block points now
    // outweighs the flag.
    EXPECT_TRUE (device.uploadedCabinet (8).empty());
    EXPECT_EQ (device.parameterValue (109, 0), 5);
}

TEST_F (PresetManagerBundle, ACabinetThatFailsLeavesThePresetSlotAsItWasAndUnmutes)
{
    importBundle();
    const auto original = device.presetData (bundleSlot);
    const int savesBefore = device.receivedCount (Op::savePatch);

    // The second cabinet is refused in its middle.
    device.injectUploadFault (SimulatedXJ5::Fault::refuse, 66 + 30);
    // The fault lies at message 66 + 30 = 96 of the uploads, so the first cabinet gets through
    // with its 66 messages and the second stops at its thirtieth.
    manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
    EXPECT_EQ (finish (PM_SAVE_PRESET_CAB_BUNDLE), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_MUTE_OUTPUTS).IsTriggered(); }));

    // Cabinets are written first and the preset last, so a failed cabinet stops the run before the
    // save message and the slot does not end up pointing at a cabinet that is not there.
    EXPECT_EQ (device.receivedCount (Op::savePatch), savesBefore);
    EXPECT_EQ (device.presetData (bundleSlot), original);
    // Still the second scratch pad: the block is not moved to user slot 8, since that cabinet did
    // not arrive whole.
    EXPECT_EQ (device.parameterValue (109, 0), cabinetCount + 1);
    EXPECT_EQ (mutesHeardLast(), 1);
    EXPECT_FALSE (prompt.shown.empty());
}

TEST_F (PresetManagerBundle, ABundleWhosePresetFailsIsForgotten)
{
    device.injectUploadFault (SimulatedXJ5::Fault::refuse, 5);
    // The bundle holds just the preset and its cabinet flags are 0, so the refusal at message 5
    // can fall nowhere but in the preset.
    preset = SimulatedXJ5::presetStream (2, 5, presetValues);
    const juce::Array<juce::MemoryBlock*> dumps { &preset };
    ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0, dumps));
    EXPECT_EQ (finish (PM_IMPORT_PRESET_CAB_BUNDLE), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_MUTE_OUTPUTS).IsTriggered(); }));

    EXPECT_FALSE (manager.PresetBundle_HasData());
    EXPECT_EQ (device.receivedCount (Op::cabirData), 0);
    EXPECT_EQ (mutesHeardLast(), 1);

    // Nothing is pending, so a save does nothing.
    manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
    EXPECT_FALSE (manager.GetStateMachine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered());
}

// A recall asked for behind a bundle save forgets the bundle for what is asked after it, but the save, asked for first,
// runs first and stores the bundle it was asked for; the recall follows it.
TEST_F (PresetManagerBundle, ARecallAskedBehindASaveForgetsTheBundleForLaterSavesOnly)
{
    importBundle();

    manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
    // The recall is accepted while the save is pending, because the two have separate machines.
    // The bundle is forgotten at this call and not when the recall runs, as the next line shows.
    ASSERT_TRUE (manager.RecallPreset (0, 3));
    EXPECT_FALSE (manager.PresetBundle_HasData());
    manager.PresetBundle_Save (2, 6, 9, true, 10, true, 0, false, 0, false); // nothing pending any more: ignored
    // The save still completes, so it must have kept what it needs when it was triggered and does
    // not go back to the forgotten bundle.
    EXPECT_EQ (finish (PM_SAVE_PRESET_CAB_BUNDLE), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (finish (PM_RECALL_PRESET), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_TRUE (runUntil ([&] { return ! manager.GetStateMachine (PM_MUTE_OUTPUTS).IsTriggered(); }));

    // Exactly one save message, from the first call. A second one would mean that the ignored call
    // had run after all.
    EXPECT_EQ (device.receivedCount (Op::savePatch), 1);
    EXPECT_TRUE (sameExceptName (device.presetData (bundleSlot), presetValues));
    EXPECT_EQ (device.uploadedCabinet (7), SimulatedXJ5::cabinetWords (150));
    EXPECT_TRUE (device.uploadedCabinet (9).empty());
    EXPECT_EQ (device.currentPreset(), 3);
    EXPECT_EQ (mutesHeardLast(), 1);
}

TEST_F (PresetManagerBundle, AStreamLeftBehindByAStoppedSaveDoesNotFailTheNextSave)
{
    importBundle();
    auto& save = manager.GetStateMachine (PM_SAVE_PRESET_CAB_BUNDLE);
    // The uploader has a state of its own, apart from the save machine's. A paused stream counts
    // as uploading too, because it may still go on.
    const auto uploading = [&]
    {
        const int state = manager.Uploader().GetTimerState();
        return state == SysExMultiMsgTimer::running || state == SysExMultiMsgTimer::paused;
    };

    // The first save stops while its cabinet is on its way; the device would refuse the rest of it.
    device.injectUploadFault (SimulatedXJ5::Fault::refuse, 30);
    manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
    // Both conditions are needed: the save waits for its cabinet and the stream is really on its
    // way. Stopping earlier would leave no stream behind.
    ASSERT_TRUE (runUntil ([&] { return save.GetState() == PS_CABIR_IMPORT_CHECK && uploading(); }));
    // Called with true, this stops the machine at once, as the next line confirms, while the
    // uploader may still be busy with the cabinet.
    manager.ProcessLoop (true);
    ASSERT_FALSE (save.IsTriggered());
    // Waits until the leftover stream and the mute sequence have both ended, so the next save
    // starts with the old upload's result still lying there.
    ASSERT_TRUE (runUntil ([&] { return ! uploading() && ! manager.GetStateMachine (PM_MUTE_OUTPUTS).IsTriggered(); }));

    // With both channels pointed elsewhere the next save uploads nothing and only stores the preset.
    ASSERT_TRUE (manager.SetParameter (108, 0, 5));
    ASSERT_EQ (finish (PM_SET_PARAM), STATE_MACHINE_EXIT_COMPLETED);
    ASSERT_TRUE (manager.SetParameter (109, 0, 6));
    ASSERT_EQ (finish (PM_SET_PARAM), STATE_MACHINE_EXIT_COMPLETED);
    // The import and the stopped save come before this point, so the next save is measured against
    // the count as it is now.
    const int savesBefore = device.receivedCount (Op::savePatch);
    prompt.shown.clear();

    manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
    EXPECT_EQ (finish (PM_SAVE_PRESET_CAB_BUNDLE), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.receivedCount (Op::savePatch), savesBefore + 1);
    // The failure belonged to the stopped save and must not be reported against this one.
    EXPECT_TRUE (prompt.shown.empty());
}

// One alert names the cabinet that may be left part written and the ones written and not.
TEST_F (PresetManagerBundle, ASaveStoppedPartWayIsReportedOnceNamingItsCabinets)
{
    struct Case
    {
        const char* name;
        bool portLost; // in the second cabinet; else the device refuses the first in its middle
        STATE_MACHINE_EXIT_CODE exit;
        const char* text;
        // The user slot that has to be marked afterwards. The loop below checks that the other
        // slot is not marked.
        int incompleteSlot;
    };
    // Slots 7 and 8 are shown as U008 and U009. A refusal at message 30 falls in the first
    // cabinet, so the second was not written. A port lost during the second leaves the first one
    // written.
    const Case cases[] = {
        { "refused", false, STATE_MACHINE_EXIT_ABORTED,
          "Error: The device refused the data. The upload was stopped before it completed."
          "\n\nUser cabinet U008 may now be incomplete: repeat the operation to send it whole."
          "\n\nNot written: User cabinet U009.",
          7 },
        { "port lost", true, STATE_MACHINE_EXIT_NO_MIDI,
          "Error: The MIDI connection was lost. The upload was stopped before it completed."
          "\n\nUser cabinet U009 may now be incomplete: repeat the operation to send it whole."
          "\n\nWritten: User cabinet U008.",
          8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case needs a pending bundle and blocks that point at the scratch pads again, so the
        // import is repeated.
        importBundle();
        prompt.shown.clear();

        auto& save = manager.GetStateMachine (PM_SAVE_PRESET_CAB_BUNDLE);
        if (! c.portLost)
            device.injectUploadFault (SimulatedXJ5::Fault::refuse, 30);
        manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
        if (c.portLost)
        {
            // A cabIndex of 8 means that the save has moved on to the second cabinet, so U008 is
            // complete by then.
            ASSERT_TRUE (
                runUntil ([&] { return save.GetState() == PS_CABIR_IMPORT_CHECK && save.cabIndex == 8; }, 5000));
            const int before = device.receivedCount (Op::cabirData);
            // Some data of the second cabinet has to arrive before the port goes, or its slot
            // would not be part written.
            ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::cabirData) > before + 5; }));
            losePort();
        }
        EXPECT_EQ (finish (PM_SAVE_PRESET_CAB_BUNDLE), c.exit);

        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_EQ (prompt.shown[0].title, "Save Preset-Cab Bundle");
        EXPECT_EQ (prompt.shown[0].text, c.text);
        // The first case leaves slot 7 marked. The second writes that slot whole, which clears the
        // mark, so just slot 8 is expected then.
        for (const int cab : { 7, 8 })
            EXPECT_EQ (manager.IsCabIncomplete (cab), cab == c.incompleteSlot) << cab;

        if (c.portLost)
            portBack();
        // Everything must have settled before the next pass, because its import would be refused
        // while an earlier sequence is pending.
        ASSERT_TRUE (runUntil ([&] { return ! AnyMachineTriggered (manager); }, 5000));
    }
}

TEST_F (PresetManagerBundle, ABundleWhoseImportTimesOutIsForgotten)
{
    preset = SimulatedXJ5::presetStream (2, 5, presetValues);
    cab1 = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    const juce::Array<juce::MemoryBlock*> dumps { &preset, &cab1 };
    ASSERT_TRUE (manager.PresetBundle_Import (2, 5, 0b0001, dumps));

    // The device stops answering once the preset is in the edit buffer.
    auto& import = manager.GetStateMachine (PM_IMPORT_PRESET_CAB_BUNDLE);
    // Reaching this state means that the preset upload is over, so the time-out hits a query and
    // not the upload.
    ASSERT_TRUE (runUntil ([&] { return import.GetState() == PS_PRESET_QUERY_STATES; }, 5000));
    // A single time-out need not end the import, so the answer is dropped again in each round
    // until the machine gives up. The limit of 20 keeps a machine that does not stop from hanging
    // the test.
    for (int i = 0; i < 20 && import.IsTriggered(); ++i)
    {
        device.injectFault (SimulatedXJ5::Fault::drop);
        timeOutRequestInFlight();
        tick();
    }

    EXPECT_EQ (import.GetExitCode(), STATE_MACHINE_EXIT_TIMEOUT);
    EXPECT_FALSE (manager.PresetBundle_HasData());
    // With the bundle forgotten there is nothing to store, so the call leaves the save machine
    // untriggered and the half-imported bundle cannot reach a slot.
    manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
    EXPECT_FALSE (manager.GetStateMachine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered());
}
