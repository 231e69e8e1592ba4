#include "app/Xj5EditApplication.h"

#include "BinaryData.h"
#include "app/HoverTooltips.h"
#include "app/LayoutDocumentCheck.h"
#include "app/MainAppWindow.h"
#include "app/Xj5CommandTarget.h"
#include "app/imports/Xj5FileCommands.h"
#include "app/menus/BlockMenus.h"
#include "app/platform/InstanceChannel.h"
#include "app/platform/InstanceLock.h"
#include "app/platform/QuitSignals.h"
#include "app/platform/XEventQueueWake.h"
#include "app/platform/XFocusReturn.h"
#include "device/model/blocks/Xj5BlockLibraryManager.h"
#include "device/model/layouts/Xj5EffectLayoutManager.h"
#include "device/model/prompts/UserPrompt.h"
#include "device/model/settings/Xj5GlobalConfiguration.h"
#include "device/model/snapshots/SnapshotManager.h"
#include "device/model/tables/Xj5LayoutNames.h"
#include "device/model/tables/Xj5Utilities.h"
#include "device/protocol/QORInterprocessConnection.h"
#include "device/protocol/QORJuceMidiPortLayer.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "ui/toolkit/images/Xj5ImageDepot.h"
#include "ui/toolkit/prompts/LanguageFileMgr.h"
#include "ui/toolkit/prompts/PromptStrings.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <cstdio>

namespace
{
    const char* const alertButton = "OK";
    constexpr int tooltipDelayMs = 1250;
    const char* const runningCopyDidNotAnswer = "XJ5-Edit is already running but did not answer.";
    // How long a start that finds the lock held and no one listening waits for its holder to end: a copy that is
    // ending stops listening first and lets the lock go once its settings are written, a moment later.
    constexpr juce::uint32 endingCopyPatienceMs = 5000;
    constexpr int lockRetryMs = 50;

    // Registers every row of a table ended by -1.
    template <typename Add>
    void registerNames (const STRING_VALUE_LIST* table, Add add)
    {
        for (auto* row = table; row->value != -1; ++row)
            add (row->text, row->value);
    }

    juce::MemoryBlock readEntry (juce::ZipFile& archive, const char* name)
    {
        juce::MemoryBlock block;
        if (const auto* entry = archive.getEntry (name))
            if (std::unique_ptr<juce::InputStream> stream { archive.createStreamForEntry (*entry) })
                stream->readIntoMemoryBlock (block);

        return block;
    }

    void showWarning (const juce::String& text)
    {
        UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, Xj5EditApplication::applicationName, text, alertButton);
    }
} // namespace

const char* const Xj5EditApplication::applicationName = "XJ5-Edit";

Xj5EditApplication::Xj5EditApplication (Xj5OutsideWorld world) : m_world (std::move (world))
{
    if (m_world.prompt != nullptr)
        m_previousPrompt = UserPrompt::install (m_world.prompt);

    // From the first window on, a message box at start included.
    m_xWake = std::make_unique<XEventQueueWake>();
    m_xFocusReturn = std::make_unique<XFocusReturn>();
    m_skin = std::make_unique<SkinManager>();
    CreateSingletons();
    if (auto* target = Xj5CommandTarget::getInstanceWithoutCreating())
        Xj5FileCommands::InstallInto (*target);

    if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating())
        prompts->SetPromptStrings (g_promptKeyString, g_promptDefaultString);
    if (auto* effects = Xj5EffectManager::getInstanceWithoutCreating())
        effects->SetModifierStringList (XJ5::g_ModifierCtrlIdStrings);
    if (auto* blocks = Xj5BlockLibraryManager::getInstanceWithoutCreating())
    {
        blocks->AddCompatibleDevices (Xj5BlockLibraryManager::supportedDevices);
        blocks->AddCompatibleDevices (Xj5BlockLibraryManager::otherCompatibleDevices);
    }
    if (auto* sequencer = PresetManager::getInstance())
        for (auto* device = Xj5BlockLibraryManager::supportedDevices; device->model != -1; ++device)
            sequencer->AddAllowableDevice (*device);
}

