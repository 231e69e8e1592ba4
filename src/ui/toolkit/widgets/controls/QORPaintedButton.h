#pragma once

#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

// A push or toggle button drawn with vectors: a rounded border, a flat or vertically graded fill and a
// centred label, with normal, mouse-over and pressed colour sets, so one skin element gives buttons of any
// size. A press posts code 2 and keeps the pressed look for 100 ms, so that every click shows.
class QORPaintedButton : public juce::Component,
                         public juce::Timer,
                         public juce::SettableTooltipClient,
                         public QOREffectParam,
                         public QORResizableComponent
{
public:
    enum ToggleState : juce::int32
    {
        ToggleOff = 0,
        ToggleOn = 1,
    };

    // The three colour sets a look can take.
    enum class ColourSet
    {
        normal,
        over,
        down,
    };

    // The look chosen for one paint: its colour set, whether its gradient is used and, in opacity mode,
    // the opacity of fill, label and focus outline.
    struct LOOK
    {
        ColourSet set;
        bool gradient;
        bool useOpacity;
        float opacity;

        bool operator== (const LOOK&) const = default;
    };

    // What the look depends on.
    struct LOOK_INPUTS
    {
        bool toggleMode;
        bool opacityMode;
        juce::int32 toggleState;
        bool pressed;
        bool mouseOver;
        bool overColoursSet;
        bool normalGradient;
        bool overGradient;
        bool downGradient;
        float opacityNormal;
        float opacityDown;
    };

    QORPaintedButton (int x, int y, int width, int height);

    //==============================================================================
    void SetCornerSize (float size);
    void SetBorderThickness (float thickness);
    // The over border colour is set only with the other over colours.
    void SetBorderColors (juce::uint32 normal, juce::uint32 down);
    // Flat fills: the normal and down gradients are switched off.
    void SetFillColors (juce::uint32 normal, juce::uint32 down);
    void SetLabelColors (juce::uint32 normal, juce::uint32 down);
    // Switches the over gradient off and lets the over look be used.
    void SetOverColors (juce::uint32 border, juce::uint32 fill, juce::uint32 label);
    void SetNormalGradient (juce::uint32 colour1, juce::uint32 colour2);
    void SetDownGradient (juce::uint32 colour1, juce::uint32 colour2);
    // Does not by itself let the over look be used.
    void SetOverGradient (juce::uint32 colour1, juce::uint32 colour2);

    // A null font stands for the default font.
    void SetLabelFont (const juce::Font* font, float size, int justification);
    const juce::Font& GetLabelFont() const { return m_labelFont; }
    void SetLabelFontPrimary (const juce::Font* font);
    void SetLabelFontSecondary (const juce::Font* font);
    void UseSecondaryFont (bool secondary);
    void SetLabelText (const juce::String& text);
    juce::String GetLabelText() const { return m_labelText; }

    void SetToggleMode (bool toggleMode) { m_toggleMode = toggleMode; }
    ToggleState GetToggleState() const { return m_toggleState; }
    void SetToggleState (ToggleState state);
    void SetOpacity (bool use, float normal, float down);
    // Takes effect at the next change of the enabled state.
    void SetAlpha (bool use, float enabled, float disabled);
    void EnableFocusRect (bool enable);

    // The press: flips a toggle, posts code 2 and starts the pressed flash.
    void ExecuteButtonPress();

    bool IsPressed() const { return m_pressed; }
    bool IsMouseOverButton() const { return m_mouseOver; }

    static LOOK ChooseLook (const LOOK_INPUTS& inputs);

    //==============================================================================
    juce::uint16 GetValue() override { return static_cast<juce::uint16> (m_toggleState); }
    juce::uint16 GetSecondaryValue() override { return 0; }
    float GetValueDirect() override { return static_cast<float> (m_toggleState); }
    void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) override;
    void ModifierStateChanged() override {}
    void UnitsChanged() override {}
    void MinMaxChanged() override {}
    void HasModifierChanged() override {}
    void MouseScrollingChanged() override {}
    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void enablementChanged() override;
    void timerCallback() override;

private:
    struct COLOUR_SET
    {
        juce::Colour border;
        juce::Colour fill1;
        juce::Colour fill2;
        juce::Colour label;
    };

    const COLOUR_SET& ColoursOf (ColourSet set) const;

    float m_cornerSize = 6.0f;
    float m_borderThickness = 2.0f;
    COLOUR_SET m_normal;
    COLOUR_SET m_over;
    COLOUR_SET m_down;
    bool m_normalGradient = false;
    bool m_overGradient = false;
    bool m_downGradient = false;
    bool m_overColoursSet = false;

    juce::String m_labelText { "<No Label>" };
    juce::Justification m_labelJustification { juce::Justification::centred };
    juce::Font m_labelFont;
    juce::Font m_primaryFont;
    juce::Font m_secondaryFont;
    float m_labelFontSize = 12.0f;

    bool m_mouseOver = false;
    bool m_pressed = false;
    bool m_toggleMode = false;
    ToggleState m_toggleState = ToggleOff;
    bool m_opacityMode = false;
    float m_opacityNormal = 1.0f;
    float m_opacityDown = 1.0f;
    bool m_alphaMode = false;
    float m_alphaEnabled = 1.0f;
    float m_alphaDisabled = 1.0f;
    bool m_focusRect = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORPaintedButton)
};
