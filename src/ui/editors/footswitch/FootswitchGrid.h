#pragma once

#include "ui/editors/footswitch/FOOTSWITCH_GRID_LAYOUT.h"
#include "ui/editors/footswitch/FOOTSWITCH_GRID_MENU_DATA.h"
#include "ui/editors/footswitch/FootswitchRules.h"
#include "ui/editors/grid/BLOCK_PROPERTIES.h"
#include "ui/toolkit/factories/ControlRecords.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ControlManager;
class FootswitchBlockComponent;
class ImageDepot;
class LanguageFileMgr;
class PresetManager;
class QORLabelComponent;
class QORToggleButton;
class SkinManager;

// The footswitch editor shown on the global block's "Preset" and "Global" pages: the device's footswitches
// as slots in rows of four, footswitch 1 at the bottom left. The user assigns a function to a slot by
// dropping a routing-grid block or another slot on it or from its menu, and sets global and latching or
// momentary behaviour. Every change goes to the device at once and is read back, so the view always ends
// showing what the device holds. The device's subclass decides what may be assigned.
class FootswitchGrid : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ChangeListener,
                       public juce::DragAndDropContainer,
                       public QORResizableComponent
{
public:
    using VIEWING_MODE = FootswitchRules::View;

    // What it works with; the program's singletons unless a test gives its own. Not owned.
    struct Services
    {
        SkinManager* skin = nullptr;
        ImageDepot* depot = nullptr;
        ControlManager* controls = nullptr; // none: no mode switches
        const LanguageFileMgr* prompts = nullptr;
        PresetManager* sequencer = nullptr;

        static Services Program (SkinManager* skin);
    };

    FootswitchGrid (const Services& services, VIEWING_MODE mode, juce::uint16 rows, juce::uint16 columns);
    ~FootswitchGrid() override;

    // A new menu for the slot at (row, column), or none.
    virtual std::unique_ptr<juce::PopupMenu> GetContextMenu (int row, int column) = 0;
    // Fills the assignable groups.
    virtual void AddAllConfiguredEffects() = 0;

    void SetLabelStrings (const juce::String& title, const juce::String& instructions);
    void Refresh();

    // For the slots.
    void UpdateAssignedBlocks();
    void DisplayAssignedBlocks();
    void DisplayGlobalStates();
    bool RemoveAssignment (juce::uint16 effectId);
    void SetDragOverEffect (juce::uint16 effectId) { m_dragOverEffect = effectId; }
    juce::uint16 GetDragOverEffect() const { return m_dragOverEffect; }
    VIEWING_MODE GetViewingMode() const { return m_mode; }
    juce::uint8 GetDeviceModel() const { return m_model; }
    void EnableControls (bool enable);

    // The assignable groups, in name order.
    bool ConfiguredEffectsContains (juce::uint16 effectId) const;
    void AddConfiguredEffect (juce::uint16 effectId);
    FOOTSWITCH_GRID_MENU_DATA* GetMenuDataByType (XJ5::EFFECT_TYPE type) const;
    void ClearConfiguredEffects() { m_groups.clear(); }
    const juce::OwnedArray<FOOTSWITCH_GRID_MENU_DATA>& GetConfiguredGroups() const { return m_groups; }

    bool GetBoundsForBlock (int row, int column, juce::Rectangle<int>& bounds) const;
    bool GetBoundsForBlockLabel (int row, int column, juce::Rectangle<int>& bounds) const;
    bool GetBoundsForGlobalButton (int row, int column, juce::Rectangle<int>& bounds) const;
    bool GetBoundsForGlobalLabel (int row, int column, juce::Rectangle<int>& bounds) const;
    bool GetBoundsForModeSwitch (int row, int column, bool preset, juce::Rectangle<int>& bounds) const;

    // What the tests and the editor read: the controls at a view position, the entries in slot order.
    FootswitchBlockComponent* GetSlot (int row, int column) const;
    QORLabelComponent* GetSlotLabel (int row, int column) const;
    juce::Button* GetGlobalButton (int row, int column) const;
    QORLabelComponent* GetGlobalLabel (int row, int column) const;
    QORToggleButton* GetModeSwitch (int row, int column, bool preset) const;
    const std::vector<QORSysexMsg::FOOTSWITCH_DATA>& GetEntries() const { return m_entries; }
    QORSysexMsg::FOOTSWITCH_DATA GetEntry (int slot) const;
    QORLabelComponent* GetTitle() const { return m_titleLabel.get(); }
    juce::TextEditor* GetInstructions() const { return m_info.get(); }
    bool GetSelectedBlock (int& row, int& column) const;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void ScalingFactorChanged (bool applyTransform) override;

    // A sequencer change code as the heartbeat delivers it.
    void HandleSequencerCode (int code);

protected:
    const Services& GetServices() const { return m_services; }
    const LanguageFileMgr* GetPrompts() const { return m_services.prompts; }

private:
    struct Position
    {
        juce::Point<int> slot, slotLabel, globalButton, globalLabel, globalSwitch, presetSwitch;
    };

    void InitializeSkinComponents();
    void CalculateGridPlacements();
    void InitializeComponentsGridBlocks();
    void HandleGetFootswitchGrid();
    void UpdateLabels();
    void SetBlockHighlight (FootswitchBlockComponent* slot);
    int PositionOf (int row, int column) const;
    // The position's point of one companion, with the given size; false outside the grid.
    bool BoundsAt (int row,
                   int column,
                   juce::Point<int> Position::*point,
                   int width,
                   int height,
                   juce::Rectangle<int>& bounds) const;
    bool IsInGrid (int row, int column) const;

    Services m_services;
    juce::uint8 m_model = 0;
    const VIEWING_MODE m_mode;
    const juce::uint16 m_rows, m_columns;

    juce::Rectangle<int> m_dlgBounds;
    juce::uint32 m_dlgColor = 0;
    FOOTSWITCH_GRID_LAYOUT m_layout;
    std::vector<Position> m_positions;
    DIP_SWITCH_PROPS m_dipSwitch;
    BLOCK_PROPERTIES m_emptyBlock, m_effectBlock;

    std::vector<QORSysexMsg::FOOTSWITCH_DATA> m_entries; // in slot order
    juce::OwnedArray<FOOTSWITCH_GRID_MENU_DATA> m_groups;

    juce::String m_title, m_instructions;
    std::unique_ptr<QORLabelComponent> m_titleLabel;
    std::unique_ptr<juce::TextEditor> m_info;

    // Per view position.
    juce::OwnedArray<FootswitchBlockComponent> m_slots;
    juce::OwnedArray<QORLabelComponent> m_slotLabels;
    juce::OwnedArray<juce::DrawableButton> m_globalButtons;
    juce::OwnedArray<QORLabelComponent> m_globalLabels;
    juce::OwnedArray<QORToggleButton> m_presetSwitches, m_globalSwitches;

    juce::uint16 m_dragOverEffect = 0;

    static constexpr int slotBorder = 3;
    static constexpr int selectionGroup = 2;

    JUCE_DECLARE_NON_COPYABLE (FootswitchGrid)
};
