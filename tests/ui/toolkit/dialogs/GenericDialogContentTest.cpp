/*
 * Checks the message box at three levels: the layout computed from plain sizes, the component that
 * applies it whenever a setter changes something, and the box inside a window. Layout tests alter
 * an Input() and compare rectangles, while component tests build a box from Record(), a skin
 * record drawn in code. In the window tests a RecordingDialog counts close requests instead of
 * closing. An empty record is tested alongside, since such a box has neither button nor link. The
 * picture test loads a skin first, because Record() then takes its fonts from it.
 */
#include "ui/toolkit/dialogs/GenericDialogContent.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

#include <gtest/gtest.h>

namespace
{
    using R = juce::Rectangle<int>;

    // A round badge with a glyph, as our icons are drawn.
    juce::Image Badge (int size, juce::Colour colour, const juce::String& glyph, const juce::Font& font)
    {
        // The image keeps the ratio 105 to 94 in whole pixels: size 105 gives 105 x 94, size 53
        // gives 53 * 94 / 105 = 47. The layout tests use these same two icon sizes.
        return ControlImages::Draw (size, size * 94 / 105,
                                    [=] (juce::Graphics& g)
                                    {
                                        const auto h = (float) size * 94.0f / 105.0f;
                                        // A margin of 12 % of the height goes off every side, so
                                        // 94 leaves about 71.4. The circle is a centred square of
                                        // that side, which keeps it round although the image is
                                        // wider than tall.
                                        const auto disc = juce::Rectangle<float> ((float) size, h).reduced (h * 0.12f);
                                        const auto circle =
                                            disc.withSizeKeepingCentre (disc.getHeight(), disc.getHeight());
                                        g.setColour (colour);
                                        g.fillEllipse (circle);
                                        g.setColour (ControlImages::window);
                                        g.setFont (font.withHeight (circle.getHeight() * 0.7f));
                                        g.drawText (glyph, circle, juce::Justification::centred);
                                    });
    }

    // The record as the look and feel fills it from our skin; the fonts are ours once the skin is loaded.
    GENERIC_DLG_DATA Record (TestGui::TestSkin* skin = nullptr)
    {
        GENERIC_DLG_DATA d;
        d.present = true;
        // Without a skin the default font is enough, because those tests measure with the record's
        // own font. The picture test passes a skin, as its references need the same typefaces
        // everywhere.
        const auto bold = skin != nullptr ? skin->Font (SkinAsset::sansBoldFont, 40.0f) : juce::Font (40.0f);
        d.logoImage = ControlImages::Draw (250, 71,
                                           [bold] (juce::Graphics& g)
                                           {
                                               g.setColour (ControlImages::accent);
                                               g.setFont (bold);
                                               g.drawText ("XJ5-Edit", 0, 0, 250, 71, juce::Justification::centred);
                                           });
        d.logoBounds = d.logoImage.getBounds();
        d.questionIcon = Badge (105, ControlImages::modifier, "?", bold);
        d.questionIconSmall = Badge (53, ControlImages::modifier, "?", bold);
        d.warningIcon = Badge (105, ControlImages::warning, "!", bold);
        d.warningIconSmall = Badge (53, ControlImages::warning, "!", bold);
        d.stopIcon = Badge (105, ControlImages::error, "X", bold);
        d.stopIconSmall = Badge (53, ControlImages::error, "X", bold);
        // The size stands both in the font and in textFontSize. Keep them equal: row heights are
        // multiples of 14, and line widths are measured in this font.
        d.textFont = skin != nullptr ? skin->Font (SkinAsset::sansFont, 14.0f) : juce::Font (14.0f);
        d.textFontSize = 14.0f;
        d.textColour = ControlImages::text.getARGB();
        d.backgroundColour = ControlImages::panel.getARGB();
        d.imageYOffset = 10;
        d.buttonUpImage = ControlImages::Field (74, 24, ControlImages::face);
        d.buttonDownImage = ControlImages::Field (74, 24, ControlImages::facePressed);
        d.buttonBounds = d.buttonUpImage.getBounds();
        d.buttonLabelFont = skin != nullptr ? skin->Font (SkinAsset::sansFont, 12.0f) : juce::Font (12.0f);
        d.buttonLabelFontSize = 12.0f;
        d.buttonLabelRect = { 0, -2, 0, 0 };
        d.buttonLabelJustification = juce::Justification::centred;
        d.buttonLabelNormal = ControlImages::secondaryText.getARGB();
        d.buttonLabelOver = ControlImages::text.getARGB();
        d.buttonLabelDown = ControlImages::accent.getARGB();
        d.buttonLabelActive = ControlImages::accent.getARGB();
        return d;
    }

