/*
 * Builds the footswitch controls and keeps them in step with m_entries, the local copy of the
 * device's assignments. A user change makes UpdateAssignedBlocks gather all controls into the
 * entries and send them through the sequencer; the end of that write asks for a fresh read, and
 * the end of the read refills entries and controls. Controls are indexed by view position, row by
 * row from the top, while entries are indexed by footswitch number, so the XJ5 conversion
 * functions must be used whenever code crosses from one to the other.
 */
#include "ui/editors/footswitch/FootswitchGrid.h"

#include "device/sequencing/PresetManager.h"
#include "ui/editors/footswitch/FootswitchBlockComponent.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

FootswitchGrid::Services FootswitchGrid::Services::Program (SkinManager* skin)
{
    // getInstanceWithoutCreating gives null for a singleton that does not exist yet, which is why
    // the depot and the control factory are tested before use.
    Services s;
    s.skin = skin;
    s.depot = Xj5ImageDepot::getInstanceWithoutCreating();
    s.controls = Xj5ControlManager::getInstanceWithoutCreating();
    s.prompts = LanguageFileMgr::getInstanceWithoutCreating();
    s.sequencer = PresetManager::getInstance();
    return s;
}

FootswitchGrid::FootswitchGrid (const Services& services, VIEWING_MODE mode, juce::uint16 rows, juce::uint16 columns)
    : m_services (services)
    , m_mode (mode)
    , m_rows (rows)
    , m_columns (columns)
{
    // The model has to be known before the slots are built, because numbering and slots both use
    // it. Without version information it stays 0.
    if (QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        m_services.sequencer != nullptr && m_services.sequencer->getVersionInformation (version))
        m_model = version.model;

    m_entries.resize ((size_t) (rows * columns));
    InitializeSkinComponents();
    // The order matters: this reads m_layout to fill m_positions, and the next call reads
    // m_positions to place the controls.
    CalculateGridPlacements();
    InitializeComponentsGridBlocks();
    UpdateLabels();
    setBounds (m_dlgBounds);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    // Registered last, so no change message can reach a grid whose controls are not built yet.
    if (m_services.sequencer != nullptr)
        m_services.sequencer->addChangeListener (this);
}

FootswitchGrid::~FootswitchGrid()
{
    // Without this the sequencer would keep a pointer to a deleted listener.
    if (m_services.sequencer != nullptr)
        m_services.sequencer->removeChangeListener (this);
    m_groups.clear();
}

//==============================================================================
void FootswitchGrid::CalculateGridPlacements()
{
    const auto& l = m_layout;
    m_positions.clear();
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_columns; ++j)
        {
            // Shifts an offset by whole cells: with an x offset of 10 and a spacing of 100, column
            // 2 lies at 210.
            const auto at = [&] (int x, int y)
            { return juce::Point<int> (x + j * l.controlSpacingX, y + i * l.controlSpacingY); };
            // Filled by position, so the order must match the members of Position, where the
            // global switch comes before the preset switch.
            m_positions.push_back ({ at (l.blockOffsetX, l.blockOffsetY), at (l.blockLabelOffsetX, l.blockLabelOffsetY),
                                     at (l.globalBtnOffsetX, l.globalBtnOffsetY),
                                     at (l.globalLabelOffsetX, l.globalLabelOffsetY),
                                     at (l.globalModeSwitchOffsetX, l.globalModeSwitchOffsetY),
                                     at (l.presetModeSwitchOffsetX, l.presetModeSwitchOffsetY) });
        }
}

