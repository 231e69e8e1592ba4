// The reads that bring the device and its preset into the editor as it connects: the system information, then the
// preset's block states, grid, parameter values, name and tempo. An answer cut short (its last message missing) or
// garbled (its payload gone) is sent again, as an unanswered read is; a read refused, or still unreadable at its last
// send, fails the run with a report of what could not be read instead of ending as done with the editor showing
// what it held before. Seen by the heartbeat with the automatic pause on (as installed) and off.

#include "HeartbeatFixture.h"

#include "support/Opcodes.h"
#include "support/SysexFrames.h"

#include <map>
#include <tuple>

namespace
{
    using Fault = SimulatedXJ5::Fault;

    constexpr int ampValue = 7, tempoToUse = 1, tempo = 120;

    // One read and how the test finds it among the device's requests: the `occurrence`-th of its opcode from the
    // connection's start, and for a parameter read the block and parameter it asks for.
    struct Read
    {
        const char* what;
        juce::uint8 opcode;
        int occurrence;
        const char* state; // the state's name in the reports
        int effectId = -1, paramId = -1;
    };

    const Read reads[] = {
        { "system information", Op::getSysInfo, 0, "query_sys_info" },
        { "block states", Op::queryStates, 0, "preset_query_states" },
        { "grid", Op::getGrid, 0, "preset_query_grid" },
        { "amp type value", Op::paramSet, 0, "preset_query_amp1", 106, 0 },
        { "left cabinet value", Op::paramSet, 1, "preset_query_cab1_l", 108, 0 },
        { "tempo to use value", Op::paramSet, 3, "query_tempo_to_use", 141, 33 },
        { "preset name", Op::queryName, 0, "preset_query_name" },
        { "tempo", Op::bpm, 0, "query_tempo" },
    };

    void PrintTo (const Read& read, std::ostream* out)
    {
        *out << read.what;
    }

    bool IsSystemInformation (const Read& read)
    {
        return read.opcode == Op::getSysInfo;
    }

    // The change codes the sequencer posted, as its listeners get them.
    struct CodeRecorder final : juce::ChangeListener
    {
        explicit CodeRecorder (PresetManager& sequencer) : m_sequencer (sequencer)
        {
            m_sequencer.addChangeListener (this);
        }
        ~CodeRecorder() override { m_sequencer.removeChangeListener (this); }

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            bool ok = false;
            const int code = m_sequencer.getChangeCode (&ok, nullptr);
            if (code == PCC_LOAD_PRESET_END)
                loadEnds.push_back (ok);
        }

        std::vector<bool> loadEnds; // ok of each end of "Load Preset"

    private:
        PresetManager& m_sequencer;
    };
} // namespace

struct LoadPresetReads : HeartbeatFixture, ::testing::WithParamInterface<std::tuple<Read, Fault, bool>>
{
    LoadPresetReads()
    {
        device.setParameter (106, 0, ampValue);
        device.setParameter (141, 33, tempoToUse);
        device.setGridCell (17, { 108, 1 });
        prompt.shown.clear();
    }

    // Connects again, as the window does once the ports are open: the device is queried, and the initialisation reads
    // the preset the device holds. The reads this fixture's own start made are forgotten first.
    bool connect()
    {
        heardFrom = device.heardCount();
        autoPause = std::get<2> (GetParam());
        if (! manager.QueryDeviceVersion() || ! settleResuming())
            return false;
        if (machine (PM_QUERY_DEVICE_VERSION).GetExitCode() != STATE_MACHINE_EXIT_COMPLETED)
            return true; // the program does not initialise a device whose query failed
        return manager.InitializeManager() && settleResuming();
    }

    // Arms `fault` on the read's next `sends` requests.
    void strike (const Read& read, Fault fault, int sends = 1)
    {
        for (int send = 0; send < sends; ++send)
            device.injectFaultOn (fault, read.opcode, read.occurrence + send);
    }

    // The device's requests of the read since the connection began: the one struck first, and those after it that are
    // the same request.
    std::vector<SimulatedXJ5::Heard> sendsOf (const Read& read)
    {
        std::vector<SimulatedXJ5::Heard> sends;
        for (const auto& heard : device.heard (heardFrom))
            if (heard.opcode() == read.opcode
                && (sends.empty() ? heard.faulted
                                  : heard.message.getRawDataSize() == sends[0].message.getRawDataSize()
                                        && std::memcmp (heard.message.getRawData(), sends[0].message.getRawData(),
                                                        (size_t) heard.message.getRawDataSize())
                                               == 0))
                sends.push_back (heard);
        return sends;
    }

    // The editor shows what the device holds: its system information, and the preset's block states, grid, values,
    // name and tempo.
    void expectMirrorOfDevice()
    {
        QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo;
        EXPECT_TRUE (manager.getSystemInformation (sysInfo));
        EXPECT_EQ (sysInfo.factoryCabCount, SimulatedXJ5::factoryCabs);
        EXPECT_EQ (sysInfo.userCabCount, SimulatedXJ5::userCabs);

        QORGrid grid;
        manager.GetGrid (grid);
        EXPECT_TRUE (grid.FindEffectId (113) && grid.FindEffectId (108)) << "the grid";

        auto side = XJ5::XY_STATE_Y;
        EXPECT_TRUE (manager.GetEffectXYState (113, side)) << "the block states";
        EXPECT_EQ (side, XJ5::XY_STATE_X);

        PARAM_VALUE_RECORD amp;
        EXPECT_TRUE (effects.GetCurrentValue (106, 0, XJ5::XY_STATE_X, amp));
        EXPECT_EQ (amp.value, ampValue);
        EXPECT_EQ (manager.GetPresetTempoToUse(), tempoToUse);
        EXPECT_EQ (manager.GetPresetTempo(), tempo);

        juce::String name;
        manager.getCurrentPresetName (name);
        EXPECT_EQ (name.trimEnd(), device.editContent().name.trimEnd());
    }

