#pragma once

#include "device/model/colours/ColorRegistry.h"

// The user's colour tags: one registry per block type (XJ5::EFFECT_TYPE). Stored by the settings store in
// "color-assignments.dat" beside the settings file.
class ColorAssignment
{
public:
    ColorAssignment() = default;
    ~ColorAssignment();

    juce::uint32 GetAssignedColor (juce::int32 effectType, const juce::String& name) const;
    ColorRegistry* GetColorRegistry (juce::int32 effectType) const;

    // Ignores empty names and the cabinet placeholder "EMPTY"; colour 0 removes the tag.
    void AssignColor (juce::int32 effectType, const juce::String& name, juce::uint32 colour);
    void DeleteAssignments();

    juce::int16 GetVersion() const { return version; }
    int GetRegistryCount() const { return registries.size(); }

    // Store blob: version, registry count, per registry its length and blob, then a checksum byte.
    void Write (juce::MemoryBlock& block) const;
    bool Read (const juce::MemoryBlock& block);

    // A missing file leaves an empty store. False when the file exists but cannot be read or is not a
    // valid store; the next save then keeps a copy of it instead of silently replacing it.
    bool LoadFromFile (const juce::File& file);

    // Replaces the file atomically, first copying a file that failed to load to
    // "<name>.unreadable_<time stamp>.dat" beside it; a failed copy leaves the old file alone.
    juce::Result SaveToFile (const juce::File& file);

private:
    juce::int16 version = 1;
    juce::OwnedArray<ColorRegistry> registries;
    juce::File unreadableFile;

    JUCE_DECLARE_NON_COPYABLE (ColorAssignment)
};
