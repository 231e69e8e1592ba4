#include "app/MainAppWindow.h"
#include "app/RunningApplication.h"
#include "app/Xj5ContentComponent.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/XlibCalls.h"
#include "ui/editors/effect/EffectEditorContent.h"

#include <gtest/gtest.h>

using namespace AppTest;

namespace
{
    constexpr int tolerance = 8;

    // What the display shows of `window` in `area` (the window's own coordinates).
    juce::Image Shown (juce::Component& window, juce::Rectangle<int> area)
    {
        auto* peer = window.getPeer();
        return peer != nullptr ? TestGui::ReadWindowPixels (peer->getNativeHandle(), area) : juce::Image();
    }

    juce::Image FreshPaint (juce::Component& window, juce::Rectangle<int> area)
    {
        return window.createComponentSnapshot (area, true, 1.0f).convertedToFormat (juce::Image::RGB);
    }

    bool ShowsItsOwnPaint (juce::Component& window, juce::Rectangle<int> area)
    {
        return TestGui::DifferingPixels (Shown (window, area), FreshPaint (window, area), tolerance) == 0;
    }
} // namespace

// On a display without a compositor, a window that closes uncovers what lies below; that area is drawn again only
// when the program reads the display's word that it was uncovered.
TEST (Application, AnAlertClosedOverTheEmptyEditorPaneLeavesNothingOfItDrawn)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    auto& window = run.window();
    auto* editor = dynamic_cast<EffectEditorContent*> (window.GetContentComponent()->GetEffectEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->GetEffectNameText(), "(Nothing Selected)");
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ShowsItsOwnPaint (window, window.getLocalBounds()); }));

    // The program's alerts are the framework's message boxes, centred on the window's middle: here over the pane.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "XJ5-Edit",
                                            "The block cannot be inserted here.", "OK", editor);
    juce::Component::SafePointer<juce::Component> alert (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (alert.getComponent(), nullptr);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ShowsItsOwnPaint (*alert, alert->getLocalBounds()); }));
    const auto area = window.getLocalArea (nullptr, alert->getScreenBounds());
    ASSERT_TRUE (editor->getScreenBounds().intersects (alert->getScreenBounds()));
    TestGui::WriteScreenshot (Shown (*alert, alert->getLocalBounds()), "app-alert-over-the-empty-pane");

    // Its OK button, as the user clicks it.
    alert->exitModalState (1);
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return alert == nullptr; }));

    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ShowsItsOwnPaint (window, area); }));
    TestGui::WriteScreenshot (Shown (window, area), "app-alert-closed-over-the-empty-pane");
}
