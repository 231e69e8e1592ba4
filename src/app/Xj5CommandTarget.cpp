#include "app/Xj5CommandTarget.h"

#include "app/MainAppWindow.h"
#include "app/Xj5ContentComponent.h"
#include "app/Xj5EditApplication.h"
#include "app/commands/CommandTables.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"

JUCE_IMPLEMENT_SINGLETON (Xj5CommandTarget)

Xj5CommandTarget::~Xj5CommandTarget()
{
    clearSingletonInstance();
}

void Xj5CommandTarget::SetDeviceWorld (PresetManager* sequencer, QORMidiProcessing* engine)
{
    m_sequencer = sequencer;
    m_engine = engine;
    m_worldHandedIn = true;
}

PresetManager* Xj5CommandTarget::Sequencer() const
{
    return m_worldHandedIn ? m_sequencer : PresetManager::getInstance();
}

QORMidiProcessing* Xj5CommandTarget::Engine() const
{
    return m_worldHandedIn ? m_engine : QORMidiProcessing::getInstance();
}

bool Xj5CommandTarget::ExecuteCommand (juce::uint32 packedCommand)
{
    InvocationInfo info (static_cast<juce::CommandID> (packedCommand));
    info.invocationMethod = InvocationInfo::fromMenu;
    return perform (info);
}

juce::String Xj5CommandTarget::ToolTipText (const juce::ApplicationCommandInfo& info,
                                            const juce::Array<juce::KeyPress>& keys)
{
    juce::String text = info.description.isNotEmpty() ? info.description : info.shortName;
    for (const auto& key : keys)
        text << " [" << key.getTextDescription() << "]";
    return text.trim();
}

void Xj5CommandTarget::GetToolTipString (int command, juce::String& out)
{
    out.clear();
    auto* application = dynamic_cast<Xj5EditApplication*> (juce::JUCEApplication::getInstance());
    if (application == nullptr)
        return;

    juce::ApplicationCommandInfo info (command);
    getCommandInfo (command, info);
    auto& manager = application->GetCommandManager();
    out = ToolTipText (info, manager.getKeyMappings()->getKeyPressesAssignedToCommand (command));
}

CommandState Xj5CommandTarget::TakeState()
{
    CommandState state;
    state.idle = m_idle;

    if (m_content != nullptr)
        state.modeDialog = m_content->IsModeDialogVisible();

    if (m_content != nullptr)
        if (auto* bankManager = m_content->GetBankManager())
            state.bankManagerShown = bankManager->isVisible();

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
    const int command = static_cast<int> (static_cast<juce::uint32> (id) & 0xFFFF);

    juce::String name, description, category;
    if (Xj5CommandStrings (command, name, description, category))
        info.setInfo (name, description, category, 0);

    juce::KeyPress key;
    if (Xj5CommandDefaultKey (command, key))
        info.addDefaultKeypress (key.getKeyCode(), key.getModifiers());

    const auto rule = Xj5CommandRule (command, state);
    info.setActive (rule.enabled);
    info.setTicked (rule.ticked);
}

bool Xj5CommandTarget::PerformSequencerCommand (int command, PresetManager& sequencer)
{
    if (command >= 1109 && command <= 1116)
        return sequencer.ChangeScene (static_cast<juce::uint16> (command - 1109)), true;
    if (command >= 1603 && command <= 1610)
        return sequencer.SceneClipboard_Swap (static_cast<juce::uint16> (command - 1603)), true;
    if (command >= 2401 && command <= 2408)
        return sequencer.ChangeBankPreset (command - 2400, false, false), true;

    switch (command)
    {
        case 1000: sequencer.ExportPreset (127, 127, EXPORT_OPERATION_SNAPSHOT); return true;
        case 1002: sequencer.ExportPreset (127, 127, EXPORT_OPERATION_SYSEX); return true;
        case 1004: sequencer.ExportPreset (127, 127, EXPORT_OPERATION_TEMPLATE); return true;
        case 1005: sequencer.ExportPreset (127, 127, EXPORT_OPERATION_PRESET_CAB_BUNDLE); return true;
        case 1007: sequencer.ExportPreset (127, 127, EXPORT_OPERATION_CSV); return true;
        case 1100: sequencer.ClearPreset(); return true;
        case 1101: sequencer.InitializePreset(); return true;
        case 1104: sequencer.LoadPresetData(); return true;
        case 1120: sequencer.SetPresetTempoToUse (0); return true;
        case 1121: sequencer.SetPresetTempoToUse (1); return true;
        case 1403: sequencer.RefreshConfig(); return true;
        case 1405: sequencer.QueryParamDefinitions(); return true;
        case 1600: sequencer.SceneClipboard_CopyScene(); return true;
        case 1601: sequencer.SceneClipboard_PasteScene(); return true;
        case 1602: sequencer.SceneClipboard_PasteAll(); return true;
        case 1611: sequencer.BypassAllBlocks (true); return true;
        default: return false;
    }
}

bool Xj5CommandTarget::PerformWindowCommand (int command)
{
    switch (command)
    {
        case 1401: m_window->ViewFullScreen(); return true;
        case 1402: m_window->ViewNormalSize(); return true;
        case 1404: m_window->PauseCommunication(); return true;
        case 2300: m_window->checkForUpdates (true); return true;
        default: return false;
    }
}

bool Xj5CommandTarget::perform (const InvocationInfo& invocation)
{
    const int command = static_cast<int> (static_cast<juce::uint32> (invocation.commandID) & 0xFFFF);

    if (command == 1307 || command == 1308 || command == 1309 || command == 1311)
        return true;

    if (auto* sequencer = Sequencer(); sequencer != nullptr && PerformSequencerCommand (command, *sequencer))
        return true;

    if (m_window != nullptr && PerformWindowCommand (command))
        return true;

    juce::ApplicationCommandInfo info (command);
    getCommandInfo (command, info);
    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, info.shortName, "Not yet implemented.", "OK");
    return true;
}

void Xj5CommandTarget::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* sequencer = Sequencer();
    if (source == nullptr || source != sequencer)
        return;

    const int code = sequencer->getChangeCode (nullptr, nullptr);
    m_idle = Xj5IdleAfterChangeCode (m_idle, code);

    if (code == PCC_EDITOR_DISCONNECT_END && m_window != nullptr)
        m_window->CloseApplication();

    if (m_idle && m_content != nullptr)
        if (auto* strip = m_content->GetStrip())
            strip->UpdateMenu (-1);
}
