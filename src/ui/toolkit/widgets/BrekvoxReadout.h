#pragma once

#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

// What a typed entry must look like before the readout accepts it.
struct READOUT_ENTRY_RULES
{
    bool validate = false;
    bool allowDecimalPoint = true;
    bool allowSign = false;
    bool clamp = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

// The value field under knobs and sliders and beside the front panel's names: a text with optional units
// on a skin image. A click opens an in-place editor; Return or Tab commits a valid entry (code 10), Escape
// cancels it (code 0), a press anywhere else in the window commits it, and while the editor is open the
// wheel steps the typed number by 1. The owner reads the committed text back.
class BrekvoxReadout : public juce::Component,
                       public juce::KeyListener,
                       public juce::SettableTooltipClient,
                       public QORResizableComponent,
                       public QOREffectParam
{
public:
    // A width or height of 0 takes the background's; a text rectangle width or height of 0 the readout's.
    BrekvoxReadout (int x,
                    int y,
                    int width,
                    int height,
                    const juce::String& name,
                    const juce::Image& background,
                    const juce::Font* font,
                    float fontHeight,
                    juce::uint32 argb,
                    int justification,
                    const juce::Rectangle<int>& textRectangle);
    ~BrekvoxReadout() override;

    // The units are appended after a space unless the text already holds them.
    void setValue (const juce::String& text);
    void setValue (float value);
    const juce::String& getValueText() const { return m_valueText; }

    // A text of the units table sets that code; any other text becomes the units text as it is.
    using QOREffectParam::SetUnits;
    void SetUnits (const juce::String& text);

    void StripUnitsFromEditString (bool strip) { m_stripUnits = strip; }
    void ValidateNumericEntry (bool validate, bool allowDecimalPoint, bool allowSign, bool clamp, float min, float max);
    void allowMouseWheel (bool allow) { m_mouseWheel = allow; }
    void setEditable (bool editable) { m_editable = editable; }
    bool isBeingEdited() const;

    void displayEditor (bool wantsKeyboardFocus);
    // Closes the editor without committing.
    void hideEditor();
    // The in-place editor, so that owners can restrict what it takes.
    juce::TextEditor* GetTextEditor() const { return m_editor.get(); }

    void SetTextEditorBounds (const juce::Rectangle<int>& bounds);
    void GetTextRect (juce::Rectangle<int>& rectangle) const { rectangle = m_textRectangle; }
    void SetExtendedFontColors (juce::uint32 normal, juce::uint32 mouseOver);
    void SetOverlayImage (const juce::Image& image, const juce::Rectangle<int>& rectangle);
    void SetMinHorizontalScaling (float scale);

    // With the strip-units flag only the characters of a number are kept, unless none are.
    void StripUnitsFromString (const juce::String& in, juce::String& out) const;
    // Whether the entry is accepted under the readout's rules; a clamped entry is rewritten.
    bool ValidateEnteredText (juce::String& text) const;

    static juce::String StripUnits (const juce::String& text);
    static bool ValidateEnteredText (juce::String& text, const READOUT_ENTRY_RULES& rules);
    // One wheel step of a typed number, up or down by 1; false (text untouched) when it is not a number.
    static bool StepEnteredText (juce::String& text, bool up, const READOUT_ENTRY_RULES& rules);
    // A number as the readout writes it: whole numbers without a fraction.
    static juce::String NumberToText (double value);

    //==============================================================================
    juce::uint16 GetValue() override { return 0; }
    juce::uint16 GetSecondaryValue() override { return 0; }
    float GetValueDirect() override;
    void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) override;
    void HideReadoutEditor() override { hideEditor(); }
    bool IsReadoutEditing() override { return isBeingEdited(); }
    void UnitsChanged() override;
    void ModifierStateChanged() override {}
    void MinMaxChanged() override {}
    void HasModifierChanged() override {}
    void MouseScrollingChanged() override {}
    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void focusLost (FocusChangeType cause) override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    // Sees presses anywhere in the window while the editor is open.
    struct WindowPressListener : juce::MouseListener
    {
        explicit WindowPressListener (BrekvoxReadout& r) : readout (r) {}
        void mouseDown (const juce::MouseEvent& e) override { readout.HandleWindowPress (e); }
        BrekvoxReadout& readout;
    };

    void HandleWindowPress (const juce::MouseEvent& e);
    bool IsOpeningPress (const juce::MouseEvent& e) const;
    // Commits the editor's text when it is accepted; false leaves the editor as it is.
    bool CommitEntry();

    juce::String m_valueText;
    juce::Font m_font; // at the readout's font height
    juce::Colour m_normalColour;
    juce::Colour m_mouseOverColour;
    juce::Justification m_justification;
    juce::Rectangle<int> m_textRectangle;
    float m_minHorizontalScale = 1.0f;
    juce::Image m_background;
    juce::Image m_overlay;
    juce::Rectangle<int> m_overlayRectangle;
    std::unique_ptr<juce::TextEditor> m_editor;
    juce::Rectangle<int> m_editorBounds;
    bool m_editable = true;
    bool m_stripUnits = false;
    READOUT_ENTRY_RULES m_rules;
    bool m_mouseWheel = false;
    bool m_mouseOver = false;

    WindowPressListener m_windowPressListener { *this };
    juce::Component::SafePointer<juce::Component> m_window;
    // The last press time of each mouse source when the editor opened: the press that opened it, if any.
    juce::Array<juce::int64> m_pressTimesAtOpening;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrekvoxReadout)
};
