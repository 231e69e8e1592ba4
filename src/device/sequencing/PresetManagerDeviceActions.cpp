#include "device/sequencing/PresetManager.h"

// State actions for connecting, identifying the device, reading and saving presets, names and cabinets.

bool PresetManager::ExecuteDeviceStateAction (PresetStateMachine&, int, bool&)
{
    return false;
}

bool PresetManager::FinishDeviceStateItem (PresetStateMachine&, int)
{
    return false;
}
