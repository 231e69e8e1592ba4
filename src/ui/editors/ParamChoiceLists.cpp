/*
 * Builds the parallel number, name and value lists for a parameter that offers fixed choices. The
 * effect type and parameter id select a rule, which reads definitions and current values through a
 * Source and writes its entries into a Builder. Parameters without a rule of their own fall
 * through to their value texts. Once a rule succeeds, the common finishing adds item numbers and
 * reformats the names, and only then are the entries appended to the caller's lists. A failed rule
 * therefore leaves those lists as they were.
 */
#include "ui/editors/ParamChoiceLists.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
    using namespace XJ5;

    const char* const g_chromaticScale[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Used in two ways: Pitch lists the twelve notes for this id, and PitchNotes reads its current
    // value to shift the scale.
    constexpr juce::uint16 tonicParameter = 61440;
    // Lies outside 0 to 127, so OFF can't collide with a numbered entry of the same list.
    constexpr juce::uint16 layoutOffValue = 16383;

    // The lists of one parameter as the rules build them, before the common finishing.
    struct Builder
    {
        // Names and values grow together here, which keeps their indexes aligned. Entries beyond
        // maxChoices are dropped without an error.
        void Add (const juce::String& name, int value)
        {
            if (choices.size() < ParamChoiceLists::maxChoices)
            {
                choices.names.add (name);
                choices.values.add (static_cast<juce::uint16> (value));
            }
        }

        // The numbers lo to hi as text, each its own value; at most maxChoices of them.
        void AddRange (int lo, int hi, int textOffset = 0)
        {
            // The size test ends the loop at the cap; Add alone would drop the entries but let a
            // huge range keep counting. The offset changes the text only: AddRange (3, 5, 1) gives
            // "4", "5", "6" with the values 3, 4, 5. Nothing is added when lo is above hi.
            for (int v = lo; v <= hi && choices.size() < ParamChoiceLists::maxChoices; ++v)
                Add (juce::String (v + textOffset), v);
        }

        void AddTable (const STRING_VALUE_LIST* table)
        {
            // The table must end with an entry of value -1, which stops the loop and is not added
            // itself.
            for (; table->value != -1; ++table)
                Add (table->text, table->value);
        }

        PARAM_CHOICES choices;
        bool ownNumbers = false; // the rule filled the numbers list itself
    };

    // What the rules read from. It holds the manager by reference, so it must not outlive the
    // Build call that made it.
    struct Source
    {
        const EffectManager& effects;
        juce::uint16 effectId;
        XY_STATE state;

        const ParameterDefinition* Definition (juce::uint16 paramId) const
        {
            return effects.GetParameterDefinition (effectId, paramId);
        }

        // The rules use the record only after a true result, and otherwise fall back to the value
        // texts or a default.
        bool Current (juce::uint16 paramId, PARAM_VALUE_RECORD& record) const
        {
            return effects.GetCurrentValue (effectId, paramId, state, record);
        }

        // Raw minimum or maximum of a parameter, 0 without a definition.
        int RawMinimum (juce::uint16 paramId) const
        {
            // Unscaled, unlike lo and hi in BuildNames, because MultiDelayTaps pairs it with a
            // current value instead of a multiplied range.
            const auto* d = Definition (paramId);
            return d != nullptr ? ParamChoiceLists::ToInteger (d->minimum) : 0;
        }

        int RawMaximum (juce::uint16 paramId) const
        {
            const auto* d = Definition (paramId);
            return d != nullptr ? ParamChoiceLists::ToInteger (d->maximum) : 0;
        }
    };

    // The value texts in natural order, each valued by the index of its first occurrence in device order.
    bool NaturalOrder (const ParameterDefinition* definition, Builder& b)
    {
        // Only a missing definition makes this fail, and with it the whole Build. A definition
        // without texts still gives true and an empty list.
        if (definition == nullptr)
            return false;

        const auto& texts = definition->valueTexts;
        // Indexes are sorted instead of the texts, which must stay in device order for the look-up
        // below. With the texts "10 ms", "2 ms" the order becomes 1, 0, so "2 ms" is listed first
        // with value 1 and "10 ms" second with value 0.
        std::vector<int> order ((size_t) texts.size());
        std::iota (order.begin(), order.end(), 0);
        std::stable_sort (order.begin(), order.end(),
                          [&] (int a, int c) { return texts[a].compareNatural (texts[c]) < 0; });

        // Equal texts share a value: if the same text stands at 1 and 4, both entries get 1.
        for (const int i : order)
            b.Add (texts[i], texts.indexOf (texts[i]));
        return true;
    }

    bool DeviceOrder (const ParameterDefinition& definition, Builder& b)
    {
        for (int i = 0; i < definition.valueTexts.size(); ++i)
            b.Add (definition.valueTexts[i], i);
        return true;
    }

    // Rules 22 and 23: every parameter without a list of its own.
    bool FromValueTexts (const Source& s, juce::uint16 paramId, Builder& b)
    {
        const auto* definition = s.Definition (paramId);
        // Tempo parameters keep the device's own order, so they are caught before the sort.
        if (definition != nullptr && IsEffectParameterTempo (s.effectId, paramId) && ! definition->valueTexts.isEmpty())
            return DeviceOrder (*definition, b);

        return NaturalOrder (definition, b);
    }

    bool PitchNotes (const Source& s, juce::uint16 paramId, Builder& b)
    {
        PARAM_VALUE_RECORD record;
        if (! s.Current (paramId, record))
            return NaturalOrder (s.Definition (paramId), b);

        // A blank current text means there are no notes to offer. The result is still true, so
        // Build succeeds with an empty list.
        if (record.text.trim().isEmpty())
            return true;

        PARAM_VALUE_RECORD tonicRecord;
        // Without a readable tonic the scale starts at C.
        const int tonic = s.Current (tonicParameter, tonicRecord) ? tonicRecord.value : 0;

        // The value stays the step from the tonic, while only the name is shifted. With tonic 2,
        // step 11 is named by (11 + 2) % 12 = 1, "C#", and keeps the value 11. Steps above 11 are
        // not listed.
        for (int n = record.extra1; n <= record.extra2 && n <= 11; ++n)
            b.Add (g_chromaticScale[(n + tonic) % 12], n);
        return true;
    }

    bool Pitch (const Source& s, juce::uint16 paramId, int lo, int hi, Builder& b)
    {
        if (paramId == 56)
        {
            // Only the text of the last entry changes; its value stays. A range of 1 to 8 ends in
            // "INFINITE" with the value 8. An empty range has no last entry to rename, hence the
            // size test.
            b.AddRange (lo, hi);
            if (b.choices.size() > 0)
                b.choices.names.set (b.choices.size() - 1, "INFINITE");
            return true;
        }

        if (paramId == 58)
        {
            const auto* definition = s.Definition (paramId);
            if (definition == nullptr || definition->valueTexts.isEmpty())
                return NaturalOrder (definition, b);

            // The index is the value, so leaving out a "NONE" entry must not renumber the rest:
            // with "NONE" at 1, the texts at 0 and 2 keep the values 0 and 2.
            for (int i = 0; i < definition->valueTexts.size(); ++i)
                if (! definition->valueTexts[i].containsIgnoreCase ("NONE"))
                    b.Add (definition->valueTexts[i], i);
            return true;
        }

        // Tested before the note range, since a type selector with an id from 46 to 52 must list
        // its types, not notes.
        const bool typeSelector = GetEffectTypeParameter (s.effectId) == paramId;
        if (paramId >= 46 && paramId <= 52 && ! typeSelector)
            return PitchNotes (s, paramId, b);

        if (paramId == 45)
        {
            b.AddRange (lo, hi);
            return true;
        }

        if (paramId == tonicParameter)
        {
            for (int n = 0; n < 12; ++n)
                b.Add (g_chromaticScale[n], n);
            return true;
        }

        // Only the type selector may take the tempo rule; every other pitch parameter, tempos too, sorts.
        return typeSelector ? FromValueTexts (s, paramId, b) : NaturalOrder (s.Definition (paramId), b);
    }

    // Multi-delay taps 76 and 77 bound each other: the first runs from the second's value up, the second up
    // to the first's value.
    bool MultiDelayTaps (const Source& s, juce::uint16 paramId, Builder& b)
    {
        // If tap 77 stands at 3 and the raw maximum of 76 is 7, tap 76 offers "4" to "8" with the
        // values 3 to 7. The texts count from one, the values from zero.
        const juce::uint16 other = paramId == 76 ? 77 : 76;
        PARAM_VALUE_RECORD record;
        if (! s.Current (other, record))
            return NaturalOrder (s.Definition (paramId), b);

        if (paramId == 76)
            b.AddRange (record.value, s.RawMaximum (76), 1);
        else
            b.AddRange (s.RawMinimum (77), record.value, 1);
        return true;
    }

    bool BuildNames (const Source& s, EFFECT_TYPE type, juce::uint16 paramId, Builder& b)
    {
        int lo = 0, hi = 0;
        if (const auto* d = s.Definition (paramId))
        {
            // Scaled first and truncated after, so a maximum of 0.5 with a multiplier of 100 gives
            // 50, not 0. Without a definition both ends stay 0.
            lo = ParamChoiceLists::ToInteger ((double) d->minimum * (double) d->multiplier);
            hi = ParamChoiceLists::ToInteger ((double) d->maximum * (double) d->multiplier);
        }

        // A case that returns has settled the list; one that breaks leaves the parameter to
        // FromValueTexts below.
        switch (static_cast<int> (type))
        {
            case EFFECT_TYPE_PITCH: return Pitch (s, paramId, lo, hi, b);

            case EFFECT_TYPE_MULTI_DELAY:
                if (paramId == 76 || paramId == 77)
                    return MultiDelayTaps (s, paramId, b);
                break;

            case EFFECT_TYPE_CONTROLLERS:
                if (paramId == 36)
                {
                    b.AddRange (lo, hi);
                    return true;
                }
                if (paramId == 90 || paramId == 91)
                {
                    // OFF takes the lowest value and the numbers go on from the next one, so a
                    // range of 0 to 10 reads OFF, 1, 2 up to 10.
                    b.Add ("OFF", lo);
                    b.AddRange (lo + 1, hi);
                    return true;
                }
                if (paramId >= 92 && paramId <= 107)
                {
                    b.Add ("On", 1);
                    b.Add ("Off", 0);
                    return true;
                }
                break;

            case EFFECT_TYPE_REVERB:
                if (paramId == 43)
                {
                    b.AddTable (g_ReverbQualityStrings);
                    return true;
                }
                break;

            case EFFECT_TYPE_GLOBAL:
            {
                const STRING_VALUE_LIST* map = paramId == 46                    ? g_f1TapMap
                                               : paramId == 47                  ? g_f1HoldMap
                                               : paramId == 48 || paramId == 50 ? g_tapMap
                                               : paramId == 49 || paramId == 51 ? g_holdMap
                                                                                : nullptr;
                // Other global parameters go straight to the sorted texts, without the tempo rule.
                if (map == nullptr)
                    return NaturalOrder (s.Definition (paramId), b);
                b.AddTable (map);
                return true;
            }

            case EFFECT_TYPE_LAYOUT:
                if (paramId == 0)
                {
                    b.Add ("OFF", layoutOffValue);
                    b.AddRange (0, 127);
                    // One empty number for each entry keeps this column as long as the others. The
                    // flag below stops Build from filling it a second time.
                    for (int i = 0; i < b.choices.size(); ++i)
                        b.choices.numbers.add ({});
                    b.ownNumbers = true;
                    return true;
                }
                if (paramId == 1)
                {
                    b.AddRange (1, 16);
                    return true;
                }
                break;

            case EFFECT_TYPE_AMP:
                if (paramId == 54)
                {
                    // Listed from the highest value down for a drop-down; SortByValue turns such a
                    // list round for a switch slider.
                    b.Add ("Ideal", 2);
                    b.Add ("Auth", 1);
                    b.Add ("Off", 0);
                    return true;
                }
                if (paramId == 111)
                {
                    b.Add ("Ideal", 1);
                    b.Add ("Auth", 0);
                    return true;
                }
                if (paramId == 86)
                {
                    b.Add ("DC", 1);
                    b.Add ("AC", 0);
                    return true;
                }
                break;

            default: break;
        }

        return FromValueTexts (s, paramId, b);
    }
} // namespace

