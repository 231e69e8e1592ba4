#pragma once

#include "device/model/effects/ParameterDefinition.h"

// The parameter definitions of one effect type, in the order the device gave them.
class EffectDefinition
{
public:
    explicit EffectDefinition (juce::int32 type = 0);

    juce::int32 GetEffectType() const { return effectType; }

    // The first parameter with the id, or nothing.
    ParameterDefinition* GetParamDefinition (juce::uint16 paramId) const;

    // The parameter with the id, appended when missing.
    ParameterDefinition* GetOrAddParamDefinition (juce::uint16 paramId);

    int GetParamCount() const { return parameters.size(); }
    ParameterDefinition* GetParamByIndex (int index) const { return parameters[index]; }

    // One record of the definitions cache; false for a missing stream or a failed or short record.
    bool Write (juce::OutputStream* stream) const;
    bool Read (juce::InputStream* stream);

private:
    juce::int32 effectType = 0;
    juce::OwnedArray<ParameterDefinition> parameters;

    JUCE_LEAK_DETECTOR (EffectDefinition)
};
