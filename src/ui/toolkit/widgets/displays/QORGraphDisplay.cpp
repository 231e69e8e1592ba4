/*
 * Keeps its own copy of a curve's samples and turns it into points at each paint, so a resize
 * needs no new data. DrawGraph replaces the copy and asks for a repaint; paint scales it through
 * CurvePoints, strokes the segments and then rings the marked sample. Setting the marker or its
 * index only stores it, so the ring moves at the next repaint.
 */
#include "ui/toolkit/widgets/displays/QORGraphDisplay.h"

QORGraphDisplay::QORGraphDisplay (juce::uint32 lineArgb, float lineThickness, bool centreZero)
    : m_lineColour (lineArgb)
    , m_lineThickness (lineThickness)
    , m_centreZero (centreZero)
{
    setInterceptsMouseClicks (false, false);
}

void QORGraphDisplay::DrawGraph (const float* samples, int count)
{
    if (samples == nullptr || count <= 0)
        return;

    // The block is reallocated only when the count changes; the copy below relies on it holding
    // exactly count floats.
    if (count != m_count)
    {
        m_samples.allocate (static_cast<size_t> (count), true);
        m_count = count;
    }

    std::copy (samples, samples + count, m_samples.get());
    repaint();
}

juce::Array<juce::Point<float>>
QORGraphDisplay::CurvePoints (const float* samples, int count, float width, float height, bool centreZero)
{
    juce::Array<juce::Point<float>> points;
    if (samples == nullptr || count <= 0)
        return points;

    // One sample has no spacing to spread over: it sits at the left edge.
    const auto dx = count > 1 ? width / static_cast<float> (count - 1) : 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const auto s = samples[i];
        // Screen y grows downwards, so samples are subtracted: at height 100 a sample of 0.5 gives
        // y 25 when centred and 50 otherwise.
        const auto y = centreZero ? height / 2.0f - s * height / 2.0f : height - s * height;
        points.add ({ static_cast<float> (i) * dx, juce::jlimit (0.0f, height, y) });
    }

    return points;
}

void QORGraphDisplay::paint (juce::Graphics& g)
{
    const auto points = CurvePoints (m_samples.get(), m_count, static_cast<float> (getWidth()),
                                     static_cast<float> (getHeight()), m_centreZero);

    g.setColour (m_lineColour);
    for (int i = 1; i < points.size(); ++i)
        g.drawLine ({ points[i - 1], points[i] }, m_lineThickness);

    if (! m_marker)
        return;

    if (m_markerIndex < points.size())
        m_markerPoint = points[m_markerIndex];

    // The ring's box may not start left of or above the display: a point at x 1 gives 0, not -2.
    g.drawEllipse (juce::jmax (0.0f, m_markerPoint.x - 3.0f), juce::jmax (0.0f, m_markerPoint.y - 3.0f), 6.0f, 6.0f,
                   2.0f);
}
