// The effect editor's block library: the drop-down of the shown block's entries, saving, naming, renaming
// and deleting entries, "Save all Blocks", the end of the library scan, and block files dropped on the editor.

#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/effect/LiveValueRules.h"
#include "ui/editors/library/BlockLibNameDialog.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "device/model/grid/QORGridIterator.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/model/tables/CommandPacking.h"
#include "device/sequencing/PresetManager.h"
#include "ui/shell/ShellWindow.h"

namespace
{
    // The grid walk in HandleBlockLibraryQueryAll skips the element with this id, so "Save all
    // Blocks" makes no entry for it.
    constexpr juce::uint16 globalBlock = 1;
    constexpr int commandInsertLibraryBlock = 2002;
    constexpr int promptYes = 6, promptNo = 7, promptOk = 8, promptConfirmDeleteTitle = 12, promptConfirmDelete = 13,
                  promptLibraryTitle = 14, promptEnterName = 15, promptNameTaken = 16, promptLoadErrors = 17;
    const char* const insertTitle = "Block Libary Insert";
    const char* const gridBlockRefused =
        "Selected block is a Grid block and can not be imported into the Input, Output, or Controller view.";

    // filesDropped applies this to both sides: while one of these three types is shown, a dropped
    // block must be one of them too. With a noise gate shown, an ordinary grid block is refused.
    // With a grid block shown, either kind passes.
    bool IsSpecialType (int type)
    {
        return type == XJ5::EFFECT_TYPE_INPUT_NOISEGATE || type == XJ5::EFFECT_TYPE_OUTPUT_MIXER
               || type == XJ5::EFFECT_TYPE_CONTROLLERS;
    }

    // Used twice in one save, when the data is requested and when it arrives, because the second
    // step reads m_shownEffect afresh instead of remembering the block asked about.
    bool IsSavable (juce::uint16 effectId)
    {
        return effectId != 0 && ! XJ5::IsEffectShunt (effectId);
    }
} // namespace

//==============================================================================
void EffectEditorContent::BlockLibrary_UpdateDropDownMenu()
{
    // Rebuilds the list for the type of the shown block, then restores selection and colour from
    // the library's association. Code here that adds, names or deletes a listed entry calls this
    // afterwards, so the list doesn't offer run-time ids that are gone.
    auto* library = m_services.library;
    if (m_libraryDropDown == nullptr || library == nullptr)
        return;

    juce::Array<juce::Uuid> uuids;
    library->GetBlocksMatchingType (XJ5::GetEffectType (m_shownEffect), uuids);
    std::vector<std::pair<juce::String, juce::uint16>> entries;
    for (const auto& uuid : uuids)
        if (auto* entry = library->GetBlock (uuid))
        {
            juce::String name;
            entry->GetName (name);
            entries.emplace_back (name, entry->GetRunTimeId());
        }

    // Each pair carries the entry's run-time id, which comes back from the drop-down as GetValue()
    // and is what insert, rename and delete look the entry up by.
    const auto items = LiveValueRules::LibraryItems (std::move (entries));
    // The menu takes parallel arrays, so there must be one flag per name: three entries give three
    // false flags.
    juce::Array<bool> italic;
    italic.insertMultiple (0, false, items.names.size());
    m_libraryDropDown->SetDropDownMenu (items.numbers, items.names, items.values, italic, -1);

    // A negative id means the shown block is tied to no entry, and no selection is made. Zero is a
    // usable id, hence the test for >= 0.
    if (const int runtimeId = library->Association_GetRuntimeId (m_shownEffect); runtimeId >= 0)
        m_libraryDropDown->UpdateControl ((juce::uint16) runtimeId, 0, {});
    BlockLibrary_UpdateDropDownFieldColor();
}

void EffectEditorContent::BlockLibrary_UpdateDropDownFieldColor()
{
    // The colour depends on the shown block's association alone, so this can be called after an
    // edit without refilling the list.
    if (m_libraryDropDown == nullptr || m_services.library == nullptr)
        return;

    const bool matching = m_services.library->Association_IsMatching (m_shownEffect);
    m_libraryDropDown->SetFieldFontColor (matching ? m_libraryMatchColour : m_libraryChangeColour);
}

