/*
 * Runs the routing grid: it shows the sequencer's grid as cells, jacks and cables, and turns
 * clicks and keys into selections and device operations. A click reaches buttonClicked, which
 * clears competing selections and announces a change code that listeners read back with
 * getChangeCode. Sequencer codes arrive through changeListenerCallback and are mapped by
 * GridCodeTable to redrawing, enabling or disabling. DrawGrid rebuilds the cables but reuses the
 * cells, then restores a selection remembered beforehand. While m_navigationMode is on, change
 * codes are held back, so the selection can travel unannounced.
 */
#include "ui/editors/grid/GridUnitContent.h"

#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/effects/Xj5EffectManager.h"
#include "device/model/grid/QORGrid.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "ui/editors/grid/CableComponent.h"
#include "ui/editors/grid/GridCables.h"
#include "ui/editors/grid/GridCodeTable.h"
#include "ui/editors/grid/GridNavigation.h"
#include "ui/editors/grid/JackComponent.h"
#include "ui/editors/grid/Xj5BlockComponent.h"
#include "ui/shell/ShellWindow.h"
#include "ui/shell/views/BankManagerView.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

// A lookup that does not create its object can return null, so effects, depot and prompts are
// tested before use in this class. The clock is not set here.
GridUnitContent::Services GridUnitContent::ProgramServices (SkinManager* skin,
                                                            std::function<void (juce::PopupMenu&)> fillBlockMenu,
                                                            std::function<void (int itemId)> runBlockMenuChoice)
{
    Services services;
    services.skin = skin;
    services.engine = QORMidiProcessing::getInstance();
    services.sequencer = PresetManager::getInstance();
    services.effects = Xj5EffectManager::getInstanceWithoutCreating();
    services.depot = Xj5ImageDepot::getInstanceWithoutCreating();
    services.prompts = LanguageFileMgr::getInstanceWithoutCreating();
    services.library = Xj5BlockLibraryManager::getInstanceWithoutCreating();
    services.fillBlockMenu = std::move (fillBlockMenu);
    services.runBlockMenuChoice = std::move (runBlockMenuChoice);
    return services;
}

// Without a clock in the services the poll runs on the system clock. The poll keeps a reference,
// so a supplied clock must outlive this component.
GridUnitContent::GridUnitContent (ShellWindow& window, const Services& services)
    : m_window (window)
    , m_services (services)
    , m_poll (services.clock != nullptr ? *services.clock : QORMillisecondClock::system())
{
    setOpaque (true);
    InitializeSkinComponents();
    if (m_services.depot != nullptr)
        m_services.depot->AssociateEffectIdsWithBlockImages();
    SetDefaultBounds (m_defaultBounds);
    CreateCells();
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    // The sequencer reports a refused grid operation with this editor's reason for it, in one alert. A grid
    // built in this one's place answers instead; once none is left, nothing does.
    if (m_services.sequencer != nullptr)
        m_services.sequencer->SetRefusalReasons (
            [grid = juce::Component::SafePointer<GridUnitContent> (this)] (juce::uint8 status)
            { return grid != nullptr ? grid->RefusalReason (status) : juce::String(); });
}

GridUnitContent::~GridUnitContent()
{
    RemoveCables();
    m_jacks.clear();
    m_cells.clear();
}

juce::Rectangle<int> GridUnitContent::GetContentPosition() const
{
    return m_defaultBounds;
}

//==============================================================================
void GridUnitContent::paint (juce::Graphics& g)
{
    // The component is declared opaque, so its whole area has to be painted; black stands in when
    // there is no background image. The navigation outline comes last to lie over the grid image.
    if (m_background.isValid())
        g.drawImage (m_background, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colours::black);
    if (m_gridImage.isValid())
        g.drawImage (m_gridImage, m_gridRect.toFloat());
    if (m_navigationMode)
        DrawDashedOutline (g, m_gridRect, juce::Colour (0xFFFFCC00), 0.75f);
}

void GridUnitContent::ScalingFactorChanged (bool applyTransform)
{
    SetDefaultBounds (getBounds());
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));
    // A JUCE transform also applies to child components, so the children receive the factor with
    // false and do not scale a second time.
    const auto factor = GetScalingFactor();
    for (auto* cell : m_cells)
        cell->SetScalingFactor (factor, false);
    for (auto* jack : m_jacks)
        jack->SetScalingFactor (factor, false);
    for (auto* cable : m_cables)
        cable->SetScalingFactor (factor, false);
    for (auto* widget : { m_gridInput.get(), m_gridOutput.get() })
        if (widget != nullptr)
            widget->SetScalingFactor (factor, false);
    ForEachViewButton ([factor] (QORDrawableButton& button) { button.SetScalingFactor (factor, false); });
}

