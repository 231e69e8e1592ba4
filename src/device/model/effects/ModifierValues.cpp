/*
 * Keeps one modifier's target and its setting records, which arrive one at a time and are each
 * stored under the setting number they carry. Target and settings are separate state: storing a
 * record leaves the target alone. The stale mark and the stored records together decide whether
 * the values count as incomplete.
 */
#include "device/model/effects/ModifierValues.h"

ModifierValues::ModifierValues (juce::uint16 id) : modifierId (id) {}

void ModifierValues::SetEffectId (juce::uint16 effectId, juce::uint16 paramId)
{
    targetEffectId = effectId;
    targetParamId = paramId;
}

void ModifierValues::GetEffectId (juce::uint16& effectId, juce::uint16& paramId) const
{
    effectId = targetEffectId;
    paramId = targetParamId;
}

bool ModifierValues::SetParamValue (const MODIFIER_SETTING_RECORD& record)
{
    if (record.setting >= settingCount)
        return false;

    settings[record.setting] = record;
    return true;
}

bool ModifierValues::GetValueByParamId (juce::uint16 setting, juce::uint16& value) const
{
    if (setting >= settingCount)
        return false;

    value = settings[setting].value;
    return true;
}

bool ModifierValues::GetValueByParamId (juce::uint16 setting, MODIFIER_SETTING_RECORD& record) const
{
    if (setting >= settingCount)
        return false;

    record = settings[setting];
    return true;
}

void ModifierValues::SetNeedsResync (bool stale)
{
    needsResync = stale;
}

bool ModifierValues::GetNeedsResync() const
{
    if (needsResync)
        return true;

    // An effect id of 0 marks a slot with no received record, so SetNeedsResync (false) alone does
    // not make this false.
    for (auto& setting : settings)
        if (setting.effectId == 0)
            return true;

    return false;
}

bool ModifierValues::IsModifierEnabled() const
{
    return settings[0].value != 0;
}

void ModifierValues::Reset()
{
    targetEffectId = 0;
    targetParamId = 0;
    needsResync = false;
    settings.fill (MODIFIER_SETTING_RECORD {});
}
