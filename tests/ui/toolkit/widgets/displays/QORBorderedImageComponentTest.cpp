/*
 * Checks that an image component draws its border around the edge and its image in the area that
 * remains. The pixel tests paint the component into an image through Paint and probe single
 * points, with no window involved. The last test compares a plain and a framed icon with a
 * reference picture.
 */
#include "ui/toolkit/widgets/displays/QORBorderedImageComponent.h"
#include "support/gui/Screenshot.h"
#include "ui/toolkit/ControlImages.h"

#include <gtest/gtest.h>

namespace
{

    juce::Image Paint (QORBorderedImageComponent& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds());
    }
} // namespace

TEST (QORBorderedImageComponent, TheImageFillsTheInsideAndTheBorderRunsAround)
{
    // At 40 x 30 with a border of 3, the inside runs from x 3 to 36 and from y 3 to 26. The probes
    // sit on both sides of those limits: x 2 and 37 are the innermost border columns, while (3, 3)
    // and (36, 26) are opposite corners of the image. With no border the image must reach the
    // outermost pixels.
    struct Case
    {
        int border;
        juce::Point<int> probe;
        juce::uint32 expected;
    } const cases[] = {
        { 0, { 0, 0 }, ControlImages::modifier.getARGB() },   { 0, { 39, 29 }, ControlImages::modifier.getARGB() },
        { 3, { 0, 0 }, ControlImages::accent.getARGB() },     { 3, { 2, 15 }, ControlImages::accent.getARGB() },
        { 3, { 37, 15 }, ControlImages::accent.getARGB() },   { 3, { 3, 3 }, ControlImages::modifier.getARGB() },
        { 3, { 36, 26 }, ControlImages::modifier.getARGB() }, { 3, { 20, 15 }, ControlImages::modifier.getARGB() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.border) + " at " + c.probe.toString());
        QORBorderedImageComponent image ("icon");
        image.setSize (40, 30);
        // As large as the inside, so that no pixel is resampled.
        image.setImage (ControlImages::Bar (40 - 2 * c.border, 30 - 2 * c.border, ControlImages::modifier));
        // The border is set after the image, so the area of an image already in place has to
        // shrink with it.
        image.SetBorder (c.border, ControlImages::accent.getARGB());
        EXPECT_EQ (Paint (image).getPixelAt (c.probe.x, c.probe.y), juce::Colour (c.expected));
    }
}

TEST (QORBorderedImageComponent, WithoutAnImageOnlyTheBorderIsDrawn)
{
    QORBorderedImageComponent image ("icon");
    image.setSize (20, 20);
    image.SetBorder (2, ControlImages::accent.getARGB());
    const auto picture = Paint (image);
    EXPECT_EQ (picture.getPixelAt (1, 1), ControlImages::accent);
    // Zero alpha shows that the border is drawn as a frame and that its colour doesn't fill the
    // inside.
    EXPECT_EQ (picture.getPixelAt (10, 10).getAlpha(), 0);
}

TEST (QORBorderedImageComponentPicture, BordersZeroAndThree)
{
    const auto icon = ControlImages::Draw (45, 37,
                                           [] (juce::Graphics& g)
                                           {
                                               // The half-pixel inset puts the 1 px outline on
                                               // whole pixels along the straight edges: centred on
                                               // 0.5, it covers 0 to 1.
                                               const auto r = juce::Rectangle<float> (0.5f, 0.5f, 44.0f, 36.0f);
                                               g.setColour (juce::Colour (0xFFE2743C).withAlpha (0.35f));
                                               g.fillRoundedRectangle (r, 3.0f);
                                               g.setColour (juce::Colour (0xFFE2743C));
                                               g.drawRoundedRectangle (r, 3.0f, 1.0f);
                                           });

    juce::Component sheet;
    QORBorderedImageComponent plain ("plain"), framed ("framed");
    plain.setBounds (10, 10, 45, 37);
    // The framed one is 6 px larger each way, 45 + 2 x 3 by 37 + 2 x 3, so both show the icon at
    // its own size.
    framed.setBounds (70, 10, 51, 43);
    plain.setImage (icon);
    framed.setImage (icon);
    framed.SetBorder (3, ControlImages::accent.getARGB());
    sheet.addAndMakeVisible (plain);
    sheet.addAndMakeVisible (framed);

    const auto image = TestGui::PaintComponent (sheet, 140, 64);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORBorderedImageComponent").existsAsFile());
    EXPECT_TRUE (
        TestGui::MatchesReference (image, "ui/toolkit/widgets/displays/reference/QORBorderedImageComponent.png"));
}
