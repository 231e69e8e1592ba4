#include "ui/toolkit/widgets/displays/QORLedComponent.h"

QORLedComponent::QORLedComponent (
    int x, int y, const juce::String& text, const juce::Image& litImage, const juce::Image& unlitImage)
    : m_text (text)
    , m_litImage (litImage)
    , m_unlitImage (unlitImage)
{
    setBounds (x, y, litImage.getWidth(), litImage.getHeight());
}

void QORLedComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

void QORLedComponent::paint (juce::Graphics& g)
{
    const auto& image = isEnabled() ? m_litImage : m_unlitImage;
    if (image.isValid())
        g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}
