/*
 * Checks a mixer-style slider from its arithmetic up to its drawn picture. The first tests call
 * the slider's functions directly, with no window, and compare snapping, pointer-to-thumb mapping,
 * values and key choices with tables of numbers. The windowed tests send synthetic mouse, wheel
 * and key events, then check both the thumb's position and the change codes collected by
 * Received(), which gives only what came in since it was last asked, so a table step sees its own
 * codes. The factories' pixel geometry underlies the expected numbers throughout: changing it
 * there breaks the tables. The last test compares a painted sheet with a stored reference image.
 */
#include "ui/toolkit/widgets/controls/QORSliderComponent.h"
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
    using Action = QORSliderComponent::KeyAction;
    using Keys = juce::ModifierKeys;
    // Plain integers let the case tables and loops hold key and button flags in an int field; zero
    // stands for no key held.
    constexpr int none = 0;
    constexpr int shift = Keys::shiftModifier;
    // In JUCE this flag is the Cmd key on macOS and shares its value with Ctrl on the other
    // desktop platforms.
    constexpr int cmd = Keys::commandModifier;
    constexpr int rightButton = Keys::rightButtonModifier;

    // A vertical mixer slider: the track at (18, 30), 4 px wide; a 22 px high thumb travelling from y 37 to
    // 137, its indicator in its middle; label on top, readout below.
    std::unique_ptr<QORSliderComponent>
    MakeVertical (int x = 10, int y = 10, bool withReadout = true, const juce::Font* font = nullptr)
    {
        // The first rectangle, 60 wide, applies once the slider has units and the second, 40 wide,
        // while it has none. After them come the track's corner (18, 30), the thumb's starting
        // corner (10, 137) and the two ends of its travel, 37 and 137. The travel is 100 px long,
        // so one pixel is 0.01 of the range, and the thumb starts at the bottom, which is 0.
        auto slider = std::make_unique<QORSliderComponent> (
            juce::Rectangle<int> (x, y, 60, 190), juce::Rectangle<int> (x, y, 40, 190), 18, 30, 10, 137, 37, 137,
            "Level", true, ControlImages::SliderTrack (4, 136), ControlImages::SliderThumb (20, 22),
            ControlImages::SliderThumb (20, 22, true));
        slider->SetLabelInfo ({ 0, 0, 0, 24 }, juce::Justification::centred, font, ControlImages::text.getARGB(),
                              11.0f);
        slider->SetLabelText ("Level");
        // The readout is optional because a slider without one behaves differently: GetReadout()
        // is null, text given to it is not kept, and the Return key goes unused.
        if (withReadout)
            slider->SetReadoutInfo ({ 0, 168, 40, 18 }, ControlImages::Field (40, 18), font, 11.0f,
                                    ControlImages::text.getARGB(), juce::Justification::centred, {});
        return slider;
    }

    // A horizontal slider: the thumb's x travels from 10 to 110.
    std::unique_ptr<QORSliderComponent> MakeHorizontal (int x = 10, int y = 10, const juce::Font* font = nullptr)
    {
        // Both rectangles are equal, so units would not change this slider's size. The travel is
        // again 100 px, but here it runs along x and its low end, 10, is the value 0.
        auto slider = std::make_unique<QORSliderComponent> (
            juce::Rectangle<int> (x, y, 140, 50), juce::Rectangle<int> (x, y, 140, 50), 14, 20, 10, 11, 10, 110,
            "Balance", false, ControlImages::SliderTrack (112, 4), ControlImages::SliderThumb (22, 20),
            ControlImages::SliderThumb (22, 20, true));
        slider->SetLabelInfo ({ 0, 0, 0, 12 }, juce::Justification::centredLeft, font, ControlImages::text.getARGB(),
                              11.0f);
        slider->SetLabelText ("Balance");
        return slider;
    }

    // Finds the thumb by its class among the children, since the tests have no accessor for it.
    // With no such child it falls back to the slider itself, so tests that need the button's own
    // methods cast the result and check the pointer before using it.
    juce::Component& Thumb (QORSliderComponent& slider)
    {
        for (auto* child : slider.getChildren())
            if (dynamic_cast<QORSliderButton*> (child) != nullptr)
                return *child;
        return slider;
    }

    // The pointer over the thumb's indicator when the thumb's top is at `y`.
    juce::Point<int> Indicator (int y)
    {
        // The result is in the slider's coordinates, not the thumb's: the thumb's left edge at 10
        // plus half its 20 px width gives x 20, and half its 22 px height gives the 11. For a
        // thumb at 87 the pointer is at (20, 98).
        return { 20, y + 11 };
    }

    // Puts the default vertical slider in a 200 x 320 window. The raw pointer refers to the object
    // held by the base's control member, which is set up before this member's initialiser runs,
    // and it must not be used after control lets go of the slider.
    struct SliderWindow : ControlWindow<QORSliderComponent>
    {
        SliderWindow() : ControlWindow (MakeVertical(), 200, 320) {}
        int ThumbY() { return Thumb (*slider).getY(); }
        QORSliderComponent* const slider = control.get();
    };
} // namespace

