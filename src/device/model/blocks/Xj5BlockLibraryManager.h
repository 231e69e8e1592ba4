#pragma once

#include "device/model/blocks/BlockLibraryManager.h"

// The XJ5's block library: blocks of the connected model load up to its own firmware, blocks of the
// related models that the program registers load from their minimum firmware, and the Output Mixer of
// model 5 never loads. The program's single instance is reached through getInstance().
class Xj5BlockLibraryManager : public BlockLibraryManager
{
public:
    // The instance uses the program's settings store; tests pass their own.
    Xj5BlockLibraryManager();
    explicit Xj5BlockLibraryManager (GlobalConfiguration* config);
    ~Xj5BlockLibraryManager() override;

    BLOCK_STATUS IsCompatibleDevice (const DEVICE_DATA* blockDevice, XJ5::EFFECT_TYPE type) override;

    // The device the program edits, and the other models whose blocks it accepts; each ends with model -1.
    static const DEVICE_DATA supportedDevices[2];
    static const DEVICE_DATA otherCompatibleDevices[6];

    JUCE_DECLARE_SINGLETON (Xj5BlockLibraryManager, true)

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Xj5BlockLibraryManager)
};
