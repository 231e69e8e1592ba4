#pragma once

#include "ui/shell/ShellView.h"

// The block-library name dialog as the shell drives it.
class BlockLibNameView : public ShellView
{
public:
    // 5 = cancelled.
    virtual void HideDialog (int result) = 0;
};
