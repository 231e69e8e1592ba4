#pragma once

#include "ui/shell/ShellView.h"

// The routing-grid editor as the shell, the command target and the other views drive it. Its selection is
// one element: a cell (rows 0..3, columns 0..11), the grid input (0, -1), the grid output (0, -2) or a view
// button.
class GridEditorView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    virtual void ProcessLoop() = 0;
    // Whether its process loop has work for the next tick; the heartbeat rests only while none has.
    virtual bool HasPendingWork() const { return false; }

    // 1 selection changed, 2 cell double-clicked, 3 Controllers, 4 Footswitches, 5 MIDI, 6 Global.
    virtual int getChangeCode() const = 0;
    virtual bool GetSelectedBlock (int& row, int& column) const = 0;
    // 139 grid input, 140 grid output, the selected cell's effect (0 when empty), else 0.
    virtual juce::uint16 GetSelectedEffect() const = 0;
    virtual bool IsControllerSelected() const = 0;
    virtual bool SelectEffect (juce::uint16 effectId) = 0;
    virtual void NavigationMode (bool on) = 0;
    virtual bool IsBlockConnected (int row, int column) = 0;

    // Each returns whether a request was made.
    virtual bool SelectedBlock_RemoveEffect() = 0;
    virtual bool SelectedBlock_InsertEffect (juce::uint16 effectId) = 0;
    virtual bool SelectedBlock_InitializeEffect (bool keepType) = 0;
    virtual bool SelectedBlock_DisconnectAll() = 0;
    virtual bool SelectedCable_Disconnect() = 0;
    // Loads a block-library file and inserts it into the selected element (the grid input, output or
    // Controllers element for those types).
    virtual bool InsertBlockLibraryFile (const juce::File& file) = 0;
    // After the next redraw the grid selects this block, or this cell.
    virtual void SetBlockToggleAfterDrawGrid (juce::uint16 effectId) = 0;
    virtual void SetBlockToggleAfterDrawGrid (int row, int column) = 0;
};
