/*
 * Checks a two-state button from its decision rules up to its drawn picture. The two rule tests
 * feed tables to static functions that choose an outcome from flags or a key, with no button
 * built. The next group calls a button directly, and because change codes arrive through the
 * message queue, it dispatches pending messages before looking at the recorder. The windowed tests
 * send synthetic clicks and keys and compare both the button's state and the codes from
 * Received(), which gives only those since it was last asked. The last test paints both states and
 * compares them with a stored reference image.
 */
#include "ui/toolkit/widgets/controls/QORToggleButton.h"
#include "ControlWindow.h"
#include "support/gui/MessagePump.h"
#include "support/gui/ScopedModifierKeys.h"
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
    using Outcome = QORToggleButton::TOGGLE_OUTCOME;
    using Action = QORToggleButton::KeyAction;
    using Keys = juce::ModifierKeys;
    // Integer copies of the flags, so that the tables and loops can hold them in an int.
    constexpr int shift = Keys::shiftModifier;
    constexpr int cmd = Keys::commandModifier;
    constexpr int leftButton = Keys::leftButtonModifier;
    constexpr int rightButton = Keys::rightButtonModifier;

    // Short names keep the outcome tables to one line per case.
    constexpr auto NONE = PARAM_CHANGE_NONE;
    constexpr auto PRESSED = PARAM_CHANGE_PRESSED;
    constexpr auto MODIFIER = PARAM_CHANGE_MODIFIER_REQUESTED;
    constexpr auto RESET = PARAM_CHANGE_RESET_TO_DEFAULT;

    // A 70 x 40 switch: its 40 x 20 image at (15, 4), a modifier mark below it at (15, 26), the caption in
    // the lower part.
    const juce::Rectangle<int> imageRect (15, 4, 40, 20);

    std::unique_ptr<QORToggleButton> MakeToggle (int x = 10, int y = 10)
    {
        // The rectangle needs a name because the constructor takes it by reference and can write
        // back to it, as it does when the size is empty.
        juce::Rectangle<int> bounds (x, y, 70, 40);
        auto toggle = std::make_unique<QORToggleButton> (bounds, imageRect, ControlImages::Switch (40, 20, false),
                                                         ControlImages::Switch (40, 20, true));
        toggle->SetLabelInfo ({ 0, 26, 70, 14 }, juce::Justification::centred, nullptr, ControlImages::text.getARGB(),
                              11.0f, "Bypass");
        // The key tests depend on this, since key presses go to the component that has the focus.
        toggle->setWantsKeyboardFocus (true);
        return toggle;
    }

    // Puts the default button, at (10, 10) and 70 x 40 in size, in a 200 x 100 window. The raw
    // pointer refers to the object held by the base's control member and is valid only as long as
    // that is.
    struct ToggleWindow : ControlWindow<QORToggleButton>
    {
        ToggleWindow() : ControlWindow (MakeToggle(), 200, 100) {}
        QORToggleButton* const toggle = control.get();
    };
} // namespace

