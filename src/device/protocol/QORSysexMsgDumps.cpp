// Messages: bulk dumps of presets, cabinets and impulse responses.
#include "device/protocol/QORSysexMsgCodec.h"

#include <cstring>

using namespace QORSysexMsgCodec;

namespace
{
    constexpr int valueSeptets = 3; // one preset value
    // Four septets hold 28 bits, so a 32-bit word needs a fifth.
    constexpr int wordSeptets = 5;  // one IR word
    // Counts the last byte too, which arrives as a flag and is replaced by the terminator, leaving
    // up to 31 characters of text.
    constexpr int nameSize = 32;
    // Parse_Sysex_Cab_Dump reads a stream requested by Create_Sysex_Cab_Dump once exactly this
    // many replies have arrived, because isCompleted compares the counts for equality.
    constexpr int cabStreamReplies = 66;
    constexpr int seriesStartReplies = 3;

    // An empty list gives 0. Order has no effect on the result: 5, 3 and 6 combine to 0 in
    // whatever sequence they come, so blocks that swap places are not detected.
    juce::uint32 xorOf (const juce::uint32* words, size_t count)
    {
        juce::uint32 sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum ^= words[i];
        return sum;
    }
} // namespace

//==============================================================================
// Preset streams

bool QORSysexMsg::Create_Sysex_Patch_Dump (QORMidiMessage* request, const PAYLOAD_PATCH_DUMP* payload)
{
    // A model without preset streams would leave the request waiting for replies that never come.
    const int replies = CalculatePatchSysexCount (g_deviceId.load());
    if (request == nullptr || payload == nullptr || replies <= 0)
        return false;

    PayloadWriter writer (g_PATCH_DUMP);
    writer.write (0, payload->bank);
    writer.write (1, payload->patch);

    juce::MidiMessage message;
    // The message is built in a local first, and install runs only if that succeeds, so a failed
    // build leaves the request untouched.
    return writer.build (&message, SYSEX_PATCH_DUMP) && install (request, message, replies);
}

// Rebuilds a preset from the replies of a completed request: the start message gives its place,
// data blocks are joined in order of arrival, and the end message gives the checksum. A false
// result can leave the payload partly filled, so callers must not use it then.
bool QORSysexMsg::Parse_Sysex_Patch_Dump (QORMidiMessage* request, PAYLOAD_PATCH_DUMP* payload)
{
    if (payload == nullptr || ! isCompleted (request, SYSEX_PATCH_DUMP))
        return false;

    // Declared outside the loop because its checksum is compared after the data blocks have been
    // gathered.
    PAYLOAD_PATCH_END end;

    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        request->getReceivedMessage (reply, (unsigned long) i);

        switch (opcodeOf (reply))
        {
            case SYSEX_PATCH_START:
            {
                PAYLOAD_PATCH_START start;
                if (! Parse_Sysex_Patch_Start (&reply, &start))
                    return false;

                payload->bank = (juce::uint32) start.bank;
                payload->patch = (juce::uint32) start.patch;
                // Clearing here lets a payload be used again. Without it, values from an earlier
                // dump would stay in front of the new ones and enter the checksum.
                payload->values.clear();
                break;
            }
            case SYSEX_PATCH_DATA:
            {
                PAYLOAD_PATCH_DATA data;
                if (! Parse_Sysex_Patch_Data (&reply, &data))
                    return false;

                // Whole blocks can be appended without looking at `count`, since
                // Parse_Sysex_Patch_Data refuses a block that is not full.
                payload->values.insert (payload->values.end(), data.values, data.values + patchDataValues);
                break;
            }
            case SYSEX_PATCH_END:
                if (! Parse_Sysex_Patch_End (&reply, &end))
                    return false;
                break;
            // One foreign reply, or one too short to have an opcode, spoils the entire dump.
            default: return false;
        }
    }

    // The checksum covers the decoded values, not the septets that carried them.
    return xorOf (payload->values.data(), payload->values.size()) == end.checksum;
}

bool QORSysexMsg::Create_Sysex_Patch_Start (juce::MidiMessage* out, const PAYLOAD_PATCH_START* payload)
{
    return Create_Sysex_Patch_Start (out, payload, g_deviceId.load());
}

