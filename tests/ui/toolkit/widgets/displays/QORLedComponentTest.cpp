#include "ui/toolkit/widgets/displays/QORLedComponent.h"
#include "ui/toolkit/LookImages.h"

#include <gtest/gtest.h>

namespace
{
    namespace P = LookImages::Palette;

    juce::Image Disc (juce::uint32 argb)
    {
        return LookImages::Draw (8, 8, [argb] (juce::Graphics& g) { g.fillAll (juce::Colour (argb)); });
    }
} // namespace

TEST (QORLedComponent, IsLitWhileEnabledAndDrawsTheImageOfItsState)
{
    QORLedComponent led (30, 40, "MIDI In", Disc (P::ok), Disc (P::hairline));
    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (30, 40, 8, 8));
    EXPECT_EQ (led.GetText(), "MIDI In");
    led.setTooltip ("MIDI In");
    EXPECT_EQ (led.getTooltip(), "MIDI In");

    EXPECT_TRUE (led.IsLit());
    EXPECT_EQ (led.createComponentSnapshot (led.getLocalBounds()).getPixelAt (4, 4), juce::Colour (P::ok));

    led.setEnabled (false);
    EXPECT_FALSE (led.IsLit());
    EXPECT_EQ (led.createComponentSnapshot (led.getLocalBounds()).getPixelAt (4, 4), juce::Colour (P::hairline));
}

TEST (QORLedComponent, StretchesItsImageOverAScaledSize)
{
    QORLedComponent led (0, 0, "", Disc (P::ok), Disc (P::hairline));
    led.setSize (16, 16);
    EXPECT_EQ (led.createComponentSnapshot (led.getLocalBounds()).getPixelAt (14, 14), juce::Colour (P::ok));

    led.SetScalingFactor (2.0, true);
    EXPECT_EQ (led.getTransform(), juce::AffineTransform::scale (2.0f));
}
