#include "app/ContentEditorPeers.h"

#include "app/Xj5ContentComponent.h"
#include "ui/editors/dialogs/ModifierDlgContent.h"
#include "ui/editors/dialogs/SequencerContent.h"
#include "ui/librarian/RawPresetThreadDlg.h"
#include "ui/preferences/PreferencesDialogContent.h"

const juce::ChangeBroadcaster* ContentEditorPeers::Grid() const
{
    return m_content.GetGridEditor();
}

int ContentEditorPeers::GridChangeCode() const
{
    auto* grid = m_content.GetGridEditor();
    return grid != nullptr ? grid->getChangeCode() : 0;
}

juce::uint16 ContentEditorPeers::GridSelectedEffect() const
{
    auto* grid = m_content.GetGridEditor();
    return grid != nullptr ? grid->GetSelectedEffect() : 0;
}

const juce::ChangeBroadcaster* ContentEditorPeers::Preferences() const
{
    return m_content.GetPreferences();
}

int ContentEditorPeers::PreferencesChangeCode() const
{
    auto* preferences = dynamic_cast<const PreferencesDialogContent*> (m_content.GetPreferences());
    return preferences != nullptr ? preferences->getChangeCode() : 0;
}

const juce::ChangeBroadcaster* ContentEditorPeers::Tuner() const
{
    return m_content.GetTuner();
}

const juce::ChangeBroadcaster* ContentEditorPeers::RawTransferDialog() const
{
    return m_content.GetRawTransfer();
}

int ContentEditorPeers::RawTransferDialogChangeCode() const
{
    auto* dialog = dynamic_cast<const RawPresetThreadDlg*> (m_content.GetRawTransfer());
    return dialog != nullptr ? dialog->GetChangeCode() : 0;
}

void ContentEditorPeers::UpdateStripMenus()
{
    if (auto* strip = m_content.GetStrip())
        strip->UpdateMenu (-1);
}

ModifierDlgContent* ContentEditorPeers::Modifier() const
{
    return dynamic_cast<ModifierDlgContent*> (m_content.GetModifierDialog());
}

SequencerContent* ContentEditorPeers::Sequencer() const
{
    return dynamic_cast<SequencerContent*> (m_content.GetSequencerDialog());
}
