#include "ui/toolkit/widgets/displays/QORBorderedImageComponent.h"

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
    const auto& picture = getImage();
    if (picture.isValid())
        g.drawImage (picture, b, b, getWidth() - 2 * b, getHeight() - 2 * b, 0, 0, picture.getWidth(),
                     picture.getHeight());

    g.setColour (m_borderColour);
    g.drawRect (getLocalBounds(), b);
}
