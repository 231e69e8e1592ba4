#pragma once

#include "app/commands/CommandRules.h"
#include "app/commands/CommandSlots.h"
#include "app/commands/CommandViews.h"
#include "device/sequencing/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BlockLibraryManager;
class EffectManager;
class MainAppWindow;
class QORMidiProcessing;
class Xj5ContentComponent;
struct SLC_ITEM;

// The target of every user command: menus, hot keys, skinned buttons and context menus all end here. It
// follows the sequencer's change codes to know when a device sequence runs (the idle flag), checks the
// device when its version query ends and carries out the actions that waited for a name refresh.
class Xj5CommandTarget : public juce::ApplicationCommandTarget, public juce::ChangeListener
{
public:
    // Actions that wait for a refresh of the device's name tables.
    enum class PendingAction
    {
        openPresets,
        openCabs,
        exportPresetList,
        exportFactoryCabs,
        exportUserCabs
    };

    Xj5CommandTarget() = default;
    ~Xj5CommandTarget() override;

    void SetMainWindow (MainAppWindow* window) { m_window = window; }
    // Takes the views from the content and listens to its bank manager; null forgets them.
    void SetBkeContentComp (Xj5ContentComponent* content);
    // The views without a content component (tests).
    void SetViews (const CommandViews& views);

    // The sequencer, engine, effect model and block library the commands read and drive (any may be
    // null); the program's own until a test hands in others.
    void SetDeviceWorld (PresetManager* sequencer,
                         QORMidiProcessing* engine,
                         EffectManager* effects = nullptr,
                         BlockLibraryManager* library = nullptr);

    // Where the menus and the about box plug in their actions.
    CommandSlots& GetSlots() { return m_slots; }

    void SetPendingAction (PendingAction action, bool pending);
    bool IsPendingAction (PendingAction action) const;

    // The picker's uses: it reports its choice or its close here.
    void DisplayPresetPicker (PRESETLIST_OPERATION operation,
                              const juce::StringArray& numbers,
                              const juce::StringArray& names,
                              juce::uint16 selection);
    void HandlePresetShowList();
    void HandleSaveAsNewLocation();
    // Offers the presets of a file in the picker, taking their streams; false without a picker.
    bool OfferFilePresets (juce::OwnedArray<juce::MemoryBlock>& streams,
                           const juce::StringArray& numbers,
                           const juce::StringArray& names);
    void HandlePresetListSelection (juce::uint16 index);
    // Asks before it saves the edit buffer into the slot; false when the user declined.
    bool HandlePresetListSelection_SaveTo (juce::uint16 number);
    void HandlePresetListClose();
    // One record per number text, named from `names`, valued by position, striped in groups of eight.
    static juce::OwnedArray<SLC_ITEM>
    MakePickerItems (const juce::StringArray& numbers, const juce::StringArray& names, juce::uint32 stripeColour);

    // The streams of an imported multi-preset file while the preset picker offers them.
    juce::OwnedArray<juce::MemoryBlock>& GetSysexStreams() { return m_sysexStreams; }
    void DeleteSysexStreams() { m_sysexStreams.clear(); }

    // Runs a packed command at once, as from a menu, without its enable rule.
    bool ExecuteCommand (juce::uint32 packedCommand);
    // Entry points with a packed argument, also without the enable rules. An insert takes a block id, or
    // a shunt id that becomes the grid's next free shunt; false when neither or none is free.
    bool ExecuteInsertEffect (juce::uint16 effectId);
    bool ExecuteMoveEffect (juce::uint8 cell, SysEx_Move_Effect_Direction direction, juce::uint8 distance);
    bool ExecuteInsertLibraryBlock (juce::uint16 runtimeId);
    bool ExecuteSnapshotLoad (juce::uint16 index);

    // The command's description (or short name) followed by its key presses in brackets.
    void GetToolTipString (int command, juce::String& out);
    static juce::String ToolTipText (const juce::ApplicationCommandInfo& info, const juce::Array<juce::KeyPress>& keys);

    bool IsIdle() const { return m_idle; }

