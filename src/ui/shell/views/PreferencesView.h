#pragma once

#include "ui/shell/ShellView.h"

// The preferences dialog as the shell drives it.
class PreferencesView : public ShellView
{
public:
    // Refreshes the connection display; the value itself is not used.
    virtual void UpdateMidiConnection (bool connected) = 0;
    virtual void HidePreferences() = 0;
    virtual void DisplayPreferences() = 0;
};
