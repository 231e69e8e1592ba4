/*
 * Draws a tick box and its text at one font height, from which both the box side and the text's
 * left edge are derived. changeWidthToFitText and paintButton share that arithmetic, so their
 * margins have to be changed together.
 */
#include "ui/toolkit/widgets/buttons/QORCheckBox.h"

QORCheckBox::QORCheckBox (const juce::String& caption, const juce::Font& font, int fontHeight)
    : juce::ToggleButton (caption)
    , m_font (font)
    , m_fontHeight (fontHeight)
{
    setColour (focusOutlineColourId, juce::Colours::transparentBlack);
}

void QORCheckBox::SetDisabledOpacity (float opacity)
{
    if (opacity == m_disabledOpacity)
        return;

    m_disabledOpacity = opacity;
    repaint();
}

void QORCheckBox::changeWidthToFitText()
{
    // For a font height of 20 the box is 22 wide, so the width is the text plus 30. paintButton
    // starts the text at 27 and keeps 2 free at the right, which leaves the text 1 pixel to spare.
    const auto textWidth = m_font.withHeight (static_cast<float> (m_fontHeight)).getStringWidth (getButtonText());
    setSize (static_cast<int> (BoxSize (m_fontHeight)) + textWidth + 8, getHeight());
}

void QORCheckBox::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

void QORCheckBox::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (hasKeyboardFocus (false))
    {
        g.setColour (findColour (focusOutlineColourId));
        g.drawRect (getLocalBounds(), 1);
    }

    // Sized by the font, not the button: a box as high as the button would not fit beside the text.
    const auto box = BoxSize (m_fontHeight);
    getLookAndFeel().drawTickBox (g, *this, 4.0f, (static_cast<float> (getHeight()) - box) * 0.5f, box, box,
                                  getToggleState(), isEnabled(), highlighted, down);

    g.setColour (findColour (juce::ToggleButton::textColourId));
    g.setFont (m_font.withHeight (static_cast<float> (m_fontHeight)));
    // Has to follow setColour, which would put the text colour's own alpha back.
    if (! isEnabled())
        g.setOpacity (m_disabledOpacity);

    const auto textX = static_cast<int> (box) + 5;
    g.drawFittedText (getButtonText(), { textX, 0, getWidth() - textX - 2, getHeight() },
                      juce::Justification::centredLeft, 10, 1.0f);
}
