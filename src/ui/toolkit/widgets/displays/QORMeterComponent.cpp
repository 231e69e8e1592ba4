/*
 * Shows a parameter's position as an on image uncovered over an off image. UpdateControl stores
 * value and position and has CalculateLevel turn the position into a level; paint asks CropOnImage
 * which part of the on image that level uncovers, draws it above the off image and puts the label
 * on top. A mouse press changes no value here, it reports the parameter as selected.
 */
#include "ui/toolkit/widgets/displays/QORMeterComponent.h"

namespace
{
    // Full scale of the position: 127 gives level 1, and larger positions are held there.
    constexpr double maximumPosition = 127.0;
} // namespace

QORMeterComponent::QORMeterComponent (juce::Rectangle<int> bounds,
                                      int imageX,
                                      int imageY,
                                      const juce::Image& onImage,
                                      const juce::Image& offImage,
                                      bool vertical)
    : m_onImage (onImage)
    , m_offImage (offImage)
    , m_imagePosition (imageX, imageY)
    , m_direction (vertical ? DIRECTION_UPWARDS : DIRECTION_RIGHTWARDS)
{
    setBounds (bounds);
}

void QORMeterComponent::SetLabelInfo (
    juce::Rectangle<int> rectangle, int justification, const juce::Font* font, juce::uint32 argb, float height)
{
    m_label.Place (rectangle, getLocalBounds(), justification, font, argb, height);
    repaint();
}

void QORMeterComponent::SetLabelText (const juce::String& text)
{
    if (m_label.SetText (text))
        repaint();
}

void QORMeterComponent::SetDrawingDirection (DIRECTION direction)
{
    if (direction == m_direction)
        return;

    m_direction = direction;
    repaint();
}

void QORMeterComponent::CalculateLevel()
{
    // The raw value is in device units (0 to 65534 for a continuous parameter) while the contract's range is in
    // display units, so the meter follows the position, which the device reports in one unit for all.
    m_level = juce::jlimit (0.0, 1.0, m_position / maximumPosition);
    repaint();
}

QORMeterComponent::CROP QORMeterComponent::CropOnImage (DIRECTION direction, int width, int height, double level)
{
    // Truncated to whole pixels: a width of 101 at level 0.5 shows 50 columns. A level too small
    // for one pixel gives an empty crop, which paint skips.
    const auto across = static_cast<int> (width * level);
    const auto along = static_cast<int> (height * level);

    switch (direction)
    {
        case DIRECTION_RIGHTWARDS: return { { 0, 0, across, height }, { 0, 0 } };
        case DIRECTION_LEFTWARDS: return { { width - across, 0, across, height }, { width - across, 0 } };
        case DIRECTION_DOWNWARDS: return { { 0, 0, width, along }, { 0, 0 } };
        // Source and offset match, so the uncovered pixels stay where they lie in the full image:
        // height 100 at level 0.25 takes rows 75 to 99 and draws them 75 down.
        case DIRECTION_UPWARDS: return { { 0, height - along, width, along }, { 0, height - along } };
        default: return {};
    }
}

void QORMeterComponent::UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String&)
{
    // Both are stored before the level is worked out, and the position also serves MinMaxChanged,
    // which recalculates without a new update.
    m_value = value;
    m_position = position;
    CalculateLevel();
}

void QORMeterComponent::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

void QORMeterComponent::paint (juce::Graphics& g)
{
    const auto x = m_imagePosition.x;
    const auto y = m_imagePosition.y;

    if (m_offImage.isValid())
        g.drawImageAt (m_offImage, x, y);

    const auto crop = CropOnImage (m_direction, m_onImage.getWidth(), m_onImage.getHeight(), m_level);
    const auto& s = crop.source;
    if (m_onImage.isValid() && ! s.isEmpty())
        g.drawImage (m_onImage, x + crop.offset.x, y + crop.offset.y, s.getWidth(), s.getHeight(), s.getX(), s.getY(),
                     s.getWidth(), s.getHeight());

    m_label.Paint (g);
}

void QORMeterComponent::mouseDown (const juce::MouseEvent& e)
{
    broadcastChangeCode (PARAM_CHANGE_SELECTED, false, 0);
    juce::Component::mouseDown (e);
}
