/*
 * Places a graph display as a child over an optional background picture. The curve and the
 * position marker belong to the child; this class passes marker changes on and repaints the child
 * alone.
 */
#include "ui/toolkit/widgets/displays/QORGraphComponent.h"

QORGraphComponent::QORGraphComponent (const juce::Image& background,
                                      juce::Rectangle<int> displayArea,
                                      juce::uint32 lineArgb,
                                      float lineThickness,
                                      bool centreZero)
    : m_background (background)
    , m_display (lineArgb, lineThickness, centreZero)
{
    if (background.isValid())
        setBounds (background.getBounds());
    else
        setBounds (displayArea.withZeroOrigin());

    m_display.setBounds (displayArea);
    addAndMakeVisible (m_display);
}

void QORGraphComponent::EnableLfoPositionMarker (bool enable)
{
    m_display.SetMarker (enable);
    // The marker restarts at index 0 whether it is switched on or off.
    m_display.SetMarkerIndex (0);
    m_display.repaint();
}

void QORGraphComponent::SetLfoPosition (juce::uint16 index)
{
    // Repeated reports of the same position cost no repaint.
    if (index == m_display.GetMarkerIndex())
        return;

    m_display.SetMarkerIndex (index);
    m_display.repaint();
}

void QORGraphComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

void QORGraphComponent::paint (juce::Graphics& g)
{
    // The child display is painted after this, so its curve lies on top of the picture.
    if (m_background.isValid())
        g.drawImageAt (m_background, 0, 0);
}
