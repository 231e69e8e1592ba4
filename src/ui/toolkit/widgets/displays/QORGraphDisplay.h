#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The curve of a monitor graph: a polyline through sampled values (filter responses, modifier shapes), either
// around a centre line (samples -1 to 1) or from the bottom (0 to 1), with an optional circle marking one
// sample, such as the running LFO's position. The graph component owns it and sets the marker.
class QORGraphDisplay : public juce::Component
{
public:
    QORGraphDisplay (juce::uint32 lineArgb, float lineThickness, bool centreZero);

    // Copies `count` samples and repaints; nothing for no samples, so the previous curve stays.
    void DrawGraph (const float* samples, int count);
    int GetSampleCount() const { return m_count; }
    const float* GetSamples() const { return m_samples.get(); }

    void SetMarker (bool on) { m_marker = on; }
    bool IsMarkerOn() const { return m_marker; }
    void SetMarkerIndex (juce::uint16 index) { m_markerIndex = index; }
    juce::uint16 GetMarkerIndex() const { return m_markerIndex; }
    // Where the marker was found at the last paint; a marker past the last sample keeps the previous point.
    juce::Point<float> GetMarkerPoint() const { return m_markerPoint; }

    // The curve's points in a display of that size: evenly spread from x 0 to the right edge, y within the
    // display. A single sample sits at x 0.
    static juce::Array<juce::Point<float>>
    CurvePoints (const float* samples, int count, float width, float height, bool centreZero);

    void paint (juce::Graphics& g) override;

private:
    juce::HeapBlock<float> m_samples;
    int m_count = 0;
    juce::Colour m_lineColour;
    float m_lineThickness;
    bool m_centreZero;
    bool m_marker = false;
    juce::uint16 m_markerIndex = 0;
    juce::Point<float> m_markerPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORGraphDisplay)
};
