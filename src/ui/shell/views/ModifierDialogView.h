#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "ui/shell/ShellView.h"

// The modifier dialog as the shell drives it.
class ModifierDialogView : public ShellView
{
public:
    virtual void ProcessLoop() = 0;
    virtual void BroadcastLfo_UpdateValue (const QORSysexMsg::PAYLOAD_BROADCAST_MODIFIER& modifier) = 0;
    virtual void HideModifierDlg() = 0;
};