//==============================================================================
TEST (QORSliderComponentRules, SnapToDetentSplitsTheRangeIntoEqualBins)
{
    // With n detents the range 0 to 1 is cut into n equal bins, and the bins map to evenly spaced
    // outputs from 0 to 1. For 3 detents 0.4 lies in the second bin and gives 0.5. An input
    // exactly on a boundary belongs to the lower bin: 0.5 with 2 detents gives 0, while 0.5001
    // gives 1. One detent leaves only 0, and with no detents the input is merely clamped.
    struct Case
    {
        int detents;
        float in, out;
    } const cases[] = {
        { 0, 0.4f, 0.4f },    { 0, -0.5f, 0.0f },       { 0, 1.5f, 1.0f },        { 1, 0.0f, 0.0f },
        { 1, 0.7f, 0.0f },    { 1, 1.0f, 0.0f },        { 2, 0.0f, 0.0f },        { 2, 0.5f, 0.0f },
        { 2, 0.5001f, 1.0f }, { 2, 1.0f, 1.0f },        { 3, 0.0f, 0.0f },        { 3, 0.3333f, 0.0f },
        { 3, 0.34f, 0.5f },   { 3, 0.4f, 0.5f },        { 3, 0.6666f, 0.5f },     { 3, 0.67f, 1.0f },
        { 3, 1.0f, 1.0f },    { 3, 1.0f / 3.0f, 0.0f }, { 3, 2.0f / 3.0f, 0.5f }, { 3, -1.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (QORSliderComponent::SnapToDetent (c.in, static_cast<juce::uint8> (c.detents)), c.out)
            << c.detents << " detents at " << c.in;
}

TEST (QORSliderComponentRules, MoveButtonPositionPutsTheIndicatorUnderThePointerWithinTheTravel)
{
    // The cases run in order on one slider, so each starts where the last one left the thumb. The
    // first move to 48 returns true because the thumb began at 137; the same pointer again returns
    // false. Beyond either end the position is clamped, so 250 after 200 reports no move.
    auto slider = MakeVertical();
    auto& thumb = Thumb (*slider);

    // The thumb's top is the pointer minus 11, and the fraction counts upwards from the bottom:
    // pointer 147 gives 136, and (137 - 136) / 100 is 0.01.
    struct Case
    {
        int pointer;
        bool moved;
        int thumbY;
        float fraction;
    } const cases[] = {
        { 48, true, 37, 1.0f },                              // 37 + 11: the top of the travel
        { 48, false, 37, 1.0f },                             // no change
        { 0, false, 37, 1.0f },                              // beyond the top
        { 98, true, 87, 0.5f },    { 200, true, 137, 0.0f }, // the bottom (148 and beyond)
        { 250, false, 137, 0.0f }, { 149, false, 137, 0.0f }, { 147, true, 136, 0.01f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pointer);
        EXPECT_EQ (slider->MoveButtonPosition (c.pointer), c.moved);
        EXPECT_EQ (thumb.getY(), c.thumbY);
        EXPECT_FLOAT_EQ (slider->GetKnobPositionPercent(), c.fraction);
    }

    // An indicator offset of its own, and track extents that replace the travel as the pointer's range.
    slider->SetButtonIndicatorOffset (-1, 4);
    // With the indicator now 4 px below the thumb's top, pointer 41 gives 41 - 4 = 37, the top of
    // the travel. The thumb was at 136 from the last table row, hence the reported move.
    EXPECT_TRUE (slider->MoveButtonPosition (41));
    EXPECT_EQ (thumb.getY(), 37);

    // The extents are relative to the track, whose top is at 30, so 20 and 120 become 50 and 150
    // when asked for in the slider's coordinates.
    slider->SetTrackPixelExtents (20, 120); // 50 to 150 in the slider
    int low, high;
    slider->GetTrackPixelExtents (true, low, high);
    EXPECT_EQ (juce::Point<int> (low, high), juce::Point<int> (50, 150));
    slider->GetTrackPixelExtents (false, low, high);
    EXPECT_EQ (juce::Point<int> (low, high), juce::Point<int> (20, 120));
    // The pointer's place within the extents is now mapped proportionally onto the travel, and the
    // indicator offset no longer counts. Pointer 100 is halfway from 50 to 150, so the thumb goes
    // halfway from 37 to 137, to 87.
    EXPECT_TRUE (slider->MoveButtonPosition (100));
    EXPECT_EQ (thumb.getY(), 87);
    EXPECT_TRUE (slider->MoveButtonPosition (150));
    EXPECT_EQ (thumb.getY(), 137);
}

TEST (QORSliderComponentRules, AHorizontalSliderGrowsToTheRight)
{
    auto slider = MakeHorizontal();
    auto& thumb = Thumb (*slider);

    // A quarter of the 100 px travel added to its start gives x = 10 + 25 = 35. The y stays at 11,
    // because only the axis of travel moves.
    slider->SetKnobPositionPercent (0.25f);
    EXPECT_EQ (thumb.getPosition(), juce::Point<int> (35, 11));
    EXPECT_TRUE (slider->MoveButtonPosition (21 + 100)); // the indicator is 11 px in
    EXPECT_EQ (thumb.getX(), 110);
    EXPECT_FLOAT_EQ (slider->GetKnobPositionPercent(), 1.0f);

    // A negative start leaves the thumb's own travel in force: pointer 21 less the 11 px indicator
    // offset is 10, the left end, rather than a position scaled by the extents.
    slider->SetTrackPixelExtents (-1, 50);
    EXPECT_TRUE (slider->MoveButtonPosition (21));
    EXPECT_EQ (thumb.getX(), 10);
}

TEST (QORSliderComponentRules, GetValueSnapsToTheDetentsFirst)
{
    // A continuous parameter scales the snapped fraction to 0..65534 and drops the remainder: 0.4
    // without detents gives 26213.6, so 26213, while 3 detents first turn 0.4 into 0.5 and give
    // 32767. A stepped one maps the fraction between its minimum and maximum, so 5..6 at 1.0 gives
    // 6. The result is unsigned, so for a negative minimum the value is the number of steps above
    // it: -1..1 at 1.0 gives 2.
    struct Case
    {
        int detents;
        PARAM_TYPE type;
        float min, max;
        float fraction;
        juce::uint16 value;
    } const cases[] = {
        { 0, PARAM_TYPE_CONTINUOUS, 0, 0, 0.4f, 26213 },
        { 3, PARAM_TYPE_CONTINUOUS, 0, 0, 0.4f, 32767 },
        { 2, PARAM_TYPE_CONTINUOUS, 0, 0, 0.4f, 0 },
        { 2, PARAM_TYPE_CONTINUOUS, 0, 0, 0.6f, 65534 },
        { 3, PARAM_TYPE_STEPPED, 0, 2, 0.0f, 0 },
        { 3, PARAM_TYPE_STEPPED, 0, 2, 0.5f, 1 },
        { 3, PARAM_TYPE_STEPPED, 0, 2, 1.0f, 2 },
        { 2, PARAM_TYPE_STEPPED, 5, 6, 1.0f, 6 },
        { 0, PARAM_TYPE_STEPPED, 0, 4, 0.5f, 2 },
        { 3, PARAM_TYPE_STEPPED, -1, 1, 1.0f, 2 }, // counted from a negative minimum
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.detents) + " detents, fraction " + juce::String (c.fraction));
        // A new slider for each case keeps detents, type and range from carrying over. The
        // fraction is set last, once everything that shapes the value is in place.
        auto slider = MakeVertical();
        slider->SetDetentCount (static_cast<juce::uint8> (c.detents));
        slider->SetParameterType (c.type);
        slider->SetMinMaxValue (c.min, c.max, false);
        slider->SetKnobPositionPercent (c.fraction);
        EXPECT_EQ (slider->GetValue(), c.value);
    }
}

