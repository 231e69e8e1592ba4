#pragma once

#include "ui/toolkit/factories/ControlRecords.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"
#include "ui/toolkit/widgets/controls/TriStateSlider.h"
#include "ui/toolkit/widgets/displays/QORMeterComponent.h"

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

    // Each creator builds a new control from its look, or none before the look was read or without an
    // engine; a typeface the skin lacks leaves the default font.

    // Secondary, on and off labels only where their rectangles have a size; modifier pictures only with
    // `hasModifier`.
    std::unique_ptr<QORToggleButton> CreateGenericToggleButton (bool hasModifier,
                                                                bool wantsKeyboardFocus,
                                                                const juce::String& text,
                                                                const TOGGLE_BTN_PROPS& props) const;
    std::unique_ptr<QORToggleButton>
    CreateOneShotPushButton (bool hasModifier, bool wantsKeyboardFocus, const juce::String& text) const;
    // Label and readout only where their sizes are not 0.
    std::unique_ptr<QORSliderComponent> CreateMixerSlider (const juce::String& text, bool hasModifier) const;
    // The global-mix button only when asked for.
    std::unique_ptr<QORRotaryKnob> CreateRotaryKnob (const juce::String& text,
                                                     bool hasModifier,
                                                     bool wantsKeyboardFocus,
                                                     bool hasGlobalMixButton,
                                                     juce::uint16 globalMixParameter) const;
    // With an empty text, no label and the direction that follows from the orientation.
    std::unique_ptr<QORMeterComponent> CreateMeter (const juce::String& text) const;
    // A size left open takes the background image's, else fits the text in the label font.
    std::unique_ptr<QORLabelComponent> CreateQORLabel (const juce::String& text) const;
    std::unique_ptr<QORSliderComponent> CreateSequencerSlider (const juce::String& text) const;
    // The sequencer's number field, the size of its background; typing limited to a number.
    std::unique_ptr<BrekvoxReadout> CreateSequencerReadout() const;
    // One sub-label per position (at most three), each `subLabelOffset` lower than the one before.
    std::unique_ptr<TriStateSlider> CreateMultiStateSlider (const TRISTATE_SLIDER_PROPS& props,
                                                            const juce::String& text,
                                                            bool hasModifier,
                                                            int positions) const;
    // Needs no engine: the record holds its font.
    std::unique_ptr<QORPaintedButton> CreatePaintedButton (bool wantsKeyboardFocus,
                                                           const PAINTED_BTN_PROPS& props) const;
    // The off label as primary, the on label as secondary; always takes the keyboard focus.
    std::unique_ptr<QORToggleButton> CreateDipSwitch (const DIP_SWITCH_PROPS& props) const;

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

    // The creators for a look given whole.
    std::unique_ptr<QORSliderComponent>
    CreateGenericMixerSlider (const SLIDER_PROPS& props, const juce::String& text, bool hasModifier) const;
    std::unique_ptr<QORRotaryKnob> CreateGenericRotaryKnob (const ROTARY_KNOB_PROPS& props,
                                                            const juce::String& text,
                                                            bool hasModifier,
                                                            bool wantsKeyboardFocus,
                                                            bool hasGlobalMixButton,
                                                            juce::uint16 globalMixParameter) const;
    std::unique_ptr<QORMeterComponent> CreateGenericMeter (const METER_PROPS& props, const juce::String& text) const;
    std::unique_ptr<QORLabelComponent> CreateGenericQORLabel (const LABEL_PROPS& props, const juce::String& text) const;
    std::unique_ptr<BrekvoxReadout> CreateGenericBrekvoxReadout (const READOUT_PROPS& props) const;

private:
    // The named image, looked up only when the attribute is not empty.
    juce::Image ReadImage (const juce::XmlElement& element, juce::StringRef attribute) const;
    // The skin's font of that typeface at `height`; call only with an engine.
    juce::Font FontOf (const juce::String& typefaceFile, float height) const;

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
