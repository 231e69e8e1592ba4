/*
 * Keeps two arrays of scanned records, one for presets and one for cabs, and shows the current one
 * as a numbered, searchable list. Cells carry just a record's addSequence, by which the operations
 * find the record again; the array's order is the order shown. Code that changes an array must
 * therefore call DisplayBrowserData, or RefreshBrowser, to rebuild the cells. Records arrive in
 * two steps: ShowChooserDlg starts a scan, and CollectDataFromBrowserDlg takes the result once the
 * dialog reports it. List events come in as change codes, and an audition goes out as this
 * component's own.
 */
#include "BrowserListComponent.h"

#include "BrowserChooserDlg.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORUtilities.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "library/irconvert/BrowserEntryConverter.h"
#include "ui/librarian/LibrarianWidgets.h"
#include "ui/librarian/bankmanager/BankManagerMenus.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/prompts/PromptStrings.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <algorithm>
#include <cmath>

namespace
{
    namespace L = SkinLibrarianAttribute;
    namespace W = SkinLibrarianWidget;
    using namespace SkinReading;

    const juce::String programTitle ("XJ5-Edit");
    constexpr const char* listDragName = "Brek-Manage Browser";
    constexpr const char* slotDragName = "Brek-Manage Cell";

    // Tells which records hold an impulse response instead of a SysEx dump; SaveToBankFile leaves
    // these out.
    bool HoldsImpulseResponse (const BROWSER_DATA& record)
    {
        return record.fileType == BROWSER_FILE_IR || record.fileType == BROWSER_FILE_WAV_MONO
               || record.fileType == BROWSER_FILE_WAV_LEFT || record.fileType == BROWSER_FILE_WAV_RIGHT;
    }

    void Warn (const juce::String& text)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, programTitle, text, "OK");
    }
} // namespace

//==============================================================================
BrowserListComponent::BrowserListComponent (const Services& given) : services (given)
{
    InitializeSkinComponents();
    // The pane takes no focus itself; its event handlers pass it to the list.
    setWantsKeyboardFocus (false);
}

BrowserListComponent::~BrowserListComponent()
{
    // Both arrays are walked here because DeleteBrowserData empties the current type's only.
    for (auto* records : { &presetRecords, &cabRecords })
    {
        for (auto* record : *records)
            delete record;
        records->clear();
    }
    if (list != nullptr)
        list->removeChangeListener (this);
}

void BrowserListComponent::InitializeSkinComponents()
{
    auto* skin = services.skin;
    const auto* root = skin != nullptr ? skin->getSkinXML() : nullptr;
    const auto* section = Skin_FindSection (root, SkinSection::BrowserList);

    if (const auto* fill = Skin_FindWidget (section, W::backgroundFill))
        backgroundColour = ColourOr (*fill, L::color, backgroundColour);
    if (const auto* band = Skin_FindWidget (section, W::searchBackground))
    {
        searchBandColour = ColourOr (*band, L::color, searchBandColour);
        searchBandHeight = Integer (*band, SkinAttribute::height);
    }

    searchClear =
        CreateQorDrawableButton (skin, Skin_FindWidget (section, W::searchClear), W::searchClear, this, false);
    if (searchClear != nullptr)
    {
        if (const auto caption = Text (*Skin_FindWidget (section, W::searchClear), SkinWidgetAttribute::text);
            caption.isNotEmpty())
            searchClear->SetLabelText (caption);
        // The search field is added after this button and would otherwise lie above it where the
        // two overlap.
        searchClear->setAlwaysOnTop (true);
        addAndMakeVisible (*searchClear);
    }

    if (const auto* field = Skin_FindWidget (section, W::searchField))
    {
        searchField = CreateReadOut (skin, field, W::searchField, this);
        if (searchField != nullptr)
        {
            searchField->SetTextEditorBounds (Rect (*field, SkinWidgetAttribute::textRect));
            addAndMakeVisible (*searchField);
        }
    }

    // Called with a null element too, so the list exists even when the skin does not describe it.
    CreateScrollableList (Skin_FindWidget (section, W::list));
}

