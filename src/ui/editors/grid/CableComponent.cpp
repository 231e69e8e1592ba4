/*
 * Draws one cable as a stroked curve and turns clicks near that curve into a selection or a
 * removal request. DrawCable stores the two end points, and UpdateCablePath derives the bounds,
 * the drawn path and the hit path from them, so painting and hit testing follow the same curve. A
 * scaling change repeats that derivation from the stored points.
 */
#include "ui/editors/grid/CableComponent.h"

CableComponent::CableComponent (float thickness, juce::uint32 colour, juce::uint32 selectedColour, int endRadius)
    : juce::Button ("CableComponent")
    , m_endRadius (endRadius)
    , m_colour (colour)
    , m_selectedColour (selectedColour)
    , m_thickness (thickness)
{
}

CableComponent::~CableComponent() = default;

void CableComponent::SetGridLocations (const GridLocation& source, const GridLocation& destination)
{
    m_source = source;
    m_destination = destination;
}

void CableComponent::GetGridConnections (GridLocation& source, GridLocation& destination) const
{
    source = m_source;
    destination = m_destination;
}

void CableComponent::DrawCable (const juce::Point<int>& start, const juce::Point<int>& end)
{
    m_start = start;
    m_end = end;
    UpdateCablePath();
    repaint();
}

void CableComponent::UpdateCablePath()
{
    m_shape = GridCables::ShapeBetween (m_start, m_end, m_thickness);
    if (getBounds() != m_shape.bounds)
        setBounds (m_shape.bounds);

    // The curve is in the cable's own coordinates, as hitTest and paintButton need it. The hit
    // stroke is 8 units wide whatever the thickness, so a thin cable can still be clicked.
    const auto curve = GridCables::CurveOf (m_shape);
    m_hitPath.clear();
    juce::PathStrokeType (8.0f).createStrokedPath (m_hitPath, curve);
    m_drawnPath.clear();
    juce::PathStrokeType (m_thickness).createStrokedPath (m_drawnPath, curve);
    m_drawnPath.setUsingNonZeroWinding (true);
}

int CableComponent::GetChangeCode() const
{
    const juce::ScopedLock hold (m_lock);
    return m_changeCode;
}

void CableComponent::GetDistancesFromEnds (int x, int y, double& fromStart, double& fromEnd) const
{
    const juce::Point<float> p ((float) x, (float) y);
    fromStart = (int) p.getDistanceFrom (m_shape.start);
    fromEnd = (int) p.getDistanceFrom (m_shape.end);
}

void CableComponent::mouseDown (const juce::MouseEvent& e)
{
    juce::Button::mouseDown (e);
    if (e.getNumberOfClicks() >= 2)
    {
        {
            // The code is stored before the message goes out, because listeners are called later
            // and read it back with GetChangeCode.
            const juce::ScopedLock hold (m_lock);
            m_changeCode = 1;
        }
        sendChangeMessage();
    }
}

bool CableComponent::hitTest (int x, int y)
{
    return GridCables::IsHit (m_hitPath, m_shape, m_endRadius, x, y);
}

void CableComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
    UpdateCablePath();
    repaint();
}

void CableComponent::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (juce::Colour (getToggleState() ? m_selectedColour : m_colour));
    g.fillPath (m_drawnPath);
}
