// Messages: parameters, modifiers, scenes and block states.
#include "device/protocol/QORSysexMsgCodec.h"

using namespace QORSysexMsgCodec;

namespace
{
    // Reply count handed to install for the three series requests in these functions: the
    // parameter dump, the get-all-params request and the modifier dump.
    constexpr int seriesStartReplies = 3; // START, one item, END until START announces the count
    // A MIDI data byte carries 7 bits, so three of them give 21 bits, enough for any 16-bit value;
    // two would stop at 16383.
    constexpr int valueSeptets = 3;
    // Five 7-bit groups give 35 bits, the fewest whole groups that can hold a 32-bit state word.
    constexpr int stateWordSeptets = 5;
    constexpr int statesTrailer = 7; // header (6) + F7: the states message has no checksum byte
    // The one status that Parse_Sysex_Get_Param_Strings accepts as a valid answer without any
    // names.
    constexpr juce::uint8 noValueNamesStatus = 27;

    // The fields a PARAM_SET reply and a PARAM_DUMP item share, under their own table ids.
    void readParamReply (const juce::MidiMessage* message,
                         const SYSEX_MSG_TABLE* table,
                         int knobId,
                         QORSysexMsg::PAYLOAD_PARAM_SET_IN* payload)
    {
        // Neither pointer is tested here: both callers check the payload and the opcode first. Ids
        // 0 to 2 mean the same in both reply tables, so they are fixed.
        payload->effectId = (juce::uint16) field (message, table, 0);
        payload->paramId = (juce::uint16) field (message, table, 1);
        payload->value = (juce::uint16) field (message, table, 2);
        // From here the ids run on from knobId, because the two tables number the tail
        // differently: PARAM_SET_IN uses 4 to 7 and PARAM_DUMP_incoming 3 to 6. The byte offsets
        // agree in both: 13, 14, 16 and 18.
        payload->knobPosition = (juce::uint8) field (message, table, knobId);
        payload->extra1 = (juce::uint16) field (message, table, knobId + 1);
        payload->extra2 = (juce::uint16) field (message, table, knobId + 2);
        // The text row has a byte count of -1, so just its start offset is looked up and the
        // decoder gets no length from the table.
        payload->text = DecodeStringFromBuffer (message, SysExTable_GetIndex (table, knobId + 3));
    }

    // Builds a request whose whole payload is an effect id in field 0 and installs it together
    // with the number of replies to wait for. Each table passed in must have a row with id 0; the
    // ones used here all place it at offset 6 with two bytes.
    bool buildRequestFor (QORMidiMessage* request,
                          const SYSEX_MSG_TABLE* table,
                          juce::uint8 opcode,
                          juce::uint32 effectId,
                          int expectedReplies)
    {
        if (request == nullptr)
            return false;

        PayloadWriter writer (table);
        writer.write (0, effectId);

        juce::MidiMessage message;
        // The && order matters: if the build fails, install is not called and the request is not
        // given a half-made message.
        return writer.build (&message, opcode) && install (request, message, expectedReplies);
    }
} // namespace

//==============================================================================
bool QORSysexMsg::Create_Sysex_Param_Set (juce::MidiMessage* out, const PAYLOAD_PARAM_SET_OUT* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    // The four fields fill 2 + 2 + 3 + 1 = 8 payload bytes, at offsets 6 to 13. The ids passed to
    // write must match the rows of this table, not those of the reply table.
    PayloadWriter writer (g_PARAM_SET_OUT);
    writer.write (0, payload->effectId);
    writer.write (1, payload->paramId);
    writer.write (2, payload->value);
    writer.write (3, payload->operation);
    return writer.build (out, SYSEX_PARAM_SET);
}