void BrowserListComponent::CreateScrollableList (const juce::XmlElement* element)
{
    // An empty element stands in for a missing one, so the attribute readers below need no null
    // checks and fall back on their defaults.
    const juce::XmlElement none ("none");
    const auto& e = element != nullptr ? *element : none;
    const auto viewport = Rect (e, L::viewportRect);

    list = std::make_unique<QorScrollableListCtrl> (viewport.getX(), viewport.getY(), viewport.getWidth(),
                                                    viewport.getHeight());
    list->SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIXED_COLUMNS, 1);
    ApplyLibrarianListLook (*list, services.skin, e, ColourOr (e, L::numbersColor, 0xff808080));
    list->SetIcon (Image (services.skin, e, L::imageLike));
    list->EnableDragAndDrop (true, listDragName, false);
    // Slot cells are accepted as a drag source only so that such a drop reaches HandleListDrag,
    // which answers it with a warning instead of nothing happening.
    list->RegisterDragName (true, slotDragName);
    list->EnableAutoScrolling (false);
    list->EnableMultipleSelection (true);
    list->addChangeListener (this);
    addAndMakeVisible (*list);
}

//==============================================================================
// Records
juce::Array<BROWSER_DATA*>& BrowserListComponent::Current()
{
    // Any type other than cabs selects the presets. Operations that must not run for other types
    // check the type themselves.
    return bankType == BANK_TYPE_CABS ? cabRecords : presetRecords;
}

const juce::Array<BROWSER_DATA*>& BrowserListComponent::Current() const
{
    return bankType == BANK_TYPE_CABS ? cabRecords : presetRecords;
}

const juce::Array<BROWSER_DATA*>& BrowserListComponent::GetRecords (BANK_TYPE type) const
{
    return type == BANK_TYPE_CABS ? cabRecords : presetRecords;
}

// Deletes the current type's records only. The cells on display still carry their numbers
// afterwards, so callers rebuild the list next.
void BrowserListComponent::DeleteBrowserData()
{
    auto& records = Current();
    for (auto* record : records)
        delete record;
    records.clear();
}

// Searches the current array from the front and returns -1 if there is no match. A cell left over
// from the other bank type is looked up in the wrong array, so the list must be redisplayed after
// a switch.
int BrowserListComponent::FindBrowserDataByValue (juce::uint32 value) const
{
    const auto& records = Current();
    for (int i = 0; i < records.size(); ++i)
        if (records[i] != nullptr && records[i]->addSequence == value)
            return i;
    return -1;
}

BROWSER_DATA* BrowserListComponent::GetBrowserDataByValue (juce::uint32 value) const
{
    const int index = FindBrowserDataByValue (value);
    return index >= 0 ? Current()[index] : nullptr;
}

// Deletes the record as well as its entry, so pointers obtained earlier from GetSelectedData are
// dead afterwards.
bool BrowserListComponent::RemoveBrowserData (juce::uint32 value)
{
    const int index = FindBrowserDataByValue (value);
    if (index < 0)
        return false;
    delete Current().removeAndReturn (index);
    return true;
}

void BrowserListComponent::SetBankType (BANK_TYPE type)
{
    // Switches the array but not the display; the old cells stay until RefreshBrowser is called.
    bankType = type;
}

//==============================================================================
// Showing the list
juce::String BrowserListComponent::GetSearchText() const
{
    return searchField != nullptr ? searchField->getValueText() : juce::String();
}

void BrowserListComponent::RefreshBrowser (SORT_OPTION option)
{
    auto& records = Current();
    // Sorting rearranges the array itself. With SORT_OPTION_NONE the present order stays, be it
    // from the last sort or from dragging, and a later sort overwrites an order made by hand.
    if (option == SORT_OPTION_NAME)
    {
        BrowserDataSortByName byName;
        records.sort (byName);
    }
    else if (option == SORT_OPTION_ADDED)
    {
        BrowserDataSortByAdded byAdded;
        records.sort (byAdded);
    }
    DisplayBrowserData (GetSearchText());
}

