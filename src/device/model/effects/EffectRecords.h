#pragma once

#include <juce_core/juce_core.h>

// The device's records as the effect model keeps them. They carry the fields of the protocol's reply
// records, so the model stays independent of the message readers.

// One parameter value of one block in one parameter set, as the parameter-set reply gives it.
struct PARAM_VALUE_RECORD
{
    juce::uint16 effectId = 0;
    juce::uint16 paramId = 0;
    juce::uint16 value = 0;
    juce::uint8 position = 0; // knob position 0-127, what the widget shows
    juce::uint16 extra1 = 0;  // two further fields the device sends with the value
    juce::uint16 extra2 = 0;
    juce::String text; // display text
};

// One setting of a modifier, as the modifier-set reply gives it.
struct MODIFIER_SETTING_RECORD
{
    juce::uint16 effectId = 0; // 0: not received yet
    juce::uint16 paramId = 0;
    juce::uint16 setting = 0;
    juce::uint16 value = 0;
    juce::String text;
};

// All settings of one modifier of a block, as the modifier dump gives them.
struct MODIFIER_RECORD
{
    static constexpr int maxValues = 15;

    juce::uint32 effectId = 0; // 16 bits used; 0 marks an empty record
    juce::uint32 count = 0;    // at most maxValues
    juce::uint32 values[maxValues] = {};
};
static_assert (sizeof (MODIFIER_RECORD) == 68, "the block library stores modifier records byte for byte");

// One layout setting of the device.
struct LAYOUT_SETTING_RECORD
{
    juce::uint8 operation = 0; // as received
    juce::uint8 scene = 0;     // the scene for layout parameters 0 and 1, else 0
    juce::uint16 paramId = 0;
    juce::uint16 value = 0;
};

// A name of a modifier's controller source.
struct ModifierCtrlString
{
    juce::int32 value = 0;
    juce::String name;
};

// The block-state words of one scene, one per block as the block-states reply lists them.
struct SceneValues
{
    juce::uint32 scene = 0;
    std::vector<juce::uint32> states;
};
