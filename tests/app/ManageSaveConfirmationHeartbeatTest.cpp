// Brek-Manage's save recalls the slot, pastes the preset into the edit buffer, waits up to 2000 ms for the device's
// notice that confirms the paste, renames and stores. When that wait ends without the notice (it was cut off the
// stream end's answer, or comes late), a notice of the slot's preset that comes before the store cannot be told from
// the panel re-selecting it, which reloads the edit buffer: the save must not store what may be the slot's old preset
// and report success. On the program's heartbeat against the simulated XJ5, with the automatic pause on (as
// installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

#include <vector>

// Named apart: the unity batches put this file together with others.
namespace ManageSaveConfirmation
{
    enum class Confirmation
    {
        onTime,        // the notice comes with the stream end's answer
        lateInWait,    // 1000 ms late, within the save's wait for it
        lateAfterWait, // once the wait is over, and nothing else happens
        cutThenPanel,  // cut off the answer; the panel re-selects the slot once the wait is over
    };
} // namespace ManageSaveConfirmation

struct ManageSaveConfirmationTest : HeartbeatFixture
{
    using Confirmation = ManageSaveConfirmation::Confirmation;
    static constexpr int slot = 5;
    static constexpr int waitIndex = 5; // the wait for the paste's confirmation, after the recall's and the paste's

    ManageSaveConfirmationTest() { startInAnswerOrder(); }

    bool pastTheWait() const
    {
        const auto& save = machine (PM_MANAGE_PRESET);
        return ! save.IsTriggered() || save.GetCurrentStateIndex() > waitIndex;
    }

    juce::String alerts() const
    {
        juce::String text;
        for (const auto& shown : prompt.shown)
            text << "\n--- alert:\n" << shown.text;
        return text;
    }
};

// The confirmation cut, and the panel's re-select of the slot once the wait is over: the save stops before it stores,
// says the device announced its preset again, and the slot keeps what it held. (Before, the re-select's notice was
// taken for the paste's late confirmation and the save stored the reloaded edit buffer, reporting success.) The
// mirrors: the confirmation on time, or late within the wait, stores what was pasted with no alert; a confirmation that
// comes only after the wait looks just like that re-select, and stops the save the same way (the price of not storing a
// reloaded edit buffer). The program's own notice pauses nothing.
TEST_F (ManageSaveConfirmationTest, ANoticeOfTheSlotOnceTheWaitForThePastesConfirmationIsOverStopsTheStore)
{
    using Fault = SimulatedXJ5::Fault;
    struct Case
    {
        const char* name;
        Confirmation confirmation;
        bool stores;
    };
    const Case cases[] = {
        { "the confirmation on time", Confirmation::onTime, true },
        { "the confirmation 1000 ms late, in the wait", Confirmation::lateInWait, true },
        { "the confirmation after the wait", Confirmation::lateAfterWait, false },
        { "the confirmation cut, the panel re-selects the slot", Confirmation::cutThenPanel, false },
    };

    const juce::String managedName = "Managed";
    int row = 0;
    for (const auto& c : cases)
        for (const bool pauseOnDeviceChanges : { true, false })
        {
            // Each row pastes a preset of its own, so that the slot tells whether this row stored.
            const auto managed = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (800 + ++row, "MANAGED"));
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRowOnPresetZero (pauseOnDeviceChanges));
            device.setPresetName (slot, "Kept");
            const auto kept = device.presetData (slot);
            const int stores = device.receivedCount (Op::savePatch);

            if (c.confirmation == Confirmation::cutThenPanel)
                device.injectFaultOn (Fault::truncate, Op::patchEnd);
            else if (c.confirmation != Confirmation::onTime)
                device.injectFaultOn (Fault::lastHeld, Op::patchEnd);
            ASSERT_TRUE (manager.ManagePreset (slot, &managed, &managedName));

            if (c.confirmation == Confirmation::lateInWait)
            {
                ASSERT_TRUE (runUntil ([&] { return device.holdsDelayed(); }));
                const auto until = clock.getMillisecondCounter() + 1000;
                ASSERT_TRUE (runUntil ([&] { return clock.getMillisecondCounter() >= until; }));
                device.releaseDelayed();
            }
            else if (c.confirmation != Confirmation::onTime)
            {
                ASSERT_TRUE (runUntil ([&] { return pastTheWait(); }));
                ASSERT_TRUE (machine (PM_MANAGE_PRESET).IsTriggered());
                if (c.confirmation == Confirmation::lateAfterWait)
                    device.releaseDelayed();
                else
                    device.changePresetOnPanel (slot);
            }
            ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
            ASSERT_TRUE (settleResuming());

            if (c.stores)
            {
                EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED) << alerts();
                EXPECT_EQ (device.receivedCount (Op::savePatch), stores + 1);
                EXPECT_TRUE (device.presetData (slot) != kept);
                EXPECT_TRUE (prompt.shown.empty()) << alerts();
            }
            else
            {
                EXPECT_EQ (device.receivedCount (Op::savePatch), stores) << "the reloaded edit buffer was stored";
                EXPECT_TRUE (device.presetData (slot) == kept);
                EXPECT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                EXPECT_EQ (prompt.shown.size(), 1u) << alerts();
                EXPECT_TRUE (alerts().contains ("The device announced its preset again")) << alerts();
            }
            EXPECT_FALSE (engine.IsOutgoingPaused());
        }
}