// Marks which records pass the search and the favourites filter, numbers them, and rebuilds the
// cells. Numbers follow the position in the whole array, hidden records included, so a record
// keeps its number while the user types a search.
void BrowserListComponent::DisplayBrowserData (const juce::String& search)
{
    auto& records = Current();
    juce::uint32 largest = 0;
    for (int i = 0; i < records.size(); ++i)
    {
        auto& record = *records[i];
        record.displayNumber = (juce::uint32) i + 1;
        record.shown =
            (search.isEmpty() || record.name.containsIgnoreCase (search)) && (! favouritesOnly || record.favourite);
        if (record.shown)
            largest = record.displayNumber;
    }

    // Digits of the largest number shown, used for zero padding. If 120 records leave only numbers
    // 7 and 45 visible, log10 (45) is 1.65, cut to 1, plus 1 makes 2, and they read 07 and 45.
    // With nothing shown the logarithm of 0 is avoided.
    const int width = largest > 0 ? (int) std::log10 ((float) largest) + 1 : 1;

    // Owns the items until the function returns. The list is handed bare pointers that are good
    // for the length of the DisplayItems call only.
    juce::OwnedArray<SLC_ITEM> items;
    const BROWSER_DATA* auditioned = nullptr;
    for (const auto* record : records)
    {
        if (! record->shown)
            continue;
        auto* item = items.add (new SLC_ITEM());
        item->number = juce::String (record->displayNumber).paddedLeft ('0', width) + "  ";
        item->name = record->name;
        item->tooltip = record->filePath;
        item->value = record->addSequence;
        item->drawIcon = record->favourite;
        item->italic = false;
        // These flags allow reordering by insertion and dropping files, while swap and copy are
        // ruled out; HandleListDrag carries out just the insertion.
        item->dragDropAllowed = true;
        item->moveAllowed = true;
        item->insertAllowed = true;
        item->fileDropAllowed = true;
        item->swapAllowed = false;
        item->copyAllowed = false;
        // Found among shown records only. One hidden by a filter keeps its flag and gets its
        // marker back when it is shown again.
        if (record->auditioned)
            auditioned = record;
    }

    // Numbers and shown flags have been brought up to date even without a list.
    if (list == nullptr)
        return;
    list->DisplayItems (juce::Array<SLC_ITEM*> (items.begin(), items.size()));
    if (auditioned != nullptr)
        list->ChangeDefaultSelection (auditioned->addSequence);
}

//==============================================================================
// Operations of the window
void BrowserListComponent::RemoveSelectedItems()
{
    if (list == nullptr)
        return;

    juce::Point<int> position;
    list->GetViewPosition (position);
    juce::Array<ScrollableListCell*> cells;
    list->GetSelectedCells (cells);
    // Records are removed by value, so earlier removals cannot shift the later ones. The cells
    // stay valid throughout, because the list is rebuilt only after the loop.
    for (int i = cells.size(); --i >= 0;)
        RemoveBrowserData (cells[i]->GetValue());
    DisplayBrowserData (GetSearchText());
    // Restores the scroll position read before the rebuild, so the user stays near the removed
    // rows.
    list->SetViewPosition (position);
}

void BrowserListComponent::RemoveAllItems()
{
    DeleteBrowserData();
    DisplayBrowserData (GetSearchText());
}

// Mode 0 unmarks, 1 marks and 2 toggles; other values change nothing. Toggling works record by
// record, so a mixed selection comes out inverted, not uniform.
void BrowserListComponent::SetLikeSelection (int mode)
{
    if (list == nullptr)
        return;

    juce::Point<int> position;
    list->GetViewPosition (position);
    juce::Array<ScrollableListCell*> cells;
    list->GetSelectedCells (cells);
    for (auto* cell : cells)
    {
        auto* record = GetBrowserDataByValue (cell->GetValue());
        if (record == nullptr || mode < 0 || mode > 2)
            continue;
        record->favourite = mode == 2 ? ! record->favourite : mode == 1;
        cell->DrawIcon (record->favourite);
    }

    // In the full view redrawing the icon is enough. With only favourites shown, a record just
    // unmarked has to disappear, which takes a rebuild.
    if (favouritesOnly)
    {
        DisplayBrowserData (GetSearchText());
        list->SetViewPosition (position);
    }
}