// The model goes into the frame in place of the connected device's identifier, so a stream can be
// prepared for a different model. The shorter overload passes the connected one.
bool QORSysexMsg::Create_Sysex_Patch_Start (juce::MidiMessage* out,
                                            const PAYLOAD_PATCH_START* payload,
                                            juce::uint8 model)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_PATCH_START);
    writer.write (0, (juce::uint32) payload->bank);
    writer.write (1, (juce::uint32) payload->patch);
    writer.write (2, (juce::uint32) payload->third);
    return writer.buildFor (model, out, SYSEX_PATCH_START);
}

bool QORSysexMsg::Parse_Sysex_Patch_Start (const juce::MidiMessage* message, PAYLOAD_PATCH_START* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_PATCH_START))
        return false;

    payload->bank = (juce::int32) field (message, g_PATCH_START, 0);
    payload->patch = (juce::int32) field (message, g_PATCH_START, 1);
    payload->third = (juce::int32) field (message, g_PATCH_START, 2);
    return true;
}

bool QORSysexMsg::Create_Sysex_Patch_Data (juce::MidiMessage* out, const PAYLOAD_PATCH_DATA* payload)
{
    return Create_Sysex_Patch_Data (out, payload, g_deviceId.load());
}

bool QORSysexMsg::Create_Sysex_Patch_Data (juce::MidiMessage* out, const PAYLOAD_PATCH_DATA* payload, juce::uint8 model)
{
    // The range is checked before the writer sees it. The writer would also refuse an oversized
    // count, but it treats that as a fault in the builder and asserts in debug builds.
    if (out == nullptr || payload == nullptr || payload->count < 0 || payload->count > patchDataValues)
        return false;

    // Always the full block: value slots past the count stay zero.
    PayloadWriter writer (g_PATCH_DATA);
    writer.write (0, (juce::uint32) payload->count);
    // With a count of 2, the values fill the first 6 septets of the field and the remainder keeps
    // the zeros the writer started with.
    writer.writeValues (1, payload->values, payload->count, valueSeptets);

    return writer.buildFor (model, out, SYSEX_PATCH_DATA);
}

bool QORSysexMsg::Parse_Sysex_Patch_Data (const juce::MidiMessage* message, PAYLOAD_PATCH_DATA* payload)
{
    // Only a full block is accepted, so a message that Create_Sysex_Patch_Data built with a
    // smaller count cannot be read back here. The opcode test must stay ahead of the field read,
    // because it also rules out a null message.
    if (payload == nullptr || ! isMessage (message, SYSEX_PATCH_DATA)
        || field (message, g_PATCH_DATA, 0) != (juce::uint32) patchDataValues)
        return false;

    // The count alone does not prove that the values arrived. readFields checks that the whole
    // list ends before the checksum byte, and copies nothing if it does not.
    if (! readFields (message, SysExTable_GetIndex (g_PATCH_DATA, 1), patchDataValues, valueSeptets, payload->values))
        return false;

    payload->count = patchDataValues;
    return true;
}

bool QORSysexMsg::Create_Sysex_Patch_End (juce::MidiMessage* out, const PAYLOAD_PATCH_END* payload)
{
    return Create_Sysex_Patch_End (out, payload, g_deviceId.load());
}

bool QORSysexMsg::Create_Sysex_Patch_End (juce::MidiMessage* out, const PAYLOAD_PATCH_END* payload, juce::uint8 model)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_PATCH_END);
    writer.write (0, payload->checksum);
    return writer.buildFor (model, out, SYSEX_PATCH_END);
}

bool QORSysexMsg::Parse_Sysex_Patch_End (const juce::MidiMessage* message, PAYLOAD_PATCH_END* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_PATCH_END))
        return false;

    // The value is just extracted here. Parse_Sysex_Patch_Dump compares it with the values it has
    // collected.
    payload->checksum = field (message, g_PATCH_END, 0);
    return true;
}

//==============================================================================
// Cabinet streams

bool QORSysexMsg::Create_Sysex_Cab_Dump (QORMidiMessage* request, const PAYLOAD_CAB_DUMP* payload)
{
    if (request == nullptr || payload == nullptr)
        return false;

    juce::MidiMessage message;
    bool built;

    // Models with a two-part number take it as two septets, high part first. Cabinet 200 is sent
    // as 1 and 72, since 1 * 128 + 72 = 200. Other models take the number in one field.
    if (HasTwoPartCabNumber (g_deviceId.load()))
    {
        PayloadWriter writer (g_CAB_DUMP_XL);
        writer.write (0, payload->cabNumber >> 7);
        writer.write (1, payload->cabNumber & 0x7F);
        built = writer.build (&message, SYSEX_CAB_DUMP);
    }
    else
    {
        PayloadWriter writer (g_CAB_DUMP);
        writer.write (0, payload->cabNumber);
        built = writer.build (&message, SYSEX_CAB_DUMP);
    }

    return built && install (request, message, cabStreamReplies);
}

