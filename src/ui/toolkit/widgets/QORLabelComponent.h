#pragma once

#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

// The skinned text label: captions, group headings with bracket lines, selectable captions and read-only
// value texts. Six state colours (normal, selected, mouse-over; text and background each) when extended
// colours are set, an optional background image, a dimmed disabled look and, when allowed, code 1 on a press.
class SkinManager;

class QORLabelComponent : public juce::Label, public QORResizableComponent, public QOREffectParam
{
public:
    // The font is the skin's typeface of that file; without a skin or a file name, or where the skin has no
    // such typeface, the framework's default font.
    QORLabelComponent (SkinManager* skin,
                       int x,
                       int y,
                       int width,
                       int height,
                       const juce::String& name,
                       const juce::String& text,
                       const juce::String& typefaceFile,
                       float fontHeight,
                       juce::uint32 textArgb,
                       int justificationFlags);
    QORLabelComponent (int x,
                       int y,
                       int width,
                       int height,
                       const juce::String& name,
                       const juce::String& text,
                       const juce::Font& labelFont,
                       float fontHeight,
                       juce::uint32 textArgb,
                       int justificationFlags);

    void SetExtendedColors (juce::uint32 normalText,
                            juce::uint32 normalBackground,
                            juce::uint32 selectedText,
                            juce::uint32 selectedBackground,
                            juce::uint32 mouseOverText,
                            juce::uint32 mouseOverBackground);
    // Writes the six colours; true when extended colours are on.
    bool GetExtendedColors (juce::uint32& normalText,
                            juce::uint32& normalBackground,
                            juce::uint32& selectedText,
                            juce::uint32& selectedBackground,
                            juce::uint32& mouseOverText,
                            juce::uint32& mouseOverBackground) const;

    void SetSelected (bool selected);
    bool IsSelected() const { return m_selected; }
    // Whether a disabled label draws its text at the disabled alpha.
    void UseAlpha (bool use);
    // Spelled as its callers know it.
    void AllowBroadcoast (bool allow) { m_allowBroadcast = allow; }
    // A rectangle width or height of 0 takes the image's.
    void SetBackgroundImage (const juce::Image& image, const juce::Rectangle<int>& rectangle);
    // A bracket around centred text, its ends pointing up or down.
    void SetGroupLines (bool enabled, bool pointUp, juce::uint32 argb, float thickness);
    // The width of the text and three spaces; the height stays.
    void ResizeWidthToText();

    //==============================================================================
    juce::uint16 GetValue() override { return 0; }
    juce::uint16 GetSecondaryValue() override { return 0; }
    float GetValueDirect() override { return 0.0f; }
    void UpdateControl (juce::uint16, juce::uint16, const juce::String&) override {}
    void ModifierStateChanged() override {}
    void UnitsChanged() override {}
    void MinMaxChanged() override {}
    void HasModifierChanged() override {}
    void MouseScrollingChanged() override {}
    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void UpdateColours();

    bool m_mouseOver = false;
    bool m_selected = false;
    bool m_useAlpha = true;
    float m_disabledAlpha = 0.5f;

    juce::Colour m_normalText, m_normalBackground;
    juce::Colour m_selectedText, m_selectedBackground;
    juce::Colour m_mouseOverText, m_mouseOverBackground;
    bool m_extendedColours = false;

    bool m_groupLines = false;
    bool m_groupLinesPointUp = false;
    juce::Colour m_groupLineColour;
    float m_groupLineThickness = 0.0f;

    juce::Image m_backgroundImage;
    juce::Rectangle<int> m_backgroundRectangle;
    bool m_allowBroadcast = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORLabelComponent)
};
