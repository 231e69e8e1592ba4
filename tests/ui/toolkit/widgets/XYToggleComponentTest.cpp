/*
 * Exercises an XYToggleComponent built from a small skin made in memory, and checks its size, its
 * pictures and the change codes it posts. The XYSwitch fixture draws two badge images, describes
 * the X/Y section, loads the skin and only then builds the control from the loaded engine. A
 * Recorder listens to the control and stores the code read at each callback. Tests act through
 * clicks, keys and focus, then drain the codes with Take(), which also serves to drop leftovers
 * before the step under test. In these checks code 1 means focus gained by Tab or click, 2 a flip
 * and 3 a request for the menu.
 */
#include "ui/toolkit/widgets/XYToggleComponent.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestSkin.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    namespace CA = SkinControlAttribute;
    namespace WA = SkinWidgetAttribute;
    namespace W = SkinChromeWidget;

    // Both colours are opaque, so a pixel inside a badge can be compared with them exactly.
    constexpr juce::uint32 accent = 0xFFF2A93B;
    constexpr juce::uint32 modifier = 0xFF4FB3E8;
    constexpr int right = juce::ModifierKeys::rightButtonModifier;

    // A tile of the state's badge colour with its letter.
    void Badge (TestGui::TestSkin& skin, const char* file, juce::uint32 colour, const char* letter)
    {
        skin.AddImage (file, 40, 24,
                       [&] (juce::Graphics& g)
                       {
                           g.setColour (juce::Colour (colour));
                           // The half-pixel inset and the round corners leave blended edge pixels.
                           // Tests therefore sample at (3, 12), which lies in the flat fill and to
                           // the left of the centred letter.
                           g.fillRoundedRectangle (0.5f, 0.5f, 39.0f, 23.0f, 3.0f);
                           g.setColour (juce::Colour (0xFF1B1D21));
                           g.setFont (skin.Font (SkinAsset::sansBoldFont, 16.0f));
                           g.drawText (letter, 0, 0, 40, 24, juce::Justification::centred);
                       });
    }

    // The X/Y section: the switch at the left, the arrow at (44, 4), a gap of four pixels between.
    void AddSection (TestGui::TestSkin& skin, bool withArrow)
    {
        auto* section = skin.Description().createNewChildElement (SkinSection::XYToggleControl);
        // The width is the arrow's left edge plus its width: 44 + 22 = 66. The height is that of
        // the switch.
        section->setAttribute (CA::controlWidth, 66);
        section->setAttribute (CA::controlHeight, 24);

        auto* toggle = section->createNewChildElement (SkinElement::Widget);
        toggle->setAttribute (SkinAttribute::name, W::XYToggle);
        toggle->setAttribute (WA::ctrlBounds, "0,0,40,24");
        toggle->setAttribute (CA::imageOn, "x.png");
        toggle->setAttribute (CA::imageOff, "y.png");

        // Without the arrow's widget the section keeps its full size, and GetArrow() returns null.
        if (withArrow)
        {
            auto* arrow = section->createNewChildElement (SkinElement::Widget);
            arrow->setAttribute (SkinAttribute::name, W::XYToggleArrow);
            arrow->setAttribute (WA::font, SkinAsset::symbolFont);
            arrow->setAttribute (WA::fontSize, "14");
            arrow->setAttribute (WA::fontColor, "FFE6E8EB");
            arrow->setAttribute (CA::positionX, 44);
            arrow->setAttribute (CA::positionY, 4);
            arrow->setAttribute (SkinAttribute::width, 22);
            arrow->setAttribute (SkinAttribute::height, 16);
            arrow->setAttribute (WA::textJustify, 36);
        }
    }

    // Keeps a reference to the control and unregisters from it on destruction, so it has to be
    // destroyed before the control.
    struct Recorder : juce::ChangeListener
    {
        explicit Recorder (XYToggleComponent& c) : control (c) { control.addChangeListener (this); }
        ~Recorder() override { control.removeChangeListener (this); }
        // The callback carries no code of its own, so the code is read from the control while the
        // message is being handled.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (control.getChangeCode()); }

        // The codes received since the last call.
        std::vector<int> Take()
        {
            // Change messages wait in the message queue. Without this dispatch a code would turn
            // up in a later Take() and be blamed on the wrong step.
            TestGui::DispatchPendingMessages();
            // Moves the codes out and leaves an empty vector, so no code is reported twice.
            return std::exchange (codes, {});
        }

        XYToggleComponent& control;
        std::vector<int> codes;
    };

    struct XYSwitch : ::testing::Test
    {
        // Images and section have to be in the skin before Load(), and the engine has to be loaded
        // before the control asks it for its layout.
        explicit XYSwitch (bool withArrow = true)
        {
            Badge (skin, "x.png", accent, "X");
            Badge (skin, "y.png", modifier, "Y");
            AddSection (skin, withArrow);
            // ASSERT_TRUE returns from the function and cannot be used in a constructor, so a
            // failed load is recorded here and the set-up goes on.
            EXPECT_TRUE (skin.Load().wasOk());
            control = std::make_unique<XYToggleComponent> (&skin.Engine(), 20, 8);
            recorder = std::make_unique<Recorder> (*control);
            before.setWantsKeyboardFocus (true);
            // Lies above and to the left of the control at (20, 8). Default focus traversal goes
            // by position, so Tab leads from here to the control.
            before.setBounds (0, 0, 10, 10);
            window.addAndMakeVisible (before);
            window.addAndMakeVisible (*control);
        }

        // The recorder goes first because its destructor still calls the control. The members then
        // fall in reverse order, so the control is gone before the window that shows it and the
        // skin whose engine it was given.
        ~XYSwitch() override { recorder.reset(); }

        TestGui::TestSkin skin;
        TestGui::TestWindow window { 100, 40 };
        juce::Component before; // the focus stop before the switch
        std::unique_ptr<XYToggleComponent> control;
        std::unique_ptr<Recorder> recorder;
    };

    // TEST_F needs a fixture that can be built without arguments, so the choice of leaving out the
    // arrow is fixed in a subclass.
    struct XYSwitchWithoutArrow : XYSwitch
    {
        XYSwitchWithoutArrow() : XYSwitch (false) {}
    };
} // namespace

