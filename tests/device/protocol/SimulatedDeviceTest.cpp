/*
 * Sends requests built by the message catalogue through the engine to a simulated device and
 * parses the replies back into payload structs. A request is made by requestOf or a builder of its
 * own, then run() enqueues it and steps until the engine releases it; its replies are read from
 * the request afterwards. runWithTimeOut() also moves the clock beyond the 3000 given to each
 * request, for cases where no full answer comes. Notices the device sends on its own are read from
 * the engine's latches. One test goes round the engine and hands its messages directly to the
 * device.
 */
#include "support/EngineFixture.h"

// The message catalogue, the engine and the simulated XJ5 together, in step mode.

namespace
{
    // Takes anything that can be called with a message pointer and returns a bool: a Create
    // function as it is, or a lambda that binds a payload to one.
    template <typename Build>
    std::unique_ptr<QORMidiMessage> requestOf (Build&& build)
    {
        auto request = std::make_unique<QORMidiMessage> (3000);
        juce::MidiMessage message;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in
        // functions that return void.
        EXPECT_TRUE (build (&message));
        request->setMidiMessage (message);
        return request;
    }

    // Lives to the end of the expression that reads it.
    std::unique_ptr<juce::MidiMessage> firstReply (const QORMidiMessage& request)
    {
        // The parse functions take a pointer. The temporary returned here holds the message until
        // the end of the full expression, so the pointer must not be kept beyond it.
        auto reply = std::make_unique<juce::MidiMessage>();
        request.getReceivedMessage (*reply, 0);
        return reply;
    }

    // Create_Sysex_Patch_Dump works on the request itself and not on a message, so requestOf does
    // not fit.
    std::unique_ptr<QORMidiMessage> presetDumpRequest (juce::uint32 bank, juce::uint32 patch)
    {
        auto request = std::make_unique<QORMidiMessage> (3000);
        QORSysexMsg::PAYLOAD_PATCH_DUMP dump;
        dump.bank = bank;
        dump.patch = patch;
        EXPECT_TRUE (QORSysexMsg::Create_Sysex_Patch_Dump (request.get(), &dump));
        return request;
    }

    // Addresses parameter 1 of effect 106. Operation 1 sets the value, and 0 only asks for it.
    std::unique_ptr<QORMidiMessage> paramSetRequest (juce::uint16 value, juce::uint8 operation)
    {
        QORSysexMsg::PAYLOAD_PARAM_SET_OUT set { 106, 1, value, operation };
        return requestOf ([&] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Param_Set (m, &set); });
    }
} // namespace

struct SimulatedDeviceFixture : EngineFixture
{
    // The engine gets a plain pointer while the test keeps ownership, so the request has to live
    // until the engine lets go of it.
    eQORMsgState run (QORMidiMessage& request)
    {
        engine.EnqueueOutgoingMessage (&request);
        return runUntilReleased (request);
    }

    // Runs the request past its time-out when it gets no complete answer.
    eQORMsgState runWithTimeOut (QORMidiMessage& request)
    {
        engine.EnqueueOutgoingMessage (&request);
        // Two passes come before the clock moves, so that the request goes out and any prompt
        // reply is taken in first. Advancing at once would leave no difference between a slow
        // answer and none.
        pass (2);
        clock.advance (3001);
        return runUntilReleased (request);
    }
};

