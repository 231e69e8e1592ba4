/*
 * Decides what a drag of a block or file over one grid cell does, and hands the result to the
 * parent grid. The cells share the grid's drag-over effect: entering a cell stores that cell's
 * effect id, while leaving it or dragging on resets the value to 0. GetMouseDragAction combines
 * this value with the Cmd key, for the cursor during the drag and again for the drop.
 */
#include "ui/editors/grid/Xj5BlockComponent.h"

#include "ui/editors/grid/GridDropDecision.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/editors/grid/JackComponent.h"
#include "ui/toolkit/images/ImageDepot.h"

Xj5BlockComponent::Xj5BlockComponent (juce::Point<int>& location,
                                      juce::Rectangle<int>& bounds,
                                      int border,
                                      ImageDepot* depot)
    : BlockComponent (location, bounds, border, depot)
{
}

Xj5BlockComponent::~Xj5BlockComponent() = default;

int Xj5BlockComponent::GetMouseDragAction() const
{
    if (m_grid == nullptr || m_grid->GetDragOverEffect() == 0
        || juce::ModifierKeys::getCurrentModifiers().isCommandDown())
        return GridDropDecision::actionMove;
    return GridDropDecision::actionSwap;
}

void Xj5BlockComponent::GetJackHighlightStates (bool& input, bool& output) const
{
    // Cleared first, so a missing grid or jack reads as not highlighted.
    input = output = false;
    if (m_grid == nullptr)
        return;
    int row = 0, column = 0;
    GetGridLocation (row, column);
    if (auto* jack = m_grid->GetJackAt (row, column, true))
        input = jack->IsHighlighted();
    if (auto* jack = m_grid->GetJackAt (row, column, false))
        output = jack->IsHighlighted();
}

Xj5BlockComponent* Xj5BlockComponent::CellOfThisGrid (const SourceDetails& details) const
{
    // A footswitch slot is a block too, but its location is not a grid location.
    auto* cell = dynamic_cast<Xj5BlockComponent*> (details.sourceComponent.get());
    // The source component can be gone by now, in which case the cast gives null as it does for a
    // component of another type.
    if (cell == nullptr || m_grid == nullptr || cell->GetParentGrid() != m_grid)
        return nullptr;
    return cell;
}

bool Xj5BlockComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return BlockComponent::isInterestedInDragSource (details) && CellOfThisGrid (details) != nullptr;
}

void Xj5BlockComponent::itemDropped (const SourceDetails& details)
{
    auto* source = CellOfThisGrid (details);
    // Dropping a cell on itself executes nothing, but the drag-over mark below is still removed.
    if (source != nullptr && source != this)
    {
        GridLocation from, to;
        source->GetGridLocation (from.row, from.column);
        GetGridLocation (to.row, to.column);
        const auto sourceEffect = source->GetEffectId();
        // The action is worked out afresh here, so the Cmd key counts as it is at the moment of
        // the drop.
        m_grid->ExecuteDrop (GridDropDecision::Decide (from, sourceEffect, XJ5::IsEffectShunt (sourceEffect), to,
                                                       GetEffectId(), GetMouseDragAction()));
    }
    SetDragOver (false);
    repaint();
}

void Xj5BlockComponent::ShowContextMenu()
{
    if (isEnabled() && m_grid != nullptr)
        m_grid->ShowBlockContextMenu (*this);
}

void Xj5BlockComponent::UpdateDragDropState()
{
    // The cursor is changed only when the action differs from the last one. mouseUp resets that to
    // 0, which is neither move (1) nor swap (3), so the first call of the next drag sets the
    // cursor again.
    const auto action = GetMouseDragAction();
    if (action == m_lastDragAction)
        return;
    m_lastDragAction = action;
    ShowDragCursor (action == GridDropDecision::actionSwap);
}

void Xj5BlockComponent::itemDragEnter_UpdateParent()
{
    if (m_grid != nullptr)
        m_grid->SetDragOverEffect (GetEffectId());
}

void Xj5BlockComponent::itemDragExit_UpdateParent()
{
    if (m_grid != nullptr)
        m_grid->SetDragOverEffect (0);
}

void Xj5BlockComponent::mouseDrag_UpdateParent()
{
    if (m_grid != nullptr)
        m_grid->SetDragOverEffect (0);
}

void Xj5BlockComponent::mouseUp (const juce::MouseEvent& e)
{
    BlockComponent::mouseUp (e);
    m_lastDragAction = 0;
}

//==============================================================================
bool Xj5BlockComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Decided by the count alone: one file is accepted, several at once are refused.
    return files.size() == 1;
}

void Xj5BlockComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    SetDragOver (true);
}

void Xj5BlockComponent::fileDragMove (const juce::StringArray&, int, int)
{
    SetDragOver (true);
}

void Xj5BlockComponent::fileDragExit (const juce::StringArray&)
{
    SetDragOver (false);
}

void Xj5BlockComponent::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.size() == 1 && m_grid != nullptr)
    {
        int row = 0, column = 0;
        GetGridLocation (row, column);
        // The cell passes its own location as the target; the grid does the insertion.
        m_grid->InsertBlockLibraryFile (juce::File (files[0]), GridLocation { row, column });
    }
    SetDragOver (false);
}
