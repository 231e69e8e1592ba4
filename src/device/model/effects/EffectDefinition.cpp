/*
 * Holds the parameters of one effect type and stores them as a record of type, count and
 * parameters. Lookups scan the list by parameter id, and GetOrAddParamDefinition appends only when
 * that scan finds nothing, so it adds no duplicates.
 */
#include "device/model/effects/EffectDefinition.h"

namespace
{
    // The smallest cached parameter: fixed fields and an empty text count.
    constexpr juce::int64 kSmallestParameterBytes = 2 + 4 + 4 * 4 + 4;
} // namespace

EffectDefinition::EffectDefinition (juce::int32 type) : effectType (type) {}

ParameterDefinition* EffectDefinition::GetParamDefinition (juce::uint16 paramId) const
{
    for (auto* parameter : parameters)
        if (parameter->GetParameterId() == paramId)
            return parameter;

    return nullptr;
}

ParameterDefinition* EffectDefinition::GetOrAddParamDefinition (juce::uint16 paramId)
{
    if (auto* existing = GetParamDefinition (paramId))
        return existing;

    return parameters.add (new ParameterDefinition (paramId));
}

bool EffectDefinition::Write (juce::OutputStream* stream) const
{
    if (stream == nullptr || ! stream->writeInt (effectType) || ! stream->writeInt (parameters.size()))
        return false;

    for (auto* parameter : parameters)
        if (! parameter->Write (stream))
            return false;

    return true;
}

bool EffectDefinition::Read (juce::InputStream* stream)
{
    if (stream == nullptr || stream->getNumBytesRemaining() < 8)
        return false;

    effectType = stream->readInt();
    // A failed read does not restore the old content, so callers should read into a fresh object,
    // as EffectManager does.
    parameters.clear();

    const auto count = stream->readInt();
    // Rejects an impossible count before looping: 1000 parameters need at least 1000 * 26 = 26000
    // remaining bytes.
    if (count < 0 || (juce::int64) count * kSmallestParameterBytes > stream->getNumBytesRemaining())
        return false;

    for (int i = 0; i < count; ++i)
    {
        // The unique_ptr frees a parameter whose read fails; release hands a complete one to the
        // array.
        auto parameter = std::make_unique<ParameterDefinition>();
        if (! parameter->Read (stream))
            return false;

        parameters.add (parameter.release());
    }

    return true;
}
