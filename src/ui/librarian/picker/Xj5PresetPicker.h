#pragma once

#include "ui/librarian/picker/PresetListContent.h"

class PresetManager;

// The program's picker: the device's presets and cabinets. Before it shows a bank whose names the device has
// not sent yet it asks the command sequencer for them, keeps its controls disabled while they come and shows
// the bank when they are in. Message thread only.
class Xj5PresetPicker : public PresetListContent
{
public:
    Xj5PresetPicker (SkinManager* skin,
                     ControlManager* controls,
                     GlobalConfiguration* settings,
                     ImageDepot* images,
                     PresetManager* sequencer,
                     const QORMillisecondClock& clock = QORMillisecondClock::system());
    ~Xj5PresetPicker() override;

    // The device bank a selector button shows in the preset list: 127 for all presets.
    static juce::uint8 BankOfSelector (SELECTOR_BTN button);

    // The number-and-name form builds the records and shows them through the record form.
    using PresetListContent::DisplayPickerList;
    void DisplayPickerList (juce::ChangeListener* listener,
                            const juce::Array<SLC_ITEM*>& items,
                            juce::uint16 selection,
                            PRESETLIST_OPERATION operation,
                            PRESETLIST_TYPE type,
                            bool showBankButtons,
                            const juce::Array<juce::uint16>& bankSizes) override;
    void HidePickerList() override;
    void DisplayBank (SELECTOR_BTN button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    juce::uint32 GetPickerStripeColor() const override { return m_stripeColour; }

    void DisplayBank_Presets (SELECTOR_BTN button);
    void DisplayBank_Cabinets (SELECTOR_BTN button);
    void HandleRefreshPresetNames();
    void HandleRefreshCabinetNames();

protected:
    void InitializeSkinComponents() override;

private:
    void Listen (bool listen);

    PresetManager* m_sequencer;
    SELECTOR_BTN m_requestedButton = SELECTOR_BTN_ALL;
    juce::uint32 m_stripeColour = juce::Colours::lightgrey.getARGB();
    bool m_listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Xj5PresetPicker)
};