void BrowserListComponent::ClearAllLikes()
{
    if (list != nullptr)
        for (int i = 0; i < list->GetCellCount(); ++i)
            if (auto* cell = list->GetCellByIndex (i))
            {
                if (auto* record = GetBrowserDataByValue (cell->GetValue()))
                    record->favourite = false;
                cell->DrawIcon (false);
            }

    // Left on, the filter would hide the very records just unmarked, so it is switched off and the
    // full list returns.
    if (favouritesOnly)
    {
        favouritesOnly = false;
        DisplayBrowserData (GetSearchText());
    }
}

void BrowserListComponent::DisplayOnlyLikes (bool on)
{
    favouritesOnly = on;
    DisplayBrowserData (GetSearchText());
}

void BrowserListComponent::SetScratchpad (int pad)
{
    // Valid pads are 0 to 3; 4 or -1, for instance, becomes 0.
    scratchpad = juce::isPositiveAndBelow (pad, 4) ? pad : 0;
}

void BrowserListComponent::ClearAudition()
{
    if (list != nullptr)
        list->RemoveDefaultSelection();
    // The flags must go together with the list's marker, or the next DisplayBrowserData would set
    // it again.
    for (auto* record : Current())
        record->auditioned = false;
}

// Appends to `out` without clearing it. The records stay owned by this component, and a cell whose
// value matches no record is passed over.
void BrowserListComponent::GetSelectedData (juce::Array<BROWSER_DATA*>& out) const
{
    if (list == nullptr)
        return;
    juce::Array<ScrollableListCell*> cells;
    list->GetSelectedCells (cells);
    for (const auto* cell : cells)
        if (auto* record = GetBrowserDataByValue (cell->GetValue()))
            out.add (record);
}

int BrowserListComponent::GetItemCount (bool selectedOnly) const
{
    if (list == nullptr)
        return 0;
    if (selectedOnly)
        return list->GetSelectedCellCount();

    int count = 0;
    // The list can contain filler cells that stand for no record; they are recognised by their
    // value and not counted.
    for (int i = 0; i < list->GetCellCount(); ++i)
        if (const auto* cell = list->GetCellByIndex (i); cell != nullptr && cell->GetValue() != list->fillerValue)
            ++count;
    return count;
}

bool BrowserListComponent::ShowChooserDlg (const juce::StringArray& paths, bool append)
{
    auto* dialog = services.scanDialog;
    if (dialog == nullptr)
        return false;

    // Zeroed first, so that without a sequencer the scan gets a defined version.
    QORSysexMsg::PAYLOAD_QUERY_VERSION version {};
    if (services.sequencer != nullptr)
        services.sequencer->getVersionInformation (version);
    // Subfolders are included when there is no configuration to say otherwise.
    const bool recursive = services.configuration == nullptr || services.configuration->browserRecurseDirectories;
    return dialog->ShowDlg (version, bankType, paths, recursive, append);
}

// Meant to run after the dialog was confirmed. The records land in the array of the bank type
// current now, so that type must not change between ShowChooserDlg and this call.
void BrowserListComponent::CollectDataFromBrowserDlg()
{
    auto* dialog = services.scanDialog;
    if (dialog == nullptr || (bankType != BANK_TYPE_PRESETS && bankType != BANK_TYPE_CABS))
        return;

    if (services.configuration != nullptr)
        services.configuration->browserRecurseDirectories = dialog->GetRecursiveFlag();
    // Old records go before the new ones are moved in, since both end up in the same array. With
    // the append flag set, the new ones follow the old.
    if (! dialog->GetAppendEntriesFlag())
        DeleteBrowserData();
    dialog->GetBrowserData (Current());
    // An old search text could hide the new entries, so it is cleared; the refresh also builds
    // their cells.
    ClearSearch (true);
}

