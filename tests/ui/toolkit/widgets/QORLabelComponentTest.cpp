/*
 * Exercises QORLabelComponent from three sides: by reading its colours, font and bounds, by
 * sending it mouse input, and by painting it and probing pixels. Input tests use a fixture that
 * puts one label in a window with a recorder attached; the others build their labels directly. Two
 * tests load a skin first, as their labels take typefaces or an image from it. The last one paints
 * six labels in different states and compares the sheet with a stored reference picture.
 */
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ParamChangeRecorder.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    // Opaque ARGB values, all different, so a colour read back tells which argument it came from.
    constexpr juce::uint32 text = 0xFFE6E8EB;
    constexpr juce::uint32 secondary = 0xFF9AA1AB;
    constexpr juce::uint32 accent = 0xFFF2A93B;
    constexpr juce::uint32 panel = 0xFF24272D;
    constexpr juce::uint32 hover = 0xFF383D45;
    constexpr juce::uint32 pressed = 0xFF22252A;
    constexpr juce::uint32 hairline = 0xFF3C414A;

    std::unique_ptr<QORLabelComponent> MakeLabel (const juce::String& caption,
                                                  int x = 10,
                                                  int y = 10,
                                                  int width = 100,
                                                  int height = 20,
                                                  int justification = juce::Justification::centred)
    {
        return std::make_unique<QORLabelComponent> (x, y, width, height, caption, caption, juce::Font(), 11.0f, text,
                                                    justification);
    }

    juce::Colour TextColour (const juce::Label& label)
    {
        return label.findColour (juce::Label::textColourId);
    }

    juce::Colour BackgroundColour (const juce::Label& label)
    {
        return label.findColour (juce::Label::backgroundColourId);
    }

    // The label alone on a transparent image.
    juce::Image Paint (juce::Component& c)
    {
        // At scale 1 one pixel is one unit, so tests can probe pixels by the label's own
        // coordinates.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    struct LabelWindow : ::testing::Test
    {
        LabelWindow() { window.addAndMakeVisible (*label); }

        // Dispatches first, so that a code still queued is counted. Returns all codes since the
        // test began, not just the new ones.
        std::vector<PARAM_CHANGE_CODE> Received()
        {
            TestGui::DispatchPendingMessages();
            return recorder.codes;
        }

        TestGui::TestWindow window { 200, 60 };
        std::unique_ptr<QORLabelComponent> label = MakeLabel ("Drive");
        // Members are built from the top down and destroyed from the bottom up: the recorder needs
        // the label alive at both ends, and the label goes before the window that shows it.
        ParamChangeRecorder recorder { *label };
        juce::Component elsewhere;
    };
} // namespace

TEST (QORLabelComponent, TakesNameTextColourFontAndBounds)
{
    auto label = MakeLabel ("Level", 4, 6, 80, 18, juce::Justification::centredLeft);
    EXPECT_EQ (label->getName(), "Level");
    EXPECT_EQ (label->getText(), "Level");
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (4, 6, 80, 18));
    EXPECT_EQ (TextColour (*label), juce::Colour (text));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 11.0f);
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft);

    juce::uint32 c[6] = {};
    // Returns false while no extended colours were set, yet fills the text colours (0, 2 and 4)
    // with the constructor's colour.
    EXPECT_FALSE (label->GetExtendedColors (c[0], c[1], c[2], c[3], c[4], c[5]));
    EXPECT_EQ (c[0], text);
    EXPECT_EQ (c[2], text);
    EXPECT_EQ (c[4], text);
}

