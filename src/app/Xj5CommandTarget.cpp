/*
 * Carries out user commands and answers whether each is enabled or ticked. A command travels as
 * one packed number, an id with a 16-bit argument; perform unpacks it and offers it to a chain of
 * handlers until one takes it. Enablement goes another way: getCommandInfo takes a snapshot of the
 * live state and lets the rule functions judge it. Change messages from the picker, bank manager
 * and sequencer all enter through changeListenerCallback, which maintains the idle flag that the
 * snapshot reads. The views, window and device objects are held as plain pointers, so whoever sets
 * them must clear them before they die.
 */
#include "app/Xj5CommandTarget.h"

#include "app/MainAppWindow.h"
#include "app/Xj5ContentComponent.h"
#include "app/Xj5EditApplication.h"
#include "app/commands/CommandTables.h"
#include "app/commands/FirmwareCheck.h"
#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/model/tables/CommandPacking.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"

#include <functional>

JUCE_IMPLEMENT_SINGLETON (Xj5CommandTarget)

Xj5CommandTarget::~Xj5CommandTarget()
{
    // Empty views make SetViews unregister from the bank manager, which must still be alive at
    // this point if it was not forgotten earlier.
    SetViews ({});
    // Clears the singleton pointer so that later lookups do not return a destroyed object.
    clearSingletonInstance();
}

void Xj5CommandTarget::SetDeviceWorld (PresetManager* sequencer,
                                       QORMidiProcessing* engine,
                                       EffectManager* effects,
                                       BlockLibraryManager* library)
{
    m_sequencer = sequencer;
    m_engine = engine;
    m_effects = effects;
    m_library = library;
    // From now on a null pointer means "absent" and is not replaced by the program's singleton;
    // without the flag the two cases could not be told apart.
    m_worldHandedIn = true;
}

// The two lambdas keep the raw content pointer. Call this with null before the content is
// destroyed, or the next state query would use a dead object.
void Xj5CommandTarget::SetBkeContentComp (Xj5ContentComponent* content)
{
    CommandViews views;
    if (content != nullptr)
    {
        views.strip = content->GetStrip();
        views.grid = content->GetGridEditor();
        views.effectEditor = content->GetEffectEditor();
        views.preferences = content->GetPreferences();
        views.tuner = content->GetTuner();
        views.bankManager = content->GetBankManager();
        views.exchangeWindow = content->GetExchangeWindow();
        views.picker = content->GetPresetPicker();
        views.isModeDialogVisible = [content] { return content->IsModeDialogVisible(); };
        views.closeVisibleModeDialog = [content] { content->CloseVisibleModeDialog(); };
    }

    SetViews (views);
}

void Xj5CommandTarget::SetViews (const CommandViews& views)
{
    // Unregister first, while m_views still holds the old manager: once it is overwritten there is
    // no way to reach it, and it would go on calling this target.
    if (m_views.bankManager != nullptr)
        m_views.bankManager->removeChangeListener (this);

    m_views = views;
    if (m_views.bankManager != nullptr)
        m_views.bankManager->addChangeListener (this);
}

void Xj5CommandTarget::SetPendingAction (PendingAction action, bool pending)
{
    // The enumerator's value is the index. The array has five places for the five actions, so a
    // new action needs a larger array as well.
    m_pending[static_cast<int> (action)] = pending;
}

bool Xj5CommandTarget::IsPendingAction (PendingAction action) const
{
    return m_pending[static_cast<int> (action)];
}

PresetManager* Xj5CommandTarget::Sequencer() const
{
    return m_worldHandedIn ? m_sequencer : PresetManager::getInstance();
}

QORMidiProcessing* Xj5CommandTarget::Engine() const
{
    return m_worldHandedIn ? m_engine : QORMidiProcessing::getInstance();
}

EffectManager* Xj5CommandTarget::Effects() const
{
    // Unlike the sequencer and engine lookups, this one and the library's do not create the
    // object, so callers must expect null.
    return m_worldHandedIn ? m_effects : Xj5EffectManager::getInstanceWithoutCreating();
}

BlockLibraryManager* Xj5CommandTarget::Library() const
{
    return m_worldHandedIn ? m_library : Xj5BlockLibraryManager::getInstanceWithoutCreating();
}

