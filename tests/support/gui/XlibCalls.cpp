#include "support/gui/XlibCalls.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace TestGui
{
    void IgnoreXErrors()
    {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    }

    void ParkPointerInCorner()
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        const auto screen = DefaultScreen (display);
        XWarpPointer (display, 0, RootWindow (display, screen), 0, 0, 0, 0, DisplayWidth (display, screen) - 1,
                      DisplayHeight (display, screen) - 1);
        XSync (display, False);
        XCloseDisplay (display);
    }

    juce::Image ReadWindowPixels (void* window, juce::Rectangle<int> area)
    {
        std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);
        if (display == nullptr || area.isEmpty())
            return {};

        const auto destroy = [] (XImage* image) { XDestroyImage (image); };
        std::unique_ptr<XImage, decltype (destroy)> pixels (
            XGetImage (display.get(), (Window) (juce::pointer_sized_uint) window, area.getX(), area.getY(),
                       (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap),
            destroy);
        if (pixels == nullptr)
            return {};

        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (pixels.get(), x, y);
                bits.setPixelColour (x, y,
                                     juce::Colour ((juce::uint8) ((pixel & pixels->red_mask) >> 16),
                                                   (juce::uint8) ((pixel & pixels->green_mask) >> 8),
                                                   (juce::uint8) (pixel & pixels->blue_mask)));
            }

        return image;
    }
} // namespace TestGui