// Reads the device's answer to a parameter set. Both checks come before the first write, so the
// payload is unchanged when this returns false.
bool QORSysexMsg::Parse_Sysex_Param_Set (const juce::MidiMessage* message, PAYLOAD_PARAM_SET_IN* payload)
{
    // A STATUS_MSG in place of the reply means the device refused the request.
    if (payload == nullptr || ! isMessage (message, SYSEX_PARAM_SET))
        return false;

    // The knob position has id 4 in this table, since the reply table has no row with id 3.
    readParamReply (message, g_PARAM_SET_IN, 4, payload);
    return true;
}

// Differs from Create_Sysex_Param_Set in sending the value as a float in a five-byte field instead
// of an integer in three bytes, and in having no operation field.
bool QORSysexMsg::Create_Sysex_Set_Param_Direct (juce::MidiMessage* out, const PAYLOAD_SET_PARAM_DIRECT* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_SET_PARAM_DIRECT);
    writer.write (0, payload->effectId);
    writer.write (1, payload->paramId);
    writer.writeFloat (2, payload->value);
    return writer.build (out, SYSEX_SET_PARAM_DIRECT);
}

//==============================================================================
bool QORSysexMsg::Create_Sysex_Param_Dump (QORMidiMessage* request, juce::uint16 effectId)
{
    return buildRequestFor (request, g_PARAM_DUMP_outgoing, SYSEX_PARAM_DUMP, effectId, seriesStartReplies);
}

// Reads one item of a parameter dump. Parse_Completed_Sysex_Param_Dump calls it for each item
// reply; the fields are those of a parameter set reply, but with the knob position under id 3.
bool QORSysexMsg::Parse_Single_Sysex_Param_Dump (const juce::MidiMessage* message, PAYLOAD_PARAM_SET_IN* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_PARAM_DUMP))
        return false;

    readParamReply (message, g_PARAM_DUMP_incoming, 3, payload);
    return true;
}

// Walks the collected replies of a finished dump and appends each item to out in order of arrival.
// The array is not cleared first, and when the result is false it may already hold items from this
// call.
bool QORSysexMsg::Parse_Completed_Sysex_Param_Dump (QORMidiMessage* request, juce::Array<PAYLOAD_PARAM_SET_IN>& out)
{
    if (! isCompleted (request, SYSEX_PARAM_DUMP))
        return false;

    PAYLOAD_MUTLIMSG_START start;
    // Counts just the items added by this call, so anything already in the array does not disturb
    // the comparison with the announced count.
    juce::uint32 items = 0;

    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        request->getReceivedMessage (reply, (unsigned long) i);

        switch (opcodeOf (reply))
        {
            // An item that does not parse is skipped without stopping the loop. It is then missing
            // from the count, which the final comparison notices if START announced a number above
            // zero.
            case SYSEX_PARAM_DUMP:
            {
                PAYLOAD_PARAM_SET_IN item;
                if (Parse_Single_Sysex_Param_Dump (&reply, &item))
                {
                    out.add (item);
                    ++items;
                }
                break;
            }
            case SYSEX_MULTIMSG_START: Parse_Sysex_Multimsg_Start (&reply, &start); break;
            case SYSEX_MULTIMSG_END: break;
            // Any other opcode in the series, a status message included, rejects the whole dump.
            default: return false;
        }
    }

    // An announced count of zero switches the comparison off. Otherwise it must match exactly: 12
    // announced and 11 parsed gives false.
    return start.itemCount == 0 || start.itemCount == items;
}

// Reads the message that opens a series. The item count has two data bytes, so at 7 bits each it
// can reach 16383.
bool QORSysexMsg::Parse_Sysex_Multimsg_Start (const juce::MidiMessage* message, PAYLOAD_MUTLIMSG_START* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_MULTIMSG_START))
        return false;

    payload->first = field (message, g_MULTIMSG_START, 0);
    payload->itemCount = field (message, g_MULTIMSG_START, 1);
    return true;
}

// The end marker is recognised by its opcode; no payload is read from it.
bool QORSysexMsg::Parse_Sysex_Multimsg_End (const juce::MidiMessage* message)
{
    return isMessage (message, SYSEX_MULTIMSG_END);
}

