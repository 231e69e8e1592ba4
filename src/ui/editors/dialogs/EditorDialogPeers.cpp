/*
 * Forwards the effect editor's calls to the modifier and sequencer dialogs. Each method asks
 * Modifier() or Sequencer() for the dialog anew and keeps no pointer, so a dialog may appear or go
 * between calls. When the accessor gives null, commands are skipped and queries answer with null,
 * 0, false or an empty array.
 */
#include "ui/editors/dialogs/EditorDialogPeers.h"

#include "ui/editors/dialogs/ModifierDlgContent.h"
#include "ui/editors/dialogs/SequencerContent.h"

const juce::ChangeBroadcaster* EditorDialogPeers::SequencerDialog() const
{
    // The conversion to the broadcaster base needs the full class from the include above; a null
    // dialog stays null.
    return Sequencer();
}

int EditorDialogPeers::SequencerDialogChangeCode() const
{
    auto* dialog = Sequencer();
    return dialog != nullptr ? dialog->GetChangeCode() : 0;
}

bool EditorDialogPeers::IsSequencerDialogVisible() const
{
    auto* dialog = Sequencer();
    return dialog != nullptr && dialog->isVisible();
}

void EditorDialogPeers::HideSequencerDialog()
{
    if (auto* dialog = Sequencer())
        dialog->HideDlg();
}

void EditorDialogPeers::DisplaySequencerDialog (juce::ChangeListener* listener)
{
    if (auto* dialog = Sequencer())
        dialog->DisplayDlg (listener);
}

bool EditorDialogPeers::IsSequencerControl (const void* broadcaster) const
{
    auto* dialog = Sequencer();
    return dialog != nullptr && dialog->IsSequencerCtrl (broadcaster);
}

juce::Array<QOREffectParam*> EditorDialogPeers::SequencerControls (juce::uint16 effectId, juce::uint16 paramId) const
{
    juce::Array<QOREffectParam*> widgets;
    if (auto* dialog = Sequencer())
        dialog->GetMatchingParamCtrls (effectId, paramId, widgets);
    return widgets;
}

void EditorDialogPeers::EnableSequencerControls (bool enable)
{
    if (auto* dialog = Sequencer())
        dialog->EnableControls (enable);
}

const juce::ChangeBroadcaster* EditorDialogPeers::ModifierDialog() const
{
    return Modifier();
}

int EditorDialogPeers::ModifierDialogChangeCode() const
{
    auto* dialog = Modifier();
    // ModifierDlgContent announces 1 when shown and 2 when closed, so the 0 given without a dialog
    // matches neither.
    return dialog != nullptr ? dialog->GetChangeCode() : 0;
}

bool EditorDialogPeers::IsModifierDialogVisible() const
{
    auto* dialog = Modifier();
    return dialog != nullptr && dialog->isVisible();
}

void EditorDialogPeers::HideModifierDialog()
{
    if (auto* dialog = Modifier())
        dialog->HideModifierDlg();
}

void EditorDialogPeers::DisplayModifierDialog (const juce::String& title,
                                               juce::uint16 effectId,
                                               juce::uint16 paramId,
                                               juce::uint16 modifierParamId)
{
    if (auto* dialog = Modifier())
        dialog->DisplayModifierDlg (title, effectId, paramId, modifierParamId);
}

void EditorDialogPeers::GetModifierDialogTarget (juce::uint16& effectId,
                                                 juce::uint16& paramId,
                                                 juce::uint16& modifierParamId) const
{
    // The outputs are cleared first, so a caller without a dialog reads 0 for all three and not
    // whatever its variables held before.
    effectId = paramId = modifierParamId = 0;
    if (auto* dialog = Modifier())
        dialog->GetEffectId (effectId, paramId, modifierParamId);
}
