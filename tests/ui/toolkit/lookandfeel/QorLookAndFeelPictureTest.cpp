/*
 * Draws the window chrome through QorLookAndFeel into images and checks their pixels. The fixture
 * fills and loads the in-memory skin and hands its engine to the look and feel; the tests then
 * call drawing methods directly or let JUCE components draw with it. Flat areas are compared with
 * exact palette colours, while text is checked by counting light pixels, so no exact glyph shapes
 * are needed. The pictures are also written as screenshots for a person to look at, but the
 * assertions use the images in memory.
 */
#include "ChromeSkin.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"
#include "ui/toolkit/menus/BkmMenuBarMarker.h"

#include <gtest/gtest.h>

using namespace ChromeSkin;

namespace
{
    // The expected positions in the title bar test follow from this width: its middle is at 210,
    // and the buttons are counted back from 420.
    constexpr int windowWidth = 420;

    // Images one under the other, on the window background.
    juce::Image Stack (const std::vector<juce::Image>& rows, int gap = 4)
    {
        // The first pass finds the sheet's size, the second draws. The gap is added after the last
        // row too: two rows of 22 with gap 4 give a height of 52.
        int width = 0, height = 0;
        for (const auto& row : rows)
        {
            width = juce::jmax (width, row.getWidth());
            height += row.getHeight() + gap;
        }

        juce::Image sheet (juce::Image::ARGB, width, height, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (background));
        int y = 0;
        for (const auto& row : rows)
        {
            g.drawImageAt (row, 0, y);
            y += row.getHeight() + gap;
        }
        return sheet;
    }

    juce::Image Enlarged (const juce::Image& image, int factor)
    {
        // Low quality resampling repeats pixels instead of blending them, so each one stays a
        // sharp block in the screenshot.
        return image.rescaled (image.getWidth() * factor, image.getHeight() * factor,
                               juce::Graphics::lowResamplingQuality);
    }

    // Pixels brighter than the dark chrome: text in the text colour, the connected icon.
    int LightPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        // The threshold lies between the dark fills and the lettering: the hover colour has a
        // perceived brightness of about 0.24, the text colour about 0.91. The secondary and accent
        // colours count as light too. Pixels outside the image read as transparent black, so an
        // area that misses the picture gives 0 and not an error.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.45f)
                    ++count;
        return count;
    }

    // Must accept the keyboard focus, because ActiveTitleBar makes a window active by focusing its
    // content.
    struct Content : juce::Component
    {
        Content() { setWantsKeyboardFocus (true); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (background)); }
    };

    // The popup menus are empty because the tests draw only the bar and never open a menu.
    struct MenuModel : juce::MenuBarModel
    {
        juce::StringArray getMenuBarNames() override { return { "File", "Edit", "Library" }; }
        juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    };

    // The same menus as the base; the marker is the only difference between the two models, so a
    // different item fill must come from it.
    struct BankManagerMenuModel : MenuModel, BkmMenuBarMarker
    {
    };

    struct ChromePictures : ::testing::Test
    {
        ChromePictures()
        {
            // The order matters: the sections must be in the description before Load, and the
            // engine is handed over after loading. A failed load is recorded with EXPECT, since
            // ASSERT cannot return from a constructor.
            AddChromeSections (skin, true);
            EXPECT_TRUE (skin.Load().wasOk());
            lookAndFeel.Initialize (&skin.Engine());
        }

        // A window of our own title bar, not on the desktop: it is never the active window.
        std::unique_ptr<juce::DocumentWindow> Window (const juce::String& name)
        {
            auto window = std::make_unique<juce::DocumentWindow> (name, juce::Colour (background),
                                                                  juce::DocumentWindow::allButtons, false);
            // With a native title bar the system would draw the bar and its buttons, and the look
            // and feel would not be asked.
            window->setUsingNativeTitleBar (false);
            // Setting the look and feel makes the window create its title bar buttons anew, which
            // is how the skin's buttons get in.
            window->setLookAndFeel (&lookAndFeel);
            window->setTitleBarHeight (lookAndFeel.GetTitlebarHeight());
            // The window takes ownership of the content. False keeps the window from following the
            // content's size, so setSize alone decides it.
            window->setContentOwned (new Content(), false);
            window->setSize (windowWidth, 60);
            return window;
        }

        static juce::Image TitleBar (juce::DocumentWindow& window)
        {
            // The snapshot starts at the corner of the title bar area, so the skin's offsets can
            // be used directly as picture coordinates.
            return window.createComponentSnapshot (window.getTitleBarArea(), true, 1.0f);
        }

        // The window made active: shown inside a test window with the keyboard focus in its content.
        juce::Image ActiveTitleBar (juce::DocumentWindow& window)
        {
            // The host lives only for this call while the test goes on using the window, so the
            // window is added without ownership and taken out again before returning.
            TestGui::TestWindow host (windowWidth, 60);
            host.addAndMakeVisible (window);
            window.setTopLeftPosition (0, 0);
            EXPECT_TRUE (TestGui::GiveFocus (*window.getContentComponent()));
            // The active state changes while messages are handled, not inside the focus call, so
            // the loop has to run until the window reports it.
            EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return window.isActiveWindow(); }));
            auto picture = TitleBar (window);
            host.removeChildComponent (&window);
            return picture;
        }

        // The look and feel is given the address of this skin's engine. Declared first, the skin
        // is destroyed last and outlives its user.
        TestGui::TestSkin skin;
        QorLookAndFeel lookAndFeel;
    };
} // namespace

