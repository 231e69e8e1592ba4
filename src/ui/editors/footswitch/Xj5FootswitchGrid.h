#pragma once

#include "ui/editors/footswitch/FootswitchGrid.h"

// The XJ5's footswitch editor: which functions its footswitches may take in either view, and the slot menu
// that offers them by group.
class Xj5FootswitchGrid : public FootswitchGrid
{
public:
    Xj5FootswitchGrid (const Services& services, VIEWING_MODE mode, juce::uint16 rows, juce::uint16 columns);
    ~Xj5FootswitchGrid() override;

    // None in the preset view for a global slot: the user is told to switch its Global mode off first.
    std::unique_ptr<juce::PopupMenu> GetContextMenu (int row, int column) override;
    void AddAllConfiguredEffects() override;

    // "None", the footswitch-only groups in their fixed order, then the other groups in name order.
    static std::unique_ptr<juce::PopupMenu> BuildSlotMenu (const juce::OwnedArray<FOOTSWITCH_GRID_MENU_DATA>& groups,
                                                           bool noneEnabled);

    // The footswitch-only types in menu order; the preset view collects them in another order.
    static constexpr XJ5::EFFECT_TYPE menuTypeOrder[] = { XJ5::EFFECT_TYPE_BLOCK_XY, XJ5::EFFECT_TYPE_LOOPER_CONTROL,
                                                          XJ5::EFFECT_TYPE_PRESET_BANK, XJ5::EFFECT_TYPE_SCENE,
                                                          XJ5::EFFECT_TYPE_CONTROL_SWITCH };
    static constexpr XJ5::EFFECT_TYPE presetTypeOrder[] = { XJ5::EFFECT_TYPE_BLOCK_XY, XJ5::EFFECT_TYPE_LOOPER_CONTROL,
                                                            XJ5::EFFECT_TYPE_SCENE, XJ5::EFFECT_TYPE_PRESET_BANK,
                                                            XJ5::EFFECT_TYPE_CONTROL_SWITCH };
    static constexpr juce::uint16 noneItem = 0xFFFF;

private:
    static void AddEffectMenuItems (juce::PopupMenu& menu, const FOOTSWITCH_GRID_MENU_DATA& group);

    static constexpr juce::uint16 looperBlock = 169;
    static constexpr int promptPresetTitle = 103, promptDisableGlobal = 110;
};
