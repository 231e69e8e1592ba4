#include "ui/toolkit/skin/DeferredSkinPixels.h"

#include "ui/toolkit/skin/SkinImage.h"

juce::Image DeferredSkinPixels::Create (juce::MemoryBlock png)
{
    int pictureWidth = 0, pictureHeight = 0;
    if (! SkinPngSize (png, pictureWidth, pictureHeight))
        return {};
    return juce::Image (new DeferredSkinPixels (std::move (png), pictureWidth, pictureHeight));
}

DeferredSkinPixels::DeferredSkinPixels (juce::MemoryBlock png, int pictureWidth, int pictureHeight)
    : juce::ImagePixelData (juce::Image::ARGB, pictureWidth, pictureHeight)
    , encoded (std::move (png))
{
}

bool DeferredSkinPixels::IsDecoded() const
{
    const std::lock_guard<std::mutex> lock (decoding);
    return pixels.isValid();
}

juce::ImagePixelData& DeferredSkinPixels::Decoded()
{
    // Held through the whole decoding, so a second thread waits and then finds the finished
    // pixels.
    const std::lock_guard<std::mutex> lock (decoding);
    if (! pixels.isValid())
    {
        juce::PNGImageFormat png;
        pixels = DecodeSkinImage (png, encoded);
        // Callers already rely on the declared size and format, so any other result is replaced by
        // a cleared image that matches them.
        if (pixels.getBounds() != juce::Rectangle<int> (width, height) || pixels.getFormat() != pixelFormat)
            pixels = juce::Image (pixelFormat, width, height, true);
        // The pixels are valid from here on, so the PNG data is not needed again.
        encoded.reset();
    }
    // The reference outlives the lock because valid pixels are never replaced.
    return *pixels.getPixelData();
}

std::unique_ptr<juce::LowLevelGraphicsContext> DeferredSkinPixels::createLowLevelContext()
{
    return Decoded().createLowLevelContext();
}

void DeferredSkinPixels::initialiseBitmapData (juce::Image::BitmapData& bitmap,
                                               int x,
                                               int y,
                                               juce::Image::BitmapData::ReadWriteMode mode)
{
    Decoded().initialiseBitmapData (bitmap, x, y, mode);
}

juce::ImagePixelData::Ptr DeferredSkinPixels::clone()
{
    return Decoded().clone();
}

std::unique_ptr<juce::ImageType> DeferredSkinPixels::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}
