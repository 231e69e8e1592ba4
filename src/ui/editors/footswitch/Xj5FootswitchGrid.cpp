/*
 * Collects the functions a footswitch may take in the current view and offers them in a popup
 * menu. `AddAllConfiguredEffects` registers the ids, and `GetContextMenu` later passes the
 * configured groups to `BuildSlotMenu`, which sorts them into two sections. Menu item ids are the
 * effect ids themselves, so a chosen item needs no lookup table.
 */
#include "ui/editors/footswitch/Xj5FootswitchGrid.h"

#include "device/model/grid/QORGrid.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/sequencing/PresetManager.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"

Xj5FootswitchGrid::Xj5FootswitchGrid (const Services& services,
                                      VIEWING_MODE mode,
                                      juce::uint16 rows,
                                      juce::uint16 columns)
    : FootswitchGrid (services, mode, rows, columns)
{
}

Xj5FootswitchGrid::~Xj5FootswitchGrid() = default;

// The global view offers compatible effects from a fixed id range, whatever the preset holds. The
// preset view offers the blocks found in the current grid, followed by the footswitch-only types.
// Both leave out shunts and the looper block.
void Xj5FootswitchGrid::AddAllConfiguredEffects()
{
    if (GetViewingMode() == VIEWING_MODE::global)
    {
        for (juce::uint16 id = 100; id <= 205; ++id)
            if (XJ5::IsCompatibleEffect (id) && ! XJ5::IsEffectShunt (id) && id != looperBlock)
                AddConfiguredEffect (id);
        return;
    }

    // Without a sequencer or a readable grid this step adds nothing, and the types below are still
    // offered. Id 0 is an empty cell.
    if (QORGrid grid; GetServices().sequencer != nullptr && GetServices().sequencer->GetGrid (grid))
        for (int offset = 0; offset < grid.GetCount(); ++offset)
            if (const auto id = grid.GetEffectId (offset); id != 0 && id != looperBlock && ! XJ5::IsEffectShunt (id))
                AddConfiguredEffect (id);

    for (const auto type : presetTypeOrder)
    {
        juce::Array<juce::uint16> ids;
        XJ5::GetAllEffectIdByType (type, ids);
        for (const auto id : ids)
            AddConfiguredEffect (id);
    }
}

std::unique_ptr<juce::PopupMenu> Xj5FootswitchGrid::GetContextMenu (int row, int column)
{
    const int slot = XJ5::FootswitchGrid_RCToOffset (GetDeviceModel(), row, column);
    if (slot < 0)
        return nullptr;

    const auto entry = GetEntry (slot);
    if (GetViewingMode() == VIEWING_MODE::preset && FootswitchRules::IsGlobal (entry))
    {
        // These texts serve as they are when there is no prompt source.
        juce::String title = "PRESET FOOTSWITCHES",
                     text = "You must disable Global mode before assigning a Per-Preset effect to this footswitch.";
        if (const auto* prompts = GetPrompts())
        {
            prompts->GetPromptString (promptPresetTitle, title);
            prompts->GetPromptString (promptDisableGlobal, text);
        }
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, "OK");
        return nullptr;
    }

    // The view's own assignment decides whether there is anything to clear.
    const auto assigned = GetViewingMode() == VIEWING_MODE::preset ? entry.effectIdMode0 : entry.effectIdMode1;
    return BuildSlotMenu (GetConfiguredGroups(), assigned != 0);
}

// The first pass follows `menuTypeOrder`, the second keeps the order of `groups`. A
// footswitch-only type missing from `menuTypeOrder` would appear in neither pass, so a new one has
// to be added there.
std::unique_ptr<juce::PopupMenu>
Xj5FootswitchGrid::BuildSlotMenu (const juce::OwnedArray<FOOTSWITCH_GRID_MENU_DATA>& groups, bool noneEnabled)
{
    auto menu = std::make_unique<juce::PopupMenu>();
    // JUCE reports a dismissed menu as 0, so "None" needs a nonzero id that no effect uses.
    menu->addItem (noneItem, "None", noneEnabled);
    menu->addSeparator();
    for (const auto type : menuTypeOrder)
        for (auto* group : groups)
            if (group->type == type)
                AddEffectMenuItems (*menu, *group);
    menu->addSeparator();
    for (auto* group : groups)
        if (! XJ5::IsTypeFootswitchOnly (group->type))
            AddEffectMenuItems (*menu, *group);
    return menu;
}

void Xj5FootswitchGrid::AddEffectMenuItems (juce::PopupMenu& menu, const FOOTSWITCH_GRID_MENU_DATA& group)
{
    juce::Array<juce::uint16> ids;
    for (const auto id : group.effectIds)
        if (FootswitchRules::CanBePlacedInGrid (id))
            ids.add (id);

    // Counted after filtering: a group holding 140 and 150 keeps only 150 and becomes a plain item
    // instead of a submenu. A group with nothing left adds no entry.
    if (ids.size() == 1)
    {
        menu.addItem (ids[0], GetStringByValue (XJ5::g_effectIdStrings, ids[0]), true, false, group.icon);
        return;
    }
    if (ids.isEmpty())
        return;

    juce::PopupMenu items;
    for (const auto id : ids)
        items.addItem (id, GetStringByValue (XJ5::g_effectIdStrings, id));
    menu.addSubMenu (group.name, items, true, group.icon);
}