//==============================================================================
bool QORSysexMsg::Create_Sysex_Get_All_Params (QORMidiMessage* request, const PAYLOAD_GET_ALL_PARAMS* payload)
{
    // The payload must be tested here because its effectId is read to make the call below. A null
    // request is left to buildRequestFor.
    if (payload == nullptr)
        return false;

    return buildRequestFor (request, g_GET_ALL_PARAMS, SYSEX_GET_ALL_PARAMS, payload->effectId, seriesStartReplies);
}

// Assembles the answer from EFFECT_START, one or more EFFECT_DATA and EFFECT_END. Values are
// appended and the closing check measures the whole vector, so payload->values has to be empty on
// entry. On false the payload may be partly filled.
bool QORSysexMsg::Parse_Sysex_Get_All_Params (QORMidiMessage* request, PAYLOAD_GET_ALL_PARAMS* payload)
{
    if (payload == nullptr || ! isCompleted (request, SYSEX_GET_ALL_PARAMS))
        return false;

    // Kept outside the loop because the count arrives with EFFECT_START but can be compared only
    // after the data messages have been joined.
    juce::uint32 announced = 0;

    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        request->getReceivedMessage (reply, (unsigned long) i);

        switch (opcodeOf (reply))
        {
            case SYSEX_EFFECT_START:
            {
                PAYLOAD_EFFECT_START start;
                // Unlike an item in the parameter dump, a start or data message that does not
                // parse ends the whole parse here.
                if (! Parse_Sysex_Effect_Start (&reply, &start))
                    return false;

                payload->effectId = start.effectId;
                payload->flag0 = start.flag0;
                payload->flag1 = start.flag1;
                payload->flag2 = start.flag2;
                payload->globalBlock = start.globalBlock;
                announced = start.count;
                break;
            }
            case SYSEX_EFFECT_DATA:
            {
                PAYLOAD_EFFECT_DATA data;
                if (! Parse_Sysex_Effect_Data (&reply, &data))
                    return false;

                // Chunks are joined in order of arrival. data.count was set by the successful
                // parse above, so entries of the chunk beyond it are not copied.
                payload->values.insert (payload->values.end(), data.values, data.values + data.count);
                break;
            }
            case SYSEX_EFFECT_END: break;
            default: return false;
        }
    }

    // The announced count is held in 16 bits, so the size is cut to the same range first: 300
    // stays 300, while 65546 would compare as 10.
    return (payload->values.size() % 65536) == announced;
}

// Sends the packed flags as they stand. flag0, flag1, flag2 and globalBlock are not looked at, so
// a caller who changes one of those must also change flags.
bool QORSysexMsg::Create_Sysex_Effect_Start (juce::MidiMessage* out, const PAYLOAD_EFFECT_START* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_EFFECT_START);
    writer.write (0, payload->effectId);
    writer.write (1, payload->count);
    writer.write (2, payload->flags);
    return writer.build (out, SYSEX_EFFECT_START);
}

bool QORSysexMsg::Parse_Sysex_Effect_Start (const juce::MidiMessage* message, PAYLOAD_EFFECT_START* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_EFFECT_START))
        return false;

    payload->effectId = (juce::uint16) field (message, g_EFFECT_START, 0);
    payload->count = (juce::uint16) field (message, g_EFFECT_START, 1);
    // The packed byte is kept next to its unpacked parts. With flags 0x2D, bits 0 and 2 set flag0
    // and flag2, bit 1 leaves flag1 false, and globalBlock becomes (0x2D >> 4) | 0x08 = 2 | 8 =
    // 10.
    payload->flags = (juce::uint8) field (message, g_EFFECT_START, 2);
    payload->flag0 = (payload->flags & 0x01) != 0;
    payload->flag1 = (payload->flags & 0x02) != 0;
    payload->flag2 = (payload->flags & 0x04) != 0;
    // Flag bits 4-6 carry the number's bits 0-2; flag bit 3 stays its bit 3.
    payload->globalBlock = (juce::uint8) ((payload->flags >> 4) | (payload->flags & 0x08));
    return true;
}

