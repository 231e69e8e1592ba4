/*
 * Finds a parameter's display label by searching the layout of the named block variant, page by
 * page, and stops at the first control bound to that parameter.
 */
#include "ui/editors/effect/LayoutParameterLabels.h"

#include "device/model/layouts/EffectLayoutManager.h"

bool LayoutParameterLabels::FindParameterLabel (juce::uint16 effectId,
                                                const juce::String& variantName,
                                                unsigned major,
                                                unsigned minor,
                                                juce::uint16 paramId,
                                                juce::String& label) const
{
    auto* variant = m_layouts.GetEffectVariant (effectId, variantName);
    if (variant == nullptr)
        return false;

    for (int i = 0; i < variant->GetPageCount(); ++i)
    {
        auto* page = variant->GetEffectPage (i);
        // Pages made for other firmware versions are passed over, so their labels cannot hide the
        // right one.
        if (page == nullptr || ! page->IsVersionAcceptable (major, minor))
            continue;
        // The group order decides which label wins when a parameter appears twice on a page.
        for (auto* group : { &page->pageControls, &page->parameterControls, &page->mixerControls })
            for (auto* control : *group)
                if (control->parameterBound && control->parameterId == paramId)
                {
                    label = control->label.replaceCharacter ('\n', ' ');
                    return true;
                }
    }
    return false;
}
