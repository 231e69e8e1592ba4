#pragma once

#include "device/protocol/QORMidiMessage.h"
#include "device/protocol/QORSysexMsg.h"
#include "device/protocol/SysexUtilities.h"

// Shared shapes of the message builders and readers. Private to the protocol library.
namespace QORSysexMsgCodec
{
    constexpr int opcodeIndex = 5;
    constexpr int frameOverhead = 8; // header (6) + checksum + F7

    // The opcode of a SysEx message longer than 5 bytes, -1 for anything else.
    inline int opcodeOf (const juce::MidiMessage& message)
    {
        if (! message.isSysEx() || message.getRawDataSize() <= opcodeIndex)
            return -1;

        return message.getRawData()[opcodeIndex];
    }

    // The common refusal of every single-message reader.
    inline bool isMessage (const juce::MidiMessage* message, juce::uint8 opcode)
    {
        return message != nullptr && opcodeOf (*message) == opcode;
    }

    // Whether every field of `table` (rows laid out one after another from the payload's start) lies before the
    // checksum byte. A field beyond the end of a short message reads as 0; a reply from which the program learns
    // where the device is or where it writes (its preset, scene, grid or a name), or what the connection reads of the
    // device and its preset (the system information, the tempo), must not: garbled, it would name preset 0, scene 0, a
    // name ending in the checksum, no cabinet slots or tempo 0. Those readers refuse it.
    inline bool hasFields (const juce::MidiMessage* message, const SYSEX_MSG_TABLE* table)
    {
        return message->getRawDataSize() >= frameOverhead + SysExTable_GetPayloadSize (table);
    }

    inline juce::uint32 field (const juce::MidiMessage* message, const SYSEX_MSG_TABLE* table, int fieldId)
    {
        return DecodeIntegerFromBuffer (message, SysExTable_GetIndex (table, fieldId),
                                        SysExTable_GetByteCount (table, fieldId));
    }

    // Reads `count` fields of `width` septets from `index`; false, with nothing read, when they do not
    // all lie before the checksum byte (counts come from the device).
    inline bool readFields (const juce::MidiMessage* message, int index, int count, int width, juce::uint32* out)
    {
        if (index < 0 || count < 0 || index + count * width > message->getRawDataSize() - 2)
            return false;

        for (int i = 0; i < count; ++i)
            out[i] = DecodeIntegerFromBuffer (message, index + i * width, width);

        return true;
    }

    inline float floatField (const juce::MidiMessage* message, const SYSEX_MSG_TABLE* table, int fieldId)
    {
        return DecodeFloatFromBuffer (message, SysExTable_GetIndex (table, fieldId),
                                      SysExTable_GetByteCount (table, fieldId));
    }

    // Writes a message's fields in the order of its layout table, each as wide as its row says. Every
    // write must land at its field's offset; the items of a list repeat the rows from the list's first
    // field to the end of the table. A write anywhere else is a fault in the builder: it asserts, and
    // the message is not built, so a field written out of order never goes out as a wrong frame.
    class PayloadWriter
    {
    public:
        explicit PayloadWriter (const SYSEX_MSG_TABLE* layout, int firstListField = -1) : table (layout)
        {
            const auto size = SysExTable_GetPayloadSize (layout);
            if (size > 0)
                block.setSize ((size_t) size, true);

            if (firstListField >= 0)
            {
                listStart = payloadOffset (firstListField);
                listStride = size - listStart;
            }
        }

        void write (int fieldId, juce::uint32 value)
        {
            if (landsAt (fieldId))
                septets (value, SysExTable_GetByteCount (table, fieldId));
        }

        void writeFloat (int fieldId, float value)
        {
            if (! landsAt (fieldId))
                return;

            const auto width = SysExTable_GetByteCount (table, fieldId);
            EncodeFloatToBuffer (block, position, value, width);
            position += width;
        }

        // `count` values of `width` septets each, from the start of a field that holds them all.
        void writeValues (int fieldId, const juce::uint32* values, int count, int width)
        {
            if (! landsAt (fieldId) || ! fits (fieldId, count * width))
                return;

            for (int i = 0; i < count; ++i)
                septets (values[i], width);
        }

        // `count` plain bytes from the start of a field that holds them all.
        void writeBytes (int fieldId, const void* data, int count)
        {
            if (! landsAt (fieldId) || ! fits (fieldId, count))
                return;

            block.copyFrom (data, position, (size_t) count);
            position += count;
        }

        // Frames the payload for the connected model; `length` -1 sends the whole buffer, else that many
        // bytes. False, with `out` unchanged, after a misplaced write.
        bool build (juce::MidiMessage* out, juce::uint8 opcode, int length = -1) const
        {
            return buildFor (QORSysexMsg::g_deviceId.load(), out, opcode, length);
        }

        // The same for a model named by the caller (data built for another model).
        bool buildFor (juce::uint8 model, juce::MidiMessage* out, juce::uint8 opcode, int length = -1) const
        {
            if (misplaced)
                return false;

            const auto size = length < 0 ? (int) block.getSize() : length;
            return CreateSysExMessage (*out, opcode, static_cast<const juce::int8*> (block.getData()),
                                       (juce::uint32) size, model)
                   != 0;
        }

        int written() const { return position; }

    private:
        static constexpr int headerSize = 6; // table offsets count from the frame's first byte

        int payloadOffset (int fieldId) const
        {
            const auto offset = SysExTable_GetIndex (table, fieldId);
            return offset < 0 ? -1 : offset - headerSize;
        }

        bool landsAt (int fieldId)
        {
            const auto offset = payloadOffset (fieldId);
            bool placed = offset >= 0 && position == offset;

            // A later item of a list: the same field, whole items further on.
            if (! placed && listStride > 0 && offset >= listStart && position > offset)
                placed = (position - offset) % listStride == 0;

            return check (placed);
        }

        bool fits (int fieldId, int count)
        {
            return check (count >= 0 && count <= SysExTable_GetByteCount (table, fieldId));
        }

        bool check (bool condition)
        {
            jassert (condition); // the builder writes its fields out of the table's order or size
            misplaced = misplaced || ! condition;
            return condition;
        }

        void septets (juce::uint32 value, int width)
        {
            EncodeIntegerToBuffer (block, position, value, width);
            position += width;
        }

        const SYSEX_MSG_TABLE* table;
        juce::MemoryBlock block;
        int position = 0;
        int listStart = -1;
        int listStride = 0;
        bool misplaced = false;
    };

    inline bool buildEmpty (juce::MidiMessage* out, juce::uint8 opcode)
    {
        return out != nullptr && CreateSysExMessage (*out, opcode, nullptr, 0, QORSysexMsg::g_deviceId.load()) != 0;
    }

    // Hands a built message to the request; `expectedReplies` < 0 keeps the request's count.
    inline bool install (QORMidiMessage* request, const juce::MidiMessage& message, int expectedReplies)
    {
        request->setMidiMessage (message);
        if (expectedReplies >= 0)
            request->m_expectedReplyCount = expectedReplies;

        return true;
    }

    // The common start of every reader of a completed request: its own sent message has the expected
    // opcode and every expected reply has arrived.
    inline bool isCompleted (QORMidiMessage* request, juce::uint8 opcode)
    {
        return request != nullptr && request->getSentMessageOpcode() == opcode
               && request->getReceivedMessageCount() == request->m_expectedReplyCount;
    }
} // namespace QORSysexMsgCodec