TEST_F (LabelWindow, ExtendedColoursFollowSelectionFirstThenTheMouse)
{
    // Three pairs of text and background: normal, selected, under the mouse. Accent on pressed is
    // thus the selected look and secondary on hover the look under the mouse.
    label->SetExtendedColors (text, panel, accent, pressed, secondary, hover);
    EXPECT_EQ (TextColour (*label), juce::Colour (text));
    EXPECT_EQ (BackgroundColour (*label), juce::Colour (panel));

    TestGui::MoveMouse (*label);
    EXPECT_EQ (TextColour (*label), juce::Colour (secondary));
    EXPECT_EQ (BackgroundColour (*label), juce::Colour (hover));

    label->SetSelected (true);
    EXPECT_TRUE (label->IsSelected());
    EXPECT_EQ (TextColour (*label), juce::Colour (accent));
    EXPECT_EQ (BackgroundColour (*label), juce::Colour (pressed));

    // (150, 50) lies outside the label, which covers x 10 to 109 and y 10 to 29. Leaving and
    // coming back must not put the hover colours over the selection.
    TestGui::MoveMouse (window, { 150, 50 });
    TestGui::MoveMouse (*label);
    EXPECT_EQ (TextColour (*label), juce::Colour (accent));

    label->SetSelected (false);
    // The mouse has to leave before the check, as the normal pair is for a label that is neither
    // selected nor hovered.
    TestGui::MoveMouse (window, { 150, 50 });
    EXPECT_EQ (TextColour (*label), juce::Colour (text));
    EXPECT_EQ (BackgroundColour (*label), juce::Colour (panel));
}

TEST_F (LabelWindow, WithoutExtendedColoursHoverAndSelectionChangeNoColour)
{
    const auto background = BackgroundColour (*label);
    TestGui::MoveMouse (*label);
    label->SetSelected (true);
    EXPECT_EQ (TextColour (*label), juce::Colour (text));
    EXPECT_EQ (BackgroundColour (*label), background);
}

TEST_F (LabelWindow, ADisabledLabelTakesNoHover)
{
    label->SetExtendedColors (text, panel, accent, pressed, secondary, hover);
    label->setEnabled (false);
    TestGui::MoveMouse (*label);
    EXPECT_EQ (TextColour (*label), juce::Colour (text));
}

TEST_F (LabelWindow, APressPublishesSelectionOnlyWhenAllowedAndEnabled)
{
    // No AllowBroadcoast call yet: publishing is off from the start.
    TestGui::Click (*label);
    EXPECT_EQ (Received(), std::vector<PARAM_CHANGE_CODE> {});

    label->AllowBroadcoast (true);
    label->setEnabled (false);
    TestGui::Click (*label);
    EXPECT_EQ (Received(), std::vector<PARAM_CHANGE_CODE> {});

    label->setEnabled (true);
    TestGui::Click (*label);
    // The recorded list is not emptied between steps, so exactly one entry also shows that neither
    // earlier click left a late message.
    EXPECT_EQ (Received(), std::vector<PARAM_CHANGE_CODE> { PARAM_CHANGE_SELECTED });
}

TEST (QORLabelComponent, ADisabledLabelDimsItsTextOnlyWithUseAlpha)
{
    auto label = MakeLabel ("MMMM", 0, 0, 100, 20);
    const auto textArea = label->getLocalBounds().reduced (2);

    EXPECT_EQ (TestGui::LargestAlpha (Paint (*label), textArea), 255);

    label->setEnabled (false);
    // Half of 255 is 127.5, and the margin of 2 allows for rounding in the drawing. Dimming is on
    // without any UseAlpha call.
    EXPECT_NEAR (TestGui::LargestAlpha (Paint (*label), textArea), 128, 2);

    label->UseAlpha (false);
    EXPECT_EQ (TestGui::LargestAlpha (Paint (*label), textArea), 255);
}

