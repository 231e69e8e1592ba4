#pragma once

#include <juce_core/juce_core.h>

// What the effect model asks of the effect-page layouts: the label under which a block's pages show a
// parameter. The layout manager answers it; the model stays free of the layout tree.
class EffectParameterLabels
{
public:
    virtual ~EffectParameterLabels() = default;

    // The label of the first control bound to `paramId` on the pages of the block's variant named
    // `variantName` (the first variant when none is named so) that accept firmware major.minor; on each
    // page its own controls come first, then those of its Parameters rows, then those of its Mixer rows.
    // False when no control matches.
    virtual bool FindParameterLabel (juce::uint16 effectId,
                                     const juce::String& variantName,
                                     unsigned major,
                                     unsigned minor,
                                     juce::uint16 paramId,
                                     juce::String& label) const = 0;
};
