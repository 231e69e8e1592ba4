/*
 * Combines an image component with the effect parameter interface, so it can stand among the
 * parameter controls while carrying no value itself. Its value getters return zero and the
 * parameter notifications do nothing; only scaling and painting have an effect.
 */
#pragma once

#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

// An image inset by a border of one colour drawn around it: the effect editor's block icon.
class QORBorderedImageComponent : public juce::ImageComponent, public QORResizableComponent, public QOREffectParam
{
public:
    explicit QORBorderedImageComponent (const juce::String& name);

    // Takes effect at the next paint.
    void SetBorder (int width, juce::uint32 argb);

    //==============================================================================
    juce::uint16 GetValue() override { return 0; }
    juce::uint16 GetSecondaryValue() override { return 0; }
    float GetValueDirect() override { return 0.0f; }
    // Incoming device values are dropped, so the picture changes only through the image
    // component's own calls.
    void UpdateControl (juce::uint16, juce::uint16, const juce::String&) override {}
    void ModifierStateChanged() override {}
    void UnitsChanged() override {}
    void MinMaxChanged() override {}
    void HasModifierChanged() override {}
    void MouseScrollingChanged() override {}
    void ScalingFactorChanged (bool applyTransform) override;

    void paint (juce::Graphics& g) override;

private:
    // At 0, the initial width, the image fills the whole component.
    int m_borderWidth = 0;
    juce::Colour m_borderColour { juce::Colours::white };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORBorderedImageComponent)
};
