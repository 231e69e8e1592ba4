#include "ui/toolkit/widgets/displays/QORBorderedImageComponent.h"
#include "support/gui/Screenshot.h"
#include "ui/toolkit/LookImages.h"

#include <gtest/gtest.h>

namespace
{
    namespace P = LookImages::Palette;

    juce::Image Solid (int width, int height, juce::uint32 argb)
    {
        return LookImages::Draw (width, height, [argb] (juce::Graphics& g) { g.fillAll (juce::Colour (argb)); });
    }

    juce::Image Paint (QORBorderedImageComponent& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds());
    }
} // namespace

TEST (QORBorderedImageComponent, TheImageFillsTheInsideAndTheBorderRunsAround)
{
    struct Case
    {
        int border;
        juce::Point<int> probe;
        juce::uint32 expected;
    } const cases[] = {
        { 0, { 0, 0 }, P::modifier },   { 0, { 39, 29 }, P::modifier }, { 3, { 0, 0 }, P::accent },
        { 3, { 2, 15 }, P::accent },    { 3, { 37, 15 }, P::accent },   { 3, { 3, 3 }, P::modifier },
        { 3, { 36, 26 }, P::modifier }, { 3, { 20, 15 }, P::modifier },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.border) + " at " + c.probe.toString());
        QORBorderedImageComponent image ("icon");
        image.setSize (40, 30);
        // As large as the inside, so that no pixel is resampled.
        image.setImage (Solid (40 - 2 * c.border, 30 - 2 * c.border, P::modifier));
        image.SetBorder (c.border, P::accent);
        EXPECT_EQ (Paint (image).getPixelAt (c.probe.x, c.probe.y), juce::Colour (c.expected));
    }
}

TEST (QORBorderedImageComponent, WithoutAnImageOnlyTheBorderIsDrawn)
{
    QORBorderedImageComponent image ("icon");
    image.setSize (20, 20);
    image.SetBorder (2, P::accent);
    const auto picture = Paint (image);
    EXPECT_EQ (picture.getPixelAt (1, 1), juce::Colour (P::accent));
    EXPECT_EQ (picture.getPixelAt (10, 10).getAlpha(), 0);
}

TEST (QORBorderedImageComponentPicture, BordersZeroAndThree)
{
    const auto icon = LookImages::Draw (45, 37,
                                        [] (juce::Graphics& g)
                                        {
                                            const auto r = juce::Rectangle<float> (0.5f, 0.5f, 44.0f, 36.0f);
                                            g.setColour (juce::Colour (0xFFE2743C).withAlpha (0.35f));
                                            g.fillRoundedRectangle (r, 3.0f);
                                            g.setColour (juce::Colour (0xFFE2743C));
                                            g.drawRoundedRectangle (r, 3.0f, 1.0f);
                                        });

    juce::Component sheet;
    QORBorderedImageComponent plain ("plain"), framed ("framed");
    plain.setBounds (10, 10, 45, 37);
    framed.setBounds (70, 10, 51, 43);
    plain.setImage (icon);
    framed.setImage (icon);
    framed.SetBorder (3, P::accent);
    sheet.addAndMakeVisible (plain);
    sheet.addAndMakeVisible (framed);

    const auto image = TestGui::PaintComponent (sheet, 140, 64);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORBorderedImageComponent").existsAsFile());
    EXPECT_TRUE (
        TestGui::MatchesReference (image, "ui/toolkit/widgets/displays/reference/QORBorderedImageComponent.png"));
}