//==============================================================================
TEST (QORToggleButtonRules, ExecuteToggleDecidesByModifierDefaultModeAndHit)
{
    // An outcome holds whether the event was handled, whether the state flips, and the code to
    // publish. Being disabled overrides everything. A modifier request counts only where there is
    // a modifier; otherwise it is treated as a plain click. A reset wins over a plain toggle and,
    // with the modifier inactive, over a request too. An active modifier lets through the request
    // alone, yet the event still counts as handled.
    struct Case
    {
        bool enabled, modifierActive, hasModifier, hit, modifierRequest, setToDefault;
        Outcome outcome;
    } const cases[] = {
        // enabled, active, has, hit, request, default
        { false, false, true, true, false, false, { false, false, NONE } },
        { false, false, true, false, true, false, { false, false, NONE } },
        { true, false, false, true, false, false, { true, true, PRESSED } },
        { true, false, false, false, false, false, { true, false, NONE } }, // outside: handled, nothing
        { true, false, true, false, true, false, { true, false, MODIFIER } },
        { true, false, false, true, true, false, { true, true, PRESSED } }, // no modifier: the request toggles
        { true, false, false, false, true, false, { true, false, NONE } },
        { true, false, true, true, false, true, { true, false, RESET } },
        { true, false, true, true, true, true, { true, false, RESET } },
        { true, true, true, true, false, false, { true, false, NONE } },
        { true, true, true, false, true, false, { true, false, MODIFIER } },
        { true, true, false, true, true, false, { true, false, NONE } },
        { true, true, true, true, false, true, { true, false, NONE } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QORToggleButton::DecideToggle (c.enabled, c.modifierActive, c.hasModifier, c.hit, c.modifierRequest,
                                                  c.setToDefault),
                   c.outcome)
            << c.enabled << c.modifierActive << c.hasModifier << c.hit << c.modifierRequest << c.setToDefault;
}

TEST (QORToggleButtonRules, KeysToggleByStateAndAllowanceOrRequestTheModifier)
{
    // The three flags allow the arrow keys, the space bar and Return, in that order.
    const QORToggleButton::KEYBOARD_TOGGLES all { true, true, true }, factory { true, false, true },
        noArrows { false, true, true };
    const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey), enter (juce::KeyPress::returnKey),
        space (juce::KeyPress::spaceKey);

    // The arrows have a direction: up only switches on and down only switches off, so up on a lit
    // button gives no action. Return and space flip either state when allowed. M in either case
    // needs a modifier and must come without Cmd.
    struct Case
    {
        juce::KeyPress key;
        bool on;
        QORToggleButton::KEYBOARD_TOGGLES allowed;
        bool hasModifier;
        Action action;
    } const cases[] = {
        { up, false, all, false, Action::toggle },
        { up, true, all, false, Action::none },
        { down, true, all, false, Action::toggle },
        { down, false, all, false, Action::none },
        { up, false, noArrows, false, Action::none },
        { enter, false, factory, false, Action::toggle },
        { enter, true, { true, true, false }, false, Action::none },
        { space, true, all, false, Action::toggle },
        { space, true, factory, false, Action::none },
        { juce::KeyPress ('m'), false, all, true, Action::requestModifier },
        { juce::KeyPress ('M'), false, all, false, Action::none },
        { juce::KeyPress ('M', Keys (cmd), 0), false, all, true, Action::none },
        { juce::KeyPress ('t'), false, all, true, Action::none },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QORToggleButton::GetKeyAction (c.key, c.on, c.allowed, c.hasModifier), c.action)
            << c.key.getTextDescription() << (c.on ? " on" : " off");
}

//==============================================================================
TEST (QORToggleButton, EmptyBoundsTakeTheOffImagesSizeAndTheImageSitsAtItsPlace)
{
    // One zero dimension is enough to make the rectangle empty. The off image's 40 x 20 then
    // replaces the whole rectangle, so the position (30, 40) is dropped as well, and the result is
    // written back into the caller's variable.
    juce::Rectangle<int> bounds (30, 40, 0, 20);
    QORToggleButton fromImage (bounds, 3, 2, ControlImages::Switch (40, 20, false), {});
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, 40, 20));
    EXPECT_EQ (fromImage.getBounds(), bounds);
    EXPECT_EQ (fromImage.getName(), "QORToggleButton");

    // With no images the picture takes the bounds' size.
    juce::Rectangle<int> sized (5, 5, 30, 16);
    QORToggleButton withoutImages (sized, 1, 1, {}, {});
    EXPECT_EQ (withoutImages.getBounds(), juce::Rectangle<int> (5, 5, 30, 16));
    ParamChangeRecorder recorder (withoutImages);
    // The first argument says that the click hit the image. The toggle must work without pictures
    // too, because the state does not depend on there being something to draw.
    EXPECT_TRUE (withoutImages.ExecuteToggle (true, false, false));
    EXPECT_TRUE (withoutImages.GetButtonState());
}

TEST (QORToggleButton, ValuesFollowTheReverseFlag)
{
    auto toggle = MakeToggle();
    ParamChangeRecorder recorder (*toggle);

    toggle->UpdateControl (1, 0, {});
    EXPECT_TRUE (toggle->GetButtonState());
    EXPECT_EQ (toggle->GetValue(), 1);

    // With the flag set, the device's 0 means on and 1 means off. GetValue() keeps to the device's
    // numbers, so a lit button returns 0 here, while GetButtonState() tells what the user sees.
    toggle->SetReverseToggle (true);
    toggle->UpdateControl (0, 0, {});
    EXPECT_TRUE (toggle->GetButtonState());
    EXPECT_EQ (toggle->GetValue(), 0);
    EXPECT_FLOAT_EQ (toggle->GetValueDirect(), 0.0f);
    toggle->UpdateControl (1, 0, {});
    EXPECT_FALSE (toggle->GetButtonState());
    EXPECT_EQ (toggle->GetValue(), 1);
    EXPECT_EQ (toggle->GetSecondaryValue(), 0);

    // Codes are posted, not sent at once, so the queue has to be emptied before an empty list
    // proves that updates from the device are not echoed back.
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (recorder.codes, Codes {});
}

