/*
 * Tests a level meter that draws part of an "on" image, cut from one edge, over an "off" image.
 * UpdateControl turns the position into a level between 0 and 1, and CropOnImage turns direction
 * and level into the piece to draw and the place to draw it. The arithmetic is checked with
 * tables, the press through a real window and a recorder of change codes, and the drawing by
 * comparing a sheet of four meters with a reference picture.
 */
#include "ui/toolkit/widgets/displays/QORMeterComponent.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/ParamChangeRecorder.h"

#include <gtest/gtest.h>

namespace
{
    using D = QORMeterComponent::DIRECTION;
    using R = juce::Rectangle<int>;
    using Pt = juce::Point<int>;

    // A 20 x 100 bar standing, or a 100 x 20 bar lying, whose segments run the way the meter grows.
    std::unique_ptr<QORMeterComponent> MakeMeter (bool vertical,
                                                  D direction = QORMeterComponent::DIRECTION_UPWARDS,
                                                  R bounds = R (5, 6, 65, 106),
                                                  Pt image = {})
    {
        // The cast relies on both enums numbering their directions alike. The pair of images
        // differs only in the flag passed to SegmentedBar; width and height are swapped for a
        // lying bar.
        const auto grow = static_cast<ControlImages::Grow> (direction);
        const auto w = vertical ? 20 : 100;
        const auto h = vertical ? 100 : 20;
        return std::make_unique<QORMeterComponent> (bounds, image.x, image.y,
                                                    ControlImages::SegmentedBar (w, h, grow, true, 10),
                                                    ControlImages::SegmentedBar (w, h, grow, false, 10), vertical);
    }
} // namespace

// Directions 0 to 3 are right, left, down and up. At 0.33 the width is 20 * 0.33 = 6.6, cut to 6,
// and growing left starts at 20 - 6 = 14; growing up keeps 33 rows from 100 - 33 = 67. An unknown
// direction such as 4 or -1 gives an empty crop.
TEST (QORMeterComponent, TheOnImageIsCutFromTheEdgeOfItsDirection)
{
    struct Case
    {
        int direction;
        double level;
        QORMeterComponent::CROP crop;
    } const cases[] = {
        // A 20 x 100 image; cut sizes are truncated to whole pixels.
        { 0, 0.33, { R (0, 0, 6, 100), Pt (0, 0) } },
        { 1, 0.33, { R (14, 0, 6, 100), Pt (14, 0) } },
        { 2, 0.33, { R (0, 0, 20, 33), Pt (0, 0) } },
        { 3, 0.33, { R (0, 67, 20, 33), Pt (0, 67) } },
        { 0, 1.0, { R (0, 0, 20, 100), Pt (0, 0) } },
        { 3, 1.0, { R (0, 0, 20, 100), Pt (0, 0) } },
        { 1, 0.0, { R (20, 0, 0, 100), Pt (20, 0) } },
        { 2, 0.0, { R (0, 0, 20, 0), Pt (0, 0) } },
        { 3, 0.999, { R (0, 1, 20, 99), Pt (0, 1) } },
        { 4, 0.5, {} },
        { -1, 0.5, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.direction) + " at " + juce::String (c.level));
        EXPECT_EQ (QORMeterComponent::CropOnImage (static_cast<D> (c.direction), 20, 100, c.level), c.crop);
    }
}

// The constructor picks the direction from its vertical flag alone. MakeMeter (false) still passes
// images that grow upwards, yet the meter reports rightwards.
TEST (QORMeterComponent, AVerticalMeterGrowsUpwardsAndAnyOtherRightwards)
{
    auto vertical = MakeMeter (true);
    EXPECT_EQ (vertical->GetDrawingDirection(), QORMeterComponent::DIRECTION_UPWARDS);
    EXPECT_EQ (vertical->getBounds(), R (5, 6, 65, 106));
    EXPECT_EQ (MakeMeter (false)->GetDrawingDirection(), QORMeterComponent::DIRECTION_RIGHTWARDS);
    EXPECT_DOUBLE_EQ (vertical->GetLevel(), 0.0);
    EXPECT_EQ (vertical->GetValue(), 0);
}