// Adds the controls row by row, so that the index in each control array equals PositionOf and the
// getters can look them up directly.
void FootswitchGrid::InitializeComponentsGridBlocks()
{
    const auto& l = m_layout;
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
        {
            const auto& p = m_positions[(size_t) PositionOf (row, column)];

            juce::Rectangle<int> bounds;
            GetBoundsForBlock (row, column, bounds);
            // The point carries the row in x and the column in y, not screen coordinates.
            juce::Point<int> location (row, column);
            auto* slot = m_slots.add (new FootswitchBlockComponent (location, bounds, l.borderWidth, m_services.depot));
            slot->SetParentGrid (this);
            slot->SetDeviceId (m_model);
            slot->SetBlockProperties (m_emptyBlock, m_effectBlock);
            slot->setClickingTogglesState (true);
            // The radio group lets at most one slot be on, and the slot that is on is the selected
            // one.
            slot->setRadioGroupId (selectionGroup);
            slot->addListener (this);
            addAndMakeVisible (slot);

            // The label shows the footswitch number, counted from 1, not the view position.
            const auto number = XJ5::FootswitchGrid_RCToOffset (m_model, row, column);
            auto* label = m_slotLabels.add (new QORLabelComponent (
                m_services.skin, p.slotLabel.x, p.slotLabel.y, l.blockLabelWidth, l.blockLabelHeight, "slot",
                juce::String::formatted ("%d", number + 1), l.blockLabelFont, l.blockLabelFontSize,
                l.blockLabelFontColor, l.blockLabelJustify));
            label->UseAlpha (false);
            addAndMakeVisible (label);

            auto* global =
                m_globalButtons.add (new juce::DrawableButton ("Global", juce::DrawableButton::ImageStretched));
            const auto image = [] (const juce::Image& picture)
            {
                auto drawable = std::make_unique<juce::DrawableImage>();
                drawable->setImage (picture);
                return drawable;
            };
            const auto normal = image (l.globalBtn), over = image (l.globalBtnOver), down = image (l.globalBtnDown);
            // The button makes its own copies, so these drawables may die at the end of the pass.
            // The first four are normal, over, down and disabled while off; the last four are the
            // same states while on, all with the pressed picture.
            global->setImages (normal.get(), over.get(), down.get(), normal.get(), down.get(), down.get(), down.get(),
                               down.get());
            global->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
            global->setClickingTogglesState (true);
            global->setBounds (p.globalButton.x, p.globalButton.y, l.globalBtn.getWidth(), l.globalBtn.getHeight());
            global->addListener (this);
            // Added hidden, as are the global label and the mode switches; DisplayGlobalStates
            // decides which of them appear.
            addChildComponent (global);

            auto* globalLabel = m_globalLabels.add (new QORLabelComponent (
                m_services.skin, p.globalLabel.x, p.globalLabel.y, l.globalLabelWidth, l.globalLabelHeight, "global",
                {}, l.globalLabelFont, l.globalLabelFontSize, l.globalLabelFontColor, l.globalLabelJustify));
            globalLabel->UseAlpha (false);
            addChildComponent (globalLabel);

            // Skips only the mode switches. Anything added to the loop for every position belongs
            // above this line.
            if (m_services.controls == nullptr)
                continue;
            for (const bool preset : { true, false })
            {
                auto made = m_services.controls->CreateDipSwitch (m_dipSwitch);
                if (made == nullptr)
                    continue;
                // The array takes ownership; the preset and global switches are kept apart because
                // their states are read separately.
                auto* toggle = (preset ? m_presetSwitches : m_globalSwitches).add (made.release());
                toggle->setTopLeftPosition (preset ? p.presetSwitch : p.globalSwitch);
                toggle->addChangeListener (this);
                toggle->UseAlpha (false);
                addChildComponent (toggle);
            }
        }
}

void FootswitchGrid::SetLabelStrings (const juce::String& title, const juce::String& instructions)
{
    m_title = title;
    m_instructions = instructions;
    UpdateLabels();
}

void FootswitchGrid::UpdateLabels()
{
    // The texts are kept in members, so this can run both from the constructor and after
    // SetLabelStrings, with or without the label components.
    if (m_titleLabel != nullptr)
        m_titleLabel->setText (m_title, juce::dontSendNotification);
    if (m_info != nullptr)
        m_info->setText (m_instructions, false);
}

