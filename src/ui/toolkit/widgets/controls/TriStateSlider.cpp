/*
 * Adds clickable position labels and modifier-dependent knob pictures to the base slider. Each
 * slot pairs an owned label with a device value; CreateSubLabel fills the label part and
 * SetSubLabelInfo the text and value, so the labels have to exist before the texts are set. A
 * click arrives through changeListenerCallback, which stores the slot's value as the direct value
 * and then broadcasts. Both modifier callbacks end in UpdateKnob, which picks the knob picture and
 * repaints.
 */
#include "ui/toolkit/widgets/controls/TriStateSlider.h"

#include "ui/toolkit/widgets/controls/ControlPainting.h"

TriStateSlider::TriStateSlider (const juce::Rectangle<int>& bounds,
                                int backgroundX,
                                int backgroundY,
                                int knobX,
                                int knobY,
                                int knobMinPosition,
                                int knobMaxPosition,
                                const juce::String& name,
                                bool vertical,
                                const juce::Image& background,
                                const juce::Image& knob)
    : QORSliderComponent (bounds,
                          bounds,
                          backgroundX,
                          backgroundY,
                          knobX,
                          knobY,
                          knobMinPosition,
                          knobMaxPosition,
                          name,
                          vertical,
                          background,
                          knob,
                          knob)
{
}

TriStateSlider::~TriStateSlider() = default;

void TriStateSlider::SetModifierKnob (const juce::Image& inactive, const juce::Image& active)
{
    // Only stored here; the knob receives a picture when a modifier callback next runs UpdateKnob.
    m_knobModifierInactive = inactive;
    m_knobModifierActive = active;
}

void TriStateSlider::CreateSubLabel (int index,
                                     juce::Rectangle<int> bounds,
                                     const juce::Font& font,
                                     float height,
                                     juce::uint32 argb,
                                     juce::uint32 mouseOverArgb,
                                     int justification)
{
    if (! IsSlot (index))
        return;

    // Takes the former label out of the child list and destroys it before the slot is filled
    // again. The slot's device value survives, so a recreated label still sends the value set
    // earlier, though its text starts empty.
    RemoveSubLabel (index);
    bounds = ControlPainting::SizedTo (bounds, getLocalBounds());
    auto label =
        std::make_unique<QORLabelComponent> (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                             juce::String(), juce::String(), font, height, argb, justification);
    // Broadcasting and the listener registration belong together: they bring the label's clicks to
    // changeListenerCallback.
    label->AllowBroadcoast (true);
    label->addChangeListener (this);
    label->SetExtendedColors (argb, 0, argb, 0, mouseOverArgb, 0);
    addAndMakeVisible (label.get());
    // The child list holds only a plain pointer; the slot is the owner, so the label lives until
    // RemoveSubLabel or the slider's end.
    m_subLabels[static_cast<size_t> (index)].label = std::move (label);
}

void TriStateSlider::RemoveSubLabel (int index)
{
    if (! IsSlot (index))
        return;

    auto& slot = m_subLabels[static_cast<size_t> (index)].label;
    if (slot != nullptr)
        removeChildComponent (slot.get());
    slot.reset();
}

QORLabelComponent* TriStateSlider::GetSubLabel (int index) const
{
    return IsSlot (index) ? m_subLabels[static_cast<size_t> (index)].label.get() : nullptr;
}

void TriStateSlider::SetSubLabelText (int index, const juce::String& text, bool resize)
{
    // Null covers both an index outside 0 to 2 and a slot without a label.
    auto* label = GetSubLabel (index);
    if (label == nullptr)
        return;

    label->setText (text, juce::dontSendNotification);
    if (resize)
        label->ResizeWidthToText();
}

bool TriStateSlider::SetSubLabelInfo (const juce::StringArray& texts,
                                      const juce::Array<juce::uint16>& values,
                                      bool resize)
{
    if (texts.size() != values.size())
        return false;

    // Two entries fill slots 0 and 1 and leave slot 2 as it was; of five entries the last two are
    // ignored. The value is stored even when the slot has no label, while the text is then
    // dropped.
    for (int index = 0; index < juce::jmin (texts.size(), maxSubLabels); ++index)
    {
        SetSubLabelText (index, texts[index], resize);
        m_subLabels[static_cast<size_t> (index)].value = values[index];
    }
    return true;
}

void TriStateSlider::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The sender is recognised by its address, so the slot, not the label's text, decides the
    // value.
    for (const auto& slot : m_subLabels)
    {
        if (slot.label != nullptr && source == slot.label.get())
        {
            // The value must be in place before the broadcast, because listeners answer the code
            // by reading it. A slot value of 2 is read as 2.0.
            SetDirectValue (static_cast<float> (slot.value));
            broadcastChangeCode (PARAM_CHANGE_VALUE_TYPED, false, 0);
            return;
        }
    }

    // Sources that are not sub-labels are left to the base slider's own handling.
    QORSliderComponent::changeListenerCallback (source);
}

void TriStateSlider::HasModifierChanged()
{
    UpdateKnob();
}

void TriStateSlider::ModifierStateChanged()
{
    UpdateKnob();
}

void TriStateSlider::UpdateKnob()
{
    if (m_knobModifierActive.isValid() && GetHasModifier())
    {
        // With a modifier assigned, its state chooses the picture, and the same one is passed for
        // both knob images.
        const auto& image = GetModifierState() ? m_knobModifierActive : m_knobModifierInactive;
        if (auto* knob = GetSliderButton())
            knob->ChangeImages (image, image);
    }
    repaint();
}

void TriStateSlider::paint (juce::Graphics& g)
{
    ControlPainting::DrawStretched (g, GetTrackImage(), GetTrackRectangle());
    PaintLabel (g);
}
