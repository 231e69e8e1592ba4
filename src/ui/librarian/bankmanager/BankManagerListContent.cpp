/*
 * Runs the bank window: one list of slots, holding presets or cabs as bankType says, beside a
 * browser pane. DisplayDlg fills the model from the names it is given, opens the engine and shows
 * the window; HideDlg settles running work, stores the settings and hands the device back. In
 * between, messages from the sequencer, the list and the other widgets reach
 * changeListenerCallback, which routes them and decides whether the list gets the keyboard focus.
 * The engine hands pending operations back through RunReadyOperation. New work from the keys, the
 * menu or the save button must pass CanStartWork.
 */
#include "BankManagerListContent.h"

#include "BankManagerPrompts.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/protocol/SysexUtilities.h"
#include "device/sequencing/PresetManager.h"
#include "ui/librarian/LibrarianWidgets.h"
#include "ui/librarian/browser/BrowserChooserDlg.h"
#include "ui/librarian/dialogs/CabEasySetupDlg.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/factories/SkinWidgetFactories.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinUtilities.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

namespace
{
    namespace L = SkinLibrarianAttribute;
    namespace W = SkinLibrarianWidget;
    using namespace SkinReading;

    constexpr int listRows = 24;
    constexpr int helpCommand = 2214;

    // Sequencer codes the window reacts to (even: begin, odd: end).
    namespace Seq
    {
        // The end of a sequence is written as name + 1 in the case labels, so pastePreset begins
        // with 50 and ends with 51. A new entry has to be the even begin code.
        constexpr int changePreset = 28, recallPreset = 30, pastePreset = 50, queryEffect = 64, setParams = 70,
                      getPreset = 104, getCab = 116, blockStates = 110, managePreset = 112, importCab = 114,
                      deleteCab = 118;
    } // namespace Seq

    // Returns true for OK. Other work can go on while the prompt is up, so callers that paused a
    // read look at the engine's state again afterwards instead of relying on what they saw before.
    bool Ask (int textPrompt)
    {
        return UserPrompt::get().AskOkCancel (UserPrompt::Icon::warning, BankManagerPrompt (BKM_PROMPT_TITLE),
                                              BankManagerPrompt (textPrompt), "OK", "Cancel");
    }
} // namespace

//==============================================================================
BankManagerListContent::Services BankManagerListContent::ProgramServices (SkinManager* skin,
                                                                          const QOR_MENU_HELPER* presetBrowserMenu,
                                                                          const QOR_MENU_HELPER* cabBrowserMenu)
{
    Services services;
    services.skin = skin;
    services.sequencer = PresetManager::getInstance();
    // getInstanceWithoutCreating gives null when the object does not exist yet, so code that uses
    // the settings or the depot has to test the pointer first.
    services.settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    services.midi = QORMidiProcessing::getInstance();
    services.depot = Xj5ImageDepot::getInstanceWithoutCreating();
    services.presetBrowserMenu = presetBrowserMenu;
    services.cabBrowserMenu = cabBrowserMenu;
    return services;
}

BankManagerListContent::BankManagerListContent (ShellWindow& shellWindow, const Services& given)
    : window (shellWindow)
    , services (given)
    , clock (given.clock != nullptr ? *given.clock : QORMillisecondClock::system())
    , engine (model, *this, given.sequencer, given.settings, clock)
    , menuModel (given.presetBrowserMenu, given.cabBrowserMenu)
{
    // The engine calls back into this window through this hook, so it is set before anything can
    // open the engine.
    engine.onOperationReady = [this] (PENDING_OPERATION operation) { RunReadyOperation (operation); };
    XJ5::GetAllEffectIdByType (XJ5::EFFECT_TYPE_CAB, cabEffectIds);

    // The skin comes first: it reads contentBounds, used by setSize below, and menuBarBounds, used
    // by InitializeMenus.
    InitializeSkinComponents();
    InitializeBrowser();
    InitializeMenus();

    setSize (contentBounds.getWidth(), contentBounds.getHeight());
    setFocusContainerType (FocusContainerType::focusContainer);
    // Visibility doubles as the open state: HideDlg, HandleSequencerChange and
    // HandleOutsideHardwareUpdate all do nothing for a hidden window, or stop early.
    setVisible (false);
}

BankManagerListContent::~BankManagerListContent()
{
    Clipboard_Clear (clipboard);
    Clipboard_Clear (dragBuffer);
    // A window destroyed while still visible has not been through HideDlg, so outputs the engine
    // muted are given back here.
    if (isVisible() && engine.AreOutputsMuted() && services.sequencer != nullptr)
        services.sequencer->MuteOutputs (MUTE_OPERATION_RESTORE);
    // The menu bar holds a pointer to menuModel and unregisters from it when destroyed, so it has
    // to go while the model still exists.
    menuBar.reset();
}

