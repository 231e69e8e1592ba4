#pragma once

#include "ui/toolkit/widgets/QORResizableComponent.h"
#include "ui/toolkit/widgets/displays/QORGraphDisplay.h"

// The monitor graph of effect pages and of the modifier dialog: a background image with the curve display
// inside it. It sits at (0, 0) until its owner moves it.
class QORGraphComponent : public juce::Component, public QORResizableComponent
{
public:
    // The size is the background's, or the display area's without a background.
    QORGraphComponent (const juce::Image& background,
                       juce::Rectangle<int> displayArea,
                       juce::uint32 lineArgb,
                       float lineThickness,
                       bool centreZero);

    void DrawGraph (const float* samples, int count) { m_display.DrawGraph (samples, count); }
    // Switching the marker also puts it back on the first sample.
    void EnableLfoPositionMarker (bool enable);
    void SetLfoPosition (juce::uint16 index);

    QORGraphDisplay& GetDisplay() { return m_display; }

    void ScalingFactorChanged (bool applyTransform) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Image m_background;
    QORGraphDisplay m_display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORGraphComponent)
};
