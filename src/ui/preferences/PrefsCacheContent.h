#pragma once

#include "ui/preferences/PreferencesCategory.h"

#include <juce_gui_extra/juce_gui_extra.h>

struct PreferencesServices;

// The Refresh page: reads the preset names, the cabinet names or the block definitions from the device
// again. Its buttons need both ports; while the block definitions are read they wait, and a bubble at the
// button confirms each refresh when it ends.
class PrefsCacheContent final : public PreferencesCategory, public juce::Button::Listener
{
public:
    PrefsCacheContent (const juce::String& name,
                       PreferencesDialogContent* owner,
                       const juce::XmlElement& section,
                       const juce::Rectangle<int>& bounds);
    ~PrefsCacheContent() override;

    void UpdateContent() override;
    void EnableControls (bool enable) override;
    // The ports both connected or not.
    void UpdateMidiConnection();
    // The sequencer's codes this page shows or waits for; `ok` false: the sequence did not complete.
    void HandleSequencerCode (int code, bool ok);

    void ShowBubbleMessage (juce::Component* component, const juce::String& text);

    enum Row
    {
        presetNames,
        cabNames,
        blockDefs,
        rowCount
    };
    QORDrawableButton* GetButton (int row) const { return m_buttons[row]; }
    QORLabelComponent* GetNotes (int row) const { return m_notes[row]; }
    const juce::BubbleMessageComponent& GetBubble() const { return m_bubble; }
    juce::String GetBubbleText() const { return m_bubbleText; }
    juce::Component* GetBubbleTarget() const { return m_bubbleTarget; }
    float GetBubbleFontHeight() const { return m_bubbleFont.getHeight(); }
    juce::Colour GetBubbleTextColour() const { return m_bubbleTextColour; }
    juce::Colour GetBubbleBackgroundColour() const { return m_bubbleBackground; }
    int GetBubbleTime() const { return m_bubbleTime; }

    void ScalingFactorChanged (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;

private:
    void ReadBubbleStyle (const juce::XmlElement& widget);
    void ApplyEnabling();

    static constexpr float baseFontHeight = 12.0f;

    const PreferencesServices& m_services;
    juce::BubbleMessageComponent m_bubble { 150 };
    juce::Font m_bubbleFont { baseFontHeight };
    juce::Colour m_bubbleTextColour { juce::Colours::black };
    juce::Colour m_bubbleBackground { juce::Colours::white };
    int m_bubbleTime = 2000;
    juce::String m_bubbleText;
    juce::Component* m_bubbleTarget = nullptr;

    juce::OwnedArray<juce::Component> m_owned;
    QORLabelComponent* m_titles[rowCount] = {};
    QORLabelComponent* m_notes[rowCount] = {};
    QORDrawableButton* m_buttons[rowCount] = {};

    bool m_enabled = true;
    bool m_portsConnected = false;
    bool m_definitionsRunning = false;
};
