#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainAppWindow;
class Xj5ContentComponent;

// The target of every user command. Its commands come with their own work; for now it holds its place in
// the start order and ends the quit handshake: the end of the device disconnection lets the window close.
class Xj5CommandTarget : public juce::ApplicationCommandTarget, public juce::ChangeListener
{
public:
    Xj5CommandTarget() = default;
    ~Xj5CommandTarget() override;

    void SetMainWindow (MainAppWindow* window) { m_window = window; }
    void SetBkeContentComp (Xj5ContentComponent* content) { m_content = content; }

    // Runs a packed command without its enable rule; false when there is no such command.
    bool ExecuteCommand (juce::uint32 packedCommand);

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;

    // The sequencer's change codes.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    JUCE_DECLARE_SINGLETON (Xj5CommandTarget, true)

private:
    MainAppWindow* m_window = nullptr;
    Xj5ContentComponent* m_content = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Xj5CommandTarget)
};