TEST (QORSliderComponentRules, KeysStepRequestTheModifierAndOpenTheReadout)
{
    // Return needs a readout and M needs a modifier; without them the key gives no action, so it
    // can be left for others. M counts in either case, but not with Cmd held, which keeps that
    // shortcut free.
    struct Case
    {
        juce::KeyPress key;
        bool hasModifier, hasReadout;
        Action action;
    } const cases[] = {
        { juce::KeyPress (juce::KeyPress::upKey), false, false, Action::stepUp },
        { juce::KeyPress (juce::KeyPress::downKey), false, false, Action::stepDown },
        { juce::KeyPress (juce::KeyPress::returnKey), false, true, Action::openReadoutEditor },
        { juce::KeyPress (juce::KeyPress::returnKey), true, false, Action::none },
        { juce::KeyPress ('m'), true, false, Action::requestModifier },
        { juce::KeyPress ('M', Keys (cmd), 0), true, true, Action::none },
        { juce::KeyPress ('M'), false, true, Action::none },
        { juce::KeyPress ('G'), true, true, Action::none },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QORSliderComponent::GetKeyAction (c.key, c.hasModifier, c.hasReadout), c.action)
            << c.key.getTextDescription() << (c.hasModifier ? " with modifier" : "")
            << (c.hasReadout ? " with readout" : "");
}