void GridUnitContent::ForEachViewButton (const std::function<void (QORDrawableButton&)>& action) const
{
    for (auto* button :
         { m_controllersButton.get(), m_footswitchesButton.get(), m_midiButton.get(), m_globalButton.get() })
        if (button != nullptr)
            action (*button);
}

// The reverse lookup in buttonClicked depends on this mapping: it tries the four view codes until
// one returns the clicked button. The two codes that belong to no view button give null.
QORDrawableButton* GridUnitContent::GetViewButton (CHANGE_CODE code) const
{
    switch (code)
    {
        case controllersClicked: return m_controllersButton.get();
        case footswitchesClicked: return m_footswitchesButton.get();
        case midiClicked: return m_midiButton.get();
        case globalClicked: return m_globalButton.get();
        case selectionChanged:
        case cellDoubleClicked: break;
    }
    return nullptr;
}

//==============================================================================
void GridUnitContent::RemoveCables()
{
    for (auto* cable : m_cables)
        removeChildComponent (cable);
    m_cables.clear();
}

// A cable leaves the output side of its source and enters the input side of its destination. If
// either end point cannot be found, no cable is made. Half a jack's width is passed as the end
// radius, which leaves clicks at the ends to the jacks.
void GridUnitContent::CreateCableComponent (const GridLocation& from, const GridLocation& to)
{
    juce::Point<int> start, end;
    if (! GetCableEndpoint (from.row, from.column, false, start) || ! GetCableEndpoint (to.row, to.column, true, end))
        return;
    auto* cable = m_cables.add (new CableComponent (m_geometry.cableThickness, m_geometry.cableColour,
                                                    m_geometry.cableSelectedColour, m_jackInput.jackWidth / 2));
    cable->SetGridLocations (from, to);
    cable->setTooltip (m_geometry.cableTooltip);
    cable->setClickingTogglesState (true);
    cable->setRadioGroupId (cableGroup);
    // The two registrations serve different gestures: a click arrives in buttonClicked, while a
    // double-click arrives in changeListenerCallback and leads to DisconnectCable.
    cable->addListener (this);
    cable->addChangeListener (this);
    cable->SetScalingFactor (GetScalingFactor(), false);
    cable->DrawCable (start, end);
    addAndMakeVisible (cable);
}

// Returns true when a remembered selection was restored, which tells RedrawWithSelectionReset that
// no empty selection needs announcing. Given null, it draws a copy fetched from the sequencer, or
// a newly constructed grid when there is no sequencer.
bool GridUnitContent::DrawGrid (const QORGrid* grid)
{
    QORGrid copy;
    if (grid == nullptr)
    {
        if (m_services.sequencer != nullptr)
            m_services.sequencer->GetGrid (copy);
        grid = &copy;
    }

    RemoveCables();
    for (int offset = 0; offset < grid->GetCount(); ++offset)
        if (auto* cell = GetCellAt (GridLocation::FromOffset (offset).row, GridLocation::FromOffset (offset).column))
            cell->SetEffectId (grid->GetEffectId (offset));
    for (const auto& cable : GridCables::CablesOfGrid (*grid))
        CreateCableComponent (cable.source, cable.destination);

    // Both updates go by the effect id of a cell and skip cells holding 0, so they have to follow
    // the assignment of the new ids.
    UpdateGridBlockStates();
    UpdateGridXyStates();

    bool reselected = false;
    // The exchange empties the request as it is read, so one request restores the selection after
    // one redraw and not after later ones.
    if (const auto cell = std::exchange (m_reselectCell, std::nullopt))
    {
        SetBlockToggle (cell->row, cell->column, true);
        reselected = true;
    }
    else if (const auto effectId = std::exchange (m_reselectEffect, std::nullopt))
        // At once: the sequence that follows a redraw often disables the grid before a posted click arrives,
        // and a disabled button drops it, which would leave nothing selected and the editor empty.
        reselected = SelectEffect (*effectId, ViewButton::atOnce);

    repaint();
    return reselected;
}

