// Under a display: the look and feel, the X/Y switch, controls and the message box built from the embedded skin,
// and a sheet of every picture, written for review.

#include "EmbeddedSkin.h"
#include "WidgetGallery.h"
#include "support/gui/Screenshot.h"
#include "ui/toolkit/dialogs/GenericDialogContent.h"
#include "ui/toolkit/factories/ControlManager.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORPaginationComponent.h"
#include "ui/toolkit/widgets/XYToggleComponent.h"

namespace
{
    // Images one under the other, on the window background.
    juce::Image Stack (const std::vector<juce::Image>& rows)
    {
        // Each row adds its height plus a 4-pixel gap and the widest row sets the width, so two
        // rows 18 high give a sheet 44 high with the second drawn at y = 22. The sizing loop and
        // the drawing loop must use the same gap, or the last row is cut off.
        int width = 0, height = 0;
        for (const auto& row : rows)
        {
            width = juce::jmax (width, row.getWidth());
            height += row.getHeight() + 4;
        }
        juce::Image sheet (juce::Image::RGB, width, height, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xFF1B1D21));
        int y = 0;
        for (const auto& row : rows)
        {
            g.drawImageAt (row, 0, y);
            y += row.getHeight() + 4;
        }
        return sheet;
    }
} // namespace

TEST_F (EmbeddedSkin, TheLookAndFeelReadsEveryChromeSectionWithoutFallbacks)
{
    // These are non-fatal checks with the tag in the message, so one run lists all the absent
    // sections instead of stopping at the first.
    for (auto* tag : { SkinSection::TitlebarSkin, SkinSection::MenuBarSkin, SkinSection::BkmMenuBarSkin,
                       SkinSection::PopupMenuSkin, SkinSection::AlertWindowSkin, SkinSection::TooltipSkin,
                       SkinSection::ScrollbarSkin, SkinSection::TableHeaderSkin, SkinSection::GenericDialog })
        EXPECT_NE (Section (tag), nullptr) << tag;
    // Both header colours, so the one read last says what the first does.
    auto* popup = Section (SkinSection::PopupMenuSkin);
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->getStringAttribute (SkinChromeAttribute::fontHeaderColor),
               popup->getStringAttribute (SkinChromeAttribute::headerTextColour));

    // Initialize has to run before the getters below are asked, because it hands the look and feel
    // the engine that holds the loaded skin.
    QorLookAndFeel lookAndFeel;
    lookAndFeel.Initialize (&engine);
    EXPECT_EQ (lookAndFeel.GetTitlebarHeight(), 24);
    for (auto* button :
         { lookAndFeel.GetPauseButton(), lookAndFeel.GetSettingsButton(), lookAndFeel.GetNetbookButton() })
    {
        // Fatal, because the next lines go through the pointer; a null button ends the whole test
        // here.
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getHeight(), 18) << button->getName();
        EXPECT_TRUE (button->getTooltip().isNotEmpty()) << button->getName();
    }
    EXPECT_LT (lookAndFeel.GetNetbookButtonX(), -72); // left of the window's own three buttons
    EXPECT_TRUE (lookAndFeel.GetMainMenuBar().font.has_value());
    EXPECT_GT (lookAndFeel.GetMainMenuBar().width, 0);
    EXPECT_NE (lookAndFeel.GetPopupMenuBorderColour(), 0u);
    EXPECT_TRUE (lookAndFeel.GetTooltipFont().has_value());
    EXPECT_NE (lookAndFeel.findColour (juce::PopupMenu::headerTextColourId).getAlpha(), 0);
    EXPECT_TRUE (lookAndFeel.genericDlgData.present);

    // The title bar, the menu bars and the shared looks, as the gallery draws them.
    const auto chrome = WidgetGallery::Chrome (engine);
    EXPECT_TRUE (chrome.missing.isEmpty()) << chrome.missing.joinIntoString (", ");
    for (const auto& picture : chrome.pictures)
        EXPECT_TRUE (TestGui::WriteScreenshot (picture.image, "embedded-skin-" + picture.name).existsAsFile());

    // The counters are read last, after the look and feel and the gallery have made their
    // requests, so a substitute used in any of those steps fails the test.
    EXPECT_EQ (engine.getImageFallbackCount(), 0);
    EXPECT_EQ (engine.getTypefaceMissCount(), 0);
}

