/*
 * Tests a QORPaintedButton from the rule that picks its colours up to its finished pictures.
 * ChooseLook() is checked first as a plain table of inputs and results, without a button. The
 * tests after it paint a button and read single pixels, which shows that setters and states reach
 * the drawing. The PaintedWindow fixture adds mouse and key input and collects the codes the
 * button publishes, while the last test joins many variants into one row and compares it with a
 * stored picture.
 */
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"
#include "ControlWindow.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/toolkit/widgets/ParamChangeRecorder.h"

#include <gtest/gtest.h>

namespace
{
    using Codes = std::vector<PARAM_CHANGE_CODE>;
    using Set = QORPaintedButton::ColourSet;
    using Look = QORPaintedButton::LOOK;

    // All are opaque, so a painted pixel can be compared with them exactly.
    const juce::uint32 border = 0xFF3C414A, face = 0xFF2F333A, pressedFace = 0xFF22252A, hoverFace = 0xFF383D45;
    const juce::uint32 text = 0xFFE6E8EB, accent = 0xFFF2A93B;

    // A button in the program's palette, set up in the order the skin factories use.
    std::unique_ptr<QORPaintedButton>
    MakeButton (const juce::String& label, int x = 10, int y = 10, const juce::Font* font = nullptr)
    {
        auto button = std::make_unique<QORPaintedButton> (x, y, 80, 26);
        button->SetCornerSize (3.0f);
        button->SetBorderThickness (1.0f);
        button->SetBorderColors (border, accent);
        button->SetFillColors (face, pressedFace);
        button->SetLabelColors (text, accent);
        // A null font selects the default typeface. The size of 12 is passed separately.
        button->SetLabelFont (font, 12.0f, juce::Justification::centred);
        button->SetLabelText (label);
        // The key tests need a button that can take the focus.
        button->setWantsKeyboardFocus (true);
        return button;
    }

    // Paints the button anew at each call, so it shows the current state. It samples at x = 4,
    // halfway down: inside the 1 pixel border, yet left of a short centred label, so the result is
    // the fill colour.
    juce::Colour Centre (QORPaintedButton& button)
    {
        return TestGui::PaintComponent (button, button.getWidth(), button.getHeight())
            .getPixelAt (4, button.getHeight() / 2);
    }

    struct PaintedWindow : ControlWindow<QORPaintedButton>
    {
        PaintedWindow() : ControlWindow (MakeButton ("Bank 1"), 200, 60) {}
        // A shortcut to the control that the base class owns. The base is built first, so control
        // is already set here.
        QORPaintedButton* const button = control.get();
    };
} // namespace

