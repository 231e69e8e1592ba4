// Messages: grid, block placement, graphs, footswitch and layout tables.
#include "device/protocol/QORSysexMsgCodec.h"

using namespace QORSysexMsgCodec;

namespace
{
    constexpr int gridPairSize = 4; // effect identifier (2) + connection word (2)
    // Whole frame length that readGraph insists on; a graph reply of another length is rejected
    // before a value is decoded.
    constexpr int graphMessageSize = 264;
    // Divides the table's field size in readGraph and bounds its loop, so payload->values needs
    // room for 128 entries.
    constexpr int graphValues = 128;
    constexpr int footswitchEntrySize = 6;
    constexpr int maxFootswitchEntries = 127; // the entry count travels in one septet
    constexpr juce::uint16 allLayoutParams = 127;

    // Shared by both graph parsers, which differ only in opcode and table. All checks come before
    // the first store, so a rejected message leaves the payload as it was.
    bool readGraph (const juce::MidiMessage* message,
                    juce::uint8 opcode,
                    const SYSEX_MSG_TABLE* table,
                    QORSysexMsg::PAYLOAD_GET_GRAPH* payload)
    {
        if (payload == nullptr || ! isMessage (message, opcode) || message->getRawDataSize() != graphMessageSize)
            return false;

        const int index = SysExTable_GetIndex (table, 0);
        // The table describes the graph as one field, so the width of one value is that field's
        // size divided by 128: a 256-byte field gives 2 bytes per value, and value 3 then starts 6
        // bytes after index.
        const int width = SysExTable_GetByteCount (table, 0) / graphValues;
        for (int i = 0; i < graphValues; ++i)
            payload->values[i] = DecodeIntegerFromBuffer (message, index + i * width, width);

        return true;
    }

    // Number of replies to wait for when one layout request covers all parameters. It depends on
    // the model, and a model not listed here gives 0.
    int layoutReplyCount (juce::uint8 model)
    {
        switch (model)
        {
            case MODEL_KM9:
            case MODEL_KM9_ULTRA: return 152;
            case MODEL_XJ5: return 16;
            default: return 0;
        }
    }
} // namespace

//==============================================================================
bool QORSysexMsg::Create_Sysex_Get_Grid (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_GET_GRID);
}

bool QORSysexMsg::Parse_Sysex_Get_Grid (const juce::MidiMessage* message, PAYLOAD_GRID* payload)
{
    if (payload == nullptr)
        return false;

    // Cleared ahead of the message checks, so a rejected message leaves both lists empty instead
    // of showing the previous grid.
    payload->effectIds.clear();
    payload->connections.clear();

    if (! isMessage (message, SYSEX_GET_GRID))
        return false;

    // What remains after the frame bytes must split into whole pairs. A body of 10 bytes would
    // leave 2 over and is refused, so the loop below never stops halfway through a pair.
    const int body = message->getRawDataSize() - frameOverhead;
    if (! hasFields (message, g_GRID) || body % gridPairSize != 0)
        return false;

    // The table describes only the first pair. Later ones are reached by adding a multiple of
    // gridPairSize to these two indices.
    const int idIndex = SysExTable_GetIndex (g_GRID, 0);
    const int idWidth = SysExTable_GetByteCount (g_GRID, 0);
    const int connectionIndex = SysExTable_GetIndex (g_GRID, 1);
    const int connectionWidth = SysExTable_GetByteCount (g_GRID, 1);

    // The pair count comes from the message length, as no count is read from the message. A body
    // of 8 gives offsets 0 and 4, hence two pairs. Both lists grow together, so the same position
    // in each belongs to the same pair.
    for (int offset = 0; offset < body; offset += gridPairSize)
    {
        payload->effectIds.push_back ((juce::uint16) DecodeIntegerFromBuffer (message, idIndex + offset, idWidth));
        payload->connections.push_back (
            (juce::uint16) DecodeIntegerFromBuffer (message, connectionIndex + offset, connectionWidth));
    }

    return true;
}

bool QORSysexMsg::Create_Sysex_Place_Effect (juce::MidiMessage* out, const PAYLOAD_PLACE_EFFECT* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    // The first argument of write is the field's index in the table given to the writer, so these
    // numbers must follow the table if its layout changes.
    PayloadWriter writer (g_PLACE_EFFECT);
    writer.write (0, payload->effectId);
    writer.write (1, payload->cell);
    return writer.build (out, SYSEX_PLACE_EFFECT);
}

// Reads through the same table that Create_Sysex_Place_Effect writes with, so a layout change
// there affects both directions.
bool QORSysexMsg::Parse_Sysex_Place_Effect (const juce::MidiMessage* message, PAYLOAD_PLACE_EFFECT* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_PLACE_EFFECT))
        return false;

    payload->effectId = (juce::uint16) field (message, g_PLACE_EFFECT, 0);
    payload->cell = (juce::uint8) field (message, g_PLACE_EFFECT, 1);
    return true;
}

