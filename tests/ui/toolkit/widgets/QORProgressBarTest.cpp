/*
 * Checks a progress bar's fill by reading pixels from snapshots, and its text by comparing
 * pictures with stored references. The bar starts hidden in a window and is driven through the
 * show and hide calls of its SequencerProgressBar base. What it paints lags behind the value set,
 * so tests wait with ShowsFill before they trust a picture.
 */
#include "ui/toolkit/widgets/QORProgressBar.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour accent (0xFFF2A93B);

    struct ProgressWindow : ::testing::Test
    {
        ProgressWindow()
        {
            // Both colours are set explicitly because the tests compare exact pixel values.
            bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xFF2F333A));
            bar.setColour (juce::ProgressBar::foregroundColourId, accent);
            bar.setBounds (10, 10, 300, 20);
            // Added without being shown, so a test can observe the bar becoming visible.
            window.addChildComponent (bar);
        }

        // The bar takes a new value on its own timer.
        bool ShowsFill (bool full)
        {
            // Takes a new snapshot on each try and samples x 288 of 300 at mid height, close to
            // the right end. Comparing the match with the argument lets one condition wait for
            // either a full or an unfilled bar.
            return TestGui::RunMessageLoopUntil (
                [this, full]
                {
                    const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
                    return (image.getPixelAt (bar.getWidth() - 12, 10) == accent) == full;
                });
        }

        TestGui::TestWindow window { 320, 40 };
        QORProgressBar bar;
    };
} // namespace

TEST_F (ProgressWindow, ANewBarIsEmpty)
{
    EXPECT_EQ (bar.progress, 0.0);
    bar.setVisible (true);
    EXPECT_TRUE (ShowsFill (false));
    // Near the left end, where even a small amount of progress would show the accent colour.
    EXPECT_EQ (bar.createComponentSnapshot (bar.getLocalBounds()).getPixelAt (12, 10).getARGB(), 0xFF2F333Au);
}

TEST_F (ProgressWindow, TheSequencerShowsAFullBarWithItsTextAndHidesIt)
{
    // Calls go through the base class, so this also checks that its functions reach the bar.
    SequencerProgressBar& shared = bar;

    shared.ShowSequencerProgress (1.0, "Loading preset");
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.progress, 1.0);
    EXPECT_TRUE (ShowsFill (true));

    shared.HideSequencerProgress();
    EXPECT_FALSE (bar.isVisible());
}

TEST_F (ProgressWindow, ScalesByATransformOnlyWhenAsked)
{
    bar.SetScalingFactor (1.5, true);
    EXPECT_EQ (bar.getTransform(), juce::AffineTransform::scale (1.5f));
    juce::Rectangle<int> bounds;
    bar.GetDefaultBounds (bounds);
    // The default bounds stay at the unscaled rectangle; the factor is applied through the
    // transform alone.
    EXPECT_EQ (bounds, juce::Rectangle<int> (10, 10, 300, 20));
}

TEST_F (ProgressWindow, PicturesAtZeroAndAtOneWithText)
{
    // The framework draws the text in its default face: make that ours, so the picture is the same everywhere.
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    juce::LookAndFeel_V4 lookAndFeel;
    lookAndFeel.setDefaultSansSerifTypeface (skin.Engine().getTypefaceAssetByFileName (SkinAsset::sansFont));
    bar.setLookAndFeel (&lookAndFeel);

    bar.ShowSequencerProgress (0.0, "Waiting for the device");
    EXPECT_TRUE (ShowsFill (false));
    const auto empty = TestGui::PaintComponent (bar, 300, 20);
    EXPECT_TRUE (TestGui::WriteScreenshot (empty, "QORProgressBar-0").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (empty, "ui/toolkit/widgets/reference/QORProgressBar-0.png"));

    bar.ShowSequencerProgress (1.0, "Receiving preset names");
    EXPECT_TRUE (ShowsFill (true));
    const auto full = TestGui::PaintComponent (bar, 300, 20);
    EXPECT_TRUE (TestGui::WriteScreenshot (full, "QORProgressBar-1").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (full, "ui/toolkit/widgets/reference/QORProgressBar-1.png"));

    // The bar belongs to the fixture and outlives this local look and feel, so it has to let go of
    // it before the test returns.
    bar.setLookAndFeel (nullptr);
}
