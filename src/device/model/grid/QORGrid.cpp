/*
 * Holds a preset's cells and its non-grid effects, filled either from the two lists of a grid
 * reply or from a checksummed memory block. Both ways check their input first and then clear
 * everything, non-grid effects included, so those must be added after filling. The memory form
 * carries the cells alone. Look-ups treat an offset outside the grid as an empty cell, and
 * counting goes through QORGridIterator, which reads the private lists directly.
 */
#include "device/model/grid/QORGrid.h"

#include "device/model/grid/QORGridIterator.h"
#include "device/model/tables/Xj5Utilities.h"

QORGrid::~QORGrid() = default;

void QORGrid::RemoveAll()
{
    cells.clear();
    nonGridEffects.clear();
}

bool QORGrid::InitializeFromPayload (const std::vector<juce::uint16>& effectIds,
                                     const std::vector<juce::uint16>& connectedFlags)
{
    if (effectIds.size() != connectedFlags.size() || effectIds.size() > (size_t) XJ5::GRID_CELLS)
        return false;

    RemoveAll();
    for (size_t i = 0; i < effectIds.size(); ++i)
        cells.add (new GRID_ELEMENT { effectIds[i], connectedFlags[i] });

    return true;
}

void QORGrid::AddNonGridEffect (juce::uint16 id)
{
    nonGridEffects.addIfNotAlreadyThere (id);
}

int QORGrid::GetCount() const
{
    return cells.size();
}

int QORGrid::GetEffectCount()
{
    QORGridIterator iterator;
    // SetGridObject switches to cells only, so Reset (false) must follow it for the non-grid
    // effects to be counted.
    iterator.SetGridObject (this);
    iterator.Reset (false);

    int count = 0;
    juce::uint16 id = 0;
    while (iterator.GetNext (true, id))
        ++count;

    return count;
}

GRID_ELEMENT* QORGrid::GetElement (int offset) const
{
    // OwnedArray answers null for an offset out of range, which the two getters below turn into 0.
    return cells[offset];
}

juce::uint16 QORGrid::GetEffectId (int offset) const
{
    auto* element = GetElement (offset);
    return element != nullptr ? element->effectId : 0;
}

juce::uint16 QORGrid::GetConnectedFlag (int offset)
{
    auto* element = GetElement (offset);
    return element != nullptr ? element->connectedFlags : 0;
}

bool QORGrid::FindEffectId (juce::uint16 id)
{
    // Looks at the cells only, not at the non-grid effects; an id of 0 finds an empty cell.
    for (auto* element : cells)
        if (element->effectId == id)
            return true;

    return false;
}

int QORGrid::FindFirstEmptyBlock()
{
    // Offsets run down a column before moving to the next, so the lowest row of offsets in the
    // leftmost column comes first.
    for (int offset = 0; offset < cells.size(); ++offset)
        if (cells.getUnchecked (offset)->effectId == 0)
            return offset;

    return -1;
}

bool QORGrid::WriteToMemoryBlock (juce::MemoryBlock& block)
{
    // ReadFromMemoryBlock refuses a longer grid: nothing is written that could not be read back.
    if (cells.size() > XJ5::GRID_CELLS)
        return false;

    // The stream appends to the block. A full grid takes 4 + 48 x 4 + 1 = 197 bytes.
    juce::MemoryOutputStream out (block, true);
    out.writeInt (cells.size());

    for (auto* element : cells)
    {
        out.writeShort (static_cast<short> (element->effectId));
        out.writeShort (static_cast<short> (element->connectedFlags));
    }

    // The stream may allocate more than it has written; flush trims the block so that the checksum
    // covers just the written bytes.
    out.flush();
    const auto checksum = CalculateChecksum (static_cast<const juce::uint8*> (block.getData()), block.getSize());
    out.writeByte (static_cast<char> (checksum));
    return true;
}

bool QORGrid::ReadFromMemoryBlock (const juce::MemoryBlock& block)
{
    const auto size = block.getSize();
    if (size == 0)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    if (CalculateChecksum (bytes, size - 1) != bytes[size - 1])
        return false;

    const size_t dataEnd = size - 1; // the checksum byte is never data
    juce::uint32 count = 0;
    // A count needs 4 bytes plus the checksum. A shorter block with a matching checksum gives an
    // empty grid and true.
    if (size > 4)
    {
        count = juce::ByteOrder::littleEndianInt (bytes);

        // The block may come from a file another user sent: a count beyond the grid is a bad block, not
        // a reason to allocate.
        if (count > static_cast<juce::uint32> (XJ5::GRID_CELLS))
            return false;
    }

    // The refusals all come before this point, so a bad block leaves the old grid in place.
    RemoveAll();

    size_t position = 4;
    auto readField = [&]() -> juce::uint16
    {
        // Fields past the data read as 0, so a count larger than the data gives empty cells at the
        // end.
        if (position + 2 > dataEnd)
            return 0;

        const auto value = juce::ByteOrder::littleEndianShort (bytes + position);
        position += 2;
        return value;
    };

    for (juce::uint32 i = 0; i < count; ++i)
    {
        const auto effectId = readField();
        const auto flags = readField();
        cells.add (new GRID_ELEMENT { effectId, flags });
    }

    return true;
}

int QORGrid::GetNextAvailableShuntId (const juce::Array<juce::uint16>* reserved) const
{
    if (! XJ5::HasShunts())
        return -1;

    constexpr int shuntCount = XJ5::ID_SHUNT_LAST - XJ5::ID_SHUNT_FIRST + 1;
    bool taken[shuntCount] = {};

    auto mark = [&taken] (juce::uint16 id)
    {
        // Only shunts may index the array: an empty cell's 0 would give a negative index.
        if (XJ5::IsEffectShunt (id))
            taken[id - XJ5::ID_SHUNT_FIRST] = true;
    };

    for (auto* element : cells)
        mark (element->effectId);

    if (reserved != nullptr)
        for (auto id : *reserved)
            mark (id);

    // With 300 and 301 in cells and 302 reserved, the answer is 303.
    for (int i = 0; i < shuntCount; ++i)
        if (! taken[i])
            return XJ5::ID_SHUNT_FIRST + i;

    return -1;
}