void BankManagerListContent::InitializeSkinComponents()
{
    auto* skin = services.skin;
    const auto* root = skin != nullptr ? skin->getSkinXML() : nullptr;
    const auto* section = Skin_FindSection (root, SkinSection::BankManagerList);
    // An empty element stands in for a missing skin section. The reads below then find no
    // attributes instead of a null pointer, and colours keep the defaults their members already
    // have.
    const juce::XmlElement none ("none");
    const auto& e = section != nullptr ? *section : none;

    backgroundCabs = Image (skin, e, L::backgroundCabs);
    backgroundPresets = Image (skin, e, L::backgroundPresets);
    // Both bank types share one window size. It comes from the cab background, or from the preset
    // background if the skin has no valid cab image.
    const auto& sizing = backgroundCabs.isValid() ? backgroundCabs : backgroundPresets;
    contentBounds = { Integer (e, SkinControlAttribute::positionX), Integer (e, SkinControlAttribute::positionY),
                      sizing.getWidth(), sizing.getHeight() };
    redDot = Image (skin, e, L::imageRedDot);
    viewport = Rect (e, L::viewportRect);
    browserXOffset = Integer (e, L::browserXOffset);
    browserYOffset = Integer (e, L::browserYOffset);
    numbersColour = ColourOr (e, L::numbersColor, numbersColour);
    searchMatchColour = ColourOr (e, L::nameSearchMatchColor, searchMatchColour);
    statusBounds = Rect (e, L::statusBarBounds);
    const auto statusSize = Real (e, L::statusFontSize);
    statusFont =
        skin != nullptr ? skin->getFontByFileName (Text (e, L::statusFont), statusSize) : juce::Font (statusSize);
    statusColour = ColourOr (e, L::statusFontColor, statusColour);

    // The slot list.
    list = std::make_unique<QorScrollableListCtrl> (viewport.getX(), viewport.getY(), viewport.getWidth(),
                                                    viewport.getHeight());
    list->SetLayoutMode (QorScrollableListCtrl::LAYOUT_FIT_HEIGHT, listRows);
    ApplyLibrarianListLook (*list, skin, e, numbersColour);
    list->SetIcon (redDot);
    list->EnableDragAndDrop (true, "Brek-Manage Cell", false);
    list->RegisterDragName (true, "Brek-Manage Browser");
    list->EnableAutoScrolling (true);
    list->EnableMultipleSelection (true);
    list->EnableCellResizing (true);
    if (auto* depot = services.depot)
        list->SetMouseCursors (depot->moveCursor.get(), depot->swapCursor.get(), depot->copyCursor.get(),
                               depot->notAllowedCursor.get());
    list->addChangeListener (this);
    addAndMakeVisible (*list);

    // The widgets.
    const auto button = [&] (const char* name, bool onTop)
    {
        // The result may be null, and null is what the member then holds, so later code tests each
        // button or only compares its pointer.
        auto made = CreateQorDrawableButton (skin, Skin_FindWidget (section, name), name, this, false);
        if (made != nullptr)
        {
            if (const auto caption = Text (*Skin_FindWidget (section, name), SkinWidgetAttribute::text);
                caption.isNotEmpty())
                made->SetLabelText (caption);
            made->setAlwaysOnTop (onTop);
            addAndMakeVisible (*made);
        }
        return made;
    };
    presetHelp = button (W::preset_btnHelp, false);
    cabHelp = button (W::cab_btnHelp, false);
    closeSmall = button (W::closeSmallX, false);
    searchClear = button (W::searchClear, true);
    saveButton = button (W::SaveBtn, true);
    closeButton = button (W::CloseBtn, true);

    const auto painted = [&] (const char* name, bool toggle)
    {
        auto made = CreatePaintedButton (skin, Skin_FindWidget (section, name), false);
        if (made != nullptr)
        {
            // GetModeControl finds these buttons by component name, so the name has to be the skin
            // name.
            made->setName (name);
            made->SetToggleMode (toggle);
            made->addChangeListener (this);
            addAndMakeVisible (*made);
        }
        return made;
    };
    // The two audition buttons keep an on or off state. The scratchpad button does not toggle; it
    // only opens the drop-down.
    presetAutoAudition = painted (W::preset_autoAudition, true);
    cabScratchpad = painted (W::cab_scratchpad, false);
    cabAutoAudition = painted (W::cab_autoAudition, true);

    cabAuditionLabel = CreateLabel (skin, Skin_FindWidget (section, W::cab_AuditionLabel), W::cab_AuditionLabel);
    if (cabAuditionLabel != nullptr)
        addAndMakeVisible (*cabAuditionLabel);
    cabArrow = CreateLabel (skin, Skin_FindWidget (section, W::cab_arrowScratchpad), W::cab_arrowScratchpad);
    if (cabArrow != nullptr)
    {
        cabArrow->setText (juce::String::charToString ((juce::juce_wchar) 214), juce::dontSendNotification);
        // The label is made as wide as its character in the label's own font plus the left and
        // right borders: a glyph of 11 pixels with borders of 10 gives 21. jmax keeps at least one
        // pixel.
        const auto width =
            cabArrow->getFont().getStringWidth (cabArrow->getText()) + cabArrow->getBorderSize().getLeftAndRight();
        cabArrow->setSize (juce::jmax (1, width), cabArrow->getHeight());
        cabArrow->AllowBroadcoast (true);
        cabArrow->setAlwaysOnTop (true);
        // The arrow is a label, yet it has to work like a button: its messages lead to the same
        // drop-down as those of cabScratchpad.
        cabArrow->addChangeListener (this);
        addAndMakeVisible (*cabArrow);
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

    if (const auto* status = Skin_FindWidget (section, W::searchStatus))
    {
        searchStatusBounds = Rect (*status, L::textBounds);
        const auto size = Real (*status, SkinWidgetAttribute::fontSize);
        searchStatusFont = skin != nullptr ? skin->getFontByFileName (Text (*status, SkinWidgetAttribute::font), size)
                                           : juce::Font (size);
        searchStatusColour = ColourOr (*status, SkinWidgetAttribute::fontColor, searchStatusColour);
    }

    // Only the bounds are kept here. The bar itself is made in InitializeMenus, once the menu
    // model has been filled.
    if (const auto* bar = Skin_FindWidget (section, W::menuBar))
        menuBarBounds = PlaceAndSize (*bar);

    splitter = CreateWindowSplitter (Skin_FindWidget (section, W::windowSplitter));
    if (splitter != nullptr)
    {
        // The bar moves within the viewport, the area that the browser and the list share.
        splitter->SetConstraints (viewport);
        splitter->SetDefaultBounds (splitter->getBounds());
        splitter->SetPosition (0.0, false);
        splitter->addChangeListener (this);
        addAndMakeVisible (*splitter);
    }

    // The first layout is done directly and does not wait for a message from the splitter, which
    // may not exist.
    UpdateChildWindowPositions();
}

void BankManagerListContent::InitializeMenus()
{
    menuModel.SetCommandManager (window.GetCommandManager());
    menuModel.UpdateAllMenus();
    menuBar = std::make_unique<juce::MenuBarComponent> (&menuModel);
    menuBar->setBounds (menuBarBounds);
    addAndMakeVisible (*menuBar);
}

// Looks through the direct children only and returns the first whose component name matches, or
// null. It depends on the names given when the widgets were made.
juce::Component* BankManagerListContent::GetModeControl (const char* skinName) const
{
    for (auto* child : getChildren())
        if (child->getName() == skinName)
            return child;
    return nullptr;
}

//==============================================================================
// Opening and closing
void BankManagerListContent::DisplayDlg (bool presets,
                                         const juce::Array<SLC_ITEM*>& items,
                                         int selection,
                                         bool reloadPreset)
{
    DisplayDlg (presets ? BANK_TYPE_PRESETS : BANK_TYPE_CABS, items, selection, reloadPreset);
}

// Opens the window, and the order counts. bankType and the hardware names must be set before
// InitializeBankMananger, which sizes the model from them. The list is filled before the browser
// opens and the controls are enabled, and setVisible comes before GrabListFocus, which does
// nothing for a hidden window. The change code goes out last, when everything is in place.
void BankManagerListContent::DisplayDlg (BANK_TYPE type,
                                         const juce::Array<SLC_ITEM*>& items,
                                         int selection,
                                         bool reloadPreset)
{
    // The version record and system information the engine and the cleared preset read are the
    // sequencer's own; the engine builds the cleared preset when it opens.
    bankType = type;
    menuModel.SetMenuType (type);

    juce::StringArray names;
    // A null item still adds an empty name, so that the index in names stays the slot number. With
    // a null at index 2, the next item remains slot 3.
    for (const auto* item : items)
        names.add (item != nullptr ? item->name.trim() : juce::String());
    engine.SetHardwareNames (names);
    InitializeBankMananger();
    engine.Open();
    Clipboard_Clear (clipboard);

    if (services.settings != nullptr)
        Browser_SetScratchpad (services.settings->browserScratchpad);
    // Audition starts switched off each time the window opens, whatever the buttons showed when it
    // closed.
    for (auto* toggle : { presetAutoAudition.get(), cabAutoAudition.get() })
        if (toggle != nullptr)
            toggle->SetToggleState (QORPaintedButton::ToggleOff);

    // Without settings the bar goes to 0.0. Presets and cabs each remember their own position.
    splitterPosition = 0.0;
    if (services.settings != nullptr)
        splitterPosition =
            type == BANK_TYPE_CABS ? services.settings->browserSplitterCab : services.settings->browserSplitterPreset;
    if (splitter != nullptr)
        splitter->SetPosition (splitterPosition, false);
    UpdateChildWindowPositions();

    // Kept apart from the list's own count, because GetCellCount uses it as an upper limit.
    slotCount = items.size();
    list->DisplayItems (items);
    // A negative selection means there is none to show, and the list's default selection is left
    // as it is. The test also keeps -1 from becoming a huge unsigned index in the cast.
    if (selection >= 0)
        list->ChangeDefaultSelection ((juce::uint32) selection);
    // The list outlives each opening, so names barred for cabs are cleared first. Otherwise
    // "EMPTY" would stay forbidden when presets are shown next.
    list->ClearAllInvalidNames();
    if (type == BANK_TYPE_CABS)
        list->AddInvalidName ("EMPTY");

    OpenBrowser();
    UpdateBrowserToolbarCtrls();
    EnableControls (true);
    statusShown = false;
    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    GrabListFocus (true);

    reloadPresetOnClose = false;
    promptOpen = false;
    ResetAudition();

    // With no settings to consult, the warning is shown.
    if (services.settings == nullptr || services.settings->promptManagerLoad)
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, BankManagerPrompt (BKM_PROMPT_TITLE),
                                     BankManagerPrompt (BKM_PROMPT_INITIAL_WARNING), "OK");

    // The preset asked for is the one already current, so the device stays where it is. If the
    // sequencer does not know the number, nothing is sent.
    if (reloadPreset && services.sequencer != nullptr)
    {
        juce::uint16 preset = 0, second = 0;
        if (services.sequencer->getCurrentPresetNum (preset, second))
            services.sequencer->ChangePreset (preset, true, true);
    }

    QueryNextCabParameters (true);
    PositionProgressBar();
    SetChangeCode (1);
}

