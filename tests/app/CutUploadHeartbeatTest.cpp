// Uploads cut off in the running program: the main window's own tick decisions (HeartbeatDecisions, with
// the window's connected and stop-mode steps) over the real engine and sequencer against the simulated XJ5,
// the device pulled and put back as the engine sees it: by its device-list refresh and its port check.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

struct CutUploadHeartbeat : HeartbeatFixture
{
    int uploadDataHeard() const { return device.receivedCount (Op::cabirData) + device.receivedCount (Op::effectData); }

    juce::String listedCab (int slot)
    {
        juce::StringArray names;
        juce::Array<juce::uint16> indexes;
        manager.GetCabNames (names, indexes, true);
        return names[slot];
    }
};

// The device pulled in the middle of a stream, at least 100 ms after the last refresh of the device list: the
// next refresh finds it gone and the port check after it finds the port gone before the message left on the
// dead port would time out, so the heartbeat turns to its disconnected branch. The run ends there, in stop
// mode, between two acknowledgements: it is reported once, naming what may be part written, nothing more of
// the stream goes out, and a cut cab stays listed as incomplete after the device is back.
TEST_F (CutUploadHeartbeat, AStreamCutByAPulledDeviceIsReportedOnceNamingItsTargetAndACutCabIsMarked)
{
    const auto cabinet = SimulatedXJ5::cabinetStream (107, SimulatedXJ5::cabinetWords (107));
    CLIPBOARD_BLOCK block;
    block.params = SimulatedXJ5::blockStream (113, std::vector<juce::uint32> (600, 9));
    auto bundlePreset = SimulatedXJ5::presetStream (2, 5, SimulatedXJ5::presetValues (300, "BUNDLE"));
    auto bundleCab1 = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    auto bundleCab2 = SimulatedXJ5::cabinetStream (160, SimulatedXJ5::cabinetWords (160));

    struct Case
    {
        const char* name;
        PRESET_MACHINE machine;
        std::function<bool()> trigger;
        // The stream to cut is on its way (a bundle's save: its second cab).
        std::function<bool()> cutNow;
        const char* text;
        int incompleteSlot; // -1: none
    };

    const Case cases[] = {
        { "cab import", PM_IMPORT_USER_CAB, [&] { return manager.ImportUserCab (5, cabinet); }, [] { return true; },
          "Error: The MIDI connection was lost. The upload was stopped before it completed.\n\nUser cabinet U006 "
          "may now be incomplete: repeat the operation to send it whole.",
          5 },
        { "block paste", PM_BLOCK_PASTE, [&] { return manager.BlockClipboard_PasteBlock (113, &block); },
          [] { return true; },
          "Error: The MIDI connection was lost. The upload was stopped before it completed.\n\nBlock Delay 2 may "
          "now be incomplete: repeat the operation to send it whole.",
          -1 },
        { "bundle save", PM_SAVE_PRESET_CAB_BUNDLE,
          [&]
          {
              const juce::Array<juce::MemoryBlock*> dumps { &bundlePreset, &bundleCab1, &bundleCab2 };
              if (! manager.PresetBundle_Import (2, 5, 0b0101, dumps) || ! settle())
                  return false;
              manager.PresetBundle_Save (2, 5, 7, true, 8, true, 0, false, 0, false);
              return manager.GetStateMachine (PM_SAVE_PRESET_CAB_BUNDLE).IsTriggered();
          },
          [&] { return manager.GetStateMachine (PM_SAVE_PRESET_CAB_BUNDLE).cabIndex == 8; },
          "Error: The MIDI connection was lost. The upload was stopped before it completed.\n\nUser cabinet U009 "
          "may now be incomplete: repeat the operation to send it whole.\n\nWritten: User cabinet U008.",
          8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.trigger());
        prompt.shown.clear();

        const auto& machine = manager.GetStateMachine (c.machine);
        int from = uploadDataHeard();
        ASSERT_TRUE (runUntil (
            [&]
            {
                if (! c.cutNow())
                    from = uploadDataHeard();
                return c.cutNow() && uploadDataHeard() > from + 1 && sinceListRefresh() >= 100;
            }));
        ASSERT_TRUE (machine.IsTriggered());
        device.unplug();
        const int heardWhenPulled = uploadDataHeard();

        ASSERT_TRUE (runUntil ([&] { return ! machine.IsTriggered(); }));
        EXPECT_FALSE (decisions.IsConnected());
        EXPECT_EQ (machine.GetExitCode(), STATE_MACHINE_EXIT_NO_MIDI);
        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_EQ (prompt.shown[0].title, machine.GetName());
        EXPECT_EQ (prompt.shown[0].text, c.text);

        device.plugIn();
        ASSERT_TRUE (runUntil ([&] { return decisions.IsConnected(); }));
        ASSERT_TRUE (settle());
        EXPECT_EQ (uploadDataHeard(), heardWhenPulled) << "the rest of the stream was not sent later";
        for (const int slot : { 5, 7, 8 })
        {
            EXPECT_EQ (manager.IsCabIncomplete (slot), slot == c.incompleteSlot) << slot;
            EXPECT_EQ (listedCab (slot).startsWith (DeviceManager::incompleteCabMark), slot == c.incompleteSlot)
                << slot;
        }
        EXPECT_EQ (prompt.shown.size(), 1u);

        // The cab written whole again is listed whole.
        if (c.incompleteSlot >= 0)
        {
            ASSERT_TRUE (manager.ImportUserCab ((juce::uint16) c.incompleteSlot, cabinet));
            ASSERT_TRUE (settle());
            EXPECT_FALSE (manager.IsCabIncomplete (c.incompleteSlot));
        }
    }
}

