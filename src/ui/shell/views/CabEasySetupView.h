#pragma once

#include "ui/shell/ShellView.h"

// The cabinet easy-setup dialog as the shell drives it.
class CabEasySetupView : public ShellView
{
public:
    virtual void HideDlg (bool done) = 0;
};
