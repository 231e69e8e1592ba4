#pragma once

#include "ui/toolkit/widgets/controls/ControlLabel.h"
#include "ui/toolkit/widgets/controls/ControlReadout.h"

// How a drag turns the knob: by the pointer's travel, or by its direction from the knob's centre.
enum KNOB_ROTATION : juce::int32
{
    KNOB_ROTATION_LINEAR = 0,
    KNOB_ROTATION_CIRCULAR = 1,
};

// The knob of the effect pages: a base image with a rotating pointer image, a label, a value readout below
// and, for the mix parameter of some blocks, a small global-mix button. Drags, clicks, keys and the wheel
// become change codes; the owner sends the value and shows the device's answer with UpdateControl.
class QORRotaryKnob : public juce::Component,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public juce::SettableTooltipClient,
                      public QOREffectParam,
                      public QORResizableComponent
{
public:
    // 0 points straight up; the range is about 275 degrees.
    static constexpr float minimumAngle = -2.4f;
    static constexpr float maximumAngle = 2.4f;

    QORRotaryKnob (const juce::Rectangle<int>& bounds,
                   const juce::Image& base,
                   const juce::Rectangle<int>& baseRect,
                   const juce::Image& pointer,
                   const juce::Rectangle<int>& pointerRect);
    ~QORRotaryKnob() override;

    //==============================================================================
    void SetBackgroundImage (const juce::Image& image, const juce::Rectangle<int>& rectangle);
    // The backgrounds while a modifier drives the parameter and while it does not, and the pointer of a
    // control that has a modifier.
    void SetModifierImage (const juce::Image& activeBackground,
                           const juce::Image& inactiveBackground,
                           const juce::Image& modifierPointer,
                           const juce::Rectangle<int>& rectangle);

    // A rectangle width or height of 0 takes the knob's.
    void SetLabelInfo (const juce::Rectangle<int>& rectangle,
                       int justification,
                       const juce::Font* font,
                       juce::uint32 argb,
                       float height);
    void SetLabelText (const juce::String& text);
    void SetLabelFontColor (juce::uint32 argb);

    // Replaces the readout; its editor takes numbers only.
    virtual void SetReadoutInfo (const juce::Rectangle<int>& rectangle,
                                 const juce::Image& background,
                                 const juce::Font* font,
                                 float fontHeight,
                                 juce::uint32 argb,
                                 int justification,
                                 const juce::Rectangle<int>& textRectangle,
                                 float minHorizontalScale);
    // Opens the readout's editor with keyboard focus when there is an editable readout.
    virtual bool ShowReadoutEditor();

    void SetReadoutFontColors (juce::uint32 normal, juce::uint32 mouseOver);
    void SetReadoutEditable (bool editable);
    // With `use`, the readout shows at `alpha` while the knob is enabled.
    void SetReadoutAlphaState (bool use, float alpha);
    void SetReadoutTooltip (const juce::String& text);
    // With `disable`, a readout text that starts with `character` disables the knob and any other enables it.
    void SetDisableCtrlBasedOnReadoutText (bool disable, juce::juce_wchar character);
    void SetReadoutText (const juce::String& text);
    BrekvoxReadout* GetReadout() const { return m_readout.get(); }

    void SetKnobRotation (KNOB_ROTATION rotation) { m_rotation = rotation; }
    KNOB_ROTATION GetKnobRotation() const { return m_rotation; }

    // A toggling image button; a click publishes the secondary-value code.
    void SetGlobalMixButtonInfo (const juce::Image& up,
                                 const juce::Image& down,
                                 const juce::Image& over,
                                 const juce::Rectangle<int>& rectangle);
    bool ShowGlobalMixButton (bool show);
    bool HasGlobalMixButton() const { return m_globalMixButton != nullptr; }
    juce::DrawableButton* GetGlobalMixButton() const { return m_globalMixButton.get(); }
    void SetGlobalMixParameter (juce::uint16 id) { m_globalMixParameter = id; }
    juce::uint16 GetGlobalMixParameter() const { return m_globalMixParameter; }

    void SetKnobPositionPercent (float fraction);
    float GetKnobPositionPercent() const { return FractionFromAngle (m_angle); }
    float GetAngle() const { return m_angle; }
    bool IsDragging() const { return m_dragging; }

    //==============================================================================
    // The angle of a fraction of the range and back, both clamped to the range.
    static float AngleFromFraction (float fraction);
    static float FractionFromAngle (float angle);

    // One drag step from the pointer at `last` to `pointer`, starting at `reference`, clamped to the range.
    // Linear: right and up turn clockwise, 1.5 / 180 radians a pixel, `fine` 0.1 / 180. Circular: the
    // direction of the pointer from `pivot`, taken at the turn nearest the reference; within about 5 pixels
    // of the pivot the direction means nothing and the reference is kept.
    static float DragAngle (KNOB_ROTATION mode,
                            bool fine,
                            float reference,
                            juce::Point<int> last,
                            juce::Point<int> pointer,
                            juce::Point<float> pivot);

    // What a key does to a knob.
    enum class KeyAction
    {
        none,
        stepUp,
        stepDown,
        requestModifier,
        toggleGlobalMix,
        openReadoutEditor,
    };
    static KeyAction GetKeyAction (const juce::KeyPress& key, bool hasModifier, bool hasGlobalMixButton);

    //==============================================================================
    juce::uint16 GetValue() override;
    juce::uint16 GetSecondaryValue() override;
    float GetValueDirect() override;
    void SetSecondaryValue (juce::uint16 value) override;
    void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) override;
    void HideReadoutEditor() override;
    bool IsReadoutEditing() override;
    void ModifierStateChanged() override { repaint(); }
    void HasModifierChanged() override { repaint(); }
    void MouseScrollingChanged() override {}
    void UnitsChanged() override;
    void MinMaxChanged() override;
    void ScalingFactorChanged (bool applyTransform) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;

private:
    // The pointer image of the current look, resampled once for the pointer rectangle's size.
    const juce::Image& ScaledPointer();
    juce::Point<float> PointerCentre() const;

    juce::Image m_background;
    juce::Rectangle<int> m_backgroundRect;
    juce::Image m_base;
    juce::Rectangle<int> m_baseRect;
    juce::Image m_pointer;
    juce::Rectangle<int> m_pointerRect;
    juce::Image m_modifierActiveBackground;
    juce::Image m_modifierInactiveBackground;
    juce::Image m_modifierPointer;
    juce::Rectangle<int> m_modifierRect;

    juce::Image m_scaledPointer;
    juce::Image m_scaledPointerSource;

    ControlLabel m_label;

    ControlReadout m_readout { *this, *this };
    bool m_readoutEditable = true;
    bool m_readoutAlpha = false;
    float m_readoutAlphaValue = 1.0f;
    bool m_disableOnReadoutText = false;
    juce::juce_wchar m_disableCharacter = 0;

    bool m_dragging = false;
    juce::Point<int> m_last;
    float m_angle = 0.0f;
    float m_referenceAngle = 0.0f;
    KNOB_ROTATION m_rotation = KNOB_ROTATION_LINEAR;

    std::unique_ptr<juce::DrawableButton> m_globalMixButton;
    juce::Rectangle<int> m_globalMixDesignBounds;
    juce::uint16 m_globalMixParameter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORRotaryKnob)
};