//==============================================================================
TEST (QORPaintedButtonLook, TheLookFollowsModeStatePressAndHover)
{
    // In push mode a press wins over hover, and hover counts only when over colours are set. In
    // toggle mode state 0 shows the down colours and the press does not choose the set. Opacity
    // mode stays with the normal colours and shows the state by opacity instead: the second value,
    // such as 0.35, stands for pressed or on, the first for the rest.
    struct Case
    {
        const char* what;
        QORPaintedButton::LOOK_INPUTS in;
        // Holds the colour set, whether it is drawn as a gradient, whether opacity applies and the
        // opacity. In the push cases the gradient flag is that of the chosen set. In the toggle
        // cases it is that of the normal set: "toggle off, graded" picks the down set and still
        // gets a gradient, with only the normal flag on.
        Look look;
    } const cases[] = {
        // toggle, opacity, state, pressed, over, overSet, gradients normal/over/down, opacities
        { "push",
          { false, false, 0, false, false, false, true, false, false, 1, 0.35f },
          { Set::normal, true, false, 1 } },
        { "push, pressed",
          { false, false, 0, true, true, true, false, false, true, 1, 0.35f },
          { Set::down, true, false, 1 } },
        { "push, over",
          { false, false, 0, false, true, true, true, false, true, 1, 0.35f },
          { Set::over, false, false, 1 } },
        { "push, over without colours",
          { false, false, 0, false, true, false, true, true, true, 1, 0.35f },
          { Set::normal, true, false, 1 } },
        { "push, opacity, pressed",
          { false, true, 0, true, true, true, false, false, false, 0.9f, 0.35f },
          { Set::normal, false, true, 0.35f } },
        { "push, opacity",
          { false, true, 0, false, true, true, true, false, false, 0.9f, 0.35f },
          { Set::normal, true, true, 0.9f } },
        { "toggle on",
          { true, false, 1, false, false, true, false, true, true, 1, 1 },
          { Set::normal, false, false, 1 } },
        { "toggle on, over",
          { true, false, 1, false, true, true, false, true, true, 1, 1 },
          { Set::over, false, false, 1 } },
        { "toggle on, pressed",
          { true, false, 1, true, false, false, true, false, false, 1, 1 },
          { Set::normal, true, false, 1 } },
        { "toggle off",
          { true, false, 0, false, false, false, false, false, true, 1, 1 },
          { Set::down, false, false, 1 } },
        { "toggle off, graded",
          { true, false, 0, false, false, false, true, false, false, 1, 1 },
          { Set::down, true, false, 1 } },
        { "toggle off, over",
          { true, false, 0, false, true, true, false, false, false, 1, 1 },
          { Set::over, false, false, 1 } },
        { "toggle off, over without colours",
          { true, false, 0, false, true, false, false, false, false, 1, 1 },
          { Set::down, false, false, 1 } },
        { "toggle, other state",
          { true, false, 2, false, true, false, false, false, false, 1, 1 },
          { Set::normal, false, false, 1 } },
        { "toggle, opacity, on",
          { true, true, 1, false, true, true, true, false, false, 1, 0.35f },
          { Set::normal, true, true, 0.35f } },
        { "toggle, opacity, off",
          { true, true, 0, true, false, false, false, false, false, 0.8f, 0.35f },
          { Set::normal, false, true, 0.8f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Called on the class with nothing but the inputs, so the rule can be checked without
        // painting.
        const auto look = QORPaintedButton::ChooseLook (c.in);
        EXPECT_EQ (look.set, c.look.set);
        EXPECT_EQ (look.gradient, c.look.gradient);
        EXPECT_EQ (look.useOpacity, c.look.useOpacity);
        EXPECT_FLOAT_EQ (look.opacity, c.look.opacity);
    }
}

//==============================================================================
TEST (QORPaintedButton, StartsWithItsDefaultsAndDesignBounds)
{
    QORPaintedButton button (5, 6, 70, 20);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (5, 6, 70, 20));
    juce::Rectangle<int> bounds;
    button.GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (5, 6, 70, 20));
    EXPECT_EQ (button.GetLabelText(), "<No Label>");
    EXPECT_EQ (button.GetToggleState(), QORPaintedButton::ToggleOff);
    // The default label could reach the pixel that Centre() reads.
    button.SetLabelText ({});
    EXPECT_EQ (Centre (button), juce::Colour (0xff113a2f));
    // The middle of the top row, which belongs to the border.
    EXPECT_EQ (TestGui::PaintComponent (button, 70, 20).getPixelAt (35, 0), juce::Colour (0xff00674c));
}

TEST (QORPaintedButton, UpdateControlSetsTheToggleStateFromAnyNonZeroValue)
{
    auto button = MakeButton ("A");
    ParamChangeRecorder recorder (*button);
    button->UpdateControl (5, 0, {});
    EXPECT_EQ (button->GetToggleState(), QORPaintedButton::ToggleOn);
    // The value is the toggle state, 0 or 1, and not the 5 that was passed in.
    EXPECT_EQ (button->GetValue(), 1);
    EXPECT_FLOAT_EQ (button->GetValueDirect(), 1.0f);
    // Only the first argument sets the state; the 127 beside it does not turn it on.
    button->UpdateControl (0, 127, {});
    EXPECT_EQ (button->GetValue(), 0);
    // Published codes arrive through the message queue. Without this the list would be empty even
    // if a code had been sent.
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (recorder.codes, Codes {});
}

TEST (QORPaintedButton, FlatFillsSwitchTheGradientOffAgain)
{
    auto button = MakeButton ("A");
    button->SetNormalGradient (0xFFE8F2FD, 0xFFA2C2F4);
    auto image = TestGui::PaintComponent (*button, 80, 26);
    // The two points lie near the top and the bottom, clear of the label, so they differ only if
    // the fill runs from one colour to the other.
    EXPECT_NE (image.getPixelAt (40, 3), image.getPixelAt (40, 23));

    button->SetFillColors (face, pressedFace);
    image = TestGui::PaintComponent (*button, 80, 26);
    EXPECT_EQ (image.getPixelAt (40, 3), juce::Colour (face));
    EXPECT_EQ (image.getPixelAt (40, 23), juce::Colour (face));
}

TEST (QORPaintedButton, ToggleStateZeroShowsTheDownColours)
{
    auto button = MakeButton ("A");
    button->SetToggleMode (true);
    // A button in toggle mode starts switched off, and off is drawn with the down colours.
    EXPECT_EQ (Centre (*button), juce::Colour (pressedFace));
    button->SetToggleState (QORPaintedButton::ToggleOn);
    EXPECT_EQ (Centre (*button), juce::Colour (face));
}

