/*
 * Builds the main window round a skinned title bar and one content component, then drives the
 * program from a timer. The timer leads to Heartbeat, which ticks m_decisions; that object reaches
 * the engine, the sequencer and the views through the World methods implemented here. After two
 * quiet ticks in a row the timer slows down, and engine activity, a pause request or a quit
 * question brings the full pace back through Wake. Construction hands out callbacks that hold this
 * window, so the destructor takes them back before the content is deleted.
 */
#include "app/MainAppWindow.h"

#include "app/AboutBox.h"
#include "app/GenericDlgPresenter.h"
#include "app/Xj5CommandTarget.h"
#include "app/Xj5ContentComponent.h"
#include "app/Xj5EditApplication.h"
#include "app/Xj5OutsideWorld.h"
#include "app/imports/DesktopOpener.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"

namespace
{
    const char* const applicationName = "XJ5-Edit";
    const char* const noPort = "<< none >>";
    constexpr int promptAppExitManagerOpen = 90; // "Please close Brek-Manage before exiting the application."
    constexpr juce::CommandID commandPreferences = 1400;
    constexpr juce::CommandID commandFullScreen = 1401;
    constexpr juce::CommandID commandNormalSize = 1402;
    constexpr juce::CommandID commandPauseCommunications = 1404;
    // 1024 / 647, compared exactly: any other ratio at a screen edge is the operating system's stretch.
    constexpr double designRatio = 1.5826893353941267;

    // Tells a real port from no choice: an empty setting and "<< NONE >>" in any letter case both
    // give false.
    bool isPortName (const juce::String& name)
    {
        return name.isNotEmpty() && ! name.equalsIgnoreCase (noPort);
    }
} // namespace

// Brings the heartbeat back to its full pace from the engine's thread.
class MainAppWindow::WakeUp final : public juce::AsyncUpdater
{
public:
    explicit WakeUp (MainAppWindow& window) : m_window (window) {}
    // An update still queued would call into a window that is being destroyed, so it is dropped
    // here.
    ~WakeUp() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override { m_window.Wake(); }

private:
    MainAppWindow& m_window;
};

