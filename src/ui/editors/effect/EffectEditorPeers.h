#pragma once

#include "ui/toolkit/widgets/QOREffectParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BlockLibNameDialog;
struct QOR_MENU_HELPER;

// The views the effect editor works with that are built elsewhere: the routing grid, the footswitch grid,
// the modifier and sequencer dialogs, the front-panel strip, the block library's name dialog and the program's menus.
// Each operation does nothing here; a view that lands overrides what it provides and the content hands the editor its
// peers.
class EffectEditorPeers
{
public:
    virtual ~EffectEditorPeers() = default;

    // Routing grid: its broadcaster, its last change code and the block selected in it.
    virtual const juce::ChangeBroadcaster* Grid() const { return nullptr; }
    virtual int GridChangeCode() const { return 0; }
    virtual juce::uint16 GridSelectedEffect() const { return 0; }

    // Footswitch grid of the global block's "Preset" (mode 0) and "Global" (mode 1) pages, labelled.
    virtual std::unique_ptr<juce::Component>
    CreateFootswitchGrid (int /*mode*/, const juce::String& /*title*/, const juce::String& /*instructions*/)
    {
        return {};
    }

    // Modifier dialog.
    virtual const juce::ChangeBroadcaster* ModifierDialog() const { return nullptr; }
    virtual int ModifierDialogChangeCode() const { return 0; }
    virtual bool IsModifierDialogVisible() const { return false; }
    virtual void HideModifierDialog() {}
    virtual void DisplayModifierDialog (const juce::String& /*title*/,
                                        juce::uint16 /*effectId*/,
                                        juce::uint16 /*paramId*/,
                                        juce::uint16 /*modifierParamId*/)
    {
    }
    // The dialog's target: effect, parameter and modifier parameter.
    virtual void
    GetModifierDialogTarget (juce::uint16& effectId, juce::uint16& paramId, juce::uint16& modifierParamId) const
    {
        effectId = paramId = modifierParamId = 0;
    }

    // Sequencer dialog.
    virtual const juce::ChangeBroadcaster* SequencerDialog() const { return nullptr; }
    virtual int SequencerDialogChangeCode() const { return 0; }
    virtual bool IsSequencerDialogVisible() const { return false; }
    virtual void HideSequencerDialog() {}
    virtual void DisplaySequencerDialog (juce::ChangeListener* /*listener*/) {}
    virtual bool IsSequencerControl (const void* /*broadcaster*/) const { return false; }
    // Its widgets of (effect, parameter); parameter 0xFFFF gives all of the effect's.
    virtual juce::Array<QOREffectParam*> SequencerControls (juce::uint16 /*effectId*/, juce::uint16 /*paramId*/) const
    {
        return {};
    }
    virtual void EnableSequencerControls (bool /*enable*/) {}

    // Other dialogs that talk to the editor: their broadcasters and codes.
    virtual const juce::ChangeBroadcaster* Preferences() const { return nullptr; }
    virtual int PreferencesChangeCode() const { return 0; }
    virtual const juce::ChangeBroadcaster* Tuner() const { return nullptr; }
    virtual const juce::ChangeBroadcaster* RawTransferDialog() const { return nullptr; }
    virtual int RawTransferDialogChangeCode() const { return 0; }

    // Front-panel strip.
    virtual void UpdateStripMenus() {}
    virtual void UpdateStripAmpNames() {}

    // Block library: the name dialog, the menus of the X/Y toggle and the library drop-down (command tables),
    // a dropped file inserted by the grid's own drop path, the Block menu of the menu bar and the file browser.
    virtual BlockLibNameDialog* NameDialog() const { return nullptr; }
    virtual const QOR_MENU_HELPER* XyMenuRows() const { return nullptr; }
    virtual const QOR_MENU_HELPER* LibraryMenuRows() const { return nullptr; }
    virtual bool InsertBlockLibraryFile (const juce::File& /*file*/) { return false; }
    virtual void UpdateBlockMenu() {}
    virtual void RevealToUser (const juce::File& /*file*/) {}

    // The folder the raw-transfer dialog's last export went to; empty when there was none.
    virtual juce::String RawTransferExportDirectory() const { return {}; }
};
