#include "device/protocol/QORAudioDeviceManager.h"

QORAudioDeviceManager::QORAudioDeviceManager()
{
    // That system's default buffer was too large for a responsive device; elsewhere nothing changes.
    if (juce::SystemStats::getOperatingSystemType() == juce::SystemStats::MacOSX_10_8)
    {
        auto setup = getAudioDeviceSetup();
        setup.bufferSize = 64;
        setAudioDeviceSetup (setup, true);
    }
}
