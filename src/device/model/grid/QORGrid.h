#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One cell of the routing grid.
struct GRID_ELEMENT
{
    juce::uint16 effectId = 0;       // 0 = empty cell, 300..335 = shunt
    juce::uint16 connectedFlags = 0; // bit r: row r of the previous column feeds this cell; other bits carried
};

// The routing grid of one preset: 48 cells (offset = row + 4 x column) plus the effects that belong to the
// preset without standing in a cell. Not copyable: a second grid is filled from the same data instead.
class QORGrid
{
public:
    QORGrid() = default;
    ~QORGrid();

    void RemoveAll();

    // Refills the cells from the two parallel lists of a grid reply; false (grid unchanged) when their
    // lengths differ or they hold more cells than the grid has (the memory form could not be read back).
    bool InitializeFromPayload (const std::vector<juce::uint16>& effectIds,
                                const std::vector<juce::uint16>& connectedFlags);

    void AddNonGridEffect (juce::uint16 id);

    int GetCount() const;
    int GetEffectCount();
    GRID_ELEMENT* GetElement (int offset) const;
    juce::uint16 GetEffectId (int offset) const;
    juce::uint16 GetConnectedFlag (int offset);
    bool FindEffectId (juce::uint16 id);
    int FindFirstEmptyBlock();

    // Memory form: cell count (4 bytes), per cell identifier and flags (2 bytes each), checksum byte;
    // little-endian. The checksum covers the whole block, so callers pass an empty one. A grid of more
    // cells than the form allows is refused, with the block left as it was.
    bool WriteToMemoryBlock (juce::MemoryBlock& block);
    bool ReadFromMemoryBlock (const juce::MemoryBlock& block);

    // Lowest shunt identifier that neither a cell nor the optional reserved list holds; -1 when none is left.
    int GetNextAvailableShuntId (const juce::Array<juce::uint16>* reserved) const;

private:
    friend class QORGridIterator;

    juce::OwnedArray<GRID_ELEMENT> cells;
    juce::Array<juce::uint16> nonGridEffects;

    JUCE_DECLARE_NON_COPYABLE (QORGrid)
};