//==============================================================================
TEST (QORSliderComponent, TakesTheBoundsWithoutUnitsAndSwapsThemOnAUnitsChange)
{
    auto slider = MakeVertical (30, 40);
    EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (30, 40, 40, 190));
    EXPECT_EQ (slider->getName(), "Slider");
    EXPECT_EQ (Thumb (*slider).getBounds(), juce::Rectangle<int> (10, 137, 20, 22));
    EXPECT_EQ (dynamic_cast<QORSliderButton&> (Thumb (*slider)).getTooltip(), "Level");

    // Gaining units swaps in the wider rectangle and keeps the corner at (30, 40). The unit is
    // added to the shown text only, and stripping it gives the text to edit.
    slider->SetUnits (PARAM_UNITS_DB);
    EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (30, 40, 60, 190));
    slider->SetReadoutText ("-6.0");
    EXPECT_EQ (slider->GetReadout()->getValueText(), "-6.0 dB");
    juce::String edit;
    slider->GetReadout()->StripUnitsFromString ("-6.0 dB", edit);
    EXPECT_EQ (edit, "-6.0");

    // Without units the readout keeps whatever the device's text holds.
    slider->SetUnits (PARAM_UNITS_NONE);
    EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (30, 40, 40, 190));
    slider->GetReadout()->StripUnitsFromString ("Off x", edit);
    EXPECT_EQ (edit, "Off x");
}

TEST (QORSliderComponent, TheReadoutTextIsTheDirectValue)
{
    auto slider = MakeVertical();
    slider->SetReadoutText ("12.5 ms");
    // The direct value is parsed from the readout's text and a trailing unit is ignored. Without a
    // readout there is no text to parse, so the result below is 0 although the same number was
    // passed in.
    EXPECT_FLOAT_EQ (slider->GetValueDirect(), 12.5f);

    auto bare = MakeVertical (10, 10, false);
    bare->SetReadoutText ("12.5");
    EXPECT_FLOAT_EQ (bare->GetValueDirect(), 0.0f);
    EXPECT_EQ (bare->GetReadout(), nullptr);
    EXPECT_FALSE (bare->IsReadoutEditing());
}

