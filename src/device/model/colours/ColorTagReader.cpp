/*
 * Checks and appends the single checksum byte that closes a colour-tag blob.
 */
#include "device/model/colours/ColorTagReader.h"

#include "device/protocol/QORUtilities.h"

bool ColorTagReader::HasValidChecksum (const juce::MemoryBlock& block)
{
    const auto size = block.getSize();
    if (size == 0)
        return false;

    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return CalculateChecksum (data, size - 1) == data[size - 1];
}

void ColorTagReader::AppendChecksum (juce::MemoryBlock& block, size_t start)
{
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    // The sum is taken before the append, which may move the block's memory and leave data
    // pointing at the old place.
    const auto checksum = static_cast<char> (CalculateChecksum (data + start, block.getSize() - start));
    block.append (&checksum, 1);
}
