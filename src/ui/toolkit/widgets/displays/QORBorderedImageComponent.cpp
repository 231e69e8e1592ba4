/*
 * Draws an image stretched into the area that a solid border leaves free.
 */
#include "ui/toolkit/widgets/displays/QORBorderedImageComponent.h"

#include "ui/toolkit/widgets/controls/ControlPainting.h"

QORBorderedImageComponent::QORBorderedImageComponent (const juce::String& name) : juce::ImageComponent (name) {}

void QORBorderedImageComponent::SetBorder (int width, juce::uint32 argb)
{
    m_borderWidth = width;
    m_borderColour = juce::Colour (argb);
}

void QORBorderedImageComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

void QORBorderedImageComponent::paint (juce::Graphics& g)
{
    const auto b = m_borderWidth;
    // Shrinking by the border width on each side makes image and border meet without overlap: 64
    // by 64 with a border of 2 leaves 60 by 60.
    ControlPainting::DrawStretched (g, getImage(), getLocalBounds().reduced (b));

    g.setColour (m_borderColour);
    g.drawRect (getLocalBounds(), b);
}
