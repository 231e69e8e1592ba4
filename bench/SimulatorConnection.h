#pragma once

#include "device/protocol/QORMidiProcessing.h"
#include "support/SimulatedXJ5.h"

// The engine opened on the simulated device's port and started, as the program connects to a device.
inline void ConnectToSimulator (QORMidiProcessing& engine, const SimulatedXJ5& device)
{
    QORSysexMsg::g_deviceId = SimulatedXJ5::model;
    engine.RefreshDeviceList();
    engine.openMidiIn (device.portName(), true);
    engine.openMidiOut (device.portName(), true);
    engine.startProcessing (true, true);
}
