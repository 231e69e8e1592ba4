#include "SequencerFixture.h"

#include <limits>
#include <set>

// The sequencer driven by the main window's heartbeat in small, with and without early ticks: the tick
// delivers one change code, hands on a preset number the device announced and steps the sequencer, and
// is never started inside itself. The engine is stepped; with early ticks, the program's message loop is
// the test's, each round passing the engine once and delivering the messages posted so far.

namespace
{
    using Code = SequencerFixture::Code;

    enum class Ticks
    {
        plain, // only the heartbeat's own interval
        early  // also when the sequencer asks for a tick
    };

    struct Rig
    {
        explicit Rig (Ticks ticks, QORMidiProcessing::Threading threading = QORMidiProcessing::Threading::stepped)
            : mode (ticks)
            , engine (ports, clock, threading)
        {
            QORSysexMsg::g_deviceId = SimulatedXJ5::model;
            engine.RefreshDeviceList();
            EXPECT_TRUE (engine.openMidiIn (device.portName(), true));
            EXPECT_TRUE (engine.openMidiOut (device.portName(), true));
            EXPECT_TRUE (engine.startProcessing (true, true));
            manager.realActions = true;
            manager.AddAllowableDevice ({ SimulatedXJ5::model, 6, 0 });
            effects.SetFirmwareVersion (6, 2);

            // A stepped engine's device is on preset 130 when the program connects.
            if (threading == QORMidiProcessing::Threading::stepped)
            {
                device.sendPresetChange (130);
                engine.executeMidiProcessing();
                QORSysexMsg::PAYLOAD_PATCHNUM announced;
                engine.QueryPatchNum (&announced, nullptr);
            }

            if (mode == Ticks::early)
                manager.SetHeartbeat (
                    [this]
                    {
                        ++earlyTicks;
                        tick();
                    });
        }

        ~Rig()
        {
            manager.SetHeartbeat ({});
            engine.stopProcessing();
            QORSysexMsg::g_deviceId = 3;
        }

        void tick()
        {
            if (inTick)
            {
                ++refusedTicks;
                return;
            }

            const juce::ScopedValueSetter<bool> running (inTick, true);
            deliverCode();

            QORSysexMsg::PAYLOAD_PATCHNUM patchNum;
            bool expected = false;
            if (engine.QueryPatchNum (&patchNum, &expected))
                manager.UpdateFromSysexPatchNum (patchNum);

            manager.ProcessLoop (false);

            // The views' turn.
            if (afterSequencer)
                afterSequencer();
        }

        void deliverCode()
        {
            Code code;
            if (! SequencerFixture::takeCode (manager, code))
                return;

            codes.push_back (code);

            // The command target initialises once the device is identified.
            if (code.code == PCC_QUERY_DEVICE_VERSION_END && code.ok)
            {
                manager.InitializePresetNames();
                manager.InitializeCabinetArrays();
                manager.InitializeManager();
            }
        }