    size_t heardFrom = 0;
    CodeRecorder codes { manager };
};

// A read whose answer comes cut short or garbled is sent again, once, and the good answer to that send is taken in:
// the connection ends with "Load Preset" done, the editor showing what the device holds, and no alert. (A garbled
// answer ended the read as done: the editor showed an empty grid, no name, values 0, tempo 0 or no cabinet slots,
// with no alert and no read again.) A refused read fails "Load Preset" with the device's refusal reported and is not
// sent again; a device without system information refuses that read, and the connection goes on without it.
TEST_P (LoadPresetReads, AFaultyAnswerIsReadAgainOrReported)
{
    const auto& [read, fault, pause] = GetParam();
    ASSERT_FALSE (device.editContent().name.trim().isEmpty());

    strike (read, fault);
    ASSERT_TRUE (connect());

    const auto sends = sendsOf (read);
    ASSERT_FALSE (sends.empty()) << "the fault struck no read";
    if (read.effectId >= 0)
    {
        ASSERT_EQ ((int) SysexTest::septetField (sends[0].message, 6, 2), read.effectId);
        ASSERT_EQ ((int) SysexTest::septetField (sends[0].message, 8, 2), read.paramId);
    }

    if (fault != Fault::refuse)
    {
        EXPECT_EQ (sends.size(), 2u) << "the read and one again";
        EXPECT_EQ (machine (PM_LOAD_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_EQ (codes.loadEnds, std::vector<bool> { true });
        EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
        expectMirrorOfDevice();
        return;
    }

    EXPECT_EQ (sends.size(), 1u) << "a refused read is not sent again";
    if (IsSystemInformation (read))
    {
        QORSysexMsg::PAYLOAD_GET_SYSINFO sysInfo;
        EXPECT_FALSE (manager.getSystemInformation (sysInfo));
        EXPECT_EQ (machine (PM_LOAD_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
        EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
        return;
    }

    EXPECT_EQ (machine (PM_LOAD_PRESET).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_EQ (codes.loadEnds, std::vector<bool> { false });
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].text,
               "Communication refused:\n\nXJ5-Edit was unable to complete the following communication request: Load "
               "Preset : "
                   + juce::String (read.state) + "\n\nThe device refused the request (status 5).");
}

// A read whose every send is answered garbled fails its run with a report that names what could not be read; the run
// does not end as done. (It ended "Load Preset" as done after the first garbled answer, the editor showing what it held
// before.) The system information is the connection's read: its query fails, and nothing is initialised on it.
// One fault is enough for every send: the garbled answer.
struct UnreadableLoadPresetRead : LoadPresetReads
{
};

TEST_P (UnreadableLoadPresetRead, AReadThatStaysUnreadableFailsItsRunWithAReport)
{
    const auto& [read, fault, pause] = GetParam();
    strike (read, fault, 3);
    ASSERT_TRUE (connect());

    EXPECT_EQ (sendsOf (read).size(), 3u) << "the read and twice again";
    const auto run = IsSystemInformation (read) ? PM_QUERY_DEVICE_VERSION : PM_LOAD_PRESET;
    EXPECT_EQ (machine (run).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
    EXPECT_EQ (codes.loadEnds, IsSystemInformation (read) ? std::vector<bool>() : std::vector<bool> { false });

    const std::map<juce::String, juce::String> said {
        { "query_sys_info", "the system information" },
        { "preset_query_states", "the block states" },
        { "preset_query_grid", "the grid" },
        { "preset_query_amp1", "a parameter value" },
        { "preset_query_cab1_l", "a parameter value" },
        { "query_tempo_to_use", "a parameter value" },
        { "preset_query_name", "the preset name" },
        { "query_tempo", "the tempo" },
    };
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].text,
               "Communication stopped:\n\nXJ5-Edit was unable to complete the following communication request: "
                   + juce::String (IsSystemInformation (read) ? "Query device version" : "Load Preset") + " : "
                   + read.state + "\n\nThe device's answer to the read of " + said.at (read.state)
                   + " could not be read, also when asked again. What the editor shows may differ from what the "
                     "device holds.");
}

namespace
{
    std::string RowName (const ::testing::TestParamInfo<LoadPresetReads::ParamType>& row)
    {
        const auto& read = std::get<0> (row.param);
        const auto fault = std::get<1> (row.param);
        const char* faultName = fault == Fault::truncate  ? "truncated"
                                : fault == Fault::garbled ? "garbled"
                                                          : "refused";
        return juce::String (read.what).replace (" ", "_").toStdString() + "_" + faultName
               + (std::get<2> (row.param) ? "_pauseOn" : "_pauseOff");
    }
} // namespace

INSTANTIATE_TEST_SUITE_P (ReadsFaultsAndPause,
                          LoadPresetReads,
                          ::testing::Combine (::testing::ValuesIn (reads),
                                              ::testing::Values (Fault::truncate, Fault::garbled, Fault::refuse),
                                              ::testing::Bool()),
                          RowName);
INSTANTIATE_TEST_SUITE_P (ReadsFaultsAndPause,
                          UnreadableLoadPresetRead,
                          ::testing::Combine (::testing::ValuesIn (reads),
                                              ::testing::Values (Fault::garbled),
                                              ::testing::Bool()),
                          RowName);