Xj5EditApplication::~Xj5EditApplication()
{
    // shutdown has closed the window already; one left over goes before the managers its views still use.
    m_instances.reset();
    if (m_mainWindow != nullptr)
        CloseWindowAndPorts();
    m_xFocusReturn.reset();
    m_xWake.reset();
    // A quit signal during the steps at exit changes nothing, from here on to the process's end too.
    m_quitSignals.reset();
    DeleteSingletons();
    m_skin.reset();
    m_layoutRoot.reset();
    m_tooltips.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    if (m_world.prompt != nullptr)
        UserPrompt::install (m_previousPrompt);
}

// The managers are made here, in this order, and deleted in the same order; each is made once per run.
void Xj5EditApplication::CreateSingletons()
{
    QORMidiProcessing::createInstance (m_world.ports != nullptr ? *m_world.ports : QORJuceMidiPortLayer::shared(),
                                       m_world.clock != nullptr ? *m_world.clock : QORMillisecondClock::system());
    Xj5ImageDepot::getInstance();
    Xj5ControlManager::getInstance();
    Xj5GlobalConfiguration::createInstance (m_world.folders);
    PresetManager::getInstance();
    Xj5EffectManager::getInstance();
    Xj5EffectLayoutManager::getInstance();
    Xj5BlockLibraryManager::getInstance();
    LanguageFileMgr::getInstance();
    QORInterprocessConnection::getInstance();
    Xj5CommandTarget::getInstance();
    SnapshotManager::getInstance();
}

void Xj5EditApplication::DeleteSingletons()
{
    QORMidiProcessing::deleteInstance();
    Xj5ImageDepot::deleteInstance();
    Xj5ControlManager::deleteInstance();
    Xj5GlobalConfiguration::deleteInstance();
    PresetManager::deleteInstance();
    Xj5EffectManager::deleteInstance();
    Xj5EffectLayoutManager::deleteInstance();
    Xj5BlockLibraryManager::deleteInstance();
    LanguageFileMgr::deleteInstance();
    QORInterprocessConnection::deleteInstance();
    Xj5CommandTarget::deleteInstance();
    SnapshotManager::deleteInstance();
}

Xj5EditApplication* Xj5EditApplication::getRunning()
{
    return dynamic_cast<Xj5EditApplication*> (juce::JUCEApplication::getInstance());
}

const juce::String Xj5EditApplication::getApplicationName()
{
    return applicationName;
}

const juce::String Xj5EditApplication::getApplicationVersion()
{
    return "1.0.0";
}

// The framework's lock is one file for all users of the machine (see InstanceLock): the program never asks for
// it, and keeps one copy per user with a lock of the user's own as it starts (StartPlatformSteps).
bool Xj5EditApplication::moreThanOneInstanceAllowed()
{
    if (auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating())
        settings->Load();
    return true;
}

//==============================================================================
void Xj5EditApplication::initialise (const juce::String&)
{
    // The archive is read in place; the skin engine takes its assets before the reader goes.
    juce::MemoryInputStream stream (BinaryData::resources_zip, (size_t) BinaryData::resources_zipSize, false);
    juce::ZipFile archive (stream);

    if (! InitSkinManager (archive) || ! InitEffectLayoutFile (archive))
    {
        systemRequestedQuit();
        return;
    }

    m_lookAndFeel.Initialize (m_skin.get());
    juce::LookAndFeel::setDefaultLookAndFeel (&m_lookAndFeel);
    if (auto* controls = Xj5ControlManager::getInstanceWithoutCreating())
        controls->ReadSkinComponents (m_skin.get());

    auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    if (settings != nullptr)
        settings->Load();

    // Before the window shows: a second copy ends here, and a quit signal from then on is the system's quit
    // request.
    if (! StartPlatformSteps())
    {
        systemRequestedQuit();
        return;
    }

    if (settings != nullptr)
    {
        if (auto* prompts = LanguageFileMgr::getInstanceWithoutCreating())
            prompts->SetLanguage ((LANGUAGE_OPTION) settings->language);
        if (settings->showTooltips)
            EnableTooltips (true);
    }

    if (auto* blocks = Xj5BlockLibraryManager::getInstanceWithoutCreating())
        blocks->Initialize();

    InitializeEffectLayouts();

    // The engine lists the ports on its own timer only every two seconds: listed now, the first tick opens them.
    if (auto* engine = QORMidiProcessing::getInstance())
        engine->RefreshDeviceList();

    m_mainWindow = std::make_unique<MainAppWindow> (m_skin.get(), m_world, m_commands, m_lookAndFeel);
    m_initialised = true;
}