void BrowserListComponent::OpenBankFile()
{
    juce::String start;
    if (services.configuration != nullptr)
        services.configuration->GetImportMRUDirectory (start);

    juce::File chosen;
    // A single bank file takes the same way as a folder, through the scan dialog, and replaces the
    // list once confirmed there.
    if (UserPrompt::get().ChooseFileToOpen (GetPromptText (PROMPT_OPEN_BANK_TITLE), juce::File (start), "*.syx",
                                            chosen))
        ShowChooserDlg (juce::StringArray (chosen.getFullPathName()), false);
}

// Asks until a name ending in .syx is settled or the user gives up. On false `path` may already
// hold a refused name, so the caller must not use it.
bool BrowserListComponent::ChooseBankPath (juce::File& path) const
{
    juce::String folder;
    if (services.configuration != nullptr)
        services.configuration->GetExportMRUDirectory (folder);
    // The framework asserts on a file made from a relative path, so an empty or relative folder
    // gives no proposal.
    auto proposal = juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile ("Bank.syx") : juce::File();

    for (;;)
    {
        juce::File chosen;
        if (! UserPrompt::get().ChooseFileToSave (GetPromptText (PROMPT_SAVE_BANK_TITLE), proposal, "*.syx", chosen))
            return false;
        if (chosen.hasFileExtension ("syx"))
        {
            path = chosen;
            return true;
        }

        // The chooser warned about the name without the extension, not about this one.
        path = juce::File (chosen.getFullPathName() + ".syx");
        // A typed "Set1" has become "Set1.syx" here. If that exists and the user declines to
        // replace it, the chooser opens again with this name as the proposal.
        if (! path.exists()
            || UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, programTitle,
                                              path.getFileName() + " already exists.\nDo you want to replace it?",
                                              "Replace", "Cancel"))
            return true;
        proposal = path;
    }
}

void BrowserListComponent::SaveToBankFile()
{
    if (bankType != BANK_TYPE_PRESETS && bankType != BANK_TYPE_CABS)
        return;

    // Works on the whole array in its present order, so entries hidden by the search or the
    // favourites filter are saved too.
    const auto& records = Current();
    // Holding Shift while saving lifts the limit on the number of entries.
    if (records.size() > maxBankEntries && ! IsShiftHeld())
    {
        Warn (GetPromptText (PROMPT_TOO_MANY_ENTRIES));
        return;
    }

    juce::File path;
    if (! ChooseBankPath (path))
        return;

    BrowserEntryConverter::SETTINGS cabs;
    cabs.slots = BANK_TYPE_CABS;
    if (services.sequencer != nullptr)
    {
        services.sequencer->getVersionInformation (cabs.version);
        services.sequencer->getSystemInformation (cabs.sysinfo);
    }

    // Impulse responses are no SysEx, and a cab dump of another model would read back as garbage on this
    // one: the first are left out, the others addressed for the connected model.
    BrowserEntryConverter converter;
    juce::MemoryBlock bank;
    int leftOut = 0;
    for (const auto* record : records)
    {
        if (HoldsImpulseResponse (*record))
        {
            ++leftOut;
        }
        else if (record->fileType == BROWSER_FILE_CAB_SYSEX)
        {
            juce::MemoryBlock dump;
            // A failed conversion only drops this entry and counts it; the rest of the bank is
            // still written.
            if (converter.ConvertFileData (record, cabs, dump).wasOk())
                bank.append (dump.getData(), dump.getSize());
            else
                ++leftOut;
        }
        else
        {
            // The remaining types go in as scanned, one dump directly after the other.
            bank.append (record->dump.getData(), record->dump.getSize());
        }
    }

    // Shared by both messages below. The verb follows the count: "1 entry was", "3 entries were".
    const auto leftOutText = juce::String (leftOut) + (leftOut == 1 ? " entry was" : " entries were")
                             + " left out: .ir and WAV files, and cab dumps that cannot be converted for the "
                               "connected device, cannot be saved in a bank.";
    // Returns before the file is touched, so a bank the user agreed to replace is not overwritten
    // with nothing.
    if (bank.isEmpty())
    {
        Warn ("Nothing was saved.\n" + leftOutText);
        return;
    }

    const auto written = WriteMemoryBlock (path.getFullPathName(), bank);
    if (written.failed())
    {
        Warn (written.getErrorMessage());
        return;
    }

    // Remembered only after a successful write, with a trailing separator.
    if (services.configuration != nullptr)
        services.configuration->mruDirectory =
            path.getParentDirectory().getFullPathName() + juce::File::getSeparatorString();
    if (leftOut > 0)
        UserPrompt::get().ShowAlert (UserPrompt::Icon::info, programTitle,
                                     "The bank was saved as " + path.getFileName() + ".\n" + leftOutText, "OK");
}