        // Delivers every message posted so far, as the program's message loop would.
        static void dispatchPostedMessages()
        {
            auto reached = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([reached] { *reached = true; });
            for (int i = 0; i < 1000 && ! *reached; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        }

        // One round of the world around the tick: with plain ticks the heartbeat's interval has passed;
        // with early ones only the engine and the message loop run, so every tick is one the sequencer
        // asked for. The engine gives up on an unanswered request once nothing has moved for a while.
        void round()
        {
            if (mode == Ticks::plain)
                tick();

            if (dropAt.count (sent - mark) != 0 && sent != droppedAt)
            {
                device.injectFault (SimulatedXJ5::Fault::drop);
                droppedAt = sent;
            }

            // A pass sends one request at most.
            engine.executeMidiProcessing();
            const bool sentOne = engine.QueryMidiOutLED();
            sent += sentOne ? 1 : 0;
            if (mode == Ticks::early)
                dispatchPostedMessages();

            idleRounds = sentOne ? 0 : idleRounds + 1;
            if (idleRounds >= 8)
            {
                clock.advance (3001);
                idleRounds = 0;
            }
        }

        // Starts an operation with one tick of the heartbeat's interval, then runs rounds until it is done.
        bool run (const std::function<bool()>& trigger, const std::function<bool()>& done, int maxRounds = 20000)
        {
            if (! trigger())
                return false;

            engine.QueryMidiOutLED();

            tick();
            for (int i = 0; i < maxRounds && ! done(); ++i)
                round();

            for (int i = 0; i < 10; ++i)
                deliverCode();
            return done();
        }

        bool ended (PRESET_MACHINE id) const { return ! manager.GetStateMachine (id).IsTriggered(); }

        // Identified, initialised, and the current preset read.
        bool connected() const { return ! codes.empty() && codes.back() == Code { PCC_LOAD_PRESET_END, true, false }; }

        bool connect()
        {
            return run ([this] { return manager.QueryDeviceVersion(); }, [this] { return connected(); });
        }

        // What the device heard since the mark, byte for byte.
        std::vector<std::vector<juce::uint8>> heardSinceMark() const
        {
            std::vector<std::vector<juce::uint8>> heard;
            const auto all = device.received();
            for (size_t i = mark; i < all.size(); ++i)
                heard.emplace_back (all[i].getRawData(), all[i].getRawData() + all[i].getRawDataSize());
            return heard;
        }

        void setMark()
        {
            mark = sent = device.received().size();
            codes.clear();
        }

        const Ticks mode;
        FakeClock clock;
        VirtualMidiPorts ports;
        SimulatedXJ5 device { ports };
        QORMidiProcessing engine;
        Xj5EffectManager effects;
        TestPresetManager manager { &engine, &effects, nullptr, clock };
        std::vector<Code> codes;
        std::function<void()> afterSequencer;
        std::set<size_t> dropAt; // requests, counted from the mark, whose replies the device drops
        size_t mark = 0, sent = 0, droppedAt = std::numeric_limits<size_t>::max();
        int idleRounds = 0;
        bool inTick = false;
        int earlyTicks = 0, refusedTicks = 0;
    };

    struct Operation
    {
        const char* name;
        std::function<bool (Rig&)> trigger, done;
        std::set<size_t> dropAt;
        int resends;
    };

    // Requests sent again straight after themselves.
    int resends (const std::vector<std::vector<juce::uint8>>& heard)
    {
        int count = 0;
        for (size_t i = 1; i < heard.size(); ++i)
            count += heard[i] == heard[i - 1] ? 1 : 0;
        return count;
    }