// The old selection is cleared without notification first. JUCE reports a toggle just when it
// changes, so a block that was still on could not announce itself again when DrawGrid reselects
// it. If nothing is reselected, listeners are told here.
void GridUnitContent::RedrawWithSelectionReset()
{
    ClearCableToggleStates();
    ClearJackToggleStates();
    ClearBlockToggleStates();
    ClearAllHightlightStates();
    if (! DrawGrid (nullptr))
        broadcastChangeCode (selectionChanged, false);
}

//==============================================================================
Xj5BlockComponent* GridUnitContent::GetCellAt (int row, int column) const
{
    if (! GridLocation { row, column }.IsCell())
        return nullptr;
    // Cells are stored row by row, unlike the device's offsets, which run down the columns: cell
    // (1, 2) has index 14 here but device offset 9. The two must not be mixed.
    return m_cells[row * GridLocation::columns + column];
}

JackComponent* GridUnitContent::GetJackAt (int row, int column, bool input) const
{
    if (! GridLocation { row, column }.IsCell())
        return nullptr;
    // Two jacks follow each other for a cell, input first: cell (1, 2) has its input at index 28
    // and its output at 29.
    return m_jacks[(row * GridLocation::columns + column) * 2 + (input ? 0 : 1)];
}

// The row is ignored for the grid input and output, so an arrow-key step that yields (1, -1) still
// finds the input button.
juce::Button* GridUnitContent::ElementAt (const GridLocation& location) const
{
    if (location.IsGridInput())
        return m_gridInput.get();
    if (location.IsGridOutput())
        return m_gridOutput.get();
    return GetCellAt (location.row, location.column);
}

// Selected cables and jacks are not considered here. keyPressed relies on that: null sends the
// delete key on to the selected cable.
juce::Button* GridUnitContent::GetSelectedElement() const
{
    for (auto* cell : m_cells)
        if (cell->getToggleState())
            return cell;
    for (auto* button : { m_gridInput.get(), m_gridOutput.get(), m_controllersButton.get(), m_footswitchesButton.get(),
                          m_midiButton.get(), m_globalButton.get() })
        if (button != nullptr && button->getToggleState())
            return button;
    return nullptr;
}

// A selected view button has no place on the grid and gives an empty result, so the next arrow key
// starts at cell (0, 0).
std::optional<GridLocation> GridUnitContent::SelectedLocation() const
{
    GridLocation location;
    if (GetSelectedBlock (location.row, location.column))
        return location;
    return std::nullopt;
}

// When this returns false, row and column are left untouched. The input and output report row 0,
// so going right from (3, 11) to the output and then left lands on (0, 11).
bool GridUnitContent::GetSelectedBlock (int& row, int& column) const
{
    for (auto* cell : m_cells)
        if (cell->getToggleState())
        {
            cell->GetGridLocation (row, column);
            return true;
        }
    if (m_gridInput != nullptr && m_gridInput->getToggleState())
    {
        row = 0, column = GridLocation::inputColumn;
        return true;
    }
    if (m_gridOutput != nullptr && m_gridOutput->getToggleState())
    {
        row = 0, column = GridLocation::outputColumn;
        return true;
    }
    return false;
}

// A result of 0 has two meanings: nothing on the grid is selected, or the selected cell is empty.
juce::uint16 GridUnitContent::GetSelectedEffect() const
{
    int row = 0, column = 0;
    if (! GetSelectedBlock (row, column))
        return 0;
    if (column == GridLocation::inputColumn)
        return gridInputEffect;
    if (column == GridLocation::outputColumn)
        return gridOutputEffect;
    return GetCellAt (row, column)->GetEffectId();
}

bool GridUnitContent::IsControllerSelected() const
{
    return m_controllersButton != nullptr && m_controllersButton->getToggleState();
}

// The notification is synchronous, so when the toggle changes, buttonClicked has already run by
// the time this returns.
void GridUnitContent::SetBlockToggle (int row, int column, bool on)
{
    if (auto* element = ElementAt ({ row, column }))
        element->setToggleState (on, juce::sendNotificationSync);
}

// The two kinds of request replace each other, so the latest one decides what the next DrawGrid
// selects.
void GridUnitContent::SetBlockToggleAfterDrawGrid (int row, int column)
{
    m_reselectCell = GridLocation { row, column };
    m_reselectEffect.reset();
}

