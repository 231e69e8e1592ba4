#pragma once

#include "device/model/settings/GlobalConfiguration.h"

// The XJ5's settings: the common store with the device's default port name and five keys of its own.
// The program's single instance is reached through getInstance().
class Xj5GlobalConfiguration : public GlobalConfiguration
{
public:
    Xj5GlobalConfiguration();
    explicit Xj5GlobalConfiguration (const FOLDERS& storeFolders);
    ~Xj5GlobalConfiguration() override;

    bool Load() override;
    bool Save() override;

    bool promptPresetBundleImport = true;
    bool browserCabClearList = true;
    int browserScratchpad = 0;
    double browserSplitterCab = 0.0;
    bool checkPauseGoesHome = false;

    JUCE_DECLARE_SINGLETON (Xj5GlobalConfiguration, true)

    // Builds the program's store over these folders when none was built yet (the application wires its
    // outside world once, at start); the instance either way, null after deleteInstance.
    static Xj5GlobalConfiguration* createInstance (const FOLDERS& storeFolders);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Xj5GlobalConfiguration)
};
