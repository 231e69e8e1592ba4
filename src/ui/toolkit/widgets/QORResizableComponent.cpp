/*
 * Stores a scaling factor and a default rectangle for a control, and offers helpers for scaling
 * bounds and drawing dashed outlines. SetScalingFactor passes the change to the subclass's
 * ScalingFactorChanged, which can call ScaleComponent to apply the factor as a transform.
 */
#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <cmath>

void QORResizableComponent::SetScalingFactor (double factor, bool applyTransform)
{
    // Stored before the callback, because ScaleComponent reads the member and not an argument.
    m_scalingFactor = factor;
    ScalingFactorChanged (applyTransform);
}

void QORResizableComponent::SetDefaultBounds (const juce::Rectangle<int>& bounds)
{
    if (m_defaultBounds.getWidth() <= 0 || m_defaultBounds.getHeight() <= 0)
        m_defaultBounds = bounds;
}

void QORResizableComponent::SetDefaultBounds (int x, int y, int width, int height)
{
    m_defaultBounds = { x, y, width, height };
}

void QORResizableComponent::ScaleBounds (const juce::Rectangle<int>& source,
                                         double factor,
                                         juce::Rectangle<int>& result)
{
    // nearbyint rounds halves to even under the default rounding mode.
    const auto scale = [factor] (int v) { return static_cast<int> (std::nearbyint (v * factor)); };
    // Position and size are rounded separately, so edges can shift by a pixel: x 5 and width 5 at
    // factor 0.5 both become 2, a right edge of 4, although 10 * 0.5 is 5.
    result = { scale (source.getX()), scale (source.getY()), scale (source.getWidth()), scale (source.getHeight()) };
}

void QORResizableComponent::DrawSelectionOutline (juce::Graphics& g, juce::Component* child)
{
    if (child == nullptr || ! child->isVisible())
        return;

    // These bounds are relative to the child's parent, so the graphics context must use the
    // parent's coordinates.
    const auto b = child->getBounds();
    const juce::Rectangle<int> area (b.getX() - 2, b.getY() - 2, juce::jmax (0, b.getWidth() + 4),
                                     juce::jmax (0, b.getHeight() + 4));
    DrawDashedOutline (g, area, juce::Colours::white, 0.25f);
}

void QORResizableComponent::DrawDashedOutline (juce::Graphics& g,
                                               const juce::Rectangle<int>& area,
                                               const juce::Colour& colour,
                                               float thickness)
{
    const auto r = area.toFloat();
    juce::Path outline;
    outline.startNewSubPath (r.getTopLeft());
    outline.lineTo (r.getTopRight());
    outline.lineTo (r.getBottomRight());
    outline.lineTo (r.getBottomLeft());
    outline.lineTo (r.getTopLeft());

    const float dashes[] = { 3.0f, 3.0f };
    juce::Path dashed;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke (dashed, outline, dashes, 2);

    g.setColour (colour);
    g.fillPath (dashed);
}

void QORResizableComponent::ScaleComponent (juce::Component& self, bool applyTransform)
{
    SetDefaultBounds (self.getBounds());

    // setTransform replaces the earlier transform, so repeated calls do not multiply their
    // factors.
    if (applyTransform)
        self.setTransform (juce::AffineTransform::scale (static_cast<float> (m_scalingFactor)));
}