TEST_F (XYSwitch, TakesItsSizeFromTheSkinAndShowsTheStateAndTheArrow)
{
    // The position comes from the constructor arguments, the size from the skin section.
    EXPECT_EQ (control->getBounds(), juce::Rectangle<int> (20, 8, 66, 24));
    juce::Rectangle<int> design;
    control->GetDefaultBounds (design);
    EXPECT_EQ (design, control->getBounds());
    ASSERT_NE (control->GetToggle(), nullptr);
    ASSERT_NE (control->GetArrow(), nullptr);
    EXPECT_EQ (control->GetToggle()->getName(), "XYToggle");
    EXPECT_EQ (control->GetArrow()->getText(), juce::String::charToString ((juce::juce_wchar) 214));

    control->SetButtonState (true);
    const auto x = TestGui::PaintComponent (*control, 66, 24);
    control->SetButtonState (false);
    const auto y = TestGui::PaintComponent (*control, 66, 24);

    // Two pictures of 24 pixels with a gap of 4 make the height of 52, so the second starts at y =
    // 28. The file is written at three times the size, 198 by 156.
    juce::Image sheet (juce::Image::ARGB, 66, 52, true);
    {
        // The inner scope ends the Graphics before the sheet is rescaled and written.
        juce::Graphics g (sheet);
        g.drawImageAt (x, 0, 0);
        g.drawImageAt (y, 0, 28);
    }
    TestGui::WriteScreenshot (sheet.rescaled (198, 156), "XYToggle");

    EXPECT_EQ (x.getPixelAt (3, 12).getARGB(), accent);
    EXPECT_EQ (y.getPixelAt (3, 12).getARGB(), modifier);
    // The shape of the glyph depends on the font, so this only asks that something is painted in
    // the arrow's area.
    EXPECT_GT (TestGui::LargestAlpha (x, { 44, 4, 22, 16 }), 0); // the arrow glyph
    EXPECT_TRUE (recorder->Take().empty());                      // setting the state posts nothing
}