// Reads one chunk of values. The message states its own number of values in field 0, and that many
// three-byte groups are read from the offset of field 1.
bool QORSysexMsg::Parse_Sysex_Effect_Data (const juce::MidiMessage* message, PAYLOAD_EFFECT_DATA* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_EFFECT_DATA))
        return false;

    const auto count = field (message, g_EFFECT_DATA, 0);
    const int index = SysExTable_GetIndex (g_EFFECT_DATA, 1);

    // The count comes from the message, so it is bounded before it is cast to int and before
    // readFields fills payload->values. Swapping the two tests would let an oversized count reach
    // the read.
    if (count > (juce::uint32) patchDataValues
        || ! readFields (message, index, (int) count, valueSeptets, payload->values))
        return false;

    // Set last, so a chunk that was refused does not report a new count.
    payload->count = count;
    return true;
}

bool QORSysexMsg::Parse_Sysex_Effect_End (const juce::MidiMessage* message)
{
    return isMessage (message, SYSEX_EFFECT_END);
}

//==============================================================================
bool QORSysexMsg::Create_Sysex_Get_Param_Info (juce::MidiMessage* out, const PAYLOAD_GET_PARAM_INFO* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_GET_PARAM_INFO_Outgoing);
    writer.write (0, payload->effectId);
    writer.write (1, payload->paramId);
    return writer.build (out, SYSEX_GET_PARAM_INFO);
}

// The reply carries neither the effect id nor the parameter id: its table starts at id 2. Both
// members keep what the caller put there, so the caller has to know which request the reply
// belongs to.
bool QORSysexMsg::Parse_Sysex_Get_Param_Info (const juce::MidiMessage* message, PAYLOAD_GET_PARAM_INFO* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_GET_PARAM_INFO))
        return false;

    // Five fields of five bytes follow each other from offset 6. This one is an integer turned
    // into a signed number; the other four are read as floats.
    payload->info = (juce::int32) field (message, g_GET_PARAM_INFO_Incoming, 2);
    payload->minimum = floatField (message, g_GET_PARAM_INFO_Incoming, 3);
    payload->maximum = floatField (message, g_GET_PARAM_INFO_Incoming, 4);
    payload->multiplier = floatField (message, g_GET_PARAM_INFO_Incoming, 5);
    payload->fourth = floatField (message, g_GET_PARAM_INFO_Incoming, 6);
    return true;
}

bool QORSysexMsg::Create_Sysex_Get_Param_Strings (juce::MidiMessage* out, const PAYLOAD_GET_PARAM_STRINGS* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_GET_PARAM_STRINGS_Outgoing);
    writer.write (0, payload->effectId);
    writer.write (1, payload->paramId);
    return writer.build (out, SYSEX_GET_PARAM_STRINGS);
}

// Accepts two kinds of answer: the list of names, or a status message with noValueNamesStatus. The
// second returns true and adds nothing to names.
bool QORSysexMsg::Parse_Sysex_Get_Param_Strings (const juce::MidiMessage* message, PAYLOAD_GET_PARAM_STRINGS* payload)
{
    if (payload == nullptr || message == nullptr)
        return false;

    if (isMessage (message, SYSEX_STATUS_MSG))
    {
        PAYLOAD_STATUSMSG status;
        return Parse_Sysex_Status_Msg (message, &status) && status.status == noValueNamesStatus;
    }

    if (! isMessage (message, SYSEX_GET_PARAM_STRINGS))
        return false;

    const auto* bytes = message->getRawData();
    // Leaves out the last two bytes, the checksum and F7. In a 20-byte message they sit at 18 and
    // 19, so end is 18 and the scan stops after byte 17.
    const int end = message->getRawDataSize() - 2;

    // The loop has no step of its own because the body moves i past each text. With "Off" at 6 to
    // 8 and its zero at 9, the next text starts at 10.
    for (int i = SysExTable_GetIndex (g_GET_PARAM_STRINGS_Incoming, 2); i < end;)
    {
        const auto text = DecodeStringFromBuffer (message, i);
        // Empty texts are not stored, so an index into names counts the non-empty ones.
        if (text.isNotEmpty())
            payload->names.push_back (text);

        // The end of the text is searched for in the raw bytes rather than taken from the length
        // of the decoded string. The test against end stops a text that lacks a terminator.
        while (i < end && bytes[i] != 0)
            ++i;
        ++i; // past the terminator
    }

    return true;
}

