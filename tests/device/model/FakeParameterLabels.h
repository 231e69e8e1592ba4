/*
 * Supplies label lookups from a map that a test fills beforehand, so the model's formatting can be
 * checked without real layouts.
 */
#pragma once

#include "device/model/effects/EffectParameterLabels.h"

#include <map>

// Labels of a block's layout by (effect id, parameter id), recording what the model asked for.
class FakeParameterLabels : public EffectParameterLabels
{
public:
    void Add (juce::uint16 effectId, juce::uint16 paramId, const juce::String& label)
    {
        labels[{ effectId, paramId }] = label;
    }

    bool FindParameterLabel (juce::uint16 effectId,
                             const juce::String& variantName,
                             unsigned major,
                             unsigned minor,
                             juce::uint16 paramId,
                             juce::String& label) const override
    {
        // Recorded before the search, so a failed lookup shows its arguments too. Variant and
        // version play no part in the match.
        lastVariant = variantName;
        lastMajor = major;
        lastMinor = minor;

        auto found = labels.find ({ effectId, paramId });
        if (found == labels.end())
            return false;

        label = found->second;
        return true;
    }

    // Mutable because the lookup that writes them is const.
    mutable juce::String lastVariant;
    mutable unsigned lastMajor = 0;
    mutable unsigned lastMinor = 0;

private:
    std::map<std::pair<juce::uint16, juce::uint16>, juce::String> labels;
};