MainAppWindow::MainAppWindow (SkinManager* skin,
                              const Xj5OutsideWorld& world,
                              juce::ApplicationCommandManager& commands,
                              QorLookAndFeel& skinnedLookAndFeel)
    : juce::DocumentWindow (applicationName, juce::Colours::lightgrey, juce::DocumentWindow::allButtons, true)
    , m_engine (QORMidiProcessing::getInstance())
    , m_sequencer (PresetManager::getInstance())
    , m_settings (Xj5GlobalConfiguration::getInstanceWithoutCreating())
    , m_prompts (LanguageFileMgr::getInstanceWithoutCreating())
    , m_commandTarget (Xj5CommandTarget::getInstanceWithoutCreating())
    , m_skin (skin)
    , m_clock (world.clock != nullptr ? *world.clock : QORMillisecondClock::system())
    , m_commands (commands)
    , m_lookAndFeel (skinnedLookAndFeel)
    , m_wakeUp (std::make_unique<WakeUp> (*this))
{
    // This sets the title-bar height, which the constrainer reads a few lines below; the other
    // order would give it the wrong frame size.
    InitializeSkinnedComponents();
    setBackgroundColour (juce::Colours::black);
    setResizable (true, true);

    m_constrainer.SetDefaultClientArea (designWidth, designHeight);
    m_constrainer.SetBorderSize (getBorderThickness());
    m_constrainer.SetTitlebarHeight (getTitleBarHeight());
    // The window never leaves the screen's top edge and keeps its title bar visible at the bottom.
    m_constrainer.setMinimumOnscreenAmounts (0xFFFFFF, 0, getTitleBarHeight(), 0);
    setConstrainer (&m_constrainer);

    // The default size is that of the whole window, frame and title bar included, whose client
    // area measures 1024 by 647. ViewNormalSize returns to it.
    m_constrainer.CalculateWindowSizeFromChildSize (designWidth, designHeight, m_defaultWidth, m_defaultHeight);
    // The lower limit is a quarter of the default size, cut to whole pixels: a default width of
    // 1034 would give 258.
    m_constrainer.setSizeLimits ((int) ((float) m_defaultWidth * 0.25f), (int) ((float) m_defaultHeight * 0.25f), 32768,
                                 32768);
    centreWithSize (m_defaultWidth, m_defaultHeight);

    if (m_commandTarget != nullptr)
    {
        m_commands.setFirstCommandTarget (m_commandTarget);
        m_commands.registerAllCommandsForTarget (m_commandTarget);
    }

    // The window owns the content from the next call on and deletes it in clearContentComponent;
    // m_content is a plain pointer to it. The false keeps the window from resizing itself to fit
    // the content.
    m_content = new Xj5ContentComponent (*this, designWidth, designHeight);
    setContentOwned (m_content, false);

    if (m_commandTarget != nullptr)
    {
        m_commandTarget->SetBkeContentComp (m_content);
        m_commandTarget->SetMainWindow (this);
        auto& slots = m_commandTarget->GetSlots();
        // Both slots capture this window, so the destructor must empty them while the command
        // target lives on.
        slots.LaunchOrvaneBot = [this] { LaunchOrvaneBot(); };
        slots.DisplayAboutBox = [this] { DisplayAboutBox(); };
    }

    // The default keys are taken from the registered commands, so this has to follow the
    // registration above.
    m_commands.getKeyMappings()->resetToDefaultMappings();
    addKeyListener (m_commands.getKeyMappings());
    SetTitlebarIcon (false);

    // Restored after the default placement, so that a saved position and size win over the centred
    // window.
    if (m_settings != nullptr && m_settings->mainWindowState.isNotEmpty())
        restoreWindowStateFromString (m_settings->mainWindowState);

    // The factory may be empty or return null. The NullUpdateChecker fills the gap in both cases,
    // so the pointer is set from here until the destructor resets it.
    if (world.makeUpdateChecker)
        m_updateChecker = world.makeUpdateChecker ({ m_skin, this, [this] { closeButtonPressed(); } });
    if (m_updateChecker == nullptr)
        m_updateChecker = std::make_unique<NullUpdateChecker>();

    // The sequencer can run a tick itself through this callback, outside the timer. It is
    // installed once the content exists, because a tick reaches into the views.
    if (m_sequencer != nullptr)
        m_sequencer->SetHeartbeat ([this] { Heartbeat(); });
    if (m_engine != nullptr)
        m_engine->SetActivityListener (
            [this]
            {
                // The exchange lets one call per rest through: the first activity finds true and
                // posts, later ones find false and cost no message. Wake is posted, not called,
                // because the timer and m_quietTicks belong to the message thread.
                if (m_resting.exchange (false))
                    m_wakeUp->triggerAsyncUpdate();
            });

    setVisible (true);
    startTimer (HeartbeatDecisions::busyIntervalMs);
    checkForUpdates (false);
}

MainAppWindow::~MainAppWindow()
{
    // Taken off first, since the engine's thread could otherwise use m_wakeUp and m_resting while
    // the window is being torn down.
    if (m_engine != nullptr)
        m_engine->SetActivityListener ({});
    stopTimer();
    RemoveTitlebarButtons();
    if (m_sequencer != nullptr)
        m_sequencer->SetHeartbeat ({});

    if (m_commandTarget != nullptr)
    {
        // The command target outlives the window's parts, so its pointers to the window and the
        // content are cleared before the content is deleted below.
        m_commandTarget->SetMainWindow (nullptr);
        m_commandTarget->GetSlots().LaunchOrvaneBot = nullptr;
        m_commandTarget->GetSlots().DisplayAboutBox = nullptr;
        m_commandTarget->SetBkeContentComp (nullptr);
    }

    removeKeyListener (m_commands.getKeyMappings());
    // The checker was given this window and a callback that closes it, so it goes while both are
    // still whole.
    m_updateChecker.reset();
    clearContentComponent();
    // The constrainer is a member and dies before the base window does; the base must not keep a
    // pointer to it.
    setConstrainer (nullptr);
}

