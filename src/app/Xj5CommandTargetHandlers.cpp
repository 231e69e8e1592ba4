// The command target's own actions: the block clipboard, block-library insert, bypass and X/Y, moves,
// preset commands and the window commands that go to a view.
#include "app/Xj5CommandTarget.h"

#include "device/model/blocks/BlockLibraryManager.h"
#include "device/model/effects/EffectManager.h"
#include "device/model/effects/EffectValues.h"
#include "device/model/effects/ModifierValues.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/model/tables/CommandPacking.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/SysexUtilities.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"

namespace
{
    // The id under which the Controllers block is copied and pasted. It sits in no grid cell, so
    // no row and column lead to it.
    constexpr juce::uint16 controllersBlock = 141;
    constexpr int promptBypassModeTitle = 0;
    constexpr int promptBypassModeModifier = 1;

    // Returns an empty string while the language file manager does not exist, since
    // getInstanceWithoutCreating does not make one.
    juce::String Prompt (int id)
    {
        juce::String text;
        if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating())
            prompts->GetPromptString (id, text);
        return text;
    }

    juce::String EffectTypeName (XJ5::EFFECT_TYPE type)
    {
        for (const auto& row : XJ5::g_effectTypeFriendlyStrings)
            if (row.text != nullptr && row.value == static_cast<juce::int32> (type))
                return row.text;
        return {};
    }

    void Warn (const juce::String& title, const juce::String& text)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, "OK");
    }
} // namespace

//==============================================================================
bool Xj5CommandTarget::SelectedCell (int& row, int& column) const
{
    // Both outputs become -1 before the grid is asked, so callers may leave row and column
    // uninitialised. Without a grid view they stay at -1 and the result is false.
    row = column = -1;
    return m_views.grid != nullptr && m_views.grid->GetSelectedBlock (row, column);
}

juce::uint16 Xj5CommandTarget::SelectedEffect() const
{
    int row, column;
    // Zero means that no cell is selected. A nonzero result also proves that m_views.grid is set,
    // because SelectedCell fails without it; HandleBlockCut relies on this.
    return SelectedCell (row, column) ? m_views.grid->GetSelectedEffect() : 0;
}

bool Xj5CommandTarget::ControllersSelected() const
{
    return m_views.grid != nullptr && m_views.grid->IsControllerSelected();
}

juce::uint8 Xj5CommandTarget::Model() const
{
    // Nothing is cached here. Without a sequencer or version information the model is 0, and the
    // bypass and X/Y checks then work with that value.
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    if (auto* sequencer = Sequencer(); sequencer != nullptr && sequencer->getVersionInformation (version))
        return version.model;
    return 0;
}

