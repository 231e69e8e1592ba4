#pragma once

#include "app/Xj5OutsideWorld.h"
#include "ui/toolkit/lookandfeel/QorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HoverTooltips;
class InstanceChannel;
class InstanceLock;
class MainAppWindow;
class QuitSignals;
class XEventQueueWake;
class XFocusReturn;
class Xj5GlobalConfiguration;
class SkinManager;
class EffectLayoutManager;

// The program's one application object: it creates the process-wide managers in a fixed order from the
// outside world it is given, loads the embedded skin and layout description (and refuses to run when
// either is unusable), configures the managers, opens the main window, and at exit stops the engine,
// deletes the window, writes the settings and deletes the managers in their creation order.
class Xj5EditApplication : public juce::JUCEApplication
{
public:
    explicit Xj5EditApplication (Xj5OutsideWorld world);
    ~Xj5EditApplication() override;

    // The running application when it is this program's; null otherwise.
    static Xj5EditApplication* getRunning();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    void EnableTooltips (bool on);
    bool InitSkinManager (juce::ZipFile& archive);
    bool InitEffectLayoutFile (juce::ZipFile& archive);

    // The Insert menu of effect blocks, into `menu` or, for null, a new menu the caller owns.
    juce::PopupMenu* CreateSubMenu_InsertEffects (juce::PopupMenu* menu);
    // A new Library menu of saved blocks that the caller owns; null without a block library.
    juce::PopupMenu* CreateSubMenu_BlockLibrary();

    juce::ApplicationCommandManager& GetCommandManager() { return m_commands; }
    MainAppWindow* GetMainWindow() const { return m_mainWindow.get(); }
    // Null while tooltips are switched off.
    HoverTooltips* GetTooltips() const { return m_tooltips.get(); }
    QorLookAndFeel& GetLookAndFeel() { return m_lookAndFeel; }
    // The start reached its end: the main window exists and the settings will be written at exit.
    bool IsInitialised() const { return m_initialised; }

    static const char* const applicationName;

    // The effect-type, effect-id and page-layout names that the layout description is read with.
    static void RegisterLayoutNames (EffectLayoutManager& layouts);

private:
    void CreateSingletons();
    // Stops the engine (its queued requests released), deletes the window with its views, closes the ports.
    void CloseWindowAndPorts();
    void DeleteSingletons();
    void InitializeEffectLayouts();
    // Writes the settings once the program started; a failure is shown once (GlobalConfiguration).
    void SaveSettings();
    // The steps the framework leaves undone on Linux that the world asks for; their requests come once the
    // message loop runs. False for a start that ends here (KeepOneCopy).
    bool StartPlatformSteps();
    // One copy per user: takes the lock and listens for second starts, or tells the running copy (false: this start
    // ends; its status says whether that copy was told).
    bool KeepOneCopy (Xj5GlobalConfiguration& settings);

    Xj5OutsideWorld m_world;
    UserPrompt* m_previousPrompt = nullptr;
    QorLookAndFeel m_lookAndFeel;
    juce::ApplicationCommandManager m_commands;
    std::unique_ptr<MainAppWindow> m_mainWindow;
    std::unique_ptr<HoverTooltips> m_tooltips;
    std::unique_ptr<juce::XmlElement> m_layoutRoot;
    std::unique_ptr<SkinManager> m_skin;
    bool m_initialised = false;
    std::unique_ptr<XEventQueueWake> m_xWake;
    std::unique_ptr<XFocusReturn> m_xFocusReturn;
    // Held until the application object goes, after the steps at exit.
    std::unique_ptr<InstanceLock> m_instanceLock;
    std::unique_ptr<InstanceChannel> m_instances;
    std::unique_ptr<QuitSignals> m_quitSignals;

    JUCE_DECLARE_NON_COPYABLE (Xj5EditApplication)
};
