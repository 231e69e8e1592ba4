/*
 * Passes the thumb's presses and drags to the owning slider, translated into the slider's
 * coordinates, then lets the JUCE button handle them so that its pressed image shows. The owner
 * does the moving and the broadcasting. The two share the drag mark: it is set while a drag runs,
 * and the owner's UpdateControl reads it to leave the thumb alone until the release.
 */
#include "ui/toolkit/widgets/controls/QORSliderButton.h"

#include "ui/toolkit/widgets/controls/QORSliderComponent.h"

QORSliderButton::QORSliderButton (
    int x, int y, bool vertical, const juce::Image& image, const juce::Image& pressedImage, QORSliderComponent* owner)
    : juce::DrawableButton ("GridSlider", juce::DrawableButton::ImageStretched)
    , m_owner (owner)
    , m_vertical (vertical)
{
    // The slider keeps the keyboard focus: its keys step the value.
    setWantsKeyboardFocus (false);

    if (! image.isValid())
        return;

    ChangeImages (image, pressedImage);
    setBounds (x, y, image.getWidth(), image.getHeight());
}

void QORSliderButton::ChangeImages (const juce::Image& normal, const juce::Image& pressed)
{
    juce::DrawableImage normalDrawable, pressedDrawable;
    normalDrawable.setImage (normal);
    pressedDrawable.setImage (pressed);
    // JUCE copies the drawables, so these locals may go out of scope. Without a mouse-over image
    // it shows the normal one.
    setImages (&normalDrawable, nullptr, &pressedDrawable, &normalDrawable);
    repaint();
}

void QORSliderButton::SetIndicatorOffset (int x, int y)
{
    m_indicatorX = x;
    m_indicatorY = y;
}

int QORSliderButton::GetIndicatorOffset() const
{
    const auto offset = m_vertical ? m_indicatorY : m_indicatorX;
    if (offset != -1)
        return offset;

    return (m_vertical ? getHeight() : getWidth()) / 2;
}

void QORSliderButton::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

void QORSliderButton::mouseDown (const juce::MouseEvent& e)
{
    if (m_owner != nullptr)
        m_owner->HandlePress (e.getEventRelativeTo (m_owner), true);

    juce::DrawableButton::mouseDown (e);
}

void QORSliderButton::mouseDrag (const juce::MouseEvent& e)
{
    if (m_owner != nullptr && ! m_owner->GetModifierState())
    {
        // Marked before the owner broadcasts, so an update sent in answer cannot pull the thumb
        // from the pointer.
        m_dragging = true;
        m_owner->HandleThumbDrag (e.getEventRelativeTo (m_owner));
    }

    juce::DrawableButton::mouseDrag (e);
}

void QORSliderButton::mouseUp (const juce::MouseEvent& e)
{
    // Takes in movement since the last drag event; a press without a drag skips this.
    if (m_dragging && m_owner != nullptr && ! m_owner->GetModifierState())
        m_owner->HandleThumbDrag (e.getEventRelativeTo (m_owner));

    // Cleared on every release: a mark left behind would keep the device's updates off the thumb for good.
    m_dragging = false;
    juce::DrawableButton::mouseUp (e);
}
