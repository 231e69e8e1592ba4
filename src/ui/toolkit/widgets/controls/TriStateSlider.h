#pragma once

#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/controls/QORSliderComponent.h"

#include <array>

// The switch-like slider of the effect pages for parameters of two or three values: the base slider with
// its detents, plus up to three clickable sub-labels beside the track, one per position, and a knob whose
// picture shows whether a modifier drives the parameter.
//
// A click on a sub-label publishes code 10 (PARAM_CHANGE_VALUE_TYPED) with GetValueDirect() giving that
// sub-label's DEVICE value as set by SetSubLabelInfo, not a number typed by the user: the effect editor sends
// it as it is. The knob moves later, from the device's reply.
class TriStateSlider : public QORSliderComponent
{
public:
    static constexpr int maxSubLabels = 3;

    // The bounds serve with and without units; the knob picture serves normal and pressed.
    TriStateSlider (const juce::Rectangle<int>& bounds,
                    int backgroundX,
                    int backgroundY,
                    int knobX,
                    int knobY,
                    int knobMinPosition,
                    int knobMaxPosition,
                    const juce::String& name,
                    bool vertical,
                    const juce::Image& background,
                    const juce::Image& knob);
    ~TriStateSlider() override;

    // The knob pictures while a modifier drives the parameter (active) and while it does not.
    void SetModifierKnob (const juce::Image& inactive, const juce::Image& active);

    // Index 0 to 2, others do nothing. A bounds width or height of 0 takes the slider's. Replaces any
    // sub-label of that index.
    void CreateSubLabel (int index,
                         juce::Rectangle<int> bounds,
                         const juce::Font& font,
                         float height,
                         juce::uint32 argb,
                         juce::uint32 mouseOverArgb,
                         int justification);
    void RemoveSubLabel (int index);
    QORLabelComponent* GetSubLabel (int index) const;
    // With `resize` the label fits its width to the text; nothing for an empty slot.
    void SetSubLabelText (int index, const juce::String& text, bool resize);
    // The texts and device values of the positions, the first three used; false, changing nothing, when the
    // counts differ.
    bool SetSubLabelInfo (const juce::StringArray& texts, const juce::Array<juce::uint16>& values, bool resize);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void HasModifierChanged() override;
    void ModifierStateChanged() override;
    // The track and the label; never the base slider's modifier track.
    void paint (juce::Graphics& g) override;

private:
    struct SUB_LABEL
    {
        std::unique_ptr<QORLabelComponent> label;
        juce::uint16 value = 0;
    };

    static bool IsSlot (int index) { return index >= 0 && index < maxSubLabels; }
    void UpdateKnob();

    std::array<SUB_LABEL, maxSubLabels> m_subLabels;
    juce::Image m_knobModifierInactive;
    juce::Image m_knobModifierActive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriStateSlider)
};
