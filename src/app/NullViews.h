#pragma once

#include "ui/shell/views/BankManagerView.h"
#include "ui/shell/views/BlockLibNameView.h"
#include "ui/shell/views/BundleSaveView.h"
#include "ui/shell/views/CabEasySetupView.h"
#include "ui/shell/views/EffectEditorView.h"
#include "ui/shell/views/ExchangeWindowView.h"
#include "ui/shell/views/FolderScanView.h"
#include "ui/shell/views/GridEditorView.h"
#include "ui/shell/views/ModifierDialogView.h"
#include "ui/shell/views/PausedOverlayView.h"
#include "ui/shell/views/PreferencesView.h"
#include "ui/shell/views/PresetPickerView.h"
#include "ui/shell/views/RawTransferView.h"
#include "ui/shell/views/SequencerDialogView.h"
#include "ui/shell/views/StripView.h"
#include "ui/shell/views/TunerView.h"

// The views whose own work has not landed yet: each slot holds one of these until its view replaces it.
// A null view is hidden and inert: it draws nothing, selects nothing, sends nothing and answers "no".
namespace NullViews
{
    // What every null view shares: hidden, no place of its own, deaf to change messages.
    template <typename View>
    class Inert : public View
    {
    public:
        // The qualified call goes straight to JUCE's implementation. View must derive from
        // juce::Component for this to compile.
        Inert() { juce::Component::setVisible (false); }

        // Nothing shows it, whatever its owner asks.
        void setVisible (bool) override { juce::Component::setVisible (false); }

        // An empty rectangle, with zero position and zero size, so a layout that reads it reserves
        // no room.
        juce::Rectangle<int> GetContentPosition() const override { return {}; }
        void ScalingFactorChanged (bool) override {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    };

    // The Browser_ queries that Xj5CommandTarget::TakeState makes are not overridden here, so
    // their answers come from the interface's own definitions.
    class BankManager final : public Inert<BankManagerView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void HandleOutsideHardwareUpdate() override {}
        void HideDlg() override {}
    };

    class BlockLibName final : public Inert<BlockLibNameView>
    {
    public:
        void HideDialog (int) override {}
    };

    class BundleSave final : public Inert<BundleSaveView>
    {
    public:
        void HideDlg (bool) override {}
    };

    class CabEasySetup final : public Inert<CabEasySetupView>
    {
    public:
        void HideDlg (bool) override {}
    };

    // A looper state or knob broadcast may arrive at any time; the values are dropped, not kept
    // for a later view.
    class EffectEditor final : public Inert<EffectEditorView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void ProcessLoop() override {}
        void UpdateLooperParamValues (const QORSysexMsg::PAYLOAD_LOOPER_STATE&) override {}
        // The constant false tells a caller that no knob wants broadcast values.
        bool BroadcastKnob_IsEnabled() const override { return false; }
        void BroadcastKnob_UpdateValues (const QORSysexMsg::PAYLOAD_BROADCAST_KNOB&) override {}
        void BroadcastKnob_UpdateMsgState (bool) override {}
        void ApplicationShuttingDown() override {}
    };

    class ExchangeWindow final : public Inert<ExchangeWindowView>
    {
    public:
        // The version and system information are ignored and the window stays hidden, so a caller
        // must not wait for the user to close it.
        void ShowWindow (const QORSysexMsg::PAYLOAD_QUERY_VERSION&,
                         const QORSysexMsg::PAYLOAD_GET_SYSINFO&,
                         juce::uint16) override
        {
        }
        void UpdateMidiConnection (bool) override {}
        void CloseAsByButton() override {}
    };

    class FolderScan final : public Inert<FolderScanView>
    {
    public:
        void HideDlg (bool) override {}
    };

    class GridEditor final : public Inert<GridEditorView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void ProcessLoop() override {}
    };

    // Being hidden for good, it never counts as visible in an OverlayRegistry, which therefore
    // neither reports it as the open dialog nor calls its hide function.
    class ModifierDialog final : public Inert<ModifierDialogView>
    {
    public:
        void ProcessLoop() override {}
        void BroadcastLfo_UpdateValue (const QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER&) override {}
        void HideModifierDlg() override {}
    };

    class PausedOverlay final : public Inert<PausedOverlayView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void ShowOverlay (bool) override {}
        void SetApplicationCommandManager (juce::ApplicationCommandManager*) override {}
    };

    class Preferences final : public Inert<PreferencesView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void HidePreferences() override {}
    };

    class PresetPicker final : public Inert<PresetPickerView>
    {
    public:
        void HidePickerList() override {}
    };

    class RawTransfer final : public Inert<RawTransferView>
    {
    public:
        void HideDlg() override {}
    };

    class SequencerDialog final : public Inert<SequencerDialogView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void HideDlg() override {}
    };

    // Xj5CommandTarget calls UpdateMenu after sequencer changes that leave it idle; with this
    // strip that refresh has no effect.
    class Strip final : public Inert<StripView>
    {
    public:
        void UpdateMidiConnection (bool) override {}
        void SetMidiInLED (bool) override {}
        void SetMidiOutLED (bool) override {}
        void SetTempoLED (bool) override {}
        void SetEditLED (bool) override {}
        void ProcessLoop() override {}
        void UpdateMenu (int) override {}
    };

    // ProcessLoop is empty, so calling it periodically costs next to nothing.
    class Tuner final : public Inert<TunerView>
    {
    public:
        void ProcessLoop() override {}
        void HideTuner() override {}
    };

} // namespace NullViews