TEST (QORToggleButton, SetButtonStatePublishesOnlyAChangeItIsAskedTo)
{
    auto toggle = MakeToggle();
    ParamChangeRecorder recorder (*toggle);

    // The second argument asks for publishing. Setting the state without it is silent, and asking
    // for it with a state that is already set is silent too; only the later change to off
    // publishes.
    toggle->SetButtonState (true, false);
    // Dispatching after each call keeps a code posted by one call from merging with that of the
    // next.
    TestGui::DispatchPendingMessages();
    toggle->SetButtonState (true, true);
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (recorder.codes, Codes {});

    toggle->SetButtonState (false, true);
    TestGui::DispatchPendingMessages();
    EXPECT_EQ (recorder.codes, Codes { PRESSED });
}

TEST (QORToggleButton, FillBackgroundKeepsTheColourOfItsFirstCall)
{
    auto toggle = MakeToggle();
    toggle->FillBackground (true, 0xFF5CC46A);
    toggle->FillBackground (true, 0xFFE25C5C);
    auto image = TestGui::PaintComponent (*toggle, 70, 40);
    // The pixel at (4, 20) lies left of the image, which starts at x 15, and above the caption,
    // which starts at y 26, so it shows the bare background.
    EXPECT_EQ (image.getPixelAt (4, 20), juce::Colour (0xFF5CC46A));

    // Switching the fill off forgets the stored colour, so the next call to switch it on can set a
    // new one.
    toggle->FillBackground (false, 0);
    toggle->FillBackground (true, 0xFFE25C5C);
    image = TestGui::PaintComponent (*toggle, 70, 40);
    EXPECT_EQ (image.getPixelAt (4, 20), juce::Colour (0xFFE25C5C));
}

TEST (QORToggleButton, AlphaFollowsTheEnabledStateUnlessSwitchedOff)
{
    auto toggle = MakeToggle();
    toggle->setEnabled (false);
    EXPECT_FLOAT_EQ (toggle->getAlpha(), 0.6f);
    toggle->setEnabled (true);
    EXPECT_FLOAT_EQ (toggle->getAlpha(), 1.0f);

    // Only the dimming is switched off: the button stays at full opacity when disabled but still
    // refuses to toggle, which the last check shows by the false result.
    toggle->UseAlpha (false);
    toggle->setEnabled (false);
    EXPECT_FLOAT_EQ (toggle->getAlpha(), 1.0f);
    EXPECT_FALSE (toggle->ExecuteToggle (true, false, false));
}

//==============================================================================
TEST_F (ToggleWindow, AClickOnTheImageTogglesAndOutsideItOnlyCounts)
{
    // Without this the first click would also bring a selection code into the exact comparison
    // below.
    Focus();
    TestGui::Click (*toggle, imageRect.getCentre());
    EXPECT_TRUE (toggle->GetButtonState());
    EXPECT_EQ (Received(), Codes { PRESSED });

    // The point (5, 35) is inside the button but outside the image's hit area, so the click is
    // taken without a toggle or a code.
    TestGui::Click (*toggle, { 5, 35 });
    EXPECT_TRUE (toggle->GetButtonState());
    EXPECT_EQ (Received(), Codes {});

    // A right click is a modifier request only where there is a modifier.
    TestGui::Click (*toggle, imageRect.getCentre(), rightButton);
    EXPECT_FALSE (toggle->GetButtonState());
    EXPECT_EQ (Received(), Codes { PRESSED });

    // Now the same right click becomes a request. It also works outside the image, because a
    // request does not depend on hitting the picture.
    toggle->SetHasModifier (true);
    TestGui::Click (*toggle, { 5, 35 }, rightButton);
    EXPECT_EQ (Received(), Codes { MODIFIER });
    EXPECT_FALSE (toggle->GetButtonState());
}

