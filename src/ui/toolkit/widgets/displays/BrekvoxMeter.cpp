/*
 * Shows a level as a partly revealed image with a falling peak. setValue updates the held level,
 * turns it into a clamped fraction and repaints only when that changes; paint turns the fraction
 * into a pixel width.
 */
#include "ui/toolkit/widgets/displays/BrekvoxMeter.h"

BrekvoxMeter::BrekvoxMeter (int x,
                            int y,
                            const juce::String& name,
                            const juce::String& text,
                            const juce::Image& onImage,
                            const juce::Image& offImage)
    : juce::Component (name)
    , m_onImage (onImage)
    , m_offImage (offImage)
    , m_text (text)
{
    setBounds (x, y, onImage.getWidth(), onImage.getHeight());
}

void BrekvoxMeter::setValue (double value, bool)
{
    // With factor 0.9 and a held 0.25, repeated values of 0.2 give 0.225, 0.2025 and 0.18225; the
    // next 0.2 is then higher and is taken. At 0.001 or less the level drops to zero instead of
    // shrinking endlessly.
    if (value > m_heldLevel || m_decayFactor == 0.0)
        m_heldLevel = value;
    else if (m_heldLevel > 0.001)
        m_heldLevel *= m_decayFactor; // a value at or below the held level only lets it fall
    else
        m_heldLevel = 0.0;

    const auto fraction = juce::jlimit (0.0, 1.0, m_scale * m_heldLevel);
    if (fraction == m_fraction)
        return;

    m_fraction = fraction;
    repaint();
}

void BrekvoxMeter::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

void BrekvoxMeter::paint (juce::Graphics& g)
{
    if (m_offImage.isValid())
        g.drawImageWithin (m_offImage, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);

    // Source and target share this width, so the image is cut, not squeezed: 200 pixels at 0.25
    // show the left 50.
    const auto width = static_cast<int> (m_onImage.getWidth() * m_fraction);
    if (m_onImage.isValid() && width > 0)
        g.drawImage (m_onImage, 0, 0, width, getHeight(), 0, 0, width, m_onImage.getHeight());
}