    // Stands for the main window's dialog: records the close action instead of ending a modal loop.
    struct RecordingDialog : juce::DialogWindow
    {
        // The two flags let Escape trigger the close button and keep the window off the desktop,
        // so that it can be a child of the test window.
        RecordingDialog() : juce::DialogWindow ("Message", juce::Colours::lightgrey, true, false) {}
        void closeButtonPressed() override { ++closes; }
        int closes = 0;
    };

    GenericDialogContent::LAYOUT_INPUT Input()
    {
        GenericDialogContent::LAYOUT_INPUT in;
        in.present = true;
        in.bounds = { 0, 0, 390, 245 };
        in.logoBounds = { 250, 71 };
        in.longestLine = 200;
        in.lineCount = 1;
        in.textSize = 14.0f;
        in.imageYOffset = 10;
        in.hyperlink = { 120, 17 };
        in.button = { 74, 24 };
        return in;
    }
} // namespace

// Text starts at the image offset 10, or at 10 + 71 = 81 below a logo, and is two text heights
// taller than its lines: (1 + 2) * 14 = 42. A link follows directly, with a gap of 14 after it,
// then the button and 10 px of free space. For icon, logo and link: the link is at 81 + 42 = 123,
// the button at 123 + 17 + 14 = 154, and the box is 154 + 24 + 10 = 188 high.
TEST (GenericDialogContentLayout, PlacesIconLogoTextLinkAndButtonAndGrowsToTheText)
{
    // Beside an icon the text takes the longest line plus 10, and the icon's width is reserved on
    // both sides: 105 + 210 + 105 = 420, or 53 + 610 + 53 = 716. An icon can also set the height,
    // as 94 + 10 = 104 exceeds the 86 that text and button need. Logo, link and button are
    // centred, the button at (420 - 74) / 2 = 173.
    const R none;
    struct Case
    {
        const char* what;
        R icon;
        bool logo;
        bool link;
        int longest, lines;
        R bounds, text, logoRect, linkRect, button;
    } const cases[] = {
        { "plain", none, false, false, 200, 1, R (0, 0, 390, 86), R (0, 10, 390, 42), none, none, R (158, 52, 74, 24) },
        { "icon", R (105, 94), false, false, 200, 1, R (0, 0, 420, 104), R (105, 10, 210, 42), none, none,
          R (173, 52, 74, 24) },
        // With the logo the text spans the whole width while the icon still draws at the left.
        { "icon, logo and link", R (105, 94), true, true, 200, 1, R (0, 0, 420, 188), R (0, 81, 420, 42),
          R (85, 10, 250, 71), R (150, 123, 120, 17), R (173, 154, 74, 24) },
        { "logo and link", none, true, true, 200, 2, R (0, 0, 390, 202), R (0, 81, 390, 56), R (70, 10, 250, 71),
          R (135, 137, 120, 17), R (158, 168, 74, 24) },
        { "empty message", none, false, false, -1, 0, R (0, 0, 390, 72), R (0, 10, 390, 28), none, none,
          R (158, 38, 74, 24) },
        { "long line, small icon", R (53, 47), false, false, 600, 1, R (0, 0, 716, 86), R (53, 10, 610, 42), none, none,
          R (321, 52, 74, 24) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto in = Input();
        in.icon = c.icon;
        in.logo = c.logo;
        in.hyperlinkVisible = c.link;
        in.longestLine = c.longest;
        in.lineCount = c.lines;

        const auto layout = GenericDialogContent::PositionControls (in);
        EXPECT_EQ (layout.bounds, c.bounds);
        EXPECT_EQ (layout.icon, c.icon);
        EXPECT_EQ (layout.text, c.text);
        EXPECT_EQ (layout.logo, c.logoRect);
        if (c.link)
        {
            EXPECT_EQ (layout.hyperlink, c.linkRect);
        }
        EXPECT_EQ (layout.button, c.button);
    }
}

// Position and width stay, although the text needs only 210 and the logo is 640 wide: a logo does
// not widen the box. The height is computed anew and may shrink, here from 300 to 10 + 71 + 42 +
// 24 + 10 = 157.
TEST (GenericDialogContentLayout, TheBoxKeepsItsPlaceAndNeverNarrows)
{
    auto in = Input();
    in.bounds = { 30, 40, 500, 300 };
    in.logo = true;
    in.logoBounds = { 640, 71 };
    const auto layout = GenericDialogContent::PositionControls (in);
    EXPECT_EQ (layout.bounds, R (30, 40, 500, 157));
    // Centring alone would give (500 - 640) / 2 = -70; x is held at 0, so the logo runs over on
    // the right only.
    EXPECT_EQ (layout.logo, R (0, 10, 640, 71)); // wider than the box: at the left edge
}

// The icon is set on purpose: without skin data it still gets an empty rectangle, and the box
// keeps its full height instead of shrinking to the text.
TEST (GenericDialogContentLayout, WithoutSkinDataTheMessageTakesTheWholeBox)
{
    auto in = Input();
    in.present = false;
    in.icon = { 105, 94 };
    const auto layout = GenericDialogContent::PositionControls (in);
    EXPECT_EQ (layout.bounds, R (0, 0, 390, 245));
    EXPECT_EQ (layout.text, R (0, 0, 390, 245));
    EXPECT_TRUE (layout.button.isEmpty());
    EXPECT_TRUE (layout.icon.isEmpty());
}

//==============================================================================
TEST (GenericDialogContent, CountsLinesAndMeasuresTheWidestInTheTextFont)
{
    // A null widest stands for the width -1, which an empty text reports together with 0 lines. An
    // empty line between two others counts as a line.
    struct Case
    {
        const char* text;
        int lines;
        const char* widest;
    } const cases[] = {
        { "", 0, nullptr },
        { "One", 1, "One" },
        { "Short\nA longer line", 2, "A longer line" },
        { "a\n\nb", 3, "a" },
    };

    const auto data = Record();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        GenericDialogContent box (data);
        box.SetText (c.text);
        EXPECT_EQ (box.GetDlgTextLineCount(), c.lines);
        EXPECT_EQ (box.GetLongestStringSize(), c.widest == nullptr ? -1 : data.textFont.getStringWidth (c.widest));
    }

    // Counting lines needs no font, but measuring does, so a box without skin data reports -1 even
    // when it has a text.
    GenericDialogContent plain ({});
    plain.SetText ("Without skin data");
    EXPECT_EQ (plain.GetDlgTextLineCount(), 1);
    EXPECT_EQ (plain.GetLongestStringSize(), -1);
}

