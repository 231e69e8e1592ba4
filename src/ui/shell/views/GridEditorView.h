#pragma once

#include "ui/shell/ShellView.h"

// The routing-grid editor as the shell drives it.
class GridEditorView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    virtual void ProcessLoop() = 0;

    // The selection commands act on: a cell, or the grid's input or output widget (effects 139, 140).
    virtual bool GetSelectedBlock (int& row, int& column) const = 0;
    virtual juce::uint16 GetSelectedEffect() const = 0;
    virtual bool IsControllerSelected() const = 0;
    virtual bool IsBlockConnected (int row, int column) const = 0;

    virtual void SelectedBlock_RemoveEffect() = 0;
    virtual void SelectedBlock_InitializeEffect (bool keepType) = 0;
    virtual void SelectedBlock_DisconnectAll() = 0;
    virtual void SelectedBlock_InsertEffect (juce::uint16 effectId) = 0;
    // After the next redraw the grid selects this block, or this cell.
    virtual void SetBlockToggleAfterDrawGrid (juce::uint16 effectId) = 0;
    virtual void SetCellToggleAfterDrawGrid (int row, int column) = 0;
    // Keyboard navigation of the cells.
    virtual void NavigationMode (bool on) = 0;
};