TEST_F (SimulatedDeviceFixture, IdentifiesItselfAndAnswersTheVersionQueryOnlyForItsModel)
{
    auto whoAmI = requestOf (QORSysexMsg::Create_Sysex_WhoAmI);
    ASSERT_EQ (run (*whoAmI), eQORMsgState_Complete);
    juce::uint8 model = 0;
    EXPECT_TRUE (QORSysexMsg::Parse_Sysex_WhoAmI (firstReply (*whoAmI).get(), model));
    EXPECT_EQ (model, 8);

    // The builders read this shared id, so it must be set before the request is made. The
    // simulated device is model 8 and does not answer a query for model 6, which is why the
    // request has to run into its time-out.
    QORSysexMsg::g_deviceId = 6; // probing another model first
    auto wrongModel = requestOf (QORSysexMsg::Create_Sysex_Query_Version);
    EXPECT_EQ (runWithTimeOut (*wrongModel), eQORMsgState_TimedOut);

    QORSysexMsg::g_deviceId = 8;
    auto version = requestOf (QORSysexMsg::Create_Sysex_Query_Version);
    ASSERT_EQ (run (*version), eQORMsgState_Complete);
    QORSysexMsg::PAYLOAD_QUERY_VERSION payload;
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Query_Version (firstReply (*version).get(), &payload, false));
    EXPECT_EQ (payload.major, 6u);
    EXPECT_EQ (payload.minor, 2u);
    EXPECT_EQ (payload.model, 8);

    auto sysInfo = requestOf (QORSysexMsg::Create_Sysex_Get_SysInfo);
    ASSERT_EQ (run (*sysInfo), eQORMsgState_Complete);
    QORSysexMsg::PAYLOAD_GET_SYSINFO info;
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Get_SysInfo (firstReply (*sysInfo).get(), &info, nullptr));
    EXPECT_EQ (info.factoryCabCount, 100);
    EXPECT_EQ (info.userCabCount, 512);
    EXPECT_EQ (info.scratchpadCount, 4);
}

TEST_F (SimulatedDeviceFixture, ReadsOneNameABankOfNamesAndAllNames)
{
    struct Case
    {
        int bank, patch, replies, firstNumber;
    };
    // Numbers are bank * 128 + patch, so 2, 44 is preset 300. Patch 127 asks for the whole bank:
    // bank 3 gives 128 replies, from 384 to 511. Bank and patch both 127 ask for all 512.
    const Case cases[] = { { 2, 44, 1, 300 }, { 3, 127, 128, 384 }, { 127, 127, 512, 0 } };

    for (const auto& c : cases)
    {
        auto request = std::make_unique<QORMidiMessage> (3000);
        QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM query;
        query.bank = c.bank;
        query.patch = c.patch;
        ASSERT_TRUE (QORSysexMsg::Create_Sysex_Query_Name_By_Num (request.get(), &query, SimulatedXJ5::presetCount));

        ASSERT_EQ (run (*request), eQORMsgState_Complete);
        ASSERT_EQ (request->getReceivedMessageCount(), c.replies);

        // Only the last reply is parsed. Its number shows that the series has run to its end in
        // order: for bank 3 it must be 384 + 127 = 511.
        juce::MidiMessage last;
        request->getReceivedMessage (last, (unsigned long) c.replies - 1);
        QORSysexMsg::PAYLOAD_QUERY_NAME_BY_NUM name;
        ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Query_Name_By_Num (&last, &name));
        const int number = name.bank * 128 + name.patch;
        EXPECT_EQ (number, c.firstNumber + c.replies - 1);
        // The name is a field of 32 characters padded with spaces, so it is given a length and
        // trimmed before the comparison.
        EXPECT_EQ (juce::String (name.name, 32).trimEnd(), device.presetName (number));
    }
}

TEST_F (SimulatedDeviceFixture, SetsQueriesAndDirectlySetsAParameter)
{
    auto set = paramSetRequest (32767, 1);
    ASSERT_EQ (run (*set), eQORMsgState_Complete);
    QORSysexMsg::PAYLOAD_PARAM_SET_IN reply;
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Param_Set (firstReply (*set).get(), &reply));
    EXPECT_EQ (reply.effectId, 106);
    EXPECT_EQ (reply.paramId, 1);
    EXPECT_EQ (reply.value, 32767);
    EXPECT_EQ (reply.text, "32767");

    // The value 0 sent with a query must have no effect: the reply still gives the 32767 set
    // before.
    auto query = paramSetRequest (0, 0);
    ASSERT_EQ (run (*query), eQORMsgState_Complete);
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Param_Set (firstReply (*query).get(), &reply));
    EXPECT_EQ (reply.value, 32767);

    // Takes a fraction instead of a raw value. 1.0 is the top of the range, 65534, of which the
    // 32767 above is half.
    QORSysexMsg::PAYLOAD_SET_PARAM_DIRECT direct { 106, 1, 1.0f };
    auto setDirect =
        requestOf ([&] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Set_Param_Direct (m, &direct); });
    ASSERT_EQ (run (*setDirect), eQORMsgState_Complete);
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Param_Set (firstReply (*setDirect).get(), &reply));
    EXPECT_EQ (reply.value, 65534);
    // Asks the device as well, since the reply alone would not prove that the value was stored.
    EXPECT_EQ (device.parameterValue (106, 1), 65534);
}