void EffectEditorContent::HandleBlockLibraryEffectEdited (juce::uint16 effectId)
{
    // The edited effect need not be the shown one. The colour is worked out again from
    // m_shownEffect, so an edit elsewhere can't give the field another block's colour.
    if (m_services.library != nullptr && m_services.library->Association_SetModified (effectId))
        BlockLibrary_UpdateDropDownFieldColor();
}

void EffectEditorContent::BlockLibrary_HandleChangeValue()
{
    // Picking an entry inserts nothing directly. The run-time id is packed into the insert command
    // and the window runs it. A negative index means there is no choice to act on.
    if (m_libraryDropDown == nullptr || m_libraryDropDown->GetSelectedIndex() < 0)
        return;

    m_window.ExecuteCommand (MenuCommand_BitPack (commandInsertLibraryBlock, m_libraryDropDown->GetValue()));
}

bool EffectEditorContent::BlockLibrary_HasSelectedEntry() const
{
    if (m_libraryDropDown == nullptr)
        return false;

    // Judged by the displayed text, not by the value, since a value alone doesn't show that an
    // entry is chosen. Deleting and showing the folder test this before they trust GetValue().
    juce::String text;
    m_libraryDropDown->GetSelectedString (text);
    return text.isNotEmpty();
}

//==============================================================================
void EffectEditorContent::BlockLibrary_Save (bool saveAs)
{
    // First half of a save: it only asks for the block's data, and HandleBlockLibraryQuery
    // finishes the job. Clearing the state first means a call that returns early also cancels a
    // save still waiting from before.
    m_pendingLibrarySave = 0;
    if (! IsSavable (m_shownEffect) || m_services.presets == nullptr)
        return;

    // 1 saves over the associated entry, 2 asks for a new one, 0 means no save is waiting. It is
    // set before the query so that the handler finds it however soon it runs.
    m_pendingLibrarySave = saveAs ? 2 : 1;
    m_services.presets->BlockLibrary_QueryBlockData (m_shownEffect);
}

void EffectEditorContent::HandleBlockLibraryQuery()
{
    // Second half of a save, ignored when none is waiting, so block data queried for another
    // purpose creates no entry.
    auto* library = m_services.library;
    if (m_pendingLibrarySave != 0 && library != nullptr && IsSavable (m_shownEffect))
    {
        // Stays null for "save as", for a block without an association, and when the associated
        // entry no longer exists. Each of these leads to a new entry: state 1 with run-time id -1,
        // for example, ends in the name dialog just as a first save does.
        BlockEntry* entry = nullptr;
        if (m_pendingLibrarySave == 1)
            if (const int runtimeId = library->Association_GetRuntimeId (m_shownEffect); runtimeId >= 0)
                entry = library->GetBlockByRuntimeId ((juce::uint16) runtimeId);

        // Must be taken before AddNewBlock fills the pointer. It decides whether the name dialog
        // opens and whether a failed save may delete the entry; an existing entry is kept.
        const bool isNew = entry == nullptr;
        if (isNew)
            entry = library->AddNewBlock (XJ5::GetEffectType (m_shownEffect));

        // An entry made for data that never came would be written as an empty "unnamed" block.
        if (entry != nullptr)
            if (const auto uuid = entry->GetUuid(); ! SetBlockLibraryObject (entry, m_shownEffect, isNew) && isNew)
                library->DeleteBlock (uuid, false);
    }
    // Cleared last, because SetBlockLibraryObject reads it to choose between the save and save-as
    // dialogs.
    m_pendingLibrarySave = 0;
}