TEST_F (ChromePictures, TheMainWindowsTitleBarShowsTheConnectionAndOtherWindowsTheirName)
{
    // Two windows carry the same title but only this one is registered for the icon. The notice
    // must still show its name, which proves that the window itself decides and not its title.
    auto main = Window ("XJ5-Edit");
    auto browser = Window ("Preset Browser");
    auto notice = Window ("XJ5-Edit"); // a message box of the program, titled as the program
    lookAndFeel.SetDocumentWindowIcon (main.get(), true);

    // The inactive pictures first: once active, the window stays so until the framework checks again.
    const auto connectedInactive = TitleBar (*main);
    lookAndFeel.SetDocumentWindowIcon (main.get(), false);
    const auto disconnectedInactive = TitleBar (*main);
    const auto disconnectedActive = ActiveTitleBar (*main);
    lookAndFeel.SetDocumentWindowIcon (main.get(), true);
    const auto connectedActive = ActiveTitleBar (*main);
    const auto browserActive = ActiveTitleBar (*browser);
    const auto noticeInactive = TitleBar (*notice);

    TestGui::WriteScreenshot (Stack ({ connectedActive, connectedInactive, disconnectedActive, disconnectedInactive,
                                       browserActive, noticeInactive }),
                              "TitleBars");

    // The icon at (6, 4): the connected icon's green, dimmed while inactive.
    const auto iconActive = connectedActive.getPixelAt (6 + 8, 4 + 8);
    // The icon's offset plus half its 16 pixels gives its centre, inside the solid disc. Active,
    // it must be the exact colour; inactive, green must still outweigh red but be weaker than
    // before.
    const auto iconInactive = connectedInactive.getPixelAt (6 + 8, 4 + 8);
    EXPECT_EQ (iconActive.getARGB(), connected);
    EXPECT_GT (iconInactive.getGreen(), iconInactive.getRed());
    EXPECT_LT (iconInactive.getGreen(), iconActive.getGreen());

    // " Connected!" to the right of the icon, nothing in the middle; the others show their titles centred.
    const juce::Rectangle<int> afterIcon (22, 0, 90, 24), centre (150, 0, 120, 24);
    // The first area begins where the icon ends, 6 + 16 = 22. The centre area spans 150 to 269,
    // around the middle of the 420-pixel window.
    EXPECT_GT (LightPixels (connectedActive, afterIcon), 20);
    EXPECT_EQ (LightPixels (connectedActive, centre), 0);
    // The two states are told apart by the amount of lettering, without reading it.
    EXPECT_GT (LightPixels (disconnectedActive, afterIcon), LightPixels (connectedActive, afterIcon));
    EXPECT_GT (LightPixels (browserActive, centre), 20);
    // The area includes the icon's place, and the connected icon would count as light, so 0 rules
    // out both icon and left-hand text.
    EXPECT_EQ (LightPixels (browserActive, { 0, 0, 100, 24 }), 0);
    EXPECT_GT (LightPixels (noticeInactive, centre), 20);
    EXPECT_EQ (LightPixels (noticeInactive, { 0, 0, 100, 24 }), 0);

    // The framework's buttons from the skin: minimise, maximise and close at their offsets from the right.
    for (auto* button : { main->getMinimiseButton(), main->getMaximiseButton(), main->getCloseButton() })
        ASSERT_NE (button, nullptr);
    // The skin's offset is taken from the right end after 2 pixels of frame: 420 - 2 - 66 = 352,
    // and 396 for the close button. The size of 16 is that of the skin images.
    EXPECT_EQ (main->getMinimiseButton()->getBounds(), juce::Rectangle<int> (windowWidth - 2 - 66, 4, 16, 16));
    EXPECT_EQ (main->getCloseButton()->getBounds(), juce::Rectangle<int> (windowWidth - 2 - 22, 4, 16, 16));
    EXPECT_EQ (main->getCloseButton()->getName(), "close");
}