//==============================================================================
bool QORSysexMsg::Create_Sysex_Modifier_Set (juce::MidiMessage* out, const PAYLOAD_MODIFIER_SET* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    // Compared with a parameter set, the setting index is an extra two-byte field, which moves the
    // value from offset 10 to 12.
    PayloadWriter writer (g_MODIFIER_SET);
    writer.write (0, payload->effectId);
    writer.write (1, payload->paramId);
    writer.write (2, payload->settingIndex);
    writer.write (3, payload->value);
    writer.write (4, payload->operation);
    return writer.build (out, SYSEX_MODIFIER_SET);
}

bool QORSysexMsg::Parse_Sysex_Modifier_Set (const juce::MidiMessage* message, PAYLOAD_MODIFIER_SET_IN* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_MODIFIER_SET))
        return false;

    payload->effectId = (juce::uint16) field (message, g_MODIFIER_SET_incoming, 0);
    payload->paramId = (juce::uint16) field (message, g_MODIFIER_SET_incoming, 1);
    payload->settingIndex = (juce::uint16) field (message, g_MODIFIER_SET_incoming, 2);
    payload->value = (juce::uint16) field (message, g_MODIFIER_SET_incoming, 3);
    // The text has id 5. The reply has no row with id 4, which in the request is the operation,
    // and the text starts at offset 15, where the request has that operation.
    payload->text = DecodeStringFromBuffer (message, SysExTable_GetIndex (g_MODIFIER_SET_incoming, 5));
    return true;
}

bool QORSysexMsg::Create_Sysex_Set_ModParam_Direct (juce::MidiMessage* out, const PAYLOAD_SET_MODPARAM_DIRECT* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_SET_MODPARAM_DIRECT);
    writer.write (0, payload->effectId);
    writer.write (1, payload->paramId);
    writer.write (2, payload->settingIndex);
    writer.writeFloat (3, payload->value);
    return writer.build (out, SYSEX_SET_MODPARAM_DIRECT);
}

// Writes a message of variable length: effect id, number of values, then the values themselves.
bool QORSysexMsg::Create_Sysex_Modifier (juce::MidiMessage* out, const PAYLOAD_MODIFIER* payload)
{
    // The count is checked along with the pointers because the loop below uses it to index
    // payload->values.
    if (out == nullptr || payload == nullptr || payload->count > (juce::uint32) maxModifierValues)
        return false;

    PayloadWriter writer (g_MODIFIER, 2);
    writer.write (0, payload->effectId);
    writer.write (1, payload->count);
    for (juce::uint32 i = 0; i < payload->count; ++i)
        writer.write (2, payload->values[i]);

    // Field 2 is written once per value, so the length depends on the count: four values make 2 +
    // 1 + 4 * 3 = 15 payload bytes. The table describes just one value, which is why
    // writer.written() is passed along.
    return writer.build (out, SYSEX_MODIFIER, writer.written());
}

