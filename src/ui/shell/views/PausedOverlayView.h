#pragma once

#include "ui/shell/ShellView.h"

// The paused-communication overlay as the shell drives it.
class PausedOverlayView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    virtual void ShowOverlay (bool show) = 0;
    virtual void SetApplicationCommandManager (juce::ApplicationCommandManager* commands) = 0;
};
