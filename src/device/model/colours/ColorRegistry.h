#pragma once

#include <juce_core/juce_core.h>

// The colour tags of one block type: per colour, the item names that carry it. A name carries at most
// one colour; names are compared case-sensitively.
class ColorRegistry
{
public:
    struct REGISTRY
    {
        juce::uint32 colour = 0; // ARGB, never 0
        juce::StringArray names;
    };

    explicit ColorRegistry (juce::int32 type = 0) : effectType (type) {}

    juce::int32 GetEffectType() const { return effectType; }
    int GetEntryCount() const { return entries.size(); }
    REGISTRY* GetEntry (int index) const { return entries[index]; }

    juce::uint32 GetItemColor (const juce::String& name) const;

    // Colour 0 removes the name's tag.
    void AssignItem (juce::uint32 colour, const juce::String& name);
    REGISTRY* GetRegistryByColor (juce::uint32 colour) const;
    bool RemoveItem (const juce::String& name);
    void DeleteRegistry();

    // Registry blob: type, colour count, per colour its value, name count and names (length + UTF-8),
    // then a checksum byte over the blob.
    void Write (juce::MemoryBlock& block) const;
    bool Read (const juce::MemoryBlock& block);

private:
    juce::int32 effectType;
    juce::OwnedArray<REGISTRY> entries;

    JUCE_DECLARE_NON_COPYABLE (ColorRegistry)
};
