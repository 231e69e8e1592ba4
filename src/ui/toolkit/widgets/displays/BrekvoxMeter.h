#pragma once

#include "ui/toolkit/widgets/QORResizableComponent.h"

// The CPU-load meter of the front-panel strip: the on image revealed from the left in proportion to a held
// level. A higher value is taken at once; otherwise the held level decays by the decay factor at each new
// value (a factor of 0 takes every value as it comes). The owner feeds it; it has no timer of its own.
class BrekvoxMeter : public juce::Component, public QORResizableComponent, public juce::SettableTooltipClient
{
public:
    // Placed at (x, y) at the on image's size. The text is kept for the owner.
    BrekvoxMeter (int x,
                  int y,
                  const juce::String& name,
                  const juce::String& text,
                  const juce::Image& onImage,
                  const juce::Image& offImage);

    // The second argument is not used.
    void setValue (double value, bool flag = false);

    double GetHeldLevel() const { return m_heldLevel; }
    // The shown part: the scale times the held level, within 0 to 1.
    double GetDisplayedFraction() const { return m_fraction; }
    const juce::String& GetText() const { return m_text; }

    // What the owner sets. The interval and the timer flag are kept for it; no timer reads them.
    void SetUpdateInterval (int milliseconds) { m_updateInterval = milliseconds; }
    int GetUpdateInterval() const { return m_updateInterval; }
    void SetTimerOff (bool off) { m_timerOff = off; }
    bool IsTimerOff() const { return m_timerOff; }
    void SetDecayFactor (double factor) { m_decayFactor = factor; }
    double GetDecayFactor() const { return m_decayFactor; }
    void SetScale (int scale) { m_scale = scale; }
    int GetScale() const { return m_scale; }

    void ScalingFactorChanged (bool applyTransform) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Image m_onImage;
    juce::Image m_offImage;
    juce::String m_text;
    double m_heldLevel = 0.0;
    double m_fraction = 0.0;
    double m_decayFactor = 0.9;
    int m_scale = 1;
    int m_updateInterval = 0;
    bool m_timerOff = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrekvoxMeter)
};
