#pragma once

#include "device/model/effects/EffectManager.h"
#include "device/model/tables/Xj5Utilities.h"

// The choices of a drop-down or a switch slider, as four parallel lists (one entry per choice).
struct PARAM_CHOICES
{
    juce::StringArray numbers;        // the item-number column
    juce::StringArray names;          // the text of each choice
    juce::Array<juce::uint16> values; // the device value sent when the choice is picked
    juce::Array<bool> flags;          // never filled here

    int size() const { return names.size(); }
};

// The choice lists of enumerated parameters, from the device's parameter definitions and the block's current
// values, by the first of an ordered set of rules that applies (special lists of some block types, numeric
// ranges, notes, footswitch functions, else the parameter's value texts in natural order). Ranges come from
// the device or its cache file and are checked: a range that is not a finite number counts as 0, and no
// list grows beyond maxChoices. Stateless.
class ParamChoiceLists
{
public:
    static constexpr int maxChoices = 16384;

    // Appends the choices of the parameter, its current values read from the X/Y set `state`. True when a
    // list was built (a special list may be empty); false without a definition of the type or the parameter.
    static bool Build (const EffectManager& effects,
                       juce::uint16 effectId,
                       juce::uint16 paramId,
                       XJ5::XY_STATE state,
                       PARAM_CHOICES& out);

    // Reorders the choices by device value (stable): a switch slider shows the choice of value minimum + i at
    // position i.
    static void SortByValue (PARAM_CHOICES& choices);

    // A number of a definition made safe to use: NaN as 0, and clamped far outside any 16-bit value so that
    // every later conversion to an integer is defined.
    static double Bounded (double value);
    // The same, truncated to an integer.
    static int ToInteger (double value) { return static_cast<int> (Bounded (value)); }
};