//==============================================================================
bool Xj5CommandTarget::PerformOwnAction (int command, juce::uint16 argument)
{
    // The result tells whether the number belongs to this table, not whether anything happened: a
    // handler that finds no sequencer or no selection still counts as handled. The argument
    // matters only to 2000, 2001 and 2002.
    switch (command)
    {
        case 1102: HandleSaveAllToBlockLibrary(); return true;
        case 1105: HandlePresetRevert(); return true;
        case 1108: HandlePresetRename(); return true;
        case 1117: HandlePresetShowList(); return true;
        case 1118: HandlePresetSave(); return true;
        case 1119: HandleSaveAsNewLocation(); return true;
        case 1122: HandlePresetGoTo(); return true;
        case 1123: HandleBankNext (true); return true;
        case 1124: HandleBankNext (false); return true;
        case 1200: HandleBlockCut(); return true;
        case 1201: HandleBlockCopy(); return true;
        case 1202: HandleBlockPaste(); return true;
        // The first value is 0 to bypass, 1 to engage and 2 to flip the present state; the second
        // picks all scenes. The X/Y commands work alike, with 0 for X and 1 for Y.
        case 1206: HandleBlockBypass (2, false); return true;
        case 1207: HandleBlockToggleXy (2, false); return true;
        case 1209: ExecuteInsertEffect (XJ5::ID_SHUNT_FIRST); return true;
        case 1210: HandleMoveCommand (6); return true;
        case 1211: HandleMoveCommand (7); return true;
        case 1212: HandleMoveCommand (4); return true;
        case 1213: HandleMoveCommand (5); return true;
        case 1214: HandleBlockBypass (0, true); return true;
        case 1215: HandleBlockBypass (1, true); return true;
        case 1216: HandleBlockToggleXy (0, true); return true;
        case 1217: HandleBlockToggleXy (1, true); return true;
        case 1301: HandleTuner(); return true;
        case 1302: HandleManangePresets(); return true;
        case 1303: HandleManangeUserCabs(); return true;
        case 1310: HandleBrekChange(); return true;
        case 1400: HandlePreferences(); return true;
        case 1500: HandleMoveFocusToGrid(); return true;
        case 1800: HandleXYPasteWithin (XJ5::XY_STATE_X, XJ5::XY_STATE_Y); return true;
        case 1801: HandleXYPasteWithin (XJ5::XY_STATE_Y, XJ5::XY_STATE_X); return true;
        case 1802: HandleXYSwap(); return true;
        case 1803: HandleXYCopy (XJ5::XY_STATE_X); return true;
        case 1804: HandleXYCopy (XJ5::XY_STATE_Y); return true;
        case 1805: HandleXYPaste (XJ5::XY_STATE_X); return true;
        case 1806: HandleXYPaste (XJ5::XY_STATE_Y); return true;
        case 1901:
            if (auto* snapshots = SnapshotManager::getInstanceWithoutCreating())
                snapshots->Clear();
            return true;
        case 2000:
            if (m_views.grid != nullptr)
                m_views.grid->SelectedBlock_InsertEffect (argument);
            return true;
        case 2001: HandleMoveEffect (argument); return true;
        case 2002: HandleBlockLibraryInsert (argument); return true;
        default: return false;
    }
}

bool Xj5CommandTarget::PerformViewAction (int command)
{
    // A known command returns true even when its view is missing. Where two commands share a case,
    // the comparison makes the flag: 1208 passes true and 1204 false.
    auto* grid = m_views.grid;
    auto* editor = m_views.effectEditor;
    switch (command)
    {
        case 1203:
            if (grid != nullptr)
                grid->SelectedBlock_RemoveEffect();
            return true;
        case 1204:
        case 1208:
            if (grid != nullptr)
                grid->SelectedBlock_InitializeEffect (command == 1208);
            return true;
        case 1205:
            if (grid != nullptr)
                grid->SelectedBlock_DisconnectAll();
            return true;
        case 1218:
        case 1219:
            if (editor != nullptr)
                editor->ToggleNextPageButton (command == 1218);
            return true;
        case 1700:
        case 1701:
            if (editor != nullptr)
                editor->BlockLibrary_Save (command == 1701);
            return true;
        case 1702:
            if (editor != nullptr)
                editor->BlockLibrary_RenameSelectedEntry();
            return true;
        case 1703:
            if (editor != nullptr)
                editor->BlockLibrary_DeleteSelectedEntry();
            return true;
        case 1704:
            if (editor != nullptr)
                editor->BlockLibrary_ShowFolder();
            return true;
        default: return false;
    }
}

//==============================================================================
void Xj5CommandTarget::HandleBlockCopy()
{
    auto* sequencer = Sequencer();
    // The Controllers block is tested first because SelectedEffect can only report a block in a
    // cell. An id of 0 or a shunt ends the copy and leaves the clipboard as it was.
    const auto effect = ControllersSelected() ? controllersBlock : SelectedEffect();
    if (sequencer == nullptr || effect == 0 || XJ5::IsEffectShunt (effect))
        return;

    sequencer->BlockClipboard_CopyBlock (effect);
}

