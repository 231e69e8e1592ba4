/*
 * Draws one of two images by the component's enabled state, so the owner lights it with setEnabled
 * and needs no separate flag.
 */
#include "ui/toolkit/widgets/displays/QORLedComponent.h"

#include "ui/toolkit/widgets/controls/ControlPainting.h"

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
    // The bounds come from the lit image, so the unlit one is drawn into that same area.
    ControlPainting::DrawStretched (g, isEnabled() ? m_litImage : m_unlitImage, getLocalBounds());
}