void FootswitchGrid::Refresh()
{
    // Only asks for the data. The controls change later, when the sequencer reports
    // PCC_GET_FOOTSWITCH_GRID_END.
    if (m_services.sequencer != nullptr)
        m_services.sequencer->QueryFootswitchGrid();
}

//==============================================================================
int FootswitchGrid::PositionOf (int row, int column) const
{
    // In a grid four columns wide, row 1, column 2 is position 6.
    return row * m_columns + column;
}

bool FootswitchGrid::IsInGrid (int row, int column) const
{
    // Row and column are tested separately, because a column that is too large would otherwise
    // fall into the next row: row 0, column 4 of four columns gives the position of row 1, column
    // 0.
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

FootswitchBlockComponent* FootswitchGrid::GetSlot (int row, int column) const
{
    return IsInGrid (row, column) ? m_slots[PositionOf (row, column)] : nullptr;
}

QORLabelComponent* FootswitchGrid::GetSlotLabel (int row, int column) const
{
    return IsInGrid (row, column) ? m_slotLabels[PositionOf (row, column)] : nullptr;
}

juce::Button* FootswitchGrid::GetGlobalButton (int row, int column) const
{
    return IsInGrid (row, column) ? m_globalButtons[PositionOf (row, column)] : nullptr;
}

QORLabelComponent* FootswitchGrid::GetGlobalLabel (int row, int column) const
{
    return IsInGrid (row, column) ? m_globalLabels[PositionOf (row, column)] : nullptr;
}

QORToggleButton* FootswitchGrid::GetModeSwitch (int row, int column, bool preset) const
{
    // When no mode switches were made the arrays are empty, and OwnedArray gives null for an index
    // out of range, so callers must test the result.
    return IsInGrid (row, column) ? (preset ? m_presetSwitches : m_globalSwitches)[PositionOf (row, column)] : nullptr;
}

QORSysexMsg::FOOTSWITCH_DATA FootswitchGrid::GetEntry (int slot) const
{
    // Takes a footswitch number, not a view position; out of range it returns a default entry.
    return slot >= 0 && slot < (int) m_entries.size() ? m_entries[(size_t) slot] : QORSysexMsg::FOOTSWITCH_DATA();
}

bool FootswitchGrid::BoundsAt (
    int row, int column, juce::Point<int> Position::*point, int width, int height, juce::Rectangle<int>& bounds) const
{
    // On failure the caller's rectangle is left as it was.
    if (! IsInGrid (row, column))
        return false;
    // The member pointer picks which of the position's points to use, so all the bounds getters
    // share one range check.
    bounds = juce::Rectangle<int> (width, height).withPosition (m_positions[(size_t) PositionOf (row, column)].*point);
    return true;
}

bool FootswitchGrid::GetBoundsForBlock (int row, int column, juce::Rectangle<int>& bounds) const
{
    return BoundsAt (row, column, &Position::slot, m_layout.blockWidth, m_layout.blockHeight, bounds);
}

bool FootswitchGrid::GetBoundsForBlockLabel (int row, int column, juce::Rectangle<int>& bounds) const
{
    return BoundsAt (row, column, &Position::slotLabel, m_layout.blockLabelWidth, m_layout.blockLabelHeight, bounds);
}

bool FootswitchGrid::GetBoundsForGlobalButton (int row, int column, juce::Rectangle<int>& bounds) const
{
    return BoundsAt (row, column, &Position::globalButton, m_layout.globalBtn.getWidth(),
                     m_layout.globalBtn.getHeight(), bounds);
}

bool FootswitchGrid::GetBoundsForGlobalLabel (int row, int column, juce::Rectangle<int>& bounds) const
{
    return BoundsAt (row, column, &Position::globalLabel, m_layout.globalLabelWidth, m_layout.globalLabelHeight,
                     bounds);
}

bool FootswitchGrid::GetBoundsForModeSwitch (int row, int column, bool preset, juce::Rectangle<int>& bounds) const
{
    // Only the top left corner is known here, so the rectangle has no size; the switch brings its
    // own.
    return BoundsAt (row, column, preset ? &Position::presetSwitch : &Position::globalSwitch, 0, 0, bounds);
}

//==============================================================================
bool FootswitchGrid::ConfiguredEffectsContains (juce::uint16 effectId) const
{
    for (auto* group : m_groups)
        if (group->effectIds.contains (effectId))
            return true;
    return false;
}

FOOTSWITCH_GRID_MENU_DATA* FootswitchGrid::GetMenuDataByType (XJ5::EFFECT_TYPE type) const
{
    for (auto* group : m_groups)
        if (group->type == type)
            return group;
    return nullptr;
}

void FootswitchGrid::AddConfiguredEffect (juce::uint16 effectId)
{
    const auto type = XJ5::GetEffectType (effectId);
    if (auto* group = GetMenuDataByType (type))
    {
        // Keeps the ids ascending but does not look for duplicates, so an id added twice is listed
        // twice.
        group->effectIds.addUsingDefaultSort (effectId);
        return;
    }

    auto group = std::make_unique<FOOTSWITCH_GRID_MENU_DATA>();
    group->type = type;
    // The name must be set before addSorted below, which places the group by comparing names.
    group->name = GetStringByValue (XJ5::g_effectTypeFriendlyStrings, type);
    if (m_services.depot != nullptr)
        if (const auto* images = m_services.depot->GetBlockImagesForEffectType (type))
            group->icon = images->menuIcon;
    group->effectIds.add (effectId);
    FootswitchGridElementComparator comparator;
    // The array owns the group from here on.
    m_groups.addSorted (comparator, group.release());
}

//==============================================================================
void FootswitchGrid::HandleGetFootswitchGrid()
{
    QORSysexMsg::PAYLOAD_FSGRID received;
    if (m_services.sequencer != nullptr)
        m_services.sequencer->GetFootswitchGrid (received);

    // The groups are rebuilt from nothing, since adding to the old ones would double their ids. It
    // must happen before the display, which asks them what is assignable.
    ClearConfiguredEffects();
    AddAllConfiguredEffects();

    for (size_t i = 0; i < received.entries.size(); ++i)
    {
        // Overwrites what was received and keeps the rest: 4 entries received into 8 replace 0 to
        // 3 and leave 4 to 7. Extra entries extend the list.
        if (i < m_entries.size())
            m_entries[i] = received.entries[i];
        else
            m_entries.push_back (received.entries[i]);
    }
    DisplayAssignedBlocks();
    DisplayGlobalStates();
}

void FootswitchGrid::DisplayAssignedBlocks()
{
    const auto assignable = [this] (juce::uint16 id) { return ConfiguredEffectsContains (id); };
    for (int s = 0; s < (int) m_entries.size(); ++s)
    {
        int row = 0, column = 0;
        // Entries may outnumber the slots in view; one without a position is skipped but stays in
        // m_entries and is sent back with the others.
        auto* slot = XJ5::FootswitchGrid_OffsetToRC (m_model, s, row, column) ? GetSlot (row, column) : nullptr;
        if (slot == nullptr)
            continue;
        const auto shown = FootswitchRules::DisplayFor (m_mode, m_entries[(size_t) s], assignable);
        slot->SetEffectId (shown.effectId);
        slot->SetActiveState (shown.active, false);
        // The slot uses this flag to refuse drops, menu choices and Delete in the preset view, so
        // it has to be renewed with each display.
        slot->SetGlobalFootswitch (shown.global);
    }
}

void FootswitchGrid::DisplayGlobalStates()
{
    // The rules need to know whether mode switches exist at all, as they are missing without a
    // control factory.
    const bool hasGlobalModeSwitches = ! m_globalSwitches.isEmpty();
    for (int s = 0; s < (int) m_entries.size(); ++s)
    {
        int row = 0, column = 0;
        if (! XJ5::FootswitchGrid_OffsetToRC (m_model, s, row, column) || ! IsInGrid (row, column))
            continue;
        const auto states = FootswitchRules::GlobalStatesFor (m_mode, m_entries[(size_t) s], hasGlobalModeSwitches);
        if (auto* button = GetGlobalButton (row, column))
        {
            button->setVisible (states.globalButtonVisible);
            // Silent on purpose: a notification would arrive in buttonClicked and send the grid to
            // the device while it is only being displayed.
            button->setToggleState (states.globalButtonOn, juce::dontSendNotification);
        }
        if (auto* label = GetGlobalLabel (row, column))
        {
            label->setText (states.globalLabel, juce::dontSendNotification);
            label->setVisible (states.globalLabelVisible);
        }
        if (auto* toggle = GetModeSwitch (row, column, false))
        {
            toggle->setVisible (states.globalSwitchVisible);
            toggle->SetButtonState (states.globalSwitchOn, false);
        }
        if (auto* toggle = GetModeSwitch (row, column, true))
        {
            toggle->setVisible (states.presetSwitchVisible);
            toggle->SetButtonState (states.presetSwitchOn, false);
        }
    }
}

void FootswitchGrid::UpdateAssignedBlocks()
{
    using FootswitchRules::Control;
    // The three values say whether the control exists, is visible and is on. A missing control
    // becomes a default Control, so the rules never see a null pointer.
    const auto controlOf = [] (const juce::Component* c, bool on) {
        return c != nullptr ? Control { true, c->isVisible(), on } : Control {};
    };
    const auto switchOf = [&] (QORToggleButton* toggle)
    { return controlOf (toggle, toggle != nullptr && toggle->GetButtonState()); };

    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
        {
            // A negative number means that this position has no footswitch, so there is no entry
            // to write.
            const int s = XJ5::FootswitchGrid_RCToOffset (m_model, row, column);
            if (s < 0)
                continue;
            auto* global = GetGlobalButton (row, column);
            // Filled by position: preset switch, global button, global switch.
            const FootswitchRules::SlotControls controls { switchOf (GetModeSwitch (row, column, true)),
                                                           controlOf (global,
                                                                      global != nullptr && global->getToggleState()),
                                                           switchOf (GetModeSwitch (row, column, false)) };

            // Must come before the reference below is taken, because growing the vector can move
            // its entries.
            if ((size_t) s >= m_entries.size())
                m_entries.resize ((size_t) s + 1);
            auto& entry = m_entries[(size_t) s];
            // The old entry goes in too, since a slot may show the global function while the
            // preset's own assignment is not on screen and has to survive.
            entry = FootswitchRules::Written (m_mode, entry, GetSlot (row, column)->GetEffectId(), controls);
        }

    // The whole list is sent after any change, even if one slot differs. The end of the write then
    // triggers the read that corrects the view.
    if (m_services.sequencer != nullptr)
        m_services.sequencer->SetFootswitchGrid (m_entries);
}

bool FootswitchGrid::RemoveAssignment (juce::uint16 effectId)
{
    for (auto* slot : m_slots)
        // A global slot of the preset view shows the global function, not an assignment of this preset.
        if (slot->GetEffectId() == effectId && ! (m_mode == VIEWING_MODE::preset && slot->IsGlobalFootswitch()))
        {
            // Changes only the slot on screen and stops at the first match. The caller has to run
            // UpdateAssignedBlocks afterwards to store it, as itemDropped does.
            slot->SetEffectId (0);
            return true;
        }
    return false;
}

void FootswitchGrid::EnableControls (bool enable)
{
    // Used to hold the slots still during a transfer; a disabled slot also refuses to open its
    // menu.
    for (auto* slot : m_slots)
        slot->setEnabled (enable);
}

//==============================================================================
bool FootswitchGrid::GetSelectedBlock (int& row, int& column) const
{
    // When no slot is on, row and column keep the caller's values, which keyPressed relies on.
    for (auto* slot : m_slots)
        if (slot->getToggleState())
        {
            slot->GetGridLocation (row, column);
            return true;
        }
    return false;
}

void FootswitchGrid::SetBlockHighlight (FootswitchBlockComponent* selected)
{
    for (auto* slot : m_slots)
        slot->SetHighlightedState (slot == selected);
}

bool FootswitchGrid::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const bool up = code == juce::KeyPress::upKey, down = code == juce::KeyPress::downKey,
               left = code == juce::KeyPress::leftKey, right = code == juce::KeyPress::rightKey;
    // Other keys are reported as unhandled so that they can travel further up.
    if (! (up || down || left || right))
        return false;

    // With nothing selected these zeros stand, so the first arrow key selects the top left slot
    // whatever its direction.
    int row = 0, column = 0;
    if (GetSelectedBlock (row, column))
    {
        // The selection stops at the edges and does not wrap: in four columns, right from column 3
        // gives 4, limited back to 3.
        row = juce::jlimit (0, m_rows - 1, row + (down ? 1 : 0) - (up ? 1 : 0));
        column = juce::jlimit (0, m_columns - 1, column + (right ? 1 : 0) - (left ? 1 : 0));
    }
    // The notification runs buttonClicked at once, which moves focus and highlight, while the
    // radio group switches the former slot off.
    if (auto* slot = GetSlot (row, column))
        slot->setToggleState (true, juce::sendNotificationSync);
    return true;
}