TEST_F (ChromePictures, PopupMenuItemsShowSkinColoursAndTheShortcutKeyAlone)
{
    // Three rows of 22 with a 2-pixel margin above and below, 70 in all; the width is 216 plus the
    // same margins.
    juce::Image menu (juce::Image::ARGB, 220, 3 * 22 + 4, true);
    {
        // The inner block ends the drawing context before the pixels are read or saved.
        juce::Graphics g (menu);
        lookAndFeel.drawPopupMenuBackground (g, menu.getWidth(), menu.getHeight());
        const juce::Rectangle<int> row (2, 2, 216, 22);
        // The five flags are separator, active, highlighted, ticked and submenu. This row is a
        // plain active item, the second is highlighted and ticked, and the third is disabled with
        // a submenu arrow.
        lookAndFeel.drawPopupMenuItem (g, row, false, true, false, false, false, "Save", "shortcut: 'S'", nullptr,
                                       nullptr);
        lookAndFeel.drawPopupMenuItem (g, row.translated (0, 22), false, true, true, true, false, "Open...", "Ctrl + O",
                                       nullptr, nullptr);
        lookAndFeel.drawPopupMenuItem (g, row.translated (0, 44), false, false, false, false, true, "Revert", {},
                                       nullptr, nullptr);
    }
    TestGui::WriteScreenshot (menu, "PopupMenuItems");

    EXPECT_EQ (menu.getPixelAt (0, 30).getARGB(), hairline); // the 1-pixel border
    EXPECT_EQ (menu.getPixelAt (5, 5).getARGB(), panel);
    // The second row begins at y 24, so y 27 lies inside it; x 5 is left of the lettering.
    EXPECT_EQ (menu.getPixelAt (5, 27).getARGB(), hover); // the highlighted item
    // The key alone fits where the framework puts shortcuts: far right, a single narrow glyph.
    EXPECT_GT (LightPixels (menu, { 180, 2, 36, 22 }), 0);
    // The full text "shortcut: 'S'", set against the right edge, would reach into this area, so 0
    // shows that the words around the key were dropped.
    EXPECT_EQ (LightPixels (menu, { 120, 2, 60, 22 }), 0);
}

TEST_F (ChromePictures, MenuBarItemsFollowTheirStateAndTheirWindowsRecord)
{
    // The bars hold pointers to the models. Declared after them, they are destroyed first.
    MenuModel mainModel;
    BankManagerMenuModel bankManagerModel;
    juce::MenuBarComponent mainBar (&mainModel), bankManagerBar (&bankManagerModel);

    // One item per state: normal, mouse over, menu open, bar disabled.
    auto Row = [this] (juce::MenuBarComponent& bar, juce::uint32 windowColour)
    {
        // Each state has a cell of 70 pixels, 66 for the item and 4 as a gap, so the cells start
        // at 0, 70, 140 and 210.
        juce::Image row (juce::Image::ARGB, 4 * 70, 22, true);
        juce::Graphics g (row);
        g.fillAll (juce::Colour (windowColour));
        for (int state = 0; state < 4; ++state)
        {
            bar.setEnabled (state != 3);
            // Restores origin and clip after each cell. Without it the offsets would add up: the
            // third cell would start at 70 + 140 = 210 instead of 140.
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (state * 70, 0);
            g.reduceClipRegion (0, 0, 66, 22);
            lookAndFeel.drawMenuBarBackground (g, 66, 22, false, bar);
            // The flags are mouse over item, menu open and mouse over bar. The disabled cell has
            // only the last one set.
            lookAndFeel.drawMenuBarItem (g, 66, 22, 0, "Library", state == 1, state == 2, state != 0, bar);
        }
        return row;
    };

    // Each bar is drawn on its own window colour, which must show through wherever the bar leaves
    // its background unpainted.
    const auto mainRow = Row (mainBar, background);
    const auto bankManagerRow = Row (bankManagerBar, 0xFFB8BEC6);
    TestGui::WriteScreenshot (Stack ({ mainRow, bankManagerRow }), "MenuBarItems");

    EXPECT_EQ (mainRow.getPixelAt (1, 1).getARGB(), background); // transparent bar background
    // One pixel inside the second cell, in the item's corner and away from the lettering, so the
    // flat fill can be compared exactly.
    EXPECT_EQ (mainRow.getPixelAt (71, 1).getARGB(), face);      // hovered: filled
    EXPECT_EQ (mainRow.getPixelAt (141, 1).getARGB(), face);     // open: filled
    EXPECT_EQ (mainRow.getPixelAt (211, 1).getARGB(), background);
    EXPECT_EQ (bankManagerRow.getPixelAt (71, 1).getARGB(), bkmFill);
}