// The title-bar height and the extra title-bar buttons belong to the look and feel; the window shows them.
void MainAppWindow::InitializeSkinnedComponents()
{
    // A height of 0 or less leaves the framework's own title-bar height in place.
    if (m_lookAndFeel.GetTitlebarHeight() > 0)
        setTitleBarHeight (m_lookAndFeel.GetTitlebarHeight());

    for (auto* button : TitlebarButtons())
    {
        button->addListener (this);
        // The call names juce::Component because the buttons sit on the window itself, beside the
        // title bar's own, whereas the framework's window classes expect children to be added to
        // the content component.
        juce::Component::addAndMakeVisible (button);
    }
}

// Asks the look and feel afresh and leaves out the buttons it does not have, so adding and
// removing work on the same set without null checks.
juce::Array<juce::Button*> MainAppWindow::TitlebarButtons() const
{
    juce::Array<juce::Button*> buttons;
    for (auto* button :
         { m_lookAndFeel.GetNetbookButton(), m_lookAndFeel.GetSettingsButton(), m_lookAndFeel.GetPauseButton() })
        if (button != nullptr)
            buttons.add (button);

    return buttons;
}

// The look and feel owns the buttons, so they are detached here and not deleted. PrepareToClose
// and the destructor both call this; the second call finds nothing attached.
void MainAppWindow::RemoveTitlebarButtons()
{
    for (auto* button : TitlebarButtons())
    {
        button->removeListener (this);
        juce::Component::removeChildComponent (button);
    }
}

//==============================================================================
void MainAppWindow::timerCallback()
{
    Heartbeat();
}

// The engine's activity is listened to only from the tick after the first quiet one: a busy exchange with the
// device posts nothing, and whatever arrives between a quiet tick's reads and the rest is still seen.
void MainAppWindow::Heartbeat()
{
    // Set before the tick reads anything, so that activity arriving during the reads posts a wake.
    // That wake runs after this method and undoes the slower interval chosen below.
    if (m_quietTicks > 0)
        m_resting = true;
    m_decisions.Tick();

    auto interval = m_decisions.GetNextTickInMs();
    // For two quiet ticks after a busy one: the first finds m_quietTicks at 0, raises it to 1 and
    // keeps the busy interval; the second sets m_resting, finds 1 and lets the longer interval
    // stand. A busy tick puts both back to the start.
    if (interval == HeartbeatDecisions::busyIntervalMs)
    {
        m_quietTicks = 0;
        m_resting = false;
    }
    else if (m_quietTicks++ == 0)
    {
        interval = HeartbeatDecisions::busyIntervalMs;
    }

    // Starting a timer restarts its countdown, so it is left alone while the interval is
    // unchanged. Otherwise ticks run by the sequencer would keep pushing the timer's own tick
    // back.
    if (getTimerInterval() != interval)
        startTimer (interval);
}

// Clearing m_quietTicks as well means that two more quiet ticks must pass before the heartbeat
// rests again.
void MainAppWindow::Wake()
{
    m_resting = false;
    m_quietTicks = 0;
    if (getTimerInterval() != HeartbeatDecisions::busyIntervalMs)
        startTimer (HeartbeatDecisions::busyIntervalMs);
}

// The answer may depend on steps that later ticks carry out, so the heartbeat returns to full pace
// whatever the answer is.
bool MainAppWindow::CanCloseMainWindow()
{
    const bool mayClose = m_decisions.CanCloseMainWindow();
    Wake();
    return mayClose;
}

