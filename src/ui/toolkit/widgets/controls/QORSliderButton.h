#pragma once

#include "ui/toolkit/widgets/QORResizableComponent.h"

class QORSliderComponent;

// The draggable thumb of a slider. Presses and drags go to the owning slider in its own coordinates, which
// moves the thumb; while the owner's modifier is active the thumb is a plain button.
class QORSliderButton : public juce::DrawableButton, public QORResizableComponent
{
public:
    // Without a valid image the thumb has no images and no size.
    QORSliderButton (int x,
                     int y,
                     bool vertical,
                     const juce::Image& image,
                     const juce::Image& pressedImage,
                     QORSliderComponent* owner);

    // Replaces the normal and pressed images, as a switch slider does to show a modifier.
    void ChangeImages (const juce::Image& normal, const juce::Image& pressed);

    // Where on the thumb its indicator sits; -1 is the middle of that axis.
    void SetIndicatorOffset (int x, int y);
    // The indicator's offset along the travel axis.
    int GetIndicatorOffset() const;

    bool IsDragging() const { return m_dragging; }

    void ScalingFactorChanged (bool applyTransform) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    QORSliderComponent* m_owner;
    bool m_vertical;
    int m_indicatorX = -1;
    int m_indicatorY = -1;
    bool m_dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORSliderButton)
};
