#pragma once

#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"
#include "ui/toolkit/widgets/controls/ControlLabel.h"

// The parameter meter of the effect pages: an off image with the on image revealed in proportion to the
// parameter's position, from one of its four edges, and an optional label.
class QORMeterComponent : public juce::Component, public QOREffectParam, public QORResizableComponent
{
public:
    // The edge the on image grows from.
    enum DIRECTION : juce::int32
    {
        DIRECTION_RIGHTWARDS = 0, // from the left edge
        DIRECTION_LEFTWARDS = 1,  // from the right edge
        DIRECTION_DOWNWARDS = 2,  // from the top edge
        DIRECTION_UPWARDS = 3,    // from the bottom edge
    };

    // The part of the on image shown: `source` inside the image, drawn unscaled at `offset` from the image's
    // position. Empty for an unknown direction.
    struct CROP
    {
        juce::Rectangle<int> source;
        juce::Point<int> offset;

        bool operator== (const CROP&) const = default;
    };

    // A vertical meter grows upwards, any other rightwards.
    QORMeterComponent (juce::Rectangle<int> bounds,
                       int imageX,
                       int imageY,
                       const juce::Image& onImage,
                       const juce::Image& offImage,
                       bool vertical);

    // Shows the label. A rectangle width or height of 0 takes the meter's; a null font is the default font.
    void SetLabelInfo (
        juce::Rectangle<int> rectangle, int justification, const juce::Font* font, juce::uint32 argb, float height);
    void SetLabelText (const juce::String& text);
    void SetDrawingDirection (DIRECTION direction);
    DIRECTION GetDrawingDirection() const { return m_direction; }

    // The level (0 to 1) from the parameter's position as the device reports it (0 to 127), the unit that
    // knobs show too; then repaints.
    void CalculateLevel();
    double GetLevel() const { return m_level; }

    static CROP CropOnImage (DIRECTION direction, int width, int height, double level);

    //==============================================================================
    juce::uint16 GetValue() override { return m_value; }
    juce::uint16 GetSecondaryValue() override { return 0; }
    float GetValueDirect() override { return 0.0f; }
    void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) override;
    void MinMaxChanged() override { CalculateLevel(); }
    void ModifierStateChanged() override {}
    void UnitsChanged() override {}
    void HasModifierChanged() override {}
    void MouseScrollingChanged() override {}
    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    juce::Image m_onImage;
    juce::Image m_offImage;
    juce::Point<int> m_imagePosition;
    DIRECTION m_direction;
    double m_level = 0.0;
    juce::uint16 m_value = 0;
    juce::uint16 m_position = 0;

    ControlLabel m_label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORMeterComponent)
};
