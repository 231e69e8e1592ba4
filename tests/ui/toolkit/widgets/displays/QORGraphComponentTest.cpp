/*
 * Checks a graph at two levels: the display, which turns samples into curve points and keeps the
 * last curve, and the component around it, which adds a background and a position marker. The
 * curve arithmetic is tested through the static CurvePoints, without painting. The marker tests
 * need samples first and then a paint before they read where the marker ended up. The last test
 * compares two complete graphs with a reference picture.
 */
#include "ui/toolkit/widgets/displays/QORGraphComponent.h"
#include "support/gui/Screenshot.h"
#include "ui/toolkit/ControlImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using Pf = juce::Point<float>;

    // Maps the samples into an area 100 wide and 50 high. An empty series is passed as a null
    // pointer with a count of 0, because data() of an empty vector may or may not be null. The
    // result is copied into a std::vector so that a test can compare it whole.
    std::vector<Pf> Points (const std::vector<float>& samples, bool centreZero)
    {
        const auto points = QORGraphDisplay::CurvePoints (samples.empty() ? nullptr : samples.data(),
                                                          static_cast<int> (samples.size()), 100.0f, 50.0f, centreZero);
        return { points.begin(), points.end() };
    }

    juce::Image Monitor()
    {
        return ControlImages::Draw (186, 143,
                                    [] (juce::Graphics& g)
                                    {
                                        g.setColour (ControlImages::panel);
                                        g.fillRoundedRectangle (0.5f, 0.5f, 185.0f, 142.0f, 6.0f);
                                        g.setColour (ControlImages::hairline);
                                        g.drawRoundedRectangle (0.5f, 0.5f, 185.0f, 142.0f, 6.0f, 1.0f);
                                        // The lines divide the display area, which starts at y 21
                                        // and is 118 high. Integer division puts them at y 50, 80
                                        // and 109.
                                        for (int i = 1; i < 4; ++i)
                                            g.drawHorizontalLine (21 + i * 118 / 4, 4.0f, 182.0f);
                                    });
    }

    // Whether anything of the line colour is drawn in the area.
    bool Drawn (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Any pixel that isn't fully transparent counts, whatever its colour, so this suits only a
        // graph without a background.
        return TestGui::LargestAlpha (image, area) > 0;
    }
} // namespace