bool EffectEditorContent::SetBlockLibraryObject (BlockEntry* entry, juce::uint16 effectId, bool isNew)
{
    // Copies the effect's data into the entry and ties the two together. The data is fetched
    // before the entry is touched, so a false result leaves an existing entry as it was and lets
    // the caller remove a new one.
    auto* library = m_services.library;
    juce::MemoryBlock params;
    std::vector<QORSysexMsg::PAYLOAD_MODIFIER> modifiers;
    if (entry == nullptr || library == nullptr || m_services.presets == nullptr
        || ! m_services.presets->BlockLibrary_GetBlockData (effectId, params, modifiers))
        return false;

    entry->SetDefaultState (XyStateOf (effectId));
    entry->SetParameterMemoryBlock (params);
    entry->SetModifierData (modifiers);
    // Has to come before the menu update below, which selects the entry through this association.
    library->Association_Add (effectId, entry->GetRunTimeId());

    // HandleBlockLibraryQueryAll passes false even for entries it has just made, since they
    // already have names and a dialog for each block would interrupt the run. A new entry from a
    // single save gets its list refresh when the dialog is accepted or cancelled.
    if (! isNew)
        BlockLibrary_UpdateDropDownMenu();
    else if (auto* dialog = m_peers->NameDialog())
        dialog->DisplayDialog (m_pendingLibrarySave == 2 ? BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE_AS
                                                         : BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE,
                               entry->GetUuid(), {}, library);
    return true;
}

void EffectEditorContent::RefuseLibraryName (BlockLibNameDialog& dialog, int prompt)
{
    // The dialog can be destroyed while the alert is showing. The safe pointer then turns null and
    // the refocus is skipped. Otherwise the dialog stays open for another try.
    juce::Component::SafePointer<BlockLibNameDialog> safe (&dialog);
    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, PromptText (promptLibraryTitle), PromptText (prompt),
                                 PromptText (promptOk));
    if (safe != nullptr)
        safe->RefocusEditBox (true);
}

bool EffectEditorContent::HandleBlockLibDlgSave()
{
    // Serves saves and renames alike, because the entry is found by the id the dialog holds. True
    // means the dialog was closed; false means it stays open or there was nothing to work on.
    auto* dialog = m_peers->NameDialog();
    auto* library = m_services.library;
    if (dialog == nullptr || library == nullptr)
        return false;

    juce::Uuid uuid;
    dialog->GetBlockId (uuid);
    auto* entry = library->GetBlock (uuid);
    if (entry == nullptr)
        return false;

    juce::String name, current;
    dialog->GetNameString (name);
    // Trimmed before the tests, so " Lead " is compared and stored as "Lead", and a name of spaces
    // alone counts as empty.
    name = name.trim();
    entry->GetName (current);
    if (name.isEmpty())
    {
        RefuseLibraryName (*dialog, promptEnterName);
        return false;
    }
    // Must precede the uniqueness test: the entry itself already holds this name in the library,
    // so keeping it could be reported as a clash.
    if (name == current)
    {
        dialog->HideDialog (BlockLibNameDialog::CHANGE_CODE_NONE);
        return true;
    }
    // Uniqueness is asked for within the entry's effect type, the same grouping the drop-down
    // lists.
    if (! library->IsNameUnique (entry->GetEffectType(), name))
    {
        RefuseLibraryName (*dialog, promptNameTaken);
        return false;
    }

    // The name goes in before the write, so the block is written under its new name.
    entry->SetName (name);
    library->WritePendingBlocks();
    BlockLibrary_UpdateDropDownMenu();
    dialog->HideDialog (BlockLibNameDialog::CHANGE_CODE_NONE);
    return true;
}