// Closes the window, or leaves it open if the user says no. Every refusal returns before settings,
// model or engine are torn down, and work paused for the question is resumed first. After the
// teardown the window is hidden, and only with a connection is the device sent refresh, load or
// recall requests.
void BankManagerListContent::HideDlg()
{
    // Nothing to close while hidden.
    if (! isVisible())
        return;

    const bool connected = services.midi != nullptr && services.midi->QueryMidiConnections();
    // The questions are asked only with a connection. Without one the close cannot be refused.
    if (connected)
    {
        if (engine.GetReadState() == BankManagerEngine::RUN_ACTIVE)
        {
            engine.PauseOperation();
            const bool stop = Ask (BKM_PROMPT_STOP_QUERY);
            // The read may have ended or changed state while the question was open. Only one that
            // is still paused is stopped or resumed; the answer still decides whether the close
            // goes ahead.
            if (engine.GetReadState() == BankManagerEngine::RUN_PAUSED)
            {
                if (stop)
                    engine.StopRead();
                else
                    engine.QueryListData();
            }
            if (! stop)
                return;
        }
        else if (engine.GetSaveState() == BankManagerEngine::RUN_ACTIVE)
        {
            engine.PauseOperation();
            const bool stop = Ask (BKM_PROMPT_STOP_SAVE);
            // The answer is passed straight on: true ends the save, false lets it continue from
            // the pause.
            engine.ResumeSaveOperation (stop);
            if (! stop)
                return;
        }
        else if (model.FindNextModifiedElement (0) >= 0 && ! Ask (BKM_PROMPT_WARN_CLOSE))
        {
            // Reached when no read or save is active, at least one slot is modified and the user
            // chose Cancel.
            return;
        }
    }

    // The close goes ahead: a folder scan over the window closes with it, its results discarded. Asked
    // before this, a No keeps the scan the user is still looking at.
    if (services.scanDialog != nullptr && services.scanDialog->isVisible())
        services.scanDialog->HideDlg (true);

    if (services.settings != nullptr)
    {
        // The scratchpad belongs to the cab window, so closing the preset window leaves the stored
        // pad and the cab splitter position untouched.
        if (bankType == BANK_TYPE_CABS)
        {
            services.settings->browserScratchpad = scratchpad;
            services.settings->browserSplitterCab = splitterPosition;
        }
        else
        {
            services.settings->browserSplitterPreset = splitterPosition;
        }
    }

    // The window closes with the connection, and the changes not yet written close with it.
    if (! connected)
        engine.ReportLostSave();

    // Copied before the engine closes, because the refresh it decides on is sent only after the
    // window is hidden.
    const bool namesNeedRefresh = engine.GetNamesNeedRefresh();
    ResetAudition();
    // Zero slots empties the model whatever the type. bankType is not changed and still selects
    // the refresh and the recall below.
    model.Initialize (BANK_TYPE_PRESETS, 0);
    Clipboard_Clear (clipboard);
    ClearSearch();
    if (browser != nullptr)
        browser->ClearSearch (false);
    engine.Close (connected);

    if (progressMoved)
    {
        // The progress bar belongs to the shell window and is only borrowed, so it returns to the
        // bounds PositionProgressBar saved. Clearing the flag lets the next opening save them
        // again.
        window.ProgressBar_SetFullScaleBounds (savedProgressBounds);
        progressMoved = false;
    }

    setWantsKeyboardFocus (false);
    // Hidden before the requests below are sent. Their sequencer codes then still reach the
    // engine, but no longer touch the controls or the focus here.
    setVisible (false);

    if (! connected)
        return;

    if (namesNeedRefresh)
    {
        // Cleared before the request, so one need for new names leads to one refresh.
        engine.SetNamesNeedRefresh (false);
        if (services.sequencer != nullptr)
        {
            if (bankType == BANK_TYPE_CABS)
                services.sequencer->RefreshCabNames (false, true, true);
            else
                services.sequencer->RefreshPresetNames (127, 127);
        }
    }

    // CloseForReload sets this flag. The close then loads the preset data instead of recalling a
    // preset; one of the two happens, not both.
    if (reloadPresetOnClose)
    {
        reloadPresetOnClose = false;
        if (services.sequencer != nullptr)
            services.sequencer->LoadPresetData();
    }
    else
    {
        RecallOnClose();
    }

    // Stamped after the requests above, so that a window reopened at once does not take their
    // echoes for a change made outside.
    engine.StampOwnAction();
}