TEST (QORPaintedButton, ABorderThickerThanHalfTheSizeLeavesOnlyTheBorder)
{
    auto button = MakeButton ("A");
    // Half of the height of 26 is 13, so a border of 14 leaves no room inside. Even the centre
    // pixel, where the label would be, has the border colour.
    button->SetBorderThickness (14.0f);
    const auto image = TestGui::PaintComponent (*button, 80, 26);
    EXPECT_EQ (image.getPixelAt (40, 13), juce::Colour (border));
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (border));
}

TEST (QORPaintedButton, TheSecondaryFontReplacesTheLabelFontAtItsSize)
{
    auto button = MakeButton ("A");
    const juce::Font mono (juce::Font::getDefaultMonospacedFontName(), 30.0f, juce::Font::bold);
    button->SetLabelFontSecondary (&mono);
    button->SetLabelFont (nullptr, 14.0f, juce::Justification::centredLeft);

    button->UseSecondaryFont (true);
    // Typeface and bold style come from the secondary font, although SetLabelFont() was called
    // after it was set.
    EXPECT_EQ (button->GetLabelFont().getTypefaceName(), mono.getTypefaceName());
    EXPECT_TRUE (button->GetLabelFont().isBold());

    button->UseSecondaryFont (false);
    // Back to the default typeface, because SetLabelFont() was given no font.
    EXPECT_EQ (button->GetLabelFont().getTypefaceName(), juce::Font().getTypefaceName());
}

TEST (QORPaintedButton, AlphaModeDimsADisabledButtonAtTheNextChange)
{
    auto button = MakeButton ("A");
    button->SetAlpha (true, 1.0f, 0.3f);
    // Setting the two alphas leaves an enabled button opaque. The second one is applied when
    // setEnabled() changes the state.
    EXPECT_FLOAT_EQ (button->getAlpha(), 1.0f);
    button->setEnabled (false);
    EXPECT_NEAR (button->getAlpha(), 0.3f, 0.01f); // kept in 8 bits
    button->setEnabled (true);
    EXPECT_FLOAT_EQ (button->getAlpha(), 1.0f);
}

//==============================================================================
TEST_F (PaintedWindow, APressFlashesTheDownLookUntilTheTimerEnds)
{
    TestGui::PressMouse (*button, { 40, 13 });
    EXPECT_TRUE (button->IsPressed());
    EXPECT_EQ (Centre (*button), juce::Colour (pressedFace));

    // Looked at before any message is dispatched: on a busy machine the flash's 100 ms can pass while the
    // messages are, and the timer then ends the flash before the test sees it.
    TestGui::ReleaseMouse (*button, { 40, 13 });
    EXPECT_TRUE (button->IsPressed());
    EXPECT_TRUE (button->isTimerRunning());
    EXPECT_EQ (button->getTimerInterval(), 100);

    // Ends the flash by hand, so the test does not have to wait for the timer.
    button->timerCallback();
    // One code for the whole press: neither the flash nor its end adds another.
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_PRESSED });
    EXPECT_FALSE (button->IsPressed());
    EXPECT_FALSE (button->isTimerRunning());
    EXPECT_EQ (Centre (*button), juce::Colour (face));
}

TEST_F (PaintedWindow, AReleaseOutsideClearsThePressedLookAndPressesNothing)
{
    button->SetToggleMode (true);
    TestGui::PressMouse (*button, { 40, 13 });
    // The button is 80 wide, so x = 120 is outside it. Toggle mode is on to show that the state
    // does not change either.
    TestGui::ReleaseMouse (*button, { 120, 13 });
    EXPECT_FALSE (button->IsPressed());
    EXPECT_FALSE (button->isTimerRunning());
    EXPECT_EQ (button->GetToggleState(), QORPaintedButton::ToggleOff);
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (PaintedWindow, ReturnAndSpacePressWithoutThePressedLook)
{
    button->SetToggleMode (true);
    ASSERT_TRUE (TestGui::GiveFocus (*button));

    // True means that the button used the key. Other keys, and Return on a disabled button, give
    // false and remain for others to handle.
    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (button->GetToggleState(), QORPaintedButton::ToggleOn);
    // The mouse press sets the pressed look for its flash; a key press changes the state without
    // it.
    EXPECT_FALSE (button->IsPressed());
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_PRESSED });

    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (button->GetToggleState(), QORPaintedButton::ToggleOff);
    // Received() emptied the list after Return, so this code belongs to Space alone.
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_PRESSED });

    EXPECT_FALSE (TestGui::PressKey (window, juce::KeyPress ('a')));
    button->setEnabled (false);
    EXPECT_FALSE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (PaintedWindow, HoverShowsTheOverColoursOnlyOnceTheyAreSet)
{
    TestGui::MoveMouse (*button, { 40, 13 });
    EXPECT_TRUE (button->IsMouseOverButton());
    // The hover is known but has no colours of its own yet, so the normal fill stays.
    EXPECT_EQ (Centre (*button), juce::Colour (face));

    button->SetOverColors (accent, hoverFace, text);
    // The mouse has not moved since: the hover noted earlier takes effect as soon as the over
    // colours exist.
    EXPECT_EQ (Centre (*button), juce::Colour (hoverFace));

    // Disabling forgets the hover.
    button->setEnabled (false);
    EXPECT_FALSE (button->IsMouseOverButton());
    EXPECT_EQ (Centre (*button), juce::Colour (face));
}

