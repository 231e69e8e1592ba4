/*
 * Manages the lifetime of one readout that is a child of the owner and reports to the listener.
 * Replace makes it, the Apply methods configure the one that exists and do nothing without one,
 * and Remove detaches and destroys it. Owner and listener are held by reference and must outlive
 * this object, because the destructor may still use both.
 */
#include "ui/toolkit/widgets/controls/ControlReadout.h"

ControlReadout::ControlReadout (juce::Component& owner, juce::ChangeListener& listener)
    : m_owner (owner)
    , m_listener (listener)
{
}

ControlReadout::~ControlReadout()
{
    Remove();
}

BrekvoxReadout& ControlReadout::Replace (const juce::Rectangle<int>& rectangle,
                                         const juce::Image& background,
                                         const juce::Font* font,
                                         float fontHeight,
                                         juce::uint32 argb,
                                         int justification,
                                         const juce::Rectangle<int>& textRectangle)
{
    // Units and range set on the old readout go with it, so they have to be applied again; a
    // reference from an earlier call is dead from here on.
    Remove();

    m_readout = std::make_unique<BrekvoxReadout> (rectangle.getX(), rectangle.getY(), rectangle.getWidth(),
                                                  rectangle.getHeight(), juce::String(), background, font, fontHeight,
                                                  argb, justification, textRectangle);
    m_readout->addChangeListener (&m_listener);
    // At most 100 characters: "-12.5" can be typed, the e of "1e3" cannot.
    m_readout->GetTextEditor()->setInputRestrictions (100, "0123456789.-");
    m_owner.addAndMakeVisible (m_readout.get());
    return *m_readout;
}

bool ControlReadout::IsSource (juce::ChangeBroadcaster* source) const
{
    return m_readout != nullptr && source == static_cast<juce::ChangeBroadcaster*> (m_readout.get());
}

void ControlReadout::ApplyUnits (const juce::String& units)
{
    if (m_readout == nullptr)
        return;

    m_readout->SetUnits (units);
    // With empty units there is nothing to strip from the edited text.
    m_readout->StripUnitsFromEditString (units.isNotEmpty());
}

void ControlReadout::ApplyRange (const QOREffectParam& control)
{
    if (m_readout == nullptr)
        return;

    float minimum, maximum;
    control.GetMinMaxValue (minimum, maximum);
    m_readout->ValidateNumericEntry (true, true, true, control.GetClampTypedEntry(), minimum, maximum);
}

void ControlReadout::HideEditor()
{
    if (m_readout != nullptr)
        m_readout->hideEditor();
}

bool ControlReadout::IsEditing() const
{
    return m_readout != nullptr && m_readout->isBeingEdited();
}

void ControlReadout::Remove()
{
    if (m_readout == nullptr)
        return;

    m_readout->removeChangeListener (&m_listener);
    m_owner.removeChildComponent (m_readout.get());
    m_readout.reset();
}