void FootswitchGrid::buttonClicked (juce::Button* button)
{
    if (auto* slot = dynamic_cast<FootswitchBlockComponent*> (button); slot != nullptr && m_slots.contains (slot))
    {
        // JUCE expects a component to be showing before it takes the focus, which is not the case
        // while the page is hidden.
        if (slot->isShowing())
            slot->grabKeyboardFocus();
        SetBlockHighlight (slot);
    }
    else if (m_globalButtons.contains (dynamic_cast<juce::DrawableButton*> (button)))
        UpdateAssignedBlocks();
}

void FootswitchGrid::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The sequencer sends one kind of message for everything, so the code behind it has to be
    // fetched to learn what happened.
    if (m_services.sequencer != nullptr && source == m_services.sequencer)
    {
        HandleSequencerCode (m_services.sequencer->getChangeCode (nullptr, nullptr));
        return;
    }
    // A moved mode switch stores the whole grid; which switch it was does not matter, as all of
    // them are read again.
    for (auto* toggle : m_presetSwitches)
        if (source == toggle)
            return UpdateAssignedBlocks();
    for (auto* toggle : m_globalSwitches)
        if (source == toggle)
            return UpdateAssignedBlocks();
}

void FootswitchGrid::HandleSequencerCode (int code)
{
    switch (code)
    {
        // Both transfers lock the slots at their start, so no drop or menu choice is lost when the
        // answer overwrites the view.
        case PCC_SET_FOOTSWITCH_GRID_BEGIN:
        case PCC_GET_FOOTSWITCH_GRID_BEGIN: EnableControls (false); break;
        case PCC_SET_FOOTSWITCH_GRID_END:
            EnableControls (true);
            // Reads back what was just written, so the view ends on the device's state and not on
            // what was sent.
            Refresh();
            break;
        case PCC_GET_FOOTSWITCH_GRID_END:
            EnableControls (true);
            // The data is ready only at this code; from here it goes into the entries and then to
            // the controls.
            HandleGetFootswitchGrid();
            break;
        default: break;
    }
}

//==============================================================================
void FootswitchGrid::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (m_dlgColor));
}

void FootswitchGrid::ScalingFactorChanged (bool applyTransform)
{
    SetDefaultBounds (getBounds());
    // The transform enlarges the grid with all its children, so the positions inside stay in
    // design coordinates.
    if (applyTransform)
        setTransform (juce::AffineTransform::scale ((float) GetScalingFactor()));
    // The slots are told the factor as well, since each keeps its own scaling state.
    for (auto* slot : m_slots)
        slot->SetScalingFactor (GetScalingFactor(), false);
}