void BrowserListComponent::ShowInFolder()
{
    juce::Array<BROWSER_DATA*> selected;
    GetSelectedData (selected);
    // The callback is optional; without one the command does nothing.
    if (services.reveal != nullptr)
        for (const auto* record : selected)
            services.reveal (juce::File (record->filePath));
}

void BrowserListComponent::EditSearchField (bool open)
{
    if (searchField == nullptr)
        return;
    if (open)
    {
        searchField->displayEditor (true);
        // The restriction applies to the text editor, which exists only once it has been opened by
        // the line before.
        RestrictLibrarianSearchEditor (*searchField);
        if (searchClear != nullptr)
            searchClear->setVisible (false);
    }
    else if (searchField->isBeingEdited())
    {
        searchField->hideEditor();
    }
}

void BrowserListComponent::ClearSearch (bool refresh)
{
    if (searchField != nullptr)
        searchField->setValue (juce::String());
    // Refreshing with no sort keeps the order. Callers that pass false have to redisplay the list
    // themselves, or it goes on showing the old search.
    if (refresh)
        RefreshBrowser (SORT_OPTION_NONE);
}

void BrowserListComponent::RegisterDragName (bool add, const juce::String& name)
{
    if (add)
        acceptedDragNames.addIfNotAlreadyThere (name);
    else
        acceptedDragNames.removeString (name);
}

//==============================================================================
// Events
void BrowserListComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // After an event the focus goes back to the list, so that its keys keep working. Handlers
    // clear this flag when the focus belongs elsewhere.
    bool grabFocus = true;
    if (list != nullptr && source == list.get())
        HandleListEvent (list->GetChangeCode(), grabFocus);
    else if (searchField != nullptr && source == searchField.get())
        HandleSearchEvent (grabFocus);

    if (grabFocus && list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}

void BrowserListComponent::HandleListEvent (LISTCTRL_CHANGE_CODE code, bool& grabFocus)
{
    switch (code)
    {
        case LISTCTRL_CELL_CLICKED:
        case LISTCTRL_SELECTION_CHANGED:
            // With automatic auditioning a mere click or a move of the selection acts like a
            // double click.
            if (autoAudition)
                HandleListDoubleClick();
            break;
        case LISTCTRL_CELL_ACTIVATED: HandleListDoubleClick(); break;
        case LISTCTRL_DROP_COPY:
        case LISTCTRL_DROP_MOVE:
        case LISTCTRL_DROP_SWAP: HandleListDrag (code); break;
        case LISTCTRL_FILES_ON_CELL:
        case LISTCTRL_FILES_ON_LIST:
            HandleFileDropped (code);
            // The scan dialog has given the focus to its own button; taking it back would send
            // Escape to the list.
            grabFocus = false;
            break;
        case LISTCTRL_RIGHT_CLICK: HandleListPopupMenu(); break;
        case LISTCTRL_SPACE_PRESSED: SetLikeSelection (2); break;
        case LISTCTRL_NONE:
        case LISTCTRL_BEGIN_RENAME:
        case LISTCTRL_NAME_EDITED:
        default: break;
    }
}

void BrowserListComponent::HandleSearchEvent (bool& grabFocus)
{
    // The shared handler decides whether the focus returns to the list. The caller has already
    // checked that the search field exists.
    grabFocus = HandleLibrarianSearchEvent (*searchField, searchClear.get(),
                                            [this] (const juce::String&) { RefreshBrowser (SORT_OPTION_NONE); });
}

