// The effect editor's own requests to the device (controllers, the looper-state switch, the knob broadcast
// list) and the X/Y toggle's menu.

#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/effect/LiveValueRules.h"

#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORMidiMessage.h"
#include "device/protocol/QORMidiProcessing.h"
#include "device/sequencing/PresetManager.h"
#include "ui/shell/ShellWindow.h"
#include "ui/toolkit/QORPopupMenu.h"
#include "ui/toolkit/menus/PopupMenuPresenter.h"
#include "ui/toolkit/widgets/XYToggleComponent.h"

namespace
{
    constexpr unsigned int requestTimeoutMs = 3000;
    // Completed requests are matched to their reply handlers by these opcodes.
    constexpr juce::uint8 opcodeBroadcastKnob = 0x38, opcodeLooperState = 0x23;
} // namespace

QORMidiProcessing* EffectEditorContent::Engine() const
{
    // The program's engine exists long before its window can show the editor.
    return m_services.engine != nullptr ? m_services.engine : QORMidiProcessing::getInstance();
}

QORMidiMessage* EffectEditorContent::Enqueue (std::unique_ptr<QORMidiMessage> request)
{
    // m_requests owns the request while the engine works with the raw pointer. The returned
    // pointer is borrowed too: it dies when ProcessCompletedMessages removes the request, so
    // callers must not keep it beyond that.
    auto* engine = Engine();
    if (engine == nullptr)
        return nullptr;

    // Taken before the move, which leaves the unique_ptr empty.
    auto* sent = request.get();
    m_requests.push_back (std::move (request));
    if (! engine->EnqueueOutgoingMessage (sent))
    {
        // The request was added last, so this destroys exactly the one the engine refused.
        m_requests.pop_back();
        return nullptr;
    }
    return sent;
}

// The engine may still hold a request when the editor goes: one it cannot take back is left to it rather
// than deleted under it.
void EffectEditorContent::ReleaseRequests()
{
    auto* engine = Engine();
    for (auto& request : m_requests)
    {
        if (engine != nullptr)
            engine->WithdrawOutgoingMessage (request.get());
        // Checked after the withdrawal, since only then does a pending state mean the engine still
        // has it. Releasing empties the unique_ptr, so clear() deletes just the others.
        if (request->GetMessageState() == eQORMsgState_Pending)
            (void) request.release();
    }
    m_requests.clear();
}

QORMidiMessage* EffectEditorContent::SendControllerMsg (int controller, int value)
{
    auto* settings = m_services.sources.settings;
    if (settings == nullptr || Engine() == nullptr)
        return nullptr;

    // Null means nothing was queued, whether building the event or queueing it failed.
    auto request = std::make_unique<QORMidiMessage> (requestTimeoutMs);
    if (! QORSysexMsg::Create_Midi_ControllerEvent (request.get(), settings->runtimeValue1, controller, value))
        return nullptr;
    return Enqueue (std::move (request));
}

QORMidiMessage* EffectEditorContent::EnableLooperStateBroadcast (bool on)
{
    // Recorded before the connection test, so the field holds the wanted state even when no
    // message can be sent.
    m_looperBroadcast = on;
    auto* engine = Engine();
    if (engine == nullptr || ! engine->QueryMidiConnections())
        return nullptr;

    QORSysexMsg::PAYLOAD_LOOPER payload;
    payload.enable = on ? 1 : 0;
    juce::MidiMessage message;
    if (! QORSysexMsg::Create_Sysex_Looper_State (&message, &payload))
        return nullptr;
    return Enqueue (std::make_unique<QORMidiMessage> (message, requestTimeoutMs));
}

QORMidiMessage* EffectEditorContent::BroadcastKnob_SendMsg (const QORSysexMsg::PAYLOAD_BROADCAST_KNOB& list)
{
    // A list with entries counts as broadcasting, an empty one as off.
    // BroadcastKnob_UpdateMsgState relies on this to know whether an empty list still has to be
    // sent.
    m_knobBroadcast = list.count != 0;
    auto* engine = Engine();
    if (engine == nullptr || ! engine->QueryMidiConnections())
        return nullptr;

    juce::MidiMessage message;
    if (! QORSysexMsg::Create_Sysex_Broadcast_Knob (&message, &list))
        return nullptr;
    return Enqueue (std::make_unique<QORMidiMessage> (message, requestTimeoutMs));
}

