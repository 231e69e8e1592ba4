#pragma once

#include "app/commands/CommandRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainAppWindow;
class PresetManager;
class QORMidiProcessing;
class Xj5ContentComponent;

// The target of every user command: menus, hot keys, skinned buttons and context menus all end here. It
// follows the sequencer's change codes to know when a device sequence runs (the idle flag), and checks the
// device when its version query ends.
class Xj5CommandTarget : public juce::ApplicationCommandTarget, public juce::ChangeListener
{
public:
    Xj5CommandTarget() = default;
    ~Xj5CommandTarget() override;

    void SetMainWindow (MainAppWindow* window) { m_window = window; }
    void SetBkeContentComp (Xj5ContentComponent* content) { m_content = content; }

    // The sequencer and engine the commands read and drive (either may be null); the program's own until
    // a test hands in others.
    void SetDeviceWorld (PresetManager* sequencer, QORMidiProcessing* engine);

    // Runs a packed command at once, as from a menu, without its enable rule.
    bool ExecuteCommand (juce::uint32 packedCommand);

    // The command's description (or short name) followed by its key presses in brackets.
    void GetToolTipString (int command, juce::String& out);
    static juce::String ToolTipText (const juce::ApplicationCommandInfo& info, const juce::Array<juce::KeyPress>& keys);

    bool IsIdle() const { return m_idle; }

    // True when the connected device is supported; otherwise warns (modal) and returns false.
    bool VerifyFirmwareVersion();
    // Forgets both port names and closes the ports, so that the connection stays down until the user
    // chooses ports again.
    void DisableConnection();

    // The live state the enable rules read, taken once per query.
    CommandState TakeState();

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;

    // The sequencer's change codes.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    JUCE_DECLARE_SINGLETON (Xj5CommandTarget, true)

private:
    PresetManager* Sequencer() const;
    QORMidiProcessing* Engine() const;

    MainAppWindow* m_window = nullptr;
    Xj5ContentComponent* m_content = nullptr;
    PresetManager* m_sequencer = nullptr;
    QORMidiProcessing* m_engine = nullptr;
    bool m_worldHandedIn = false;
    bool m_idle = true;

    JUCE_DECLARE_NON_COPYABLE (Xj5CommandTarget)
};