bool Xj5EditApplication::StartPlatformSteps()
{
    auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating();
    if (! m_world.instanceFolders.isEmpty() && settings != nullptr && ! settings->allowMoreThanOne
        && ! KeepOneCopy (*settings))
        return false;

    if (m_world.quitOnSignals)
        m_quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });
    return true;
}

bool Xj5EditApplication::KeepOneCopy (Xj5GlobalConfiguration& settings)
{
    // The lock guards the settings file, so it lies beside it: one place for each user whatever the environment of
    // a start, where no cleaner of temporary files removes it. The running copy notes there where it listens.
    const auto lockFolder = settings.GetFolders().settings;
    lockFolder.createDirectory();
    const auto commandLine = getCommandLineParameters();
    m_instanceLock = std::make_unique<InstanceLock> (lockFolder, applicationName);
    auto state = m_instanceLock->GetState();

    // A copy whose lock file was removed while it ran still answers where it noted its socket.
    if (state == InstanceLock::State::taken && InstanceChannel::TellNoted (lockFolder, applicationName, commandLine))
        return false;

    if (state == InstanceLock::State::heldByAnotherCopy)
    {
        // A holder that does not answer may be ending, stopped, or unable to listen: the start waits a while for the
        // lock, telling again meanwhile.
        const auto waitedFrom = juce::Time::getMillisecondCounter();
        while (state == InstanceLock::State::heldByAnotherCopy)
        {
            if (InstanceChannel::TellNoted (lockFolder, applicationName, commandLine))
                return false;
            if (juce::Time::getMillisecondCounter() - waitedFrom >= endingCopyPatienceMs)
            {
                std::fprintf (stderr, "%s: %s\n", applicationName, runningCopyDidNotAnswer);
                showWarning (runningCopyDidNotAnswer);
                setApplicationReturnValue (1);
                return false;
            }
            juce::Thread::sleep (lockRetryMs);
            state = m_instanceLock->TryAgain();
        }
        // The copy that held it has ended and written its settings: this one runs with them.
        settings.Reload();
    }

    if (state == InstanceLock::State::failed)
    {
        // Not the sign of another copy: this one runs, and nothing listens in its name.
        std::fprintf (stderr, "%s: the single-instance lock could not be taken (%s): another copy may run.\n",
                      applicationName, m_instanceLock->GetFailure().toRawUTF8());
        return true;
    }

    m_instances =
        std::make_unique<InstanceChannel> (m_world.instanceFolders, lockFolder, applicationName,
                                           [this] (const juce::String& line) { anotherInstanceStarted (line); });
    if (! m_instances->IsListening())
        std::fprintf (stderr,
                      "%s: this copy cannot listen for a second start (%s): a second start will say that it "
                      "did not answer.\n",
                      applicationName, m_instances->GetFailure().toRawUTF8());
    return true;
}

void Xj5EditApplication::RegisterLayoutNames (EffectLayoutManager& layouts)
{
    registerNames (g_skinEffectTypeStrings,
                   [&layouts] (const char* name, int value) { layouts.EffectLayouts_AddEffectType (name, value); });
    registerNames (XJ5::g_skinEffectIdStrings,
                   [&layouts] (const char* name, int value) { layouts.EffectLayouts_AddEffectId (name, value); });
    registerNames (g_skinPageLayoutString,
                   [&layouts] (const char* name, int value) { layouts.EffectLayouts_AddPageLayout (name, value); });
}

void Xj5EditApplication::InitializeEffectLayouts()
{
    auto* layouts = Xj5EffectLayoutManager::getInstanceWithoutCreating();
    if (layouts == nullptr || m_layoutRoot == nullptr)
        return;

    RegisterLayoutNames (*layouts);
    layouts->InitializeEffectLayouts (m_layoutRoot.get());
}

bool Xj5EditApplication::InitSkinManager (juce::ZipFile& archive)
{
    auto result = juce::Result::fail ({});
    auto block = readEntry (archive, SkinAsset::componentsXml);
    if (m_skin != nullptr)
    {
        result = m_skin->setSkinXML (&block, SkinEngine::requiredVersion);
        if (result.wasOk())
            result = m_skin->loadAssetsFromZip (archive);
    }

    if (result.failed())
    {
        showWarning ("Unable to load application resources.");
        return false;
    }

    return true;
}