// Accepts a modifier message or a status message with status 0. In the second case it returns true
// without touching the payload, so true alone does not mean that values were read.
bool QORSysexMsg::Parse_Sysex_Modifier (const juce::MidiMessage* message, PAYLOAD_MODIFIER* payload)
{
    if (payload == nullptr || message == nullptr)
        return false;

    if (isMessage (message, SYSEX_STATUS_MSG))
    {
        PAYLOAD_STATUSMSG status;
        return Parse_Sysex_Status_Msg (message, &status) && status.status == 0;
    }

    if (! isMessage (message, SYSEX_MODIFIER))
        return false;

    const auto count = field (message, g_MODIFIER, 1);
    const int index = SysExTable_GetIndex (g_MODIFIER, 2);
    const int width = SysExTable_GetByteCount (g_MODIFIER, 2);

    // The limit is tested first, so an oversized count from the message does not reach readFields.
    // The width comes from the table and is three bytes per value.
    if (count > (juce::uint32) maxModifierValues || ! readFields (message, index, (int) count, width, payload->values))
        return false;

    // The effect id and count are stored once the values have been read, so a refused message
    // changes neither.
    payload->effectId = field (message, g_MODIFIER, 0);
    payload->count = count;
    return true;
}

bool QORSysexMsg::Create_Sysex_Modifier_Dump (QORMidiMessage* request, juce::uint16 effectId)
{
    return buildRequestFor (request, g_MODIFIER_DUMP, SYSEX_MODIFIER_DUMP, effectId, seriesStartReplies);
}

// Collects the modifiers of a finished dump into consecutive entries of payload->modifiers. The
// number filled is not handed back to the caller.
bool QORSysexMsg::Parse_Sysex_Modifier_Dump (QORMidiMessage* request, PAYLOAD_MODIFIER_DUMP* payload)
{
    if (payload == nullptr || ! isCompleted (request, SYSEX_MODIFIER_DUMP))
        return false;

    int used = 0;

    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        request->getReceivedMessage (reply, (unsigned long) i);

        switch (opcodeOf (reply))
        {
            case SYSEX_MODIFIER:
                // More modifiers than the record holds: fail rather than silently drop one.
                if (used == maxDumpModifiers)
                    return false;

                // used moves on after a successful parse, so the entry of a modifier that did not
                // parse is taken by the next one.
                if (Parse_Sysex_Modifier (&reply, &payload->modifiers[used]))
                    ++used;
                break;
            case SYSEX_MULTIMSG_START:
            case SYSEX_MULTIMSG_END: break;
            default: return false;
        }
    }

    return true;
}

bool QORSysexMsg::Create_Sysex_Get_Modifier_Info (juce::MidiMessage* out, const PAYLOAD_GET_MODIFIER_INFO* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_GET_MODIFIER_INFO_Outgoing);
    writer.write (0, payload->modifierId);
    return writer.build (out, SYSEX_GET_MODIFIER_INFO);
}

// Overwrites modifierId with the one in the reply, so the payload used for the request can be
// reused here and shows which modifier was answered for.
bool QORSysexMsg::Parse_Sysex_Get_Modifier_Info (const juce::MidiMessage* message, PAYLOAD_GET_MODIFIER_INFO* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_GET_MODIFIER_INFO))
        return false;

    payload->modifierId = (juce::uint16) field (message, g_GET_MODIFIER_INFO_Incoming, 0);
    payload->source = (juce::uint16) field (message, g_GET_MODIFIER_INFO_Incoming, 1);
    payload->effectId = (juce::uint16) field (message, g_GET_MODIFIER_INFO_Incoming, 2);
    payload->paramId = (juce::uint16) field (message, g_GET_MODIFIER_INFO_Incoming, 3);
    return true;
}

//==============================================================================
bool QORSysexMsg::Create_Sysex_Xy (juce::MidiMessage* out, const PAYLOAD_XY* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_XY_Outgoing);
    writer.write (0, payload->effectId);
    writer.write (1, payload->state);
    writer.write (2, payload->flag);
    return writer.build (out, SYSEX_XY);
}

