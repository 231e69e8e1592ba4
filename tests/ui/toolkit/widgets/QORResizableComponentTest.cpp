/*
 * Checks a scaling mix-in through its static rounding and outline functions and through a small
 * component that derives from it. Setting a factor leads to the ScalingFactorChanged callback,
 * where the component decides how to apply it. The default bounds recorded along the way are the
 * unscaled reference, so they must survive later changes of size and factor.
 */
#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <gtest/gtest.h>

namespace
{
    struct Resizable : juce::Component, QORResizableComponent
    {
        // Counts the callbacks and passes the flag on to ScaleComponent, which sets the transform
        // only when the flag is true.
        void ScalingFactorChanged (bool applyTransform) override
        {
            ++calls;
            ScaleComponent (*this, applyTransform);
        }

        int calls = 0;
    };

    // Pixels of the image that are not transparent.
    juce::RectangleList<int> Painted (const juce::Image& image)
    {
        juce::RectangleList<int> painted;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    painted.add ({ x, y, 1, 1 });
        return painted;
    }
} // namespace

// Position and size are each scaled and rounded on their own. Exact halves go to the even
// neighbour, so 0.5 becomes 0, 1.5 and 2.5 both become 2, and 3.5 becomes 4. Other values round to
// the nearest: 647 x 1.25 = 808.75 gives 809.
TEST (QORResizableComponent, ScaleBoundsRoundsHalvesToTheEvenNeighbour)
{
    struct Case
    {
        juce::Rectangle<int> source;
        double factor;
        juce::Rectangle<int> expected;
    } const cases[] = {
        { { 10, 10, 25, 5 }, 1.5, { 15, 15, 38, 8 } }, // 37.5 and 7.5 go up to the even neighbour
        { { 1, 3, 5, 7 }, 0.5, { 0, 2, 2, 4 } },       // 0.5, 1.5, 2.5, 3.5
        { { 0, 0, 1024, 647 }, 1.25, { 0, 0, 1280, 809 } },
        { { 3, 4, 10, 20 }, 1.0, { 3, 4, 10, 20 } },
        { { 3, 4, 10, 20 }, 0.9, { 3, 4, 9, 18 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source.toString() + " x " + juce::String (c.factor));
        juce::Rectangle<int> result;
        QORResizableComponent::ScaleBounds (c.source, c.factor, result);
        EXPECT_EQ (result, c.expected);
    }
}

TEST (QORResizableComponent, TheFirstDefaultWithASizeIsKeptUntilReplacedExplicitly)
{
    Resizable r;
    juce::Rectangle<int> bounds;

    r.SetDefaultBounds (juce::Rectangle<int> (1, 2, 0, 5)); // no size yet: a later call still sets it
    r.SetDefaultBounds (juce::Rectangle<int> (1, 2, 3, 4));
    r.SetDefaultBounds (juce::Rectangle<int> (9, 9, 9, 9));
    r.GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (1, 2, 3, 4));

    // The overload with four numbers always replaces the default, while the rectangle overload
    // fills it only once.
    r.SetDefaultBounds (5, 6, 7, 8);
    r.GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (5, 6, 7, 8));
}

TEST (QORResizableComponent, ANewFactorRecordsTheDesignBoundsAndScalesOnlyWhenAsked)
{
    Resizable r;
    r.setBounds (10, 20, 100, 50);

    // The first factor records the current bounds as the default. With false the callback still
    // runs, but no transform is set.
    r.SetScalingFactor (2.0, false);
    EXPECT_EQ (r.calls, 1);
    EXPECT_EQ (r.GetScalingFactor(), 2.0);
    EXPECT_TRUE (r.getTransform().isIdentity());

    // Resizing after the first factor must not change the recorded default, which is why the check
    // below still expects 10, 20, 100, 50.
    r.setBounds (0, 0, 10, 10);
    r.SetScalingFactor (1.5, true);
    juce::Rectangle<int> bounds;
    r.GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (10, 20, 100, 50));
    EXPECT_EQ (r.getTransform(), juce::AffineTransform::scale (1.5f));
}

TEST (QORResizableComponent, TheSelectionOutlineIsDrawnTwoPixelsOutsideAVisibleChildOnly)
{
    // A new component is invisible until told otherwise, so the first pass must draw nothing, and
    // a null child is accepted too.
    juce::Component child;
    child.setBounds (10, 10, 20, 10);

    juce::Image hidden (juce::Image::ARGB, 50, 40, true);
    {
        juce::Graphics g (hidden);
        QORResizableComponent::DrawSelectionOutline (g, &child);
        QORResizableComponent::DrawSelectionOutline (g, nullptr);
    }
    EXPECT_TRUE (Painted (hidden).isEmpty());

    child.setVisible (true);
    juce::Image shown (juce::Image::ARGB, 50, 40, true);
    {
        juce::Graphics g (shown);
        QORResizableComponent::DrawSelectionOutline (g, &child);
    }
    const auto painted = Painted (shown);
    // The child spans 10 to 30 by 10 to 20, so the outline runs from 8 to 32 by 8 to 22. The
    // stroke reaches 0.125 past each side and touches pixels 7 and 32 across and 7 and 22 down,
    // which gives 26 by 16.
    EXPECT_EQ (painted.getBounds(), juce::Rectangle<int> (7, 7, 26, 16)); // the 0.25 stroke straddles x - 2
    EXPECT_FALSE (painted.containsRectangle ({ 10, 10, 20, 10 }));
    // Dashed: the top edge has gaps.
    int topPixels = 0;
    // Looks at the 24 columns along the top, counting one when either row touched by the stroke
    // has paint. A solid line would give 24, so a count between 7 and 19 means dashes.
    for (int x = 8; x < 32; ++x)
        topPixels += shown.getPixelAt (x, 7).getAlpha() != 0 || shown.getPixelAt (x, 8).getAlpha() != 0 ? 1 : 0;
    EXPECT_GT (topPixels, 6);
    EXPECT_LT (topPixels, 20);
}