// Reads the stream that follows either a cabinet dump request or an impulse response capture
// request; both deliver the same start, data and end messages. As with preset dumps, a false
// result may leave the payload partly overwritten.
bool QORSysexMsg::Parse_Sysex_Cab_Dump (QORMidiMessage* request, PAYLOAD_CAB_DUMP* payload)
{
    if (payload == nullptr || request == nullptr)
        return false;

    const auto sent = request->getSentMessageOpcode();
    // isCompleted is given the request's own opcode, so here it adds just the check on the reply
    // count. The two comparisons before it decide which requests qualify.
    if ((sent != SYSEX_CAB_DUMP && sent != SYSEX_CONTROL_IRCAP) || ! isCompleted (request, sent))
        return false;

    PAYLOAD_CABIR_END end;
    int words = 0;

    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        request->getReceivedMessage (reply, (unsigned long) i);

        const int opcode = opcodeOf (reply);
        // The branches below rely on the numeric order of the opcodes: START is the lowest of the
        // stream and END the highest. Renumbering them would break this sorting.
        if (opcode < 0 || opcode > SYSEX_CABIR_END)
            return false;

        if (opcode < SYSEX_CABIR_START)
        {
            // A capture request is acknowledged before its stream arrives.
            if (opcode == SYSEX_STATUS_MSG && sent == SYSEX_CONTROL_IRCAP)
                continue;

            return false;
        }

        if (opcode == SYSEX_CABIR_START)
        {
            PAYLOAD_CABIR_START start;
            if (! Parse_Sysex_Cabir_Start (&reply, &start))
                return false;

            payload->cabNumber = start.cabNumber;
        }
        else if (opcode == SYSEX_CABIR_DATA)
        {
            PAYLOAD_CABIR_DATA data;
            // The room left is checked before the copy, so a surplus data block refuses the stream
            // instead of writing past the payload's words.
            if (! Parse_Sysex_Cabir_Data (&reply, &data) || words + cabDataWords > cabIRWords)
                return false;

            std::memcpy (payload->words + words, data.words, sizeof (data.words));
            words += cabDataWords;
        }
        else if (! Parse_Sysex_Cabir_End (&reply, &end))
        {
            return false;
        }
    }

    // Cabinet data has its own checksum function, not the plain XOR used for presets, and it runs
    // over the full cabIRWords whatever number of blocks was copied.
    return CalculateChecksumDWord (payload->words, (unsigned long) cabIRWords) == end.checksum;
}

bool QORSysexMsg::Create_Sysex_Cabir_Start (juce::MidiMessage* out, const PAYLOAD_CABIR_START* payload)
{
    return Create_Sysex_Cabir_Start (out, payload, g_deviceId.load());
}

bool QORSysexMsg::Create_Sysex_Cabir_Start (juce::MidiMessage* out,
                                            const PAYLOAD_CABIR_START* payload,
                                            juce::uint8 model)
{
    if (out == nullptr || payload == nullptr)
        return false;

    // The layout follows the `model` argument, not the connected device, so that the frame matches
    // the model named in it. In the two-part layout the word count moves from field 1 to field 2.
    if (HasTwoPartCabNumber (model))
    {
        PayloadWriter writer (g_CABIR_START_XL);
        writer.write (0, payload->cabNumber >> 7);
        writer.write (1, payload->cabNumber & 0x7F);
        writer.write (2, payload->wordCount);
        return writer.buildFor (model, out, SYSEX_CABIR_START);
    }

    PayloadWriter writer (g_CABIR_START);
    writer.write (0, payload->cabNumber);
    writer.write (1, payload->wordCount);
    return writer.buildFor (model, out, SYSEX_CABIR_START);
}