// The first height, 72, is 10 + 2 * 14 + 24 + 10, as in the empty message row of the layout test.
// Later rectangles are read straight after a setter, with no separate call to lay the box out.
TEST (GenericDialogContent, StartsAt390By245AndLaysItselfOutOnEverySetter)
{
    GenericDialogContent box (Record());
    EXPECT_TRUE (box.isOpaque());
    EXPECT_TRUE (box.getWantsKeyboardFocus());
    // Laid out at once: no message yet, so the text row is two text heights.
    EXPECT_EQ (box.getBounds(), R (0, 0, 390, 72));

    box.SetIcon (DLG_ICON_WARNING);
    EXPECT_EQ (box.GetLayout().icon, R (0, 0, 105, 94));
    box.SetIcon (static_cast<DLG_ICON> (9));
    EXPECT_TRUE (box.GetLayout().icon.isEmpty());

    box.DisplayLogo (true);
    EXPECT_EQ (box.GetLayout().logo, R (70, 10, 250, 71));
    box.SetText (juce::String::repeatedString ("wide ", 100));
    EXPECT_GT (box.getWidth(), 390);
    ASSERT_NE (box.GetCloseButton(), nullptr);
    EXPECT_EQ (box.GetCloseButton()->getBounds(), box.GetLayout().button);
}