// The level is position / 127, limited to 1, so position 64 gives 64 / 127 and position 300 gives
// 1. The raw value is kept for GetValue but has no part in the level.
TEST (QORMeterComponent, TheLevelFollowsThePositionWhateverTheRangesUnit)
{
    struct Case
    {
        juce::uint16 raw;
        juce::uint16 position;
        double level;
    } const cases[] = {
        { 0, 0, 0.0 },
        { 65534, 127, 1.0 },
        // A continuous parameter in the middle: the raw value is far above a display range of 0 to 10.
        { 32767, 64, 64.0 / 127.0 },
        { 3, 300, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        auto meter = MakeMeter (true);
        meter->SetMinMaxValue (0.0f, 10.0f, false);
        meter->UpdateControl (c.raw, c.position, "ignored");
        EXPECT_DOUBLE_EQ (meter->GetLevel(), c.level);
        EXPECT_EQ (meter->GetValue(), c.raw);

        // An empty range, where dividing by maximum minus minimum would fail, leaves the level as
        // it was.
        meter->SetMinMaxValue (5.0f, 5.0f, false);
        EXPECT_DOUBLE_EQ (meter->GetLevel(), c.level);
    }
}

TEST (QORMeterComponent, APressSelectsTheMeter)
{
    TestGui::TestWindow window (100, 130);
    auto meter = MakeMeter (true);
    window.addAndMakeVisible (*meter);
    ParamChangeRecorder recorder (*meter);

    TestGui::Click (*meter);
    // The code reaches the recorder through the message queue, so the comparison has to wait for
    // this call.
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (recorder.codes, std::vector<PARAM_CHANGE_CODE> { PARAM_CHANGE_SELECTED });
}

TEST (QORMeterComponentPicture, EachDirectionWithItsLabel)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    const auto font = skin.Font (SkinAsset::sansFont, 11.0f);

    juce::Component sheet;
    juce::OwnedArray<QORMeterComponent> meters;
    struct Placement
    {
        const char* caption;
        R bounds;
        Pt image;
        R label;
    } const placements[] = {
        { "Right", R (10, 10, 110, 50), Pt (5, 4), R (0, 28, 110, 16) },
        { "Left", R (10, 80, 110, 50), Pt (5, 4), R (0, 28, 110, 16) },
        { "Down", R (140, 10, 65, 130), Pt (22, 0), R (0, 108, 65, 16) },
        { "Up", R (215, 10, 65, 130), Pt (22, 0), R (0, 108, 65, 16) },
    };

    for (int d = 0; d < 4; ++d)
    {
        const auto& p = placements[d];
        const auto direction = static_cast<D> (d);
        // The array takes ownership of the released meter. It is declared after the sheet and the
        // font, so the meters are destroyed while both still exist.
        auto* meter = meters.add (MakeMeter (d >= 2, direction, p.bounds, p.image).release());
        // The constructor would give right or up only; left and down have to be set here, matching
        // the direction the images were made for.
        meter->SetDrawingDirection (direction);
        meter->SetLabelInfo (p.label, juce::Justification::centredTop, &font, ControlImages::secondaryText.getARGB(),
                             11.0f);
        meter->SetLabelText (p.caption);
        // Positions 40, 60, 80 and 100 give levels of about 0.31, 0.47, 0.63 and 0.79, so the four
        // bars differ in length as well as in direction.
        meter->UpdateControl (0, static_cast<juce::uint16> (40 + 20 * d), {});
        sheet.addAndMakeVisible (meter);
    }

    const auto image = TestGui::PaintComponent (sheet, 290, 150);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORMeterComponent").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/displays/reference/QORMeterComponent.png"));
}
