#pragma once

#include "device/model/effects/EffectRecords.h"

#include <array>

// One of the device's 16 modifiers: the parameter it moves and its 15 settings.
class ModifierValues
{
public:
    static constexpr int settingCount = 15;
    static constexpr juce::uint16 bypassModeParam = 255; // target parameter meaning the block's bypass mode

    explicit ModifierValues (juce::uint16 modifierId);

    juce::uint16 GetModifierId() const { return modifierId; }

    void SetEffectId (juce::uint16 effectId, juce::uint16 paramId);
    void GetEffectId (juce::uint16& effectId, juce::uint16& paramId) const;
    juce::uint16 GetTargetEffectId() const { return targetEffectId; }
    juce::uint16 GetTargetParamId() const { return targetParamId; }

    // Stores the record at its setting number; false above 14.
    bool SetParamValue (const MODIFIER_SETTING_RECORD& record);
    bool GetValueByParamId (juce::uint16 setting, juce::uint16& value) const;
    bool GetValueByParamId (juce::uint16 setting, MODIFIER_SETTING_RECORD& record) const;

    void SetNeedsResync (bool stale);
    // True when marked stale or when any setting has not been received.
    bool GetNeedsResync() const;

    // Enabled when its controller source (setting 0) is not 0.
    bool IsModifierEnabled() const;

    // Unassigned, not stale, every setting zeroed; the id stays.
    void Reset();

private:
    juce::uint16 modifierId = 0;
    juce::uint16 targetEffectId = 0;
    juce::uint16 targetParamId = 0;
    bool needsResync = false;
    std::array<MODIFIER_SETTING_RECORD, settingCount> settings;

    JUCE_LEAK_DETECTOR (ModifierValues)
};
