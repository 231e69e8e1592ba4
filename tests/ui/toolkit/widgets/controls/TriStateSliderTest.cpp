/*
 * Exercises a vertical three-position switch: its sub-labels, the values it publishes when one is
 * clicked, the pictures on its knob and the snapping of that knob to detents. The tests start from
 * MakeSwitch, which gives three empty sub-labels and three detents, and then change one aspect at
 * a time. SubLabelChildren and KnobColour look into the slider's child components, so those checks
 * don't depend on its getters alone. The click test runs in the SwitchWindow fixture, because it
 * needs focus and a record of the codes received.
 */
#include "ui/toolkit/widgets/controls/TriStateSlider.h"
#include "ControlWindow.h"
#include "ui/toolkit/ControlImages.h"

#include <gtest/gtest.h>

namespace
{
    // The knob pictures share one size, so the single probe point in KnobColour lies inside each
    // of them.
    const juce::Image plainKnob = ControlImages::SliderThumb (20, 12);
    const juce::Image modifierOff = ControlImages::Bar (20, 12, ControlImages::hairline);
    const juce::Image modifierOn = ControlImages::Bar (20, 12, ControlImages::modifier);

    // A vertical three-position switch: track at (10, 4), the knob travelling from y 4 to 64, three
    // sub-labels to the right of the track, 24 px apart.
    std::unique_ptr<TriStateSlider> MakeSwitch()
    {
        auto slider = std::make_unique<TriStateSlider> (juce::Rectangle<int> (10, 10, 80, 80), 10, 4, 2, 64, 4, 64,
                                                        "Mode", true, ControlImages::SliderTrack (4, 72), plainKnob);
        // The label tops come out at 5, 29 and 53.
        for (int index = 0; index < 3; ++index)
            slider->CreateSubLabel (index, { 27, 5 + 24 * index, 50, 16 }, juce::Font(), 12.0f,
                                    ControlImages::secondaryText.getARGB(), ControlImages::text.getARGB(),
                                    juce::Justification::centredLeft);
        slider->SetDetentCount (3);
        return slider;
    }

    // Counts by type, so the knob isn't included. A replaced label that stayed behind as a child
    // would raise the count even though GetSubLabel could no longer reach it.
    int SubLabelChildren (const juce::Component& slider)
    {
        int count = 0;
        for (auto* child : slider.getChildren())
            count += dynamic_cast<QORLabelComponent*> (child) != nullptr ? 1 : 0;
        return count;
    }

    // The colour at the middle of the knob's normal picture.
    juce::Colour KnobColour (const juce::Component& slider)
    {
        // Reads the picture held by the button, not a rendering, so no painting is needed first.
        // Without a matching child the result is the default transparent colour.
        for (auto* child : slider.getChildren())
            if (auto* knob = dynamic_cast<QORSliderButton*> (child))
                if (auto* picture = dynamic_cast<juce::DrawableImage*> (knob->getNormalImage()))
                    return picture->getImage().getPixelAt (10, 3);
        return {};
    }

    struct SwitchWindow : ControlWindow<TriStateSlider>
    {
        SwitchWindow() : ControlWindow (MakeSwitch(), 120, 120) {}
    };
} // namespace

TEST (TriStateSlider, SubLabelInfoNeedsEqualCountsAndUsesAtMostThree)
{
    const auto slider = MakeSwitch();
    // Three texts against two values are refused as a whole: no label may have taken its text by
    // the time the call returns false.
    EXPECT_FALSE (slider->SetSubLabelInfo ({ "Low", "Mid", "High" }, { 0, 1 }, false));
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ (slider->GetSubLabel (index)->getText(), "");

    // Four of each is accepted because the counts agree. The fourth pair has no slot, and it must
    // not create a label either.
    EXPECT_TRUE (slider->SetSubLabelInfo ({ "Low", "Mid", "High", "Extra" }, { 4, 5, 6, 7 }, false));
    EXPECT_EQ (slider->GetSubLabel (0)->getText(), "Low");
    EXPECT_EQ (slider->GetSubLabel (2)->getText(), "High");
    EXPECT_EQ (slider->GetSubLabel (3), nullptr);
    EXPECT_EQ (SubLabelChildren (*slider), 3);

    // Resizing fits the width to the text; a value is kept for a slot without a label too.
    slider->RemoveSubLabel (1);
    EXPECT_TRUE (slider->SetSubLabelInfo ({ "A", "B", "A much longer name" }, { 0, 9, 2 }, true));
    EXPECT_EQ (slider->GetSubLabel (1), nullptr);
    // Only the order of the widths is compared, since the exact numbers depend on the font.
    EXPECT_GT (slider->GetSubLabel (2)->getWidth(), slider->GetSubLabel (0)->getWidth());
}

