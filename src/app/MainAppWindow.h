#pragma once

#include "app/HeartbeatDecisions.h"
#include "app/UpdateChecker.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/lookandfeel/QorBoundsConstrainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class SkinManager;
class QorLookAndFeel;
class QORMidiProcessing;
class PresetManager;
class Xj5GlobalConfiguration;
class LanguageFileMgr;
class Xj5CommandTarget;
class Xj5ContentComponent;
class QORMillisecondClock;
struct Xj5OutsideWorld;

// The program's one top-level window and its 10 ms heartbeat: each tick delivers the sequencer's change
// code, reads the engine's connection and latches, steps the process loops, retries lost ports once a
// second and carries out pauses of communication (the decisions live in HeartbeatDecisions). It also keeps
// the window's ratio, decides with the device whether the program may quit and is what the views call on
// the shell.
class MainAppWindow : public juce::DocumentWindow,
                      public juce::Button::Listener,
                      public juce::Timer,
                      public juce::ChangeBroadcaster,
                      public juce::ChangeListener,
                      public ShellWindow,
                      private HeartbeatDecisions::World
{
public:
    static constexpr int designWidth = 1024;
    static constexpr int designHeight = 647;
    static constexpr int changeCodePause = 1;

    MainAppWindow (SkinManager* skin,
                   const Xj5OutsideWorld& world,
                   juce::ApplicationCommandManager& commands,
                   QorLookAndFeel& skinnedLookAndFeel);
    ~MainAppWindow() override;

    void UpdateMidiConnection (bool connected) { m_decisions.UpdateMidiConnection (connected); }
    void OpenMidiConnenctions();
    bool OpenMidiInDevice();
    bool OpenMidiOutDevice();

    bool CanCloseMainWindow();
    void CloseApplication() { m_decisions.CloseApplication(); }
    const HeartbeatDecisions& GetDecisions() const { return m_decisions; }

    void ViewFullScreen();
    void ViewNormalSize();
    void SetTitlebarIcon (bool connected) override;
    void checkForUpdates (bool userAsked);
    UpdateChecker* GetUpdateChecker() const { return m_updateChecker.get(); }
    void DisplayAboutBox();
    void LaunchOrvaneBot();

    SkinManager* GetSkinManager() const { return m_skin; }
    Xj5ContentComponent* GetContentComponent() const { return m_content; }
    // Hands the scaling factor to the look and feel (the content calls it on every resize).
    void ScaleLookAndFeel (double factor);

    //==============================================================================
    // ShellWindow
    double GetCurrentSizeMultiplier() const override;
    bool IsModeDialogVisible() const override;
    void CloseVisibleModeDialog() override;
    int GetChangeCode() const override;
    juce::ChangeBroadcaster& GetChangeBroadcaster() override { return *this; }
    void PauseCommunication() override;
    void ProgressBar_GetFullScaleBounds (juce::Rectangle<int>& bounds) const override;
    void ProgressBar_SetFullScaleBounds (const juce::Rectangle<int>& bounds) override;
    void ProgressBar_MoveToDefault() override;
    void ProgressBar_CenterWithinBounds (const juce::Rectangle<int>& area) override;
    void DisplayBubbleMessage (const juce::String& text, int milliseconds) override;
    void DisplayBubbleMessageOverGrid (const juce::String& text, int milliseconds) override;
    void ShowGenericDlg (const juce::String& title,
                         const juce::String& text,
                         DLG_ICON icon,
                         const juce::String& hyperlinkText,
                         const juce::String& hyperlinkAddress,
                         bool showLogo,
                         const juce::String& buttonText) override;
    juce::ApplicationCommandManager* GetCommandManager() override { return &m_commands; }
    bool ExecuteCommand (juce::uint32 packedCommand) override;
    juce::String GetToolTipString (int commandId) override;
    PresetPickerView* GetPresetPicker() override;

    //==============================================================================
    void resized() override;
    void closeButtonPressed() override;
    void maximiseButtonPressed() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    class WakeUp;

    // One tick, then the timer's period as the tick found the world.
    void Heartbeat();
    // Back to the full pace: something may have work for the next tick.
    void Wake();

    // A port after the user chose it: opened by its setting's name, or closed for none.
    bool ReopenPort (bool input);
    void CheckResizeForRatio();
    void InitializeSkinnedComponents();
    void RemoveTitlebarButtons();
    juce::Array<juce::Button*> TitlebarButtons() const;
    juce::Rectangle<int> MonitorArea() const;

    // HeartbeatDecisions::World
    juce::uint32 Now() override;
    bool Ready() override;
    void DeliverPendingChangeCode() override;
    HeartbeatDecisions::EngineState ReadEngineState() override;
    bool QueryMidiConnections() override;
    bool AutoPauseOnResync() override;
    void ShowMidiLEDs() override;
    void ShowTempoAndEditLEDs() override;
    bool QueryDisconnectEditorFlag() override;
    bool QueryPatchNum (QORSysexMsg::PAYLOAD_PATCHNUM& record, bool& wasExpected) override;
    bool QueryResyncFlag() override;
    bool QueryStatesFlag() override;
    void DispatchLiveBroadcasts() override;
    bool HasPendingWork() override;
    void RetriggerMidiTraffic() override;
    bool
    TakePresetNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& record, bool reloadDevicesOwn, bool& devicesOwn) override;
    bool UpdateFromResync() override;
    void HandleOutsideHardwareUpdate() override;
    void QueryBlockStates() override;
    void ProcessLoops() override;
    void ProcessStopMode() override;
    void OpenMidiConnections() override { OpenMidiConnenctions(); }
    void PassConnectionToViews (bool connected) override;
    bool UpdatePanelShowing() override;
    void QueryDeviceVersion() override;
    bool IsOverlayVisible() override { return IsModeDialogVisible(); }
    void DisplayPauseCommWarning() override;
    bool IsSequenceRunning() override;
    void ApplyPause (bool pause) override;
    bool BankManagerVisible() override;
    void ShowQuitRefused() override;
    bool DisconnectEditor() override;
    bool UserSavePending() override;
    void PrepareToClose() override;
    void RequestClose() override { closeButtonPressed(); }

    QORMidiProcessing* m_engine;
    PresetManager* m_sequencer;
    Xj5GlobalConfiguration* m_settings;
    LanguageFileMgr* m_prompts;
    Xj5CommandTarget* m_commandTarget;
    SkinManager* m_skin;
    const QORMillisecondClock& m_clock;
    juce::ApplicationCommandManager& m_commands;
    Xj5ContentComponent* m_content = nullptr;
    QorLookAndFeel& m_lookAndFeel;
    QorBoundsConstrainer m_constrainer;

    int m_defaultWidth = 0, m_defaultHeight = 0;

    HeartbeatDecisions m_decisions { *this };
    std::unique_ptr<WakeUp> m_wakeUp;
    // Set at the start of a tick that may end in a rest and cleared by the first engine activity after it,
    // which wakes the heartbeat.
    std::atomic<bool> m_resting { false };
    int m_quietTicks = 0;
    std::unique_ptr<UpdateChecker> m_updateChecker;
    // A quit refusal is up: quit requests meanwhile (a train of quit signals) add no box of their own.
    bool m_quitRefusalShown = false;

    mutable juce::CriticalSection m_changeCodeLock;
    int m_changeCode = 0;

    JUCE_DECLARE_NON_COPYABLE (MainAppWindow)
};
