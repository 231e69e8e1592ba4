#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// How the editor's live parts turn device and library data into what widgets show: streamed knob positions
// into toggle and drop-down values, the X/Y menu's clipboard header and the library drop-down's items.
// Stateless.
class LiveValueRules
{
public:
    // A toggle is on above the middle position.
    static int ToggleFromPosition (int position);
    // The item of an `items`-long drop-down at a knob position 0-127; 0 for an empty drop-down.
    static int ChoiceFromPosition (int items, int position);

    // "[Clipboard empty]", or "[Clipboard: " + the copied block + "]".
    static juce::String ClipboardHeader (const juce::String& clipboardText);

    // The library drop-down: names in natural order (digit runs as numbers, case ignored), each keeping the
    // runtime id of its own entry, numbered "1  " on, padded with "0" to the width of the count.
    struct LIBRARY_ITEMS
    {
        juce::StringArray numbers, names;
        juce::Array<juce::uint16> values;
    };
    static LIBRARY_ITEMS LibraryItems (std::vector<std::pair<juce::String, juce::uint16>> entries);
};
