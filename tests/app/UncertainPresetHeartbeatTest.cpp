// Requests whose outcome leaves the device's preset in doubt: the program's read of the preset answered garbled, the
// bank manager's closing recall refused, a click whose first answer was lost and whose retry was refused. The program
// reads the preset again before anything writes and shows what the device holds; what the user asks for meanwhile
// waits for that read, and stops with a report when the device is not where it was asked for or will not say. Seen by
// the heartbeat with the automatic pause on (as installed) and off.

#include "HeartbeatFixture.h"

#include "support/Opcodes.h"
#include "support/SysexFrames.h"

namespace
{
    using Fault = SimulatedXJ5::Fault;

    constexpr juce::uint16 knobBlock = 106, knobParam = 10, typedParam = 11;

    const juce::String unreadReport = "XJ5-Edit could not read which preset the device holds.";
} // namespace

struct UncertainPreset : HeartbeatFixture
{
    UncertainPreset()
    {
        EXPECT_TRUE (manager.InitializeManager());
        EXPECT_TRUE (settle());
        prompt.shown.clear();
    }

    // Until everything is done, resuming where the automatic pause came.
    bool settleAndResume()
    {
        if (! settleOrPause())
            return false;
        return ! engine.IsOutgoingPaused() || (resume() && settle());
    }

    // A row of a table: the preference it tries, and the device on `preset` as the program knows it, past the time
    // any answer the row before still expected could come.
    bool startRow (bool pauseOnDeviceChanges, int preset = 0)
    {
        autoPause = pauseOnDeviceChanges;
        clock.advance (6100);
        device.changePresetOnPanel (preset);
        const bool settled = settleAndResume() && shown() == preset;
        prompt.shown.clear();
        return settled;
    }

    // Arms `fault` on the next request of `opcode` and runs until the device has heard that request.
    bool strikeNext (Fault fault, juce::uint8 opcode)
    {
        const int before = device.receivedCount (opcode);
        device.injectFaultOn (fault, opcode);
        return runUntil ([&] { return device.receivedCount (opcode) > before; });
    }

    // The knob turned, a value typed and the strip's Save of the preset the program shows, each as the user asks for
    // it once the program has settled: each lands in the preset shown when it was asked for, and the Save stores that
    // preset's own edit buffer into its slot, with no alert.
    void expectUserWritesLandWhereTheProgramShows()
    {
        const auto alertsBefore = prompt.shown.size();
        const int preset = shown();
        ASSERT_EQ (preset, device.currentPreset()) << "the program shows another preset than the device holds";

        const auto heardFrom = device.heardCount();
        ASSERT_TRUE (manager.SetParameter (knobBlock, knobParam, 1234) && settleAndResume());
        ASSERT_TRUE (manager.SetParameterDirect (knobBlock, typedParam, 2345.0f / 65534.0f) && settleAndResume());
        ASSERT_TRUE (manager.SavePreset ((juce::uint8) (preset / 128), (juce::uint8) (preset % 128)));
        ASSERT_TRUE (runToEnd (PM_SAVE_PRESET) && settleAndResume());

        int writes = 0, stores = 0;
        for (const auto& heard : device.heard (heardFrom))
        {
            if ((heard.opcode() == Op::paramSet && SysexTest::septetField (heard.message, 13, 1) != 0)
                || heard.opcode() == Op::setParamDirect)
            {
                ++writes;
                EXPECT_EQ (heard.preset, preset)
                    << "a value asked for on preset " << preset << " written into " << heard.preset;
            }
            if (heard.opcode() == Op::savePatch)
            {
                ++stores;
                const int slot = (int) (SysexTest::septetField (heard.message, 6, 1) * 128
                                        + SysexTest::septetField (heard.message, 7, 1));
                EXPECT_EQ (slot, preset) << "the strip's Save of preset " << preset << " stored into slot " << slot;
                EXPECT_EQ (heard.preset, slot)
                    << "preset " << heard.preset << "'s edit buffer stored into slot " << slot;
            }
        }
        EXPECT_EQ (writes, 2);
        EXPECT_EQ (stores, 1);
        EXPECT_EQ (device.parameterValue (knobBlock, knobParam), 1234);
        EXPECT_EQ (prompt.shown.size(), alertsBefore) << prompt.shown.back().text;
    }

    // The program reads the device's preset no more once it knows it: a few seconds more bring no read.
    void expectNoFurtherReads()
    {
        const int reads = device.receivedCount (Op::patchNum);
        const auto start = clock.getMillisecondCounter();
        ASSERT_TRUE (runUntil (
            [&] { return QORMillisecondClock::distance (clock.getMillisecondCounter(), start) > 7000; }, 2000));
        EXPECT_EQ (device.receivedCount (Op::patchNum), reads);
    }