bool Xj5CommandTarget::ExecuteCommand (juce::uint32 packedCommand)
{
    // The packed value serves as the command id, and perform splits it again. Calling perform
    // directly bypasses the command manager, which is why no active flag is consulted. The result
    // is true for every command, even an unknown one.
    InvocationInfo info (static_cast<juce::CommandID> (packedCommand));
    info.invocationMethod = InvocationInfo::fromMenu;
    return perform (info);
}

juce::String Xj5CommandTarget::ToolTipText (const juce::ApplicationCommandInfo& info,
                                            const juce::Array<juce::KeyPress>& keys)
{
    // With an empty description, the short name "Save" and one key described as "ctrl + S", the
    // result is "Save [ctrl + S]". Several keys each get their own brackets.
    juce::String text = info.description.isNotEmpty() ? info.description : info.shortName;
    for (const auto& key : keys)
        text << " [" << key.getTextDescription() << "]";
    return text.trim();
}

void Xj5CommandTarget::GetToolTipString (int command, juce::String& out)
{
    // Cleared before the early return, so without a command manager the caller gets an empty
    // string and not its old text.
    out.clear();
    juce::ApplicationCommandManager* manager = nullptr;
    // The main window's manager is preferred; the application's serves while no window has been
    // set.
    if (m_window != nullptr)
        manager = m_window->GetCommandManager();
    else if (auto* application = dynamic_cast<Xj5EditApplication*> (juce::JUCEApplication::getInstance()))
        manager = &application->GetCommandManager();
    if (manager == nullptr)
        return;

    juce::ApplicationCommandInfo info (command);
    getCommandInfo (command, info);
    // The keys come from the manager's current mappings, not from the defaults in info, so the tip
    // follows a key the user has reassigned.
    out = ToolTipText (info, manager->getKeyMappings()->getKeyPressesAssignedToCommand (command));
}

// Builds the snapshot from whichever collaborators exist; the fields of an absent one keep the
// defaults of CommandState. getCommandInfo calls this for every single command it describes, so
// the queries here should stay cheap.
CommandState Xj5CommandTarget::TakeState()
{
    CommandState state;
    state.idle = m_idle;

    state.modeDialog = m_views.IsModeDialogVisible();

    if (auto* grid = m_views.grid)
    {
        // This call also fills row and column, so it must come before the connection test below.
        // Without a selection the effect is 0 and the block counts as unconnected.
        state.elementSelected = grid->GetSelectedBlock (state.row, state.column);
        state.selectedEffect = state.elementSelected ? grid->GetSelectedEffect() : 0;
        state.controllersSelected = grid->IsControllerSelected();
        state.blockConnected = state.elementSelected && grid->IsBlockConnected (state.row, state.column);
    }

    if (auto* editor = m_views.effectEditor)
        state.librarySelectorHasEntry = editor->BlockLibrary_HasSelectedEntry();

    if (auto* bankManager = m_views.bankManager)
    {
        state.bankManagerShown = bankManager->isVisible();
        state.browserItemCount = bankManager->Browser_GetItemCount (false);
        state.browserSelectedCount = bankManager->Browser_GetItemCount (true);
        state.browserShowsFavourites = bankManager->Browser_IsDisplayingLikes();
        state.browserAutoAudition = bankManager->Browser_IsAutoAuditionSet();
        state.browserScratchpad = bankManager->Browser_GetScratchpad();
    }

    if (auto* engine = Engine())
    {
        state.midiConnected = engine->QueryMidiConnections();
        state.paused = engine->IsOutgoingPaused();
    }

    if (auto* sequencer = Sequencer())
    {
        QORSysexMsg::PAYLOAD_QUERY_VERSION version;
        if (sequencer->getVersionInformation (version))
            state.model = version.model;

        // Only the scene is kept; the preset number is there because the call returns both. On
        // failure currentScene stays at its default.
        juce::uint16 preset = 0, scene = 0;
        if (sequencer->getCurrentPresetNum (preset, scene))
            state.currentScene = scene;

        state.blockClipboardHasData = sequencer->BlockClipboard_HasData();
        state.blockClipboardEffect = sequencer->BlockClipboard_GetCopiedEffectId();
        state.sceneClipboardHasData = sequencer->SceneClipboard_HasData();
        state.xyClipboardEffect = sequencer->XYClipboard_GetEffectId();
        state.presetTempoToUse = sequencer->GetPresetTempoToUse();
    }

    if (auto* snapshots = SnapshotManager::getInstanceWithoutCreating())
        state.hasSnapshots = snapshots->HasSnaphots();

    if (auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating())
    {
        state.irProcessingMode = settings->irProcessingMode;
        state.irOutputFormat = settings->irOutputFormat;
    }

    return state;
}

