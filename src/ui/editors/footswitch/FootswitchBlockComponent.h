#pragma once

#include "ui/editors/grid/BlockComponent.h"

class FootswitchGrid;

// One slot of the footswitch editor: shows the function assigned to one footswitch, takes blocks dropped from
// the routing grid and slots dropped from its own grid, opens the slot menu and empties itself on Delete.
// It writes nothing itself: every change goes through its grid.
class FootswitchBlockComponent : public BlockComponent
{
public:
    FootswitchBlockComponent (juce::Point<int>& location, juce::Rectangle<int>& bounds, int border, ImageDepot* depot);
    ~FootswitchBlockComponent() override;

    void SetParentGrid (FootswitchGrid* grid) { m_grid = grid; }
    void SetDeviceId (juce::uint8 model) { m_model = model; }
    void SetGlobalFootswitch (bool global) { m_global = global; }
    bool IsGlobalFootswitch() const { return m_global; }

    // 1 move, 3 swap: a swap only over a filled slot, and never while Cmd forces a move.
    int GetMouseDragAction() const;
    int GetMouseDragAction (const juce::ModifierKeys& mods) const;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void ShowContextMenu() override;
    void UpdateDragDropState() override;
    void itemDragEnter_UpdateParent() override;
    void itemDragExit_UpdateParent() override;
    void mouseDrag_UpdateParent() override;
    void DrawMore (juce::Graphics& g, juce::Rectangle<int> innerArea) override;

    bool keyPressed (const juce::KeyPress& key) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // A menu choice: an effect, or 0xFFFF for none; 0 (dismissed) changes nothing.
    void ApplyMenuChoice (int result);

    // The badge picture of an effect ("1" or "2" at the end of its name), or none.
    static int BadgeNumber (juce::uint16 effectId);

private:
    bool AcceptsChanges() const;

    FootswitchGrid* m_grid = nullptr;
    juce::uint8 m_model = 0;
    int m_lastDragAction = 0;
    bool m_global = false;

    static constexpr int actionMove = 1, actionSwap = 3;
    static constexpr juce::uint16 looperBlock = 169, looperControl = 183, noneChoice = 0xFFFF;
};
