/*
 * Tests a QORDrawableButton in two ways: directly, for its label, alpha, device values and
 * scaling, and inside a window, for its reaction to the mouse. MakeButton() sets up images,
 * bounds, label and colours in the order the button needs, and the ButtonWindow fixture shows that
 * button and counts its clicks. Label colour, button state, click count and recorded menus
 * together tell which effects a mouse action had, since a press can colour the label without
 * counting as a click.
 */
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"
#include "support/gui/MessagePump.h"
#include "support/gui/RecordingMenuPresenter.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/ControlImages.h"

#include <gtest/gtest.h>

namespace
{
    const int left = juce::ModifierKeys::leftButtonModifier;
    const int right = juce::ModifierKeys::rightButtonModifier;

    // Made as the skin factory makes it: eight images stretched over the button, a label over them.
    std::unique_ptr<QORDrawableButton> MakeButton()
    {
        auto button = std::make_unique<QORDrawableButton> ("Save", juce::DrawableButton::ImageStretched);
        juce::DrawableImage up (ControlImages::Field (80, 24, ControlImages::face)),
            over (ControlImages::Field (80, 24, ControlImages::faceHover)),
            down (ControlImages::Field (80, 24, ControlImages::facePressed));
        // The order is normal, over, down and disabled, first for the button off and then for it
        // on. A button that is on shows the pressed face throughout, and a disabled one the normal
        // face. The drawables are copied, so the local ones may end with this function.
        button->setImages (&up, &over, &down, &up, &down, &down, &down, &up);
        // Has to come before SetLabelInfo(), because a label area without a size takes the
        // button's current one.
        button->setBounds (10, 10, 80, 24);
        button->SetLabelInfo ({}, juce::Justification::centred, nullptr, ControlImages::secondaryText.getARGB(), 12.0f);
        // The colours are for rest, mouse over and pressed, in that order.
        button->SetTextColours (ControlImages::secondaryText.getARGB(), ControlImages::text.getARGB(),
                                ControlImages::accent.getARGB());
        // Has to follow SetLabelInfo(), which makes the label. Text set earlier is dropped.
        button->SetLabelText ("Save");
        return button;
    }

    // Needs a button on which SetLabelInfo() has been called, as GetLabel() is null before that.
    juce::Colour LabelColour (const QORDrawableButton& button)
    {
        return button.GetLabel()->findColour (juce::Label::textColourId);
    }

    // The window is declared before the button, so the button is destroyed first and leaves a
    // window that still exists.
    struct ButtonWindow : ::testing::Test
    {
        ButtonWindow()
        {
            window.addAndMakeVisible (*button);
            button->onClick = [this] { ++clicks; };
        }

        // In the button's own coordinates, as the mouse helpers take them: (40, 12) for the 80 by
        // 24 button.
        juce::Point<int> Centre() const { return button->getLocalBounds().getCentre(); }

        TestGui::TestWindow window { 200, 80 };
        std::unique_ptr<QORDrawableButton> button = MakeButton();
        int clicks = 0;
    };

    // The table is handed over without a length, so the QOR_MENU_END entry has to stay last. It
    // does not become a menu item.
    const QOR_MENU_HELPER commands[] = {
        { 21, "Rename", "", "", true, false },
        { 22, "Delete", "", "", true, false },
        { QOR_MENU_END, "", "", "", true, false },
    };
} // namespace

TEST (QORDrawableButton, TheLabelTakesTheButtonsSizeFontAndOneColourForAllStates)
{
    QORDrawableButton button ("b", juce::DrawableButton::ImageStretched);
    button.setSize (80, 24);
    button.SetLabelText ("ignored");
    // There is no label yet, so the text above went nowhere and did not create one.
    EXPECT_EQ (button.GetLabel(), nullptr);

    const juce::Font font (14.0f, juce::Font::bold);
    button.SetLabelInfo ({ 4, 2, 0, 0 }, juce::Justification::centredLeft, &font, ControlImages::accent.getARGB(),
                         11.0f);
    ASSERT_NE (button.GetLabel(), nullptr);
    const auto& label = *button.GetLabel();
    EXPECT_EQ (label.getName(), "label");
    // The position (4, 2) is kept, and the size of zero is replaced by the button's 80 by 24.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (4, 2, 80, 24));
    // The separate size of 11 wins over the font's own 14, while its bold style is kept.
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 11.0f);
    EXPECT_TRUE (label.getFont().isBold());
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (LabelColour (button), ControlImages::accent);
    // Start as the opposite of what is expected, so the checks fail if the call does not fill them
    // in.
    bool self = true, children = false;
    label.getInterceptsMouseClicks (self, children);
    // The label lets the mouse through. Otherwise it would cover the button and take its clicks.
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    button.SetLabelInfo ({ 0, 0, 40, 10 }, juce::Justification::centred, nullptr, ControlImages::text.getARGB(), 9.0f);
    // The label is made once.
    int labels = 0;
    for (auto* child : button.getChildren())
        labels += child->getName() == "label" ? 1 : 0;
    EXPECT_EQ (labels, 1);
    // An area that has a size is used as given, and the second call moves the existing label.
    EXPECT_EQ (button.GetLabel()->getBounds(), juce::Rectangle<int> (0, 0, 40, 10));

    button.SetLabelText ("Load");
    EXPECT_EQ (button.GetLabel()->getText(), "Load");
}

