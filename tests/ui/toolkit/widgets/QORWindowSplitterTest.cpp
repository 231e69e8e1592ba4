/*
 * Checks a draggable splitter bar, first the static arithmetic between pixel start and fraction,
 * then the component under direct calls and simulated mouse input. A position is the bar's offset
 * within its constraint divided by the free travel, which is the constraint's length less the
 * bar's thickness. Moves are told to listeners by change messages, with GetChangeCode giving 1
 * during a drag and 2 once a move is final.
 */
#include "ui/toolkit/widgets/QORWindowSplitter.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    };

    struct SplitterWindow : ::testing::Test
    {
        SplitterWindow()
        {
            // The bar is 8 wide in a constraint of 400, so its left edge can travel from 0 to 392.
            splitter.setBounds (100, 10, 8, 80);
            splitter.SetConstraints ({ 0, 10, 400, 80 });
            splitter.addChangeListener (&counter);
            window.addAndMakeVisible (splitter);
        }

        TestGui::TestWindow window { 400, 100 };
        QORWindowSplitter splitter;
        ChangeCounter counter;
    };
} // namespace

TEST (QORWindowSplitterArithmetic, PositionIsTheFractionOfTheFreeTravel)
{
    // The free travel is 400 - 8 = 392, and 196 / 392 is 0.5. With an origin of 10 the far end is
    // 10 + 392 = 402.
    EXPECT_DOUBLE_EQ (QORWindowSplitter::PositionOf (196, 8, 0, 400), 0.5);
    EXPECT_DOUBLE_EQ (QORWindowSplitter::PositionOf (10, 8, 10, 400), 0.0);
    EXPECT_DOUBLE_EQ (QORWindowSplitter::PositionOf (402, 8, 10, 400), 1.0);
    EXPECT_EQ (QORWindowSplitter::StartFor (0.5, 8, 0, 400), 196);
    EXPECT_EQ (QORWindowSplitter::StartFor (1.0, 8, 10, 400), 402);
    EXPECT_EQ (QORWindowSplitter::StartFor (0.5, 9, 0, 10), 0); // 0.5 of 1 pixel: halves go to even
    EXPECT_EQ (QORWindowSplitter::StartFor (0.5, 7, 0, 10), 2); // 1.5 goes to 2
}

// No free travel is left when the length is at most the bar's 8, so the fraction would divide by
// zero or by a negative number. All three functions fall back to the origin instead, here 20.
TEST (QORWindowSplitterArithmetic, AConstraintNoLargerThanTheBarGivesPositionZeroAtItsOrigin)
{
    for (const int length : { 0, 5, 8 })
    {
        SCOPED_TRACE (length);
        const double position = QORWindowSplitter::PositionOf (30, 8, 20, length);
        EXPECT_EQ (position, 0.0);
        EXPECT_FALSE (std::isnan (position));
        EXPECT_EQ (QORWindowSplitter::StartFor (0.7, 8, 20, length), 20);
        EXPECT_EQ (QORWindowSplitter::ClampStart (30, 8, 20, length), 20);
    }
}

TEST (QORWindowSplitterArithmetic, ClampHoldsTheBarInsideTheConstraint)
{
    // The start is limited to 0 at one end and to 400 - 8 = 392 at the other, so the whole bar
    // stays inside.
    EXPECT_EQ (QORWindowSplitter::ClampStart (-5, 8, 0, 400), 0);
    EXPECT_EQ (QORWindowSplitter::ClampStart (100, 8, 0, 400), 100);
    EXPECT_EQ (QORWindowSplitter::ClampStart (395, 8, 0, 400), 392);
}

TEST (QORWindowSplitter, DefaultPositionIsClampedAndOutOfRangePositionsTakeIt)
{
    QORWindowSplitter splitter;
    splitter.SetDefaultPosition (-0.2);
    EXPECT_EQ (splitter.GetDefaultPosition(), 0.0);
    splitter.SetDefaultPosition (1.7);
    EXPECT_EQ (splitter.GetDefaultPosition(), 1.0);

    splitter.setBounds (50, 0, 8, 80);
    // 408 - 8 leaves 400 pixels of travel, so the default of 0.25 puts the bar at x 100.
    splitter.SetConstraints ({ 0, 0, 408, 80 });
    splitter.SetDefaultPosition (0.25);
    ChangeCounter counter;
    splitter.addChangeListener (&counter);

    // A position above 1 takes the default instead of being clamped to the far end, which would be
    // x 400.
    splitter.SetPosition (1.5, true);
    EXPECT_EQ (splitter.getX(), 100);
    EXPECT_EQ (splitter.GetChangeCode(), 2);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return counter.messages == 1; }));

    // NaN counts as out of range as well and must not reach the pixel arithmetic.
    splitter.SetPosition (std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_EQ (splitter.getX(), 100);
    EXPECT_DOUBLE_EQ (splitter.GetPosition(), 0.25);

    // The counter is declared after the splitter and is destroyed first, so it must be
    // unregistered here.
    splitter.removeChangeListener (&counter);
}