TEST_F (SimulatedDeviceFixture, AcknowledgesHousekeepingCommandsAndAnnouncesARecalledPreset)
{
    QORSysexMsg::PAYLOAD_SAVE_PATCH save { 0, 9 };
    QORSysexMsg::PAYLOAD_RECALL_PATCH recall { 2, 44 };
    QORSysexMsg::PAYLOAD_MUTE muteOn { 0 };

    // The recall comes last, so its preset is the one the device announces after the loop. The
    // lambdas refer to the payloads above, which must outlive them.
    const std::pair<juce::uint8, std::function<bool (juce::MidiMessage*)>> commands[] = {
        { SYSEX_SAVE_PATCH, [&] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Save_Patch (m, &save); } },
        { SYSEX_MUTE, [&] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Mute (m, &muteOn); } },
        { SYSEX_RECALL_PATCH,
          [&] (juce::MidiMessage* m) { return QORSysexMsg::Create_Sysex_Recall_Patch (m, &recall); } },
    };

    for (const auto& [opcode, build] : commands)
    {
        auto request = requestOf (build);
        ASSERT_EQ (run (*request), eQORMsgState_Complete);
        QORSysexMsg::PAYLOAD_STATUSMSG status;
        ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Status_Msg (firstReply (*request).get(), &status));
        // A status reply repeats the opcode it answers, which tells the three acknowledgements
        // apart; status 0 means accepted.
        EXPECT_EQ (status.opcode, opcode);
        EXPECT_EQ (status.status, 0);
    }

    // The recall is complete with its status reply. One more pass lets the engine take in the
    // preset notice, 2 * 128 + 44 = 300.
    pass();
    QORSysexMsg::PAYLOAD_PATCHNUM patch;
    ASSERT_TRUE (engine.QueryPatchNum (&patch, nullptr));
    EXPECT_EQ (patch.bank * 128 + patch.patch, 300);

    auto cpu = requestOf (QORSysexMsg::Create_Sysex_Cpu_Load);
    ASSERT_EQ (run (*cpu), eQORMsgState_Complete);
    QORSysexMsg::PAYLOAD_CPU_LOAD load;
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Cpu_Load (firstReply (*cpu).get(), &load));
    EXPECT_EQ (load.load, 37);
}

TEST_F (SimulatedDeviceFixture, ReadsTheGrid)
{
    // Cell 47 is the last of 48, so a parser that stops early misses it. The id 200 does not fit
    // in seven bits and shows that both its bytes are joined.
    device.setGridCell (47, { 200, 0x0F });
    auto request = requestOf (QORSysexMsg::Create_Sysex_Get_Grid);
    ASSERT_EQ (run (*request), eQORMsgState_Complete);

    QORSysexMsg::PAYLOAD_GRID grid;
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Get_Grid (firstReply (*request).get(), &grid));
    ASSERT_EQ (grid.effectIds.size(), 48u);
    EXPECT_EQ (grid.effectIds[4], 106);
    EXPECT_EQ (grid.effectIds[47], 200);
    EXPECT_EQ (grid.connections[47], 0x0F);
}

