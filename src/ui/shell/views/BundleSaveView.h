#pragma once

#include "ui/shell/ShellView.h"

// The bundle-save dialog as the shell drives it.
class BundleSaveView : public ShellView
{
public:
    virtual void HideDlg (bool done) = 0;
};
