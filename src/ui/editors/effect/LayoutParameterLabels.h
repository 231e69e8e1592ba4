#pragma once

#include "device/model/effects/EffectParameterLabels.h"

class EffectLayoutManager;

// The layouts' label of a parameter: the first control bound to it on the admitted pages of the block's
// variant, line feeds made spaces.
class LayoutParameterLabels : public EffectParameterLabels
{
public:
    explicit LayoutParameterLabels (EffectLayoutManager& layouts) : m_layouts (layouts) {}

    bool FindParameterLabel (juce::uint16 effectId,
                             const juce::String& variantName,
                             unsigned major,
                             unsigned minor,
                             juce::uint16 paramId,
                             juce::String& label) const override;

private:
    EffectLayoutManager& m_layouts;
};