    // The writes the device heard from `from` on of the knob's parameter.
    std::vector<int> knobWritesFrom (size_t from) const
    {
        std::vector<int> presets;
        for (const auto& heard : device.heard (from))
            if (heard.opcode() == Op::paramSet && SysexTest::septetField (heard.message, 13, 1) != 0)
                presets.push_back (heard.preset);
        return presets;
    }
};

// The device's panel goes to another preset (the automatic pause comes, and the resume reads the preset; without the
// pause the program reloads it and later reads it again, as it does when the preset picker closes), and the answer
// to that read comes back garbled. It is no answer: the program reads again, shows the preset the device holds, and
// the knob turned, the value typed and the strip's Save go there, the Save into that preset's own slot. (The garbled
// answer read as preset 0: the program showed 0, the knob turn landed in 5 and the Save stored 5's edit buffer into
// slot 0, with no alert.) The mirror: the device stays where the program shows it, and the one read again is all.
TEST_F (UncertainPreset, AGarbledAnswerToThePresetReadIsReadAgainSoWritesGoWhereTheProgramShows)
{
    const struct
    {
        const char* name;
        int from, panel; // -1: the panel does not move
    } cases[] = {
        { "from preset 0, the panel to 5", 0, 5 },
        { "from preset 5, the panel to 7", 5, 7 },
        { "the device stays on preset 0", 0, -1 },
    };

    for (const bool pauseOnDeviceChanges : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges, c.from));
            const int holds = c.panel >= 0 ? c.panel : c.from;

            if (c.panel >= 0)
                device.changePresetOnPanel (c.panel);
            ASSERT_TRUE (settleOrPause());

            const int readsBefore = device.receivedCount (Op::patchNum);
            device.injectFaultOn (Fault::garbled, Op::patchNum);
            if (engine.IsOutgoingPaused())
            {
                ASSERT_TRUE (resume()); // the resume reads the preset
            }
            else
            {
                ASSERT_TRUE (manager.QueryCurrentPresetNumber());
            }
            ASSERT_TRUE (settleAndResume());

            EXPECT_EQ (shown(), holds);
            EXPECT_EQ (device.receivedCount (Op::patchNum) - readsBefore, 2) << "the garbled read and one again";
            EXPECT_TRUE (prompt.shown.empty()) << prompt.shown[0].text;
            expectUserWritesLandWhereTheProgramShows();
            expectNoFurtherReads();
        }
}

// Brek-Manage's save into slot 5 recalls that slot, and the bank manager, closing, recalls the preset the program
// shows. The device refuses that recall: it holds preset 5, the program still shows 0. The program reads the preset
// again and shows 5: what the user turns, types and saves afterwards goes into 5, which it shows. A knob turned at
// once, before the read has answered, was made on preset 0: it waits for the read and is not written into 5, which the
// report says. (The program went on showing 0, and turns, typed values and auditions went into 5 with no alert.) The
// mirror: the closing recall is carried out, and nothing is read again.
TEST_F (UncertainPreset, ABankManagersRefusedClosingRecallIsFollowedByAReadOfThePresetTheDeviceHolds)
{
    const juce::String name = "Kept Name";
    const auto stream = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (400, "MANAGED"));
    constexpr int managed = 5;

    for (const bool pauseOnDeviceChanges : { true, false })
        for (const bool refused : { true, false })
            for (const bool turnAtOnce : { false, true })
            {
                SCOPED_TRACE (juce::String (refused ? "refused" : "carried out")
                              + (turnAtOnce ? ", a knob turned at once" : "")
                              + (pauseOnDeviceChanges ? ", automatic pause" : ""));
                ASSERT_TRUE (startRow (pauseOnDeviceChanges));

                ASSERT_TRUE (manager.ManagePreset (managed, &stream, &name));
                ASSERT_TRUE (runToEnd (PM_MANAGE_PRESET));
                ASSERT_EQ (machine (PM_MANAGE_PRESET).GetExitCode(), STATE_MACHINE_EXIT_COMPLETED);

                // The bank manager closes.
                juce::uint32 bank = 0, patch = 0;
                ASSERT_TRUE (manager.getCurrentBankPatch (bank, patch));
                if (refused)
                    device.injectFaultOn (Fault::refuse, Op::recallPatch);
                const int readsBefore = device.receivedCount (Op::patchNum);
                const auto heardFrom = device.heardCount();
                ASSERT_TRUE (manager.RecallPreset ((juce::uint8) bank, (juce::uint8) patch));
                if (turnAtOnce)
                {
                    ASSERT_TRUE (manager.SetParameter (knobBlock, knobParam, 999));
                }
                ASSERT_TRUE (runToEnd (PM_RECALL_PRESET) && settleAndResume());

                const int holds = refused ? managed : 0;
                ASSERT_EQ (device.currentPreset(), holds);
                EXPECT_EQ (shown(), holds);
                EXPECT_EQ (device.receivedCount (Op::patchNum) - readsBefore, refused ? 1 : 0);
                const auto alerts = prompt.shown.size();
                EXPECT_EQ (alerts, (size_t) (refused ? (turnAtOnce ? 2 : 1) : 0));
                if (turnAtOnce)
                {
                    const auto knob = knobWritesFrom (heardFrom);
                    if (refused)
                    {
                        EXPECT_TRUE (knob.empty()) << "the knob turned on preset 0 written into " << knob[0];
                        EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
                    }
                    else
                    {
                        EXPECT_EQ (knob, std::vector<int> { 0 });
                    }
                }

                clock.advance (3100);
                expectUserWritesLandWhereTheProgramShows();
                expectNoFurtherReads();
            }
}

