#pragma once

#include "device/model/tables/Xj5Utilities.h"
#include "ui/editors/grid/BLOCK_PROPERTIES.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ImageDepot;

// One block of a grid (a routing cell or a footswitch slot): its icon in the block's state, X/Y badge,
// disabled mark and state border; a drag source of blocks and a target that highlights while a block is
// dragged over it. What a drop does is left to the device's grid.
class BlockComponent : public juce::Button, public QORResizableComponent, public juce::DragAndDropTarget
{
public:
    static constexpr const char* dragDescription = "BlockComponent";

    BlockComponent (juce::Point<int>& location, juce::Rectangle<int>& bounds, int border, ImageDepot* depot);
    ~BlockComponent() override;

    void SetBlockProperties (const BLOCK_PROPERTIES& emptyBlock, const BLOCK_PROPERTIES& effectBlock);
    const BLOCK_PROPERTIES& GetBlockProperties() const;

    void SetEffectId (juce::uint16 effectId);
    juce::uint16 GetEffectId() const { return m_effectId; }
    void SetActiveState (bool engaged, bool showBypassCable);
    bool IsEngaged() const { return m_engaged; }
    void SetHighlightedState (bool highlighted);
    bool IsHighlighted() const { return m_highlighted; }
    void SetXYState (bool shown, XJ5::XY_STATE state);
    void SetDisabledState (bool disabled, const juce::String& tooltip);
    bool IsDisabledByDevice() const { return m_disabledByDevice; }
    void GetGridLocation (int& row, int& column) const;
    bool IsDragOver() const { return m_dragOver; }

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    void ScalingFactorChanged (bool applyTransform) override;

    virtual void ShowContextMenu() = 0;
    virtual void UpdateDragDropState() = 0;
    virtual void itemDragEnter_UpdateParent() = 0;
    virtual void itemDragExit_UpdateParent() = 0;
    virtual void mouseDrag_UpdateParent() = 0;
    virtual void DrawMore (juce::Graphics& g, juce::Rectangle<int> innerArea);

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

protected:
    void paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown) override;

    // Whether the menu opens on this release: the right button, or Ctrl held on a release that ended no
    // drag (on Linux Ctrl is also the Cmd that forces a move or insert during a drag).
    static bool OpensContextMenu (const juce::MouseEvent& e, bool wasDragging);

    void SetDragOver (bool on);
    // The depot's swap or move cursor, when the skin gave one.
    void ShowDragCursor (bool swap);
    bool IsDragging() const { return m_dragging; }
    ImageDepot* GetDepot() const { return m_depot; }

private:
    void DrawXYOverlay (juce::Graphics& g, int x, int y);
    void DrawBypassCable (juce::Graphics& g, juce::Rectangle<int> inner);
    void DrawDisabledOverlay (juce::Graphics& g, juce::Rectangle<float> area);

    const juce::Point<int> m_location;
    const int m_border;
    ImageDepot* m_depot;
    BLOCK_PROPERTIES m_emptyBlock, m_effectBlock;
    juce::uint16 m_effectId = 0;
    bool m_engaged = false;
    bool m_showBypassCable = true;
    bool m_disabledByDevice = false;
    bool m_dragOver = false;
    bool m_dragging = false;
    bool m_highlighted = false;
    bool m_xyShown = false;
    XJ5::XY_STATE m_xyState = XJ5::XY_STATE_X;
    juce::Image m_lastIcon;

    static constexpr float opacityNormal = 1.0f;
    static constexpr float opacityDimmed = 0.4f;

    JUCE_DECLARE_NON_COPYABLE (BlockComponent)
};
