/*
 * Checks how a level meter turns incoming values into the fraction it shows: a rise is followed at
 * once, anything else lets the held level decay, and scale and clamping shape the result. Feed
 * drives a meter through a series and records the fraction after each step, and ExpectNear
 * compares the two series. As each result depends on the level held before it, every case starts
 * with a new meter. The last test compares painted meters with a reference picture.
 */
#include "ui/toolkit/widgets/displays/BrekvoxMeter.h"
#include "support/gui/Screenshot.h"
#include "ui/toolkit/ControlImages.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<BrekvoxMeter> MakeMeter()
    {
        return std::make_unique<BrekvoxMeter> (
            914, 8, "cpuMeter", "CPU", ControlImages::SegmentedBar (100, 12, ControlImages::Grow::rightwards, true, 20),
            ControlImages::SegmentedBar (100, 12, ControlImages::Grow::rightwards, false, 20));
    }

    std::vector<double> Feed (BrekvoxMeter& meter, std::initializer_list<double> values)
    {
        std::vector<double> shown;
        for (auto v : values)
        {
            meter.setValue (v, false);
            shown.push_back (meter.GetDisplayedFraction());
        }
        return shown;
    }

    // The sizes are asserted first because the loop indexes both vectors by the length of one. The
    // tolerance absorbs rounding in repeated products such as 0.5 x 0.9 x 0.9.
    void ExpectNear (const std::vector<double>& actual, const std::vector<double>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-9) << "step " << i;
    }
} // namespace

TEST (BrekvoxMeter, TakesTheOnImagesSizeAtItsPosition)
{
    auto meter = MakeMeter();
    EXPECT_EQ (meter->getBounds(), juce::Rectangle<int> (914, 8, 100, 12));
    EXPECT_EQ (meter->getName(), "cpuMeter");
    EXPECT_EQ (meter->GetText(), "CPU");
    meter->setTooltip ("CPU Utilization");
    EXPECT_EQ (meter->getTooltip(), "CPU Utilization");
    EXPECT_DOUBLE_EQ (meter->GetDecayFactor(), 0.9);
    EXPECT_EQ (meter->GetScale(), 1);
}

TEST (BrekvoxMeter, AHigherValueIsTakenAtOnceAndAnyOtherLetsTheHeldLevelDecay)
{
    // In "falling", 0.5 decays to 0.45 and 0.405; the 0.3 that follows is below 0.405, so the
    // level goes on to 0.3645 instead of jumping to 0.3. With a factor of 0 a lower value is shown
    // as itself, where multiplying alone would give 0. In "scaled", 0.6 x 2 = 1.2 is cut to 1.0
    // and the negative value to 0.0.
    struct Case
    {
        const char* what;
        double decay;
        int scale;
        std::initializer_list<double> values;
        std::vector<double> shown;
    } const cases[] = {
        // The equal value is not "greater", so a steady load alternates.
        { "steady", 0.9, 1, { 0.5, 0.5, 0.5, 0.5 }, { 0.5, 0.45, 0.5, 0.45 } },
        { "falling", 0.9, 1, { 0.5, 0.0, 0.0, 0.3 }, { 0.5, 0.45, 0.405, 0.3645 } },
        { "rising", 0.9, 1, { 0.2, 0.3, 0.9 }, { 0.2, 0.3, 0.9 } },
        // The strip's setting: every value as it comes.
        { "no decay", 0.0, 1, { 0.5, 0.2, 0.8, 0.0 }, { 0.5, 0.2, 0.8, 0.0 } },
        { "scaled", 0.0, 2, { 0.25, 0.6, -0.1 }, { 0.5, 1.0, 0.0 } },
        { "clamped", 0.0, 1, { 1.5 }, { 1.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto meter = MakeMeter();
        meter->SetDecayFactor (c.decay);
        meter->SetScale (c.scale);
        ExpectNear (Feed (*meter, c.values), c.shown);
    }
}

TEST (BrekvoxMeter, ADecayingLevelDropsToZeroOnceItIsAtOrBelowAThousandth)
{
    auto meter = MakeMeter();
    meter->setValue (0.5);

    // 0.5 x 0.9^58 is still above 0.001, so it decays once more; the next value then clears it.
    for (int i = 0; i < 59; ++i)
        meter->setValue (0.0);
    // The level is now about 0.000998, below the threshold yet still held. So the threshold is
    // compared with the level before a decay step, not after it.
    EXPECT_NEAR (meter->GetHeldLevel(), 0.5 * std::pow (0.9, 59), 1e-12);
    EXPECT_GT (meter->GetHeldLevel(), 0.0);

    meter->setValue (0.0);
    EXPECT_DOUBLE_EQ (meter->GetHeldLevel(), 0.0);
    EXPECT_DOUBLE_EQ (meter->GetDisplayedFraction(), 0.0);
}

TEST (BrekvoxMeter, KeepsWhatItsOwnerSets)
{
    auto meter = MakeMeter();
    meter->SetUpdateInterval (666);
    meter->SetTimerOff (true);
    EXPECT_EQ (meter->GetUpdateInterval(), 666);
    EXPECT_TRUE (meter->IsTimerOff());
}

TEST (BrekvoxMeterPicture, EmptyPartFullAndFull)
{
    juce::Component sheet;
    juce::OwnedArray<BrekvoxMeter> meters;
    const double values[] = { 0.0, 0.37, 1.0 };
    for (int i = 0; i < 3; ++i)
    {
        // The array owns the meters, while the sheet only shows them. Declared after the sheet,
        // the array is destroyed first, and a JUCE component leaves its parent when it is deleted.
        auto* meter = meters.add (MakeMeter().release());
        meter->SetDecayFactor (0.0);
        meter->setValue (values[i]);
        // The meters are built at (914, 8), far outside the sheet, so each is moved into a row of
        // its own at y 10, 30 or 50.
        meter->setTopLeftPosition (10, 10 + i * 20);
        sheet.addAndMakeVisible (meter);
    }

    const auto image = TestGui::PaintComponent (sheet, 120, 72);
    // The screenshot is written before the comparison, so there is a picture to look at when the
    // comparison fails.
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "BrekvoxMeter").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/displays/reference/BrekvoxMeter.png"));
}