// Considers only a selected cell, not the Controllers block. The grid pointer needs no check of
// its own before the removal, as a nonzero effect can only come from an existing grid view.
void Xj5CommandTarget::HandleBlockCut()
{
    auto* sequencer = Sequencer();
    const auto effect = SelectedEffect();
    if (sequencer == nullptr || effect == 0 || XJ5::IsEffectShunt (effect))
        return;

    // The copy is triggered first, so it reads the block before the delete empties its cell.
    sequencer->BlockClipboard_CopyBlock (effect);
    m_views.grid->SelectedBlock_RemoveEffect();
}

// Shared by the clipboard paste and the library insert; both check the sequencer for null first,
// as this method does not. A target of the same type is overwritten in place, a cell holding
// anything else gets a new block of the wanted type, and a warning appears if no id of that type
// is free. The pasted callback runs after the paste call, with the id that received the data.
void Xj5CommandTarget::PasteIntoSelection (XJ5::EFFECT_TYPE type,
                                           CLIPBOARD_BLOCK* record,
                                           const juce::String& title,
                                           const juce::String& operation,
                                           const std::function<void (juce::uint16)>& pasted)
{
    auto* sequencer = Sequencer();
    auto* grid = m_views.grid;
    int row = -1, column = -1;
    const bool cell = SelectedCell (row, column);
    const bool controllers = ControllersSelected();
    // Past this test the grid is known to exist, because neither kind of selection is reported
    // without it.
    if (! cell && ! controllers)
        return;

    const juce::uint16 target = controllers ? controllersBlock : grid->GetSelectedEffect();

    auto paste = [&] (juce::uint16 into)
    {
        // A library record must carry the id of its target, which is known only here. A null
        // record comes from HandleBlockPaste, whose data lie in the sequencer's own clipboard.
        if (record != nullptr)
            record->effectId = into;
        sequencer->BlockClipboard_PasteBlock (into, record);
        pasted (into);
    };

    if (XJ5::GetEffectType (target) == type)
    {
        // Requested before the paste, so it is in place when the grid is next drawn. Here the
        // block is named by its id; the replacement branch uses row and column.
        grid->SetBlockToggleAfterDrawGrid (target);
        paste (target);
        // The block's stored X and Y sets no longer match the device.
        if (auto* effects = Effects())
            if (auto* values = effects->GetEffectValues (target))
            {
                values->SetNeedsResync (true, XJ5::XY_STATE_X);
                values->SetNeedsResync (true, XJ5::XY_STATE_Y);
            }
        return;
    }

    // A block of another type is replaced in its cell; the Controllers block has no cell.
    const int offset = XJ5::Grid_RCToOffset (row, column);
    if (! cell || offset < 0)
        return;

    juce::uint16 freeId = 0;
    // The free id is found before the cell is touched, so when the type is used up the grid keeps
    // its old block and only the warning follows.
    if (sequencer->GetNextAvailableEffectId (type, freeId))
    {
        grid->SetBlockToggleAfterDrawGrid (row, column);
        QORSysexMsg::INSERT_DATA insert;
        insert.cell = static_cast<juce::uint8> (offset);
        insert.effectId = freeId;
        // The insert has to precede the paste, because freeId belongs to no block on the grid
        // until then.
        sequencer->InsertEffects ({ insert });
        paste (freeId);
        return;
    }

    Warn (title,
          "Unable to complete " + operation + ".\nAll available " + EffectTypeName (type) + " blocks are in use.");
}

void Xj5CommandTarget::HandleBlockPaste()
{
    auto* sequencer = Sequencer();
    if (sequencer == nullptr || m_views.grid == nullptr || ! sequencer->BlockClipboard_HasData())
        return;

    const auto copied = sequencer->BlockClipboard_GetCopiedEffectId();
    if (copied == 0)
        return;

    // The copied id only supplies the type. The receiving id is chosen in PasteIntoSelection, so a
    // copy can land on a different block of the same type.
    PasteIntoSelection (XJ5::GetEffectType (copied), nullptr, "Block Paste", "Block Paste", [] (juce::uint16) {});
}

