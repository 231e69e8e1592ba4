/*
 * Answers the effect editor's questions about the other views, and passes its requests on to them,
 * by asking the content component afresh at each call. No view pointer is kept, so a view that
 * comes or goes is noticed at the next call. Where a view is absent, the look-ups give null, zero,
 * false or an empty string, and the updates do nothing.
 */
#include "app/ContentEditorPeers.h"

#include "app/Xj5ContentComponent.h"
#include "app/commands/CommandTables.h"
#include "app/imports/DesktopOpener.h"
#include "ui/editors/dialogs/ModifierDlgContent.h"
#include "ui/editors/dialogs/SequencerContent.h"
#include "ui/editors/footswitch/Xj5FootswitchGrid.h"
#include "ui/editors/library/BlockLibNameDialog.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/librarian/RawPresetThreadDlg.h"
#include "ui/preferences/PreferencesDialogContent.h"

const juce::ChangeBroadcaster* ContentEditorPeers::Grid() const
{
    return m_content.GetGridEditor();
}

// Zero also means that there is no grid, so a caller cannot take it as proof that one exists.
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
    // A dynamic_cast of null gives null, so the one test below covers both a missing view and a
    // view of another type.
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

juce::String ContentEditorPeers::RawTransferExportDirectory() const
{
    juce::String folder;
    // The dialog writes its choice into folder; without a dialog the string stays empty.
    if (auto* dialog = dynamic_cast<const RawPresetThreadDlg*> (m_content.GetRawTransfer()))
        dialog->GetSelectedExportDirectory (folder);
    return folder;
}

void ContentEditorPeers::UpdateStripMenus()
{
    // Same call as in UpdateBlockMenu except for the argument: -1 here, 1 there.
    if (auto* strip = m_content.GetStrip())
        strip->UpdateMenu (-1);
}

void ContentEditorPeers::UpdateStripAmpNames()
{
    if (auto* strip = dynamic_cast<ControlUnitContent*> (m_content.GetStrip()))
        strip->UpdateSelectedAmpNames();
}

BlockLibNameDialog* ContentEditorPeers::NameDialog() const
{
    return dynamic_cast<BlockLibNameDialog*> (m_content.GetBlockLibName());
}

// Hands out the program's own table, which does not depend on the content; the caller must not
// delete it.
const QOR_MENU_HELPER* ContentEditorPeers::XyMenuRows() const
{
    return g_menuXYContext;
}

const QOR_MENU_HELPER* ContentEditorPeers::LibraryMenuRows() const
{
    return g_menuBlocksLibrary;
}

bool ContentEditorPeers::InsertBlockLibraryFile (const juce::File& file)
{
    auto* grid = m_content.GetGridEditor();
    // False has two causes the caller cannot tell apart: there is no grid, or the grid did not
    // insert the file.
    return grid != nullptr && grid->InsertBlockLibraryFile (file);
}

void ContentEditorPeers::UpdateBlockMenu()
{
    if (auto* strip = m_content.GetStrip())
        strip->UpdateMenu (1);
}

void ContentEditorPeers::RevealToUser (const juce::File& file)
{
    DesktopOpener::RevealOrTell (file);
}

// Builds a new grid at each call and gives it to the caller, who owns it; the content keeps no
// pointer to it.
std::unique_ptr<juce::Component>
ContentEditorPeers::CreateFootswitchGrid (int mode, const juce::String& title, const juce::String& instructions)
{
    auto grid = std::make_unique<Xj5FootswitchGrid> (
        FootswitchGrid::Services::Program (m_content.GetSkin()),
        mode == 0 ? FootswitchGrid::VIEWING_MODE::preset : FootswitchGrid::VIEWING_MODE::global,
        (juce::uint16) XJ5::FOOTSWITCH_ROWS, (juce::uint16) XJ5::FOOTSWITCH_COLUMNS);
    grid->SetLabelStrings (title, instructions);
    grid->Refresh();
    return grid;
}

// Null when the dialog is missing or is not a ModifierDlgContent, so callers have to test the
// result.
ModifierDlgContent* ContentEditorPeers::Modifier() const
{
    return dynamic_cast<ModifierDlgContent*> (m_content.GetModifierDialog());
}

SequencerContent* ContentEditorPeers::Sequencer() const
{
    return dynamic_cast<SequencerContent*> (m_content.GetSequencerDialog());
}