// Picks the preset to return to in three steps. A preset window tries its default selection; if
// that gives nothing, or for cabs, the sequencer's current bank and patch are used; if those are
// unknown too, the device is asked for its current number.
void BankManagerListContent::RecallOnClose()
{
    auto* sequencer = services.sequencer;
    if (sequencer == nullptr)
        return;

    unsigned bank = 0, patch = 0;
    bool known = false;
    if (bankType == BANK_TYPE_PRESETS && list->GetDefaultSelection() >= 0)
    {
        // The number comes from the cell's value, not from its index. A value that does not
        // convert leaves known false, and the fallback below takes over.
        if (auto* cell = list->GetCellByIndex (list->GetDefaultSelection()))
            known = ConvertPresetNumToBankPatch ((int) cell->GetValue(), bank, patch);
    }

    if (! known)
    {
        juce::uint32 currentBank = 0, currentPatch = 0;
        known = sequencer->getCurrentBankPatch (currentBank, currentPatch);
        bank = currentBank;
        patch = currentPatch;
    }

    if (known)
        sequencer->RecallPreset ((juce::uint8) bank, (juce::uint8) patch);
    else
        sequencer->QueryCurrentPresetNumber();
}

int BankManagerListContent::GetChangeCode() const
{
    return changeCode.Get();
}