void EffectEditorContent::HandleBlockLibDlgCancel()
{
    auto* dialog = m_peers->NameDialog();
    if (dialog == nullptr)
        return;

    // Cancelling a save must undo the entry that was added before the dialog opened. An empty name
    // marks such an entry, while a rename, or an entry that already has a name, loses nothing.
    const auto operation = dialog->GetDialogOperation();
    juce::Uuid uuid;
    dialog->GetBlockId (uuid);
    if (auto* library = m_services.library; library != nullptr
                                            && (operation == BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE
                                                || operation == BlockLibNameDialog::BLOCKLIB_OPERATION_SAVE_AS))
        if (auto* entry = library->GetBlock (uuid))
        {
            juce::String name;
            entry->GetName (name);
            if (name.isEmpty())
            {
                // The association goes first, while the entry can still supply its run-time id;
                // the pointer must not be used after DeleteBlock.
                library->Association_DeleteByRuntimeId (entry->GetRunTimeId());
                library->DeleteBlock (uuid, true);
                BlockLibrary_UpdateDropDownMenu();
            }
        }
    dialog->HideDialog (BlockLibNameDialog::CHANGE_CODE_NONE);
}

//==============================================================================
void EffectEditorContent::BlockLibrary_RenameSelectedEntry()
{
    auto* library = m_services.library;
    auto* dialog = m_peers->NameDialog();
    if (m_libraryDropDown == nullptr || library == nullptr || dialog == nullptr)
        return;

    // Only opens the dialog; HandleBlockLibDlgSave checks and stores the new name. With no entry
    // behind the current value, nothing opens.
    if (auto* entry = library->GetBlockByRuntimeId (m_libraryDropDown->GetValue()))
        dialog->DisplayDialog (BlockLibNameDialog::BLOCKLIB_OPERATION_RENAME, entry->GetUuid(), {}, library);
}

void EffectEditorContent::BlockLibrary_DeleteSelectedEntry()
{
    if (m_libraryDropDown == nullptr || m_services.library == nullptr || ! BlockLibrary_HasSelectedEntry())
        return;

    // A tick during the box may refill the drop-down: the entry asked about is the one deleted.
    const auto runtimeId = m_libraryDropDown->GetValue();
    juce::Component::SafePointer<EffectEditorContent> self (this);
    const bool yes =
        UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, PromptText (promptConfirmDeleteTitle),
                                       PromptText (promptConfirmDelete), PromptText (promptYes), PromptText (promptNo));
    // The editor itself may be gone once the box closes, so self is tested before m_services,
    // which is a member of it.
    if (! yes || self == nullptr || m_services.library == nullptr)
        return;

    m_services.library->Association_DeleteByRuntimeId (runtimeId);
    m_services.library->DeleteBlockByRuntimeId (runtimeId, true);
    BlockLibrary_UpdateDropDownMenu();
    m_peers->UpdateBlockMenu();
}

void EffectEditorContent::BlockLibrary_ShowFolder()
{
    auto* settings = m_services.sources.settings;
    if (settings == nullptr)
        return;

    // The definitions folder is the fallback; a selected entry replaces it with its own file.
    juce::String path = settings->blocksDefsDir;
    if (m_libraryDropDown != nullptr && m_services.library != nullptr && BlockLibrary_HasSelectedEntry())
        if (auto* entry = m_services.library->GetBlockByRuntimeId (m_libraryDropDown->GetValue()))
            path = entry->GetFileName();

    // juce::File expects an absolute path. An entry with an empty file name stops here too.
    if (! juce::File::isAbsolutePath (path))
        return;
    if (const juce::File target (path); target.exists())
        m_peers->RevealToUser (target);
}

