#pragma once

#include "ui/shell/ShellView.h"

// The sequencer dialog as the shell drives it.
class SequencerDialogView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    virtual void HideDlg() = 0;
};