void BankManagerListContent::SetChangeCode (int code)
{
    // Stored before the message goes out, since listeners learn the reason by calling
    // GetChangeCode.
    changeCode.Set (code);
    sendChangeMessage();
}

// Only a lost connection acts. HideDlg queries the connection itself, so it finds none and closes
// without asking.
void BankManagerListContent::UpdateMidiConnection (bool connected)
{
    if (isVisible() && ! connected)
        HideDlg();
}

// Reacts to a change made outside the window by offering to reload. promptOpen stays set from
// before the question until after the close, so a further update in that time cannot open a second
// prompt.
void BankManagerListContent::HandleOutsideHardwareUpdate()
{
    if (! isVisible() || promptOpen)
        return;
    // This setting silences the cab window only; a preset window asks even when it is off.
    if (bankType == BANK_TYPE_CABS && services.settings != nullptr && ! services.settings->promptManagerResync)
        return;
    // An update this soon after the engine's own last action is taken as its echo. The limit
    // itself still counts as quiet, so the question is asked only from one millisecond beyond it.
    if (QORMillisecondClock::distance (clock.getMillisecondCounter(), engine.GetLastOwnAction()) <= ownActionQuietMs)
        return;

    promptOpen = true;
    // Noted before PauseOperation, which changes the state. It tells a paused read from a paused
    // save after the question.
    const bool wasReading = engine.GetReadState() == BankManagerEngine::RUN_ACTIVE;
    engine.PauseOperation();

    const bool reload = Ask (BKM_PROMPT_RESYNC);

    if (wasReading && engine.GetReadState() == BankManagerEngine::RUN_PAUSED)
    {
        if (reload)
            engine.StopRead();
        else
            engine.QueryListData();
    }
    else if (engine.GetSaveState() == BankManagerEngine::RUN_PAUSED)
    {
        // Reloading ends the save; declining lets it go on.
        engine.ResumeSaveOperation (reload);
    }

    if (reload)
        CloseForReload();

    promptOpen = false;
}

void BankManagerListContent::CloseForReload()
{
    // The code tells listeners which kind of window to open again. Both flags below must be set
    // before HideDlg, which reads them to choose its final requests.
    SetChangeCode (bankType == BANK_TYPE_CABS ? changeCodeReopenCabs : changeCodeReopenPresets);
    engine.SetNamesNeedRefresh (true);
    reloadPresetOnClose = true;
    HideDlg();
}

//==============================================================================
// The model
void BankManagerListContent::InitializeBankMananger()
{
    // The model gets one element for each hardware name, so engine.SetHardwareNames has to run
    // first. After this, slot numbers and name indexes agree.
    const auto& names = engine.GetHardwareNames();
    model.Initialize (bankType, names.size());
    for (int slot = 0; slot < names.size(); ++slot)
        model.SetName (slot, names[slot], false);
}

// Puts a single slot back to an initial element carrying its hardware name. An index outside the
// names is ignored, and the other slots keep their changes.
void BankManagerListContent::InitializeBankManangerByIndex (int index)
{
    const auto& names = engine.GetHardwareNames();
    if (! juce::isPositiveAndBelow (index, names.size()))
        return;
    BankManager::InitializeDataElement (model.GetDataElement (index));
    model.SetName (index, names[index], false);
}

void BankManagerListContent::Clipboard_Clear (juce::OwnedArray<BANK_DATA_ELEMENT>& elements)
{
    // The array owns its elements, so clearing it deletes them.
    elements.clear();
}

// Stores a new copy that the array owns. The caller keeps the element it passed in, and null is
// skipped without leaving a gap.
void BankManagerListContent::Clipboard_Add (juce::OwnedArray<BANK_DATA_ELEMENT>& elements,
                                            const BANK_DATA_ELEMENT* element)
{
    if (element != nullptr)
        elements.add (new BANK_DATA_ELEMENT (*element));
}

//==============================================================================
// Cells
int BankManagerListContent::GetCellCount() const
{
    // The list can hold more cells than there are items, and the smaller count wins: 128 slots in
    // a list of 144 cells gives 128.
    return juce::jmin (slotCount, list->GetCellCount());
}

bool BankManagerListContent::GetCellText (int slot, juce::String& number, juce::String& name) const
{
    // When there is no such cell, the result is false and both strings are left as the caller
    // passed them.
    auto* cell = slot < GetCellCount() ? list->GetCellByIndex (slot) : nullptr;
    if (cell == nullptr)
        return false;
    cell->GetCellText (number, name);
    return true;
}

bool BankManagerListContent::CanDragAndDrop (int slot) const
{
    auto* cell = list->GetCellByIndex (slot);
    // A slot without a cell counts as movable, so a missing cell does not block a drag.
    return cell == nullptr || cell->CanDragAndDrop();
}

void BankManagerListContent::SetCellModified (int slot, CELL_MODIFICATION mark)
{
    SetCellModified (list->GetCellByIndex (slot), mark);
}

void BankManagerListContent::SetCellModified (ScrollableListCell* cell, CELL_MODIFICATION mark)
{
    if (cell == nullptr)
        return;

    // Modified is red with the dot, saved is green without it, and other marks return to the
    // skin's number colour, also without the dot.
    const juce::uint32 colour = mark == CELL_MODIFIED ? juce::Colours::red.getARGB()
                                : mark == CELL_SAVED  ? juce::Colours::green.getARGB()
                                                      : numbersColour;
    cell->ChangeNumberFontColor (colour);
    // The dot is wider than the cells' usual icon area; without it the row goes back in line.
    const bool dot = mark == CELL_MODIFIED;
    cell->SetIcon (redDot, dot ? redDot.getWidth() : list->GetColumnWidthSpacing());
    cell->DrawIcon (dot);
}

