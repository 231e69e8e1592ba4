#include "device/model/blocks/Xj5BlockLibraryManager.h"

#include "device/model/settings/Xj5GlobalConfiguration.h"

namespace
{
    // Output Mixer blocks saved on this model do not load on the XJ5.
    constexpr juce::int32 modelWithForeignOutputMixer = 5;
} // namespace

const DEVICE_DATA Xj5BlockLibraryManager::supportedDevices[2] = { { 8, 6, 0 }, { -1, 0, 0 } };

const DEVICE_DATA Xj5BlockLibraryManager::otherCompatibleDevices[6] = {
    { 3, 18, 4 }, { 6, 18, 4 }, { 7, 18, 4 }, { 5, 1, 0 }, { 10, 1, 0 }, { -1, 0, 0 },
};

JUCE_IMPLEMENT_SINGLETON (Xj5BlockLibraryManager)

Xj5BlockLibraryManager::Xj5BlockLibraryManager() : Xj5BlockLibraryManager (Xj5GlobalConfiguration::getInstance()) {}

Xj5BlockLibraryManager::Xj5BlockLibraryManager (GlobalConfiguration* config)
{
    SetGlobalConfig (config);
}

Xj5BlockLibraryManager::~Xj5BlockLibraryManager()
{
    clearSingletonInstance();
}

BLOCK_STATUS Xj5BlockLibraryManager::IsCompatibleDevice (const DEVICE_DATA* blockDevice, XJ5::EFFECT_TYPE type)
{
    if (blockDevice == nullptr)
        return BLOCK_STATUS_DEVICE_MISMATCH;

    if (blockDevice->model == deviceModel)
    {
        const bool newer = IsFirmwareNewer (blockDevice->major, blockDevice->minor, firmwareMajor, firmwareMinor);
        return newer ? BLOCK_STATUS_FIRMWARE_MISMATCH : BLOCK_STATUS_OK;
    }

    if (type == XJ5::EFFECT_TYPE_OUTPUT_MIXER && blockDevice->model == modelWithForeignOutputMixer)
        return BLOCK_STATUS_EFFECT_TYPE_MISMATCH;

    return BlockLibraryManager::IsCompatibleDevice (blockDevice, type);
}