bool QORSysexMsg::Parse_Sysex_Cabir_Start (const juce::MidiMessage* message, PAYLOAD_CABIR_START* payload)
{
    // Passing isMessage also proves that the message is longer than 5 bytes, which makes the read
    // of byte 4 below valid.
    if (payload == nullptr || ! isMessage (message, SYSEX_CABIR_START))
        return false;

    // The layout follows the model of the message itself, not the connected device.
    if (HasTwoPartCabNumber (message->getRawData()[4]))
    {
        // Reverses the split made by Create_Sysex_Cabir_Start: 1 and 72 give 1 * 128 + 72 = 200.
        // The masks keep both parts within 7 bits, so the result cannot exceed 16383.
        const auto high = field (message, g_CABIR_START_XL, 0) & 0x7F;
        const auto low = field (message, g_CABIR_START_XL, 1) & 0x7F;
        payload->cabNumber = high * 128 + low;
        payload->wordCount = field (message, g_CABIR_START_XL, 2);
    }
    else
    {
        payload->cabNumber = field (message, g_CABIR_START, 0);
        payload->wordCount = field (message, g_CABIR_START, 1);
    }

    return true;
}

bool QORSysexMsg::Create_Sysex_Cabir_Data (juce::MidiMessage* out, const PAYLOAD_CABIR_DATA* payload)
{
    return Create_Sysex_Cabir_Data (out, payload, g_deviceId.load());
}

bool QORSysexMsg::Create_Sysex_Cabir_Data (juce::MidiMessage* out, const PAYLOAD_CABIR_DATA* payload, juce::uint8 model)
{
    // The count is unsigned, so the upper limit is the only one needed. It also keeps the later
    // cast to int within range.
    if (out == nullptr || payload == nullptr || payload->count > (juce::uint32) cabDataWords)
        return false;

    PayloadWriter writer (g_CABIR_DATA);
    writer.write (0, payload->count);
    writer.writeValues (1, payload->words, (int) payload->count, wordSeptets);

    return writer.buildFor (model, out, SYSEX_CABIR_DATA);
}

bool QORSysexMsg::Parse_Sysex_Cabir_Data (const juce::MidiMessage* message, PAYLOAD_CABIR_DATA* payload)
{
    // Follows the rule of the preset blocks: partly filled blocks are refused.
    // Parse_Sysex_Cab_Dump depends on this, because it copies the entire word array and advances
    // by cabDataWords.
    if (payload == nullptr || ! isMessage (message, SYSEX_CABIR_DATA)
        || field (message, g_CABIR_DATA, 0) != (juce::uint32) cabDataWords)
        return false;

    if (! readFields (message, SysExTable_GetIndex (g_CABIR_DATA, 1), cabDataWords, wordSeptets, payload->words))
        return false;

    payload->count = cabDataWords;
    return true;
}

bool QORSysexMsg::Create_Sysex_Cabir_End (juce::MidiMessage* out, const PAYLOAD_CABIR_END* payload)
{
    return Create_Sysex_Cabir_End (out, payload, g_deviceId.load());
}

bool QORSysexMsg::Create_Sysex_Cabir_End (juce::MidiMessage* out, const PAYLOAD_CABIR_END* payload, juce::uint8 model)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_CABIR_END);
    writer.write (0, payload->checksum);
    return writer.buildFor (model, out, SYSEX_CABIR_END);
}

bool QORSysexMsg::Parse_Sysex_Cabir_End (const juce::MidiMessage* message, PAYLOAD_CABIR_END* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_CABIR_END))
        return false;

    payload->checksum = field (message, g_CABIR_END, 0);
    return true;
}

bool QORSysexMsg::Parse_Sysex_RawIR_Start (const juce::MidiMessage* message, PAYLOAD_RAWIR_START* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_RAWIR_START))
        return false;

    payload->first = (juce::uint8) field (message, g_RAWIR_START, 0);
    // The field is narrowed to a signed 16-bit number, so a count above 32767 would not survive
    // the cast.
    payload->wordCount = (juce::int16) field (message, g_RAWIR_START, 1);
    return true;
}

// Raw impulse responses use the block size and word width of cabinet data but have their own
// opcodes and tables. The block must be full, and `count` is set once the words have been read.
bool QORSysexMsg::Parse_Sysex_RawIR_Data (const juce::MidiMessage* message, PAYLOAD_RAWIR_DATA* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_RAWIR_DATA)
        || field (message, g_RAWIR_DATA, 0) != (juce::uint32) cabDataWords)
        return false;

    if (! readFields (message, SysExTable_GetIndex (g_RAWIR_DATA, 1), cabDataWords, wordSeptets, payload->words))
        return false;

    payload->count = cabDataWords;
    return true;
}

