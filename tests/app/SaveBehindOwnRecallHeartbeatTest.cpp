// The strip's Save asked while the program's own recall of another preset (the bank manager's, or its recall as it
// closes) is on its way, and the device's notice of that preset comes late: the device has taken the recall and holds
// the other preset, though the program still shows the one the user saved. The Save must not store the recalled
// preset into the slot shown: it stops and says so, and the slot keeps its own. A recall of the preset shown moves
// nothing: the Save completes. On the program's heartbeat against the simulated XJ5, with the automatic pause on (as
// installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"

// Named apart: the unity batches put this file together with others.
namespace
{
    struct SaveBehindRecallCase
    {
        const char* name;
        bool autoPause;
        int recalled;          // the preset the program's own recall asks for; the program shows 0
        bool askedAfterAnswer; // the Save is asked once the device took the recall, else as it is asked
    };
} // namespace

struct SaveBehindOwnRecall : HeartbeatFixture, ::testing::WithParamInterface<SaveBehindRecallCase>
{
    SaveBehindOwnRecall()
    {
        autoPause = GetParam().autoPause;
        startInAnswerOrder();
    }
};

TEST_P (SaveBehindOwnRecall, TheStripsSaveDoesNotStoreThePresetTheProgramsOwnRecallLoadedIntoTheSlotShown)
{
    device.setPresetName (0, "Kept");
    const auto kept = device.presetData (0);
    const int recalled = GetParam().recalled;
    device.injectFaultOn (SimulatedXJ5::Fault::lastHeld, Op::recallPatch);
    ASSERT_TRUE (manager.RecallPreset (0, (juce::uint8) recalled));
    if (GetParam().askedAfterAnswer)
    {
        ASSERT_TRUE (runToEnd (PM_RECALL_PRESET));
        ASSERT_EQ (device.currentPreset(), recalled);
        ASSERT_TRUE (device.holdsDelayed()) << "the notice of the recall came already";
    }
    ASSERT_TRUE (manager.SavePreset (0, 0));
    ASSERT_TRUE (runToEnd (PM_SAVE_PRESET));

    // The device's late notice, then whatever the program does about it.
    device.releaseDelayed();
    ASSERT_TRUE (settleOrPause());

    const bool completed = machine (PM_SAVE_PRESET).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED;
    if (recalled != 0)
    {
        EXPECT_TRUE (device.presetData (0) == kept) << "slot 0 got preset " << recalled;
        EXPECT_FALSE (completed);
        ASSERT_FALSE (prompt.shown.empty());
        EXPECT_TRUE (prompt.shown[0].text.contains ("Save Preset")
                     && prompt.shown[0].text.contains ("The change to preset 005 asked for before the save"))
            << prompt.shown[0].text;
    }
    else
    {
        EXPECT_TRUE (completed);
        EXPECT_TRUE (prompt.shown.empty());
        EXPECT_TRUE (device.presetData (0) == kept);
    }
}

INSTANTIATE_TEST_SUITE_P (
    RecallAndPause,
    SaveBehindOwnRecall,
    ::testing::Values (SaveBehindRecallCase { "askedAsTheRecallWithThePause", true, 5, false },
                       SaveBehindRecallCase { "askedAsTheRecallWithoutThePause", false, 5, false },
                       SaveBehindRecallCase { "askedOnceTheRecallIsTakenWithThePause", true, 5, true },
                       SaveBehindRecallCase { "askedOnceTheRecallIsTakenWithoutThePause", false, 5, true },
                       SaveBehindRecallCase { "ofThePresetShownAskedAsTheRecallWithThePause", true, 0, false },
                       SaveBehindRecallCase { "ofThePresetShownAskedAsTheRecallWithoutThePause", false, 0, false },
                       SaveBehindRecallCase { "ofThePresetShownAskedOnceTakenWithThePause", true, 0, true },
                       SaveBehindRecallCase { "ofThePresetShownAskedOnceTakenWithoutThePause", false, 0, true }),
    [] (const auto& param) { return std::string (param.param.name); });
