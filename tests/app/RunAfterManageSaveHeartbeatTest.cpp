// Brek-Manage's save into slot 5 leaves the device on 5 while the program shows 0, until the bank manager, closing,
// recalls the preset shown. The user's strip Save, knob turn or import asked in between waits for that recall and is
// then done on the preset shown: the program's own move of the device is no reason to stop it. Mirrors: the closing
// recall refused (the device stays on 5), the run stops, writes nothing and says so without blaming the device; the
// device's own panel move during the wait stops it as a move of the device. On the program's heartbeat against the
// simulated XJ5, with the automatic pause on (as installed) and off.

#include "HeartbeatFixture.h"

#include "device/sequencing/PresetStates.h"
#include "support/Opcodes.h"
#include "support/SysexFrames.h"

#include <vector>

// Named apart: the unity batches put this file together with others.
namespace AfterManage
{
    enum class Run
    {
        stripSave,
        turn,
        import
    };

    enum class Closing
    {
        taken,   // the device carries out the closing recall
        refused, // the device refuses it and stays on the managed slot
        panel    // the device's panel goes to another preset before the closing recall is carried out
    };

    struct RunAfterManageCase
    {
        std::string name;
        bool autoPause;
        Run run;
        Closing closing;
    };

    std::vector<RunAfterManageCase> RunAfterManageCases()
    {
        std::vector<RunAfterManageCase> cases;
        for (const auto& [run, runName] :
             { std::pair { Run::stripSave, "stripSave" }, { Run::turn, "turn" }, { Run::import, "import" } })
            for (const auto& [closing, closingName] : { std::pair { Closing::taken, "ClosingRecallTaken" },
                                                        { Closing::refused, "ClosingRecallRefused" },
                                                        { Closing::panel, "PanelMoveDuringTheWait" } })
                for (const bool autoPause : { true, false })
                    cases.push_back (
                        { std::string (runName) + closingName + (autoPause ? "WithThePause" : "WithoutThePause"),
                          autoPause, run, closing });
        return cases;
    }

    bool Writes (const SimulatedXJ5::Heard& h)
    {
        const auto opcode = h.opcode();
        return (opcode == Op::paramSet && SysexTest::septetField (h.message, 13, 1) != 0)
               || opcode == Op::setParamDirect || opcode == Op::patchStart || opcode == Op::patchData
               || opcode == Op::patchEnd || opcode == Op::savePatch;
    }
} // namespace AfterManage

struct RunAfterManageSave : HeartbeatFixture, ::testing::WithParamInterface<AfterManage::RunAfterManageCase>
{
    using Run = AfterManage::Run;
    using Closing = AfterManage::Closing;
    static constexpr int managedSlot = 5, panelPreset = 7;
    static constexpr juce::uint16 turnedBlock = 106, turnedParam = 10, turnedValue = 1234;

    RunAfterManageSave()
    {
        autoPause = GetParam().autoPause;
        startInAnswerOrder();
    }
};

TEST_P (RunAfterManageSave, ARunAskedAsTheBankManagersSaveEndsIsDoneOnThePresetShownOnceItsClosingRecallIsTaken)
{
    const auto& c = GetParam();
    device.setPresetName (0, "Kept");
    const auto kept = device.presetData (0);

    const auto managed = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (800, "MANAGED"));
    const juce::String managedName = "Managed";
    ASSERT_TRUE (manager.ManagePreset (managedSlot, &managed, &managedName));
    ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
    ASSERT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
    ASSERT_EQ (device.currentPreset(), managedSlot);
    ASSERT_EQ (shown(), 0);

    // The bank manager closes: it reads the names it wrote and recalls the preset shown. The user's run is asked in the
    // same moment, before the recall goes out.
    if (c.closing == Closing::refused)
        device.injectFaultOn (SimulatedXJ5::Fault::refuse, Op::recallPatch);
    manager.RefreshPresetNames (127, 127);
    ASSERT_TRUE (manager.RecallPreset (0, 0));

    const auto writesFrom = device.heardCount();
    const auto imported = SimulatedXJ5::presetValues (600, "IMPORTED");
    const auto importStream = SimulatedXJ5::presetStream (0, 0, imported);
    const auto id = c.run == Run::stripSave ? PM_SAVE_PRESET : c.run == Run::turn ? PM_SET_PARAM : PM_PASTE_PRESET;
    switch (c.run)
    {
        case Run::stripSave: ASSERT_TRUE (manager.SavePreset (0, 0)); break;
        case Run::turn: ASSERT_TRUE (manager.SetParameter (turnedBlock, turnedParam, turnedValue)); break;
        case Run::import: ASSERT_TRUE (manager.PastePreset (127, 127, &importStream, false)); break;
    }
    if (c.closing == Closing::panel)
        device.changePresetOnPanel (panelPreset);

    ASSERT_TRUE (settleResuming());
    ASSERT_FALSE (machine (id).IsTriggered());

    const bool completed = machine (id).GetExitCode() == STATE_MACHINE_EXIT_COMPLETED;
    const auto writes = device.heard (writesFrom);
    const auto written = std::count_if (writes.begin(), writes.end(), AfterManage::Writes);
    if (c.closing == Closing::taken)
    {
        EXPECT_TRUE (completed);
        EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
        EXPECT_EQ (device.currentPreset(), 0);
        EXPECT_EQ (shown(), 0);
        for (const auto& h : writes)
        {
            if (AfterManage::Writes (h))
            {
                EXPECT_EQ (h.preset, 0) << "a write of opcode " << (int) h.opcode() << " landed in another preset";
            }
        }
        switch (c.run)
        {
            case Run::stripSave:
                EXPECT_EQ (std::count_if (writes.begin(), writes.end(),
                                          [] (const auto& h) { return h.opcode() == Op::savePatch; }),
                           1)
                    << "the strip's Save stored nothing";
                EXPECT_TRUE (device.presetData (0) == kept);
                break;
            case Run::turn: EXPECT_EQ (device.parameterValue (turnedBlock, turnedParam), turnedValue); break;
            case Run::import: EXPECT_TRUE (device.editBufferData() == imported); break;
        }
        return;
    }

    // Stopped, with nothing written, and said so: a move of the device only when the device made it.
    EXPECT_FALSE (completed);
    EXPECT_EQ (written, 0) << "the run wrote into preset " << device.currentPreset();
    EXPECT_TRUE (device.presetData (0) == kept);
    const char* request = c.run == Run::stripSave ? "Save Preset" : c.run == Run::turn ? "Set Param" : "Paste Preset";
    const auto told = std::find_if (prompt.shown.begin(), prompt.shown.end(),
                                    [&] (const auto& alert) { return alert.text.contains (request); });
    ASSERT_NE (told, prompt.shown.end()) << "stopped with no alert";
    const auto& report = told->text;
    const bool blamesDevice = report.contains ("The device changed to another preset or scene during the");
    EXPECT_EQ (blamesDevice, c.closing == Closing::panel) << report;
    if (c.closing == Closing::refused)
    {
        EXPECT_TRUE (report.contains ("The device holds preset 005, not the preset the")) << report;
    }
    EXPECT_EQ (shown(), device.currentPreset());
}

INSTANTIATE_TEST_SUITE_P (RunAndPause,
                          RunAfterManageSave,
                          ::testing::ValuesIn (AfterManage::RunAfterManageCases()),
                          [] (const auto& param) { return param.param.name; });
