#pragma once

#include "ui/shell/ShellView.h"

// The preset-exchange window as the shell drives it: a window of its own on the desktop, not a child
// of the content.
class ExchangeWindowView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    // Closes the window as its close button does.
    virtual void CloseAsByButton() = 0;
};
