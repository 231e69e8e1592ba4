// The grid's requests for the selected block, for drops and for dropped block-library files.

#include "ui/editors/grid/GridUnitContent.h"

#include "device/model/blocks/BlockEntry.h"
#include "device/model/blocks/BlockLibraryManager.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/tables/CommandPacking.h"
#include "device/sequencing/PresetManager.h"
#include "ui/editors/grid/Xj5BlockComponent.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

// Grid ends and cells that are already empty are refused, so no request goes out when there is
// nothing to remove.
bool GridUnitContent::SelectedBlock_RemoveEffect()
{
    const auto selected = SelectedLocation();
    if (! selected || ! selected->IsCell() || m_services.sequencer == nullptr
        || GetCellAt (selected->row, selected->column)->GetEffectId() == 0)
        return false;
    // Noted before the request, so that the redraw after the change can select the same cell
    // again.
    SetBlockToggleAfterDrawGrid (selected->row, selected->column);
    return m_services.sequencer->RemoveEffectAtGridOffset ((juce::uint8) selected->Offset());
}

// Unlike removal, this accepts an empty cell as well as an occupied one. Only grid ends, a missing
// selection and a missing sequencer are refused here.
bool GridUnitContent::SelectedBlock_InsertEffect (juce::uint16 effectId)
{
    const auto selected = SelectedLocation();
    if (! selected || ! selected->IsCell() || m_services.sequencer == nullptr)
        return false;
    SetBlockToggleAfterDrawGrid (selected->row, selected->column);
    return m_services.sequencer->InsertEffectAtGridOffset ((juce::uint8) selected->Offset(), effectId);
}

// Addresses the effect by its id, not by its cell. Id 0 stands for no effect, and shunts are
// turned away too.
bool GridUnitContent::SelectedBlock_InitializeEffect (bool keepType)
{
    const auto effectId = GetSelectedEffect();
    if (effectId == 0 || XJ5::IsEffectShunt (effectId) || m_services.sequencer == nullptr)
        return false;
    return m_services.sequencer->InitializeEffect (effectId, keepType);
}

//==============================================================================
void GridUnitContent::ExecuteDrop (const GridDropDecision& decision)
{
    // The decision is carried out as given; offsets and effect id are not checked again here, so
    // whoever builds it must have done so.
    auto* sequencer = m_services.sequencer;
    if (sequencer == nullptr)
        return;

    using Kind = GridDropDecision::Kind;
    const auto source = (juce::uint8) decision.sourceOffset, target = (juce::uint8) decision.targetOffset;
    switch (decision.kind)
    {
        // Returns instead of breaking, so a drop that does nothing also leaves the selection
        // alone.
        case Kind::nothing: return;
        case Kind::swap: sequencer->SwapBlocks (source, target); break;
        case Kind::insert: sequencer->InsertEffectAtGridOffset (target, decision.effectId); break;
        case Kind::moveShunt:
        {
            // A shunt moves as two inserts in one request: effect id 0 empties the source, then
            // the shunt's id fills the target. From offset 4 to 7 that is { 4, 0, 0 } followed by
            // { 7, 0, id }.
            juce::Array<QORSysexMsg::INSERT_DATA> inserts;
            inserts.add ({ source, 0, 0 });
            inserts.add ({ target, 0, decision.effectId });
            sequencer->InsertEffects (inserts);
            break;
        }
        case Kind::move:
            // This request is relative: it takes a direction and a count of steps, and the target
            // offset plays no part in it.
            sequencer->MoveEffectAt (source, (SysEx_Move_Effect_Direction) decision.direction,
                                     (juce::uint8) decision.count);
            break;
    }
    if (decision.reselectTarget)
    {
        const auto cell = GridLocation::FromOffset (decision.targetOffset);
        SetBlockToggleAfterDrawGrid (cell.row, cell.column);
    }
}

// The block itself is not used; the fillBlockMenu callback alone decides the entries. If it adds
// none, no menu opens.
void GridUnitContent::ShowBlockContextMenu (Xj5BlockComponent&)
{
    if (! m_services.fillBlockMenu)
        return;
    juce::PopupMenu menu;
    m_services.fillBlockMenu (menu);
    if (menu.getNumItems() == 0)
        return;
    // The choice arrives later through a callback, and the grid may be gone by then. The safe
    // pointer turns null in that case, where a plain this would dangle.
    juce::Component::SafePointer<GridUnitContent> self (this);
    PopupMenuPresenter::get().Show (menu, juce::PopupMenu::Options(),
                                    [self] (int itemId)
                                    {
                                        if (self != nullptr)
                                            self->HandleContextMenuChoice (itemId);
                                    });
}

void GridUnitContent::HandleContextMenuChoice (int itemId)
{
    if (m_services.runBlockMenuChoice)
        m_services.runBlockMenuChoice (itemId);
}

bool GridUnitContent::InsertBlockLibraryFile (const juce::File& file)
{
    return InsertBlockLibraryFile (file, std::nullopt);
}

// Reads the file into the library, selects the place it belongs to, then lets a window command
// insert it. Without a cell, an ordinary block goes by the current selection.
bool GridUnitContent::InsertBlockLibraryFile (const juce::File& file, std::optional<GridLocation> cell)
{
    auto* library = m_services.library;
    if (library == nullptr)
        return false;

    BLOCK_STATUS status = BLOCK_STATUS_OK;
    juce::String message;
    // The runtime id is used only after the status has been checked; on failure the message filled
    // in here is what the user sees.
    const auto runtimeId = library->ReadBlocks_File (file, status, message);
    if (status != BLOCK_STATUS_OK)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "Block Libary Insert", message, "OK");
        return false;
    }

    if (auto* entry = library->GetBlockByRuntimeId (runtimeId))
    {
        // Blocks of these three types belong to a fixed element, so a cell passed in is ignored
        // for them and the first effect of the type is selected.
        const auto type = (int) entry->GetEffectType();
        if (type == XJ5::EFFECT_TYPE_INPUT_NOISEGATE || type == XJ5::EFFECT_TYPE_OUTPUT_MIXER
            || type == XJ5::EFFECT_TYPE_CONTROLLERS)
        {
            // Selected at once, not by a later click, so the insert below finds its element.
            SelectEffect ((juce::uint16) XJ5::GetFirstEffectIdByType (type), ViewButton::atOnce);
        }
        else if (cell.has_value())
            SetBlockToggle (cell->row, cell->column, true);
    }
    // The runtime id is packed together with the command number because ExecuteCommand is given a
    // single value. The selection must be settled before this call.
    return m_window.ExecuteCommand (MenuCommand_BitPack ((juce::uint16) commandInsertLibraryBlock, runtimeId));
}
