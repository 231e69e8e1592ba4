#pragma once

#include "ui/shell/ShellView.h"

// The raw-transfer dialog as the shell drives it.
class RawTransferView : public ShellView
{
public:
    virtual void HideDlg() = 0;
};
