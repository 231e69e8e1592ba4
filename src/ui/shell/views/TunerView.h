#pragma once

#include "ui/shell/ShellView.h"

// The tuner dialog as the shell drives it.
class TunerView : public ShellView
{
public:
    virtual void ProcessLoop() = 0;
    virtual void HideTuner() = 0;
    virtual void DisplayTuner (int midiChannel) = 0;
};
