#pragma once

#include "device/model/layouts/EffectPage.h"

// One sub-type of a block (such as a delay type) with its own set of pages.
class EffectVariant
{
public:
    void SetVariantName (const juce::String& name);
    const juce::String& GetVariantName() const { return variantName; }

    void AddPage (EffectPage* page); // takes ownership; null is ignored
    int GetPageCount() const;

    // Pages acceptable for both the firmware and the block's type text.
    int GetPageCount (unsigned major, unsigned minor, const juce::String& typeText) const;
    void GetPageNames (unsigned major,
                       unsigned minor,
                       const juce::String& typeText,
                       juce::StringArray& names,
                       juce::Array<juce::uint16>& indexes) const;

    EffectPage* GetEffectPage (int index) const;
    EffectPage* GetEffectPage (const juce::String& name) const;

    juce::OwnedArray<EditorControl> controls; // controls placed directly in the variant

private:
    juce::String variantName;
    juce::OwnedArray<EffectPage> pages;
};