TEST_F (SimulatedDeviceFixture, DumpsAPresetAndACabinet)
{
    auto preset = presetDumpRequest (2, 44);
    ASSERT_EQ (run (*preset), eQORMsgState_Complete);
    // A start message, 64 data messages and an end message.
    EXPECT_EQ (preset->getReceivedMessageCount(), 66);
    QORSysexMsg::PAYLOAD_PATCH_DUMP dump;
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Patch_Dump (preset.get(), &dump));
    EXPECT_EQ (dump.values, SimulatedXJ5::presetValues (300, device.presetName (300)));

    auto cabinet = std::make_unique<QORMidiMessage> (3000);
    // One payload serves both ways: its number goes into the request, and the parsed dump comes
    // back into the same object.
    auto cab = std::make_unique<QORSysexMsg::PAYLOAD_CAB_DUMP>();
    cab->cabNumber = 200;
    ASSERT_TRUE (QORSysexMsg::Create_Sysex_Cab_Dump (cabinet.get(), cab.get()));
    ASSERT_EQ (run (*cabinet), eQORMsgState_Complete);
    ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Cab_Dump (cabinet.get(), cab.get()));
    EXPECT_EQ (cab->cabNumber, 200u);
    const auto words = SimulatedXJ5::cabinetWords (200);
    EXPECT_TRUE (std::equal (words.begin(), words.end(), cab->words));
}

TEST_F (SimulatedDeviceFixture, ABlockReadEndsAfterItsLastDataMessageWhateverTheValueCount)
{
    // The counts lie around the edges of a message, which holds up to 64 values: none, one, one
    // less than full, full, one more, and two full ones.
    for (const size_t count : { 0u, 1u, 63u, 64u, 65u, 128u })
    {
        device.setBlockValues (106, std::vector<juce::uint32> (count, 7));
        auto request = std::make_unique<QORMidiMessage> (3000);
        QORSysexMsg::PAYLOAD_GET_ALL_PARAMS block;
        block.effectId = 106;
        ASSERT_TRUE (QORSysexMsg::Create_Sysex_Get_All_Params (request.get(), &block));

        ASSERT_EQ (run (*request), eQORMsgState_Complete) << count;
        // Rounds up to whole data messages and adds header and end: 64 values give 127 / 64 = 1,
        // so 3 replies, and 65 give 128 / 64 = 2, so 4. With no values only the two remain.
        EXPECT_EQ (request->getReceivedMessageCount(), (int) (count + 63) / 64 + 2);
        ASSERT_TRUE (QORSysexMsg::Parse_Sysex_Get_All_Params (request.get(), &block)) << count;
        EXPECT_EQ (block.values.size(), count);
    }
}

// The panel's load in the middle of a stream into the edit buffer takes the streamed data away: the stream's end keeps
// the loaded preset, and the next stream fills the edit buffer as usual.
TEST_F (SimulatedDeviceFixture, AStreamThePanelCutLeavesTheLoadedPresetAndTheNextStreamLandsWhole)
{
    // The message is taken by reference, which matters in the calls below: the same call builds it
    // in the first argument, and C++ does not fix the order in which arguments are evaluated. A
    // copy could be made before the message is built.
    const auto send = [this] (bool made, const juce::MidiMessage& message)
    {
        ASSERT_TRUE (made);
        device.receivedFromProgram (message);
    };
    // Bank and patch 127 stand for the edit buffer here, not for a stored preset.
    const QORSysexMsg::PAYLOAD_PATCH_START start { 127, 127, 0 };
    QORSysexMsg::PAYLOAD_PATCH_DATA data;
    data.count = 3;
    data.values[0] = 11, data.values[1] = 22, data.values[2] = 33;
    const QORSysexMsg::PAYLOAD_PATCH_END end;
    // Plays one whole stream. With panelBetween, preset 5 is loaded after the data has arrived and
    // before the end message would put it in place.
    const auto streamTo = [&] (bool panelBetween)
    {
        juce::MidiMessage message;
        send (QORSysexMsg::Create_Sysex_Patch_Start (&message, &start), message);
        send (QORSysexMsg::Create_Sysex_Patch_Data (&message, &data), message);
        if (panelBetween)
            device.changePresetOnPanel (5);
        send (QORSysexMsg::Create_Sysex_Patch_End (&message, &end), message);
    };

    streamTo (true);
    EXPECT_EQ (device.editBufferData(), device.presetData (5));

    streamTo (false);
    const auto edit = device.editBufferData();
    // The size must be that of a whole preset although only three values were sent. It is asserted
    // first because the next line reads three elements from the start.
    ASSERT_EQ (edit.size(), device.presetData (5).size());
    EXPECT_EQ (std::vector<juce::uint32> (edit.begin(), edit.begin() + 3), (std::vector<juce::uint32> { 11, 22, 33 }));
}

