/*
 * Paints a column of coloured menu items over a menu background and checks single pixels of the
 * result. The fixture loads a skin for the font and places four items in a window; the tests move
 * a synthetic mouse and read snapshots taken before, during and after the hover, or of one item
 * alone.
 */
#include "ui/toolkit/menus/ColoredMenuItem.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    constexpr juce::uint32 red = 0xFFC8463C;
    constexpr juce::uint32 none = 0x00000000;

    // The colour-filter menu's items stacked as the pickers show them.
    struct SwatchMenu : ::testing::Test
    {
        SwatchMenu()
        {
            EXPECT_TRUE (skin.Load().wasOk());
            menuBackground.setBounds (window.getLocalBounds());
            // Added before the items, so it lies behind them in the window's order.
            window.addAndMakeVisible (menuBackground);
            const std::pair<const char*, juce::uint32> swatches[] = { { "None", none },
                                                                      { "Red", red },
                                                                      { "Amber", 0xFFF2A93B },
                                                                      { "Teal", 0xFF2F9C95 } };
            for (const auto& [name, colour] : swatches)
            {
                auto& item = *items.add (new ColoredMenuItem (name, colour));
                item.SetFont (skin.Font (SkinAsset::sansFont, 14.0f), 14.0f, 0xFF101214);
                // items.size() already counts the new item, so the first sits at y 4 and the
                // second, Red, at 4 + 26 * 1 = 30. With a height of 24, two pixels stay free
                // between neighbours.
                item.setBounds (4, 4 + 26 * (items.size() - 1), 120, 24);
                window.addAndMakeVisible (item);
            }
        }

        juce::Image Picture() { return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f); }

        // The popup menu's background, which a transparent swatch lets show.
        struct MenuBackground : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFFD8DBE0)); }
        };

        TestGui::TestSkin skin;
        TestGui::TestWindow window { 128, 110 };
        MenuBackground menuBackground;
        // Declared after the window, so the items are deleted before the parent they were added
        // to.
        juce::OwnedArray<ColoredMenuItem> items;
    };
} // namespace

TEST_F (SwatchMenu, TheOutlineShowsOnlyWhileTheMouseIsOverAnItem)
{
    auto& redItem = *items[1];
    // A dash starts at the top-left corner of the area inset by 2.
    const juce::Point<int> dash = redItem.getPosition() + juce::Point<int> (3, 2);

    // This point lies clear of the items, which end at x 124 and, for the fourth, at y 4 + 26 * 3
    // + 24 = 106.
    TestGui::MoveMouse (window, { 126, 108 });
    const auto before = Picture();
    TestGui::WriteScreenshot (before, "ColoredMenuItem-plain");
    EXPECT_EQ (before.getPixelAt (dash.x, dash.y).getARGB(), red);

    TestGui::MoveMouse (redItem);
    const auto hovered = Picture();
    TestGui::WriteScreenshot (hovered, "ColoredMenuItem-hovered");
    // The 1-pixel line lies on the pixel edge, so it darkens the row half way.
    EXPECT_LE (hovered.getPixelAt (dash.x, dash.y).getRed(), 0x64);
    // A gap of the dash pattern leaves the swatch colour.
    EXPECT_EQ (hovered.getPixelAt (dash.x + 4, dash.y).getARGB(), red);

    TestGui::MoveMouse (window, { 126, 108 });
    EXPECT_EQ (Picture().getPixelAt (dash.x, dash.y).getARGB(), red);
}

TEST_F (SwatchMenu, ATransparentSwatchShowsItsTextOnly)
{
    auto& noneItem = *items[0];
    // The item is drawn alone, without the menu background, so alpha is above zero only where the
    // item itself painted.
    const auto picture = noneItem.createComponentSnapshot (noneItem.getLocalBounds(), true, 1.0f);

    EXPECT_GT (TestGui::LargestAlpha (picture, { 40, 4, 40, 16 }), 200); // the text "None"
    EXPECT_EQ (TestGui::LargestAlpha (picture, { 0, 0, 120, 3 }), 0);
    EXPECT_EQ (TestGui::LargestAlpha (picture, { 0, 0, 20, 24 }), 0);
    EXPECT_EQ (noneItem.GetColour(), none);
    EXPECT_EQ (noneItem.GetText(), "None");
}
