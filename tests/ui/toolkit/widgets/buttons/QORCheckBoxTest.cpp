/*
 * Checks how a QORCheckBox measures itself, where it places its tick box, how it fades when
 * disabled and how it looks in a window. Geometry is read from the component or from a
 * look-and-feel that records the tick box call, while opacity is read from the alpha of painted
 * snapshots. The last test lays out several boxes in one window and compares the picture with a
 * stored reference, so a change in drawing or layout shows up there.
 */
#include "ui/toolkit/widgets/buttons/QORCheckBox.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{

    // Records where the check box asks for its tick box.
    struct TickBoxRecorder : juce::LookAndFeel_V4
    {
        // Paints nothing and keeps only the latest call, so the box has to be painted before the
        // fields mean anything. The two unnamed flags are not recorded.
        void drawTickBox (juce::Graphics&,
                          juce::Component&,
                          float x,
                          float y,
                          float w,
                          float h,
                          bool isTicked,
                          bool isEnabled,
                          bool,
                          bool) override
        {
            area = { x, y, w, h };
            ticked = isTicked;
            enabled = isEnabled;
        }

        juce::Rectangle<float> area;
        bool ticked = false;
        bool enabled = false;
    };

    // Sets the colours on the box itself, so the pictures do not depend on the defaults of the
    // current look-and-feel.
    void Colour (QORCheckBox& box)
    {
        box.setColour (juce::ToggleButton::textColourId, ControlImages::text);
        box.setColour (juce::ToggleButton::tickColourId, ControlImages::accent);
        box.setColour (juce::ToggleButton::tickDisabledColourId, ControlImages::secondaryText);
        box.setColour (QORCheckBox::focusOutlineColourId, ControlImages::accent);
    }
} // namespace

// The tick box part is the height times 1.1, cut to a whole number: 14 gives 15, 20 gives 22 and
// 11 gives 12. The text is measured at the height passed to the constructor, not at the font's own
// 10.
TEST (QORCheckBox, FittingTheWidthAddsTheBoxTheTextAndEightPixels)
{
    const juce::Font font (10.0f);
    struct Case
    {
        const char* text;
        int height;
    } const cases[] = { { "", 14 }, { "", 20 }, { "Auto-engage", 14 }, { "Bypass", 11 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        QORCheckBox box (c.text, font, c.height);
        // A width of 10 is smaller than any expected result, so the call has to change it. The
        // height of 30 has to survive.
        box.setSize (10, 30);
        box.changeWidthToFitText();
        EXPECT_EQ (box.getWidth(), static_cast<int> ((float) c.height * 1.1f)
                                       + font.withHeight ((float) c.height).getStringWidth (c.text) + 8);
        EXPECT_EQ (box.getHeight(), 30);
    }

    QORCheckBox empty ("", font, 14);
    empty.changeWidthToFitText();
    EXPECT_EQ (empty.getWidth(), 15 + 8);
}

TEST (QORCheckBox, TheTickBoxIsSizedByTheFontAndCentredAtTheLeft)
{
    TickBoxRecorder lookAndFeel;
    QORCheckBox box ("Mute", juce::Font(), 14);
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (120, 30);
    box.setToggleState (true, juce::dontSendNotification);
    box.setEnabled (false);
    // Taken only to make the box paint itself, which calls the recorder. The image is not used.
    box.createComponentSnapshot (box.getLocalBounds());
    // The box does not own the look-and-feel, so it lets go of it before both leave scope.
    box.setLookAndFeel (nullptr);

    EXPECT_FLOAT_EQ (lookAndFeel.area.getX(), 4.0f);
    // 14 * 1.1 = 15.4, not cut to a whole number as the fitted width is.
    EXPECT_FLOAT_EQ (lookAndFeel.area.getWidth(), 15.4f);
    EXPECT_FLOAT_EQ (lookAndFeel.area.getHeight(), 15.4f);
    // Half of the space left over in the height: (30 - 15.4) / 2 = 7.3.
    EXPECT_FLOAT_EQ (lookAndFeel.area.getY(), (30.0f - 15.4f) * 0.5f);
    EXPECT_TRUE (lookAndFeel.ticked);
    // False is also the field's starting value. The checks above show that the recorder was really
    // called.
    EXPECT_FALSE (lookAndFeel.enabled);
}

TEST (QORCheckBox, ADisabledCheckBoxDrawsItsTextAtTheDisabledOpacity)
{
    QORCheckBox box ("MMMM", juce::Font(), 14);
    Colour (box);
    box.setSize (120, 30);
    // The tick box ends at 4 + 15.4 = 19.4, so an area from x = 30 holds text only.
    const juce::Rectangle<int> text (30, 0, 80, 30);
    const auto paint = [&box] { return box.createComponentSnapshot (box.getLocalBounds()); };

    EXPECT_EQ (TestGui::LargestAlpha (paint(), text), 255);
    box.setEnabled (false);
    // The disabled opacity is one half unless set: 255 * 0.5 is about 128. With 0.25 it is about
    // 64. The tolerance of 2 covers rounding.
    EXPECT_NEAR (TestGui::LargestAlpha (paint(), text), 128, 2);
    box.SetDisabledOpacity (0.25f);
    EXPECT_NEAR (TestGui::LargestAlpha (paint(), text), 64, 2);
}

TEST (QORCheckBoxPicture, OffOnFocusedDisabledAndWrapped)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    const auto font = skin.Font (SkinAsset::sansFont, 12.0f);

    TestGui::TestWindow window (420, 120);
    // Owns the boxes, while the window only shows them. Declared after the window, it deletes them
    // first.
    juce::OwnedArray<QORCheckBox> boxes;
    // Boxes added with a width of 0 need changeWidthToFitText() afterwards. The wrapping caption
    // gets a fixed width of 180 instead, as fitting would put it on one line. The indexes used
    // below follow the order of these calls.
    const auto add = [&] (const char* text, int x, int y, int width, int height)
    {
        auto* box = boxes.add (new QORCheckBox (text, font, 12));
        Colour (*box);
        box->SetDisabledOpacity (0.4f);
        box->setBounds (x, y, width, height);
        window.addAndMakeVisible (box);
        return box;
    };

    add ("Off", 10, 10, 0, 24)->changeWidthToFitText();
    add ("On", 120, 10, 0, 24)->changeWidthToFitText();
    boxes[1]->setToggleState (true, juce::dontSendNotification);
    auto* focused = add ("Has the focus", 220, 10, 0, 24);
    focused->changeWidthToFitText();
    add ("Disabled", 10, 50, 0, 24)->changeWidthToFitText();
    boxes[3]->setEnabled (false);
    add ("A longer caption that wraps onto a second line", 120, 50, 180, 40)
        ->setToggleState (true, juce::dontSendNotification);
    focused->grabKeyboardFocus();
    // Without the focus the picture would lack the outline, so the comparison below would mean
    // nothing.
    ASSERT_TRUE (focused->hasKeyboardFocus (false));

    const auto image = window.createComponentSnapshot (window.getLocalBounds());
    // Written before the comparison, so the new picture is at hand when the reference does not
    // match.
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORCheckBox").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/buttons/reference/QORCheckBox.png"));
}
