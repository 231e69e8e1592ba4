#pragma once

#include "device/protocol/QORMidiProcessing.h"
#include "support/FakeClock.h"
#include "support/SimulatedXJ5.h"

#include <gtest/gtest.h>

// A stepped engine connected to a simulated XJ5 on virtual ports, its clock in the test's hand.
struct EngineFixture : ::testing::Test
{
    EngineFixture()
    {
        QORSysexMsg::g_deviceId = SimulatedXJ5::model;
        engine.RefreshDeviceList();
        EXPECT_TRUE (engine.openMidiIn (device.portName(), true));
        EXPECT_TRUE (engine.openMidiOut (device.portName(), true));
        EXPECT_TRUE (engine.startProcessing (true, true));
    }

    ~EngineFixture() override { QORSysexMsg::g_deviceId = 3; }

    void pass (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            engine.executeMidiProcessing();
    }

    // Steps until the engine releases the request (bounded); returns the state its sender sees.
    eQORMsgState runUntilReleased (QORMidiMessage& request, int maxPasses = 10)
    {
        for (int i = 0; i < maxPasses && request.GetMessageState() == eQORMsgState_Pending; ++i)
            pass();

        return request.GetMessageState();
    }

    // Port check a little more than its interval after the last one.
    void checkPortsLater()
    {
        clock.advance (1001);
        engine.executeConnectionState();
    }

    // The device unplugged and the loss noticed, as the program's list refresh and port check notice it.
    void losePort()
    {
        device.unplug();
        engine.RefreshDeviceList();
        checkPortsLater();
        EXPECT_FALSE (engine.QueryMidiConnections());
    }

    // The device plugged in again and its ports back in use.
    void portBack()
    {
        device.plugIn();
        engine.RefreshDeviceList();
        checkPortsLater();
        EXPECT_TRUE (engine.QueryMidiConnections());
    }

    // Sends `count` tuner notices, one a pass, and counts those the engine latched as sent.
    int sendTunerNotices (int count)
    {
        int latched = 0;
        for (int i = 0; i < count; ++i)
        {
            device.sendTuner (i % 12, 2, 5);
            pass();

            QORSysexMsg::PAYLOAD_TUNER tuner;
            if (engine.QueryTuner (&tuner) && tuner.note == i % 12)
                ++latched;
        }
        return latched;
    }

    FakeClock clock;
    VirtualMidiPorts ports;
    SimulatedXJ5 device { ports };
    QORMidiProcessing engine { ports, clock, QORMidiProcessing::Threading::stepped };
};
