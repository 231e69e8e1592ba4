/*
 * Handles the mouse, menu and keyboard side of one footswitch slot. Drops, menu choices and Delete
 * first change the effect shown by the slot, then call the grid's UpdateAssignedBlocks, which
 * reads all slots back and sends the result on. The effect under a running drag is kept in the
 * grid, not here, so that the slot being dragged and the slot being hovered agree on move or swap.
 * Most entry points do nothing until a parent grid has been set.
 */
#include "ui/editors/footswitch/FootswitchBlockComponent.h"

#include "ui/editors/footswitch/FootswitchGrid.h"
#include "ui/toolkit/images/ImageDepot.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"

FootswitchBlockComponent::FootswitchBlockComponent (juce::Point<int>& location,
                                                    juce::Rectangle<int>& bounds,
                                                    int border,
                                                    ImageDepot* depot)
    : BlockComponent (location, bounds, border, depot)
{
}

FootswitchBlockComponent::~FootswitchBlockComponent() = default;

int FootswitchBlockComponent::GetMouseDragAction() const
{
    // The grid holds 0 while no filled slot is under the drag, so an empty target means a move.
    if (m_grid == nullptr || m_grid->GetDragOverEffect() == 0
        || juce::ModifierKeys::getCurrentModifiers().isCommandDown())
        return actionMove;
    return actionSwap;
}

bool FootswitchBlockComponent::AcceptsChanges() const
{
    // In the preset view a global slot shows the global function; the preset's own stays hidden and untouched.
    return m_grid != nullptr && ! (m_grid->GetViewingMode() == FootswitchGrid::VIEWING_MODE::preset && m_global);
}

//==============================================================================
bool FootswitchBlockComponent::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (m_grid == nullptr || source == this)
        return false;
    // This test must come before the one on m_global: the flag only restricts the preset view.
    if (m_grid->GetViewingMode() == FootswitchGrid::VIEWING_MODE::global)
        return true;
    if (m_global)
        return false;
    // A global slot in the preset view shows the global function, so dragging it would copy
    // something that is not this preset's assignment.
    if (auto* slot = dynamic_cast<FootswitchBlockComponent*> (source))
        return ! slot->IsGlobalFootswitch();
    return true;
}

void FootswitchBlockComponent::itemDropped (const SourceDetails& details)
{
    // Read before anything changes, because the answer depends on the grid's drag-over effect and
    // on the keys held at the moment of the drop.
    const int action = GetMouseDragAction();
    if (m_grid == nullptr)
        return;

    auto* source = details.sourceComponent.get();
    if (source == this)
        return;
    if (auto* slot = dynamic_cast<FootswitchBlockComponent*> (source))
    {
        // Kept before the overwrite, since a swap hands it to the source slot. With 5 here and 9
        // in the source, a swap leaves 9 and 5, a move leaves 9 and 0.
        const auto previous = GetEffectId();
        SetEffectId (slot->GetEffectId());
        slot->SetEffectId (action == actionSwap ? previous : 0);
    }
    else if (auto* block = dynamic_cast<BlockComponent*> (source))
    {
        auto id = block->GetEffectId();
        // The looper block of the routing grid is assigned to a footswitch as looper control, so
        // the id is exchanged before the search for an older assignment.
        if (id == looperBlock)
            id = looperControl;
        // The older assignment goes first, so the function moves instead of appearing twice. After
        // SetEffectId the search could find this very slot and empty it.
        m_grid->RemoveAssignment (id);
        SetEffectId (id);
    }

    SetDragOver (false);
    // Update stores what the slots now show into the grid's entries, and Display then draws from
    // those entries. The other way round, the old entries would overwrite the drop.
    m_grid->UpdateAssignedBlocks();
    m_grid->DisplayAssignedBlocks();
}

void FootswitchBlockComponent::UpdateDragDropState()
{
    const auto action = GetMouseDragAction();
    // Changes the cursor only when the action changes. The value 0 left by mouseUp matches neither
    // action, so the first call of the next drag gets through.
    if (action == m_lastDragAction)
        return;
    m_lastDragAction = action;
    ShowDragCursor (action == actionSwap);
}