    std::function<bool (Rig&)> endOf (PRESET_MACHINE id)
    {
        return [id] (Rig& rig) { return rig.ended (id); };
    }
} // namespace

TEST (PresetManagerHeartbeat, EarlyTicksSendTheSameRequestsAndPostTheSameCodesInTheSameOrderAsPlainTicks)
{
    ScriptedUserPrompt prompt;
    juce::Array<QORSysexMsg::PAYLOAD_PARAM_SET_OUT> params;
    params.add ({ 106, 1, 10, 1 });
    params.add ({ 106, 2, 20, 1 });
    params.add ({ 106, 3, 30, 1 });

    const Operation operations[] = {
        { "connecting: identify, initialise, read the preset",
          [] (Rig& rig) { return rig.manager.QueryDeviceVersion(); },
          [] (Rig& rig) { return rig.connected(); },
          {},
          0 },
        { "the preset read again, two replies lost",
          [] (Rig& rig) { return rig.manager.LoadPresetData(); },
          endOf (PM_LOAD_PRESET),
          { 3, 7 },
          2 },
        { "a preset dump",
          [] (Rig& rig) { return rig.manager.ExportPreset (1, 2, EXPORT_OPERATION_GET_DATA); },
          endOf (PM_GET_PRESET_DATA),
          {},
          0 },
        { "parameters set one by one, one retried",
          [&] (Rig& rig) { return rig.manager.SetMultiParameters (params); },
          endOf (PM_SET_MULTIPLE_PARAMS),
          { 1 },
          1 },
        { "a parameter the device never answers",
          [] (Rig& rig) { return rig.manager.SetParameter (106, 1, 5); },
          endOf (PM_SET_PARAM),
          { 0, 1, 2 },
          2 },
        { "every parameter definition",
          [] (Rig& rig) { return rig.manager.QueryParamDefinitions(); },
          endOf (PM_QUERY_PARAM_DEFINITIONS),
          {},
          0 },
    };

    for (const auto& operation : operations)
    {
        SCOPED_TRACE (operation.name);
        const bool connecting = &operation == &operations[0];

        Rig plain (Ticks::plain), early (Ticks::early);
        for (auto* rig : { &plain, &early })
        {
            if (! connecting)
            {
                ASSERT_TRUE (rig->connect());
            }
            rig->setMark();
            rig->dropAt = operation.dropAt;
            rig->earlyTicks = 0;
            ASSERT_TRUE (rig->run ([&] { return operation.trigger (*rig); }, [&] { return operation.done (*rig); }));
        }

        EXPECT_EQ (resends (plain.heardSinceMark()), operation.resends);
        EXPECT_EQ (early.heardSinceMark(), plain.heardSinceMark());
        EXPECT_EQ (early.codes, plain.codes);
        EXPECT_FALSE (early.codes.empty());
        EXPECT_GT (early.earlyTicks, 0);
        EXPECT_EQ (early.refusedTicks, 0);
    }

    // The operation the device never answered was reported once, in each run.
    EXPECT_EQ (prompt.shown.size(), 2u);
}

TEST (PresetManagerHeartbeat, AReplyArrivingWhileAModalBoxHoldsATickIsTakenInWithoutEnteringTheTickAgain)
{
    ScriptedUserPrompt prompt;
    Rig rig (Ticks::early);
    ASSERT_TRUE (rig.connect());
    rig.setMark();

    const auto mirrored = [&]
    {
        PARAM_VALUE_RECORD record;
        return rig.effects.GetCurrentValue (106, 1, XJ5::XY_STATE_X, record) && record.value == 4321;
    };
    const auto& setParam = rig.manager.GetStateMachine (PM_SET_PARAM);

    // A view shows a box right after the tick in which the parameter's request was queued; its modal loop
    // runs the engine and the message loop until the reply has been taken in.
    bool boxShown = false, takenInDuringBox = false;
    int stateDuringBox = -1, heardDuringBox = -1, refusedDuringBox = -1;
    rig.afterSequencer = [&]
    {
        const bool requestQueued = rig.codes.size() == 1 && setParam.GetState() == PS_SET_PARAM;
        if (boxShown || ! requestQueued)
            return;

        boxShown = true;
        for (int i = 0; i < 20 && ! mirrored(); ++i)
        {
            rig.engine.executeMidiProcessing();
            Rig::dispatchPostedMessages();
        }

        takenInDuringBox = mirrored();
        stateDuringBox = setParam.GetState();
        heardDuringBox = (int) rig.heardSinceMark().size();
        refusedDuringBox = rig.refusedTicks;
    };

    ASSERT_TRUE (rig.manager.SetParameter (106, 1, 4321));
    rig.tick();
    for (int i = 0; i < 10 && ! boxShown; ++i)
        rig.round();
    ASSERT_TRUE (boxShown);

    EXPECT_TRUE (takenInDuringBox);
    EXPECT_EQ (stateDuringBox, PS_SET_PARAM); // the machine did not move while the tick was held
    EXPECT_EQ (heardDuringBox, 1);            // nor send its next request
    EXPECT_GE (refusedDuringBox, 1);          // the early tick it asked for was not started inside the held one

    // The heartbeat's next tick goes on from there.
    rig.tick();
    for (int i = 0; i < 100 && ! rig.ended (PM_SET_PARAM); ++i)
        rig.round();
    EXPECT_EQ (setParam.GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);
    EXPECT_EQ (rig.codes,
               (std::vector<Code> { { PCC_SET_PARAM_BEGIN, true, true }, { PCC_SET_PARAM_END, true, false } }));
    EXPECT_EQ (rig.device.parameterValue (106, 1), 4321);
    EXPECT_TRUE (prompt.shown.empty());
}

TEST (PresetManagerHeartbeat, OnTheEnginesOwnThreadConnectingNeedsNoTickOfTheHeartbeatsIntervalButTheFirst)
{
    ScriptedUserPrompt prompt;
    Rig rig (Ticks::early, QORMidiProcessing::Threading::ownThread);

    ASSERT_TRUE (rig.manager.QueryDeviceVersion());
    rig.tick();
    const auto end = juce::Time::getMillisecondCounter() + 60000; // generous: sanitized builds on a busy machine
    while (! rig.connected() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    ASSERT_TRUE (rig.connected());
    EXPECT_EQ (rig.codes.size(), 6u);
    // The first request leaves in the heartbeat's own tick above; the rest go out in early ticks. A reply the
    // engine's thread takes in while a tick runs lets that tick send the next request too, so there may be
    // fewer early ticks than requests.
    EXPECT_GT (rig.earlyTicks, 0);
    EXPECT_TRUE (prompt.shown.empty());
}