bool Xj5EditApplication::InitEffectLayoutFile (juce::ZipFile& archive)
{
    const auto block = readEntry (archive, SkinAsset::blockLayoutXml);
    m_layoutRoot = juce::parseXML (block.toString());
    if (m_layoutRoot == nullptr)
        return false;

    const auto reason = CheckLayoutDocument (*m_layoutRoot, Xj5BlockLibraryManager::supportedDevices);
    if (reason.isNotEmpty())
    {
        showWarning ("There was an error while trying to load the effect layouts:\n" + reason);
        return false;
    }

    return true;
}

//==============================================================================
void Xj5EditApplication::shutdown()
{
    m_instances.reset();
    CloseWindowAndPorts();

    SaveSettings();
}

void Xj5EditApplication::SaveSettings()
{
    // A refused second start or a failed load also ends here: only a completed start writes the settings.
    if (m_initialised)
        if (auto* settings = Xj5GlobalConfiguration::getInstanceWithoutCreating())
            settings->Save();
}

void Xj5EditApplication::CloseWindowAndPorts()
{
    auto* engine = QORMidiProcessing::getInstance();

    // Queued requests are released before the views that sent them go.
    if (engine != nullptr)
        engine->stopProcessing();

    m_mainWindow.reset();

    if (engine != nullptr)
        engine->closeMidi();
}

void Xj5EditApplication::anotherInstanceStarted (const juce::String&)
{
    const auto text = juce::String ("Another instance of ") + applicationName
                      + " was trying to start.\nOnly one instance can execute at a time.";
    if (m_mainWindow != nullptr)
        m_mainWindow->ShowGenericDlg (applicationName, text, DLG_ICON_WARNING_SMALL, {}, {}, false, {});
    else
        showWarning (text);
}

void Xj5EditApplication::systemRequestedQuit()
{
    if (m_mainWindow != nullptr && ! m_mainWindow->CanCloseMainWindow())
        return;

    // Heard no more: a start from now on waits for this copy's end (its lock) and runs then, rather than telling a
    // copy that is going.
    m_instances.reset();

    // Saved while the message loop still runs, so that a failure can still be shown to the user;
    // shutdown then writes only what changed since.
    SaveSettings();

    if (m_world.endRun)
        m_world.endRun();
    else
        quit();
}

void Xj5EditApplication::EnableTooltips (bool on)
{
    if (on && m_tooltips == nullptr)
        m_tooltips = std::make_unique<HoverTooltips> (tooltipDelayMs);
    else if (! on)
        m_tooltips.reset();
}

//==============================================================================
juce::PopupMenu* Xj5EditApplication::CreateSubMenu_InsertEffects (juce::PopupMenu* menu)
{
    QORGrid grid;
    if (auto* sequencer = PresetManager::getInstance())
        sequencer->GetGrid (grid);

    const bool insertEnabled = IsMenuCommandEnabled (&m_commands, 2000);
    auto* result = menu != nullptr ? menu : new juce::PopupMenu();
    BuildInsertMenu (*result, grid, insertEnabled, Xj5ImageDepot::getInstanceWithoutCreating());
    return result;
}

juce::PopupMenu* Xj5EditApplication::CreateSubMenu_BlockLibrary()
{
    auto* library = Xj5BlockLibraryManager::getInstanceWithoutCreating();
    if (library == nullptr)
        return nullptr;

    LibraryMenuState state;
    if (auto* target = Xj5CommandTarget::getInstanceWithoutCreating())
        if (const auto selected = target->TakeState().selectedEffect; selected != 0)
            state.selectedType = XJ5::GetEffectType (selected);
    state.recallEnabled = IsMenuCommandEnabled (&m_commands, 2002);
    state.hasFreeBlock = [] (XJ5::EFFECT_TYPE type)
    {
        juce::uint16 id = 0;
        auto* sequencer = PresetManager::getInstance();
        return sequencer != nullptr && sequencer->GetNextAvailableEffectId (type, id);
    };
    return BuildLibraryMenu (*library, &m_commands, state, Xj5ImageDepot::getInstanceWithoutCreating());
}
