#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The framework's audio device manager with one start-up rule; the MIDI engine owns one and opens
// no audio device with it.
class QORAudioDeviceManager : public juce::AudioDeviceManager
{
public:
    QORAudioDeviceManager();
};