// Opens the ports named in the settings and keeps those that are already open. One open port is
// enough to start processing, so a missing input does not hold back the output.
void MainAppWindow::OpenMidiConnenctions()
{
    if (m_engine == nullptr || m_settings == nullptr)
        return;

    bool anyOpen = false;
    if (isPortName (m_settings->midiIn))
        anyOpen = m_engine->QueryInputMidiConnection() || m_engine->openMidiIn (m_settings->midiIn, false);

    if (isPortName (m_settings->midiOut))
    {
        // Worked out in a variable of its own: placed behind anyOpen in one condition, the output
        // would not be opened once the input was.
        const bool outputOpen =
            m_engine->QueryOutputMidiConnection() || m_engine->openMidiOut (m_settings->midiOut, false);
        anyOpen = anyOpen || outputOpen;
    }

    if (anyOpen)
        m_engine->startProcessing (true, true);
}

bool MainAppWindow::OpenMidiInDevice()
{
    return ReopenPort (true);
}

bool MainAppWindow::OpenMidiOutDevice()
{
    return ReopenPort (false);
}

// Gives true only when the port opened and processing started. Choosing no port closes the old one
// and gives false, so false does not by itself mean a failure.
bool MainAppWindow::ReopenPort (bool input)
{
    if (m_engine == nullptr || m_settings == nullptr)
        return false;

    const auto& name = input ? m_settings->midiIn : m_settings->midiOut;
    if (! isPortName (name))
    {
        // Processing stops before the port it works on is closed.
        m_engine->stopProcessing();
        if (input)
            m_engine->closeMidiIn();
        else
            m_engine->closeMidiOut();
        return false;
    }

    const bool opened = input ? m_engine->openMidiIn (name, false) : m_engine->openMidiOut (name, false);
    return opened && m_engine->startProcessing (true, true);
}

// Only records the wish; ApplyPause does the work when the heartbeat's decisions call it. Wake
// keeps a resting heartbeat from delaying that.
void MainAppWindow::PauseCommunication()
{
    if (m_engine != nullptr)
    {
        m_decisions.RequestPause();
        Wake();
    }
}

// Reads under the same lock ApplyPause writes with, so the code may be asked for from another
// thread.
int MainAppWindow::GetChangeCode() const
{
    const juce::ScopedLock sl (m_changeCodeLock);
    return m_changeCode;
}

//==============================================================================
// The heartbeat's world
juce::uint32 MainAppWindow::Now()
{
    return m_clock.getMillisecondCounter();
}

// True once the engine, the sequencer and the main views exist. Many World methods below use these
// pointers unchecked, so this must hold before they are called.
bool MainAppWindow::Ready()
{
    return m_engine != nullptr && m_sequencer != nullptr && m_content != nullptr && m_content->GetStrip() != nullptr
           && m_content->GetGridEditor() != nullptr && m_content->GetEffectEditor() != nullptr
           && m_content->GetModifierDialog() != nullptr && m_content->GetTuner() != nullptr
           && m_content->GetBankManager() != nullptr;
}

// Sent synchronously, so the sequencer's listeners have dealt with the code before the tick goes
// on.
void MainAppWindow::DeliverPendingChangeCode()
{
    if (m_sequencer->hasPendingChangeCode())
        m_sequencer->sendSynchronousChangeMessage();
}

// Without an engine the state keeps its defaults, which lets this be called before Ready holds.
HeartbeatDecisions::EngineState MainAppWindow::ReadEngineState()
{
    HeartbeatDecisions::EngineState state;
    if (m_engine == nullptr)
        return state;

    state.paused = m_engine->IsOutgoingPaused();
    state.inputConnected = m_engine->QueryInputMidiConnection();
    state.outputConnected = m_engine->QueryOutputMidiConnection();
    state.threadRunning = m_engine->IsProccessRunning();
    return state;
}

bool MainAppWindow::QueryMidiConnections()
{
    return m_engine->QueryMidiConnections();
}

bool MainAppWindow::AutoPauseOnResync()
{
    return m_settings != nullptr && m_settings->checkAutoPauseOnResync;
}

