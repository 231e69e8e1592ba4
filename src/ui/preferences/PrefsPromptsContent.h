#pragma once

#include "ui/preferences/PreferencesCategory.h"

struct PreferencesServices;
class QORCheckBox;
class Xj5GlobalConfiguration;

// The Options page: one check box per optional warning or behaviour, each bound to one boolean setting.
// A click changes the setting in memory at once; only the tool tips take effect at once.
class PrefsPromptsContent final : public PreferencesCategory, public juce::Button::Listener
{
public:
    struct OPTION
    {
        const char* widget;
        int prompt;
        bool& (*setting) (Xj5GlobalConfiguration&);
    };
    static const OPTION options[9];

    PrefsPromptsContent (const juce::String& name,
                         PreferencesDialogContent* owner,
                         const juce::XmlElement& section,
                         const juce::Rectangle<int>& bounds);
    ~PrefsPromptsContent() override;

    void UpdateContent() override;
    void EnableControls (bool enable) override;

    // The box of options[row], if the skin has it.
    QORCheckBox* GetCheckBox (int row) const { return m_boxes[row]; }
    QORLabelComponent* GetNotes() const { return m_notes.get(); }

    void ScalingFactorChanged (bool applyTransform) override;
    void buttonClicked (juce::Button* button) override;

private:
    const PreferencesServices& m_services;
    std::unique_ptr<QORLabelComponent> m_notes;
    juce::OwnedArray<QORCheckBox> m_owned;
    QORCheckBox* m_boxes[9] = {};
};
