// The running program's window under the user's own input: pointer and keys through the display server, so that
// the window system's focus, the framework's reading of the display and the program's wake all take part.

#include "RunningApplication.h"

#include "app/Xj5ContentComponent.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/XlibCalls.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/shell/views/PreferencesView.h"
#include "ui/shell/views/PresetPickerView.h"
#include "ui/toolkit/JuceUserPrompt.h"
#include "ui/toolkit/dialogs/GenericDialogContent.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

#include <gtest/gtest.h>

using namespace AppTest;

namespace
{
    ControlUnitContent& StripOf (RunningApplication& run)
    {
        return *dynamic_cast<ControlUnitContent*> (run.window().GetContentComponent()->GetStrip());
    }

    void* NativeWindowOf (juce::Component& component)
    {
        auto* peer = component.getPeer();
        return peer != nullptr ? peer->getNativeHandle() : nullptr;
    }

    // A click of the user's at the centre of `target`, through the display.
    bool ClickThroughDisplay (juce::Component& target)
    {
        auto& top = *target.getTopLevelComponent();
        const auto centre = top.getLocalPoint (&target, target.getLocalBounds().getCentre());
        return TestGui::ClickOnDisplay (NativeWindowOf (top), centre);
    }

    juce::Component* ChildNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;
        return nullptr;
    }

    // What the display shows of the program's top-level window that holds `component`.
    void WriteShownWindow (juce::Component& component, const juce::String& name)
    {
        auto& top = *component.getTopLevelComponent();
        TestGui::WriteScreenshot (TestGui::ReadWindowPixels (NativeWindowOf (top), top.getLocalBounds()), name);
    }

    // The user's steps, each taken once the program shows what it waits for and the hand has moved on for the
    // step's pause. A timer takes them, so they go on inside the modal loops of the program's dialogs.
    class UserSteps : private juce::Timer
    {
    public:
        struct Step
        {
            juce::String what;
            std::function<bool()> ready;
            std::function<bool()> act; // false: the display refused the input
            int pauseMs = 200;
        };

        explicit UserSteps (std::vector<Step> steps) : m_steps (std::move (steps)) { startTimer (20); }

        bool Done() const { return m_next == m_steps.size() || m_failed; }
        // Empty when every step was taken; otherwise the step the user waited at.
        juce::String Stuck() const
        {
            if (m_next == m_steps.size())
                return {};
            return (m_failed ? "the display refused: " : "waited for: ") + m_steps[m_next].what;
        }

    private:
        void timerCallback() override
        {
            if (Done())
                return stopTimer();
            auto& step = m_steps[m_next];
            const auto now = juce::Time::getMillisecondCounter();
            if (! step.ready())
            {
                m_readySince = 0;
                return;
            }
            if (m_readySince == 0)
                m_readySince = now;
            if (now - m_readySince < (juce::uint32) step.pauseMs)
                return;
            m_readySince = 0;
            ++m_next;
            m_failed = ! step.act();
        }

        std::vector<Step> m_steps;
        size_t m_next = 0;
        juce::uint32 m_readySince = 0;
        bool m_failed = false;
    };

    ::testing::AssertionResult TakeSteps (std::vector<UserSteps::Step> steps)
    {
        UserSteps user (std::move (steps));
        TestGui::RunMessageLoopUntil ([&] { return user.Done(); });
        if (const auto stuck = user.Stuck(); stuck.isNotEmpty())
            return ::testing::AssertionFailure() << stuck;
        return ::testing::AssertionSuccess();
    }

    juce::Component* ModalWindow()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && modal->isShowing() && NativeWindowOf (*modal) != nullptr ? modal : nullptr;
    }

    juce::Button* ButtonTitled (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child);
                button != nullptr && button->getButtonText() == text)
                return button;
            if (auto* found = ButtonTitled (*child, text))
                return found;
        }
        return nullptr;
    }

    // The program's own message boxes (the framework's), as installed, in the script's place.
    struct InstalledBoxes : JuceUserPrompt
    {
        InstalledBoxes() : previous (UserPrompt::install (this)) {}
        ~InstalledBoxes() override { UserPrompt::install (previous); }
        UserPrompt* previous;
    };

    // Waits for an alert of the program's and clicks its OK, through the display.
    UserSteps::Step AlertClosedWithOk (const char* screenshot)
    {
        return { "the alert", [] { return ModalWindow() != nullptr && ButtonTitled (*ModalWindow(), "OK") != nullptr; },
                 [screenshot]
                 {
                     WriteShownWindow (*ModalWindow(), screenshot);
                     return ClickThroughDisplay (*ButtonTitled (*ModalWindow(), "OK"));
                 },
                 300 };
    }

    bool WindowHoldsTheKeys (RunningApplication& run)
    {
        return TestGui::HoldsKeyboardFocus (NativeWindowOf (run.window()));
    }
} // namespace

