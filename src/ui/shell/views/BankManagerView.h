#pragma once

#include "ui/shell/ShellView.h"

// The bank manager as the shell drives it.
class BankManagerView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    // The device changed its preset by itself.
    virtual void HandleOutsideHardwareUpdate() = 0;
    virtual void HideDlg() = 0;
};