// The strip's click on preset 7: the device loads it, but its answer is lost (or garbled, with only the device's
// notice of 7 read), and the click's recall sent again is refused, or every answer is lost. The device holds 7: the
// program reads the preset again and shows 7, and the strip's Save stores 7 into slot 7. A knob turned on preset 0
// right after the click waits for that read and, unless the program had heard of 7, is not written into 7, which the
// report says. (The program went on showing 0, nothing asked the device where it was, and the Save stored 7's edit
// buffer into slot 0.) The mirrors: the first recall never reached the device, which stays on 0: the read says so and
// the knob turn lands in 0; and the retry is carried out: the program shows 7 from the device's own answer, the turn
// follows the click there, and nothing is read again.
TEST_F (UncertainPreset, AClickWhoseAnswerWasLostAndWhoseRetryFailedIsFollowedByAReadOfThePresetTheDeviceHolds)
{
    enum class Retry
    {
        refused,
        lost, // both sends again, as the first
        carriedOut,
    };
    const struct
    {
        const char* name;
        Fault first;
        Retry retry;
        int holds;
        std::vector<int> knob; // where a knob turned right after the click is written
        size_t alerts, alertsWithTurn;
    } cases[] = {
        { "first answer lost, retry refused", Fault::drop, Retry::refused, 7, {}, 1, 2 },
        { "first answer garbled, retry refused", Fault::garbled, Retry::refused, 7, { 7 }, 1, 1 },
        { "every answer lost", Fault::drop, Retry::lost, 7, {}, 1, 2 },
        { "first send unheard, retry refused", Fault::unheard, Retry::refused, 0, { 0 }, 1, 1 },
        { "first answer lost, retry carried out", Fault::drop, Retry::carriedOut, 7, { 7 }, 0, 0 },
    };

    for (const bool pauseOnDeviceChanges : { true, false })
        for (const bool turnAtOnce : { false, true })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.name) + (turnAtOnce ? ", a knob turned at once" : "")
                              + (pauseOnDeviceChanges ? ", automatic pause" : ""));
                ASSERT_TRUE (startRow (pauseOnDeviceChanges));
                clock.advance (1100); // preset changes closer than 1001 ms are refused

                const int readsBefore = device.receivedCount (Op::patchNum);
                const auto heardFrom = device.heardCount();
                ASSERT_TRUE (manager.ChangePreset (7, false, false));
                if (turnAtOnce)
                {
                    ASSERT_TRUE (manager.SetParameter (knobBlock, knobParam, 999));
                }
                ASSERT_TRUE (strikeNext (c.first, Op::recallPatch));
                for (int send = 0; send < (c.retry == Retry::lost ? 2 : c.retry == Retry::refused ? 1 : 0); ++send)
                {
                    ASSERT_TRUE (strikeNext (c.retry == Retry::lost ? Fault::drop : Fault::refuse, Op::recallPatch));
                }
                ASSERT_TRUE (runToEnd (PM_CHANGE_PRESET) && settleAndResume());

                ASSERT_EQ (device.currentPreset(), c.holds);
                EXPECT_EQ (shown(), c.holds);
                EXPECT_EQ (device.receivedCount (Op::patchNum) - readsBefore, c.retry != Retry::carriedOut ? 1 : 0);
                if (turnAtOnce)
                {
                    // Asked for behind the click, the turn follows its recall once the device is heard to carry it
                    // out; else, made on preset 0, it is written only there.
                    EXPECT_EQ (knobWritesFrom (heardFrom), c.knob);
                }
                EXPECT_EQ (prompt.shown.size(), turnAtOnce ? c.alertsWithTurn : c.alerts);

                expectUserWritesLandWhereTheProgramShows();
                expectNoFurtherReads();
            }
}

