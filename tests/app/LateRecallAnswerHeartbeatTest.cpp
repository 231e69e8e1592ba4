// A click's recall whose first send timed out and whose send again the device refused: the run ends with the refusal's
// report and the program reads the device's preset. The device may have loaded the recalled preset at the first send
// (its answer lost), may load it later (slow), or may never have heard it; its late answer may come as the answer to
// the program's read. Meanwhile a bundle imported into the edit buffer is pending for the user's save. On the
// program's heartbeat against the simulated XJ5, with the automatic pause on (as installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

struct LateRecallAnswer : HeartbeatFixture
{
    using Fault = SimulatedXJ5::Fault;

    static constexpr int bundleSlot = 30;

    LateRecallAnswer() { startInAnswerOrder(); }

    // A row of a table: the preference it tries, the device on preset 0 as the program knows it, past the time any
    // answer the row before still expected could come, and a bundle imported into the edit buffer, pending.
    bool startRowWithBundle (bool pauseOnDeviceChanges)
    {
        autoPause = pauseOnDeviceChanges;
        clock.advance (6100);
        device.changePresetOnPanel (0);
        if (! settleResuming() || shown() != 0)
            return false;
        const bool imported = manager.PresetBundle_Import (0, 0, 0b0001, { &bundlePreset, &bundleCabinet })
                              && runToEnd (PM_IMPORT_PRESET_CAB_BUNDLE) && settleResuming()
                              && manager.PresetBundle_HasData() && device.editBufferData() == bundleValues;
        prompt.shown.clear();
        // Preset changes closer than 1001 ms apart are refused.
        clock.advance (1100);
        return imported;
    }

    // Arms `fault` on the next request of `opcode` and runs until the device has heard that request.
    bool strikeNext (Fault fault, juce::uint8 opcode)
    {
        const int before = device.receivedCount (opcode);
        device.injectFaultOn (fault, opcode);
        return runUntil ([&] { return device.receivedCount (opcode) > before; });
    }

    juce::String alerts() const
    {
        juce::String text;
        for (const auto& shown : prompt.shown)
            text << "\n--- alert:\n" << shown.text;
        return text;
    }

    const std::vector<juce::uint32> bundleValues = SimulatedXJ5::presetValues (700, "BUNDLE");
    juce::MemoryBlock bundlePreset = SimulatedXJ5::presetStream (0, 0, bundleValues);
    juce::MemoryBlock bundleCabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
};

