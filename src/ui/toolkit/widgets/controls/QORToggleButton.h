#pragma once

#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

// The image switch of the system: rocker switches and push buttons of the effect pages, single-line
// switches, dip switches, page tabs and the image buttons of the message box. It shows its on or off
// image, an optional modifier image and up to four labels, and flips on a click or a key.
class QORToggleButton : public juce::Component,
                        public juce::SettableTooltipClient,
                        public QOREffectParam,
                        public QORResizableComponent
{
public:
    // One text label; with coloured-by-state its colour follows pressed, mouse-over and on.
    struct LABEL_PROPS
    {
        juce::Rectangle<int> rectangle;
        int justification = juce::Justification::centred;
        juce::Font font;
        juce::Colour colour { juce::Colours::black };
        float fontHeight = 12.0f;
        juce::String text;
        bool colouredByState = false;
        juce::Colour normal { juce::Colours::black };
        juce::Colour mouseOver { juce::Colours::black };
        juce::Colour pressed { juce::Colours::black };
        juce::Colour active { juce::Colours::black };
    };

    // What one click or key asks of a toggle, and what it does: whether it counts as handled, whether the
    // state flips and the code published (none for nothing).
    struct TOGGLE_OUTCOME
    {
        bool handled;
        bool flip;
        PARAM_CHANGE_CODE code;

        bool operator== (const TOGGLE_OUTCOME&) const = default;
    };

    // Bounds without a size become (0, 0) and the off image's size, written back too. The image sits at
    // (imageX, imageY) at the size of the off image, else of the on image, else of the bounds.
    QORToggleButton (
        juce::Rectangle<int>& bounds, int imageX, int imageY, const juce::Image& offImage, const juce::Image& onImage);
    QORToggleButton (juce::Rectangle<int>& bounds,
                     juce::Rectangle<int> imageRectangle,
                     const juce::Image& offImage,
                     const juce::Image& onImage);

    //==============================================================================
    // A rectangle width or height of 0 takes the button's; the font is replaced only when one is given.
    void SetLabelInfo (juce::Rectangle<int> rectangle,
                       int justification,
                       const juce::Font* font,
                       juce::uint32 argb,
                       float height,
                       const juce::String& text);
    // The secondary label copies the primary one, then takes this place.
    void SetSecondaryLabelPosition (juce::Rectangle<int> rectangle, int justification);
    void SetLabelText (const juce::String& text);
    void SetSecondaryLabelText (const juce::String& text);
    void GetLabelText (juce::String& text) const { text = m_labels[primary].text; }
    // The state colours of the primary and secondary labels.
    void SetTextColours (juce::uint32 normal, juce::uint32 mouseOver, juce::uint32 pressed, juce::uint32 active);
    // The legends, drawn in both states.
    void SetOnLabel (juce::Rectangle<int> rectangle,
                     int justification,
                     const juce::Font* font,
                     juce::uint32 argb,
                     float height,
                     const juce::String& text);
    void SetOffLabel (juce::Rectangle<int> rectangle,
                      int justification,
                      const juce::Font* font,
                      juce::uint32 argb,
                      float height,
                      const juce::String& text);

    // The modifier images (inactive, active) at (x, y) with the inactive image's size.
    void SetModifierImage (int x, int y, const juce::Image& inactiveImage, const juce::Image& activeImage);

    void SetButtonState (bool on, bool notify);
    bool GetButtonState() const { return m_on; }
    // With reverse, the device value 0 means on.
    void SetReverseToggle (bool reverse) { m_reverse = reverse; }
    void SetMouseButtonButtonClick (bool left, bool right);
    void AllowKeyboardToggle (bool arrows, bool space, bool returnKey);
    // Only a change of the flag takes the colour.
    void FillBackground (bool fill, juce::uint32 argb);
    void UseAlpha (bool use);

    bool HitTestButtonImages (const juce::MouseEvent& e);
    bool ExecuteToggle (bool hit, bool modifierRequest, bool setToDefault);

    bool IsPressed() const { return m_pressed; }
    bool IsMouseOverButton() const { return m_mouseOver; }

    //==============================================================================
    static TOGGLE_OUTCOME DecideToggle (
        bool enabled, bool modifierActive, bool hasModifier, bool hit, bool modifierRequest, bool setToDefault);

    // Which keyboard toggles are allowed.
    struct KEYBOARD_TOGGLES
    {
        bool arrows = true;
        bool space = true;
        bool returnKey = true;
    };

    enum class KeyAction
    {
        none,
        toggle,
        requestModifier,
    };
    static KeyAction GetKeyAction (const juce::KeyPress& key, bool on, KEYBOARD_TOGGLES allowed, bool hasModifier);

    //==============================================================================
    juce::uint16 GetValue() override { return m_on != m_reverse ? 1 : 0; }
    juce::uint16 GetSecondaryValue() override { return 0; }
    float GetValueDirect() override { return static_cast<float> (GetValue()); }
    void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) override;
    void ModifierStateChanged() override { repaint(); }
    void HasModifierChanged() override { repaint(); }
    void UnitsChanged() override {}
    void MinMaxChanged() override {}
    void MouseScrollingChanged() override {}
    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;

private:
    enum LabelIndex
    {
        primary,
        secondary,
        offLegend,
        onLegend,
    };

    void Initialise (juce::Rectangle<int>& bounds, const juce::Image& offImage, const juce::Image& onImage);
    void SetLabel (LabelIndex index,
                   juce::Rectangle<int> rectangle,
                   int justification,
                   const juce::Font* font,
                   juce::uint32 argb,
                   float height,
                   const juce::String& text);
    juce::Colour LabelColour (const LABEL_PROPS& label) const;
    // Enter, exit, press and release show only on labels coloured by state.
    void RepaintForStateColours();

    LABEL_PROPS m_labels[4];
    bool m_mouseOver = false;
    bool m_pressed = false;
    bool m_on = false;
    juce::Rectangle<int> m_imageRect;
    juce::Image m_offImage;
    juce::Image m_onImage;
    juce::Image m_modifierActive;
    juce::Image m_modifierInactive;
    juce::Rectangle<int> m_modifierRect;
    bool m_reverse = false;
    bool m_leftButton = true;
    bool m_rightButton = true;
    KEYBOARD_TOGGLES m_keyboard;
    bool m_useAlpha = true;
    bool m_fillBackground = false;
    juce::Colour m_fillColour { juce::Colours::white };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORToggleButton)
};
