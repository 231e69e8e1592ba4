#pragma once

#include "ui/editors/grid/BlockComponent.h"

class GridUnitContent;

// A cell of the XJ5's routing grid: moves, swaps and copies blocks dropped on it (from cells of its own grid
// only), opens the grid block menu and inserts a block-library file dropped from the desktop.
class Xj5BlockComponent : public BlockComponent, public juce::FileDragAndDropTarget
{
public:
    Xj5BlockComponent (juce::Point<int>& location, juce::Rectangle<int>& bounds, int border, ImageDepot* depot);
    ~Xj5BlockComponent() override;

    void SetParentGrid (GridUnitContent* grid) { m_grid = grid; }
    GridUnitContent* GetParentGrid() const { return m_grid; }

    // 1 move, 3 swap: a swap only over another block, and never while Cmd forces a move or insert.
    int GetMouseDragAction() const;
    void GetJackHighlightStates (bool& input, bool& output) const;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void ShowContextMenu() override;
    void UpdateDragDropState() override;
    void itemDragEnter_UpdateParent() override;
    void itemDragExit_UpdateParent() override;
    void mouseDrag_UpdateParent() override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    // The cell a drag comes from, when it is a cell of this grid.
    Xj5BlockComponent* CellOfThisGrid (const SourceDetails& details) const;

    GridUnitContent* m_grid = nullptr;
    int m_lastDragAction = 0;
};