bool QORSysexMsg::Parse_Sysex_RawIR_End (const juce::MidiMessage* message, PAYLOAD_RAWIR_END* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_RAWIR_END))
        return false;

    // No comparison is made here; checking the checksum against the received words is left to the
    // caller.
    payload->checksum = field (message, g_RAWIR_END, 0);
    return true;
}

bool QORSysexMsg::Create_Sysex_Delete_Cabir (juce::MidiMessage* out, const PAYLOAD_DELETE_CABIR* payload)
{
    if (out == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_DELETE_CABIR);
    writer.write (0, payload->cabNumber);
    return writer.build (out, SYSEX_DELETE_CABIR);
}

//==============================================================================
// Bundles and names

bool QORSysexMsg::Create_Sysex_Patch_Plus_Cab_Dump (QORMidiMessage* request, juce::uint8 bank, juce::uint8 patch)
{
    if (request == nullptr)
        return false;

    // The request has the same layout as a plain preset dump, and the opcode is what asks for the
    // cabinets as well.
    PayloadWriter writer (g_PATCH_DUMP);
    writer.write (0, bank);
    writer.write (1, patch);

    // The reply count is raised by the engine once the header names the cabinet streams.
    juce::MidiMessage message;
    return writer.build (&message, SYSEX_PATCH_PLUS_CAB_DUMP) && install (request, message, -1);
}

bool QORSysexMsg::Parse_Sysex_Patch_Plus_Cab_Dump (const juce::MidiMessage* message,
                                                   PAYLOAD_PATCH_PLUS_CAB_DUMP* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_PATCH_PLUS_CAB_DUMP))
        return false;

    payload->flags = (juce::uint8) field (message, g_PATCH_PLUS_CAB_DUMP, 0);
    payload->second = (juce::uint8) field (message, g_PATCH_PLUS_CAB_DUMP, 1);
    return true;
}

// Splits the replies of a completed bundle into one block per stream, each holding the raw frames
// one after another. The blocks are allocated here and the array does not delete them, so the
// caller owns them. That includes blocks added before a failure, which stay in `out` when the
// result is false.
bool QORSysexMsg::Parse_Sysex_Patch_Plus_Cab_Dump_Complete (QORMidiMessage* request,
                                                            PAYLOAD_PATCH_PLUS_CAB_DUMP* header,
                                                            juce::Array<juce::MemoryBlock*>& out)
{
    if (header == nullptr || ! isCompleted (request, SYSEX_PATCH_PLUS_CAB_DUMP))
        return false;

    // Points at the block of the stream being collected. It is borrowed from `out`, and the next
    // start message moves it on.
    juce::MemoryBlock* current = nullptr;

    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        request->getReceivedMessage (reply, (unsigned long) i);

        // Stays false for an opcode without a case, so an unexpected reply ends in the refusal
        // below the switch.
        bool read = false;
        switch (opcodeOf (reply))
        {
            case SYSEX_PATCH_PLUS_CAB_DUMP:
                if (! Parse_Sysex_Patch_Plus_Cab_Dump (&reply, header))
                    return false;
                // Continues the loop over the replies, skipping the append below.
                continue; // the header belongs to no stream

            case SYSEX_PATCH_START:
            {
                PAYLOAD_PATCH_START start;
                read = Parse_Sysex_Patch_Start (&reply, &start);
                // A start message opens a new block, and it is then appended as the first frame of
                // that block. Opening it only after a successful parse avoids empty blocks for bad
                // start messages.
                if (read)
                    out.add (current = new juce::MemoryBlock());
                break;
            }
            case SYSEX_CABIR_START:
            {
                PAYLOAD_CABIR_START start;
                read = Parse_Sysex_Cabir_Start (&reply, &start);
                if (read)
                    out.add (current = new juce::MemoryBlock());
                break;
            }
            case SYSEX_PATCH_DATA:
            {
                PAYLOAD_PATCH_DATA data;
                // The decoded data is thrown away; parsing serves to validate the frame before its
                // raw bytes are kept. Checksums are not compared here, so that remains to be done
                // by whoever decodes the blocks.
                read = Parse_Sysex_Patch_Data (&reply, &data);
                break;
            }
            case SYSEX_PATCH_END:
            {
                PAYLOAD_PATCH_END end;
                read = Parse_Sysex_Patch_End (&reply, &end);
                break;
            }
            case SYSEX_CABIR_DATA:
            {
                PAYLOAD_CABIR_DATA data;
                read = Parse_Sysex_Cabir_Data (&reply, &data);
                break;
            }
            case SYSEX_CABIR_END:
            {
                PAYLOAD_CABIR_END end;
                read = Parse_Sysex_Cabir_End (&reply, &end);
                break;
            }
            default: break;
        }

        if (! read)
            return false;

        // A data or end message that comes before the first start has no block to go to, so it is
        // validated and then dropped.
        if (current != nullptr)
            current->append (reply.getRawData(), (size_t) reply.getRawDataSize());
    }

    return true;
}

