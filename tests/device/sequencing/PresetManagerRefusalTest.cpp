#include "StateActionFixture.h"

// What a run does when the device answers one of its requests with a status that refuses it.

namespace
{
    struct RefusalCase
    {
        const char* machineName;
        PRESET_MACHINE machine;
        PRESET_STATE refusedState;
        juce::uint8 refusedOpcode;
        PRESET_CHANGE_CODE endCode;
        std::function<bool (StateActionFixture&)> trigger;
        // What a run that writes more than one thing wrote before the refusal, and what not.
        const char* lists = "";
    };

    struct PresetManagerRefusal : StateActionFixture
    {
        // Starts the case's run, has the device refuse the request of its state and runs it out.
        void runRefused (const RefusalCase& c, juce::uint8 status = 5)
        {
            prompt.shown.clear();
            codes.clear();
            ASSERT_TRUE (c.trigger (*this));
            auto& machine = manager.GetStateMachine (c.machine);
            ASSERT_TRUE (runUntil (
                [&]
                {
                    forwardPresetNumber();
                    return machine.GetState() == c.refusedState;
                },
                3000));

            const auto before = device.receivedCount (c.refusedOpcode);
            device.injectFault (SimulatedXJ5::Fault::refuse, status);
            ASSERT_TRUE (runUntil ([&] { return ! machine.IsTriggered(); }));
            for (int i = 0; i < 10; ++i)
                deliverCode();
            EXPECT_EQ (device.receivedCount (c.refusedOpcode), before + 1);
        }
    };
} // namespace

TEST_F (PresetManagerRefusal, ARefusedRequestFailsItsRunAndTellsTheUserWhatWasRefused)
{
    const RefusalCase cases[] = {
        { "Set Name", PM_SET_NAME, PS_PRESET_RENAME, SYSEX_SET_NAME, PCC_SET_NAME_END,
          [] (StateActionFixture& f)
          {
              f.manager.ChangePresetName ("Refused");
              return true;
          } },
        { "Change Scene", PM_CHANGE_SCENE, PS_SCENE_CHANGE, SYSEX_SET_SCENE, PCC_CHANGE_SCENE_END,
          [] (StateActionFixture& f) { return f.manager.ChangeScene (3); } },
        { "Set Param", PM_SET_PARAM, PS_SET_PARAM, SYSEX_PARAM_SET, PCC_SET_PARAM_END,
          [] (StateActionFixture& f) { return f.manager.SetParameter (106, 1, 4321); } },
        { "Set XY", PM_SET_XY, PS_EFFECT_SET_XY, SYSEX_XY, PCC_SET_XY_END,
          [] (StateActionFixture& f) { return f.manager.SetEffectXyState (108, XJ5::XY_STATE_Y); } },
        { "XY Clipboard", PM_XY_CLIPBOARD, PS_BLOCK_PASTE_MODIFIER, SYSEX_MODIFIER, PCC_XY_CLIPBOARD_PASTE_END,
          [] (StateActionFixture& f)
          {
              // The drive's modifier goes with its X set into the clipboard, and back with the paste.
              EXPECT_EQ (f.run ([&] { return f.manager.XYClipboard_Copy (106, XJ5::XY_STATE_X); }, PM_XY_CLIPBOARD),
                         STATE_MACHINE_EXIT_COMPLETED);
              return f.manager.XYClipboard_Paste (106, XJ5::XY_STATE_X);
          },
          "\n\nWritten: 123 parameter values.\n\nNot written: 1 modifier." },
        { "Load Preset", PM_LOAD_PRESET, PS_PRESET_QUERY_NAME, SYSEX_QUERY_NAME, PCC_LOAD_PRESET_END,
          [] (StateActionFixture& f) { return f.manager.LoadPresetData(); } },
        { "Initialization", PM_INITIALIZATION, PS_GET_CURRENT_PATCH_NUM, SYSEX_PATCHNUM, PCC_INITIALIZATION_END,
          [] (StateActionFixture& f) { return f.manager.InitializeManager(); } },
    };

    connectAndRead();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.machineName);
        runRefused (c);

        const auto& machine = manager.GetStateMachine (c.machine);
        EXPECT_EQ (machine.GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
        EXPECT_EQ (machine.GetLastCmdExecuted(), c.refusedState);
        ASSERT_FALSE (codes.empty());
        EXPECT_EQ (codes.back(), (Code { c.endCode, false, false }));
        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_EQ (prompt.shown[0].title, "XJ5-Edit");
        EXPECT_EQ (prompt.shown[0].text,
                   "Communication refused:\n\nXJ5-Edit was unable to complete the following communication request: "
                       + juce::String (c.machineName) + " : " + GetStringByValue (g_presetStateStrings, c.refusedState)
                       + "\n\nThe device refused the request (status 5)." + c.lists);
        EXPECT_FALSE (prompt.waitCursor);
        EXPECT_TRUE (settle());
    }

    // Without the device's answer to the preset-number query no preset is read.
    EXPECT_FALSE (manager.GetStateMachine (PM_LOAD_PRESET).IsTriggered());
}

