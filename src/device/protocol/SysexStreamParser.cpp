#include "device/protocol/SysexStreamParser.h"

#include "device/protocol/SysexUtilities.h"

#include <cstring>

bool SysexStreamParser::SetSysexStream (const juce::uint8* data, unsigned long length, juce::uint8 model)
{
    // Refused, the parser is left empty: nothing of the stream is walked.
    pattern.reset();
    stream.reset();
    index = 0;
    skipped = 0;
    totalMessages = 0;

    if (data == nullptr || ! (IsModelByte (model) || model == SYSEX_ANY_MODEL || model == SYSEX_ANY_SYSEX))
        return false;

    pattern = SysExHelper_GetStartPattern (model);
    anyModel = model == SYSEX_ANY_MODEL;
    stream.replaceAll (data, (size_t) length);
    totalMessages = GetMessageHeaderCount();
    return true;
}

bool SysexStreamParser::startsAt (size_t at) const
{
    const auto* bytes = static_cast<const juce::uint8*> (stream.getData());
    const size_t length = pattern.getSize();

    if (at + length > stream.getSize() || std::memcmp (bytes + at, pattern.getData(), length) != 0)
        return false;

    // The maker's pattern alone leaves byte 4 open: it must be a model byte.
    return ! anyModel || (at + length < stream.getSize() && IsModelByte (bytes[at + length]));
}

size_t SysexStreamParser::findPattern (size_t from) const
{
    const auto* bytes = static_cast<const juce::uint8*> (stream.getData());
    const auto* start = static_cast<const juce::uint8*> (pattern.getData());
    const size_t size = stream.getSize();
    const size_t length = pattern.getSize();

    while (from + length <= size)
    {
        const auto* f0 = static_cast<const juce::uint8*> (std::memchr (bytes + from, start[0], size - from));
        if (f0 == nullptr)
            break;

        from = (size_t) (f0 - bytes);
        if (startsAt (from))
            return from;

        ++from;
    }

    return size;
}

int SysexStreamParser::GetMessageHeaderCount() const
{
    int count = 0;
    for (size_t at = findPattern (0); at < stream.getSize(); at = findPattern (at + pattern.getSize()))
        ++count;

    return count;
}

bool SysexStreamParser::GetNextMessage (juce::MidiMessage& out)
{
    const auto* bytes = static_cast<const juce::uint8*> (stream.getData());
    const size_t size = stream.getSize();

    while (index < size)
    {
        const size_t start = findPattern (index);
        skipped += start - index;
        index = start;

        if (start >= size)
            break;

        // Every byte between F0 and F7 is below 0x80: the first one that is not ends the message.
        size_t end = start + pattern.getSize();
        while (end < size && bytes[end] < 0x80)
            ++end;

        if (end < size && bytes[end] == 0xF7 && end - start < (size_t) std::numeric_limits<int>::max())
        {
            index = end + 1;
            // Copy-assigned: JUCE 7.0.5's move assignment leaks the target's old heap data.
            const juce::MidiMessage message (bytes + start, (int) (end + 1 - start));
            out = message;
            return true;
        }

        // Cut short by another status byte or by the end of the stream.
        skipped += end - start;
        index = end;
    }

    return false;
}

void SysexStreamParser::ResetStreamIndex()
{
    index = 0;
    skipped = 0;
}