TEST (QORSliderComponent, ScalingReachesTheThumbAndTheReadout)
{
    auto slider = MakeVertical (20, 30);
    // Scaling is applied as a transform, so the default bounds of slider and thumb stay unscaled
    // and only the factor is handed down. Doubling those bounds as well would scale the picture
    // twice.
    slider->SetScalingFactor (2.0, true);

    juce::Rectangle<int> bounds;
    slider->GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (20, 30, 40, 190));
    EXPECT_EQ (slider->getTransform(), juce::AffineTransform::scale (2.0f));
    auto* thumb = dynamic_cast<QORSliderButton*> (&Thumb (*slider));
    ASSERT_NE (thumb, nullptr);
    thumb->GetDefaultBounds (bounds);
    EXPECT_EQ (bounds, juce::Rectangle<int> (10, 137, 20, 22));
    EXPECT_DOUBLE_EQ (thumb->GetScalingFactor(), 2.0);
    EXPECT_DOUBLE_EQ (slider->GetReadout()->GetScalingFactor(), 2.0);
}

TEST (QORSliderComponent, ChangeImagesReplacesTheThumbsPictures)
{
    auto slider = MakeVertical();
    auto* thumb = dynamic_cast<QORSliderButton*> (&Thumb (*slider));
    ASSERT_NE (thumb, nullptr);

    EXPECT_LT (TestGui::PaintComponent (*thumb, 20, 22).getPixelAt (10, 8).getRed(), 100);

    // The same image goes in for both pictures, so the check does not depend on which of them the
    // thumb draws. The pixel at (10, 8) turns from dark to bright only if the replacement took
    // effect.
    const auto marked = ControlImages::Switch (20, 22, true);
    thumb->ChangeImages (marked, marked);
    EXPECT_GT (TestGui::PaintComponent (*thumb, 20, 22).getPixelAt (10, 8).getRed(), 200);
}

//==============================================================================
TEST_F (SliderWindow, DraggingTheThumbPublishesOncePerChangedPosition)
{
    // Taking the focus beforehand keeps the selection code, which a first click on an unfocused
    // slider brings, out of the codes compared below.
    Focus();
    auto& thumb = Thumb (*slider);
    TestGui::PressMouse (thumb, { 10, 11 }); // on its indicator: the thumb stays
    EXPECT_EQ (Received(), Codes {});

    // Here y is the pointer's position in the slider, and the thumb's top follows 11 px above it
    // within 37..137. Moves that leave the thumb where it was, such as 260 after 200, publish
    // nothing.
    struct Step
    {
        int y;
        bool published;
        int thumbY;
    } const steps[] = {
        { 98, true, 87 },   { 98, false, 87 },   { 48, true, 37 },    { 20, false, 37 },
        { 200, true, 137 }, { 260, false, 137 }, { 300, false, 137 }, { 147, true, 136 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.y);
        TestGui::DragMouse (*slider, Indicator (s.y - 11));
        EXPECT_EQ (ThumbY(), s.thumbY);
        EXPECT_EQ (Received(), s.published ? Codes { PARAM_CHANGE_VALUE_CHANGED } : Codes {});
    }

    // The release point counts once more.
    TestGui::ReleaseMouse (*slider, Indicator (87));
    EXPECT_EQ (ThumbY(), 87);
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_CHANGED });
}