TEST (QORGraphDisplay, CurvePointsSpreadTheSamplesAcrossAndClampThemInside)
{
    // Across, sample i of n lies at i x 100 / (n - 1); a single sample would divide by zero and
    // has to land at x 0 instead. Down, centre zero gives 25 - 25 x sample, so 0.5 lies at 12.5,
    // and otherwise it is 50 - 50 x sample, so 0.5 lies at 25. Values beyond the range stop at the
    // top or bottom edge.
    struct Case
    {
        const char* what;
        std::vector<float> samples;
        bool centreZero;
        std::vector<Pf> points;
    } const cases[] = {
        { "centre zero", { 1.0f, 0.0f, -1.0f }, true, { { 0, 0 }, { 50, 25 }, { 100, 50 } } },
        { "centre zero, half", { 0.5f, -0.5f }, true, { { 0, 12.5f }, { 100, 37.5f } } },
        { "from the bottom", { 0.0f, 0.5f, 1.0f }, false, { { 0, 50 }, { 50, 25 }, { 100, 0 } } },
        { "clamped", { 2.0f, -2.0f }, false, { { 0, 0 }, { 100, 50 } } },
        { "clamped, centre zero", { 3.0f, -3.0f }, true, { { 0, 0 }, { 100, 50 } } },
        { "one sample", { 0.5f }, true, { { 0, 12.5f } } },
        { "no samples", {}, true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (Points (c.samples, c.centreZero), c.points);
    }
}

TEST (QORGraphDisplay, KeepsTheLastCurveUntilNewSamplesArrive)
{
    QORGraphDisplay display (ControlImages::accent.getARGB(), 2.0f, false);
    const float first[] = { 0.1f, 0.2f, 0.3f };
    display.DrawGraph (first, 3);
    const auto* buffer = display.GetSamples();

    // A null pointer, a count of zero and a negative count are each ignored, and the curve drawn
    // before them stays.
    display.DrawGraph (nullptr, 3);
    display.DrawGraph (first, 0);
    display.DrawGraph (first, -1);
    // Asserted rather than expected, because the next line reads the third sample.
    ASSERT_EQ (display.GetSampleCount(), 3);
    EXPECT_FLOAT_EQ (display.GetSamples()[2], 0.3f);

    const float second[] = { 0.7f, 0.8f, 0.9f };
    display.DrawGraph (second, 3);
    EXPECT_EQ (display.GetSamples(), buffer); // the same count reuses the buffer
    EXPECT_FLOAT_EQ (display.GetSamples()[0], 0.7f);

    // A different count has to be taken over as well. The earlier buffer address is no longer
    // compared, since the storage may change with the count.
    display.DrawGraph (second, 2);
    EXPECT_EQ (display.GetSampleCount(), 2);
    EXPECT_FLOAT_EQ (display.GetSamples()[1], 0.8f);
}

TEST (QORGraphComponent, TakesTheBackgroundsSizeOrTheDisplaysAndPlacesTheDisplay)
{
    // The display's rectangle is relative to the component, so its offset of (4, 21) leaves the
    // component itself at the origin.
    QORGraphComponent withBackground (Monitor(), { 4, 21, 178, 118 }, ControlImages::accent.getARGB(), 2.0f, true);
    EXPECT_EQ (withBackground.getBounds(), juce::Rectangle<int> (0, 0, 186, 143));
    EXPECT_EQ (withBackground.GetDisplay().getBounds(), juce::Rectangle<int> (4, 21, 178, 118));
    EXPECT_FALSE (withBackground.GetDisplay().IsMarkerOn());

    // Without a background only the width and height of the display's rectangle count, and its
    // offset doesn't enlarge the component.
    QORGraphComponent bare ({}, { 4, 21, 178, 118 }, ControlImages::accent.getARGB(), 2.0f, true);
    EXPECT_EQ (bare.getBounds(), juce::Rectangle<int> (0, 0, 178, 118));
}

TEST (QORGraphComponent, SwitchingTheMarkerPutsItBackOnTheFirstSample)
{
    QORGraphComponent graph ({}, { 0, 0, 100, 50 }, ControlImages::accent.getARGB(), 2.0f, false);
    graph.EnableLfoPositionMarker (true);
    // No samples have been drawn yet, so the index is kept as given and not checked against a
    // sample count.
    graph.SetLfoPosition (7);
    EXPECT_EQ (graph.GetDisplay().GetMarkerIndex(), 7);

    graph.EnableLfoPositionMarker (false);
    EXPECT_FALSE (graph.GetDisplay().IsMarkerOn());
    EXPECT_EQ (graph.GetDisplay().GetMarkerIndex(), 0);
}

TEST (QORGraphComponent, TheMarkerSitsOnItsSampleAndStaysWhereItWasPastTheLast)
{
    QORGraphComponent graph ({}, { 0, 0, 100, 50 }, ControlImages::accent.getARGB(), 2.0f, false);
    const float samples[] = { 0.0f, 0.5f, 1.0f };
    graph.DrawGraph (samples, 3);
    graph.EnableLfoPositionMarker (true);
    // The snapshot itself is thrown away. Painting comes before each look at the marker point, so
    // that a point worked out while drawing is up to date.
    const auto paint = [&graph] { return graph.createComponentSnapshot (graph.getLocalBounds()); };

    // The middle one of three samples is at x 50, and its value of 0.5 counted from the bottom
    // gives y 25.
    graph.SetLfoPosition (1);
    paint();
    EXPECT_EQ (graph.GetDisplay().GetMarkerPoint(), Pf (50, 25));

    // The last valid index is 2. For 9 the marker neither jumps to the last sample nor returns to
    // the first.
    graph.SetLfoPosition (9);
    paint();
    EXPECT_EQ (graph.GetDisplay().GetMarkerPoint(), Pf (50, 25));
}

TEST (QORGraphComponent, OneSampleDrawsNoLineButItsMarkerAtTheLeftEdge)
{
    QORGraphComponent graph ({}, { 0, 0, 100, 50 }, ControlImages::accent.getARGB(), 2.0f, true);
    const float sample = 0.0f;
    graph.DrawGraph (&sample, 1);

    // A line needs two points, so the whole area must stay transparent.
    EXPECT_FALSE (Drawn (graph.createComponentSnapshot (graph.getLocalBounds()), { 0, 0, 100, 50 }));

    graph.EnableLfoPositionMarker (true);
    const auto image = graph.createComponentSnapshot (graph.getLocalBounds());
    EXPECT_EQ (graph.GetDisplay().GetMarkerPoint(), Pf (0, 25));
    // The marker's point is on the left edge at y 25, so this 8 px square reaches 4 px above and
    // below it. The next check allows nothing from x 10 onwards.
    EXPECT_TRUE (Drawn (image, { 0, 21, 8, 8 }));
    EXPECT_FALSE (Drawn (image, { 10, 0, 90, 50 }));
}

TEST (QORGraphComponentPicture, AResponseAndAnEnvelopeWithItsMarker)
{
    juce::Component sheet;
    QORGraphComponent response (Monitor(), { 4, 21, 178, 118 }, ControlImages::accent.getARGB(), 2.0f, true);
    QORGraphComponent envelope (Monitor(), { 4, 21, 178, 118 }, ControlImages::modifier.getARGB(), 2.0f, false);
    response.setTopLeftPosition (10, 10);
    envelope.setTopLeftPosition (206, 10);

    std::vector<float> sine (64), ramp (64);
    // Dividing by 63 lets the last sine sample complete the period, and the factor 0.8 keeps the
    // curve clear of the clamped edges. The ramp climbs to 1 at sample 16 and then falls to about
    // 0.22 at sample 63.
    for (size_t i = 0; i < 64; ++i)
    {
        sine[i] = 0.8f * std::sin (static_cast<float> (i) / 63.0f * juce::MathConstants<float>::twoPi);
        ramp[i] = i < 16 ? static_cast<float> (i) / 16.0f : 1.0f - static_cast<float> (i - 16) / 60.0f;
    }
    response.DrawGraph (sine.data(), 64);
    envelope.DrawGraph (ramp.data(), 64);
    envelope.EnableLfoPositionMarker (true);
    // Sample 30 is on the falling part, at 1 - 14 / 60, or about 0.77.
    envelope.SetLfoPosition (30);
    sheet.addAndMakeVisible (response);
    sheet.addAndMakeVisible (envelope);

    const auto image = TestGui::PaintComponent (sheet, 402, 163);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORGraphComponent").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/displays/reference/QORGraphComponent.png"));
}
