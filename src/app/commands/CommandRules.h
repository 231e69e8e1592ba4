#pragma once

#include <juce_core/juce_core.h>

// What the enable and tick rules of the commands read, taken once per query so that a rule is a pure
// function of it.
struct CommandState
{
    bool idle = true; // no device sequence runs
    bool midiConnected = true;
    bool paused = false;     // outgoing communication paused
    bool modeDialog = false; // an overlay dialog covers the home screen
    bool bankManagerShown = false;

    // The grid's selection: a cell (or the grid's input or output widget) and the Controllers block.
    bool elementSelected = false;
    int row = -1;
    int column = -1;
    juce::uint16 selectedEffect = 0;
    bool controllersSelected = false;
    bool blockConnected = false;

    juce::uint8 model = 0;
    int currentScene = 0;

    bool blockClipboardHasData = false;
    juce::uint16 blockClipboardEffect = 0;
    bool sceneClipboardHasData = false;
    juce::uint16 xyClipboardEffect = 0;
    int presetTempoToUse = -1;
    bool librarySelectorHasEntry = false;
    bool hasSnapshots = false;

    // The bank manager's browser.
    int browserItemCount = 0;
    int browserSelectedCount = 0;
    bool browserShowsFavourites = false;
    bool browserAutoAudition = false;
    int browserScratchpad = -1;
    int irProcessingMode = 0;
    int irOutputFormat = 0;
};

struct CommandRule
{
    bool enabled = true;
    bool ticked = false;
};

// The command's own rule, then the global rules (first match wins); the global rules never change the tick.
CommandRule Xj5CommandRule (int command, const CommandState& state);

// The idle flag after one of the sequencer's change codes: a begin code clears it and its end code sets it,
// except for the quick reads and writes that run alongside the user's work.
bool Xj5IdleAfterChangeCode (bool idle, int code);
