/*
 * Turns a zero-based preset number into bank-letter and digit texts, and builds the list of them
 * by formatting the numbers in ascending order.
 */
#include "device/model/tables/Km9Utilities.h"

namespace KM9
{
    bool FormatPresetNumber (juce::uint16 number,
                             const juce::String& prefix,
                             const juce::String& suffix,
                             juce::String& full,
                             juce::String& bank,
                             juce::String& preset)
    {
        if (number >= PRESET_COUNT)
            return false;

        // Number 13 gives 13 / 8 = 1, letter B, and 13 % 8 + 1 = 6, so full holds B6 between
        // prefix and suffix. The limit above keeps the letter at P or below.
        const juce::String bankLetter = juce::String::charToString (static_cast<juce::juce_wchar> ('A' + number / 8));
        const juce::String presetDigit (number % 8 + 1);
        full = prefix + bankLetter + presetDigit + suffix;
        bank = prefix + bankLetter + suffix;
        preset = prefix + presetDigit + suffix;
        return true;
    }

    void CreatePresetNumberList (const juce::String& prefix, const juce::String& suffix, juce::StringArray& out)
    {
        // bank and preset only satisfy the call; the list takes full.
        juce::String full, bank, preset;
        for (int number = 0; number < PRESET_COUNT; ++number)
            if (FormatPresetNumber (static_cast<juce::uint16> (number), prefix, suffix, full, bank, preset))
                out.add (full);
    }
} // namespace KM9