    // True when the connected device is supported; otherwise warns (modal) and returns false.
    bool VerifyFirmwareVersion();
    // Forgets both port names and closes the ports, so that the connection stays down until the user
    // chooses ports again.
    void DisableConnection();

    // The live state the enable rules read, taken once per query.
    CommandState TakeState();

    // The preset a bank step lands on: the same slot in the next or previous bank, wrapping round.
    static int BankStepTarget (int preset, int presetCount, bool up);
    // The bank manager's slot lists: every preset, and the user cabinets then the scratch pads.
    static juce::OwnedArray<SLC_ITEM> MakePresetItems (const juce::StringArray& names, juce::uint32 stripeColour);
    static juce::OwnedArray<SLC_ITEM> MakeCabItems (const juce::StringArray& userNames,
                                                    const juce::Array<juce::uint8>& userFormats,
                                                    const juce::StringArray& scratchNames,
                                                    const juce::Array<juce::uint8>& scratchFormats);

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;

    // The sequencer's change codes and the bank manager's.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    JUCE_DECLARE_SINGLETON (Xj5CommandTarget, true)

private:
    PresetManager* Sequencer() const;
    QORMidiProcessing* Engine() const;
    EffectManager* Effects() const;
    BlockLibraryManager* Library() const;

    bool PerformOwnAction (int command, juce::uint16 argument);
    bool PerformViewAction (int command);
    bool PerformBrowserAction (int command);
    bool PerformSlotAction (int command, juce::uint16 argument);
    void NotYetImplemented (int command);

    // The grid's selection: false without the grid editor or a selected element.
    bool SelectedCell (int& row, int& column) const;
    juce::uint16 SelectedEffect() const;
    bool ControllersSelected() const;
    juce::uint8 Model() const;

    void HandleBlockCopy();
    void HandleBlockCut();
    void HandleBlockPaste();
    void HandleBlockLibraryInsert (juce::uint16 runtimeId);
    // Pastes into the target block, or into a free block of its type inserted into the selected cell.
    void PasteIntoSelection (XJ5::EFFECT_TYPE type,
                             CLIPBOARD_BLOCK* record,
                             const juce::String& title,
                             const juce::String& operation,
                             const std::function<void (juce::uint16)>& pasted);
    void HandleBlockBypass (int mode, bool allScenes);
    void HandleBlockToggleXy (int mode, bool allScenes);
    void HandleXYCopy (XJ5::XY_STATE state);
    void HandleXYPaste (XJ5::XY_STATE state);
    void HandleXYPasteWithin (XJ5::XY_STATE from, XJ5::XY_STATE to);
    void HandleXYSwap();
    void HandleMoveCommand (int direction);
    void HandleMoveEffect (juce::uint16 argument);
    void HandlePresetRevert();
    void HandlePresetSave();
    void HandlePresetRename();
    void HandlePresetGoTo();
    void HandleBankNext (bool up);
    void HandleSaveAllToBlockLibrary();
    void HandlePreferences();
    void HandleTuner();
    void HandleMoveFocusToGrid();
    void HandleBrekChange();
    void HandleManangePresets();
    void HandleManangeUserCabs();
    // Asks before the bank manager may change an edited preset: false when the user cancelled.
    bool ConfirmLeavingEditedPreset (bool& changePreset);
    void SetIrSetting (int command);

    // After a name refresh ended: the one action that waited for it, or, when the refresh failed, none.
    void CheckForManagerRestart (int code, bool ok);

    MainAppWindow* m_window = nullptr;
    CommandViews m_views;
    CommandSlots m_slots;
    PresetManager* m_sequencer = nullptr;
    QORMidiProcessing* m_engine = nullptr;
    EffectManager* m_effects = nullptr;
    BlockLibraryManager* m_library = nullptr;
    bool m_worldHandedIn = false;
    bool m_idle = true;
    bool m_pending[5] {};
    juce::OwnedArray<juce::MemoryBlock> m_sysexStreams;

    JUCE_DECLARE_NON_COPYABLE (Xj5CommandTarget)
};
