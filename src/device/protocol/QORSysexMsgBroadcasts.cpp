// Messages: device broadcasts and controller events.
#include "device/protocol/QORSysexMsgCodec.h"

using namespace QORSysexMsgCodec;

namespace
{
    // Knob broadcasts carry no count, so the parser divides the body length by this size to find
    // how many knobs were reported, and steps through them by it.
    constexpr int knobTripleSize = 3; // parameter identifier (2) + position (1)

    // A STATUS_MSG carrying `0` acknowledges a switch request: the caller clears its record.
    // Returns -1 when the message is no STATUS_MSG, else its status code.
    int statusCodeOf (const juce::MidiMessage* message)
    {
        QORSysexMsg::PAYLOAD_STATUSMSG status;
        if (! QORSysexMsg::Parse_Sysex_Status_Msg (message, &status))
            return -1;

        return status.status;
    }
} // namespace

bool QORSysexMsg::Parse_Sysex_Tuner (const juce::MidiMessage* message, PAYLOAD_TUNER* payload)
{
    // The opcode check comes before the field reads because they dereference the message. Fields
    // past the end of a short message read as 0 instead of failing the call.
    if (payload == nullptr || ! isMessage (message, SYSEX_TUNER))
        return false;

    payload->note = (juce::int32) field (message, g_TUNER, 0);
    payload->string = (juce::int32) field (message, g_TUNER, 1);
    payload->deviation = (juce::int32) field (message, g_TUNER, 2);
    return true;
}

bool QORSysexMsg::Create_Sysex_Looper_State (juce::MidiMessage* out, const PAYLOAD_LOOPER* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_LOOPER_STATE_Outgoing);
    writer.write (0, payload->enable);
    return writer.build (out, SYSEX_LOOPER_STATE);
}

// Two replies are accepted: a STATUS_MSG with code 0, which resets the whole record, or a looper
// state message, which fills `state` and `second`. A nonzero status code returns false and leaves
// the record as it was.
bool QORSysexMsg::Parse_Sysex_Looper_State (const juce::MidiMessage* message, PAYLOAD_LOOPER_STATE* payload)
{
    if (payload == nullptr || message == nullptr)
        return false;

    if (isMessage (message, SYSEX_STATUS_MSG))
    {
        if (statusCodeOf (message) != 0)
            return false;

        *payload = {};
        return true;
    }

    if (! isMessage (message, SYSEX_LOOPER_STATE))
        return false;

    payload->state = (juce::uint8) field (message, g_LOOPER_STATE, 1);
    payload->second = (juce::uint8) field (message, g_LOOPER_STATE, 2);
    return true;
}

bool QORSysexMsg::Create_Sysex_Broadcast_Knob (juce::MidiMessage* out, const PAYLOAD_BROADCAST_KNOB* payload)
{
    // A count of 0 is valid and builds a message holding just the count. The upper limit keeps the
    // loop below from reading past the identifiers in the record.
    if (out == nullptr || payload == nullptr || payload->count > maxBroadcastKnobs)
        return false;

    // Naming field 1 as the start of the list lets the loop write that field repeatedly. With a
    // one-byte count and two-byte identifiers, for example, the writer accepts offsets 1, 3, 5 and
    // so on.
    PayloadWriter writer (g_BROADCAST_KNOB_outgoing, 1);
    writer.write (0, payload->count);
    for (int i = 0; i < payload->count; ++i)
        writer.write (1, payload->paramIds[i]);

    // The length is what was written, not the buffer size, which starts with room for one list
    // item. With a count of 0 the whole buffer would also send a zero identifier.
    return writer.build (out, SYSEX_BROADCAST_KNOB, writer.written());
}

bool QORSysexMsg::Parse_Sysex_Broadcast_Knob (const juce::MidiMessage* message, PAYLOAD_BROADCAST_KNOB* payload)
{
    if (message == nullptr || payload == nullptr)
        return false;

    *payload = {};

    if (opcodeOf (*message) < 0)
        return false;

    if (isMessage (message, SYSEX_STATUS_MSG))
        return statusCodeOf (message) == 0;

    if (! isMessage (message, SYSEX_BROADCAST_KNOB))
        return false;

    // The payload must consist of whole triples. A 14-byte message leaves 6 bytes, so two knobs;
    // 15 bytes leave 7 and are refused. An 8-byte message has an empty body and succeeds with a
    // count of 0.
    const int body = message->getRawDataSize() - frameOverhead;
    if (body < 0 || body % knobTripleSize != 0)
        return false;

    const int idIndex = SysExTable_GetIndex (g_BROADCAST_KNOB_incoming, 1);
    const int idWidth = SysExTable_GetByteCount (g_BROADCAST_KNOB_incoming, 1);
    const int positionIndex = SysExTable_GetIndex (g_BROADCAST_KNOB_incoming, 2);
    const int positionWidth = SysExTable_GetByteCount (g_BROADCAST_KNOB_incoming, 2);

    // The record has room for 16; the editor never asks for more, so later triples are passed over.
    const int triples = juce::jmin (body / knobTripleSize, (int) maxBroadcastKnobs);
    for (int i = 0; i < triples; ++i)
    {
        // The table describes the first triple, so later ones are reached by adding whole triples
        // to its offsets. For i = 2 the stride is 6 bytes.
        const int stride = i * knobTripleSize;
        payload->paramIds[i] = (juce::uint16) DecodeIntegerFromBuffer (message, idIndex + stride, idWidth);
        payload->positions[i] = (juce::uint8) DecodeIntegerFromBuffer (message, positionIndex + stride, positionWidth);
        ++payload->count;
    }

    return true;
}

bool QORSysexMsg::Create_Sysex_Broadcast_Modifier (juce::MidiMessage* out, const PAYLOAD_BROADCAST_MODIFIER* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_BROADCAST_MODIFIER_outgoing);
    writer.write (0, payload->enable);
    writer.write (1, payload->index);
    return writer.build (out, SYSEX_BROADCAST_MODIFIER);
}

// A STATUS_MSG with code 0 zeroes both members. A modifier broadcast sets `value` alone, so
// `index` keeps what the caller's record already held.
bool QORSysexMsg::Parse_Sysex_Broadcast_Modifier (const juce::MidiMessage* message, PAYLOAD_BROADCAST_MODIFIER* payload)
{
    if (payload == nullptr || message == nullptr)
        return false;

    if (isMessage (message, SYSEX_STATUS_MSG))
    {
        if (statusCodeOf (message) != 0)
            return false;

        payload->index = 0;
        payload->value = 0;
        return true;
    }

    if (! isMessage (message, SYSEX_BROADCAST_MODIFIER))
        return false;

    payload->value = (juce::uint8) field (message, g_BROADCAST_MODIFIER_incoming, 2);
    return true;
}

bool QORSysexMsg::Create_Midi_ControllerEvent (QORMidiMessage* request, int channel, int controller, int value)
{
    // Out-of-range numbers would change the status byte or spill into the next data byte.
    if (request == nullptr || channel < 1 || channel > 16 || controller < 0 || controller > 127 || value < 0
        || value > 127)
        return false;

    // Channels count from 1 here, as JUCE expects: channel 1, controller 7, value 100 becomes the
    // bytes B0 07 64. The final 0 sets the request to expect no replies.
    return install (request, juce::MidiMessage::controllerEvent (channel, controller, value), 0);
}
