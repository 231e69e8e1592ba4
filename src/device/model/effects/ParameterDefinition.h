#pragma once

#include <juce_core/juce_core.h>

// What the device reports about one parameter of one effect type: its range, display multiplier and
// the texts of its steps.
class ParameterDefinition
{
public:
    explicit ParameterDefinition (juce::uint16 parameterId = 0);

    juce::uint16 GetParameterId() const { return paramId; }

    // Bits 4 to 7 of the info word.
    int GetType() const { return (int) ((info >> 4) & 0xF); }

    // The range the user sees: raw for type 1, raw times the multiplier for every other type.
    juce::Range<float> GetDisplayRange() const;

    // One record of the definitions cache; false for a missing stream or a failed or short record.
    bool Write (juce::OutputStream* stream) const;
    bool Read (juce::InputStream* stream);

    juce::uint16 paramId = 0;
    juce::uint32 info = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float multiplier = 0.0f;
    float fourthValue = 0.0f;     // stored and cached, never interpreted
    juce::StringArray valueTexts; // index n is the text of raw value n

private:
    JUCE_LEAK_DETECTOR (ParameterDefinition)
};
