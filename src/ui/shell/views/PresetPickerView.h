#pragma once

#include "ui/shell/ShellView.h"

// The full-window preset picker as the shell drives it.
class PresetPickerView : public ShellView
{
public:
    virtual void HidePickerList() = 0;
};
