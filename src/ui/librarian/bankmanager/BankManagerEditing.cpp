// The window's editing operations: they change only the local model and the cells; the save walk writes
// the changed slots. Operations that need dumps not read yet are recorded with the engine, which reads
// them and then runs the operation (RunReadyOperation).

#include "BankManagerListContent.h"
#include "BankManagerPrompts.h"

#include "device/model/cabinets/IRUtilities.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/sequencing/PresetManager.h"

namespace
{
    // Carries out copy, paste, delete, rename, drag, undo and search on the slot list. Copy, cut
    // and internal drags go in two steps: the Handle method records the slots with the engine, and
    // the Execute method later fetches them from there and does the work. Paste, delete and undo
    // act at once. The model holds the data and the cells only mirror it, so a method changes the
    // model first and then calls ShowSlot or sets the cell itself. The Handle methods for keys and
    // drags start with CanStartWork, which keeps them from disturbing work in progress.
    const juce::String emptyCab ("EMPTY");

    void Alert (int textPrompt)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, BankManagerPrompt (BKM_PROMPT_TITLE),
                                     BankManagerPrompt (textPrompt), "OK");
    }

    bool AskOkCancel (int textPrompt)
    {
        return UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, BankManagerPrompt (BKM_PROMPT_TITLE),
                                              BankManagerPrompt (textPrompt), "OK", "Cancel");
    }
} // namespace

// Turns the cell's row and column into a slot number. The slot counts only when the result is
// true; an index at or past the model's item count fails even though a cell is there.
bool BankManagerListContent::SlotOfCell (const ScrollableListCell* cell, int& slot) const
{
    if (cell == nullptr)
        return false;
    int row = 0, column = 0;
    cell->GetCellLocation (row, column);
    return list->GetIndexFromRC (row, column, slot) && juce::isPositiveAndBelow (slot, model.GetItemCount());
}

juce::Array<int> BankManagerListContent::SelectedSlots() const
{
    juce::Array<ScrollableListCell*> cells;
    list->GetSelectedCells (cells);
    juce::Array<int> slots;
    for (auto* cell : cells)
        if (int slot = -1; SlotOfCell (cell, slot))
            slots.add (slot);
    return slots;
}

juce::uint32 BankManagerListContent::SlotFlags (int slot) const
{
    // Stays zero, meaning no flags, if the model supplies none.
    juce::uint32 word = 0;
    model.GetModificationFlag (slot, word);
    return word;
}

juce::String BankManagerListContent::ClearedSlotName() const
{
    // IsUserCabEmpty compares cell names with this same text, so a cleared cab is recognised as
    // empty at once.
    return bankType == BANK_TYPE_CABS ? emptyCab : juce::String();
}

// The cell shows the slot's new name beside its number, marked modified, italic for a high-resolution cab.
void BankManagerListContent::ShowSlot (ScrollableListCell* cell, int slot, const juce::String& name)
{
    if (cell == nullptr)
        return;
    juce::String number, oldName;
    cell->GetCellText (number, oldName);
    cell->SetCellText (number, name);
    SetCellModified (cell, CELL_MODIFIED);
    // The italic state is read from the model, so the slot's new data must be in place before this
    // method is called.
    cell->SetNameFontItalic (model.IsBankDataVeridyn (slot));
}

//==============================================================================
void BankManagerListContent::HandleListDoubleClick()
{
    if (bankType != BANK_TYPE_PRESETS || list->GetSelectedCellCount() != 1 || ! CanStartWork())
        return;

    int slot = -1;
    auto* cell = list->GetFirstSelectedCell();
    // Only the slot number goes to the device, which would load its own stored preset and not the
    // replacement waiting here to be saved.
    if (! SlotOfCell (cell, slot) || (SlotFlags (slot) & BANK_FLAG_REPLACED) != 0)
        return;

    // The marker and the guard's stamp follow the device only when it was asked to change.
    if (services.sequencer == nullptr || ! services.sequencer->ChangePreset (slot, true, true))
        return;

    list->ChangeDefaultSelection (cell->GetValue());
    engine.StampOwnAction();
    // The slot now on the device replaces whatever the pane auditioned.
    if (browser != nullptr)
        browser->ClearAudition();
}