void GridUnitContent::SetBlockToggleAfterDrawGrid (juce::uint16 effectId)
{
    m_reselectEffect = effectId;
    m_reselectCell.reset();
}

// The synchronous way switches the toggle directly and works on a disabled button too; the other
// way posts a click that arrives after the current code has finished.
void GridUnitContent::ClickElement (juce::Button* element, bool synchronous)
{
    if (element == nullptr)
        return;
    if (synchronous)
        element->setToggleState (true, juce::sendNotificationSync);
    else
        element->triggerClick();
}

bool GridUnitContent::SelectEffect (juce::uint16 effectId)
{
    return SelectEffect (effectId, ViewButton::later);
}

// The result says whether the selection has already happened, so a posted click on a view button
// returns false. Blocks, the grid input and the grid output are selected at once in either mode.
bool GridUnitContent::SelectEffect (juce::uint16 effectId, ViewButton click)
{
    if (effectId == gridInputEffect || effectId == gridOutputEffect)
    {
        SetBlockToggle (0, effectId == gridInputEffect ? GridLocation::inputColumn : GridLocation::outputColumn, true);
        return true;
    }
    if (effectId == globalEffect || effectId == controllersEffect || effectId == midiEffect)
    {
        // Clearing covers the view buttons as well. A target button that was already on is
        // switched off first, so turning it on counts as a change and is reported.
        ClearBlockToggleStates();
        ClickElement (effectId == globalEffect        ? m_globalButton.get()
                      : effectId == controllersEffect ? m_controllersButton.get()
                                                      : m_midiButton.get(),
                      click == ViewButton::atOnce);
        return click == ViewButton::atOnce;
    }
    // If the effect sits in more than one cell, the first in row order is taken.
    for (auto* cell : m_cells)
        if (cell->GetEffectId() == effectId)
        {
            int row = 0, column = 0;
            cell->GetGridLocation (row, column);
            SetBlockToggle (row, column, true);
            return true;
        }
    return false;
}

// While a jack is selected, the icons on show belong to the pending connection and are left alone.
// Otherwise the icons move to the two jacks of the selected cell, and a selection that is not a
// cell shows none.
void GridUnitContent::UpdateCurrentSelection (juce::Button* element)
{
    if (! m_navigationMode)
        broadcastChangeCode (selectionChanged, false);
    if (m_selectedJack != nullptr)
        return;
    for (auto* jack : m_jacks)
        jack->ShowIcon (false);
    if (auto* cell = dynamic_cast<Xj5BlockComponent*> (element))
    {
        int row = 0, column = 0;
        cell->GetGridLocation (row, column);
        GetJackAt (row, column, true)->ShowIcon (true);
        GetJackAt (row, column, false)->ShowIcon (true);
    }
}

// This works silently, as clicks would otherwise come back into buttonClicked. Callers announce
// the new selection themselves.
void GridUnitContent::ClearBlockToggleStates()
{
    for (auto* cell : m_cells)
        cell->setToggleState (false, juce::dontSendNotification);
    for (auto* button : { m_gridInput.get(), m_gridOutput.get(), m_controllersButton.get(), m_footswitchesButton.get(),
                          m_midiButton.get(), m_globalButton.get() })
        if (button != nullptr)
            button->setToggleState (false, juce::dontSendNotification);
}

void GridUnitContent::ClearJackToggleStates()
{
    for (auto* jack : m_jacks)
        jack->setToggleState (false, juce::dontSendNotification);
    // Forgetting the jack ends the pending connection, so whatever still needs it has to run
    // before this.
    m_selectedJack = nullptr;
}

void GridUnitContent::ClearCableToggleStates()
{
    for (auto* cable : m_cables)
        cable->setToggleState (false, juce::dontSendNotification);
}

void GridUnitContent::ClearAllHightlightStates()
{
    for (auto* cell : m_cells)
        cell->SetHighlightedState (false);
    for (auto* jack : m_jacks)
    {
        jack->ShowHighlighted (false);
        jack->ShowIcon (false);
        jack->setVisible (true);
    }
    for (auto* widget : { m_gridInput.get(), m_gridOutput.get() })
        if (widget != nullptr)
            widget->setState (juce::Button::buttonNormal);
}

// Listeners are not told; callers follow with a selectionChanged broadcast when the empty
// selection should be known.
void GridUnitContent::ClearSelection()
{
    ClearCableToggleStates();
    ClearJackToggleStates();
    ClearBlockToggleStates();
    ClearAllHightlightStates();
}

