#pragma once

#include "ui/shell/ShellView.h"

// The folder-scan dialog as the shell drives it.
class FolderScanView : public ShellView
{
public:
    virtual void HideDlg (bool cancelled) = 0;
};
