#pragma once

#include "ui/toolkit/QORPopupMenu.h"
#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

// The skinned image button of dialogs, title bar, tool bars and preference pages: the framework's button of
// eight images with a text label over them whose colour follows the mouse, a choice of the mouse buttons
// that click it, and an optional command menu on the popup-menu click (the right button).
class QORDrawableButton : public juce::DrawableButton, public QORResizableComponent, public QOREffectParam
{
public:
    QORDrawableButton (const juce::String& name, juce::DrawableButton::ButtonStyle buttonStyle);
    ~QORDrawableButton() override;

    // Which mouse buttons press and release it; both at first.
    void SetMouseButtonButtonClick (bool left, bool right);
    // With `applyAlpha` the button is also drawn at full alpha when enabled and at 0.3 when disabled.
    using juce::Component::setEnabled;
    void setEnabled (bool enable, bool applyAlpha);

    // Makes the label on first use. A rectangle width or height of 0 takes the button's; all three state
    // colours become `argb`; a null font is the framework's default font.
    void SetLabelInfo (
        juce::Rectangle<int> rectangle, int justification, const juce::Font* font, juce::uint32 argb, float height);
    void SetTextColours (juce::uint32 normal, juce::uint32 over, juce::uint32 down);
    // No effect without a label.
    void SetLabelText (const juce::String& caption);
    juce::Label* GetLabel() const { return m_label.get(); }

    // A copy of the command table shown on a popup-menu click; null removes it.
    void SetContextMenu (const QOR_MENU_HELPER* table, juce::ApplicationCommandManager* commandManager);

    //==============================================================================
    // 1 while the mouse is over or pressing the button.
    juce::uint16 GetValue() override { return getState() != buttonNormal ? 1 : 0; }
    juce::uint16 GetSecondaryValue() override { return 0; }
    float GetValueDirect() override { return 0.0f; }
    // Shows the button pressed for a value other than 0.
    void UpdateControl (juce::uint16 value, juce::uint16 position, const juce::String& text) override;
    void ModifierStateChanged() override {}
    void UnitsChanged() override {}
    void MinMaxChanged() override {}
    void HasModifierChanged() override {}
    void MouseScrollingChanged() override {}
    void ScalingFactorChanged (bool applyTransform) override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;

private:
    bool Counts (const juce::ModifierKeys& mods) const { return CountsMouseButtons (m_left, m_right, mods); }
    void SetLabelColour (juce::Colour colour);
    void ShowContextMenu (const juce::MouseEvent& e);

    std::unique_ptr<juce::Label> m_label;
    juce::Rectangle<int> m_labelRect;
    juce::Colour m_normalColour { juce::Colours::black };
    juce::Colour m_overColour { juce::Colours::black };
    juce::Colour m_downColour { juce::Colours::black };
    bool m_left = true;
    bool m_right = true;
    std::unique_ptr<QOR_MENU_HELPER[]> m_contextMenu;
    juce::ApplicationCommandManager* m_commandManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORDrawableButton)
};
