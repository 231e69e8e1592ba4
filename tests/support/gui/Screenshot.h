#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Pictures of components for review and for comparison with reference pictures. Screenshots go to
// screenshots/ in the build folder; references live in the source tree under tests/ and are compared only
// where the picture is stable (drawn with our own typefaces). Run a test with XJ5_UPDATE_REFERENCES=1 to
// write its reference afresh.
namespace TestGui
{
    // The component (with its children) at `width` by `height`, drawn on the window background.
    juce::Image PaintComponent (juce::Component& component, int width, int height);

    // How many pixels of the two pictures differ in a channel by more than `tolerance` (all of them and one more
    // for pictures of different sizes); the largest difference goes to `largest` when given.
    int DifferingPixels (const juce::Image& image, const juce::Image& other, int tolerance, int* largest = nullptr);

    // The largest alpha of the pixels in `area`: how strongly anything was drawn there.
    int LargestAlpha (const juce::Image& image, juce::Rectangle<int> area);

    // Writes `<name>.png` under the screenshots folder; the file written, or none on failure.
    juce::File WriteScreenshot (const juce::Image& image, const juce::String& name);

    // Compares with the reference `tests/<referencePath>`: the same size, and at most `allowedPixels` pixels
    // whose channels differ by more than `tolerance`. A missing reference fails, naming the variable above.
    ::testing::AssertionResult MatchesReference (const juce::Image& image,
                                                 const juce::String& referencePath,
                                                 int tolerance = 8,
                                                 int allowedPixels = 0);
} // namespace TestGui
