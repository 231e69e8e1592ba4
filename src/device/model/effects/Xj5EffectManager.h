#pragma once

#include "device/model/effects/EffectManager.h"

// The XJ5's effect model: the common mirror plus the device's layout settings. The program's single
// instance is reached through getInstance().
class Xj5EffectManager : public EffectManager
{
public:
    Xj5EffectManager() = default;
    ~Xj5EffectManager() override;

    // Layout parameters 0 and 1 hold one value per scene; every other parameter holds one value.
    void SetLayoutParameter (const LAYOUT_SETTING_RECORD& record);
    bool GetLayoutParameter (juce::uint8 scene, juce::uint16 paramId, juce::uint16& value) const;
    void DeleteLayoutValues() { layoutSettings.clear(); }

    JUCE_DECLARE_SINGLETON (Xj5EffectManager, true)

private:
    static juce::uint8 SceneKey (juce::uint8 scene, juce::uint16 paramId);

    std::vector<LAYOUT_SETTING_RECORD> layoutSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Xj5EffectManager)
};