void Xj5CommandTarget::HandleBlockLibraryInsert (juce::uint16 runtimeId)
{
    auto* sequencer = Sequencer();
    auto* library = Library();
    if (sequencer == nullptr || m_views.grid == nullptr || library == nullptr)
        return;

    const juce::String title ("Block Libary Insert");
    const auto* entry = library->GetBlockByRuntimeId (runtimeId);
    CLIPBOARD_BLOCK record;
    // An entry without parameter data has nothing to paste: it counts as missing.
    if (entry == nullptr || ! entry->GetParameterMemoryBlock (record.params))
    {
        Warn (title, "Unable to complete Block Library Insert.\nLibrary object not found.");
        return;
    }

    // A modifier that cannot be read is left out; the insert goes on with the others.
    for (int i = 0; i < entry->GetModifierCount(); ++i)
        if (QORSysexMsg::PAYLOAD_MODIFIER modifier; entry->GetModifierAt (i, modifier))
            record.modifiers.add (modifier);

    // The callback links the receiving block to this library entry. It runs after the paste call,
    // so an insert that stops for lack of a selection or a free id adds no link.
    PasteIntoSelection (entry->GetEffectType(), &record, title, "Block Library Insert",
                        [library, runtimeId] (juce::uint16 into) { library->Association_Add (into, runtimeId); });
}

//==============================================================================
void Xj5CommandTarget::HandleBlockBypass (int mode, bool allScenes)
{
    auto* sequencer = Sequencer();
    if (sequencer == nullptr || m_views.grid == nullptr)
        return;

    const auto effect = SelectedEffect();
    if (! XJ5::IsCompatibleEffect (effect) || ! XJ5::CanEffectBeBypassed (effect, Model()))
        return;

    // A modifier with a source on the bypass mode switches the block; the user may not.
    const int bypassMode = XJ5::GetEffectBypassModeParameter (effect);
    // A parameter of -1 means there is no bypass mode to look up. Parameter 0 of a modifier holds
    // its source, and a source of 0 means none is assigned, so such a modifier does not stop the
    // command.
    if (auto* effects = Effects(); effects != nullptr && bypassMode != -1)
        if (auto* modifier = effects->FindModifierByEffect (effect, static_cast<juce::uint16> (bypassMode)))
            if (juce::uint16 source = 0; modifier->GetValueByParamId (0, source) && source != 0)
            {
                Warn (Prompt (promptBypassModeTitle), Prompt (promptBypassModeModifier));
                return;
            }

    // Works out the wanted end state: mode 0 gives true and mode 1 false. Mode 2 takes the active
    // flag, so an active block gets bypassed and an inactive one engaged.
    bool bypass = mode == 0;
    if (mode == 2)
    {
        bool disabled = false;
        bypass = sequencer->IsEffectActive (effect, disabled);
    }

    if (allScenes)
        sequencer->SceneClipboard_ToggleBypassState (effect, bypass);
    else
        sequencer->ToggleBypassState (effect, bypass);
}

void Xj5CommandTarget::HandleBlockToggleXy (int mode, bool allScenes)
{
    auto* sequencer = Sequencer();
    const auto effect = SelectedEffect();
    if (sequencer == nullptr || ! XJ5::HasEffectXYSwitching (effect, Model()))
        return;

    auto state = mode == 1 ? XJ5::XY_STATE_Y : XJ5::XY_STATE_X;
    if (mode == 2)
    {
        // This has no initial value and is read only after GetEffectXYState has returned true,
        // which the order of the && guarantees.
        XJ5::XY_STATE current;
        // An unknown state toggles to X.
        state = sequencer->GetEffectXYState (effect, current) && current == XJ5::XY_STATE_X ? XJ5::XY_STATE_Y
                                                                                            : XJ5::XY_STATE_X;
    }

    if (allScenes)
        sequencer->SceneClipboard_SetXyState (effect, state);
    else
        sequencer->SetEffectXyState (effect, state);
}