void BrowserListComponent::buttonClicked (juce::Button* button)
{
    if (button != searchClear.get())
        return;
    ClearSearch (true);
    if (list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}

// Auditions the first selected entry, however many are selected. The marker and the flags are set
// before the change code goes out, so a listener finds the auditioned record in place.
void BrowserListComponent::HandleListDoubleClick()
{
    auto* cell = list != nullptr ? list->GetFirstSelectedCell() : nullptr;
    auto* record = cell != nullptr ? GetBrowserDataByValue (cell->GetValue()) : nullptr;
    // A file deleted or moved since the scan is not auditioned.
    if (record == nullptr || ! juce::File (record->filePath).existsAsFile())
        return;

    list->ChangeDefaultSelection (record->addSequence);
    // Kept on the record, so that the marker survives the list being shown again.
    for (auto* other : Current())
        other->auditioned = other == record;
    SetChangeCode (changeCodeAudition);
}

void BrowserListComponent::SetChangeCode (int code)
{
    // The message is delivered later, and several sent before that arrive as one; a listener then
    // sees only the last code.
    changeCode.Set (code);
    sendChangeMessage();
}

bool BrowserListComponent::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto modifiers = key.getModifiers();
    // The key is used up only when something is selected; otherwise it travels on to the parent.
    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && GetItemCount (true) > 0)
    {
        RemoveSelectedItems();
        return true;
    }
    if (code == juce::KeyPress::F3Key && modifiers.isShiftDown() && ! modifiers.isCommandDown())
    {
        EditSearchField (true);
        return true;
    }
    return false;
}

bool BrowserListComponent::IsShiftHeld() const
{
    return juce::ModifierKeys::getCurrentModifiers().isShiftDown();
}

//==============================================================================
// The item menu
bool BrowserListComponent::IsMenuItemEnabled (int item) const
{
    const int selected = GetItemCount (true);
    switch (item)
    {
        case MENU_MARK_FAVOURITES:
        case MENU_UNMARK_FAVOURITES:
        case MENU_TOGGLE_FAVOURITES:
        case MENU_REMOVE: return selected > 0;
        case MENU_AUDITION:
        case MENU_SHOW_IN_FOLDER: return selected == 1;
        default: return false;
    }
}

void BrowserListComponent::HandleListPopupMenu()
{
    const auto menu = BuildLibrarianContextMenu (g_menuBrowserContext, services.applicationHotkeys,
                                                 [this] (int item) { return IsMenuItemEnabled (item); });
    // The menu's answer may come after this component is gone; the pointer then reads null and the
    // choice is dropped. A result of 0 means the menu was dismissed.
    juce::Component::SafePointer<BrowserListComponent> self (this);
    PopupMenuPresenter::get().Show (menu, juce::PopupMenu::Options(),
                                    [self] (int chosen)
                                    {
                                        if (self != nullptr && chosen != 0)
                                            self->HandleListPopupChoice (chosen);
                                    });
}

void BrowserListComponent::HandleListPopupChoice (int item)
{
    // The selection may have changed since the menu was built.
    if (! IsMenuItemEnabled (item))
        return;

    switch (item)
    {
        case MENU_MARK_FAVOURITES: SetLikeSelection (1); break;
        case MENU_UNMARK_FAVOURITES: SetLikeSelection (0); break;
        case MENU_TOGGLE_FAVOURITES: SetLikeSelection (2); break;
        case MENU_AUDITION: HandleListDoubleClick(); break;
        case MENU_REMOVE: RemoveSelectedItems(); break;
        case MENU_SHOW_IN_FOLDER: ShowInFolder(); break;
        default: break;
    }
}

//==============================================================================
// Drags and drops
void BrowserListComponent::WarnDragFromSlots() const
{
    Warn ("Dragging from the memory locations to the Browser is not currently supported.");
}

