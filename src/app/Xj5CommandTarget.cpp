#include "app/Xj5CommandTarget.h"

#include "app/MainAppWindow.h"
#include "device/sequencing/PresetManager.h"

JUCE_IMPLEMENT_SINGLETON (Xj5CommandTarget)

Xj5CommandTarget::~Xj5CommandTarget()
{
    clearSingletonInstance();
}

bool Xj5CommandTarget::ExecuteCommand (juce::uint32)
{
    return false;
}

void Xj5CommandTarget::getAllCommands (juce::Array<juce::CommandID>&) {}

void Xj5CommandTarget::getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) {}

bool Xj5CommandTarget::perform (const InvocationInfo&)
{
    return false;
}

void Xj5CommandTarget::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* sequencer = PresetManager::getInstance();
    if (source == nullptr || source != sequencer)
        return;

    if (sequencer->getChangeCode (nullptr, nullptr) == PCC_EDITOR_DISCONNECT_END && m_window != nullptr)
        m_window->CloseApplication();
}
