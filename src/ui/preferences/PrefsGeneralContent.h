#pragma once

#include "device/protocol/QORUtilities.h"
#include "ui/preferences/PreferencesCategory.h"

struct PreferencesServices;

// The knob and mouse-wheel modes by their stored values, each table ended by -1.
extern const STRING_VALUE_LIST g_KnobTrackingStrings[3];
extern const STRING_VALUE_LIST g_MouseScrollingStrings[3];

// The General page: the MIDI ports by name with a mark while each is connected, the device's MIDI channel
// and display offset with a Refresh button that reads them again, and the knob and mouse-wheel modes.
// A port is reopened as soon as it is chosen; a mode change is broadcast through the dialog.
class PrefsGeneralContent final : public PreferencesCategory, public juce::Button::Listener
{
public:
    static constexpr const char* noPort = "<< none >>";
    static constexpr int noPortItem = -1;

    PrefsGeneralContent (const juce::String& name,
                         PreferencesDialogContent* owner,
                         const juce::XmlElement& section,
                         const juce::Rectangle<int>& bounds);
    ~PrefsGeneralContent() override;

    void UpdateContent() override;
    // The port buttons and modes follow `enable`; Refresh also needs both ports connected.
    void EnableControls (bool enable) override;
    // The check marks and Refresh from the engine's connection flags.
    void UpdateMidiConnection();

    // A port menu's answer: the item id (noPortItem, or 1 to n into `names`), 0 when dismissed.
    void PortChosen (bool input, int itemId, const juce::StringArray& names);
    // A mode menu's answer: a row value of its table; 0 and -1 choose nothing.
    void ModeChosen (bool knob, int itemId);

    QORDrawableButton* GetButton (const juce::String& widgetName) const;
    QORLabelComponent* GetLabel (const juce::String& widgetName) const;

    void ScalingFactorChanged (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;

private:
    void ShowPortMenu (bool input);
    void ShowModeMenu (bool knob);

    const PreferencesServices& m_services;
    juce::OwnedArray<QORLabelComponent> m_labels;
    juce::OwnedArray<QORDrawableButton> m_buttons;
    QORDrawableButton *m_midiIn = nullptr, *m_midiOut = nullptr, *m_inCheck = nullptr, *m_outCheck = nullptr;
    QORDrawableButton *m_refresh = nullptr, *m_knob = nullptr, *m_wheel = nullptr;
    QORLabelComponent *m_channelValue = nullptr, *m_offsetValue = nullptr;
    bool m_enabled = true;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PrefsGeneralContent)
};