// Moves the dragged records next to the target within the array. Drops from outside the list get a
// warning, and drops other than an insertion before or after a cell are ignored.
void BrowserListComponent::HandleListDrag (LISTCTRL_CHANGE_CODE code)
{
    if (list == nullptr || (bankType != BANK_TYPE_PRESETS && bankType != BANK_TYPE_CABS))
        return;
    if (! list->IsInternalDrop())
    {
        WarnDragFromSlots();
        return;
    }

    const auto insert = list->GetDragInsert();
    if (code != LISTCTRL_DROP_MOVE || (insert != DRAG_INSERT_BEFORE && insert != DRAG_INSERT_AFTER))
        return;

    juce::Array<int> indices;
    int target = -1;
    if (! list->GetDragInfo (indices, target))
        return;
    auto* targetCell = list->GetCellByIndex (target);
    auto* targetRecord = targetCell != nullptr ? GetBrowserDataByValue (targetCell->GetValue()) : nullptr;
    if (targetRecord == nullptr)
        return;

    auto& records = Current();
    juce::Array<BROWSER_DATA*> dragged;
    for (const int index : indices)
        if (auto* cell = list->GetCellByIndex (index))
            if (auto* record = GetBrowserDataByValue (cell->GetValue()))
            {
                // Dropping a group on one of its own members changes nothing. Without this the
                // target would be removed along with the group and leave no position to insert at.
                if (record == targetRecord)
                    return;
                dragged.addIfNotAlreadyThere (record);
            }

    // Puts the dragged records in their array order, so the group keeps its sequence whatever
    // order the list reported. This needs their positions and so must precede the removal.
    std::sort (dragged.begin(), dragged.end(),
               [&records] (auto* a, auto* b) { return records.indexOf (a) < records.indexOf (b); });
    for (auto* record : dragged)
        records.removeFirstMatchingValue (record);
    // Looked up after the removal, which may have shifted the target. Dragging B and D behind E in
    // A B C D E leaves A C E; E is at 2, plus 1 gives 3, and the result is A C E B D.
    const int position = records.indexOf (targetRecord) + (insert == DRAG_INSERT_AFTER ? 1 : 0);
    records.insertArray (position, dragged.begin(), dragged.size());
    DisplayBrowserData (GetSearchText());
}

// Covers drops on the pane itself, outside the list. Only names added through RegisterDragName are
// accepted, and itemDropped answers them with the same warning.
bool BrowserListComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return details.sourceComponent != nullptr && acceptedDragNames.contains (details.description.toString());
}

void BrowserListComponent::itemDropped (const SourceDetails&)
{
    WarnDragFromSlots();
}

void BrowserListComponent::HandleFileDropped (LISTCTRL_CHANGE_CODE code)
{
    if (list == nullptr)
        return;

    juce::StringArray names;
    // The file names are held by whatever they were dropped on, a single cell or the list as a
    // whole, and have to be fetched from there.
    if (code == LISTCTRL_FILES_ON_CELL)
    {
        if (auto* cell = list->GetCellByIndex (list->GetDropTargetIndex()))
            cell->GetDroppedFileNames (names);
    }
    else
    {
        list->GetDroppedFileNames (names);
    }

    // Holding Shift during the drop appends the scanned entries; otherwise they replace the list.
    if (! names.isEmpty())
        ShowChooserDlg (names, IsShiftHeld());
}

//==============================================================================
// Display
void BrowserListComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (searchBandColour));
    // Fills the strip behind the search field; its height is 0 when the skin names none.
    g.fillRect (0, 0, getWidth(), searchBandHeight);
}

void BrowserListComponent::resized()
{
    if (list == nullptr)
        return;
    // Only the width follows the pane; position and height stay as the skin set them. The cells
    // are laid out again only if the bounds really changed.
    const juce::Rectangle<int> bounds (list->getX(), list->getY(), getWidth(), list->getHeight());
    if (list->getBounds() != bounds)
    {
        list->setBounds (bounds);
        list->RepositionListControlCells();
    }
}

void BrowserListComponent::ScalingFactorChanged (bool applyTransform)
{
    SetDefaultBounds (getBounds());
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));

    // Search widgets the skin does not describe are null and are passed over.
    for (auto* child :
         std::initializer_list<QORResizableComponent*> { searchField.get(), searchClear.get(), list.get() })
        if (child != nullptr)
            child->SetScalingFactor (GetScalingFactor(), applyTransform);
}
