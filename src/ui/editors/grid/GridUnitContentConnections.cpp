// The grid's connections: the rule for jack targets, the pending connection's display, and the requests
// that join (filling the path with shunts) or part blocks.

#include "device/model/grid/QORGrid.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/sequencing/PresetManager.h"
#include "ui/editors/grid/CableComponent.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/editors/grid/JackComponent.h"
#include "ui/editors/grid/Xj5BlockComponent.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

namespace
{
    // A jack holds no coordinates here, so they come from its owning cell, which must not be null.
    // GetGridLocation writes them through its two reference arguments.
    GridLocation CellOf (const JackComponent& jack)
    {
        GridLocation cell;
        jack.GetCell()->GetGridLocation (cell.row, cell.column);
        return cell;
    }
} // namespace

// The search compares addresses only, so a grid end, or another button that is not in m_jacks,
// gives nullptr. IsValidJackConnection relies on this to tell jacks from other targets.
JackComponent* GridUnitContent::IsButtonJack (const juce::Button* button) const
{
    for (auto* jack : m_jacks)
        if (jack == button)
            return jack;
    return nullptr;
}

// Tests a pair of ends without sending anything. The two references are written only when the
// result is true; after false they still hold what the caller put there.
bool GridUnitContent::IsValidJackConnection (const JackComponent* jack,
                                             const juce::Button* target,
                                             GridLocation& source,
                                             GridLocation& destination) const
{
    if (jack == nullptr || target == nullptr)
        return false;

    using Kind = GridConnectionRule::Target::Kind;
    // A target that is neither a grid end nor a jack leaves this at its defaults, and Validate
    // then judges it in that state.
    GridConnectionRule::Target to;
    if (target == m_gridInput.get())
        to.kind = Kind::gridInput;
    else if (target == m_gridOutput.get())
        to.kind = Kind::gridOutput;
    else if (auto* targetJack = IsButtonJack (target))
    {
        to.kind = Kind::jack;
        to.cell = CellOf (*targetJack);
    }

    const auto connection = GridConnectionRule::Validate ({ CellOf (*jack), jack->IsInput() }, to);
    if (! connection)
        return false;
    // From here on the pair runs in cable direction, not in click order. The caller passes it
    // unchanged to GetCableAt, which would miss the cable if the two were swapped.
    source = connection->source;
    destination = connection->destination;
    return true;
}

// The match is directional: a cable from A to B is not found when asked for B to A.
// ConnectWithSelectedJack takes nullptr as the sign that the pair is still to be joined.
CableComponent* GridUnitContent::GetCableAt (const GridLocation& source, const GridLocation& destination) const
{
    for (auto* cable : m_cables)
    {
        GridLocation from, to;
        cable->GetGridConnections (from, to);
        if (from == source && to == destination)
            return cable;
    }
    return nullptr;
}

CableComponent* GridUnitContent::GetSelectedCable() const
{
    for (auto* cable : m_cables)
        if (cable->getToggleState())
            return cable;
    return nullptr;
}

// A click first tries to finish a pending connection. If none is pending, or the rule rejects the
// pair, the clicked jack becomes the new starting point instead, so a rejected click restarts the
// connection rather than being ignored.
void GridUnitContent::HandleJackClick (JackComponent* jack)
{
    if (ConnectWithSelectedJack (jack))
        return;

    ClearAllHightlightStates();
    ClearCableToggleStates();
    ClearBlockToggleStates();
    m_selectedJack = jack;
    // Looks selected, but the effect editor is not told: the jack only starts a connection.
    jack->GetCell()->setToggleState (true, juce::dontSendNotification);
    ShowValidJackConnections (jack);
}