TEST_F (ChromePictures, TableHeadersDrawTheSkinGradientDividersAndTheSortArrow)
{
    juce::TableHeaderComponent header;
    header.addColumn ("Name", 1, 160);
    header.addColumn ("Bank", 2, 80);
    header.addColumn ("Modified", 3, 120);
    header.setLookAndFeel (&lookAndFeel);

    // Painted before a sort column is set; this is the baseline that Changed compares the sorted
    // pictures with.
    const auto unsorted = TestGui::PaintComponent (header, 360, 22);
    header.setSortColumnId (1, true);
    const auto forwards = TestGui::PaintComponent (header, 360, 22);
    header.setSortColumnId (1, false);
    const auto backwards = TestGui::PaintComponent (header, 360, 22);
    header.setLookAndFeel (nullptr);
    TestGui::WriteScreenshot (Stack ({ unsorted, forwards, backwards }), "TableHeader");

    // The first column covers x 0 to 159, so its 1-pixel divider is at 159.
    EXPECT_EQ (forwards.getPixelAt (159, 10).getARGB(), hairline); // the divider at the column's right edge
    EXPECT_GT (LightPixels (forwards, { 4, 0, 60, 22 }), 10);      // "Name"

    // The arrow sits in a strip of half the height at the right of the text area, and nowhere else; its wide
    // base is at the bottom when sorted forwards and at the top when sorted backwards.
    const juce::Rectangle<int> strip (145, 0, 11, 22);
    // Titles, gradient and dividers are the same in both pictures and cancel out, which leaves
    // only the arrow's pixels. The strip is 22 / 2 = 11 wide and ends at 156, 4 pixels before the
    // column's edge.
    auto Changed = [&] (const juce::Image& sorted, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += sorted.getPixelAt (x, y) != unsorted.getPixelAt (x, y) ? 1 : 0;
        return count;
    };
    EXPECT_GT (Changed (forwards, strip), 5);
    // Equal counts for the whole header and the strip mean that no pixel outside the strip
    // changed.
    EXPECT_EQ (Changed (forwards, { 0, 0, 360, 22 }), Changed (forwards, strip));
    EXPECT_EQ (Changed (backwards, { 0, 0, 360, 22 }), Changed (backwards, strip));
    // Two halves of 11 rows each; the half with the wide base has more changed pixels, which gives
    // the arrow's direction.
    const auto top = strip.withHeight (11), bottom = strip.withTrimmedTop (11);
    EXPECT_GT (Changed (forwards, bottom), Changed (forwards, top));
    EXPECT_GT (Changed (backwards, top), Changed (backwards, bottom));
}

TEST (QorLookAndFeelPictures, WithoutTheHeaderSectionOnlyTheSortArrowIsDrawn)
{
    // Never initialised with a skin engine, so it has no table header section to read.
    QorLookAndFeel bare;
    juce::TableHeaderComponent header;
    header.addColumn ("Name", 1, 160);
    header.setSortColumnId (1, true);
    header.setLookAndFeel (&bare);
    header.setSize (160, 22);
    const auto picture = header.createComponentSnapshot (header.getLocalBounds(), true, 1.0f);
    header.setLookAndFeel (nullptr);

    // The snapshot starts out transparent, so an alpha of 0 means that nothing was painted there,
    // not even the column's title.
    EXPECT_EQ (TestGui::LargestAlpha (picture, { 0, 0, 145, 22 }), 0);
    EXPECT_GT (TestGui::LargestAlpha (picture, { 145, 0, 11, 22 }), 0);
}

TEST_F (ChromePictures, TheCornerResizerIsAFixedGripWhateverItsSize)
{
    juce::Image small (juce::Image::ARGB, 16, 16, true), large (juce::Image::ARGB, 16, 16, true);
    {
        juce::Graphics g (small);
        lookAndFeel.drawCornerResizer (g, 16, 16, false, false);
    }
    {
        juce::Graphics g (large);
        // A different size and both mouse flags set, yet the grip must match the 16 by 16 one
        // pixel for pixel.
        lookAndFeel.drawCornerResizer (g, 400, 300, true, true);
    }
    // The grip has a transparent background, so the screenshot shows it on the panel colour. The
    // checks use the bare grip.
    juce::Image onWindow (juce::Image::ARGB, 16, 16, true);
    {
        juce::Graphics g (onWindow);
        g.fillAll (juce::Colour (panel));
        g.drawImageAt (small, 0, 0);
    }
    TestGui::WriteScreenshot (Enlarged (onWindow, 8), "CornerResizer");

    // ASSERT stops at the first differing pixel, where EXPECT could report up to 256 failures.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ (small.getPixelAt (x, y), large.getPixelAt (x, y));
    EXPECT_EQ (TestGui::LargestAlpha (small, { 0, 0, 6, 6 }), 0); // nothing in the top-left corner
    // Out of 255, so the grip must be close to opaque somewhere in x and y 9 to 13.
    EXPECT_GT (TestGui::LargestAlpha (small, { 9, 9, 5, 5 }), 200);
}
