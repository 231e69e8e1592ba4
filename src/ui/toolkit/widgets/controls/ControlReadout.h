#pragma once

#include "ui/toolkit/widgets/BrekvoxReadout.h"

// The value readout that a knob or a slider owns as a child: absent until made, replaced whole, numbers
// only in its editor, its units and typed range following the owning control.
class ControlReadout
{
public:
    ControlReadout (juce::Component& owner, juce::ChangeListener& listener);
    ~ControlReadout();

    BrekvoxReadout& Replace (const juce::Rectangle<int>& rectangle,
                             const juce::Image& background,
                             const juce::Font* font,
                             float fontHeight,
                             juce::uint32 argb,
                             int justification,
                             const juce::Rectangle<int>& textRectangle);

    BrekvoxReadout* get() const { return m_readout.get(); }
    BrekvoxReadout* operator->() const { return m_readout.get(); }
    bool exists() const { return m_readout != nullptr; }
    bool IsSource (juce::ChangeBroadcaster* source) const;

    // The units text of the control; the editor then shows the number alone.
    void ApplyUnits (const juce::String& units);
    // Typed entries are numbers, signed and with a decimal point, within the control's range.
    void ApplyRange (const QOREffectParam& control);
    void HideEditor();
    bool IsEditing() const;

private:
    void Remove();

    juce::Component& m_owner;
    juce::ChangeListener& m_listener;
    std::unique_ptr<BrekvoxReadout> m_readout;

    JUCE_DECLARE_NON_COPYABLE (ControlReadout)
};