TEST_F (PaintedWindow, ADisabledButtonTakesNoPress)
{
    button->setEnabled (false);
    TestGui::Click (*button, { 40, 13 });
    EXPECT_FALSE (button->IsPressed());
    // Received() dispatches the waiting messages first, so an empty list means that the click
    // published nothing.
    EXPECT_EQ (Received(), Codes {});
}

//==============================================================================
TEST (QORPaintedButtonPicture, NormalOverDownGradientToggleAndThickBorder)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    const auto font = skin.Font (SkinAsset::sansFont, 12.0f);
    const auto make = [&font] (const juce::String& label) { return MakeButton (label, 10, 10, &font); };

    // Only the variants that need real input or the focus go into the window. The others are
    // painted without a parent.
    TestGui::TestWindow window (120, 60);
    std::vector<juce::Image> pictures;
    // Paints at once, so later changes to a button do not alter its picture.
    const auto shoot = [&] (QORPaintedButton& b) { pictures.push_back (TestGui::PaintComponent (b, 80, 26)); };

    auto normal = make ("Normal");
    shoot (*normal);

    auto over = make ("Over");
    over->SetOverColors (accent, hoverFace, text);
    window.addAndMakeVisible (*over);
    TestGui::MoveMouse (*over, { 40, 13 });
    // Taken while the mouse is still over the button.
    shoot (*over);
    // All the buttons sit at (10, 10), so each one leaves the window before the next takes its
    // place and its mouse events.
    window.removeChildComponent (over.get());

    auto down = make ("Down");
    window.addAndMakeVisible (*down);
    TestGui::PressMouse (*down, { 40, 13 });
    // Has to come between press and release to catch the held state.
    shoot (*down);
    // Lets go of the mouse, so the next button does not start with it held down.
    TestGui::ReleaseMouse (*down, { 40, 13 });
    window.removeChildComponent (down.get());

    // The embedded skin's look: a light gradient with dark text.
    auto graded = make ("Gradient");
    graded->SetBorderColors (0xFF7D7D7D, 0xFF7D7D7D);
    graded->SetLabelColors (0xFF000000, 0xFF000000);
    graded->SetNormalGradient (0xFFE8F2FD, 0xFFA2C2F4);
    graded->SetDownGradient (0xFFE8E8E8, 0xFFD5D5D5);
    shoot (*graded);

    auto toggleOff = make ("Toggle 0");
    toggleOff->SetToggleMode (true);
    shoot (*toggleOff);

    auto toggleOn = make ("Toggle 1");
    toggleOn->SetToggleMode (true);
    toggleOn->SetToggleState (QORPaintedButton::ToggleOn);
    shoot (*toggleOn);

    auto faded = make ("Opacity");
    faded->SetToggleMode (true);
    faded->SetOpacity (true, 1.0f, 0.35f);
    // In opacity mode the on state uses the second opacity, so this picture shows the normal
    // colours at 0.35.
    faded->SetToggleState (QORPaintedButton::ToggleOn);
    shoot (*faded);

    auto focused = make ("Focus");
    focused->EnableFocusRect (true);
    window.addAndMakeVisible (*focused);
    // The focus rectangle is enabled above, but the button also has to hold the focus, which it
    // can only get in a window.
    ASSERT_TRUE (TestGui::GiveFocus (*focused));
    shoot (*focused);

    auto thick = make ("Hidden");
    // Thicker than half of the height, so the border covers the label, hence its text.
    thick->SetBorderThickness (14.0f);
    shoot (*thick);

    auto longText = make ("A label far too long for it");
    shoot (*longText);

    // The pictures stand in the order of the shoot() calls. Adding, removing or moving one changes
    // the row, so the reference picture has to change with it.
    const auto row = ControlImages::Row (pictures);
    // Comes before the comparison, so the new row is on disk to look at when it differs from the
    // reference.
    EXPECT_TRUE (TestGui::WriteScreenshot (row, "QORPaintedButton").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (row, "ui/toolkit/widgets/controls/reference/QORPaintedButton.png"));
}
