/*
 * Answers whether a saved block may load on the connected device, and sets up the one shared
 * library instance that holds those blocks. A block from the connected model is judged by firmware
 * here; for other models one effect type is refused, and the rest go to the base class's check.
 */
#include "device/model/blocks/Xj5BlockLibraryManager.h"

#include "device/model/settings/Xj5GlobalConfiguration.h"

const DEVICE_DATA Xj5BlockLibraryManager::supportedDevices[2] = { { MODEL_XJ5, 6, 0 }, { -1, 0, 0 } };

const DEVICE_DATA Xj5BlockLibraryManager::otherCompatibleDevices[6] = {
    { MODEL_BREKVOX_II, 18, 4 }, { MODEL_BREKVOX_XL, 18, 4 }, { MODEL_BREKVOX_XL_PLUS, 18, 4 },
    { MODEL_KM9, 1, 0 },         { MODEL_KM9_ULTRA, 1, 0 },   { -1, 0, 0 },
};

JUCE_IMPLEMENT_SINGLETON (Xj5BlockLibraryManager)

Xj5BlockLibraryManager::Xj5BlockLibraryManager() : Xj5BlockLibraryManager (Xj5GlobalConfiguration::getInstance()) {}

Xj5BlockLibraryManager::Xj5BlockLibraryManager (GlobalConfiguration* config)
{
    SetGlobalConfig (config);
}

Xj5BlockLibraryManager::~Xj5BlockLibraryManager()
{
    // Clears the singleton pointer only if it points at this object, so destroying a separately
    // built instance leaves the shared one reachable.
    clearSingletonInstance();
}

BLOCK_STATUS Xj5BlockLibraryManager::IsCompatibleDevice (const DEVICE_DATA* blockDevice, XJ5::EFFECT_TYPE type)
{
    if (blockDevice == nullptr)
        return BLOCK_STATUS_DEVICE_MISMATCH;

    // Tested before anything else, so a KM9 block still loads on a KM9, Output Mixer included, if
    // its firmware is not newer.
    if (blockDevice->model == deviceModel)
    {
        const bool newer = IsFirmwareNewer (blockDevice->major, blockDevice->minor, firmwareMajor, firmwareMinor);
        return newer ? BLOCK_STATUS_FIRMWARE_MISMATCH : BLOCK_STATUS_OK;
    }

    // Output Mixer blocks saved on the KM9 do not load on the XJ5.
    if (type == XJ5::EFFECT_TYPE_OUTPUT_MIXER && blockDevice->model == MODEL_KM9)
        return BLOCK_STATUS_EFFECT_TYPE_MISMATCH;

    return BlockLibraryManager::IsCompatibleDevice (blockDevice, type);
}