bool QORSysexMsg::Create_Sysex_Connect_Effect (juce::MidiMessage* out, const PAYLOAD_CONNECT_EFFECT* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_CONNECT_EFFECT);
    writer.write (0, payload->fromCell);
    writer.write (1, payload->toCell);
    writer.write (2, payload->connect);
    return writer.build (out, SYSEX_CONNECT_EFFECT);
}

bool QORSysexMsg::Create_Sysex_Move_Effect (juce::MidiMessage* out, const PAYLOAD_MOVE_EFFECT* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    // The cell goes last here, after direction and distance, unlike the connect message, which
    // starts with its cells.
    PayloadWriter writer (g_MOVE_EFFECT);
    writer.write (0, payload->direction);
    writer.write (1, payload->distance);
    writer.write (2, payload->cell);
    return writer.build (out, SYSEX_MOVE_EFFECT);
}

bool QORSysexMsg::Create_Sysex_Edit_Effect (juce::MidiMessage* out, const PAYLOAD_EDIT_EFFECT* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_EDIT_EFFECT);
    writer.write (0, payload->effectId);
    return writer.build (out, SYSEX_EDIT_EFFECT);
}

//==============================================================================
bool QORSysexMsg::Create_Sysex_Get_Graph (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_GET_GRAPH);
}

bool QORSysexMsg::Parse_Sysex_Get_Graph (const juce::MidiMessage* message, PAYLOAD_GET_GRAPH* payload)
{
    return readGraph (message, SYSEX_GET_GRAPH, g_GET_GRAPH, payload);
}

bool QORSysexMsg::Create_Sysex_Get_GraphN (juce::MidiMessage* out, juce::uint8 index)
{
    if (out == nullptr)
        return false;

    // Request and reply share an opcode but not a layout: the request carries one index, the reply
    // 128 values, hence the separate outgoing and incoming tables.
    PayloadWriter writer (g_GET_GRAPHN_Outgoing);
    writer.write (0, index);
    return writer.build (out, SYSEX_GET_GRAPHN);
}

// Fills the same payload type as the plain graph reply. The requested index is not stored in it,
// so a caller that asks for several graphs must keep track of which one it is reading.
bool QORSysexMsg::Parse_Sysex_Get_GraphN (const juce::MidiMessage* message, PAYLOAD_GET_GRAPH* payload)
{
    return readGraph (message, SYSEX_GET_GRAPHN, g_GET_GRAPHN_Incoming, payload);
}

bool QORSysexMsg::Create_Sysex_Get_Position (juce::MidiMessage* out)
{
    return buildEmpty (out, SYSEX_GET_POSITION);
}

bool QORSysexMsg::Parse_Sysex_Get_Position (const juce::MidiMessage* message, PAYLOAD_GET_POSITION* payload)
{
    // A STATUS_MSG in place of the reply reads as a refusal.
    if (payload == nullptr || ! isMessage (message, SYSEX_GET_POSITION))
        return false;

    payload->position = (juce::uint8) field (message, g_GET_POSITION, 0);
    return true;
}

// Only configId is sent; payload->value is ignored here and matters only in the reply.
bool QORSysexMsg::Create_Sysex_Get_Config (juce::MidiMessage* out, const PAYLOAD_GET_CONFIG* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_GET_CONFIG_Outgoing);
    writer.write (0, payload->configId);
    return writer.build (out, SYSEX_GET_CONFIG);
}

bool QORSysexMsg::Parse_Sysex_Get_Config (const juce::MidiMessage* message, PAYLOAD_GET_CONFIG* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_GET_CONFIG))
        return false;

    // The identifier is taken from the reply along with the value, so a caller can compare it with
    // the one it asked for.
    payload->configId = (juce::uint16) field (message, g_GET_CONFIG_Incoming, 0);
    payload->value = (juce::uint16) field (message, g_GET_CONFIG_Incoming, 1);
    return true;
}

// A config request with a fixed identifier, so it shares the opcode and tables of
// Create_Sysex_Get_Config.
bool QORSysexMsg::Create_Sysex_Get_Display_Offset (juce::MidiMessage* out)
{
    PAYLOAD_GET_CONFIG config;
    config.configId = displayOffsetConfigId;
    return Create_Sysex_Get_Config (out, &config);
}

bool QORSysexMsg::Parse_Sysex_Get_Display_Offset (const juce::MidiMessage* message, PAYLOAD_DISPLAY_OFFSET* payload)
{
    // Decoded into a local first, so the caller's payload changes only when the config reply
    // parses.
    PAYLOAD_GET_CONFIG config;
    if (payload == nullptr || ! Parse_Sysex_Get_Config (message, &config))
        return false;

    // The config value is unsigned 16-bit, and the cast brings back the sign: 65535 becomes -1 and
    // 65534 becomes -2.
    payload->offset = (juce::int16) config.value;
    return true;
}

