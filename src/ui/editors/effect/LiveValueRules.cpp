/*
 * Each function is a pure calculation on its arguments, so callers may use them in any order.
 */
#include "ui/editors/effect/LiveValueRules.h"

#include "device/protocol/QORUtilities.h"

#include <algorithm>

int LiveValueRules::ToggleFromPosition (int position)
{
    return position > 62 ? 1 : 0;
}

int LiveValueRules::ChoiceFromPosition (int items, int position)
{
    if (items <= 0)
        return 0;

    // The step is rounded: 3 items give 42, so position 127 lands on 3 and the jmin brings it back
    // to item 2. Above 254 items the step would round to 0, and jmax prevents the division by
    // zero.
    const int step = juce::jmax (1, (int) (127.0 / items + 0.5));
    return juce::jmin (position / step, items - 1);
}

juce::String LiveValueRules::ClipboardHeader (const juce::String& clipboardText)
{
    return clipboardText.isEmpty() ? juce::String ("[Clipboard empty]") : "[Clipboard: " + clipboardText + "]";
}

LiveValueRules::LIBRARY_ITEMS LiveValueRules::LibraryItems (std::vector<std::pair<juce::String, juce::uint16>> entries)
{
    // Stable, and each name keeps its own id: two entries of one name both stay reachable.
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const auto& a, const auto& b) { return a.first.compareNatural (b.first) < 0; });

    LIBRARY_ITEMS items;
    CreateFormattedNumberArray (1, (int) entries.size(), {}, "  ", true, items.numbers);
    for (const auto& [name, id] : entries)
    {
        items.names.add (name);
        items.values.add (id);
    }
    return items;
}
