#pragma once

#include <juce_graphics/juce_graphics.h>

#include <mutex>

// The pixels of a skin PNG that stay encoded until something first reads or draws them: most pictures of the
// skin belong to views that a session may never open, and decoding them all made up most of the start-up.
// The image has its final size and format from the start; the first access decodes it once, and every
// handle shares the result. A picture that then fails to decode reads as transparent pixels.
class DeferredSkinPixels : public juce::ImagePixelData
{
public:
    // An image over the PNG in `png`; an invalid image when its header does not read or declares a size the
    // engine refuses.
    static juce::Image Create (juce::MemoryBlock png);

    bool IsDecoded() const;

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    void initialiseBitmapData (juce::Image::BitmapData&, int x, int y, juce::Image::BitmapData::ReadWriteMode) override;
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;

private:
    DeferredSkinPixels (juce::MemoryBlock png, int pictureWidth, int pictureHeight);
    juce::ImagePixelData& Decoded();

    mutable std::mutex decoding; // the framework lets any thread draw an image
    juce::MemoryBlock encoded;
    juce::Image pixels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeferredSkinPixels)
};
