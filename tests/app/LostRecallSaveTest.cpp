// A preset click whose recall the device never heard, while the user turns the panel to that very preset (the
// device's notice of its own move is no answer to the lost send), or whose first send the device is slow to carry
// out. The click sends the recall again; the device is slow to load for a send and answers the next at once, and
// the notice that answers Brek-Manage's own recall of the slot may be taken for the click's.
// Brek-Manage's save asked meanwhile must not paste before the slow send's load, which would empty the edit buffer
// under it and store the preset the slot held before instead of the one the user saved. Seen by the heartbeat with the
// automatic pause on (as installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

namespace
{
    constexpr int savedSlot = 5;
    // The slow send's load comes this long after the device heard it: past the click's next send, within the
    // window in which that send may still be answered.
    constexpr juce::uint32 slowLoadMs = 5000;
    const juce::String managedName = "Kept Name";

    struct Case
    {
        const char* name;
        bool autoPause;
        bool firstSendLost;            // else the first send is the slow one
        int panelPreset;               // where the user turns the panel as the first recall goes out, if anywhere
        bool sendAgainRefused = false; // the device, busy with the slow send, refuses the send again
    };
} // namespace

struct LostRecallSave : HeartbeatFixture, ::testing::WithParamInterface<Case>
{
    LostRecallSave()
    {
        autoPause = GetParam().autoPause;
        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
        prompt.shown.clear();
    }
};

// Slot 5 gets the preset the user saved under its new name, or the save stops with an alert and slot 5 keeps its
// own: never the preset slot 5 held, stored as if it were the user's.
TEST_P (LostRecallSave, BrekManagesSaveStoresThePresetTheUserSavedWhileTheClicksRecallIsSentAgain)
{
    const auto values = SimulatedXJ5::presetValues (800, "MANAGED");
    const auto stream = SimulatedXJ5::presetStream (0, 0, values);

    if (GetParam().firstSendLost)
        device.injectFaultOn (SimulatedXJ5::Fault::unheard, Op::recallPatch);
    device.injectFaultOn (SimulatedXJ5::Fault::slowLoad, Op::recallPatch);
    if (GetParam().sendAgainRefused)
        device.injectFaultOn (SimulatedXJ5::Fault::refuse, Op::recallPatch);
    ASSERT_TRUE (manager.ChangePreset (savedSlot, false, false));
    ASSERT_TRUE (manager.ManagePreset (savedSlot, &stream, &managedName));
    const auto sentBefore = device.received().size();
    ASSERT_TRUE (runUntil ([&] { return device.received().size() > sentBefore; }));
    if (GetParam().panelPreset >= 0)
        device.changePresetOnPanel (GetParam().panelPreset);

    ASSERT_TRUE (runReleasingHeld (slowLoadMs, [&] { return ! machine (PM_MANAGE_PRESET).IsTriggered(); }));
    if (machine (PM_MANAGE_PRESET).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED)
    {
        // The click's refused send again is told; nothing else.
        EXPECT_EQ (prompt.shown.size(), GetParam().sendAgainRefused ? 1u : 0u);
        EXPECT_EQ (device.presetName (savedSlot), managedName);
        EXPECT_TRUE (device.presetData (savedSlot) == SimulatedXJ5::presetValues (800, managedName));
    }
    else
    {
        EXPECT_FALSE (prompt.shown.empty());
        EXPECT_EQ (device.presetName (savedSlot), "Preset 005");
    }
}

INSTANTIATE_TEST_SUITE_P (PanelAndPause,
                          LostRecallSave,
                          ::testing::Values (Case { "toTheClickedPresetWithThePause", true, true, savedSlot },
                                             Case { "toTheClickedPresetWithoutThePause", false, true, savedSlot },
                                             Case { "slowFirstSendWithThePause", true, false, -1 },
                                             Case { "slowFirstSendWithoutThePause", false, false, -1 },
                                             Case { "slowFirstSendRefusedAgainWithThePause", true, false, -1, true },
                                             Case { "slowFirstSendRefusedAgainWithoutThePause", false, false, -1,
                                                    true },
                                             Case { "toAnotherPresetWithThePause", true, true, 7 },
                                             Case { "toAnotherPresetWithoutThePause", false, true, 7 }),
                          [] (const auto& param) { return std::string (param.param.name); });
