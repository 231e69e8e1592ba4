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

    FakeClock clock;
    VirtualMidiPorts ports;
    SimulatedXJ5 device { ports };
    QORMidiProcessing engine { ports, clock, QORMidiProcessing::Threading::stepped };
};