bool ParamChoiceLists::Build (
    const EffectManager& effects, juce::uint16 effectId, juce::uint16 paramId, XJ5::XY_STATE state, PARAM_CHOICES& out)
{
    const Source source { effects, effectId, state };
    Builder b;
    if (! BuildNames (source, GetEffectType (effectId), paramId, b))
        return false;

    // Must follow the rule, because the numbering needs the final count of entries.
    if (! b.ownNumbers)
        CreateFormattedNumberArray (1, b.choices.size(), "", "  ", true, b.choices.numbers);

    // Done after the rule, so sorting, duplicate look-up and the "NONE" test all work on the texts
    // as the definition holds them.
    for (auto& name : b.choices.names)
        ReformatString (name);

    // Appends without clearing, so a caller that wants only this parameter's choices must pass
    // empty lists.
    out.numbers.addArray (b.choices.numbers);
    out.names.addArray (b.choices.names);
    out.values.addArray (b.choices.values);
    return true;
}

void ParamChoiceLists::SortByValue (PARAM_CHOICES& choices)
{
    // The shorter list sets the count, so an index never runs past the names or the values.
    const int count = juce::jmin (choices.names.size(), choices.values.size());
    std::vector<int> order ((size_t) count);
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [&] (int a, int b) { return choices.values[a] < choices.values[b]; });

    // Filled as a separate set, because the order refers to positions in the old lists and writing
    // in place would overwrite entries still to be read.
    PARAM_CHOICES sorted;
    for (const int i : order)
    {
        sorted.numbers.add (choices.numbers[i]);
        sorted.names.add (choices.names[i]);
        sorted.values.add (choices.values[i]);
    }
    sorted.flags = choices.flags;
    choices = sorted;
}

double ParamChoiceLists::Bounded (double value)
{
    // Must come before the clamp: comparisons with NaN are false, so jlimit would hand it back
    // unchanged. Infinities need no test of their own, as they clamp to the limits.
    if (std::isnan (value))
        return 0.0;

    // Far beyond any device value and any loop bound, yet well inside int.
    constexpr double limit = 1.0e7;
    return juce::jlimit (-limit, limit, value);
}