// A refused placement is explained by the grid editor from the device manager's last error; a device
// without system information or a position answers with a status; quitting and identifying never fail.
TEST_F (PresetManagerRefusal, ARefusalThatIsPartOfAnOperationsCourseLetsTheRunComplete)
{
    const RefusalCase cases[] = {
        { "Resync Preset", PM_RESYNC_PRESET, PS_GET_POSITION, SYSEX_GET_POSITION, PCC_RESYNC_PRESET_END,
          [] (StateActionFixture& f) { return f.manager.UpdateFromResync(); } },
        { "Editor Disconnect", PM_EDITOR_DISCONNECT, PS_EDITOR_DISCONNECT, SYSEX_EDITOR_DISCONNECT,
          PCC_EDITOR_DISCONNECT_END, [] (StateActionFixture& f) { return f.manager.DisconnectEditor(); } },
        { "Query device version", PM_QUERY_DEVICE_VERSION, PS_QUERY_SYS_INFO, SYSEX_GET_SYSINFO,
          PCC_QUERY_DEVICE_VERSION_END, [] (StateActionFixture& f) { return f.manager.QueryDeviceVersion(); } },
    };

    connectAndRead();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.machineName);
        runRefused (c);

        EXPECT_EQ (manager.GetStateMachine (c.machine).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        ASSERT_FALSE (codes.empty());
        EXPECT_EQ (codes.back(), (Code { c.endCode, true, false }));
        EXPECT_TRUE (prompt.shown.empty());
        EXPECT_TRUE (settle());
    }
}

// A refused placement fails its run like any refusal, in one report that says what was not written and gives the
// grid editor's reason for the status where it has one; the report takes the status from the device manager,
// so that the grid editor does not tell of it again. A refusal of a write outside the grid gets no grid reason,
// and its status is not left for the grid editor to explain after a later grid operation either.
TEST_F (PresetManagerRefusal, ARefusalIsToldInOneReportWithTheGridEditorsReasonForARefusedGridWrite)
{
    manager.SetRefusalReasons ([] (juce::uint8 status)
                               { return status == 5 ? juce::String() : "Reason " + juce::String (status) + "."; });
    const RefusalCase insertBlock = {
        "Insert Block",       PM_INSERT_BLOCK,
        PS_EFFECT_INSERT,     SYSEX_PLACE_EFFECT,
        PCC_INSERT_BLOCK_END, [] (StateActionFixture& f) { return f.manager.InsertEffectAtGridOffset (20, 112); }
    };
    const RefusalCase setParam = {
        "Set Param",     PM_SET_PARAM,      PS_SET_PARAM,
        SYSEX_PARAM_SET, PCC_SET_PARAM_END, [] (StateActionFixture& f) { return f.manager.SetParameter (106, 1, 4321); }
    };
    const struct
    {
        RefusalCase refusal;
        juce::uint8 status;
        const char* report; // after the request's name
    } cases[] = {
        { insertBlock, 11,
          "Insert Block : effect_insert\n\nThe device refused the request (status 11).\n\nReason 11.\n\n"
          "Not written: 1 block placement." },
        { insertBlock, 13,
          "Insert Block : effect_insert\n\nThe device refused the request (status 13).\n\nReason 13.\n\n"
          "Not written: 1 block placement." },
        { insertBlock, 5,
          "Insert Block : effect_insert\n\nThe device refused the request (status 5).\n\n"
          "Not written: 1 block placement." },
        { setParam, 13, "Set Param : set_param\n\nThe device refused the request (status 13)." },
    };

    connectAndRead();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.report);
        runRefused (c.refusal, c.status);

        EXPECT_EQ (manager.GetStateMachine (c.refusal.machine).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
        ASSERT_FALSE (codes.empty());
        EXPECT_EQ (codes.back(), (Code { c.refusal.endCode, false, false }));
        ASSERT_EQ (prompt.shown.size(), 1u);
        EXPECT_EQ (prompt.shown[0].text,
                   "Communication refused:\n\nXJ5-Edit was unable to complete the following communication request: "
                       + juce::String (c.report));
        EXPECT_EQ (manager.GetLastError(), 0);
        EXPECT_EQ (device.gridCell (20).effectId, 0);
        EXPECT_TRUE (settle());
    }
}