void Xj5CommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray (Xj5CommandIds());
}

void Xj5CommandTarget::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const auto state = TakeState();
    // Drops the argument in the upper 16 bits, so a packed id shares the texts and rule of its
    // plain command: 0x000507D0 becomes 0x07D0, which is 2000.
    const int command = static_cast<int> (static_cast<juce::uint32> (id) & 0xFFFF);

    juce::String name, description, category;
    // For an id without strings, info keeps the names it came with.
    if (Xj5CommandStrings (command, name, description, category))
        info.setInfo (name, description, category, 0);

    juce::KeyPress key;
    if (Xj5CommandDefaultKey (command, key))
        info.addDefaultKeypress (key.getKeyCode(), key.getModifiers());

    const auto rule = Xj5CommandRule (command, state);
    info.setActive (rule.enabled);
    info.setTicked (rule.ticked);
}

namespace
{
    using SequencerAction = std::function<void (PresetManager&)>;
    using WindowAction = std::function<void (MainAppWindow&)>;

    void ExportCurrent (PresetManager& sequencer, EXPORT_OPERATION operation)
    {
        sequencer.ExportPreset (127, 127, operation);
    }

    // The commands that hand over to one trigger of the sequencer; empty for the others.
    SequencerAction SequencerActionFor (int command)
    {
        // The first two ranges map to scene indices from zero: 1109 gives 0 and 1116 gives 7, and
        // likewise 1603 to 1610. The bank range counts from one: 2401 gives 1 and 2408 gives 8,
        // hence the different base.
        if (command >= 1109 && command <= 1116)
            return [command] (PresetManager& s) { s.ChangeScene (static_cast<juce::uint16> (command - 1109)); };
        if (command >= 1603 && command <= 1610)
            return [command] (PresetManager& s) { s.SceneClipboard_Swap (static_cast<juce::uint16> (command - 1603)); };
        if (command >= 2401 && command <= 2408)
            return [command] (PresetManager& s) { s.ChangeBankPreset (command - 2400, false, false); };

        // An empty function means "not a sequencer command"; perform tests for that and moves on.
        // A new case here therefore takes its id away from all the later handlers.
        switch (command)
        {
            case 1000: return [] (PresetManager& s) { ExportCurrent (s, EXPORT_OPERATION_SNAPSHOT); };
            case 1002: return [] (PresetManager& s) { ExportCurrent (s, EXPORT_OPERATION_SYSEX); };
            case 1004: return [] (PresetManager& s) { ExportCurrent (s, EXPORT_OPERATION_TEMPLATE); };
            case 1005: return [] (PresetManager& s) { ExportCurrent (s, EXPORT_OPERATION_PRESET_CAB_BUNDLE); };
            case 1007: return [] (PresetManager& s) { ExportCurrent (s, EXPORT_OPERATION_CSV); };
            case 1100: return [] (PresetManager& s) { s.ClearPreset(); };
            case 1101: return [] (PresetManager& s) { s.InitializePreset(); };
            case 1104: return [] (PresetManager& s) { s.LoadPresetData(); };
            case 1120: return [] (PresetManager& s) { s.SetPresetTempoToUse (0); };
            case 1121: return [] (PresetManager& s) { s.SetPresetTempoToUse (1); };
            case 1403: return [] (PresetManager& s) { s.RefreshConfig(); };
            case 1405: return [] (PresetManager& s) { s.QueryParamDefinitions(); };
            case 1600: return [] (PresetManager& s) { s.SceneClipboard_CopyScene(); };
            case 1601: return [] (PresetManager& s) { s.SceneClipboard_PasteScene(); };
            case 1602: return [] (PresetManager& s) { s.SceneClipboard_PasteAll(); };
            case 1611: return [] (PresetManager& s) { s.BypassAllBlocks (true); };
            default: return {};
        }
    }