void MainAppWindow::ShowMidiLEDs()
{
    m_content->GetStrip()->SetMidiInLED (m_engine->QueryMidiInLED());
    m_content->GetStrip()->SetMidiOutLED (m_engine->QueryMidiOutLED());
}

void MainAppWindow::ShowTempoAndEditLEDs()
{
    m_content->GetStrip()->SetTempoLED (m_engine->QueryTempoLED());
    m_content->GetStrip()->SetEditLED (m_sequencer->getEditFlag());
}

bool MainAppWindow::QueryDisconnectEditorFlag()
{
    return m_engine->QueryDisconnectEditorFlag();
}

bool MainAppWindow::QueryPatchNum (QORSysexMsg::PAYLOAD_PATCHNUM& record, bool& wasExpected)
{
    return m_engine->QueryPatchNum (&record, &wasExpected);
}

bool MainAppWindow::QueryResyncFlag()
{
    return m_engine->QueryResyncFlag();
}

bool MainAppWindow::QueryStatesFlag()
{
    return m_engine->QueryStatesFlag();
}

// Each query fills its zeroed record only when it returns true, so a view is touched only for
// news. A knob broadcast reaches the editor as values when its display is enabled, and otherwise
// just as a flag that a message came.
void MainAppWindow::DispatchLiveBroadcasts()
{
    auto* editor = m_content->GetEffectEditor();

    QORSysexMsg::PAYLOAD_LOOPER_STATE looper {};
    if (m_engine->QueryLooperState (&looper))
        editor->UpdateLooperParamValues (looper);

    QORSysexMsg::PAYLOAD_BROADCAST_KNOB knob {};
    if (m_engine->QueryBroadcastKnob (&knob))
    {
        if (editor->BroadcastKnob_IsEnabled())
            editor->BroadcastKnob_UpdateValues (knob);
        else
            editor->BroadcastKnob_UpdateMsgState (true);
    }

    QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER modifier {};
    if (m_engine->QueryBroadcastModifier (&modifier))
        m_content->GetModifierDialog()->BroadcastLfo_UpdateValue (modifier);
}

// Stops at the first yes. It sees work waiting in the program itself, which the engine's activity
// listener would not report.
bool MainAppWindow::HasPendingWork()
{
    return m_sequencer->HasPendingWork() || m_content->GetStrip()->HasPendingWork()
           || m_content->GetGridEditor()->HasPendingWork() || m_content->GetEffectEditor()->HasPendingWork()
           || m_content->GetTuner()->HasPendingWork();
}

void MainAppWindow::RetriggerMidiTraffic()
{
    m_sequencer->RetriggerMidiTraffic();
}

bool MainAppWindow::TakePresetNotice (const QORSysexMsg::PAYLOAD_PATCHNUM& record,
                                      bool reloadDevicesOwn,
                                      bool& devicesOwn)
{
    return m_sequencer->TakeDeviceNotice (record, reloadDevicesOwn, devicesOwn);
}

bool MainAppWindow::UpdateFromResync()
{
    return m_sequencer->UpdateFromResync();
}

void MainAppWindow::HandleOutsideHardwareUpdate()
{
    m_content->GetBankManager()->HandleOutsideHardwareUpdate();
}

void MainAppWindow::QueryBlockStates()
{
    m_sequencer->QueryBlockStates();
}

// The sequencer is stepped first, so the views run their loops on what it has just done. The false
// marks the normal mode; ProcessStopMode passes true and leaves the views alone.
void MainAppWindow::ProcessLoops()
{
    m_sequencer->ProcessLoop (false);
    m_content->GetStrip()->ProcessLoop();
    m_content->GetGridEditor()->ProcessLoop();
    m_content->GetEffectEditor()->ProcessLoop();
    m_content->GetModifierDialog()->ProcessLoop();
    m_content->GetTuner()->ProcessLoop();
}

void MainAppWindow::ProcessStopMode()
{
    m_sequencer->ProcessLoop (true);
}

