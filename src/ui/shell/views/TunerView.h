#pragma once

#include "ui/shell/ShellView.h"

// The tuner dialog as the shell drives it.
class TunerView : public ShellView
{
public:
    virtual void ProcessLoop() = 0;
    // Whether its process loop has work for the next tick; the heartbeat rests only while none has.
    virtual bool HasPendingWork() const { return false; }
    virtual void HideTuner() = 0;
    virtual void DisplayTuner (int midiChannel) = 0;
};
