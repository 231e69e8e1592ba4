#include "ui/toolkit/factories/SkinWidgetFactories.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<juce::XmlElement> Element (const juce::String& attributes)
    {
        return juce::parseXML ("<Widget name=\"splitter\" " + attributes + "/>");
    }
} // namespace

TEST (CreateWindowSplitter, NoElementGivesNoSplitter)
{
    EXPECT_EQ (CreateWindowSplitter (nullptr), nullptr);
}

TEST (CreateWindowSplitter, ReadsPlaceConstraintsLookAndDefault)
{
    const auto element = Element ("windowBounds=\"10,20,300,100\" width=\"6\" height=\"100\" vertical=\"true\" "
                                  "defaultPosition=\"0.5\" centerStripeWidth=\"2\" centerDotWidth=\"4\" "
                                  "centerDotHeight=\"3\" clrBackground=\"FF102030\" clrCenterStripe=\"FFFFFFFF\" "
                                  "clrCenterDot=\"FF00FF00\"");
    const auto splitter = CreateWindowSplitter (element.get());
    ASSERT_NE (splitter, nullptr);
    EXPECT_EQ (splitter->getBounds(), juce::Rectangle<int> (10, 20, 6, 100));
    EXPECT_TRUE (splitter->IsVertical());
    juce::Rectangle<int> constraints;
    splitter->GetConstraints (constraints);
    EXPECT_EQ (constraints, juce::Rectangle<int> (10, 20, 300, 100));
    EXPECT_EQ (splitter->GetDefaultPosition(), 0.5);

    splitter->SetPosition (2.0, false); // out of range: the default
    EXPECT_EQ (splitter->getX(), 10 + 147);

    const auto image = splitter->createComponentSnapshot (splitter->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (0, 5).getARGB(), 0xFF102030u);
    EXPECT_EQ (image.getPixelAt (2, 5).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (image.getPixelAt (3, 49).getARGB(), 0xFF00FF00u);
}

TEST (CreateWindowSplitter, WithoutWindowBoundsItSitsAtTheOriginWithPositionZero)
{
    const auto element = Element ("width=\"6\" height=\"80\"");
    const auto splitter = CreateWindowSplitter (element.get());
    ASSERT_NE (splitter, nullptr);
    EXPECT_EQ (splitter->getBounds(), juce::Rectangle<int> (0, 0, 6, 80));
    EXPECT_FALSE (splitter->IsVertical());
    juce::Rectangle<int> constraints;
    splitter->GetConstraints (constraints);
    EXPECT_TRUE (constraints.isEmpty());
    EXPECT_EQ (splitter->GetPosition(), 0.0);
    splitter->SetPosition (0.8, true);
    EXPECT_EQ (splitter->getPosition(), juce::Point<int> (0, 0));
}