//==============================================================================
bool QORSysexMsg::Create_Sysex_FsGrid (juce::MidiMessage* out, PAYLOAD_FSGRID* payload)
{
    if (out == nullptr || payload == nullptr || payload->entries.size() > (size_t) maxFootswitchEntries)
        return false;

    // The count is taken from the list and written back, so whatever the caller had put there is
    // replaced. This is why the payload is not const.
    payload->count = (juce::uint32) payload->entries.size();

    PayloadWriter writer (g_FSGRID, 2);
    writer.write (0, payload->operation);
    writer.write (1, payload->count);
    // Fields 2 to 4 repeat for each entry, and must be written in this order because the parser
    // walks them in the same sequence.
    for (const auto& entry : payload->entries)
    {
        writer.write (2, entry.effectIdMode0);
        writer.write (3, entry.effectIdMode1);
        writer.write (4, entry.state);
    }

    // The message length varies with the number of entries, so the amount actually written is
    // passed on.
    return writer.build (out, SYSEX_FSGRID, writer.written());
}

bool QORSysexMsg::Parse_Sysex_FsGrid (const juce::MidiMessage* message, PAYLOAD_FSGRID* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_FSGRID))
        return false;

    // Entries are dropped before the count is checked. If that check fails the list stays empty,
    // while operation and count keep their earlier values.
    payload->entries.clear();

    const auto count = field (message, g_FSGRID, 1);
    // Start of the first entry. A count of 3 needs 18 bytes from here, not counting the last two
    // bytes of the frame.
    const int first = SysExTable_GetIndex (g_FSGRID, 2);

    // The count comes from the device: entries it names but the message lacks are a malformed reply.
    if ((int) count * footswitchEntrySize > message->getRawDataSize() - 2 - first)
        return false;

    payload->operation = field (message, g_FSGRID, 0);
    payload->count = count;

    const int widths[3] = { SysExTable_GetByteCount (g_FSGRID, 2), SysExTable_GetByteCount (g_FSGRID, 3),
                            SysExTable_GetByteCount (g_FSGRID, 4) };

    for (int i = 0; i < (int) count; ++i)
    {
        // Entry i starts at i times 6 from the first, so entry 2 is 12 bytes in. The three widths
        // must add up to footswitchEntrySize, or later entries would be read from the wrong place.
        int index = first + i * footswitchEntrySize;
        FOOTSWITCH_DATA entry;
        entry.effectIdMode0 = (juce::uint16) DecodeIntegerFromBuffer (message, index, widths[0]);
        index += widths[0];
        entry.effectIdMode1 = (juce::uint16) DecodeIntegerFromBuffer (message, index, widths[1]);
        index += widths[1];
        entry.state = (juce::uint16) DecodeIntegerFromBuffer (message, index, widths[2]);
        payload->entries.push_back (entry);
    }

    return true;
}

// Produces a QORMidiMessage rather than a bare MIDI message, because the number of replies to
// expect has to be installed with it.
bool QORSysexMsg::Create_Sysex_Layout_Set (QORMidiMessage* request, const PAYLOAD_LAYOUT_SET* payload)
{
    if (request == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_LAYOUT_SET_outgoing);
    writer.write (0, payload->operation);
    writer.write (1, payload->scene);
    writer.write (2, payload->paramId);
    writer.write (3, payload->value);

    // Built in a local first, so a failed build returns before the request is touched.
    juce::MidiMessage message;
    if (! writer.build (&message, SYSEX_LAYOUT_SET))
        return false;

    // An ordinary parameter expects 1 reply. Parameter 127 expects 152 on a KM9 and 16 on an XJ5.
    // The model is read at this moment, so g_deviceId must already be set when the request is
    // created.
    const int expected = payload->paramId == allLayoutParams ? layoutReplyCount (g_deviceId.load()) : 1;
    return install (request, message, expected);
}

bool QORSysexMsg::Parse_Sysex_Layout_Set (const juce::MidiMessage* message, PAYLOAD_LAYOUT_SET* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_LAYOUT_SET))
        return false;

    // Reading starts at field 1: field 0 is skipped, and payload->operation keeps whatever the
    // caller had in it.
    payload->scene = (juce::uint8) field (message, g_LAYOUT_SET_incoming, 1);
    payload->paramId = (juce::uint16) field (message, g_LAYOUT_SET_incoming, 2);
    payload->value = (juce::uint16) field (message, g_LAYOUT_SET_incoming, 3);
    return true;
}
