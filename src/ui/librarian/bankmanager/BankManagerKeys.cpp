// The slot list's context menu and the window's keys.

#include "BankManagerListContent.h"
#include "BankManagerMenus.h"
#include "ui/librarian/LibrarianWidgets.h"

#include "ui/toolkit/menus/PopupMenuPresenter.h"

#include <functional>

// Takes a fresh snapshot of everything BkmContextItemEnabled needs to judge an item.
// HandleListPopupMenu captures one while it builds the menu, and HandleListPopupChoice takes a
// second one when an item has been picked.
BKM_CONTEXT_STATE BankManagerListContent::GetContextState() const
{
    BKM_CONTEXT_STATE state;
    state.type = bankType;
    state.selected = list->GetSelectedCellCount();
    state.emptyCabsSelected = bankType == BANK_TYPE_CABS ? GetEmptyCabCount() : 0;
    state.clipboardFilled = ! clipboard.isEmpty();
    state.busy = ! CanStartWork();

    // The first-cell fields keep the defaults of BKM_CONTEXT_STATE when nothing is selected. The
    // slot starts at -1 and its flags are read only if SlotOfCell finds one.
    if (auto* first = list->GetFirstSelectedCell())
    {
        state.firstCanRename = first->CanInPlaceEdit();
        if (int slot = -1; SlotOfCell (first, slot))
            state.firstSlotReplaced = (SlotFlags (slot) & BANK_FLAG_REPLACED) != 0;
    }

    juce::Array<ScrollableListCell*> cells;
    list->GetSelectedCells (cells);
    // all_of is true for an empty range, so allCanDrag is also true with no selection. A rule that
    // needs cells has to test the selected count as well.
    state.allCanDrag = std::all_of (cells.begin(), cells.end(), [] (auto* cell) { return cell->CanDragAndDrop(); });
    return state;
}

void BankManagerListContent::HandleListPopupMenu()
{
    const auto state = GetContextState();
    const auto* table = bankType == BANK_TYPE_CABS ? g_menuManageCabContext : g_menuManagePresetContext;

    const auto menu = BuildLibrarianContextMenu (table, g_hotkeysBrekManage,
                                                 [&state] (int item) { return BkmContextItemEnabled (item, state); });

    // The choice arrives in a callback, and the window may be gone by then. The SafePointer turns
    // null in that case, where a captured this would dangle.
    juce::Component::SafePointer<BankManagerListContent> self (this);
    PopupMenuPresenter::get().Show (menu, juce::PopupMenu::Options(),
                                    [self] (int chosen)
                                    {
                                        if (self != nullptr && chosen != 0)
                                            self->GrabListFocus (self->HandleListPopupChoice (chosen));
                                    });
}

// Returns whether the list should take the keyboard focus back. Only the rename can answer false:
// it passes on the inverse of HandleKeyRename, the rule HandleListEvent also uses for a rename
// begun in the list.
bool BankManagerListContent::HandleListPopupChoice (int item)
{
    // The menu was built before; what runs is checked again now.
    if (! BkmContextItemEnabled (item, GetContextState()))
        return true;

    switch (item)
    {
        case BKM_SELECT_ALL: list->SelectAllCells (true); break;
        case BKM_RENAME: return ! HandleKeyRename();
        case BKM_CLEAR: HandleKeyDelete(); break;
        case BKM_COPY: HandleKeyCopy (true); break;
        case BKM_PASTE: HandleKeyPaste(); break;
        case BKM_CUT: HandleKeyCopy (false); break;
        case BKM_LOAD: HandleListDoubleClick(); break;
        case BKM_IMPORT: HandleKeyImport(); break;
        case BKM_EXPORT: HandleKeyExport(); break;
        case BKM_REVERT: HandleKeyUndoPending (false); break;
        default: break;
    }
    return true;
}

bool BankManagerListContent::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto modifiers = key.getModifiers();
    const bool command = modifiers.isCommandDown();
    const bool shift = modifiers.isShiftDown();
    const int selected = list->GetSelectedCellCount();
    // Accepts the key code in either case, so 'C' matches both 67 and 99. Shift is not tested,
    // which lets command+shift+Z reach the undo branch with shift set.
    const auto letter = [&] (char c)
    { return command && (code == c || code == juce::CharacterFunctions::toLowerCase (c)); };

    if (code == juce::KeyPress::escapeKey)
    {
        HideDlg();
        return true;
    }

    // Search keys change nothing on the device or in the model. One search editor is open at a time.
    if (code == juce::KeyPress::F3Key && ! command && shift && browser != nullptr)
    {
        if (searchField != nullptr && searchField->isBeingEdited())
            searchField->hideEditor();
        browser->EditSearchField (true);
        return true;
    }
    if (code == juce::KeyPress::F3Key && ! command && ! shift && searchField != nullptr)
    {
        if (browser != nullptr)
            browser->EditSearchField (false);
        searchField->displayEditor (true);
        // The clear button is created always on top, so it is hidden while the editor is open.
        if (searchClear != nullptr)
            searchClear->setVisible (false);
        return true;
    }

    // Everything else edits, reads or writes. While other work runs the key is swallowed, so that it
    // reaches no enclosing command either.
    std::function<void()> action;
    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && selected > 0)
        action = [this] { HandleKeyDelete(); };
    else if (letter ('C') && selected > 0)
        action = [this] { HandleKeyCopy (true); };
    else if (letter ('X') && selected > 0)
        action = [this] { HandleKeyCopy (false); };
    else if (letter ('V') && ! clipboard.isEmpty())
        action = [this] { HandleKeyPaste(); };
    else if (letter ('E') && selected > 0)
        action = [this] { HandleKeyExport(); };
    else if (letter ('I') && selected == 1)
        action = [this] { HandleKeyImport(); };
    else if (letter ('S'))
        action = [this] { engine.HandleSaveButton(); };
    else if (letter ('Z'))
        action = [this, shift] { HandleKeyUndoPending (shift); };
    else if (code == juce::KeyPress::F2Key && selected == 1)
        action = [this] { HandleKeyRename(); };
    else
        return false;

    if (CanStartWork())
        action();
    return true;
}