void EffectEditorContent::ProcessLoop()
{
    ProcessCompletedMessages();
}

// At most one request leaves per tick, and only from the front.
void EffectEditorContent::ProcessCompletedMessages()
{
    if (m_requests.empty())
        return;

    // A pending front request holds back those behind it, even finished ones, so replies are
    // handled in the order the requests were queued.
    auto* request = m_requests.front().get();
    const auto state = request->GetMessageState();
    if (state == eQORMsgState_Pending)
        return;

    // A request that ended in some other state is dropped without touching the displayed values.
    if (state == eQORMsgState_Complete)
    {
        const auto opcode = request->getSentMessageOpcode();
        if (opcode == opcodeBroadcastKnob)
            ProcessBroadcastKnob (request);
        else if (opcode == opcodeLooperState)
            ProcessLooperState (request);
    }
    // Destroys the request, so it must follow the handlers, which read the reply from it.
    m_requests.pop_front();
}

void EffectEditorContent::ProcessBroadcastKnob (QORMidiMessage* request)
{
    // Without a readable reply the knobs keep their present values.
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_BROADCAST_KNOB knob;
    if (request != nullptr && request->getReceivedMessage (reply, 0)
        && QORSysexMsg::Parse_Sysex_Broadcast_Knob (&reply, &knob))
        BroadcastKnob_UpdateValues (knob);
}

void EffectEditorContent::ProcessLooperState (QORMidiMessage* request)
{
    juce::MidiMessage reply;
    QORSysexMsg::PAYLOAD_LOOPER_STATE state;
    if (request != nullptr && request->getReceivedMessage (reply, 0)
        && QORSysexMsg::Parse_Sysex_Looper_State (&reply, &state))
        UpdateLooperParamValues (state);
}

void EffectEditorContent::BroadcastKnob_UpdateMsgState (bool off)
{
    // Switching off sends the list with no ids in it. Otherwise it collects the parameters whose
    // widgets report a modifier.
    QORSysexMsg::PAYLOAD_BROADCAST_KNOB list;
    if (! off)
    {
        juce::Array<QOREffectParam*> widgets;
        // The sequencer's controls go in first, so when there are more candidates than places, the
        // editor's own widgets are the ones left out.
        if (m_peers->IsSequencerDialogVisible())
            widgets = m_peers->SequencerControls (m_shownEffect, QOREffectParam::noParameter);
        widgets.addArray (m_widgets);
        for (auto* widget : widgets)
        {
            // Keeps the index below within paramIds.
            if (list.count == QORSysexMsg::maxBroadcastKnobs)
                break;
            if (widget != nullptr && widget->GetModifierState())
                list.paramIds[list.count++] = widget->GetParameterId();
        }
        // With no modifiers and no broadcast running there is nothing to say. If the last list had
        // two ids, one empty list still goes out to end it; that clears m_knobBroadcast, and later
        // calls stop here.
        if (list.count == 0 && ! m_knobBroadcast)
            return;
    }
    BroadcastKnob_SendMsg (list);
}

//==============================================================================
void EffectEditorContent::HandleXyToggleContextMenu()
{
    if (m_xyToggle == nullptr)
        return;

    std::unique_ptr<juce::PopupMenu> menu (QORPopupMenu_Create (m_peers->XyMenuRows(), m_window.GetCommandManager()));
    // An empty menu stands in when none could be built, so the clipboard header below can still be
    // shown.
    if (menu == nullptr)
        menu = std::make_unique<juce::PopupMenu>();

    // Stays empty without a preset manager, and the header is then built from the empty text.
    juce::String clipboard;
    if (m_services.presets != nullptr)
        m_services.presets->XYClipboard_GetString (clipboard);
    menu->addSeparator();
    menu->addSectionHeader (LiveValueRules::ClipboardHeader (clipboard));

    // Command items run their commands themselves.
    PopupMenuPresenter::get().Show (*menu, juce::PopupMenu::Options().withTargetComponent (m_xyToggle.get()),
                                    [] (int) {});
}
