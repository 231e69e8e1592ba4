/*
 * Gives the shell's view interfaces empty bodies, so that code which needs such views can run
 * without their real widgets. Inert is a template over the interface and overrides what the three
 * views have in common; each concrete class adds the rest of its own interface. None of them adds
 * a field, so a command leaves no trace and a query gives the same fixed answer before and after
 * it.
 */
#pragma once

#include "ui/shell/views/BankManagerView.h"
#include "ui/shell/views/EffectEditorView.h"
#include "ui/shell/views/GridEditorView.h"
#include "ui/shell/views/StripView.h"

// Stand-ins for views in tests that need a view of a kind but none of its behaviour. A null view is hidden
// and inert: it draws nothing, selects nothing, sends nothing and answers "no".
namespace NullViews
{
    // What every null view shares: hidden, no place of its own, deaf to change messages.
    template <typename View>
    class Inert : public View
    {
    public:
        // Hidden here outright, because the override below takes effect only once someone calls
        // it.
        Inert() { juce::Component::setVisible (false); }

        // Nothing shows it, whatever its owner asks.
        void setVisible (bool) override { juce::Component::setVisible (false); }

        // An empty rectangle at 0, 0, so a caller that lays something out by it gets no area.
        juce::Rectangle<int> GetContentPosition() const override { return {}; }
        void ScalingFactorChanged (bool) override {}
        // The view can still be registered as a listener; the message arrives and is dropped.
        void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    };

    // Answers as a browser with no items and no filter on likes. The scratchpad is -1, which no
    // index counted from 0 can equal, and it stays -1 after Browser_SetScratchpad.
    class BankManager : public Inert<BankManagerView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void HandleOutsideHardwareUpdate() override {}
        void HideDlg() override {}
        int GetChangeCode() const override { return 0; }
        // The item pointers are neither read nor kept, so this view puts no demand on their
        // lifetime.
        void DisplayDlg (bool, const juce::Array<SLC_ITEM*>&, int, bool) override {}
        int Browser_GetItemCount (bool) const override { return 0; }
        bool Browser_IsDisplayingLikes() const override { return false; }
        bool Browser_IsAutoAuditionSet() const override { return false; }
        int Browser_GetScratchpad() const override { return -1; }
        void Browser_ToggleWindow() override {}
        void Browser_ShowChooserDlg() override {}
        void Browser_OpenBankFile() override {}
        void Browser_SaveToBankFile() override {}
        void Browser_SelectItems (int) override {}
        void Browser_SetLikeSelection (int) override {}
        void Browser_ClearAllLikes() override {}
        void Browser_DisplayOnlyLikes (bool) override {}
        void Browser_SetAutoAudition (bool) override {}
        void Browser_ShowHelp() override {}
        void Browser_RemoveItems (bool) override {}
        void Browser_SetScratchpad (int) override {}
        void Browser_Sort (int) override {}
        void Browser_ShowEasySetupDlg() override {}
        void Browser_ShowInFolder() override {}
    };

    // The knob stays disabled and the block library without a selected entry, whatever values or
    // states are passed in.
    class EffectEditor : public Inert<EffectEditorView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void ProcessLoop() override {}
        void UpdateLooperParamValues (const QORSysexMsg::PAYLOAD_LOOPER_STATE&) override {}
        bool BroadcastKnob_IsEnabled() const override { return false; }
        void BroadcastKnob_UpdateValues (const QORSysexMsg::PAYLOAD_BROADCAST_KNOB&) override {}
        void BroadcastKnob_UpdateMsgState (bool) override {}
        void ApplicationShuttingDown() override {}
        bool ToggleNextPageButton (bool) override { return false; }
        bool BlockLibrary_HasSelectedEntry() const override { return false; }
        void BlockLibrary_Save (bool) override {}
        void BlockLibrary_RenameSelectedEntry() override {}
        void BlockLibrary_DeleteSelectedEntry() override {}
        void BlockLibrary_ShowFolder() override {}
    };

    class GridEditor : public Inert<GridEditorView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void ProcessLoop() override {}
        int getChangeCode() const override { return 0; }
        // Leaves both references untouched, so a caller must look at the result before it reads
        // them.
        bool GetSelectedBlock (int&, int&) const override { return false; }
        juce::uint16 GetSelectedEffect() const override { return 0; }
        bool IsControllerSelected() const override { return false; }
        // Refuses every effect number; GetSelectedEffect still answers 0 afterwards.
        bool SelectEffect (juce::uint16) override { return false; }
        void NavigationMode (bool) override {}
        bool IsBlockConnected (int, int) override { return false; }
        // This and the edits below report failure, so a caller that goes on only after a
        // successful edit stops there.
        bool SelectedBlock_RemoveEffect() override { return false; }
        bool SelectedBlock_InsertEffect (juce::uint16) override { return false; }
        bool SelectedBlock_InitializeEffect (bool) override { return false; }
        bool SelectedBlock_DisconnectAll() override { return false; }
        bool SelectedCable_Disconnect() override { return false; }
        bool InsertBlockLibraryFile (const juce::File&) override { return false; }
        // Both overloads are overridden, since overriding one alone would hide the other from
        // calls made through this class.
        void SetBlockToggleAfterDrawGrid (juce::uint16) override {}
        void SetBlockToggleAfterDrawGrid (int, int) override {}
    };
} // namespace NullViews
