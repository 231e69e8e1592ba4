#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "ui/shell/ShellView.h"

// The front-panel strip as the shell drives it: connection, LEDs, its process loop and its menus.
class StripView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    virtual void SetMidiInLED (bool on) = 0;
    virtual void SetMidiOutLED (bool on) = 0;
    virtual void SetTempoLED (bool on) = 0;
    virtual void SetEditLED (bool on) = 0;
    // One step of its periodic work, inside the heartbeat.
    virtual void ProcessLoop() = 0;
    // Whether its process loop has work for the next tick; the heartbeat rests only while none has.
    virtual bool HasPendingWork() const { return false; }
    // -1 rebuilds every menu.
    virtual void UpdateMenu (int menu) = 0;

    // The inline preset-name and bank/preset-number editors.
    virtual bool IsPresetNameBeingEdited() const = 0;
    virtual void DisplayPresetNameEditBox() = 0;
    virtual void DisplayBankNumberEditBox() = 0;
    virtual void CloseEditWindows() = 0;
    // Asks where a pending preset-cabinet bundle goes.
    virtual void DisplaySavePresetBundleDlg() = 0;
};
