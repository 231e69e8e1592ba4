/*
 * Cuts a version-1 header into separate strings, with the layout table as the one source of field
 * widths. ReadMetaData checks size and version before it touches a field, so a refused header
 * changes nothing. GetField then serves the stored copies and bounds its index itself.
 */
#include "library/irconvert/IRMetadata.h"

#include "library/irconvert/IRFileUtilities.h"

const IR_META_FIELD g_irMetaFields_ver1[] = {
    { 0, 128, "IR Name" },           { 1, 32, "Cabinet Manufacturer" },
    { 2, 32, "Cabinet Model" },      { 3, 32, "Speaker Manufacturer" },
    { 4, 32, "Speaker Model" },      { 5, 6, "Speaker Size" },
    { 6, 2, "Speaker Count" },       { 7, 32, "Mic Manufacturer" },
    { 8, 32, "Mic Model" },          { 9, 12, "Mic Position" },
    { 10, 16, "Mic Orientation" },   { 11, 4, "Mic Distance" },
    { 12, 2, "Mic Distance Units" }, { 13, 32, "Preamp Manufacturer" },
    { 14, 32, "Preamp Model" },      { 15, 128, "Notes" },
    { 16, 48, "Copyright" },         { -1, 0, nullptr },
};

namespace
{
    int fieldSize (int index)
    {
        // The walk ends at the row with index -1; without that row it would run past the table.
        for (const auto* row = g_irMetaFields_ver1; row->index >= 0; ++row)
            if (row->index == index)
                return row->size;
        return 0;
    }
} // namespace

bool IRMetadata::ReadMetaData (const juce::MemoryBlock& header)
{
    if (header.getSize() != (size_t) headerSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (header.getData());
    if ((bytes[0] | (bytes[1] << 8)) != 1)
        return false;

    // The version-1 fields end at byte 604, well inside the header.
    int position = 2;
    for (int index = 0; index < fieldCount; ++index)
    {
        const int size = fieldSize (index);
        fields[(size_t) index] = IR_ReadByteText (bytes + position, size).trim();
        // Field 0 covers bytes 2 to 129, so field 1 starts at byte 130.
        position += size;
    }

    return true;
}

juce::String IRMetadata::GetField (int index) const
{
    return juce::isPositiveAndBelow (index, fieldCount) ? fields[(size_t) index] : juce::String();
}