void BankManagerListContent::DeselectAllCells()
{
    list->SetCellSelectionState (-1, false, false, true);
}

//==============================================================================
// Layout, controls and status
void BankManagerListContent::UpdateChildWindowPositions()
{
    // Without a splitter, a bar of zero width at the left edge gives the list the whole viewport.
    // Otherwise the browser ends where the bar begins and the list starts where it ends: a
    // viewport from 10 to 610 with a bar from 200 to 206 gives widths of 190 and 404.
    const auto bar = splitter != nullptr ? splitter->getBounds() : juce::Rectangle<int> (viewport.getX(), 0, 0, 0);
    const juce::Rectangle<int> listBounds (bar.getRight(), viewport.getY(), viewport.getRight() - bar.getRight(),
                                           viewport.getHeight());
    if (browser != nullptr)
        browser->setBounds (viewport.getX(), viewport.getY(), juce::jmax (0, bar.getX() - viewport.getX()),
                            viewport.getHeight());
    // Cells are laid out again only when the bounds really changed, since this runs for each
    // splitter message.
    if (list->getBounds() != listBounds)
    {
        list->setBounds (listBounds);
        list->RepositionListControlCells();
    }
}

void BankManagerListContent::UpdateBrowserToolbarCtrls()
{
    const bool presets = bankType == BANK_TYPE_PRESETS;
    for (juce::Component* control :
         std::initializer_list<juce::Component*> { presetAutoAudition.get(), presetHelp.get() })
        if (control != nullptr)
            control->setVisible (presets);
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             cabAuditionLabel.get(), cabScratchpad.get(), cabArrow.get(), cabAutoAudition.get(), cabHelp.get() })
        if (control != nullptr)
            control->setVisible (! presets);
}

void BankManagerListContent::EnableControls (bool enable)
{
    // Remembered for CanStartWork, because keys and menu choices do not go through the disabled
    // widgets. closeButton is not among the controls below and stays usable during work.
    controlsEnabled = enable;
    const bool presets = bankType == BANK_TYPE_PRESETS;
    const auto set = [] (juce::Component* control, bool on)
    {
        // The drawable button has its own form of setEnabled with a second argument, so it is
        // tried first. A null control fails the cast and the test after it, which covers widgets
        // the skin does not have.
        if (auto* drawable = dynamic_cast<QORDrawableButton*> (control))
            drawable->setEnabled (on, false);
        else if (control != nullptr)
            control->setEnabled (on);
    };

    for (juce::Component* control : std::initializer_list<juce::Component*> {
             list.get(), searchField.get(), searchClear.get(), closeSmall.get(), saveButton.get() })
        set (control, enable);
    // Controls of the other bank type stay disabled as well as hidden, even when the rest is
    // switched on.
    set (presetAutoAudition.get(), enable && presets);
    set (presetHelp.get(), enable && presets);
    for (juce::Component* control : std::initializer_list<juce::Component*> { cabScratchpad.get(), cabArrow.get(),
                                                                              cabAutoAudition.get(), cabHelp.get() })
        set (control, enable && ! presets);
}

bool BankManagerListContent::CanStartWork() const
{
    // Both tests are needed: controls may be off for a sequence the engine did not start, and the
    // engine may be busy between two sequences.
    return controlsEnabled && ! engine.IsBusy();
}

void BankManagerListContent::UpdateStatusSelectionCount()
{
    const int count = list->GetSelectedCellCount();
    // With nothing selected the text is hidden rather than shown as zero.
    statusShown = count > 0;
    statusText = juce::String (count) + (count == 1 ? " item selected" : " items selected");
    repaint();
}

void BankManagerListContent::UpdateSearchStatusCount (bool show, int count)
{
    searchStatusShown = show;
    searchStatusText = juce::String (count) + (count == 1 ? " matching item" : " matching items");
    repaint();
}

void BankManagerListContent::ClearSearch()
{
    if (searchField != nullptr)
        searchField->setValue (juce::String());
    // The empty search is run directly, so matches are also cleared when the skin has no search
    // field.
    ExecuteSearch ({});
}

void BankManagerListContent::PositionProgressBar()
{
    juce::Rectangle<int> current;
    window.ProgressBar_GetFullScaleBounds (current);
    // The shell's bounds are saved only on the first call. A second call before the window closes
    // would read the bounds set below and lose the original ones.
    if (! progressMoved)
        savedProgressBounds = current;
    progressMoved = true;

    // The bar never grows beyond its own size or the status area, and it is centred vertically: an
    // area at y 500 with height 30 and a bar of height 20 gives y 505.
    const int height = juce::jmin (statusBounds.getHeight(), savedProgressBounds.getHeight());
    const int width = juce::jmin (statusBounds.getWidth(), savedProgressBounds.getWidth());
    const int y = statusBounds.getY() + juce::roundToInt ((statusBounds.getHeight() - height) / 2.0);
    window.ProgressBar_SetFullScaleBounds ({ statusBounds.getX(), y, width, height });
}