TEST_F (EmbeddedSkin, TheXYSwitchIsBuiltFromItWithItsArrow)
{
    XYToggleComponent xy (&engine, 0, 0);
    ASSERT_NE (xy.GetToggle(), nullptr);
    ASSERT_NE (xy.GetArrow(), nullptr);
    EXPECT_GT (xy.getWidth(), 0);
    // A child's bounds are in its parent's coordinates, so they compare directly with the switch's
    // local bounds. An arrow reaching past them would be clipped when the switch is painted.
    EXPECT_TRUE (xy.getLocalBounds().contains (xy.GetArrow()->getBounds()));

    // The state must be set before each paint, since the picture shows the control as it is at
    // that moment. One component gives both pictures, on first and then off.
    xy.SetButtonState (true);
    const auto x = TestGui::PaintComponent (xy, xy.getWidth(), xy.getHeight());
    xy.SetButtonState (false);
    const auto y = TestGui::PaintComponent (xy, xy.getWidth(), xy.getHeight());
    // The whole switch was painted from its own origin, so the arrow's bounds serve unchanged as
    // the area of the picture to examine.
    EXPECT_NE (TestGui::LargestAlpha (x, xy.GetArrow()->getBounds()), 0);
    EXPECT_TRUE (TestGui::WriteScreenshot (Stack ({ x, y }), "embedded-skin-xy-switch-on-off").existsAsFile());

    EXPECT_EQ (engine.getImageFallbackCount(), 0);
    EXPECT_EQ (engine.getTypefaceMissCount(), 0);
}

namespace
{
    // Every picture the skin names under `section`, laid out in rows on the window background.
    juce::Image Sheet (SkinManager& engine, const juce::XmlElement& section, int width)
    {
        // Kept in step with `places`: the picture at index i is drawn at the position stored at
        // index i, so both lists must grow in the same order.
        juce::Array<juce::Image> images;
        juce::StringArray seen;
        // A std::function, because the lambda calls itself by name for the child elements. It
        // captures the locals by reference and must not outlive this call.
        std::function<void (const juce::XmlElement&)> collect = [&] (const juce::XmlElement& element)
        {
            for (int i = 0; i < element.getNumAttributes(); ++i)
            {
                const auto value = element.getAttributeValue (i);
                // The suffix is tested first, so other attribute values never enter `seen`. A
                // picture named by several elements is fetched and shown once; the suffix ignores
                // case, but the duplicate check compares names exactly.
                if (value.endsWithIgnoreCase (".png") && seen.addIfNotAlreadyThere (value))
                    images.add (engine.getImageFromHashcodeAndTest (Skin_ImageKey (value)));
            }
            for (auto* child : element.getChildIterator())
                collect (*child);
        };
        collect (section);

        int x = 4, y = 4, rowHeight = 0;
        juce::Array<juce::Point<int>> places;
        for (const auto& image : images)
        {
            // The width used for layout is capped at what fits between the margins. With a sheet
            // width of 1024 the cap is 1016, and 4 + 1016 = 1020 does not pass the limit, so a
            // picture at the start of a row never forces a wrap.
            const int w = juce::jmin (image.getWidth(), width - 8);
            // For a width of 1024 and pictures 500 wide, the first goes to x = 4 and the second to
            // x = 508, ending at 1008. The third would start at 1012 and pass 1020, so it opens a
            // new row.
            if (x + w > width - 4)
            {
                x = 4;
                y += rowHeight + 4;
                rowHeight = 0;
            }
            places.add ({ x, y });
            x += w + 4;
            rowHeight = juce::jmax (rowHeight, juce::jmin (image.getHeight(), 300));
        }

        // The last row was never closed by a wrap, so its height is added here with the bottom
        // margin. A section that names no pictures still gives a valid sheet, 8 pixels high.
        juce::Image sheet (juce::Image::RGB, width, y + rowHeight + 4, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xFF1B1D21));
        for (int i = 0; i < images.size(); ++i)
            g.drawImageAt (images[i], places[i].x, places[i].y);
        return sheet;
    }
} // namespace