TEST (GenericDialogContent, TheCloseButtonCarriesItsText)
{
    GenericDialogContent box (Record());
    juce::String text;
    box.GetCloseButton()->GetLabelText (text);
    EXPECT_EQ (text, "Close");
    box.SetButtonText ("OK");
    box.GetCloseButton()->GetLabelText (text);
    EXPECT_EQ (text, "OK");
}

// The link needs a text that is not empty and an address that, once trimmed, begins with http or
// https in either letter case. Other schemes and an address without a scheme leave it hidden. The
// component exists even then, so the test can read its text, name and URL.
TEST (GenericDialogContent, TheLinkShowsOnlyWithATextAndAWebAddress)
{
    struct Case
    {
        const char* text;
        const char* address;
        bool shown;
    } const cases[] = {
        { "Release notes", "https://example.org/notes", true },
        { "Release notes", "HTTP://example.org", true },
        { "Release notes", "  https://example.org", true },
        { "", "https://example.org", false },
        { "Run", "javascript:alert(1)", false },
        { "Open", "file:///etc/passwd", false },
        { "Mail", "mailto:someone@example.org", false },
        { "Relative", "example.org/notes", false },
        { "Empty", "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " " + c.address);
        GenericDialogContent box (Record());
        box.SetText ("A new version is available.");
        const auto withoutLink = box.GetLayout().button;

        box.SetHyperlinkText (c.text, c.address);
        auto& link = *box.GetHyperlink();
        EXPECT_EQ (link.isVisible(), c.shown);
        EXPECT_EQ (link.getButtonText(), c.text);
        EXPECT_EQ (link.getName(), c.text);
        if (c.shown)
        {
            EXPECT_EQ (link.getURL().toString (false), juce::String (c.address).trim());
            EXPECT_EQ (link.getBounds(), box.GetLayout().hyperlink);
            EXPECT_GT (box.GetLayout().button.getY(), withoutLink.getY());
        }
        else
        {
            // A hidden link takes no row, and one with another scheme holds no address at all.
            EXPECT_EQ (box.GetLayout().button, withoutLink);
            // The row with the empty text has an allowed address, so its link is hidden for the
            // missing text alone and its URL is left unchecked.
            if (juce::String (c.text).isNotEmpty())
            {
                EXPECT_TRUE (link.getURL().isEmpty());
            }
        }
    }
}

TEST (GenericDialogContent, WithoutSkinDataTheBoxIsAPlainPanelWithoutButtonOrLink)
{
    GenericDialogContent box ({});
    box.SetText ("Message");
    box.SetHyperlinkText ("Link", "https://example.org");
    box.SetButtonText ("OK");
    EXPECT_EQ (box.GetCloseButton(), nullptr);
    EXPECT_EQ (box.GetHyperlink(), nullptr);
    EXPECT_EQ (box.getNumChildComponents(), 0);
    EXPECT_EQ (box.getBounds(), R (0, 0, 390, 245));

    const auto image = box.createComponentSnapshot (box.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xff828384));
    // The message is drawn in black in the middle.
    bool dark = false;
    // The message is centred in 390 x 245, so the area around 195, 122 is searched until the first
    // dark pixel. The panel grey has a brightness of 132 / 255 = 0.52, far above the limit of 0.2,
    // so the background cannot pass for text.
    for (int x = 150; x < 240 && ! dark; ++x)
        for (int y = 110; y < 135 && ! dark; ++y)
            dark = image.getPixelAt (x, y).getBrightness() < 0.2f;
    EXPECT_TRUE (dark);
}

