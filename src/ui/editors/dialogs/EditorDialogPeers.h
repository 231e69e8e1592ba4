#pragma once

#include "ui/editors/effect/EffectEditorPeers.h"

class ModifierDlgContent;
class SequencerContent;

// The effect editor's peers for the modifier and sequencer dialogs: what the editor asks of them, answered by
// the dialogs that the owner hands out; without a dialog its operations do nothing.
class EditorDialogPeers : public EffectEditorPeers
{
public:
    const juce::ChangeBroadcaster* ModifierDialog() const override;
    int ModifierDialogChangeCode() const override;
    bool IsModifierDialogVisible() const override;
    void HideModifierDialog() override;
    void DisplayModifierDialog (const juce::String& title,
                                juce::uint16 effectId,
                                juce::uint16 paramId,
                                juce::uint16 modifierParamId) override;
    void GetModifierDialogTarget (juce::uint16& effectId,
                                  juce::uint16& paramId,
                                  juce::uint16& modifierParamId) const override;

    const juce::ChangeBroadcaster* SequencerDialog() const override;
    int SequencerDialogChangeCode() const override;
    bool IsSequencerDialogVisible() const override;
    void HideSequencerDialog() override;
    void DisplaySequencerDialog (juce::ChangeListener* listener) override;
    bool IsSequencerControl (const void* broadcaster) const override;
    juce::Array<QOREffectParam*> SequencerControls (juce::uint16 effectId, juce::uint16 paramId) const override;
    void EnableSequencerControls (bool enable) override;

protected:
    virtual ModifierDlgContent* Modifier() const = 0;
    virtual SequencerContent* Sequencer() const = 0;
};
