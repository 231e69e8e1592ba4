#pragma once

#include "ui/shell/ShellView.h"

// The routing-grid editor as the shell drives it.
class GridEditorView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    virtual void ProcessLoop() = 0;
};