    // Same contract as SequencerActionFor, but for actions that need the main window.
    WindowAction WindowActionFor (int command)
    {
        switch (command)
        {
            case 1401: return [] (MainAppWindow& w) { w.ViewFullScreen(); };
            case 1402: return [] (MainAppWindow& w) { w.ViewNormalSize(); };
            case 1404: return [] (MainAppWindow& w) { w.PauseCommunication(); };
            case 2300: return [] (MainAppWindow& w) { w.checkForUpdates (true); };
            default: return {};
        }
    }
} // namespace

// Handlers are tried in a fixed order and the first to accept the id ends the search. Each path
// returns true, so JUCE regards the command as dealt with whatever happened.
bool Xj5CommandTarget::perform (const InvocationInfo& invocation)
{
    juce::uint16 command = 0, argument = 0;
    MenuCommand_BitUnpack (static_cast<juce::uint32> (invocation.commandID), command, argument);

    // Reserved tools without an action.
    if (command == 1307 || command == 1308 || command == 1309 || command == 1311)
        return true;

    // A command whose collaborator is absent does nothing.
    if (const auto action = SequencerActionFor (command))
    {
        // The command counts as handled even without a sequencer; falling through would end in the
        // "Not yet implemented" alert.
        if (auto* sequencer = Sequencer())
            action (*sequencer);
        return true;
    }

    if (const auto action = WindowActionFor (command))
    {
        if (m_window != nullptr)
            action (*m_window);
        return true;
    }

    // Short-circuit evaluation keeps a command from running twice: once one handler returns true,
    // those to its right are not called. Only the first and last receive the argument.
    if (PerformOwnAction (command, argument) || PerformViewAction (command) || PerformBrowserAction (command)
        || PerformSlotAction (command, argument))
        return true;

    NotYetImplemented (command);
    return true;
}

void Xj5CommandTarget::NotYetImplemented (int command)
{
    // Uses the regular command description so that the alert's title is the name the user sees in
    // the menu.
    juce::ApplicationCommandInfo info (command);
    getCommandInfo (command, info);
    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, info.shortName, "Not yet implemented.", "OK");
}

bool Xj5CommandTarget::ExecuteInsertEffect (juce::uint16 effectId)
{
    auto* sequencer = Sequencer();
    if (m_views.grid == nullptr || sequencer == nullptr)
        return false;

    // Ids from 100 to 205 go through unchanged: 150 is packed as command 2000 with argument 150.
    // Anything outside must be a shunt, and then only its kind matters, since the id itself is
    // replaced by a free one.
    if (effectId < 100 || effectId > 205)
    {
        if (! XJ5::IsEffectShunt (effectId))
            return false;

        QORGrid grid;
        sequencer->GetGrid (grid);
        const int shunt = grid.GetNextAvailableShuntId (nullptr);
        // Must be tested while the value is still signed: cast to 16 bits, -1 would turn into
        // 65535 and be sent on as an effect id.
        if (shunt < 0)
            return false;
        effectId = static_cast<juce::uint16> (shunt);
    }

    return ExecuteCommand (MenuCommand_BitPack (2000, effectId));
}

bool Xj5CommandTarget::ExecuteMoveEffect (juce::uint8 cell, SysEx_Move_Effect_Direction direction, juce::uint8 distance)
{
    // Packed twice: cell, direction and distance first share the single 16-bit argument, which is
    // then joined to command 2001.
    return ExecuteCommand (MenuCommand_BitPack (2001, MoveEffect_BitPack (cell, direction, distance)));
}

bool Xj5CommandTarget::ExecuteInsertLibraryBlock (juce::uint16 runtimeId)
{
    return ExecuteCommand (MenuCommand_BitPack (2002, runtimeId));
}

bool Xj5CommandTarget::ExecuteSnapshotLoad (juce::uint16 index)
{
    return ExecuteCommand (MenuCommand_BitPack (2003, index));
}