void Xj5CommandTarget::HandleXYCopy (XJ5::XY_STATE state)
{
    // The clipboard belongs to the sequencer, so this class keeps nothing between a copy and a
    // paste.
    if (auto* sequencer = Sequencer(); sequencer != nullptr && SelectedEffect() != 0)
        sequencer->XYClipboard_Copy (SelectedEffect(), state);
}

void Xj5CommandTarget::HandleXYPaste (XJ5::XY_STATE state)
{
    if (auto* sequencer = Sequencer(); sequencer != nullptr && SelectedEffect() != 0)
        sequencer->XYClipboard_Paste (SelectedEffect(), state);
}

void Xj5CommandTarget::HandleXYPasteWithin (XJ5::XY_STATE from, XJ5::XY_STATE to)
{
    if (auto* sequencer = Sequencer(); sequencer != nullptr && SelectedEffect() != 0)
        sequencer->XYClipboard_XtoY (SelectedEffect(), from, to);
}

void Xj5CommandTarget::HandleXYSwap()
{
    if (auto* sequencer = Sequencer(); sequencer != nullptr && SelectedEffect() != 0)
        sequencer->XYClipboard_SwapXY (SelectedEffect());
}

//==============================================================================
void Xj5CommandTarget::HandleMoveCommand (int direction)
{
    int row, column;
    if (! SelectedCell (row, column))
        return;

    // The cast relies on the values 4 to 7 that PerformOwnAction passes for these commands. The
    // distance is one step, and a negative offset means there is no cell to move.
    if (const int offset = XJ5::Grid_RCToOffset (row, column); offset >= 0)
        ExecuteMoveEffect (static_cast<juce::uint8> (offset), static_cast<SysEx_Move_Effect_Direction> (direction), 1);
}

void Xj5CommandTarget::HandleMoveEffect (juce::uint16 argument)
{
    // Needs no selection, unlike HandleMoveCommand: cell, direction and distance all come packed
    // in the one argument.
    juce::uint8 cell = 0, direction = 0, distance = 0;
    MoveEffect_BitUnpack (argument, cell, direction, distance);
    if (auto* sequencer = Sequencer())
        sequencer->MoveEffectAt (cell, static_cast<SysEx_Move_Effect_Direction> (direction), distance);
}

//==============================================================================
void Xj5CommandTarget::HandlePresetRevert()
{
    auto* sequencer = Sequencer();
    if (sequencer == nullptr)
        return;

    juce::uint32 bank = 0, patch = 0;
    // Reverting is a recall of the preset that is already current, which brings back its stored
    // state.
    if (sequencer->getCurrentBankPatch (bank, patch))
        sequencer->RecallPreset (static_cast<juce::uint8> (bank), static_cast<juce::uint8> (patch));
    else
        UserPrompt::get().ShowAlert (UserPrompt::Icon::info, "Unable to fetch the current preset number.", {}, "OK");
}

void Xj5CommandTarget::HandlePresetSave()
{
    auto* sequencer = Sequencer();
    // No save starts while the preset name is being typed, so a half-entered name cannot get mixed
    // up with it.
    if (sequencer == nullptr || (m_views.strip != nullptr && m_views.strip->IsPresetNameBeingEdited()))
        return;

    juce::uint32 bank = 0, patch = 0;
    if (! sequencer->getCurrentBankPatch (bank, patch))
        return;

    // A held bundle goes to the strip's own dialog in place of the plain save. Without a strip
    // view the method then ends with nothing saved.
    if (sequencer->PresetBundle_HasData())
    {
        if (m_views.strip != nullptr)
            m_views.strip->DisplaySavePresetBundleDlg();
        return;
    }

    sequencer->SavePreset (static_cast<juce::uint8> (bank), static_cast<juce::uint8> (patch));
}