// Sends at most one query per call. The end code of queryEffect in HandleSequencerCode calls it
// again with restart false, so the walk moves on as each answer completes. Presets skip it
// altogether.
void BankManagerListContent::QueryNextCabParameters (bool restart)
{
    auto* sequencer = services.sequencer;
    if (bankType != BANK_TYPE_CABS || sequencer == nullptr)
        return;

    if (restart)
        cabCursor = 0;

    while (cabCursor < cabEffectIds.size())
    {
        // The cursor moves on before the query, so the next call starts with the following id. Ids
        // absent from the grid are passed over, and at the end the cursor stays put, so later
        // query ends send nothing.
        const auto id = cabEffectIds[cabCursor++];
        if (sequencer->findEffectIdInGrid (id))
        {
            sequencer->QueryEffectParameters (id, false);
            return;
        }
    }
}

void BankManagerListContent::Browser_SetScratchpad (int pad)
{
    // Pads are numbered 0 to 3 inside and 1 to 4 on the button. A stored value of 7 becomes 3 and
    // shows as Scratchpad 4.
    scratchpad = juce::jlimit (0, 3, pad);
    if (browser != nullptr)
        browser->SetScratchpad (scratchpad);
    if (cabScratchpad != nullptr)
        cabScratchpad->SetLabelText (" Scratchpad " + juce::String (scratchpad + 1));
}

//==============================================================================
void BankManagerListContent::paint (juce::Graphics& g)
{
    const auto& background = bankType == BANK_TYPE_CABS ? backgroundCabs : backgroundPresets;
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());

    if (statusShown)
    {
        g.setFont (statusFont);
        g.setColour (juce::Colour (statusColour));
        g.drawText (statusText, statusBounds, juce::Justification::centredLeft, true);
    }

    if (searchStatusShown)
    {
        g.setFont (searchStatusFont);
        g.setColour (juce::Colour (searchStatusColour));
        g.drawText (searchStatusText, searchStatusBounds, juce::Justification::centred, true);
    }
}

// Entries may be null, for widgets the skin lacks or a browser not yet made. The cast in
// ScalingFactorChanged skips them.
juce::Array<juce::Component*> BankManagerListContent::ScaledChildren() const
{
    return { searchField.get(),   searchClear.get(), closeSmall.get(),         saveButton.get(), closeButton.get(),
             list.get(),          splitter.get(),    presetAutoAudition.get(), presetHelp.get(), cabAuditionLabel.get(),
             cabScratchpad.get(), cabArrow.get(),    cabAutoAudition.get(),    cabHelp.get(),    browser.get() };
}

void BankManagerListContent::ScalingFactorChanged (bool applyTransform)
{
    SetDefaultBounds (getBounds());
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));

    // Held in a local because the splitter's messages rewrite splitterPosition, and scaling the
    // children must not change the place that is restored below.
    const double position = splitterPosition;
    for (auto* child : ScaledChildren())
        if (auto* scalable = dynamic_cast<QORResizableComponent*> (child))
            scalable->SetScalingFactor (GetScalingFactor(), false);

    if (splitter != nullptr)
        splitter->SetPosition (position, true);
    else
        UpdateChildWindowPositions();
}

//==============================================================================
// Dispatch
void BankManagerListContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Handlers that take grabFocus can clear it, and the focus is then moved once at the end.
    // Sequencer messages return earlier, because HandleSequencerChange settles the focus itself.
    bool grabFocus = true;

    if (services.sequencer != nullptr && source == services.sequencer)
    {
        bool ok = false, begin = false;
        const int code = services.sequencer->getChangeCode (&ok, &begin);
        HandleSequencerChange (code, ok, begin);
        return;
    }

    if (source == list.get())
    {
        HandleListEvent (list->GetChangeCode(), grabFocus);
    }
    else if (searchField != nullptr && source == searchField.get())
    {
        HandleSearchEvent (grabFocus);
    }
    else if (services.scanDialog != nullptr && source == services.scanDialog)
    {
        HandleScanDialogChange();
    }
    else if (source == &window.GetChangeBroadcaster())
    {
        // Controls are off while outgoing MIDI is paused. With no MIDI service they are switched
        // on.
        if (window.GetChangeCode() == 1)
            EnableControls (services.midi == nullptr || ! services.midi->IsOutgoingPaused());
    }
    else if (splitter != nullptr && source == splitter.get())
    {
        const int code = splitter->GetChangeCode();
        if (code == 1 || code == 2)
        {
            // The position is kept here, since HideDlg saves it to the settings and
            // ScalingFactorChanged restores it.
            splitterPosition = splitter->GetPosition();
            UpdateChildWindowPositions();
        }
    }
    else if ((cabScratchpad != nullptr && source == cabScratchpad.get())
             || (cabArrow != nullptr && source == cabArrow.get()))
    {
        HandleScratchpadDropDown();
    }
    else if ((presetAutoAudition != nullptr && source == presetAutoAudition.get())
             || (cabAutoAudition != nullptr && source == cabAutoAudition.get()))
    {
        auto* toggle = source == presetAutoAudition.get() ? presetAutoAudition.get() : cabAutoAudition.get();
        // Only a press switches audition; other change codes from the button are ignored.
        if (toggle->getChangeCode() == PARAM_CHANGE_PRESSED)
            Browser_SetAutoAudition (toggle->GetToggleState() == QORPaintedButton::ToggleOn);
    }
    else if (browser != nullptr && source == browser.get())
    {
        // The pane keeps the focus it had when it asked.
        if (browser->GetChangeCode() == BrowserListComponent::changeCodeAudition)
            HandleBrowserAudition();
        grabFocus = false;
    }
    else if (services.easySetup != nullptr && source == services.easySetup)
    {
        HandleEasySetupCode (services.easySetup->GetChangeCode());
    }

    GrabListFocus (grabFocus);
}