// The user clicks a preset with a bundle pending; the click's first send times out and its send again is refused.
// Wherever the device went, and however it said so, the program shows the preset the device holds, and offers the
// bundle for saving only while the edit buffer surely holds it: a bundle save stores the bundle or nothing. (A
// re-select of the preset shown whose first send the device carried out, its answer lost or coming in place of the
// read's, left the bundle pending: the bundle's save stored preset 0 as reloaded from its slot, as if it were the
// bundle.) The mirrors: a click of another preset whose slow load comes after the read, while the read's answer is on
// its way, or before the send again; the device's own panel move after a click it never heard; and a click refused at
// its only send, which changed nothing and keeps the bundle.
TEST_F (LateRecallAnswer, ABundleSaveAfterAClickWhoseRetryWasRefusedStoresTheBundleOrNothing)
{
    enum class Late
    {
        none,         // nothing comes after the read
        inReadsPlace, // the held answer goes out as the device hears the read, whose own answer is lost
        beforeRead,   // the held answer goes out as the device hears the read, the read's own answer after it
        afterRead,    // the slow load comes once the read was answered
        duringRead,   // the slow load comes while the read's answer, given at once, is held on its way
        beforeRetry,  // the slow load comes after the first send's time-out, before the send again
        panel,        // the device's panel goes to the clicked preset once the read was answered
    };
    const struct
    {
        const char* name;
        int clicked;
        Fault first;
        bool retried; // the first send timed out; else it is the one refused
        Late late;
        int holds;
        bool bundleKept;
    } cases[] = {
        { "a re-select of preset 0, its late answer in place of the read's", 0, Fault::delay, true, Late::inReadsPlace,
          0, false },
        { "a re-select of preset 0, its answer lost", 0, Fault::drop, true, Late::none, 0, false },
        { "a re-select of preset 0, its late answer before the read's", 0, Fault::delay, true, Late::beforeRead, 0,
          false },
        { "a click of preset 5, slow to load after the read", 5, Fault::slowLoad, true, Late::afterRead, 5, false },
        { "a click of preset 5, slow to load while the read's answer is late", 5, Fault::slowLoad, true,
          Late::duringRead, 5, false },
        { "a click of preset 5, slow to load before the send again", 5, Fault::slowLoad, true, Late::beforeRetry, 5,
          false },
        { "a click of preset 5 never heard, the panel goes there", 5, Fault::unheard, true, Late::panel, 5, false },
        { "a re-select of preset 0 refused at its only send", 0, Fault::refuse, false, Late::none, 0, true },
    };

    for (const bool pauseOnDeviceChanges : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRowWithBundle (pauseOnDeviceChanges));

            if (c.late == Late::inReadsPlace || c.late == Late::duringRead)
                device.injectFaultOn (c.late == Late::inReadsPlace ? Fault::drop : Fault::delay, Op::patchNum);
            const int readsBefore = device.receivedCount (Op::patchNum);
            const int recallsBefore = device.receivedCount (Op::recallPatch);
            ASSERT_TRUE (manager.ChangePreset (c.clicked, false, false));
            const auto firstSentAt = clock.getMillisecondCounter();
            ASSERT_TRUE (strikeNext (c.first, Op::recallPatch));
            if (c.late == Late::beforeRetry)
            {
                ASSERT_TRUE (runUntil (
                    [&]
                    {
                        return QORMillisecondClock::distance (clock.getMillisecondCounter(), firstSentAt)
                               > DeviceManager::requestTimeoutMs + 2 * tickMs;
                    }));
                ASSERT_EQ (device.receivedCount (Op::recallPatch), recallsBefore + 1) << "sent again already";
                device.releaseDelayed();
            }
            if (c.retried)
            {
                ASSERT_TRUE (strikeNext (Fault::refuse, Op::recallPatch));
            }
            ASSERT_TRUE (runToEnd (PM_CHANGE_PRESET));
            EXPECT_NE (machine (PM_CHANGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
            if (c.late == Late::duringRead)
            {
                ASSERT_TRUE (runUntil ([&] { return device.receivedCount (Op::patchNum) > readsBefore; }));
                device.releaseDelayed();
            }
            ASSERT_TRUE (settleOrPause());

            if (c.late == Late::afterRead)
                device.releaseDelayed();
            if (c.late == Late::panel)
                device.changePresetOnPanel (c.clicked);
            ASSERT_TRUE (settleResuming());
            ASSERT_FALSE (device.holdsDelayed());

            ASSERT_EQ (device.currentPreset(), c.holds);
            EXPECT_EQ (shown(), c.holds);
            EXPECT_EQ (manager.PresetBundle_HasData(), c.bundleKept);

            // The user saves the bundle wherever it is still offered: the slot gets the bundle's preset, or nothing.
            const auto storesBefore = device.receivedCount (Op::savePatch);
            if (manager.PresetBundle_HasData())
            {
                manager.PresetBundle_Save (0, bundleSlot, 7, true, PresetManager::bundleCabLeftAsIs, false,
                                           PresetManager::bundleCabLeftAsIs, false, PresetManager::bundleCabLeftAsIs,
                                           false);
                ASSERT_TRUE (runToEnd (PM_SAVE_PRESET_CAB_BUNDLE) && settleResuming());
            }
            if (device.receivedCount (Op::savePatch) > storesBefore)
            {
                EXPECT_TRUE (device.presetData (bundleSlot) == bundleValues)
                    << "the bundle's save stored preset " << device.currentPreset()
                    << "'s edit buffer as the bundle into slot " << bundleSlot << alerts();
            }
        }
}
