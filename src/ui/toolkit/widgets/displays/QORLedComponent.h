#pragma once

#include "ui/toolkit/widgets/QORResizableComponent.h"

// A two-image indicator of the front panel: lit while the component is enabled, dark while it is disabled.
class QORLedComponent : public juce::Component, public QORResizableComponent, public juce::SettableTooltipClient
{
public:
    // Placed at (x, y) at the lit image's size. The text is kept for the owner.
    QORLedComponent (
        int x, int y, const juce::String& text, const juce::Image& litImage, const juce::Image& unlitImage);

    bool IsLit() const { return isEnabled(); }
    const juce::String& GetText() const { return m_text; }

    void ScalingFactorChanged (bool applyTransform) override;
    void enablementChanged() override { repaint(); }
    void paint (juce::Graphics& g) override;

private:
    juce::String m_text;
    juce::Image m_litImage;
    juce::Image m_unlitImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORLedComponent)
};