// Tells the views one after another about the connection. On a loss it also closes the preset list
// and, once the exchange window knows, puts the progress bar back in its default place.
void MainAppWindow::PassConnectionToViews (bool connected)
{
    if (m_engine == nullptr || m_content == nullptr)
        return;

    m_content->GetStrip()->UpdateMidiConnection (connected);
    m_content->GetGridEditor()->UpdateMidiConnection (connected);
    m_content->GetEffectEditor()->UpdateMidiConnection (connected);
    m_content->GetPreferences()->UpdateMidiConnection (connected);
    m_content->GetBankManager()->UpdateMidiConnection (connected);
    m_content->GetPausedOverlay()->UpdateMidiConnection (connected);
    m_content->GetSequencerDialog()->UpdateMidiConnection (connected);
    if (! connected)
        m_content->GetPresetPicker()->HidePickerList();
    m_content->GetExchangeWindow()->UpdateMidiConnection (connected);
    if (! connected)
        m_content->ProgressBar_MoveToDefault();
}

bool MainAppWindow::UpdatePanelShowing()
{
    return m_updateChecker != nullptr && m_updateChecker->IsShowing();
}

void MainAppWindow::QueryDeviceVersion()
{
    m_sequencer->QueryDeviceVersion();
}

void MainAppWindow::DisplayPauseCommWarning()
{
    m_content->DisplayPauseCommWarning();
}

bool MainAppWindow::IsSequenceRunning()
{
    return m_sequencer->HasRunToFinish();
}

// Carries out a pause or its end, the engine first and then the controls that show it. Both
// directions publish the same change code, so a listener must ask elsewhere which of the two
// happened.
void MainAppWindow::ApplyPause (bool pause)
{
    m_engine->PauseOutgoingMessages (pause);
    m_content->GetStrip()->UpdateMenu (-1);
    m_content->GetPausedOverlay()->ShowOverlay (pause);
    // Without dontSendNotification the new toggle state would count as a click, and buttonClicked
    // would issue the pause command again.
    if (auto* button = m_lookAndFeel.GetPauseButton())
        button->setToggleState (pause, juce::dontSendNotification);

    // The device is read only once the engine lets messages out again, which the first line of
    // this method has seen to.
    if (! pause)
        m_sequencer->ReadDeviceAfterPause();

    {
        // The lock covers the write alone and is free again before the message goes out. The code
        // is stored first because listeners fetch it through GetChangeCode when the message
        // arrives.
        const juce::ScopedLock sl (m_changeCodeLock);
        m_changeCode = changeCodePause;
    }
    sendChangeMessage();
}

bool MainAppWindow::BankManagerVisible()
{
    return m_content != nullptr && m_content->GetBankManager() != nullptr && m_content->GetBankManager()->isVisible();
}

void MainAppWindow::ShowQuitRefused()
{
    // The box is modal: further quit requests come while it is up, inside its loop.
    if (m_quitRefusalShown)
        return;
    // Holds the flag at true while the box is up and puts it back on leaving, so a later refusal
    // is shown again.
    const juce::ScopedValueSetter<bool> shown (m_quitRefusalShown, true);

    juce::String text;
    if (m_prompts != nullptr)
        m_prompts->GetPromptString (promptAppExitManagerOpen, text);

    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, applicationName, text, "OK");
}

bool MainAppWindow::DisconnectEditor()
{
    return m_sequencer != nullptr && m_sequencer->DisconnectEditor();
}

bool MainAppWindow::UserSavePending()
{
    return m_sequencer != nullptr && m_sequencer->IsUserSavePending();
}

// Last steps while content and settings are still usable: an open mode dialog is closed and the
// effect editor told, then the window's place is stored for the constructor to restore at the next
// start.
void MainAppWindow::PrepareToClose()
{
    if (m_content != nullptr)
    {
        m_content->CloseVisibleModeDialog();
        m_content->GetEffectEditor()->ApplicationShuttingDown();
    }

    RemoveTitlebarButtons();

    if (m_settings != nullptr)
        m_settings->mainWindowState = getWindowStateAsString();
}