//==============================================================================
void GridUnitContent::UpdateGridBlockStates()
{
    if (m_services.sequencer == nullptr)
        return;
    const auto text = PromptText (promptBlockDisabled, "The XJ5 has disabled this block due to excessive CPU usage.");
    for (auto* cell : m_cells)
    {
        const auto id = cell->GetEffectId();
        if (id == 0)
            continue;
        bool disabled = false;
        // One call yields both answers: the return value is the engaged state, and the reference
        // receives whether the device has disabled the block.
        const bool engaged = m_services.sequencer->IsEffectActive (id, disabled);
        cell->SetActiveState (engaged, true);
        cell->SetDisabledState (disabled, disabled ? text : juce::String());
    }
}

void GridUnitContent::UpdateGridXyStates()
{
    if (m_services.sequencer == nullptr)
        return;
    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    m_services.sequencer->getVersionInformation (version);
    for (auto* cell : m_cells)
    {
        const auto id = cell->GetEffectId();
        if (id == 0)
            continue;
        auto state = XJ5::XY_STATE_X;
        const bool known = m_services.sequencer->GetEffectXYState (id, state);
        // The badge needs both a known state and an effect that can switch X and Y on the
        // connected model; otherwise it is hidden.
        cell->SetXYState (known && XJ5::HasEffectXYSwitching (id, (juce::uint8) version.model), state);
    }
}

// This takes away the disabled marks and their tooltips but leaves the engaged states as they
// were.
void GridUnitContent::ResetGridBlockStates()
{
    for (auto* cell : m_cells)
        cell->SetDisabledState (false, {});
}

juce::String GridUnitContent::PromptText (int id, const char* fallback) const
{
    juce::String text (fallback);
    if (m_services.prompts != nullptr)
        m_services.prompts->GetPromptString (id, text);
    return text;
}

// A refusal that failed its operation was told in the sequencer's report, which took its status; one that the
// operation passed over is explained here.
void GridUnitContent::CheckForSysexError()
{
    if (m_services.sequencer == nullptr)
        return;
    const auto text = RefusalReason (m_services.sequencer->GetLastError());
    if (text.isNotEmpty())
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, "XJ5-Edit", text, "OK");
}

// An empty text means the status is not one the grid explains; CheckForSysexError then shows no
// alert. The sequencer's refusal report uses the same texts through the function registered in the
// constructor.
juce::String GridUnitContent::RefusalReason (juce::uint8 status) const
{
    switch (status)
    {
        case 11:
            return PromptText (promptNotRoutable,
                               "Unable to insert block.\nSpecified effect is not a routable effect.");
        case 13:
            return PromptText (promptDspOverload,
                               "Unable to insert block.\nNot enough CPU available to place the specified effect.");
        default: return {};
    }
}

// DrawGrid creates new cables, and these start out enabled whatever was set before, so the state
// has to be set after a redraw.
void GridUnitContent::EnableGridControls (bool on)
{
    for (auto* widget : { m_gridInput.get(), m_gridOutput.get() })
        if (widget != nullptr)
            widget->setEnabled (on, false);
    ForEachViewButton ([on] (QORDrawableButton& button) { button.setEnabled (on, false); });
    for (auto* cell : m_cells)
        cell->setEnabled (on);
    for (auto* jack : m_jacks)
        jack->setEnabled (on);
    for (auto* cable : m_cables)
        cable->setEnabled (on);
}

// A restored connection does not enable anything here; that is left to a later sequencer or window
// code.
void GridUnitContent::UpdateMidiConnection (bool connected)
{
    if (! connected)
        EnableGridControls (false);
}

//==============================================================================
void GridUnitContent::broadcastChangeCode (int code, bool synchronous)
{
    if (m_navigationMode)
        return;
    {
        const juce::ScopedLock hold (m_changeLock);
        m_changeCode = code;
    }
    if (synchronous)
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}

int GridUnitContent::getChangeCode() const
{
    // A message queued before navigation mode began can be delivered during it; listeners then
    // read 0 and not a stale selection code.
    if (m_navigationMode)
        return 0;
    const juce::ScopedLock hold (m_changeLock);
    return m_changeCode;
}

bool GridUnitContent::IsSpecialWidget (const juce::Button* button) const
{
    // The null test matters: with a grid input or output that was not created, a null button would
    // compare equal to it.
    return button != nullptr && (button == m_gridInput.get() || button == m_gridOutput.get());
}

