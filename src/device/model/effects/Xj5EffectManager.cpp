/*
 * Keeps the layout settings in a flat list, searched in order, with one entry per scene key and
 * parameter. Storing and reading both pass the scene through SceneKey and must go on doing so, or
 * stored values would not be found.
 */
#include "device/model/effects/Xj5EffectManager.h"

JUCE_IMPLEMENT_SINGLETON (Xj5EffectManager)

Xj5EffectManager::~Xj5EffectManager()
{
    clearSingletonInstance();
}

juce::uint8 Xj5EffectManager::SceneKey (juce::uint8 scene, juce::uint16 paramId)
{
    // Parameter 5 stored for scene 3 lands under 0 and is found from scene 6 as well.
    return paramId <= 1 ? scene : 0;
}

void Xj5EffectManager::SetLayoutParameter (const LAYOUT_SETTING_RECORD& record)
{
    auto stored = record;
    stored.scene = SceneKey (record.scene, record.paramId);

    for (auto& existing : layoutSettings)
    {
        if (existing.scene == stored.scene && existing.paramId == stored.paramId)
        {
            existing = stored;
            return;
        }
    }

    layoutSettings.push_back (stored);
}

bool Xj5EffectManager::GetLayoutParameter (juce::uint8 scene, juce::uint16 paramId, juce::uint16& value) const
{
    const auto key = SceneKey (scene, paramId);

    for (auto& existing : layoutSettings)
    {
        if (existing.scene == key && existing.paramId == paramId)
        {
            value = existing.value;
            return true;
        }
    }

    return false;
}
