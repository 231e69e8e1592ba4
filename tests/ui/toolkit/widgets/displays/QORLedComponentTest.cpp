/*
 * Checks the LED widget through pixel snapshots: it takes its size from the image it is given, is
 * lit while it is enabled, and draws the image that belongs to that state.
 */
#include "ui/toolkit/widgets/displays/QORLedComponent.h"
#include "ui/toolkit/ControlImages.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image Disc (juce::Colour colour)
    {
        return ControlImages::Bar (8, 8, colour);
    }
} // namespace

TEST (QORLedComponent, IsLitWhileEnabledAndDrawsTheImageOfItsState)
{
    QORLedComponent led (30, 40, "MIDI In", Disc (ControlImages::ok), Disc (ControlImages::hairline));
    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (30, 40, 8, 8));
    EXPECT_EQ (led.GetText(), "MIDI In");
    led.setTooltip ("MIDI In");
    EXPECT_EQ (led.getTooltip(), "MIDI In");

    EXPECT_TRUE (led.IsLit());
    EXPECT_EQ (led.createComponentSnapshot (led.getLocalBounds()).getPixelAt (4, 4), ControlImages::ok);

    led.setEnabled (false);
    EXPECT_FALSE (led.IsLit());
    EXPECT_EQ (led.createComponentSnapshot (led.getLocalBounds()).getPixelAt (4, 4), ControlImages::hairline);
}

TEST (QORLedComponent, StretchesItsImageOverAScaledSize)
{
    QORLedComponent led (0, 0, "", Disc (ControlImages::ok), Disc (ControlImages::hairline));
    // Twice the size of the 8 x 8 image. Pixel (14, 14) lies beyond the image at its own size, so
    // it shows the lit colour only if the image is stretched.
    led.setSize (16, 16);
    EXPECT_EQ (led.createComponentSnapshot (led.getLocalBounds()).getPixelAt (14, 14), ControlImages::ok);

    led.SetScalingFactor (2.0, true);
    EXPECT_EQ (led.getTransform(), juce::AffineTransform::scale (2.0f));
}