void BankManagerListContent::HandleKeyCopy (bool copy)
{
    // The clipboard is not touched yet; ExecuteKeyCopy fills it. The -1 stands for no target, as
    // copy and cut have only sources.
    if (CanStartWork())
        engine.RecordOperation (copy ? PENDING_COPY : PENDING_CUT, SelectedSlots(), -1);
}

void BankManagerListContent::ExecuteKeyCopy (bool copy)
{
    if (! engine.IsOperationPending())
        return;

    Clipboard_Clear (clipboard);
    for (const int slot : engine.GetSourceSlots())
    {
        const auto* element = model.GetDataElement (slot);
        if (element == nullptr)
            continue;

        // Must come before the clear below, or a cut would put the emptied slot on the clipboard.
        Clipboard_Add (clipboard, element);
        if (! copy)
        {
            model.Clear (slot);
            ShowSlot (list->GetCellByIndex (slot), slot, ClearedSlotName());
        }
    }
}

void BankManagerListContent::HandleKeyPaste()
{
    if (! CanStartWork())
        return;

    juce::Array<ScrollableListCell*> cells;
    list->GetSelectedCells (cells);
    const int selected = cells.size();
    const int elements = clipboard.size();

    // The cell changes only if the model took the data, so the two cannot drift apart.
    const auto write = [this] (ScrollableListCell* cell, int slot, const BANK_DATA_ELEMENT* element)
    {
        if (cell != nullptr && element != nullptr && model.SetBankData (slot, element))
            ShowSlot (cell, slot, element->name);
    };

    // One element over several selected cells fills each of them, after a question because it
    // overwrites them all.
    if (elements == 1 && selected >= 2)
    {
        if (! AskOkCancel (BKM_PROMPT_PASTE_ONE_TO_MANY))
            return;
        for (auto* cell : cells)
            if (int slot = -1; SlotOfCell (cell, slot))
                write (cell, slot, clipboard.getFirst());
        return;
    }

    int start = -1;
    if (elements >= 1 && selected == 1 && SlotOfCell (cells.getFirst(), start))
    {
        // Checked before the first write, so a paste fits whole or changes nothing. In a list of
        // 128 slots, three elements fit from slot 125 (125, 126, 127), but from 126 the sum is 129
        // and the paste is refused.
        if (start + elements > model.GetItemCount())
        {
            Alert (BKM_PROMPT_CLIPBOARD_TOO_FEW_TARGETS);
            return;
        }
        for (int i = 0; i < elements; ++i)
            write (list->GetCellByIndex (start + i), start + i, clipboard[i]);
        return;
    }

    // Reached with an empty clipboard, with no cell selected, or with several elements for several
    // cells, where no pairing is defined.
    Alert (BKM_PROMPT_PASTE_SEL_COUNT);
}

void BankManagerListContent::HandleKeyDelete()
{
    if (! CanStartWork())
        return;

    juce::Array<ScrollableListCell*> cells;
    list->GetSelectedCells (cells);
    for (auto* cell : cells)
    {
        const int slot = (int) cell->GetValue();
        // An empty cab is passed over, so it is not marked modified and written again for nothing.
        if (! juce::isPositiveAndBelow (slot, model.GetItemCount())
            || (bankType == BANK_TYPE_CABS && IsUserCabEmpty (slot)))
            continue;

        model.Clear (slot);
        ShowSlot (cell, slot, ClearedSlotName());
    }
}

bool BankManagerListContent::IsUserCabEmpty (int slot) const
{
    if (! juce::isPositiveAndBelow (slot, model.GetItemCount()))
        return false;

    // The tests go from what is already known locally to what needs parsing: the shown name, the
    // cleared flag, the dump's content and last the name inside the dump. One hit is enough.
    juce::String number, name;
    if (GetCellText (slot, number, name) && name == emptyCab)
        return true;
    if ((SlotFlags (slot) & BANK_FLAG_CLEARED) != 0)
        return true;

    juce::MemoryBlock dump;
    // A slot whose dump has not been read counts as not empty.
    if (! model.GetMemoryBlock (slot, dump) || dump.isEmpty())
        return false;

    bool empty = false;
    if (IR_IsEmpty (dump, empty) && empty)
        return true;

    juce::String irName;
    return IR_ParseNameFromSysex (dump, irName) && irName == emptyCab;
}

