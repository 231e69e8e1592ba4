#pragma once

#include "app/ContentLinks.h"
#include "app/OverlayRegistry.h"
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
#include "ui/toolkit/widgets/QORProgressBar.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

class MainAppWindow;
class PresetBundlePicker;
class SkinManager;
class PresetManager;
class LanguageFileMgr;
class PresetBundleDialog;
struct CONTROL_UNIT_WORLD;

// The main window's content: it owns every view for the whole run (views not on screen are hidden, never
// destroyed), places them in design coordinates, wires their change messages, hands the scaling factor
// down on every resize, owns the shared progress bar and shows bubble messages.
class Xj5ContentComponent : public juce::Component, public juce::DragAndDropContainer
{
public:
    Xj5ContentComponent (MainAppWindow& window, int width, int height);
    ~Xj5ContentComponent() override;

    // A negative time means the skin's bubble time; 0 keeps the bubble until it is clicked.
    void DisplayBubbleMessage (const juce::String& text, int milliseconds);
    // Hanging from the grid's top edge into the grid (at the top centre while there is no grid).
    void DisplayBubbleMessageOverGrid (const juce::String& text, int milliseconds);
    const juce::BubbleMessageComponent& GetBubble() const { return m_bubble; }
    void DisplayPauseCommWarning();
    int GetBubbleTime() const { return m_bubbleTime; }

    bool IsModeDialogVisible() const { return m_overlays.IsModeDialogVisible(); }
    juce::Component* GetVisibleModeDialog() const { return m_overlays.GetVisibleModeDialog(); }
    void CloseVisibleModeDialog();

    void ProgressBar_SetFullScaleBounds (const juce::Rectangle<int>& bounds);
    void ProgressBar_GetFullScaleBounds (juce::Rectangle<int>& bounds) const { bounds = m_progressBounds; }
    void ProgressBar_ScaleBounds();
    void ProgressBar_MoveToDefault();
    void ProgressBar_CenterWithinBounds (const juce::Rectangle<int>& area);
    // The bar's design bounds centred in `area`, no larger than the default bounds.
    static juce::Rectangle<int> CenterWithinBounds (const juce::Rectangle<int>& area,
                                                    const juce::Rectangle<int>& defaultBounds);
    QORProgressBar* GetProgressBar() const { return m_progressBar.get(); }

    // The skin the views are built on.
    SkinManager* GetSkin() const { return m_skin; }

    // The views, for the main window's references.
    StripView* GetStrip() const { return m_strip.get(); }
    GridEditorView* GetGridEditor() const { return m_grid.get(); }
    EffectEditorView* GetEffectEditor() const { return m_effectEditor.get(); }
    PresetPickerView* GetPresetPicker() const { return m_picker.get(); }
    ModifierDialogView* GetModifierDialog() const { return m_modifierDialog.get(); }
    PreferencesView* GetPreferences() const { return m_preferences.get(); }
    TunerView* GetTuner() const { return m_tuner.get(); }
    BlockLibNameView* GetBlockLibName() const { return m_blockLibName.get(); }
    BankManagerView* GetBankManager() const { return m_bankManager.get(); }
    PausedOverlayView* GetPausedOverlay() const { return m_pausedOverlay.get(); }
    SequencerDialogView* GetSequencerDialog() const { return m_sequencerDialog.get(); }
    FolderScanView* GetFolderScan() const { return m_folderScan.get(); }
    CabEasySetupView* GetCabEasySetup() const { return m_cabEasySetup.get(); }
    BundleSaveView* GetBundleSave() const { return m_bundleSave.get(); }
    RawTransferView* GetRawTransfer() const { return m_rawTransfer.get(); }
    ExchangeWindowView* GetExchangeWindow() const { return m_exchangeWindow.get(); }

    // The picker that long drop-down lists open in; none while its slot holds the null picker.
    PresetPickerView* GetPresetPickerProvider() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    enum class Treatment
    {
        shown,  // at its default bounds, visible
        placed, // at its content position, hidden
        hidden  // hidden, places itself when shown
    };

    void InitializeBubbleMsg();
    // `placements` are the bubble's allowed sides of `pointTo` (juce::BubbleComponent::BubblePlacement flags).
    void ShowBubble (const juce::String& text, int milliseconds, juce::Rectangle<int> pointTo, int placements);
    void InitializeColorFiltering();
    void AddContentComponents();
    CONTROL_UNIT_WORLD StripWorld() const;
    void AddView (ShellView& view, Treatment treatment);
    void RegisterOverlays();
    juce::ChangeBroadcaster* BroadcasterOf (ContentSlot slot) const;
    juce::ChangeListener* ListenerOf (ContentSlot slot) const;
    ShellView* ViewOf (ContentSlot slot) const;

    MainAppWindow& m_window;
    LanguageFileMgr* m_prompts;
    PresetManager* m_sequencer;
    SkinManager* m_skin;

    const int m_designWidth, m_designHeight;
    juce::Rectangle<int> m_progressBounds;
    juce::Rectangle<int> m_progressDefaultBounds;

    juce::Font m_bubbleFont;
    float m_bubbleFontHeight = 12.0f;
    juce::Colour m_bubbleTextColour { juce::Colours::black };
    juce::Colour m_bubbleBackgroundColour { juce::Colours::white };
    int m_bubbleTime = 2000;

    std::unique_ptr<PresetBundlePicker> m_bundlePicker;
    // Declared before the views so that it outlives them: a view that keeps it, as the bundle dialog does, hides
    // it at its own end.
    std::unique_ptr<PresetPickerView> m_picker;
    // Outlives the strip, which listens to it until the end.
    std::unique_ptr<BundleSaveView> m_bundleSave;
    PresetBundleDialog* m_bundleDialog = nullptr; // the bundle view, as the strip drives it
    std::unique_ptr<StripView> m_strip;
    std::unique_ptr<GridEditorView> m_grid;
    std::unique_ptr<EffectEditorView> m_effectEditor;
    std::unique_ptr<ModifierDialogView> m_modifierDialog;
    std::unique_ptr<PreferencesView> m_preferences;
    std::unique_ptr<TunerView> m_tuner;
    std::unique_ptr<BlockLibNameView> m_blockLibName;
    std::unique_ptr<BankManagerView> m_bankManager;
    std::unique_ptr<PausedOverlayView> m_pausedOverlay;
    std::unique_ptr<SequencerDialogView> m_sequencerDialog;
    std::unique_ptr<FolderScanView> m_folderScan;
    std::unique_ptr<CabEasySetupView> m_cabEasySetup;
    std::unique_ptr<RawTransferView> m_rawTransfer;
    std::unique_ptr<ExchangeWindowView> m_exchangeWindow;
    std::unique_ptr<QORProgressBar> m_progressBar;
    juce::BubbleMessageComponent m_bubble { 150 };

    OverlayRegistry m_overlays;

    JUCE_DECLARE_NON_COPYABLE (Xj5ContentComponent)
};