TEST_F (SimulatedDeviceFixture, SurvivesEveryInjectedFault)
{
    using Fault = SimulatedXJ5::Fault;
    struct Case
    {
        Fault fault;
        bool dump; // a preset dump, else a parameter set
        eQORMsgState state;
        int replies;
        bool patchNumLatched;
    };
    // A damaged or shortened message is dropped, so a dump of 66 stops at 65 and times out. A
    // refusal counts as a complete answer with one reply. A foreign header or a notice in the
    // middle of a dump must not disturb the count: the dump still gets its 66 replies, and the
    // notice goes to its latch.
    const Case cases[] = {
        { Fault::drop, false, eQORMsgState_TimedOut, 0, false },
        { Fault::delay, false, eQORMsgState_TimedOut, 0, false },
        { Fault::badChecksum, false, eQORMsgState_TimedOut, 0, false },
        { Fault::badChecksum, true, eQORMsgState_TimedOut, 65, false },
        { Fault::refuse, false, eQORMsgState_Complete, 1, false },
        { Fault::truncate, true, eQORMsgState_TimedOut, 65, false },
        { Fault::foreignHeader, false, eQORMsgState_Complete, 1, false },
        { Fault::broadcastInDump, true, eQORMsgState_Complete, 66, true },
    };

    for (const auto& c : cases)
    {
        auto request = c.dump ? presetDumpRequest (0, 5) : paramSetRequest (100, 1);
        // Set for each case before the request is sent, so that the fault falls on this exchange.
        device.injectFault (c.fault);

        EXPECT_EQ (runWithTimeOut (*request), c.state) << (int) c.fault;
        EXPECT_EQ (request->getReceivedMessageCount(), c.replies) << (int) c.fault;

        QORSysexMsg::PAYLOAD_PATCHNUM patch;
        EXPECT_EQ (engine.QueryPatchNum (&patch, nullptr), c.patchNumLatched) << (int) c.fault;
        // Lets a reply held back by the delay fault arrive after its request has timed out. The
        // two passes take it in before the next request is sent, which must not be completed by
        // it.
        device.releaseDelayed();
        pass (2);
        // The result is ignored on purpose. The read empties the latch, so a notice that came late
        // cannot count against the next case.
        engine.QueryPatchNum (&patch, nullptr);

        // The refusal reads as a refusal, and the next request goes through as usual.
        if (c.fault == Fault::refuse)
        {
            // The state says only that an answer came. Whether the device accepted the request
            // shows when the reply is parsed.
            QORSysexMsg::PAYLOAD_PARAM_SET_IN reply;
            EXPECT_FALSE (QORSysexMsg::Parse_Sysex_Param_Set (firstReply (*request).get(), &reply));
        }

        // Proves that the fault has left neither the engine nor the device stuck.
        auto after = paramSetRequest (200, 1);
        EXPECT_EQ (run (*after), eQORMsgState_Complete) << (int) c.fault;
    }
}

TEST_F (SimulatedDeviceFixture, ItsBroadcastsReachTheLatches)
{
    device.sendTuner (3, 5, 66);
    device.sendTempo();
    device.sendResync();
    // Preset 129 is one past the first bank of 128, so it must be read as bank 1, patch 1.
    device.sendPresetChange (129);
    device.sendLooperState (5, 9);
    // One pass has to take in all five notices, each into a latch of its own.
    pass();

    QORSysexMsg::PAYLOAD_TUNER tuner;
    ASSERT_TRUE (engine.QueryTuner (&tuner));
    EXPECT_EQ (tuner.string, 5);
    EXPECT_TRUE (engine.QueryTempoLED());
    EXPECT_TRUE (engine.QueryResyncFlag());
    QORSysexMsg::PAYLOAD_PATCHNUM patch;
    ASSERT_TRUE (engine.QueryPatchNum (&patch, nullptr));
    EXPECT_EQ (patch.bank, 1);
    EXPECT_EQ (patch.patch, 1);
    QORSysexMsg::PAYLOAD_LOOPER_STATE looper;
    ASSERT_TRUE (engine.QueryLooperState (&looper));
    EXPECT_TRUE (engine.QueryMidiInLED());
}