TEST_F (ToggleWindow, TheImageEdgesCountFromTheTopLeftInclusive)
{
    // The image covers x 15 to 54 and y 4 to 23: its far edges, 15 + 40 = 55 and 4 + 20 = 24, are
    // already outside. The misses lie one pixel beyond each side in turn.
    struct Case
    {
        juce::Point<int> at;
        bool toggles;
    } const cases[] = {
        { { 15, 4 }, true },   { { 54, 23 }, true },  { { 55, 10 }, false },
        { { 20, 24 }, false }, { { 14, 10 }, false }, { { 20, 3 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        // Each click starts from off, so that the state afterwards tells directly whether it
        // toggled.
        toggle->SetButtonState (false, false);
        TestGui::Click (*toggle, c.at);
        EXPECT_EQ (toggle->GetButtonState(), c.toggles);
    }

    // The modifier mark is a hit area too.
    toggle->SetModifierImage (15, 26, ControlImages::Blank (40, 4), ControlImages::Blank (40, 4));
    toggle->SetButtonState (false, false);
    TestGui::Click (*toggle, { 30, 28 });
    EXPECT_TRUE (toggle->GetButtonState());
}

TEST_F (ToggleWindow, DoubleClicksToggleThenResetUnlessAKeyIsHeld)
{
    Focus();
    TestGui::DoubleClick (*toggle, imageRect.getCentre());
    // The first press switched the button on; the second one published the reset and left the
    // state alone. The button itself does not return to a default, it only asks for it.
    EXPECT_TRUE (toggle->GetButtonState());
    // Each press posts its own code: they arrive one by one only when delivered in between, so look at the last.
    auto codes = Received();
    ASSERT_FALSE (codes.empty());
    EXPECT_EQ (codes.back(), RESET);

    for (auto keys : { shift, cmd })
    {
        SCOPED_TRACE (keys);
        // With Shift or Cmd held, the second press is an ordinary toggle instead of a reset, so
        // the button goes from on to off and back. The two equal codes are received as one.
        const TestGui::ScopedModifierKeys held (keys);
        TestGui::DoubleClick (*toggle, imageRect.getCentre());
        EXPECT_TRUE (toggle->GetButtonState()); // toggled twice
        EXPECT_EQ (Received(), Codes { PRESSED });
    }
}

TEST_F (ToggleWindow, OnlyTheSelectedMouseButtonsPressTheButton)
{
    // The two flags say which mouse buttons may press the control, and buttons is the one actually
    // used. With neither allowed, not even a left press counts. There is no modifier here, so an
    // accepted right press toggles.
    struct Case
    {
        bool left, right;
        int buttons;
        bool toggles;
    } const cases[] = {
        { false, true, leftButton, false }, { false, true, rightButton, true },  { true, false, rightButton, false },
        { true, false, leftButton, true },  { false, false, leftButton, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.left ? "left " : "") + (c.right ? "right " : "") + juce::String (c.buttons));
        toggle->SetButtonState (false, false);
        toggle->SetMouseButtonButtonClick (c.left, c.right);
        TestGui::PressMouse (*toggle, imageRect.getCentre(), c.buttons);
        // Checked between press and release: an accepted press toggles at once, and the pressed
        // look lasts until the release.
        EXPECT_EQ (toggle->IsPressed(), c.toggles);
        EXPECT_EQ (toggle->GetButtonState(), c.toggles);
        TestGui::ReleaseMouse (*toggle, imageRect.getCentre());
        EXPECT_FALSE (toggle->IsPressed());
    }
}

TEST_F (ToggleWindow, TheModifierHoldsTheStateButNotItsRequest)
{
    toggle->SetHasModifier (true);
    toggle->SetModifierState (true);
    Focus();

    TestGui::Click (*toggle, imageRect.getCentre());
    TestGui::DoubleClick (*toggle, imageRect.getCentre());
    EXPECT_FALSE (toggle->GetButtonState());
    EXPECT_EQ (Received(), Codes {});

    TestGui::Click (*toggle, imageRect.getCentre(), rightButton);
    EXPECT_EQ (Received(), Codes { MODIFIER });

    // Keys still count as used.
    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (toggle->GetButtonState());
    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress ('m')));
    EXPECT_EQ (Received(), Codes { MODIFIER });
}