TEST_F (SliderWindow, TheDevicesPositionWaitsForTheDragEvenUnderAModifier)
{
    // The second argument is the position from the device: 127 puts the thumb at the top and 0 at
    // the bottom. A larger number such as 200 is clamped to the top.
    slider->UpdateControl (0, 127, "0.0");
    EXPECT_EQ (ThumbY(), 37);
    slider->UpdateControl (0, 200, "0.0");
    EXPECT_EQ (ThumbY(), 37);

    auto& thumb = Thumb (*slider);
    TestGui::PressMouse (thumb, { 10, 11 });
    TestGui::DragMouse (*slider, Indicator (87));
    // While the thumb is held, the device's position is ignored so that it cannot pull the thumb
    // from under the pointer, but the text still reaches the readout. The modifier switched on in
    // mid-drag must not end this hold.
    slider->UpdateControl (0, 0, "-20.0");
    EXPECT_EQ (ThumbY(), 87);
    EXPECT_EQ (slider->GetReadout()->getValueText(), "-20.0");

    slider->SetModifierState (true);
    slider->UpdateControl (0, 0, "-30.0");
    EXPECT_EQ (ThumbY(), 87);

    // Released, the device moves the thumb again.
    TestGui::ReleaseMouse (*slider, Indicator (87));
    slider->UpdateControl (0, 0, "-30.0");
    EXPECT_EQ (ThumbY(), 137);

    // In this mode updates reach only the readout: the text becomes 10.0 while the thumb stays at
    // 137, although 127 would put it at the top.
    slider->UpdateDisplayOnly (true);
    slider->UpdateControl (0, 127, "10.0");
    EXPECT_EQ (ThumbY(), 137);
    EXPECT_EQ (slider->GetReadout()->getValueText(), "10.0");
}

TEST_F (SliderWindow, AClickOnTheTrackMovesTheThumbAndAnyDoubleClickResets)
{
    Focus();
    // The track covers x 18 to 21, so x 20 hits it and the thumb's top goes to 98 - 11 = 87. The
    // clicks at x 35 further down are inside the slider but miss both track and thumb.
    TestGui::Click (*slider, { 20, 98 });
    EXPECT_EQ (ThumbY(), 87);
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_CHANGED });

    // Beside the track: nothing.
    TestGui::Click (*slider, { 35, 60 });
    EXPECT_EQ (ThumbY(), 87);
    EXPECT_EQ (Received(), Codes {});

    for (auto keys : { none, shift, cmd })
    {
        SCOPED_TRACE (keys);
        const TestGui::ScopedModifierKeys held (keys);
        TestGui::DoubleClick (*slider, { 35, 60 });
        EXPECT_EQ (Received(), Codes { PARAM_CHANGE_RESET_TO_DEFAULT });
    }
}

TEST_F (SliderWindow, AModifierTakesClicksButARightClickStillRequestsIt)
{
    Focus();
    // Without a modifier a right click does nothing, not even move the thumb as a left click at
    // this place would.
    TestGui::Click (*slider, { 20, 98 }, rightButton);
    EXPECT_EQ (Received(), Codes {});
    EXPECT_EQ (ThumbY(), 137);

    slider->SetHasModifier (true);
    TestGui::Click (Thumb (*slider), { 10, 11 }, rightButton);
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_MODIFIER_REQUESTED });

    // While the modifier is active, the track click and the double-click reset that work otherwise
    // must leave no code and no movement. The right click has to stay alive, since it is how the
    // mouse asks for the modifier.
    slider->SetModifierState (true);
    TestGui::Click (*slider, { 20, 98 });
    TestGui::DoubleClick (*slider, { 35, 60 });
    EXPECT_EQ (Received(), Codes {});
    EXPECT_EQ (ThumbY(), 137);

    TestGui::Click (*slider, { 35, 60 }, rightButton);
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_MODIFIER_REQUESTED });

    // The thumb does not follow a drag either.
    TestGui::PressMouse (Thumb (*slider), { 10, 11 });
    TestGui::DragMouse (*slider, Indicator (40));
    TestGui::ReleaseMouse (*slider, Indicator (40));
    EXPECT_EQ (ThumbY(), 137);
    EXPECT_EQ (Received(), Codes {});
}