//==============================================================================
void EffectEditorContent::HandleBlockLibraryQueryAll()
{
    auto* presets = m_services.presets;
    auto* library = m_services.library;
    if (presets == nullptr || library == nullptr)
        return;

    // Adds a new entry for each grid block the walk returns, even one already associated, so
    // existing entries are not overwritten. Each new entry then becomes its block's association.
    juce::String presetName;
    presets->getCurrentPresetName (presetName);
    presetName = presetName.trim();

    QORGrid grid;
    presets->GetGrid (grid);
    QORGridIterator blocks;
    blocks.SetGridObject (&grid);
    blocks.Reset (false);
    // GetNext fills effectId by reference; the starting 0 is only a placeholder.
    for (juce::uint16 effectId = 0; blocks.GetNext (true, effectId);)
    {
        if (effectId == globalBlock)
            continue;
        const auto type = XJ5::GetEffectType (effectId);
        auto* entry = library->AddNewBlock (type);
        if (entry == nullptr)
            continue;

        // Saving twice gives "name(1)": two entries of one name could not be told apart in the list.
        juce::String effectName, unique;
        XJ5::GetEffectName (effectId, effectName);
        auto name = presetName + "-" + effectName;
        // Preset "Clean" and effect "Reverb" give "Clean-Reverb". The alternative is used only if
        // that is taken and CreateUniqueName succeeds; otherwise the plain name stays.
        if (! library->IsNameUnique (type, name) && library->CreateUniqueName (type, name, unique))
            name = unique;
        entry->SetName (name);
        entry->SetPresetName (presetName);
        entry->SetAppendTimeStamp (false);
        const auto uuid = entry->GetUuid();
        // A block whose data is missing loses its entry at once, before the single write after the
        // loop could include it.
        if (! SetBlockLibraryObject (entry, effectId, false))
            library->DeleteBlock (uuid, false);
    }

    library->WritePendingBlocks();
    m_window.DisplayBubbleMessage ("Save all Blocks completed.", -1);
}

void EffectEditorContent::HandleBlockLibraryLoadComplete()
{
    if (m_services.library != nullptr && m_services.library->ReadBlocks_HasError())
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, PromptText (promptLibraryTitle),
                                     PromptText (promptLoadErrors), PromptText (promptOk));
}

//==============================================================================
bool EffectEditorContent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Refusing here keeps JUCE from offering the drag at all, so several files at once, or a
    // hidden list, show no highlight.
    return files.size() == 1 && m_libraryDropDown != nullptr && m_libraryDropDown->isVisible();
}

void EffectEditorContent::fileDragEnter (const juce::StringArray&, int, int)
{
    const bool highlight = m_libraryDropDown != nullptr && m_libraryDropDown->isVisible();
    if (highlight)
    {
        // Around what the drop-down draws: its label row above the field is empty.
        auto bounds = m_libraryDropDown->getBounds();
        // setTop keeps the bottom edge in place. A list at y 100, 40 high, with its field 15 down,
        // gives y 115 and height 25; expanding by 2 makes that y 113 and height 29.
        bounds.setTop (bounds.getY() + m_libraryDropDown->GetFieldRectangle().getY());
        m_dropRect = bounds.expanded (2);
    }
    // Repaints only when the state flips.
    if (highlight != m_dropHighlight)
    {
        m_dropHighlight = highlight;
        repaint();
    }
}

void EffectEditorContent::fileDragMove (const juce::StringArray&, int, int) {}

void EffectEditorContent::fileDragExit (const juce::StringArray&)
{
    if (std::exchange (m_dropHighlight, false))
        repaint();
}

void EffectEditorContent::filesDropped (const juce::StringArray& files, int, int)
{
    auto* library = m_services.library;
    if (files.size() == 1 && library != nullptr && m_peers->Grid() != nullptr)
    {
        const juce::File file (files[0]);
        BLOCK_STATUS status = BLOCK_STATUS_OK;
        juce::String errorText;
        const auto runtimeId = library->ReadBlocks_File (file, status, errorText);
        // A failed lookup is treated like a failed read, so entry is non-null wherever its type is
        // examined below.
        auto* entry = library->GetBlockByRuntimeId (runtimeId);
        if (status != BLOCK_STATUS_OK || entry == nullptr)
            UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, insertTitle, errorText, "OK");
        else if (IsSpecialType (XJ5::GetEffectType (m_shownEffect)) && ! IsSpecialType (entry->GetEffectType()))
            UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, insertTitle, files[0] + ": " + gridBlockRefused,
                                         "OK");
        else
            // The grid's drop path selects the Input, Output or Controllers element first when the block
            // belongs there, so the insert lands in it and nowhere else.
            m_peers->InsertBlockLibraryFile (file);
    }
    // Removes the highlight whether the file was inserted, refused or ignored.
    fileDragExit (files);
}