//==============================================================================
// What views call on the shell
double MainAppWindow::GetCurrentSizeMultiplier() const
{
    if (m_content == nullptr)
        return 1.0;

    return m_content->getWidth() / (double) designWidth;
}

bool MainAppWindow::IsModeDialogVisible() const
{
    return m_content != nullptr && m_content->IsModeDialogVisible();
}

void MainAppWindow::CloseVisibleModeDialog()
{
    if (m_content != nullptr)
        m_content->CloseVisibleModeDialog();
}

// Like the forwarding methods after it, this does nothing until the content exists; bounds then
// keeps the caller's value.
void MainAppWindow::ProgressBar_GetFullScaleBounds (juce::Rectangle<int>& bounds) const
{
    if (m_content != nullptr)
        m_content->ProgressBar_GetFullScaleBounds (bounds);
}

void MainAppWindow::ProgressBar_SetFullScaleBounds (const juce::Rectangle<int>& bounds)
{
    if (m_content != nullptr)
        m_content->ProgressBar_SetFullScaleBounds (bounds);
}

void MainAppWindow::ProgressBar_MoveToDefault()
{
    if (m_content != nullptr)
        m_content->ProgressBar_MoveToDefault();
}

void MainAppWindow::ProgressBar_CenterWithinBounds (const juce::Rectangle<int>& area)
{
    if (m_content != nullptr)
        m_content->ProgressBar_CenterWithinBounds (area);
}

void MainAppWindow::DisplayBubbleMessage (const juce::String& text, int milliseconds)
{
    if (m_content != nullptr)
        m_content->DisplayBubbleMessage (text, milliseconds);
}

void MainAppWindow::DisplayBubbleMessageOverGrid (const juce::String& text, int milliseconds)
{
    if (m_content != nullptr)
        m_content->DisplayBubbleMessageOverGrid (text, milliseconds);
}

void MainAppWindow::ShowGenericDlg (const juce::String& title,
                                    const juce::String& text,
                                    DLG_ICON icon,
                                    const juce::String& hyperlinkText,
                                    const juce::String& hyperlinkAddress,
                                    bool showLogo,
                                    const juce::String& buttonText)
{
    if (Xj5EditApplication::getRunning() == nullptr)
        return;

    // The box is built complete and then moved to the presenter, which owns it from there. The
    // same values travel beside it as plain data, so the presenter can tell what is asked without
    // looking into the box.
    auto box = std::make_unique<GenericDialogContent> (m_lookAndFeel.genericDlgData);
    box->SetLinkOpener ([] (const juce::String& address) { DesktopOpener::OpenAddressOrTell (address); });
    box->SetText (text);
    box->SetHyperlinkText (hyperlinkText, hyperlinkAddress);
    box->DisplayLogo (showLogo);
    box->SetIcon (icon);
    // An empty text leaves the button with the label the box gave it.
    if (buttonText.isNotEmpty())
        box->SetButtonText (buttonText);

    GenericDlgPresenter::get().Show ({ title, text, icon, hyperlinkText, hyperlinkAddress, showLogo, buttonText },
                                     std::move (box), this);
}

void MainAppWindow::DisplayAboutBox()
{
    AboutBox::DisplayAboutBox (*this);
}

void MainAppWindow::LaunchOrvaneBot()
{
    AboutBox::LaunchOrvaneBot (*this);
}

bool MainAppWindow::ExecuteCommand (juce::uint32 packedCommand)
{
    return m_commandTarget != nullptr && m_commandTarget->ExecuteCommand (packedCommand);
}

juce::String MainAppWindow::GetToolTipString (int commandId)
{
    juce::String text;
    if (m_commandTarget != nullptr)
        m_commandTarget->GetToolTipString (commandId, text);
    return text;
}

PresetPickerView* MainAppWindow::GetPresetPicker()
{
    return m_content != nullptr ? m_content->GetPresetPickerProvider() : nullptr;
}