// Reduces the grid to the pending connection: the starting jack, plus the opposite-side jack of
// each cell the rule offers. A pending input needs outputs to feed it and the reverse, hence the
// "! input" in the calls below.
void GridUnitContent::ShowValidJackConnections (JackComponent* jack)
{
    ClearAllHightlightStates();
    ClearCableToggleStates();
    // The loop over the target cells only switches things on, so jacks shown for an earlier start
    // must be hidden and their cable marks dropped first.
    for (auto* each : m_jacks)
    {
        each->setVisible (false);
        each->SetHasCable (false);
    }
    jack->setVisible (true);

    const auto from = CellOf (*jack);
    const bool input = jack->IsInput();
    for (const auto& cell : GridConnectionRule::TargetCells ({ from, input }))
    {
        // The last argument must stay false: with exclusive set, each target cell would put out
        // the highlight of the one before it.
        SetBlockHighlight (cell.row, cell.column, true, false);
        SetJackHighlight (cell.row, cell.column, ! input, true, false);
        SetJackVisible (cell.row, cell.column, ! input, true);
        // Puts the pair in cable order for the lookup. With a pending output at row 1, column 2
        // and a target at column 4, it asks for (1,2) to (1,4); with a pending input at the same
        // place it asks for (1,4) to (1,2).
        const auto source = input ? cell : from;
        const auto destination = input ? from : cell;
        // A marked jack offers to break the cable in its tooltip, which agrees with
        // ConnectWithSelectedJack, where clicking such a target disconnects.
        if (GetCableAt (source, destination) != nullptr)
            SetJackCableState (cell.row, cell.column, ! input, true);
    }

    // The grid end on the pending jack's own side gets the hover look. The pointer is tested
    // because the button exists only if the skin describes it.
    if (auto* widget = input ? m_gridInput.get() : m_gridOutput.get())
        widget->setState (juce::Button::buttonOver);
}

// Acts as a toggle: an existing cable between the two ends is taken away, otherwise one is
// requested. True means the target was valid and the click is used up, not that the sequencer
// accepted a change; a shortage of shunts also ends in true.
bool GridUnitContent::ConnectWithSelectedJack (juce::Button* target)
{
    GridLocation source, destination;
    if (m_selectedJack == nullptr || ! IsValidJackConnection (m_selectedJack, target, source, destination))
        return false;

    if (auto* cable = GetCableAt (source, destination))
        DisconnectCable (cable);
    else
        ExecutGridConnection (source, destination);

    // Chooses what is selected after the redraw. A grid end is named by its special column with
    // row 0; for a jack target it is the cell where the connection began, not the one just
    // clicked.
    if (IsSpecialWidget (target))
        SetBlockToggleAfterDrawGrid (0, target == m_gridInput.get() ? GridLocation::inputColumn
                                                                    : GridLocation::outputColumn);
    else
    {
        const auto cell = CellOf (*m_selectedJack);
        SetBlockToggleAfterDrawGrid (cell.row, cell.column);
    }
    return true;
}

// Plans against the grid the sequencer reports at this moment, not against the drawn cells. On a
// shortage the user is told and nothing is sent, so the path is never half filled.
void GridUnitContent::ExecutGridConnection (const GridLocation& source, const GridLocation& destination)
{
    if (m_services.sequencer == nullptr)
        return;
    QORGrid grid;
    m_services.sequencer->GetGrid (grid);
    const auto plan = GridConnectionRule::PlanConnection (grid, { source, destination });
    if (plan.shortage)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning,
                                     "Warning: Exceeded the number of shunts available.\nPlease choose a different "
                                     "connection or insert one or more effect blocks.",
                                     {}, "OK");
        return;
    }
    // Inserts and connects travel in one call, since the connects may refer to shunts that the
    // inserts have yet to place.
    if (plan.send)
        m_services.sequencer->InsertAndConnect (plan.inserts, plan.connects);
}

// Only sends the request; the cable component stays in m_cables here. False covers a null cable, a
// missing sequencer, a pair for which the rule has no record, and a refusal by the sequencer.
bool GridUnitContent::DisconnectCable (CableComponent* cable)
{
    if (cable == nullptr || m_services.sequencer == nullptr)
        return false;
    GridLocation source, destination;
    cable->GetGridConnections (source, destination);
    const auto record = GridConnectionRule::DisconnectRecord ({ source, destination });
    if (! record)
        return false;
    juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> records;
    records.add (*record);
    return m_services.sequencer->ConnectBlocks (records);
}

bool GridUnitContent::SelectedCable_Disconnect()
{
    auto* cable = GetSelectedCable();
    return cable != nullptr && DisconnectCable (cable);
}