// Preferences and the About box opened and closed, then the picker: its Escape closes it without a choice.
TEST (WindowInputApp, ThePickerOpenedAfterTheAboutBoxTakesTheKeys)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* content = run.window().GetContentComponent();
    auto* preferences = content->GetPreferences();
    auto* picker = content->GetPresetPicker();
    auto* logo = ChildNamed (StripOf (run), "logoButton");
    ASSERT_NE (logo, nullptr);

    const auto aboutShown = [&]
    {
        auto* modal = ModalWindow();
        return modal != nullptr && dynamic_cast<juce::DialogWindow*> (modal) != nullptr;
    };
    bool keysInPicker = false;
    const auto key = [] (const char* name, bool control = false)
    { return [=] { return TestGui::PressKeyOnDisplay (name, control); }; };

    ASSERT_TRUE (TakeSteps ({
        { "the main window", [&] { return run.window().isShowing() && ModalWindow() == nullptr; }, key ("p", true) },
        { "Preferences", [&] { return preferences->isVisible(); }, key ("Escape") },
        { "Preferences closed", [&] { return ! preferences->isVisible(); },
          [&] { return ClickThroughDisplay (*logo); } },
        { "the About box", aboutShown,
          [&]
          {
              WriteShownWindow (*ModalWindow(), "app-about-box-before-the-picker");
              auto* close = dynamic_cast<GenericDialogContent*> (
                  dynamic_cast<juce::DialogWindow*> (ModalWindow())->getContentComponent());
              return close != nullptr && ClickThroughDisplay (*close->GetCloseButton());
          } },
    }));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ModalWindow() == nullptr; }));

    // No window manager gives the keys back: the window left takes them, before the user's next key.
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return WindowHoldsTheKeys (run); }))
        << "the display's keys went nowhere when the About box closed";

    ASSERT_TRUE (TakeSteps ({
        { "the About box closed", [&] { return true; }, key ("p") },
        { "the picker", [&] { return picker->isVisible(); },
          [&]
          {
              WriteShownWindow (*picker, "app-picker-after-the-about-box");
              keysInPicker = picker->hasKeyboardFocus (true);
              return TestGui::PressKeyOnDisplay ("Escape");
          },
          500 },
    }));

    EXPECT_TRUE (keysInPicker) << "the keys went to "
                               << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                                       ? typeid (*juce::Component::getCurrentlyFocusedComponent()).name()
                                       : "nothing");

    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ! picker->isVisible(); })) << "Escape left the picker open";
    WriteShownWindow (*picker, "app-picker-closed-by-escape");
}

// A preset-and-cabinet bundle imported, its message closed with OK, and a second later the strip's Save: the
// bundle's save dialog opens.
TEST (WindowInputApp, AfterAnAlertTheWindowTakesTheUsersClick)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    RunningApplication run;
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return run.connected(); }, RunningApplication::connectionPatienceMs));
    auto* bundleDialog = run.window().GetContentComponent()->GetBundleSave();
    auto* save = StripOf (run).GetSaveButton();
    ASSERT_NE (save, nullptr);

    // The program's own message boxes, as installed.
    InstalledBoxes boxes;
    auto* sequencer = PresetManager::getInstance();
    auto preset = SimulatedXJ5::presetStream (0, 0, SimulatedXJ5::presetValues (300, "BUNDLE"));
    auto cabinet = SimulatedXJ5::cabinetStream (150, SimulatedXJ5::cabinetWords (150));
    ASSERT_TRUE (sequencer->PresetBundle_Import (127, 127, 0b0001, { &preset, &cabinet }));

    ASSERT_TRUE (TakeSteps ({ AlertClosedWithOk ("app-alert-before-a-click") }));
    ASSERT_TRUE (TestGui::RunMessageLoopUntil ([&] { return ModalWindow() == nullptr; }));

    // No window manager gives the keys back: the window left takes them, before the user's click.
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return WindowHoldsTheKeys (run); }))
        << "the display's keys went nowhere when the alert closed";

    ASSERT_TRUE (TakeSteps (
        { { "a second after the alert", [&] { return true; }, [&] { return ClickThroughDisplay (*save); }, 1000 } }));

    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return bundleDialog->isVisible(); }))
        << "the Save after the alert did nothing";
    WriteShownWindow (*bundleDialog, "app-save-clicked-after-an-alert");
}
