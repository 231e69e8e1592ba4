/*
 * Owns a block variant's pages in the order they were added and finds them by position, by name,
 * or by firmware and type. A page is identified by its position in the full list, so the filtered
 * query reports that position rather than a rank among the matches.
 */
#include "device/model/layouts/EffectVariant.h"

void EffectVariant::SetVariantName (const juce::String& name)
{
    variantName = name;
}

void EffectVariant::AddPage (EffectPage* page)
{
    if (page != nullptr)
        pages.add (page);
}

int EffectVariant::GetPageCount() const
{
    return pages.size();
}

int EffectVariant::GetPageCount (unsigned major, unsigned minor, const juce::String& typeText) const
{
    int count = 0;
    for (auto* page : pages)
        if (page->IsVersionAcceptable (major, minor) && page->IsTypeAcceptable (typeText))
            ++count;

    return count;
}

void EffectVariant::GetPageNames (unsigned major,
                                  unsigned minor,
                                  const juce::String& typeText,
                                  juce::StringArray& names,
                                  juce::Array<juce::uint16>& indexes) const
{
    // With pages A, B and C and B refused, this appends the names A, C and the indexes 0, 2. The
    // output arrays are not cleared first.
    for (int i = 0; i < pages.size(); ++i)
    {
        auto* page = pages.getUnchecked (i);
        if (page->IsVersionAcceptable (major, minor) && page->IsTypeAcceptable (typeText))
        {
            names.add (page->name);
            indexes.add (static_cast<juce::uint16> (i));
        }
    }
}

EffectPage* EffectVariant::GetEffectPage (int index) const
{
    // OwnedArray gives null for an index out of range.
    return pages[index];
}

EffectPage* EffectVariant::GetEffectPage (const juce::String& name) const
{
    for (auto* page : pages)
        if (page->name == name)
            return page;

    return nullptr;
}