void BankManagerListContent::GrabListFocus (bool grabFocus)
{
    // A component that is not showing cannot take the focus, and isShowing also covers hidden
    // parents.
    if (grabFocus && isVisible() && list->isShowing())
        list->grabKeyboardFocus();
}

void BankManagerListContent::HandleSequencerChange (int code, bool ok, bool begin)
{
    // The engine follows its own runs also after the window closed (the outputs given back).
    engine.HandleSequencerCode (code, ok, begin);
    if (! isVisible())
        return;

    bool grabFocus = true;
    HandleSequencerCode (code, grabFocus);
    GrabListFocus (grabFocus);
}

void BankManagerListContent::HandleSequencerCode (int code, bool& grabFocus)
{
    // The status area is the progress bar's while a sequence runs; the ends below show the selection again.
    statusShown = false;
    repaint();

    // A read or walk in progress keeps the controls off between its steps.
    const auto endOfSequence = [this]
    {
        EnableControls (! engine.IsBusy());
        UpdateStatusSelectionCount();
    };

    switch (code)
    {
        case Seq::changePreset:
        case Seq::recallPreset:
        case Seq::queryEffect:
        case Seq::setParams:
        case Seq::getPreset:
        case Seq::getCab:
        case Seq::managePreset:
        case Seq::deleteCab: EnableControls (false); break;

        case Seq::pastePreset:
        case Seq::importCab:
            EnableControls (false);
            // An audition is started from the browser pane, so the focus is not pulled over to the
            // list while it runs.
            grabFocus = ! auditionStarted;
            break;

        case Seq::changePreset + 1:
        case Seq::recallPreset + 1:
        case Seq::setParams + 1:
        case Seq::getPreset + 1:
        case Seq::getCab + 1:
        case Seq::managePreset + 1:
        case Seq::deleteCab + 1: endOfSequence(); break;

        case Seq::queryEffect + 1:
            endOfSequence();
            // Follows endOfSequence, so that the controls are settled before the next query of the
            // walk begins.
            QueryNextCabParameters (false);
            break;

        case Seq::pastePreset + 1:
        case Seq::importCab + 1:
            endOfSequence();
            if (auditionStarted)
            {
                // Lowered before SendKeptAudition runs, so that a flag raised there is not wiped
                // here.
                auditionStarted = false;
                grabFocus = false;
            }
            SendKeptAudition();
            break;

        case Seq::blockStates:
        case Seq::blockStates + 1: grabFocus = false; break;

        default: break;
    }
}

void BankManagerListContent::HandleListEvent (LISTCTRL_CHANGE_CODE code, bool& grabFocus)
{
    switch (code)
    {
        case LISTCTRL_CELL_ACTIVATED: HandleListDoubleClick(); break;
        case LISTCTRL_DROP_COPY:
        case LISTCTRL_DROP_MOVE:
        case LISTCTRL_DROP_SWAP: HandleListDrag (code); break;
        case LISTCTRL_BEGIN_RENAME: grabFocus = ! HandleKeyRename(); break;
        case LISTCTRL_NAME_EDITED: HandleListRenamed(); break;
        case LISTCTRL_RIGHT_CLICK:
            HandleListPopupMenu();
            // The menu callback in HandleListPopupMenu gives the focus back after a choice; taking
            // it now would pull it from the open menu.
            grabFocus = false;
            break;
        case LISTCTRL_SELECTION_CHANGED: UpdateStatusSelectionCount(); break;
        case LISTCTRL_FILES_ON_CELL: HandleFileDropped(); break;
        case LISTCTRL_NONE:
        case LISTCTRL_CELL_CLICKED:
        case LISTCTRL_FILES_ON_LIST:
        case LISTCTRL_SPACE_PRESSED:
        default: break;
    }
}

void BankManagerListContent::HandleSearchEvent (bool& grabFocus)
{
    // The shared search helper decides about the focus. The field is dereferenced without a test
    // because changeListenerCallback has already checked it.
    grabFocus = HandleLibrarianSearchEvent (*searchField, searchClear.get(),
                                            [this] (const juce::String& text) { ExecuteSearch (text); });
}

void BankManagerListContent::buttonClicked (juce::Button* button)
{
    if (button == closeSmall.get() || button == closeButton.get())
    {
        HideDlg();
    }
    else if (button == saveButton.get())
    {
        // While other work runs the click saves nothing, but the list still gets the focus back.
        if (CanStartWork())
            engine.HandleSaveButton();
        GrabListFocus (true);
    }
    else if (button == searchClear.get())
    {
        ClearSearch();
        GrabListFocus (true);
    }
    else if (button == presetHelp.get() || button == cabHelp.get())
    {
        window.ExecuteCommand ((juce::uint32) helpCommand);
    }
}

// Second half of operations the engine held until it was ready. The flag of the shared handlers is
// true when the source stays, as for copy, and false when it is given up, as for cut and move.
void BankManagerListContent::RunReadyOperation (PENDING_OPERATION operation)
{
    switch (operation)
    {
        case PENDING_COPY: ExecuteKeyCopy (true); break;
        case PENDING_CUT: ExecuteKeyCopy (false); break;
        case PENDING_DRAG_COPY: ExecuteDragCopy (true); break;
        case PENDING_DRAG_MOVE: ExecuteDragCopy (false); break;
        case PENDING_DRAG_SWAP: ExecuteDragSwap(); break;
        case PENDING_EXPORT: ExecuteKeyExport(); break;
        case PENDING_NONE:
        default: break;
    }
}