// Centred text gets lines, left-justified text none. In the 100 by 20 label, x 0 and 99 probe the
// two ends, y 2 the part above the middle line and y 17 the part below, so ends pointing up show
// at y 2 and not at y 17.
TEST (QORLabelComponent, GroupLinesFrameCentredTextWithEndsUpOrDown)
{
    struct Case
    {
        int justification;
        bool pointUp;
        bool top, bottom;
    } const cases[] = {
        { juce::Justification::centred, true, true, false },
        { juce::Justification::centred, false, false, true },
        { juce::Justification::centredLeft, true, false, false },
        { juce::Justification::centredLeft, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.justification) + (c.pointUp ? " up" : " down"));
        auto label = MakeLabel ("Mix", 0, 0, 100, 20, c.justification);
        label->SetGroupLines (true, c.pointUp, accent, 2.0f);
        const auto image = Paint (*label);

        // Of the line's colour, at any coverage (the outer lines straddle the label's edges).
        const auto isLine = [&image] (int x, int y)
        {
            const auto p = image.getPixelAt (x, y);
            // Alpha is checked apart from the colour, so a partly covered pixel still counts. Each
            // channel may be off by 7, red from 0xEB to 0xF9; the text colour fails clearly, with
            // blue 0xEB against 0x3B.
            return p.getAlpha() > 0 && std::abs (p.getRed() - 0xF2) < 8 && std::abs (p.getGreen() - 0xA9) < 8
                   && std::abs (p.getBlue() - 0x3B) < 8;
        };
        EXPECT_EQ (isLine (0, 2), c.top);
        EXPECT_EQ (isLine (99, 2), c.top);
        EXPECT_EQ (isLine (0, 17), c.bottom);
        EXPECT_EQ (isLine (99, 17), c.bottom);
        // The middle line stops short of the text.
        const bool centred = c.justification == juce::Justification::centred;
        EXPECT_EQ (isLine (10, 10), centred);
        // The centre is the gap left for the text, so this holds in all rows, with lines or
        // without.
        EXPECT_FALSE (isLine (50, 10));
    }
}

TEST (QORLabelComponent, ABackgroundImageWithoutASizeIsDrawnAtItsOwnSize)
{
    juce::Image square (juce::Image::ARGB, 6, 4, true);
    square.clear (square.getBounds(), juce::Colour (accent));

    auto label = MakeLabel ("", 0, 0, 40, 20);
    // Zero width and height mean the image's own 6 by 4. Placed at 5, 5 it fills x 5 to 10 and y 5
    // to 8, so (10, 8) is its last pixel, and (11, 8) and (10, 9) are just outside.
    label->SetBackgroundImage (square, { 5, 5, 0, 0 });
    const auto image = Paint (*label);

    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (accent));
    EXPECT_EQ (image.getPixelAt (10, 8), juce::Colour (accent));
    EXPECT_NE (image.getPixelAt (11, 8), juce::Colour (accent));
    EXPECT_NE (image.getPixelAt (10, 9), juce::Colour (accent));
}

TEST (QORLabelComponent, ResizingToTheTextAddsThreeSpacesAndKeepsTheHeight)
{
    auto empty = MakeLabel ("", 0, 0, 100, 17);
    empty->ResizeWidthToText();
    EXPECT_EQ (empty->getWidth(), empty->getFont().getStringWidth ("   "));
    EXPECT_EQ (empty->getHeight(), 17);

    auto caption = MakeLabel ("Feedback");
    caption->ResizeWidthToText();
    // Measured with the label's own font, so the expected width holds for whatever typeface the
    // system supplies. The margin is three spaces in that font, not a fixed number of pixels.
    EXPECT_EQ (caption->getWidth(), caption->getFont().getStringWidth ("Feedback   "));
}

TEST (QORLabelComponent, ScalesByATransformOnlyWhenAsked)
{
    auto label = MakeLabel ("Rate", 10, 20, 60, 16);
    label->SetScalingFactor (2.0, false);
    EXPECT_TRUE (label->getTransform().isIdentity());
    label->SetScalingFactor (2.0, true);
    // The scale is about the parent's origin, so the label shows at 20, 40 with size 120 by 32,
    // while GetDefaultBounds still gives the unscaled rectangle.
    EXPECT_EQ (label->getTransform(), juce::AffineTransform::scale (2.0f));
    juce::Rectangle<int> bounds;
    label->GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (10, 20, 60, 16));
}