void GridUnitContent::buttonClicked (juce::Button* button)
{
    if (auto* cell = dynamic_cast<Xj5BlockComponent*> (button))
    {
        // This must come before ClearJackToggleStates, which sets m_selectedJack to null and so
        // would lose the jack to connect.
        ConnectWithSelectedJack (cell);
        ClearAllHightlightStates();
        ClearCableToggleStates();
        ClearJackToggleStates();
        UpdateCurrentSelection (cell);
    }
    else if (IsSpecialWidget (button))
    {
        // When a connection was made, the click is used up, and the grid input or output does not
        // go on to become the announced selection.
        if (! ConnectWithSelectedJack (button))
        {
            ClearAllHightlightStates();
            ClearCableToggleStates();
            ClearJackToggleStates();
            UpdateCurrentSelection (button);
        }
    }
    else if (auto* jack = IsButtonJack (button))
        HandleJackClick (jack);
    else if (dynamic_cast<CableComponent*> (button) != nullptr)
    {
        // Cable toggles are left alone, since the clicked cable has just been switched on and its
        // radio group switches off the others. With the blocks cleared, listeners find no selected
        // element.
        ClearBlockToggleStates();
        ClearJackToggleStates();
        ClearAllHightlightStates();
        broadcastChangeCode (selectionChanged, false);
    }
    else
    {
        int code = 0;
        for (const auto candidate : { controllersClicked, footswitchesClicked, midiClicked, globalClicked })
            if (GetViewButton (candidate) == button)
                code = candidate;
        if (code != 0)
        {
            // Navigation mode has to end before the broadcast below, which would otherwise be
            // dropped.
            if (m_navigationMode)
            {
                m_navigationMode = false;
                repaint();
            }
            ClearCableToggleStates();
            ClearJackToggleStates();
            ClearAllHightlightStates();
            broadcastChangeCode (code, false);
        }
    }

    if (m_navigationMode)
        grabKeyboardFocus();
}

void GridUnitContent::mouseDown (const juce::MouseEvent& e)
{
    // The position is relative to the component that was hit, so it may be compared with the
    // grid's rectangle just for clicks on this component itself. A click beside the rectangle
    // keeps the selection.
    if (e.eventComponent == this && m_gridRect.contains (e.getPosition()))
    {
        ClearSelection();
        broadcastChangeCode (selectionChanged, false);
    }
    juce::Component::mouseDown (e);
}

void GridUnitContent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // For a component of another type the cast gives null, which is not in the array, so the test
    // fails without a separate check.
    if (m_cells.contains (dynamic_cast<Xj5BlockComponent*> (e.eventComponent)))
    {
        if (m_navigationMode)
            m_window.ExecuteCommand ((juce::uint32) commandBypassEngage);
        else
            broadcastChangeCode (cellDoubleClicked, false);
    }
    juce::Component::mouseDoubleClick (e);
}

//==============================================================================
bool GridUnitContent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // A key with a modifier, or one pressed while the mode dialog is open, is returned unused so
    // that JUCE can offer it elsewhere.
    if (m_window.IsModeDialogVisible() || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()
        || mods.isCommandDown())
        return false;

    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
    {
        // The first Escape leaves navigation mode and keeps the selection; a second one clears it.
        if (m_navigationMode)
        {
            m_navigationMode = false;
            repaint();
        }
        else
        {
            ClearSelection();
            broadcastChangeCode (selectionChanged, false);
        }
        return true;
    }
    if (code == juce::KeyPress::returnKey)
    {
        if (m_navigationMode)
        {
            // The mode is switched off before the click is posted, so the element reached by the
            // arrow keys is now announced to listeners.
            m_navigationMode = false;
            repaint();
            ClickElement (GetSelectedElement(), false);
        }
        return true;
    }
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        return GetSelectedElement() != nullptr ? SelectedBlock_RemoveEffect() : SelectedCable_Disconnect();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey
        || code == juce::KeyPress::rightKey)
    {
        NavigateGrid (code);
        return true;
    }
    return false;
}

