#include "app/HoverTooltips.h"

#include "support/gui/MessagePump.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int tipDelayMs = 1250;

    // A window holding one button with a tip. It takes the keyboard focus as the program's windows do when
    // they open.
    struct TipWindow
    {
        TipWindow()
        {
            button.setTooltip ("Saves the preset");
            button.setBounds (20, 20, 120, 40);
            window.addAndMakeVisible (button);
            window.setWantsKeyboardFocus (true);
            window.grabKeyboardFocus();
        }

        TestGui::TestWindow window { 200, 100 };
        juce::TextButton button { "Save" };
    };

    // A point off the button's centre: the tip is not shown where the last click of another test was made.
    const juce::Point<int> onTheButton { 13, 9 };

    void LeaveWindow (juce::Component& window)
    {
        TestGui::MoveMouse (window, { -40, -40 });
    }
} // namespace

TEST (HoverTooltips, TheTooltipWindowLivesOnlyWhileThePointerIsOverOneOfTheProgramsWindows)
{
    TipWindow first;
    LeaveWindow (first.window);
    HoverTooltips tips (tipDelayMs);
    EXPECT_EQ (tips.GetWindow(), nullptr);

    TestGui::MoveMouse (first.button, onTheButton);
    EXPECT_NE (tips.GetWindow(), nullptr);

    // Between two components of a window, and from one window to another opened since, it stays.
    TestGui::MoveMouse (first.window, { 5, 5 });
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_NE (tips.GetWindow(), nullptr);

    TipWindow second;
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    LeaveWindow (first.window);
    TestGui::MoveMouse (second.button, onTheButton);
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_NE (tips.GetWindow(), nullptr);

    LeaveWindow (second.window);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return tips.GetWindow() == nullptr; }));

    // A window opened while the pointer is elsewhere is watched too.
    TipWindow third;
    ASSERT_TRUE (TestGui::DispatchPendingMessages());
    EXPECT_EQ (tips.GetWindow(), nullptr);
    TestGui::MoveMouse (third.button, onTheButton);
    EXPECT_NE (tips.GetWindow(), nullptr);
}

TEST (HoverTooltips, ATipAppearsNoSoonerThanItsDelayAfterThePointerArrivesAndGoesWithThePointer)
{
    TipWindow shown;
    LeaveWindow (shown.window);
    HoverTooltips tips (tipDelayMs);

    const auto arrived = juce::Time::getMillisecondCounter();
    TestGui::MoveMouse (shown.button, onTheButton);
    ASSERT_NE (tips.GetWindow(), nullptr);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return tips.GetWindow()->isVisible(); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - arrived, (juce::uint32) tipDelayMs);

    LeaveWindow (shown.window);
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return tips.GetWindow() == nullptr; }));
}