TEST (QORWindowSplitter, AHorizontalBarMovesUpAndDown)
{
    QORWindowSplitter splitter;
    splitter.SetOrientation (false);
    splitter.setBounds (5, 0, 200, 6);
    // The free travel is 106 - 6 = 100, so the middle is 20 + 50 = 70. Only y moves; x keeps the 5
    // it was given.
    splitter.SetConstraints ({ 0, 20, 200, 106 });
    splitter.SetPosition (0.5, false);
    EXPECT_EQ (splitter.getPosition(), juce::Point<int> (5, 70));
    EXPECT_DOUBLE_EQ (splitter.GetPosition(), 0.5);
    // A move made with false as the second argument leaves the change code at its initial 0.
    EXPECT_EQ (splitter.GetChangeCode(), 0);
}

TEST (QORWindowSplitter, WithoutConstraintsThePositionIsZeroNotANumber)
{
    QORWindowSplitter splitter;
    splitter.setBounds (30, 0, 8, 80);
    EXPECT_EQ (splitter.GetPosition(), 0.0);
    splitter.SetPosition (0.6, false);
    // An empty constraint has its origin at 0 and no travel, so any position puts the bar there.
    EXPECT_EQ (splitter.getX(), 0);
}

TEST_F (SplitterWindow, ADragSendsCodeOneForEachStepThenTwoAndStopsAtTheRightEdge)
{
    const juce::Point<int> grip { 4, 40 };
    TestGui::PressMouse (splitter, grip);
    TestGui::DragMouse (splitter, grip + juce::Point<int> (100, 0));
    EXPECT_EQ (splitter.GetChangeCode(), 1);
    EXPECT_EQ (splitter.getX(), 200);

    // Far past the right end and downwards: the right edge stays on the constraint's, the top on its top.
    TestGui::DragMouse (splitter, grip + juce::Point<int> (500, 30));
    EXPECT_EQ (splitter.GetChangeCode(), 1);
    EXPECT_EQ (splitter.getBounds(), juce::Rectangle<int> (392, 10, 8, 80));
    EXPECT_DOUBLE_EQ (splitter.GetPosition(), 1.0);

    TestGui::ReleaseMouse (splitter, grip);
    EXPECT_EQ (splitter.GetChangeCode(), 2);
    // At least one, not an exact count: change messages that are still pending are merged into
    // one.
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return counter.messages >= 1; }));
}

TEST_F (SplitterWindow, ADoubleClickReturnsToTheDefaultPosition)
{
    splitter.SetDefaultPosition (0.5);
    splitter.SetPosition (0.1, false);
    // 0.1 of 392 puts the bar at 39. If it already stood at 196, the double click would prove
    // nothing.
    ASSERT_NE (splitter.getX(), 196);

    TestGui::DoubleClick (splitter);
    EXPECT_EQ (splitter.getX(), 196);
    EXPECT_EQ (splitter.GetChangeCode(), 2);
}

TEST_F (SplitterWindow, ADisabledBarIgnoresTheMouse)
{
    splitter.setEnabled (false);
    TestGui::PressMouse (splitter, { 4, 40 });
    TestGui::DragMouse (splitter, { 104, 40 });
    TestGui::ReleaseMouse (splitter, { 104, 40 });
    EXPECT_EQ (splitter.getX(), 100);
    EXPECT_EQ (splitter.GetChangeCode(), 0);
}

// The colours are passed as background, stripe and dot. Column 7 is the middle of 15: at y 5 it
// shows the stripe, and at y 30, half of 60, the 9 by 9 dot covers it. Column 1 lies beside the
// stripe.
TEST (QORWindowSplitter, PaintsBackgroundStripeAndDot)
{
    QORWindowSplitter splitter;
    splitter.setBounds (0, 0, 15, 60);
    splitter.SetColors (0xFF404040, 0xFFFFFFFF, 0xFFFF0000);
    splitter.SetCenterDotDimensions (9, 9);
    const auto image = TestGui::PaintComponent (splitter, 15, 60);
    EXPECT_EQ (image.getPixelAt (1, 5).getARGB(), 0xFF404040u);
    EXPECT_EQ (image.getPixelAt (7, 5).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (image.getPixelAt (7, 30).getARGB(), 0xFFFF0000u);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORWindowSplitter").existsAsFile());
}