// The same click's retry refused, and the program's read of the preset that follows refused too, or unanswered: it
// cannot learn where the device is. The knob turned meanwhile, made on preset 0, is written nowhere and stops with a
// report that says why. A knob turned later has the preset read again first: the device answers, the program shows
// 7, and that turn, made on 0, stops too; what the user does on 7 then lands in 7.
TEST_F (UncertainPreset, WritesWaitingForThePresetReadStopWhenTheDeviceWillNotSayWhereItIs)
{
    for (const bool pauseOnDeviceChanges : { true, false })
        for (const auto readFault : { Fault::refuse, Fault::drop })
        {
            SCOPED_TRACE (juce::String (readFault == Fault::refuse ? "read refused" : "read unanswered")
                          + (pauseOnDeviceChanges ? ", automatic pause" : ""));
            ASSERT_TRUE (startRow (pauseOnDeviceChanges));
            clock.advance (1100);

            const auto heardFrom = device.heardCount();
            ASSERT_TRUE (manager.ChangePreset (7, false, false));
            ASSERT_TRUE (manager.SetParameter (knobBlock, knobParam, 999));
            ASSERT_TRUE (strikeNext (Fault::drop, Op::recallPatch));
            ASSERT_TRUE (strikeNext (Fault::refuse, Op::recallPatch));
            // Every send of the read, up to its last.
            for (int send = 0; send < (readFault == Fault::refuse ? 1 : 3); ++send)
                ASSERT_TRUE (strikeNext (readFault, Op::patchNum));
            ASSERT_TRUE (settleAndResume());

            ASSERT_EQ (device.currentPreset(), 7);
            EXPECT_TRUE (knobWritesFrom (heardFrom).empty()) << "written into " << knobWritesFrom (heardFrom)[0];
            EXPECT_EQ (machine (PM_SET_PARAM).GetExitCode(), STATE_MACHINE_EXIT_ABORTED);
            ASSERT_FALSE (prompt.shown.empty());
            EXPECT_TRUE (prompt.shown.back().text.contains (unreadReport)) << prompt.shown.back().text;
            EXPECT_TRUE (prompt.shown.back().text.contains ("Not written: 1 parameter value."))
                << prompt.shown.back().text;

            // Later, the device answers.
            prompt.shown.clear();
            const int reads = device.receivedCount (Op::patchNum);
            const auto laterFrom = device.heardCount();
            ASSERT_TRUE (manager.SetParameter (knobBlock, knobParam, 1001) && settleAndResume());
            EXPECT_EQ (device.receivedCount (Op::patchNum) - reads, 1);
            EXPECT_EQ (shown(), 7);
            // Made on preset 0, which the device has left.
            EXPECT_TRUE (knobWritesFrom (laterFrom).empty()) << "written into " << knobWritesFrom (laterFrom)[0];
            prompt.shown.clear();
            expectUserWritesLandWhereTheProgramShows();
            expectNoFurtherReads();
        }
}

// The device's panel goes to preset 5, and the program's read of the preset (the resume's, with the automatic pause;
// else as the preset picker closes) is refused: the program cannot tell where the device is. The next knob turn has
// the preset read again first; the program then shows 5. With the pause, that turn was made on preset 0, which the
// program still showed: it stops with a report. Without it, the program had reloaded 5 already, and the turn lands
// there. (With the pause, the program went on showing preset 0 while the device held 5, and nothing read it again.)
TEST_F (UncertainPreset, AReadOfThePresetTheDeviceRefusedIsMadeAgainBeforeTheNextWrite)
{
    for (const bool pauseOnDeviceChanges : { true, false })
    {
        SCOPED_TRACE (pauseOnDeviceChanges ? "automatic pause" : "");
        ASSERT_TRUE (startRow (pauseOnDeviceChanges));
        device.changePresetOnPanel (5);
        ASSERT_TRUE (settleOrPause());

        device.injectFaultOn (Fault::refuse, Op::patchNum);
        if (engine.IsOutgoingPaused())
        {
            ASSERT_TRUE (resume());
        }
        else
        {
            ASSERT_TRUE (manager.QueryCurrentPresetNumber());
        }
        ASSERT_TRUE (settleAndResume());
        EXPECT_EQ (prompt.shown.size(), 1u); // the refusal
        prompt.shown.clear();

        const int reads = device.receivedCount (Op::patchNum);
        const auto heardFrom = device.heardCount();
        ASSERT_TRUE (manager.SetParameter (knobBlock, knobParam, 1001) && settleAndResume());
        EXPECT_EQ (device.receivedCount (Op::patchNum) - reads, 1);
        EXPECT_EQ (shown(), 5);
        EXPECT_EQ (knobWritesFrom (heardFrom), pauseOnDeviceChanges ? std::vector<int> {} : std::vector<int> { 5 });
        EXPECT_EQ (prompt.shown.size(), pauseOnDeviceChanges ? 1u : 0u);

        prompt.shown.clear();
        expectUserWritesLandWhereTheProgramShows();
        expectNoFurtherReads();
    }
}