TEST (QORDrawableButton, EnablingWithAlphaDimsTheDisabledButton)
{
    QORDrawableButton button ("b", juce::DrawableButton::ImageStretched);
    button.setEnabled (false, true);
    EXPECT_FALSE (button.isEnabled());
    EXPECT_NEAR (button.getAlpha(), 0.3f, 0.01f); // alpha is kept in 8 bits
    button.setEnabled (true, true);
    EXPECT_FLOAT_EQ (button.getAlpha(), 1.0f);
    // The alpha was put back to 1 just above, and disabling without the flag leaves it there.
    button.setEnabled (false, false);
    EXPECT_FLOAT_EQ (button.getAlpha(), 1.0f);
}

TEST (QORDrawableButton, ADeviceValueShowsTheButtonPressedOrNormal)
{
    auto button = MakeButton();
    button->UpdateControl (1, 0, {});
    EXPECT_EQ (button->getState(), juce::Button::buttonDown);
    EXPECT_EQ (button->GetValue(), 1);
    button->UpdateControl (0, 0, {});
    EXPECT_EQ (button->getState(), juce::Button::buttonNormal);
    EXPECT_EQ (button->GetValue(), 0);
}

TEST (QORDrawableButton, ScalesByATransformOnlyWhenAsked)
{
    auto button = MakeButton();
    button->SetScalingFactor (1.5, false);
    EXPECT_TRUE (button->getTransform().isIdentity());
    button->SetScalingFactor (1.5, true);
    EXPECT_EQ (button->getTransform(), juce::AffineTransform::scale (1.5f));
    juce::Rectangle<int> bounds;
    button->GetDefaultBounds (bounds);
    // The transform scales only what is shown. The design bounds stay unscaled.
    EXPECT_EQ (bounds, juce::Rectangle<int> (10, 10, 80, 24));
}

//==============================================================================
TEST_F (ButtonWindow, TheLabelColourFollowsEnterPressAndExitButNotTheRelease)
{
    EXPECT_EQ (LabelColour (*button), ControlImages::secondaryText);

    TestGui::MoveMouse (*button);
    EXPECT_EQ (LabelColour (*button), ControlImages::text);
    EXPECT_EQ (button->GetValue(), 1); // over

    TestGui::PressMouse (*button, Centre());
    EXPECT_EQ (LabelColour (*button), ControlImages::accent);
    TestGui::ReleaseMouse (*button, Centre());
    // The release leaves the pressed colour in place. It lasts until the mouse leaves the button.
    EXPECT_EQ (LabelColour (*button), ControlImages::accent);
    EXPECT_EQ (clicks, 1);

    // In window coordinates, outside the button, which covers x from 10 to 90 and y from 10 to 34.
    TestGui::MoveMouse (window, { 150, 60 });
    EXPECT_EQ (LabelColour (*button), ControlImages::secondaryText);
    EXPECT_EQ (button->GetValue(), 0);
}

TEST_F (ButtonWindow, WithTheRightButtonOffRightClicksOnlyColourTheLabel)
{
    // The first flag is for the left mouse button, the second for the right.
    button->SetMouseButtonButtonClick (true, false);

    TestGui::PressMouse (*button, Centre(), right);
    EXPECT_EQ (LabelColour (*button), ControlImages::accent);
    // Focus came with a press that does not count: over, not pressed.
    EXPECT_EQ (button->getState(), juce::Button::buttonOver);
    TestGui::ReleaseMouse (*button, Centre());
    EXPECT_EQ (clicks, 0);

    TestGui::Click (*button, Centre(), left);
    EXPECT_EQ (clicks, 1);
}

TEST_F (ButtonWindow, WithOnlyTheRightButtonLeftClicksAreIgnored)
{
    button->SetMouseButtonButtonClick (false, true);
    TestGui::Click (*button, Centre(), left);
    EXPECT_EQ (clicks, 0);
    TestGui::Click (*button, Centre(), right);
    EXPECT_EQ (clicks, 1);
}

TEST_F (ButtonWindow, APopupMenuClickShowsTheCommandMenuAtTheMouseAndStillClicks)
{
    // Takes the place of real menus and keeps each one shown, so the test can read its items and
    // options.
    TestGui::RecordingMenuPresenter menus;

    TestGui::Click (*button, Centre(), right);
    EXPECT_TRUE (menus.shown.empty());
    // Without a command menu a right click is a plain click. Both mouse buttons count unless
    // SetMouseButtonButtonClick() says otherwise.
    EXPECT_EQ (clicks, 1);

    button->SetContextMenu (commands, nullptr);
    TestGui::Click (*button, { 5, 6 }, left);
    EXPECT_TRUE (menus.shown.empty());

    TestGui::Click (*button, { 5, 6 }, right);
    ASSERT_EQ (menus.shown.size(), 1u);
    using Item = TestGui::RecordingMenuPresenter::Item;
    EXPECT_EQ (menus.Items (menus.Last().menu),
               (std::vector<Item> { { 21, "Rename", true, false }, { 22, "Delete", true, false } }));
    // The menu is placed in screen coordinates, so the point inside the button has to be
    // converted.
    EXPECT_EQ (menus.Last().options.getTargetScreenArea().getPosition(),
               button->localPointToGlobal (juce::Point { 5, 6 }));
    // One click before the menu was set, the left click and the right click that opened the menu:
    // showing it does not swallow the click.
    EXPECT_EQ (clicks, 3);

    button->SetContextMenu (nullptr, nullptr);
    TestGui::Click (*button, Centre(), right);
    // Still the one menu from before, as a null table takes the menu away.
    EXPECT_EQ (menus.shown.size(), 1u);
}
