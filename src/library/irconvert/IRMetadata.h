#pragma once

#include <juce_core/juce_core.h>

#include <array>

// One row of a metadata layout: field index, size in bytes, label. A row with index -1 ends a table.
struct IR_META_FIELD
{
    juce::int32 index;
    juce::int32 size;
    const char* label;
};

// The seventeen text fields of an ".irx" header, version 1, in the order they are stored.
extern const IR_META_FIELD g_irMetaFields_ver1[];

// The descriptive text fields of an impulse response, as an ".irx" file's 768-byte header carries them.
class IRMetadata
{
public:
    static constexpr int fieldCount = 17;
    static constexpr int headerSize = 768;

    IRMetadata() = default;

    // Reads a version-1 header of exactly 768 bytes; anything else is refused and the fields stay.
    bool ReadMetaData (const juce::MemoryBlock& header);

    // The field with this index of g_irMetaFields_ver1 (empty for an unknown index).
    juce::String GetField (int index) const;

private:
    // All empty at construction, the copyright among them: the program adds no text of its own.
    std::array<juce::String, fieldCount> fields;

    JUCE_LEAK_DETECTOR (IRMetadata)
};