TEST_F (EmbeddedSkin, TheControlsAndTheMessageBoxAreBuiltFromItWithoutFallbacks)
{
    ControlManager controls;
    // The manager reads the skin's components before any Create call below, which then needs only
    // the name of the control.
    controls.ReadSkinComponents (&engine);

    auto label = controls.CreateQORLabel ("Feedback");
    ASSERT_NE (label, nullptr);
    EXPECT_GT (label->getWidth(), 0);
    EXPECT_TRUE (TestGui::WriteScreenshot (TestGui::PaintComponent (*label, label->getWidth(), label->getHeight()),
                                           "embedded-skin-label")
                     .existsAsFile());

    auto readout = controls.CreateSequencerReadout();
    ASSERT_NE (readout, nullptr);
    EXPECT_EQ (readout->getBounds(), juce::Rectangle<int> (0, 0, 40, 16));

    ASSERT_NE (Section (SkinSection::GenericDialog), nullptr);
    QorLookAndFeel lookAndFeel;
    lookAndFeel.Initialize (&engine);
    // Fatal, since both dialogs below are built from this data and would have nothing from the
    // skin to show without it.
    ASSERT_TRUE (lookAndFeel.genericDlgData.present);
    // The look and feel is declared before both dialogs and so is destroyed after them; keep that
    // order, as their data belongs to it.
    GenericDialogContent box (lookAndFeel.genericDlgData);
    // Text, icon and button are set before the snapshot, which paints the dialog's current state.
    // The line break makes the message two lines long.
    box.SetText ("The preset has unsaved changes.\nDiscard them?");
    box.SetIcon (DLG_ICON_WARNING);
    box.SetButtonText ("OK");
    EXPECT_TRUE (
        TestGui::WriteScreenshot (box.createComponentSnapshot (box.getLocalBounds()), "embedded-skin-message-box")
            .existsAsFile());

    // A second dialog from the same data, this time with the logo and the small icon, so the two
    // variants are pictured without sharing any state.
    GenericDialogContent about (lookAndFeel.genericDlgData);
    about.SetText ("XJ5-Edit, our own editor for the XJ5.");
    about.DisplayLogo (true);
    about.SetIcon (DLG_ICON_QUESTION_SMALL);
    EXPECT_TRUE (
        TestGui::WriteScreenshot (about.createComponentSnapshot (about.getLocalBounds()), "embedded-skin-about-box")
            .existsAsFile());

    // A sheet of the pictures of every section.
    for (auto* section : skin->getChildIterator())
    {
        // Sheet fetches the pictures through the same engine, so the counters checked at the end
        // also cover names that no control above asked for.
        const auto sheet = Sheet (engine, *section, 1024);
        EXPECT_TRUE (TestGui::WriteScreenshot (sheet, "embedded-skin-" + section->getTagName()).existsAsFile());
    }

    EXPECT_EQ (engine.getImageFallbackCount(), 0);
    EXPECT_EQ (engine.getTypefaceMissCount(), 0);
}

TEST_F (EmbeddedSkin, BothControlManagersBuildEveryControlInEachStateWithoutFallbacks)
{
    const auto controls = WidgetGallery::Controls (engine);
    EXPECT_TRUE (controls.missing.isEmpty()) << controls.missing.joinIntoString (", ");
    // An empty gallery would also report nothing missing, so a minimum number of pictures is
    // required as well.
    EXPECT_GE (controls.pictures.size(), 16u);
    const auto dialogs = WidgetGallery::Dialogs (engine);
    EXPECT_TRUE (dialogs.missing.isEmpty()) << dialogs.missing.joinIntoString (", ");
    // Goes through pointers, so neither result is copied; both are locals that outlive the loop.
    for (const auto* part : { &controls, &dialogs })
        for (const auto& picture : part->pictures)
            EXPECT_TRUE (TestGui::WriteScreenshot (picture.image, "embedded-skin-" + picture.name).existsAsFile());

    EXPECT_EQ (engine.getImageFallbackCount(), 0);
    EXPECT_EQ (engine.getTypefaceMissCount(), 0);
}

TEST_F (EmbeddedSkin, ThePageBarIsBuiltFromItWithoutFallbacks)
{
    auto* exchange = Section (SkinSection::BrekChangeDlg);
    // An absent section and a section without the page bar both end as null, and so take the same
    // skip below.
    auto* element = exchange != nullptr ? exchange->getChildByName (SkinElement::PaginationWidget) : nullptr;
    // The skip returns from the test body, so the code below can rely on a valid element.
    if (element == nullptr)
        GTEST_SKIP() << "the page bar comes with the exchange window's section";

    QORPaginationComponent pages (&engine, element);
    // 240 entries at 20 to a page make the 12 pages expected below. The call comes before the
    // screenshot so that the bar is painted with its pages.
    pages.updatePagination (240, 20);
    EXPECT_EQ (pages.getPageCount(), 12);
    for (auto* name : { SkinChromeWidget::btnFirst, SkinChromeWidget::btnPrev, SkinChromeWidget::btnNext,
                        SkinChromeWidget::btnLast })
        EXPECT_NE (pages.GetButton (name), nullptr) << name;
    EXPECT_TRUE (TestGui::WriteScreenshot (TestGui::PaintComponent (pages, pages.getWidth(), pages.getHeight()),
                                           "embedded-skin-page-bar-twelve-pages")
                     .existsAsFile());
    EXPECT_EQ (engine.getImageFallbackCount(), 0);
    EXPECT_EQ (engine.getTypefaceMissCount(), 0);
}
