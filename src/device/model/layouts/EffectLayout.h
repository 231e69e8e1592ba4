#pragma once

#include "device/model/layouts/EffectVariant.h"

// The editor pages of one block type, per variant.
class EffectLayout
{
public:
    explicit EffectLayout (juce::int32 type) : effectType (type) {}

    juce::int32 GetEffectType() const { return effectType; }

    // An empty name gives the first variant; otherwise the first whose name matches ignoring case.
    EffectVariant* GetEffectVariant (const juce::String& name) const;

    // Takes ownership when it answers true; false (caller keeps it) for null or a name already found.
    bool AddEffectVariant (EffectVariant* variant);

    int GetVariantCount() const { return variants.size(); }

private:
    juce::int32 effectType;
    juce::OwnedArray<EffectVariant> variants;
};
