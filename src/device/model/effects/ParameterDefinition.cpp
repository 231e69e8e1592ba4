/*
 * Turns a reported parameter into the range the user sees, and carries it to and from a cache
 * stream. Write and Read handle the fields in the same order and widths, so a change to one needs
 * the same change in the other.
 */
#include "device/model/effects/ParameterDefinition.h"

namespace
{
    // Fixed part of a cached parameter: id, info and four floats.
    constexpr juce::int64 kFixedBytes = 2 + 4 + 4 * 4;
    // Size of the text count and of each text's length; an empty text takes just these 4 bytes.
    constexpr juce::int64 kCountBytes = 4;
} // namespace

ParameterDefinition::ParameterDefinition (juce::uint16 parameterId) : paramId (parameterId) {}

juce::Range<float> ParameterDefinition::GetDisplayRange() const
{
    // An info word of 0x10 gives type 1. For another type, 0 to 1 with multiplier 100 becomes 0 to
    // 100.
    if (GetType() == 1)
        return { minimum, maximum };

    return { minimum * multiplier, maximum * multiplier };
}

bool ParameterDefinition::Write (juce::OutputStream* stream) const
{
    if (stream == nullptr)
        return false;

    // The first failed write stops the chain, so a failure can leave part of a record in the
    // stream.
    bool ok = stream->writeShort ((short) paramId) && stream->writeInt ((int) info) && stream->writeFloat (minimum)
              && stream->writeFloat (maximum) && stream->writeFloat (multiplier) && stream->writeFloat (fourthValue)
              && stream->writeInt (valueTexts.size());

    for (int i = 0; ok && i < valueTexts.size(); ++i)
    {
        auto utf8 = valueTexts[i].toUTF8();
        auto bytes = (int) utf8.sizeInBytes() - 1; // without the terminating zero
        ok = stream->writeInt (bytes) && stream->write (utf8.getAddress(), (size_t) bytes);
    }

    return ok;
}

bool ParameterDefinition::Read (juce::InputStream* stream)
{
    // At least 22 + 4 = 26 bytes must remain. A stream of unknown length reports -1 and is refused
    // too.
    if (stream == nullptr || stream->getNumBytesRemaining() < kFixedBytes + kCountBytes)
        return false;

    // The fields are overwritten from here on: a later false leaves the object partly filled.
    paramId = (juce::uint16) stream->readShort();
    info = (juce::uint32) stream->readInt();
    minimum = stream->readFloat();
    maximum = stream->readFloat();
    multiplier = stream->readFloat();
    fourthValue = stream->readFloat();
    valueTexts.clear();

    // Counts and lengths come from a file: each must fit in what is left before it sizes anything.
    const auto count = stream->readInt();
    // The 64-bit product cannot overflow. A count of 10 needs at least 40 more bytes, one length
    // per text.
    if (count < 0 || (juce::int64) count * kCountBytes > stream->getNumBytesRemaining())
        return false;

    for (int i = 0; i < count; ++i)
    {
        if (stream->getNumBytesRemaining() < kCountBytes)
            return false;

        const auto length = stream->readInt();
        if (length < 0 || length > stream->getNumBytesRemaining())
            return false;

        juce::MemoryBlock bytes ((size_t) length);
        if (length > 0 && stream->read (bytes.getData(), length) != length)
            return false;

        valueTexts.add (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), length));
    }

    return true;
}