bool QORSysexMsg::Create_Sysex_Cabname (QORMidiMessage* request, const PAYLOAD_GET_CABNAME* payload)
{
    if (request == nullptr || payload == nullptr)
        return false;

    PayloadWriter writer (g_CABNAME_Outgoing);
    writer.write (0, payload->cabNumber);

    juce::MidiMessage message;
    // Asking for the whole series sets a starting count of replies, while for a single cabinet -1
    // leaves the request's own count in place.
    const int expected = payload->cabNumber == allCabNames ? seriesStartReplies : -1;
    return writer.build (&message, SYSEX_CABNAME) && install (request, message, expected);
}

bool QORSysexMsg::Parse_Single_Sysex_Cabname (const juce::MidiMessage* message, CABNAME* payload)
{
    const int index = SysExTable_GetIndex (g_CABNAME, 1);

    // The name is copied straight from the raw bytes without the bounds handling of the field
    // readers, so the length must be proved first. A message that ends within the name is refused.
    if (payload == nullptr || ! isMessage (message, SYSEX_CABNAME) || message->getRawDataSize() <= index + nameSize)
        return false;

    payload->cabNumber = field (message, g_CABNAME, 0);
    std::memcpy (payload->name, message->getRawData() + index, nameSize);
    // The flag has to be saved before the next line overwrites its byte with the terminator.
    payload->flag = (juce::uint8) payload->name[nameSize - 1];
    payload->name[nameSize - 1] = 0;
    return true;
}

// Handles both a single name and a series framed by start and end messages. Names are appended, so
// entries already in the payload stay there, and those read before a failure remain as well.
bool QORSysexMsg::Parse_Completed_Sysex_Cabname (QORMidiMessage* request, PAYLOAD_CABNAMES* payload)
{
    if (payload == nullptr || ! isCompleted (request, SYSEX_CABNAME))
        return false;

    PAYLOAD_MUTLIMSG_START start;
    bool announced = false;
    juce::uint32 names = 0;

    for (int i = 0; i < request->getReceivedMessageCount(); ++i)
    {
        juce::MidiMessage reply;
        request->getReceivedMessage (reply, (unsigned long) i);

        bool read = false;
        switch (opcodeOf (reply))
        {
            case SYSEX_CABNAME:
            {
                CABNAME name;
                read = Parse_Single_Sysex_Cabname (&reply, &name);
                if (read)
                {
                    payload->names.push_back (name);
                    ++names;
                }
                break;
            }
            // A valid start message also records that a total was announced, which turns on the
            // comparison at the end.
            case SYSEX_MULTIMSG_START: read = announced = Parse_Sysex_Multimsg_Start (&reply, &start); break;
            case SYSEX_MULTIMSG_END: read = Parse_Sysex_Multimsg_End (&reply); break;
            default: break;
        }

        if (! read)
            return false;
    }

    // Without a start message there is no total to compare, and the replies are accepted as they
    // are. With one, the numbers must agree: 3 announced and 2 received gives false. Testing
    // `announced` first keeps `start` from being read unfilled.
    return ! announced || start.itemCount == names;
}

// Extracts the announced size and nothing more; a message too short to hold the field yields 0.
bool QORSysexMsg::Parse_Sysex_System_Data_Start (const juce::MidiMessage* message, PAYLOAD_SYSTEM_DATA_START* payload)
{
    if (payload == nullptr || ! isMessage (message, SYSEX_SYSTEM_DATA_START))
        return false;

    payload->size = field (message, g_SYSTEM_DATA_START, 0);
    return true;
}