void FootswitchBlockComponent::itemDragEnter_UpdateParent()
{
    if (m_grid != nullptr)
        m_grid->SetDragOverEffect (GetEffectId());
}

void FootswitchBlockComponent::itemDragExit_UpdateParent()
{
    if (m_grid != nullptr)
        m_grid->SetDragOverEffect (0);
}

void FootswitchBlockComponent::mouseDrag_UpdateParent()
{
    // Forgets the last target while this slot is dragged, which makes the action a move until a
    // filled slot is entered.
    if (m_grid != nullptr)
        m_grid->SetDragOverEffect (0);
}

void FootswitchBlockComponent::mouseUp (const juce::MouseEvent& e)
{
    BlockComponent::mouseUp (e);
    m_lastDragAction = 0;
}

//==============================================================================
void FootswitchBlockComponent::ShowContextMenu()
{
    if (! isEnabled() || m_grid == nullptr)
        return;
    int row = 0, column = 0;
    GetGridLocation (row, column);
    const auto menu = m_grid->GetContextMenu (row, column);
    if (menu == nullptr)
        return;

    // The menu does not block: a heartbeat tick may rebuild the editor's page and delete this slot meanwhile.
    juce::Component::SafePointer<FootswitchBlockComponent> self (this);
    PopupMenuPresenter::get().Show (*menu, juce::PopupMenu::Options().withTargetComponent (this),
                                    [self] (int result)
                                    {
                                        if (self != nullptr)
                                            self->ApplyMenuChoice (result);
                                    });
}

void FootswitchBlockComponent::ApplyMenuChoice (int result)
{
    // AcceptsChanges also covers a missing grid, so m_grid can be used below without a test of its
    // own.
    if (result <= 0 || ! AcceptsChanges())
        return;
    // Apart from the value for none, the menu result is itself the effect id, so GetContextMenu
    // has to use effect ids as item ids.
    SetEffectId (result == noneChoice ? 0 : (juce::uint16) result);
    m_grid->UpdateAssignedBlocks();
}

bool FootswitchBlockComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::deleteKey && AcceptsChanges())
    {
        SetEffectId (0);
        m_grid->UpdateAssignedBlocks();
    }
    // Unhandled keys travel on to the parent, which is how the arrow keys reach the grid's
    // keyPressed.
    return false;
}

//==============================================================================
int FootswitchBlockComponent::BadgeNumber (juce::uint16 effectId)
{
    if (effectId == 0)
        return 0;
    const auto type = XJ5::GetEffectType (effectId);
    // A range test on the enum: it relies on the order of the types declared from looper control
    // to block X/Y.
    if (type >= XJ5::EFFECT_TYPE_LOOPER_CONTROL && type <= XJ5::EFFECT_TYPE_BLOCK_XY)
        return 0;
    const auto name = GetStringByValue (XJ5::g_effectIdStrings, effectId).trim();
    if (name.endsWithChar ('1'))
        return 1;
    if (name.endsWithChar ('2'))
        return 2;
    return 0;
}

void FootswitchBlockComponent::DrawMore (juce::Graphics& g, juce::Rectangle<int> area)
{
    const int number = BadgeNumber (GetEffectId());
    if (number == 0)
        return;
    const auto& look = GetBlockProperties();
    const auto& picture = number == 1 ? look.overlay1 : look.overlay2;
    if (! picture.isValid())
        return;

    // A plain juce::Image copy shares its pixels, so fading it would fade the picture in the block
    // properties again with each paint. createCopy gives separate pixels.
    auto badge = picture.createCopy();
    badge.multiplyAllAlphas (IsEngaged() ? look.overlayAlphaActive : look.overlayAlphaInactive);
    // Centres the badge, rounding to the nearest pixel: a 15 wide badge in a 50 wide area starts
    // 18 from the left. The top stays fixed at 1.
    const int x = area.getX() + (int) (area.getWidth() * 0.5 - badge.getWidth() * 0.5 + 0.5);
    g.drawImageAt (badge, x, 1);
}