//==============================================================================
struct DialogWindow : ::testing::Test
{
    DialogWindow()
    {
        // The text comes first, so that the dialog fits itself to the final size of the box. Focus
        // comes last, because the box can take it only once it is showing in the window.
        box.SetText ("Preset saved.");
        dialog.setContentNonOwned (&box, true);
        dialog.setTopLeftPosition (0, 0);
        window.addAndMakeVisible (dialog);
        box.grabKeyboardFocus();
    }

    ~DialogWindow() override { dialog.clearContentComponent(); }

    // Members are destroyed from the last to the first: the dialog goes before the box it showed
    // and the window it sits in.
    TestGui::TestWindow window { 500, 200 };
    GenericDialogContent box { Record() };
    RecordingDialog dialog;
};

TEST_F (DialogWindow, SpaceReturnAndEscapeCloseTheBoxAndOtherKeysPassOn)
{
    ASSERT_TRUE (box.hasKeyboardFocus (false));
    for (const auto key : { juce::KeyPress::spaceKey, juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
        EXPECT_TRUE (TestGui::PressKey (box, juce::KeyPress (key)));
    // Three keys must give exactly three closes, so Escape may not count twice, once through the
    // box and again through the dialog's own handling.
    EXPECT_EQ (dialog.closes, 3);

    EXPECT_FALSE (box.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (dialog.closes, 3);
}

TEST_F (DialogWindow, TheCloseButtonClosesByClickReturnOrSpace)
{
    auto& button = *box.GetCloseButton();
    TestGui::Click (button);
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (dialog.closes, 1);

    // Return toggles the focused button; Space is left to the box.
    ASSERT_TRUE (TestGui::GiveFocus (button));
    TestGui::PressKey (button, juce::KeyPress (juce::KeyPress::returnKey));
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (dialog.closes, 2);
    // Space reaches the dialog by another path than Return: the button leaves the key unused, and
    // it travels up to the box, which closes.
    EXPECT_TRUE (TestGui::PressKey (button, juce::KeyPress (juce::KeyPress::spaceKey)));
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (dialog.closes, 3);
}

// With no dialog around it the box has nothing to close, yet Escape still counts as used and
// returns true.
TEST (GenericDialogContent, OutsideADialogWindowClosingDoesNothing)
{
    GenericDialogContent box (Record());
    box.HandleCloseButton();
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

//==============================================================================
TEST (GenericDialogContentPicture, IconLogoAndLinkLongLineAndPlain)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    const auto data = Record (&skin);

    struct Case
    {
        const char* name;
        DLG_ICON icon;
        bool logo;
        const char* text;
        const char* link;
        bool record;
    } const cases[] = {
        { "icon", DLG_ICON_WARNING, false, "The preset has unsaved changes.\nDiscard them?", "", true },
        { "logo-link", DLG_ICON_QUESTION_SMALL, true, "A new version is available.", "Release notes", true },
        { "long-line", DLG_ICON_STOP_SMALL, false,
          "The device did not answer in time while the cabinet was being written; nothing was changed on it.", "",
          true },
        { "plain", DLG_ICON_WARNING, false, "Without the skin's dialog section.", "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GenericDialogContent box (c.record ? data : GENERIC_DLG_DATA {});
        box.SetText (c.text);
        // An empty link text hides the link, so one valid address can serve all rows.
        box.SetHyperlinkText (c.link, "https://example.org/notes");
        box.DisplayLogo (c.logo);
        box.SetIcon (c.icon);

        const auto image = box.createComponentSnapshot (box.getLocalBounds());
        const auto name = juce::String ("GenericDialogContent-") + c.name;
        // Written before the comparison, so there is a picture to look at when the comparison
        // fails.
        EXPECT_TRUE (TestGui::WriteScreenshot (image, name).existsAsFile());
        // Only our typefaces draw the same everywhere; the plain box writes in the framework's font.
        if (c.record)
        {
            EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/dialogs/reference/" + name + ".png"));
        }
    }
}