int BankManagerListContent::GetEmptyCabCount() const
{
    juce::Array<ScrollableListCell*> cells;
    list->GetSelectedCells (cells);
    int count = 0;
    for (auto* cell : cells)
        if (IsUserCabEmpty ((int) cell->GetValue()))
            ++count;
    return count;
}

bool BankManagerListContent::HandleKeyRename()
{
    if (list->GetSelectedCellCount() != 1 || ! CanStartWork())
        return false;

    auto* cell = list->GetFirstSelectedCell();
    if (bankType == BANK_TYPE_CABS && IsUserCabEmpty ((int) cell->GetValue()))
    {
        Alert (BKM_PROMPT_CAB_RENAME);
        return false;
    }

    // This only opens the editor in the cell; the name typed there is taken over by
    // HandleListRenamed.
    return cell->EditInPlace();
}

void BankManagerListContent::HandleListRenamed()
{
    // The renamed cell is found through the selection, so it is only certain when exactly one cell
    // is selected.
    if (list->GetSelectedCellCount() != 1)
        return;

    auto* cell = list->GetFirstSelectedCell();
    const int slot = (int) cell->GetValue();
    juce::String number, name;
    cell->GetCellText (number, name);

    // An edit committed while a read or walk runs would re-record the operation in flight: the cell goes
    // back to the model's name.
    if (! CanStartWork())
    {
        juce::String modelName;
        model.GetName (slot, modelName);
        cell->SetCellText (number, modelName);
        return;
    }

    model.SetName (slot, name, true);
    SetCellModified (cell, CELL_MODIFIED);
    engine.RecordRename (slot);
}

void BankManagerListContent::HandleListDrag (LISTCTRL_CHANGE_CODE code)
{
    if (! CanStartWork())
        return;

    if (! list->IsInternalDrop())
    {
        // Only cells of the browser pane's list are taken.
        auto* cell = dynamic_cast<ScrollableListCell*> (list->GetDroppedComponent());
        // The cell's parent list must be the pane's own; a cell from any other list is ignored.
        auto* from = cell != nullptr ? cell->findParentComponentOfClass<QorScrollableListCtrl>() : nullptr;
        if (from != nullptr && browser != nullptr && from == browser->GetListPtr())
            ExecuteBrowserImport();
        return;
    }

    juce::Array<int> dragged;
    int target = -1;
    if (! list->GetDragInfo (dragged, target) || dragged.isEmpty())
        return;

    // The drop is pointless if every target slot is itself dragged. Slots 4, 5 and 6 dropped on 4
    // end here; dropped on 5 they would fill 5, 6 and 7, and as 7 is not among them the operation
    // goes on.
    bool ontoItself = true;
    for (int i = 0; i < dragged.size() && ontoItself; ++i)
        ontoItself = dragged.contains (target + i);
    if (ontoItself)
        return;

    // Any code other than copy or move is treated as a swap.
    const auto operation = code == LISTCTRL_DROP_COPY   ? PENDING_DRAG_COPY
                           : code == LISTCTRL_DROP_MOVE ? PENDING_DRAG_MOVE
                                                        : PENDING_DRAG_SWAP;
    engine.RecordOperation (operation, dragged, target);
}