TEST_F (SliderWindow, TheWheelStepsByItsDirectionAndIgnoresSidewaysScrolls)
{
    // The sign of dy picks the direction, negative stepping up, and the reverse flag flips it. Cmd
    // selects the codes ending in 1 instead of 0. An event with only dx, an active modifier or a
    // disabled slider publishes nothing.
    struct Case
    {
        const char* what;
        float dx, dy;
        int keys;
        bool reversed, modifierActive, enabled;
        Codes codes;
    } const cases[] = {
        { "towards the user", 0.0f, -0.5f, none, false, false, true, { PARAM_CHANGE_STEP_UP_0 } },
        { "away from the user", 0.0f, 0.5f, none, false, false, true, { PARAM_CHANGE_STEP_DOWN_0 } },
        { "reversed", 0.0f, 0.5f, none, true, false, true, { PARAM_CHANGE_STEP_UP_0 } },
        { "Cmd", 0.0f, 0.5f, cmd, false, false, true, { PARAM_CHANGE_STEP_DOWN_1 } },
        { "sideways", 0.5f, 0.0f, none, false, false, true, {} },
        { "modifier active", 0.0f, 0.5f, none, false, true, true, {} },
        { "disabled", 0.0f, 0.5f, none, false, false, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // All three settings are written for each case, so a row such as the disabled one does not
        // depend on what the row before it left behind.
        slider->ReverseMouseScrollAction (c.reversed);
        slider->SetModifierState (c.modifierActive);
        slider->setEnabled (c.enabled);
        {
            const TestGui::ScopedModifierKeys keys (c.keys);
            TestGui::Wheel (*slider, c.dx, c.dy);
        }
        EXPECT_EQ (Received(), c.codes);
    }
}

TEST_F (SliderWindow, KeysWorkUnderAModifierAndReturnOpensTheReadout)
{
    Focus();
    slider->SetHasModifier (true);
    slider->SetModifierState (true);

    // Unlike the mouse and the wheel, the arrow keys still step while the modifier is active. An
    // unknown key such as x must come back as not consumed, so that others can handle it.
    struct Case
    {
        juce::KeyPress key;
        int keys;
        bool consumed;
        Codes codes;
    } const cases[] = {
        { juce::KeyPress (juce::KeyPress::upKey), none, true, { PARAM_CHANGE_STEP_UP_0 } },
        { juce::KeyPress (juce::KeyPress::downKey), cmd, true, { PARAM_CHANGE_STEP_DOWN_1 } },
        { juce::KeyPress ('M'), none, true, { PARAM_CHANGE_MODIFIER_REQUESTED } },
        { juce::KeyPress ('x'), none, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        {
            const TestGui::ScopedModifierKeys keys (c.keys);
            EXPECT_EQ (TestGui::PressKey (window, c.key), c.consumed);
        }
        EXPECT_EQ (Received(), c.codes);
    }

    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (slider->IsReadoutEditing());
    slider->HideReadoutEditor();
    EXPECT_FALSE (slider->IsReadoutEditing());
}

TEST_F (SliderWindow, ReturnIsNotUsedWithoutAReadout)
{
    auto bare = MakeVertical (100, 10, false);
    // The window does not own a component added this way. The local pointer deletes the slider at
    // the end of the test, and a JUCE component leaves its parent when it is destroyed.
    window.addAndMakeVisible (*bare);
    ASSERT_TRUE (TestGui::GiveFocus (*bare));
    EXPECT_FALSE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST_F (SliderWindow, SelectionAndTypedValuesComeThroughTheReadout)
{
    auto& readout = *slider->GetReadout();
    TestGui::Click (readout);
    ASSERT_TRUE (readout.isBeingEdited());
    auto codes = Received();
    // Asking an empty vector for its last element is undefined, so the test stops here if nothing
    // came in. Only the last code matters; others may precede it.
    ASSERT_FALSE (codes.empty());
    EXPECT_EQ (codes.back(), PARAM_CHANGE_SELECTED);

    // The false keeps the editor from sending a text-change message, so the typed value is
    // published by the Return key alone and exactly one code is expected.
    readout.GetTextEditor()->setText ("-4.5", false);
    EXPECT_TRUE (TestGui::PressKey (window, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_VALUE_TYPED });
    EXPECT_FLOAT_EQ (slider->GetValueDirect(), -4.5f);
}

TEST_F (SliderWindow, AClickSelectsAndDisablingDimsSliderAndReadout)
{
    // No Focus() beforehand, so this click is what selects the slider. It lies beside the track,
    // which leaves the selection as the only code.
    TestGui::Click (*slider, { 35, 60 });
    EXPECT_EQ (Received(), Codes { PARAM_CHANGE_SELECTED });

    slider->setEnabled (false);
    EXPECT_FLOAT_EQ (slider->getAlpha(), 0.6f);
    EXPECT_FALSE (slider->GetReadout()->isEnabled());
    // This point is on the track, where an enabled slider would move its thumb. The empty list at
    // the end also shows that neither this click nor switching the enabled state publishes
    // anything.
    TestGui::Click (*slider, { 20, 60 });
    EXPECT_EQ (ThumbY(), 137);

    slider->setEnabled (true);
    EXPECT_FLOAT_EQ (slider->getAlpha(), 1.0f);
    EXPECT_TRUE (slider->GetReadout()->isEnabled());
    EXPECT_EQ (Received(), Codes {});
}

//==============================================================================
TEST (QORSliderComponentPicture, VerticalHorizontalAndModifierTracks)
{
    TestGui::TestSkin skin;
    ASSERT_TRUE (skin.Load().wasOk());
    // The sliders are given this font by address. It is declared before them and so outlives them.
    const auto font = skin.Font (SkinAsset::sansFont, 11.0f);

    TestGui::TestWindow window (400, 200);
    juce::Component sheet;
    // The sheet is declared before the sliders, so they are destroyed first and detach from it
    // while it still exists.
    window.addAndMakeVisible (sheet);

    auto plain = MakeVertical (0, 0, true, &font);
    plain->SetKnobPositionPercent (0.75f);
    plain->SetReadoutText ("-3.0");

    auto withUnits = MakeVertical (50, 0, true, &font);
    withUnits->SetUnits (PARAM_UNITS_DB);
    withUnits->SetKnobPositionPercent (0.25f);
    withUnits->SetReadoutText ("-24.0");

    auto inactive = MakeVertical (120, 0, true, &font);
    inactive->SetModifierImage (18, 30, ControlImages::SliderTrack (4, 136, ControlImages::hairline),
                                ControlImages::SliderTrack (4, 136, ControlImages::modifier));
    inactive->SetHasModifier (true);
    inactive->SetLabelText ("Mod");
    inactive->SetKnobPositionPercent (0.5f);
    inactive->SetReadoutText ("0.0");

    auto active = MakeVertical (170, 0, true, &font);
    active->SetModifierImage (18, 30, ControlImages::SliderTrack (4, 136, ControlImages::hairline),
                              ControlImages::SliderTrack (4, 136, ControlImages::modifier));
    active->SetHasModifier (true);
    active->SetModifierState (true);
    active->SetLabelText ("Mod on");
    active->SetKnobPositionPercent (1.0f);
    active->SetReadoutText ("12.0");

    auto horizontal = MakeHorizontal (220, 20, &font);
    horizontal->SetKnobPositionPercent (0.5f);

    for (auto* s : { plain.get(), withUnits.get(), inactive.get(), active.get(), horizontal.get() })
        sheet.addAndMakeVisible (s);

    // The picture is written out before it is compared, so there is a screenshot to look at when
    // the comparison fails.
    const auto image = TestGui::PaintComponent (sheet, 370, 190);
    EXPECT_TRUE (TestGui::WriteScreenshot (image, "QORSliderComponent").existsAsFile());
    EXPECT_TRUE (TestGui::MatchesReference (image, "ui/toolkit/widgets/controls/reference/QORSliderComponent.png"));

    // The active modifier's track shows above and below the thumb.
    EXPECT_EQ (image.getPixelAt (170 + 20, 32), ControlImages::modifier);
    EXPECT_EQ (image.getPixelAt (120 + 20, 32), ControlImages::hairline);
}
