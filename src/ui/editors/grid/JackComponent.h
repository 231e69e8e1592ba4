#pragma once

#include "ui/editors/grid/JACK_PROPERTIES.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Xj5BlockComponent;

// The input or output socket of one grid cell: invisible until its cell is selected or the mouse is over it;
// during a pending connection a ring and a picture tell whether a click makes or breaks a cable.
class JackComponent : public juce::Button, public QORResizableComponent
{
public:
    JackComponent (Xj5BlockComponent* cell, bool isInput);
    ~JackComponent() override;

    void SetProperties (const JACK_PROPERTIES& look);

    void ShowHighlighted (bool on);
    void SetHasCable (bool on);
    void ShowIcon (bool on);

    bool IsHighlighted() const { return m_highlighted; }
    bool HasCable() const { return m_hasCable; }
    bool IsIconShown() const { return m_iconShown; }
    bool IsInput() const { return m_isInput; }
    Xj5BlockComponent* GetCell() const { return m_cell; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void ScalingFactorChanged (bool applyTransform) override;

protected:
    void paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown) override;

private:
    Xj5BlockComponent* const m_cell;
    const bool m_isInput;
    bool m_highlighted = false;
    bool m_hasCable = false;
    bool m_iconShown = false;
    JACK_PROPERTIES m_properties;

    JUCE_DECLARE_NON_COPYABLE (JackComponent)
};