void BankManagerListContent::ExecuteDragCopy (bool copy)
{
    if (! engine.IsOperationPending())
        return;

    const auto& sources = engine.GetSourceSlots();
    const int target = engine.GetTargetSlot();

    // A buffer of its own keeps a drag from replacing what the user copied to the clipboard.
    Clipboard_Clear (dragBuffer);
    for (const int slot : sources)
        Clipboard_Add (dragBuffer, model.GetDataElement (slot));

    // Checked before any source is cleared: a refused move keeps every slot as it was.
    if (target + dragBuffer.size() > model.GetItemCount())
    {
        Alert (BKM_PROMPT_TOO_FEW_TARGETS);
        return;
    }

    // Sources are cleared before the targets are written, because the ranges may overlap. Moving
    // 4, 5 and 6 to 5 clears all three and then fills 5, 6 and 7, leaving 4 empty; in the other
    // order the clear would wipe what was just written to 5 and 6.
    if (! copy)
        for (const int slot : sources)
            if (model.GetDataElement (slot) != nullptr)
            {
                model.Clear (slot);
                ShowSlot (list->GetCellByIndex (slot), slot, ClearedSlotName());
            }

    for (int i = 0; i < dragBuffer.size(); ++i)
    {
        // Scattered sources land side by side: 2, 7 and 9 moved to 20 go to 20, 21 and 22.
        const int slot = target + i;
        if (model.SetBankData (slot, dragBuffer[i]))
            ShowSlot (list->GetCellByIndex (slot), slot, dragBuffer[i]->name);
    }
}

void BankManagerListContent::ExecuteDragSwap()
{
    if (! engine.IsOperationPending())
        return;

    const auto& sources = engine.GetSourceSlots();
    const int target = engine.GetTargetSlot();
    for (int i = 0; i < sources.size(); ++i)
    {
        // Sources are paired with consecutive targets: 4 and 5 dropped on 10 swap 4 with 10 and 5
        // with 11. A pair the model refuses is skipped, and the others still go ahead.
        const int a = sources[i], b = target + i;
        if (! model.Swap (a, b))
            continue;

        auto* cellA = list->GetCellByValue ((juce::uint32) a);
        auto* cellB = list->GetCellByValue ((juce::uint32) b);
        if (cellA == nullptr || cellB == nullptr)
            continue;

        // Both names are read before either cell is written, as the first ShowSlot overwrites one
        // of them.
        juce::String numberA, nameA, numberB, nameB;
        cellA->GetCellText (numberA, nameA);
        cellB->GetCellText (numberB, nameB);
        ShowSlot (cellA, a, nameB);
        ShowSlot (cellB, b, nameA);
    }
}

void BankManagerListContent::HandleKeyUndoPending (bool all)
{
    if (! CanStartWork())
        return;

    juce::Array<ScrollableListCell*> cells;
    if (all)
    {
        // The question comes only if something is modified; undoing just the selection does not
        // ask.
        if (model.FindNextModifiedElement (0) < 0 || ! AskOkCancel (BKM_PROMPT_UNDO_ALL))
            return;
        for (int i = 0; i < GetCellCount(); ++i)
            cells.add (list->GetCellByIndex (i));
    }
    else
    {
        list->GetSelectedCells (cells);
    }

    for (auto* cell : cells)
    {
        const int slot = (int) cell->GetValue();
        if (! juce::isPositiveAndBelow (slot, model.GetItemCount()))
            continue;

        // Comes before the name is fetched, so that the cell shows what the model holds after the
        // reset and not the edited name.
        InitializeBankManangerByIndex (slot);
        juce::String number, name, original;
        cell->GetCellText (number, name);
        model.GetName (slot, original);
        cell->SetCellText (number, original);
        SetCellModified (cell, CELL_UNCHANGED);
    }
}

void BankManagerListContent::ExecuteSearch (const juce::String& text)
{
    const bool numberAndName = services.settings != nullptr && services.settings->searchNumberAndName;
    int matches = 0;
    ScrollableListCell* first = nullptr;

    for (int slot = 0; slot < GetCellCount(); ++slot)
    {
        auto* cell = list->GetCellByIndex (slot);
        juce::String number, name;
        cell->GetCellText (number, name);

        // An empty search text matches nothing, so searching for it takes the colour and bold type
        // off earlier matches.
        const bool match = text.isNotEmpty()
                           && ((numberAndName && number.containsIgnoreCase (text)) || name.containsIgnoreCase (text));
        cell->ChangeNameFontColor (match ? searchMatchColour : nameColour);
        cell->SetNameFontBold (match);
        // The counter rises only on a match and is still zero at the first one, which is the cell
        // scrolled to.
        if (match && matches++ == 0)
            first = cell;
    }

    UpdateSearchStatusCount (text.isNotEmpty(), matches);
    if (first != nullptr)
        list->ScrollCellIntoView (first);
}
