#pragma once

#include "ui/editors/grid/GridCables.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One connection of the routing grid drawn as a smooth curve. A click selects it, a double-click asks the
// grid to remove it (change code 1); clicks near its ends fall through to the jacks below.
class CableComponent : public juce::Button, public QORResizableComponent, public juce::ChangeBroadcaster
{
public:
    CableComponent (float thickness, juce::uint32 colour, juce::uint32 selectedColour, int endRadius);
    ~CableComponent() override;

    void SetGridLocations (const GridLocation& source, const GridLocation& destination);
    void GetGridConnections (GridLocation& source, GridLocation& destination) const;

    // Points in the grid's design coordinates.
    void DrawCable (const juce::Point<int>& start, const juce::Point<int>& end);

    int GetChangeCode() const;
    void GetDistancesFromEnds (int x, int y, double& fromStart, double& fromEnd) const;

    void mouseDown (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void ScalingFactorChanged (bool applyTransform) override;

protected:
    void paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown) override;

private:
    void UpdateCablePath();

    GridLocation m_source, m_destination;
    juce::Point<int> m_start, m_end;
    GridCables::Shape m_shape;
    juce::Path m_drawnPath, m_hitPath;
    const int m_endRadius;
    const juce::uint32 m_colour, m_selectedColour;
    const float m_thickness;

    int m_changeCode = 0;
    juce::CriticalSection m_lock;

    JUCE_DECLARE_NON_COPYABLE (CableComponent)
};
