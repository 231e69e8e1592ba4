/*
 * Steps one position through two lists laid end to end, the cells and then the non-grid effects.
 * The filtering GetNext is built on the raw one. SetGridObject goes back to cells only, so a Reset
 * asking for more must come after it.
 */
#include "device/model/grid/QORGridIterator.h"

#include "device/model/tables/Xj5Utilities.h"

void QORGridIterator::SetGridObject (QORGrid* newGrid)
{
    grid = newGrid;
    cellsOnly = true;
    position = 0;
}

void QORGridIterator::Reset (bool onlyCells)
{
    cellsOnly = onlyCells;
    position = 0;
}

bool QORGridIterator::IsReset()
{
    return position == 0;
}

bool QORGridIterator::GetNext (juce::uint16& id)
{
    if (grid == nullptr)
        return false;

    const int cellCount = grid->cells.size();
    if (position < cellCount)
    {
        id = grid->cells.getUnchecked (position)->effectId;
        ++position;
        return true;
    }

    // With 48 cells, position 50 is non-grid index 2.
    const int nonGridIndex = position - cellCount;
    if (cellsOnly || nonGridIndex >= grid->nonGridEffects.size())
        return false;

    id = grid->nonGridEffects.getUnchecked (nonGridIndex);
    ++position;
    return true;
}

bool QORGridIterator::GetNext (bool skipShunts, juce::uint16& id)
{
    // Using a local candidate leaves the caller's id untouched when nothing is found.
    juce::uint16 candidate = 0;
    while (GetNext (candidate))
    {
        if (candidate != 0 && ! (skipShunts && XJ5::IsEffectShunt (candidate)))
        {
            id = candidate;
            return true;
        }
    }

    return false;
}