void Xj5CommandTarget::HandlePresetRename()
{
    if (m_views.strip != nullptr && ! m_views.IsModeDialogVisible())
        m_views.strip->DisplayPresetNameEditBox();
}

void Xj5CommandTarget::HandlePresetGoTo()
{
    if (m_views.strip != nullptr && ! m_views.IsModeDialogVisible())
        m_views.strip->DisplayBankNumberEditBox();
}

// Steps by a bank of eight presets and keeps the position within the bank. With 512 presets, up
// takes 20 to 28, while 510 would reach 518 and wraps to 510 % 8 = 6. Down takes 20 to 12, and 3,
// with no bank below it, goes to 504 + 3 = 507.
int Xj5CommandTarget::BankStepTarget (int preset, int presetCount, bool up)
{
    if (up)
        return preset + 8 < presetCount ? preset + 8 : preset % 8;
    return preset >= 8 ? preset - 8 : 504 + preset % 8;
}

void Xj5CommandTarget::HandleBankNext (bool up)
{
    auto* sequencer = Sequencer();
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    // The preset count is derived from the whole version record, so Model() would not be enough
    // here.
    if (sequencer == nullptr || ! sequencer->getVersionInformation (version))
        return;

    const int count = GetDevicePresetCount (version);
    juce::uint16 preset = 0, scene = 0;
    if (count < 0 || ! sequencer->getCurrentPresetNum (preset, scene))
        return;

    sequencer->ChangePreset (BankStepTarget (preset, count, up), false, false);
}

void Xj5CommandTarget::HandleSaveAllToBlockLibrary()
{
    auto* sequencer = Sequencer();
    if (sequencer == nullptr)
        return;

    juce::String name;
    // The call's result is not tested: a name that stays empty gets the same warning as a blank
    // one. Trimming also turns away names made only of spaces.
    sequencer->getCurrentPresetName (name);
    if (name.trim().isEmpty())
    {
        Warn ("Block Library", "You must enter a valid preset name to run this command.");
        return;
    }

    sequencer->BlockLibrary_QueryBlockData (0);
}

//==============================================================================
void Xj5CommandTarget::HandlePreferences()
{
    // Closing comes first, so the new view does not open alongside another mode dialog.
    // HandleTuner keeps the same order.
    m_views.CloseVisibleModeDialog();
    if (m_views.preferences != nullptr)
        m_views.preferences->DisplayPreferences();
}

void Xj5CommandTarget::HandleTuner()
{
    int channel = 0;
    if (auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating())
        channel = settings->runtimeValue1;

    m_views.CloseVisibleModeDialog();
    if (m_views.tuner != nullptr)
        m_views.tuner->DisplayTuner (channel);
}

void Xj5CommandTarget::HandleMoveFocusToGrid()
{
    // A visible mode dialog blocks the change. Otherwise the strip's edit windows close before
    // navigation mode starts, so they do not stay open while the grid is being navigated.
    if (m_views.IsModeDialogVisible())
        return;

    if (m_views.strip != nullptr)
        m_views.strip->CloseEditWindows();
    if (m_views.grid != nullptr)
        m_views.grid->NavigationMode (true);
}

void Xj5CommandTarget::HandleBrekChange()
{
    auto* sequencer = Sequencer();
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    QORSysexMsg::PAYLOAD_GET_SYSINFO system;
    // The window is handed both records together, so if either cannot be fetched nothing is shown.
    if (sequencer == nullptr || ! sequencer->getVersionInformation (version)
        || ! sequencer->getSystemInformation (system))
        return;

    int offset = 0;
    if (auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating())
        offset = settings->presetNumberOffset;

    if (m_views.exchangeWindow != nullptr)
        m_views.exchangeWindow->ShowWindow (version, system, (juce::uint16) offset);
}