void GridUnitContent::NavigateGrid (int keyCode)
{
    using Key = GridNavigation::Key;
    const auto key = keyCode == juce::KeyPress::upKey     ? Key::up
                     : keyCode == juce::KeyPress::downKey ? Key::down
                     : keyCode == juce::KeyPress::leftKey ? Key::left
                                                          : Key::right;
    // The move is a posted click, so buttonClicked updates jacks, highlights and selection exactly
    // as for the mouse.
    ClickElement (ElementAt (GridNavigation::Next (SelectedLocation(), key)), false);
}

void GridUnitContent::NavigationMode (bool on)
{
    if (on)
    {
        // The order of steps matters. The mode is off while listeners are told, synchronously,
        // that nothing is selected. The remembered element is then clicked by a posted message,
        // which arrives after the mode is set below, so it is selected again without an
        // announcement.
        auto* remembered = GetSelectedElement();
        ClearSelection();
        m_navigationMode = false;
        broadcastChangeCode (selectionChanged, true);
        ClickElement (remembered, false);
        grabKeyboardFocus();
    }
    m_navigationMode = on;
    repaint();
}

//==============================================================================
void GridUnitContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (m_services.sequencer != nullptr && source == m_services.sequencer)
        HandleSequencerCode();
    else if (source == &m_window.GetChangeBroadcaster())
    {
        // Without an engine, sending counts as not paused, and the controls are enabled.
        if (m_window.GetChangeCode() == 1)
            EnableGridControls (m_services.engine == nullptr || ! m_services.engine->IsOutgoingPaused());
    }
    else if (auto* cable = dynamic_cast<CableComponent*> (source))
    {
        if (cable->GetChangeCode() == 1)
            DisconnectCable (cable);
    }
    else if (auto* bankManager = dynamic_cast<BankManagerView*> (source))
    {
        // It announces its opening and closing alike; only an open bank manager takes the selection away.
        if (bankManager->isVisible())
        {
            ClearSelection();
            broadcastChangeCode (selectionChanged, false);
        }
    }
}

void GridUnitContent::HandleSequencerCode()
{
    bool ok = false, begin = false;
    const auto code = m_services.sequencer->getChangeCode (&ok, &begin);
    // The flag is updated even for codes that call for no action, because ProcessLoop uses it to
    // hold back its queries.
    m_busy = GridCodeTable::BusyAfter (m_busy, code, ok, begin);

    using A = GridCodeTable::Action;
    switch (GridCodeTable::ActionFor (code))
    {
        case A::redrawEnableCheckError:
            RedrawWithSelectionReset();
            EnableGridControls (true);
            CheckForSysexError();
            break;
        case A::redrawEnable:
            RedrawWithSelectionReset();
            EnableGridControls (true);
            break;
        case A::disableRemember:
            // The selection is remembered by location for the redraw to come. With no cell, input
            // or output selected, an earlier request stays in place.
            EnableGridControls (false);
            if (const auto selected = SelectedLocation())
                SetBlockToggleAfterDrawGrid (selected->row, selected->column);
            break;
        case A::updateStatesEnable:
            UpdateGridBlockStates();
            UpdateGridXyStates();
            EnableGridControls (true);
            break;
        case A::enableUpdateXy:
            EnableGridControls (true);
            UpdateGridXyStates();
            break;
        case A::updateBlockStates: UpdateGridBlockStates(); break;
        case A::resetBlockStates: ResetGridBlockStates(); break;
        case A::enable: EnableGridControls (true); break;
        case A::disable: EnableGridControls (false); break;
        case A::nothing: break;
    }

    // A focused button gives up keyboard focus when it is disabled, so after a successful end the
    // focus is taken back and the arrow keys go on working.
    if (ok && ! begin && m_navigationMode)
        grabKeyboardFocus();
}

bool GridUnitContent::HasPendingWork() const
{
    return m_services.effects != nullptr && m_services.effects->HasModifierAttachedToBypassMode();
}

void GridUnitContent::ProcessLoop()
{
    const bool held = m_window.IsModeDialogVisible()
                      || (m_services.engine != nullptr && m_services.engine->IsOutgoingPaused()) || m_busy;
    // With the last check at 1000 ms, a hold that ends at 1300 leads to a query at 1500, and one
    // that ends at 1700 to a query at the next call. The interval is used up even if the test
    // below finds no attached modifier.
    if (! m_poll.IsDue (held))
        return;
    if (m_services.effects != nullptr && m_services.effects->HasModifierAttachedToBypassMode()
        && m_services.sequencer != nullptr)
        m_services.sequencer->QueryBlockStates();
}