// A quit asked for while a cab is on its way ends the import at once (only a save the user asked for is
// waited for): the cab is reported and marked, and nothing more of it goes out.
TEST_F (CutUploadHeartbeat, AQuitDuringACabImportReportsAndMarksTheCutCab)
{
    const auto cabinet = SimulatedXJ5::cabinetStream (107, SimulatedXJ5::cabinetWords (107));
    ASSERT_TRUE (manager.ImportUserCab (5, cabinet));
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::cabirData) > 10; }));

    EXPECT_FALSE (decisions.CanCloseMainWindow());
    const int heardAtQuit = device.receivedCount (Op::cabirData);
    ASSERT_TRUE (runUntil ([&] { return closeRequested; }));

    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].title, "Import User Cab");
    EXPECT_EQ (prompt.shown[0].text, "Error: The upload was stopped before it completed.\n\nUser cabinet U006 may now "
                                     "be incomplete: repeat the operation to send it whole.");
    EXPECT_TRUE (manager.IsCabIncomplete (5));
    EXPECT_EQ (device.receivedCount (Op::cabirData), heardAtQuit);
    EXPECT_EQ (device.receivedCount (Op::editorDisconnect), 1);
}

// The device goes and comes back between two refreshes of the device list: the list never shows it gone and
// the port check finds it listed, but the port opened before is dead. The import stops at its first
// unanswered message; the user's retry goes out on the port opened again and reaches the device.
TEST_F (CutUploadHeartbeat, ARetryAfterAnImportThatLostItsAcknowledgementsReachesTheDevice)
{
    const auto cabinet = SimulatedXJ5::cabinetStream (107, SimulatedXJ5::cabinetWords (107));
    ASSERT_TRUE (manager.ImportUserCab (5, cabinet));
    ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::cabirData) > 10; }));
    device.unplug();
    device.plugIn();

    auto& import = manager.GetStateMachine (PM_IMPORT_USER_CAB);
    ASSERT_TRUE (runUntil ([&] { return ! import.IsTriggered(); }));
    EXPECT_TRUE (decisions.IsConnected());
    EXPECT_EQ (import.GetExitCode(), STATE_MACHINE_EXIT_TIMEOUT);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].text, "Error: The device stopped acknowledging the data. The upload was stopped "
                                     "before it completed.\n\nUser cabinet U006 may now be incomplete: repeat the "
                                     "operation to send it whole.");
    EXPECT_TRUE (manager.IsCabIncomplete (5));

    const int startsHeard = device.receivedCount (Op::cabirStart);
    ASSERT_TRUE (manager.ImportUserCab (5, cabinet));
    ASSERT_TRUE (runUntil ([&] { return ! import.IsTriggered(); }));
    EXPECT_EQ (device.receivedCount (Op::cabirStart), startsHeard + 1);
    EXPECT_EQ (import.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (device.uploadedCabinet (5), SimulatedXJ5::cabinetWords (107));
    EXPECT_FALSE (manager.IsCabIncomplete (5));
    EXPECT_EQ (prompt.shown.size(), 1u);
}