TEST_F (ToggleWindow, KeysToggleAsAllowed)
{
    toggle->AllowKeyboardToggle (true, false, true);
    Focus();

    // The steps share one button, so each starts from the state the one before it left. The second
    // up finds the button already on and is not consumed; space is refused because its flag is
    // false; M is refused because there is no modifier.
    struct Step
    {
        juce::KeyPress key;
        bool consumed;
        bool on;
    } const steps[] = {
        { juce::KeyPress (juce::KeyPress::downKey), false, false },
        { juce::KeyPress (juce::KeyPress::upKey), true, true },
        { juce::KeyPress (juce::KeyPress::upKey), false, true },
        { juce::KeyPress (juce::KeyPress::spaceKey), false, true },
        { juce::KeyPress (juce::KeyPress::returnKey), true, false },
        { juce::KeyPress ('m'), false, false },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.key.getTextDescription());
        EXPECT_EQ (TestGui::PressKey (window, s.key), s.consumed);
        EXPECT_EQ (toggle->GetButtonState(), s.on);
        EXPECT_EQ (Received(), s.consumed ? Codes { PRESSED } : Codes {});
    }

    // A disabled button must let even an allowed key pass unconsumed.
    toggle->setEnabled (false);
    EXPECT_FALSE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST_F (ToggleWindow, HoverAndPressShowInLabelsColouredByState)
{
    toggle->SetTextColours (0xFF9AA1AB, 0xFFE6E8EB, 0xFFF2A93B, 0xFF4FB3E8);
    TestGui::MoveMouse (*toggle, { 5, 35 });
    EXPECT_TRUE (toggle->IsMouseOverButton());
    // The button spans x 10 to 79 and y 10 to 49 in the window, so (150, 80) is clear of it and
    // ends the hover.
    TestGui::MoveMouse (window, { 150, 80 });
    EXPECT_FALSE (toggle->IsMouseOverButton());

    // There was no Focus() before, so this first click selects the button. It misses the image,
    // hence no press code follows.
    TestGui::Click (*toggle, { 5, 35 });
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_SELECTED });
}

//==============================================================================
TEST (QORToggleButtonPicture, OnAndOffWithLegendsAndStateColours)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    const auto font = skin.Font (SkinAsset::sansFont, 11.0f);

    std::vector<juce::Image> pictures;
    // Both states use the same pair of images, so the differences between the pictures come from
    // the button's state and not from its artwork.
    const auto face = ControlImages::Switch (40, 20, false), lit = ControlImages::Switch (40, 20, true);

    // Each pass adds two finished images, one per layout, so the buttons can be destroyed at the
    // end of the pass while their pictures stay.
    for (auto on : { false, true })
    {
        // A rocker with legends on both sides and a caption coloured by state.
        juce::Rectangle<int> bounds (0, 0, 110, 40);
        QORToggleButton rocker (bounds, juce::Rectangle<int> (35, 2, 40, 20), face, lit);
        rocker.SetLabelInfo ({ 0, 25, 110, 14 }, juce::Justification::centred, &font, ControlImages::text.getARGB(),
                             11.0f, "Hi Cut");
        rocker.SetTextColours (ControlImages::secondaryText.getARGB(), ControlImages::text.getARGB(),
                               ControlImages::accent.getARGB(), ControlImages::text.getARGB());
        rocker.SetOffLabel ({ 0, 2, 32, 20 }, juce::Justification::centredRight, &font,
                            ControlImages::secondaryText.getARGB(), 11.0f, "Off");
        rocker.SetOnLabel ({ 78, 2, 32, 20 }, juce::Justification::centredLeft, &font, ControlImages::text.getARGB(),
                           11.0f, "On");
        // The state is set without publishing, since only the look matters here.
        rocker.SetButtonState (on, false);
        pictures.push_back (TestGui::PaintComponent (rocker, 110, 40));

        // A single-line switch with a modifier edge and a filled background.
        juce::Rectangle<int> line (0, 0, 120, 28);
        QORToggleButton single (line, juce::Rectangle<int> (2, 2, 40, 20), face, lit);
        single.SetLabelInfo ({ 46, 0, 72, 24 }, juce::Justification::centredLeft, &font, ControlImages::text.getARGB(),
                             11.0f, "Pre Delay");
        // The bar starts at y 24, below the image's end at 2 + 20 = 22, so the two do not overlap.
        single.SetModifierImage (4, 24, ControlImages::Bar (36, 2, ControlImages::hairline),
                                 ControlImages::Bar (36, 2, ControlImages::modifier));
        single.SetHasModifier (true);
        single.SetModifierState (on);
        single.FillBackground (true, 0xFF24272D);
        single.SetButtonState (on, false);
        pictures.push_back (TestGui::PaintComponent (single, 120, 28));
    }

    const auto row = ControlImages::Row (pictures);
    // The finished row is written out ahead of the comparison, which leaves a picture to inspect
    // if the two differ.
    EXPECT_TRUE (TestGui::WriteScreenshot (row, "QORToggleButton").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (row, "ui/toolkit/widgets/controls/reference/QORToggleButton.png"));
}