// Gathers the connections of the selected cell into one request. The result tells that there was a
// selection and a sequencer, not how ConnectBlocks fared.
bool GridUnitContent::SelectedBlock_DisconnectAll()
{
    const auto selected = SelectedLocation();
    if (! selected || m_services.sequencer == nullptr)
        return false;

    juce::Array<QORSysexMsg::PAYLOAD_CONNECT_EFFECT> records;
    if (selected->IsCell())
    {
        const auto offset = (juce::uint8) selected->Offset();
        juce::Array<juce::uint8> inputs, outputs;
        m_services.sequencer->GetBlockConnections (offset, inputs, outputs);
        // Each record is source, destination, then 0 to part them. For a block at offset 10 fed by
        // 9 and feeding 11, the records are { 9, 10, 0 } and { 10, 11, 0 }.
        for (auto input : inputs)
            records.add ({ input, offset, 0 });
        for (auto output : outputs)
            records.add ({ offset, output, 0 });
    }
    m_services.sequencer->ConnectBlocks (records);
    return true;
}

// Cells are judged by the connections the sequencer reports. The grid ends are judged by the drawn
// cells alone, without asking for connections.
bool GridUnitContent::IsBlockConnected (int row, int column)
{
    if (row < 0 || row >= GridLocation::rows || m_services.sequencer == nullptr)
        return false;

    if (column == GridLocation::inputColumn || column == GridLocation::outputColumn)
    {
        // A grid end counts as connected once any row has an effect in the column next to it: the
        // first for the input, the last for the output. Effect id 0 is an empty cell.
        const auto edge = column == GridLocation::inputColumn ? 0 : GridLocation::columns - 1;
        for (int r = 0; r < GridLocation::rows; ++r)
            if (GetCellAt (r, edge)->GetEffectId() != 0)
                return true;
        return false;
    }
    if (! GridLocation { row, column }.IsCell())
        return false;

    juce::Array<juce::uint8> inputs, outputs;
    m_services.sequencer->GetBlockConnections (GridLocation { row, column }.Offset(), inputs, outputs);
    return ! inputs.isEmpty() || ! outputs.isEmpty();
}

//==============================================================================
template <typename Action>
void GridUnitContent::ForJacks (int row, int column, bool input, Action action) const
{
    // A row or column of -1 matches all: (-1, 3) visits column 3 in every row, (-1, -1) the whole
    // side. Each match is dereferenced, so the jacks must already have been created.
    for (int r = 0; r < GridLocation::rows; ++r)
        for (int c = 0; c < GridLocation::columns; ++c)
            if ((row == -1 || row == r) && (column == -1 || column == c))
                action (*GetJackAt (r, c, input));
}

// Takes -1 as a wildcard like ForJacks. With exclusive set, cells outside the match lose their
// highlight; without it they keep whatever they had.
void GridUnitContent::SetBlockHighlight (int row, int column, bool on, bool exclusive)
{
    for (auto* cell : m_cells)
    {
        int r = 0, c = 0;
        cell->GetGridLocation (r, c);
        const bool matches = (row == -1 || row == r) && (column == -1 || column == c);
        if (matches)
            cell->SetHighlightedState (on);
        else if (exclusive)
            cell->SetHighlightedState (false);
    }
}

void GridUnitContent::SetJackHighlight (int row, int column, bool input, bool on, bool exclusive)
{
    // Clears one side only, so highlights on the opposite side survive. It has to run before the
    // call below, because it also covers the jacks that are about to be lit.
    if (exclusive)
        ForJacks (-1, -1, input, [] (JackComponent& jack) { jack.ShowHighlighted (false); });
    ForJacks (row, column, input, [on] (JackComponent& jack) { jack.ShowHighlighted (on); });
}

void GridUnitContent::SetJackVisible (int row, int column, bool input, bool visible)
{
    ForJacks (row, column, input, [visible] (JackComponent& jack) { jack.setVisible (visible); });
}

void GridUnitContent::SetJackCableState (int row, int column, bool input, bool hasCable)
{
    ForJacks (row, column, input, [hasCable] (JackComponent& jack) { jack.SetHasCable (hasCable); });
}

void GridUnitContent::ShowJackIcon (int row, int column, bool input, bool show)
{
    ForJacks (row, column, input, [show] (JackComponent& jack) { jack.ShowIcon (show); });
}