TEST (QORLabelComponent, TakesItsFontFromTheSkinsTypefaceOrTheDefault)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    auto& engine = skin.Engine();
    // Asked for at run time, since the default typeface differs between systems.
    const auto defaultName = juce::Font (11.0f).getTypefaceName();

    struct Case
    {
        // A file the skin lacks gives the skin's missing-font typeface, not the default font. With
        // a null skin the file name has no effect and the default is used.
        SkinManager* skin;
        const char* file;
        const char* face; // the skin's typeface file, or none for the default font
    } const cases[] = {
        { &engine, SkinAsset::sansBoldFont, SkinAsset::sansBoldFont },
        { &engine, "no-such-face.stf", SkinAsset::missingFontFileName },
        { &engine, "", nullptr },
        { nullptr, SkinAsset::sansBoldFont, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        QORLabelComponent label (c.skin, 1, 2, 50, 16, "name", "Gain", c.file, 13.0f, text,
                                 juce::Justification::centred);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.0f);
        // A skin face must be the very typeface object the engine holds, so a match by name alone
        // would not pass.
        if (c.face != nullptr)
            EXPECT_EQ (label.getFont().getTypefacePtr(), engine.getTypefaceAssetByFileName (c.face));
        else
            EXPECT_EQ (label.getFont().getTypefaceName(), defaultName);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 2, 50, 16));
    }
}

TEST (QORLabelComponentPicture, GroupLinesStatesAndADisabledLabel)
{
    TestGui::TestSkin skin;
    skin.AddImage ("caption-bg.png", 100, 20,
                   [] (juce::Graphics& g)
                   {
                       g.setColour (juce::Colour (hairline));
                       // The half-pixel inset centres the one-pixel stroke on the outermost
                       // pixels, so the straight sides come out sharp.
                       g.drawRoundedRectangle (0.5f, 0.5f, 99.0f, 19.0f, 3.0f, 1.0f);
                   });
    ASSERT_TRUE (skin.Load().wasOk());
    auto* engine = &skin.Engine();
    const auto caption = [engine] (const juce::String& t, int x, int y, int w)
    {
        return std::make_unique<QORLabelComponent> (engine, x, y, w, 20, t, t, SkinAsset::sansFont, 11.0f, text,
                                                    juce::Justification::centred);
    };

    // Declared before the labels, so they are destroyed first; it does not own them.
    juce::Component sheet;
    auto groupUp = caption ("Input", 10, 10, 160);
    auto groupDown = caption ("Output", 190, 10, 160);
    auto normal = caption ("Normal", 10, 40, 100);
    auto selected = caption ("Selected", 130, 40, 100);
    auto disabled = caption ("Disabled", 250, 40, 100);
    auto framed = caption ("Framed", 10, 70, 100);

    groupUp->SetGroupLines (true, true, hairline, 1.0f);
    groupDown->SetGroupLines (true, false, hairline, 1.0f);
    for (auto* l : { normal.get(), selected.get(), disabled.get() })
        l->SetExtendedColors (text, panel, 0xFF1B1D21, accent, text, hover);
    selected->SetSelected (true);
    disabled->setEnabled (false);
    // The empty rectangle asks for the image's own size, 100 by 20, which matches the label's.
    framed->SetBackgroundImage (engine->getImageFromHashcodeAndTest (Skin_ImageKey ("caption-bg.png")), {});
    for (auto* l : { groupUp.get(), groupDown.get(), normal.get(), selected.get(), disabled.get(), framed.get() })
        sheet.addAndMakeVisible (l);

    const auto image = TestGui::PaintComponent (sheet, 360, 100);
    // Written before the comparison, so the picture is there to look at when the reference does
    // not match.
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORLabelComponent").existsAsFile());
    // Zero shows that no lookup fell back to another image, which would otherwise end up in the
    // picture.
    EXPECT_EQ (engine->getImageFallbackCount(), 0);
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/reference/QORLabelComponent.png"));
}