//==============================================================================
void MainAppWindow::SetTitlebarIcon (bool connected)
{
    m_lookAndFeel.SetDocumentWindowIcon (this, connected);
}

void MainAppWindow::ScaleLookAndFeel (double factor)
{
    m_lookAndFeel.SetScalingFactor (factor);
}

// The user's own request runs regardless of the setting. The automatic one, made at the end of
// construction, obeys it and goes ahead when there are no settings.
void MainAppWindow::checkForUpdates (bool userAsked)
{
    if (m_updateChecker != nullptr && (userAsked || m_settings == nullptr || m_settings->checkForUpdate))
        m_updateChecker->CheckForUpdates (userAsked);
}

// Also runs during construction, when the window gets its first size, so nothing here may count on
// the content. The button's x is an offset from the title bar's right end: -90 on a bar 1000 wide
// gives 910.
void MainAppWindow::resized()
{
    if (auto* netbook = m_lookAndFeel.GetNetbookButton())
        netbook->setTopLeftPosition (getTitleBarArea().getWidth() + m_lookAndFeel.GetNetbookButtonX(), netbook->getY());

    juce::DocumentWindow::resized();
    CheckResizeForRatio();
}

// Asks the application to quit and destroys nothing here. The update checker's callback and the
// heartbeat's RequestClose take this same way.
void MainAppWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

// Replaces the framework's own maximising with the full-screen command, so the button and the
// ratio check in CheckResizeForRatio end in the same command.
void MainAppWindow::maximiseButtonPressed()
{
    ExecuteCommand (commandFullScreen);
}

void MainAppWindow::buttonClicked (juce::Button* button)
{
    if (button == m_lookAndFeel.GetSettingsButton())
    {
        if (m_content != nullptr && m_content->GetStrip() != nullptr)
            m_commands.invokeDirectly (commandPreferences, false);
    }
    else if (button == m_lookAndFeel.GetNetbookButton())
    {
        ExecuteCommand (commandNormalSize);
    }
    else if (button == m_lookAndFeel.GetPauseButton())
    {
        ExecuteCommand (commandPauseCommunications);
    }
}

// ChangeListener demands this method; no change message is acted on here.
void MainAppWindow::changeListenerCallback (juce::ChangeBroadcaster*) {}

// The user area leaves out space the system keeps for itself, such as a task bar. It is empty when
// no display is found, and both callers test for that.
juce::Rectangle<int> MainAppWindow::MonitorArea() const
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        return display->userArea;

    return {};
}

void MainAppWindow::CheckResizeForRatio()
{
    const auto monitor = MonitorArea();
    // Goes on only when the window is exactly as wide or as high as the user area, the mark of a
    // window snapped to the screen. An ordinary drag ends here.
    if (monitor.isEmpty() || (getWidth() != monitor.getWidth() && getHeight() != monitor.getHeight()))
        return;

    int clientWidth = 0, clientHeight = 0;
    m_constrainer.CalculateChildSizeFromWindowSize (getWidth(), getHeight(), clientWidth, clientHeight);
    // A window snapped to half a screen with a client area of 960 by 1000 has the ratio 0.96 and
    // goes to full screen; 1024 by 647 or 2048 by 1294 stays. The height test avoids dividing by
    // zero.
    if (clientHeight > 0 && clientWidth / (double) clientHeight != designRatio)
        ExecuteCommand (commandFullScreen);
}

void MainAppWindow::ViewFullScreen()
{
    const auto monitor = MonitorArea();
    // Set through the constrainer so that its rules shape the monitor's area too; the four false
    // values say that no edge is being dragged.
    if (! monitor.isEmpty())
        m_constrainer.setBoundsForComponent (this, monitor, false, false, false, false);
}

void MainAppWindow::ViewNormalSize()
{
    // Keeps the top-left corner and changes the size alone; the constrainer may still move the
    // window to keep it on the screen.
    m_constrainer.setBoundsForComponent (this, getBounds().withSize (m_defaultWidth, m_defaultHeight), false, false,
                                         false, false);
}
