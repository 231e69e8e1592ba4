#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <functional>

// The owners of the program's change messages: the views of the content, the main window, the command
// sequencer and the command target.
enum class ContentSlot
{
    strip,
    gridEditor,
    effectEditor,
    presetPicker,
    modifierDialog,
    preferences,
    tuner,
    blockLibName,
    bankManager,
    pausedOverlay,
    sequencerDialog,
    folderScan,
    cabEasySetup,
    bundleSave,
    rawTransfer,
    exchangeWindow,
    mainWindow,
    sequencer,
    commandTarget
};

// Who listens to whom, broadcaster first, in wiring order.
struct ContentLink
{
    ContentSlot broadcaster;
    ContentSlot listener;
};

extern const std::array<ContentLink, 26> g_contentLinks;

// Wires every link whose two ends exist; the look-ups give null for an end that does not.
void ConnectContentLinks (const std::function<juce::ChangeBroadcaster*(ContentSlot)>& broadcasterOf,
                          const std::function<juce::ChangeListener*(ContentSlot)>& listenerOf);

// Undoes them, so that no broadcaster that outlives the content (the sequencer) calls a deleted view.
void DisconnectContentLinks (const std::function<juce::ChangeBroadcaster*(ContentSlot)>& broadcasterOf,
                             const std::function<juce::ChangeListener*(ContentSlot)>& listenerOf);
