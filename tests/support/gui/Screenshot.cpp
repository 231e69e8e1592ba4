/*
 * Renders a component to an image, saves images as PNG files and measures how far two images lie
 * apart. A picture usually starts in PaintComponent and then goes to WriteScreenshot, to be looked
 * at, or to MatchesReference, to be judged; both save through WritePng. MatchesReference either
 * rewrites the reference file or loads it, compares the sizes and lets DifferingPixels count.
 * Nothing is kept between calls except the files on disk.
 */
#include "support/gui/Screenshot.h"

namespace TestGui
{
    namespace
    {
        juce::File ScreenshotFolder()
        {
            return juce::File (XJ5_SCREENSHOT_DIR);
        }

        juce::File ReferenceFile (const juce::String& path)
        {
            return juce::File (XJ5_TESTS_SOURCE_DIR).getChildFile (path);
        }

        bool WritePng (const juce::Image& image, const juce::File& file)
        {
            if (! file.getParentDirectory().createDirectory())
                return false;

            // The picture is encoded in memory first, so a failed encoding leaves an existing file
            // as it was.
            juce::MemoryOutputStream png;
            juce::PNGImageFormat format;
            return format.writeImageToStream (image, png) && file.replaceWithData (png.getData(), png.getDataSize());
        }

        int ChannelDifference (juce::Colour a, juce::Colour b)
        {
            // The channels are bytes that widen to int, so a difference may be negative until
            // std::abs. The worst channel counts, not the sum: 5 off in red, green and blue gives
            // 5, not 15.
            return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                               std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
        }
    } // namespace

    int DifferingPixels (const juce::Image& image, const juce::Image& other, int tolerance, int* largest)
    {
        // Two 4 by 3 pictures differ in 12 pixels at most, so 13 cannot be mistaken for a real
        // count. `largest` is not touched on this path.
        if (image.getBounds() != other.getBounds())
            return image.getWidth() * image.getHeight() + 1;

        int differing = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto difference = ChannelDifference (image.getPixelAt (x, y), other.getPixelAt (x, y));
                // This only ever raises the caller's value, so the caller must set it to 0 first.
                // Differences within the tolerance are recorded too.
                if (largest != nullptr)
                    *largest = juce::jmax (*largest, difference);
                if (difference > tolerance)
                    ++differing;
            }

        return differing;
    }

    juce::Image PaintComponent (juce::Component& component, int width, int height)
    {
        component.setSize (width, height);

        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        // The opaque fill makes every pixel of the result opaque, so LargestAlpha tells nothing
        // about a picture made here.
        g.fillAll (juce::Colour (0xFF1B1D21));
        g.drawImageAt (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), 0, 0);
        return image;
    }

    int LargestAlpha (const juce::Image& image, juce::Rectangle<int> area)
    {
        // An empty area gives 0, and pixels outside the image read as transparent.
        int largest = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                largest = juce::jmax (largest, (int) image.getPixelAt (x, y).getAlpha());
        return largest;
    }

    juce::File WriteScreenshot (const juce::Image& image, const juce::String& name)
    {
        auto file = ScreenshotFolder().getChildFile (name + ".png");
        return WritePng (image, file) ? file : juce::File();
    }

    ::testing::AssertionResult
    MatchesReference (const juce::Image& image, const juce::String& referencePath, int tolerance, int allowedPixels)
    {
        const auto file = ReferenceFile (referencePath);

        if (juce::SystemStats::getEnvironmentVariable ("XJ5_UPDATE_REFERENCES", {}) == "1")
        {
            if (! WritePng (image, file))
                return ::testing::AssertionFailure() << "cannot write " << file.getFullPathName();
            return ::testing::AssertionSuccess() << "wrote " << file.getFullPathName();
        }

        const auto reference = juce::ImageFileFormat::loadFrom (file);
        if (! reference.isValid())
            return ::testing::AssertionFailure()
                   << "no reference " << file.getFullPathName() << " (XJ5_UPDATE_REFERENCES=1 writes it)";

        // Checked before counting, so that the failure names both sizes and DifferingPixels
        // returns a true pixel count.
        if (reference.getBounds() != image.getBounds())
            return ::testing::AssertionFailure()
                   << "size " << image.getWidth() << "x" << image.getHeight() << ", reference " << reference.getWidth()
                   << "x" << reference.getHeight();

        int largest = 0;
        const int differing = DifferingPixels (image, reference, tolerance, &largest);
        // With a tolerance of 8 and no pixels allowed, one pixel that is 9 off fails and any
        // number that are 8 off pass.
        if (differing > allowedPixels)
            return ::testing::AssertionFailure() << differing << " pixels differ from " << referencePath
                                                 << " by more than " << tolerance << " (largest " << largest << ")";

        return ::testing::AssertionSuccess();
    }
} // namespace TestGui
