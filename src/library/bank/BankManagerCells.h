#pragma once

#include <juce_core/juce_core.h>

// The mark of a slot cell.
enum CELL_MODIFICATION : int
{
    CELL_UNCHANGED = 0,
    CELL_MODIFIED = 1, // changed, not yet saved (red)
    CELL_SAVED = 2,    // written by the last save walk (green)
};

// What the bank manager's device traffic needs of the window's slot list: one cell per slot, in slot
// order. The window implements it; tests give a plain one.
class BankManagerCells
{
public:
    virtual ~BankManagerCells() = default;

    virtual int GetCellCount() const = 0;

    // The number and name texts the cell shows; false when the slot has no cell.
    virtual bool GetCellText (int slot, juce::String& number, juce::String& name) const = 0;

    // False only for a cell that takes no part in drag and drop (the scratchpad cells).
    virtual bool CanDragAndDrop (int slot) const = 0;

    virtual void SetCellModified (int slot, CELL_MODIFICATION mark) = 0;

    // Deselects every cell and broadcasts the selection change.
    virtual void DeselectAllCells() = 0;
};
