#pragma once

#include "device/protocol/QORSysexMsg.h"
#include "ui/shell/ShellView.h"

// The effect editor as the shell drives it: connection, its process loop, the live broadcasts the
// heartbeat hands on and the shut-down notice.
class EffectEditorView : public ShellView
{
public:
    virtual void UpdateMidiConnection (bool connected) = 0;
    virtual void ProcessLoop() = 0;
    // Whether its process loop has work for the next tick; the heartbeat rests only while none has.
    virtual bool HasPendingWork() const { return false; }
    virtual void UpdateLooperParamValues (const QORSysexMsg::PAYLOAD_LOOPER_STATE& state) = 0;
    virtual bool BroadcastKnob_IsEnabled() const = 0;
    virtual void BroadcastKnob_UpdateValues (const QORSysexMsg::PAYLOAD_BROADCAST_KNOB& knob) = 0;
    // true asks the device to stop broadcasting knob values.
    virtual void BroadcastKnob_UpdateMsgState (bool stop) = 0;
    virtual void ApplicationShuttingDown() = 0;

    // Whether another page was shown.
    virtual bool ToggleNextPageButton (bool next) = 0;
    // The block library of the selected block.
    virtual bool BlockLibrary_HasSelectedEntry() const = 0;
    virtual void BlockLibrary_Save (bool saveAs) = 0;
    virtual void BlockLibrary_RenameSelectedEntry() = 0;
    virtual void BlockLibrary_DeleteSelectedEntry() = 0;
    virtual void BlockLibrary_ShowFolder() = 0;
};
