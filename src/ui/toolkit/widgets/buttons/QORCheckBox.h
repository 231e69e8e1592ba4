#pragma once

#include "ui/toolkit/widgets/QORResizableComponent.h"

// The skinned check box: a tick box drawn by the look and feel and a text wrapped beside it in one font.
// Its colours are the framework toggle button's text and tick colours and the focus outline below.
class QORCheckBox : public juce::ToggleButton, public QORResizableComponent
{
public:
    enum ColourIds
    {
        focusOutlineColourId = 0x7a5c0101, // the 1 px frame while it has the keyboard focus
    };

    QORCheckBox (const juce::String& caption, const juce::Font& font, int fontHeight);

    // How strongly a disabled check box draws its text.
    void SetDisabledOpacity (float opacity);

    // The width of the box, the text and a margin; the height stays.
    void changeWidthToFitText();

    // The side of the tick box: the font height and a tenth.
    static float BoxSize (int fontHeight) { return static_cast<float> (fontHeight) * 1.1f; }

    void ScalingFactorChanged (bool applyTransform) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Font m_font;
    int m_fontHeight;
    float m_disabledOpacity = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORCheckBox)
};