TEST (TriStateSlider, RecreatingASubLabelLeavesOneAndOutOfRangeIndexesDoNothing)
{
    const auto slider = MakeSwitch();
    // Slot 1 is already filled, so this must replace its label. The indexes 3 and -1 below lie
    // just past either end of the valid range 0 to 2.
    slider->CreateSubLabel (1, { 27, 0, 0, 16 }, juce::Font(), 12.0f, 0xFFFFFFFF, 0xFFFFFFFF, 1);
    slider->CreateSubLabel (3, { 0, 0, 10, 10 }, juce::Font(), 12.0f, 0xFFFFFFFF, 0xFFFFFFFF, 1);
    slider->CreateSubLabel (-1, { 0, 0, 10, 10 }, juce::Font(), 12.0f, 0xFFFFFFFF, 0xFFFFFFFF, 1);
    EXPECT_EQ (SubLabelChildren (*slider), 3);
    // A width of 0 takes the slider's.
    EXPECT_EQ (slider->GetSubLabel (1)->getBounds(), juce::Rectangle<int> (27, 0, 80, 16));

    slider->RemoveSubLabel (0);
    // The second removal meets an empty slot and must leave the other two labels alone.
    slider->RemoveSubLabel (0);
    EXPECT_EQ (slider->GetSubLabel (0), nullptr);
    EXPECT_EQ (SubLabelChildren (*slider), 2);
    slider->SetSubLabelText (0, "nothing", true); // an empty slot: nothing happens
}

TEST_F (SwitchWindow, AClickOnASubLabelPublishesCodeTenWithItsDeviceValue)
{
    ASSERT_TRUE (control->SetSubLabelInfo ({ "Off", "Half", "Full" }, { 0, 1, 2 }, true));
    // The value starts at 0, so the click on the third label is a real change.
    EXPECT_EQ (control->GetValueDirect(), 0.0f);
    Focus();

    // The point is near the left edge and halfway down the 16 px label, so it still hits after the
    // width was fitted to a short text.
    TestGui::Click (*control->GetSubLabel (2), { 4, 8 });
    EXPECT_EQ (Received(), (std::vector<PARAM_CHANGE_CODE> { PARAM_CHANGE_VALUE_TYPED }));
    EXPECT_EQ (control->GetValueDirect(), 2.0f);

    TestGui::Click (*control->GetSubLabel (0), { 4, 8 });
    // One code again, not two: the codes of the first click must not still be in the list.
    EXPECT_EQ (Received(), (std::vector<PARAM_CHANGE_CODE> { PARAM_CHANGE_VALUE_TYPED }));
    EXPECT_EQ (control->GetValueDirect(), 0.0f);
}

TEST (TriStateSlider, TheKnobShowsTheModifierOnlyForAParameterWithOne)
{
    const auto slider = MakeSwitch();
    slider->SetModifierKnob (modifierOff, modifierOn);
    const auto plain = KnobColour (*slider);

    // The state is switched on before the parameter has a modifier, so the picture must not change
    // yet.
    slider->SetModifierState (true);
    EXPECT_EQ (KnobColour (*slider), plain);

    // No new call to SetModifierState is made here, so the slider has to remember the earlier
    // state and apply it now.
    slider->SetHasModifier (true);
    EXPECT_EQ (KnobColour (*slider), ControlImages::modifier);
    slider->SetModifierState (false);
    EXPECT_EQ (KnobColour (*slider), ControlImages::hairline);

    // Without an active-modifier picture the knob keeps what it has.
    const auto other = MakeSwitch();
    other->SetModifierKnob (modifierOff, {});
    other->SetHasModifier (true);
    other->SetModifierState (true);
    EXPECT_EQ (KnobColour (*other), plain);
}

TEST (TriStateSlider, KnobPositionsSnapToTheDetents)
{
    const auto slider = MakeSwitch();
    // The range is cut into equal thirds rather than rounded to the nearest detent: 0.34 already
    // gives 0.5, although 0.0 and 0.5 would meet at 0.25 if the nearest one won.
    const std::pair<float, float> cases[] = { { 0.0f, 0.0f },  { 0.33f, 0.0f }, { 0.34f, 0.5f },
                                              { 0.66f, 0.5f }, { 0.67f, 1.0f }, { 1.0f, 1.0f } };
    for (const auto& [asked, shown] : cases)
    {
        slider->SetKnobPositionPercent (asked);
        EXPECT_FLOAT_EQ (slider->GetKnobPositionPercent(), shown) << asked;
    }
    slider->SetDetentCount (2);
    // With two detents the halves meet at 0.5, and that point belongs to the lower one. Taking the
    // floor of 0.5 x 2 would wrongly pick the upper.
    slider->SetKnobPositionPercent (0.5f);
    EXPECT_FLOAT_EQ (slider->GetKnobPositionPercent(), 0.0f);
    slider->SetKnobPositionPercent (0.51f);
    EXPECT_FLOAT_EQ (slider->GetKnobPositionPercent(), 1.0f);
}