// The cases share one control and build on each other. The state starts as true, the first left
// click makes it false, the three menu clicks leave it false and the last left click brings back
// true. A case moved or added in between changes the expected states after it.
TEST_F (XYSwitch, ClicksOnTheSwitchAndTheArrowBecomeCodes)
{
    auto& toggle = *control->GetToggle();
    auto& arrow = *control->GetArrow();
    control->SetButtonState (true);

    struct Case
    {
        const char* what;
        juce::Component* target;
        int buttons;
        std::vector<int> codes;
        bool stateAfter;
    } const cases[] = {
        { "left click flips", &toggle, juce::ModifierKeys::leftButtonModifier, { 2 }, false },
        { "right click asks for the menu and does not flip", &toggle, right, { 3 }, false },
        { "arrow click asks for the menu", &arrow, juce::ModifierKeys::leftButtonModifier, { 3 }, false },
        { "arrow right click asks for the menu", &arrow, right, { 3 }, false },
        { "left click flips back", &toggle, juce::ModifierKeys::leftButtonModifier, { 2 }, true },
    };

    recorder->Take();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The point is relative to the target and lies inside both the 40 by 24 switch and the 22
        // by 16 arrow.
        TestGui::Click (*c.target, { 10, 8 }, c.buttons);
        const auto codes = recorder->Take();
        // Focus moved by the click is a code too, but it is not what this case is about.
        std::vector<int> withoutFocus;
        // If a click delivers { 1, 2 }, for example, { 2 } is left to compare.
        for (auto code : codes)
            if (code != 1)
                withoutFocus.push_back (code);
        EXPECT_EQ (withoutFocus, c.codes);
        EXPECT_EQ (toggle.GetButtonState(), c.stateAfter);
    }
}

TEST_F (XYSwitch, FocusByTabOrClickPostsCodeOneButFocusFromCodeDoesNot)
{
    control->grabKeyboardFocus();
    EXPECT_TRUE (control->hasKeyboardFocus (false));
    EXPECT_TRUE (recorder->Take().empty());

    // Moves the focus away again, and the Take() after it drops whatever that posts, so that the
    // next list holds only what Tab causes.
    TestGui::GiveFocus (before);
    recorder->Take();
    TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_TRUE (control->hasKeyboardFocus (false));
    EXPECT_EQ (recorder->Take(), std::vector<int> { 1 });

    TestGui::GiveFocus (before);
    recorder->Take();
    // The switch ends at x = 40 and the arrow starts at 44, so x = 42 hits the control itself and
    // not a child.
    TestGui::Click (*control, { 42, 12 }); // the gap between the switch and the arrow
    EXPECT_TRUE (control->hasKeyboardFocus (false));
    EXPECT_EQ (recorder->Take(), std::vector<int> { 1 });
}

TEST_F (XYSwitch, ReturnOnTheControlAsksForTheMenuAndIsLeftForTheEditor)
{
    control->grabKeyboardFocus();
    recorder->Take();
    // The key counts as not handled although the menu code is posted, so a parent can still act on
    // Return.
    EXPECT_FALSE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (recorder->Take(), std::vector<int> { 3 });

    // On the switch itself Return flips it; Space does nothing.
    auto& toggle = *control->GetToggle();
    toggle.grabKeyboardFocus();
    const bool state = toggle.GetButtonState();
    recorder->Take();
    TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::spaceKey));
    EXPECT_EQ (toggle.GetButtonState(), state);
    TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_NE (toggle.GetButtonState(), state);
    // Covers both key presses: Space added no code, and Return on the switch did not also post the
    // control's menu code.
    EXPECT_EQ (recorder->Take(), std::vector<int> { 2 });

    control->setEnabled (false);
    control->grabKeyboardFocus();
    recorder->Take();
    // Called directly, so the result does not depend on where the focus is: the control's own key
    // handling has to ignore Return while disabled.
    control->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (recorder->Take().empty());
}

TEST_F (XYSwitchWithoutArrow, StillFlipsAndAsksForTheMenuByRightClick)
{
    EXPECT_EQ (control->GetArrow(), nullptr);
    auto& toggle = *control->GetToggle();
    recorder->Take();

    std::vector<int> codes;
    // The cast gives both list entries the type int, which the deduced initializer list needs.
    for (int buttons : { (int) juce::ModifierKeys::leftButtonModifier, right })
    {
        TestGui::Click (toggle, { 10, 8 }, buttons);
        for (auto code : recorder->Take())
            if (code != 1)
                codes.push_back (code);
    }
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ (codes, (std::vector<int> { 2, 3 }));
}
