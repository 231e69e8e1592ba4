#include "device/model/layouts/EffectLayout.h"

EffectVariant* EffectLayout::GetEffectVariant (const juce::String& name) const
{
    if (name.isEmpty())
        return variants.getFirst();

    for (auto* variant : variants)
        if (variant->GetVariantName().equalsIgnoreCase (name))
            return variant;

    return nullptr;
}

bool EffectLayout::AddEffectVariant (EffectVariant* variant)
{
    // The look-up by name also refuses an unnamed variant once any variant is held.
    if (variant == nullptr || GetEffectVariant (variant->GetVariantName()) != nullptr)
        return false;

    variants.add (variant);
    return true;
}