bool QORSysexMsg::Parse_Sysex_Xy (const juce::MidiMessage* message, PAYLOAD_XY* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_XY))
        return false;

    // The reply table has no row for flag, so that member keeps its earlier value.
    payload->effectId = (juce::uint16) field (message, g_XY_Incoming, 0);
    payload->state = (juce::uint8) field (message, g_XY_Incoming, 1);
    return true;
}

bool QORSysexMsg::Create_Sysex_Set_Scene (juce::MidiMessage* out, const PAYLOAD_SET_SCENE* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_SET_SCENE);
    writer.write (0, (juce::uint32) payload->scene);
    return writer.build (out, SYSEX_SET_SCENE);
}

bool QORSysexMsg::Parse_Sysex_Set_Scene (const juce::MidiMessage* message, PAYLOAD_SET_SCENE* payload)
{
    // The only parser here that also asks hasFields. Parse_Sysex_Query_States relies on a false
    // result to reject an unreadable scene, so the test must come before the write.
    if (payload == nullptr || ! isMessage (message, SYSEX_SET_SCENE) || ! hasFields (message, g_SET_SCENE))
        return false;

    payload->scene = (juce::int32) field (message, g_SET_SCENE, 0);
    return true;
}

// Installs the request with two expected replies. The chain stops at the first failure, so nothing
// is installed if the request is null or the empty message cannot be built.
bool QORSysexMsg::Create_Sysex_Query_States (QORMidiMessage* request)
{
    juce::MidiMessage message;
    // The states message and a SET_SCENE with the current scene.
    return request != nullptr && buildEmpty (&message, SYSEX_QUERY_STATES) && install (request, message, 2);
}

// Sorts the replies by opcode, so the states and the scene may arrive in either order.
bool QORSysexMsg::Parse_Sysex_Query_States (QORMidiMessage* request,
                                            PAYLOAD_QUERY_STATES* states,
                                            PAYLOAD_SET_SCENE* scene)
{
    if (states == nullptr || scene == nullptr || ! isCompleted (request, SYSEX_QUERY_STATES))
        return false;

    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        request->getReceivedMessage (reply, (unsigned long) i);

        if (! reply.isSysEx())
            return false;

        const int opcode = opcodeOf (reply);
        // A sysex reply for which opcodeOf yields a negative value is passed over, while a reply
        // that is not sysex or has another opcode fails the whole parse.
        if (opcode < 0)
            continue;

        if (opcode == SYSEX_QUERY_STATES)
        {
            // Cleared so that the list holds the words of this message alone and not those of an
            // earlier query.
            states->states.clear();

            const int size = reply.getRawDataSize();
            // What remains after the header and F7 must be whole five-byte words. A 17-byte
            // message leaves 10 bytes, so two words; 18 bytes leave 11 and are refused.
            if ((size - statesTrailer) % stateWordSeptets != 0)
                return false;

            // No checksum byte: the words run up to the F7.
            const int first = SysExTable_GetIndex (g_QUERY_STATES, 0);
            // A word may end right before F7 but not include it. With 17 bytes the words start at
            // 6 and 11; the next would start at 16, which is F7 itself.
            for (int index = first; index + stateWordSeptets <= size - 1; index += stateWordSeptets)
            {
                const auto word = DecodeIntegerFromBytes (reply.getRawData(), size - 1, index, stateWordSeptets);
                EFFECT_STATE state;
                // The word is split with its highest byte first, so 0x01020304 gives the bytes 1,
                // 2, 3, 4.
                state.bytes[0] = (juce::uint8) (word >> 24);
                state.bytes[1] = (juce::uint8) (word >> 16);
                state.bytes[2] = (juce::uint8) (word >> 8);
                state.bytes[3] = (juce::uint8) word;
                states->states.push_back (state);
            }
        }
        else if (opcode == SYSEX_SET_SCENE)
        {
            // A scene that does not read leaves the states unread too, rather than the scene the one before.
            if (! Parse_Sysex_Set_Scene (&reply, scene))
                return false;
        }
        else
        {
            return false;
        }
    }

    return true;
}
