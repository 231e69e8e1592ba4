/*
 * Converts a modifier to and from a checksummed block, where target ids come before the settings.
 * Read first clears the object, so one instance can be reused for several blocks.
 */
#include "RawModifier.h"

#include "RawRecordIO.h"

void RawModifier::Write (juce::MemoryBlock& out) const
{
    juce::MemoryBlock block;
    RawRecord::WriteShort (block, effectId);
    RawRecord::WriteShort (block, parameterId);
    RawRecord::WriteParams (block, settings);
    RawRecord::AppendChecksum (block);
    out.append (block.getData(), block.getSize());
}

bool RawModifier::Read (const juce::MemoryBlock& in)
{
    *this = RawModifier();

    size_t size = 0;
    if (! RawRecord::CheckChecksum (in, size))
        return false;

    RawRecordReader reader (static_cast<const juce::uint8*> (in.getData()), size);
    return reader.ReadShort (effectId) && reader.ReadShort (parameterId) && RawRecord::ReadParams (reader, settings);
}
