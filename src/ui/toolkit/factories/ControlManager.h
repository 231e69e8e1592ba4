#pragma once

#include "ui/toolkit/factories/ControlRecords.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"

#include <memory>

class SkinManager;

// Reads the one look per kind of the generic parameter controls from the skin, once, and keeps it for the
// controls built afterwards. Message thread only.
class ControlManager
{
public:
    ControlManager() = default;
    virtual ~ControlManager() = default;

    // Stores the engine (none too), then reads every known widget of its generic-control section.
    virtual void ReadSkinComponents (SkinManager* skin);

    // Each fills its record from one element; nothing happens without an element or without a stored
    // engine (the label needs only the element). Reading twice overwrites.
    void Skin_ReadDropDownExProperties (const juce::XmlElement* element);
    void Skin_ReadGenericPushButton (const juce::XmlElement* element);
    void Skin_ReadPageButton (const juce::XmlElement* element);
    void Skin_ReadMixerSlider (const juce::XmlElement* element, SLIDER_PROPS& props);
    void Skin_ReadRotaryKnob (const juce::XmlElement* element, ROTARY_KNOB_PROPS& props);
    void Skin_ReadMeter (const juce::XmlElement* element, METER_PROPS& props);
    void Skin_ReadLabel (const juce::XmlElement* element, LABEL_PROPS& props);
    void Skin_ReadSequencerSlider (const juce::XmlElement* element);
    void Skin_ReadBrekvoxReadout (const juce::XmlElement* element, READOUT_PROPS& props);
    void Skin_ReadGenericToggleButton (const juce::XmlElement* element, TOGGLE_BTN_PROPS& props);
    void Skin_ReadTriStateSlider (const juce::XmlElement* element, TRISTATE_SLIDER_PROPS& props);
    // Resets the whole record first, even without an element.
    void Skin_ReadPaintedButton (const juce::XmlElement* element, PAINTED_BTN_PROPS& props);
    void Skin_ReadDipSwitch (const juce::XmlElement* element, DIP_SWITCH_PROPS& props);

    // The label look with this text; none before the label look was read or without an engine. A size
    // left open takes the background image's, else fits the text in the label font.
    std::unique_ptr<QORLabelComponent> CreateQORLabel (const juce::String& text) const;
    // The sequencer's number field, the size of its background; none before its look was read.
    std::unique_ptr<BrekvoxReadout> CreateSequencerReadout() const;

    const DROPDOWNEX_PROPS& GetDropDownExProps() const { return m_dropDown; }
    const PUSH_BUTTON_PROPS& GetPushButtonProps() const { return m_pushButton; }
    const PAGE_TAB_PROPS& GetPageTabProps() const { return m_pageTab; }
    const SLIDER_PROPS& GetMixerSliderProps() const { return m_mixerSlider; }
    const ROTARY_KNOB_PROPS& GetRotaryKnobProps() const { return m_knob; }
    const METER_PROPS& GetMeterProps() const { return m_meter; }
    const LABEL_PROPS& GetLabelProps() const { return m_label; }
    const SEQUENCER_SLIDER_PROPS& GetSequencerSliderProps() const { return m_sequencerSlider; }
    const READOUT_PROPS& GetSequencerReadoutProps() const { return m_sequencerReadout; }

protected:
    SkinManager* GetSkin() const { return m_skin; }

private:
    // The named image, looked up only when the attribute is not empty.
    juce::Image ReadImage (const juce::XmlElement& element, juce::StringRef attribute) const;

    DROPDOWNEX_PROPS m_dropDown;
    PUSH_BUTTON_PROPS m_pushButton;
    PAGE_TAB_PROPS m_pageTab;
    SLIDER_PROPS m_mixerSlider;
    ROTARY_KNOB_PROPS m_knob;
    METER_PROPS m_meter;
    LABEL_PROPS m_label;
    SEQUENCER_SLIDER_PROPS m_sequencerSlider;
    READOUT_PROPS m_sequencerReadout;
    SkinManager* m_skin = nullptr;
};