// Sorts messages by sender, and each sender has its own set of codes. The picker and bank manager
// branches return early, so they touch neither the idle flag nor the strip's menu.
void Xj5CommandTarget::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    if (m_views.picker != nullptr && source == static_cast<juce::ChangeBroadcaster*> (m_views.picker))
    {
        juce::uint16 index = 0;
        // GetChangeCode also writes the index, which is used only when an entry was chosen.
        const int code = m_views.picker->GetChangeCode (index);
        if (code == PresetListPicker::CHANGE_CODE_CHOSEN)
            HandlePresetListSelection (index);
        else if (code == PresetListPicker::CHANGE_CODE_CLOSED)
            HandlePresetListClose();
        return;
    }

    if (m_views.bankManager != nullptr && source == m_views.bankManager)
    {
        // It closed itself after a change made on the device: it reopens when the next refresh ends.
        const int code = m_views.bankManager->GetChangeCode();
        if (code == BankManagerView::changeCodeReopenPresets)
            SetPendingAction (PendingAction::openPresets, true);
        else if (code == BankManagerView::changeCodeReopenCabs)
            SetPendingAction (PendingAction::openCabs, true);
        return;
    }

    auto* sequencer = Sequencer();
    // Source is not null here, so passing this test also proves that sequencer is not null, and
    // the code below relies on that.
    if (source != sequencer)
        return;

    bool ok = true;
    const int code = sequencer->getChangeCode (&ok, nullptr);
    // Updated before the switch, so a handler that leads to TakeState, for example through an
    // alert or a reopened dialog, already sees the new idle value.
    m_idle = Xj5IdleAfterChangeCode (m_idle, code);

    switch (code)
    {
        case PCC_QUERY_DEVICE_VERSION_BEGIN:
            // The device's answer to our own reads is not a change made on the device.
            if (auto* engine = Engine())
                engine->SetPatchNumExpected (true);
            break;
        case PCC_QUERY_DEVICE_VERSION_END:
            // The check stands between the version query and the loading of names, so the three
            // initialisation steps start only on a supported device. Otherwise the ports are given
            // up instead.
            if (VerifyFirmwareVersion())
            {
                sequencer->InitializePresetNames();
                sequencer->InitializeCabinetArrays();
                sequencer->InitializeManager();
            }
            else
            {
                DisableConnection();
            }
            break;
        // Closes the span begun at PCC_QUERY_DEVICE_VERSION_BEGIN: a patch number arriving after
        // this counts as a change made on the device again.
        case PCC_INITIALIZATION_END:
            if (auto* engine = Engine())
                engine->SetPatchNumExpected (false);
            break;
        // Both kinds of refresh share one handler, which needs the code to tell them apart and ok
        // to know whether the refresh failed.
        case PCC_REFRESH_PRESET_NAMES_END:
        case PCC_REFRESH_CAB_NAMES_END: CheckForManagerRestart (code, ok); break;
        // The application is closed on this message and not earlier, so that the disconnect
        // sequence can finish first.
        case PCC_EDITOR_DISCONNECT_END:
            if (m_window != nullptr)
                m_window->CloseApplication();
            break;
        default: break;
    }

    // While a sequence is still running the refresh is skipped; it follows with the change code
    // that makes the target idle again.
    if (m_idle && m_views.strip != nullptr)
        m_views.strip->UpdateMenu (-1);
}

bool Xj5CommandTarget::VerifyFirmwareVersion()
{
    auto* sequencer = Sequencer();
    // Without a sequencer the answer is false and no alert appears.
    if (sequencer == nullptr)
        return false;

    QORSysexMsg::PAYLOAD_QUERY_VERSION version;
    const bool answered = sequencer->getVersionInformation (version);
    // The verdict also receives whether the device answered at all, because version carries no
    // device data when the query failed.
    const auto verdict = CheckDeviceFirmware (answered, version);
    if (! verdict.supported)
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, verdict.title, verdict.text, "OK");

    return verdict.supported;
}

void Xj5CommandTarget::DisableConnection()
{
    // The names are cleared before the open calls below, since reopening with the old names in
    // place would defeat the purpose. Without settings or a window, the corresponding half is
    // skipped.
    if (auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating())
    {
        settings->midiIn.clear();
        settings->midiOut.clear();
    }

    if (m_window != nullptr)
    {
        m_window->OpenMidiInDevice();
        m_window->OpenMidiOutDevice();
    }
}
